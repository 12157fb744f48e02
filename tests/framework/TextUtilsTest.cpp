// Text helpers: trimming, typed numbers, name and document-name comparisons.
#include "addin/framework/TextUtils.h"

#include "platform/winapi/WinApi.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarnvell;

namespace {

// The row with zero bytes gives its length, 3, because a plain literal would end at the first zero
// byte and become an empty string. It shows that zero bytes are trimmed like blanks, while the
// blank inside "a b" stays.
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

TEST(TextUtils, TypedNumbers) {
    // Rows with ok false carry 0 as a filler that is not compared.
    struct IntCase {
        const char* text;
        bool ok;
        int32_t value;
    } ints[] = {
        {"50", true, 50},        {" -7 ", true, -7},       {"+12", true, 12},
        {"2147483647", true, INT32_MAX}, {"-2147483648", true, INT32_MIN}, {"2147483648", false, 0},
        {"99999999999", false, 0}, {"", false, 0},         {"-", false, 0},
        {"1.5", false, 0},       {"12a", false, 0},        {"$20", false, 0},
        {"1 2", false, 0},
    };
    for (const auto& c : ints) {
        // No accepted row expects -1, so a helper that stored 12 for "12a" before refusing it
        // would fail the second check.
        int32_t v = -1;
        EXPECT_EQ(TextToInt(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -1) << c.text << ": unchanged when refused";
    }
    // The C library's strtod takes "inf", "nan" and "0x10", and these rows hold that TextToReal
    // refuses them. "1e999" is beyond the range of a double and is refused too, not turned into
    // infinity.
    struct RealCase {
        const char* text;
        bool ok;
        double value;
    } reals[] = {
        {"12.5", true, 12.5}, {" -0.25\t", true, -0.25}, {"+3", true, 3},  {".5", true, 0.5},
        {"7.", true, 7},      {"1e3", true, 1000},       {"2.5E-1", true, 0.25}, {"1e+2", true, 100},
        {"1e999", false, 0},  {"inf", false, 0},         {"nan", false, 0}, {"0x10", false, 0},
        {"1,5", false, 0},    {"e5", false, 0},          {"1e", false, 0},  {".", false, 0},
        {"", false, 0},       {"abc", false, 0},         {"--1", false, 0},
    };
    for (const auto& c : reals) {
        double v = -1;
        EXPECT_EQ(TextToReal(c.text, v), c.ok) << c.text;
        // Exact comparison needs no tolerance here, as the fractions used (0.5, 0.25) have an
        // exact binary form.
        EXPECT_EQ(v, c.ok ? c.value : -1) << c.text;
    }
}

// Both names lose their outer blanks and then compare without case, so " Auto_Place" equals
// "AUTO_PLACE ". An underscore counts as a character.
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
    // With 1 as the last argument the folder is left out of the comparison; the next line passes
    // the same pair with 0, and the folder makes them differ.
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
    // The name begins after the last backslash, slash or colon, whichever comes latest: "a/b\c:d"
    // gives "d", and a path that ends in a separator gives an empty name.
    for (const auto& c : cases) EXPECT_EQ(ExtractFileNameStr(c.path), c.name) << c.path;
}

TEST(TextUtils, BuffersAndShortTexts) {
    EXPECT_EQ(AllocPChar(0), nullptr);
    EXPECT_EQ(AllocPChar(-3), nullptr);
    // A new buffer must read as an empty string at once, so its first byte has to be zero.
    char* p = AllocPChar(16);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p, "");
    FreePChar(p);
    std::string longText(300, 'k');
    // Text taken from a pointer is cut at 255 characters, so 45 of the 300 are dropped.
    EXPECT_EQ(PCharToStr(longText.c_str()).size(), 255u);
    EXPECT_EQ(PCharToStr(nullptr), "");
    EXPECT_EQ(UpperCaseStr("aZ_\xe9"), "AZ_\xe9");
}

TEST(TextUtils, CtrlKey) {
    win::Stub_SetKeyDown(win::VK_CONTROL, true);
    EXPECT_TRUE(CtrlKeyDown());
    // Releasing the key also leaves the stub's state clean for tests that run later in the same
    // process.
    win::Stub_SetKeyDown(win::VK_CONTROL, false);
    EXPECT_FALSE(CtrlKeyDown());
}

}  // namespace
