// The bases of the add-in's forms, which live inside the host's windows:
// dialogs are popups owned by the host's main window in the host's dialog
// font; the toolbox panel is a child of the host's main window; the document
// window is a child of a host frame and shares its mouse and keys with the
// host.
#pragma once

#include "platform/vcl/Forms.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tarnvell {

// The host frame in which the document window now being made lives; the
// server module sets it from the open-or-create message.
extern uint32_t ServerFrameWindow;

// The key protocol with the host's main window, sent and answered at once.
constexpr win::UINT WM_HOSTKEYEXECUTE = win::WM_USER + 101;
constexpr win::UINT WM_HOSTKEYQUERY = win::WM_USER + 102;
constexpr win::UINT WM_HOSTKEYDOWN = win::WM_USER + 103;
constexpr win::UINT WM_HOSTKEYRESET = win::WM_USER + 104;
void HostKeyDown(int key);
// True when the host takes the key (it answers 0).
bool HostKeyQuery();
void HostKeyExecute();
void HostKeyReset();

// Gives the font to the control when it is of a kind that shows text the
// host dresses (form, button, label, group box, check box, memo, radio
// button, edit, combo box, list box), then to every control below a
// windowed one, whatever its kind. Nothing happens without both.
void ApplyDialogFont(vcl::TControl* control, const vcl::TFont* font);

class TServerDialog : public vcl::TForm {
public:
    explicit TServerDialog(vcl::TComponent* owner) : vcl::TForm(owner) {}
    std::string ClassName() const override { return "TServerDialog"; }
    // The host's dialog font handle, 0 when it has none.
    virtual uint32_t GetDialogFont();

protected:
    void CreateParams(vcl::TCreateParams& params) override;
    // Dresses the dialog in the host's font, when the host has one whose
    // description can be read, before the form's own showing.
    void DoShow() override;

private:
    std::unique_ptr<vcl::TFont> dialogFont_;  // made once, kept for later showings
};

// The base of every dialog of the add-in.
class TMyForm : public TServerDialog {
public:
    explicit TMyForm(vcl::TComponent* owner) : TServerDialog(owner) {}
    std::string ClassName() const override { return "TMyForm"; }
};

// Forms that share their mouse with the host: input that lands on the form
// itself (not on one of its controls) goes on to the parent window.
class TAbstractServerForm : public vcl::TForm {
public:
    explicit TAbstractServerForm(vcl::TComponent* owner) : vcl::TForm(owner) {}
    std::string ClassName() const override { return "TAbstractServerForm"; }
    // Posts the message, unchanged, to the parent window when there is one.
    void ForwardToParent(const vcl::TMessage& m);

protected:
    void WMLButtonDown(vcl::TMessage& m) override;  // to the parent only
    void WMLButtonUp(vcl::TMessage& m) override;
    void WMLButtonDblClk(vcl::TMessage& m) override;
    void WMRButtonDown(vcl::TMessage& m) override;
    void WMRButtonUp(vcl::TMessage& m) override;
    void WMRButtonDblClk(vcl::TMessage& m) override;
    void WMMouseMove(vcl::TMessage& m) override;
    void WMMouseActivate(vcl::TMessage& m) override;
    void WMEraseBkgnd(vcl::TMessage& m) override;
};

// The base of the toolbox panel, out of sight until the host places it.
class TServerPanel : public TAbstractServerForm {
public:
    explicit TServerPanel(vcl::TComponent* owner) : TAbstractServerForm(owner) {}
    std::string ClassName() const override { return "TServerPanel"; }

protected:
    void Loaded() override;
    void CreateParams(vcl::TCreateParams& params) override;
};

class TWindowBusy;

// The document window and the hooks through which the server module
// drives it.
class TServerWindow : public TAbstractServerForm {
public:
    explicit TServerWindow(vcl::TComponent* owner);
    ~TServerWindow() override;
    std::string ClassName() const override { return "TServerWindow"; }

    std::string DocumentName;  // the host's last name for the window's frame
    uint32_t FrameWindow = 0;
    int32_t DocumentLevel = 0;
    bool Modified = false;

    // Asks the host for the name of the document of FrameWindow and keeps it.
    std::string GetDocumentName();

    virtual void AttachPanel() {}
    virtual bool PerformSave(const std::string& fileName);
    virtual bool PerformLoad() { return true; }
    virtual bool PerformAutoZoom() { return true; }
    virtual uint32_t GetPanelHandle() { return 0; }
    virtual int32_t GetChildWindowCount() { return 0; }
    virtual std::string GetChildWindowName(int32_t index);
    // The last step of opening a document; here the form's resize handling.
    virtual void InitDocument();
    // A character typed in the window that the host did not take.
    virtual void KeyPressed(char c) { (void)c; }
    virtual bool EnableMenuItems(bool flag);
    // Invalidates the whole window without erasing it.
    virtual void InvalidateView();

    // While a handler of the window runs (a command, the document's
    // initialisation) the window is busy: commands that arrive meanwhile
    // are refused, and a close only takes effect once the outermost
    // handler of every window has returned, since all share one model.
    int BusyCount() const { return busy_; }
    bool Busy() const { return busy_ > 0; }
    bool FreePending() const { return freePending_; }
    // Frees the window now, or when no window is busy any more.
    void FreeWhenIdle();

protected:
    void Loaded() override;
    void CreateParams(vcl::TCreateParams& params) override;
    void WMEraseBkgnd(vcl::TMessage& m) override;
    // The document window has no dialog keys: every key is the host's first.
    void CNKeyDown(vcl::TMessage& m) override { m.Result = 0; }
    void WMKeyDown(vcl::TMessage& m) override;
    void WMSysKeyDown(vcl::TMessage& m) override;
    void WMKeyUp(vcl::TMessage& m) override;
    void WMSysChar(vcl::TMessage& m) override;

private:
    friend class TWindowBusy;
    int busy_ = 0;
    bool freePending_ = false;
};

// True while a handler of any document window runs. The windows share the
// model: meanwhile no document is opened, closed or imported.
bool AnyWindowBusy();

// Marks a window busy for the guard's lifetime; when the last guard of any
// window ends, the windows closed meanwhile are freed.
class TWindowBusy {
public:
    explicit TWindowBusy(TServerWindow* window);
    ~TWindowBusy();
    TWindowBusy(const TWindowBusy&) = delete;
    TWindowBusy& operator=(const TWindowBusy&) = delete;

private:
    TServerWindow* window_;
};

}  // namespace tarnvell
