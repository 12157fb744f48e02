// Lines, shapes and fills through a device context.
#include "platform/winapi/GdiObjects.h"

#include <algorithm>

namespace win {

using namespace gdi;
using raster::Paint;
using raster::Point64;
using raster::RoundBox;
using raster::SpanSet;

namespace {

// Dash lengths of the styled cosmetic pens, on and off in turn.
const std::vector<int>& DashPattern(int style) {
    // Static, so the returned references stay valid after the call. An empty pattern means a solid
    // line, and unknown styles get that too.
    static const std::vector<int> none, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
        case PS_DASH: return dash;
        case PS_DOT: return dot;
        case PS_DASHDOT: return dashDot;
        case PS_DASHDOTDOT: return dashDotDot;
        default: return none;
    }
}

// Tells whether a step along the line falls on a dash. With {18, 6} the pattern repeats after 24
// steps: step 20 is past the 18, lands in the second entry and is a gap; step 24 starts a new
// dash. The pattern must not be empty, or the modulo would divide by zero; AddThinSegment checks
// Dashed() first.
bool DashOn(const std::vector<int>& pattern, int64_t step) {
    int total = 0;
    for (int n : pattern) total += n;
    int64_t p = step % total;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (p < pattern[i]) return i % 2 == 0;
        p -= pattern[i];
    }
    return true;
}

// The selected pen reduced to what the drawing code needs. A default Pen draws nothing until PenOf
// fills it in.
struct Pen {
    bool none = true;
    int width = 1;  // 0 and 1 both draw one pixel
    int style = PS_SOLID;
    uint32_t color = 0;
    bool Wide() const { return width > 1; }
    // Dash patterns apply to one-pixel pens; a wide pen is drawn solid whatever its style.
    bool Dashed() const { return !Wide() && !DashPattern(style).empty(); }
};

// A missing pen and a PS_NULL pen both come back with `none` set, which the callers test before
// they stroke.
Pen PenOf(const Dc& d) {
    Pen p;
    const Object* o = d.state.penObj.get();
    if (!o || o->penStyle == PS_NULL) return p;
    p.none = false;
    p.width = std::max(o->penWidth, 1);
    p.style = o->penStyle;
    p.color = ToPixel(o->color);
    return p;
}

// One stroke: the pixels the pen covers, and for styled pens the gaps.
struct Stroke {
    // Gap pixels are kept apart instead of being dropped, because in OPAQUE mode they are painted
    // in the background colour.
    SpanSet on, gap;
    // Dash steps used up so far, carried from one segment to the next so that the pattern runs on
    // round corners.
    int64_t phase = 0;
};

void AddThinSegment(const raster::Target& t, const Pen& pen, int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool last,
                    Stroke& s) {
    const std::vector<int>& dash = DashPattern(pen.style);
    bool dashed = pen.Dashed();
    int64_t phase = s.phase;
    raster::ThinLine(t.box, x0, y0, x1, y1, last, [&](int64_t x, int64_t y, int64_t step) {
        // The dashed test has to come first: for a solid pen the pattern is empty and DashOn must
        // not be called.
        if (!dashed || DashOn(dash, phase + step))
            s.on.Add(y, x, x);
        else
            s.gap.Add(y, x, x);
    });
    // A thin line takes as many steps as its longer axis: (0,0) to (10,4) moves the phase on by
    // 10. The count comes from the end points, so parts outside the target's box still use up
    // their share of the pattern.
    int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y1 - y0 : y0 - y1;
    s.phase += std::max(dx, dy);
}

// Wide segments go into `on` and leave the dash phase alone. Thin ones leave out their last pixel,
// which in a path is where the next segment starts.
void AddSegment(const raster::Target& t, const Pen& pen, const Point64& a, const Point64& b, Stroke& s) {
    if (pen.Wide())
        raster::WideSegment(t.box, a.x, a.y, b.x, b.y, pen.width, s.on);
    else
        AddThinSegment(t, pen, a.x, a.y, b.x, b.y, false, s);
}

