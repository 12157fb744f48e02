/*
 * Plays the host application around the add-in: it makes the main and frame windows, loads the
 * message router, registers the host's modules and talks to the add-in through router messages.
 * Start comes first, then LoadAddIn, then OpenDocument, whose window handle the later messages are
 * addressed to. Hooks installed by Start route message boxes, modal dialogs and polls back into
 * the Host, which answers them from queues filled beforehand or leaves them to the person at the
 * display. Keys, mouse input and snapshots act on the same windows.
 */
#include "host/client/Host.h"

#include "host/client/Board.h"
#include "host/client/MainWindow.h"
#include "host/client/Output.h"
#include "host/router/Router.h"
#include "platform/winapi/Display.h"
#include "platform/winapi/Gdi.h"
#include "platform/winapi/ModalDriver.h"
#include "sdk/RouterMessage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {

namespace {

// The window procedure and the router callbacks are plain functions without a context argument, so
// they reach the host through this pointer. It is set by the constructor and cleared last in the
// destructor, which allows for one Host at a time.
Host* TheHost = nullptr;

// The key protocol of the add-in's windows with the host's main window.
enum : win::UINT {
    HostKeyExecute = win::WM_USER + 101,
    HostKeyQuery = win::WM_USER + 102,
    HostKeyDown = win::WM_USER + 103,
    HostKeyReset = win::WM_USER + 104,
};

// Room of a command record for the parameters and the add-in's reply.
constexpr int32_t CommandRecordRoom = 65535;
// A bound on one pass of the message loop, against a window that keeps
// posting to itself.
constexpr int MaxMessagesPerPass = 100000;

struct RouterCalls {
    sdk::TRouter_Initialize Initialize = nullptr;
    sdk::TRouter_SendMessage SendMessage = nullptr;
    sdk::TRouter_CreateMessage CreateMessage = nullptr;
    sdk::TRouter_DestroyMessage DestroyMessage = nullptr;
    sdk::TRouter_RegisterModule RegisterModule = nullptr;
    sdk::TRouter_DeRegisterModule DeRegisterModule = nullptr;
    sdk::TRouter_GetModuleHandleFromModuleName GetModuleHandleFromModuleName = nullptr;
    sdk::TRouter_SetClientMainWindowHandle SetClientMainWindowHandle = nullptr;
};
// Either completely filled or completely null: Start empties it again when a function is missing.
// That is why the code below tests a single pointer, such as CreateMessage, before using several.
RouterCalls Router;

template <typename F>
void Bind(F& slot, win::HMODULE lib, const char* name) {
    slot = reinterpret_cast<F>(win::GetProcAddress(lib, name));
}

// With no host alive the callbacks answer 6, the same value that RunCommand and OpenDocument
// report when no message could be sent.
int32_t ClientCallback(uint32_t m) { return TheHost ? TheHost->Modules().HandleClient(m) : 6; }
int32_t PcbCallback(uint32_t m) { return TheHost ? TheHost->Modules().HandlePcb(m) : 6; }
int32_t SpreadCallback(uint32_t m) { return TheHost ? TheHost->Modules().HandleSpread(m) : 6; }

// Messages that arrive while a window is still being created take the default path, because the
// host stores the handle only after CreateWindowEx returns.
win::LRESULT MainWindowProc(win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l) {
    if (TheHost && h == TheHost->MainWindow()) return TheHost->MainWindowMessage(msg, w, l);
    if (TheHost && (h == TheHost->FrameWindow() || h == TheHost->PcbFrameWindow()))
        return TheHost->FrameMessage(h, msg, w, l);
    return win::DefWindowProc(h, msg, w, l);
}

void TraceMessage(void*, int phase, uint32_t message, int32_t result) {
    // The fields are copied out while the record is locked. Phase 0 prints where the message goes
    // and its short data; any other phase prints the answer.
    LockedRecord m(message);
    if (!m) return;
    const int32_t id = m->MessageID;
    const uint32_t module = m->Destination.ModuleHandle;
    const uint32_t window = m->Destination.WindowHandle;
    if (phase == 0)
        std::fprintf(stderr, "router: %d to module %u window %u \"%s\"\n", id, module, window,
                     OneLine(m.ShortData()).c_str());
    else
        std::fprintf(stderr, "router: %d answered %d\n", id, result);
}

// Null means that the key is no shortcut. The key protocol and WM_KEYDOWN both rely on this one
// mapping.
const char* CommandOfKey(int key) {
    if (key == win::VK_ESCAPE) return "Escape";
    if (key == win::VK_RETURN) return "Enter";
    return nullptr;
}

// The buttons of a box, by its type.
bool BoxHasButton(win::UINT type, int answer) {
    // The mask strips icon and default-button flags from the type: MB_YESNO with MB_ICONQUESTION
    // is 0x24, and masked it is 0x4, MB_YESNO again. Types not listed count as boxes with a lone
    // OK button.
    switch (type & win::MB_TYPEMASK) {
        case win::MB_OKCANCEL: return answer == win::IDOK || answer == win::IDCANCEL;
        case win::MB_YESNOCANCEL: return answer == win::IDYES || answer == win::IDNO || answer == win::IDCANCEL;
        case win::MB_YESNO: return answer == win::IDYES || answer == win::IDNO;
        case win::MB_RETRYCANCEL: return answer == win::IDRETRY || answer == win::IDCANCEL;
        case win::MB_ABORTRETRYIGNORE:
            return answer == win::IDABORT || answer == win::IDRETRY || answer == win::IDIGNORE;
        default: return answer == win::IDOK;
    }
}

bool SameText(std::string_view a, std::string_view b) {
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return up(x) == up(y); });
}

