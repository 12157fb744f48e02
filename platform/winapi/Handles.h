// Handle numbers shared by every kind of object of the stand-in services.
#pragma once

#include <cstdint>
#include <vector>

namespace win::detail {

// Handles start well above the small numbers that some callers treat as
// failure codes and above the router's special addresses (65532 to 65535),
// and they are never reused within a run.
uint32_t NewHandle();

// A window's children, bottom first (later ones lie on top).
std::vector<uint32_t> ChildWindows(uint32_t window);
// Drops the drawing surface of a window that is being destroyed.
void ForgetSurface(uint32_t window);
// Whether the window's background is to be erased before it paints; the
// request is cleared.
bool TakeEraseRequest(uint32_t window);

}  // namespace win::detail
