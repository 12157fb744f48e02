// Building blocks of the rules' dialogs beyond the common ones: wrapped
// texts and drop-down lists.
#pragma once

#include "addin/framework/FormBuilding.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

#include <initializer_list>
#include <string_view>

namespace tarnvell::dialog_parts {

// A text that wraps within its bounds.
inline vcl::TLabel* Note(vcl::TComponent* owner, vcl::TWinControl* parent, int left, int top, int width, int height,
                         std::string_view text) {
    auto* label = AddControl<vcl::TLabel>(owner, parent, "", left, top, width, height);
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
