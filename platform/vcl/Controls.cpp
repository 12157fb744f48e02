#include "platform/vcl/Controls.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/winapi/Display.h"
#include "platform/winapi/Gdi.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace vcl {

namespace {

// The control that asked for the mouse. The system knows windows alone, so this tells which child
// without a window the capture is meant for.
TControl* captureControl = nullptr;

std::string Upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

bool IsWindowed(const TControl* c) { return dynamic_cast<const TWinControl*>(c) != nullptr; }

}  // namespace

TShiftState KeysToShiftState(win::WPARAM keys) {
    TShiftState s;
    if (keys & win::MK_SHIFT) s.Include(ssShift);
    if (keys & win::MK_CONTROL) s.Include(ssCtrl);
    if (keys & win::MK_LBUTTON) s.Include(ssLeft);
    if (keys & win::MK_RBUTTON) s.Include(ssRight);
    if (keys & win::MK_MBUTTON) s.Include(ssMiddle);
    // The flags of a mouse message do not carry Alt, so it is read from the keyboard state, where
    // a negative value means the key is down.
    if (win::GetKeyState(win::VK_MENU) < 0) s.Include(ssAlt);
    return s;
}

TShiftState KeyboardShiftState() {
    TShiftState s;
    if (win::GetKeyState(win::VK_SHIFT) < 0) s.Include(ssShift);
    if (win::GetKeyState(win::VK_CONTROL) < 0) s.Include(ssCtrl);
    if (win::GetKeyState(win::VK_MENU) < 0) s.Include(ssAlt);
    return s;
}

win::HINSTANCE ModuleInstance() {
    // Looks up the module that contains this very function, which stays right when the code is
    // linked into a library and not the main program.
    static const win::HINSTANCE instance =
        win::GetModuleHandleFromAddress(reinterpret_cast<const void*>(&ModuleInstance));
    return instance;
}

namespace {

// The window classes that this module registered, by upper-cased name.
// Made before, and freed after, every other object of the module with a
// static lifetime, so that the module's unload hook can unregister them.
[[gnu::init_priority(150)]] std::map<std::string, std::string> registeredClasses;

std::map<std::string, std::string>& RegisteredClasses() { return registeredClasses; }

}  // namespace

void UnregisterWindowClasses() {
    auto& classes = RegisteredClasses();
    for (auto it = classes.begin(); it != classes.end();)
        it = win::UnregisterClass(it->second.c_str(), ModuleInstance()) ? classes.erase(it) : std::next(it);
}

// Climbs to the topmost parent and returns it if it is a form. A form lying on another form
// therefore yields the outer one, and a tree with no form at its root yields null.
TForm* GetParentForm(const TControl* control) {
    if (!control) return nullptr;
    while (control->Parent()) control = control->Parent();
    return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

TControl* GetCaptureControl() {
    if (!captureControl) return nullptr;
    win::HWND cap = win::GetCapture();
    const TWinControl* holder = dynamic_cast<const TWinControl*>(captureControl);
    // A control without a window holds the capture through its parent's window.
    if (!holder) holder = captureControl->Parent();
    // Another window took the capture meanwhile.
    if (!holder || !holder->HandleAllocated() || cap != const_cast<TWinControl*>(holder)->Handle()) return nullptr;
    return captureControl;
}

void SetCaptureControl(TControl* control) {
    // The old capture is dropped before the new one is taken, and the control is recorded last, so
    // a control with no window to hold the capture leaves none recorded.
    win::ReleaseCapture();
    captureControl = nullptr;
    if (!control) return;
    TWinControl* holder = dynamic_cast<TWinControl*>(control);
    if (!holder) holder = control->Parent();
    if (!holder) return;
    win::SetCapture(holder->Handle());
    captureControl = control;
}

// ---------------------------------------------------------------- TComponent

TComponent::TComponent(TComponent* owner) {
    // The new object is still only a TComponent here, so the owner's Notification must not rely on
    // its derived class or its later fields.
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Owned components are deleted before the owner is told, so they go while this component is
    // still in its owner's list.
    BeginDestroy();
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return components_[static_cast<size_t>(index)];
}

void TComponent::InsertComponent(TComponent* c) {
    if (!c || c->owner_ == this) return;
    // Names are unique, regardless of case, among the components of one owner. The check comes
    // before any change, so a clash leaves the former owner in place.
    if (!c->name_.empty() && FindComponent(c->name_))
        throw EComponentError("A component named " + c->name_ + " already exists");
    if (c->owner_) c->owner_->RemoveComponent(c);
    components_.push_back(c);
    c->owner_ = this;
    Notification(c, opInsert);
}

void TComponent::RemoveComponent(TComponent* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it == components_.end()) return;
    components_.erase(it);
    // The link is cleared before the notice goes out, so a handler sees the component already
    // without an owner. Nothing is deleted here.
    c->owner_ = nullptr;
    Notification(c, opRemove);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (CompareText(c->name_, name) == 0) return c;
    return nullptr;
}

void TComponent::DestroyComponents() {
    // Deletes from the newest to the oldest. Each component leaves the list and loses its owner
    // link before the delete, so its destructor does not call back into RemoveComponent; reading
    // the list afresh each round also copes with components that delete others.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        c->owner_ = nullptr;
        delete c;
    }
}

void TComponent::SetName(std::string_view name) {
    // A change of case alone skips the search, which would find this very component and refuse the
    // name.
    if (CompareText(name_, name) == 0) {
        name_ = std::string(name);
        return;
    }
    if (owner_ && !name.empty() && owner_->FindComponent(name))
        throw EComponentError("A component named " + std::string(name) + " already exists");
    name_ = std::string(name);
}

