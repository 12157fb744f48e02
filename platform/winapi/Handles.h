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

// Windows that have no parent, in creation order.
std::vector<uint32_t> TopLevelWindows();

// What the display (Display.cpp) is told; each does nothing while no
// display is open. A window's surface was drawn on (or is about to be):
void SurfaceDrawn(uint32_t window);
// A window was made, shown, hidden, moved, resized, renamed or destroyed:
void WindowChanged(uint32_t window);
// Sends what was drawn and takes the display's input into the queue; called
// on every look at the message queue.
void PumpDisplay();
// Moves the display's pointer to a screen point, as SetCursorPos does.
void WarpPointer(int x, int y);

}  // namespace win::detail
