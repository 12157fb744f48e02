/*
 * Maps one X key symbol to one virtual key code, without any state. Runs of consecutive symbols
 * are handled by arithmetic first, then single keys by the switch, and last the symbols that Shift
 * puts on the digit row. The plain and the shifted symbol of a key give the same code, because
 * OnKey looks symbols up with Shift already applied. A result of 0 makes OnKey drop the key.
 */
#include "platform/winapi/DisplayKeys.h"

#include "platform/winapi/WinApi.h"

#define XK_MISCELLANY
#define XK_LATIN1
#include <X11/keysymdef.h>

namespace win {

int VirtualKeyOfKeysym(unsigned long k) {
    // Both cases give the capital's code: 'q' (0x71) and 'Q' (0x51) both return 0x51.
    if (k >= XK_a && k <= XK_z) return static_cast<int>(k - XK_a + 'A');
    if (k >= XK_A && k <= XK_Z) return static_cast<int>(k - XK_A + 'A');
    if (k >= XK_0 && k <= XK_9) return static_cast<int>(k - XK_0 + '0');
    // F5 lies 4 above F1, so it returns VK_F1 + 4.
    if (k >= XK_F1 && k <= XK_F12) return static_cast<int>(k - XK_F1) + VK_F1;
    if (k >= XK_KP_0 && k <= XK_KP_9) return static_cast<int>(k - XK_KP_0) + 0x60;  // VK_NUMPAD0...
    switch (k) {
        case XK_Escape: return VK_ESCAPE;
        case XK_Return:
        case XK_KP_Enter: return VK_RETURN;
        case XK_Tab:
        case 0xFE20: return VK_TAB;  // ISO_Left_Tab, Tab with Shift
        case XK_BackSpace: return VK_BACK;
        case XK_space: return VK_SPACE;
        case XK_Delete:
        case XK_KP_Delete: return VK_DELETE;
        case XK_Insert:
        case XK_KP_Insert: return VK_INSERT;
        case XK_Home:
        case XK_KP_Home: return VK_HOME;
        case XK_End:
        case XK_KP_End: return VK_END;
        case XK_Prior:
        case XK_KP_Prior: return VK_PRIOR;
        case XK_Next:
        case XK_KP_Next: return VK_NEXT;
        case XK_Left:
        case XK_KP_Left: return VK_LEFT;
        case XK_Right:
        case XK_KP_Right: return VK_RIGHT;
        case XK_Up:
        case XK_KP_Up: return VK_UP;
        case XK_Down:
        case XK_KP_Down: return VK_DOWN;
        case XK_KP_Add: return VK_ADD;
        case XK_KP_Subtract: return VK_SUBTRACT;
        case XK_Shift_L:
        case XK_Shift_R: return VK_SHIFT;
        case XK_Control_L:
        case XK_Control_R: return VK_CONTROL;
        case XK_Alt_L:
        case XK_Alt_R: return VK_MENU;
        case XK_equal:
        case XK_plus: return 0xBB;
        case XK_comma:
        case XK_less: return 0xBC;
        case XK_minus:
        case XK_underscore: return 0xBD;
        case XK_period:
        case XK_greater: return 0xBE;
        case XK_slash:
        case XK_question: return 0xBF;
        default: break;
    }
    // Shifted digits come as their symbols.
    static const char shifted[] = ")!@#$%^&*(";
    // The index in the string is the digit: '*' stands at 8 and returns '8'. Latin-1 key symbols
    // equal their character codes, so a plain comparison is enough.
    for (int d = 0; d < 10; ++d)
        if (k == static_cast<unsigned char>(shifted[d])) return '0' + d;
    return 0;
}

}  // namespace win
