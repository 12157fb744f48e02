// Colours, pens, brushes, fonts, pictures and the canvas that draws with
// them through a device context of the drawing services.
//
// Pens, brushes and fonts hold properties; the system object that carries
// them is made when a canvas first draws with them and freed when a property
// changes or the object goes. A canvas keeps its pen, brush, font and pen
// position across device contexts (a paint's context, a context taken for
// drawing between paints), selects them into whichever context it has when
// it draws, and gives them back to the context before letting it go. Without
// a device context a canvas draws nothing, but still measures text.
#pragma once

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

using TRect = win::RECT;
using TPoint = win::POINT;

constexpr TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) { return TRect{left, top, right, bottom}; }
constexpr TPoint Point(int32_t x, int32_t y) { return TPoint{x, y}; }
constexpr bool PtInRect(const TRect& r, TPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// 0x00BBGGRR; with the high bit set the low byte names a system colour.
using TColor = int32_t;

constexpr TColor SystemColor(int index) { return static_cast<TColor>(0x80000000u | static_cast<uint32_t>(index)); }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;

constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The colour as red, green and blue (0x00BBGGRR): system colours resolved
// through the classic scheme.
TColor ColorToRGB(TColor color);

// Pictures that cannot be read: the file is missing or not of the kind.
class EInvalidGraphic : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------- styles
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// The sixteen ways a pen mixes with what lies under it (the system's binary
// raster operations, in the class library's order).
enum TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };

constexpr int ScreenPixelsPerInch = 96;

// ---------------------------------------------------------------- objects
// Base of pens, brushes and fonts: OnChange tells the owner (a canvas or a
// control) that a property changed.
class TGraphicsObject {
public:
    TGraphicsObject() = default;
    TGraphicsObject(const TGraphicsObject&) = delete;  // copy the properties with Assign
    TGraphicsObject& operator=(const TGraphicsObject&) = delete;
    virtual ~TGraphicsObject();
    std::function<void(TGraphicsObject* sender)> OnChange;
    // The system object with these properties, made when first asked for
    // and made again after a change; the object owns it.
    uint32_t Handle();
    bool HandleAllocated() const { return handle_ != 0; }

protected:
    // Frees the system object (a context that still holds it keeps it until
    // it selects another), then tells the owner.
    void Changed();
    virtual uint32_t CreateHandle() const = 0;

private:
    void FreeHandle();
    uint32_t handle_ = 0;
};

class TPen : public TGraphicsObject {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    // 0 and 1 are the one-pixel pen; wider pens are round.
    int Width() const { return width_; }
    void SetWidth(int w);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle s);
    // The mode is the canvas's mix, not part of the system pen.
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode m);
    void Assign(const TPen& other);

protected:
    uint32_t CreateHandle() const override;

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};

class TBrush : public TGraphicsObject {
public:
    TColor Color() const { return color_; }
    // A clear brush given a colour becomes solid, whatever the colour.
    void SetColor(TColor c);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle s);
    void Assign(const TBrush& other);

protected:
    uint32_t CreateHandle() const override;

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

class TFont : public TGraphicsObject {
public:
    const std::string& Name() const { return name_; }
    void SetName(std::string_view name);
    // Points; Height is the same size in pixels, negative for the character
    // height without the internal leading, as the system has it.
    int Size() const;
    void SetSize(int points);
    int Height() const { return height_; }
    void SetHeight(int pixels);
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles s);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch p);
    int CharSet() const { return charSet_; }
    void SetCharSet(int c);
    // Takes every property; fires OnChange once when anything differs.
    void Assign(const TFont& other);
    bool SameAs(const TFont& other) const;

protected:
    uint32_t CreateHandle() const override;

private:
    std::string name_ = "MS Sans Serif";
    int height_ = -11;  // 8 points
    TColor color_ = clWindowText;
    TFontStyles style_;
    TFontPitch pitch_ = fpDefault;
    int charSet_ = 1;  // the default character set
};

// Fills a font from the description of a system font handle, such as the
// host's dialog font (its colour stays); false when the handle names no
// font whose description can be read.
bool ReadFontHandle(uint32_t handle, TFont& into);

class TCanvas;
class TBitmap;
class TBitmapCanvas;

// Pictures that a canvas can draw.
class TGraphic {
public:
    TGraphic() = default;
    TGraphic(const TGraphic&) = delete;
    TGraphic& operator=(const TGraphic&) = delete;
    virtual ~TGraphic() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const { return Width() == 0 || Height() == 0; }
    // Drawn leaving out its transparent colour (a bitmap) or through its
    // mask (an icon, always).
    bool Transparent = false;
    // The picture changed: its size, its pixels or its handle.
    std::function<void(TGraphic* sender)> OnChange;

protected:
    friend class TCanvas;
    // Draws the picture into the rectangle of the canvas.
    virtual void Draw(TCanvas& canvas, const TRect& r) = 0;
    void Changed();
};

// ---------------------------------------------------------------- canvas
enum TCopyMode : uint32_t {
    cmBlackness = 0x00000042,
    cmDstInvert = 0x00550009,
    cmMergeCopy = 0x00C000CA,
    cmMergePaint = 0x00BB0226,
    cmNotSrcCopy = 0x00330008,
    cmNotSrcErase = 0x001100A6,
    cmPatCopy = 0x00F00021,
    cmPatInvert = 0x005A0049,
    cmPatPaint = 0x00FB0A09,
    cmSrcAnd = 0x008800C6,
    cmSrcCopy = 0x00CC0020,
    cmSrcErase = 0x00440328,
    cmSrcInvert = 0x00660046,
    cmSrcPaint = 0x00EE0086,
    cmWhiteness = 0x00FF0062,
};

