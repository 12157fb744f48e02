/*
 * Shows the add-in's message boxes, all of them through Box, which shortens the text and makes the
 * host's main window the owner. The other functions choose the caption, buttons and icon.
 */
#include "addin/framework/MessageBoxes.h"

#include "addin/framework/RouterInterface.h"
#include "addin/framework/TextUtils.h"

#include <string>

namespace tarnvell {

namespace {

// The shortened copy also supplies the terminating null that a string view need not have.
int Box(std::string_view text, const char* caption, win::UINT type) {
    std::string t = ShortText(text);
    return win::MessageBox(Router_GetClientMainWindowHandle(), t.c_str(), caption, type);
}

}  // namespace

void ShowErrorMessage(std::string_view text) { Box(text, "Qon/Client Error", win::MB_OK | win::MB_ICONERROR); }

void ShowInformationMessage(std::string_view text) {
    Box(text, "Qon/Client Information", win::MB_OK | win::MB_ICONINFORMATION);
}

// The host's warning box carries the error icon too.
void ShowWarningMessage(std::string_view text) { Box(text, "Qon/Client Warning", win::MB_OK | win::MB_ICONERROR); }

bool ConfirmMessage(std::string_view text) { return Box(text, "Confirm", win::MB_YESNO) == win::IDYES; }

void ShowServerErrorMessage(std::string_view text) { Box(text, "Qon/Client", win::MB_OK | win::MB_ICONERROR); }

// The cut to the box's limit applies to the whole text, so a long description loses its end while
// the heading and the id, placed first, remain.
void CommandNotImplemented(std::string_view id, std::string_view description) {
    std::string text = "Command Not Implemented In This Release\r";
    text += "Command Id : " + std::string(id) + "\r";
    text += "Description : " + std::string(description) + "\r";
    ShowServerErrorMessage(text);
}

}  // namespace tarnvell
