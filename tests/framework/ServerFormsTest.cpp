// The server's forms: dialogs, the document window, the panel and their keys.
#include "Harness.h"

#include "addin/framework/CommandOperations.h"
#include "addin/framework/ServerForms.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UserActions.h"
#include "platform/winapi/Gdi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace tarnvell;
using testing_support::ClientModule;
using testing_support::HostMainWindow;

namespace {

using Messages = std::vector<HostMainWindow::Message>;

win::LRESULT FrameProc(win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l) {
    return win::DefWindowProc(h, msg, w, l);
}

// Records the characters that get as far as KeyPressed, so a test can tell a key the host took
// from one left to the window.
class TKeyWindow : public TCommonWindow {
public:
    using TCommonWindow::TCommonWindow;
    void KeyPressed(char c) override { typed += c; }
    std::string typed;
};

class ServerFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::LoadRouter();
        module = std::make_unique<TZibboSrvServerModule>();
        module->Start();
        client = std::make_unique<ClientModule>();
        host = std::make_unique<HostMainWindow>();
        win::WNDCLASS cls;
        cls.lpfnWndProc = FrameProc;
        cls.lpszClassName = "TestFrame";
        win::RegisterClass(cls);
        frame = win::CreateWindowEx(0, "TestFrame", "", win::WS_CHILD | win::WS_VISIBLE, 10, 20, 600, 400, host->handle,
                                    0, nullptr);
        // Must be set before a test creates a document window, since creation takes its parent
        // from here.
        ServerFrameWindow = frame;
        // Creating the windows above can leave messages behind, which Posted would otherwise
        // count.
        win::Stub_ClearMessageQueue();
        win::Stub_ReleaseAllKeys();
    }
    void TearDown() override {
        ServerFrameWindow = 0;
        host.reset();
        win::DestroyWindow(frame);
        client.reset();
        module.reset();
        win::FreeLibrary(RouterLibrary);
        testing_support::ForgetRouter();
        win::Stub_ClearMessageQueue();
        win::Stub_ReleaseAllKeys();
    }
    // The messages posted to a window, taken from the queue.
    static std::vector<win::UINT> Posted(win::HWND to) {
        std::vector<win::UINT> r;
        win::MSG m;
        // A window filter also lets messages for its child windows through. They are taken off the
        // queue here, but only those for the window itself are returned.
        while (win::PeekMessage(&m, to, 0, 0, win::PM_REMOVE)) {
            if (m.message == win::WM_PAINT)
                win::ValidateRect(m.hwnd, nullptr);  // paint messages stay until then
            else if (m.hwnd == to)
                r.push_back(m.message);
        }
        return r;
    }
    std::vector<win::UINT> HostMessages() const {
        std::vector<win::UINT> r;
        for (auto& m : host->received) r.push_back(m.msg);
        return r;
    }
    std::unique_ptr<TZibboSrvServerModule> module;
    std::unique_ptr<ClientModule> client;
    std::unique_ptr<HostMainWindow> host;
    win::HWND frame = 0;
};

TEST_F(ServerFormsTest, ADialogIsAPopupOfTheHostsMainWindow) {
    std::unique_ptr<TMyForm> dialog(vcl::CreateForm<TMyForm>(nullptr));
    win::HWND h = dialog->Handle();
    // The top bit, 0x80000000, is WS_POPUP. For a popup, GetParent returns the owner, which is why
    // the host's main window shows up in the next check.
    EXPECT_EQ(static_cast<win::DWORD>(win::GetWindowLongPtr(h, win::GWL_STYLE)), 0x80CC0080u);
    EXPECT_EQ(win::GetParent(h), host->handle);
}