class TCanvas {
public:
    TCanvas();
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The device context; asking for it lets the canvas make one first.
    uint32_t Handle();
    // Another context: the pen, brush and font go back out of the old one
    // and into the new one when the canvas next draws.
    virtual void SetHandle(uint32_t dc);
    bool HandleAllocated() const { return handle_ != 0; }

    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }
    TFont& Font() { return font_; }
    TPoint PenPos() const { return penPos_; }
    void SetPenPos(TPoint p) { MoveTo(p.x, p.y); }
    // The raster operation of Draw, StretchDraw and CopyRect.
    uint32_t CopyMode = cmSrcCopy;

    void MoveTo(int x, int y);
    // A line from the pen position, without its last pixel.
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
    // The brush over [left, right) x [top, bottom); the pen mode does not apply.
    void FillRect(const TRect& r);
    // A one-pixel frame in the brush.
    void FrameRect(const TRect& r);
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.left, r.top, r.right, r.bottom); }
    // Counter-clockwise on the screen from the radial through (x3, y3) to the
    // radial through (x4, y4); equal radials give the whole ellipse.
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Polygon(const std::vector<TPoint>& points);
    void Polyline(const std::vector<TPoint>& points);

    // The text's cell has its top left at (x, y); with a solid brush the
    // cell is filled with the brush colour, otherwise only the letters are
    // drawn. The pen position moves to the end of the text.
    void TextOut(int x, int y, std::string_view text);
    // The same, clipped to r; a solid brush fills all of r.
    void TextRect(const TRect& r, int x, int y, std::string_view text);
    TPoint TextExtent(std::string_view text);
    int TextWidth(std::string_view text) { return TextExtent(text).x; }
    int TextHeight(std::string_view text) { return TextExtent(text).y; }

    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& r, TGraphic* graphic);
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);
    // Copies part of a bitmap with every pixel of the colour left out, so
    // that the brush shows there (a clear brush leaves what was drawn).
    void BrushCopy(const TRect& dest, TBitmap& bitmap, const TRect& source, TColor color);
    // CLR_INVALID outside the canvas or its clip.
    TColor Pixels(int x, int y);
    void SetPixels(int x, int y, TColor color);
    // Leaves a rectangle out of what later drawing may touch (until the
    // context changes).
    void ExcludeClipRect(const TRect& r);
    // The bounds of what drawing may touch; empty without a context.
    TRect ClipRect();
    // Lets the pen, brush and font be selected again at the next drawing.
    void Refresh();

    std::function<void(TCanvas* sender)> OnChange;

protected:
    // Makes the device context when one is asked for and none is set.
    virtual void CreateHandle() {}
    void Changed();

private:
    enum : unsigned { PenValid = 1, BrushValid = 2, FontValid = 4 };
    // True when there is a context with the objects asked for selected.
    bool Require(unsigned objects);
    void Deselect();

    uint32_t handle_ = 0;
    unsigned valid_ = 0;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    TPoint penPos_;
};

// ---------------------------------------------------------------- pictures
// A 32-bit bitmap with a canvas of its own. New pixels are white.
class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetWidth(int w) { SetSize(w, height_); }
    void SetHeight(int h) { SetSize(width_, h); }
    // Keeps the pixels where the old and new sizes overlap.
    void SetSize(int w, int h);
    TCanvas& Canvas();
    // The system bitmap, made when first asked for; 0 while it is empty.
    uint32_t Handle();
    // Takes a system bitmap, which the picture then owns; 0 empties it.
    void SetHandle(uint32_t bitmap);
    // Gives up the system bitmap to the caller; the picture is then empty.
    uint32_t ReleaseHandle();
    // A BMP file; EInvalidGraphic names the file when it cannot be read.
    void LoadFromFile(const std::string& path);
    // A PNG file of the pixels; false with errno set when it cannot be
    // written (no file is left then).
    bool SaveToPngFile(const std::string& path);
    // clDefault: the bottom-left pixel, as the picture is drawn.
    TColor TransparentColor = clDefault;
    void Assign(const TBitmap& other);

protected:
    void Draw(TCanvas& canvas, const TRect& r) override;

private:
    friend class TBitmapCanvas;
    void Replace(uint32_t bitmap, int w, int h);
    TColor ResolvedTransparentColor();
    int width_ = 0;
    int height_ = 0;
    uint32_t handle_ = 0;
    std::unique_ptr<TBitmapCanvas> canvas_;
};

// An icon: its picture drawn through its mask or alpha.
class TIcon : public TGraphic {
public:
    TIcon() { Transparent = true; }
    ~TIcon() override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    uint32_t Handle() const { return handle_; }
    // Takes a system icon, which the picture then owns; 0 empties it.
    void SetHandle(uint32_t icon);
    uint32_t ReleaseHandle();
    // An ICO file; EInvalidGraphic names the file when it cannot be read.
    void LoadFromFile(const std::string& path);

protected:
    void Draw(TCanvas& canvas, const TRect& r) override;

private:
    uint32_t handle_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// Holds one picture; asking for the bitmap or the icon makes one when it
// holds another kind or none.
class TPicture {
public:
    TPicture() = default;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;
    TGraphic* Graphic() const { return graphic_.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> g);
    TBitmap& Bitmap();
    TIcon& Icon();
    // A ".bmp" or ".ico" file (any case); EInvalidGraphic names the file or
    // the extension that cannot be read. The picture stays as it was then.
    void LoadFromFile(const std::string& path);
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }
    std::function<void(TPicture* sender)> OnChange;

private:
    void Changed();
    std::unique_ptr<TGraphic> graphic_;
};

}  // namespace vcl
