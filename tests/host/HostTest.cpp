// The host against an add-in of the test's own: the add-in's real requests
// (status boxes, documents, processes, boxes) travel through the router to
// the host's modules, and the host's documents, commands, keys and mouse
// reach the add-in.
#include "addin/framework/CommandTable.h"
#include "addin/framework/Documents.h"
#include "addin/framework/HostRequests.h"
#include "addin/framework/LockedMessage.h"
#include "addin/framework/MessageBoxes.h"
#include "addin/framework/RouterInterface.h"
#include "addin/framework/ServerModule.h"
#include "host/client/Host.h"
#include "host/client/Output.h"
#include "host/client/Script.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/Gdi.h"
#include "platform/winapi/ModalDriver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using host::Host;

// One command as FakeAddIn received it, copied out of the locked message so that a test can look
// at it after the message has been answered. The window is the handle the message was addressed
// to, and it is 0 when the host has no document window.
struct Command {
    std::string name;
    std::string params;
    uint32_t window;
};

// The three arguments of one window message, kept raw. For a mouse message l packs x in the low
// word and y in the high word, and w carries the button and modifier flags.
struct WindowMessage {
    win::UINT msg;
    win::WPARAM w;
    win::LPARAM l;
};

// A window procedure is a plain function that gets no fixture, so the recording list is reached
// through this pointer. SetUp points it at the running test's vector and TearDown sets it back to
// null. While it is null, nothing is recorded.
std::vector<WindowMessage>* DocumentMessages = nullptr;

// The add-in's document window: it hands every key to the host's main window
// first, as the add-in's windows do, and keeps the keys the host leaves.
win::LRESULT DocumentProc(win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l) {
    if (msg == win::WM_KEYDOWN) {
        win::HWND main = tarnvell::Router_GetClientMainWindowHandle();
        // The host takes a key in steps: 103 hands over the key code, 102 asks about it, 101
        // carries it out and 104 resets it. An answer of 0 to 102 means the host wants the key, so
        // the procedure returns at once and the key is neither recorded nor passed on.
        win::SendMessage(main, win::WM_USER + 103, w, 0);
        if (win::SendMessage(main, win::WM_USER + 102, 0, 0) == 0) {
            win::SendMessage(main, win::WM_USER + 101, 0, 0);
            win::SendMessage(main, win::WM_USER + 104, 0, 0);
            return 0;
        }
    }
    // Only keys that the host left get this far, so a recorded WM_KEYDOWN is one meant for the
    // add-in. Mouse messages are recorded without asking the host. The panel uses the same window
    // class, so its messages would land in the same list.
    if (DocumentMessages && (msg == win::WM_KEYDOWN || (msg >= win::WM_MOUSEFIRST && msg <= win::WM_MOUSELAST)))
        DocumentMessages->push_back({msg, w, l});
    return win::DefWindowProc(h, msg, w, l);
}

