// Windows and messages of the stand-in system: creation, coordinates, the queue.
#include "platform/winapi/WinApi.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace win;

namespace {

struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM w;
    LPARAM l;
};
std::vector<Seen> seen;

LRESULT RecordingProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    // Recorded before the default handling, so a message sent from inside it comes later in the
    // list, as WM_ERASEBKGND comes after the WM_PAINT that causes it.
    seen.push_back({h, msg, w, l});
    return DefWindowProc(h, msg, w, l);  // which paints between BeginPaint and EndPaint
}

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS cls;
        cls.lpfnWndProc = RecordingProc;
        cls.lpszClassName = "TestWindow";
        RegisterClass(cls);  // the second registration is refused, harmlessly
        Stub_ClearMessageQueue();
        seen.clear();
    }
    void TearDown() override {
        for (HWND h : made) DestroyWindow(h);
        Stub_ClearMessageQueue();
    }
    // Adds WS_CHILD when there is a parent and remembers just the parentless windows, since
    // destroying those takes their children along. The lower-case class name finds TestWindow
    // because case is ignored. A style of 0 gives a hidden window.
    HWND Make(HWND parent, int x, int y, int w, int h, DWORD style = WS_VISIBLE) {
        HWND hw = CreateWindowEx(0, "testwindow", "t", style | (parent ? DWORD{WS_CHILD} : DWORD{0}), x, y, w, h, parent, 0, nullptr);
        if (!parent) made.push_back(hw);
        return hw;
    }
    bool Saw(HWND h, UINT msg) {
        for (auto& s : seen)
            if (s.hwnd == h && s.msg == msg) return true;
        return false;
    }
    std::vector<HWND> made;
};

TEST_F(WindowsTest, CreationSendsCreateMessagesAndKnowsItsClassCaseBlind) {
    HWND h = Make(0, 10, 20, 100, 50);
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(Saw(h, WM_NCCREATE));
    EXPECT_TRUE(Saw(h, WM_CREATE));
    EXPECT_EQ(GetClassNameStr(h), "TestWindow");
    RECT r;
    GetClientRect(h, &r);
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 50);
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 1, 1, 0, 0, nullptr), 0u);
}

// Records nothing, so a message missing from the list shows that this procedure got it and not
// RecordingProc.
LRESULT OtherModuleProc(HWND h, UINT msg, WPARAM w, LPARAM l) { return DefWindowProc(h, msg, w, l); }

// Each module keeps its own class of a name: a window takes its own
// module's class, else the first one registered; a module's class goes
// when it unregisters it, never while a window of it exists.
TEST_F(WindowsTest, ClassesAreKeptPerModuleAndUnregisteredByTheirOwn) {
    constexpr HINSTANCE first = 0x7001, second = 0x7002;
    WNDCLASS cls;
    cls.lpfnWndProc = RecordingProc;
    cls.lpszClassName = "PerModule";
    cls.hInstance = first;
    ASSERT_TRUE(RegisterClass(cls));
    EXPECT_FALSE(RegisterClass(cls)) << "once a module";
    cls.lpfnWndProc = OtherModuleProc;
    cls.hInstance = second;
    ASSERT_TRUE(RegisterClass(cls)) << "the same name in another module";

    HWND own = CreateWindowEx(0, "permodule", "", 0, 0, 0, 10, 10, 0, second, nullptr);
    // Instance 0 matches neither registration, so this window falls back to the first module's
    // class.
    HWND any = CreateWindowEx(0, "PerModule", "", 0, 0, 0, 10, 10, 0, 0, nullptr);
    ASSERT_NE(own, 0u);
    ASSERT_NE(any, 0u);
    seen.clear();
    SendMessage(own, WM_USER, 0, 0);
    EXPECT_FALSE(Saw(own, WM_USER)) << "the second module's procedure";
    SendMessage(any, WM_USER, 0, 0);
    EXPECT_TRUE(Saw(any, WM_USER)) << "the first registered";

    EXPECT_FALSE(UnregisterClass("PerModule", first)) << "a window of it exists";
    EXPECT_FALSE(UnregisterClass("PerModule", 0x7003)) << "no such module's class";
    // With its one window gone the first class can be unregistered; the window still open belongs
    // to the second module's class.
    DestroyWindow(any);
    EXPECT_TRUE(UnregisterClass("PERMODULE", first));
    EXPECT_FALSE(UnregisterClass("PerModule", first));
    WNDCLASS left;
    ASSERT_TRUE(GetClassInfo("PerModule", &left));
    EXPECT_EQ(left.hInstance, second);
    DestroyWindow(own);
    EXPECT_TRUE(UnregisterClass("PerModule", second));
    EXPECT_FALSE(GetClassInfo("PerModule", nullptr));
    EXPECT_EQ(CreateWindowEx(0, "PerModule", "", 0, 0, 0, 10, 10, 0, 0, nullptr), 0u);
}