const char* ButtonName(int answer) {
    switch (answer) {
        case win::IDOK: return "ok";
        case win::IDCANCEL: return "cancel";
        case win::IDYES: return "yes";
        case win::IDNO: return "no";
        default: return "another button";
    }
}

}  // namespace

Host::Host(const HostSettings& settings) : settings_(settings) {
    TheHost = this;
    if (!settings_.windowsFolder.empty()) win::Stub_SetWindowsDirectory(settings_.windowsFolder);
}

Host::~Host() {
    // The add-in goes first, while the router, the hooks and the windows it may use still exist.
    // Deregistering calls into the router library, so it comes before that library is freed.
    UnloadAddIn();
    Deregister();
    if (router_) win::FreeLibrary(router_);
    Router = RouterCalls{};
    // The hooks hold this Host's address, so they must not outlive it.
    win::Stub_SetMessageBoxHandler(nullptr);
    win::Stub_SetModalHook(nullptr);
    win::Stub_SetPollHook(nullptr);
    // The frames are destroyed before the main window, which can be their parent. TheHost is still
    // set, so messages sent during the destruction reach this object.
    for (win::HWND w : {pcbFrameWindow_, frameWindow_, mainWindow_})
        if (w) win::DestroyWindow(w);
    TheHost = nullptr;
}

