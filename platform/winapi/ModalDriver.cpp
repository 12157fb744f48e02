/*
 * Keeps the process-wide hooks that act on modal dialogs and popup menus, and the list of forms
 * whose operations are on offer. A dialog stays on a stack while its hook runs, which is how
 * nested dialogs are told apart; a popup hook leaves no such trace.
 */
#include "platform/winapi/ModalDriver.h"

#include <utility>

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
    // Both ways out must pop this entry, or Stub_ModalDialog would go on naming a dialog that the
    // driver has left.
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

std::vector<std::pair<HWND, IUserActions*>>& OfferedForms() {
    static std::vector<std::pair<HWND, IUserActions*>> forms;
    return forms;
}

}  // namespace

void Stub_OfferUserActions(HWND form, IUserActions* user) {
    // Dropping matches on either side keeps a form, and an operations object, in at most one
    // entry. A repeated offer therefore moves to the end, and a null argument only removes.
    std::erase_if(OfferedForms(), [&](const auto& f) { return f.first == form || f.second == user; });
    if (form && user) OfferedForms().emplace_back(form, user);
}

void Stub_WithdrawUserActions(IUserActions* user) {
    std::erase_if(OfferedForms(), [user](const auto& f) { return f.second == user; });
}

IUserActions* Stub_UserActions(HWND form) {
    for (const auto& [h, user] : OfferedForms())
        if (h == form) return user;
    return nullptr;
}

std::vector<HWND> Stub_UserActionForms() {
    std::vector<HWND> forms;
    for (const auto& f : OfferedForms()) forms.push_back(f.first);
    return forms;
}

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
