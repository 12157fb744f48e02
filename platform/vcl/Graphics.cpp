/*
 * Draws through GDI device contexts with pens, brushes and fonts, and keeps the pixels of bitmaps
 * and icons. A pen, brush or font holds plain attributes and makes its GDI object when the handle
 * is first asked for; a change drops that object and clears a bit in the canvas that owns it.
 * Before drawing, the canvas selects the objects whose bits are clear. Change notices climb from a
 * bitmap's canvas to the bitmap and on to the picture that holds it. A GDI bitmap can be selected
 * into just one context at a time, so the order in which contexts are released matters throughout
 * the bitmap code.
 */
#include "platform/vcl/Graphics.h"

#include "platform/winapi/Gdi.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vcl {

// The top bit marks a system colour, whose index is the low byte: 0x8000000F becomes
// GetSysColor(15). Other values pass through unchanged.
TColor ColorToRGB(TColor color) {
    auto c = static_cast<uint32_t>(color);
    if (c & 0x80000000u) return static_cast<TColor>(win::GetSysColor(static_cast<int>(c & 0xFF)));
    return color;
}

// ---------------------------------------------------------------- TGraphicsObject

TGraphicsObject::~TGraphicsObject() { FreeHandle(); }

// The object is made from the attributes as they stand now and then cached. It stays owned here,
// so callers must not delete it, nor keep the number across an attribute change.
uint32_t TGraphicsObject::Handle() {
    if (handle_ == 0) handle_ = CreateHandle();
    return handle_;
}

void TGraphicsObject::FreeHandle() {
    // Stock objects ignore the deletion.
    if (handle_ != 0) win::DeleteObject(handle_);
    // Zero makes the next Handle() call build a new object from the current attributes.
    handle_ = 0;
}

