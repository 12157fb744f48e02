// Rounding, truncation and the integer fields.
#include "addin/model/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tarnvell;

namespace {

// Rounded sends a half to the even neighbour, so 1.5 and 2.5 both give 2. Trunc drops the
// fraction: -2.7 gives -2.
TEST(Numbers, RoundedIsHalfToEvenAndTruncAndDivGoTowardZero) {
    struct Case {
        double v;
        int64_t rounded;
        int64_t trunc;
    } cases[] = {
        {0.5, 0, 0},   {1.5, 2, 1},     {2.5, 2, 2},      {-0.5, 0, 0},  {-1.5, -2, -1},
        {-2.5, -2, -2}, {2.4999, 2, 2}, {-2.7, -3, -2},   {7.0, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rounded(c.v), c.rounded) << c.v;
        EXPECT_EQ(Trunc(c.v), c.trunc) << c.v;
    }
    // Values beyond 64 bits stop at the limits and NaN gives 0, where a plain cast would be
    // undefined.
    EXPECT_EQ(Rounded(1e30), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Rounded(-1e30), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Rounded(std::nan("")), 0);
    EXPECT_EQ(Div(-7, 2), -3);
    EXPECT_EQ(Div(7, -2), -3);
    EXPECT_EQ(Div(int64_t{-15}, int64_t{10}), -1);
}

TEST(Numbers, IntegerFields) {
    EXPECT_EQ(FormatInt(123), "         123");
    EXPECT_EQ(FormatInt(-5), "          -5");
    EXPECT_EQ(FormatInt(123456789012345), "123456789012345") << "wider than the field: kept whole";
    EXPECT_EQ(FormatIntWidth(3, 5), "  5");
    EXPECT_EQ(FormatIntWidth(2, 1234), "1234");
    // The first 12 characters stay and the last digits are lost, unlike FormatInt, which keeps a
    // longer number whole.
    EXPECT_EQ(FormatIntWidth(2, 12345678901234), "123456789012") << "cut to 12";
    EXPECT_EQ(FormatIntZeroPad(2, 5), "05");
    EXPECT_EQ(FormatIntZeroPad(4, 7), "0007");
    EXPECT_EQ(FormatIntZeroPad(4, 1234), "1234");
}

// Text rounding differs from Rounded: 2.5 prints as "3" but rounds to 2. A result of zero carries
// no minus sign.
TEST(Numbers, RealsRoundHalvesAwayFromZero) {
    struct Case {
        int decimals;
        double v;
        const char* text;
    } cases[] = {
        {2, 3.14159, "3.14"}, {0, 2.5, "3"},      {0, 3.5, "4"},        {0, -2.5, "-3"},   {0, 0.5, "1"},
        {1, 0.25, "0.3"},     {2, 0.125, "0.13"}, {2, -0.125, "-0.13"}, {2, 1.005, "1.00"}, // 1.005 lies below the half
        {0, 2.4999, "2"},     {0, -0.4, "0"},     {3, -0.0004, "0.000"}, {3, 12.5, "12.500"}, {0, 0, "0"},
        {0, 1e13, "100000000000"},  // cut to 12
    };
    for (const Case& c : cases) EXPECT_EQ(FormatReal(c.decimals, c.v), c.text) << c.v << " at " << c.decimals;
    // The value comes first here, then decimals and width, whereas FormatReal takes the decimals
    // first.
    EXPECT_EQ(FormatFixed(-1.5, 1, 6), "  -1.5");
}

}  // namespace
