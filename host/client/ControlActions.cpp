/*
 * Finds the showing form that a scripted action names and passes the action on to it.
 * CarryOutControlAction looks up the form, then the control, then performs the operation, and each
 * of these steps has its own error text, so a script's author can tell a wrong name from a control
 * that refuses.
 */
#include "host/client/ControlActions.h"

#include <algorithm>

namespace host {

namespace {

// Folds ASCII letters only. The sizes are compared first because std::equal reads as many
// characters from b as a has.
bool SameText(std::string_view a, std::string_view b) {
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return up(x) == up(y); });
}

// Why a control did not take an action.
std::string Refusal(const Action& a) {
    const std::string why = " (hidden, disabled or of another kind)";
    switch (a.operation) {
        case ControlOperation::Click: return a.control + " cannot be clicked" + why;
        case ControlOperation::Choose: return a.control + " has no item \"" + a.value + "\" to choose, or is" + why;
        case ControlOperation::Select: return a.control + " has no row \"" + a.value + "\" to select, or is" + why;
        case ControlOperation::Type: return a.control + " cannot be typed into" + why;
        case ControlOperation::Scroll: return a.control + " cannot be scrolled to " + a.value + why;
    }
    // Reached only by an operation value outside the cases above.
    return a.control + " does not take the action";
}

}  // namespace

bool NamesForm(std::string_view name, const win::IUserActions& form) {
    return SameText(name, form.FormClass()) || SameText(name, form.FormName());
}

win::IUserActions* FindShownForm(std::string_view name) {
    // A modal dialog that does not match the name does not end the search; the other forms are
    // still tried.
    if (win::IUserActions* dialog = win::Stub_UserActions(win::Stub_ModalDialog());
        dialog && !dialog->Closed() && NamesForm(name, *dialog))
        return dialog;
    for (win::HWND h : win::Stub_UserActionForms()) {
        win::IUserActions* form = win::Stub_UserActions(h);
        if (form && win::IsWindow(h) && !form->Closed() && NamesForm(name, *form)) return form;
    }
    return nullptr;
}

bool CarryOutControlAction(const Action& a, std::string& error) {
    win::IUserActions* form = FindShownForm(a.form);
    if (!form) {
        error = "no form " + a.form + " shows (a dialog's lines follow the line that opens it)";
        return false;
    }
    // Asked before acting, because the operations below answer just true or false and could not
    // tell a missing control from a refusing one.
    if (!form->HasControl(a.control)) {
        error = a.form + " has no control " + a.control;
        return false;
    }
    bool done = false;
    switch (a.operation) {
        case ControlOperation::Click: done = form->Click(a.control); break;
        // Choose and Select make the same call on the form; they differ only in the wording that
        // Refusal gives them, "no item" against "no row".
        case ControlOperation::Choose:
        case ControlOperation::Select: done = form->Choose(a.control, a.value); break;
        case ControlOperation::Type: done = form->Type(a.control, a.value); break;
        case ControlOperation::Scroll: done = form->Set(a.control, a.value); break;
    }
    if (!done) {
        error = Refusal(a);
        return false;
    }
    return true;
}

}  // namespace host
