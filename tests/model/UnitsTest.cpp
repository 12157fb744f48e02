// Units: mil and millimetre round trips, lengths and areas.
#include "tests/support/ModelFixture.h"

#include "addin/model/Numbers.h"
#include "addin/model/Units.h"

#include <gtest/gtest.h>

using namespace tarnvell;

namespace {

// Takes lengths through display and storage in both units. UnitName, DisplayDecimals and UnitScale
// are globals that the conversions depend on, so a test calls Use before converting, and TearDown
// puts the unit and decimals back for the tests that follow.
class Units : public model_test::ModelTest {
protected:
    void TearDown() override {
        UnitName = "mil";
        DisplayDecimals = 0;
        ModelTest::TearDown();
    }
    void Use(const char* unit) {
        UnitName = unit;
        DisplayDecimals = UnitName == "mm" ? 3 : 0;
        UnitScale = 1000;
    }
    // What a dialog shows for an internal length, and what it stores for a
    // typed value.
    std::string Show(int32_t internal) { return FormatLength(DisplayDecimals, double(internal) / UnitScale); }
    // Rounds before the cast, which would otherwise cut the fraction off: 6.452 mm is about
    // 254015.7 internal units and must become 254016.
    int32_t Store(double typed) { return static_cast<int32_t>(Rounded(ParseLength(typed) * UnitScale)); }
};

TEST_F(Units, RoundTripInMil) {
    Use("mil");
    EXPECT_EQ(Show(254000), "254");
    EXPECT_EQ(Store(254), 254000);
    EXPECT_EQ(Show(12500), "13") << "a half mil shows rounded away from zero";
    EXPECT_EQ(Show(-12500), "-13");
    EXPECT_EQ(Show(400), "0");
}

TEST_F(Units, RoundTripInMillimetres) {
    Use("mm");
    EXPECT_EQ(Show(254000), "6.452");
    EXPECT_EQ(Store(6.452), 254016) << "three decimals of a millimetre are about 39 internal units";
    // Storing a displayed value may shift it by a few units, here 254000 to 254016, but the
    // display must not change again.
    EXPECT_EQ(Show(Store(6.452)), "6.452");
    EXPECT_EQ(Store(1), 39370);
    EXPECT_EQ(Show(39370), "1.000");
    EXPECT_EQ(Show(-39370), "-1.000");
}

TEST_F(Units, OnlyTheExactNameMmConverts) {
    Use("MM");
    EXPECT_EQ(FormatLength(0, 25.4), "25");
    EXPECT_EQ(ParseLength(2.0), 2.0);
    Use("mm");
    EXPECT_EQ(FormatLength(0, 25.4), "1") << "25.4 mil is 0.64516 mm";
    EXPECT_DOUBLE_EQ(ParseLength(2.0), 2000 * 0.03937007874015748);
}

TEST_F(Units, TrimmedLengthsAndAreas) {
    Use("mil");
    EXPECT_EQ(FormatLengthTrim(3, 12.5), "12.5");
    EXPECT_EQ(FormatLengthTrim(3, 10), "10");
    // Trimming must only touch zeros after a decimal point, or 100 would become 1.
    EXPECT_EQ(FormatLengthTrim(0, 100), "100") << "nothing is trimmed without decimals";
    EXPECT_EQ(FormatLengthTrim(2, 0.001), "0");
    EXPECT_EQ(FormatAreaTrim(2, 1000000), "1000000");
    Use("mm");
    // Areas use the squared factor: 0.0254 times 0.0254 times 1000000 is 645.16.
    EXPECT_EQ(FormatAreaTrim(2, 1000000), "645.16");
    EXPECT_EQ(FormatLengthTrim(3, 1000), "25.4");
}

}  // namespace
