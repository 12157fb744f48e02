// The date and time of the program-wide time stamps.
#pragma once

#include "addin/model/ModelState.h"

namespace tarnvell {

// The present local date and time: days since 30 December 1899, the time of
// day as the fraction.
TDateTime Now();

}  // namespace tarnvell