// A false return leaves the windows and hooks made so far in place; the destructor takes them
// down.
bool Host::Start() {
    win::WNDCLASS cls;
    cls.lpfnWndProc = MainWindowProc;
    cls.lpszClassName = "TervanicMainWindow";
    win::RegisterClass(cls);
    cls.lpszClassName = "TervanicFrame";
    win::RegisterClass(cls);
    mainWindow_ = win::CreateWindowEx(0, "TervanicMainWindow", "Tervanic", win::WS_OVERLAPPED | win::WS_VISIBLE, 0, 0,
                                      1024, 768, 0, 0, nullptr);
    const win::DWORD frameStyle = win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPCHILDREN;

    // The document list: the board's document first, then the add-in's in
    // the board's project once the add-in is asked to open it. The add-in's
    // frame is made last, so it lies on top and takes the mouse.
    if (!settings_.board.empty()) {
        pcbFrameWindow_ = win::CreateWindowEx(0, "TervanicFrame", settings_.board.c_str(), frameStyle, 0, 0, 800, 600,
                                              mainWindow_, 0, nullptr);
        modules_.documents.push_back(HostDocument{settings_.board, pcbFrameWindow_, 0, 0, true});
        modules_.activeWindow = pcbFrameWindow_;
    }
    if (settings_.display) {
        // On a display the add-in's document has a window of its own beside
        // the main window, as a document window of the host that the user
        // can move and size.
        frameWindow_ = win::CreateWindowEx(0, "TervanicFrame", AddInDocumentName,
                                           win::WS_CAPTION | win::WS_THICKFRAME | win::WS_SYSMENU | win::WS_VISIBLE |
                                               win::WS_CLIPCHILDREN,
                                           0, 0, 800, 600, 0, 0, nullptr);
    } else {
        frameWindow_ =
            win::CreateWindowEx(0, "TervanicFrame", "", frameStyle, 0, 0, 800, 600, mainWindow_, 0, nullptr);
    }

    // Installed before any library is loaded, so a box or dialog raised during loading is already
    // answered here.
    win::Stub_SetMessageBoxHandler([this](const win::MessageBoxInfo& box) { return AnswerBox(box); });
    win::Stub_SetModalHook([this](win::HWND, win::IUserActions& user) { DriveDialog(user); });
    win::Stub_SetPollHook([this](long poll) { Poll(poll); });

    router_ = win::LoadLibrary("Dovrel32.DLL");
    if (!router_) {
        Diagnostic("cannot load the message router libDovrel32.so");
        return false;
    }
    Bind(Router.Initialize, router_, "Router_Initialize");
    Bind(Router.SendMessage, router_, "Router_SendMessage");
    Bind(Router.CreateMessage, router_, "Router_CreateMessage");
    Bind(Router.DestroyMessage, router_, "Router_DestroyMessage");
    Bind(Router.RegisterModule, router_, "Router_RegisterModule");
    Bind(Router.DeRegisterModule, router_, "Router_DeRegisterModule");
    Bind(Router.GetModuleHandleFromModuleName, router_, "Router_GetModuleHandleFromModuleName");
    Bind(Router.SetClientMainWindowHandle, router_, "Router_SetClientMainWindowHandle");
    if (!Router.Initialize || !Router.SendMessage || !Router.CreateMessage || !Router.DestroyMessage ||
        !Router.RegisterModule || !Router.DeRegisterModule || !Router.GetModuleHandleFromModuleName ||
        !Router.SetClientMainWindowHandle) {
        Diagnostic("the message router libDovrel32.so lacks functions that the host needs");
        Router = RouterCalls{};
        return false;
    }
    Router.Initialize();
    Router.SetClientMainWindowHandle(mainWindow_);
    uint32_t instance = win::GetModuleHandle(nullptr);
    clientModule_ = Router.RegisterModule("Client", ClientCallback, instance);
    pcbModule_ = Router.RegisterModule("PCB", PcbCallback, instance);
    spreadModule_ = Router.RegisterModule("Spread", SpreadCallback, instance);
    if (settings_.trace) {
        using SetTraceHook = void (*)(TRouterTraceHook, void*);
        // The trace hook is optional, unlike the functions checked above: a router without it runs
        // on untraced.
        SetTraceHook setTrace = nullptr;
        Bind(setTrace, router_, "RouterStub_SetTraceHook");
        if (setTrace) setTrace(TraceMessage, nullptr);
    }
    return true;
}

void Host::Deregister() {
    if (!Router.DeRegisterModule) return;
    for (uint32_t* m : {&clientModule_, &pcbModule_, &spreadModule_}) {
        // Zeroing the handles makes a repeated call do nothing.
        if (*m) Router.DeRegisterModule(*m);
        *m = 0;
    }
}

bool Host::LoadAddIn() {
    addIn_ = win::LoadLibrary("TarnVell.dll");
    if (!addIn_) {
        Diagnostic("cannot load the add-in libTarnVell.so");
        return false;
    }
    return true;
}

void Host::UnloadAddIn() {
    // The host's controls may share window classes that the add-in
    // registered first, with procedures inside it: they go before it does.
    if (window_) win::Stub_SetPopupHook(nullptr);
    window_.reset();
    if (addIn_) win::FreeLibrary(addIn_);
    // Cleared so that the destructor's call after an explicit unload does not free the library
    // again.
    addIn_ = 0;
}

// Looked up anew for each message instead of being stored, so the answer follows the add-in's
// registration. 0 means that there is nobody to send to, and callers then skip the message.
uint32_t Host::AddInModule() const {
    return Router.GetModuleHandleFromModuleName ? Router.GetModuleHandleFromModuleName("TarnVell") : 0;
}

