// Building the controls of the add-in's dialogs in code.
#pragma once

#include "platform/vcl/Forms.h"

#include <initializer_list>
#include <string_view>

namespace tarnvell {

// A control owned by owner on parent, named, placed and captioned.
template <class T>
T* AddControl(vcl::TComponent* owner, vcl::TWinControl* parent, std::string_view name, int left, int top, int width,
              int height, std::string_view caption = {}) {
    T* c = new T(owner);
    if (!name.empty()) c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    if (!caption.empty()) c->SetCaption(caption);
    return c;
}

// A dialog's frame: name, caption, dialog border with only the system
// menu, and its client area.
inline void SetUpDialog(vcl::TForm* form, std::string_view name, std::string_view caption, int clientWidth,
                        int clientHeight) {
    form->SetName(name);
    form->SetCaption(caption);
    form->BorderStyle = vcl::bsDialog;
    form->BorderIcons = vcl::TBorderIcons{vcl::biSystemMenu};
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(clientHeight);
}

inline void AddItems(vcl::TStringList& list, std::initializer_list<const char*> items) {
    for (const char* item : items) list.Add(item);
}

// Empties a global that names the form being freed.
template <class T>
void ForgetForm(T*& global, const T* form) {
    if (global == form) global = nullptr;
}

}  // namespace tarnvell
