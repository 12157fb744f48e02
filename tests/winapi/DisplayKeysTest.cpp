// The X keys as the virtual keys that the add-in's windows take.
#include "platform/winapi/DisplayKeys.h"
#include "platform/winapi/WinApi.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayKeys, EachKeyIsItsVirtualKey) {
    struct Case {
        // The name goes only into the failure message, so it tells apart rows that expect the same
        // virtual key.
        const char* name;
        unsigned long keysym;
        int vk;
    };
    // Several keysyms may share one virtual key: 0xFF0D and 0xFF8D both give VK_RETURN. Letters
    // and digits map to their uppercase or unshifted character code, so 'a' gives 'A' and '&'
    // gives '7', as on a US layout. An expected 0 means that the key has no virtual key.
    const Case cases[] = {
        {"Escape", 0xFF1B, win::VK_ESCAPE},     {"Return", 0xFF0D, win::VK_RETURN},
        {"keypad Enter", 0xFF8D, win::VK_RETURN}, {"Delete", 0xFFFF, win::VK_DELETE},
        {"BackSpace", 0xFF08, win::VK_BACK},     {"Tab", 0xFF09, win::VK_TAB},
        {"Shift+Tab", 0xFE20, win::VK_TAB},      {"Left", 0xFF51, win::VK_LEFT},
        {"Up", 0xFF52, win::VK_UP},              {"Right", 0xFF53, win::VK_RIGHT},
        {"Down", 0xFF54, win::VK_DOWN},          {"keypad Left", 0xFF96, win::VK_LEFT},
        {"Home", 0xFF50, win::VK_HOME},          {"Page Down", 0xFF56, win::VK_NEXT},
        {"F1", 0xFFBE, win::VK_F1},              {"F12", 0xFFC9, win::VK_F12},
        {"a", 'a', 'A'},                         {"Z", 'Z', 'Z'},
        {"7", '7', '7'},                         {"shifted 7", '&', '7'},
        {"space", ' ', win::VK_SPACE},           {"keypad +", 0xFFAB, win::VK_ADD},
        {"minus", '-', 0xBD},                    {"period", '.', 0xBE},
        {"Shift", 0xFFE1, win::VK_SHIFT},        {"Control", 0xFFE4, win::VK_CONTROL},
        {"Alt", 0xFFE9, win::VK_MENU},           {"Caps Lock (none)", 0xFFE5, 0},
        {"Print (none)", 0xFF61, 0},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch.
    for (const Case& c : cases) EXPECT_EQ(win::VirtualKeyOfKeysym(c.keysym), c.vk) << c.name;
}

}  // namespace