bool Host::OpenDocument() {
    // Listed before it is asked for: the add-in looks at the host's documents
    // while it opens its own.
    const bool inProject = !settings_.board.empty();
    modules_.documents.push_back(HostDocument{AddInDocumentName, frameWindow_, 0, inProject ? 1 : 0, true});
    uint32_t module = AddInModule();
    // h stays 0 when the add-in is not registered or the router is not bound. The request is then
    // skipped, and the diagnostic below reports answer 6.
    uint32_t h = module && Router.CreateMessage ? Router.CreateMessage(0, clientModule_, 0) : 0;
    int32_t result = 6;
    win::HWND window = 0;
    win::HWND panel = 0;
    if (h) {
        {
            // The inner block ends the lock before the message is sent, so the record is free for
            // the receiver. The other senders in this file keep to the same pattern.
            LockedRecord m(h);
            if (m) {
                m->MessageID = sdk::RouterMsg_OpenOrCreateDocument;
                m->Destination.ModuleHandle = module;
                m->Destination.WindowHandle = 0;
                // This slot works both ways: it carries the frame to the add-in and brings back
                // the document's window.
                m->NumberData[0] = static_cast<int32_t>(frameWindow_);
                m.SetShortData("TarnVell");
            }
        }
        result = Router.SendMessage(h);
        LockedRecord m(h);
        // Only a handled request answers a window; otherwise the record still
        // holds the frame that was sent.
        if (m && result == 0) {
            window = static_cast<win::HWND>(m->NumberData[0]);
            panel = static_cast<win::HWND>(m->NumberData[5]);
        }
    }
    // Kept outside the block above, so that the lock on the answer has ended before the record is
    // destroyed.
    if (h) Router.DestroyMessage(h);
    if (window == 0) {
        Diagnostic("the add-in opened no TarnVell document (answer " + std::to_string(result) + ")");
        // Takes back the entry listed at the start, so a failed opening leaves no document behind
        // in the list.
        modules_.RemoveDocument(frameWindow_);
        return false;
    }
    // Must be stored before FitDocument and SendToDocument, which address their messages to this
    // window. The size message goes out before the load, so the content is loaded into a document
    // that knows its frame.
    documentWindow_ = window;
    panelWindow_ = win::IsWindow(panel) ? panel : 0;
    if (settings_.display) win::ShowWindow(frameWindow_, win::SW_SHOW);
    if (HostDocument* d = modules_.FindDocument(frameWindow_)) d->serverWindow = window;
    modules_.activeWindow = frameWindow_;
    FitDocument();
    // The document loads its content and shows its panel, which the host
    // docks beside it.
    SendToDocument(sdk::RouterMsg_PerformLoad);
    return true;
}

// The host tells a document when its frame changes size; a new document
// learns its frame's size the same way, so it fills the frame.
void Host::FitDocument() { SendToDocument(sdk::RouterMsg_AdjustForChangedFrame); }

// Sends a message that needs no reply; the answer is dropped, and without an add-in nothing
// happens.
void Host::SendToDocument(int32_t messageId) {
    uint32_t module = AddInModule();
    uint32_t h = module && Router.CreateMessage ? Router.CreateMessage(0, clientModule_, 0) : 0;
    if (!h) return;
    {
        LockedRecord m(h);
        if (m) {
            m->MessageID = messageId;
            m->Destination.ModuleHandle = module;
            m->Destination.WindowHandle = documentWindow_;
        }
    }
    Router.SendMessage(h);
    Router.DestroyMessage(h);
}

void Host::CloseDocument() {
    // A nonzero documentWindow_ is the mark of an open document. It is cleared below even when no
    // message could be sent, so a second call returns here.
    if (documentWindow_ == 0) return;
    uint32_t module = AddInModule();
    uint32_t h = module && Router.CreateMessage ? Router.CreateMessage(0, clientModule_, 0) : 0;
    if (h) {
        {
            LockedRecord m(h);
            if (m) {
                m->MessageID = sdk::RouterMsg_CloseDocument;
                m->Destination.ModuleHandle = module;
                m->Destination.WindowHandle = documentWindow_;
            }
        }
        Router.SendMessage(h);
        Router.DestroyMessage(h);
    }
    modules_.RemoveDocument(frameWindow_);
    documentWindow_ = 0;
    panelWindow_ = 0;
    // On a display the document's own window goes with it.
    if (settings_.display) win::ShowWindow(frameWindow_, win::SW_HIDE);
}

