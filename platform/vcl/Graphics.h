// Colours, pens, brushes, fonts, pictures and the canvas that draws with
// them. The objects hold their properties; a canvas owns a device-context
// handle and offers the drawing calls, which draw nothing until a device
// context stands behind the handle.
#pragma once

#include "platform/vcl/Sets.h"
#include "platform/winapi/WinApi.h"

#include <cstdint>
#include <functional>
#include <memory>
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

// ---------------------------------------------------------------- styles
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// The sixteen raster operations of a pen, in the order of their codes 1 to 16.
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
    virtual ~TGraphicsObject() = default;
    std::function<void(TGraphicsObject* sender)> OnChange;
    // Handle of the system object that will carry these properties; 0 until
    // the drawing services make one.
    uint32_t Handle() const { return handle_; }

protected:
    void Changed();
    uint32_t handle_ = 0;
};

class TPen : public TGraphicsObject {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    int Width() const { return width_; }
    void SetWidth(int w);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle s);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode m);
    void Assign(const TPen& other);

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};

class TBrush : public TGraphicsObject {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle s);
    void Assign(const TBrush& other);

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

// Pictures that a canvas can draw.
class TGraphic {
public:
    virtual ~TGraphic() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const { return Width() == 0 || Height() == 0; }
    bool Transparent = false;
};

// ---------------------------------------------------------------- canvas
enum TCopyMode : uint32_t { cmSrcCopy = 0x00CC0020, cmSrcInvert = 0x00660046, cmSrcAnd = 0x008800C6, cmSrcPaint = 0x00EE0086 };

class TCanvas {
public:
    TCanvas();
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The device context; asking for it lets the canvas make one first.
    uint32_t Handle();
    void SetHandle(uint32_t dc);
    bool HandleAllocated() const { return handle_ != 0; }

    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }
    TFont& Font() { return font_; }
    TPoint PenPos() const { return penPos_; }
    void SetPenPos(TPoint p) { penPos_ = p; }
    uint32_t CopyMode = cmSrcCopy;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Polygon(const std::vector<TPoint>& points);
    void Polyline(const std::vector<TPoint>& points);
    void TextOut(int x, int y, std::string_view text);
    // Until the drawing services measure fonts these are estimates from the
    // font's pixel height.
    int TextWidth(std::string_view text);
    int TextHeight(std::string_view text);
    void Draw(int x, int y, TGraphic* graphic);
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);
    TColor Pixels(int x, int y);
    void SetPixels(int x, int y, TColor color);
    // Leaves a rectangle out of what later drawing may touch.
    void ExcludeClipRect(const TRect& r);

    std::function<void(TCanvas* sender)> OnChange;

protected:
    // Makes the device context when one is asked for and none is set.
    virtual void CreateHandle() {}
    void Changed();

private:
    uint32_t handle_ = 0;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    TPoint penPos_;
};

// ---------------------------------------------------------------- pictures
class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetWidth(int w);
    void SetHeight(int h);
    void SetSize(int w, int h);
    TCanvas& Canvas() { return *canvas_; }
    uint32_t Handle() const { return handle_; }
    TColor TransparentColor = clDefault;
    void Assign(const TBitmap& other);

private:
    int width_ = 0;
    int height_ = 0;
    uint32_t handle_ = 0;
    std::unique_ptr<TCanvas> canvas_;
};

// Holds one picture; asking for the bitmap makes one when it holds none.
class TPicture {
public:
    TGraphic* Graphic() const { return graphic_.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> g);
    TBitmap& Bitmap();
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }
    std::function<void(TPicture* sender)> OnChange;

private:
    std::unique_ptr<TGraphic> graphic_;
};

}  // namespace vcl
