/*
 * Carries forms through their life, from construction and showing to closing and release, and
 * pumps the module's messages. Showing a form activates it, which deactivates the form before it
 * and places the focus; the screen object holds the list of forms and the active one that these
 * steps share. A modal form takes its own path: it ends by its modal result, which the close query
 * and OnClose can withdraw. Freeing by Release goes through the message queue, so it waits until
 * messages are dispatched.
 */
#include "platform/vcl/Forms.h"

#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UserActions.h"
#include "platform/winapi/ModalDriver.h"

#include <algorithm>

namespace vcl {

namespace {

constexpr win::DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr win::DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr win::DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr win::DWORD WS_EX_TOPMOST = 0x00000008;

// Made before, and freed after, every other object of the module with a
// static lifetime, so that the module's start-up and unload hooks can use
// them.
[[gnu::init_priority(200)]] TScreen screenObject;
// Declared after the screen, so it is destroyed before it: the forms the application owns are
// freed then, and their destructors still use the screen's list.
[[gnu::init_priority(200)]] TApplication applicationObject;

}  // namespace

TScreen* const Screen = &screenObject;
TApplication* const Application = &applicationObject;

bool TScreen::Contains(const TForm* form) const {
    return std::find(forms_.begin(), forms_.end(), form) != forms_.end();
}

// ---------------------------------------------------------------- TForm

TForm::TForm(TComponent* owner) : TWinControl(owner), canvas_(std::make_unique<TControlCanvas>(this)) {
    ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // Calls the base version directly, since the form's own SetVisible would deactivate and fire
    // OnHide on a form still being built.
    TControl::SetVisible(false);
    SetBounds(0, 0, 320, 240);
    SetColor(clBtnFace);
    Screen->forms_.push_back(this);
}

TForm::~TForm() {
    // The host's access is withdrawn first, so that it cannot act on a form half taken down.
    // BeginDestroy comes before the children go, because SetFocusedControl ignores focus changes
    // on a form being destroyed. The form leaves the screen's list only after its components are
    // gone.
    win::Stub_WithdrawUserActions(userActions_.get());
    BeginDestroy();
    if (Screen->activeForm_ == this) Screen->activeForm_ = nullptr;
    activeControl_ = nullptr;
    focused_ = nullptr;
    DestroyComponents();
    auto& forms = Screen->forms_;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

void TForm::HandleCreated() {
    TWinControl::HandleCreated();
    // The window may be destroyed and made again; the actions object is created once and offered
    // anew with each handle.
    if (!userActions_) userActions_ = std::make_unique<TUserActions>(*this);
    win::Stub_OfferUserActions(Handle(), userActions_.get());
}

void TForm::DestroyWnd() {
    // Must come before the window is destroyed, so that the actions are not on offer for a handle
    // that no longer exists.
    win::Stub_WithdrawUserActions(userActions_.get());
    TWinControl::DestroyWnd();
}

void TForm::AfterConstruction() {
    if (constructed_) return;
    // Set before the hooks run, so that a call from within Loaded or OnCreate does not complete
    // the form a second time.
    constructed_ = true;
    Loaded();
    DoCreate();
}

void TForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}

void TForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TForm::DoHide() {
    if (OnHide) OnHide(this);
}

void TForm::Activate() {
    if (OnActivate) OnActivate(this);
}

void TForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

void TForm::DoClose(TCloseAction& action) {
    if (OnClose) OnClose(this, action);
}

void TForm::Paint() {
    if (OnPaint) OnPaint(this);
}

void TForm::PaintWindow(uint32_t dc) {
    canvas_->PaintWith(dc, Font(), Brush(), [this] { Paint(); });
}

void TForm::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    // A form with neither a parent control nor a parent window stands on its own and sheds the
    // child style bits. A hosted form keeps them, and SetVisible later tells the two apart by
    // WS_CHILD.
    bool topLevel = !Parent() && ParentWindow() == 0;
    if (topLevel) {
        p.WndParent = 0;
        p.Style &= ~(win::WS_CHILD | win::WS_GROUP | win::WS_TABSTOP);
    }
    p.WindowClass.style = win::CS_DBLCLKS;
    switch (BorderStyle) {
        case bsNone:
            if (topLevel) p.Style |= win::WS_POPUP;
            break;
        case bsSingle:
        case bsToolWindow: p.Style |= win::WS_CAPTION | win::WS_BORDER; break;
        case bsSizeable:
        case bsSizeToolWin: p.Style |= win::WS_CAPTION | win::WS_THICKFRAME; break;
        case bsDialog:
            p.Style |= win::WS_POPUP | win::WS_CAPTION;
            p.ExStyle |= WS_EX_DLGMODALFRAME;
            break;
    }
    if (BorderStyle != bsNone) {
        if (BorderIcons.Contains(biSystemMenu)) p.Style |= win::WS_SYSMENU;
        // Only these two styles get the minimize and maximize boxes. With the default icons a
        // bsDialog form has a system menu but neither box.
        if (BorderStyle == bsSingle || BorderStyle == bsSizeable) {
            if (BorderIcons.Contains(biMinimize)) p.Style |= WS_MINIMIZEBOX;
            if (BorderIcons.Contains(biMaximize)) p.Style |= WS_MAXIMIZEBOX;
        }
    }
    if (FormStyle == fsStayOnTop) p.ExStyle |= WS_EX_TOPMOST;
}

