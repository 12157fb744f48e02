/*
 * Keeps the mapping between board units and window pixels, and draws the grid through it.
 * SetScreenRect stores the pixel rectangle, ZoomToRect derives ViewRect and ViewScale from it, and
 * the conversions read these globals, so they hold good only after that sequence. ViewScale is ten
 * times the board units in a pixel, hence the factors of 10. Board y runs up and screen y down.
 * Sums are formed in 64 bits and then checked or clamped.
 */
#include "addin/display/BoardView.h"

#include "addin/framework/MessageBoxes.h"
#include "addin/model/ModelState.h"
#include "addin/model/Numbers.h"
#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <limits>

namespace tarnvell {

namespace {

constexpr int64_t Min32 = std::numeric_limits<int32_t>::min();
constexpr int64_t Max32 = std::numeric_limits<int32_t>::max();

bool Fits(int64_t v) { return v >= Min32 && v <= Max32; }

// Moves an axis of the view by d, unless an edge would leave 32 bits.
void Shift(int32_t& lo, int32_t& hi, int64_t d) {
    // Both edges move or neither does, so the view keeps its extent and ViewScale stays valid.
    int64_t a = lo + d, b = hi + d;
    if (!Fits(a) || !Fits(b)) return;
    lo = static_cast<int32_t>(a);
    hi = static_cast<int32_t>(b);
}

// How far, in whole percent of the window's extent c, a point at `offset`
// lies past its centre.
int64_t PercentOffCentre(int64_t offset, int64_t extent) {
    // The minimum of 2 keeps the divisor above 0. For an extent of 801 and an offset of 600, the
    // result is (600 - 400) * 100 / 801 = 24.
    int64_t c = std::max<int64_t>(2, extent);
    return (offset - c / 2) * 100 / c;
}

}  // namespace

int32_t ClampToInt32(int64_t v) { return static_cast<int32_t>(std::clamp(v, Min32, Max32)); }

// Leaves ViewScale alone; ZoomToRect has to follow before the conversions match the new rectangle.
void SetScreenRect(const TIntPoint& topLeft, const TIntPoint& bottomRight) {
    ScreenTopLeft = topLeft;
    ScreenBottomRight = bottomRight;
}

bool ZoomToRect(const TRectangle& r) {
    const int64_t W = int64_t{ScreenBottomRight.x} - ScreenTopLeft.x;
    const int64_t H = int64_t{ScreenBottomRight.y} - ScreenTopLeft.y;
    // Without a screen area the previous view is kept and no message appears.
    if (W <= 0 || H <= 0) return false;
    ViewRect = r;
    auto failed = [&] {
        ViewRect = r;
        ShowErrorMessage("Integer error in Draw");
        return false;
    };
    const double w = static_cast<double>(int64_t{r.x2} - r.x1);
    const double h = static_cast<double>(int64_t{r.y2} - r.y1);
    TRectangle view = r;
    int64_t scale;
    // Products of a screen extent and a scale stay below 2^63: both are
    // differences or values of 32-bit numbers.
    if (w / static_cast<double>(W) >= h / static_cast<double>(H)) {
        // The floor of 1000 stops zooming in at 100 board units per pixel and keeps the scale from
        // being 0 for an empty rectangle.
        scale = std::max<int64_t>(Rounded(w * 10 / static_cast<double>(W)), 1000);
        if (!Fits(scale)) return failed();
        ViewScale = static_cast<int32_t>(scale);
        int64_t y1 = r.y1 - Rounded(static_cast<double>(H * scale / 10 + r.y1 - r.y2) * 0.5);
        if (!Fits(y1)) return failed();
        view.y1 = static_cast<int32_t>(y1);
    } else {
        scale = std::max<int64_t>(Rounded(h * 10 / static_cast<double>(H)), 1000);
        if (!Fits(scale)) return failed();
        ViewScale = static_cast<int32_t>(scale);
        int64_t x1 = r.x1 - Rounded(static_cast<double>(W * scale / 10 + r.x1 - r.x2) * 0.5);
        if (!Fits(x1)) return failed();
        view.x1 = static_cast<int32_t>(x1);
    }
    const int64_t x2 = view.x1 + W * scale / 10;
    const int64_t y2 = view.y1 + H * scale / 10;
    if (!Fits(x2) || !Fits(y2)) return failed();
    view.x2 = static_cast<int32_t>(x2);
    view.y2 = static_cast<int32_t>(y2);
    ViewRect = view;
    return true;
}

int32_t BoardToScreenX(int32_t x) {
    if (ViewScale == 0) return 0;
    // With scale 2000 and a left edge at 0, x = 50000 lands 250 pixels from the screen's left. A
    // result beyond 32 bits becomes 0, whereas the length conversions clamp.
    int64_t v = (int64_t{x} - ViewRect.x1) * 10 / ViewScale + ScreenTopLeft.x;
    return Fits(v) ? static_cast<int32_t>(v) : 0;
}

int32_t BoardToScreenY(int32_t y) {
    if (ViewScale == 0) return 0;
    int64_t v = ScreenBottomRight.y - (int64_t{y} - ViewRect.y1) * 10 / ViewScale;
    return Fits(v) ? static_cast<int32_t>(v) : 0;
}

int32_t BoardToPixels(int32_t length) {
    if (ViewScale == 0) return 0;
    return ClampToInt32(int64_t{length} * 10 / ViewScale);
}

int32_t PixelsToBoard(int32_t pixels) { return ClampToInt32(int64_t{pixels} * ViewScale / 10); }

void ScreenToBoard(int32_t px, int32_t py) {
    MousePos.x = ClampToInt32(int64_t{px} * ViewScale / 10 + ViewRect.x1);
    MousePos.y = ClampToInt32((int64_t{WindowSize.y} - py) * ViewScale / 10 + ViewRect.y1);
}

void PanToCursor() {
    // The view moves by the same share of its extent as the cursor lies off centre, which brings
    // the point under the cursor to about the middle.
    int64_t px = PercentOffCentre(MousePixel.x, int64_t{WindowSize.x} - WindowOrigin.x + 1);
    Shift(ViewRect.x1, ViewRect.x2, (int64_t{ViewRect.x2} - ViewRect.x1) * px / 100);
    // Measured up from the window's bottom, as board y runs.
    int64_t py = PercentOffCentre(int64_t{WindowSize.y} - MousePixel.y, int64_t{WindowSize.y} - WindowOrigin.y + 1);
    Shift(ViewRect.y1, ViewRect.y2, (int64_t{ViewRect.y2} - ViewRect.y1) * py / 100);
}

void DrawGrid(const TRectangle& r, vcl::TCanvas& canvas) {
    if (ShowGrid == 0) return;
    const int32_t pixel = ViewScale / 10;  // internal units a pixel
    // Lines closer than 4 pixels are left out: at scale 2000 a pixel is 200 units, so the step
    // must be at least 800. This also turns away a step of 0 before the divisions below.
    if (pixel == 0 || GridStep / pixel < 4) return;
    canvas.Pen().SetMode(vcl::pmCopy);
    canvas.Pen().SetWidth(0);
    canvas.Pen().SetColor(ColorGrid);
    const int64_t step = GridStep;
    // Division rounds towards zero, so with a step of 3000 an edge at 20000 starts at 18000, and
    // one at -20000 starts at -18000, inside the view.
    const int64_t firstColumn = int64_t{r.x1 / GridStep} * step;
    const int64_t firstRow = int64_t{r.y1 / GridStep} * step;
    // Each loop draws its first line before it tests.
    auto columns = [&](auto&& draw) {
        int64_t x = firstColumn;
        do {
            draw(static_cast<int32_t>(x));
            x += step;
        } while (x <= r.x2);
    };
    auto rows = [&](auto&& draw) {
        int64_t y = firstRow;
        do {
            draw(static_cast<int32_t>(y));
            y += step;
        } while (y <= r.y2);
    };
    auto plus = [](int32_t v, int64_t d) { return ClampToInt32(v + d); };
    if (GridDots) {
        columns([&](int32_t x) {
            int32_t X = BoardToScreenX(x);
            rows([&](int32_t y) {
                int32_t Y = BoardToScreenY(y);
                canvas.MoveTo(X, Y);
                // LineTo leaves out its end point, so a line one pixel long paints a single dot.
                canvas.LineTo(plus(X, 1), Y);
            });
        });
        return;
    }
    columns([&](int32_t x) {
        int32_t X = BoardToScreenX(x);
        canvas.MoveTo(X, BoardToScreenY(r.y1));
        canvas.LineTo(X, plus(BoardToScreenY(r.y2), -1));
    });
    rows([&](int32_t y) {
        int32_t Y = BoardToScreenY(y);
        canvas.MoveTo(plus(BoardToScreenX(r.x1), -1), Y);
        canvas.LineTo(BoardToScreenX(r.x2), Y);
    });
}

}  // namespace tarnvell
