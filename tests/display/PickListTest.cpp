// The pick list popup: its rows, the chosen row and what it covers.
#include "DisplayFixture.h"

#include "addin/display/Overlays.h"
#include "addin/display/PickList.h"
#include "addin/model/Lookups.h"

using namespace display_test;

namespace {

// Drives the popup through global state: a test fills HitList, sets MousePixel and opens the list
// there, then moves MousePixel and draws the rows, which also sets PickListIndex. SetUp puts the
// open flag and index back and TearDown empties the rows, because these globals outlive each test.
class PickList : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        part = Footprint("PART", {-1500, -1000, 1500, 1000}, {{{-1000, 0}, 300, 300}, {{1000, 0}, 300, 300}});
        a = Comp("U1", part, 3000, 7000);
        b = Comp("R22", part, 3500, 6500, 90);
        PickListOpen = 0;
        PickListIndex = -1;
    }
    void TearDown() override {
        PickListItems.Clear();
        DisplayTest::TearDown();
    }
    TFootprintRec* part = nullptr;
    TCompRec* a = nullptr;
    TCompRec* b = nullptr;
};

TEST_F(PickList, AnEmptyHitListGivesAPopupEightPixelsHighWithNoRows) {
    MousePixel = TIntPoint{10, 20};
    OpenPickList(canvas());
    EXPECT_EQ(PickListOpen, 1);
    EXPECT_EQ(PickListItems.Count(), 0);
    EXPECT_EQ(PickRect, (TRectangle{10, 20, 18, 28}));
    EXPECT_EQ(PickRowHeight, canvas().TextHeight("Ag"));
    EXPECT_GT(PickRowHeight, 0);
    MousePixel = TIntPoint{14, 24};
    DrawPickListItems(canvas());
    EXPECT_EQ(PickListIndex, -1);
}

TEST_F(PickList, TheRowUnderTheMouseIsChosenAndDrawnInTheHighlightColours) {
    HitList->Add(a);
    HitList->Add(b);
    MousePixel = TIntPoint{2, 3};
    OpenPickList(canvas());
    ASSERT_EQ(PickListItems.Count(), 2);
    EXPECT_EQ(PickListItems.Strings(0), DescribeComponent(a));
    EXPECT_EQ(PickListItems.Strings(1), DescribeComponent(b));
    const int32_t h = PickRowHeight;
    const int32_t widest = std::max(canvas().TextWidth(PickListItems.Strings(0)), canvas().TextWidth(PickListItems.Strings(1)));
    // The margin is 4 pixels on each side, so 8 are added both to the widest text and to the two
    // row heights.
    EXPECT_EQ(PickRect, (TRectangle{2, 3, 2 + widest + 8, 3 + 2 * h + 8}));
    DrawPickListFrame(canvas());
    EXPECT_EQ(At(2, 3 + h), vcl::ColorToRGB(vcl::clBtnFace));
    EXPECT_EQ(At(3, 3 + h), vcl::clWhite) << "the raised frame's light edge";
    struct Case {
        const char* what;
        int y;
        int32_t index;
    };
    // The rows start 4 pixels below the popup's top at 3. A mouse exactly on y = 7 or on y = 7 +
    // 2h still counts as margin, so the first row begins to answer at y = 8.
    const Case cases[] = {
        {"in the top margin", 3 + 4, -1},
        {"on the first row", 3 + 5, 0},
        {"on the second row", 3 + 4 + h + 1, 1},
        {"in the bottom margin", 3 + 2 * h + 4, -1},
    };
    for (const Case& k : cases) {
        MousePixel = TIntPoint{10, k.y};
        DrawPickListItems(canvas());
        EXPECT_EQ(PickListIndex, k.index) << k.what;
    }
    // The height is that of the second row, so only x = 2 + 4 can turn the choice down.
    MousePixel = TIntPoint{6, 3 + 4 + h + 1};
    DrawPickListItems(canvas());
    EXPECT_EQ(PickListIndex, -1) << "in the left margin";
    // The draw before this left no row chosen, so the second row must be chosen again before its
    // colour is read.
    MousePixel = TIntPoint{10, 3 + 4 + h + 1};
    DrawPickListItems(canvas());
    // The second row's cell is filled with the highlight colour, the first's
    // with the button face.
    EXPECT_EQ(At(6, 3 + 4 + h), vcl::ColorToRGB(vcl::clHighlight));
    EXPECT_EQ(At(6, 3 + 4), vcl::ColorToRGB(vcl::clBtnFace));
}

TEST_F(PickList, ClosingThePopupDrawsAgainWhatLayUnderIt) {
    ShowGrid = 1;
    GridDots = 1;
    DrawGrid(ViewRect, canvas());
    for (const TCompRec* c : Items<TCompRec>(CompList)) {
        DrawComponent(canvas(), c, 1, DrawMode::Copy);
        DrawComponent(canvas(), c, BottomLayer, DrawMode::Copy);
    }
    auto* e = NewRecord<TDRCError>();
    e->Kind = ConflictOverlap;
    e->Layer = 1;
    // The part spans 3000 x 2000 and b is turned a quarter, so the two share x 2500 to 4500 and y
    // 6000 to 8000, or pixels 25 to 45 by 20 to 40. The popup opened at (25, 28) therefore covers
    // part of the marker.
    e->Rect = RectIntersection(a->Rect, b->Rect);
    DRCErrorList->Add(e);
    DrawDrcMarkers(canvas());
    const auto board = Snapshot();

    HitList->Add(a);
    HitList->Add(b);
    MousePixel = TIntPoint{25, 28};
    OpenPickList(canvas());
    DrawPickListFrame(canvas());
    DrawPickListItems(canvas());
    // Shows that the popup really changed the picture; without this, the comparison after closing
    // could pass with nothing ever drawn.
    EXPECT_GT(Differences(board, Snapshot()), 500);
    ClosePickList(canvas());
    EXPECT_EQ(PickListOpen, 0);
    EXPECT_EQ(Differences(board, Snapshot()), 0);
}

}  // namespace
