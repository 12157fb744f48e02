#include "platform/vcl/Spin.h"

#include "platform/vcl/ClassicLook.h"
#include "platform/vcl/StdCtrls.h"

namespace vcl {

TSpinButton::TSpinButton(TComponent* owner) : TCustomControl(owner) {
    ControlStyle = {csCaptureMouse, csOpaque};
    TabStop = true;
    SetBounds(0, 0, 20, 25);
    SetColor(clBtnFace);
}

void TSpinButton::Step(Half half) {
    if (half == Up && OnUpClick) OnUpClick(this);
    if (half == Down && OnDownClick) OnDownClick(this);
}

void TSpinButton::NativeKeyDown(win::WORD key) {
    if (key == win::VK_UP) Step(Up);
    if (key == win::VK_DOWN) Step(Down);
}

void TSpinButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    pressed_ = y < height_ / 2 ? Up : Down;
    Invalidate();
    Step(pressed_);
}

void TSpinButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && pressed_ != None) {
        pressed_ = None;
        Invalidate();
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

bool TSpinButton::UserSet(std::string_view value) {
    const bool up = CompareText(value, "up") == 0;
    if (!up && CompareText(value, "down") != 0) return false;
    if (!UserCanReach()) return false;
    const win::LPARAM at = win::MAKELPARAM(width_ / 2, up ? height_ / 4 : height_ * 3 / 4);
    win::SendMessage(Handle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, at);
    win::SendMessage(Handle(), win::WM_LBUTTONUP, 0, at);
    return true;
}

void TSpinButton::Paint() {
    TCanvas& c = Canvas();
    const int middle = height_ / 2;
    const TRect upper{0, 0, width_, middle}, lower{0, middle, width_, height_};
    for (Half half : {Up, Down}) {
        const TRect& r = half == Up ? upper : lower;
        TRect face = DrawButtonFace(c, r, pressed_ == half, false);
        if (pressed_ == half) face = TRect{face.left + 1, face.top + 1, face.right + 1, face.bottom + 1};
        DrawDropArrow(c, face, Enabled(), half == Up);
    }
}

}  // namespace vcl
