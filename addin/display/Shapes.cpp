/*
 * Turns shape records into canvas calls by two routes. DrawShape serves shapes in a component's
 * frame: it gathers the position in a Placement, and one helper for each form maps the vertices
 * through it and then to pixels. DrawFreePrimitives takes shapes already in board coordinates and
 * picks them by layer itself. The meaning of a record depends on its Kind: vertices are the points
 * of a chain, corners, a centre, or for an arc a centre followed by a pair of angles, and Size may
 * be a thickness, a radius or a rotation.
 */
#include "addin/display/Shapes.h"

#include "addin/display/BoardView.h"
#include "addin/model/Geometry.h"
#include "addin/model/ModelState.h"
#include "addin/model/Numbers.h"
#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarnvell {

namespace {

// The placing arguments of one DrawShape call; ox and oy are the board position that the shape's
// offsets start from.
struct Placement {
    bool bottom;
    int32_t rotation;
    bool mirrorX, mirrorY;
    int32_t ox, oy;

    TIntPoint Place(int32_t dx, int32_t dy) const {
        TIntPoint p;
        TransformPoint(ox, oy, dx, dy, bottom, rotation, mirrorX, mirrorY, p.x, p.y);
        return p;
    }
};

void MoveTo(vcl::TCanvas& canvas, const TIntPoint& p) { canvas.MoveTo(BoardToScreenX(p.x), BoardToScreenY(p.y)); }
void LineTo(vcl::TCanvas& canvas, const TIntPoint& p) { canvas.LineTo(BoardToScreenX(p.x), BoardToScreenY(p.y)); }

// The point at radius r and the given angle (whole degrees) from (cx, cy).
TIntPoint OnCircle(int32_t cx, int32_t cy, int32_t r, int32_t degrees) {
    // A radius of 100 at 30 degrees gives the offset (87, 50) after rounding.
    double a = AngleToRad(degrees);
    return TIntPoint{ClampToInt32(cx + Rounded(r * std::cos(a))), ClampToInt32(cy + Rounded(r * std::sin(a)))};
}

void DrawChain(const TShapeRec* shape, vcl::TCanvas& canvas, const Placement& at, bool close) {
    const TVertexRec* v = shape->Vertices;
    if (!v) return;
    const TIntPoint first = at.Place(v->X, v->Y);
    TIntPoint prev = first;
    int segments = 0;
    MoveTo(canvas, first);
    for (v = v->Next; v; v = v->Next) {
        TIntPoint p = at.Place(v->X, v->Y);
        if (shape->Size == 0) {
            LineTo(canvas, p);
        } else {
            int32_t x1 = prev.x, y1 = prev.y, x2 = p.x, y2 = p.y;
            // The corners are ordered first so that the growth goes outward: a segment from (50,
            // 0) to (10, 0) with Size 7 has g = 3 and covers x from 7 to 53 and y from -3 to 3.
            // The 64-bit g keeps the sums from overflowing before the clamp.
            OrderCorners(x1, y1, x2, y2);
            const int64_t g = shape->Size / 2;
            canvas.Rectangle(BoardToScreenX(ClampToInt32(x1 - g)), BoardToScreenY(ClampToInt32(y1 - g)),
                             BoardToScreenX(ClampToInt32(x2 + g)), BoardToScreenY(ClampToInt32(y2 + g)));
        }
        prev = p;
        ++segments;
    }
    if (!close) return;
    if (segments == 1 && shape->Size == 0) {
        // Going back over the only segment would take it away again in
        // exclusive-or: its end pixel is drawn instead (a wide pen already
        // covers both ends), and the pen ends at the first vertex as the
        // closing line would leave it.
        if (canvas.Pen().Width() <= 1) {
            int32_t x = BoardToScreenX(prev.x), y = BoardToScreenY(prev.y);
            canvas.MoveTo(x, y);
            canvas.LineTo(ClampToInt32(int64_t{x} + 1), y);
        }
        MoveTo(canvas, first);
        return;
    }
    // In a chain with a size the pen has not moved since the first vertex, so this line has no
    // length there; the thick segments are not closed by another rectangle.
    LineTo(canvas, first);
}

void DrawRectShape(const TShapeRec* shape, vcl::TCanvas& canvas, const Placement& at) {
    const TVertexRec* a = shape->Vertices;
    if (!a || !a->Next) return;
    const TVertexRec* b = a->Next;
    // Two opposite corners still span the rectangle after a turn by a multiple of 90. At 30
    // degrees, say, they do not, so all four are placed and joined. The test against 0 also holds
    // for negative angles.
    if (at.rotation % 90 != 0) {
        const TIntPoint c[4] = {at.Place(a->X, a->Y), at.Place(a->X, b->Y), at.Place(b->X, b->Y),
                                at.Place(b->X, a->Y)};
        MoveTo(canvas, c[0]);
        for (int i = 1; i < 4; ++i) LineTo(canvas, c[i]);
        LineTo(canvas, c[0]);
        return;
    }
    const TIntPoint p1 = at.Place(a->X, a->Y), p2 = at.Place(b->X, b->Y);
    const int32_t X1 = BoardToScreenX(p1.x), Y1 = BoardToScreenY(p1.y);
    const int32_t X2 = BoardToScreenX(p2.x), Y2 = BoardToScreenY(p2.y);
    // The two calls differ by a pixel: Rectangle stops short of its right and bottom coordinates,
    // while the outline runs on X2 and Y2 themselves.
    if (canvas.Brush().Style() == vcl::bsClear)
        DrawRectOutline(X1, Y1, X2, Y2, canvas);
    else
        canvas.Rectangle(X1, Y1, X2, Y2);
}

// The placement comes by value because the rotation may be dropped for this one shape.
void DrawRound(const TShapeRec* shape, vcl::TCanvas& canvas, Placement at) {
    const int64_t r = shape->Size;
    int64_t cx = 0, cy = 0;
    if (const TVertexRec* v = shape->Vertices) {
        cx = v->X;
        cy = v->Y;
    } else {
        // Without a vertex the centre is the origin itself, where a rotation does not change the
        // circle, so it is dropped before the corners are placed.
        at.rotation = 0;
    }
    const TIntPoint p1 = at.Place(ClampToInt32(cx - r), ClampToInt32(cy - r));
    const TIntPoint p2 = at.Place(ClampToInt32(cx + r), ClampToInt32(cy + r));
    // The pair as it comes out of the placement, the first as the low corner.
    if (!RectsOverlap(p1.x, p1.y, p2.x, p2.y, ViewRect.x1, ViewRect.y1, ViewRect.x2, ViewRect.y2)) return;
    canvas.Ellipse(BoardToScreenX(p1.x), BoardToScreenY(p1.y), BoardToScreenX(p2.x), BoardToScreenY(p2.y));
}

void DrawArcShape(const TShapeRec* shape, vcl::TCanvas& canvas, const Placement& at) {
    const TVertexRec* v = shape->Vertices;
    if (!v || !v->Next) return;
    const int32_t r = shape->Size;
    const TIntPoint c = at.Place(v->X, v->Y);
    // The second vertex is no point: its X is the start angle and its Y the end angle. The points
    // on the circle are worked out in the shape's own frame and placed afterwards, so that side,
    // rotation and mirroring act on them as on any vertex.
    const TIntPoint s0 = OnCircle(v->X, v->Y, r, v->Next->X), e0 = OnCircle(v->X, v->Y, r, v->Next->Y);
    const TIntPoint s = at.Place(s0.x, s0.y), e = at.Place(e0.x, e0.y);
    // A circle's square is the same at any rotation, so it is built about the placed centre.
    const int32_t x1 = ClampToInt32(int64_t{c.x} - r), y1 = ClampToInt32(int64_t{c.y} - r);
    const int32_t x2 = ClampToInt32(int64_t{c.x} + r), y2 = ClampToInt32(int64_t{c.y} + r);
    if (!RectInside(x1, y1, x2, y2, ViewRect.x1, ViewRect.y1, ViewRect.x2, ViewRect.y2)) return;
    // Arc runs counter-clockwise from its first point to its second, so swapping the ends selects
    // the other part of the circle.
    const TIntPoint& from = at.bottom ? e : s;
    const TIntPoint& to = at.bottom ? s : e;
    // The larger board y goes first because it is the upper edge on the screen.
    canvas.Arc(BoardToScreenX(x1), BoardToScreenY(y2), BoardToScreenX(x2), BoardToScreenY(y1), BoardToScreenX(from.x),
               BoardToScreenY(from.y), BoardToScreenX(to.x), BoardToScreenY(to.y));
}

// Copies the linked vertices into an array so that DrawFreePrimitives can check their number
// before it indexes them.
std::vector<TIntPoint> Vertices(const TShapeRec* shape) {
    std::vector<TIntPoint> out;
    for (const TVertexRec* v = shape->Vertices; v; v = v->Next) out.push_back(TIntPoint{v->X, v->Y});
    return out;
}

}  // namespace