// The add-in under the test's control. The router calls HandleRouterMessage, which records what
// came and answers by writing into the same message. It returns 0 for a request it carried out, 3
// for a message it cannot lock, and 6 for a request it does not handle or a document it makes no
// window for. The switches and callbacks let a test change the answer, or act in the middle of a
// request.
class FakeAddIn : public tarnvell::TServerModule {
public:
    std::string GetModuleName() const override { return "TarnVell"; }
    int32_t HandleRouterMessage(uint32_t message) override {
        tarnvell::TLockedMessage m(message);
        if (!m) return 3;
        switch (m->MessageID) {
            case sdk::RouterMsg_OpenOrCreateDocument: {
                // NumberData[0] brings the frame's handle in and takes the new window's handle
                // out, so the frame must be read before the slot is overwritten.
                frame = static_cast<uint32_t>(m->NumberData[0]);
                kind = m.ShortData();
                // Called before the window exists, so that a test sees the host's state halfway
                // through opening, when the document has no server window yet.
                if (onOpen) onOpen();
                // The slot still holds the frame's handle here. The host must go by the result and
                // not read that handle as the add-in's window.
                if (!makeWindow) return 6;
                // The document window is a child of the host's frame, while the panel below has no
                // parent and is a window of its own. The sizes differ, 400 by 300 and 166 by 573,
                // so that a picture shows which window was taken.
                window = win::CreateWindowEx(0, "FakeDocument", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, 400, 300,
                                             frame, 0, nullptr);
                m->NumberData[0] = static_cast<int32_t>(window);
                if (makePanel) {
                    panel = win::CreateWindowEx(0, "FakeDocument", "", win::WS_VISIBLE, 0, 0, 166, 573, 0, 0, nullptr);
                    m->NumberData[5] = static_cast<int32_t>(panel);
                }
                return 0;
            }
            case sdk::RouterMsg_ExecuteCommand: {
                // The parameters are copied before SetLongData puts the reply in the place they
                // came from. In the other order the test would record "reply" as the parameters.
                commands.push_back({m.ShortData(), m.LongData(), m->Destination.WindowHandle});
                m.SetLongData("reply");
                // The callback gets a reference to an element of commands. A callback that sets
                // off another command makes the vector grow, which can move its elements, so it
                // has to read what it needs from the reference first.
                if (onCommand) onCommand(commands.back());
                return 0;
            }
            case sdk::RouterMsg_CloseDocument: {
                const uint32_t addressed = m->Destination.WindowHandle;  // a packed field: copied
                closed.push_back(addressed);
                return 0;
            }
            default:
                return 6;
        }
    }
    // Both switches are read while a document opens, so a test sets them before it calls
    // OpenDocument.
    bool makeWindow = true;
    bool makePanel = false;
    win::HWND panel = 0;
    uint32_t frame = 0;
    std::string kind;
    win::HWND window = 0;
    std::vector<Command> commands;
    std::vector<uint32_t> closed;
    // Both callbacks may stay empty and are then skipped. They usually capture a test's local
    // variables by reference, so they must not be called after that test body has ended.
    std::function<void()> onOpen;
    std::function<void(const Command&)> onCommand;
};

// The fixture shared by the host tests. SetUp prepares the window class and the recording lists,
// but h and addIn stay null until the test calls Begin, because the board's name has to be known
// when the host is created. What the host prints ends up in lines, and what the document window
// receives ends up in documentMessages.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::WNDCLASS cls;
        cls.lpfnWndProc = DocumentProc;
        cls.lpszClassName = "FakeDocument";
        win::RegisterClass(cls);
        DocumentMessages = &documentMessages;
        // The sink keeps a pointer to this fixture, so TearDown has to take it away before the
        // fixture is destroyed.
        host::SetOutputSink([this](const std::string& line) { lines.push_back(line); });
    }
    // The add-in goes first, while the host it was started under still exists, and the host
    // follows. The rest is state of the whole process: the sink, the router binding, held keys and
    // queued messages. Left in place, it would reach the next test in the same run.
    void TearDown() override {
        addIn.reset();
        tarnvell::FreeCommandTable();
        h.reset();
        host::SetOutputSink(nullptr);
        DocumentMessages = nullptr;
        tarnvell::RouterLibrary = 0;
        tarnvell::RouterShutDown = false;
        tarnvell::BindRouter();
        win::Stub_ReleaseAllKeys();
        win::Stub_ClearMessageQueue();
    }

    // The host with its router and modules, and the add-in registered.
    void Begin(const std::string& board = "") {
        host::HostSettings settings;
        settings.windowsFolder = ::testing::TempDir();
        settings.board = board;
        h = std::make_unique<Host>(settings);
        ASSERT_TRUE(h->Start());
        addIn = std::make_unique<FakeAddIn>();
        addIn->Start();
        tarnvell::RegisterCommands();  // the callback answers only a module with its commands
        ASSERT_NE(addIn->ModuleHandle, 0u);
    }

    // The starting values are ones that no document here has, such as "untouched" and -9. A field
    // that still holds them after a call shows that the call did not write to it.
    struct Details {
        std::string name = "untouched";
        uint32_t host = 0, server = 0;
        int32_t level = -9, number = -9;
        bool flagged = false;
        bool answered = false;
    };
    // The fields are passed straight to the call as its outputs, and its return value is kept in
    // answered. An index beyond the list can therefore be checked both for the refusal and for
    // outputs left alone.
    static Details DocumentDetails(int32_t index) {
        Details d;
        d.answered = tarnvell::GetDocumentDetails(index, d.name, d.host, d.server, d.level, d.number, d.flagged);
        return d;
    }

    std::unique_ptr<Host> h;
    std::unique_ptr<FakeAddIn> addIn;
    std::vector<std::string> lines;
    std::vector<WindowMessage> documentMessages;
};

