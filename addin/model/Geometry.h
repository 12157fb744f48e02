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

}  // namespace tarnvell
