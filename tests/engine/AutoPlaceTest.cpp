// The automatic placement on small boards made by hand: the outline check,
// the margin search and its bounds, the order of the large phase, Escape in
// each phase, and the nets afterwards.
#include "EngineBoards.h"

#include "addin/engine/AutoPlace.h"
#include "addin/engine/BoardOutline.h"
#include "addin/engine/Connectivity.h"
#include "addin/engine/PlaceOptions.h"
#include "addin/engine/ReferenceTree.h"
#include "addin/model/CompIndex.h"
#include "addin/model/FreeSiteCache.h"
#include "addin/model/Legality.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Numbers.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/WinApi.h"
#include "tests/support/BoxRecorder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace engine_test {
namespace {

constexpr int32_t Side = 100000;

class AutoPlace : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BoardRect = TRectangle{0, 0, Side, Side};
        TrackPitch = 999;  // the clearance step is 1000
        // The outline: four thin obstacles along the board's edges.
        for (TRectangle r : {TRectangle{0, -10, Side, 0}, TRectangle{Side, 0, Side + 10, Side},
                             TRectangle{0, Side, Side, Side + 10}, TRectangle{-10, 0, 0, Side}}) {
            auto* o = NewRecord<TObstacleRec>();
            o->Rect = r;
            KeepOutList->Add(o);
        }
        AutoPlaceOptions = TAutoPlaceOptions{};
        ExtraSpacePercent = 55;
    }
    void TearDown() override {
        win::Stub_SetPollHook(nullptr);
        AutoPlaceOptions = TAutoPlaceOptions{};
        CancelRequested = 0;
        TrackPitch = 0;
        EngineTest::TearDown();
    }

    // A large part of 8 pads, 1000 x 200, and a small one of 2 pads.
    TFootprintRec* Large() {
        if (!large_) large_ = RowFootprint("L8", 8);
        return large_;
    }
    TFootprintRec* Small() {
        if (!small_) small_ = RowFootprint("S2", 2);
        return small_;
    }
    // Off the board, waiting.
    TCompRec* Waiting(const std::string& name, TFootprintRec* fp) {
        TCompRec* c = MakeComp(name, fp, 2 * Side + 2000 * CompList->Count(), Side / 2);
        EXPECT_EQ(c->Placed, 0);
        return c;
    }
    // Large and small parts waiting, wired in a chain.
    std::vector<TCompRec*> ChainOfParts(int large, int small) {
        std::vector<TCompRec*> parts;
        for (int k = 0; k < large; ++k) parts.push_back(Waiting("U" + std::to_string(k), Large()));
        for (int k = 0; k < small; ++k) parts.push_back(Waiting("R" + std::to_string(k), Small()));
        for (size_t k = 0; k + 1 < parts.size(); ++k) Link(parts[k], parts[k + 1], 1);
        return parts;
    }
    void Prepare() {
        CountConnections();
        ComputeConnectivity(nullptr);
        BuildReferenceTree("", nullptr);
    }
    std::vector<std::string> Queue() const {
        std::vector<std::string> out;
        for (TCompRec* c : Items<TCompRec>(PlaceQueue)) out.push_back(c->Designator);
        return out;
    }
    // Escape at the given poll of the application's message pump, counted
    // from now.
    void EscapeAtPoll(long n) {
        const long due = win::Stub_PollCount() + n;
        win::Stub_SetPollHook([due](long poll) {
            if (poll == due) CancelRequested = 1;
        });
    }

    TFootprintRec* large_ = nullptr;
    TFootprintRec* small_ = nullptr;
};

