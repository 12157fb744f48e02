// Small text operations that the whole add-in shares. Texts are bytes in the
// host's single-byte code page; case and trimming act on ASCII only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnvell {

constexpr size_t MaxShortText = 255;

// The text cut to at most 255 characters.
std::string ShortText(std::string_view text);
// Upper-cases the letters a to z only.
std::string UpperCaseStr(std::string_view text);
std::string LowerCaseStr(std::string_view text);
// Removes the characters with codes 0 to 32 from the end, then the start.
std::string TrimStr(std::string_view text);
// Typed numbers, with the blanks around them (codes 0 to 32) ignored: a
// decimal integer with an optional sign that fits 32 bits; a real of an
// optional sign, digits with an optional point and an optional exponent,
// within the range of a double. False, with value unchanged, for any other
// text.
bool TextToInt(std::string_view text, int32_t& value);
bool TextToReal(std::string_view text, double& value);
// Both upper-cased (a to z) and trimmed, then compared.
bool SameName(std::string_view a, std::string_view b);
// Mode 1 compares the file-name parts, any other mode the whole texts; both
// upper-cased, not trimmed.
bool SameDocumentName(std::string_view a, std::string_view b, int mode);
// The part after the last "\", ":" or "/", the whole text when there is none.
std::string ExtractFileNameStr(std::string_view path);
// A zero-terminated text as a text of at most 255 characters ("" for nil).
std::string PCharToStr(const char* text);
// The Ctrl key is held at this moment.
bool CtrlKeyDown();
// A new buffer of size bytes holding the empty text, nil when size <= 0;
// the caller frees it with FreePChar.
char* AllocPChar(int size);
void FreePChar(char* buffer);

}  // namespace tarnvell