void TComponent::Notification(TComponent*, TOperation) {}

// ---------------------------------------------------------------- TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {
    ControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // A font change from outside ends the following of the parent's font; the flag marks the
    // changes that TakeParentFont makes itself.
    font_.OnChange = [this](TGraphicsObject*) {
        if (!takingParentFont_) parentFont_ = false;
        FontChanged();
    };
}

TControl::~TControl() {
    BeginDestroy();
    // Cuts the callback first, so that no font change during destruction reaches a half-destroyed
    // control.
    font_.OnChange = nullptr;
    if (captureControl == this) SetCaptureControl(nullptr);
    // Serves controls without a window; a windowed one has already left its parent in its own
    // destructor.
    if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
    // The checks come before anything is undone, so a refused parent leaves the control where it
    // was. A loop of parents would make every climb up the tree endless.
    if (parent_ == parent) return;
    if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (auto* self = dynamic_cast<TWinControl*>(this); self && parent && self->ContainsControl(parent))
        throw EInvalidOperation("A control cannot lie on one of its own children");
    // Leaving the old parent destroys a windowed control's window; InsertControl makes a new one
    // if the new parent has its own.
    if (parent_) parent_->RemoveControl(this);
    if (parent) parent->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Unchanged bounds end here, which also stops layout from going round: a realign that settles
    // on the same place triggers nothing more.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    bool sized = width != width_ || height != height_;
    Invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Invalidate();
    // The fields are complete before these calls, since realigning and OnResize read them.
    if (sized) SizeChanged();
    RequestAlign();
}

void TControl::SizeChanged() {
    // The children are laid out in the new size before OnResize sees it.
    if (auto* w = dynamic_cast<TWinControl*>(this)) w->Realign();
    Resize();
}

TPoint TControl::ClientToScreen(TPoint p) const {
    // With a window the system converts. Otherwise the offset is added and the parent asked: point
    // 3,4 of a label at 10,20 is 13,24 in its parent. With no window up the chain, the result is
    // relative to the root's own surroundings.
    if (auto* w = dynamic_cast<const TWinControl*>(this); w && w->HandleAllocated()) {
        win::ClientToScreen(const_cast<TWinControl*>(w)->Handle(), &p);
        return p;
    }
    p.x += left_;
    p.y += top_;
    return parent_ ? parent_->ClientToScreen(p) : p;
}

TPoint TControl::ScreenToClient(TPoint p) const {
    // Works by subtraction from the screen place of the control's origin, so it follows whichever
    // path ClientToScreen took.
    TPoint origin = ClientToScreen(TPoint{0, 0});
    return TPoint{p.x - origin.x, p.y - origin.y};
}

void TControl::SetAlign(TAlign a) {
    if (align_ == a) return;
    align_ = a;
    RequestAlign();
}

void TControl::RequestAlign() {
    if (parent_ && align_ != alNone) parent_->Realign();
}

void TControl::SetVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    VisibleChanged();
}

void TControl::VisibleChanged() {
    if (parent_) {
        // The parent is invalidated directly because the control's own Invalidate does nothing
        // once it is hidden, and the place it leaves must be repainted.
        parent_->Invalidate();
        if (align_ != alNone) parent_->Realign();
    }
}

bool TControl::Showing() const { return visible_ && (!parent_ || parent_->Showing()); }

void TControl::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    EnabledChanged();
}

void TControl::EnabledChanged() { Invalidate(); }

void TControl::SetText(std::string_view s) {
    // Setting the same text again has no effect, so TextChanged stands for a real change.
    if (GetText() == s) return;
    SetTextValue(s);
    TextChanged();
}

void TControl::TextChanged() { Invalidate(); }

void TControl::SetColor(TColor c) {
    if (color_ == c) return;
    color_ = c;
    ColorChanged();
}

void TControl::ColorChanged() { Invalidate(); }

void TControl::SetParentFont(bool p) {
    parentFont_ = p;
    if (p) TakeParentFont();
}

void TControl::TakeParentFont() {
    if (!parent_ || !parentFont_) return;
    // While this is set, the font's change callback leaves parentFont_ alone; without it, taking
    // the parent's font once would end the following.
    takingParentFont_ = true;
    font_.Assign(parent_->Font());
    takingParentFont_ = false;
}

void TControl::FontChanged() { Invalidate(); }

void TControl::Invalidate() {
    // A control without a window is painted by its parent, so the parent's whole client area is
    // marked, erasing included.
    if (parent_ && parent_->HandleAllocated() && visible_) win::InvalidateRect(parent_->Handle(), nullptr, win::TRUE);
}

void TControl::Update() {
    if (parent_) parent_->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::BringToFront() {
    if (!parent_) return;
    auto& list = parent_->controls_;
    // The end of the list is the top: PaintControls draws from the front and ControlAtPos searches
    // from the back.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
    Invalidate();
}

void TControl::SendToBack() {
    if (!parent_) return;
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.insert(list.begin(), this);
    Invalidate();
}

win::LRESULT TControl::Perform(win::UINT msg, win::WPARAM w, win::LPARAM l) {
    // Runs the message through WndProc directly, without the system's queue or window, so it works
    // before a window exists. Exceptions reach the caller, as StdWndProc is not involved.
    TMessage m{msg, w, l, 0};
    WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& m) { Dispatch(m); }

void TControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
        case win::WM_LBUTTONDOWN: WMLButtonDown(m); break;
        case win::WM_LBUTTONUP: WMLButtonUp(m); break;
        case win::WM_LBUTTONDBLCLK: WMLButtonDblClk(m); break;
        case win::WM_RBUTTONDOWN: WMRButtonDown(m); break;
        case win::WM_RBUTTONUP: WMRButtonUp(m); break;
        case win::WM_RBUTTONDBLCLK: WMRButtonDblClk(m); break;
        case win::WM_MBUTTONDOWN: WMMButtonDown(m); break;
        case win::WM_MBUTTONUP: WMMButtonUp(m); break;
        case win::WM_MOUSEMOVE: WMMouseMove(m); break;
        default: DefaultHandler(m); break;
    }
}

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

