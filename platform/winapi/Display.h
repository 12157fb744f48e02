// A real display for the windows of the process: every visible window that
// stands on the screen by itself (one without a parent, or a popup: dialogs,
// boxes, menus) is shown in an X window with its caption and size, its
// pixels those that its surface holds (the same ones a PNG of it holds), and
// the X server's mouse, keyboard, focus, size and close events arrive as the
// window messages of the system.
//
// Nothing changes while no display is open: the windows are then painted in
// memory only. The display is opened only when asked for, so a run without
// an X server never needs one.
#pragma once

#include "platform/winapi/WinApi.h"

#include <string>

namespace win {

// Opens the X display that DISPLAY names; false with the reason.
bool Stub_OpenDisplay(std::string& error);
void Stub_CloseDisplay();
bool Stub_DisplayOpen();
// Waits until the display has an event for the process or `ms` pass,
// showing meanwhile what was drawn. Returns at once without a display.
void Stub_WaitForDisplay(int ms);
// Sends what was drawn now, and waits until the server has shown it.
void Stub_FlushDisplay();
// The X window that shows a window, 0 for none (for tests and benchmarks).
unsigned long Stub_DisplayWindow(HWND h);
// Whether a window is shown in an X window of its own while it is visible.
bool Stub_StandsAlone(HWND h);

// Cursor shapes, by the system's cursor ids; the cursor that the window
// under the pointer asks for with SetCursor in its WM_SETCURSOR answer.
enum : int {
    IDC_ARROW = 32512,
    IDC_IBEAM = 32513,
    IDC_WAIT = 32514,
    IDC_CROSS = 32515,
    IDC_UPARROW = 32516,
    IDC_SIZENWSE = 32642,
    IDC_SIZENESW = 32643,
    IDC_SIZEWE = 32644,
    IDC_SIZENS = 32645,
    IDC_SIZEALL = 32646,
    IDC_NO = 32648,
    IDC_HAND = 32649,
};
enum : UINT { WM_SETCURSOR_HITCLIENT = 1 };
// Here a cursor handle is the id of its shape; 0 hides the cursor.
using HCURSOR = uint32_t;
HCURSOR LoadCursor(HINSTANCE instance, int id);
HCURSOR SetCursor(HCURSOR cursor);

}  // namespace win
