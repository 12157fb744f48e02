// The stand-in host: its main window and frames, its router and modules,
// the add-in it loads and the document it asks the add-in to open, and the
// user's input: commands, keys, mouse and answers to message boxes.
#pragma once

#include "host/client/HostModules.h"
#include "platform/winapi/ModalDriver.h"
#include "platform/winapi/WinApi.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

class PcbEditor;
class MainWindow;

struct HostSettings {
    std::string windowsFolder;  // empty: the services' own default
    std::string board;          // the board file, empty for none
    bool trace = false;         // log every router message on standard error
    bool display = false;       // the windows are shown on the display that is open
};

enum class MouseAction { Down, Up, Move };
enum class MouseButton { Left, Right };

struct MouseInput {
    MouseAction action = MouseAction::Move;
    int x = 0;  // in the coordinates of the add-in's document window
    int y = 0;
    MouseButton button = MouseButton::Left;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The user's answer to a modal dialog: the values of its controls, then OK
// (its default button) or Cancel.
struct DialogAnswer {
    std::string where;  // where the answer was given, for messages
    std::string form;   // the dialog's class, any case
    std::vector<std::pair<std::string, std::string>> values;
    bool ok = true;
    std::vector<std::string> snapshots;  // PNG files of the dialog once its values are set
};

enum class SnapshotResult { Written, NoSuchWindow, NotWritten };

class Host {
public:
    explicit Host(const HostSettings& settings);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Makes the windows, loads the router and registers the host's modules;
    // false when the router cannot be loaded.
    bool Start();
    // Loads the add-in; false when it cannot be loaded.
    bool LoadAddIn();
    void UnloadAddIn();

    // Asks the add-in for its document in the frame; false when it opened none.
    bool OpenDocument();
    // Closes the add-in's document, when it opened one.
    void CloseDocument();
    // Asks the add-in whether its document may close, as the host asks
    // before it closes one (its close query may offer the write-back); true
    // when it may or when there is none.
    bool QueryClose();
    // Closes the document once the add-in agrees; false when it refused.
    bool CloseDocumentAsked();
    // Closes the document (once the add-in agrees) and opens the add-in's
    // document on another board; false when the board cannot be read.
    bool OpenBoard(const std::string& path);
    const std::string& BoardFile() const { return settings_.board; }
    win::HMODULE AddInLibrary() const { return addIn_; }

    // On a display: fills the main window and runs the host's message loop
    // until the user quits and the add-in agrees to close.
    void BuildWindow();
    void RunWindow();
    win::LRESULT FrameMessage(win::HWND frame, win::UINT msg, win::WPARAM w, win::LPARAM l);
    // Sends a command with its parameters to the add-in; the add-in's answer
    // (0 run, 6 not run, 6 too when there is no add-in).
    int32_t RunCommand(std::string_view command, std::string_view params);

    // A key pressed and released where the user types: the focused window,
    // else the add-in's document window, else the host's main window.
    void PressKey(int virtualKey);
    // Mouse input over the add-in's document window; false when there is none.
    bool Mouse(const MouseInput& input);
    // The answer of the next message box (IDOK, IDCANCEL, IDYES, IDNO).
    void QueueBoxAnswer(int answer);
    // The answer to the next modal dialog of that class; a dialog that has
    // no answer waiting gets its default button.
    void QueueDialog(DialogAnswer answer);
    // Drives a modal dialog that no answer waits for; without one the
    // dialog gets its default button.
    void SetDialogDriver(std::function<void(win::IUserActions&)> driver) { dialogDriver_ = std::move(driver); }
    // Answers given for dialogs that have not been shown.
    const std::deque<DialogAnswer>& PendingDialogs() const { return dialogAnswers_; }
    // Escape arrives at the nth message poll from now.
    void EscapeAfter(long polls);
    // Escapes asked for whose poll has not come.
    size_t PendingEscapes() const { return escapePolls_.size(); }
    // Dispatches the window messages waiting in the queue, as the host's
    // message loop does between the user's actions.
    void ProcessMessages();

    // Writes a window to a PNG of its size, as the user sees it (painted
    // afresh first): "window" the add-in's document window (the frame until
    // the add-in answers with one), "panel" the add-in's panel, "dialog" the
    // modal dialog open now. The reason goes to error unless it is written.
    SnapshotResult Snapshot(const std::string& file, std::string_view view, std::string& error);
    // The editor whose board the script's "save" writes; none without one.
    void SetEditor(PcbEditor* editor) { editor_ = editor; }
    PcbEditor* Editor() const { return editor_; }
    // While no dialog is open: a picture of the dialog of the last answer
    // given, taken when it is shown, once its values are set; false when no
    // answer waits.
    bool QueueDialogSnapshot(const std::string& file);
    // Whether a dialog's picture could not be written since the last call.
    bool TakeLostSnapshot();

    std::string StatusText(int box) const { return modules_.StatusText(box); }
    // The texts (on one line) of the boxes shown since the last call.
    std::vector<std::string> TakeBoxes();

    win::HWND MainWindow() const { return mainWindow_; }
    win::HWND FrameWindow() const { return frameWindow_; }
    win::HWND PcbFrameWindow() const { return pcbFrameWindow_; }
    win::HWND DocumentWindow() const { return documentWindow_; }
    win::HWND PanelWindow() const { return panelWindow_; }
    HostModules& Modules() { return modules_; }

    // The host's main window takes the keys that are its shortcuts.
    win::LRESULT MainWindowMessage(win::UINT msg, win::WPARAM w, win::LPARAM l);
    int AnswerBox(const win::MessageBoxInfo& box);
    // Acts on an open modal dialog as its waiting answer says.
    void DriveDialog(win::IUserActions& user);
    void Poll(long poll);

private:
    uint32_t AddInModule() const;
    void Deregister();
    void FitDocument();
    // A request with no data to the add-in's document window.
    void SendToDocument(int32_t messageId);
    void ShowCaption();

    HostSettings settings_;
    HostModules modules_;
    PcbEditor* editor_ = nullptr;
    win::HMODULE router_ = 0;
    win::HMODULE addIn_ = 0;
    win::HWND mainWindow_ = 0;
    win::HWND frameWindow_ = 0;     // holds the add-in's document
    win::HWND pcbFrameWindow_ = 0;  // holds the board's document
    win::HWND documentWindow_ = 0;  // the add-in's window in the frame
    win::HWND panelWindow_ = 0;     // the add-in's panel, from its answer
    uint32_t clientModule_ = 0;
    uint32_t pcbModule_ = 0;
    uint32_t spreadModule_ = 0;
    int pendingKey_ = 0;  // the key that the add-in's window passed on
    std::deque<int> boxAnswers_;
    std::deque<DialogAnswer> dialogAnswers_;
    std::function<void(win::IUserActions&)> dialogDriver_;
    bool lostSnapshot_ = false;
    std::vector<std::string> boxes_;
    std::vector<long> escapePolls_;
    std::unique_ptr<host::MainWindow> window_;
};

// The name under which the host lists the add-in's own document.
constexpr const char* AddInDocumentName = "TARNIVEL1";

}  // namespace host
