// Modal dialogs driven the way a user would drive them. The module that shows
// a dialog offers what a user can do to it; the driver that the host or a test
// installs acts through those operations until the dialog closes. The driver
// lives here because every module of the process shows its dialogs through
// it, while each module carries its own copy of the class library.
#pragma once

#include "platform/winapi/WinApi.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// The operations a user has on one open modal dialog. Controls are named as
// the dialog names them (case-blind). An operation answers false, and does
// nothing, when the control is missing, hidden, disabled or of a kind that
// does not take it, or when the dialog has already closed.
class IUserActions {
public:
    virtual std::string FormClass() const = 0;  // the dialog's class, e.g. "TAutoPlaceMenu"
    virtual std::string FormName() const = 0;
    virtual std::string Caption() const = 0;
    virtual std::vector<std::string> ControlNames() const = 0;
    virtual bool HasControl(std::string_view control) const = 0;
    // What the control shows: a text, an item, "1" or "0" for a box.
    virtual std::string Value(std::string_view control) const = 0;

    // Puts the focus in the field and replaces its whole text in one edit,
    // as pasting over the selected text does: one change event.
    virtual bool Type(std::string_view control, std::string_view text) = 0;
    // Leaves the field that has the focus, as the Tab key does.
    virtual bool Leave() = 0;
    // Presses a key in the control that has the focus (VK_RETURN, VK_ESCAPE...).
    virtual bool PressKey(int vk) = 0;
    virtual bool Click(std::string_view control) = 0;
    // Chooses an item of a combo box, list box or radio group by its text
    // (case-blind), else by its index when the text is a number.
    virtual bool Choose(std::string_view control, std::string_view item) = 0;
    // Ticks or clears a check box; a radio button can only be ticked.
    virtual bool Tick(std::string_view control, bool ticked) = 0;
    // The operation that fits the control's kind: type into a field, choose
    // an item, tick a box ("1", "true", "yes", "on" tick), click a button.
    virtual bool Set(std::string_view control, std::string_view value) = 0;
    // Clicks the dialog's default button, or its cancel button.
    virtual bool ClickDefaultButton() = 0;
    virtual bool ClickCancelButton() = 0;

    virtual bool Closed() const = 0;
    virtual int ModalResult() const = 0;
    // For a driver that dispatches the messages of a display itself: after
    // them, a result that a control set ends the dialog as the class
    // library's modal loop ends it (its close query and OnClose run, and
    // may keep it open). True once the dialog has closed.
    virtual bool EndIfResultSet() = 0;

protected:
    ~IUserActions() = default;
};

// Called for every modal dialog with the dialog's window. The driver returns
// when it is done; a dialog that is still open then gets its default button.
using ModalHook = std::function<void(HWND dialog, IUserActions& user)>;
void Stub_SetModalHook(ModalHook hook);
// Hands a dialog to the installed driver; false when there is none.
bool Stub_RunModalHook(HWND dialog, IUserActions& user);
// The dialog that the driver is acting on now (the innermost one when
// dialogs nest), 0 when none is.
HWND Stub_ModalDialog();

// Forms that a user can act on while they show, modal or not (a toolbox
// panel, an open dialog): the module that owns a form offers its operations
// under the form's window for as long as the window exists.
void Stub_OfferUserActions(HWND form, IUserActions* user);
// Withdraws every offer of those operations.
void Stub_WithdrawUserActions(IUserActions* user);
// The operations offered for a form's window, nil when none are.
IUserActions* Stub_UserActions(HWND form);
// Every form whose operations are offered, in the order they were offered.
std::vector<HWND> Stub_UserActionForms();

// A popup menu as it opens: its name, the items in order (a separator's
// caption is "-"), which of them can be chosen, and the screen point.
struct PopupInfo {
    std::string Menu;
    std::vector<std::string> Items;
    std::vector<bool> Enabled;
    int X = 0, Y = 0;
};
// Answers the index of the item chosen, or -1 to dismiss the menu. With no
// driver installed every menu is dismissed.
using PopupHook = std::function<int(const PopupInfo& menu)>;
void Stub_SetPopupHook(PopupHook hook);
int Stub_RunPopupHook(const PopupInfo& menu);

}  // namespace win