// Must run after the last segment and before painting. Where a path crosses itself a pixel may be
// in both sets; taking `on` out of `gap` gives it to the dash, so it is not painted twice. With a
// mode such as R2_XORPEN a second pass would undo the first.
void Finish(Stroke& s) {
    s.on.Normalize();
    s.gap.Normalize();
    s.gap.Subtract(s.on);
}

// Expects a stroke whose sets have been normalized. The gaps get the same raster operation as the
// dashes, but in the background colour, and are skipped in TRANSPARENT mode.
void PaintStroke(const Dc& d, const raster::Target& t, const Pen& pen, const Stroke& s) {
    Paint p;
    p.rop2 = d.state.rop2;
    p.color = pen.color;
    raster::FillSpans(t, s.on, p);
    if (d.state.bkMode == OPAQUE && !s.gap.Empty()) {
        p.color = ToPixel(d.state.bkColor);
        raster::FillSpans(t, s.gap, p);
    }
}

// Fills the inside minus the pixels that the pen will paint, so the raster operation is applied
// once per pixel. The gaps of a styled pen are cut out in OPAQUE mode, where PaintStroke fills
// them; in TRANSPARENT mode the brush shows through them.
void PaintInterior(const Dc& d, const raster::Target& t, SpanSet& interior, const Stroke& s) {
    Paint p;
    if (!BrushPaint(d, d.state.brushObj.get(), d.state.rop2, p)) return;
    interior.Normalize();
    interior.Subtract(s.on);
    if (d.state.bkMode == OPAQUE) interior.Subtract(s.gap);
    raster::FillSpans(t, interior, p);
}

// Maps to 64-bit device points, so adding the origins cannot overflow the 32-bit input. `count`
// must not be negative; the callers check it.
std::vector<Point64> DevicePoints(const Dc& d, const POINT* pts, int count) {
    std::vector<Point64> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(Point64{d.DevX(pts[i].x), d.DevY(pts[i].y)});
    return out;
}

void StrokePath(const Dc& d, const raster::Target& t, const Pen& pen, const std::vector<Point64>& pts, bool closed,
                Stroke& s) {
    // Three points give two segments here, 0-1 and 1-2, and the closing line below adds 2-0.
    // Writing i + 1 < size keeps an empty list from wrapping round.
    for (size_t i = 0; i + 1 < pts.size(); ++i) AddSegment(t, pen, pts[i], pts[i + 1], s);
    if (closed && pts.size() > 1) AddSegment(t, pen, pts.back(), pts.front(), s);
    (void)d;
}

// Rectangle, ellipse and rounded rectangle share their rules: corners
// sorted, the right column and bottom row left out, the pen centred on the
// outermost pixels, the brush inside it. `ea`, `eb` are the corner
// semi-axes of the one-pixel outline (half the box for an ellipse).
struct BoxShape {
    // Device units, with l and t inside the shape and r and b one past its last pixel.
    int64_t l, t, r, b;
    double ea, eb;
};

// Sorts after mapping and fails for a box without at least one pixel in both directions. The
// corner axes start at zero, meaning square corners, and the callers of rounded shapes set them
// afterwards.
bool SortedBox(const Dc& d, int left, int top, int right, int bottom, BoxShape& out) {
    int64_t l = d.DevX(left), r = d.DevX(right), t = d.DevY(top), b = d.DevY(bottom);
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    if (r - l < 1 || b - t < 1) return false;
    out = BoxShape{l, t, r, b, 0, 0};
    return true;
}

