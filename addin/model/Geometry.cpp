/*
 * Integer arithmetic on points and corner-pair rectangles, from merging and overlap tests to arcs
 * and rotation. Sums and differences of coordinates are taken in 64 bits and then brought back to
 * 32, by cutting off the high bits or, in GrowRect, by saturation. Several tests put corners in
 * order first while others take them as given, so callers must know which they use. Turns by 0,
 * 90, 180 or 270 swap and negate integers and stay exact; other angles go through floating point
 * and rounding.
 */
#include "addin/model/Geometry.h"

#include "addin/model/Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace tarnvell {

void SetEmptyRect(TRectangle& r) { r = EmptyRect; }

void SetZeroRect(TRectangle& r) { r = ZeroRect; }

void SetRectBounds(TRectangle& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) { r = TRectangle{x1, y1, x2, y2}; }

bool IsZeroRect(const TRectangle& r) { return r == ZeroRect; }

// Compares x1 with x1 and x2 with x2 only, so the corners passed in must already be ordered; a
// single point is added by giving it twice.
TRectangle& ExtendRect(TRectangle& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    r.x1 = std::min(r.x1, x1);
    r.y1 = std::min(r.y1, y1);
    r.x2 = std::max(r.x2, x2);
    r.y2 = std::max(r.y2, y2);
    return r;
}

TRectangle& ExtendRect(TRectangle& r, const TRectangle& by) { return ExtendRect(r, by.x1, by.y1, by.x2, by.y2); }

void OrderCorners(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
}

void OrderRect(TRectangle& r) { OrderCorners(r.x1, r.y1, r.x2, r.y2); }

TRectangle& AssignRect(TRectangle& dest, const TRectangle& src) {
    dest = src;
    return dest;
}

void CopyRectTo(const TRectangle& src, TRectangle& dest) { dest = src; }

// The 64-bit sum cannot overflow. Division truncates toward zero, so edges -3 and 0 give -1.
TIntPoint RectCentre(const TRectangle& r) {
    return TIntPoint{static_cast<int32_t>((int64_t{r.x1} + r.x2) / 2), static_cast<int32_t>((int64_t{r.y1} + r.y2) / 2)};
}

// The margin is added once to each extent, not once per edge: 10 by 20 with m = 2 gives 12 * 22 =
// 264.
double RectAreaWithMargin(const TRectangle& r, int32_t m) {
    return (static_cast<double>(int64_t{r.x2} - r.x1 + m)) * (static_cast<double>(int64_t{r.y2} - r.y1 + m));
}

namespace {

int32_t Wrap(int64_t v) { return static_cast<int32_t>(v); }

}  // namespace

// Saturated, not wrapped: a rectangle grown beyond 32 bits still covers
// what it grew over, so no overlap test misses it.
TRectangle GrowRect(const TRectangle& r, int32_t g) {
    auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return TRectangle{clamp(int64_t{r.x1} - g), clamp(int64_t{r.y1} - g), clamp(int64_t{r.x2} + g),
                      clamp(int64_t{r.y2} + g)};
}

void ExtendRectByArc(TRectangle& r, int32_t cx, int32_t cy, int32_t radius, bool bottom, int32_t start, int32_t end) {
    TIntPoint a = TransformPoint(cx, cy, radius, 0, bottom, start);
    ExtendRect(r, a.x, a.y, a.x, a.y);
    TIntPoint b = TransformPoint(cx, cy, radius, 0, bottom, end);
    ExtendRect(r, b.x, b.y, b.x, b.y);
    int64_t e = end;
    // An end at or before the start runs on past 360, so equal angles mean a full circle.
    if (start >= end) e += 360;
    // Between its ends an arc can reach furthest only at quarter turns, so only those strictly
    // inside the sweep are added. From 300 to 45, e is 405 and q takes just 360, which normalizes
    // to 0 and adds the point at cx + radius.
    for (int64_t q = int64_t{start} / 90 * 90 + 90; q < e; q += 90) {
        int32_t x = cx;
        int32_t y = cy;
        switch (NormalizeAngle(q)) {
            case 0: x = Wrap(int64_t{cx} + radius); break;
            case 90: y = Wrap(int64_t{cy} + radius); break;
            case 180: x = Wrap(int64_t{cx} - radius); break;
            default: y = Wrap(int64_t{cy} - radius); break;
        }
        ExtendRect(r, x, y, x, y);
    }
}

