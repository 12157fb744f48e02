#include "platform/vcl/Graphics.h"

#include "platform/winapi/Gdi.h"

#include <cstdlib>
#include <cstring>

namespace vcl {

void TGraphicsObject::Changed() {
    if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------- TPen

void TPen::SetColor(TColor c) {
    if (color_ == c) return;
    color_ = c;
    Changed();
}

void TPen::SetWidth(int w) {
    if (w < 0) w = 0;
    if (width_ == w) return;
    width_ = w;
    Changed();
}

void TPen::SetStyle(TPenStyle s) {
    if (style_ == s) return;
    style_ = s;
    Changed();
}

void TPen::SetMode(TPenMode m) {
    if (mode_ == m) return;
    mode_ = m;
    Changed();
}

void TPen::Assign(const TPen& o) {
    if (color_ == o.color_ && width_ == o.width_ && style_ == o.style_ && mode_ == o.mode_) return;
    color_ = o.color_;
    width_ = o.width_;
    style_ = o.style_;
    mode_ = o.mode_;
    Changed();
}

// ---------------------------------------------------------------- TBrush

void TBrush::SetColor(TColor c) {
    if (color_ == c) return;
    color_ = c;
    Changed();
}

void TBrush::SetStyle(TBrushStyle s) {
    if (style_ == s) return;
    style_ = s;
    Changed();
}

void TBrush::Assign(const TBrush& o) {
    if (color_ == o.color_ && style_ == o.style_) return;
    color_ = o.color_;
    style_ = o.style_;
    Changed();
}

// ---------------------------------------------------------------- TFont

void TFont::SetName(std::string_view name) {
    if (name.empty() || name_ == name) return;
    name_ = std::string(name);
    Changed();
}

int TFont::Size() const {
    // -Height * 72 / 96, rounded as the system's MulDiv rounds.
    int64_t n = -static_cast<int64_t>(height_) * 72;
    int64_t half = ScreenPixelsPerInch / 2;
    return static_cast<int>(n >= 0 ? (n + half) / ScreenPixelsPerInch : (n - half) / ScreenPixelsPerInch);
}

void TFont::SetSize(int points) {
    int64_t n = static_cast<int64_t>(points) * ScreenPixelsPerInch;
    int64_t half = 36;
    SetHeight(-static_cast<int>(n >= 0 ? (n + half) / 72 : (n - half) / 72));
}

void TFont::SetHeight(int pixels) {
    if (height_ == pixels) return;
    height_ = pixels;
    Changed();
}

void TFont::SetColor(TColor c) {
    if (color_ == c) return;
    color_ = c;
    Changed();
}

void TFont::SetStyle(TFontStyles s) {
    if (style_ == s) return;
    style_ = s;
    Changed();
}

void TFont::SetPitch(TFontPitch p) {
    if (pitch_ == p) return;
    pitch_ = p;
    Changed();
}

void TFont::SetCharSet(int c) {
    if (charSet_ == c) return;
    charSet_ = c;
    Changed();
}

bool TFont::SameAs(const TFont& o) const {
    return name_ == o.name_ && height_ == o.height_ && color_ == o.color_ && style_ == o.style_ &&
           pitch_ == o.pitch_ && charSet_ == o.charSet_;
}

void TFont::Assign(const TFont& o) {
    if (this == &o || SameAs(o)) return;
    name_ = o.name_;
    height_ = o.height_;
    color_ = o.color_;
    style_ = o.style_;
    pitch_ = o.pitch_;
    charSet_ = o.charSet_;
    Changed();
}

bool ReadFontHandle(uint32_t handle, TFont& into) {
    win::LOGFONT lf;
    if (handle == 0 || win::GetObjectType(handle) != win::OBJ_FONT) return false;
    if (win::GetObject(handle, static_cast<int>(sizeof lf), &lf) != static_cast<int>(sizeof lf)) return false;
    TFont f;
    f.SetName(std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, win::LF_FACESIZE)));
    f.SetHeight(lf.lfHeight);
    TFontStyles style;
    if (lf.lfWeight >= win::FW_BOLD) style.Include(fsBold);
    if (lf.lfItalic) style.Include(fsItalic);
    if (lf.lfUnderline) style.Include(fsUnderline);
    if (lf.lfStrikeOut) style.Include(fsStrikeOut);
    f.SetStyle(style);
    f.SetCharSet(lf.lfCharSet);
    switch (lf.lfPitchAndFamily & 0x0F) {
        case win::FIXED_PITCH: f.SetPitch(fpFixed); break;
        case win::VARIABLE_PITCH: f.SetPitch(fpVariable); break;
        default: f.SetPitch(fpDefault); break;
    }
    f.SetColor(into.Color());  // a font handle has no colour
    into.Assign(f);
    return true;
}

// ---------------------------------------------------------------- TCanvas

TCanvas::TCanvas() = default;

TCanvas::~TCanvas() = default;

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

uint32_t TCanvas::Handle() {
    if (handle_ == 0) CreateHandle();
    return handle_;
}

void TCanvas::SetHandle(uint32_t dc) { handle_ = dc; }

void TCanvas::MoveTo(int x, int y) { penPos_ = TPoint{x, y}; }

void TCanvas::LineTo(int x, int y) {
    penPos_ = TPoint{x, y};
    Changed();
}

void TCanvas::Rectangle(int, int, int, int) { Changed(); }

void TCanvas::FillRect(const TRect&) { Changed(); }

void TCanvas::FrameRect(const TRect&) { Changed(); }

void TCanvas::RoundRect(int, int, int, int, int, int) { Changed(); }

void TCanvas::Ellipse(int, int, int, int) { Changed(); }

void TCanvas::Arc(int, int, int, int, int, int, int, int) { Changed(); }

void TCanvas::Polygon(const std::vector<TPoint>&) { Changed(); }

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    if (!points.empty()) penPos_ = points.back();
    Changed();
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    penPos_ = TPoint{x + TextWidth(text), y};
    Changed();
}

int TCanvas::TextWidth(std::string_view text) {
    int h = std::abs(font_.Height());
    return static_cast<int>(text.size()) * ((h + 1) / 2);
}

int TCanvas::TextHeight(std::string_view) { return std::abs(font_.Height()) + 2; }

void TCanvas::Draw(int, int, TGraphic* graphic) {
    if (graphic && !graphic->Empty()) Changed();
}

void TCanvas::CopyRect(const TRect&, TCanvas&, const TRect&) { Changed(); }

TColor TCanvas::Pixels(int, int) { return clBlack; }

void TCanvas::SetPixels(int, int, TColor) { Changed(); }

void TCanvas::ExcludeClipRect(const TRect&) {}

// ---------------------------------------------------------------- pictures

TBitmap::TBitmap() : canvas_(std::make_unique<TCanvas>()) {}

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int w) { width_ = w < 0 ? 0 : w; }

void TBitmap::SetHeight(int h) { height_ = h < 0 ? 0 : h; }

void TBitmap::SetSize(int w, int h) {
    SetWidth(w);
    SetHeight(h);
}

void TBitmap::Assign(const TBitmap& o) {
    width_ = o.width_;
    height_ = o.height_;
    Transparent = o.Transparent;
    TransparentColor = o.TransparentColor;
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> g) {
    graphic_ = std::move(g);
    if (OnChange) OnChange(this);
}

TBitmap& TPicture::Bitmap() {
    if (auto* b = dynamic_cast<TBitmap*>(graphic_.get())) return *b;
    graphic_ = std::make_unique<TBitmap>();
    if (OnChange) OnChange(this);
    return static_cast<TBitmap&>(*graphic_);
}

}  // namespace vcl