TEST_F(ServerFormsTest, TheDocumentWindowIsMadeAtOnceAsAChildOfTheFrame) {
    std::unique_ptr<TCommonWindow> window(vcl::CreateForm<TCommonWindow>(vcl::Application));
    ASSERT_TRUE(window->HandleAllocated()) << "made when the form was loaded";
    win::HWND h = window->Handle();
    // Contains WS_CHILD (0x40000000) and WS_VISIBLE (0x10000000). The window is therefore on
    // screen as soon as it is created, although the form's own Visible() still says false further
    // down.
    EXPECT_EQ(static_cast<win::DWORD>(win::GetWindowLongPtr(h, win::GWL_STYLE)), 0x50300000u);
    EXPECT_EQ(win::GetParent(h), frame);
    EXPECT_EQ(win::GetClassNameStr(h), "ServerWindowForm");
    win::WNDCLASS cls;
    ASSERT_TRUE(win::GetClassInfo("ServerWindowForm", &cls));
    // Without CS_DBLCLKS a quick second click arrives as another button-down message instead of a
    // double-click message.
    EXPECT_EQ(cls.style & win::CS_DBLCLKS, 0u);
    EXPECT_EQ(cls.hbrBackground, 0u);
    EXPECT_EQ(window->Left(), 0);
    EXPECT_EQ(window->Top(), 0);
    EXPECT_FALSE(window->Visible());
    EXPECT_TRUE(win::IsWindowVisible(h)) << "its style shows it";
    EXPECT_FALSE(window->ControlStyle.Contains(vcl::csCaptureMouse));
    EXPECT_EQ(window->FrameWindow, 0u);
    EXPECT_EQ(window->DocumentLevel, 0);
    EXPECT_FALSE(window->Modified);
    EXPECT_EQ(window->Owner(), vcl::Application);
}

TEST_F(ServerFormsTest, ThePanelLiesOutOfSightInTheHostsMainWindow) {
    std::unique_ptr<TServerPanel> panel(vcl::CreateForm<TServerPanel>(nullptr));
    // Unlike the document window, the panel gets its handle on first use. Left() is 0 until then
    // and becomes -5000 when Handle() creates the window.
    EXPECT_FALSE(panel->HandleAllocated());
    EXPECT_EQ(panel->Left(), 0);
    win::HWND h = panel->Handle();
    EXPECT_EQ(static_cast<win::DWORD>(win::GetWindowLongPtr(h, win::GWL_STYLE)), 0x44000000u);
    EXPECT_EQ(win::GetParent(h), host->handle);
    EXPECT_EQ(win::GetClassNameStr(h), "EditorPanelForm");
    EXPECT_EQ(panel->Left(), -5000);
    EXPECT_EQ(panel->BorderStyle, vcl::bsNone);

    host.reset();  // no host main window
    std::unique_ptr<TServerPanel> lone(vcl::CreateForm<TServerPanel>(nullptr));
    // Without a host the panel is still created, with no parent and at the same place off the
    // screen.
    EXPECT_EQ(win::GetParent(lone->Handle()), 0u);
    win::RECT r;
    win::GetWindowRect(lone->Handle(), &r);
    EXPECT_EQ(r.left, -5000);
}

TEST_F(ServerFormsTest, KeysOfTheDocumentWindowGoToTheHostFirst) {
    std::unique_ptr<TKeyWindow> window(vcl::CreateForm<TKeyWindow>(nullptr));
    win::HWND h = window->Handle();
    using W = win::UINT;
    // For a key press the host is first told of the key (down) and then asked about it (query).
    // Only when it answers 0 do execute and reset follow, and the window then sees no character.
    const W down = win::WM_USER + 103, query = win::WM_USER + 102, execute = win::WM_USER + 101,
            reset = win::WM_USER + 104;
    // Each row gives the key, whether Ctrl is held, the host's answer and what must follow. For
    // 'A' with answer 1 the host gets down and query and the window types "a"; with answer 0 the
    // host gets all four messages and nothing is typed. Shift or Ctrl alone sends the host nothing
    // at all.
    struct Case {
        const char* what;
        int key;
        bool ctrl;
        win::LRESULT answer;
        std::vector<W> sent;
        std::string typed;
    } cases[] = {
        {"Shift alone", win::VK_SHIFT, false, 1, {}, ""},
        {"Ctrl alone", win::VK_CONTROL, true, 1, {}, ""},
        {"a key the host takes", 'A', false, 0, {down, query, execute, reset}, ""},
        {"a letter the host leaves", 'A', false, 1, {down, query}, "a"},
        {"a letter with Ctrl", 'A', true, 1, {down, query}, ""},
        {"a key without a character", win::VK_F1, false, 1, {down, query}, ""},
    };
    for (const Case& c : cases) {
        host->received.clear();
        window->typed.clear();
        host->keyQueryAnswer = c.answer;
        win::Stub_SetKeyDown(win::VK_CONTROL, c.ctrl);
        vcl::SendKeyPress(h, c.key);
        EXPECT_EQ(HostMessages(), c.sent) << c.what;
        EXPECT_EQ(window->typed, c.typed) << c.what;
        // The first message carries the virtual key code. Rows that send nothing have no first
        // message to look at.
        if (!c.sent.empty()) {
            EXPECT_EQ(host->received[0].w, static_cast<win::WPARAM>(c.key)) << c.what;
        }
    }
    win::Stub_SetKeyDown(win::VK_CONTROL, false);
    // Enter and Escape are no dialog keys of the document window.
    host->received.clear();
    host->keyQueryAnswer = 0;
    vcl::SendKeyPress(h, win::VK_RETURN);
    EXPECT_EQ(HostMessages(), (std::vector<W>{down, query, execute, reset}));
    // Key up goes on to the frame.
    win::Stub_ClearMessageQueue();
    // The key-up is passed on by posting, so it waits in the frame's queue instead of being
    // handled during this call.
    win::SendMessage(h, win::WM_KEYUP, 'A', 0);
    EXPECT_EQ(Posted(frame), (std::vector<W>{win::WM_KEYUP}));
}

