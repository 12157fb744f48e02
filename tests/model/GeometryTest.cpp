// Rectangles and points: extension, overlap, inside, snapping.
#include "addin/model/Geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

using namespace tarnvell;

namespace {

TEST(Geometry, ExtendingTheEmptyAndTheZeroRectangle) {
    TRectangle r = EmptyRect;
    EXPECT_EQ(ExtendRect(r, 5, 7, 5, 7), (TRectangle{5, 7, 5, 7}));
    // ZeroRect is a real rectangle at the origin, so the result must still reach (0, 0), while
    // EmptyRect leaves no trace of itself in the result.
    r = ZeroRect;
    EXPECT_EQ(ExtendRect(r, 5, 7, 5, 7), (TRectangle{0, 0, 5, 7}));
    r = EmptyRect;
    EXPECT_EQ(ExtendRect(r, TRectangle{-3, 2, 8, 9}), (TRectangle{-3, 2, 8, 9}));
    EXPECT_TRUE(IsZeroRect(ZeroRect));
    EXPECT_FALSE(IsZeroRect(EmptyRect));
}

TEST(Geometry, OverlapTouchingAndStrict) {
    struct Case {
        TRectangle a, b;
        bool overlap, strict;
    } cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, true, false},   // touching edges
        {{0, 0, 10, 10}, {11, 0, 20, 10}, false, false},  // one apart
        {{0, 0, 10, 10}, {5, 5, 20, 20}, true, true},
        {{10, 10, 0, 0}, {5, 5, 20, 20}, false, true},    // strict orders its first rectangle
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true, true},       // inside
        {{0, 0, 10, 10}, {10, 10, 10, 10}, true, false},  // a corner point
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectsOverlap(c.a, c.b), c.overlap) << c.a.x1 << "," << c.b.x1;
        EXPECT_EQ(RectsOverlapStrict(c.a, c.b), c.strict) << c.a.x1 << "," << c.b.x1;
    }
}

TEST(Geometry, InsideIntersectionCentreAndSize) {
    EXPECT_TRUE(RectInside(TRectangle{0, 0, 10, 10}, TRectangle{0, 0, 10, 10})) << "edges included";
    EXPECT_TRUE(RectInside(TRectangle{10, 10, 0, 0}, TRectangle{-1, -1, 11, 11})) << "compared as if ordered";
    EXPECT_FALSE(RectInside(TRectangle{0, 0, 11, 10}, TRectangle{0, 0, 10, 10}));
    EXPECT_EQ(RectIntersection(TRectangle{0, 0, 10, 10}, TRectangle{5, -5, 20, 5}), (TRectangle{5, 0, 10, 5}));
    // The larger left edge is 20 and the smaller right edge 10, and the result comes back ordered.
    // It looks like any other rectangle, so a caller has to test for overlap first.
    EXPECT_EQ(RectIntersection(TRectangle{0, 0, 10, 10}, TRectangle{20, 20, 30, 30}), (TRectangle{10, 10, 20, 20}))
        << "disjoint rectangles give the gap between them";
    // -3 div 2 is -1; rounding down would give -2.
    EXPECT_EQ(RectCentre(TRectangle{-3, -3, 0, 0}), (TIntPoint{-1, -1})) << "div truncates toward zero";
    EXPECT_EQ(RectAreaWithMargin(TRectangle{0, 0, 10, 20}, 0), 200.0);
    // The margin is added once to each dimension, not once per side: 12 x 22 = 264.
    EXPECT_EQ(RectAreaWithMargin(TRectangle{0, 0, 10, 20}, 2), 264.0);
    // Only the sizes matter, not the positions: the first must be at least as wide and as tall as
    // the second, and equal is enough.
    EXPECT_TRUE(RectLargeEnough(TRectangle{0, 0, 10, 20}, TRectangle{5, 5, 15, 25}));
    EXPECT_FALSE(RectLargeEnough(TRectangle{0, 0, 10, 20}, TRectangle{5, 5, 16, 25}));
    EXPECT_TRUE(PointInRectRec(10, 0, TRectangle{0, 0, 10, 10}));
    EXPECT_FALSE(PointInRectXY(11, 0, 0, 0, 10, 10));
    EXPECT_EQ(GrowRect(TRectangle{0, 0, 10, 10}, 3), (TRectangle{-3, -3, 13, 13}));
}

// Grown by the largest clearance a rule can hold, a rectangle stops at the
// ends of 32 bits instead of wrapping round, so it still meets its
// neighbours.
TEST(Geometry, GrowthSaturates) {
    const TRectangle r{-1000, -1000, 1000, 1000};
    EXPECT_EQ(GrowRect(r, INT32_MAX), (TRectangle{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}));
    EXPECT_TRUE(RectsOverlap(GrowRect(r, INT32_MAX), TRectangle{5000, 5000, 6000, 6000}));
    EXPECT_EQ(GrowRect(TRectangle{INT32_MIN, 0, INT32_MAX, 0}, 10), (TRectangle{INT32_MIN, -10, INT32_MAX, 10}));
    EXPECT_EQ(GrowRect(TRectangle{0, 0, 0, 0}, INT32_MIN),
              (TRectangle{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}));
}

// The rows fit adding half a step and dividing toward zero: -16 + 5 = -11, div 10 is -1, so -16
// goes to -10 and not to the nearer -20. A step of 0 or less returns the value unchanged.
TEST(Geometry, SnapToGrid) {
    struct Case {
        int32_t a, step, snapped;
    } cases[] = {
        {14, 10, 10}, {15, 10, 20}, {-16, 10, -10}, {-15, 10, -10}, {0, 10, 0}, {7, 1, 7},
        {123, 0, 123}, {123, -10, 123},  // a grid read from a file may be 0 or negative
    };
    for (const Case& c : cases) EXPECT_EQ(SnapToGrid(c.a, c.step), c.snapped) << c.a << " on " << c.step;
}

