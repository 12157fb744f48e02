// Rounding, division and the fixed-width number texts of grids, lists,
// status texts and reports.
//
// Contract: Rounded is to the nearest integer with halves to the even
// neighbour (std::nearbyint in the default mode), saturating at the int64
// range; Trunc drops the fraction; Div truncates toward zero and needs a
// divisor other than 0. Texts: a field of a width right-aligns its value;
// a text longer than its field is kept whole unless the routine says it is
// cut. A half at the last shown decimal rounds away from zero (2.5 with no
// decimals gives "3"), and a value that shows as zero shows no minus sign.
#pragma once

#include <cstdint>
#include <string>

namespace tarnvell {

int64_t Rounded(double value);
int64_t Trunc(double value);
constexpr int32_t Div(int32_t a, int32_t b) { return a / b; }
constexpr int64_t Div(int64_t a, int64_t b) { return a / b; }

// The value with the given decimals, right-aligned in a field of width.
std::string FormatFixed(double value, int decimals, int width);

// A 64-bit integer right-aligned in a field of 12 characters.
std::string FormatInt(int64_t value);
// The integer right-aligned in a field of width characters, then cut to its
// first 12 characters.
std::string FormatIntWidth(int width, int64_t value);
// As FormatIntWidth with every blank made "0" (sort keys: 7 at width 4 gives
// "0007").
std::string FormatIntZeroPad(int width, int64_t value);
// The real with the given decimals right-aligned in 12 characters, cut to
// its first 12 characters, leading blanks removed. No unit conversion
// (FormatLength is the unit-aware twin).
std::string FormatReal(int decimals, double value);

}  // namespace tarnvell
