// What a user can do to an open form, by control name: the operations that
// the modal driver of the system services uses on dialogs, and that tests
// use on any form that shows. Each operation goes through the input a user
// gives (a click focuses a field and fires its exit events, Enter reaches
// the default button), and when it ends a modal dialog the dialog's close
// runs at once, as the modal loop would run it.
#pragma once

#include "platform/vcl/Forms.h"
#include "platform/winapi/ModalDriver.h"

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TUserActions final : public win::IUserActions {
public:
    explicit TUserActions(TForm& form) : form_(form) {}

    std::string FormClass() const override { return form_.ClassName(); }
    std::string FormName() const override { return form_.Name(); }
    std::string Caption() const override { return form_.Caption(); }
    std::vector<std::string> ControlNames() const override;
    bool HasControl(std::string_view control) const override { return form_.FindControl(control) != nullptr; }
    std::string Value(std::string_view control) const override;

    bool Type(std::string_view control, std::string_view text) override;
    bool Leave() override { return PressKey(win::VK_TAB); }
    bool PressKey(int vk) override;
    bool Click(std::string_view control) override;
    bool Choose(std::string_view control, std::string_view item) override;
    bool Tick(std::string_view control, bool ticked) override;
    bool Set(std::string_view control, std::string_view value) override;
    bool ClickDefaultButton() override;
    bool ClickCancelButton() override;

    bool Closed() const override;
    bool EndIfResultSet() override;
    int ModalResult() const override { return form_.ModalResult; }

private:
    template <class F>
    bool Act(F operation);
    template <class F>
    bool OnControl(std::string_view name, F operation);

    TForm& form_;
};

// Delivers a key press to a window as the message loop does: offered as a
// dialog key first, then as key down, character and key up.
void SendKeyPress(win::HWND target, int vk);

}  // namespace vcl