TEST(Geometry, NormalizeAngle) {
    struct Case {
        int64_t a;
        int32_t n;
    } cases[] = {{-90, 270}, {720, 0}, {359, 359}, {360, 0}, {-360, 0}, {0, 0}, {-1000, 80}, {1000, 280}};
    for (const Case& c : cases) EXPECT_EQ(NormalizeAngle(c.a), c.n) << c.a;
}

TEST(Geometry, TransformPointOnBothSides) {
    // The offset (10, 5) from the origin (100, 200).
    struct Case {
        int32_t angle;
        TIntPoint top, bottom;
    } cases[] = {
        {0, {110, 205}, {90, 205}},   {90, {95, 210}, {95, 190}},   {180, {90, 195}, {110, 195}},
        {270, {105, 190}, {105, 210}}, {45, {104, 211}, {89, 196}},  {30, {106, 209}, {89, 199}},
        {135, {89, 204}, {104, 189}},  {300, {109, 194}, {99, 211}},
    };
    // On the bottom, x is negated before the turn: at 90 degrees (10, 5) becomes (-10, 5), then
    // (-5, -10), which gives (95, 190). Sums are rounded to the nearest integer: at 45 degrees
    // 103.54 gives 104.
    for (const Case& c : cases) {
        EXPECT_EQ(TransformPoint(100, 200, 10, 5, false, c.angle), c.top) << c.angle << " top";
        EXPECT_EQ(TransformPoint(100, 200, 10, 5, true, c.angle), c.bottom) << c.angle << " bottom";
    }
    EXPECT_EQ(TransformPoint(100, 200, 10, 0, true, 90), (TIntPoint{100, 190}));
    int32_t x = 0;
    int32_t y = 0;
    // The flags negate the finished coordinate, origin included: x is -110, not the 90 that
    // mirroring the offset would give.
    TransformPoint(100, 200, 10, 5, false, 0, true, false, x, y);
    EXPECT_EQ((TIntPoint{x, y}), (TIntPoint{-110, 205})) << "mirror flags negate after the turn";
    TransformPoint(100, 200, 10, 5, false, 0, false, true, x, y);
    EXPECT_EQ((TIntPoint{x, y}), (TIntPoint{110, -205}));
}

TEST(Geometry, RotatePointAndRect) {
    TIntPoint q;
    // Here the result fits a mirror before the turn: (10, 5), (-10, 5), (-5, -10).
    RotatePoint(TIntPoint{10, 5}, true, false, 90, q);
    EXPECT_EQ(q, (TIntPoint{-5, -10}));
    RotatePoint(TIntPoint{10, 0}, false, false, 45, q);
    EXPECT_EQ(q, (TIntPoint{7, 7}));
    TRectangle r{0, 0, 10, 20};
    // The turn is about the origin, not the centre, and the corners are put in order again: (10,
    // 20) goes to (-20, 10).
    RotateRect(r, 90);
    EXPECT_EQ(r, (TRectangle{-20, 0, 0, 10}));
}

// Angles are whole degrees, 18.43 becoming 18 for (3, 1). The zero vector has no direction and
// yields 270, the same as (0, -5).
TEST(Geometry, VectorAngle) {
    struct Case {
        int32_t dx, dy, angle;
    } cases[] = {{0, 0, 270}, {-1, -1, 225}, {-1, 1, 135}, {0, 5, 90}, {0, -5, 270},
                 {1, 0, 0},   {1, -1, 315},  {3, 1, 18},   {-5, 0, 180}};
    for (const Case& c : cases) EXPECT_EQ(VectorAngle(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;
}

TEST(Geometry, AngleToRadKeeps40SignificantBits) {
    double r = AngleToRad(180);
    EXPECT_NEAR(r, std::numbers::pi, std::ldexp(std::numbers::pi, -39));
    int e = 0;
    // frexp gives a mantissa from 0.5 up to 1, so it is a whole number after scaling by 2^40 only
    // if no bit below the 40th is set.
    double m = std::frexp(r, &e);
    double scaled = std::ldexp(m, 40);
    EXPECT_EQ(scaled, std::floor(scaled));
    EXPECT_NE(r, std::numbers::pi);
    EXPECT_EQ(AngleToRad(0), 0.0);
}

TEST(Geometry, ArcsExtendByEndsAndQuadrants) {
    struct Case {
        bool bottom;
        int32_t start, end;
        TRectangle extent;
    } cases[] = {
        {false, 0, 90, {0, 0, 100, 100}},
        {false, 0, 0, {-100, -100, 100, 100}},  // equal angles: the whole circle
        {false, 45, 135, {-71, 71, 71, 100}},
        {false, 270, 90, {0, -100, 100, 100}},  // through 0
        {true, 0, 90, {-100, -100, 0, 0}},      // ends mirrored, no quadrant passed
        {true, 45, 135, {-71, -71, 71, 100}},   // ends mirrored, the extreme at 90 is not
    };
    for (const Case& c : cases) {
        // Starting from ZeroRect would pull the origin in: the arc from 45 to 135 has to keep 71
        // as its lower y. Its ends are (71, 71) and (-71, 71), and passing 90 adds (0, 100).
        TRectangle r = EmptyRect;
        ExtendRectByArc(r, 0, 0, 100, c.bottom, c.start, c.end);
        EXPECT_EQ(r, c.extent) << c.start << " to " << c.end << (c.bottom ? " bottom" : " top");
    }
}

}  // namespace