// Every net a tree that joins all its pins, of the length a fresh build
// gives.
void ExpectNetsBuiltAfresh() {
    double total = 0;
    for (TNetRec* net : Items<TNetRec>(NetList)) {
        if (!net->FirstNode) continue;
        EXPECT_EQ(net->TreeBuilt, 1) << net->Name;
        int nodes = 0;
        for (TNetNodeRec* n = net->FirstNode; n; n = NextTreeNode(n)) ++nodes;
        EXPECT_EQ(nodes, net->PinCount) << net->Name;
        total += net->Length;
    }
    const double seen = TotalRatsLength;
    ResetAllNetTrees();
    RecomputeAllNets();
    EXPECT_DOUBLE_EQ(seen, TotalRatsLength);
    EXPECT_DOUBLE_EQ(total, TotalRatsLength);
}

bool InsideBoard(const TCompRec* c) { return RectInside(c->Rect, BoardRect); }

TEST_F(AutoPlace, WithoutAnOutlineNothingIsPlaced) {
    TCompRec* a = Waiting("A", Large());
    Prepare();
    ClearRecordList<TObstacleRec>(*KeepOutList);
    testing_support::BoxRecorder boxes;
    const std::string before = PlacementOf(a);
    EXPECT_FALSE(RunAutomaticPlacement(nullptr, nullptr, nullptr));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Cannot place without a board outline");
    EXPECT_EQ(PlacementOf(a), before);
}

TEST_F(AutoPlace, TheMarginIsTheLargestStepWhoseGrownPartsCoverAtMostTheExtraSpace) {
    TFootprintRec* square = MakeFootprint("SQ", TRectangle{0, 0, 10000, 10000}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    for (int k = 0; k < 4; ++k) MakeComp("Q" + std::to_string(k), square, 20000 * k, 0);
    // 4 x (10000 + b div 2)^2 of 1e10: 49 % at b = 50000, 64 % at 60000.
    EXPECT_EQ(SearchPlacementMargin(10000), 50000);
    ExtraSpacePercent = 1;
    EXPECT_EQ(SearchPlacementMargin(10000), 10000) << "covering more at the first step: the step";
}

TEST_F(AutoPlace, TheMarginSearchStopsBeyondTheBoardsLargerSide) {
    MakeComp("Q", MakeFootprint("SQ", TRectangle{0, 0, 1000, 1000}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}), 0, 0);
    ExtraSpacePercent = 99;
    // 99 % would take b near 197000; b = 120000 is beyond the side of 100000.
    EXPECT_EQ(SearchPlacementMargin(30000), 90000);
}

TEST_F(AutoPlace, TheMarginSearchEndsWithNothingToCountOrNoBoard) {
    Waiting("S", Small());
    EXPECT_EQ(SearchPlacementMargin(1000), 1000) << "no large part and small parts not counted";
    IncludeSmallInTree = 1;
    EXPECT_GT(SearchPlacementMargin(1000), 1000);
    BoardRect = TRectangle{0, 0, Side, 0};
    EXPECT_EQ(SearchPlacementMargin(1000), 1000) << "a board without area";
    ClearRecordList<TCompRec>(*CompList);
    BoardRect = TRectangle{0, 0, Side, Side};
    EXPECT_EQ(SearchPlacementMargin(1000), 1000) << "no component";
}

// The margin search tries one step after another in its straightforward
// form; the search that halves finds the same margin.
int32_t MarginStepByStep(int32_t step) {
    const double area = static_cast<double>(int64_t{BoardRect.x2} - BoardRect.x1) *
                        static_cast<double>(int64_t{BoardRect.y2} - BoardRect.y1);
    const int64_t limit = std::max(int64_t{BoardRect.x2} - BoardRect.x1, int64_t{BoardRect.y2} - BoardRect.y1);
    auto counts = [](const TCompRec* c) { return (c->Footprint && c->Footprint->SizeClass == 1) || IncludeSmallInTree; };
    bool counted = false;
    for (const TCompRec* c : Items<TCompRec>(CompList)) counted |= counts(c);
    if (!counted || area <= 0) return step;
    int64_t b = 0;
    for (;;) {
        b += step;
        double sum = 0;
        for (const TCompRec* c : Items<TCompRec>(CompList))
            if (counts(c))
                sum += static_cast<double>(int64_t{c->Rect.x2} - c->Rect.x1 + b / 2) *
                       static_cast<double>(int64_t{c->Rect.y2} - c->Rect.y1 + b / 2);
        if (Rounded(100.0 * sum / area) > ExtraSpacePercent || b > limit) break;
    }
    if (b > step) b -= step;
    return static_cast<int32_t>(b);
}

