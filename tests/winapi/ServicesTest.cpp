// The stand-in system services: global memory, modules, boxes, files.
#include "platform/winapi/WinApi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

using namespace win;

namespace {

TEST(GlobalMemory, BlocksAreZeroedSizedAndLockable) {
    // Other blocks may already exist, so the test compares the count with this starting value and
    // not with zero.
    int before = Stub_GlobalBlockCount();
    HGLOBAL h = GlobalAlloc(GHND, 600);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(GlobalSize(h), 600u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 600; ++i) ASSERT_EQ(p[i], 0);
    GlobalUnlock(h);
    EXPECT_EQ(Stub_GlobalBlockCount(), before + 1);
    EXPECT_EQ(GlobalFree(h), 0u);
    // A freed handle gives null and a size of 0, and its block no longer counts.
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(Stub_GlobalBlockCount(), before);
}

TEST(GlobalMemory, LocksFailWhereATestSaysSo) {
    HGLOBAL a = GlobalAlloc(GHND, 8);
    HGLOBAL b = GlobalAlloc(GHND, 8);
    Stub_FailGlobalLock(a, true);
    EXPECT_EQ(GlobalLock(a), nullptr);
    EXPECT_NE(GlobalLock(b), nullptr);
    Stub_FailGlobalLock(a, false);
    EXPECT_NE(GlobalLock(a), nullptr);
    // The count covers lock calls on whichever handle comes: the first failure falls on a, the
    // second on b, and the third call, again on b, succeeds.
    Stub_FailNextGlobalLocks(2);
    EXPECT_EQ(GlobalLock(a), nullptr);
    EXPECT_EQ(GlobalLock(b), nullptr);
    EXPECT_NE(GlobalLock(b), nullptr);
    GlobalFree(a);
    GlobalFree(b);
}

TEST(Modules, DllNamesStandForSharedObjectsLoadedOnce) {
    EXPECT_EQ(GetModuleHandle("Dovrel32.DLL"), 0u);  // not loaded yet
    HMODULE h = LoadLibrary("Dovrel32.DLL");
    ASSERT_GT(h, 32u);
    EXPECT_EQ(GetModuleHandle("dovrel32.dll"), 0u) << "the shared object's name keeps its case";
    EXPECT_EQ(GetModuleHandle("Dovrel32.dll"), h);
    // Loading again gives the same handle but adds a reference, so two FreeLibrary calls are
    // needed below before the module goes.
    EXPECT_EQ(LoadLibrary("Dovrel32.DLL"), h);
    EXPECT_NE(GetProcAddress(h, "Router_SendMessage"), nullptr);
    EXPECT_EQ(GetProcAddress(h, "Router_NoSuchFunction"), nullptr);
    char path[512];
    ASSERT_GT(GetModuleFileName(h, path, sizeof path), 0u);
    EXPECT_NE(std::string(path).find("libDovrel32.so"), std::string::npos);
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_GT(GetModuleFileName(h, path, sizeof path), 0u);  // one load still holds it
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_EQ(GetModuleFileName(h, path, sizeof path), 0u);  // gone: its name cannot be read
    EXPECT_EQ(GetModuleHandle("Dovrel32.DLL"), 0u);
    EXPECT_EQ(LoadLibrary("NoSuchModule.DLL"), 0u);
}

TEST(Modules, TheModuleOfAnAddress) {
    HMODULE own = GetModuleHandleFromAddress(reinterpret_cast<const void*>(&GetModuleHandle));
    char path[512];
    ASSERT_GT(GetModuleFileName(own, path, sizeof path), 0u);
    EXPECT_NE(std::string(path).find("libwinapi.so"), std::string::npos);
}

TEST(MessageBoxes, DefaultButtonWithoutAHandler) {
    struct Case {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_OK | MB_DEFBUTTON3, IDOK},
    };
    // Without a handler the answer is the default button: MB_YESNO with MB_DEFBUTTON2 gives IDNO.
    // The last row asks for a third button on a box that has one, and still gets IDOK.
    Stub_SetMessageBoxHandler(nullptr);
    for (const auto& c : cases) EXPECT_EQ(MessageBox(0, "t", "c", c.type), c.answer) << c.type;
}

TEST(MessageBoxes, TheHandlerSeesTheBoxAndAnswers) {
    MessageBoxInfo got;
    // The handler holds a reference to a local, so it has to be removed before the test returns.
    Stub_SetMessageBoxHandler([&](const MessageBoxInfo& i) {
        got = i;
        return IDNO;
    });
    EXPECT_EQ(MessageBox(77, "text", "caption", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(got.owner, 77u);
    EXPECT_EQ(got.caption, "caption");
    EXPECT_EQ(got.text, "text");
    EXPECT_EQ(got.type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    Stub_SetMessageBoxHandler(nullptr);
    int beeps = 0;
    Stub_SetMessageBeepHandler([&](UINT) { ++beeps; });
    MessageBeep(0);
    EXPECT_EQ(beeps, 1);
    Stub_SetMessageBeepHandler(nullptr);
}

TEST(Files, AttributesOnThisSystem) {
    testing_support::TempFolder temp("tv-attr");
    const std::string& dir = temp.Root();
    std::string file = temp.Write("a.txt", "x");
    EXPECT_EQ(GetFileAttributes(file.c_str()), FILE_ATTRIBUTE_ARCHIVE);
    // Without write permission the read-only flag joins the archive flag.
    chmod(file.c_str(), 0444);
    EXPECT_EQ(GetFileAttributes(file.c_str()), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(GetFileAttributes((dir + "/missing").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(GetFileAttributes(dir.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(Files, WindowsFolder) {
    Stub_SetWindowsDirectory("/tmp/some/folder/");
    char buf[64];
    // The trailing slash is dropped, and the length leaves out the closing zero.
    EXPECT_EQ(GetWindowsDirectory(buf, sizeof buf), std::strlen("/tmp/some/folder"));
    EXPECT_STREQ(buf, "/tmp/some/folder");
    char small[4];
    EXPECT_GT(GetWindowsDirectory(small, sizeof small), sizeof small);  // the room it needs
}

}  // namespace
