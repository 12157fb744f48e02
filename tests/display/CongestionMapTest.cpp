// The congestion map: cell colours, overflow fields and the fanout map.
#include "DisplayFixture.h"

#include "addin/display/CongestionMap.h"

#include <string>

using namespace display_test;

namespace {

// A capacity of 10 lets the tests name loads as small distances from it, such as 11 for one too
// many.
constexpr int32_t Capacity = 10;
// This colour differs from the background, so a cell painted in the background colour can be told
// from one that was not painted.
constexpr vcl::TColor Untouched = 0x010203;

// Sets up cells side by side on a bitmap filled with a marker colour. Column n takes pixel columns
// 20n to 20n + 19 and rows 50 to 99, so five cells fill the width and the upper half stays free
// for checks outside the cells.
class CongestionMap : public DisplayTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it resets the model and clears the bitmap, which
        // would undo the marker fill.
        DisplayTest::SetUp();
        CongCapacity = Capacity;
        Fill(Untouched);
    }
    void TearDown() override {
        // These settings are globals that outlive the fixture, so they are put back for the tests
        // that follow.
        CongCapacity = 16;
        ShowKeepOut = 1;
        DisplayTest::TearDown();
    }
    // A row of cells 20 pixels wide along the bottom half of the bitmap.
    TCongCell* Cell(int column, int32_t value) {
        auto* cell = NewRecord<TCongCell>(0, column);
        cell->Rect = TRectangle{column * 2000, 0, column * 2000 + 2000, 5000};
        cell->Value = value;
        CongCellList->Add(cell);
        return cell;
    }
    void Fill(vcl::TColor c) {
        canvas().Brush().SetStyle(vcl::bsSolid);
        canvas().Brush().SetColor(c);
        canvas().FillRect(vcl::Rect(0, 0, Width, Height));
    }
    // A pixel near the top-left corner of a cell, away from its text.
    vcl::TColor Inside(int column) { return At(column * 20 + 3, 53); }
    // Pixels of the colour within a cell.
    int InCell(int column, vcl::TColor c) {
        int n = 0;
        for (int y = 50; y < 100; ++y)
            for (int x = column * 20; x < column * 20 + 20; ++x) n += At(x, y) == c;
        return n;
    }
};

// Each number is padded to two characters and a longer one is not cut, so 123 keeps its three
// digits. The bracket is left out for 0 unrouted but not for -1.
TEST_F(CongestionMap, TheOverflowIsWrittenInFieldsOfTwo) {
    struct Case {
        int32_t overflow, unrouted;
        const char* text;
    };
    const Case cases[] = {
        {1, 0, " 1"}, {3, 2, " 3( 2)"}, {12, 0, "12"}, {123, 0, "123"}, {4, 37, " 4(37)"}, {5, -1, " 5(-1)"},
    };
    for (const Case& c : cases) EXPECT_EQ(CongestionText(c.overflow, c.unrouted), c.text);
}

TEST_F(CongestionMap, CellsTakeTheColourOfTheirDistanceFromTheCapacity) {
    const vcl::TColor expected[] = {ColorCongested, ColorNearlyCongested, ColorQuiteCongested, ColorFairlyFree,
                                    ColorBackground};
    // The loads run from 11 down to 7, one for each expected colour.
    for (int i = 0; i < 5; ++i) Cell(i, Capacity + 1 - i);
    DrawCongestionMap(canvas());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Inside(i), expected[i]) << "load " << Capacity + 1 - i;
    EXPECT_EQ(At(50, 20), Untouched) << "outside every cell";
    const vcl::TColor inverted = ColorCongested ^ 0xFFFFFF;
    EXPECT_GT(InCell(0, inverted), 5) << "the overflow in the inverted colour";
    // A load of 10 just fills the capacity. It has no overflow, so it has a colour but no number.
    for (int i = 1; i < 5; ++i) EXPECT_EQ(InCell(i, inverted), 0) << "no text at load " << Capacity + 1 - i;

    // At a load of 7 the cell was painted in the background colour, but at 6 it is skipped. The
    // fresh marker fill makes that difference visible.
    CongCellList->At<TCongCell>(4)->Value = Capacity - 4;
    Fill(Untouched);
    DrawCongestionMap(canvas());
    EXPECT_EQ(Inside(4), Untouched) << "four below the capacity is not drawn";
}

