#include "addin/framework/TextUtils.h"

#include "platform/winapi/WinApi.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarnvell;

namespace {

TEST(TextUtils, Trim) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {" \t abc \r\n", "abc"},
        {" \t\t  ", ""},
        {"", ""},
        {std::string("\0a\0", 3), "a"},
        {"a b", "a b"},
        {"\xA0x\xA0", "\xA0x\xA0"},  // bytes above 127 are characters, not blanks
    };
    for (const auto& c : cases) EXPECT_EQ(TrimStr(c.in), c.out) << c.in;
}

TEST(TextUtils, NameComparisons) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {" Auto_Place", "AUTO_PLACE ", true},
        {"AutoPlace", "Auto_Place", false},
        {"zoomall", "ZOOMALL", true},
        {"\xE9t\xE9", "\xC9T\xC9", false},  // only a to z change case
        {"", "  ", true},
    };
    for (const auto& c : cases) EXPECT_EQ(SameName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(TextUtils, DocumentNames) {
    EXPECT_TRUE(SameDocumentName("C:\\Boards\\Demo.PCB", "demo.pcb", 1));
    EXPECT_FALSE(SameDocumentName("C:\\Boards\\Demo.PCB", "demo.pcb", 0));
    EXPECT_TRUE(SameDocumentName("/home/u/boards/demo.board", "DEMO.BOARD", 1));
    EXPECT_TRUE(SameDocumentName("Demo.pcb", "DEMO.PCB", 0));
    EXPECT_FALSE(SameDocumentName(" demo.pcb", "demo.pcb", 0)) << "not trimmed";
}

TEST(TextUtils, FileNameParts) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\a\\b.pcb", "b.pcb"}, {"C:b.pcb", "b.pcb"}, {"/x/y/z.board", "z.board"},
        {"plain.txt", "plain.txt"}, {"dir\\", ""},         {"a/b\\c:d", "d"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractFileNameStr(c.path), c.name) << c.path;
}

TEST(TextUtils, BuffersAndShortTexts) {
    EXPECT_EQ(AllocPChar(0), nullptr);
    EXPECT_EQ(AllocPChar(-3), nullptr);
    char* p = AllocPChar(16);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p, "");
    FreePChar(p);
    std::string longText(300, 'k');
    EXPECT_EQ(PCharToStr(longText.c_str()).size(), 255u);
    EXPECT_EQ(PCharToStr(nullptr), "");
    EXPECT_EQ(UpperCaseStr("aZ_\xe9"), "AZ_\xe9");
}

TEST(TextUtils, CtrlKey) {
    win::Stub_SetKeyDown(win::VK_CONTROL, true);
    EXPECT_TRUE(CtrlKeyDown());
    win::Stub_SetKeyDown(win::VK_CONTROL, false);
    EXPECT_FALSE(CtrlKeyDown());
}

}  // namespace
