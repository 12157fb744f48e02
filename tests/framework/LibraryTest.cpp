// The add-in as the host loads it: the shared library registers its module
// when it is loaded, answers through the router alone, and leaves nothing
// behind when it is unloaded.
#include "Harness.h"

#include "addin/framework/CommandOperations.h"
#include "addin/framework/LockedMessage.h"
#include "platform/winapi/Gdi.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using testing_support::BoxRecorder;
using testing_support::HostMainWindow;

namespace {

using Fill = std::function<void(tarnvell::TLockedMessage&)>;

win::LRESULT FrameProc(win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l) {
    return win::DefWindowProc(h, msg, w, l);
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = temp.Root();
        win::Stub_SetWindowsDirectory(folder);
        testing_support::LoadRouter();
        win::HMODULE lib = tarnvell::RouterLibrary;
        create = reinterpret_cast<sdk::TRouter_CreateMessage>(win::GetProcAddress(lib, "Router_CreateMessage"));
        send = reinterpret_cast<sdk::TRouter_SendMessage>(win::GetProcAddress(lib, "Router_SendMessage"));
        destroy = reinterpret_cast<sdk::TRouter_DestroyMessage>(win::GetProcAddress(lib, "Router_DestroyMessage"));
        lookup = reinterpret_cast<sdk::TRouter_GetModuleHandleFromModuleName>(
            win::GetProcAddress(lib, "Router_GetModuleHandleFromModuleName"));
        // The window classes of the add-in's forms are this module's own
        // before the library registers them, so none is left with the
        // library's procedure once it is unloaded.
        std::unique_ptr<tarnvell::TCommonWindow> window(vcl::CreateForm<tarnvell::TCommonWindow>(nullptr));
        std::unique_ptr<tarnvell::TServerPanel> panel(vcl::CreateForm<tarnvell::TServerPanel>(nullptr));
        panel->HandleNeeded();
        host = std::make_unique<HostMainWindow>();
        win::WNDCLASS cls;
        cls.lpfnWndProc = FrameProc;
        cls.lpszClassName = "LibraryTestFrame";
        win::RegisterClass(cls);
        frame = win::CreateWindowEx(0, "LibraryTestFrame", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, 600, 400,
                                    host->handle, 0, nullptr);
    }
    void TearDown() override {
        win::DestroyWindow(frame);
        host.reset();
        win::FreeLibrary(tarnvell::RouterLibrary);
        testing_support::ForgetRouter();
        std::filesystem::remove_all(folder);
    }

    // Carries one message through its whole life: create, fill, send, read, destroy. The receiver
    // writes its answer into the same block, so read gets the message back after sending, whatever
    // the result was. It must copy what it needs, because the block is destroyed before the
    // return.
    int32_t Send(uint32_t module, int32_t id, uint32_t window, const Fill& fill, const Fill& read = nullptr) {
        uint32_t h = create(1000, 0, 0);
        {
            // The inner scope ends this lock before the message is sent; reading takes a new one.
            tarnvell::TLockedMessage m(h);
            m->MessageID = id;
            m->Destination.ModuleHandle = module;
            m->Destination.WindowHandle = window;
            if (fill) fill(m);
        }
        int32_t result = send(h);
        if (read) {
            tarnvell::TLockedMessage m(h);
            read(m);
        }
        destroy(h);
        return result;
    }

    // The names of the modules registered with the router, as it lists them.
    std::vector<std::string> ModuleNames() {
        // Stays 0 if the router writes no count, and the list is then empty.
        int32_t count = 0;
        Send(sdk::RouterAddress_Router, sdk::RouterMsg_ReturnModuleCount, 0, nullptr,
             [&](tarnvell::TLockedMessage& m) { count = m->NumberData[0]; });
        std::vector<std::string> names;
        for (int32_t i = 0; i < count; ++i)
            Send(
                sdk::RouterAddress_Router, sdk::RouterMsg_ReturnModuleNameByIndex, 0,
                [&](tarnvell::TLockedMessage& m) { m->NumberData[0] = i; },
                [&](tarnvell::TLockedMessage& m) { names.push_back(m.ShortData()); });
        return names;
    }

