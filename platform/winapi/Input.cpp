/*
 * Answers the keyboard, cursor and key-to-character queries, mostly from one process-wide record.
 * The Stub_ setters write key and cursor state into that record without telling any window, while
 * SetCursorPos also warps the pointer and posts a mouse move. ToAscii stands apart: it reads only
 * the key table its caller passes.
 */
#include "platform/winapi/Handles.h"
#include "platform/winapi/WinApi.h"

#include <cstring>

namespace win {

namespace {

struct State {
    BYTE keys[256] = {};
    // Has no initialiser here; it starts zeroed because the one State is a static object.
    POINT cursor;
    std::function<void(long)> pollHook;
    long polls = 0;
};

State& S() {
    static State s;
    return s;
}

WPARAM MouseKeyFlags() {
    WPARAM f = 0;
    if (S().keys[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
    if (S().keys[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
    if (S().keys[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
    if (S().keys[VK_SHIFT] & 0x80) f |= MK_SHIFT;
    if (S().keys[VK_CONTROL] & 0x80) f |= MK_CONTROL;
    return f;
}

}  // namespace

int16_t GetKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    // A key that is down reads as a negative number; the low bit, which would tell a toggle, stays
    // 0.
    return (S().keys[vk] & 0x80) ? static_cast<int16_t>(0x8000) : 0;
}

int16_t GetAsyncKeyState(int vk) { return GetKeyState(vk); }

BOOL GetKeyboardState(BYTE state[256]) {
    std::memcpy(state, S().keys, 256);
    return TRUE;
}

int ToAscii(UINT vk, UINT scanCode, const BYTE state[256], WORD* out, UINT flags) {
    (void)scanCode;
    (void)flags;
    bool shift = state && (state[VK_SHIFT] & 0x80);
    bool ctrl = state && (state[VK_CONTROL] & 0x80);
    int ch = -1;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl wins over Shift: C with Ctrl gives 67 - 65 + 1 = 3, and with neither 67 - 65 + 97 =
        // 99, 'c'.
        ch = ctrl ? static_cast<int>(vk - 'A' + 1) : static_cast<int>(shift ? vk : vk - 'A' + 'a');
    } else if (vk >= '0' && vk <= '9') {
        static const char shifted[] = ")!@#$%^&*(";
        ch = shift ? shifted[vk - '0'] : static_cast<int>(vk);
    } else {
        switch (vk) {
            case VK_SPACE: ch = ' '; break;
            case VK_BACK: ch = 8; break;
            case VK_TAB: ch = 9; break;
            case VK_RETURN: ch = 13; break;
            case VK_ESCAPE: ch = 27; break;
            case VK_ADD: ch = '+'; break;
            case VK_SUBTRACT: ch = '-'; break;
            case 0xBB: ch = shift ? '+' : '='; break;
            case 0xBC: ch = shift ? '<' : ','; break;
            case 0xBD: ch = shift ? '_' : '-'; break;
            case 0xBE: ch = shift ? '>' : '.'; break;
            case 0xBF: ch = shift ? '?' : '/'; break;
            default: break;
        }
    }
    if (ch < 0) return 0;
    if (out) *out = static_cast<WORD>(ch);
    return 1;
}

BOOL GetCursorPos(POINT* p) {
    if (!p) return FALSE;
    *p = S().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    // A move to the same place ends here and posts no message.
    if (S().cursor.x == x && S().cursor.y == y) return TRUE;
    S().cursor = POINT{x, y};
    detail::WarpPointer(x, y);
    // The window with the capture gets the move even when the cursor lies outside it. The message
    // carries client coordinates, so a copy is converted and the stored cursor stays in screen
    // ones.
    HWND target = GetCapture();
    if (!target) target = WindowFromPoint(S().cursor);
    if (target) {
        POINT c = S().cursor;
        ScreenToClient(target, &c);
        PostMessage(target, WM_MOUSEMOVE, MouseKeyFlags(), MAKELPARAM(c.x, c.y));
    }
    return TRUE;
}

void Stub_SetKeyDown(int vk, bool down) {
    if (vk < 0 || vk > 255) return;
    S().keys[vk] = down ? 0x80 : 0;
}

void Stub_ReleaseAllKeys() { std::memset(S().keys, 0, sizeof S().keys); }

void Stub_SetCursorPosQuiet(int x, int y) { S().cursor = POINT{x, y}; }

void Stub_SetPollHook(std::function<void(long)> hook) { S().pollHook = std::move(hook); }

void Stub_NotifyPoll() {
    // Counted before the hook runs, so the first call hands it 1.
    long n = ++S().polls;
    if (S().pollHook) S().pollHook(n);
}

long Stub_PollCount() { return S().polls; }

}  // namespace win
