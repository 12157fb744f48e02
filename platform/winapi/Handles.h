// Handle numbers shared by every kind of object of the stand-in services.
#pragma once

#include <cstdint>

namespace win::detail {

// Handles start well above the small numbers that some callers treat as
// failure codes and above the router's special addresses (65532 to 65535),
// and they are never reused within a run.
uint32_t NewHandle();

}  // namespace win::detail