// Turns about the origin, not the centre. At quarter turns two opposite corners are enough, but
// they can change places, hence the ordering: (0, 0, 10, 5) at 90 gives (0, 0) and (-5, 10),
// stored as (-5, 0, 0, 10).
void RotateRect(TRectangle& r, int32_t angle) {
    TIntPoint a = TransformPoint(0, 0, r.x1, r.y1, false, angle);
    TIntPoint b = TransformPoint(0, 0, r.x2, r.y2, false, angle);
    r = TRectangle{a.x, a.y, b.x, b.y};
    OrderRect(r);
}

// Touching edges count as overlap: 0..10 meets 10..20. Both rectangles must be ordered.
bool RectsOverlap(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    return !(x2 < X1 || X2 < x1 || y2 < Y1 || Y2 < y1);
}

bool RectsOverlap(const TRectangle& a, const TRectangle& b) {
    return RectsOverlap(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2);
}

// Touching edges do not count here. Only the first rectangle is put in order; the second is used
// as it stands. Meets in FreeSitePass.h repeats this test inline, so the two must change together.
bool RectsOverlapStrict(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    OrderCorners(x1, y1, x2, y2);
    return X1 < x2 && x1 < X2 && Y1 < y2 && y1 < Y2;
}

bool RectsOverlapStrict(const TRectangle& a, const TRectangle& b) {
    return RectsOverlapStrict(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2);
}