void TForm::PlaceOnScreen() {
    if (Position != poScreenCenter || Parent()) return;
    // On the screen of 1024 by 768, a form of 320 by 240 is placed at 352, 264. Other positions
    // leave the bounds alone.
    SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
}

void TForm::SetVisible(bool v) {
    if (v == Visible()) {
        TWinControl::SetVisible(v);
        return;
    }
    if (v) {
        PlaceOnScreen();
        TControl::SetVisible(true);
        // OnShow runs with Visible already true but before the window is shown, so changes it
        // makes are in place when the form appears.
        DoShow();
        if (!Visible()) return;  // hidden again by its OnShow
        HandleNeeded();
        win::ShowWindow(Handle(), win::SW_SHOW);
        // Shown, a window of its own becomes the active one; a child form
        // (a document window, a panel) lies in its host's window instead.
        bool child = (win::GetWindowLongPtr(Handle(), win::GWL_STYLE) & win::WS_CHILD) != 0;
        // A modal form is left out because ShowModal activates it itself, right after showing it.
        if (!child && !modal_) SetActive(true);
    } else {
        // Deactivated before it is hidden, so OnDeactivate comes before OnHide.
        SetActive(false);
        TControl::SetVisible(false);
        if (HandleAllocated()) win::ShowWindow(Handle(), win::SW_HIDE);
        DoHide();
    }
}

void TForm::SetActive(bool active) {
    if (active_ == active) return;
    if (active) {
        // The previous form gives way first, so its OnDeactivate runs before this form's
        // OnActivate and the screen has one active form at most.
        if (TForm* previous = Screen->activeForm_; previous && previous != this) previous->SetActive(false);
        active_ = true;
        Screen->activeForm_ = this;
        if (Showing()) {
            // The control last active is kept if it can still take the focus. Otherwise the first
            // tab stop in tab order is chosen, and failing that the form's own window gets the
            // focus.
            if (!activeControl_ || !activeControl_->CanFocus()) {
                activeControl_ = nullptr;
                std::vector<TWinControl*> order;
                GetTabOrderList(order);
                for (TWinControl* c : order)
                    if (c->TabStop && c->CanFocus()) {
                        activeControl_ = c;
                        break;
                    }
            }
            win::SetFocus(activeControl_ ? activeControl_->Handle() : Handle());
        }
        Activate();
    } else {
        active_ = false;
        if (Screen->activeForm_ == this) Screen->activeForm_ = nullptr;
        Deactivate();
    }
}

void TForm::SetActiveControl(TWinControl* control) {
    // Null is allowed and clears the choice. On a form that is not active, the control is only
    // remembered; it gets the focus when the form is activated.
    if (control && (!ContainsControl(control) || !control->CanFocus()))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    activeControl_ = control;
    if (control && active_ && Showing()) win::SetFocus(control->Handle());
}