TEST_F(ServerFormsTest, SystemKeysAskTheHostAndAltBackspaceIsDropped) {
    std::unique_ptr<TKeyWindow> window(vcl::CreateForm<TKeyWindow>(nullptr));
    win::HWND h = window->Handle();
    int seen = 0;
    window->OnKeyDown = [&](vcl::TObject*, win::WORD&, vcl::TShiftState) { ++seen; };
    // Answer 0 for F means the host takes it, answer 1 for G means it doesn't. OnKeyDown still
    // runs for both, which differs from plain keys, where a taken key gives the window no
    // character.
    host->keyQueryAnswer = 0;
    win::SendMessage(h, win::WM_SYSKEYDOWN, 'F', 0);
    host->keyQueryAnswer = 1;
    win::SendMessage(h, win::WM_SYSKEYDOWN, 'G', 0);
    using W = win::UINT;
    EXPECT_EQ(HostMessages(), (std::vector<W>{win::WM_USER + 103, win::WM_USER + 102, win::WM_USER + 101,
                                             win::WM_USER + 104, win::WM_USER + 103, win::WM_USER + 102}));
    EXPECT_EQ(seen, 2) << "then the standard handling, in either case";
    win::Stub_ClearMessageQueue();
    // Character 8 is the backspace. It is swallowed, while the f after it is passed on, so the
    // frame's queue holds a single WM_SYSCHAR.
    win::SendMessage(h, win::WM_SYSCHAR, 8, 0);
    win::SendMessage(h, win::WM_SYSCHAR, 'f', 0);
    EXPECT_EQ(Posted(frame), (std::vector<W>{win::WM_SYSCHAR}));
}

TEST_F(ServerFormsTest, WithoutAHostMainWindowNoKeyReachesTheWindow) {
    host.reset();
    std::unique_ptr<TKeyWindow> window(vcl::CreateForm<TKeyWindow>(nullptr));
    vcl::SendKeyPress(window->Handle(), 'A');
    // With no host to ask, the key is dropped rather than typed.
    EXPECT_EQ(window->typed, "");
}

