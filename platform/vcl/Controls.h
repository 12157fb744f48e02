// The component and control tree: components own components; controls lie
// on a parent and take the mouse; windowed controls have a window of the
// system services, children, the keyboard and the focus.
//
// Windowed controls are windows of their own, so the system delivers input
// to them; a control without a window gets its mouse messages from its
// parent, which hands over every message that falls on one of them.
#pragma once

#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Sets.h"
#include "platform/winapi/WinApi.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TComponent;
class TControl;
class TWinControl;
class TForm;
class TPopupMenu;

// Errors of a caller's use of the library, such as focusing a hidden
// control; every module boundary and window procedure catches them.
class EInvalidOperation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
class EComponentError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// ---------------------------------------------------------------- messages
// The library's own messages, above the system's range.
enum : win::UINT {
    CM_BASE = 0xB000,
    CM_RELEASE = CM_BASE + 33,  // a form asked to be freed once its handlers have returned
    // A key message offered to its control before it is translated, so that
    // the control's form can take it as a dialog key (Enter, Escape, Tab).
    CN_BASE = 0xBC00,
    CN_KEYDOWN = CN_BASE + win::WM_KEYDOWN,
    CN_SYSKEYDOWN = CN_BASE + win::WM_SYSKEYDOWN,
};

struct TMessage {
    win::UINT Msg = 0;
    win::WPARAM WParam = 0;
    win::LPARAM LParam = 0;
    win::LRESULT Result = 0;
    int XPos() const { return win::LOWORD_S(LParam); }
    int YPos() const { return win::HIWORD_S(LParam); }
};

// ---------------------------------------------------------------- input
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftFlag>;

// The state of a mouse message's key flags, with Alt from the keyboard.
TShiftState KeysToShiftState(win::WPARAM keys);
// Shift, Ctrl and Alt as the keyboard holds them now.
TShiftState KeyboardShiftState();

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TObject* sender, win::WORD& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;

// An event handler that calls a method of an object, as the handlers of
// forms are written: Button1->OnClick = Method(this, &TMyForm::Button1Click).
template <class C, class... A>
auto Method(C* object, void (C::*method)(A...)) {
    return [object, method](A... args) { (object->*method)(args...); };
}

// ---------------------------------------------------------------- components
enum TComponentStateFlag { csLoading, csReading, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateFlag>;
enum TOperation { opInsert, opRemove };

// Owns the components made with it as owner and frees them with itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    // The class's name as the library knows it, e.g. "TButton".
    virtual std::string ClassName() const { return "TComponent"; }

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // An owned component by name, case-blind; nil when there is none.
    TComponent* FindComponent(std::string_view name) const;
    // Frees the owned components, the last made first.
    void DestroyComponents();

    const std::string& Name() const { return name_; }
    // Names are unique among the components of one owner.
    void SetName(std::string_view name);

    TComponentState ComponentState;
    int Tag = 0;

protected:
    // Told of components inserted into and removed from its owner.
    virtual void Notification(TComponent* component, TOperation operation);
    void BeginDestroy() { ComponentState.Include(csDestroying); }
    bool Destroying() const { return ComponentState.Contains(csDestroying); }

private:
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::string name_;
};

// ---------------------------------------------------------------- controls
enum TControlStyleFlag {
    csAcceptsControls,
    csCaptureMouse,
    csClickEvents,
    csFramed,
    csSetCaption,
    csOpaque,
    csDoubleClicks,
    csFixedWidth,
    csFixedHeight,
    csReplicatable,
    csNoStdEvents
};
using TControlStyle = TSet<TControlStyleFlag>;
enum TControlStateFlag { csLButtonDown, csClicked, csFocusing, csCreating, csAlignmentNeeded };
using TControlState = TSet<TControlStateFlag>;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crNo = -18;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;

class TControlCanvas;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;
    std::string ClassName() const override { return "TControl"; }

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return TRect{left_, top_, left_ + width_, top_ + height_}; }
    virtual TRect ClientRect() const { return TRect{0, 0, width_, height_}; }
    int ClientWidth() const { return ClientRect().right; }
    int ClientHeight() const { return ClientRect().bottom; }
    void SetClientWidth(int v) { SetWidth(width_ - ClientWidth() + v); }
    void SetClientHeight(int v) { SetHeight(height_ - ClientHeight() + v); }
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    TAlign Align() const { return align_; }
    void SetAlign(TAlign a);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible together with every parent.
    virtual bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool e);

    // Caption and Text are one text, as the library has it.
    std::string Caption() const { return GetText(); }
    void SetCaption(std::string_view s) { SetText(s); }
    std::string Text() const { return GetText(); }
    void SetText(std::string_view s);

    TColor Color() const { return color_; }
    void SetColor(TColor c);
    // Changing the font clears ParentFont; a control with ParentFont takes
    // its parent's font, now and whenever that font changes.
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool p);

    TCursor Cursor = crDefault;
    // Popped up at the cursor after a right release, when its AutoPopup is set.
    TPopupMenu* PopupMenu = nullptr;
    std::string Hint;
    bool ShowHint = false;
    int HelpContext = 0;
    TControlStyle ControlStyle;
    TControlState ControlState;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnResize;

    virtual void Invalidate();
    virtual void Update();
    void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();

    // Sends a message straight to the control's handling.
    win::LRESULT Perform(win::UINT msg, win::WPARAM w, win::LPARAM l);
    virtual void WndProc(TMessage& m);

    bool MouseCapture() const;
    void SetMouseCapture(bool capture);

    // ---------------------------------------------------------------- user actions
    // What a user can do to the control, through the input that the user
    // would give; false when the user cannot reach it or it does not take
    // the operation. The form's driver reaches controls by name (UserActions.h).
    bool UserCanReach() const;
    virtual bool UserClick();
    virtual bool UserType(std::string_view text);
    virtual bool UserChoose(std::string_view item);
    virtual bool UserTick(bool ticked);
    // The operation that fits the kind: for most controls a click.
    virtual bool UserSet(std::string_view value);
    virtual std::string UserValue() const { return GetText(); }

