// Pixel-level drawing under the device contexts: 32-bit rasters, clip
// rectangle lists, sets of row spans, and the rasterisation of lines, wide
// strokes, boxes with round corners and polygons. Coordinates are device
// pixels in 64 bits; products that can pass 64 bits use 128.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace win::raster {

// Pixels are 0x00RRGGBB, as a 32-bit device-independent bitmap keeps them.
struct Raster {
    int32_t width = 0;
    int32_t height = 0;
    bool bottomUp = false;  // rows stored bottom row first
    std::vector<uint32_t> pixels;

    Raster() = default;
    Raster(int32_t w, int32_t h, uint32_t fill = 0);
    uint32_t* Row(int64_t y) {
        size_t row = static_cast<size_t>(bottomUp ? height - 1 - y : y);
        return pixels.data() + row * static_cast<size_t>(width);
    }
    const uint32_t* Row(int64_t y) const { return const_cast<Raster*>(this)->Row(y); }
    // Keeps the pixels of the overlap; new pixels get `fill`.
    void Resize(int32_t w, int32_t h, uint32_t fill);
};

// Half-open rectangle [l, r) x [t, b).
struct Rect64 {
    int64_t l = 0, t = 0, r = 0, b = 0;
    bool Empty() const { return l >= r || t >= b; }
};
Rect64 Intersect(const Rect64& a, const Rect64& b);
// The pieces of a that lie outside cut (at most four).
void Subtract(const Rect64& a, const Rect64& cut, std::vector<Rect64>& out);

// Where a drawing call may write: a raster and disjoint clip rectangles
// within it.
struct Target {
    Raster* raster = nullptr;
    std::vector<Rect64> clip;
    Rect64 box;  // bounds of clip
    bool Contains(int64_t x, int64_t y) const;
};
Target MakeTarget(Raster* raster, const std::vector<Rect64>* clip);

// Row spans [x0, x1] (inclusive), kept sorted and merged by Normalize.
struct Span {
    int64_t y, x0, x1;
};
struct SpanSet {
    std::vector<Span> spans;
    void Add(int64_t y, int64_t x0, int64_t x1) {
        if (x0 <= x1) spans.push_back(Span{y, x0, x1});
    }
    void Normalize();
    void Subtract(const SpanSet& other);  // both normalised
    bool Empty() const { return spans.empty(); }
};

// How pixels are written: a colour through one of the 16 mix modes, solid
// or hatched (hatch gaps in the background colour or left alone).
struct Paint {
    int rop2 = 13;  // R2_COPYPEN
    uint32_t color = 0;
    int hatch = -1;  // HS_*, -1 solid
    bool opaqueGaps = false;
    uint32_t gapColor = 0;
};
uint32_t Mix(int rop2, uint32_t pen, uint32_t dst);
bool HatchBit(int hatch, int64_t x, int64_t y);  // aligned to the raster origin
void FillSpans(const Target& t, const SpanSet& s, const Paint& p);
void FillRect(const Target& t, const Rect64& r, const Paint& p);

// Bresenham line from (x0, y0) to (x1, y1), the last pixel included or not,
// limited to the pixels inside `box`; calls f(x, y, step) in drawing order,
// step counting from the first pixel of the whole line.
template <typename F>
void ThinLine(const Rect64& box, int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool last, F&& f);

// Pixels whose centres lie less than width/2 from the segment: a geometric
// stroke with round ends (even widths sit half a pixel up and left).
void WideSegment(const Rect64& box, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width, SpanSet& out);

// A box with elliptic corners, in real pixel coordinates (pixel centres are
// whole numbers): [x0, x1] x [y0, y1] with corner semi-axes ea, eb. An
// ellipse has ea, eb half the box; a rectangle has them 0.
struct RoundBox {
    double x0, y0, x1, y1, ea, eb;
};
// Whole pixels of row y inside the box; false when none.
bool RowOf(const RoundBox& b, int64_t y, int64_t& left, int64_t& right);
void BoxSpans(const Rect64& box, const RoundBox& b, SpanSet& out);
// The box's edge pixels (a one-pixel outline) and its inner pixels.
void BoxOutline(const Rect64& box, const RoundBox& b, SpanSet& outline, SpanSet* inner);