TEST_F(ServerFormsTest, MouseInputOnTheFormGoesOnToTheFrameButAControlGetsItsOwn) {
    std::unique_ptr<TCommonWindow> window(vcl::CreateForm<TCommonWindow>(nullptr));
    window->SetBounds(0, 0, 300, 200);
    auto* box = new vcl::TPaintBox(window.get());
    box->SetParent(window.get());
    box->SetBounds(0, 0, 100, 100);
    std::vector<std::string> log;
    box->OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { log.push_back("box down"); };
    box->OnClick = [&](vcl::TObject*) { log.push_back("box click"); };
    window->OnMouseDown = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
        log.push_back("form down");
    };
    window->OnMouseUp = [&](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { log.push_back("form up"); };
    win::HWND h = window->Handle();
    win::Stub_ClearMessageQueue();
    auto send = [&](win::UINT msg, int x, int y) { win::SendMessage(h, msg, 0, win::MAKELPARAM(x, y)); };
    // The first pair hits the paint box at (0,0)-(100,100), and the frame must get nothing. The
    // second pair, the right button and the move hit bare form and go to the frame.
    send(win::WM_LBUTTONDOWN, 50, 50);
    send(win::WM_LBUTTONUP, 50, 50);
    EXPECT_EQ(Posted(frame), std::vector<win::UINT>{}) << "the paint box took them";
    send(win::WM_LBUTTONDOWN, 200, 150);
    send(win::WM_LBUTTONUP, 200, 150);
    send(win::WM_RBUTTONDOWN, 200, 150);
    send(win::WM_MOUSEMOVE, 210, 150);
    EXPECT_EQ(Posted(frame), (std::vector<win::UINT>{win::WM_LBUTTONDOWN, win::WM_LBUTTONUP, win::WM_RBUTTONDOWN,
                                                     win::WM_MOUSEMOVE}));
    // The left press at (200,150) leaves no "form down", its release gives "form up", and the only
    // "form down" comes from the right button.
    EXPECT_EQ(log, (std::vector<std::string>{"box down", "box click", "form up", "form down"}))
        << "the form's own left-button-down is skipped";
    EXPECT_EQ(win::GetCapture(), 0u) << "the window does not capture the mouse";

    // Focus is cleared first, so that the frame can have it only through the activation message.
    win::SetFocus(0);
    win::SendMessage(h, win::WM_MOUSEACTIVATE, 0, 0);
    EXPECT_EQ(win::GetFocus(), frame) << "mouse activation gives the focus to the parent";
}