bool Host::QueryClose() {
    if (documentWindow_ == 0) return true;
    uint32_t module = AddInModule();
    uint32_t h = module && Router.CreateMessage ? Router.CreateMessage(0, clientModule_, 0) : 0;
    if (!h) return true;
    {
        LockedRecord m(h);
        if (m) {
            m->MessageID = sdk::RouterMsg_ReturnCanClose;
            m->Destination.ModuleHandle = module;
            m->Destination.WindowHandle = documentWindow_;
            // Preset to "may close". The document stays open only if the add-in handles the
            // message, answering 0, and sets this number to 0; an unhandled question counts as
            // consent.
            m->NumberData[0] = 1;
        }
    }
    const int32_t result = Router.SendMessage(h);
    bool may = true;
    {
        LockedRecord m(h);
        if (m && result == 0) may = m->NumberData[0] != 0;
    }
    Router.DestroyMessage(h);
    return may;
}

bool Host::CloseDocumentAsked() {
    if (documentWindow_ == 0) return true;
    if (!QueryClose()) {
        Diagnostic("the add-in does not let its document close now");
        return false;
    }
    CloseDocument();
    return true;
}

bool Host::OpenBoard(const std::string& path) {
    // The add-in's document is closed before the new board is read. If it refuses, the current
    // board stays; if the read fails afterwards, the document remains closed and settings_.board
    // keeps the former path.
    if (!editor_ || !CloseDocumentAsked()) return false;
    if (!editor_->LoadBoard(path)) {
        win::MessageBox(mainWindow_, ("Cannot read the board " + path).c_str(), "Tervanic", win::MB_OK);
        return false;
    }
    // Set before OpenDocument, which reads it to decide whether the add-in's document belongs to a
    // project.
    settings_.board = path;
    if (window_) ShowCaption();
    if (HostDocument* d = pcbFrameWindow_ ? modules_.FindDocument(pcbFrameWindow_) : nullptr) {
        d->name = path;
        win::SetWindowText(pcbFrameWindow_, path.c_str());
    } else {
        pcbFrameWindow_ = win::CreateWindowEx(0, "TervanicFrame", path.c_str(), win::WS_CHILD | win::WS_CLIPCHILDREN,
                                              0, 0, 800, 600, mainWindow_, 0, nullptr);
        // Inserted at the front to keep the order that Start sets up, with the board's document
        // ahead of the add-in's.
        modules_.documents.insert(modules_.documents.begin(), HostDocument{path, pcbFrameWindow_, 0, 0, true});
    }
    return OpenDocument();
}

void Host::BuildWindow() {
    if (!settings_.display) return;
    win::Stub_SetPopupHook([](const win::PopupInfo& menu) { return ShowPopupWindow(menu); });
    window_ = std::make_unique<host::MainWindow>(*this);
    window_->Build();
    ShowCaption();
    win::RECT main;
    win::GetWindowRect(mainWindow_, &main);
    // Places the add-in's frame 8 pixels right of the main window: with a right edge at 1024 it
    // starts at x = 1032.
    win::MoveWindow(frameWindow_, main.right + 8, 0, 800, 600, win::TRUE);
}

void Host::ShowCaption() {
    std::string caption = "Tervanic";
    if (!settings_.board.empty()) caption += " - " + settings_.board;
    win::SetWindowText(mainWindow_, caption.c_str());
}

void Host::RunWindow() {
    if (window_) window_->Run();
}

