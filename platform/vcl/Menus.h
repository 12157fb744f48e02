// Popup menus. A popup is modal: the item chosen runs its OnClick before
// Popup returns. The user's choice comes from the popup driver of the
// system services; with none the menu is dismissed.
#pragma once

#include "platform/vcl/Controls.h"

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner) : TComponent(owner) {}
    std::string ClassName() const override { return "TMenuItem"; }

    std::string Caption;  // "-" makes a separator
    bool Enabled = true;
    bool Visible = true;
    TNotifyEvent OnClick;

    bool IsLine() const { return Caption == "-"; }
    // Runs OnClick when the item can be chosen.
    virtual void Click();
};

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner) : TComponent(owner) {}
    std::string ClassName() const override { return "TPopupMenu"; }

    // A right release on a control whose menu this is pops it up.
    bool AutoPopup = true;
    TNotifyEvent OnPopup;

    // Appends an item, owned by the menu.
    TMenuItem* Add(std::string_view name, std::string_view caption, TNotifyEvent onClick = nullptr);
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
    // The screen point of the last popup.
    TPoint PopupPoint() const { return popupPoint_; }

    // Shows the menu at a screen point; the chosen item clicks before this
    // returns. Hidden items are left out of what the user sees.
    virtual void Popup(int x, int y);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::vector<TMenuItem*> items_;
    TPoint popupPoint_{0, 0};
};

}  // namespace vcl