// Follows one document through its whole life. The result 0 of RunCommand is the add-in's own
// answer, and the parameters arrive letter for letter, with the uneven spaces around the equals
// signs. Closing is addressed to the add-in's window, not to the frame, and leaves no document in
// the list.
TEST_F(HostTest, TheDocumentIsOpenedInTheFrameAndClosedAtTheEnd) {
    Begin();
    ASSERT_TRUE(h->OpenDocument());
    EXPECT_EQ(addIn->frame, h->FrameWindow());
    EXPECT_EQ(addIn->kind, "TarnVell");
    EXPECT_EQ(h->DocumentWindow(), addIn->window);

    EXPECT_EQ(h->RunCommand("Auto_Place", "a=1|b = 2"), 0);
    ASSERT_EQ(addIn->commands.size(), 1u);
    EXPECT_EQ(addIn->commands[0].name, "Auto_Place");
    EXPECT_EQ(addIn->commands[0].params, "a=1|b = 2");
    EXPECT_EQ(addIn->commands[0].window, addIn->window);

    h->CloseDocument();
    EXPECT_EQ(addIn->closed, std::vector<uint32_t>{addIn->window});
    EXPECT_EQ(h->DocumentWindow(), 0u);
    EXPECT_EQ(tarnvell::GetDocumentCount(), 0);
}

// The add-in answers 6 and leaves the frame's handle in the message. The host still delivers
// commands, addressed to window 0, but has nothing to close, so no close request is sent.
TEST_F(HostTest, AnAddInThatOpensNoWindowGetsCommandsForNoWindow) {
    Begin();
    addIn->makeWindow = false;
    EXPECT_FALSE(h->OpenDocument());
    EXPECT_EQ(h->DocumentWindow(), 0u) << "the frame sent is not taken for a window";
    EXPECT_EQ(tarnvell::GetDocumentCount(), 0);
    h->RunCommand("ZoomAll", "");
    ASSERT_EQ(addIn->commands.size(), 1u);
    EXPECT_EQ(addIn->commands[0].window, 0u);
    h->CloseDocument();
    EXPECT_TRUE(addIn->closed.empty());
}

TEST_F(HostTest, WithoutTheAddInCommandsAreNotRun) {
    Begin();
    // Destroying the add-in here takes it away from a running host. TearDown resets the same
    // pointer again, which does nothing once it is null.
    addIn.reset();
    EXPECT_FALSE(h->OpenDocument());
    EXPECT_EQ(h->RunCommand("ZoomAll", ""), 6);
}

// Clearing a box is printed like any other text, which gives "status 4: " with nothing after the
// space. A cleared box and one that was never set, such as box 1, both read back as empty text.
TEST_F(HostTest, StatusBoxesAreShownAndKept) {
    Begin();
    tarnvell::SetStatusBox(3, "Placed : 12");
    tarnvell::SetStatusBox(4, "Select a component");
    tarnvell::SetStatusBox(4, "");
    EXPECT_EQ(lines, (std::vector<std::string>{"status 3: Placed : 12", "status 4: Select a component", "status 4: "}));
    EXPECT_EQ(h->StatusText(3), "Placed : 12");
    EXPECT_EQ(h->StatusText(4), "");
    EXPECT_EQ(h->StatusText(1), "");
}