// Setters store the new value before calling this, and the old handle goes before the listener
// runs, so a listener that asks for Handle() gets an object with the new attributes.
void TGraphicsObject::Changed() {
    FreeHandle();
    if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------- TPen

void TPen::SetColor(TColor c) {
    if (color_ == c) return;
    color_ = c;
    Changed();
}

void TPen::SetWidth(int w) {
    // Negative widths count as 0, and they are clamped before the comparison so that -3 on a pen
    // of width 0 raises no notice.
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

// The mode is not part of the GDI pen, but the notice is still needed: the canvas sets the raster
// operation only when it selects the pen again.
void TPen::SetMode(TPenMode m) {
    if (mode_ == m) return;
    mode_ = m;
    Changed();
}

// Copies the attributes directly instead of through the setters, so listeners hear of one change
// rather than up to four.
void TPen::Assign(const TPen& o) {
    if (color_ == o.color_ && width_ == o.width_ && style_ == o.style_ && mode_ == o.mode_) return;
    color_ = o.color_;
    width_ = o.width_;
    style_ = o.style_;
    mode_ = o.mode_;
    Changed();
}

uint32_t TPen::CreateHandle() const {
    // Indexed by the pen style, so the order here must follow the TPenStyle enumeration.
    static const int styles[] = {win::PS_SOLID,      win::PS_DASH, win::PS_DOT,        win::PS_DASHDOT,
                                 win::PS_DASHDOTDOT, win::PS_NULL, win::PS_INSIDEFRAME};
    return win::CreatePen(styles[style_], width_, static_cast<win::COLORREF>(color_));
}

// ---------------------------------------------------------------- TBrush

void TBrush::SetColor(TColor c) {
    // Setting a colour turns a clear brush solid. The same colour is therefore still a change on a
    // clear brush, and only a brush with another style may return early.
    if (color_ == c && style_ != bsClear) return;
    color_ = c;
    if (style_ == bsClear) style_ = bsSolid;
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

uint32_t TBrush::CreateHandle() const {
    auto color = static_cast<win::COLORREF>(color_);
    switch (style_) {
        case bsSolid: return win::CreateSolidBrush(color);
        // A shared stock object; FreeHandle may pass it to DeleteObject without harm.
        case bsClear: return win::GetStockObject(win::NULL_BRUSH);
        // The remaining styles map to hatches by their distance from bsHorizontal, so both
        // enumerations must run in the same order.
        default: return win::CreateHatchBrush(win::HS_HORIZONTAL + (style_ - bsHorizontal), color);
    }
}

// ---------------------------------------------------------------- TFont

void TFont::SetName(std::string_view name) {
    // An empty name is ignored and the current face stays.
    if (name.empty() || name_ == name) return;
    name_ = std::string(name);
    Changed();
}

int TFont::Size() const {
    // -Height * 72 / 96, rounded as the system's MulDiv rounds.
    int64_t n = -static_cast<int64_t>(height_) * 72;
    // Integer division cuts toward zero, so half the divisor is added for positive values and
    // subtracted for negative ones. At 96 pixels per inch a height of -13 gives 936, then (936 +
    // 48) / 96 = 10 points; a height of 13 gives -10.
    int64_t half = ScreenPixelsPerInch / 2;
    return static_cast<int>(n >= 0 ? (n + half) / ScreenPixelsPerInch : (n - half) / ScreenPixelsPerInch);
}

// Stores the size as a negative height, which GDI reads as character height without internal
// leading. At 96 pixels per inch, 10 points give (960 + 36) / 72 = 13, stored as -13, and Size()
// reads that back as 10.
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

// A GDI font carries no colour, yet the notice is needed because the canvas sets the text colour
// together with the font.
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
    // SameAs covers every attribute that is copied below; a new attribute must be added in both
    // places, or a difference in it alone would be ignored.
    if (this == &o || SameAs(o)) return;
    name_ = o.name_;
    height_ = o.height_;
    color_ = o.color_;
    style_ = o.style_;
    pitch_ = o.pitch_;
    charSet_ = o.charSet_;
    Changed();
}

uint32_t TFont::CreateHandle() const {
    win::LOGFONT lf;
    lf.lfHeight = height_;
    lf.lfWeight = style_.Contains(fsBold) ? win::FW_BOLD : win::FW_NORMAL;
    lf.lfItalic = style_.Contains(fsItalic) ? 1 : 0;
    lf.lfUnderline = style_.Contains(fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = style_.Contains(fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = static_cast<win::BYTE>(charSet_);
    lf.lfPitchAndFamily = pitch_ == fpFixed ? win::FIXED_PITCH : pitch_ == fpVariable ? win::VARIABLE_PITCH : win::DEFAULT_PITCH;
    // A name too long for the field is cut so that the terminating zero still fits.
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", name_.c_str());
    return win::CreateFontIndirect(&lf);
}

// Fills a local font first and assigns it in one step. On failure the target is untouched; on
// success it raises at most one change notice, and none when the font was already the same.
bool ReadFontHandle(uint32_t handle, TFont& into) {
    win::LOGFONT lf;
    if (handle == 0 || win::GetObjectType(handle) != win::OBJ_FONT) return false;
    if (win::GetObject(handle, static_cast<int>(sizeof lf), &lf) != static_cast<int>(sizeof lf)) return false;
    TFont f;
    // The length is bounded because a name that fills the whole field may have no terminating
    // zero.
    f.SetName(std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, win::LF_FACESIZE)));
    f.SetHeight(lf.lfHeight);
    TFontStyles style;
    // Heavier weights also read as bold and the exact weight is lost: 900 becomes fsBold, which
    // CreateHandle writes as FW_BOLD.
    if (lf.lfWeight >= win::FW_BOLD) style.Include(fsBold);
    if (lf.lfItalic) style.Include(fsItalic);
    if (lf.lfUnderline) style.Include(fsUnderline);
    if (lf.lfStrikeOut) style.Include(fsStrikeOut);
    f.SetStyle(style);
    f.SetCharSet(lf.lfCharSet);
    // The low bits hold the pitch; the font family in the high bits is masked off.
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

namespace {

int RopOfMode(TPenMode m) {
    // Indexed by the pen mode, so the order must follow the TPenMode enumeration.
    static const int rops[] = {win::R2_BLACK,       win::R2_WHITE,       win::R2_NOP,          win::R2_NOT,
                               win::R2_COPYPEN,     win::R2_NOTCOPYPEN,  win::R2_MERGEPENNOT,  win::R2_MASKPENNOT,
                               win::R2_MERGENOTPEN, win::R2_MASKNOTPEN,  win::R2_MERGEPEN,     win::R2_NOTMERGEPEN,
                               win::R2_MASKPEN,     win::R2_NOTMASKPEN,  win::R2_XORPEN,       win::R2_NOTXORPEN};
    return rops[m];
}

std::vector<win::POINT> Points(const std::vector<TPoint>& points) { return {points.begin(), points.end()}; }

// GDI takes counts as int, so larger sizes are capped instead of wrapping to a negative number.
// Length does the same for text.
int Count(const std::vector<TPoint>& points) { return static_cast<int>(std::min<size_t>(points.size(), INT32_MAX)); }

int Length(std::string_view text) { return static_cast<int>(std::min<size_t>(text.size(), INT32_MAX)); }

}  // namespace

TCanvas::TCanvas() {
    // A change only clears the valid bit; the new object is selected by the next Require that asks
    // for it. Several changes in a row therefore cost one selection.
    pen_.OnChange = [this](TGraphicsObject*) { valid_ &= ~PenValid; };
    brush_.OnChange = [this](TGraphicsObject*) { valid_ &= ~BrushValid; };
    font_.OnChange = [this](TGraphicsObject*) { valid_ &= ~FontValid; };
}

TCanvas::~TCanvas() { Deselect(); }

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

// CreateHandle is expected to install its context through SetHandle. The result stays 0 when no
// context can be had, and the drawing methods then draw nothing.
uint32_t TCanvas::Handle() {
    if (handle_ == 0) CreateHandle();
    return handle_;
}

void TCanvas::SetHandle(uint32_t dc) {
    if (dc == handle_) return;
    // Must come before handle_ changes, because Deselect works on the old context.
    Deselect();
    handle_ = dc;
    valid_ = 0;
    // The new context starts at the canvas's own pen position, so a LineTo continues from the same
    // point after a change of context.
    if (dc) win::MoveToEx(dc, penPos_.x, penPos_.y, nullptr);
}

void TCanvas::Deselect() {
    // The context lets go of the canvas's objects, which may be freed while
    // the context lives on.
    if (handle_ == 0 || valid_ == 0) return;
    // Stock objects take the places, since Require does not keep the objects it displaced.
    if (valid_ & PenValid) win::SelectObject(handle_, win::GetStockObject(win::BLACK_PEN));
    if (valid_ & BrushValid) win::SelectObject(handle_, win::GetStockObject(win::HOLLOW_BRUSH));
    if (valid_ & FontValid) win::SelectObject(handle_, win::GetStockObject(win::SYSTEM_FONT));
    valid_ = 0;
}

// Forgets what is selected, so the next drawing call selects its objects and sets the colours and
// modes again.
void TCanvas::Refresh() { Deselect(); }

// Readies the context for drawing with the given objects and returns false when there is none.
// Only those not yet valid are selected: asked for pen and brush while the brush is valid, it
// selects just the pen.
bool TCanvas::Require(unsigned objects) {
    // Fetched before the valid bits are read, because creating a context goes through SetHandle,
    // which clears them.
    uint32_t dc = Handle();
    if (dc == 0) return false;
    unsigned need = objects & ~valid_;
    if (need & PenValid) {
        win::SelectObject(dc, pen_.Handle());
        // The mode belongs to the context, not to the GDI pen, so it is set whenever the pen is
        // selected.
        win::SetROP2(dc, RopOfMode(pen_.Mode()));
    }
    if (need & BrushValid) {
        win::SelectObject(dc, brush_.Handle());
        // Text and hatch gaps take the brush colour only from a solid brush.
        auto color = static_cast<win::COLORREF>(ColorToRGB(brush_.Color()));
        if (brush_.Style() == bsSolid) {
            win::SetBkColor(dc, color);
            win::SetBkMode(dc, win::OPAQUE);
        } else {
            // The inverted colour is cut to 24 bits, so 0x0000FF gives 0xFFFF00 with no stray bits
            // in the top byte.
            win::SetBkColor(dc, ~color & 0xFFFFFF);
            win::SetBkMode(dc, win::TRANSPARENT);
        }
    }
    if (need & FontValid) {
        win::SelectObject(dc, font_.Handle());
        win::SetTextColor(dc, static_cast<win::COLORREF>(font_.Color()));
    }
    valid_ |= need;
    return true;
}

void TCanvas::MoveTo(int x, int y) {
    // Kept here as well as in the context, so the position outlives the context and can be set
    // before one exists.
    penPos_ = TPoint{x, y};
    if (uint32_t dc = Handle()) win::MoveToEx(dc, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
    // The brush is needed too: its background colour and mode decide how the gaps of a dashed line
    // look.
    if (Require(PenValid | BrushValid)) win::LineTo(handle_, x, y);
    penPos_ = TPoint{x, y};
    Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (!Require(PenValid | BrushValid)) return;
    win::Rectangle(handle_, x1, y1, x2, y2);
    Changed();
}

void TCanvas::FillRect(const TRect& r) {
    if (!Require(BrushValid)) return;
    win::FillRect(handle_, &r, brush_.Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& r) {
    if (!Require(BrushValid)) return;
    win::FrameRect(handle_, &r, brush_.Handle());
    Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    if (!Require(PenValid | BrushValid)) return;
    win::RoundRect(handle_, x1, y1, x2, y2, x3, y3);
    Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (!Require(PenValid | BrushValid)) return;
    win::Ellipse(handle_, x1, y1, x2, y2);
    Changed();
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!Require(PenValid | BrushValid)) return;
    win::Arc(handle_, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    // An empty list returns before Require, so it neither creates a context nor raises a notice.
    if (points.empty() || !Require(PenValid | BrushValid)) return;
    std::vector<win::POINT> p = Points(points);
    win::Polygon(handle_, p.data(), Count(points));
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    if (points.empty() || !Require(PenValid | BrushValid)) return;
    std::vector<win::POINT> p = Points(points);
    win::Polyline(handle_, p.data(), Count(points));
    Changed();
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    if (!Require(FontValid | BrushValid)) return;
    win::ExtTextOut(handle_, x, y, 0, nullptr, text.data(), static_cast<win::UINT>(Length(text)), nullptr);
    // Leaves the pen at the end of the text, so that text 40 pixels wide drawn at x = 10 moves it
    // to x = 50 on the same line.
    MoveTo(x + TextWidth(text), y);
    Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text) {
    if (!Require(FontValid | BrushValid)) return;
    win::UINT options = win::ETO_CLIPPED;
    // The opaque option fills the rectangle with the background colour, which Require took from a
    // solid brush. A clear brush leaves the old background in place. Unlike TextOut, this does not
    // move the pen.
    if (brush_.Style() != bsClear) options |= win::ETO_OPAQUE;
    win::ExtTextOut(handle_, x, y, options, &r, text.data(), static_cast<win::UINT>(Length(text)), nullptr);
    Changed();
}

TPoint TCanvas::TextExtent(std::string_view text) {
    win::SIZE size;
    // Falls through to the second way when there is no context or when measuring on it fails.
    if (Require(FontValid) && win::GetTextExtentPoint32(handle_, text.data(), Length(text), &size))
        return TPoint{size.cx, size.cy};
    // Measured on a context of its own, with the same font.
    win::HDC dc = win::CreateCompatibleDC(0);
    win::HGDIOBJ old = win::SelectObject(dc, font_.Handle());
    win::GetTextExtentPoint32(dc, text.data(), Length(text), &size);
    // The font is taken out again before the context goes, since font_ still owns it and will
    // delete it later.
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
    return TPoint{size.cx, size.cy};
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    if (!graphic || graphic->Empty() || !Handle()) return;
    // Drawn at its natural size: a 16 by 16 graphic at (5, 7) fills the rectangle from (5, 7) to
    // (21, 23).
    graphic->Draw(*this, TRect{x, y, x + graphic->Width(), y + graphic->Height()});
    Changed();
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
    if (!graphic || graphic->Empty() || !Handle()) return;
    graphic->Draw(*this, r);
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sr) {
    // The font is required although no text is drawn: when a monochrome source is copied to a
    // colour target, GDI uses the target's text and background colours. In the other direction it
    // uses the source's background colour, hence the brush there.
    if (!Require(FontValid | BrushValid) || !source.Require(BrushValid)) return;
    win::StretchBlt(handle_, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.handle_, sr.left,
                    sr.top, sr.right - sr.left, sr.bottom - sr.top, CopyMode);
    Changed();
}

void TCanvas::BrushCopy(const TRect& dest, TBitmap& bitmap, const TRect& sr, TColor color) {
    if (!Require(BrushValid)) return;
    uint32_t src = bitmap.Canvas().Handle();
    if (src == 0) return;
    // Pixels of the key colour are skipped by the copy below, so they show this fill. With a clear
    // brush they show what was there before.
    if (brush_.Style() != bsClear) win::FillRect(handle_, &dest, brush_.Handle());
    win::TransparentBlt(handle_, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, src, sr.left,
                        sr.top, sr.right - sr.left, sr.bottom - sr.top, static_cast<win::UINT>(ColorToRGB(color)));
    Changed();
}

TColor TCanvas::Pixels(int x, int y) {
    uint32_t dc = Handle();
    if (dc == 0) return static_cast<TColor>(win::CLR_INVALID);
    return static_cast<TColor>(win::GetPixel(dc, x, y));
}

void TCanvas::SetPixels(int x, int y, TColor color) {
    if (!Require(PenValid)) return;
    win::SetPixel(handle_, x, y, static_cast<win::COLORREF>(color));
    Changed();
}

void TCanvas::ExcludeClipRect(const TRect& r) {
    if (uint32_t dc = Handle()) win::ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
}

TRect TCanvas::ClipRect() {
    TRect r{};
    if (uint32_t dc = Handle()) win::GetClipBox(dc, &r);
    return r;
}

// ---------------------------------------------------------------- TGraphic

void TGraphic::Changed() {
    if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------- TBitmap

namespace {

// A memory context holding a bitmap, for copying between bitmaps.
class BitmapContext {
public:
    // dc_ must stay declared before old_, because members are initialised in order of declaration
    // and old_ needs the context.
    explicit BitmapContext(uint32_t bitmap) : dc_(win::CreateCompatibleDC(0)), old_(win::SelectObject(dc_, bitmap)) {}
    ~BitmapContext() {
        // Frees the bitmap for selection elsewhere or deletion; the bitmap itself is not owned
        // here.
        win::SelectObject(dc_, old_);
        win::DeleteDC(dc_);
    }
    BitmapContext(const BitmapContext&) = delete;
    BitmapContext& operator=(const BitmapContext&) = delete;
    uint32_t dc() const { return dc_; }

private:
    uint32_t dc_;
    uint32_t old_;
};

// A new bitmap's contents are undefined, so it is painted white. The helper context ends on
// return, and the caller gets a bitmap that is selected nowhere. Returns 0 when creation fails.
uint32_t NewWhiteBitmap(int w, int h) {
    uint32_t b = win::CreateBitmap(w, h, 1, 32, nullptr);
    if (b == 0) return 0;
    BitmapContext c(b);
    win::PatBlt(c.dc(), 0, 0, w, h, win::WHITENESS);
    return b;
}

// Lets the loaders tell a file that cannot be opened from one with bad contents, since LoadImage
// returns 0 for both.
bool Readable(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

// The canvas of a bitmap: a memory context with the bitmap selected, made
// when the canvas first draws and given up whenever the bitmap changes.
class TBitmapCanvas : public TCanvas {
public:
    // Only keeps the pointer: the bitmap passes itself while still under construction, so it must
    // not be used yet.
    explicit TBitmapCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}
    // Done before the base destructor runs, whose Deselect then finds no context left to work on.
    ~TBitmapCanvas() override { FreeContext(); }

    // Can be called repeatedly. SetHandle(0) must come first, as it takes pen, brush and font out
    // of a context that still exists; then the bitmap is swapped out, and only then is the context
    // deleted. A bitmap left selected could not be deleted by its owner.
    void FreeContext() {
        if (dc_ == 0) return;
        uint32_t dc = dc_;
        dc_ = 0;
        SetHandle(0);
        win::SelectObject(dc, old_);
        win::DeleteDC(dc);
    }

protected:
    void CreateHandle() override {
        uint32_t b = bitmap_->Handle();
        // A bitmap without pixels gets no context, so drawing on it does nothing.
        if (b == 0) return;
        dc_ = win::CreateCompatibleDC(0);
        old_ = win::SelectObject(dc_, b);
        SetHandle(dc_);
    }

private:
    TBitmap* bitmap_;
    uint32_t dc_ = 0;
    uint32_t old_ = 0;
};

TBitmap::TBitmap() : canvas_(std::make_unique<TBitmapCanvas>(this)) {
    // Drawing on the canvas counts as a change of the bitmap, which passes it on to its own
    // listener.
    canvas_->OnChange = [this](TCanvas*) { Changed(); };
}

TBitmap::~TBitmap() {
    // The canvas goes first because its context may still hold the bitmap deleted next.
    canvas_.reset();
    if (handle_) win::DeleteObject(handle_);
}

TCanvas& TBitmap::Canvas() { return *canvas_; }

uint32_t TBitmap::Handle() {
    // The pixels are made on first need: after SetSize(100, 50) on an empty bitmap nothing is
    // allocated until a handle or the canvas is used.
    if (handle_ == 0 && width_ > 0 && height_ > 0) handle_ = NewWhiteBitmap(width_, height_);
    return handle_;
}

// Takes ownership of the new bitmap and deletes the old one, unless both are the same handle. The
// context is released first, since it may hold the old bitmap.
void TBitmap::Replace(uint32_t bitmap, int w, int h) {
    canvas_->FreeContext();
    if (handle_ && handle_ != bitmap) win::DeleteObject(handle_);
    handle_ = bitmap;
    width_ = w;
    height_ = h;
    Changed();
}

// Keeps the pixels that fit and leaves new area white: going from 10 by 10 to 20 by 5 copies 10 by
// 5 and leaves the right half white. Negative sizes count as 0. If the new bitmap cannot be made,
// the result is an empty 0 by 0 bitmap.
void TBitmap::SetSize(int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == width_ && h == height_) return;
    if (handle_ == 0 || w == 0 || h == 0) {
        // Nothing drawn yet, or nothing left: the pixels come when asked for.
        canvas_->FreeContext();
        if (handle_) win::DeleteObject(handle_);
        handle_ = 0;
        width_ = w;
        height_ = h;
        Changed();
        return;
    }
    // The old bitmap must leave the canvas's context before the helper context below can select
    // it.
    canvas_->FreeContext();
    uint32_t fresh = NewWhiteBitmap(w, h);
    if (fresh) {
        // The inner block ends both helper contexts before Replace deletes the old bitmap.
        BitmapContext to(fresh), from(handle_);
        win::BitBlt(to.dc(), 0, 0, std::min(w, width_), std::min(h, height_), from.dc(), 0, 0, win::SRCCOPY);
    }
    Replace(fresh, fresh ? w : 0, fresh ? h : 0);
}

// Takes ownership of a valid bitmap handle and reads the size from it. Anything else empties this
// bitmap, and the handle passed in is not taken over.
void TBitmap::SetHandle(uint32_t bitmap) {
    win::BITMAP info;
    if (bitmap == 0 || win::GetObjectType(bitmap) != win::OBJ_BITMAP ||
        win::GetObject(bitmap, static_cast<int>(sizeof info), &info) == 0) {
        Replace(0, 0, 0);
        return;
    }
    Replace(bitmap, info.bmWidth, info.bmHeight);
}

// Hands ownership to the caller and leaves this bitmap empty. Asking Handle() first means that a
// sized but undrawn bitmap yields white pixels rather than 0, and freeing the context lets the
// caller select the result.
uint32_t TBitmap::ReleaseHandle() {
    uint32_t h = Handle();
    canvas_->FreeContext();
    handle_ = 0;
    width_ = 0;
    height_ = 0;
    Changed();
    return h;
}

// Both errors are thrown before SetHandle, so a failed load leaves the current image as it was.
void TBitmap::LoadFromFile(const std::string& path) {
    if (!Readable(path)) throw EInvalidGraphic("Cannot open file \"" + path + "\"");
    auto b = static_cast<uint32_t>(win::LoadImage(0, path.c_str(), win::IMAGE_BITMAP, 0, 0, win::LR_LOADFROMFILE));
    if (b == 0) throw EInvalidGraphic("Bitmap image is not valid: \"" + path + "\"");
    SetHandle(b);
}

bool TBitmap::SaveToPngFile(const std::string& path) {
    uint32_t h = Handle();
    if (h == 0) {
        // An empty bitmap has nothing to write; errno gives the caller a reason to go with the
        // false result.
        errno = EINVAL;
        return false;
    }
    return win::Stub_WriteBitmapPng(h, path);
}

void TBitmap::Assign(const TBitmap& other) {
    if (&other == this) return;
    Transparent = other.Transparent;
    TransparentColor = other.TransparentColor;
    // Asking for the handle or canvas may create the source's pixels or context on demand, which a
    // const object does not allow. Its visible image does not change.
    auto& source = const_cast<TBitmap&>(other);
    if (source.Handle() == 0) {
        Replace(0, 0, 0);
        // The size is copied even without pixels, so a source of 100 by 0 gives a copy of 100 by
        // 0.
        width_ = other.width_;
        height_ = other.height_;
        return;
    }
    uint32_t copy = NewWhiteBitmap(other.width_, other.height_);
    if (copy) {
        // The other bitmap's own context holds it; copy from there.
        BitmapContext to(copy);
        win::BitBlt(to.dc(), 0, 0, other.width_, other.height_, source.Canvas().Handle(), 0, 0, win::SRCCOPY);
    }
    Replace(copy, copy ? other.width_ : 0, copy ? other.height_ : 0);
}

// With clDefault the bottom-left pixel sets the transparent colour: for a height of 16 that is the
// pixel at (0, 15). Without a context the result is CLR_INVALID, as Pixels returns it.
TColor TBitmap::ResolvedTransparentColor() {
    if (TransparentColor != clDefault) return ColorToRGB(TransparentColor);
    return canvas_->Pixels(0, height_ - 1);
}

void TBitmap::Draw(TCanvas& canvas, const TRect& r) {
    uint32_t src = canvas_->Handle();
    uint32_t dst = canvas.Handle();
    if (src == 0 || dst == 0) return;
    int w = r.right - r.left, h = r.bottom - r.top;
    // The transparent path skips pixels of the key colour and does not use CopyMode; the plain
    // path applies the target canvas's CopyMode.
    if (Transparent)
        win::TransparentBlt(dst, r.left, r.top, w, h, src, 0, 0, width_, height_,
                            static_cast<win::UINT>(ResolvedTransparentColor()));
    else
        win::StretchBlt(dst, r.left, r.top, w, h, src, 0, 0, width_, height_, canvas.CopyMode);
}

// ---------------------------------------------------------------- TIcon

TIcon::~TIcon() {
    if (handle_) win::DestroyIcon(handle_);
}

// Takes ownership of the icon and destroys the previous one, unless it is the same handle.
void TIcon::SetHandle(uint32_t icon) {
    if (handle_ && handle_ != icon) win::DestroyIcon(handle_);
    handle_ = icon;
    win::BITMAP info;
    // When the size cannot be read it counts as 0 by 0, but the handle is kept.
    if (icon == 0 || win::GetObject(icon, static_cast<int>(sizeof info), &info) == 0) info = win::BITMAP{};
    width_ = info.bmWidth;
    height_ = info.bmHeight;
    Changed();
}

// The caller becomes the owner; clearing handle_ keeps the destructor from destroying the icon.
uint32_t TIcon::ReleaseHandle() {
    uint32_t h = handle_;
    handle_ = 0;
    width_ = 0;
    height_ = 0;
    Changed();
    return h;
}

void TIcon::LoadFromFile(const std::string& path) {
    if (!Readable(path)) throw EInvalidGraphic("Cannot open file \"" + path + "\"");
    auto icon = static_cast<uint32_t>(win::LoadImage(0, path.c_str(), win::IMAGE_ICON, 0, 0, win::LR_LOADFROMFILE));
    if (icon == 0) throw EInvalidGraphic("Icon image is not valid: \"" + path + "\"");
    SetHandle(icon);
}

void TIcon::Draw(TCanvas& canvas, const TRect& r) {
    // Only the top-left corner of the rectangle is used, so StretchDraw does not scale an icon.
    if (uint32_t dc = canvas.Handle(); dc && handle_) win::DrawIcon(dc, r.left, r.top, handle_);
}

// ---------------------------------------------------------------- TPicture

void TPicture::Changed() {
    if (OnChange) OnChange(this);
}

// Takes ownership and destroys the previous graphic, which ends the life of references obtained
// from Bitmap() or Icon(). The new graphic's OnChange is overwritten to forward to this picture. A
// null graphic empties the picture and still raises the notice.
void TPicture::SetGraphic(std::unique_ptr<TGraphic> g) {
    graphic_ = std::move(g);
    if (graphic_) graphic_->OnChange = [this](TGraphic*) { Changed(); };
    Changed();
}

// Asking is not a plain read: if the picture is empty or holds another kind, that graphic is
// replaced by an empty bitmap and listeners are told. Icon() works the same way.
TBitmap& TPicture::Bitmap() {
    if (auto* b = dynamic_cast<TBitmap*>(graphic_.get())) return *b;
    SetGraphic(std::make_unique<TBitmap>());
    return static_cast<TBitmap&>(*graphic_);
}

TIcon& TPicture::Icon() {
    if (auto* i = dynamic_cast<TIcon*>(graphic_.get())) return *i;
    SetGraphic(std::make_unique<TIcon>());
    return static_cast<TIcon&>(*graphic_);
}

void TPicture::LoadFromFile(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of("/\\");
    // A dot counts only after the last slash: "a.b/pic" has no extension and ends in the error
    // below, while "a.b/pic.BMP" gives "BMP", which the loop turns into "bmp".
    std::string ext = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : path.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext == "bmp") {
        auto b = std::make_unique<TBitmap>();
        // Loaded into a separate object first, so an exception leaves the current graphic in
        // place.
        b->LoadFromFile(path);
        SetGraphic(std::move(b));
    } else if (ext == "ico") {
        auto i = std::make_unique<TIcon>();
        i->LoadFromFile(path);
        SetGraphic(std::move(i));
    } else {
        throw EInvalidGraphic("Unknown picture file extension (." + ext + "): \"" + path + "\"");
    }
}

}  // namespace vcl