// LineTo leaves out its end pixel, which the next line begins with. With a one-pixel pen each
// corner of a proper rectangle is therefore drawn once and does not cancel itself in exclusive-or.
void DrawRectOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, vcl::TCanvas& canvas) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y1);
    canvas.LineTo(x2, y2);
    canvas.LineTo(x1, y2);
    canvas.LineTo(x1, y1);
}

void DrawShape(const TShapeRec* shape, vcl::TCanvas& canvas, bool bottom, int32_t rotation, bool mirrorX, bool mirrorY,
               int32_t originX, int32_t originY, bool close) {
    if (!shape) return;
    const Placement at{bottom, rotation, mirrorX, mirrorY, originX, originY};
    switch (shape->Kind) {
        case ShapeLine:
        case ShapePolygon: DrawChain(shape, canvas, at, close); break;
        case ShapeRectangle: DrawRectShape(shape, canvas, at); break;
        case ShapeRound: DrawRound(shape, canvas, at); break;
        case ShapeArc: DrawArcShape(shape, canvas, at); break;
        // An unknown kind draws nothing.
        default: break;
    }
}

void DrawFreePrimitives(const vcl::TList& shapes, int32_t layer, vcl::TCanvas& canvas, bool close) {
    // A layer outside the table leaves the colour as the caller set it.
    if (layer >= 1 && layer <= LayerCount) canvas.Pen().SetColor(LayerTable[layer].Color);
    auto X = [](int64_t v) { return BoardToScreenX(ClampToInt32(v)); };
    auto Y = [](int64_t v) { return BoardToScreenY(ClampToInt32(v)); };
    for (const TShapeRec* shape : Items<TShapeRec>(shapes)) {
        canvas.Pen().SetWidth(BoardToPixels(shape->Width));
        // The outer layers 1 and BottomLayer do not count as inner, so both bounds are strict.
        const bool inner = shape->Layer == AllInnerLayers && layer > 1 && layer < BottomLayer;
        if (shape->Layer != layer && shape->Layer != AllLayers && !inner) continue;
        const std::vector<TIntPoint> v = Vertices(shape);
        switch (shape->Kind) {
            case ShapeLine:
            case ShapePolygon:
                if (v.empty()) break;
                canvas.MoveTo(X(v[0].x), Y(v[0].y));
                for (size_t i = 1; i < v.size(); ++i) canvas.LineTo(X(v[i].x), Y(v[i].y));
                // A polygon is closed whatever the caller asks for, a line only on request.
                if (close || shape->Kind == ShapePolygon) canvas.LineTo(X(v[0].x), Y(v[0].y));
                break;
            case ShapeRectangle:
                // For a free rectangle Size is its angle. An upright one needs only two opposite
                // corners; a turned one must bring all four, or it is left out.
                if (shape->Size % 90 != 0) {
                    if (v.size() < 4) break;
                    // a -> c -> b -> d -> a -> b, then c -> d.
                    const TIntPoint& a = v[0];
                    const TIntPoint& b = v[1];
                    const TIntPoint& c = v[2];
                    const TIntPoint& d = v[3];
                    canvas.MoveTo(X(a.x), Y(a.y));
                    // With a and b opposite corners, as in the upright case, the first four
                    // strokes are the sides. The stroke from a to b and the separate one from c to
                    // d are the diagonals, so a turned rectangle is drawn with a cross in it.
                    for (const TIntPoint* p : {&c, &b, &d, &a, &b}) canvas.LineTo(X(p->x), Y(p->y));
                    canvas.MoveTo(X(c.x), Y(c.y));
                    canvas.LineTo(X(d.x), Y(d.y));
                } else if (v.size() >= 2) {
                    canvas.Rectangle(X(v[0].x), Y(v[0].y), X(v[1].x), Y(v[1].y));
                }
                break;
            case ShapeRound: {
                if (v.empty()) break;
                const int64_t r = shape->Size;
                canvas.Ellipse(X(v[0].x - r), Y(v[0].y - r), X(v[0].x + r), Y(v[0].y + r));
                break;
            }
            case ShapeArc: {
                if (v.size() < 2) break;
                const int64_t r = shape->Size;
                // The angles sit in the second vertex as in DrawArcShape, but the shape is already
                // in board coordinates, so nothing is placed and the ends are not swapped.
                const TIntPoint s = OnCircle(v[0].x, v[0].y, shape->Size, v[1].x);
                const TIntPoint e = OnCircle(v[0].x, v[0].y, shape->Size, v[1].y);
                canvas.Arc(X(v[0].x - r), Y(v[0].y + r), X(v[0].x + r), Y(v[0].y - r), X(s.x), Y(s.y), X(e.x), Y(e.y));
                break;
            }
            default: break;
        }
    }
}

}  // namespace tarnvell
