// Rectangles, points and angles of the board in internal units.
//
// Contract: a rectangle is x1, y1, x2, y2 with y growing upward; it is
// ordered when x1 <= x2 and y1 <= y2. The empty rectangle
// (1000000000, 1000000000, -1000000000, -1000000000) grows into exactly what
// extends it; the zero rectangle (0, 0, 0, 0) marks "not set". Angles are
// whole degrees, stored in 0 to 359. A bottom-side footprint is mirrored in
// x before it is turned. Sums that can leave 32 bits are taken in 64 bits and
// brought back modulo 2^32, so results agree wherever nothing overflowed.
#pragma once

#include <cstdint>

namespace tarnvell {

struct TRectangle {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    friend bool operator==(const TRectangle&, const TRectangle&) = default;
};

struct TIntPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const TIntPoint&, const TIntPoint&) = default;
};

constexpr int32_t EmptyRectLimit = 1000000000;
constexpr TRectangle EmptyRect{EmptyRectLimit, EmptyRectLimit, -EmptyRectLimit, -EmptyRectLimit};
constexpr TRectangle ZeroRect{0, 0, 0, 0};

void SetEmptyRect(TRectangle& r);
void SetZeroRect(TRectangle& r);
void SetRectBounds(TRectangle& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
bool IsZeroRect(const TRectangle& r);
// min of the low corner, max of the high corner; a point passes x1 = x2 and
// y1 = y2. Returns r.
TRectangle& ExtendRect(TRectangle& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
TRectangle& ExtendRect(TRectangle& r, const TRectangle& by);
void OrderCorners(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2);
void OrderRect(TRectangle& r);
// dest := src; returns dest.
TRectangle& AssignRect(TRectangle& dest, const TRectangle& src);
void CopyRectTo(const TRectangle& src, TRectangle& dest);
// ((x1 + x2) div 2, (y1 + y2) div 2).
TIntPoint RectCentre(const TRectangle& r);
// (x2 - x1 + m) x (y2 - y1 + m); m = 0 gives the area.
double RectAreaWithMargin(const TRectangle& r, int32_t m);
// r grown by g on every side (shrunk for a negative g), each side kept
// within 32 bits (saturated, never wrapped).
TRectangle GrowRect(const TRectangle& r, int32_t g);
// Extends r by an arc of the given centre and radius that runs counter-
// clockwise from start to end degrees (equal angles: the whole circle): its
// end points, turned on the given side, and the extreme points of the circle
// at the multiples of 90 it passes, taken without the side's mirroring.
void ExtendRectByArc(TRectangle& r, int32_t cx, int32_t cy, int32_t radius, bool bottom, int32_t start, int32_t end);
// The corners (x1, y1) and (x2, y2) turned about the origin, then ordered;
// for angles other than multiples of 90 this is not the turned extent.
void RotateRect(TRectangle& r, int32_t angle);

// Touching edges overlap.
bool RectsOverlap(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
bool RectsOverlap(const TRectangle& a, const TRectangle& b);
// The first rectangle is ordered; touching edges do not overlap. The second
// is taken as it stands: the free-space searches pass it second, so a band
// whose far edge has been pulled in only ever meets a subset of what the
// band met before.
bool RectsOverlapStrict(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
bool RectsOverlapStrict(const TRectangle& a, const TRectangle& b);
// Edges included.
bool PointInRect(const TIntPoint& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
bool PointInRectXY(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
bool PointInRectRec(int32_t x, int32_t y, const TRectangle& r);
// The first rectangle lies inside the second, edges included; both are
// compared as if ordered.
bool RectInside(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
bool RectInside(const TRectangle& inner, const TRectangle& outer);
// a is at least as wide and at least as tall as b.
bool RectLargeEnough(const TRectangle& a, const TRectangle& b);
// The first rectangle is ordered; out := (max x1, max y1, min x2, min y2),
// ordered. Rectangles that do not overlap give the gap between them, so
// callers test the overlap first.
void RectIntersection(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                      TRectangle& out);
TRectangle RectIntersection(const TRectangle& a, const TRectangle& b);
// ((a + step div 2) div step) x step; a step of 0 or less leaves a as it is.
int32_t SnapToGrid(int32_t a, int32_t step);

// Any angle into 0 to 359.
int32_t NormalizeAngle(int64_t a);

// The board position of the point (dx, dy) given relative to the origin
// (ox, oy) of a part at angle degrees counter-clockwise on the given side:
// x mirrored first on the bottom side, multiples of 90 turned exactly, other
// angles by cosine and sine, rounded; then each coordinate is negated when
// its mirror flag is set.
void TransformPoint(int32_t ox, int32_t oy, int32_t dx, int32_t dy, bool bottom, int32_t angle, bool mirrorX,
                    bool mirrorY, int32_t& x, int32_t& y);
TIntPoint TransformPoint(int32_t ox, int32_t oy, int32_t dx, int32_t dy, bool bottom, int32_t angle);
// p with its x and/or y negated, then turned about the origin like
// TransformPoint, the radians of other angles taken through AngleToRad.
void RotatePoint(const TIntPoint& p, bool negateX, bool negateY, int32_t angle, TIntPoint& q);
// The angle of a vector in whole degrees, 0 to 359 ((0, 0) gives 270).
int32_t VectorAngle(int32_t dx, int32_t dy);
// a x pi / 180 held to 40 significant bits, as the six-byte reals of the
// routines this replaces held it.
double AngleToRad(double a);

}  // namespace tarnvell