    int32_t Command(uint32_t module, const char* name, uint32_t window) {
        return Send(module, sdk::RouterMsg_ExecuteCommand, window, [&](tarnvell::TLockedMessage& m) {
            m.SetShortData(name);
        });
    }

    testing_support::TempFolder temp{"tv-library"};
    std::string folder;
    sdk::TRouter_CreateMessage create = nullptr;
    sdk::TRouter_SendMessage send = nullptr;
    sdk::TRouter_DestroyMessage destroy = nullptr;
    sdk::TRouter_GetModuleHandleFromModuleName lookup = nullptr;
    std::unique_ptr<HostMainWindow> host;
    win::HWND frame = 0;
};

int BitmapWidth(uint32_t bitmap) {
    win::BITMAP bm;
    // A handle that GetObject cannot read gives 0, so the checks for width 16 also fail on an
    // invalid bitmap.
    return win::GetObject(bitmap, sizeof bm, &bm) ? bm.bmWidth : 0;
}

TEST_F(LibraryTest, TheLibraryRegistersAtLoadServesDocumentsAndLeavesNothingAtUnload) {
    BoxRecorder boxes;
    const int windowsBefore = win::Stub_WindowCount();
    const int gdiBefore = win::Stub_GdiObjectCount();
    testing::internal::CaptureStderr();
    win::HMODULE addIn = win::LoadLibrary("TarnVell.dll");
    std::string listing = testing::internal::GetCapturedStderr();
    ASSERT_NE(addIn, 0u);
    std::vector<std::string> names = ModuleNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "TarnVell"), 1) << "registered once";
    EXPECT_NE(listing.find(" Name:TarnVell\n"), std::string::npos) << listing;
    const uint32_t module = lookup("TarnVell");
    ASSERT_NE(module, 0u);

    // The commands are there before any document: without one they run on
    // no window and show nothing.
    EXPECT_EQ(Command(module, "Place_Align", 0), 0);
    EXPECT_EQ(Command(module, "Bogus", 0), 6);
    // The panel made at load finds no tree pictures in this Windows folder.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "C:\\ic_tree.bmp not found");
    boxes.boxes.clear();

    int32_t numbers[6] = {};
    EXPECT_EQ(Send(
                  module, sdk::RouterMsg_OpenOrCreateDocument, 0,
                  [&](tarnvell::TLockedMessage& m) {
                      m->NumberData[0] = static_cast<int32_t>(frame);
                      m.SetShortData("TarnVell");
                  },
                  [&](tarnvell::TLockedMessage& m) {
                      for (int i = 0; i < 6; ++i) numbers[i] = m->NumberData[i];
                  }),
              0);
    const auto window = static_cast<win::HWND>(numbers[0]);
    const auto panel = static_cast<win::HWND>(numbers[5]);
    EXPECT_EQ(win::GetParent(window), frame);
    EXPECT_EQ(win::GetClassNameStr(window), "ServerWindowForm");
    EXPECT_EQ(BitmapWidth(static_cast<uint32_t>(numbers[2])), 16) << "the library's own bitmaps";
    EXPECT_EQ(BitmapWidth(static_cast<uint32_t>(numbers[3])), 16);
    EXPECT_EQ(numbers[4], 0) << "it has no icon";
    EXPECT_EQ(win::GetClassNameStr(panel), "EditorPanelForm");
    EXPECT_EQ(win::GetParent(panel), host->handle);

    // The document's initialisation reads the host's board; this host has
    // none.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "No PCB is currently open in Client.");
    boxes.boxes.clear();

    EXPECT_EQ(Command(module, "Place_Align", window), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Qon/Client");
    EXPECT_EQ(boxes.boxes[0].text,
              "Command Not Implemented In This Release\rCommand Id : Place_Align\rDescription : Align components\r");
    EXPECT_EQ(boxes.boxes[0].owner, host->handle);

    EXPECT_TRUE(win::FreeLibrary(addIn));
    EXPECT_EQ(lookup("TarnVell"), 0u) << "deregistered";
    names = ModuleNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "TarnVell"), 0);
    EXPECT_FALSE(win::IsWindow(window));
    EXPECT_FALSE(win::IsWindow(panel));
    EXPECT_EQ(win::Stub_WindowCount(), windowsBefore);
    EXPECT_EQ(win::Stub_GdiObjectCount(), gdiBefore);
}

}  // namespace