win::LRESULT Host::FrameMessage(win::HWND frame, win::UINT msg, win::WPARAM w, win::LPARAM l) {
    switch (msg) {
        // Returning 0 without the default handling keeps the frame alive, so a later document can
        // be opened in it. The board's own frame ignores its close box.
        case win::WM_CLOSE:
            // The frame's close box closes its document, not the frame.
            if (frame == frameWindow_) CloseDocumentAsked();
            return 0;
        // While a document is still opening, documentWindow_ is 0 and size changes are skipped;
        // OpenDocument sends the size itself once the window is known.
        case win::WM_SIZE:
            // The document fills its frame.
            if (frame == frameWindow_ && documentWindow_ && win::IsWindow(documentWindow_)) FitDocument();
            return 0;
        case win::WM_SETFOCUS:
            // The keys typed on a frame are its document's.
            if (frame == frameWindow_ && documentWindow_ && win::IsWindow(documentWindow_))
                win::SetFocus(documentWindow_);
            return 0;
        default:
            return win::DefWindowProc(frame, msg, w, l);
    }
}

SnapshotResult Host::Snapshot(const std::string& file, std::string_view view, std::string& error) {
    win::HWND target = 0;
    if (view == "panel") {
        target = panelWindow_;
        if (!target || !win::IsWindow(target)) {
            error = "the add-in has no panel";
            return SnapshotResult::NoSuchWindow;
        }
    } else if (view == "dialog") {
        target = win::Stub_ModalDialog();
        if (!target) {
            error = "no modal dialog is open";
            return SnapshotResult::NoSuchWindow;
        }
    } else {
        // Any other view name means the document, or its empty frame when none is open.
        target = documentWindow_ && win::IsWindow(documentWindow_) ? documentWindow_ : frameWindow_;
    }
    // Repaints the window and its children at once, so the picture shows the present state and not
    // one with painting still pending.
    win::RedrawWindow(target, nullptr, 0, win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_ALLCHILDREN | win::RDW_UPDATENOW);
    if (!win::Stub_WriteWindowPng(target, file)) {
        error = "cannot write " + file + ": " + std::strerror(errno);
        return SnapshotResult::NotWritten;
    }
    return SnapshotResult::Written;
}

int32_t Host::RunCommand(std::string_view command, std::string_view params) {
    uint32_t module = AddInModule();
    // Created with extra room because the reply comes back in the same record; the other messages
    // here carry no long data and ask for 0.
    uint32_t h = module && Router.CreateMessage ? Router.CreateMessage(CommandRecordRoom, clientModule_, 0) : 0;
    int32_t result = 6;
    if (h) {
        {
            LockedRecord m(h);
            if (m) {
                m->MessageID = sdk::RouterMsg_ExecuteCommand;
                m->Destination.ModuleHandle = module;
                m->Destination.WindowHandle = documentWindow_;
                m.SetShortData(command);
                m.SetLongData(params);
            }
        }
        result = Router.SendMessage(h);
        Router.DestroyMessage(h);
    }
    // Any answer other than 0 counts as not run. It is reported here and also returned, so the
    // caller can choose its exit code or go on.
    if (result != 0)
        Diagnostic("the add-in did not run " + std::string(command) + " (answer " + std::to_string(result) + ")");
    return result;
}

void Host::PressKey(int virtualKey) {
    // The key goes to the window with the focus, else to the document, else to the main window,
    // where Escape and Enter still become commands.
    win::HWND target = win::GetFocus();
    if (!target) target = documentWindow_ ? documentWindow_ : mainWindow_;
    const win::LPARAM down = 1;
    // Bits 30 and 31 say that the key was down and is being released, and the low word is a repeat
    // count of 1, as Windows sends it with WM_KEYUP.
    const win::LPARAM up = static_cast<win::LPARAM>(0xC0000001u);
    win::Stub_SetKeyDown(virtualKey, true);
    win::SendMessage(target, win::WM_KEYDOWN, static_cast<win::WPARAM>(virtualKey), down);
    win::Stub_SetKeyDown(virtualKey, false);
    // The key press may have closed the window, as Escape does with a dialog, so the release is
    // sent only if it still exists.
    if (win::IsWindow(target)) win::SendMessage(target, win::WM_KEYUP, static_cast<win::WPARAM>(virtualKey), up);
}