TEST_F(CongestionMap, TheFanoutMapStartsTwoBelowTheCapacity) {
    // The indexes are 9, 8 and 7 while each load stays 0, so the colours can only come from
    // FanoutIndex. An index of 7 is left unpainted here, although a load of 7 is painted in the
    // congestion map.
    for (int i = 0; i < 3; ++i) Cell(i, 0)->FanoutIndex = Capacity - 1 - i;
    DrawFanoutMap(canvas());
    EXPECT_EQ(Inside(0), ColorQuiteCongested);
    EXPECT_EQ(Inside(1), ColorFairlyFree);
    EXPECT_EQ(Inside(2), Untouched);
}

TEST_F(CongestionMap, ACellStaysInsideItsRectangleWhateverPenWasLeft) {
    Cell(0, Capacity);
    canvas().Pen().SetWidth(5);
    canvas().Pen().SetMode(vcl::pmXor);
    DrawCongestionMap(canvas());
    // The cell ends at column 19 and begins at row 50, so each pair of checks looks at the last
    // pixel inside and the first one outside. A border drawn with the wide pen would spill over.
    EXPECT_EQ(At(19, 70), ColorNearlyCongested);
    EXPECT_EQ(At(20, 70), Untouched);
    EXPECT_EQ(At(10, 50), ColorNearlyCongested);
    EXPECT_EQ(At(10, 49), Untouched);
}

TEST_F(CongestionMap, ColoursAreReadAtEachDrawing) {
    Cell(0, Capacity);
    ColorNearlyCongested = 0x112233;
    DrawCongestionMap(canvas());
    EXPECT_EQ(Inside(0), 0x112233);
    // TearDown does not set this colour, so the test does it itself. A failed EXPECT does not end
    // the test, so this line is still reached.
    ColorNearlyCongested = 0x4080FF;
}

TEST_F(CongestionMap, TheUpdateRedrawsOnlyDirtyCellsAndWhatLiesOnThem) {
    ShowGrid = 1;
    GridDots = 0;
    TFootprintRec* fp = Footprint("PAD", {-500, -500, 500, 500}, {{{0, 0}, 300, 300}});
    TCongCell* dirty = Cell(0, Capacity + 1);
    TCongCell* clean = Cell(1, Capacity + 1);
    // A load of 0 is far below the range that the full map paints. The dirty flag is what makes
    // the update paint the cell out.
    TCongCell* freed = Cell(2, 0);
    dirty->Dirty = 1;
    freed->Dirty = 1;
    TCompRec* onDirty = Comp("U1", fp, 1000, 4000);
    TCompRec* onClean = Comp("U2", fp, 3000, 4000);
    // The part spans columns 35 to 45, with the border between the two cells at column 40.
    TCompRec* across = Comp("U3", fp, 4000, 2000);  // on the clean cell and the freed one
    auto* o = NewRecord<TObstacleRec>();
    // The line runs over rows 10 to 40, above all the cells, so the update draws the keep-outs
    // even where no dirty cell lies.
    o->Shapes.Add(Shape(ShapeLine, KeepOutLayer, {{3500, 6000}, {3500, 9000}}));
    KeepOutList->Add(o);
    LayerTable[KeepOutLayer].Color = 0x00AAAA;
    ShowKeepOut = 1;

    UpdateCongestionMap(canvas());
    EXPECT_EQ(Inside(0), ColorCongested);
    EXPECT_EQ(Inside(1), Untouched) << "a clean cell is left as it was";
    EXPECT_EQ(Inside(2), ColorBackground) << "a freed cell is painted out";
    EXPECT_EQ(At(10, 60), TopColor) << "the part on the dirty cell";
    EXPECT_EQ(At(30, 60), Untouched) << "the part on the clean cell is not drawn";
    EXPECT_EQ(At(40, 80), TopColor) << "a part on a dirty cell and a clean one";
    EXPECT_EQ(At(0, 70), ColorGrid) << "the grid over the dirty cell";
    EXPECT_EQ(At(30, 90), Untouched) << "no grid over the clean one";
    EXPECT_EQ(At(35, 20), 0x00AAAA) << "the keep-outs";
    // The update uses up the flags, which is why the second call below paints nothing.
    for (const TCongCell* c : {dirty, clean, freed}) EXPECT_EQ(c->Dirty, 0);
    // Mark is set on the parts that the update drew again and is 0 on the one it left out.
    EXPECT_EQ(onDirty->Mark, 1);
    EXPECT_EQ(onClean->Mark, 0);
    EXPECT_EQ(across->Mark, 1);

    Fill(Untouched);
    UpdateCongestionMap(canvas());
    EXPECT_EQ(Inside(0), Untouched) << "nothing is dirty any more";
}

}  // namespace
