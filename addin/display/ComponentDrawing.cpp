/*
 * Draws a component in four passes, outline, designator, pads and holes, and builds the erasing,
 * dragging and animated move on that one routine. The passes share the canvas, and later ones use
 * pen and brush settings left by earlier ones, so their order matters. The view, the display
 * flags, the colours and the layer and class lists are read from the model state at each call.
 * Erasing runs the same passes in the background colour, and the animation relies on exclusive-or
 * drawing being its own inverse.
 */
#include "addin/display/ComponentDrawing.h"

#include "addin/display/BoardView.h"
#include "addin/display/Ratsnest.h"
#include "addin/model/ModelState.h"
#include "addin/model/Numbers.h"
#include "addin/model/Placement.h"
#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnvell {

namespace {

// Takes 64 bits so that sums such as pin->X + h are formed without overflow and only then clamped
// to what the view transform accepts.
int32_t X(int64_t v) { return BoardToScreenX(ClampToInt32(v)); }
int32_t Y(int64_t v) { return BoardToScreenY(ClampToInt32(v)); }

// Rows are valid from 1 to LayerCount. Any other number gives null, which LayerVisible and
// DrawPads treat as a hidden layer.
const TLayerRec* LayerRow(int32_t layer) { return layer >= 1 && layer <= LayerCount ? &LayerTable[layer] : nullptr; }

bool LayerVisible(int32_t layer) {
    const TLayerRec* row = LayerRow(layer);
    return row && row->Visible;
}

// The entry of the list at index, none when the index names no entry.
const TCompClassRec* ClassAt(const vcl::TList* list, int32_t index) {
    if (!list || index < 0 || index >= list->Count()) return nullptr;
    return list->At<TCompClassRec>(index);
}

// A component's class for its fill: its decoupling group for a member,
// else its component class.
const TCompClassRec* FillClassOf(const TCompRec* c) {
    // ClassIndex means a position in one of two lists, and DecouplingMember says which. Reading it
    // against the other list would give an unrelated class.
    return ClassAt(c->DecouplingMember ? DecouplingList : CompClassList, c->ClassIndex);
}

bool OnItsSide(const TCompRec* c, int32_t layer) { return c->Bottom ? layer == BottomLayer : layer == 1; }

// Erase has no pen mode of its own: it is a plain copy in the background colour. The other modes
// are cast straight to the pen mode, so their enumerator values must stay equal to those of
// TPenMode.
void SetPenMode(vcl::TCanvas& canvas, DrawMode mode) {
    canvas.Pen().SetMode(mode == DrawMode::Erase ? vcl::pmCopy : static_cast<vcl::TPenMode>(mode));
}

void DrawOutline(vcl::TCanvas& canvas, const TCompRec* c, int32_t layer, DrawMode mode) {
    vcl::TPen& pen = canvas.Pen();
    // Without a class the brush stays clear below, so an exclusive-or outline never fills its
    // inside.
    const TCompClassRec* cls = mode == DrawMode::Xor ? nullptr : FillClassOf(c);
    pen.SetColor(mode == DrawMode::Erase ? ColorBackground : layer == 1 ? ColorTopOverlay : ColorBottomOverlay);
    SetPenMode(canvas, mode);
    pen.SetWidth(0);
    pen.SetStyle(vcl::psSolid);
    const TFootprintRec* fp = c->Footprint;
    if (ShowClasses && cls && fp) {
        canvas.Brush().SetColor(mode == DrawMode::Erase ? ColorBackground : cls->Color);
        canvas.Brush().SetStyle(vcl::bsSolid);
        int32_t x1, y1, x2, y2;
        // OutlineRect is relative to the footprint's origin. Two opposite corners go through the
        // component's side, rotation and mirroring to give the filled box on the board.
        TransformPoint(c->X, c->Y, fp->OutlineRect.x1, fp->OutlineRect.y1, c->Bottom, c->Rotation, c->MirrorX,
                       c->MirrorY, x1, y1);
        TransformPoint(c->X, c->Y, fp->OutlineRect.x2, fp->OutlineRect.y2, c->Bottom, c->Rotation, c->MirrorX,
                       c->MirrorY, x2, y2);
        canvas.Rectangle(X(x1), Y(y1), X(x2), Y(y2));
        pen.SetMode(vcl::pmCopy);
    } else {
        canvas.Brush().SetStyle(vcl::bsClear);
    }
    // A fixed component has an outline 3 pixels wide. The width does not depend on the mode, so an
    // Erase covers the same pixels as the Copy before it.
    pen.SetWidth(c->Fixed ? 3 : 0);
    // With no footprint, or one without outline shapes, the component's Rect stands in for the
    // outline.
    if (!fp || fp->Outline.Count() == 0) {
        DrawRectOutline(X(c->Rect.x1), Y(c->Rect.y1), X(c->Rect.x2), Y(c->Rect.y2), canvas);
        return;
    }
    for (const TShapeRec* shape : Items<TShapeRec>(fp->Outline))
        DrawShape(shape, canvas, c->Bottom, c->Rotation, c->MirrorX, c->MirrorY, c->X, c->Y, true);
}

void DrawDesignator(vcl::TCanvas& canvas, const TCompRec* c, int32_t layer, DrawMode mode, bool outlined) {
    if (mode == DrawMode::Xor) return;
    vcl::TPen& pen = canvas.Pen();
    // When the outline was drawn, the pen colour it left is kept, and the font takes its colour
    // from the pen below.
    if (!outlined) pen.SetColor(layer == 1 ? ColorTopOverlay : ColorBottomOverlay);
    if (mode == DrawMode::Erase) pen.SetColor(ColorBackground);
    vcl::TFont& font = canvas.Font();
    font.SetName("Arial");
    font.SetSize(10);
    font.SetColor(pen.Color());
    // The style must be set before the text is measured, since bold text is wider. Erase goes
    // through the same font settings, so its cell has the size of the text drawn earlier.
    font.SetStyle(c->Fixed ? vcl::TFontStyles{vcl::fsBold, vcl::fsUnderline} : vcl::TFontStyles{});
    const TIntPoint centre = RectCentre(c->Rect);
    const int32_t tw = canvas.TextWidth(c->Designator), th = canvas.TextHeight(c->Designator);
    const int32_t left = ClampToInt32(int64_t{X(centre.x)} - tw / 2), top = ClampToInt32(int64_t{Y(centre.y)} - th / 2);
    if (mode == DrawMode::Erase) {
        // The whole text cell, with a pen of its own: what the outline left
        // may be another mode or width.
        pen.SetMode(vcl::pmCopy);
        pen.SetWidth(0);
        pen.SetStyle(vcl::psSolid);
        canvas.Brush().SetColor(ColorBackground);
        canvas.Brush().SetStyle(vcl::bsSolid);
        canvas.Rectangle(left, top, ClampToInt32(int64_t{left} + tw), ClampToInt32(int64_t{top} + th));
        canvas.Brush().SetStyle(vcl::bsClear);
        return;
    }
    canvas.TextOut(left, top, c->Designator);
}

// Chooses shapes by shapeLayer but colour and visibility by layer; the two differ for a
// bottom-side component. The pen mode and solid brush set here also serve DrawHoles, which sets
// neither.
void DrawPads(vcl::TCanvas& canvas, const TCompRec* c, int32_t layer, int32_t shapeLayer, DrawMode mode) {
    vcl::TPen& pen = canvas.Pen();
    pen.SetWidth(0);
    pen.SetStyle(vcl::psSolid);
    const TLayerRec* row = LayerRow(layer);
    pen.SetColor(mode == DrawMode::Erase ? ColorBackground : row ? row->Color : 0);
    SetPenMode(canvas, mode);
    canvas.Brush().SetStyle(vcl::bsSolid);
    if (!row || !row->Visible) return;
    for (const TPinRec* pin = c->FirstPin; pin; pin = pin->Next) {
        const TPadRec* pad = pin->Pad;
        if (!pad || !pad->PadStack) continue;
        int32_t px, py;
        // Pad coordinates are relative to the footprint, so they are transformed here, whereas
        // DrawHoles uses the pin's own board position.
        TransformPoint(c->X, c->Y, pad->X, pad->Y, c->Bottom, c->Rotation, c->MirrorX, c->MirrorY, px, py);
        // The sum is brought below 360: a pad at 270 on a component at 180 gives 450 and is drawn
        // at 90.
        int32_t angle = pad->Rotation + c->Rotation;
        while (angle >= 360) angle -= 360;
        for (const TShapeRec* shape : Items<TShapeRec>(pad->PadStack->Shapes)) {
            // A shape on all layers is filled black but keeps the layer's colour as its border,
            // because only the brush changes.
            if (shape->Layer == AllLayers)
                canvas.Brush().SetColor(mode == DrawMode::Erase ? ColorBackground : 0x000000);
            else
                canvas.Brush().SetColor(pen.Color());
            if (shape->Layer == shapeLayer || shape->Layer == AllLayers)
                DrawShape(shape, canvas, c->Bottom, angle, c->MirrorX, c->MirrorY, px, py, true);
        }
    }
}

// Holes are drawn in Copy mode and taken away again in Erase mode: a pad
// drawn only as an outline (turned by other than a quarter) or smaller than
// its hole does not cover it.
void DrawHoles(vcl::TCanvas& canvas, const TCompRec* c, int32_t layer, DrawMode mode) {
    vcl::TPen& pen = canvas.Pen();
    const int32_t colour = mode == DrawMode::Erase ? ColorBackground : ColorMultiLayer;
    pen.SetColor(colour);
    canvas.Brush().SetColor(colour);
    pen.SetWidth(0);
    if (mode == DrawMode::Xor || !LayerVisible(layer)) return;
    for (const TPinRec* pin = c->FirstPin; pin; pin = pin->Next) {
        if (!pin->Pad || !pin->Pad->PadStack) continue;
        // Half the hole size, truncated: a hole of 25 gives 12 and so an ellipse 24 units across.
        const int64_t h = pin->Pad->PadStack->Hole / 2;
        canvas.Ellipse(X(pin->X - h), Y(pin->Y - h), X(pin->X + h), Y(pin->Y + h));
    }
}

// The angle of (dx, dy) in whole degrees, for vectors that may not fit in
// 32 bits.
int32_t AngleOf(int64_t dx, int64_t dy) {
    // Halving both parts together keeps their ratio, and so the angle, apart from truncation.
    // (3000000000, 1000000000) becomes (1500000000, 500000000) after one pass and then fits.
    const int64_t limit = std::numeric_limits<int32_t>::max();
    while (std::llabs(dx) > limit || std::llabs(dy) > limit) {
        dx /= 2;
        dy /= 2;
    }
    return VectorAngle(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
}

}  // namespace

void DrawComponent(vcl::TCanvas& canvas, const TCompRec* comp, int32_t layer, DrawMode mode) {
    if (!comp || !RectsOverlap(comp->Rect, ViewRect)) return;
    int32_t shapeLayer = layer;
    if (comp->Bottom) {
        if (layer == BottomLayer)
            shapeLayer = 1;
        else if (layer == 1)
            shapeLayer = BottomLayer;
    }
    // The outline needs pins, the side's silkscreen flag and the layer of the component's own
    // side. The result is passed on so that DrawDesignator knows whether the pen already holds the
    // overlay colour.
    const bool outlined = comp->FirstPin && ((ShowTopSilk && !comp->Bottom && layer == 1) ||
                                             (ShowBottomSilk && comp->Bottom && layer == BottomLayer));
    if (outlined) DrawOutline(canvas, comp, layer, mode);
    // The outline may have left a solid brush, with which the text would get a filled background.
    canvas.Brush().SetStyle(vcl::bsClear);
    if (ShowDesignators && OnItsSide(comp, layer)) DrawDesignator(canvas, comp, layer, mode, outlined);
    // Holes come after the pads, whose filled shapes would otherwise cover them.
    DrawPads(canvas, comp, layer, shapeLayer, mode);
    DrawHoles(canvas, comp, layer, mode);
}

// Unlike EraseComponentArea, this does not draw the neighbours again, so whatever the erased
// shapes crossed stays painted over until something redraws it.
void EraseComponent(const TCompRec* comp, vcl::TCanvas& canvas) {
    if (!comp) return;
    DrawComponent(canvas, comp, 1, DrawMode::Erase);
    DrawComponent(canvas, comp, BottomLayer, DrawMode::Erase);
    DrawGrid(comp->Rect, canvas);
}

void EraseComponentArea(const TCompRec* comp, vcl::TCanvas& canvas) {
    if (!comp) return;
    vcl::TPen& pen = canvas.Pen();
    pen.SetMode(vcl::pmCopy);
    pen.SetWidth(0);
    pen.SetStyle(vcl::psSolid);
    pen.SetColor(ColorBackground);
    canvas.Brush().SetColor(ColorBackground);
    canvas.Brush().SetStyle(vcl::bsSolid);
    const TRectangle& r = comp->Rect;
    // Board y1 is the lower edge on screen, and a rectangle leaves out its right and bottom
    // pixels. With X(x2) at 200 and Y(y1) at 300, passing 201 and 301 covers pixels 200 and 300 as
    // well.
    canvas.Rectangle(X(r.x1), ClampToInt32(int64_t{Y(r.y1)} + 1), ClampToInt32(int64_t{X(r.x2)} + 1),
                     ClampToInt32(int64_t{Y(r.y2)} - 1));
    DrawGrid(r, canvas);
    vcl::TList under;
    // The list keeps the order of CompList, so overlapping neighbours are stacked as they come
    // there.
    for (TCompRec* other : Items<TCompRec>(CompList))
        if (other != comp && RectsOverlap(other->Rect, r)) under.Add(other);
    for (const TCompRec* other : Items<TCompRec>(under)) {
        DrawComponent(canvas, other, 1, DrawMode::Copy);
        DrawComponent(canvas, other, BottomLayer, DrawMode::Copy);
    }
}

void DrawDraggedComponent(vcl::TCanvas& canvas, const TCompRec* comp, int32_t layer, DrawMode mode, int32_t clearance) {
    if (!comp) return;
    vcl::TPen& pen = canvas.Pen();
    pen.SetStyle(vcl::psSolid);
    SetPenMode(canvas, mode);
    // The same width each time, so that an exclusive-or frame goes away when
    // drawn again whatever was drawn between.
    pen.SetWidth(0);
    pen.SetColor(mode == DrawMode::Erase ? ColorBackground : 0x808080);
    const TRectangle frame = GrowRect(comp->Rect, clearance);
    DrawRectOutline(X(frame.x1), Y(frame.y1), X(frame.x2), Y(frame.y2), canvas);
    DrawComponentRatsnest(canvas, comp, mode == DrawMode::Erase ? ColorBackground : (ColorConnect | ColorBackground));
    DrawComponent(canvas, comp, layer, mode);
    if (!comp->DecouplingMember) return;
    const TCompClassRec* group = ClassAt(DecouplingList, comp->ClassIndex);
    if (!group) return;
    // Only the colour is set for the crosses; mode and width are what the drawing before left on
    // the pen.
    pen.SetColor(mode == DrawMode::Erase ? ColorBackground : ColorDrcErrors);
    for (const TPinRec* pin = comp->FirstPin; pin; pin = pin->Next) {
        if (!pin->Net || pin->Net->Name != group->PowerNet || !pin->Pad || !pin->Pad->PadStack) continue;
        const TRectangle& s = pin->Pad->PadStack->Rect;
        const int64_t w = int64_t{s.x2} - s.x1, h = int64_t{s.y2} - s.y1;
        // The cross reaches a quarter beyond the pad's shorter half side: a pad of 60 by 100 gives
        // min(30, 50) * 5 / 4 = 37 units each way.
        const int64_t u = std::min(w / 2, h / 2) * 5 / 4;
        canvas.MoveTo(X(pin->X - u), Y(pin->Y - u));
        canvas.LineTo(X(pin->X + u), Y(pin->Y + u));
        canvas.MoveTo(X(pin->X - u), Y(pin->Y + u));
        canvas.LineTo(X(pin->X + u), Y(pin->Y - u));
    }
}

void AnimateComponentMove(TCompRec* comp, TIntPoint from, TIntPoint to, int32_t step, vcl::TCanvas& canvas) {
    if (!comp) return;
    const int64_t dx = int64_t{to.x} - from.x, dy = int64_t{to.y} - from.y;
    const double distance = std::sqrt(static_cast<double>(dx) * static_cast<double>(dx) +
                                      static_cast<double>(dy) * static_cast<double>(dy));
    const double angle = AngleToRad(AngleOf(dx, dy));
    // The distance in pixels, since steps are counted on screen. At a ViewScale of 1000, a move of
    // 50000 units is 500 pixels.
    const int64_t n = BoardToPixels(ClampToInt32(Rounded(distance)));
    // The loop really moves the component, so its placement and mirror flags are saved first to be
    // handed back at the end.
    const TPlacementHead start = *comp;
    const bool mirrorX = comp->MirrorX, mirrorY = comp->MirrorY;
    const int32_t layer = PlacementLayer(comp);

    EraseComponentArea(comp, canvas);
    DrawComponent(canvas, comp, layer, DrawMode::Xor);
    // Components with more pads take longer steps and so need fewer redraws; the minimum of 1
    // keeps the division below valid. With a step of 10 and 16 pads, s is 12, and 500 pixels give
    // k = 41 steps, the last at 492.
    const int64_t s = std::max<int64_t>(1, int64_t{step} + (comp->Footprint ? comp->Footprint->PadCount / 8 : 0));
    const int64_t k = n / s;
    for (int64_t i = 1; i <= k; ++i) {
        // Each position is computed from the start, not from the previous step, so rounding does
        // not add up along the way.
        const double d = PixelsToBoard(ClampToInt32(s * i));
        // The first drawing removes the picture at the old place, so it must come before
        // PlaceComponent changes the coordinates; the second shows the new place. The drawing
        // after the loop removes the last picture.
        DrawComponent(canvas, comp, layer, DrawMode::Xor);
        PlaceComponent(comp, ClampToInt32(from.x + Rounded(d * std::cos(angle))),
                       ClampToInt32(from.y + Rounded(d * std::sin(angle))), comp->Rotation, comp->Bottom);
        DrawComponent(canvas, comp, layer, DrawMode::Xor);
    }
    DrawComponent(canvas, comp, layer, DrawMode::Xor);
    // The steps were only pictures: the caller makes the one real change.
    if (k > 0) PlaceComponent(comp, start.X, start.Y, start.Rotation, start.Bottom, mirrorX, mirrorY);
}

}  // namespace tarnvell
