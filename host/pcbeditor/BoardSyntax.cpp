/*
 * Turns layers, shapes, angles, colours, pad references and texts into the words of a board file
 * and back. Layers and shapes go through two tables of names, with a plain number for codes
 * outside them. No state is kept between calls. The parsers take a word whole or refuse it, and
 * write their result only on success, so the caller's old value outlives a bad word.
 */
#include "host/pcbeditor/BoardSyntax.h"

#include "sdk/PcbApi.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace host {

namespace {

struct Word {
    uint8_t code;
    std::string_view word;
};

constexpr Word Layers[] = {
    {sdk::PcbLayer_Top, "top"},
    {sdk::PcbLayer_Bottom, "bottom"},
    {sdk::PcbLayer_TopOverlay, "topoverlay"},
    {sdk::PcbLayer_BottomOverlay, "bottomoverlay"},
    {sdk::PcbLayer_KeepOut, "keepout"},
    {sdk::PcbLayer_MultiLayer, "multi"},
};

constexpr Word Shapes[] = {
    {sdk::PcbShape_None, "none"},
    {sdk::PcbShape_Round, "round"},
    {sdk::PcbShape_Rectangle, "rect"},
    {sdk::PcbShape_Octagonal, "octagon"},
};

// An empty view means the code has no name; FormatLayer and FormatShape test for it and write the
// number instead.
template <size_t N>
std::string_view Find(const Word (&table)[N], uint8_t code) {
    for (const Word& w : table)
        if (w.code == code) return w.word;
    return {};
}

template <size_t N>
bool Find(const Word (&table)[N], std::string_view word, uint8_t& code) {
    for (const Word& w : table)
        if (w.word == word) {
            code = w.code;
            return true;
        }
    return false;
}

bool ParseByte(std::string_view word, int lowest, uint8_t& value) {
    int32_t v;
    if (!ParseInt32(word, v) || v < lowest || v > 255) return false;
    value = static_cast<uint8_t>(v);
    return true;
}

}  // namespace

std::string_view LayerWord(uint8_t layer) { return Find(Layers, layer); }

bool ParseLayer(std::string_view word, uint8_t& layer) { return Find(Layers, word, layer) || ParseByte(word, 1, layer); }

std::string_view ShapeWord(uint8_t shape) { return Find(Shapes, shape); }

bool ParseShape(std::string_view word, uint8_t& shape) { return Find(Shapes, word, shape) || ParseByte(word, 0, shape); }

std::string FormatLayer(uint8_t layer) {
    std::string_view w = LayerWord(layer);
    return w.empty() ? std::to_string(layer) : std::string(w);
}

std::string FormatShape(uint8_t shape) {
    std::string_view w = ShapeWord(shape);
    return w.empty() ? std::to_string(shape) : std::string(w);
}

std::string FormatAngle(double degrees) {
    if (degrees == 0) return "0";  // also -0
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, degrees);
    return std::string(buf, r.ptr);
}

std::string FormatColor(uint32_t color) {
    char buf[16];
    // Pads to six digits, so 255 becomes 0x0000FF; a value above 0xFFFFFF takes up to eight.
    std::snprintf(buf, sizeof buf, "0x%06X", color);
    return buf;
}

bool ParseInt32(std::string_view word, int32_t& value) {
    // Read in 64 bits so that the range can be tested afterwards: 3000000000 is read and then
    // refused. "12x" stops before the x and fails the end test.
    int64_t v;
    auto r = std::from_chars(word.data(), word.data() + word.size(), v);
    if (r.ec != std::errc() || r.ptr != word.data() + word.size()) return false;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool ParseAngle(std::string_view word, double& degrees) {
    // from_chars would also take "inf" and "nan"; the first character keeps them out, and isfinite
    // below catches "-inf".
    if (word.empty() || !(word[0] == '-' || word[0] == '.' || (word[0] >= '0' && word[0] <= '9'))) return false;
    double v;
    auto r = std::from_chars(word.data(), word.data() + word.size(), v);
    if (r.ec != std::errc() || r.ptr != word.data() + word.size() || !std::isfinite(v)) return false;
    degrees = v;
    return true;
}

bool ParseColor(std::string_view word, uint32_t& color) {
    int base = 10;
    // A bare "0x" is too short to count as a prefix; it is read as decimal, stops at the x and is
    // refused.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
        base = 16;
    }
    if (word.empty() || word[0] == '-' || word[0] == '+') return false;
    uint64_t v;
    auto r = std::from_chars(word.data(), word.data() + word.size(), v, base);
    if (r.ec != std::errc() || r.ptr != word.data() + word.size() || v > UINT32_MAX) return false;
    color = static_cast<uint32_t>(v);
    return true;
}

bool ParsePadIndex(std::string_view word, int& index) {
    if (word.size() < 2 || word[0] != '@') return false;
    for (char c : word.substr(1))
        if (c < '0' || c > '9') return false;
    int32_t v;
    if (!ParseInt32(word.substr(1), v) || v < 1) return false;
    index = v;
    return true;
}

bool FormatText(std::string_view text, bool padReference, std::string& out) {
    if (text.find_first_of("\r\n") != std::string_view::npos) return false;
    int index;
    // A bare text must not be taken for a blank-separated pair, a quoted token, a comment or, in a
    // pad reference, a place number. The empty test comes first because text[0] needs a character.
    bool quote = text.empty() || text.find_first_of(" \t") != std::string_view::npos || text[0] == '"' ||
                 text[0] == '#' || (padReference && (ParsePadIndex(text, index) || text[0] == '@'));
    if (!quote) {
        out = text;
        return true;
    }
    // The quoted form has no escape for a quote, so a"b is written bare while a "b has no form at
    // all.
    if (text.find('"') != std::string_view::npos) return false;
    out = "\"";
    out += text;
    out += '"';
    return true;
}

}  // namespace host