TEST_F(ServerFormsTest, ErasingTheBackgroundIsAnsweredDone) {
    std::unique_ptr<TCommonWindow> window(vcl::CreateForm<TCommonWindow>(nullptr));
    std::unique_ptr<TServerPanel> panel(vcl::CreateForm<TServerPanel>(nullptr));
    // A result of 1 tells Windows that the background is done, so it doesn't erase it before
    // painting.
    EXPECT_EQ(win::SendMessage(window->Handle(), win::WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(win::SendMessage(panel->Handle(), win::WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(ServerFormsTest, ADialogKeepsItsOwnFontWhenTheHostGivesNoneItCanRead) {
    std::unique_ptr<TMyForm> dialog(vcl::CreateForm<TMyForm>(nullptr));
    dialog->Font().SetName("Arial");
    // 0 stands for a host that gives no font, 0x4711 for a handle that belongs to no font object.
    // GetDialogFont passes both on unchanged, and showing the dialog must leave Arial alone.
    for (uint32_t font : {0u, 0x4711u}) {
        client->dialogFont = font;
        EXPECT_EQ(dialog->GetDialogFont(), font);
        dialog->Show();
        dialog->Hide();
        EXPECT_EQ(dialog->Font().Name(), "Arial") << font;
    }
}

TEST_F(ServerFormsTest, AShownDialogIsDressedInTheHostsDialogFont) {
    win::LOGFONT lf;
    lf.lfHeight = -11;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Host Sans");
    win::HFONT font = win::CreateFontIndirect(&lf);
    client->dialogFont = font;
    std::unique_ptr<TMyForm> dialog(vcl::CreateForm<TMyForm>(nullptr));
    auto* edit = new vcl::TEdit(dialog.get());
    edit->SetParent(dialog.get());
    edit->Font().SetName("Courier");
    dialog->Show();
    EXPECT_EQ(dialog->Font().Name(), "Host Sans");
    EXPECT_EQ(edit->Font().Name(), "Host Sans");
    dialog->Hide();
    // Undoes the dressing by hand, so the check after the second Show can't pass on what the first
    // one did.
    edit->Font().SetName("Courier");
    dialog->Show();  // dressed again at every showing
    EXPECT_EQ(edit->Font().Name(), "Host Sans");
    // The dialog goes before the font it was dressed in is deleted.
    dialog.reset();
    win::DeleteObject(font);
}

TEST_F(ServerFormsTest, TheDialogFontGoesToTheKindsThatShowTextAndBelowEveryWindowedControl) {
    std::unique_ptr<TMyForm> dialog(vcl::CreateForm<TMyForm>(nullptr));
    auto* panel = new vcl::TPanel(dialog.get());
    panel->SetParent(dialog.get());
    panel->Font().SetName("Panel Font");
    auto* button = new vcl::TButton(dialog.get());
    button->SetParent(panel);
    button->Font().SetName("Button Font");
    auto* box = new vcl::TPaintBox(dialog.get());
    box->SetParent(panel);
    box->Font().SetName("Box Font");
    vcl::TFont font;
    font.SetName("Host Font");
    // The walk decides separately whether to dress a control and whether to look below it: the
    // panel keeps its font, yet the button inside it gets the new one. The paint box sits in the
    // same panel and is left alone because of its kind.
    ApplyDialogFont(dialog.get(), &font);
    EXPECT_EQ(dialog->Font().Name(), "Host Font");
    EXPECT_EQ(panel->Font().Name(), "Panel Font") << "a panel is not one of the kinds";
    EXPECT_EQ(button->Font().Name(), "Host Font") << "reached below the panel";
    EXPECT_EQ(box->Font().Name(), "Box Font");
    // A null control or a null font must be accepted and do nothing.
    ApplyDialogFont(nullptr, &font);
    ApplyDialogFont(button, nullptr);
}

TEST_F(ServerFormsTest, TheDocumentNameIsAskedForTheFrameAndKept) {
    std::unique_ptr<TCommonWindow> window(vcl::CreateForm<TCommonWindow>(nullptr));
    window->FrameWindow = frame;
    client->documentName = "C:\\Boards\\demo.pcb";
    EXPECT_EQ(window->GetDocumentName(), "C:\\Boards\\demo.pcb");
    EXPECT_EQ(window->DocumentName, "C:\\Boards\\demo.pcb");
    // The question to the Client names the frame, not the document window's own handle, because
    // the host knows the document by its frame.
    EXPECT_EQ(client->documentNameWindows, std::vector<uint32_t>{frame});
}

TEST_F(ServerFormsTest, HooksOfTheBaseAndOfTheCommonWindow) {
    std::unique_ptr<TServerWindow> base(vcl::CreateForm<TServerWindow>(nullptr));
    std::unique_ptr<TCommonWindow> common(vcl::CreateForm<TCommonWindow>(nullptr));
    int resized = 0;
    base->OnResize = [&](vcl::TObject*) { ++resized; };
    common->OnResize = [&](vcl::TObject*) { ++resized; };
    // Both windows have a resize handler, so a count of 1 shows that TCommonWindow's InitDocument
    // doesn't pass on to the base's.
    base->InitDocument();
    common->InitDocument();
    EXPECT_EQ(resized, 1) << "only the base runs its resize handling";
    EXPECT_TRUE(base->PerformLoad());
    EXPECT_TRUE(base->PerformAutoZoom());
    EXPECT_FALSE(common->PerformAutoZoom());
    EXPECT_FALSE(base->PerformSave("x"));
    EXPECT_EQ(base->GetPanelHandle(), 0u);
    EXPECT_EQ(base->GetChildWindowCount(), 0);
    EXPECT_EQ(base->GetChildWindowName(0), "");
    EXPECT_TRUE(common->EnableMenuItems(false));
    // Clears the pending paint area, so that the one found below can come only from
    // InvalidateView.
    win::ValidateRect(base->Handle(), nullptr);
    base->InvalidateView();
    win::RECT r;
    EXPECT_TRUE(win::GetUpdateRect(base->Handle(), &r, win::FALSE));
}

TEST_F(ServerFormsTest, ABusyWindowIsFreedOnlyWhenItsOutermostHandlerReturns) {
    auto* window = vcl::CreateForm<TCommonWindow>(vcl::Application);
    int before = vcl::Application->ComponentCount();
    {
        // Each TWindowBusy raises the window's count and lowers it when its scope ends. The count
        // goes 1, 2, 1, 0; FreeWhenIdle at 2 only marks the window, and the drop to 0 frees it. A
        // handler on the stack can therefore go on using its window.
        TWindowBusy outer(window);
        {
            TWindowBusy inner(window);
            EXPECT_EQ(window->BusyCount(), 2);
            window->FreeWhenIdle();
            EXPECT_TRUE(window->FreePending());
        }
        EXPECT_EQ(vcl::Application->ComponentCount(), before) << "still on the stack";
    }
    // Application owns the window, so its component count drops by one when the window is freed.
    // From here on the pointer must not be used.
    EXPECT_EQ(vcl::Application->ComponentCount(), before - 1);
    auto* idle = vcl::CreateForm<TCommonWindow>(vcl::Application);
    idle->FreeWhenIdle();  // not busy: freed at once
    EXPECT_EQ(vcl::Application->ComponentCount(), before - 1);
}

}  // namespace
