/*
 * Fits the add-in's forms into the host: CreateParams picks parent and style, Loaded overrides the
 * designed look, and the message handlers pass mouse and keys on. A key is announced with
 * HostKeyDown, HostKeyQuery tells whether the host takes it, and only then do HostKeyExecute and
 * HostKeyReset follow. The count WindowsBusy, kept by TWindowBusy, decides when FreeWhenIdle may
 * delete a document window: at once when it is 0, otherwise when the last guard ends.
 * ServerFrameWindow must be set before a document window makes its handle.
 */
#include "addin/framework/ServerForms.h"

#include "addin/framework/HostRequests.h"
#include "addin/framework/RouterInterface.h"
#include "addin/framework/TextUtils.h"
#include "platform/vcl/StdCtrls.h"

#include <algorithm>
#include <vector>

namespace tarnvell {

uint32_t ServerFrameWindow = 0;

namespace {

win::LRESULT SendToHostMainWindow(win::UINT msg, win::WPARAM w) {
    return win::SendMessage(Router_GetClientMainWindowHandle(), msg, w, 0);
}

bool TakesDialogFont(vcl::TControl* c) {
    return dynamic_cast<vcl::TForm*>(c) || dynamic_cast<vcl::TButton*>(c) || dynamic_cast<vcl::TLabel*>(c) ||
           dynamic_cast<vcl::TGroupBox*>(c) || dynamic_cast<vcl::TCheckBox*>(c) || dynamic_cast<vcl::TMemo*>(c) ||
           dynamic_cast<vcl::TRadioButton*>(c) || dynamic_cast<vcl::TEdit*>(c) || dynamic_cast<vcl::TComboBox*>(c) ||
           dynamic_cast<vcl::TListBox*>(c);
}

}  // namespace

void HostKeyDown(int key) { SendToHostMainWindow(WM_HOSTKEYDOWN, static_cast<win::WPARAM>(key)); }

bool HostKeyQuery() { return SendToHostMainWindow(WM_HOSTKEYQUERY, 0) == 0; }

void HostKeyExecute() { SendToHostMainWindow(WM_HOSTKEYEXECUTE, 0); }

void HostKeyReset() { SendToHostMainWindow(WM_HOSTKEYRESET, 0); }

void ApplyDialogFont(vcl::TControl* control, const vcl::TFont* font) {
    if (!control || !font) return;
    if (TakesDialogFont(control)) control->Font().Assign(*font);
    if (auto* w = dynamic_cast<vcl::TWinControl*>(control))
        for (int i = 0; i < w->ControlCount(); ++i) ApplyDialogFont(w->Controls(i), font);
}

// ---------------------------------------------------------------- TServerDialog

uint32_t TServerDialog::GetDialogFont() { return tarnvell::GetDialogFont(); }

void TServerDialog::CreateParams(vcl::TCreateParams& p) {
    vcl::TForm::CreateParams(p);
    p.Style = win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU | win::WS_THICKFRAME | win::DS_MODALFRAME;
    // For a popup this is the owner, not a parent: Windows keeps the dialog in front of it.
    p.WndParent = Router_GetClientMainWindowHandle();
}

void TServerDialog::DoShow() {
    // Asked again at each showing, so a font that the host has changed since is picked up. The
    // call goes to the virtual member, so an override counts.
    uint32_t handle = GetDialogFont();
    vcl::TFont description;
    if (handle != 0 && vcl::ReadFontHandle(handle, description)) {
        if (!dialogFont_) dialogFont_ = std::make_unique<vcl::TFont>();
        dialogFont_->Assign(description);
        ApplyDialogFont(this, dialogFont_.get());
    }
    vcl::TForm::DoShow();
}

// ---------------------------------------------------------------- TAbstractServerForm

void TAbstractServerForm::ForwardToParent(const vcl::TMessage& m) {
    if (!HandleAllocated()) return;
    // Posted, so the parent handles it after this handler has returned. Mouse coordinates in
    // LParam stay relative to this form.
    if (win::HWND parent = win::GetParent(Handle())) win::PostMessage(parent, m.Msg, m.WParam, m.LParam);
}

// Unlike the other button handlers this one leaves the base out, so the form does none of its own
// work for a left press.
void TAbstractServerForm::WMLButtonDown(vcl::TMessage& m) { ForwardToParent(m); }

void TAbstractServerForm::WMLButtonUp(vcl::TMessage& m) {
    vcl::TForm::WMLButtonUp(m);
    ForwardToParent(m);
}

void TAbstractServerForm::WMLButtonDblClk(vcl::TMessage& m) {
    vcl::TForm::WMLButtonDblClk(m);
    ForwardToParent(m);
}

void TAbstractServerForm::WMRButtonDown(vcl::TMessage& m) {
    vcl::TForm::WMRButtonDown(m);
    ForwardToParent(m);
}

void TAbstractServerForm::WMRButtonUp(vcl::TMessage& m) {
    vcl::TForm::WMRButtonUp(m);
    ForwardToParent(m);
}

void TAbstractServerForm::WMRButtonDblClk(vcl::TMessage& m) {
    vcl::TForm::WMRButtonDblClk(m);
    ForwardToParent(m);
}

void TAbstractServerForm::WMMouseMove(vcl::TMessage& m) {
    vcl::TForm::WMMouseMove(m);
    ForwardToParent(m);
}

void TAbstractServerForm::WMMouseActivate(vcl::TMessage& m) {
    if (win::GetFocus() != Handle()) win::SetFocus(win::GetParent(Handle()));
    vcl::TForm::WMMouseActivate(m);
}

void TAbstractServerForm::WMEraseBkgnd(vcl::TMessage& m) {
    vcl::TCanvas canvas;
    canvas.SetHandle(static_cast<uint32_t>(m.WParam));
    // The areas of visible children are cut out of the fill, so they are not painted over and do
    // not flicker.
    for (int i = 0; i < ControlCount(); ++i)
        if (vcl::TControl* c = Controls(i); c->Visible()) canvas.ExcludeClipRect(c->BoundsRect());
    canvas.Brush().Assign(Brush());
    canvas.FillRect(ClientRect());
    m.Result = 1;
}

// ---------------------------------------------------------------- TServerPanel

void TServerPanel::Loaded() {
    TAbstractServerForm::Loaded();
    SetVisible(false);
    Position = vcl::poDefault;
    BorderIcons = {};
    BorderStyle = vcl::bsNone;
    SetBounds(0, 0, Width(), Height());
}

void TServerPanel::CreateParams(vcl::TCreateParams& p) {
    TAbstractServerForm::CreateParams(p);
    p.WndParent = Router_GetClientMainWindowHandle();
    // Made without WS_VISIBLE and, with the X below, 5000 pixels to the left of the parent's
    // client area.
    p.Style = win::WS_CHILD | win::WS_CLIPSIBLINGS;
    p.X = -5000;
    p.Y = 0;
    p.WinClassName = "EditorPanelForm";
}

// ---------------------------------------------------------------- TServerWindow

TServerWindow::TServerWindow(vcl::TComponent* owner) : TAbstractServerForm(owner) {
    ControlStyle.Exclude(vcl::csCaptureMouse);
}

void TServerWindow::Loaded() {
    TAbstractServerForm::Loaded();
    SetVisible(false);
    Position = vcl::poDefault;
    BorderIcons = {};
    BorderStyle = vcl::bsSingle;
    // Makes the handle now, while ServerFrameWindow still names this window's frame; made later,
    // it could land in the frame of another document.
    HandleNeeded();
    SetBounds(0, 0, Width(), Height());
}

void TServerWindow::CreateParams(vcl::TCreateParams& p) {
    TAbstractServerForm::CreateParams(p);
    p.WndParent = ServerFrameWindow;
    p.Style = win::WS_CHILD | win::WS_VISIBLE | win::WS_HSCROLL | win::WS_VSCROLL;
    // With no class brush, and WM_ERASEBKGND answered with 1 below, nothing clears the window
    // before it paints, so painting has to cover all of it.
    p.WindowClass.hbrBackground = 0;
    // Without CS_DBLCLKS the second of two quick presses arrives as an ordinary button-down.
    p.WindowClass.style &= ~static_cast<win::UINT>(win::CS_DBLCLKS);
    p.X = 0;
    p.Y = 0;
    p.WinClassName = "ServerWindowForm";
}

std::string TServerWindow::GetDocumentName() {
    DocumentName = ShortText(tarnvell::GetDocumentName(FrameWindow));
    return DocumentName;
}

bool TServerWindow::PerformSave(const std::string&) { return false; }

std::string TServerWindow::GetChildWindowName(int32_t) { return {}; }

void TServerWindow::InitDocument() { Resize(); }

bool TServerWindow::EnableMenuItems(bool) { return true; }

void TServerWindow::InvalidateView() {
    if (HandleAllocated()) win::InvalidateRect(Handle(), nullptr, win::FALSE);
}

void TServerWindow::WMEraseBkgnd(vcl::TMessage& m) { m.Result = 1; }

void TServerWindow::WMKeyDown(vcl::TMessage& m) {
    int key = static_cast<int>(m.WParam);
    // A modifier pressed alone is not announced to the host as a key.
    if (key == win::VK_SHIFT || key == win::VK_CONTROL || key == win::VK_MENU) return;
    HostKeyDown(key);
    if (HostKeyQuery()) {
        HostKeyExecute();
        HostKeyReset();
        return;
    }
    if (CtrlKeyDown()) return;
    win::BYTE state[256];
    win::GetKeyboardState(state);
    win::WORD ch = 0;
    // Bits 16 to 23 of LParam hold the scan code: 0x001E0001 gives 0x1E.
    auto scan = static_cast<win::UINT>((static_cast<uint32_t>(m.LParam) >> 16) & 0xFF);
    // ToAscii returns 1 for a single character; dead keys and keys without a character give other
    // results. Codes below 32, such as Enter with 13, are dropped.
    if (win::ToAscii(static_cast<win::UINT>(key), scan, state, &ch, 0) == 1 && (ch & 0xFF) >= 32)
        KeyPressed(static_cast<char>(ch & 0xFF));
}

void TServerWindow::WMSysKeyDown(vcl::TMessage& m) {
    HostKeyDown(static_cast<int>(m.WParam));
    if (HostKeyQuery()) {
        HostKeyExecute();
        HostKeyReset();
    }
    // The base runs even when the host took the key, unlike in WMKeyDown.
    TAbstractServerForm::WMSysKeyDown(m);
}

void TServerWindow::WMKeyUp(vcl::TMessage& m) { ForwardToParent(m); }

void TServerWindow::WMSysChar(vcl::TMessage& m) {
    // 8 is Backspace: together with Alt it ends here and the parent does not see it.
    if (m.WParam != 8) ForwardToParent(m);
}

namespace {

// Windows of any document run on the one model: while a handler of any of
// them runs, no window is freed.
int WindowsBusy = 0;
std::vector<TServerWindow*>& PendingFrees() {
    static std::vector<TServerWindow*> pending;
    return pending;
}

}  // namespace

bool AnyWindowBusy() { return WindowsBusy > 0; }

TServerWindow::~TServerWindow() {
    auto& pending = PendingFrees();
    // A window deleted by another route while it waits must leave the queue, or the last guard
    // would delete it again.
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

void TServerWindow::FreeWhenIdle() {
    if (WindowsBusy > 0) {
        // A second request while the window waits must not queue it twice, since each entry is
        // deleted once.
        if (!freePending_) PendingFrees().push_back(this);
        freePending_ = true;
        return;
    }
    delete this;
}

TWindowBusy::TWindowBusy(TServerWindow* window) : window_(window) {
    if (!window_) return;
    ++window_->busy_;
    ++WindowsBusy;
}

TWindowBusy::~TWindowBusy() {
    if (!window_) return;
    --window_->busy_;
    // Guards nest, also across windows: if a handler of one window enters another, the count goes
    // 1, 2, 1, 0 and the waiting windows go at 0.
    if (--WindowsBusy > 0) return;
    std::vector<TServerWindow*> pending;
    // Taken into a local list first, because each destructor erases from PendingFrees and would
    // upset a loop over it.
    pending.swap(PendingFrees());
    for (TServerWindow* w : pending) delete w;
}

}  // namespace tarnvell