TEST_F(AutoPlace, TheMarginSearchFindsWhatTheStepByStepSearchFinds) {
    std::mt19937 random(21);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        ClearRecordList<TCompRec>(*CompList);
        const int parts = pick(1, 12);
        for (int k = 0; k < parts; ++k) {
            const int w = pick(0, 20000), h = pick(0, 20000);
            TFootprintRec* fp = MakeFootprint("F" + std::to_string(round) + "_" + std::to_string(k),
                                              TRectangle{0, 0, w, h}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
            fp->SizeClass = pick(1, 2);
            TCompRec* c = MakeComp("C" + std::to_string(k), fp, pick(0, Side), pick(0, Side));
            // Now and then a part of no size, whose rectangle is the empty one.
            if (pick(0, 20) == 0) c->Rect = EmptyRect;
        }
        IncludeSmallInTree = static_cast<uint8_t>(pick(0, 1));
        ExtraSpacePercent = pick(0, 120);
        BoardRect = TRectangle{0, 0, pick(1, 3 * Side), pick(1, 3 * Side)};
        const int32_t step = pick(0, 3) == 0 ? pick(1, 50) : pick(51, 60000);
        EXPECT_EQ(SearchPlacementMargin(step), MarginStepByStep(step)) << "step " << step;
    }
    IncludeSmallInTree = 0;
}

// A clearance of one internal unit would lower the margin by one unit
// after each failed pass of the large parts: the step is one mil at least,
// so the run ends after a few passes (some 430 polls of the message pump;
// one-unit steps take some 420000, and Escape at the 20000th stops them).
TEST_F(AutoPlace, AClearanceStepBelowOneMilIsOneMil) {
    for (int k = 0; k < 6; ++k) Waiting("L" + std::to_string(k), Large());
    Prepare();
    LargeCompClearance = 1;
    AutoPlaceOptions.PlaceSmall = false;
    UnitScale = 1000;  // as on a board read from the host
    EscapeAtPoll(20000);
    EXPECT_TRUE(RunAutomaticPlacement(nullptr, nullptr, vcl::Application));
    for (TCompRec* c : Items<TCompRec>(CompList)) EXPECT_TRUE(InsideBoard(c)) << c->Designator;
    LargeCompClearance = 0;
    UnitScale = 1;
}

// The fixed part's unplaced neighbours first, then the tree at the entry
// root, then what no tree reaches.
TEST_F(AutoPlace, TheQueueTakesFixedPartsTheirNeighboursTheTreeAndTheLargePartsLeft) {
    TCompRec* f = MakeComp("F", Large(), Side / 2, Side / 2);
    f->Fixed = 1;
    TCompRec* a = Waiting("A", Large());
    TCompRec* b = Waiting("B", Large());
    TCompRec* c = Waiting("C", Large());
    TCompRec* d = Waiting("D", Large());
    Waiting("LONE", Large());
    TCompRec* s = Waiting("S", Small());
    Link(f, a, 1);
    Link(b, c, 3);
    Link(c, d, 2);
    Link(a, b, 1);
    Link(d, s, 1);
    Prepare();
    ASSERT_EQ(PlaceTreeRoot->Comp, f);
    BuildReferenceTree("C", nullptr);  // the entry root
    AutoPlaceOptions.Algorithm = 0;
    EXPECT_TRUE(RunAutomaticPlacement(nullptr, nullptr, nullptr));
    EXPECT_EQ(Queue(), (std::vector<std::string>{"F", "A", "C", "B", "D", "LONE"}));
    ASSERT_TRUE(PlaceTreeRoot);
    EXPECT_EQ(PlaceTreeRoot->Comp, c) << "the tree at the entry root stays";
    for (TCompRec* x : {a, b, c, d, CompList->At<TCompRec>(5)}) {
        EXPECT_EQ(x->Placed, 1) << x->Designator;
        EXPECT_TRUE(InsideBoard(x)) << PlacementOf(x);
    }
    EXPECT_EQ(s->Placed, 0) << "small parts only with \"Small\"";
    EXPECT_EQ(PlacementOf(f), "F (50000, 50000) 0 top placed fixed");
    ExpectNetsBuiltAfresh();
}

