#include "platform/winapi/ModalDriver.h"

namespace win {

namespace {

ModalHook& Hook() {
    static ModalHook hook;
    return hook;
}

}  // namespace

void Stub_SetModalHook(ModalHook hook) { Hook() = std::move(hook); }

bool Stub_RunModalHook(HWND dialog, IUserActions& user) {
    if (!Hook()) return false;
    // A driver may open nested dialogs, or replace itself, while it runs.
    ModalHook hook = Hook();
    hook(dialog, user);
    return true;
}

}  // namespace win
