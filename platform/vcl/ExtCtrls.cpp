#include "platform/vcl/ExtCtrls.h"

#include "platform/vcl/ClassicLook.h"

#include <algorithm>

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

void TPanel::Paint() {
    TCanvas& c = Canvas();
    TRect r = ClientRect();
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone) return;
        TColor top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
        TColor bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
        if (cut == bvSpace) top = bottom = Color();
        Frame3D(c, r, top, bottom, BevelWidth);
    };
    if (BorderStyle == bsSingle) Frame3D(c, r, cl3DDkShadow, cl3DDkShadow, 1);
    bevel(BevelOuter);
    Frame3D(c, r, Color(), Color(), BorderWidth);
    bevel(BevelInner);
    c.Brush().SetColor(Color());
    c.FillRect(r);
    c.Font().Assign(Font());
    DrawCaptionIn(c, r, GetText(), Alignment, tlCenter, false, Enabled());
}

// ---------------------------------------------------------------- TPaintBox

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) {
    ControlStyle.Include(csReplicatable);
    SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
    // Each paint starts from the box's font and colour; the pen stays as the
    // last drawing left it.
    Canvas().Font().Assign(Font());
    Canvas().Brush().SetColor(Color());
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
    bool wasTransparent = g->Transparent;
    if (Transparent) g->Transparent = true;
    if (Stretch) {
        Canvas().StretchDraw(ClientRect(), g);
    } else {
        int x = Center ? (Width() - g->Width()) / 2 : 0;
        int y = Center ? (Height() - g->Height()) / 2 : 0;
        Canvas().Draw(x, y, g);
    }
    g->Transparent = wasTransparent;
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

void TCustomRadioGroup::Paint() {
    TCustomGroupBox::Paint();
    int n = items_.Count();
    if (n == 0) return;
    TCanvas& c = Canvas();
    // Laid out as the class library lays out its buttons: in columns below
    // the caption, each item as high as the room allows.
    int columns = std::max(Columns, 1);
    int perColumn = (n + columns - 1) / columns;
    int columnWidth = (Width() - 10) / columns;
    int th = c.TextHeight("0");
    int room = Height() - th - 5;
    int itemHeight = std::max(room / perColumn, 1);
    int topMargin = th + 1 + (room % perColumn) / 2;
    for (int i = 0; i < n; ++i) {
        int x = (i / perColumn) * columnWidth + 8;
        int y = (i % perColumn) * itemHeight + topMargin;
        DrawRadioMark(c, x, y + (itemHeight - 12) / 2, i == ItemIndex(), Enabled());
        TRect text{x + 16, y, x + columnWidth, y + itemHeight};
        DrawCaptionIn(c, text, items_.Strings(i), taLeftJustify, tlCenter, false, Enabled());
    }
}

std::string TCustomRadioGroup::UserValue() const {
    int i = ItemIndex();
    return i >= 0 ? items_.Strings(i) : std::string();
}

}  // namespace vcl

namespace vcl {

// ---------------------------------------------------------------- THeader

namespace {
constexpr int DefaultSectionWidth = 50;
constexpr int EdgeReach = 2;  // pixels on either side of an edge that grab it
}  // namespace

THeader::THeader(TComponent* owner) : TCustomControl(owner) {
    ControlStyle = {csCaptureMouse, csOpaque};
    SetBounds(0, 0, 250, 25);
    SetColor(clBtnFace);
}

int THeader::SectionWidth(int section) const {
    if (section < 0 || section >= sections_.Count()) return 0;
    if (widths_.size() < static_cast<size_t>(sections_.Count()))
        widths_.resize(static_cast<size_t>(sections_.Count()), DefaultSectionWidth);
    return widths_[static_cast<size_t>(section)];
}

void THeader::SetSectionWidth(int section, int width) {
    if (section < 0 || section >= sections_.Count()) return;
    SectionWidth(section);  // sizes the widths to the sections
    widths_[static_cast<size_t>(section)] = std::max(0, width);
    Invalidate();
}

int THeader::SectionRight(int section) const {
    int right = 0;
    for (int i = 0; i <= section; ++i) right += SectionWidth(i);
    return right;
}

int THeader::EdgeAt(int x) const {
    int right = 0;
    for (int i = 0; i < sections_.Count(); ++i) {
        right += SectionWidth(i);
        if (x >= right - EdgeReach && x <= right + EdgeReach) return i;
    }
    return -1;
}

void THeader::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && AllowResize) {
        sizing_ = EdgeAt(x);
        if (sizing_ >= 0) sizingOffset_ = x - SectionRight(sizing_);
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void THeader::MouseMove(TShiftState shift, int x, int y) {
    if (sizing_ >= 0) {
        const int width = std::max(0, x - sizingOffset_ - (SectionRight(sizing_) - SectionWidth(sizing_)));
        if (width != SectionWidth(sizing_)) {
            SetSectionWidth(sizing_, width);
            if (OnSizing) OnSizing(this, sizing_, width);
        }
    }
    TCustomControl::MouseMove(shift, x, y);
}

void THeader::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && sizing_ >= 0) {
        const int section = sizing_;
        sizing_ = -1;
        if (OnSized) OnSized(this, section, SectionWidth(section));
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

bool THeader::UserSet(std::string_view value) {
    const size_t eq = value.find('=');
    if (eq == std::string_view::npos || !AllowResize || !UserCanReach()) return false;
    int section = -1, width = -1;
    try {
        size_t used = 0;
        section = std::stoi(std::string(value.substr(0, eq)), &used);
        if (used != eq) return false;
        const std::string w(value.substr(eq + 1));
        width = std::stoi(w, &used);
        if (used != w.size()) return false;
    } catch (const std::exception&) {
        return false;
    }
    if (section < 0 || section >= sections_.Count() || width < 0) return false;
    const int from = SectionRight(section), to = from - SectionWidth(section) + width;
    const int y = height_ / 2;
    win::SendMessage(Handle(), win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MAKELPARAM(from, y));
    win::SendMessage(Handle(), win::WM_MOUSEMOVE, win::MK_LBUTTON, win::MAKELPARAM(to, y));
    win::SendMessage(Handle(), win::WM_LBUTTONUP, 0, win::MAKELPARAM(to, y));
    return true;
}

void THeader::Paint() {
    TCanvas& c = Canvas();
    c.Font().Assign(Font());
    int left = 0;
    for (int i = 0; i < sections_.Count() && left < width_; ++i) {
        const TRect r{left, 0, left + SectionWidth(i), height_};
        left = r.right;
        if (r.right <= r.left) continue;
        const TRect face = DrawButtonFace(c, r, false, false);
        DrawCaptionIn(c, TRect{face.left + 2, face.top, face.right, face.bottom}, sections_.Strings(i), taLeftJustify,
                      tlCenter, false, Enabled(), false);
    }
    if (left < width_) DrawButtonFace(c, TRect{left, 0, width_, height_}, false, false);
}

}  // namespace vcl