TEST_F(AutoPlace, BestTimePlacesEachPartOnceBestPlacementMovesOnlyToCheaperPlaces) {
    std::vector<TCompRec*> parts;
    for (int k = 0; k < 4; ++k) parts.push_back(Waiting("U" + std::to_string(k), Large()));
    for (int k = 0; k + 1 < 4; ++k) Link(parts[static_cast<size_t>(k)], parts[static_cast<size_t>(k) + 1], 2);
    Prepare();
    DrawLog::Install();
    AutoPlaceOptions.Algorithm = 0;
    EXPECT_TRUE(RunAutomaticPlacement(nullptr, nullptr, nullptr));
    EXPECT_EQ(DrawLog::Only("animate").size(), 4u);
    for (TCompRec* p : parts) EXPECT_TRUE(InsideBoard(p)) << PlacementOf(p);

    // Each part stands legally where the first run put it: the second moves
    // one only where its wire length is less, and the whole gets no longer.
    const double before = TotalRatsLength;
    DrawLog::Lines().clear();
    AutoPlaceOptions.Algorithm = 1;
    EXPECT_TRUE(RunAutomaticPlacement(nullptr, nullptr, nullptr));
    EXPECT_LE(DrawLog::Only("animate").size(), 4u);
    EXPECT_LE(TotalRatsLength, before);
    for (TCompRec* p : parts) EXPECT_TRUE(InsideBoard(p)) << PlacementOf(p);
    ExpectNetsBuiltAfresh();
}

TEST_F(AutoPlace, SmallPartsGoBesideTheirNeighboursOrAnywhere) {
    TCompRec* u = MakeComp("U", Large(), Side / 2, Side / 2);
    TCompRec* r = Waiting("R", Small());
    TCompRec* lone = Waiting("LONE", Small());
    Link(u, r, 1);
    Prepare();
    AutoPlaceOptions.PlaceLarge = false;
    AutoPlaceOptions.PlaceSmall = true;
    EXPECT_TRUE(RunAutomaticPlacement(nullptr, nullptr, nullptr));
    EXPECT_EQ(PlacementOf(u), "U (50000, 50000) 0 top placed");
    for (TCompRec* c : {r, lone}) {
        EXPECT_EQ(c->Placed, 1) << c->Designator;
        EXPECT_TRUE(InsideBoard(c)) << PlacementOf(c);
        CollectConflicts(c);
        for (TConflictRec* x : Items<TConflictRec>(ConflictList))
            EXPECT_EQ(x->Other, nullptr) << PlacementOf(c) << " against " << x->Other->Designator;
        ClearConflicts();
    }
    // R beside U, at the corner of least wire length.
    EXPECT_LT(std::abs(r->X - u->X) + std::abs(r->Y - u->Y), Side / 4) << PlacementOf(r);
}

// Escape at the first part of the queue: False at once, nothing placed, the
// nets rebuilt all the same; CancelRequested stays for the caller.
TEST_F(AutoPlace, EscapeInTheLargePassReturnsAtOnceWithTheNetsRebuilt) {
    TCompRec* a = Waiting("A", Large());
    TCompRec* b = Waiting("B", Large());
    TCompRec* c = Waiting("C", Large());
    Link(a, b, 2);
    Link(b, c, 1);
    Prepare();
    ExtraSpacePercent = 1;  // the margin is one step: every part finds room
    EscapeAtPoll(2);
    EXPECT_FALSE(RunAutomaticPlacement(nullptr, nullptr, vcl::Application));
    EXPECT_EQ(CancelRequested, 1);
    EXPECT_EQ(a->Placed + b->Placed + c->Placed, 1) << "the first part was placed before Escape came";
    ExpectNetsBuiltAfresh();
}