TEST_F(WindowsTest, ChildCoordinatesAndHitTesting) {
    HWND top = Make(0, 100, 100, 400, 300);
    HWND child = Make(top, 10, 20, 50, 50);
    HWND hidden = Make(top, 10, 20, 50, 50, 0);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    // The parent's origin plus the child's offset: 100 + 10 and 100 + 20.
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 120);
    EXPECT_EQ(WindowFromPoint(POINT{115, 125}), child);  // the hidden sibling above it does not count
    EXPECT_EQ(WindowFromPoint(POINT{300, 300}), top);
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), 0u);
    EXPECT_FALSE(IsWindowVisible(hidden));
    ShowWindow(top, SW_HIDE);
    // A hidden parent makes the child invisible too, though ShowWindow was not called on the
    // child.
    EXPECT_FALSE(IsWindowVisible(child));
    EXPECT_TRUE(IsChild(top, child));
}

TEST_F(WindowsTest, DestroyTakesChildrenAndTheirQueuedMessages) {
    HWND top = Make(0, 0, 0, 100, 100);
    HWND child = Make(top, 0, 0, 10, 10);
    PostMessage(child, WM_USER, 1, 2);
    PostMessage(top, WM_USER + 1, 0, 0);
    SetFocus(child);
    // The test destroys the window itself, so TearDown must not do it again.
    made.clear();
    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_TRUE(Saw(child, WM_DESTROY));
    EXPECT_EQ(GetFocus(), 0u);
    MSG m;
    // The range takes in both posted messages, so one look shows that neither the child's nor the
    // parent's is left.
    EXPECT_FALSE(PeekMessage(&m, 0, WM_USER, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(SendMessage(child, WM_USER, 0, 0), 0);  // a gone window answers 0
}

TEST_F(WindowsTest, QueueKeepsOrderAndFilters) {
    HWND a = Make(0, 0, 0, 10, 10);
    HWND b = Make(0, 0, 0, 10, 10);
    PostMessage(a, WM_USER, 1, 0);
    PostMessage(b, WM_USER, 2, 0);
    PostMessage(a, WM_USER + 5, 3, 0);
    MSG m;
    // PM_NOREMOVE leaves b's message in place, which is why it is read again at the end. A range
    // of 0 to 0 sets no limit on the message number.
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, 2u);
    ASSERT_TRUE(PeekMessage(&m, 0, WM_USER + 5, WM_USER + 5, PM_REMOVE));
    EXPECT_EQ(m.wParam, 3u);
    ASSERT_TRUE(PeekMessage(&m, 0, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(m.wParam, 1u);
    ASSERT_TRUE(PeekMessage(&m, 0, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(m.wParam, 2u);
}

TEST_F(WindowsTest, PaintMessagesStayUntilTheWindowIsValid) {
    HWND shown = Make(0, 0, 0, 10, 10);
    HWND hidden = Make(0, 0, 0, 10, 10, 0);
    InvalidateRect(hidden, nullptr, FALSE);
    MSG m;
    // Creation already left the shown window to be painted. PM_REMOVE does not take a WM_PAINT
    // away; painting does.
    ASSERT_TRUE(PeekMessage(&m, 0, WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_EQ(m.hwnd, shown);
    ASSERT_TRUE(PeekMessage(&m, 0, WM_PAINT, WM_PAINT, PM_REMOVE));  // not validated yet
    EXPECT_EQ(m.hwnd, shown);
    seen.clear();
    // Calls the procedure directly; its default handling paints and so validates the window, and
    // the later peek finds nothing for it.
    UpdateWindow(shown);
    EXPECT_TRUE(Saw(shown, WM_PAINT));
    auto erase = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.msg == WM_ERASEBKGND; });
    ASSERT_NE(erase, seen.end()) << "BeginPaint erases a window invalidated with erasing";
    EXPECT_NE(erase->w, 0u) << "with the paint's context";
    EXPECT_FALSE(PeekMessage(&m, 0, WM_PAINT, WM_PAINT, PM_REMOVE));  // the hidden one waits
    ShowWindow(hidden, SW_SHOW);
    ASSERT_TRUE(PeekMessage(&m, 0, WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_EQ(m.hwnd, hidden);
}

TEST_F(WindowsTest, RedrawingAWindowPaintsItAndItsChildrenAtOnce) {
    HWND top = Make(0, 0, 0, 20, 20);
    HWND child = Make(top, 0, 0, 5, 5);
    HWND grandchild = Make(child, 0, 0, 2, 2);
    // Creation leaves windows to paint. Each message has to be dispatched, because a WM_PAINT that
    // is merely peeked comes back and the loop would not end.
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    seen.clear();
    RedrawWindow(top, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    for (HWND h : {top, child, grandchild}) {
        EXPECT_TRUE(Saw(h, WM_PAINT));
        EXPECT_TRUE(Saw(h, WM_ERASEBKGND));
    }
    EXPECT_FALSE(PeekMessage(&m, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "nothing is left to paint";
    seen.clear();
    RedrawWindow(top, nullptr, 0, RDW_INVALIDATE);
    EXPECT_TRUE(seen.empty()) << "painted at the next poll, and only the window itself";
    ASSERT_TRUE(PeekMessage(&m, 0, WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_EQ(m.hwnd, top);
    EXPECT_FALSE(RedrawWindow(0x7777, nullptr, 0, RDW_INVALIDATE));
}

TEST_F(WindowsTest, MovingTheCursorQueuesAMouseMoveToTheWindowUnderIt) {
    HWND top = Make(0, 100, 100, 200, 200);
    HWND child = Make(top, 50, 50, 20, 20);
    Stub_SetCursorPosQuiet(0, 0);
    Stub_SetKeyDown(VK_LBUTTON, true);
    SetCursorPos(155, 160);
    // The button is up again before the message is read, so MK_LBUTTON in it shows the state at
    // the time of the move.
    Stub_SetKeyDown(VK_LBUTTON, false);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, 0, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(m.hwnd, child);
    // The child starts at screen (150, 150), so (155, 160) is (5, 10) inside it.
    EXPECT_EQ(LOWORD_S(m.lParam), 5);
    EXPECT_EQ(HIWORD_S(m.lParam), 10);
    EXPECT_EQ(m.wParam & MK_LBUTTON, MK_LBUTTON);
    SetCursorPos(155, 160);  // no move, no message
    EXPECT_FALSE(PeekMessage(&m, 0, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    SetCapture(top);
    // Outside both windows, but the capture sends the move to top. Its x is 10 - 100 = -90, so the
    // coordinate must be read as signed.
    SetCursorPos(10, 10);
    ASSERT_TRUE(PeekMessage(&m, 0, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(m.hwnd, top);
    EXPECT_EQ(LOWORD_S(m.lParam), -90);
    ReleaseCapture();
}

TEST_F(WindowsTest, FocusMovesWithNotifications) {
    HWND a = Make(0, 0, 0, 10, 10);
    HWND b = Make(0, 0, 0, 10, 10);
    SetFocus(a);
    seen.clear();
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_TRUE(Saw(a, WM_KILLFOCUS));
    EXPECT_TRUE(Saw(b, WM_SETFOCUS));
    EXPECT_EQ(GetFocus(), b);
}

TEST(Keyboard, StateAndTranslation) {
    Stub_ReleaseAllKeys();
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    Stub_SetKeyDown(VK_CONTROL, true);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    BYTE state[256];
    GetKeyboardState(state);
    WORD ch = 0;
    EXPECT_EQ(ToAscii('A', 0, state, &ch, 0), 1);
    EXPECT_EQ(ch, 1);  // Ctrl+A
    Stub_ReleaseAllKeys();
    GetKeyboardState(state);
    ToAscii('A', 0, state, &ch, 0);
    EXPECT_EQ(ch, 'a');
    // Changed in the copy alone: ToAscii goes by the array it is given, as no key is down now.
    state[VK_SHIFT] = 0x80;
    ToAscii('A', 0, state, &ch, 0);
    EXPECT_EQ(ch, 'A');
    EXPECT_EQ(ToAscii(VK_SHIFT, 0, state, &ch, 0), 0);
    EXPECT_EQ(ToAscii(VK_F1, 0, state, &ch, 0), 0);
}

}  // namespace