// The pen's pixels and the inside of the path of a box shape.
void BoxStroke(const raster::Target& t, const Pen& pen, const BoxShape& s, Stroke& stroke, SpanSet& interior) {
    double l = static_cast<double>(s.l), tp = static_cast<double>(s.t);
    double r = static_cast<double>(s.r), b = static_cast<double>(s.b);
    // Pixel centres lie on whole numbers, so a box's edges lie halfway between them: l = 2 and r =
    // 6 give edges 1.5 and 5.5, which enclose pixels 2 to 5.
    RoundBox edge{l - 0.5, tp - 0.5, r - 0.5, b - 0.5, s.ea, s.eb};
    // Without a pen the brush gets the whole box, including the outermost pixels.
    if (pen.none) {
        raster::BoxSpans(t.box, edge, interior);
        return;
    }
    if (!pen.Wide()) {
        raster::BoxOutline(t.box, edge, stroke.on, &interior);
        return;
    }
    // A wide pen is centred on the path through the outermost pixel centres, and an even width is
    // shifted by half a pixel so that its edges fall between pixels. With l = 10, width 4 spans
    // 7.5 to 11.5, pixels 8 to 11; width 3 spans 8.5 to 11.5, pixels 9 to 11.
    double h = pen.width / 2.0, o = pen.width % 2 == 0 ? -0.5 : 0.0;
    // The path through the pixel centres lies half a pixel inside the outline that `ea` and `eb`
    // describe. The outer corners grow by half the pen and the inner ones shrink by it, down to
    // square. A wide Rectangle, with axes of zero, thus gets rounded outer corners.
    double pa = std::max(s.ea - 0.5, 0.0), pb = std::max(s.eb - 0.5, 0.0);
    RoundBox outer{l + o - h, tp + o - h, r - 1 + o + h, b - 1 + o + h, pa + h, pb + h};
    RoundBox inner{l + o + h, tp + o + h, r - 1 + o - h, b - 1 + o - h, std::max(pa - h, 0.0), std::max(pb - h, 0.0)};
    SpanSet in;
    raster::BoxSpans(t.box, outer, stroke.on);
    raster::BoxSpans(t.box, inner, in);
    // The pen's ring is the outer shape minus the inner one, and the inner one then becomes the
    // area for the brush. Both sets are normalized before the subtraction.
    stroke.on.Normalize();
    in.Normalize();
    stroke.on.Subtract(in);
    interior = std::move(in);
}

void DrawBoxShape(const Dc& d, const BoxShape& s, bool traceDashes) {
    raster::Target t = TargetOf(d);
    if (t.clip.empty()) return;
    Pen pen = PenOf(d);
    Stroke stroke;
    SpanSet interior;
    // Rectangle alone asks for traced dashes; ellipses and rounded rectangles come out solid with
    // a styled pen. A box one pixel wide or high takes the other branch, since the path round it
    // would run back over itself.
    if (traceDashes && pen.Dashed() && s.r - s.l > 1 && s.b - s.t > 1) {
        // A styled rectangle outline runs round the edge pixels clockwise.
        std::vector<Point64> pts{{s.l, s.t}, {s.r - 1, s.t}, {s.r - 1, s.b - 1}, {s.l, s.b - 1}};
        StrokePath(d, t, pen, pts, true, stroke);
        // The inside starts one pixel in from the outline: l = 2 and r = 8 give 2.5 to 6.5, pixels
        // 3 to 6, between the outline columns 2 and 7.
        RoundBox inner{static_cast<double>(s.l) + 0.5, static_cast<double>(s.t) + 0.5, static_cast<double>(s.r) - 1.5,
                       static_cast<double>(s.b) - 1.5, 0, 0};
        raster::BoxSpans(t.box, inner, interior);
    } else {
        BoxStroke(t, pen, s, stroke, interior);
    }
    // Has to come before PaintInterior, which subtracts the stroke's sets from the inside.
    Finish(stroke);
    PaintInterior(d, t, interior, stroke);
    if (!pen.none) PaintStroke(d, t, pen, stroke);
}

using i128 = __int128;

// Positive when b points counter-clockwise from a, with y upwards. Doubled device coordinates can
// need about 34 bits, so their products do not fit in 64.
i128 Cross(i128 au, i128 av, i128 bu, i128 bv) { return au * bv - av * bu; }

}  // namespace