// Giving up the capture does nothing unless this control holds it, so a late release cannot take
// it from another control.
void TControl::SetMouseCapture(bool capture) {
    if (capture)
        SetCaptureControl(this);
    else if (MouseCapture())
        SetCaptureControl(nullptr);
}

void TControl::DoMouseDown(TMessage& m, TMouseButton button, TShiftState extra) {
    MouseDown(button, KeysToShiftState(m.WParam) + extra, m.XPos(), m.YPos());
}

void TControl::DoMouseUp(TMessage& m, TMouseButton button) {
    MouseUp(button, KeysToShiftState(m.WParam), m.XPos(), m.YPos());
}

void TControl::WMLButtonDown(TMessage& m) {
    if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    // Remembers that the press began on this control; WMLButtonUp clicks only when it finds this
    // set.
    if (ControlStyle.Contains(csClickEvents)) ControlState.Include(csClicked);
    DoMouseDown(m, mbLeft, {});
}

void TControl::WMLButtonUp(TMessage& m) {
    // The capture and both state flags are cleared before the click, so that code run by the click
    // finds the button up and the mouse free.
    if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    bool clicked = ControlState.Contains(csClicked);
    ControlState.Exclude(csClicked).Exclude(csLButtonDown);
    // A release over the control clicks it before the release is reported.
    if (clicked && PtInRect(ClientRect(), TPoint{m.XPos(), m.YPos()})) MouseClick();
    DoMouseUp(m, mbLeft);
}

void TControl::WMLButtonDblClk(TMessage& m) {
    if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    // Reports the double click but does not set csClicked, so the release that follows does not
    // count as another click.
    if (ControlStyle.Contains(csClickEvents)) DblClick();
    DoMouseDown(m, mbLeft, {ssDouble});
}

void TControl::WMRButtonDown(TMessage& m) { DoMouseDown(m, mbRight, {}); }

void TControl::WMRButtonUp(TMessage& m) {
    DoMouseUp(m, mbRight);
    if (PopupMenu && PopupMenu->AutoPopup) {
        win::POINT p{};
        win::GetCursorPos(&p);
        PopupMenu->Popup(p.x, p.y);
    }
}

void TControl::WMMButtonDown(TMessage& m) { DoMouseDown(m, mbMiddle, {}); }

void TControl::WMMButtonUp(TMessage& m) { DoMouseUp(m, mbMiddle); }

void TControl::WMRButtonDblClk(TMessage& m) { DoMouseDown(m, mbRight, {ssDouble}); }

void TControl::WMMouseMove(TMessage& m) { MouseMove(KeysToShiftState(m.WParam), m.XPos(), m.YPos()); }

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

// ---------------------------------------------------------------- user actions