protected:
    friend class TWinControl;
    friend class TForm;

    virtual std::string GetText() const { return text_; }
    // Stores a text; TextChanged follows when it differs.
    virtual void SetTextValue(std::string_view s) { text_ = std::string(s); }
    virtual void TextChanged();
    virtual void FontChanged();
    virtual void ColorChanged();
    virtual void VisibleChanged();
    virtual void EnabledChanged();
    virtual void Loaded() {}

    virtual void Click();
    virtual void DblClick();
    // What the control does when the user clicks it, beside the mouse
    // events: a check box toggles, a button clicks.
    virtual void MouseClick() { Click(); }
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void Resize();
    // The parent lays out its aligned children again.
    void RequestAlign();

    // Message handlers; the default hands a message to DefaultHandler.
    virtual void Dispatch(TMessage& m);
    virtual void DefaultHandler(TMessage& m) { (void)m; }
    virtual void WMLButtonDown(TMessage& m);
    virtual void WMLButtonUp(TMessage& m);
    virtual void WMLButtonDblClk(TMessage& m);
    virtual void WMRButtonDown(TMessage& m);
    virtual void WMRButtonUp(TMessage& m);
    virtual void WMRButtonDblClk(TMessage& m);
    virtual void WMMButtonDown(TMessage& m);
    virtual void WMMButtonUp(TMessage& m);
    virtual void WMMouseMove(TMessage& m);

    // Sends a left click at the centre of the control through its messages.
    bool SendClick();
    // The focus goes to the control as a click would give it; false when
    // it cannot take the focus.
    bool FocusByUser();

    void DoMouseDown(TMessage& m, TMouseButton button, TShiftState extra);
    void DoMouseUp(TMessage& m, TMouseButton button);
    // The size changed: OnResize, and the parent realigns.
    void SizeChanged();
    void TakeParentFont();

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;

private:
    TWinControl* parent_ = nullptr;
    TAlign align_ = alNone;
    bool visible_ = true;
    bool enabled_ = true;
    std::string text_;
    TColor color_ = clWindow;
    TFont font_;
    bool parentFont_ = true;
    bool takingParentFont_ = false;
};

// The canvas of a control. While the control paints it draws with the
// paint's context; at other times it takes a context of the control's
// window (for a control without a window, of its parent's, moved to the
// control and clipped to it), which it gives back when the message being
// handled is done, when the control moves or when another context is set.
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl* control) : control_(control) {}
    ~TControlCanvas() override;
    TControl* Control() const { return control_; }
    void SetHandle(uint32_t dc) override;
    // Gives back the context that the canvas took for itself, if any.
    void FreeHandle();
    // Runs paint with the paint's context, the control's font and brush
    // taken afresh; the context is let go afterwards, also on an error.
    void PaintWith(uint32_t dc, const TFont& font, const TBrush& brush, const std::function<void()>& paint);

protected:
    void CreateHandle() override;

private:
    TControl* control_;
    uint32_t ownDc_ = 0;
    win::HWND dcWindow_ = 0;
};

// Gives back the contexts that control canvases took between paints.
void FreeDeviceContexts();

// ---------------------------------------------------------------- windowed controls
struct TCreateParams {
    std::string Caption;
    win::DWORD Style = 0;
    win::DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    win::HWND WndParent = 0;
    void* Param = nullptr;
    struct {
        win::UINT style = 0;
        uint32_t hbrBackground = 0;
    } WindowClass;
    std::string WinClassName;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;
    std::string ClassName() const override { return "TWinControl"; }

    // The window, made when first asked for (after the parent's).
    win::HWND Handle();
    bool HandleAllocated() const { return handle_ != 0; }
    void HandleNeeded();
    void DestroyHandle();
    // A window that is not a control of this library, to lie in when the
    // control has no parent.
    win::HWND ParentWindow() const { return parentWindow_; }
    void SetParentWindow(win::HWND h);

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    bool ContainsControl(const TControl* control) const;
    // The topmost control without a window of its own at a client point.
    TControl* ControlAtPos(TPoint p, bool allowDisabled) const;

    bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    bool TabStop = false;
    int TabOrder() const;
    void SetTabOrder(int order);
    // The windowed controls below this one in the order of the Tab key.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;