bool Host::Mouse(const MouseInput& input) {
    if (!documentWindow_ || !win::IsWindow(documentWindow_)) return false;
    // Input positions are relative to the document's client area, while the cursor and the window
    // lookup need screen coordinates.
    win::POINT screen{input.x, input.y};
    win::ClientToScreen(documentWindow_, &screen);
    const int buttonKey = input.button == MouseButton::Left ? win::VK_LBUTTON : win::VK_RBUTTON;
    win::Stub_SetKeyDown(win::VK_SHIFT, input.shift);
    win::Stub_SetKeyDown(win::VK_CONTROL, input.ctrl);
    win::Stub_SetKeyDown(win::VK_MENU, input.alt);
    // Moving the cursor sends the move itself, to the window under it.
    win::SetCursorPos(screen.x, screen.y);
    if (input.action != MouseAction::Move) {
        const bool down = input.action == MouseAction::Down;
        // Set before the flags are read, so a press includes its own button and a release does
        // not: left with Shift gives MK_LBUTTON and MK_SHIFT on the way down, but MK_SHIFT alone
        // on the way up.
        win::Stub_SetKeyDown(buttonKey, down);
        // A window that has captured the mouse gets the button message even when the cursor lies
        // outside it, so a drag ends where it began.
        win::HWND target = win::GetCapture();
        if (!target) target = win::WindowFromPoint(screen);
        if (target) {
            win::POINT client = screen;
            win::ScreenToClient(target, &client);
            win::WPARAM flags = 0;
            if (win::GetKeyState(win::VK_LBUTTON) < 0) flags |= win::MK_LBUTTON;
            if (win::GetKeyState(win::VK_RBUTTON) < 0) flags |= win::MK_RBUTTON;
            if (input.shift) flags |= win::MK_SHIFT;
            if (input.ctrl) flags |= win::MK_CONTROL;
            win::UINT msg = input.button == MouseButton::Left ? (down ? win::WM_LBUTTONDOWN : win::WM_LBUTTONUP)
                                                               : (down ? win::WM_RBUTTONDOWN : win::WM_RBUTTONUP);
            win::PostMessage(target, msg, flags, win::MAKELPARAM(client.x, client.y));
        }
    }
    // The button message was only posted. It has to be handled before the modifier keys are let go
    // below, or code asking for the key state would find them up. Alt has no mouse flag and can be
    // seen in no other way.
    ProcessMessages();
    win::Stub_SetKeyDown(win::VK_SHIFT, false);
    win::Stub_SetKeyDown(win::VK_CONTROL, false);
    win::Stub_SetKeyDown(win::VK_MENU, false);
    return true;
}

void Host::QueueBoxAnswer(int answer) { boxAnswers_.push_back(answer); }

void Host::QueueDialog(DialogAnswer answer) { dialogAnswers_.push_back(std::move(answer)); }

void Host::DriveDialog(win::IUserActions& user) {
    const std::string form = user.FormClass();
    // Takes the first waiting answer for this form class, wherever it stands in the queue; answers
    // for other dialogs keep their places.
    auto waiting = std::find_if(dialogAnswers_.begin(), dialogAnswers_.end(),
                                [&](const DialogAnswer& a) { return SameText(a.form, form); });
    if (waiting == dialogAnswers_.end()) {
        // A copy: the driver may end the run that installed it.
        if (auto driver = dialogDriver_)
            driver(user);
        else if (win::Stub_DisplayOpen())  // on a display the person at it answers
            RunModalLoop([&] { return user.EndIfResultSet(); });
        return;
    }
    // Moved out and erased before the dialog is touched: setting a control may open another
    // dialog, which comes back into this function and must not find the same answer or disturb the
    // one in use.
    DialogAnswer a = std::move(*waiting);
    dialogAnswers_.erase(waiting);
    const std::string what = a.where + ": dialog " + form + ": ";
    for (const auto& [control, value] : a.values)
        if (!user.Set(control, value)) Diagnostic(what + "cannot set " + control + " to \"" + value + "\"");
    for (const std::string& file : a.snapshots) {
        // This text stands for a dialog that has already closed; Snapshot replaces it when it
        // fails for a reason of its own.
        std::string error = "it closed before the snapshot";
        SnapshotResult written = user.Closed() ? SnapshotResult::NoSuchWindow : Snapshot(file, "dialog", error);
        if (written != SnapshotResult::Written) Diagnostic(what + "snapshot: " + error);
        // Only a picture that could not be written counts as lost. A dialog that closed early just
        // gives the diagnostic.
        if (written == SnapshotResult::NotWritten) lostSnapshot_ = true;
    }
    if (user.Closed()) return;
    if (!(a.ok ? user.ClickDefaultButton() : user.ClickCancelButton()))
        Diagnostic(what + "it has no " + (a.ok ? "default" : "cancel") + " button; it gets its default button");
}