bool TControl::UserCanReach() const {
    const TControl* c = this;
    // Each control below the root must be visible and enabled; the root must be enabled and
    // showing.
    for (; c->Parent(); c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return c->Enabled() && c->Showing();
}

bool TControl::SendClick() {
    if (!UserCanReach()) return false;
    TWinControl* target = dynamic_cast<TWinControl*>(this);
    // Aims at the middle, for instance 37,12 in a button of 75 by 25. A control without a window
    // is reached through its parent's window, so its offset is added there and IsControlMouseMsg
    // takes it off again.
    TPoint p{width_ / 2, height_ / 2};
    if (!target) {
        target = parent_;
        p.x += left_;
        p.y += top_;
    }
    win::HWND h = target->Handle();
    // Sent as real messages, so focus, capture and the mouse events run as they do for a user's
    // click. Both are finished when this returns.
    win::SendMessage(h, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MAKELPARAM(p.x, p.y));
    win::SendMessage(h, win::WM_LBUTTONUP, 0, win::MAKELPARAM(p.x, p.y));
    return true;
}

bool TControl::FocusByUser() {
    auto* w = dynamic_cast<TWinControl*>(this);
    if (!w || !UserCanReach() || !w->CanFocus()) return false;
    if (!w->Focused()) w->SetFocus();
    // Asks the system again, since the focus may have gone elsewhere during the change.
    return w->Focused();
}

bool TControl::UserClick() { return SendClick(); }

// False means that this kind of control does not take the action; the base class takes none but a
// click.
bool TControl::UserType(std::string_view) { return false; }

bool TControl::UserChoose(std::string_view) { return false; }

bool TControl::UserTick(bool) { return false; }

bool TControl::UserSet(std::string_view) { return UserClick(); }

// ---------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TComponent* owner) : TControl(owner) { brush_.SetColor(Color()); }

TWinControl::~TWinControl() {
    BeginDestroy();
    // Leaves the parent while still a windowed control, so that the parent
    // and its form forget it as one (tab order, focus).
    if (Parent()) Parent()->RemoveControl(this);
    // Owned components go first, while this is still a windowed control
    // that their removal can reach; then the children that others own.
    DestroyComponents();
    // RemoveControl takes the child off the list and clears its parent link, so the loop ends and
    // the child's destructor does not come back here.
    while (!controls_.empty()) {
        TControl* c = controls_.back();
        RemoveControl(c);
        delete c;
    }
    DestroyHandle();
}

win::HWND TWinControl::Handle() {
    HandleNeeded();
    return handle_;
}

void TWinControl::HandleNeeded() {
    if (handle_) return;
    if (Parent()) Parent()->HandleNeeded();
    // Tested again because creating the parent's window also creates those of its children, this
    // one perhaps among them.
    if (!handle_) CreateWnd();
}

void TWinControl::CreateParams(TCreateParams& p) {
    if (ControlStyle.Contains(csSetCaption)) p.Caption = GetText();
    p.Style = win::WS_CHILD | win::WS_CLIPSIBLINGS;
    // Keeps the container's own painting from running over its child windows.
    if (ControlStyle.Contains(csAcceptsControls)) p.Style |= win::WS_CLIPCHILDREN;
    if (!Enabled()) p.Style |= win::WS_DISABLED;
    if (TabStop) p.Style |= win::WS_TABSTOP;
    p.X = left_;
    p.Y = top_;
    p.Width = width_;
    p.Height = height_;
    // Asking for the parent's handle may create that window, and with it this one; CreateWnd
    // checks for that afterwards. A control without a parent goes into the outside window given by
    // SetParentWindow.
    p.WndParent = Parent() ? Parent()->Handle() : parentWindow_;
    p.WindowClass.style = win::CS_VREDRAW | win::CS_HREDRAW | win::CS_DBLCLKS;
    p.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
    TCreateParams p;
    CreateParams(p);
    if (handle_) return;  // made meanwhile, through the parent
    // Window classes are registered once per module, under the class name
    // that the first window of that name asked for, with this module's
    // procedure: no window depends on code of another module, which may be
    // unloaded first.
    auto& registered = RegisteredClasses();
    std::string key = Upper(p.WinClassName);
    if (!registered.count(key)) {
        win::WNDCLASS cls;
        cls.style = p.WindowClass.style;
        cls.lpfnWndProc = &TWinControl::StdWndProc;
        cls.hInstance = ModuleInstance();
        cls.hbrBackground = p.WindowClass.hbrBackground;
        cls.lpszClassName = p.WinClassName.c_str();
        if (win::RegisterClass(cls)) registered.emplace(key, p.WinClassName);
    }
    ControlState.Include(csCreating);
    win::HWND h = win::CreateWindowEx(p.ExStyle, p.WinClassName.c_str(), p.Caption.c_str(), p.Style, p.X, p.Y,
                                      p.Width, p.Height, p.WndParent, ModuleInstance(), this);
    ControlState.Exclude(csCreating);
    if (!h) {
        handle_ = 0;
        throw EInvalidOperation("Error creating window of class " + p.WinClassName);
    }
    handle_ = h;
    UpdateBounds();
    for (TControl* c : std::vector<TControl*>(controls_))
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->HandleNeeded();
    if (Visible() && !(p.Style & win::WS_VISIBLE)) win::ShowWindow(h, win::SW_SHOW);
    HandleCreated();
}

void TWinControl::DestroyHandle() {
    if (!handle_) return;
    // Child windows are destroyed through their own controls first, so that each control drops its
    // handle before the system would destroy the window with its parent.
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
    DestroyWnd();
}

void TWinControl::DestroyWnd() {
    win::HWND h = handle_;
    // Cleared before the window goes, so that code running meanwhile sees a control without a
    // window.
    handle_ = 0;
    // Covers the capture held by this control and by a child that borrows this window for it.
    if (captureControl == this || (captureControl && captureControl->Parent() == this)) SetCaptureControl(nullptr);
    // The window's last messages go to the system's default handling.
    win::SetWindowLongPtr(h, win::GWLP_USERDATA, 0);
    win::DestroyWindow(h);
}

void TWinControl::SetParentWindow(win::HWND h) {
    if (parentWindow_ == h) return;
    parentWindow_ = h;
    // A control with a parent stays in that parent's window; the new handle then matters only once
    // it has none.
    if (handle_ && !Parent()) win::SetParent(handle_, h);
}

win::LRESULT TWinControl::StdWndProc(win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l) {
    TWinControl* control = nullptr;
    // The first message to carry the creation parameter. Messages that come before it find no
    // control and go to the default handling.
    if (msg == win::WM_NCCREATE) {
        auto* cs = reinterpret_cast<win::CREATESTRUCT*>(l);
        control = cs ? static_cast<TWinControl*>(cs->lpCreateParams) : nullptr;
        if (control) {
            win::SetWindowLongPtr(h, win::GWLP_USERDATA, reinterpret_cast<intptr_t>(control));
            control->handle_ = h;
        }
    } else {
        control = reinterpret_cast<TWinControl*>(win::GetWindowLongPtr(h, win::GWLP_USERDATA));
    }
    if (!control) return win::DefWindowProc(h, msg, w, l);
    TMessage m{msg, w, l, 0};
    // Counts nested window procedures, as handling one message often sends others.
    static int depth = 0;
    ++depth;
    // No exception leaves a window procedure: the application shows it.
    try {
        control->WndProc(m);
    } catch (const std::exception& e) {
        Application->HandleException(e);
    } catch (...) {
        Application->HandleException("Unknown error");
    }
    // Contexts taken for drawing while handling the message go back when
    // the outermost message is done.
    if (--depth == 0) FreeDeviceContexts();
    return m.Result;
}

void TWinControl::WndProc(TMessage& m) {
    // Mouse messages are first offered to a child without a window; once it has taken one, this
    // control does not see it.
    if (m.Msg >= win::WM_MOUSEFIRST && m.Msg <= win::WM_MOUSELAST && IsControlMouseMsg(m)) return;
    TControl::WndProc(m);
}

void TWinControl::WMSetCursor(TMessage& m) {
    win::POINT p;
    win::GetCursorPos(&p);
    win::ScreenToClient(Handle(), &p);
    const TControl* under = ControlAtPos(TPoint{p.x, p.y}, false);
    TCursor c = under && under->Cursor != crDefault ? under->Cursor : Cursor;
    if (c == crDefault) {
        DefaultHandler(m);
        return;
    }
    int id = win::IDC_ARROW;
    switch (c) {
        case crNone: id = 0; break;
        case crCross: id = win::IDC_CROSS; break;
        case crIBeam: id = win::IDC_IBEAM; break;
        case crSizeNESW: id = win::IDC_SIZENESW; break;
        case crSizeNS: id = win::IDC_SIZENS; break;
        case crSizeNWSE: id = win::IDC_SIZENWSE; break;
        case crSizeWE: id = win::IDC_SIZEWE; break;
        case crUpArrow: id = win::IDC_UPARROW; break;
        case crHourGlass: id = win::IDC_WAIT; break;
        case crNo:
        case crNoDrop: id = win::IDC_NO; break;
        case crHandPoint: id = win::IDC_HAND; break;
        case crSizeAll: id = win::IDC_SIZEALL; break;
        default: break;
    }
    win::SetCursor(id == 0 ? 0 : win::LoadCursor(0, id));
    m.Result = 1;
}

void TWinControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
        case CN_KEYDOWN:
        case CN_SYSKEYDOWN: CNKeyDown(m); break;
        case win::WM_KEYDOWN: WMKeyDown(m); break;
        case win::WM_SYSKEYDOWN: WMSysKeyDown(m); break;
        case win::WM_KEYUP:
        case win::WM_SYSKEYUP: WMKeyUp(m); break;
        case win::WM_CHAR: WMChar(m); break;
        case win::WM_SYSCHAR: WMSysChar(m); break;
        case win::WM_SETFOCUS: WMSetFocus(m); break;
        case win::WM_KILLFOCUS: WMKillFocus(m); break;
        case win::WM_PAINT: WMPaint(m); break;
        case win::WM_ERASEBKGND: WMEraseBkgnd(m); break;
        case win::WM_MOUSEACTIVATE: WMMouseActivate(m); break;
        case win::WM_SETCURSOR: WMSetCursor(m); break;
        case win::WM_SIZE: WMSize(m); break;
        case win::WM_MOVE: WMMove(m); break;
        case win::WM_CLOSE: WMClose(m); break;
        case win::WM_NCDESTROY: WMNCDestroy(m); break;
        default: TControl::Dispatch(m); break;
    }
}

