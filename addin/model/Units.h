// Lengths in the unit shown to the user.
//
// Contract: internal values are divided by UnitScale before they are
// formatted and multiplied by UnitScale (and rounded) after they are parsed;
// these routines only convert between mil and the display unit UnitName.
// UnitName is compared with "mm" exactly; any other name, "mil" among them,
// leaves values unchanged. Lengths are shown with DisplayDecimals decimals
// (0 for "mil", 3 for "mm"), halves rounded away from zero.
#pragma once

#include <string>

namespace tarnvell {

// The value (in mil) in the display unit with the given decimals,
// right-aligned in 12 characters, cut to 12, leading blanks removed.
std::string FormatLength(int decimals, double value);
// As FormatLength; with decimals, trailing zeros and then a trailing point are
// removed (12.500 gives 12.5, 10.000 gives 10).
std::string FormatLengthTrim(int decimals, double value);
// As FormatLengthTrim for an area in square mil.
std::string FormatAreaTrim(int decimals, double value);
// A typed value in the display unit, in mil.
double ParseLength(double value);

}  // namespace tarnvell
