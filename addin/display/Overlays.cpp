/*
 * Paints temporary marks over the board in one of two ways. Highlight frames, the crosshair and
 * the force arrow go through XorPen, so a second identical call restores the picture, and toggling
 * and clearing rest on that. Rule-check markers and capacitor targets use a copy pen and stay
 * until something paints over them. Board coordinates pass through the current view on each call,
 * so a mark can only be taken off under the view it was drawn in; after a view change the repaint
 * must wipe the frames before RedrawHighlights draws them.
 */
#include "addin/display/Overlays.h"

#include "addin/display/BoardView.h"
#include "addin/display/Shapes.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Numbers.h"
#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnvell {

namespace {

// Takes 64 bits so that callers can add a margin to a coordinate near the 32-bit limit; the sum is
// clamped before the view transform.
int32_t X(int64_t v) { return BoardToScreenX(ClampToInt32(v)); }
int32_t Y(int64_t v) { return BoardToScreenY(ClampToInt32(v)); }

void OutlineOf(const TRectangle& r, vcl::TCanvas& canvas) { DrawRectOutline(X(r.x1), Y(r.y1), X(r.x2), Y(r.y2), canvas); }

// The range is tested first because LayerTable is indexed by the layer itself, from 1 to
// LayerCount; a layer outside it counts as hidden.
bool LayerVisible(int32_t layer) { return layer >= 1 && layer <= LayerCount && LayerTable[layer].Visible; }

void XorPen(vcl::TCanvas& canvas, int width, int32_t colour) {
    vcl::TPen& pen = canvas.Pen();
    pen.SetStyle(vcl::psSolid);
    pen.SetMode(vcl::pmXor);
    pen.SetWidth(width);
    pen.SetColor(colour);
}

// One error's marker in the present pen.
void DrawMarker(const TDRCError* e, vcl::TCanvas& canvas) {
    if (e->Kind == ConflictOverlap) {
        // The corners are ordered after the conversion to pixels, so that the growth by one goes
        // outward whichever corner comes first: 40 and 10 become 9 and 41.
        const int32_t x1 = X(e->Rect.x1), y1 = Y(e->Rect.y1), x2 = X(e->Rect.x2), y2 = Y(e->Rect.y2);
        DrawRectOutline(ClampToInt32(int64_t{std::min(x1, x2)} - 1), ClampToInt32(int64_t{std::min(y1, y2)} - 1),
                        ClampToInt32(int64_t{std::max(x1, x2)} + 1), ClampToInt32(int64_t{std::max(y1, y2)} + 1), canvas);
    } else if (e->Kind >= ConflictClearance && e->Kind <= ConflictKeepOut) {
        OutlineOf(e->Rect, canvas);
    }
}

void MarkerPen(vcl::TCanvas& canvas, int32_t colour) {
    vcl::TPen& pen = canvas.Pen();
    // The mode is set back to copy because an earlier mark may have left the same pen in
    // exclusive-or.
    pen.SetMode(vcl::pmCopy);
    pen.SetWidth(0);
    pen.SetStyle(vcl::psSolid);
    pen.SetColor(colour);
    canvas.Brush().SetColor(colour);
}

}  // namespace

void XorHighlight(const TCompRec* comp) {
    if (!comp || !BoardCanvas) return;
    vcl::TCanvas& canvas = *BoardCanvas;
    XorPen(canvas, 6, ColorBackground);
    OutlineOf(comp->Rect, canvas);
    XorPen(canvas, 2, ColorHighlight);
    OutlineOf(comp->Rect, canvas);
}

void AddHighlight(TCompRec* comp) {
    if (!comp || !HighlightList) return;
    // The component must not be listed already: its second frame would cancel the first while the
    // list held it twice.
    HighlightList->Add(comp);
    XorHighlight(comp);
}

void ToggleHighlight(TCompRec* comp) {
    if (!comp || !HighlightList) return;
    const int32_t i = IndexOfHighlight(comp);
    if (i >= 0) {
        // Pack squeezes out the null entry and keeps the order of the others.
        HighlightList->Put(i, nullptr);
        HighlightList->Pack();
    } else {
        HighlightList->Add(comp);
    }
    XorHighlight(comp);
}

void RedrawHighlights() {
    for (const TCompRec* c : Items<TCompRec>(HighlightList)) XorHighlight(c);
}

void ClearHighlights() {
    if (!HighlightList) return;
    // The frames have to be cancelled while the list still names them.
    RedrawHighlights();
    HighlightList->Clear();
}

void DrawDrcMarkers(vcl::TCanvas& canvas) {
    if (!ShowDrcErrors) return;
    for (const TDRCError* e : Items<TDRCError>(DRCErrorList)) {
        if (!LayerVisible(e->Layer)) continue;
        MarkerPen(canvas, ColorDrcErrors);
        DrawMarker(e, canvas);
    }
}

