// The pin-gap analysis on pairs of pads placed by hand: the kinds and their
// bounds, the directions, the layers, and the report.
#include "AnalysisFixture.h"

#include "addin/analysis/PinGaps.h"
#include "addin/board/Gauge.h"

#include <random>
#include <tuple>

using namespace analysis_test;

namespace {

// Clearance 10 and track width 10: kind 1 below 10, kind 2 from 11 to 29,
// kind 3 from 21 to 49 (taken only where kind 2 does not hold).
class PinGaps : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        Footprints();
    }
    // Separate from SetUp because the loops call it again after each FreshBoard: every new board
    // needs its rectangle and footprints before parts can be placed.
    void Footprints() {
        BoardRect = TRectangle{0, 0, 1000, 1000};
        smd = MakeFootprint("SMD", TRectangle{-5, -5, 5, 5}, {{0, 0}}, true);
        th = MakeFootprint("TH", TRectangle{-5, -5, 5, 5}, {{0, 0}}, false);
    }
    // Returns copies in chain order, so tests can index the results. The Next pointers in the
    // copies still refer to the live chain.
    std::vector<TPinGap> Gaps() {
        std::vector<TPinGap> r;
        for (const TPinGap* g = PinGapFirst; g; g = g->Next) r.push_back(*g);
        return r;
    }
    TFootprintRec* smd = nullptr;
    TFootprintRec* th = nullptr;
    THostGauge gauge;
};

TEST_F(PinGaps, TheKindFollowsTheGapAndItsBoundsAreStrict) {
    // Pad edges 105 (A's top) and y - 5 (B's bottom): the gap is y - 111.
    struct Case {
        int32_t gap;
        int32_t kind;  // 0: none
    } cases[] = {{-3, 0}, {0, 0}, {1, 1}, {9, 1}, {10, 0}, {11, 2}, {29, 2}, {30, 3}, {49, 3}, {50, 0}};
    // With B at 116 its bottom edge is 111, and 111 - 105 - 1 gives a gap of 5. Both 29 and 30 lie
    // within the range of kind 3, but 29 still satisfies kind 2, which wins. The values 0, 10 and
    // 50 belong to no kind.
    for (const Case& c : cases) {
        FreshBoard();
        Footprints();
        MakeComp("A", smd, 100, 100);
        MakeComp("B", smd, 100, 111 + c.gap);
        Finish();
        AnalysePinGaps(gauge);
        const std::vector<TPinGap> gaps = Gaps();
        // Stops the test on a wrong count, so that gaps[0] is not read from an empty list.
        ASSERT_EQ(gaps.size(), c.kind ? 1u : 0u) << c.gap;
        if (c.kind) {
            EXPECT_EQ(gaps[0].Kind, c.kind) << c.gap;
            EXPECT_EQ(gaps[0].Gap, c.gap);
        }
    }
}

// The strip between the pads is 5 and the threshold 10, so 5 is missing; half of it, cut to 2,
// goes in front and the strip 105 to 110 becomes 103 to 113. Across the gap the rectangle takes
// pad A's extent, 95 to 105, even where B is shifted by 3 or -2.
TEST_F(PinGaps, TheGapRectangleIsStretchedToTheThresholdAboutItsCentre) {
    struct Case {
        const char* what;
        TIntPoint a, b;
        TRectangle rect;
    } cases[] = {
        // 5 high (105 to 110), stretched to 10: from 105 - 2.
        {"B above", {100, 100}, {100, 116}, {95, 103, 105, 113}},
        {"B below", {100, 116}, {100, 100}, {95, 103, 105, 113}},
        {"B right", {100, 100}, {116, 103}, {103, 95, 113, 105}},
        {"B left", {116, 100}, {100, 98}, {103, 95, 113, 105}},
    };
    for (const Case& c : cases) {
        FreshBoard();
        Footprints();
        MakeComp("A", smd, c.a.x, c.a.y);
        MakeComp("B", smd, c.b.x, c.b.y);
        Finish();
        AnalysePinGaps(gauge);
        const std::vector<TPinGap> gaps = Gaps();
        ASSERT_EQ(gaps.size(), 1u) << c.what;
        EXPECT_EQ(gaps[0].Rect, c.rect) << c.what;
        EXPECT_EQ(gaps[0].Gap, 5) << c.what;
        // PinA belongs to the component placed first, whichever side of the other it lies on.
        EXPECT_EQ(gaps[0].PinA->Owner->Designator, "A") << "the earlier component";
    }
}

TEST_F(PinGaps, PadsAreComparedOnTheirBoardLayerOnly) {
    MakeComp("A", smd, 100, 100);
    MakeComp("B", smd, 100, 116, 0, true);  // its pad lies on the bottom
    MakeComp("C", smd, 300, 100, 0, true);
    MakeComp("D", smd, 300, 116, 0, true);
    Finish();
    AnalysePinGaps(gauge);
    const std::vector<TPinGap> gaps = Gaps();
    // A and B are just as close as C and D but lie on opposite sides, so only the second pair
    // counts.
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(gaps[0].PinA->Owner->Designator, "C");
    // The layer reported is the one on the board after flipping, not the one in the footprint.
    EXPECT_EQ(gaps[0].Layer, BottomLayer);
}

