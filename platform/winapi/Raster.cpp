/*
 * Does the pixel work beneath the drawing calls. Shapes are first turned into row spans, cut to a
 * bounding box, and are then painted through a target's clip rectangles with a mix mode and an
 * optional hatch. Rectangles are half-open while spans include both ends, so the code subtracts
 * one wherever it passes from the first to the second. Many mix modes depend on the pixel already
 * there, so spans and clip rectangles must not overlap, or a pixel would be mixed twice. Normalize
 * removes overlaps between spans.
 */
#include "platform/winapi/Raster.h"

#include <algorithm>
#include <cmath>

namespace win::raster {

// Negative sizes count as 0. The pixel count uses the two members already set, so width and height
// must stay declared before pixels.
Raster::Raster(int32_t w, int32_t h, uint32_t fill)
    : width(std::max(w, 0)), height(std::max(h, 0)),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

void Raster::Resize(int32_t w, int32_t h, uint32_t fill) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == width && h == height) return;
    Raster next(w, h, fill);
    // Must be set before the copy, because Row picks the storage row by this flag.
    next.bottomUp = bottomUp;
    int32_t cw = std::min(w, width), ch = std::min(h, height);
    for (int32_t y = 0; y < ch; ++y) std::copy(Row(y), Row(y) + cw, next.Row(y));
    *this = std::move(next);
}

Rect64 Intersect(const Rect64& a, const Rect64& b) {
    Rect64 r{std::max(a.l, b.l), std::max(a.t, b.t), std::min(a.r, b.r), std::min(a.b, b.b)};
    // Empty results of whatever shape become the zero rectangle, so loops over its rows do not
    // run.
    if (r.Empty()) return Rect64{};
    return r;
}

// The strips above and below the cut take the full width, and those beside it take just its
// height, so the pieces do not overlap. Cutting [2,4) x [3,5) from [0,10) x [0,10) leaves rows
// 0-2, rows 5-9, and columns 0-1 and 4-9 of rows 3-4. The pieces are appended, so a must not refer
// to an element of out, which may move as it grows.
void Subtract(const Rect64& a, const Rect64& cut, std::vector<Rect64>& out) {
    Rect64 c = Intersect(a, cut);
    if (c.Empty()) {
        if (!a.Empty()) out.push_back(a);
        return;
    }
    if (a.t < c.t) out.push_back(Rect64{a.l, a.t, a.r, c.t});
    if (c.b < a.b) out.push_back(Rect64{a.l, c.b, a.r, a.b});
    if (a.l < c.l) out.push_back(Rect64{a.l, c.t, c.l, c.b});
    if (c.r < a.r) out.push_back(Rect64{c.r, c.t, a.r, c.b});
}

bool Target::Contains(int64_t x, int64_t y) const {
    if (x < box.l || x >= box.r || y < box.t || y >= box.b) return false;
    // The box also covers gaps between clip rectangles, so passing the quick test above is not
    // enough.
    for (const Rect64& r : clip)
        if (x >= r.l && x < r.r && y >= r.t && y < r.b) return true;
    return false;
}

Target MakeTarget(Raster* raster, const std::vector<Rect64>* clip) {
    Target t;
    t.raster = raster;
    if (!raster) return t;
    Rect64 bounds{0, 0, raster->width, raster->height};
    // No clip list means the whole raster is open, whereas an empty list means nothing may be
    // drawn.
    if (!clip) {
        if (!bounds.Empty()) t.clip.push_back(bounds);
    } else {
        for (const Rect64& r : *clip) {
            Rect64 c = Intersect(r, bounds);
            if (!c.Empty()) t.clip.push_back(c);
        }
    }
    bool first = true;
    for (const Rect64& r : t.clip) {
        // The first rectangle starts the box. Growing it from the zero rectangle would wrongly
        // pull the bounds to the origin.
        if (first) {
            t.box = r;
            first = false;
        } else {
            t.box = Rect64{std::min(t.box.l, r.l), std::min(t.box.t, r.t), std::max(t.box.r, r.r), std::max(t.box.b, r.b)};
        }
    }
    return t;
}

void SpanSet::Normalize() {
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
    });
    size_t out = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        // Spans that merely touch are joined too: [2,4] and [5,9] become [2,9], since 5 <= 4 + 1.
        // The write index never passes the read index, so the merge can work in place.
        if (out > 0 && spans[out - 1].y == spans[i].y && spans[i].x0 <= spans[out - 1].x1 + 1) {
            spans[out - 1].x1 = std::max(spans[out - 1].x1, spans[i].x1);
        } else {
            spans[out++] = spans[i];
        }
    }
    spans.resize(out);
}