TEST_F(HostTest, TheDocumentListHoldsTheBoardAndTheAddInsDocument) {
    const std::string board = ::testing::TempDir() + "demo.pcb";
    Begin(board);
    int32_t countWhileOpening = -1;
    Details ownWhileOpening;
    // Runs inside OpenDocument, before the add-in creates its window. The values are only stored
    // here and compared afterwards, which keeps the add-in's handler free of checks.
    addIn->onOpen = [&] {
        countWhileOpening = tarnvell::GetDocumentCount();
        ownWhileOpening = DocumentDetails(1);
    };
    ASSERT_TRUE(h->OpenDocument());
    EXPECT_EQ(countWhileOpening, 2) << "the add-in's document is listed while it opens";
    EXPECT_EQ(ownWhileOpening.name, "TARNIVEL1");
    EXPECT_EQ(ownWhileOpening.server, 0u);

    // The board comes first, at level 0, and the add-in's document follows at level 1 below it.
    // With two documents the valid indexes are 0 and 1, so index 2 is refused and its outputs keep
    // their starting values.
    ASSERT_EQ(tarnvell::GetDocumentCount(), 2);
    Details pcb = DocumentDetails(0);
    EXPECT_TRUE(pcb.answered);
    EXPECT_EQ(pcb.name, board) << "exactly the board file's name";
    EXPECT_EQ(pcb.host, h->PcbFrameWindow());
    EXPECT_EQ(pcb.level, 0);
    EXPECT_TRUE(pcb.flagged);
    Details own = DocumentDetails(1);
    EXPECT_EQ(own.name, "TARNIVEL1");
    EXPECT_EQ(own.host, h->FrameWindow());
    EXPECT_EQ(own.server, addIn->window);
    EXPECT_EQ(own.level, 1);
    EXPECT_TRUE(own.flagged);
    Details none = DocumentDetails(2);
    EXPECT_FALSE(none.answered);
    EXPECT_EQ(none.name, "untouched");
    EXPECT_EQ(none.level, -9);

    // The add-in's lookups find both.
    EXPECT_EQ(tarnvell::FindDocumentHandle("DEMO.PCB"), h->PcbFrameWindow());
    EXPECT_EQ(tarnvell::FindDocumentHandle("TARNIVEL1"), h->FrameWindow());
    EXPECT_EQ(tarnvell::GetDocumentName(h->FrameWindow()), "TARNIVEL1");
    EXPECT_EQ(tarnvell::GetDocumentName(h->PcbFrameWindow()), board);
    EXPECT_EQ(tarnvell::GetDocumentName(h->MainWindow()), "");
    auto project = tarnvell::MakeDocumentList(addIn->window, 1);
    EXPECT_EQ(project->Count(), 2u);

    tarnvell::ActivateDocumentWindow(h->PcbFrameWindow());
    EXPECT_EQ(h->Modules().activeWindow, h->PcbFrameWindow());
    tarnvell::ActivateDocumentWindow(h->FrameWindow());
    EXPECT_EQ(h->Modules().activeWindow, h->FrameWindow());
    tarnvell::RebuildProjectHierarchy();
    EXPECT_EQ(tarnvell::GetDialogFont(), 0u);
    EXPECT_TRUE(lines.empty()) << "none of this shows on the output";
}

// The same document stands at index 1 and level 1 when there is a board. Without one it moves up
// to index 0 and level 0, so its place must not be taken as fixed.
TEST_F(HostTest, WithoutABoardTheAddInsDocumentIsARoot) {
    Begin();
    ASSERT_TRUE(h->OpenDocument());
    ASSERT_EQ(tarnvell::GetDocumentCount(), 1);
    Details own = DocumentDetails(0);
    EXPECT_EQ(own.name, "TARNIVEL1");
    EXPECT_EQ(own.level, 0);
}

TEST_F(HostTest, TheAddInsProcessesAreLogged) {
    Begin();
    // Each row gives a process, its parameters and the exact lines expected. A process without a
    // server name is logged under Client, and "spread:setcelltext" is logged as
    // Spread:SetCellText. OpenDocument adds a line with type and file, whichever parameter comes
    // first and with or without spaces around the equals sign. Without parameters no space trails
    // the name. PCB:Unknown prints nothing, yet the call still returns true.
    struct Case {
        const char* process;
        const char* params;
        std::vector<std::string> lines;
    } cases[] = {
        {"Client:OpenDocument", "FileName=/tmp/b.xls|DocumentType=Spread",
         {"process Client:OpenDocument FileName=/tmp/b.xls|DocumentType=Spread", "open Spread /tmp/b.xls"}},
        {"OpenDocument", "DocumentType = Text|FileName = /tmp/b.rep",
         {"process Client:OpenDocument DocumentType = Text|FileName = /tmp/b.rep", "open Text /tmp/b.rep"}},
        {"Client:CrossProbe", "Id=U1|Kind=Component|FocusWindows=TRUE|SourceServer=Zibbo",
         {"process Client:CrossProbe Id=U1|Kind=Component|FocusWindows=TRUE|SourceServer=Zibbo"}},
        {"PCB:NetList", "Optimize=all", {"process PCB:NetList Optimize=all"}},
        {"PCB:Zoom", "Action=Redraw", {"process PCB:Zoom Action=Redraw"}},
        {"Spread:FormatColumn", "c1=1|c2=3|ColumnWidth=12", {"process Spread:FormatColumn c1=1|c2=3|ColumnWidth=12"}},
        {"Spread:SetColumnName", "c=2|ColumnText=Cells", {"process Spread:SetColumnName c=2|ColumnText=Cells"}},
        {"spread:setcelltext", "r=1|c=1|Text=12", {"process Spread:SetCellText r=1|c=1|Text=12"}},
        {"PCB:Zoom", "", {"process PCB:Zoom"}},
        {"PCB:Unknown", "a=1", {}},
    };
    for (const auto& c : cases) {
        // The rows share one host and one list, so each starts with an empty list.
        lines.clear();
        // The call takes a pointer to the text and could write its answer there, so it gets a copy
        // that can be compared with the original afterwards.
        std::string text = c.params;
        EXPECT_TRUE(tarnvell::RunServerProcess(c.process, &text, 256, 65535)) << c.process;
        EXPECT_EQ(lines, c.lines) << c.process;
        EXPECT_EQ(text, c.params) << "the answer is the parameters as they came";
    }
}

