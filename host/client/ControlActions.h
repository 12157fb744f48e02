// The user's actions on the controls of a form that shows: the placer
// panel, or a modal dialog, named by the form's class or name.
#pragma once

#include "host/client/Script.h"
#include "platform/winapi/ModalDriver.h"

#include <string>
#include <string_view>

namespace host {

// Whether the form is named by its class or name (case-blind).
bool NamesForm(std::string_view name, const win::IUserActions& form);
// The form that shows under that class or name: the innermost modal dialog
// first, then the others in the order they were made; nil when none does.
win::IUserActions* FindShownForm(std::string_view name);
// Carries out a control action; false with the reason when the form is not
// showing, it has no such control, or the control does not take it.
bool CarryOutControlAction(const Action& action, std::string& error);

}  // namespace host