// Walks both sorted lists together. j skips the rows already passed and stays at the row's first
// cut, because a later span of the same row may need those cuts again. From [0,9], the cuts [3,5]
// and [8,12] leave [0,2] and [6,7]; x is then 13, so no tail is added.
void SpanSet::Subtract(const SpanSet& other) {
    std::vector<Span> result;
    size_t j = 0;
    for (const Span& s : spans) {
        while (j < other.spans.size() && other.spans[j].y < s.y) ++j;
        int64_t x = s.x0;
        for (size_t k = j; k < other.spans.size() && other.spans[k].y == s.y && x <= s.x1; ++k) {
            const Span& c = other.spans[k];
            if (c.x1 < x) continue;
            if (c.x0 > s.x1) break;
            if (c.x0 > x) result.push_back(Span{s.y, x, c.x0 - 1});
            x = std::max(x, c.x1 + 1);
        }
        if (x <= s.x1) result.push_back(Span{s.y, x, s.x1});
    }
    spans = std::move(result);
}

uint32_t Mix(int rop2, uint32_t pen, uint32_t dst) {
    // The mix code less one is the truth table of (pen, destination) bits.
    uint32_t table = static_cast<uint32_t>(rop2 - 1) & 0xF;
    // For rop2 13 the table is 12, binary 1100, so both pen terms apply and the result is the pen.
    // For rop2 7 it is 6, binary 0110, which gives pen XOR destination.
    uint32_t r = 0;
    if (table & 1) r |= ~pen & ~dst;
    if (table & 2) r |= ~pen & dst;
    if (table & 4) r |= pen & ~dst;
    if (table & 8) r |= pen & dst;
    // The complements set the top byte, which has to stay 0 in a pixel.
    return r & 0x00FFFFFF;
}

bool HatchBit(int hatch, int64_t x, int64_t y) {
    // The remainder of a negative number is negative in C++, so 8 is added and the remainder taken
    // again: -1 gives 7, and the pattern runs on unbroken across 0.
    int64_t u = ((x % 8) + 8) % 8, v = ((y % 8) + 8) % 8;
    switch (hatch) {
        case 0: return v == 7;                            // horizontal
        case 1: return u == 7;                            // vertical
        case 2: return (u - v + 8) % 8 == 0;              // forward diagonal '\'
        case 3: return (u + v) % 8 == 7;                  // backward diagonal '/'
        case 4: return u == 7 || v == 7;                  // cross
        case 5: return (u - v + 8) % 8 == 0 || (u + v) % 8 == 7;  // diagonal cross
        default: return true;
    }
}

namespace {

// Paints x0 to x1 inclusive without a bounds check, so callers must clip first. In a hatch, the
// gaps go through the same mix mode with gapColor, or keep their pixels.
inline void PaintRun(Raster& r, int64_t y, int64_t x0, int64_t x1, const Paint& p) {
    uint32_t* row = r.Row(y);
    if (p.hatch < 0) {
        // Mode 13 ignores the old pixel, so a plain fill gives the same result as Mix.
        if (p.rop2 == 13) {
            std::fill(row + x0, row + x1 + 1, p.color & 0x00FFFFFF);
            return;
        }
        for (int64_t x = x0; x <= x1; ++x) row[x] = Mix(p.rop2, p.color, row[x]);
        return;
    }
    for (int64_t x = x0; x <= x1; ++x) {
        if (HatchBit(p.hatch, x, y))
            row[x] = Mix(p.rop2, p.color, row[x]);
        else if (p.opaqueGaps)
            row[x] = Mix(p.rop2, p.gapColor, row[x]);
    }
}

}  // namespace

void FillSpans(const Target& t, const SpanSet& s, const Paint& p) {
    if (!t.raster) return;
    for (const Span& sp : s.spans) {
        if (sp.y < t.box.t || sp.y >= t.box.b) continue;
        for (const Rect64& c : t.clip) {
            if (sp.y < c.t || sp.y >= c.b) continue;
            // The clip's right edge is exclusive and the span's end is inclusive, hence c.r - 1.
            int64_t a = std::max(sp.x0, c.l), b = std::min(sp.x1, c.r - 1);
            if (a <= b) PaintRun(*t.raster, sp.y, a, b, p);
        }
    }
}

void FillRect(const Target& t, const Rect64& r, const Paint& p) {
    if (!t.raster) return;
    for (const Rect64& c : t.clip) {
        Rect64 a = Intersect(r, c);
        for (int64_t y = a.t; y < a.b; ++y) PaintRun(*t.raster, y, a.l, a.r - 1, p);
    }
}