// Polygon interior at pixel centres: left edges in, right edges and bottom
// rows out; even-odd or winding rule.
struct Point64 {
    int64_t x, y;
};
void PolygonSpans(const Rect64& box, const std::vector<Point64>& pts, bool winding, SpanSet& out);

// ---------------------------------------------------------------- template
template <typename F>
void ThinLine(const Rect64& box, int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool last, F&& f) {
    using i128 = __int128;
    int64_t dx = x1 - x0, dy = y1 - y0;
    bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // Work in (major, minor) coordinates.
    int64_t m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
    int64_t dm = xMajor ? dx : dy, dn = xMajor ? dy : dx;
    int64_t sm = dm < 0 ? -1 : 1, sn = dn < 0 ? -1 : 1;
    int64_t am = dm < 0 ? -dm : dm, an = dn < 0 ? -dn : dn;
    if (am == 0) {
        if (last && box.l <= x0 && x0 < box.r && box.t <= y0 && y0 < box.b) f(x0, y0, int64_t{0});
        return;
    }
    int64_t mLo = xMajor ? box.l : box.t, mHi = xMajor ? box.r - 1 : box.b - 1;
    int64_t nLo = xMajor ? box.t : box.l, nHi = xMajor ? box.b - 1 : box.r - 1;
    if (mLo > mHi || nLo > nHi) return;
    // Step i puts the pixel at m0 + sm*i, n0 + sn*k(i),
    // k(i) = floor((2*i*an + am) / (2*am)): the minor offset rounded.
    int64_t iLo = 0, iHi = last ? am : am - 1;
    auto clampMajor = [&](int64_t lo, int64_t hi) {  // m0 + sm*i in [lo, hi]
        int64_t a = sm > 0 ? lo - m0 : m0 - hi;
        int64_t b = sm > 0 ? hi - m0 : m0 - lo;
        if (a > iLo) iLo = a;
        if (b < iHi) iHi = b;
    };
    clampMajor(mLo, mHi);
    if (iLo > iHi) return;
    // k(i) range allowed by the minor clip.
    int64_t kLo = sn > 0 ? nLo - n0 : n0 - nHi;
    int64_t kHi = sn > 0 ? nHi - n0 : n0 - nLo;
    auto ceilDiv = [](i128 a, i128 b) -> i128 {  // b > 0
        i128 q = a / b;
        if (a % b != 0 && a > 0) ++q;
        return q;
    };
    if (an == 0) {
        if (kLo > 0 || kHi < 0) return;
    } else {
        // first i with k(i) >= kLo, last i with k(i) <= kHi
        i128 first = ceilDiv(i128(2) * am * kLo - am, i128(2) * an);
        i128 lastI = ceilDiv(i128(2) * am * (i128(kHi) + 1) - am, i128(2) * an) - 1;
        if (first > iLo) iLo = first > iHi ? iHi + 1 : static_cast<int64_t>(first);
        if (lastI < iHi) iHi = lastI < iLo ? iLo - 1 : static_cast<int64_t>(lastI);
    }
    if (iLo > iHi) return;
    i128 num = i128(2) * iLo * an + am;
    int64_t twoAm = 2 * am;
    int64_t k = static_cast<int64_t>(num / twoAm);
    int64_t rem = static_cast<int64_t>(num % twoAm);
    for (int64_t i = iLo; i <= iHi; ++i) {
        int64_t m = m0 + sm * i, n = n0 + sn * k;
        if (xMajor)
            f(m, n, i);
        else
            f(n, m, i);
        rem += 2 * an;
        if (rem >= twoAm) {
            rem -= twoAm;
            ++k;
        }
    }
}

}  // namespace win::raster