bool PointInRectXY(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

bool PointInRect(const TIntPoint& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return PointInRectXY(p.x, p.y, x1, y1, x2, y2);
}

bool PointInRectRec(int32_t x, int32_t y, const TRectangle& r) { return PointInRectXY(x, y, r.x1, r.y1, r.x2, r.y2); }

// Shared edges count as inside, and the corners of either rectangle may come in any order.
bool RectInside(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    OrderCorners(x1, y1, x2, y2);
    OrderCorners(X1, Y1, X2, Y2);
    return X1 <= x1 && x2 <= X2 && Y1 <= y1 && y2 <= Y2;
}

bool RectInside(const TRectangle& inner, const TRectangle& outer) {
    return RectInside(inner.x1, inner.y1, inner.x2, inner.y2, outer.x1, outer.y1, outer.x2, outer.y2);
}

// Compares extents only, wherever the rectangles lie; the differences need 64 bits because an
// extent can exceed the 32-bit range.
bool RectLargeEnough(const TRectangle& a, const TRectangle& b) {
    return int64_t{a.x2} - a.x1 >= int64_t{b.x2} - b.x1 && int64_t{a.y2} - a.y1 >= int64_t{b.y2} - b.y1;
}

void RectIntersection(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                      TRectangle& out) {
    OrderCorners(x1, y1, x2, y2);
    out = TRectangle{std::max(x1, X1), std::max(y1, Y1), std::min(x2, X2), std::min(y2, Y2)};
    // For rectangles that do not meet, ordering turns the result into the gap between them: 0..10
    // and 20..30 give 10..20. The result alone therefore does not show whether there was an
    // overlap.
    OrderRect(out);
}

TRectangle RectIntersection(const TRectangle& a, const TRectangle& b) {
    TRectangle out;
    RectIntersection(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, out);
    return out;
}

int32_t SnapToGrid(int32_t a, int32_t step) {
    // A grid read from a rule file may be 0 or negative.
    if (step <= 0) return a;
    // For a >= 0 the added half step makes the truncating division round to the nearest multiple:
    // with step 5, 17 gives 15 and 18 gives 20.
    return Wrap((int64_t{a} + step / 2) / step * step);
}

int32_t NormalizeAngle(int64_t a) {
    // The remainder takes the sign of a, so -90 stays -90 here and needs the 360 added to become
    // 270.
    int64_t m = a % 360;
    return static_cast<int32_t>(m < 0 ? m + 360 : m);
}

// The order is fixed: flip x for the bottom, rotate, add the origin, then mirror. The mirrors
// therefore negate the origin too. For example, (10, 0) on the bottom at 90 becomes (0, -10), and
// from origin (100, 50) lands on (100, 40).
void TransformPoint(int32_t ox, int32_t oy, int32_t dx, int32_t dy, bool bottom, int32_t angle, bool mirrorX,
                    bool mirrorY, int32_t& x, int32_t& y) {
    int64_t px = dx;
    int64_t py = dy;
    if (bottom) px = -px;
    int64_t tx = px;
    int64_t ty = py;
    switch (angle) {
        case 0: break;
        case 90: tx = -py; ty = px; break;
        case 180: tx = -px; ty = -py; break;
        case 270: tx = py; ty = -px; break;
        default: {
            double r = angle * std::numbers::pi / 180.0;
            double c = std::cos(r);
            double s = std::sin(r);
            tx = Rounded(c * static_cast<double>(px) - s * static_cast<double>(py));
            ty = Rounded(static_cast<double>(px) * s + static_cast<double>(py) * c);
        }
    }
    int64_t rx = ox + tx;
    int64_t ry = oy + ty;
    if (mirrorX) rx = -rx;
    if (mirrorY) ry = -ry;
    x = static_cast<int32_t>(rx);
    y = static_cast<int32_t>(ry);
}

TIntPoint TransformPoint(int32_t ox, int32_t oy, int32_t dx, int32_t dy, bool bottom, int32_t angle) {
    TIntPoint p;
    TransformPoint(ox, oy, dx, dy, bottom, angle, false, false, p.x, p.y);
    return p;
}

void RotatePoint(const TIntPoint& p, bool negateX, bool negateY, int32_t angle, TIntPoint& q) {
    int64_t x = negateX ? -int64_t{p.x} : p.x;
    int64_t y = negateY ? -int64_t{p.y} : p.y;
    int64_t tx = x;
    int64_t ty = y;
    switch (angle) {
        case 0: break;
        case 90: tx = -y; ty = x; break;
        case 180: tx = -x; ty = -y; break;
        case 270: tx = y; ty = -x; break;
        default: {
            // This angle is rounded by AngleToRad, while TransformPoint uses the unrounded one, so
            // results at odd angles may differ between the two.
            double r = AngleToRad(angle);
            double c = std::cos(r);
            double s = std::sin(r);
            tx = Rounded(c * static_cast<double>(x) - s * static_cast<double>(y));
            ty = Rounded(static_cast<double>(x) * s + static_cast<double>(y) * c);
        }
    }
    q = TIntPoint{Wrap(tx), Wrap(ty)};
}

int32_t VectorAngle(int32_t dx, int32_t dy) {
    // Avoids dividing by zero; a vector of zero length also gives 270.
    if (dx == 0) return dy > 0 ? 90 : 270;
    int64_t a = Rounded(std::atan(static_cast<double>(dy) / static_cast<double>(dx)) * 180.0 / std::numbers::pi);
    // atan covers only the right half plane, so vectors pointing left are turned by 180: (-1, -1)
    // gives 45, then 225.
    if (dx < 0) a += 180;
    return NormalizeAngle(a);
}

double AngleToRad(double a) {
    double r = a * std::numbers::pi / 180.0;
    // Zero has no leading bit to scale by, and frexp leaves the exponent unspecified for
    // infinities and NaN.
    if (r == 0 || !std::isfinite(r)) return r;
    int e = 0;
    double m = std::frexp(r, &e);  // 0.5 <= |m| < 1
    // Keeps 40 significant bits of the result: the mantissa is scaled up by 2^40, rounded to an
    // integer and scaled back with its exponent.
    return std::ldexp(std::nearbyint(std::ldexp(m, 40)), e - 40);
}

}  // namespace tarnvell
