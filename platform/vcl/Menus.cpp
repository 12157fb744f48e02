#include "platform/vcl/Menus.h"

#include "platform/winapi/ModalDriver.h"

#include <algorithm>

namespace vcl {

void TMenuItem::Click() {
    if (Enabled && Visible && !IsLine() && OnClick) OnClick(this);
}

TMenuItem* TPopupMenu::Add(std::string_view name, std::string_view caption, TNotifyEvent onClick) {
    auto* item = new TMenuItem(this);
    if (!name.empty()) item->SetName(name);
    item->Caption = std::string(caption);
    item->OnClick = std::move(onClick);
    items_.push_back(item);
    return item;
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove) items_.erase(std::remove(items_.begin(), items_.end(), component), items_.end());
}

// Modal, as on the system: the popup driver chooses, and the chosen item's OnClick runs before Popup returns.
void TPopupMenu::Popup(int x, int y) {
    popupPoint_ = TPoint{x, y};
    if (OnPopup) OnPopup(this);
    win::PopupInfo info;
    info.Menu = Name();
    info.X = x;
    info.Y = y;
    std::vector<TMenuItem*> shown;
    for (TMenuItem* item : items_) {
        if (!item->Visible) continue;
        shown.push_back(item);
        info.Items.push_back(item->Caption);
        info.Enabled.push_back(item->Enabled && !item->IsLine());
    }
    int chosen = win::Stub_RunPopupHook(info);
    if (chosen < 0 || chosen >= static_cast<int>(shown.size())) return;
    shown[static_cast<size_t>(chosen)]->Click();
}

}  // namespace vcl
