/*
 * Converts lengths and areas from mil to the display unit as text, and typed lengths back to mil.
 * Both directions ask InMillimetres at each call, so a change of UnitName takes effect at the next
 * one.
 */
#include "addin/model/Units.h"

#include "addin/model/ModelState.h"
#include "addin/model/Numbers.h"

namespace tarnvell {

namespace {

bool InMillimetres() { return UnitName == "mm"; }

std::string TrimZeros(int decimals, std::string text) {
    // A text cut to 12 characters may have lost its point; its zeros are
    // digits then.
    if (decimals <= 0 || text.find('.') == std::string::npos) return text;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::string FormatLength(int decimals, double value) {
    // 1000 mil become 1000 * 25.4 * 0.001 = 25.4 mm.
    if (InMillimetres()) value = value * 25.4 * 0.001;
    return FormatReal(decimals, value);
}

std::string FormatLengthTrim(int decimals, double value) { return TrimZeros(decimals, FormatLength(decimals, value)); }

std::string FormatAreaTrim(int decimals, double value) {
    // The length factor applies twice for an area: 1000000 square mil become 645.16 square mm.
    if (InMillimetres()) value = value * 25.4 * 25.4 * 0.000001;
    return TrimZeros(decimals, FormatReal(decimals, value));
}

double ParseLength(double value) {
    if (InMillimetres()) return value * 1000 * 0.03937007874015748;
    return value;
}

}  // namespace tarnvell