TEST_F(HostTest, AServerThatTheHostDoesNotHaveIsReportedInABox) {
    Begin();
    // Two lines come from one call: first a request to start the server, with its name in
    // capitals, and then the box, which names only the process. The result is false, unlike that
    // for an unknown process of a server the host does have.
    EXPECT_FALSE(tarnvell::RunServerProcess("Gerber:Export", nullptr, 0, 65535));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "process Client:SetupQonServers Action = start | Server = GERBER",
                         "box Qon/Client: Cannot run Export.  / Either server has not been installed or / "
                         "insufficient resources to load server.",
                     }));
}

TEST_F(HostTest, TheMainWindowTakesEscapeAndEnter) {
    Begin();
    ASSERT_TRUE(h->OpenDocument());
    win::HWND main = h->MainWindow();
    // The query column is the answer to message 102: 0 when the host takes the key, 1 when it
    // leaves it. A null command means that nothing may reach the add-in.
    struct Case {
        int key;
        win::LRESULT query;
        const char* command;
    } cases[] = {{win::VK_ESCAPE, 0, "Escape"}, {win::VK_RETURN, 0, "Enter"}, {'A', 1, nullptr}, {win::VK_F1, 1, nullptr}};
    for (const auto& c : cases) {
        addIn->commands.clear();
        win::SendMessage(main, win::WM_USER + 103, static_cast<win::WPARAM>(c.key), 0);
        EXPECT_EQ(win::SendMessage(main, win::WM_USER + 102, 0, 0), c.query) << c.key;
        // Message 101 is sent even after an answer of 1, which DocumentProc does not do. For 'A'
        // and F1 it must run nothing.
        win::SendMessage(main, win::WM_USER + 101, 0, 0);
        win::SendMessage(main, win::WM_USER + 104, 0, 0);
        if (c.command) {
            ASSERT_EQ(addIn->commands.size(), 1u) << c.key;
            EXPECT_EQ(addIn->commands[0].name, c.command);
            EXPECT_EQ(addIn->commands[0].window, addIn->window);
        } else {
            EXPECT_TRUE(addIn->commands.empty()) << c.key;
        }
    }
    // After the reset no key is pending.
    EXPECT_EQ(win::SendMessage(main, win::WM_USER + 102, 0, 0), 1);
}

TEST_F(HostTest, KeysArePressedInTheDocumentWindow) {
    Begin();
    ASSERT_TRUE(h->OpenDocument());
    // Escape is taken by the host inside DocumentProc and comes back to the add-in as a command. Q
    // is left, so it is the one key recorded and runs no command.
    h->PressKey(win::VK_ESCAPE);
    h->PressKey('Q');
    ASSERT_EQ(addIn->commands.size(), 1u);
    EXPECT_EQ(addIn->commands[0].name, "Escape");
    ASSERT_EQ(documentMessages.size(), 1u) << "the host leaves the other keys to the add-in";
    EXPECT_EQ(documentMessages[0].msg, win::WM_KEYDOWN);
    EXPECT_EQ(documentMessages[0].w, static_cast<win::WPARAM>('Q'));
}

TEST_F(HostTest, WithoutADocumentWindowTheMainWindowGetsTheKeys) {
    Begin();
    addIn->makeWindow = false;
    h->OpenDocument();
    // With no document window to pass keys on, Enter still becomes a command, while Q has no
    // effect on the add-in.
    h->PressKey(win::VK_RETURN);
    h->PressKey('Q');
    ASSERT_EQ(addIn->commands.size(), 1u);
    EXPECT_EQ(addIn->commands[0].name, "Enter");
}

