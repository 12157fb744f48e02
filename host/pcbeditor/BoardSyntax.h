// The words and text forms that reading and writing a board file share, so
// that what the writer produces is exactly what the reader takes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// Field capacities of the editor's interface; longer texts are refused.
constexpr size_t PadNameCapacity = 4;
constexpr size_t NetNameCapacity = 20;
constexpr size_t ClassNameCapacity = 20;
constexpr size_t PatternCapacity = 250;
constexpr size_t TextCapacity = 254;
constexpr size_t LongTextCapacity = 255;

// The name of a layer that has one ("top", "keepout"), else "".
std::string_view LayerWord(uint8_t layer);
// A layer name or a number from 1 to 255.
bool ParseLayer(std::string_view word, uint8_t& layer);

std::string_view ShapeWord(uint8_t shape);
// A shape name or a number from 0 to 255.
bool ParseShape(std::string_view word, uint8_t& shape);

std::string FormatLayer(uint8_t layer);
std::string FormatShape(uint8_t shape);
// The shortest decimal form that reads back as the same number.
std::string FormatAngle(double degrees);
std::string FormatColor(uint32_t color);

bool ParseInt32(std::string_view word, int32_t& value);
bool ParseAngle(std::string_view word, double& degrees);
// Decimal or "0x" hexadecimal, 0 to 0xFFFFFFFF.
bool ParseColor(std::string_view word, uint32_t& color);

// A bare "@N" (N from 1) addresses a footprint's pad by its place.
bool ParsePadIndex(std::string_view word, int& index);

// The text as one token: bare when it can be read back so, else quoted.
// False when neither form reads back as the text (it holds a line end, or
// a quote where it must be quoted). A pad reference that looks like "@N"
// is always quoted.
bool FormatText(std::string_view text, bool padReference, std::string& out);

}  // namespace host
