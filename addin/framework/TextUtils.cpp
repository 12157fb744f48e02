/*
 * Plain byte-level helpers for text, typed numbers, file names and C-string buffers. The number
 * parsers trim first, walk the text by hand to settle its form, and write the result only after
 * the last check has passed. The comparisons upper-case copies of both sides, so the caller's
 * texts stay untouched.
 */
#include "addin/framework/TextUtils.h"

#include "platform/winapi/WinApi.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace tarnvell {

std::string ShortText(std::string_view text) { return std::string(text.substr(0, MaxShortText)); }

std::string UpperCaseStr(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string LowerCaseStr(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::string TrimStr(std::string_view text) {
    // The cast matters where char is signed: a byte such as 0xE9 would otherwise be negative, pass
    // the test and be trimmed as a blank.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    size_t end = text.size();
    while (end > 0 && blank(text[end - 1])) --end;
    size_t start = 0;
    while (start < end && blank(text[start])) ++start;
    return std::string(text.substr(start, end - start));
}

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool TextToInt(std::string_view text, int32_t& value) {
    const std::string t = TrimStr(text);
    // Skips one sign at most; a text that is empty or only a sign then fails on the next line.
    size_t i = t.empty() || (t[0] != '+' && t[0] != '-') ? 0 : 1;
    if (i == t.size()) return false;
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        if (!Digit(t[i])) return false;
        v = v * 10 + (t[i] - '0');
        // One more than INT32_MAX is let through here because the sign is applied later:
        // "-2147483648" is valid, while "2147483648" fails the test after the loop. Stopping at
        // once also keeps v from overflowing on a long row of digits.
        if (v > int64_t{INT32_MAX} + 1) return false;
    }
    if (t[0] == '-') v = -v;
    if (v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool TextToReal(std::string_view text, double& value) {
    const std::string t = TrimStr(text);
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    for (; i < t.size() && Digit(t[i]); ++i) ++digits;
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && Digit(t[i]); ++i) ++digits;
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "+" fail.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t exponent = 0;
        for (; i < t.size() && Digit(t[i]); ++i) ++exponent;
        if (exponent == 0) return false;
    }
    if (i != t.size()) return false;
    // What is left is what from_chars reads, but for a leading plus; it
    // reads no locale.
    const char* first = t.data() + (t[0] == '+' ? 1 : 0);
    double v = 0;
    auto [end, error] = std::from_chars(first, t.data() + t.size(), v);
    // The form is already checked, so what fails here is chiefly the range: "1e999" is well formed
    // but refused.
    if (error != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool SameName(std::string_view a, std::string_view b) { return TrimStr(UpperCaseStr(a)) == TrimStr(UpperCaseStr(b)); }

bool SameDocumentName(std::string_view a, std::string_view b, int mode) {
    if (mode == 1) return UpperCaseStr(ExtractFileNameStr(a)) == UpperCaseStr(ExtractFileNameStr(b));
    return UpperCaseStr(a) == UpperCaseStr(b);
}

std::string ExtractFileNameStr(std::string_view path) {
    // When the path ends in a separator, cut + 1 equals the length and substr gives an empty name.
    size_t cut = path.find_last_of("\\:/");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string PCharToStr(const char* text) {
    if (!text) return {};
    return std::string(text, strnlen(text, MaxShortText));
}

// GetKeyState reports a held key in the top bit of a signed result, which makes it negative.
bool CtrlKeyDown() { return win::GetKeyState(win::VK_CONTROL) < 0; }

char* AllocPChar(int size) {
    if (size <= 0) return nullptr;
    // The array form of new pairs with the delete[] in FreePChar, which also accepts nil.
    char* p = new char[static_cast<size_t>(size)];
    p[0] = 0;
    return p;
}

void FreePChar(char* buffer) { delete[] buffer; }

}  // namespace tarnvell