// For each row, finds the extent of a disc around either end and of the straight band between
// them. The stroke is convex, so the lowest and highest of these bounds enclose a single run. A
// segment of no length adds nothing.
void WideSegment(const Rect64& box, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width, SpanSet& out) {
    if (x0 == x1 && y0 == y1) return;
    double h = width / 2.0;
    // Width 2 at y 5 is centred on 4.5 with h = 1 and covers rows 4 and 5. Width 3 is centred on 5
    // and covers rows 4 to 6.
    double o = (width % 2 == 0) ? -0.5 : 0.0;
    double ax = static_cast<double>(x0) + o, ay = static_cast<double>(y0) + o;
    double bx = static_cast<double>(x1) + o, by = static_cast<double>(y1) + o;
    double dx = bx - ax, dy = by - ay;
    double len = std::sqrt(dx * dx + dy * dy);
    int64_t top = static_cast<int64_t>(std::floor(std::min(ay, by) - h));
    int64_t bottom = static_cast<int64_t>(std::ceil(std::max(ay, by) + h));
    top = std::max(top, box.t);
    bottom = std::min(bottom, box.b - 1);
    for (int64_t y = top; y <= bottom; ++y) {
        double py = static_cast<double>(y);
        double lo = INFINITY, hi = -INFINITY;
        auto disc = [&](double cx, double cy) {
            double v = py - cy;
            if (std::fabs(v) >= h) return;
            double half = std::sqrt(h * h - v * v);
            lo = std::min(lo, cx - half);
            hi = std::max(hi, cx + half);
        };
        disc(ax, ay);
        disc(bx, by);
        // The band: |cross| < h*len and 0 <= dot <= len^2, both linear in x.
        double bandLo = -INFINITY, bandHi = INFINITY;
        bool band = true;
        auto limit = [&](double coef, double constant, double min, double max) {
            // min < coef*x + constant < max
            if (coef == 0) {
                if (!(constant > min && constant < max)) band = false;
                return;
            }
            double a = (min - constant) / coef, b = (max - constant) / coef;
            if (a > b) std::swap(a, b);
            bandLo = std::max(bandLo, a);
            bandHi = std::min(bandHi, b);
        };
        // cross = dx*(py-ay) - dy*(x-ax); dot = dx*(x-ax) + dy*(py-ay)
        limit(-dy, dx * (py - ay) + dy * ax, -h * len, h * len);
        // The small margin lets a row exactly level with an end point pass the strict test when
        // the segment is vertical.
        limit(dx, -dx * ax + dy * (py - ay), 0.0 - 1e-9, len * len + 1e-9);
        if (band && bandLo < bandHi) {
            lo = std::min(lo, bandLo);
            hi = std::max(hi, bandHi);
        }
        if (!(lo < hi)) continue;
        // Pixels exactly on the bounds are left out: lo 2.0 and hi 6.0 give 3 to 5, while 2.3 and
        // 6.7 give 3 to 6.
        int64_t l = static_cast<int64_t>(std::floor(lo)) + 1;
        int64_t r = static_cast<int64_t>(std::ceil(hi)) - 1;
        l = std::max(l, box.l);
        r = std::min(r, box.r - 1);
        out.Add(y, l, r);
    }
}

bool RowOf(const RoundBox& b, int64_t y, int64_t& left, int64_t& right) {
    double py = static_cast<double>(y);
    if (py < b.y0 || py > b.y1 || b.x0 > b.x1) return false;
    // The inset is how far the corner ellipse pulls the row in from either side. With a box from 0
    // to 10 both ways and semi-axes of 5, row 0 has v = 1 and inset 5, which leaves pixel 5; row 2
    // has v = 0.6 and inset 1, which leaves 1 to 9. With eb 0 neither branch is reached, so there
    // is no division by zero.
    double inset = 0;
    double topCentre = b.y0 + b.eb, bottomCentre = b.y1 - b.eb;
    double v = 0;
    if (py < topCentre)
        v = (topCentre - py) / b.eb;
    else if (py > bottomCentre)
        v = (py - bottomCentre) / b.eb;
    if (v > 0) inset = b.ea * (1 - std::sqrt(std::max(0.0, 1 - v * v)));
    double lo = b.x0 + inset, hi = b.x1 - inset;
    if (lo > hi) return false;
    left = static_cast<int64_t>(std::ceil(lo));
    right = static_cast<int64_t>(std::floor(hi));
    return left <= right;
}