TEST_F(HostTest, EscapeArrivesAtTheGivenPoll) {
    Begin();
    ASSERT_TRUE(h->OpenDocument());
    int escapedAt = 0;
    // Stands for a long command that polls for messages while it works. The Escape comes in as a
    // second command inside one of these polls, so this callback is entered again and leaves on
    // its first line. With EscapeAfter(3), polls 1 and 2 still find Long as the last command and
    // poll 3 finds Escape, which ends the loop. The limit of 5 keeps the test from hanging if no
    // Escape comes.
    addIn->onCommand = [&](const Command& c) {
        if (c.name != "Long") return;
        for (int i = 1; i <= 5 && escapedAt == 0; ++i) {
            win::Stub_NotifyPoll();
            if (addIn->commands.back().name == "Escape") escapedAt = i;
        }
    };
    h->EscapeAfter(3);
    EXPECT_EQ(h->PendingEscapes(), 1u);
    h->RunCommand("Long", "");
    EXPECT_EQ(escapedAt, 3);
    EXPECT_EQ(h->PendingEscapes(), 0u);
}

TEST_F(HostTest, BoxesArePrintedAndAnsweredFromTheScript) {
    Begin();
    std::vector<bool> confirmed;
    // The remark about an unsuitable answer goes to the error stream and not to the output sink,
    // so it has to be captured separately from lines.
    testing::internal::CaptureStderr();
    confirmed.push_back(tarnvell::ConfirmMessage("Sure?"));  // no answer: the default, Yes
    // A queued answer serves one box. The three questions give true by default, false from IDNO,
    // and true again because a Yes/No box has no OK button and falls back to its default.
    h->QueueBoxAnswer(win::IDNO);
    confirmed.push_back(tarnvell::ConfirmMessage("Sure?"));
    h->QueueBoxAnswer(win::IDOK);  // not a button of a Yes/No box
    confirmed.push_back(tarnvell::ConfirmMessage("Really?"));
    tarnvell::CommandNotImplemented("Place_Align", "Align components");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(confirmed, (std::vector<bool>{true, false, true}));
    EXPECT_NE(err.find("the box has no button ok; it gets its default button"), std::string::npos) << err;
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "box Confirm: Sure?",
                         "box Confirm: Sure?",
                         "box Confirm: Really?",
                         "box Qon/Client: Command Not Implemented In This Release / Command Id : Place_Align / "
                         "Description : Align components / ",
                     }));
    // TakeBoxes hands over the boxes and empties the host's list: four the first time, none the
    // second.
    EXPECT_EQ(h->TakeBoxes().size(), 4u);
    EXPECT_TRUE(h->TakeBoxes().empty());
}

TEST_F(HostTest, AClickReachesTheDocumentWindowWhereItPoints) {
    Begin();
    ASSERT_TRUE(h->OpenDocument());
    // The button is not set, and the flags checked below show that it starts as the left one.
    host::MouseInput m;
    m.x = 10;
    m.y = 20;
    m.shift = true;
    m.action = host::MouseAction::Down;
    ASSERT_TRUE(h->Mouse(m));
    m.action = host::MouseAction::Up;
    ASSERT_TRUE(h->Mouse(m));
    m.action = host::MouseAction::Move;
    m.shift = false;
    m.x = 30;
    ASSERT_TRUE(h->Mouse(m));
    std::vector<win::UINT> kinds;
    for (const auto& d : documentMessages) kinds.push_back(d.msg);
    // Three inputs give four messages. The press first moves the mouse to 10, 20 and then presses,
    // while the release at the same point needs no further move.
    ASSERT_EQ(kinds, (std::vector<win::UINT>{win::WM_MOUSEMOVE, win::WM_LBUTTONDOWN, win::WM_LBUTTONUP, win::WM_MOUSEMOVE}));
    // The flags tell the state after the event: the press counts its own button, and the release
    // no longer does, so only Shift remains.
    EXPECT_EQ(documentMessages[1].w, win::MK_LBUTTON | win::MK_SHIFT);
    EXPECT_EQ(documentMessages[2].w, win::MK_SHIFT);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(win::LOWORD_S(documentMessages[i].l), 10);
        EXPECT_EQ(win::HIWORD_S(documentMessages[i].l), 20);
    }
    EXPECT_EQ(win::LOWORD_S(documentMessages[3].l), 30);
    EXPECT_EQ(win::GetKeyState(win::VK_SHIFT), 0) << "the modifiers are let go after each input";
}