TEST_F(PinGaps, TheReportListsEachGapAndThroughHolePairsOncePerLayer) {
    MakeComp("A", smd, 100, 100);
    MakeComp("B", smd, 100, 116);
    MakeComp("J1", th, 500, 500);
    MakeComp("J2", th, 530, 500);  // gap 19: kind 2 on all 16 layers
    Finish();
    AnalysePinGaps(gauge);
    const std::vector<std::string> lines = Lines(folder + "/board.ans");
    // Three header lines, one SMD pair, 16 layers for the through-hole pair, and two closing
    // lines.
    ASSERT_EQ(lines.size(), 3u + 1 + 16 + 2);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              (std::vector<std::string>{"", "*********  Distance between PinsAnalysis   ************ ", "",
                                        "- < Clearance, Dist. : 5, Comp. : A-1 and B-1, layer:Top",
                                        "- < 1 channel, Dist. : 19, Comp. : J1-1 and J2-1, layer:Top"}));
    EXPECT_EQ(lines[5], "- < 1 channel, Dist. : 19, Comp. : J1-1 and J2-1, layer:Bottom");
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"", " ---------- End Space Analysis -------------"}));
    EXPECT_EQ(gauge.Percent, 100);

    // A second run starts a new chain.
    AnalysePinGaps(gauge);
    // 1 + 16 gaps again; if the first chain were kept, there would be 34.
    EXPECT_EQ(Gaps().size(), 17u);
}

TEST_F(PinGaps, WithoutGapsOnlyTheHeaderAndEndAreWritten) {
    MakeComp("A", smd, 100, 100);
    MakeComp("B", smd, 400, 400);
    Finish();
    AnalysePinGaps(gauge);
    EXPECT_EQ(Lines(folder + "/board.ans"),
              (std::vector<std::string>{"", "*********  Distance between PinsAnalysis   ************ ", "", "",
                                        " ---------- End Space Analysis -------------"}));
    EXPECT_EQ(PinGapFirst, nullptr);
}

}  // namespace

namespace {

// Every extent of every pin against every later component, literally.
std::vector<std::tuple<TPinRec*, TPinRec*, int32_t, int32_t, int32_t>> LiteralGaps() {
    // CheckPinGaps adds to the global chain, so it has to be empty before the walk.
    FreePinGaps();
    for (int i = 0; i < CompList->Count(); ++i) {
        TCompRec* comp = CompList->At<TCompRec>(i);
        for (TPinRec* pin = comp->FirstPin; pin; pin = pin->Next)
            for (TLayerRectNode* n = pin->Pad->PadStack->LayerExtents; n; n = n->Next) {
                const TRectangle a = PinGapRect(n->Extent->Rect, pin, 0);
                // A component on the bottom has its pad layers swapped to the other side, and the
                // comparison needs the layer on the board.
                const int32_t layer = SideLayer(n->Layer, comp->Bottom);
                // Starting at i + 1 takes each pair of components once and makes PinA the pin of
                // the earlier one.
                for (int j = i + 1; j < CompList->Count(); ++j) CheckPinGaps(pin, CompList->At<TCompRec>(j), a, layer);
            }
    }
    // Plain tuples outlive the chain, which the next analysis replaces. They leave out Next, which
    // would differ between two runs.
    std::vector<std::tuple<TPinRec*, TPinRec*, int32_t, int32_t, int32_t>> r;
    for (const TPinGap* g = PinGapFirst; g; g = g->Next) r.emplace_back(g->PinA, g->PinB, g->Layer, g->Kind, g->Gap);
    return r;
}

TEST(PinGapsOnGeneratedBoards, OnlyPinsThatCanFaceEachOtherAreLookedAtAndTheChainKeepsItsOrder) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        model_test::FreshModel();
        std::mt19937 random(seed);
        UnitScale = 1000;
        model_test::GenerateBoard(random, 80, 1500000);
        // The pad stacks need their layer extents first, as the literal walk goes through them and
        // would find nothing without them.
        BuildPadStackLayerRects();
        DefaultRule->Clearance = 30000;
        DefaultRule->TrackWidth = 20000;
        // Runs before the analysis on the same model, so both results name the same pin records
        // and can be compared by pointer.
        const auto literal = LiteralGaps();
        THostGauge gauge;
        AnalysePinGaps(gauge);
        std::vector<std::tuple<TPinRec*, TPinRec*, int32_t, int32_t, int32_t>> fast;
        for (const TPinGap* g = PinGapFirst; g; g = g->Next)
            fast.emplace_back(g->PinA, g->PinB, g->Layer, g->Kind, g->Gap);
        // Two empty lists would match as well, so each seed must produce at least one gap.
        EXPECT_FALSE(literal.empty()) << seed;
        // Compares the order too: skipping pairs that cannot face each other must not change the
        // sequence of the chain.
        EXPECT_EQ(fast, literal) << seed;
    }
    // These tests have no fixture to clean up after them, so the last board is freed here.
    tarnvell::FreeModel();
}

}  // namespace
