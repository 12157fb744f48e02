// Operating-system services shared by every module of the process: window
// handles and messages, global memory, modules by name, keyboard and cursor,
// message boxes, file attributes and the Windows folder.
//
// One shared library holds this state so that every module sees the same
// windows, queue, memory blocks and input state. Names and meanings follow the
// system API the modules were written for; the Stub_ functions are the
// stand-in's own hooks, for the host program and for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace win {

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using HANDLE = uint32_t;
using HWND = uint32_t;
using HGLOBAL = uint32_t;
using HMODULE = uint32_t;
using HINSTANCE = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
};

struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// ---------------------------------------------------------------- messages
enum : UINT {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_ENABLE = 0x000A,
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ERASEBKGND = 0x0014,
    WM_SHOWWINDOW = 0x0018,
    WM_SETCURSOR = 0x0020,
    WM_MOUSEACTIVATE = 0x0021,
    WM_NCCREATE = 0x0081,
    WM_NCDESTROY = 0x0082,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    WM_COMMAND = 0x0111,
    WM_TIMER = 0x0113,
    WM_HSCROLL = 0x0114,
    WM_VSCROLL = 0x0115,
    WM_MOUSEFIRST = 0x0200,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSELAST = 0x0209,
    WM_USER = 0x0400,
};

// Mouse key flags in wParam of mouse messages.
enum : WPARAM {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
};

// WM_MOUSEACTIVATE answers.
enum : LRESULT { MA_ACTIVATE = 1, MA_ACTIVATEANDEAT = 2, MA_NOACTIVATE = 3, MA_NOACTIVATEANDEAT = 4 };

inline LPARAM MAKELPARAM(int lo, int hi) {
    return static_cast<LPARAM>(static_cast<uint32_t>((static_cast<uint32_t>(hi) << 16) | (static_cast<uint32_t>(lo) & 0xFFFF)));
}
inline int16_t LOWORD_S(LPARAM l) { return static_cast<int16_t>(static_cast<uint32_t>(l) & 0xFFFF); }
inline int16_t HIWORD_S(LPARAM l) { return static_cast<int16_t>((static_cast<uint32_t>(l) >> 16) & 0xFFFF); }

// ---------------------------------------------------------------- styles
enum : DWORD {
    WS_OVERLAPPED = 0x00000000,
    WS_TABSTOP = 0x00010000,
    WS_GROUP = 0x00020000,
    WS_THICKFRAME = 0x00040000,
    WS_SYSMENU = 0x00080000,
    WS_HSCROLL = 0x00100000,
    WS_VSCROLL = 0x00200000,
    WS_DLGFRAME = 0x00400000,
    WS_BORDER = 0x00800000,
    WS_CAPTION = 0x00C00000,
    WS_MAXIMIZE = 0x01000000,
    WS_CLIPCHILDREN = 0x02000000,
    WS_CLIPSIBLINGS = 0x04000000,
    WS_DISABLED = 0x08000000,
    WS_VISIBLE = 0x10000000,
    WS_MINIMIZE = 0x20000000,
    WS_CHILD = 0x40000000,
    WS_POPUP = 0x80000000,
    DS_MODALFRAME = 0x00000080,
};

enum : UINT { CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008 };

enum : int { GWL_EXSTYLE = -20, GWL_STYLE = -16, GWLP_USERDATA = -21 };

enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5, SW_SHOWNA = 8 };

struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = 0;
    HWND hwndParent = 0;
    int32_t cy = 0, cx = 0, y = 0, x = 0;
    DWORD style = 0;
    const char* lpszName = nullptr;
    const char* lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    HINSTANCE hInstance = 0;
    uint32_t hbrBackground = 0;
    const char* lpszClassName = nullptr;
};

// ---------------------------------------------------------------- windows
// Classes are kept per registering module (hInstance): CreateWindowEx takes
// the class that its instance registered, else the first one registered
// under the name. Unlike the system, GetClassInfo takes no instance and
// answers that first one.
BOOL RegisterClass(const WNDCLASS& cls);
// Removes the class that the module registered; refused while a window of
// it exists.
BOOL UnregisterClass(const char* className, HINSTANCE instance);
BOOL GetClassInfo(const char* className, WNDCLASS* out);
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND h);
BOOL IsWindow(HWND h);
LRESULT DefWindowProc(HWND h, UINT msg, WPARAM w, LPARAM l);
LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM w, LPARAM l);

HWND GetParent(HWND h);
HWND SetParent(HWND h, HWND parent);
BOOL IsChild(HWND parent, HWND h);
int GetClassName(HWND h, char* buffer, int size);
std::string GetClassNameStr(HWND h);
int GetWindowText(HWND h, char* buffer, int size);
BOOL SetWindowText(HWND h, const char* text);
intptr_t GetWindowLongPtr(HWND h, int index);
intptr_t SetWindowLongPtr(HWND h, int index, intptr_t value);

BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND h, RECT* r);  // screen coordinates
BOOL GetClientRect(HWND h, RECT* r);  // (0, 0, width, height)
BOOL ClientToScreen(HWND h, POINT* p);
BOOL ScreenToClient(HWND h, POINT* p);
BOOL ShowWindow(HWND h, int cmd);
BOOL IsWindowVisible(HWND h);  // visible itself and every parent
BOOL EnableWindow(HWND h, BOOL enable);
BOOL IsWindowEnabled(HWND h);
HWND WindowFromPoint(POINT screen);  // deepest visible window at the point

