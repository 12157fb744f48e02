// The one object of the add-in that the router knows: it registers the
// module, receives every message through one callback, dispatches it by
// message ID to one of its operations and answers in the same record. It
// makes the document windows in the frames that the host names and owns
// them.
//
// Result codes of the handlers: 0 done, 3 the record cannot be locked, 4
// refused by the filter, 6 not handled or failed.
#pragma once

#include "platform/winapi/WinApi.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnvell {

class TLockedMessage;
class TServerWindow;

class TServerModule {
public:
    TServerModule() = default;
    // Deregisters, frees the windows, the bitmaps and the icons.
    virtual ~TServerModule();
    TServerModule(const TServerModule&) = delete;
    TServerModule& operator=(const TServerModule&) = delete;

    // The construction: finds or loads and binds the router, registers the
    // module, loads the bitmaps and runs AfterCreate. Apart from the
    // constructor so that the derived class's operations take part.
    void Start();

    virtual std::string GetModuleName() const { return "UnNamedModule"; }
    virtual void SaveToIniFile(const std::string& fileName) { (void)fileName; }
    virtual void LoadFromIniFile(const std::string& fileName) { (void)fileName; }
    // The last step of the construction.
    virtual void AfterCreate() {}
    virtual std::string GetWindowKindForFile(const std::string& fileName);
    // A new document window of that kind (upper-cased and trimmed), nil for
    // a kind the module does not make.
    virtual TServerWindow* CreateDocumentWindow(const std::string& kind);
    virtual void GetDocumentBitmaps(const std::string& kind, int32_t& standard, int32_t& topLevel,
                                    int32_t& mainInstance, int32_t& documentIcon);
    // True refuses the message (4).
    virtual bool FilterMessage(uint32_t message);

    // The message handlers; each takes the message's block and answers the
    // result code.
    virtual int32_t DoActivateWindow(uint32_t message);
    virtual int32_t DoReturnDocumentName(uint32_t message);
    virtual int32_t DoGetActiveWindow(uint32_t message);
    virtual int32_t DoGetPaletteHandle(uint32_t message);
    virtual int32_t DoGetDialogFontHandle(uint32_t message);
    virtual int32_t DoGetActiveWindowEditor(uint32_t message);
    virtual int32_t DoGetWindowKind(uint32_t message);
    virtual int32_t DoSetDocumentName(uint32_t message);
    virtual int32_t DoReturnDocumentCount(uint32_t message);
    virtual int32_t DoReturnDocumentDetails(uint32_t message);
    virtual int32_t DoProcessForHotkey(uint32_t message);
    virtual int32_t DoCreateNewFrameWindowForEditor(uint32_t message);
    virtual int32_t DoRebuildProjectHierarchy(uint32_t message);
    virtual int32_t DoReturnRequestedSyntaxName(uint32_t message);
    virtual int32_t DoProcessLaunchedByClickAndHold(uint32_t message);
    virtual int32_t DoResetProcessLaunchedByClickAndHoldFlag(uint32_t message);
    virtual int32_t DoUpDateForNetworkChange(uint32_t message);
    virtual int32_t DoSetCommandState(uint32_t message);
    virtual int32_t DoRunHelpTopic(uint32_t message);
    virtual int32_t DoRunHelpWithCurrentTopic(uint32_t message);
    virtual int32_t DoSetHelpTopic(uint32_t message);
    virtual int32_t DoResetHelpTopic(uint32_t message);
    virtual int32_t DoDialogStart(uint32_t message);
    virtual int32_t DoDialogStop(uint32_t message);
    virtual int32_t DoReturnChildWindowCount(uint32_t message);
    virtual int32_t DoReturnChildWindowName(uint32_t message);
    virtual int32_t DoAdjustForChangedFrame(uint32_t message);
    virtual int32_t DoOpenOrCreateDocument(uint32_t message);
    virtual int32_t DoCloseDocument(uint32_t message);
    virtual int32_t DoClosePanel(uint32_t message);
    virtual int32_t DoReturnWindowKindForFile(uint32_t message);
    virtual int32_t DoPerformAutoZoom(uint32_t message);
    virtual int32_t DoPerformLoad(uint32_t message);
    virtual int32_t DoPerformSave(uint32_t message);
    virtual int32_t DoReturnChangedStatus(uint32_t message);
    virtual int32_t DoEnableOrDisableMenuItems(uint32_t message);
    virtual int32_t DoSaveToIniFile(uint32_t message);
    virtual int32_t DoLoadFromIniFile(uint32_t message);
    virtual int32_t DoReturnCanClose(uint32_t message);
    virtual int32_t DoRestoreServer(uint32_t message);
    virtual int32_t DoEmergencyShutDown(uint32_t message);
    // The window with that handle answers its close query; true when there
    // is no such window, false while a handler of the window runs.
    virtual bool CanCloseWindow(uint32_t windowHandle);

