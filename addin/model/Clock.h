// The date and time of the program-wide time stamps.
#pragma once

#include "addin/model/ModelState.h"

#include <string>

namespace tarnvell {

// The present local date and time: days since 30 December 1899, the time of
// day as the fraction.
TDateTime Now();
// The date part in the system's short date format, dd/mm/yyyy.
std::string DateToStr(TDateTime date);

}  // namespace tarnvell