// Escape among the small parts: that walk ends, the later phases are
// skipped, and the run ends normally.
TEST_F(AutoPlace, EscapeAfterTheLargePhaseEndsTheWalkAndTheRunGoesThrough) {
    TCompRec* u = Waiting("U", Large());
    std::vector<TCompRec*> small;
    for (int k = 0; k < 4; ++k) {
        small.push_back(Waiting("R" + std::to_string(k), Small()));
        Link(u, small.back(), 1);
    }
    Prepare();
    AutoPlaceOptions.Algorithm = 0;
    AutoPlaceOptions.PlaceSmall = true;
    AutoPlaceOptions.PostPlacement = 1;
    ExtraSpacePercent = 1;
    // One poll for U in the queue, then one for each part of CompList: U,
    // R0, then Escape at R1.
    EscapeAtPoll(4);
    EXPECT_TRUE(RunAutomaticPlacement(nullptr, nullptr, vcl::Application));
    EXPECT_EQ(CancelRequested, 0);
    EXPECT_EQ(u->Placed, 1);
    EXPECT_EQ(small[0]->Placed, 1);
    for (size_t k = 1; k < small.size(); ++k) EXPECT_EQ(small[k]->Placed, 0) << small[k]->Designator;
    ExpectNetsBuiltAfresh();
}

// The post placement rebuilds some trees; the run's end builds each net
// afresh from its chain, so no pin is lost from a tree.
TEST_F(AutoPlace, AfterASpreadEveryNetIsATreeOfAllItsPins) {
    std::vector<TCompRec*> parts;
    for (int k = 0; k < 5; ++k) parts.push_back(Waiting("U" + std::to_string(k), Large()));
    Wire("BUS", parts);
    Wire("BUS2", parts);
    Link(parts[0], parts[1], 2);
    Prepare();
    GridStep = 100;
    for (int post : {1, 2}) {
        AutoPlaceOptions.PostPlacement = post;
        EXPECT_TRUE(RunAutomaticPlacement(nullptr, nullptr, nullptr));
        for (TCompRec* p : parts) EXPECT_TRUE(InsideBoard(p)) << post << " " << PlacementOf(p);
        ExpectNetsBuiltAfresh();
    }
    GridStep = 10000;
}

// ---------------------------------------------------------------- outlines

