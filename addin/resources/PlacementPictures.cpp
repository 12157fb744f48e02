/*
 * Paints the drop pictures and button glyphs from a few shared shapes. Each painter sizes the
 * bitmap, fills its whole area and then draws the chosen figure, so nothing of an earlier picture
 * remains. Part, Arrow and Cross set the pen they need themselves; Part also changes the brush.
 * What is drawn later covers what was drawn before.
 */
#include "addin/resources/PlacementPictures.h"

#include "platform/vcl/Graphics.h"

#include <vector>

namespace tarnvell {

namespace {

using vcl::TCanvas;
using vcl::TColor;
using vcl::TPoint;
using vcl::TRect;

// Colour values hold blue, green and red from the high byte down: 0x00C0FF below is red 255, green
// 192, blue 0.
constexpr TColor Board = 0x004000;     // dark green
constexpr TColor Dropped = 0x00C0FF;   // the moved part: amber
constexpr TColor Other = vcl::clSilver;  // the parts in the way
constexpr TColor GlyphBack = vcl::clOlive;

void Part(TCanvas& c, const TRect& r, TColor fill) {
    c.Pen().SetColor(vcl::clBlack);
    c.Pen().SetWidth(1);
    c.Brush().SetColor(fill);
    c.Rectangle(r);
}

void Arrow(TCanvas& c, int x1, int y, int x2) {
    c.Pen().SetColor(vcl::clWhite);
    c.Pen().SetWidth(1);
    c.MoveTo(x1, y);
    c.LineTo(x2, y);
    // The head's strokes start 3 pixels behind the tip, on the side of the tail: an arrow from 66
    // to 88 has its head start at 85, one from 30 to 8 at 11.
    const int d = x2 > x1 ? -3 : 3;
    c.MoveTo(x2 + d, y - 3);
    c.LineTo(x2, y);
    // LineTo leaves out its end point, so y + 4 makes the lower stroke reach y + 3 and match the
    // upper one, which starts at y - 3.
    c.LineTo(x2 + d, y + 4);
}

void Cross(TCanvas& c, const TRect& r, TColor colour, int width) {
    c.Pen().SetColor(colour);
    c.Pen().SetWidth(width);
    c.MoveTo(r.left, r.top);
    c.LineTo(r.right, r.bottom);
    c.MoveTo(r.right, r.top);
    c.LineTo(r.left, r.bottom);
}

}  // namespace

void PaintDropPicture(vcl::TBitmap& bitmap, TDropPicture picture) {
    bitmap.SetSize(96, 64);
    TCanvas& c = bitmap.Canvas();
    c.Brush().SetColor(Board);
    c.FillRect(TRect{0, 0, 96, 64});
    switch (picture) {
        case TDropPicture::PushedClear:
            Part(c, TRect{4, 20, 24, 44}, Other);
            Part(c, TRect{72, 20, 92, 44}, Other);
            // The moved part spans 34 to 62, between neighbours that end at 24 and begin at 72, so
            // a gap of 10 shows on both sides.
            Part(c, TRect{34, 16, 62, 48}, Dropped);
            Arrow(c, 30, 10, 8);
            Arrow(c, 66, 10, 88);
            break;
        case TDropPicture::LaidOver:
            Part(c, TRect{16, 20, 40, 44}, Other);
            Part(c, TRect{56, 20, 80, 44}, Other);
            // Drawn last to lie on top: its span of 32 to 64 covers 8 pixels of each neighbour,
            // which end at 40 and begin at 56.
            Part(c, TRect{32, 14, 64, 50}, Dropped);
            break;
        case TDropPicture::Blocked:
            Part(c, TRect{16, 20, 40, 44}, Other);
            Part(c, TRect{56, 20, 80, 44}, Other);
            Part(c, TRect{32, 14, 64, 50}, Dropped);
            Cross(c, TRect{28, 10, 68, 54}, vcl::clRed, 3);
            break;
    }
}

void PaintDropGlyph(vcl::TBitmap& bitmap, TDropGlyph glyph) {
    bitmap.SetSize(16, 16);
    TCanvas& c = bitmap.Canvas();
    c.Brush().SetColor(GlyphBack);
    // The fill also sets the bottom-left pixel that marks the left-out colour. The figures below
    // stay clear of that corner, and a new glyph must do so too.
    c.FillRect(TRect{0, 0, 16, 16});
    switch (glyph) {
        case TDropGlyph::Splash:
            Part(c, TRect{5, 4, 11, 12}, Dropped);
            c.Pen().SetColor(vcl::clNavy);
            c.Pen().SetWidth(1);
            for (int y : {5, 10}) {
                c.MoveTo(1, y);
                c.LineTo(4, y);
                c.MoveTo(12, y);
                c.LineTo(15, y);
            }
            break;
        case TDropGlyph::Place:
            c.Pen().SetColor(vcl::clGreen);
            c.Pen().SetWidth(2);
            c.Polyline(std::vector<TPoint>{{2, 8}, {6, 12}, {14, 3}});
            break;
        case TDropGlyph::Cancel: Cross(c, TRect{3, 3, 13, 13}, vcl::clRed, 2); break;
    }
}

}  // namespace tarnvell