void DrawDrcMarker(const TDRCError* error, vcl::TCanvas& canvas) {
    // ShowDrcErrors is not asked here, so a marker can still be painted out after the option is
    // switched off.
    if (!error || !LayerVisible(error->Layer)) return;
    MarkerPen(canvas, ColorBackground);
    DrawMarker(error, canvas);
}

void DrawDecapTargets(const TCompRec* comp, vcl::TCanvas& canvas) {
    if (!comp || !comp->DecouplingMember || !DecouplingList) return;
    if (comp->ClassIndex < 0 || comp->ClassIndex >= DecouplingList->Count()) return;
    const TNetRec* net = FindNet(DecouplingList->At<TCompClassRec>(comp->ClassIndex)->PowerNet);
    if (!net) return;
    vcl::TPen& pen = canvas.Pen();
    pen.SetStyle(vcl::psSolid);
    pen.SetMode(vcl::pmCopy);
    pen.SetColor(ColorDrcErrors);
    canvas.Brush().SetStyle(vcl::bsClear);
    for (const TNetNodeRec* node = net->FirstNode; node; node = NextTreeNode(node)) {
        const TPinRec* pin = node->Pin;
        if (!pin || pin->Owner == comp || !pin->Pad || !pin->Pad->PadStack) continue;
        if (!PointInRectRec(pin->X, pin->Y, ViewRect)) continue;
        const TRectangle& s = pin->Pad->PadStack->Rect;
        const int64_t x = pin->X, y = pin->Y;
        // The radius is half the narrower side of the pad stack, and the cross reaches a quarter
        // further: a 60 by 40 pad gives d = 20 and m = 25.
        const int64_t d = std::min((int64_t{s.y2} - s.y1) / 2, (int64_t{s.x2} - s.x1) / 2);
        const int64_t m = d * 5 / 4;
        canvas.Ellipse(X(x - d), Y(y - d), X(x + d), Y(y + d));
        canvas.MoveTo(X(x - m), Y(y - m));
        canvas.LineTo(X(x + m), Y(y + m));
        canvas.MoveTo(X(x - m), Y(y + m));
        canvas.LineTo(X(x + m), Y(y - m));
    }
}

void DrawCrossHair(TIntPoint point, vcl::TCanvas& canvas) {
    if (!LargeCrossCursor) return;
    // Exclusive-or with 0x80 in each colour byte flips its top bit, so the lines stand out from
    // any background: 0x20 becomes 0xA0, and 0x20 again the second time.
    XorPen(canvas, 0, 0x808080);
    const int32_t y = ClampToInt32(int64_t{point.y} + WindowOrigin.y);
    canvas.MoveTo(0, y);
    canvas.LineTo(WindowSize.x, y);
    canvas.MoveTo(point.x, WindowOrigin.y);
    canvas.LineTo(point.x, WindowSize.y);
}

void DrawForceArrow(vcl::TCanvas& canvas, const TCompRec* comp, double fx, double fy) {
    if (!comp || (fx == 0 && fy == 0)) return;
    const int32_t w = std::max(4, comp->Connections / 2);
    const int64_t pull = Rounded(std::sqrt(fx * fx + fy * fy));
    // A pull of 300 at a ViewScale of 100 gives 30 pixels; a scale of 0 gives no length instead of
    // a division by 0.
    const int32_t L = ViewScale == 0 ? 0 : ClampToInt32(pull * 10 / ViewScale);
    int64_t a;
    if (fx != 0) {
        // The arc tangent covers only -90 to 90 degrees, so the sign of fx picks the half plane.
        // For fx = -1 and fy = 1 it gives -45, which becomes 315 and then (315 + 180) % 360 = 135.
        a = Rounded(std::atan(fy / fx) * 180 / std::numbers::pi);
        if (a < 0) a += 360;
        if (fx < 0) a = (a + 180) % 360;
    } else {
        a = fy > 0 ? 90 : 270;
    }
    const TRectangle& r = comp->Rect;
    const int32_t ox = X(r.x1 + (int64_t{r.x2} - r.x1) / 2);
    const int32_t oy = Y(r.y1 + (int64_t{r.y2} - r.y1) / 2);
    XorPen(canvas, 0, 0x00FF00);
    const int32_t l2 = ClampToInt32(2 * int64_t{L} / 3);
    // The arrow lies along the positive x axis until it is turned: the shaft takes two thirds of
    // the length, the head the rest. The last point returns to the tail's centre, where the pen
    // started.
    const TIntPoint outline[] = {{0, w / 2}, {l2, w / 3}, {l2, w}, {L, 0}, {l2, -w}, {l2, -w / 3}, {0, -(w / 2)}, {0, 0}};
    canvas.MoveTo(ox, oy);
    for (const TIntPoint& p : outline) {
        TIntPoint q;
        RotatePoint(p, false, false, static_cast<int32_t>(a), q);
        // The turned y is subtracted because screen y grows downward.
        canvas.LineTo(ClampToInt32(int64_t{ox} + q.x), ClampToInt32(int64_t{oy} - q.y));
    }
}

}  // namespace tarnvell
