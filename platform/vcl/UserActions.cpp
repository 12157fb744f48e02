#include "platform/vcl/UserActions.h"

#include "platform/vcl/StdCtrls.h"

#include <functional>

namespace vcl {

namespace {

// Walks depth first, a parent before its children. An unnamed control is left out, but its
// children are still visited. Of names that CompareText finds equal, the first one met stays.
void CollectNames(const TWinControl& parent, std::vector<std::string>& names) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* c = parent.Controls(i);
        if (!c->Name().empty()) {
            bool seen = false;
            for (const auto& n : names) seen = seen || CompareText(n, c->Name()) == 0;
            if (!seen) names.push_back(c->Name());
        }
        if (auto* w = dynamic_cast<TWinControl*>(c)) CollectNames(*w, names);
    }
}

}  // namespace

void SendKeyPress(win::HWND target, int vk) {
    if (!target) return;
    auto key = static_cast<win::WPARAM>(vk);
    win::LPARAM data = 1;
    if (win::SendMessage(target, CN_KEYDOWN, key, data) != 0) return;  // taken as a dialog key
    win::SendMessage(target, win::WM_KEYDOWN, key, data);
    win::BYTE state[256];
    win::GetKeyboardState(state);
    win::WORD ch = 0;
    // Only a result of 1 means exactly one character. Keys without a character, and dead keys,
    // send no WM_CHAR.
    if (win::ToAscii(static_cast<win::UINT>(vk), 0, state, &ch, 0) == 1)
        win::SendMessage(target, win::WM_CHAR, ch & 0xFF, data);
    // Bits 30 and 31 mark a key that was down and is now released; with the repeat count of 1 this
    // gives 0xC0000001.
    win::SendMessage(target, win::WM_KEYUP, key, data | static_cast<win::LPARAM>(0xC0000000u));
}

std::vector<std::string> TUserActions::ControlNames() const {
    std::vector<std::string> names;
    CollectNames(form_, names);
    return names;
}

std::string TUserActions::Value(std::string_view control) const {
    TControl* c = form_.FindControl(control);
    return c ? c->UserValue() : std::string();
}

bool TUserActions::Closed() const {
    // A modal form counts as closed once it has a result, even while it still shows, so no further
    // input reaches it.
    if (form_.Modal()) return form_.ModalResult != mrNone || !form_.Showing();
    return !form_.Showing();
}

bool TUserActions::EndIfResultSet() {
    if (form_.ModalEnded()) form_.CloseModal();
    return Closed();
}

template <class F>
bool TUserActions::Act(F operation) {
    if (Closed()) return false;
    bool done = false;
    // A handler's error is shown as the library shows it; the dialog stays.
    try {
        done = operation();
    } catch (const std::exception& e) {
        Application->HandleException(e);
    } catch (...) {
        Application->HandleException("Unknown error");
    }
    // Stands after the catch blocks, so a dialog that ended before its handler threw is still
    // closed.
    if (form_.ModalEnded()) form_.CloseModal();
    return done;
}

template <class F>
bool TUserActions::OnControl(std::string_view name, F operation) {
    TControl* c = form_.FindControl(name);
    if (!c) return false;
    return Act([&] { return operation(*c); });
}

bool TUserActions::Type(std::string_view control, std::string_view text) {
    return OnControl(control, [&](TControl& c) { return c.UserType(text); });
}

bool TUserActions::Click(std::string_view control) {
    return OnControl(control, [](TControl& c) { return c.UserClick(); });
}

bool TUserActions::Choose(std::string_view control, std::string_view item) {
    return OnControl(control, [&](TControl& c) { return c.UserChoose(item); });
}

bool TUserActions::Tick(std::string_view control, bool ticked) {
    return OnControl(control, [&](TControl& c) { return c.UserTick(ticked); });
}

bool TUserActions::Set(std::string_view control, std::string_view value) {
    return OnControl(control, [&](TControl& c) { return c.UserSet(value); });
}

bool TUserActions::PressKey(int vk) {
    return Act([&] {
        win::HWND target = 0;
        // The focused control gets the key only if its window exists; otherwise the form's window
        // does. The result true means the key was sent, not that something used it.
        if (TWinControl* f = form_.FocusedControl(); f && f->HandleAllocated()) target = f->Handle();
        if (!target) target = form_.Handle();
        SendKeyPress(target, vk);
        return true;
    });
}

bool TUserActions::ClickDefaultButton() {
    TButton* b = form_.DefaultButton();
    return b && Act([&] { return b->UserClick(); });
}

bool TUserActions::ClickCancelButton() {
    TButton* b = form_.CancelButton();
    return b && Act([&] { return b->UserClick(); });
}

}  // namespace vcl
