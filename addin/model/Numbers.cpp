#include "addin/model/Numbers.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace tarnvell {

namespace {

int64_t Saturate(double v) {
    if (std::isnan(v)) return 0;
    // 2^63 is exact as a double; everything at or above it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (v >= limit) return std::numeric_limits<int64_t>::max();
    if (v < -limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

std::string PadLeft(std::string text, int width) {
    if (width > 0 && static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

std::string Cut12(std::string text) {
    if (text.size() > 12) text.resize(12);
    return text;
}

std::string TrimLeadingBlanks(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    return i == std::string::npos ? std::string() : text.substr(i);
}

}  // namespace

// The default rounding mode is to nearest with ties to even; nothing in the
// process changes it.
int64_t Rounded(double value) { return Saturate(std::nearbyint(value)); }

int64_t Trunc(double value) { return Saturate(std::trunc(value)); }

std::string FormatFixed(double value, int decimals, int width) {
    if (decimals < 0) decimals = 0;
    if (decimals > 30) decimals = 30;
    // printf rounds the exact binary value, ties to even. A tie at the last
    // shown decimal is a value whose double times 2^(decimals+1) is an odd
    // integer; such a value is moved one step outward so that it rounds away
    // from zero.
    double v = value;
    if (std::isfinite(v)) {
        double y = std::ldexp(v, decimals + 1);
        if (std::isfinite(y) && std::fabs(std::fmod(y, 2.0)) == 1.0)
            v = std::nextafter(v, v > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity());
    }
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string text = buf;
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return PadLeft(std::move(text), width);
}

std::string FormatInt(int64_t value) { return PadLeft(std::to_string(value), 12); }

std::string FormatIntWidth(int width, int64_t value) { return Cut12(PadLeft(std::to_string(value), width)); }

std::string FormatIntZeroPad(int width, int64_t value) {
    std::string text = FormatIntWidth(width, value);
    for (char& c : text)
        if (c == ' ') c = '0';
    return text;
}

std::string FormatReal(int decimals, double value) { return TrimLeadingBlanks(Cut12(FormatFixed(value, decimals, 12))); }

}  // namespace tarnvell
