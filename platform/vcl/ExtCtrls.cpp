#include "platform/vcl/ExtCtrls.h"

namespace vcl {

// ---------------------------------------------------------------- TPanel

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) {
    ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks};
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

TRect TPanel::AdjustClientRect() const {
    TRect r = ClientRect();
    int inset = BorderWidth + (BorderStyle == bsSingle ? 1 : 0);
    if (BevelOuter != bvNone) inset += BevelWidth;
    if (BevelInner != bvNone) inset += BevelWidth;
    r.left += inset;
    r.top += inset;
    r.right -= inset;
    r.bottom -= inset;
    return r;
}

// ---------------------------------------------------------------- TPaintBox

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) {
    ControlStyle.Include(csReplicatable);
    SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
    if (OnPaint) OnPaint(this);
}

// ---------------------------------------------------------------- TImage

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    ControlStyle.Include(csReplicatable);
    SetBounds(0, 0, 105, 105);
    picture_.OnChange = [this](TPicture*) {
        if (AutoSize && picture_.Width() > 0 && picture_.Height() > 0)
            SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
        Invalidate();
    };
}

void TImage::Paint() {
    TGraphic* g = picture_.Graphic();
    if (!g || g->Empty()) return;
    int x = Center ? (Width() - g->Width()) / 2 : 0;
    int y = Center ? (Height() - g->Height()) / 2 : 0;
    Canvas().Draw(x, y, g);
}

// ---------------------------------------------------------------- TCustomRadioGroup

TCustomRadioGroup::TCustomRadioGroup(TComponent* owner) : TCustomGroupBox(owner) { TabStop = true; }

void TCustomRadioGroup::SetItemIndex(int index) {
    if (index < -1 || index >= items_.Count()) index = -1;
    if (index == ItemIndex()) return;
    itemIndex_ = index;
    Invalidate();
    Click();
}

bool TCustomRadioGroup::UserChoose(std::string_view item) {
    int i = FindUserItem(items_, item);
    if (i < 0 || !FocusByUser()) return false;
    SetItemIndex(i);
    return true;
}

std::string TCustomRadioGroup::UserValue() const {
    int i = ItemIndex();
    return i >= 0 ? items_.Strings(i) : std::string();
}

}  // namespace vcl