// Even an input with all its starting values is refused when no document window exists, and the
// caller learns it from the false result.
TEST_F(HostTest, WithoutADocumentWindowThereIsNothingToPointAt) {
    Begin();
    addIn->makeWindow = false;
    h->OpenDocument();
    EXPECT_FALSE(h->Mouse(host::MouseInput{}));
}

TEST_F(HostTest, ExpectationsEndTheRunWithCode1) {
    Begin();
    ASSERT_TRUE(h->OpenDocument());
    // Gives the two commands something an expectation can look at: Place fills status box 3, and
    // Warn shows a box. The carriage return in the warning is printed as " / ", so the script line
    // has to spell it that way.
    addIn->onCommand = [](const Command& c) {
        if (c.name == "Place") tarnvell::SetStatusBox(3, "Placed : 4");
        if (c.name == "Warn") tarnvell::ShowWarningMessage("Keep out\rmissing");
    };
    // The origin is set to the line itself, so each error message can be traced to its action.
    // EXPECT is used because ASSERT cannot be used in a function that returns a value.
    auto action = [](const std::string& line) {
        host::Action a;
        bool isAction = false;
        std::string error;
        EXPECT_TRUE(host::ParseActionLine(line, a, isAction, error)) << error;
        a.where = "test:" + line;
        return a;
    };
    testing::internal::CaptureStderr();
    // The four runs build on each other, as the host keeps its state between them. The first
    // matches both the status and the box and returns 0. The second still finds "Placed : 4" and
    // stops before Never. The third finds no box, since the first run used it up. The fourth shows
    // a new box that does not match, and the message lists it.
    EXPECT_EQ(host::RunActions(*h, {action("run Place"), action("expect status 3 \"Placed : 4\""), action("run Warn"),
                                    action("expect box \"Keep out / missing\"")}),
              0);
    EXPECT_EQ(host::RunActions(*h, {action("expect status 3 \"Placed : 5\""), action("run Never")}), 1);
    EXPECT_EQ(host::RunActions(*h, {action("expect box \"Keep out / missing\"")}), 1) << "each box is expected once";
    EXPECT_EQ(host::RunActions(*h, {action("run Warn"), action("run Place"), action("expect box \"other\"")}), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("test:expect status 3 \"Placed : 5\": expected status 3 \"Placed : 5\", but it shows "
                       "\"Placed : 4\""),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("expected a box \"Keep out / missing\", but no box was shown"), std::string::npos) << err;
    EXPECT_NE(err.find("expected a box \"other\", but the boxes shown were \"Keep out / missing\""), std::string::npos)
        << err;
    for (const auto& c : addIn->commands) EXPECT_NE(c.name, "Never") << "nothing runs after a failed expectation";
}

TEST_F(HostTest, ActionsWithoutTheirMachinerySaySo) {
    Begin();
    addIn->makeWindow = false;
    h->OpenDocument();
    auto action = [](const std::string& line) {
        host::Action a;
        bool isAction = false;
        std::string error;
        EXPECT_TRUE(host::ParseActionLine(line, a, isAction, error)) << error;
        a.where = "s:1";
        return a;
    };
    testing::internal::CaptureStderr();
    // None of these three can be done without a document window, a panel or an open dialog. Each
    // leaves a remark on the error stream, but the run goes on to the next action and still ends
    // with 0.
    EXPECT_EQ(host::RunActions(*h, {action("snapshot a.png panel"), action("click 1 2"),
                                    action("snapshot a.png dialog")}),
              0);
    std::string err = testing::internal::GetCapturedStderr();
    for (const char* what : {"s:1: snapshot: the add-in has no panel", "s:1: click: not available yet",
                             "s:1: snapshot: no modal dialog is open"})
        EXPECT_NE(err.find(what), std::string::npos) << what << " in " << err;
    // Without a PCB editor there is no board to save: the run ends as a bad run does.
    EXPECT_EQ(host::RunActions(*h, {action("save b.board")}), 2);
}

