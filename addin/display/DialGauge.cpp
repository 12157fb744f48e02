/*
 * Draws a quarter-circle gauge whose dots show the scale and whose arc shows the value. The
 * setters only check and store a value and call for a repaint; Paint then works out the whole
 * picture from the stored fields and the control's current size.
 */
#include "addin/display/DialGauge.h"

#include "addin/model/Numbers.h"
#include "platform/vcl/Graphics.h"

#include <cmath>
#include <numbers>

namespace tarnvell {

// The default size is applied only to a dimension that is still 0.
TJauge::TJauge(vcl::TComponent* owner) : vcl::TGraphicControl(owner) {
    SetColor(vcl::clWhite);
    if (Width() == 0) SetWidth(64);
    if (Height() == 0) SetHeight(96);
}

void TJauge::SetNbElements(int n) {
    if (n < 1 || n > 99) return;
    nbElements_ = n;
    Invalidate();
}

// The limit is the current number of elements, so for a larger scale SetNbElements must come
// first: with the initial 16, a value of 20 is refused.
void TJauge::SetNbElementsOn(int n) {
    if (n > nbElements_) return;
    nbElementsOn_ = n;
    Invalidate();
}

void TJauge::SetElementsWidth(int w) {
    if (w > 8) return;
    elementsWidth_ = w;
    Invalidate();
}

void TJauge::SetColorOn(vcl::TColor c) {
    colorOn_ = c;
    Invalidate();
}

void TJauge::Paint() {
    vcl::TCanvas& c = Canvas();
    const int W = Width(), H = Height();
    const int n = nbElements_ <= 0 ? 1 : nbElements_;
    constexpr double pi = std::numbers::pi;
    c.Font().Assign(Font());
    vcl::TPen& pen = c.Pen();
    c.Brush().SetColor(Color());
    c.Brush().SetStyle(vcl::bsSolid);
    pen.SetColor(vcl::clGray);
    pen.SetWidth(0);
    pen.SetMode(vcl::pmCopy);
    pen.SetStyle(vcl::psSolid);
    c.Rectangle(0, 0, W, H);
    const std::string text = Text();
    if (!text.empty()) {
        c.Brush().SetColor(Color());
        c.Font().SetColor(vcl::clBtnText);
        const int tw = c.TextWidth(text), th = c.TextHeight(text);
        if (th < H - 4 && tw < W - 4) c.TextOut(W - tw - 4, H - th - 4, text);
    }
    pen.SetMode(vcl::pmCopy);
    pen.SetColor(vcl::clGray);
    for (int i = 0; i < n; ++i) {
        // Angles run from 180 degrees at the left towards 90 at the top in steps of 90 / n. With
        // 16 dots a step is 5.625 degrees.
        const double a = pi - (pi / 2) / n * i;
        const int x = W + static_cast<int>(Rounded(std::cos(a) * (W - 12)));
        const int y = H - static_cast<int>(Rounded(std::sin(a) * (H - 12))) - 2;
        // Whole-number division sets the limits: 16 dots give 4 lime, 8 yellow and 4 red, while 3
        // dots give no lime at all.
        c.Brush().SetColor(i < n / 4 ? vcl::clLime : i < 3 * n / 4 ? vcl::clYellow : vcl::clRed);
        c.Ellipse(x - 2, y - 2, x + 2, y + 2);
    }
    // The value counts from 1, so 1 falls on the first dot, and 8 of 16 lies 7 steps on, at about
    // 140.6 degrees.
    const double b = pi - (pi / 2) / n * (nbElementsOn_ - 1);
    pen.SetWidth(elementsWidth_ <= 0 ? 0 : elementsWidth_);
    pen.SetColor(colorOn_);
    const int ex = W + static_cast<int>(Rounded(std::cos(b) * (W - 4))) - 2;
    const int ey = H - static_cast<int>(Rounded(std::sin(b) * (H - 4))) - 2;
    // The ellipse is centred on the bottom-right corner, and the arc runs counterclockwise from
    // the value's point to the left end.
    c.Arc(4, 4, 2 * W - 4, 2 * H - 4, ex, ey, 4, H);
}

}  // namespace tarnvell