void TWinControl::DefaultHandler(TMessage& m) {
    if (handle_) m.Result = win::DefWindowProc(handle_, m.Msg, m.WParam, m.LParam);
}

bool TWinControl::IsControlMouseMsg(TMessage& m) {
    TControl* target = nullptr;
    // Under capture the holder gets the message even outside its bounds, and if that is the
    // window's own control, no child is tried. Without capture the position decides.
    if (handle_ && win::GetCapture() == handle_) {
        TControl* held = GetCaptureControl();
        if (held && held != this && held->Parent() == this && !IsWindowed(held)) target = held;
    } else {
        target = ControlAtPos(TPoint{m.XPos(), m.YPos()}, false);
    }
    if (!target) return false;
    TMessage inner = m;
    // The position is made relative to the child: 50,30 in the window is 10,10 for a child at
    // 40,20.
    inner.LParam = win::MAKELPARAM(m.XPos() - target->Left(), m.YPos() - target->Top());
    target->WndProc(inner);
    m.Result = inner.Result;
    return true;
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return controls_[static_cast<size_t>(index)];
}

void TWinControl::InsertControl(TControl* c) {
    if (!c || c->parent_ == this) return;
    // Expects a control that has left its former parent, as SetParent sees to. The link must be
    // set before TakeParentFont and the window creation, which both read it.
    c->parent_ = this;
    controls_.push_back(c);
    auto* w = dynamic_cast<TWinControl*>(c);
    if (w) tabList_.push_back(w);
    c->TakeParentFont();
    if (w && handle_) {
        // An existing window is moved under this one; otherwise it is created now, as this control
        // already has its own.
        if (w->handle_)
            win::SetParent(w->handle_, handle_);
        else
            w->HandleNeeded();
    }
    if (c->Align() != alNone) Realign();
    c->Invalidate();
}

void TWinControl::RemoveControl(TControl* c) {
    auto it = std::find(controls_.begin(), controls_.end(), c);
    if (it == controls_.end()) return;
    // The form is told while the control still lies in the tree, so it can still follow the links.
    if (TForm* form = GetParentForm(this)) form->ControlRemoved(c);
    if (captureControl == c) SetCaptureControl(nullptr);
    // Needs the parent link to find the window to repaint, so it comes before the link is cleared.
    c->Invalidate();
    controls_.erase(it);
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), w), tabList_.end());
        // The child's window cannot outlive its place in this one; the control itself lives on and
        // stays with its owner.
        w->DestroyHandle();
    }
    c->parent_ = nullptr;
    if (c->Align() != alNone) Realign();
}

bool TWinControl::ContainsControl(const TControl* c) const {
    // Finds children at any depth. A control does not contain itself, which is why SetParent tests
    // that case apart.
    for (; c; c = c->Parent())
        if (c->Parent() == this) return true;
    return false;
}

TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        // Windowed children are passed over because the system sends them their own messages. A
        // disabled one is skipped unless asked for, so the mouse then reaches what lies beneath
        // it.
        if (IsWindowed(c) || !c->Visible() || (!allowDisabled && !c->Enabled())) continue;
        if (PtInRect(c->BoundsRect(), p)) return c;
    }
    return nullptr;
}

bool TWinControl::CanFocus() const {
    TForm* form = GetParentForm(this);
    // Checks the chain up to but not including the form, of which only Enabled counts; a hidden
    // form does not prevent a control from being focusable.
    for (const TControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return !form || form->Enabled();
}

bool TWinControl::Focused() const { return handle_ && win::GetFocus() == handle_; }

void TWinControl::SetFocus() {
    TForm* form = GetParentForm(this);
    // Within a form the form moves the focus and keeps its record of it; a form itself, or a
    // control without one, asks the system directly.
    if (form && form != this) {
        form->FocusControl(this);
        return;
    }
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    win::SetFocus(Handle());
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (!Parent()) return;
    auto& list = Parent()->tabList_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The range is taken after removal: of three controls, a request for 5 becomes 2, the last
    // place.
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    for (TWinControl* w : tabList_) {
        // Depth first: a container comes directly before its own contents.
        list.push_back(w);
        w->GetTabOrderList(list);
    }
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    if (!handle_) {
        TControl::SetBounds(left, top, width, height);
        return;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Moving the window normally sends WM_SIZE and WM_MOVE, whose handlers call UpdateBounds. The
    // fields thus follow the window and are not set here.
    win::MoveWindow(handle_, left, top, width, height, win::TRUE);
    UpdateBounds();  // also when the window did not report a change
}

void TWinControl::UpdateBounds() {
    if (!handle_) return;
    win::RECT r;
    win::GetWindowRect(handle_, &r);
    win::POINT origin{r.left, r.top};
    // The system gives screen coordinates; a child's place is counted from its parent window's
    // client area, while a top-level window keeps the screen's.
    if (win::HWND parent = win::GetParent(handle_)) win::ScreenToClient(parent, &origin);
    int w = r.right - r.left, h = r.bottom - r.top;
    // Several calls may follow one move; this lets the first do the work and the others end here.
    if (origin.x == left_ && origin.y == top_ && w == width_ && h == height_) return;
    bool sized = w != width_ || h != height_;
    left_ = origin.x;
    top_ = origin.y;
    width_ = w;
    height_ = h;
    if (sized) SizeChanged();
    RequestAlign();
}

void TWinControl::SetVisible(bool v) {
    TControl::SetVisible(v);
    // The window follows the property even where its style made it
    // visible at creation.
    if (handle_) win::ShowWindow(handle_, v ? win::SW_SHOW : win::SW_HIDE);
}

bool TWinControl::Showing() const {
    // With a window the system answers for the whole chain of parent windows. Without one the
    // properties are followed upwards.
    if (handle_) return win::IsWindowVisible(handle_) != 0;
    if (!Visible()) return false;
    if (Parent()) return Parent()->Showing();
    return parentWindow_ == 0 || win::IsWindowVisible(parentWindow_);
}

void TWinControl::Invalidate() {
    // An opaque control covers its whole area when painting, so its background is not erased
    // first, which avoids flicker.
    if (handle_) win::InvalidateRect(handle_, nullptr, ControlStyle.Contains(csOpaque) ? win::FALSE : win::TRUE);
}

void TWinControl::Update() {
    if (handle_) win::UpdateWindow(handle_);
}

void TWinControl::Realign() {
    // Placing a child makes it ask for alignment again, which would otherwise recurse into this
    // layout. Nothing is laid out during destruction either.
    if (aligning_ || Destroying()) return;
    aligning_ = true;
    try {
        AlignControls();
    } catch (...) {
        // The flag must fall on this path too, or the control would never align again.
        aligning_ = false;
        throw;
    }
    aligning_ = false;
}

void TWinControl::AlignControls() {
    TRect r = AdjustClientRect();
    // The groups take their strips from what is left, in this order. In 200 by 100, a top child of
    // height 20 gets the full width, a left child of width 50 gets 0,20 with height 80, and the
    // client child the remaining 150 by 80.
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
        // Works on a copy, since moving a child runs handlers that may change the list. Within one
        // alignment, list order decides who lies outermost.
        for (TControl* c : std::vector<TControl*>(controls_)) {
            if (c->Align() != a || !c->Visible()) continue;
            int w = r.right - r.left, h = r.bottom - r.top;
            switch (a) {
                case alTop:
                    c->SetBounds(r.left, r.top, w, c->Height());
                    // The height is read again after the move, so a child that settled on another
                    // height takes up what it really has.
                    r.top += c->Height();
                    break;
                case alBottom:
                    c->SetBounds(r.left, r.bottom - c->Height(), w, c->Height());
                    r.bottom -= c->Height();
                    break;
                case alLeft:
                    c->SetBounds(r.left, r.top, c->Width(), h);
                    r.left += c->Width();
                    break;
                case alRight:
                    c->SetBounds(r.right - c->Width(), r.top, c->Width(), h);
                    r.right -= c->Width();
                    break;
                default:
                    c->SetBounds(r.left, r.top, w, h);
                    break;
            }
        }
    }
}

void TWinControl::SetTextValue(std::string_view s) {
    TControl::SetTextValue(s);
    if (handle_) {
        // The copy ends in a zero byte, which a string view does not promise and the system call
        // needs.
        std::string t(s);
        win::SetWindowText(handle_, t.c_str());
    }
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    // Children that follow the parent's font take it, and their own change carries it further
    // down; the others ignore the call.
    for (TControl* c : controls_) c->TakeParentFont();
}

void TWinControl::ColorChanged() {
    brush_.SetColor(Color());
    TControl::ColorChanged();
}

void TWinControl::EnabledChanged() {
    if (handle_) win::EnableWindow(handle_, Enabled() ? win::TRUE : win::FALSE);
    TControl::EnabledChanged();
}

bool TWinControl::DialogKey(int vk, TShiftState shift) {
    // Offers the key down the tree, depth first, until one control uses it.
    for (TControl* c : std::vector<TControl*>(controls_))
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->DialogKey(vk, shift)) return true;
    return false;
}