// A PNG's size, and its file removed.
struct PngSize {
    int width = 0, height = 0;
    // The colour of the top left pixel, which stays 0 when the picture has no pixels.
    win::COLORREF first = 0;
};
// The tests write to one path again and again. Removing the file after reading ensures that a
// later check cannot pass on an earlier picture.
PngSize ReadAndRemove(const std::string& path) {
    PngSize size;
    std::vector<win::COLORREF> px;
    EXPECT_TRUE(win::Stub_ReadPng(path, size.width, size.height, px)) << path;
    if (!px.empty()) size.first = px[0];
    std::remove(path.c_str());
    return size;
}

TEST_F(HostTest, SnapshotsWriteTheDocumentWindowThePanelAndTheOpenDialog) {
    Begin();
    // The process number keeps test runs that go on at the same time from writing to each other's
    // picture.
    const std::string path = ::testing::TempDir() + "snapshot_" + std::to_string(getpid()) + ".png";
    std::string error;
    // Before the add-in answers with a window: the frame it was to lie in.
    EXPECT_EQ(h->Snapshot(path, "window", error), host::SnapshotResult::Written);
    PngSize frame = ReadAndRemove(path);
    EXPECT_EQ(frame.width, 800);
    EXPECT_EQ(frame.height, 600);

    addIn->makePanel = true;
    ASSERT_TRUE(h->OpenDocument());
    EXPECT_EQ(h->PanelWindow(), addIn->panel);
    EXPECT_EQ(h->Snapshot(path, "window", error), host::SnapshotResult::Written);
    PngSize window = ReadAndRemove(path);
    EXPECT_EQ(window.width, 400);
    EXPECT_EQ(window.height, 300);
    EXPECT_EQ(h->Snapshot(path, "panel", error), host::SnapshotResult::Written);
    PngSize panel = ReadAndRemove(path);
    EXPECT_EQ(panel.width, 166);
    EXPECT_EQ(panel.height, 573);

    // A dialog is there only while it is open: the driver takes the picture.
    EXPECT_EQ(h->Snapshot(path, "dialog", error), host::SnapshotResult::NoSuchWindow);
    EXPECT_EQ(error, "no modal dialog is open");
    std::unique_ptr<vcl::TForm> dialog(vcl::CreateForm<vcl::TForm>(nullptr));
    dialog->BorderStyle = vcl::bsDialog;
    dialog->SetBounds(0, 0, 233, 97);
    dialog->SetColor(vcl::clYellow);
    // Starts as a failure, so the check after ShowModal also fails when the hook was never called.
    host::SnapshotResult inside = host::SnapshotResult::NoSuchWindow;
    // ShowModal returns only when the dialog closes, so the picture has to be taken from this hook
    // while it is open. The click on Cancel is what lets ShowModal return.
    win::Stub_SetModalHook([&](win::HWND, win::IUserActions& user) {
        inside = h->Snapshot(path, "dialog", error);
        user.ClickCancelButton();
    });
    dialog->ShowModal();
    // The hook refers to local variables of this test and must be gone before they are.
    win::Stub_SetModalHook(nullptr);
    EXPECT_EQ(inside, host::SnapshotResult::Written) << error;
    PngSize shown = ReadAndRemove(path);
    EXPECT_EQ(shown.width, 233);
    EXPECT_EQ(shown.height, 97);
    // A COLORREF has red in its lowest byte, then green, then blue, so 0x00FFFF is full red and
    // green without blue: the yellow set above.
    EXPECT_EQ(shown.first, 0x00FFFFu) << "painted as the user sees it";

    EXPECT_EQ(h->Snapshot("/nonexistent-folder/w.png", "window", error), host::SnapshotResult::NotWritten);
    // Finding the text at position 0 checks only the beginning, because the reason that follows
    // comes from the system and may be worded differently.
    EXPECT_EQ(error.rfind("cannot write /nonexistent-folder/w.png: ", 0), 0u) << error;
    testing::internal::CaptureStderr();
    host::Action a;
    bool isAction = false;
    ASSERT_TRUE(host::ParseActionLine("snapshot /nonexistent-folder/w.png", a, isAction, error));
    a.where = "s:2";
    EXPECT_EQ(host::RunActions(*h, {a}), 2) << "a picture that cannot be written ends the run";
    EXPECT_NE(testing::internal::GetCapturedStderr().find("s:2: snapshot: cannot write"), std::string::npos);
    // The panel has no parent window that would take it along when destroyed, so the test destroys
    // it itself.
    win::DestroyWindow(addIn->panel);
}

}  // namespace