namespace {

void RowRange(const Rect64& box, const RoundBox& b, int64_t& top, int64_t& bottom) {
    top = std::max(box.t, static_cast<int64_t>(std::ceil(b.y0)));
    bottom = std::min(box.b - 1, static_cast<int64_t>(std::floor(b.y1)));
}

}  // namespace

void BoxSpans(const Rect64& box, const RoundBox& b, SpanSet& out) {
    int64_t top, bottom;
    RowRange(box, b, top, bottom);
    for (int64_t y = top; y <= bottom; ++y) {
        int64_t l, r;
        if (!RowOf(b, y, l, r)) continue;
        // Clipping can turn the run around, with its start past its end, and Add then drops it.
        out.Add(y, std::max(l, box.l), std::min(r, box.r - 1));
    }
}

// Splits each row into edge and inner pixels by comparing it with the rows above and below. These
// are measured on the unclipped box, so a clip edge does not show up as an outline. Row 1 of a
// square-cornered box [0,4] x [0,3] gives outline pixels 0 and 4 and inner pixels 1 to 3.
void BoxOutline(const Rect64& box, const RoundBox& b, SpanSet& outline, SpanSet* inner) {
    int64_t top, bottom;
    RowRange(box, b, top, bottom);
    for (int64_t y = top; y <= bottom; ++y) {
        int64_t l, r;
        if (!RowOf(b, y, l, r)) continue;
        // A pixel is inner when its four neighbours are in the box too.
        int64_t il = l + 1, ir = r - 1;
        for (int64_t ny : {y - 1, y + 1}) {
            int64_t nl, nr;
            if (!RowOf(b, ny, nl, nr)) {
                // A neighbouring row without pixels makes this a top or bottom row. The reversed
                // range marks it as having no inner part.
                il = 1;
                ir = 0;
                break;
            }
            il = std::max(il, nl);
            ir = std::min(ir, nr);
        }
        int64_t cl = box.l, cr = box.r - 1;
        if (il > ir) {
            outline.Add(y, std::max(l, cl), std::min(r, cr));
            continue;
        }
        outline.Add(y, std::max(l, cl), std::min(il - 1, cr));
        outline.Add(y, std::max(ir + 1, cl), std::min(r, cr));
        if (inner) inner->Add(y, std::max(il, cl), std::min(ir, cr));
    }
}

// Collects where the edges cross each row, sorts the crossings by x and fills between neighbours
// while the rule says inside. Fewer than three points give nothing. Neighbouring runs may touch,
// so out is not normalised here.
void PolygonSpans(const Rect64& box, const std::vector<Point64>& pts, bool winding, SpanSet& out) {
    using i128 = __int128;
    if (pts.size() < 3) return;
    int64_t minY = pts[0].y, maxY = pts[0].y;
    for (const Point64& p : pts) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    int64_t top = std::max(minY, box.t), bottom = std::min(maxY - 1, box.b - 1);
    struct Crossing {
        int64_t x;  // first pixel centre at or right of the edge
        int dir;
    };
    std::vector<Crossing> xs;
    for (int64_t y = top; y <= bottom; ++y) {
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const Point64& a = pts[i];
            // The modulo joins the last point to the first, so the polygon need not be closed by
            // the caller.
            const Point64& b = pts[(i + 1) % pts.size()];
            if (a.y == b.y) continue;
            int dir = a.y < b.y ? 1 : -1;
            const Point64& lo = a.y < b.y ? a : b;
            const Point64& hi = a.y < b.y ? b : a;
            // An edge owns its upper end but not its lower one, so a vertex shared by two edges
            // going the same way counts once.
            if (y < lo.y || y >= hi.y) continue;
            // ceil(lo.x + (y - lo.y) * (hi.x - lo.x) / (hi.y - lo.y))
            i128 num = i128(y - lo.y) * (hi.x - lo.x);
            i128 den = hi.y - lo.y;
            i128 q = num / den;
            // Integer division rounds toward zero, which is already the ceiling for negative
            // values: -7/2 gives -3 and stays, while 7/2 gives 3 and is raised to 4.
            if (num % den != 0 && num > 0) ++q;
            xs.push_back(Crossing{lo.x + static_cast<int64_t>(q), dir});
        }
        std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int count = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            count += winding ? xs[i].dir : 1;
            bool inside = winding ? count != 0 : (count % 2) == 1;
            if (!inside) continue;
            // The run stops one pixel before the next crossing: crossings at 0 and 4 fill 0 to 3.
            // Two crossings at the same x give an empty run, which Add drops.
            int64_t l = std::max(xs[i].x, box.l), r = std::min(xs[i + 1].x - 1, box.r - 1);
            out.Add(y, l, r);
        }
    }
}

}  // namespace win::raster