BOOL LineTo(HDC dc, int x, int y) {
    Dc* d = FindDc(dc);
    if (!d) return FALSE;
    // The start point is mapped from the old position, so this has to stand before the next line
    // replaces it.
    Point64 a{d->DevX(d->state.pos.x), d->DevY(d->state.pos.y)}, b{d->DevX(x), d->DevY(y)};
    // Done ahead of the early returns: with a null pen or an empty clip nothing is drawn, but the
    // position still moves.
    d->state.pos = POINT{x, y};
    Pen pen = PenOf(*d);
    raster::Target t = TargetOf(*d);
    if (pen.none || t.clip.empty()) return TRUE;
    if (!pen.Wide() && !pen.Dashed()) {
        // A single thin line meets each pixel once as it is: no span set.
        int rop2 = d->state.rop2;
        raster::ThinLine(t.box, a.x, a.y, b.x, b.y, false, [&](int64_t x, int64_t y, int64_t) {
            // ThinLine is already limited to the clip's bounding box. With a single clip rectangle
            // that is enough; with several, a pixel can be inside the box and yet between the
            // rectangles.
            if (t.clip.size() > 1 && !t.Contains(x, y)) return;
            uint32_t& px = t.raster->Row(y)[x];
            px = raster::Mix(rop2, pen.color, px);
        });
        return TRUE;
    }
    Stroke s;
    AddSegment(t, pen, a, b, s);
    Finish(s);
    PaintStroke(*d, t, pen, s);
    return TRUE;
}

// Neither reads nor changes the current position. The segments share one Stroke, so a pixel where
// they cross is painted once.
BOOL Polyline(HDC dc, const POINT* points, int count) {
    Dc* d = FindDc(dc);
    if (!d || !points || count < 2) return FALSE;
    Pen pen = PenOf(*d);
    raster::Target t = TargetOf(*d);
    if (pen.none || t.clip.empty()) return TRUE;
    Stroke s;
    StrokePath(*d, t, pen, DevicePoints(*d, points, count), false, s);
    Finish(s);
    PaintStroke(*d, t, pen, s);
    return TRUE;
}

BOOL PolylineTo(HDC dc, const POINT* points, int count) {
    Dc* d = FindDc(dc);
    if (!d || !points || count < 1) return FALSE;
    // The current position is put in front of the caller's points, so one point is enough here
    // where Polyline needs two.
    std::vector<POINT> all{d->state.pos};
    all.insert(all.end(), points, points + count);
    Polyline(dc, all.data(), static_cast<int>(all.size()));
    // Set after the drawing and whatever Polyline returned, so an undrawn line still moves the
    // position.
    d->state.pos = points[count - 1];
    return TRUE;
}

// Closes the figure itself, so the first point need not be repeated at the end. The area comes
// from the points and not from the pen, so a null pen leaves the whole area to the brush.
BOOL Polygon(HDC dc, const POINT* points, int count) {
    Dc* d = FindDc(dc);
    if (!d || !points || count < 2) return FALSE;
    raster::Target t = TargetOf(*d);
    if (t.clip.empty()) return TRUE;
    std::vector<Point64> pts = DevicePoints(*d, points, count);
    Pen pen = PenOf(*d);
    Stroke s;
    if (!pen.none) StrokePath(*d, t, pen, pts, true, s);
    Finish(s);
    SpanSet interior;
    raster::PolygonSpans(t.box, pts, d->state.polyFill == WINDING, interior);
    PaintInterior(*d, t, interior, s);
    if (!pen.none) PaintStroke(*d, t, pen, s);
    return TRUE;
}

