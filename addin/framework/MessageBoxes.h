// Boxes that look like the host's own: its captions, owned by its main window
// so that they stay in front of it. Texts are cut to 255 characters.
#pragma once

#include <string_view>

namespace tarnvell {

void ShowErrorMessage(std::string_view text);
void ShowInformationMessage(std::string_view text);
void ShowWarningMessage(std::string_view text);
// True when Yes is chosen.
bool ConfirmMessage(std::string_view text);
// The box of a command that cannot run: caption "Qon/Client", error icon.
void ShowServerErrorMessage(std::string_view text);
// The default of every command that a window does not implement.
void CommandNotImplemented(std::string_view id, std::string_view description);

}  // namespace tarnvell