HWND SetFocus(HWND h);
HWND GetFocus();
HWND SetCapture(HWND h);
BOOL ReleaseCapture();
HWND GetCapture();

LRESULT SendMessage(HWND h, UINT msg, WPARAM w, LPARAM l);
BOOL PostMessage(HWND h, UINT msg, WPARAM w, LPARAM l);
enum : UINT { PM_NOREMOVE = 0, PM_REMOVE = 1 };
// A posted message matching the filter, else a paint message for a visible
// window that needs painting (paint messages stay until the window is valid).
BOOL PeekMessage(MSG* msg, HWND filter, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);

BOOL InvalidateRect(HWND h, const RECT* r, BOOL erase);
BOOL ValidateRect(HWND h, const RECT* r);
BOOL GetUpdateRect(HWND h, RECT* r, BOOL erase);
BOOL UpdateWindow(HWND h);
enum : UINT { RDW_INVALIDATE = 0x0001, RDW_ERASE = 0x0004, RDW_ALLCHILDREN = 0x0080, RDW_UPDATENOW = 0x0100 };
// The whole window (the rectangle and region are not looked at): invalidated,
// with its background erased, its children too, and painted at once, as
// the flags ask.
BOOL RedrawWindow(HWND h, const RECT* r, uint32_t region, UINT flags);

// ---------------------------------------------------------------- global memory
enum : UINT { GMEM_FIXED = 0x0000, GMEM_MOVEABLE = 0x0002, GMEM_ZEROINIT = 0x0040, GHND = 0x0042 };
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
void* GlobalLock(HGLOBAL h);
BOOL GlobalUnlock(HGLOBAL h);
size_t GlobalSize(HGLOBAL h);
HGLOBAL GlobalFree(HGLOBAL h);  // 0 on success, the handle on failure

// ---------------------------------------------------------------- modules
// A module name "X.DLL" (any case of the extension) stands for the shared
// object "libX.so"; a name with a "/" is a path.
HMODULE GetModuleHandle(const char* name);  // only modules already loaded; nullptr: the program
HMODULE LoadLibrary(const char* name);
BOOL FreeLibrary(HMODULE h);
void* GetProcAddress(HMODULE h, const char* name);
DWORD GetModuleFileName(HMODULE h, char* buffer, DWORD size);  // 0 when not loaded
HMODULE GetModuleHandleFromAddress(const void* address);     // the module holding the code

// ---------------------------------------------------------------- keyboard and cursor
enum : int {
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_CANCEL = 0x03,
    VK_MBUTTON = 0x04,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_F1 = 0x70,
    VK_F12 = 0x7B,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
};
int16_t GetKeyState(int vk);       // high bit set while the key is down
int16_t GetAsyncKeyState(int vk);  // the same here: there is one input state
BOOL GetKeyboardState(BYTE state[256]);
// Translates a key with the keyboard state into at most one character.
int ToAscii(UINT vk, UINT scanCode, const BYTE state[256], WORD* out, UINT flags);
BOOL GetCursorPos(POINT* p);
// Moving the cursor queues a mouse move to the window under it (or to the
// window that holds the capture), as the system does.
BOOL SetCursorPos(int x, int y);

// ---------------------------------------------------------------- message boxes
enum : UINT {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_ABORTRETRYIGNORE = 0x02,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_RETRYCANCEL = 0x05,
    MB_TYPEMASK = 0x0F,
    MB_ICONHAND = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
    MB_APPLMODAL = 0x0000,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct MessageBoxInfo {
    HWND owner = 0;
    std::string caption;
    std::string text;
    UINT type = 0;  // buttons | icon | default button
};
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
BOOL MessageBeep(UINT type);
// The button a box answers when no handler decides: its default button.
int DefaultBoxAnswer(UINT type);

// ---------------------------------------------------------------- files
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
// Read-only: the user may not write it; archive: an existing regular file;
// a missing file reads as every attribute set.
DWORD GetFileAttributes(const char* path);
UINT GetWindowsDirectory(char* buffer, UINT size);  // the folder, no trailing separator

// ---------------------------------------------------------------- stand-in hooks
// Boxes go to the handler, which answers the button; without one a box gets
// its default button. Beeps go to their own handler.
using MessageBoxHandler = std::function<int(const MessageBoxInfo&)>;
void Stub_SetMessageBoxHandler(MessageBoxHandler handler);
void Stub_SetMessageBeepHandler(std::function<void(UINT)> handler);

// Makes the next n calls of GlobalLock fail, or every lock of one block.
void Stub_FailNextGlobalLocks(int n);
void Stub_FailGlobalLock(HGLOBAL h, bool fail);
int Stub_GlobalBlockCount();  // blocks still allocated

void Stub_SetKeyDown(int vk, bool down);
void Stub_ReleaseAllKeys();
void Stub_SetCursorPosQuiet(int x, int y);  // moves the cursor without a mouse message

void Stub_SetWindowsDirectory(const std::string& folder);
// Folders searched by LoadLibrary before the system's own search, in order.
void Stub_AddModuleSearchFolder(const std::string& folder);

// Called on every message poll of any module's application object, with the
// number of the poll from 1 (the host uses it to deliver keys at a given poll).
void Stub_SetPollHook(std::function<void(long)> hook);
void Stub_NotifyPoll();
long Stub_PollCount();

int Stub_WindowCount();  // windows that exist
void Stub_ClearMessageQueue();

}  // namespace win
