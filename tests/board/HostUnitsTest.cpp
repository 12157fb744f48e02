// Host values in model terms.
#include "addin/board/HostUnits.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarnvell;

TEST(HostUnits, CoordinatesAndLengthsDivideTowardZero) {
    BoardOriginX = 100000;
    BoardOriginY = -50000;
    // Ten host units make one model unit, counted from the origin: 99985 - 100000 = -15 gives -1,
    // not -2. INT32_MIN - 100000 does not fit 32 bits, so the expected -214758364 holds only if
    // the difference is taken in a wider type.
    const std::pair<int32_t, int32_t> xs[] = {{100000, 0}, {100009, 0}, {100010, 1}, {99985, -1}, {99990, -1},
                                              {99989, -1}, {99980, -2}, {INT32_MIN, -214758364}};
    for (auto [host, model] : xs) EXPECT_EQ(HostToModelX(host), model) << host;
    EXPECT_EQ(HostToModelY(-50015), -1);
    EXPECT_EQ(HostToModelY(INT32_MAX), 214753364);
    EXPECT_EQ(HostLength(600000), 60000);
    EXPECT_EQ(HostLength(19), 1);
    EXPECT_EQ(HostLength(-19), -1);
    // The origin is global, so it is put back to 0 for the tests that follow.
    BoardOriginX = BoardOriginY = 0;
}

TEST(HostUnits, AnglesRoundHalfToEvenAndNormalise) {
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2. The result is then brought into
    // 0 to 359: 359.6 rounds to 360 and becomes 0, and -90 becomes 270. NaN gives 0.
    const std::pair<double, int32_t> angles[] = {{0, 0},     {0.5, 0},     {1.5, 2},  {2.5, 2},      {90.5, 90},
                                                 {359.6, 0}, {360, 0},     {-90, 270}, {-0.4, 0},    {725, 5},
                                                 {NAN, 0}};
    for (auto [host, model] : angles) EXPECT_EQ(HostAngle(host), model) << host;
    // A bottom-side part turns 180 less in the model.
    const std::tuple<double, bool, int32_t> rotations[] = {{90, true, 270}, {0, true, 180},    {180, true, 0},
                                                           {45, true, 225}, {90, false, 90},   {270.5, true, 90},
                                                           {360, false, 0}};
    // For a bottom part at 45, 45 - 180 = -135, which normalises to 225; 270.5 first rounds to 270
    // and gives 90. Top-side angles are only rounded and normalised.
    for (auto [host, bottom, model] : rotations) EXPECT_EQ(HostComponentRotation(host, bottom), model) << host;
}

TEST(HostUnits, TheLockFlagIsZeroOrOneForAnyHostValue) {
    // Any nonzero value counts as set, so 255 does not survive a round trip: movable 255 gives
    // fixed 0, which gives movable 1.
    const std::pair<int, int> fixed[] = {{0, 1}, {1, 0}, {2, 0}, {255, 0}};
    for (auto [movable, f] : fixed) EXPECT_EQ(FixedFromMovable(static_cast<uint8_t>(movable)), f) << movable;
    const std::pair<int, int> movable[] = {{0, 1}, {1, 0}, {2, 0}, {255, 0}};
    for (auto [f, m] : movable) EXPECT_EQ(MovableFromFixed(static_cast<uint8_t>(f)), m) << f;
}