    // Runs a command on the window it is meant for: 0 run, 6 not run.
    int32_t ExecuteCommandMessage(uint32_t message);

    // The filter, then the handler of the message's ID; an ID that has no
    // handler answers 0 and does nothing.
    virtual int32_t HandleRouterMessage(uint32_t message);

    uint32_t NewMessage() const;
    int32_t SendRequest(int32_t id, uint32_t module, uint32_t window, std::string_view text, int32_t number) const;
    std::string SendRequestText(int32_t id, uint32_t module, uint32_t window, std::string_view text,
                                int32_t number) const;
    // The same request for answers of more fields: read sees the answered
    // record and the receiver's result. False, and read is not called, when
    // no message could be made or locked.
    using TAnswerReader = std::function<void(TLockedMessage& answer, int32_t result)>;
    bool SendRequestRecord(int32_t id, uint32_t module, uint32_t window, std::string_view text, int32_t number,
                           const TAnswerReader& read) const;

    // The first of Windows whose existing window handle is that one; nil for
    // none. No handle is made by the lookup.
    virtual TServerWindow* FindWindowByHandle(uint32_t handle) const;
    // Keeps the level of a window's document in the host's project hierarchy.
    virtual void SetWindowDocumentLevel(TServerWindow* window, int32_t level);
    // The first window whose frame's document name, as the host gives it now,
    // matches the name (SameDocumentName in that mode); nil for none.
    TServerWindow* FindWindowByDocumentName(std::string_view name, int mode);
    // The same, comparing file-name parts only.
    TServerWindow* FindWindowByFileName(std::string_view name);

    uint32_t ModuleHandle = 0;
    // The document windows that this module made, in their order; owned.
    std::vector<TServerWindow*> Windows;
    uint32_t StandardBitmap = 0;
    uint32_t TopLevelBitmap = 0;
    uint32_t MainInstanceBitmap = 0;
    uint32_t DocumentIcon = 0;
    uint32_t ModuleIcon = 0;
    // The last choice of target for a command; nothing sets it.
    TServerWindow* MainWindow = nullptr;

protected:
    void RegisterWithRouter();
    void DeRegisterFromRouter();
    // The destruction's steps, once; a derived module's destructor runs them
    // before it frees what its windows may use.
    void ShutDown();
    // Hides the window, takes it from its parent and out of Windows, and
    // frees it: at once, or when its outermost handler returns.
    void CloseWindow(TServerWindow* window);
    // Keeps a bitmap or icon handed to the host alive until the module goes.
    void KeepBitmap(uint32_t bitmap);
    void KeepIcon(uint32_t icon);

private:
    bool started_ = false;
    std::vector<uint32_t> keptBitmaps_;
    std::vector<uint32_t> keptIcons_;
};

extern TServerModule* ServerModule;

// The instance handle of the module that holds the add-in's code.
win::HINSTANCE LibraryInstance();

// The function registered with the router: 6 while there is no module or no
// command table; no exception leaves it.
int32_t RouterCallback(uint32_t message);

}  // namespace tarnvell
