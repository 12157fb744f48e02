// Parameter strings: the arguments of commands and processes, as items of a
// name, "=" and a value joined by "|" ("Action = start | Server = PCB").
// Texts are growable strings; nothing here has a fixed capacity.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnvell {

struct TParameter {
    std::string Name;   // trimmed, at most 255 characters
    std::string Value;  // as it stood in the text, not trimmed
};

using TParameterList = std::vector<TParameter>;

// Clears the list and fills it from the text. An "=" is dropped, also one
// inside a value; an item without "=" or with an empty name yields nothing;
// items of the same name all stay, in their order.
void ParseParameters(TParameterList& list, std::string_view text);
// The list as text: Name "=" Value, joined by "|", no blanks added.
std::string BuildParameterString(const TParameterList& list);

// The value of the first item of that name, cut to 255 characters and
// trimmed; False with an empty value when there is none.
bool GetParameterValue(std::string_view text, std::string_view name, std::string& value);
// Changes the first item of that name, or appends one, to the trimmed value,
// and rewrites the whole text in the normal form.
void SetParameterValue(std::string& text, std::string_view name, std::string_view value);

// Equal after upper-casing and trimming both.
bool SameParameterName(std::string_view a, std::string_view b);
// The first item whose name matches, nil when none.
TParameter* FindParameter(TParameterList& list, std::string_view name);
const TParameter* FindParameter(const TParameterList& list, std::string_view name);
// Appends an item with the trimmed name, unless that name is empty.
void AddParameter(TParameterList& list, std::string_view name, std::string_view value);
void ClearParameters(TParameterList& list);

// The lookup's cache: the last text parsed by GetParameterValue and its
// items, so that several lookups on one unchanged text parse it once. It is
// keyed on the text's content, so a text changed in place is parsed again.
struct TParameterCache {
    std::string Text;
    TParameterList List;
    long Parses = 0;  // how often a text was parsed into the cache
};
extern TParameterCache ParameterCache;

}  // namespace tarnvell