// An empty box draws nothing but still counts as success, as it does for Ellipse, RoundRect and
// Arc.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    Dc* d = FindDc(dc);
    if (!d) return FALSE;
    BoxShape s;
    if (SortedBox(*d, left, top, right, bottom, s)) DrawBoxShape(*d, s, true);
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    Dc* d = FindDc(dc);
    if (!d) return FALSE;
    BoxShape s;
    if (!SortedBox(*d, left, top, right, bottom, s)) return TRUE;
    // The corner axes take up half the box, so the four corners meet and no straight edge is left:
    // a box 10 wide gets ea = 5.
    s.ea = static_cast<double>(s.r - s.l) / 2;
    s.eb = static_cast<double>(s.b - s.t) / 2;
    DrawBoxShape(*d, s, false);
    return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
    Dc* d = FindDc(dc);
    if (!d) return FALSE;
    BoxShape s;
    if (!SortedBox(*d, left, top, right, bottom, s)) return TRUE;
    // Width and height are the full axes of the corner ellipse and may be negative. They are
    // widened to 64 bits before negation because the smallest int has no positive counterpart.
    // Below they are capped at the box: width 30 in a box 20 wide gives ea = 10.
    int64_t w = width < 0 ? -int64_t{width} : width, h = height < 0 ? -int64_t{height} : height;
    s.ea = static_cast<double>(std::min(w, s.r - s.l)) / 2;
    s.eb = static_cast<double>(std::min(h, s.b - s.t)) / 2;
    DrawBoxShape(*d, s, false);
    return TRUE;
}

// Builds the outline of the whole ellipse, then keeps the pixels between the two radial lines,
// counter-clockwise from start to end. The inside that BoxStroke reports is not used, and the
// current position stays as it is.
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    Dc* d = FindDc(dc);
    if (!d) return FALSE;
    BoxShape s;
    if (!SortedBox(*d, left, top, right, bottom, s)) return TRUE;
    s.ea = static_cast<double>(s.r - s.l) / 2;
    s.eb = static_cast<double>(s.b - s.t) / 2;
    Pen pen = PenOf(*d);
    raster::Target t = TargetOf(*d);
    if (pen.none || t.clip.empty()) return TRUE;
    Stroke stroke;
    SpanSet interior;
    // BoxStroke produces no gaps, so an arc is drawn solid with styled pens too.
    pen.style = PS_SOLID;
    BoxStroke(t, pen, s, stroke, interior);
    stroke.on.Normalize();

    // Vectors from the centre in doubled units, y pointing up, so that
    // counter-clockwise on the screen is counter-clockwise here.
    int64_t o2 = pen.Wide() && pen.width % 2 == 0 ? -1 : 0;
    // Doubling keeps a centre between two pixels whole: l = 0 and r = 10 give cu = 9, so pixel 4
    // lies at -1 and pixel 5 at +1.
    int64_t cu = s.l + s.r - 1 + o2, cv = s.t + s.b - 1 + o2;
    auto u = [&](int64_t x) { return i128(2) * x - cu; };
    auto v = [&](int64_t y) { return i128(cv) - i128(2) * y; };
    i128 su = u(d->DevX(xs)), sv = v(d->DevY(ys)), eu = u(d->DevX(xe)), ev = v(d->DevY(ye));
    // A radial point exactly on the centre has no direction, so it is taken to point right.
    if (su == 0 && sv == 0) su = 1;
    if (eu == 0 && ev == 0) eu = 1;
    i128 cse = Cross(su, sv, eu, ev);
    // Both lines point the same way, which means the full ellipse. The product sum tells this from
    // opposite directions, where the cross product is zero too but half of the ellipse is meant.
    bool whole = cse == 0 && su * eu + sv * ev > 0;
    if (!whole) {
        SpanSet kept;
        for (const raster::Span& sp : stroke.on.spans) {
            i128 pv = v(sp.y);
            for (int64_t x = sp.x0; x <= sp.x1; ++x) {
                i128 pu = u(x);
                i128 csp = Cross(su, sv, pu, pv), cpe = Cross(pu, pv, eu, ev);
                // Below half a turn a pixel must lie past the start and before the end. From (1,0)
                // to (0,1), the pixel (1,1) gives 1 and 1 and stays, while (-1,1) gives 1 and -1
                // and goes. Above half a turn only pixels strictly inside the leftover wedge go,
                // so with start and end swapped (1,1) gives -1 and -1 and is dropped. At exactly
                // half a turn the start's side decides.
                bool in = cse > 0 ? (csp >= 0 && cpe >= 0) : cse < 0 ? !(csp < 0 && cpe < 0) : csp >= 0;
                if (in) kept.Add(sp.y, x, x);
            }
        }
        kept.Normalize();
        stroke.on = std::move(kept);
    }
    PaintStroke(*d, t, pen, stroke);
    return TRUE;
}

