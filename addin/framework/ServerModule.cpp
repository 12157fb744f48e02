/*
 * Connects the add-in to the host's router: it registers a callback, answers messages through a
 * table of handlers and sends requests of its own. A message runs from RouterCallback to
 * HandleRouterMessage, which reads the ID and calls the handler; handlers for one window look it
 * up in Windows by the handle in the record. Where window code may run for long or send messages
 * itself, the handler copies its input under a short lock and then works under a TWindowBusy
 * guard, so that a close arriving meanwhile is put off. Start has to run first, since
 * RouterCallback answers 6 while ServerModule is null.
 */
#include "addin/framework/ServerModule.h"

#include "addin/framework/CommandTable.h"
#include "addin/framework/Documents.h"
#include "addin/framework/HostRequests.h"
#include "addin/framework/LockedMessage.h"
#include "addin/framework/Parameters.h"
#include "addin/framework/RouterInterface.h"
#include "addin/framework/ServerForms.h"
#include "addin/framework/TextUtils.h"
#include "addin/resources/DefaultBitmaps.h"
#include "platform/winapi/Gdi.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>

namespace tarnvell {

TServerModule* ServerModule = nullptr;

namespace {

using THandler = int32_t (TServerModule::*)(uint32_t message);

// Pairs an ID with a member function. The table is searched from the top, so of two entries with
// one ID the first would win.
struct TDispatchEntry {
    int32_t Id;
    THandler Handler;
};

// Every message ID that the module answers, with its handler.
constexpr TDispatchEntry DispatchTable[] = {
    {sdk::RouterMsg_ReturnDocumentName, &TServerModule::DoReturnDocumentName},
    {sdk::RouterMsg_SetDocumentName, &TServerModule::DoSetDocumentName},
    {sdk::RouterMsg_RebuildProjectHierarchy, &TServerModule::DoRebuildProjectHierarchy},
    {sdk::RouterMsg_ActivateWindow, &TServerModule::DoActivateWindow},
    {sdk::RouterMsg_GetActiveWindow, &TServerModule::DoGetActiveWindow},
    {sdk::RouterMsg_ReturnRequestedSyntaxName, &TServerModule::DoReturnRequestedSyntaxName},
    {sdk::RouterMsg_ProcessLaunchedByClickAndHold, &TServerModule::DoProcessLaunchedByClickAndHold},
    {sdk::RouterMsg_ResetProcessLaunchedByClickAndHoldFlag, &TServerModule::DoResetProcessLaunchedByClickAndHoldFlag},
    {sdk::RouterMsg_GetPaletteHandle, &TServerModule::DoGetPaletteHandle},
    {sdk::RouterMsg_GetWindowKind, &TServerModule::DoGetWindowKind},
    {sdk::RouterMsg_ReturnDocumentCount, &TServerModule::DoReturnDocumentCount},
    {sdk::RouterMsg_ReturnDocumentDetails, &TServerModule::DoReturnDocumentDetails},
    {sdk::RouterMsg_CreateNewFrameWindowForEditor, &TServerModule::DoCreateNewFrameWindowForEditor},
    {sdk::RouterMsg_RunHelpTopic, &TServerModule::DoRunHelpTopic},
    {sdk::RouterMsg_GetDialogFontHandle, &TServerModule::DoGetDialogFontHandle},
    {sdk::RouterMsg_GetActiveWindowEditor, &TServerModule::DoGetActiveWindowEditor},
    {sdk::RouterMsg_RunHelpWithCurrentTopic, &TServerModule::DoRunHelpWithCurrentTopic},
    {sdk::RouterMsg_SetHelpTopic, &TServerModule::DoSetHelpTopic},
    {sdk::RouterMsg_ResetHelpTopic, &TServerModule::DoResetHelpTopic},
    {sdk::RouterMsg_DialogStart, &TServerModule::DoDialogStart},
    {sdk::RouterMsg_DialogStop, &TServerModule::DoDialogStop},
    {sdk::RouterMsg_ProcessForHotkey, &TServerModule::DoProcessForHotkey},
    {sdk::RouterMsg_OpenOrCreateDocument, &TServerModule::DoOpenOrCreateDocument},
    {sdk::RouterMsg_CloseDocument, &TServerModule::DoCloseDocument},
    {sdk::RouterMsg_ReturnChildWindowCount, &TServerModule::DoReturnChildWindowCount},
    {sdk::RouterMsg_ReturnChildWindowName, &TServerModule::DoReturnChildWindowName},
    {sdk::RouterMsg_AdjustForChangedFrame, &TServerModule::DoAdjustForChangedFrame},
    {sdk::RouterMsg_ExecuteCommand, &TServerModule::ExecuteCommandMessage},
    {sdk::RouterMsg_ReturnWindowKindForFile, &TServerModule::DoReturnWindowKindForFile},
    {sdk::RouterMsg_PerformAutoZoom, &TServerModule::DoPerformAutoZoom},
    {sdk::RouterMsg_PerformSave, &TServerModule::DoPerformSave},
    {sdk::RouterMsg_PerformLoad, &TServerModule::DoPerformLoad},
    {sdk::RouterMsg_ReturnChangedStatus, &TServerModule::DoReturnChangedStatus},
    {sdk::RouterMsg_EnableOrDisableMenuItems, &TServerModule::DoEnableOrDisableMenuItems},
    {sdk::RouterMsg_SaveToIniFile, &TServerModule::DoSaveToIniFile},
    {sdk::RouterMsg_LoadFromIniFile, &TServerModule::DoLoadFromIniFile},
    {sdk::RouterMsg_ReturnCanClose, &TServerModule::DoReturnCanClose},
    {sdk::RouterMsg_ClosePanel, &TServerModule::DoClosePanel},
    {sdk::RouterMsg_RestoreServer, &TServerModule::DoRestoreServer},
    {sdk::RouterMsg_EmergencyShutDown, &TServerModule::DoEmergencyShutDown},
    {sdk::RouterMsg_UpDateForNetworkChange, &TServerModule::DoUpDateForNetworkChange},
    {sdk::RouterMsg_SetCommandState, &TServerModule::DoSetCommandState},
};
// An entry added or lost by accident stops the build; the number has to change together with the
// table. It does not notice a repeated ID.
static_assert(std::size(DispatchTable) == 42);

constexpr const char* DocumentIconName = "DEFAULT_DOCUMENT_ICON";
constexpr const char* ModuleIconName = "DEFAULT_MODULE_ICON";
// Bounds the paint pump of a command that brings its document forward.
constexpr int MaxPaintsPerPump = 10000;

// The addressed window of a message; false when the block cannot be locked.
bool ReadDestination(uint32_t message, uint32_t& window) {
    // The lock ends with this function, so the caller runs its window code with the record
    // unlocked.
    TLockedMessage m(message);
    if (!m) return false;
    window = m->Destination.WindowHandle;
    return true;
}

// Updates every window that waits for its paint, until none does.
void PumpPaints() {
    win::MSG msg;
    // PM_REMOVE does not take away a WM_PAINT whose window still has an invalid region; it is the
    // painting under UpdateWindow that validates it. A window that never validates its region
    // would come up again without end, and the bound stops that.
    for (int i = 0; i < MaxPaintsPerPump && win::PeekMessage(&msg, 0, win::WM_PAINT, win::WM_PAINT, win::PM_REMOVE);
         ++i)
        win::UpdateWindow(msg.hwnd);
}

}  // namespace

win::HINSTANCE LibraryInstance() {
    // Found by the address of a function in this library, so that resources come from here and not
    // from the executable that loaded it.
    return win::GetModuleHandleFromAddress(reinterpret_cast<const void*>(&RouterCallback));
}

// ---------------------------------------------------------------- life

void TServerModule::Start() {
    // A router already in the process is used as it is; loading is tried only when there is none.
    RouterLibrary = win::GetModuleHandle("Dovrel32.DLL");
    if (RouterLibrary == 0) {
        RouterLibrary = win::LoadLibrary("Dovrel32.DLL");
        // Results up to 32 count as a failed load and become 0, the value that BindRouter and the
        // guards test for.
        if (RouterLibrary <= 32) RouterLibrary = 0;
    }
    BindRouter();
    Router_Initialize();
    // Must be 0 before RegisterWithRouter, which does nothing when a handle is already there.
    ModuleHandle = 0;
    // Set before registration, because the router may call back from then on and RouterCallback
    // finds the module through this pointer.
    ServerModule = this;
    MainWindow = nullptr;
    // From here on ShutDown has work to do; while this is false it returns at once.
    started_ = true;
    RegisterWithRouter();
    win::HINSTANCE instance = LibraryInstance();
    StandardBitmap = win::LoadBitmap(instance, StandardBitmapName);
    TopLevelBitmap = win::LoadBitmap(instance, TopLevelBitmapName);
    MainInstanceBitmap = win::LoadBitmap(instance, MainInstanceBitmapName);
    DocumentIcon = win::LoadIcon(instance, DocumentIconName);
    ModuleIcon = win::LoadIcon(instance, ModuleIconName);
    Windows.clear();
    // Comes last, so that the hook finds registration attempted, the bitmaps and icons loaded and
    // the window list empty.
    AfterCreate();
}

TServerModule::~TServerModule() { ShutDown(); }

void TServerModule::ShutDown() {
    // Makes a second call harmless: the destructor calls this again after an explicit ShutDown.
    if (!started_) return;
    started_ = false;
    DeRegisterFromRouter();
    std::vector<TServerWindow*> windows;
    // Emptied before the windows go, so that code running during their destruction no longer finds
    // them here. If a handler is still running, FreeWhenIdle only queues them and they outlive
    // this call.
    windows.swap(Windows);
    for (TServerWindow* w : windows) w->FreeWhenIdle();
    // Cleared only when it points here, so a module started since then stays in place.
    if (ServerModule == this) ServerModule = nullptr;
    for (uint32_t* b : {&StandardBitmap, &TopLevelBitmap, &MainInstanceBitmap}) {
        // Zero means that loading failed or the bitmap is already gone; the handle is zeroed
        // afterwards so that it cannot be deleted twice.
        if (*b) win::DeleteObject(*b);
        *b = 0;
    }
    // The resource icons are the system's shared ones: they are not destroyed.
    DocumentIcon = 0;
    ModuleIcon = 0;
    for (uint32_t b : keptBitmaps_) win::DeleteObject(b);
    for (uint32_t i : keptIcons_) win::DestroyIcon(i);
    keptBitmaps_.clear();
    keptIcons_.clear();
}

void TServerModule::RegisterWithRouter() {
    std::string name = GetModuleName();
    // Keeps one registration per module. After a failed one the handle stays 0, so a later call
    // tries again.
    if (ModuleHandle != 0) return;
    ModuleHandle = Router_RegisterModule(name.c_str(), RouterCallback, LibraryInstance());
    // Diagnostic listing of the router's modules; nothing else reads it.
    int32_t count = GetModuleCount();
    for (int32_t i = 0; i < count; ++i)
        std::fprintf(stderr, "Module %d Handle:%d Name:%s\n", i, GetModuleHandleByIndex(i),
                     GetModuleNameByIndex(i).c_str());
}

void TServerModule::DeRegisterFromRouter() { Router_DeRegisterModule(ModuleHandle); }

// Takes over the bitmap, which ShutDown deletes once per entry; the same handle must therefore not
// be given twice. Zero is ignored.
void TServerModule::KeepBitmap(uint32_t bitmap) {
    if (bitmap) keptBitmaps_.push_back(bitmap);
}

// Takes over the icon, which ShutDown destroys. A shared icon from LoadIcon does not belong here,
// as those must not be destroyed.
void TServerModule::KeepIcon(uint32_t icon) {
    if (icon) keptIcons_.push_back(icon);
}

// ---------------------------------------------------------------- hooks

std::string TServerModule::GetWindowKindForFile(const std::string&) { return {}; }

// Without an override no document can be opened: DoOpenOrCreateDocument answers a null window with
// handle 0.
TServerWindow* TServerModule::CreateDocumentWindow(const std::string&) { return nullptr; }

void TServerModule::GetDocumentBitmaps(const std::string&, int32_t& standard, int32_t& topLevel,
                                       int32_t& mainInstance, int32_t& documentIcon) {
    // Handles are passed as signed numbers because they travel in NumberData; the cast changes no
    // bits.
    standard = static_cast<int32_t>(StandardBitmap);
    topLevel = static_cast<int32_t>(TopLevelBitmap);
    mainInstance = static_cast<int32_t>(MainInstanceBitmap);
    documentIcon = static_cast<int32_t>(DocumentIcon);
}

// An override that returns true ends the dispatch with 4, before the record is locked or its ID
// read.
bool TServerModule::FilterMessage(uint32_t) { return false; }

// ---------------------------------------------------------------- windows

TServerWindow* TServerModule::FindWindowByHandle(uint32_t handle) const {
    // Windows without a handle are passed over first, because in the VCL asking for Handle() would
    // create one.
    for (TServerWindow* w : Windows)
        if (w->HandleAllocated() && w->Handle() == handle) return w;
    return nullptr;
}

void TServerModule::SetWindowDocumentLevel(TServerWindow* window, int32_t level) {
    if (window) window->DocumentLevel = level;
}

TServerWindow* TServerModule::FindWindowByDocumentName(std::string_view name, int mode) {
    // A copy: each window asks the host, which may answer with messages of
    // its own meanwhile.
    std::vector<TServerWindow*> windows = Windows;
    for (TServerWindow* w : windows) {
        // An earlier window's request may have led to this one being closed and freed. Only the
        // pointer's value is compared here, so a freed window is not touched.
        if (std::find(Windows.begin(), Windows.end(), w) == Windows.end()) continue;
        // GetDocumentName also refreshes DocumentName, so each window asked on the way to the
        // match has its stored name renewed.
        if (SameDocumentName(w->GetDocumentName(), name, mode)) return w;
    }
    return nullptr;
}

TServerWindow* TServerModule::FindWindowByFileName(std::string_view name) { return FindWindowByDocumentName(name, 1); }

void TServerModule::CloseWindow(TServerWindow* window) {
    window->Hide();
    // Windows destroys child windows along with their parent. Detached from the host's frame, this
    // one keeps its handle if the frame goes first.
    if (window->HandleAllocated()) win::SetParent(window->Handle(), 0);
    // From here no message finds the window by its handle or name, even if its deletion has to
    // wait.
    Windows.erase(std::remove(Windows.begin(), Windows.end(), window), Windows.end());
    // This asks about the one window, whereas FreeWhenIdle looks at all of them. If this window is
    // idle and another is busy, its handle goes now and the object follows when the last guard
    // ends.
    if (!window->Busy()) {
        window->DestroyHandle();
        // Taken from its owner, which would otherwise free it a second time.
        if (vcl::TComponent* owner = window->Owner()) owner->RemoveComponent(window);
    }
    // A window whose handler is still running goes when that handler returns.
    window->FreeWhenIdle();
}

// A window busy in one of its handlers answers "cannot close"; it is freed once its outermost handler returns.
bool TServerModule::CanCloseWindow(uint32_t windowHandle) {
    TServerWindow* w = FindWindowByHandle(windowHandle);
    // A handle that belongs to none of the module's windows is no reason to hold the host back.
    if (!w) return true;
    // Its close query may write the model back while another run is
    // changing it.
    if (AnyWindowBusy()) return false;
    // The query may show a dialog and let messages in; the guard keeps a close that arrives then
    // from deleting the window under it.
    TWindowBusy busy(w);
    return w->CloseQuery();
}

// ---------------------------------------------------------------- dispatch

int32_t TServerModule::HandleRouterMessage(uint32_t message) {
    if (FilterMessage(message)) return 4;
    int32_t id = 0;
    {
        // The lock covers just the reading of the ID, because each handler locks the record again
        // for as long as it needs.
        TLockedMessage m(message);
        if (!m) return 3;
        id = m->MessageID;
    }
    for (const TDispatchEntry& e : DispatchTable)
        if (e.Id == id) return (this->*e.Handler)(message);
    // An ID that is not in the table gets 0, the same result as a message that was handled, and
    // not 6.
    return 0;
}

// Messages that the module leaves to the host: nothing is done.
int32_t TServerModule::DoReturnDocumentName(uint32_t) { return 6; }
int32_t TServerModule::DoSetDocumentName(uint32_t) { return 6; }
int32_t TServerModule::DoRebuildProjectHierarchy(uint32_t) { return 6; }
int32_t TServerModule::DoActivateWindow(uint32_t) { return 6; }
int32_t TServerModule::DoGetActiveWindow(uint32_t) { return 6; }
int32_t TServerModule::DoReturnRequestedSyntaxName(uint32_t) { return 6; }
int32_t TServerModule::DoProcessLaunchedByClickAndHold(uint32_t) { return 6; }
int32_t TServerModule::DoResetProcessLaunchedByClickAndHoldFlag(uint32_t) { return 6; }
int32_t TServerModule::DoGetPaletteHandle(uint32_t) { return 6; }
int32_t TServerModule::DoGetWindowKind(uint32_t) { return 6; }
int32_t TServerModule::DoReturnDocumentCount(uint32_t) { return 6; }
int32_t TServerModule::DoReturnDocumentDetails(uint32_t) { return 6; }
int32_t TServerModule::DoCreateNewFrameWindowForEditor(uint32_t) { return 6; }
int32_t TServerModule::DoGetDialogFontHandle(uint32_t) { return 6; }
int32_t TServerModule::DoGetActiveWindowEditor(uint32_t) { return 6; }
int32_t TServerModule::DoProcessForHotkey(uint32_t) { return 6; }
int32_t TServerModule::DoUpDateForNetworkChange(uint32_t) { return 6; }
// Taken and done, with nothing to do.
int32_t TServerModule::DoRunHelpTopic(uint32_t) { return 0; }
int32_t TServerModule::DoRunHelpWithCurrentTopic(uint32_t) { return 0; }
int32_t TServerModule::DoSetHelpTopic(uint32_t) { return 0; }
int32_t TServerModule::DoResetHelpTopic(uint32_t) { return 0; }
int32_t TServerModule::DoDialogStart(uint32_t) { return 0; }
int32_t TServerModule::DoDialogStop(uint32_t) { return 0; }
int32_t TServerModule::DoClosePanel(uint32_t) { return 0; }
int32_t TServerModule::DoRestoreServer(uint32_t) { return 0; }

int32_t TServerModule::DoEmergencyShutDown(uint32_t) {
    // From here the router wrappers give their neutral results. A later ShutDown still frees
    // windows and bitmaps, but its deregistration no longer reaches the router.
    RouterShutDown = true;
    return 0;
}

int32_t TServerModule::DoOpenOrCreateDocument(uint32_t message) {
    TServerWindow* window = nullptr;
    {
        TLockedMessage m(message);
        if (!m) return 3;
        // A new document imports its board into the model that a running
        // handler is using: while one runs, the host gets no window.
        if (AnyWindowBusy()) {
            // NumberData[0] brings the frame in and takes the new window's handle out. 0 is how
            // the host learns that there is no window; the result is 0 in both cases.
            m->NumberData[0] = 0;
            return 0;
        }
        const auto frame = static_cast<uint32_t>(m->NumberData[0]);
        // Has to be set before the window is made, since TServerWindow::CreateParams takes its
        // parent from it.
        ServerFrameWindow = frame;
        std::string kind = UpperCaseStr(TrimStr(m.ShortData()));
        window = CreateDocumentWindow(kind);
        if (!window) {
            m->NumberData[0] = 0;
            return 0;
        }
        try {
            window->FrameWindow = frame;
            m->NumberData[0] = static_cast<int32_t>(window->Handle());
            // Packed fields: the bitmaps are filled in locals.
            int32_t standard = m->NumberData[1], topLevel = m->NumberData[2], mainInstance = m->NumberData[3],
                    icon = m->NumberData[4];
            // The locals start with the numbers that came in the record, so one that an override
            // leaves alone goes back unchanged.
            GetDocumentBitmaps(kind, standard, topLevel, mainInstance, icon);
            m->NumberData[1] = standard;
            m->NumberData[2] = topLevel;
            m->NumberData[3] = mainInstance;
            m->NumberData[4] = icon;
            m->NumberData[5] = static_cast<int32_t>(window->GetPanelHandle());
            m.SetShortData("");
        } catch (...) {
            // No half-made document: the host gets no window.
            m->NumberData[0] = 0;
            // Deleted directly and not queued: the window is not in the list yet, and no handler
            // was running when this one began.
            delete window;
            // Passed on so that RouterCallback turns it into a 6; the lock is released on the way
            // out.
            throw;
        }
        // Listed only once the record is filled, so that messages cannot reach a window that may
        // still be thrown away.
        Windows.push_back(window);
    }
    // The host waits while the document is initialised; the window is busy
    // meanwhile, so a close that comes in the while takes effect afterwards.
    TWindowBusy busy(window);
    try {
        // Runs after the lock is released, since loading a document may send requests of its own.
        // The host's record already holds the window's handle, so on an exception the document
        // stays open and the error is reported.
        window->InitDocument();
    } catch (const std::exception& e) {
        vcl::Application->HandleException(e);
    }
    return 0;
}

int32_t TServerModule::DoCloseDocument(uint32_t message) {
    uint32_t handle = 0;
    if (!ReadDestination(message, handle)) return 3;
    // An unknown handle is not an error: there is nothing to close, and the answer is still 0.
    if (TServerWindow* w = FindWindowByHandle(handle)) CloseWindow(w);
    return 0;
}

int32_t TServerModule::DoReturnChildWindowCount(uint32_t message) {
    TLockedMessage m(message);
    if (!m) return 3;
    TServerWindow* w = FindWindowByHandle(m->Destination.WindowHandle);
    // An unknown window is reported as having no child windows.
    m->NumberData[0] = w ? w->GetChildWindowCount() : 0;
    return 0;
}

int32_t TServerModule::DoReturnChildWindowName(uint32_t message) {
    TLockedMessage m(message);
    if (!m) return 3;
    // NumberData[0] is the index asked for. When the window is unknown, the text in the record
    // stays as it came.
    if (TServerWindow* w = FindWindowByHandle(m->Destination.WindowHandle))
        m.SetShortData(ShortText(w->GetChildWindowName(m->NumberData[0])));
    return 0;
}

int32_t TServerModule::DoAdjustForChangedFrame(uint32_t message) {
    uint32_t handle = 0;
    if (!ReadDestination(message, handle)) return 3;
    TServerWindow* w = FindWindowByHandle(handle);
    if (!w) return 0;
    // Its one-pixel border lies just outside the frame's client area; a
    // frame that is gone has no client area.
    win::RECT r{};
    if (!win::GetClientRect(w->FrameWindow, &r)) r = win::RECT{};
    TWindowBusy busy(w);
    // A client area of 400 by 300 gives a window of 402 by 302 at -1, -1, so its inside covers
    // exactly 0 to 400 and 0 to 300. With an empty rectangle the window shrinks to 2 by 2.
    w->SetBounds(-1, -1, r.right - r.left + 2, r.bottom - r.top + 2);
    return 0;
}

int32_t TServerModule::ExecuteCommandMessage(uint32_t message) {
    std::string name, params;
    uint32_t addressed = 0;
    {
        TLockedMessage m(message);
        if (!m) return 3;
        // All that the command needs is copied out here, because the lookups and the command below
        // send requests while the record should not be held.
        name = UpperCaseStr(TrimStr(m.ShortData()));
        params = m.LongData();
        addressed = m->Destination.WindowHandle;
    }
    std::string value;
    const bool focus = GetParameterValue(params, "SetFocus", value) && SameName(value, "True");
    TServerWindow* target = nullptr;
    std::string documentName;
    if (GetParameterValue(params, "DocumentName", documentName)) {
        // Two different searches: this one goes through the module's own windows, the next asks
        // for the host's handle of the document. Either may fail without the other.
        target = FindWindowByFileName(documentName);
        uint32_t hostWindow = FindDocumentHandle(documentName);
        if (focus && hostWindow != 0) {
            ActivateDocumentWindow(hostWindow);
            // Lets the document brought forward paint itself before the command starts and keeps
            // the thread busy.
            PumpPaints();
            RebuildProjectHierarchy();
        }
        // The requests may have closed the window meanwhile.
        if (target && std::find(Windows.begin(), Windows.end(), target) == Windows.end()) target = nullptr;
    }
    // The window is chosen in steps: the named document, the addressed window, the only window
    // open, then MainWindow. With two windows open, no name given and an unknown address, the
    // choice falls to MainWindow, which may be null.
    if (!target) target = FindWindowByHandle(addressed);
    if (!target && Windows.size() == 1) target = Windows.front();
    if (!target) target = MainWindow;
    return LaunchServerCommand(name, target, params.c_str()) ? 0 : 6;
}

int32_t TServerModule::DoReturnWindowKindForFile(uint32_t message) {
    TLockedMessage m(message);
    if (!m) return 3;
    // ShortData is both question and answer: the file name is copied out before the kind is
    // written over it.
    m.SetShortData(ShortText(GetWindowKindForFile(m.ShortData())));
    return 0;
}

int32_t TServerModule::DoPerformAutoZoom(uint32_t message) {
    uint32_t handle = 0;
    if (!ReadDestination(message, handle)) return 3;
    if (TServerWindow* w = FindWindowByHandle(handle)) {
        // If a close arrives during the zoom, the guard keeps the window alive until the call has
        // returned.
        TWindowBusy busy(w);
        w->PerformAutoZoom();
    }
    return 0;
}

int32_t TServerModule::DoPerformSave(uint32_t message) {
    uint32_t handle = 0;
    std::string fileName;
    bool keepModified = false;
    {
        TLockedMessage m(message);
        if (!m) return 3;
        handle = m->Destination.WindowHandle;
        fileName = m.ShortData();
        // Only the value 1 asks for the flag to be kept; other numbers let the save decide.
        keepModified = m->NumberData[0] == 1;
    }
    if (TServerWindow* w = FindWindowByHandle(handle)) {
        TWindowBusy busy(w);
        const bool before = w->Modified;
        w->PerformSave(fileName);
        // Puts back the state from before the save: a changed document whose save clears Modified
        // still counts as changed afterwards.
        if (keepModified) w->Modified = before;
    }
    return 0;
}

int32_t TServerModule::DoPerformLoad(uint32_t message) {
    uint32_t handle = 0;
    if (!ReadDestination(message, handle)) return 3;
    if (TServerWindow* w = FindWindowByHandle(handle)) {
        TWindowBusy busy(w);
        w->PerformLoad();
    }
    return 0;
}

int32_t TServerModule::DoReturnChangedStatus(uint32_t message) {
    TLockedMessage m(message);
    if (!m) return 3;
    TServerWindow* w = FindWindowByHandle(m->Destination.WindowHandle);
    // An unknown window is reported as unchanged, so the host has nothing to save for it.
    m->NumberData[0] = w && w->Modified ? 1 : 0;
    return 0;
}

int32_t TServerModule::DoEnableOrDisableMenuItems(uint32_t message) {
    uint32_t handle = 0;
    bool flag = false;
    {
        TLockedMessage m(message);
        if (!m) return 3;
        handle = m->Destination.WindowHandle;
        // Any number except 0 means true.
        flag = m->NumberData[0] != 0;
    }
    if (TServerWindow* w = FindWindowByHandle(handle)) {
        TWindowBusy busy(w);
        w->EnableMenuItems(flag);
    }
    return 0;
}

int32_t TServerModule::DoSaveToIniFile(uint32_t message) {
    std::string fileName;
    {
        TLockedMessage m(message);
        if (!m) return 3;
        fileName = m.ShortData();
    }
    // Called after the lock has ended, so reading or writing settings does not hold the router's
    // record.
    SaveToIniFile(fileName);
    return 0;
}

int32_t TServerModule::DoLoadFromIniFile(uint32_t message) {
    std::string fileName;
    {
        TLockedMessage m(message);
        if (!m) return 3;
        fileName = m.ShortData();
    }
    LoadFromIniFile(fileName);
    return 0;
}

int32_t TServerModule::DoReturnCanClose(uint32_t message) {
    uint32_t handle = 0;
    if (!ReadDestination(message, handle)) return 3;
    // The close query may ask the user: the record is not held meanwhile.
    const bool can = CanCloseWindow(handle);
    // Locked a second time to write the answer. The window may have gone during the query, so just
    // the result is used from here on.
    TLockedMessage m(message);
    if (!m) return 3;
    m->NumberData[0] = can ? 1 : 0;
    return 0;
}

int32_t TServerModule::DoSetCommandState(uint32_t message) {
    std::string name;
    int action = 0;
    {
        TLockedMessage m(message);
        if (!m) return 3;
        name = UpperCaseStr(TrimStr(m.ShortData()));
        // Only the low byte counts as the action: 258 is taken as 2.
        action = m->NumberData[0] & 0xFF;
    }
    return SetServerCommandState(action, name) ? 0 : 6;
}

// ---------------------------------------------------------------- requests

uint32_t TServerModule::NewMessage() const { return Router_CreateMessage(0, ModuleHandle, 0); }

// Carries one request through its life: create the record, fill it under a lock, send it unlocked,
// read the answer under a second lock, destroy it. The reader runs before this returns, so it may
// capture the caller's locals by reference. False means that the reader was not called.
bool TServerModule::SendRequestRecord(int32_t id, uint32_t module, uint32_t window, std::string_view text,
                                      int32_t number, const TAnswerReader& read) const {
    uint32_t h = NewMessage();
    if (h == 0) return false;
    {
        TLockedMessage m(h);
        if (!m) {
            // The record belongs to this function from its creation, so it is destroyed on this
            // early way out too.
            Router_DestroyMessage(h);
            return false;
        }
        m->MessageID = id;
        m->Destination.ModuleHandle = module;
        m->Destination.WindowHandle = window;
        m->NumberData[0] = number;
        m.SetShortData(text);
    }
    // Sent with the lock released, because the receiver has to lock the same record to read it and
    // write its answer.
    int32_t result = Router_SendMessage(h);
    bool answered = false;
    {
        // A block that cannot be locked again counts as no answer.
        TLockedMessage m(h);
        if (m) {
            // Called whatever the result is. If the receiver changed nothing, the reader finds the
            // number and text that were sent, and the result is passed along so that it can tell.
            read(m, result);
            answered = true;
        }
    }
    Router_DestroyMessage(h);
    return answered;
}

int32_t TServerModule::SendRequest(int32_t id, uint32_t module, uint32_t window, std::string_view text,
                                   int32_t number) const {
    // Stays 0 when the record cannot be created or locked, which a caller cannot tell from an
    // answer of 0.
    int32_t answer = 0;
    SendRequestRecord(id, module, window, text, number,
                      [&](TLockedMessage& m, int32_t) { answer = m->NumberData[0]; });
    return answer;
}

std::string TServerModule::SendRequestText(int32_t id, uint32_t module, uint32_t window, std::string_view text,
                                           int32_t number) const {
    // Stays empty when no record could be made or read back.
    std::string answer;
    SendRequestRecord(id, module, window, text, number, [&](TLockedMessage& m, int32_t) { answer = m.ShortData(); });
    return answer;
}

// ---------------------------------------------------------------- the library

int32_t RouterCallback(uint32_t message) {
    // No exception may cross into the router.
    try {
        // Before Start, after ShutDown or without a command table, messages are left to the host.
        if (!ServerModule || !CommandTable) return 6;
        return ServerModule->HandleRouterMessage(message);
    } catch (...) {
        // Exceptions that a handler lets through end here, such as the one rethrown by
        // DoOpenOrCreateDocument.
        return 6;
    }
}

}  // namespace tarnvell
