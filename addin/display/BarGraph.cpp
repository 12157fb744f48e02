/*
 * Draws a level meter as a strip of coloured segments with a caption over it. The numeric setters
 * refuse values out of range, so a larger segment count has to be set before the values that need
 * it. Paint works everything out afresh from the stored values and the control's current size;
 * nothing computed is kept between two paints.
 */
#include "addin/display/BarGraph.h"

#include "addin/framework/TextUtils.h"
#include "platform/vcl/Graphics.h"

namespace tarnvell {

TBarGraf::TBarGraf(vcl::TComponent* owner) : vcl::TGraphicControl(owner) {
    if (Width() == 0) SetWidth(97);
    if (Height() == 0) SetHeight(24);
}

void TBarGraf::SetNbElements(int n) {
    if (n < 1 || n > 99) return;
    // The lit count and the colour limits stay as they are when this shrinks; Paint's loop ends at
    // the new count, so larger values simply light every segment.
    nbElements_ = n;
    Invalidate();
}

void TBarGraf::SetNbElementsOn(int n) {
    if (n > nbElements_) return;
    nbElementsOn_ = n;
    Invalidate();
}

void TBarGraf::SetElements1(int n) {
    if (n > nbElements_) return;
    elements1_ = n;
    Invalidate();
}

void TBarGraf::SetElements2(int n) {
    if (n > nbElements_) return;
    elements2_ = n;
    Invalidate();
}

void TBarGraf::SetElements3(int n) {
    if (n <= nbElements_) elements3_ = n;
}

void TBarGraf::SetTexte(std::string_view text) {
    texte_ = ShortText(text);
    Invalidate();
}

void TBarGraf::SetVertical(bool v) {
    if (v == vertical_) return;
    vertical_ = v;
    Invalidate();
}

void TBarGraf::SetTransparent(bool t) {
    if (t == transparent_) return;
    transparent_ = t;
    Invalidate();
}

void TBarGraf::Paint() {
    vcl::TCanvas& c = Canvas();
    const int W = Width(), H = Height();
    const int n = nbElements_ <= 0 ? 1 : nbElements_;
    int w, s;
    if (vertical_) {
        s = H / n;
        w = W;
    } else {
        w = W / n;
        s = H;
    }
    // With more segments than pixels the division gives 0; each segment then still advances by one
    // pixel.
    if (w <= 0) w = 1;
    vcl::TPen& pen = c.Pen();
    pen.SetColor(vcl::clBlack);
    pen.SetMode(vcl::pmCopy);
    pen.SetStyle(vcl::psSolid);
    pen.SetWidth(1);
    c.Brush().SetColor(vcl::clBlack);
    c.Brush().SetStyle(vcl::bsSolid);
    if (!transparent_) c.Rectangle(0, 0, W, H);
    for (int i = 1; i <= n; ++i) {
        vcl::TColor colour = vcl::clBlack;
        if (i <= nbElementsOn_) {
            colour = vcl::clLime;
            // Later tests override earlier ones, so the highest limit passed decides. With the
            // defaults 4, 6 and 7, segment 7 turns green, then olive, and segment 8 ends red.
            if (i > elements1_) colour = vcl::clGreen;
            if (i > elements2_) colour = vcl::clOlive;
            if (i > elements3_) colour = vcl::clRed;
        } else if (transparent_) {
            continue;
        }
        c.Brush().SetColor(colour);
        if (vertical_)
            c.Rectangle(0, H - (i - 1) * s - 1, w - 1, H - i * s - 1);
        else
            c.Rectangle((i - 1) * w, 0, i * w, s - 1);
    }
    if (texte_.empty()) return;
    c.Brush().SetColor(vcl::clBlack);
    pen.SetColor(vcl::clWhite);
    c.Font().SetColor(vcl::clWhite);
    const int tw = c.TextWidth(texte_), th = c.TextHeight(texte_);
    if (th < H && tw < W) c.TextOut((W - tw) / 2, (H - th) / 2, texte_);
}

}  // namespace tarnvell
