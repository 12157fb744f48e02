#include "platform/winapi/ModalDriver.h"

namespace win {

namespace {

ModalHook& Hook() {
    static ModalHook hook;
    return hook;
}

std::vector<HWND>& OpenDialogs() {
    static std::vector<HWND> dialogs;
    return dialogs;
}

}  // namespace

void Stub_SetModalHook(ModalHook hook) { Hook() = std::move(hook); }

bool Stub_RunModalHook(HWND dialog, IUserActions& user) {
    if (!Hook()) return false;
    // A driver may open nested dialogs, or replace itself, while it runs.
    ModalHook hook = Hook();
    OpenDialogs().push_back(dialog);
    try {
        hook(dialog, user);
    } catch (...) {
        OpenDialogs().pop_back();
        throw;
    }
    OpenDialogs().pop_back();
    return true;
}

HWND Stub_ModalDialog() { return OpenDialogs().empty() ? 0 : OpenDialogs().back(); }

namespace {

PopupHook& Popups() {
    static PopupHook hook;
    return hook;
}

}  // namespace

void Stub_SetPopupHook(PopupHook hook) { Popups() = std::move(hook); }

int Stub_RunPopupHook(const PopupInfo& menu) {
    if (!Popups()) return -1;
    PopupHook hook = Popups();  // it may replace itself while it runs
    return hook(menu);
}

}  // namespace win