void TForm::SetFocus() {
    if (!Showing() || !Enabled()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    win::SetFocus(Handle());
}

void TForm::FocusControl(TWinControl* control) {
    if (!control->CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    // Unlike SetActiveControl, this moves the focus even when the form is not the active one.
    activeControl_ = control;
    if (!Showing() || !Enabled()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    win::SetFocus(control->Handle());
}

void TForm::SetFocusedControl(TWinControl* control) {
    if (focused_ == control || Destroying()) return;
    TWinControl* old = focused_;
    // Recorded before the exit handler runs, because that handler may move the focus again. In
    // that case focused_ no longer equals control, and the outdated enter event is dropped.
    focused_ = control;
    // Focus on the form itself does not replace the active control, so WMSetFocus can still hand
    // the focus back to it.
    if (control && control != this) activeControl_ = control;
    if (old && old != this && ContainsControl(old)) old->DoExit();
    if (control && control != this && focused_ == control) control->DoEnter();
}

void TForm::ControlRemoved(TControl* control) {
    // A container takes its children with it: removing a panel that holds the focused edit must
    // clear both pointers too, or they would outlive the control.
    auto within = [&](TWinControl* c) {
        if (!c) return false;
        if (c == control) return true;
        auto* w = dynamic_cast<TWinControl*>(control);
        return w && w->ContainsControl(c);
    };
    if (within(activeControl_)) activeControl_ = nullptr;
    if (within(focused_)) focused_ = nullptr;
}

void TForm::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
    std::vector<TWinControl*> order;
    GetTabOrderList(order);
    int n = static_cast<int>(order.size());
    if (n == 0) return;
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (order[static_cast<size_t>(i)] == current) start = i;
    // When current is null or not in the list, the walk starts just outside it, so the first step
    // lands on the first control going forward or on the last going back.
    if (start < 0) start = forward ? -1 : n;
    for (int step = 1; step <= n; ++step) {
        // Adding n before the second remainder keeps the index from going negative: with 4
        // controls, one step back from 0 gives -1, then 3. Coming round to current ends the search
        // and leaves the focus where it is.
        int i = ((start + (forward ? step : -step)) % n + n) % n;
        TWinControl* c = order[static_cast<size_t>(i)];
        if (c == current) break;
        if ((!checkTabStop || c->TabStop) && c->CanFocus()) {
            c->SetFocus();
            return;
        }
    }
}

bool TForm::DialogKey(int vk, TShiftState shift) {
    if (!shift.Contains(ssAlt)) {
        if (vk == win::VK_TAB && !shift.Contains(ssCtrl)) {
            SelectNext(focused_ && focused_ != this ? focused_ : activeControl_, !shift.Contains(ssShift), true);
            // Tab counts as handled even when no other control could take the focus.
            return true;
        }
        // The four arrow codes are consecutive: left, up, right, down. Arrows may also land on
        // controls that are no tab stops, which Tab skips.
        if (vk >= win::VK_LEFT && vk <= win::VK_DOWN) {
            TWinControl* current = focused_ && focused_ != this ? focused_ : activeControl_;
            if (current) {
                SelectNext(current, vk == win::VK_RIGHT || vk == win::VK_DOWN, false);
                return true;
            }
        }
    }
    return TWinControl::DialogKey(vk, shift);
}

void TForm::Close() {
    // A modal form only records the result here; its close query and OnClose belong to CloseModal.
    if (modal_) {
        ModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    switch (action) {
        case caHide:
        case caMinimize: Hide(); break;
        // Freed by a posted message, since the caller may be one of the form's own handlers.
        case caFree: Release(); break;
        case caNone: break;
    }
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::CloseModal() {
    // Starts as caNone so that a refused close query and an OnClose that answers caNone end alike:
    // the result is cleared and the dialog goes on. caFree is only noted, because ShowModal still
    // uses the form after this.
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    if (action == caNone)
        ModalResult = mrNone;
    else if (action == caFree)
        freeAfterModal_ = true;
}

// No message loop of its own: the modal driver acts as a user would; with none the default button closes it.
int TForm::ShowModal() {
    // The form must be hidden, enabled and not already running as a dialog.
    if (Visible() || !Enabled() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
    SetCaptureControl(nullptr);
    win::ReleaseCapture();
    TForm* previous = Screen->activeForm_;
    // Kept apart from the previous form, as the focus may lie in a window that belongs to no form.
    const win::HWND focusBefore = win::GetFocus();
    // Set before Show, because SetVisible, Close and ModalEnded all behave differently for a modal
    // form.
    modal_ = true;
    freeAfterModal_ = false;
    // Cleared before the form's events run, so that a dialog which closes
    // itself while it shows or activates does close.
    ModalResult = mrNone;
    int result = mrCancel;
    try {
        Show();
        SetActive(true);
        if (ModalEnded()) CloseModal();
        TUserActions user(*this);
        // Each stage runs only if no result stands after the one before: the driver, then the
        // default button, then a cancel that can still be refused, and finally a forced mrCancel.
        // The test is repeated because CloseModal may have cleared the result.
        if (!ModalEnded()) win::Stub_RunModalHook(Handle(), user);
        if (!ModalEnded()) user.ClickDefaultButton();
        if (!ModalEnded()) {
            // As the window's close box would end it.
            ModalResult = mrCancel;
            CloseModal();
        }
        // A dialog that refuses every close still ends: nothing else can
        // end it.
        if (!ModalEnded()) ModalResult = mrCancel;
        // Read before the form is deactivated and hidden, so that handlers run by those steps
        // cannot change what is returned.
        result = ModalResult;
        SetActive(false);
        Hide();
    } catch (...) {
        // After an exception the form is no longer modal, active or visible, so it can be shown
        // again; the exception then goes on to the caller.
        modal_ = false;
        SetActive(false);
        if (Visible()) Hide();
        throw;
    }
    modal_ = false;
    // The earlier form may have been freed while the dialog ran. Contains compares addresses only,
    // so it must be asked before the pointer is used.
    if (previous && previous != this && Screen->Contains(previous) && previous->Showing()) previous->SetActive(true);
    // Keys go where they went before the dialog, as the system gives the
    // focus back when a dialog closes, and never to a hidden dialog.
    const win::HWND focus = win::GetFocus();
    if (focus == Handle() || win::IsChild(Handle(), focus))
        win::SetFocus(focusBefore && win::IsWindowVisible(focusBefore) ? focusBefore : 0);
    if (freeAfterModal_) Release();
    return result;
}

void TForm::Release() { win::PostMessage(Handle(), CM_RELEASE, 0, 0); }

void TForm::Dispatch(TMessage& m) {
    if (m.Msg == CM_RELEASE) {
        // Nothing of the form may be touched after this, hence the immediate return.
        delete this;
        return;
    }
    TWinControl::Dispatch(m);
}

void TForm::WMSetFocus(TMessage& m) {
    DefaultHandler(m);
    // The form's window passes the focus on to the active control if that can take it; otherwise
    // the form itself is recorded as focused.
    if (activeControl_ && activeControl_ != this && activeControl_->CanFocus() && activeControl_->HandleAllocated())
        win::SetFocus(activeControl_->Handle());
    else
        SetFocusedControl(this);
}

void TForm::WMClose(TMessage&) { Close(); }

TControl* TForm::FindControl(std::string_view name) const {
    // An owned component of that name that is not a control is passed over, and the search goes on
    // through the children, each one's descendants before its next sibling. An empty name matches
    // nothing there.
    if (auto* c = dynamic_cast<TControl*>(FindComponent(name))) return c;
    std::function<TControl*(const TWinControl&)> search = [&](const TWinControl& parent) -> TControl* {
        for (int i = 0; i < parent.ControlCount(); ++i) {
            TControl* c = parent.Controls(i);
            if (CompareText(c->Name(), name) == 0 && !name.empty()) return c;
            if (auto* w = dynamic_cast<TWinControl*>(c))
                if (TControl* found = search(*w)) return found;
        }
        return nullptr;
    };
    return search(*this);
}

TButton* TForm::FindButton(bool wantDefault) const {
    std::function<TButton*(const TWinControl&)> search = [&](const TWinControl& parent) -> TButton* {
        for (int i = 0; i < parent.ControlCount(); ++i) {
            TControl* c = parent.Controls(i);
            // The first match in depth-first order wins. A default button that the user cannot
            // reach is passed over, so a later one can take its place.
            if (auto* b = dynamic_cast<TButton*>(c); b && (wantDefault ? b->Default : b->Cancel) && b->UserCanReach())
                return b;
            if (auto* w = dynamic_cast<TWinControl*>(c))
                if (TButton* found = search(*w)) return found;
        }
        return nullptr;
    };
    return search(*this);
}

TButton* TForm::DefaultButton() const { return FindButton(true); }

TButton* TForm::CancelButton() const { return FindButton(false); }

// ---------------------------------------------------------------- TApplication

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    BeginDestroy();
    DestroyComponents();
}

void TApplication::ProcessMessages() {
    FreeDeviceContexts();
    // Called once before the queue is read, so a call that finds no messages still counts as a
    // poll.
    win::Stub_NotifyPoll();
    win::MSG msg;
    // Messages posted by handlers during the loop are handled in the same call. WM_QUIT stops it
    // at once and leaves whatever follows in the queue.
    while (win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE)) {
        if (msg.message == win::WM_QUIT) {
            Terminated = true;
            break;
        }
        // A key goes to its control as a possible dialog key first.
        if ((msg.message == win::WM_KEYDOWN || msg.message == win::WM_SYSKEYDOWN) && msg.hwnd &&
            win::SendMessage(msg.hwnd, CN_BASE + msg.message, msg.wParam, msg.lParam) != 0)
            continue;
        // Reached only by keys that no dialog handling took, so a Tab that moved the focus
        // produces no character message.
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
        // A window that did not validate itself is not painted for ever.
        if (msg.message == win::WM_PAINT && win::GetUpdateRect(msg.hwnd, nullptr, win::FALSE))
            win::ValidateRect(msg.hwnd, nullptr);
    }
}

void TApplication::HandleException(const std::exception& e) { HandleException(std::string_view(e.what())); }

void TApplication::HandleException(std::string_view message) {
    // Copied because a string view need not end in a null character, which the message box call
    // relies on.
    std::string text(message);
    win::MessageBox(0, text.c_str(), Title.c_str(), win::MB_OK | win::MB_ICONERROR);
}

}  // namespace vcl