void TWinControl::CNKeyDown(TMessage& m) {
    // A result of 1 means the key was used up by the form; 0 lets it go on as an ordinary key.
    m.Result = 1;
    int vk = static_cast<int>(m.WParam);
    // The range from VK_LEFT to VK_DOWN covers the four arrow keys. A control that wants such a
    // key for itself keeps it from the form.
    bool special = vk == win::VK_TAB || vk == win::VK_RETURN || vk == win::VK_ESCAPE || vk == win::VK_CANCEL ||
                   (vk >= win::VK_LEFT && vk <= win::VK_DOWN);
    if (special && !WantsKey(vk)) {
        TForm* form = GetParentForm(this);
        if (form && form->DialogKey(vk, KeyboardShiftState())) return;
    }
    m.Result = 0;
}

bool TWinControl::DoKeyDown(TMessage& m) {
    TForm* form = GetParentForm(this);
    // With KeyPreview the form sees the key first and can use it up.
    if (form && form != this && form->KeyPreview && form->DoKeyDown(m)) return true;
    auto key = static_cast<win::WORD>(m.WParam);
    KeyDown(key, KeyboardShiftState());
    // A handler may replace the key or set it to 0 to swallow it. Writing it back lets the control
    // see what the form's handler made of it, and the default handling see the final key.
    m.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& m) {
    TForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview && form->DoKeyUp(m)) return true;
    auto key = static_cast<win::WORD>(m.WParam);
    KeyUp(key, KeyboardShiftState());
    m.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& m) {
    TForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview && form->DoKeyPress(m)) return true;
    char key = static_cast<char>(m.WParam & 0xFF);
    KeyPress(key);
    // Goes through unsigned char so that a character above 127 is not widened to a negative value.
    m.WParam = static_cast<unsigned char>(key);
    return key == 0;
}