bool Host::QueueDialogSnapshot(const std::string& file) {
    // The snapshot joins the answer queued last, so it is refused when no answer waits, and also
    // while a modal dialog is open.
    if (win::Stub_ModalDialog() || dialogAnswers_.empty()) return false;
    dialogAnswers_.back().snapshots.push_back(file);
    return true;
}

bool Host::TakeLostSnapshot() {
    bool lost = lostSnapshot_;
    lostSnapshot_ = false;
    return lost;
}

// Stored as an absolute poll number: with the count at 120, a delay of 5 is kept as 125, and Poll
// presses Escape when it is called with 125.
void Host::EscapeAfter(long polls) { escapePolls_.push_back(win::Stub_PollCount() + polls); }

void Host::Poll(long poll) {
    if (window_) window_->Refresh();
    auto due = std::find(escapePolls_.begin(), escapePolls_.end(), poll);
    if (due == escapePolls_.end()) return;
    // Erased before the key is pressed, since handling Escape can change the list and make the
    // iterator invalid.
    escapePolls_.erase(due);
    PressKey(win::VK_ESCAPE);
}

void Host::ProcessMessages() {
    win::MSG msg;
    // Ends when the queue is empty or the bound is reached; messages beyond the bound wait for the
    // next pass.
    for (int i = 0; i < MaxMessagesPerPass && win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE); ++i) {
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
}

std::vector<std::string> Host::TakeBoxes() {
    std::vector<std::string> boxes;
    // Hands over the texts gathered since the last call and leaves the list empty, so each box is
    // reported once.
    boxes.swap(boxes_);
    return boxes;
}

int Host::AnswerBox(const win::MessageBoxInfo& box) {
    Emit(BoxLine(box.caption, box.text));
    // Written out now because the box may wait for a person below, and its line should be visible
    // by then.
    FlushOutput();
    boxes_.push_back(OneLine(box.text));
    int answer = win::DefaultBoxAnswer(box.type);
    // A queued answer takes precedence even on a display; the person is asked only when the queue
    // is empty.
    if (boxAnswers_.empty() && win::Stub_DisplayOpen()) return ShowBoxWindow(box);
    if (!boxAnswers_.empty()) {
        int scripted = boxAnswers_.front();
        // Removed even if it does not fit the box. With yes and ok queued, a box with only OK uses
        // up the yes and gets its default, and the next box receives the ok.
        boxAnswers_.pop_front();
        if (BoxHasButton(box.type, scripted))
            answer = scripted;
        else
            Diagnostic(std::string("the box has no button ") + ButtonName(scripted) + "; it gets its default button");
    }
    return answer;
}

win::LRESULT Host::MainWindowMessage(win::UINT msg, win::WPARAM w, win::LPARAM l) {
    switch (msg) {
        // The add-in's windows pass a key in steps: this one remembers it, the query asks whether
        // the host wants it, execute runs its command and reset forgets it. For Escape the query
        // answers 0 and execute sends the command "Escape"; for a letter the query answers 1 and
        // execute does nothing.
        case HostKeyDown:
            pendingKey_ = static_cast<int>(w);
            return 0;
        case HostKeyQuery:
            // 0 takes the key: the host's shortcuts are Escape and Enter.
            return CommandOfKey(pendingKey_) ? 0 : 1;
        case HostKeyExecute:
            if (const char* command = CommandOfKey(pendingKey_)) RunCommand(command, "");
            return 0;
        case HostKeyReset:
            pendingKey_ = 0;
            return 0;
        case win::WM_KEYDOWN:
            if (const char* command = CommandOfKey(static_cast<int>(w))) RunCommand(command, "");
            return 0;
        case win::WM_CLOSE:
            // The main window's close box quits, once the add-in agrees.
            if (window_) window_->RequestQuit();
            return 0;
        default:
            return win::DefWindowProc(mainWindow_, msg, w, l);
    }
}

}  // namespace host
