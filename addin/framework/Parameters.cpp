/*
 * Reads and writes parameter texts of the form "name=value|name=value". Lookups go through the
 * shared ParameterCache, which keeps the last text with its parsed list, so several reads from one
 * text parse it once. Changes parse into a list of their own and rebuild the text from it, leaving
 * the cache alone.
 */
#include "addin/framework/Parameters.h"

#include "addin/framework/TextUtils.h"

namespace tarnvell {

TParameterCache ParameterCache;

// An item counts only once an '=' is seen, and an '=' is not itself stored. "A=1|B" gives A with
// value "1" and drops B.
void ParseParameters(TParameterList& list, std::string_view text) {
    ClearParameters(list);
    std::string name;
    std::string value;
    bool inName = true;
    bool inValue = false;
    auto endItem = [&] {
        if (inValue) AddParameter(list, name, value);
        name.clear();
        value.clear();
        inName = true;
        inValue = false;
    };
    for (char c : text) {
        if (c == '=') {
            inName = false;
            inValue = true;
        } else if (c == '|') {
            endItem();
        } else if (inValue) {
            value += c;
        } else if (inName && name.size() < MaxShortText) {
            name += c;
        }
    }
    // The last item has no '|' after it, so it is closed here.
    endItem();
}

std::string BuildParameterString(const TParameterList& list) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += '|';
        text += list[i].Name;
        text += '=';
        text += list[i].Value;
    }
    return text;
}

bool GetParameterValue(std::string_view text, std::string_view name, std::string& value) {
    // Cleared before text is read, so text must not be a view of the same string.
    value.clear();
    if (text.empty()) return false;
    if (text != ParameterCache.Text) {
        ParameterCache.Text.assign(text);
        ParseParameters(ParameterCache.List, ParameterCache.Text);
        ++ParameterCache.Parses;
    }
    const TParameter* p = FindParameter(ParameterCache.List, name);
    if (!p) return false;
    // Cut before trimming, so leading blanks count towards the length limit.
    value = TrimStr(ShortText(p->Value));
    return true;
}

// The whole text is rebuilt: items without '=' disappear and names come out trimmed. With
// duplicate names only the first one changes.
void SetParameterValue(std::string& text, std::string_view name, std::string_view value) {
    TParameterList list;
    ParseParameters(list, text);
    std::string v = TrimStr(value);
    if (TParameter* p = FindParameter(list, name))
        p->Value = v;
    else
        AddParameter(list, name, v);
    text = BuildParameterString(list);
}

bool SameParameterName(std::string_view a, std::string_view b) { return SameName(a, b); }

TParameter* FindParameter(TParameterList& list, std::string_view name) {
    for (TParameter& p : list)
        if (SameParameterName(p.Name, name)) return &p;
    return nullptr;
}

const TParameter* FindParameter(const TParameterList& list, std::string_view name) {
    // The cast only shares the search loop, which changes nothing, and the result is const again.
    return FindParameter(const_cast<TParameterList&>(list), name);
}

void AddParameter(TParameterList& list, std::string_view name, std::string_view value) {
    std::string n = ShortText(TrimStr(name));
    // A name that is blank after trimming adds nothing, so "=5" leaves no entry.
    if (n.empty()) return;
    list.push_back(TParameter{std::move(n), std::string(value)});
}

void ClearParameters(TParameterList& list) { list.clear(); }

}  // namespace tarnvell
