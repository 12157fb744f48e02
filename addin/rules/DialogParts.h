// Building blocks of the rules' dialogs: controls made with their name,
// parent, bounds and caption, and the items of a list.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

#include <initializer_list>
#include <string_view>

namespace tarnvell::dialog_parts {

template <class T>
T* Add(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, int left, int top, int width, int height,
       std::string_view caption = {}) {
    T* c = new T(owner);
    if (name) c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    if (!caption.empty()) c->SetCaption(caption);
    return c;
}

inline void AddItems(vcl::TStringList& list, std::initializer_list<const char*> items) {
    for (const char* item : items) list.Add(item);
}

// A text that wraps within its bounds.
inline vcl::TLabel* Note(vcl::TComponent* owner, vcl::TWinControl* parent, int left, int top, int width, int height,
                         std::string_view text) {
    auto* label = Add<vcl::TLabel>(owner, parent, nullptr, left, top, width, height);
    label->AutoSize = false;
    label->WordWrap = true;
    label->SetCaption(text);
    label->SetBounds(left, top, width, height);
    return label;
}

// A drop-down list of the items, never without a choice while it has any:
// an unselected list would give -1.
inline vcl::TComboBox* DropDownList(vcl::TComboBox* c, std::initializer_list<const char*> items = {}) {
    c->Style = vcl::csDropDownList;
    AddItems(c->Items(), items);
    if (c->Items().Count() > 0) c->SetItemIndex(0);
    return c;
}

}  // namespace tarnvell::dialog_parts