namespace {

// Accepts a system colour index plus one or a real brush handle. For a colour it builds a
// temporary object that is not put in the object table and goes away with the returned pointer. An
// unknown handle gives null.
ObjectPtr BrushFor(HBRUSH brush) {
    if (brush >= 1 && brush <= static_cast<HBRUSH>(COLOR_MENUBAR) + 1) {
        auto o = std::make_shared<Object>();
        o->type = OBJ_BRUSH;
        o->color = GetSysColor(static_cast<int>(brush) - 1);
        return o;
    }
    return FindObject(brush, OBJ_BRUSH);
}

}  // namespace

int FillRect(HDC dc, const RECT* r, HBRUSH brush) {
    Dc* d = FindDc(dc);
    ObjectPtr b = BrushFor(brush);
    if (!d || !r || !b) return 0;
    Paint p;
    // Copies the brush colour whatever raster operation the context has set. A null brush paints
    // nothing yet reports success.
    if (!BrushPaint(*d, b.get(), R2_COPYPEN, p)) return 1;
    raster::FillRect(TargetOf(*d), Rect64{d->DevX(r->left), d->DevY(r->top), d->DevX(r->right), d->DevY(r->bottom)}, p);
    return 1;
}

int FrameRect(HDC dc, const RECT* r, HBRUSH brush) {
    Dc* d = FindDc(dc);
    ObjectPtr b = BrushFor(brush);
    if (!d || !r || !b) return 0;
    Paint p;
    if (!BrushPaint(*d, b.get(), R2_COPYPEN, p)) return 1;
    int64_t l = d->DevX(r->left), t = d->DevY(r->top), rr = d->DevX(r->right), bb = d->DevY(r->bottom);
    // The corners are not sorted as in Rectangle: a reversed or empty frame draws nothing and
    // still returns 1.
    if (rr <= l || bb <= t) return 1;
    raster::Target tg = TargetOf(*d);
    SpanSet s;
    RoundBox edge{static_cast<double>(l) - 0.5, static_cast<double>(t) - 0.5, static_cast<double>(rr) - 0.5,
                  static_cast<double>(bb) - 0.5, 0, 0};
    // No inside is asked for, because the frame is a one-pixel border in the brush's colour and
    // leaves the pixels within it untouched.
    raster::BoxOutline(tg.box, edge, s, nullptr);
    s.Normalize();
    raster::FillSpans(tg, s, p);
    return 1;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    Dc* d = FindDc(dc);
    if (!d) return CLR_INVALID;
    raster::Target t = TargetOf(*d);
    int64_t dx = d->DevX(x), dy = d->DevY(y);
    // Must come before the Row access, which would otherwise index outside the raster.
    if (!t.Contains(dx, dy)) return CLR_INVALID;
    // Written directly, without regard to the context's raster operation.
    t.raster->Row(dy)[dx] = ToPixel(color);
    return Resolve(color);
}

COLORREF GetPixel(HDC dc, int x, int y) {
    Dc* d = FindDc(dc);
    if (!d) return CLR_INVALID;
    raster::Target t = TargetOf(*d);
    int64_t dx = d->DevX(x), dy = d->DevY(y);
    // The clip applies to reading as well: a pixel that exists in the raster but lies outside the
    // clip gives CLR_INVALID.
    if (!t.Contains(dx, dy)) return CLR_INVALID;
    return ToColor(t.raster->Row(dy)[dx]);
}

}  // namespace win