    TBrush& Brush() { return brush_; }

    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool v) override;
    bool Showing() const override;
    void Invalidate() override;
    void Update() override;
    void Realign();

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    void WndProc(TMessage& m) override;

    // Enter, Escape, Tab or an arrow key that the focused control did not
    // want: offered to every control of the form until one takes it.
    virtual bool DialogKey(int vk, TShiftState shift);

protected:
    friend class TControl;
    friend class TForm;

    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    // The handle exists: children get theirs, the window shows.
    virtual void HandleCreated() {}

    void SetTextValue(std::string_view s) override;
    void FontChanged() override;
    void ColorChanged() override;
    void EnabledChanged() override;

    // The client rectangle that aligned children share.
    virtual TRect AdjustClientRect() const { return ClientRect(); }
    void AlignControls();

    // Keys that the control handles itself (an edit keeps arrows, a memo
    // Enter); others may be dialog keys.
    virtual bool WantsKey(int vk) const {
        (void)vk;
        return false;
    }
    // Whether a click gives the control the focus, as the system's own
    // buttons, boxes and fields take it.
    virtual bool TakesFocusOnClick() const { return false; }

    virtual void KeyDown(win::WORD& key, TShiftState shift);
    virtual void KeyUp(win::WORD& key, TShiftState shift);
    virtual void KeyPress(char& key);
    // True when the key was consumed (set to 0) by the form's preview or
    // the control's own events.
    bool DoKeyDown(TMessage& m);
    bool DoKeyUp(TMessage& m);
    bool DoKeyPress(TMessage& m);
    // What the control does with a key that its events left: an edit moves
    // its caret, a button clicks on the space bar.
    virtual void NativeKeyDown(win::WORD key) { (void)key; }
    virtual void NativeChar(char c) { (void)c; }
    virtual void DoEnter();
    virtual void DoExit();

    // Paints the control itself into the device context, then its
    // children without a window, each moved to its place and clipped to it.
    virtual void PaintWindow(uint32_t dc) { (void)dc; }
    void PaintControls(uint32_t dc);
    // WM_PAINT: with the context of the message (a wParam other than 0),
    // else between BeginPaint and EndPaint.
    void PaintHandler(TMessage& m);

    void Dispatch(TMessage& m) override;
    void DefaultHandler(TMessage& m) override;
    void WMLButtonDown(TMessage& m) override;
    virtual void CNKeyDown(TMessage& m);
    virtual void WMKeyDown(TMessage& m);
    virtual void WMSysKeyDown(TMessage& m);
    virtual void WMKeyUp(TMessage& m);
    virtual void WMChar(TMessage& m);
    virtual void WMSysChar(TMessage& m) { DefaultHandler(m); }
    virtual void WMSetFocus(TMessage& m);
    virtual void WMKillFocus(TMessage& m) { DefaultHandler(m); }
    virtual void WMPaint(TMessage& m) { PaintHandler(m); }
    virtual void WMEraseBkgnd(TMessage& m);
    virtual void WMMouseActivate(TMessage& m) { DefaultHandler(m); }
    // The cursor of the control under the pointer, else of this one.
    void WMSetCursor(TMessage& m);
    virtual void WMSize(TMessage& m);
    virtual void WMMove(TMessage& m);
    virtual void WMClose(TMessage& m) { DefaultHandler(m); }
    virtual void WMNCDestroy(TMessage& m);

    // Hands a mouse message over the client area to the control without a
    // window that it falls on (or that holds the capture).
    bool IsControlMouseMsg(TMessage& m);

private:
    static win::LRESULT StdWndProc(win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l);
    void UpdateBounds();

    win::HWND handle_ = 0;
    win::HWND parentWindow_ = 0;
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    TBrush brush_;
    bool aligning_ = false;
};

// A control without a window, painted on its parent's.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;
    std::string ClassName() const override { return "TGraphicControl"; }
    TCanvas& Canvas() { return *canvas_; }
    // Paints the control on its canvas with a context of the parent whose
    // origin is the control's top left, clipped to the control.
    void PaintOn(uint32_t dc);
    void SetParent(TWinControl* parent) override;
    void SetBounds(int left, int top, int width, int height) override;

protected:
    virtual void Paint() {}

private:
    std::unique_ptr<TControlCanvas> canvas_;
};

// A windowed control that paints itself on a canvas.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;
    std::string ClassName() const override { return "TCustomControl"; }
    TCanvas& Canvas() { return *canvas_; }

protected:
    virtual void Paint() {}
    void PaintWindow(uint32_t dc) override;

private:
    std::unique_ptr<TControlCanvas> canvas_;
};

// The form a control lies on (its topmost parent, when that is a form).
TForm* GetParentForm(const TControl* control);

// The control that holds the mouse capture, nil when none does.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* control);

// This module's instance: the owner of the window classes it registers.
win::HINSTANCE ModuleInstance();
// Unregisters the window classes that this module registered and whose
// windows are gone; a module calls it before it is unloaded, so that no
// class is left with a procedure in unloaded code.
void UnregisterWindowClasses();

}  // namespace vcl