void TWinControl::KeyDown(win::WORD& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(win::WORD& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::WMKeyDown(TMessage& m) {
    if (DoKeyDown(m)) return;
    // Runs after the handlers, so it acts on the key as they left it, and not at all when they
    // swallowed it.
    NativeKeyDown(static_cast<win::WORD>(m.WParam));
    DefaultHandler(m);
}

void TWinControl::WMSysKeyDown(TMessage& m) {
    if (!DoKeyDown(m)) DefaultHandler(m);
}

void TWinControl::WMKeyUp(TMessage& m) {
    if (!DoKeyUp(m)) DefaultHandler(m);
}

void TWinControl::WMChar(TMessage& m) {
    if (DoKeyPress(m)) return;
    NativeChar(static_cast<char>(m.WParam & 0xFF));
    DefaultHandler(m);
}

void TWinControl::WMSetFocus(TMessage& m) {
    DefaultHandler(m);
    // Also catches focus that the system moved by itself, keeping the form's record in step with
    // the window.
    if (TForm* form = GetParentForm(this)) form->SetFocusedControl(this);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::WMLButtonDown(TMessage& m) {
    ControlState.Include(csLButtonDown);
    TForm* form = GetParentForm(this);
    // Focus moves before the inherited handler takes the capture and reports the press, so
    // OnMouseDown already finds the control focused.
    if (TakesFocusOnClick() && CanFocus() && !Focused() && (!form || form->Showing())) SetFocus();
    TControl::WMLButtonDown(m);
}

void TWinControl::WMEraseBkgnd(TMessage& m) {
    TCanvas canvas;
    canvas.SetHandle(static_cast<uint32_t>(m.WParam));
    canvas.Brush().Assign(brush_);
    canvas.FillRect(ClientRect());
    // Tells the system that the background is done, so it does not erase again.
    m.Result = 1;
}

void TWinControl::WMSize(TMessage& m) {
    UpdateBounds();
    DefaultHandler(m);
}

void TWinControl::WMMove(TMessage& m) {
    UpdateBounds();
    DefaultHandler(m);
}

void TWinControl::WMNCDestroy(TMessage& m) {
    // The window went with its parent's; the control lives on without it.
    win::HWND h = handle_;
    // Comes here when the window was destroyed from outside, since DestroyWnd unties the control
    // beforehand. A later call of Handle makes a new window.
    handle_ = 0;
    if (h) {
        win::SetWindowLongPtr(h, win::GWLP_USERDATA, 0);
        m.Result = win::DefWindowProc(h, m.Msg, m.WParam, m.LParam);
    }
}

void TWinControl::PaintControls(uint32_t dc) {
    for (TControl* c : std::vector<TControl*>(controls_)) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (!g || !g->Visible() || g->Width() <= 0 || g->Height() <= 0) continue;
        // Each child draws as if its top left were 0,0 and cannot draw outside its bounds; the
        // saved state is restored before the next child, and also when painting throws.
        int saved = win::SaveDC(dc);
        win::POINT origin;
        win::GetViewportOrgEx(dc, &origin);
        // Added to the present origin, as the context may come from a caller who has already
        // shifted it.
        win::SetViewportOrgEx(dc, origin.x + g->Left(), origin.y + g->Top(), nullptr);
        win::IntersectClipRect(dc, 0, 0, g->Width(), g->Height());
        try {
            g->PaintOn(dc);
        } catch (...) {
            win::RestoreDC(dc, saved);
            throw;
        }
        win::RestoreDC(dc, saved);
    }
}

void TWinControl::PaintHandler(TMessage& m) {
    m.Result = 0;
    // A context in WParam belongs to the sender, who began the painting; it is used as it is,
    // without BeginPaint.
    if (m.WParam != 0) {
        auto dc = static_cast<uint32_t>(m.WParam);
        PaintWindow(dc);
        PaintControls(dc);
        return;
    }
    win::PAINTSTRUCT ps;
    uint32_t dc = win::BeginPaint(Handle(), &ps);
    if (dc == 0) return;
    try {
        PaintWindow(dc);
        PaintControls(dc);
    } catch (...) {
        // Each BeginPaint needs its EndPaint, so the exception passes on only after it; StdWndProc
        // then reports it.
        win::EndPaint(handle_, &ps);
        throw;
    }
    win::EndPaint(handle_, &ps);
}

// ---------------------------------------------------------------- TControlCanvas

namespace {

// The canvases that hold a context taken from a window, so that FreeDeviceContexts can find them.
std::vector<TControlCanvas*>& CanvasesWithContexts() {
    static std::vector<TControlCanvas*> list;
    return list;
}

}  // namespace

void FreeDeviceContexts() {
    // Runs over a copy because FreeHandle takes the canvas off the list.
    for (TControlCanvas* c : std::vector<TControlCanvas*>(CanvasesWithContexts())) c->FreeHandle();
}

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetHandle(uint32_t dc) {
    // A context that the canvas took itself is given back before another replaces it; one lent
    // from outside is just dropped.
    if (ownDc_ != 0 && dc != ownDc_) FreeHandle();
    TCanvas::SetHandle(dc);
}

void TControlCanvas::FreeHandle() {
    if (ownDc_ == 0) return;
    uint32_t dc = ownDc_;
    // Cleared first, so that SetHandle or a second call finds nothing left to free. The canvas
    // lets go of the context before the system gets it back.
    ownDc_ = 0;
    TCanvas::SetHandle(0);
    win::ReleaseDC(dcWindow_, dc);
    dcWindow_ = 0;
    auto& list = CanvasesWithContexts();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Takes a context for drawing outside a paint message; without a parent window or a context the
// canvas stays without a handle.
void TControlCanvas::CreateHandle() {
    win::HWND window = 0;
    bool windowed = false;
    if (auto* w = dynamic_cast<TWinControl*>(control_)) {
        window = w->Handle();
        windowed = true;
    } else if (TWinControl* parent = control_->Parent()) {
        window = parent->Handle();
    }
    if (window == 0) return;
    uint32_t dc = win::GetDC(window);
    if (dc == 0) return;
    if (!windowed) {
        // A child without a window draws in its parent's context, so the origin is moved to its
        // corner and the drawing cut to its size.
        win::SetViewportOrgEx(dc, control_->Left(), control_->Top(), nullptr);
        win::IntersectClipRect(dc, 0, 0, control_->Width(), control_->Height());
    }
    ownDc_ = dc;
    dcWindow_ = window;
    // Listed so that the context goes back at the end of the outermost message; the destructor
    // also takes the canvas off the list.
    CanvasesWithContexts().push_back(this);
    TCanvas::SetHandle(dc);
}

// ---------------------------------------------------------------- TGraphicControl

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), canvas_(std::make_unique<TControlCanvas>(this)) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::SetParent(TWinControl* parent) {
    // A held context belongs to the old parent's window and must be returned before the parent
    // changes.
    canvas_->FreeHandle();
    TControl::SetParent(parent);
}

void TGraphicControl::SetBounds(int left, int top, int width, int height) {
    // A context taken at the old place would draw there.
    if (left != left_ || top != top_ || width != width_ || height != height_) canvas_->FreeHandle();
    TControl::SetBounds(left, top, width, height);
}

void TGraphicControl::PaintOn(uint32_t dc) {
    // The context is lent for the time of Paint; it is taken out again on both ways out, so the
    // canvas does not keep one that the caller is about to release.
    canvas_->SetHandle(dc);
    canvas_->Font().Assign(Font());
    try {
        Paint();
    } catch (...) {
        canvas_->SetHandle(0);
        throw;
    }
    canvas_->SetHandle(0);
}

// ---------------------------------------------------------------- TCustomControl

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), canvas_(std::make_unique<TControlCanvas>(this)) {}

TCustomControl::~TCustomControl() = default;

void TControlCanvas::PaintWith(uint32_t dc, const TFont& font, const TBrush& brush,
                               const std::function<void()>& paint) {
    // Lends the context to the canvas while paint runs, with the control's font and brush set
    // afresh, so nothing left from earlier drawing shows.
    SetHandle(dc);
    Font().Assign(font);
    Brush().Assign(brush);
    try {
        paint();
    } catch (...) {
        SetHandle(0);
        throw;
    }
    SetHandle(0);
}

void TCustomControl::PaintWindow(uint32_t dc) {
    canvas_->PaintWith(dc, Font(), Brush(), [this] { Paint(); });
}

}  // namespace vcl