// A keep-out circle: one arc all round.
void KeepOutCircle(TIntPoint centre, int32_t radius, int32_t width) {
    auto* o = NewRecord<TObstacleRec>();
    o->Rect = TRectangle{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
    auto* shape = NewRecord<TShapeRec>(ShapeArc);
    shape->Layer = KeepOutLayer;
    shape->Size = radius;
    shape->Width = width;
    shape->Vertices = NewRecord<TVertexRec>(centre.x, centre.y);
    shape->Vertices->Next = NewRecord<TVertexRec>(0, 0);
    o->Shapes.Add(shape);
    KeepOutList->Add(o);
}

constexpr int32_t Half = Side / 2;
const std::vector<TIntPoint> LShape = {{0, 0}, {Side, 0}, {Side, Half}, {Half, Half}, {Half, Side}, {0, Side}};
// A notch 20000 wide and 40000 deep in the middle of the top edge.
const std::vector<TIntPoint> Notched = {{0, 0},          {Side, 0},        {Side, Side}, {60000, Side},
                                        {60000, 60000}, {40000, 60000}, {40000, Side}, {0, Side}};

TEST_F(AutoPlace, TheOutlineHoldsWhatLiesInsideItsTracks) {
    KeepOutOutline(LShape, 200);
    const TBoardOutline l = TBoardOutline::FromKeepOuts();
    EXPECT_TRUE(l.Bounds());
    struct Case {
        TRectangle r;
        bool held;
    } cases[] = {
        {{1000, 1000, 9000, 9000}, true},          // in the corner of the two arms
        {{60000, 1000, 90000, 40000}, true},       // in the lower arm
        {{60000, 60000, 90000, 90000}, false},     // in the missing quarter
        {{40000, 40000, 60000, 60000}, false},     // across the inner corner
        {{100, 100, 9000, 9000}, true},            // touching the tracks' edges
        {{99, 100, 9000, 9000}, false},            // one unit into a track
        {{1000, 1000, Half - 100, Side - 100}, true},
        {{1000, 1000, Half - 99, Side - 100}, false},
        {{-5000, -5000, Side + 5000, Side + 5000}, false},  // the whole board and more
        {{Side + 1000, 1000, Side + 2000, 2000}, false},    // beside the board
    };
    for (const Case& c : cases)
        EXPECT_EQ(l.Holds(c.r), c.held) << c.r.x1 << " " << c.r.y1 << " " << c.r.x2 << " " << c.r.y2;

    // A rectangle, an outline left open and none at all bound nothing.
    KeepOutOutline({{0, 0}, {Side, 0}, {Side, Side}, {0, Side}}, 200);
    EXPECT_FALSE(TBoardOutline::FromKeepOuts().Bounds());
    KeepOutOutline(LShape, 200);
    KeepOutList->Delete(2);
    EXPECT_FALSE(TBoardOutline::FromKeepOuts().Bounds());
    KeepOutList->Clear();
    EXPECT_FALSE(TBoardOutline::FromKeepOuts().Bounds());
    EXPECT_TRUE(TBoardOutline::FromKeepOuts().Holds(TRectangle{-9, -9, 9, 9}));

    // A round board, and a keep-out square inside it that is no outline.
    KeepOutCircle(TIntPoint{Half, Half}, Half, 200);
    KeepOutOutline({{40000, 40000}, {41000, 40000}, {41000, 41000}, {40000, 41000}}, 10);
    KeepOutCircle(TIntPoint{Half, Half}, Half, 200);
    const TBoardOutline round = TBoardOutline::FromKeepOuts();
    EXPECT_TRUE(round.Bounds());
    EXPECT_TRUE(round.Holds(TRectangle{20000, 20000, 80000, 80000}));
    EXPECT_FALSE(round.Holds(TRectangle{1000, 1000, 9000, 9000})) << "the board's corner is off the round board";
}

TEST_F(AutoPlace, OnBoardsThatAreNoRectangleEveryPartIsPlacedInsideTheOutline) {
    // Clearances of the tracks' half width: a part may stand that far from
    // the outline's centre line.
    LargeCompClearance = SmallCompClearance = 100;
    for (const auto* outline : {&LShape, &Notched}) {
        SCOPED_TRACE(outline == &LShape ? "L-shaped" : "notched");
        KeepOutOutline(*outline, 200);
        const std::vector<TCompRec*> parts = ChainOfParts(12, 24);
        Prepare();
        AutoPlaceOptions.PlaceSmall = true;
        testing_support::BoxRecorder boxes;
        EXPECT_TRUE(RunAutomaticPlacement(nullptr, nullptr, nullptr));
        const TBoardOutline held = TBoardOutline::FromKeepOuts();
        int placed = 0;
        for (TCompRec* p : parts) {
            if (!p->Placed) continue;
            ++placed;
            EXPECT_TRUE(held.Holds(p->Rect)) << PlacementOf(p);
        }
        EXPECT_GT(placed, 30);
        ReleasePlaceTree();
        CompList->Clear();
        NetList->Clear();
        InvalidateCompIndex();
        InvalidateFreeSiteCache();
    }
}

// A rectangular outline drawn in tracks places as the same outline read as
// plain obstacles, which nothing but the board rectangle bounds.
TEST_F(AutoPlace, ARectangularOutlinePlacesAsBefore) {
    auto placement = [&](bool tracks) {
        // The board's edges as tracks along the same obstacles.
        const TIntPoint corners[] = {{0, 0}, {Side, 0}, {Side, Side}, {0, Side}};
        for (int k = 0; tracks && k < 4; ++k) {
            auto* shape = NewRecord<TShapeRec>(ShapeLine);
            shape->Width = 200;
            const TIntPoint a = corners[k], b = corners[(k + 1) % 4];
            shape->Vertices = NewRecord<TVertexRec>(a.x, a.y);
            shape->Vertices->Next = NewRecord<TVertexRec>(b.x, b.y);
            KeepOutList->At<TObstacleRec>(k)->Shapes.Add(shape);
        }
        const std::vector<TCompRec*> parts = ChainOfParts(8, 16);
        Prepare();
        AutoPlaceOptions.PlaceSmall = true;
        testing_support::BoxRecorder boxes;
        EXPECT_TRUE(RunAutomaticPlacement(nullptr, nullptr, nullptr));
        std::vector<std::string> out;
        for (TCompRec* p : parts) out.push_back(PlacementOf(p));
        ReleasePlaceTree();
        CompList->Clear();
        NetList->Clear();
        InvalidateCompIndex();
        InvalidateFreeSiteCache();
        return out;
    };
    const std::vector<std::string> before = placement(false);
    EXPECT_EQ(placement(false), before);
    EXPECT_EQ(placement(true), before);
}

// ---------------------------------------------------------------- unplaced parts

TEST_F(AutoPlace, PartsLeftUnplacedAreNamedOnceAtTheEnd) {
    // Far more parts than the board holds: the first ten are named, the
    // rest counted, and the panel's view named for them all.
    BoardRect = TRectangle{0, 0, 3000, 3000};
    const std::vector<TCompRec*> parts = ChainOfParts(30, 0);
    Prepare();
    testing_support::BoxRecorder boxes;
    EXPECT_TRUE(RunAutomaticPlacement(nullptr, nullptr, nullptr));
    int unplaced = 0;
    std::vector<std::string> first;
    for (TCompRec* p : parts)
        if (!p->Placed && ++unplaced <= 10) first.push_back(p->Designator);
    ASSERT_GT(unplaced, 10);
    std::string names;
    for (const std::string& n : first) names += (names.empty() ? "" : ", ") + n;
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Qon/Client Information");
    EXPECT_EQ(boxes.boxes[0].text, std::to_string(unplaced) + " components are still unplaced : " + names + " and " +
                                       std::to_string(unplaced - 10) +
                                       " more.\nThe placer panel's \"Unplaced\" view lists them all.");
}

TEST_F(AutoPlace, ABoardThatHoldsEveryPartOrARunStoppedByEscapeShowsNoBox) {
    std::vector<TCompRec*> parts = ChainOfParts(3, 0);
    Prepare();
    {
        testing_support::BoxRecorder boxes;
        EXPECT_TRUE(RunAutomaticPlacement(nullptr, nullptr, nullptr));
        for (TCompRec* p : parts) EXPECT_EQ(p->Placed, 1) << p->Designator;
        EXPECT_TRUE(boxes.boxes.empty());
    }
    // Small parts wait; Escape in their walk ends the run without a box.
    TCompRec* r = Waiting("R", Small());
    Link(parts.back(), r, 1);
    Waiting("R2", Small());
    Prepare();
    AutoPlaceOptions.PlaceSmall = true;
    EscapeAtPoll(1 + CompList->Count());
    testing_support::BoxRecorder boxes;
    EXPECT_TRUE(RunAutomaticPlacement(nullptr, nullptr, vcl::Application));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(r->Placed + CompList->At<TCompRec>(CompList->Count() - 1)->Placed, 0);
}

}  // namespace
}  // namespace engine_test
