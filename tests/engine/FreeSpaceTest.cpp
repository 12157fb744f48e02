// The free-space search: the corner worked out by hand, the side and size
// rules, failures, fixed parts, clusters, 64-bit costs, the live grid, and
// the incremental search against costing every corner by CompWireLength.
#include "EngineBoards.h"

#include "addin/engine/CornerCosts.h"
#include "addin/engine/FreeSpace.h"
#include "addin/engine/MemoryClusters.h"
#include "addin/model/Legality.h"
#include "addin/model/Lookups.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace engine_test;

namespace {

// A 10000 square board with A (four pads at its corners, frame 1000
// square) placed at its centre; C, a two-pad part 200 x 100, waits off the
// board wired from its first pad to A's third and from its second to A's
// second.
class FreeSpace : public EngineTest {
protected:
    // Tests start from this state: A's third pin lies at (5400, 5400) and its second at (5400,
    // 4600), so both nets pull C to the right of A. BoardRect is set before the parts are made,
    // and the assertion on Placed confirms that C begins off the board, which the failure tests
    // rely on.
    void SetUp() override {
        EngineTest::SetUp();
        BoardRect = TRectangle{0, 0, 10000, 10000};
        TFootprintRec* quad = MakeFootprint("QUAD", TRectangle{-500, -500, 500, 500},
                                            {{-400, -400}, {400, -400}, {400, 400}, {-400, 400}});
        a = MakeComp("A", quad, 5000, 5000);
        TFootprintRec* two = MakeFootprint("TWO", TRectangle{-100, -50, 100, 50}, {{-50, 0}, {50, 0}});
        c = MakeComp("C", two, 20000, 20000);
        ASSERT_EQ(c->Placed, 0);
        TNetRec* n1 = MakeNet("N1");
        AddPin(n1, c->FirstPin);
        AddPin(n1, a->FirstPin->Next->Next);
        TNetRec* n2 = MakeNet("N2");
        AddPin(n2, c->FirstPin->Next);
        AddPin(n2, a->FirstPin->Next);
        search.Comp = c;
    }
    // Searches over the whole component list without a cluster. The margin is added on each side
    // of the part's frame, so the default turns C's 200 x 100 into a test rectangle of 400 x 300.
    void Place(int32_t margin = 100) { PlaceInFreeSpace(search, margin, false, *CompList); }

    TCompRec* a = nullptr;
    TCompRec* c = nullptr;
    // One search object serves all the calls within a test, so settings such as DecapMargin,
    // WasPlaced and PassSucceeded carry over from call to call unless the test sets them again.
    TFreeSpaceSearch search;
};

TEST_F(FreeSpace, TheCornerWithTheLeastWireLength) {
    // The hooks have to be installed before the search runs, since the log of calls is compared
    // below.
    DrawLog::Install();
    Place();
    // The sites around A: above (0, 5501, 10000, 10000), below, left, right.
    // T is C grown by 100: (-200, -150, 200, 150). The corners nearest A's
    // right pins are (9800, 5651) above and (9800, 4349) below, both
    // costing 4350 + 251 + 4450 + 1051 = 10102; the site above comes first.
    EXPECT_EQ(PlacementOf(c), "C (9800, 5651) 0 top placed");
    EXPECT_EQ(search.BestCost, 10102);
    EXPECT_EQ(search.BestSite, (TRectangle{0, 5501, 10000, 10000}));
    EXPECT_FALSE(search.Failed);
    EXPECT_TRUE(search.PassSucceeded);
    EXPECT_EQ(CompWireLength(c), 10102);
    // In the draw rows the two numbers are the layer and the mode, and the last number of the
    // animate row is the step. The order counts too: C is erased at its old place before anything
    // is drawn at the new one.
    EXPECT_EQ(DrawLog::Lines(),
              (std::vector<std::string>{"erase C", "draw C 1 4", "animate C (20000, 20000) (9800, 5651) 2",
                                        "draw C 1 4", "draw C 16 4"}));
    EXPECT_TRUE(search.Sites.empty()) << "the sites are dropped";
}

TEST_F(FreeSpace, TheStraightforwardSearchChoosesTheSameCorner) {
    // The switch is not part of the search object and outlives the call, so it is turned back on
    // before the checks; otherwise later tests would run with the straightforward costing.
    SetIncrementalCornerCosts(false);
    Place();
    SetIncrementalCornerCosts(true);
    EXPECT_EQ(PlacementOf(c), "C (9800, 5651) 0 top placed");
    EXPECT_EQ(search.BestCost, 10102);
}

TEST_F(FreeSpace, ASiteExactlyAsLargeAsTheTestRectangleFitsAtOnePlace) {
    // Keep-outs beside, above and below A leave one site below it,
    // (4500, 3599, 5500, 4499): 1000 x 900, T with a margin of 400.
    for (TRectangle r : {TRectangle{0, 0, 4499, 10000}, TRectangle{5501, 0, 10000, 10000},
                         TRectangle{4000, 6000, 6000, 10000}, TRectangle{4000, 0, 6000, 3598}}) {
        // The strip left above A runs from y 5501 to 5999, too low for a test rectangle 900 high,
        // so the site below A is the one that can take C.
        auto* o = NewRecord<TObstacleRec>();
        o->Rect = r;
        KeepOutList->Add(o);
    }
    Place(400);
    EXPECT_EQ(search.Test, (TRectangle{-500, -450, 500, 450}));
    EXPECT_EQ(search.BestSite, (TRectangle{4500, 3599, 5500, 4499}));
    // The test rectangle fills the site, so its four corner positions fall together: x is 4500 +
    // 500 = 5500 - 500 = 5000, and y is 3599 + 450 = 4499 - 450 = 4049. A size comparison that
    // demanded room to spare would fail here.
    EXPECT_EQ(PlacementOf(c), "C (5000, 4049) 0 top placed");
}

TEST_F(FreeSpace, NoSiteLargeEnoughLeavesTheComponentWhereItWas) {
    // WasPlaced tells the search what to restore on failure. With it set, C ends with Placed at 1
    // although no corner was found and its position did not change.
    struct Case {
        bool wasPlaced;
        uint8_t placed;
    } cases[] = {{false, 0}, {true, 1}};
    for (const Case& k : cases) {
        search.WasPlaced = k.wasPlaced;
        // Set to true beforehand so that the check below proves the failed search cleared it.
        search.PassSucceeded = true;
        Place(6000);  // the sites are each less than 12000 across
        EXPECT_TRUE(search.Failed);
        EXPECT_FALSE(search.PassSucceeded);
        EXPECT_EQ(c->X, 20000);
        EXPECT_EQ(c->Y, 20000);
        EXPECT_EQ(c->Placed, k.placed);
        // The next case has to start with C off the board again, whatever the failure restored.
        c->Placed = 0;
    }
}

TEST_F(FreeSpace, FewerThanTwoSitesOverAShortListChangeNothing) {
    // Everything but the left of A is kept out.
    auto* o = NewRecord<TObstacleRec>();
    // The keep-out begins at A's left edge, x 4500, and reaches the right edge of the board, so a
    // single site remains, 4499 wide and as high as the board.
    o->Rect = TRectangle{4500, 0, 10000, 10000};
    KeepOutList->Add(o);
    vcl::TList around;
    around.Add(a);
    search.PassSucceeded = true;
    // The list holds A alone rather than the whole board. With one site the search gives up early,
    // which is different from a failed search: PassSucceeded keeps the value it had.
    PlaceInFreeSpace(search, 100, false, around);
    EXPECT_EQ(PlacementOf(c), "C (20000, 20000) 0 top");
    EXPECT_TRUE(search.PassSucceeded) << "no failure recorded";
    PlaceInFreeSpace(search, 100, false, *CompList);
    EXPECT_EQ(c->Placed, 1) << "over the whole board one site is enough";
}

TEST_F(FreeSpace, AFixedComponentIsNeverMoved) {
    // The fixed flag makes the search return before it touches the part or the result flags. The
    // text compared below would show a changed position, side or Placed flag.
    c->Fixed = 1;
    search.PassSucceeded = true;
    Place();
    EXPECT_EQ(PlacementOf(c), "C (20000, 20000) 0 top fixed");
    EXPECT_TRUE(search.PassSucceeded);
}

TEST_F(FreeSpace, TheLayerRuleChoosesTheSideAndTheSites) {
    struct Case {
        bool smd;
        int32_t layer;
        std::string placement;
    } cases[] = {
        {false, 0, "C (9800, 5651) 0 top placed"},
        {false, 2, "C (9800, 5651) 0 bottom placed"},  // through-hole: any site, on the bottom
        {true, 1, "C (9800, 5651) 0 top placed"},
        {true, 2, "C (9800, 5651) 0 bottom placed"},
    };
    for (const Case& k : cases) {
        c->Footprint->AllSmd = k.smd;
        c->Footprint->RuleLayer = k.layer;
        // An earlier case may have left C on the bottom, so the position, rotation and side are
        // all put back, and Placed is cleared, before the next rule is tried.
        PlaceComponent(c, 20000, 20000, 0, false);
        c->Placed = 0;
        Place();
        // Mirrored on the bottom, the pads change places: the same corner.
        EXPECT_EQ(PlacementOf(c), k.placement) << k.smd << " " << k.layer;
    }
}

TEST_F(FreeSpace, DecouplingRoomWidensAcrossTheDirection) {
    // Modes 0 to 2 turn C to 0 or 180 and widen T in y; modes 3 and 4 turn
    // it to 270 or 90 and widen it in x; 200 each side.
    struct Case {
        int32_t direction;
        int32_t rotation;
        TRectangle test;
    } cases[] = {{0, 0, {-200, -350, 200, 350}},
                 {1, 0, {-200, -350, 200, 350}},
                 {2, 180, {-200, -350, 200, 350}},
                 {3, 270, {-350, -200, 350, 200}},
                 {4, 90, {-350, -200, 350, 200}}};
    // The odd value shows that halving drops the remainder: 401 / 2 gives 200 on each side. For
    // direction 0, y goes from 150 to 350. For direction 3, C is turned and 100 wide, so x goes
    // from 50 + 100 = 150 to 350.
    search.DecapMargin = 401;
    for (const Case& k : cases) {
        c->Footprint->RuleDirection = k.direction;
        Place();
        EXPECT_EQ(search.Test, k.test) << k.direction;
        EXPECT_EQ(c->Rotation, k.rotation) << k.direction;
        EXPECT_EQ(c->Placed, 1);
        // Turned back to rotation 0 as well as moved, so that no case inherits the rotation of the
        // one before.
        PlaceComponent(c, 20000, 20000, 0, false);
        c->Placed = 0;
    }
}

TEST_F(FreeSpace, CostsBeyondThirtyTwoBitsStillPlaceTheComponent) {
    // G's four nets lead to F, placed far beyond a board of 10^9 units: every
    // corner costs more than 2^31.
    BoardRect = TRectangle{0, 0, 1000000000, 1000000000};
    TFootprintRec* fp = MakeFootprint("FP4", TRectangle{-10, -10, 10, 10}, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
    TCompRec* f = MakeComp("F", fp, -2000000000, -2000000000);
    // F lies outside the board, so its Placed flag is set by hand.
    f->Placed = 1;
    TCompRec* g = MakeComp("G", fp, 1500000000, 1500000000);
    // Pins are paired in list order, giving four nets of two pins. Each net is at least about 2 x
    // 10^9 long in x and as much in y, so one net alone passes 2^31. At the far side of the board
    // even a single difference in x, 3 x 10^9, no longer fits 32 bits.
    for (TPinRec *p = f->FirstPin, *q = g->FirstPin; p && q; p = p->Next, q = q->Next) {
        TNetRec* n = MakeNet("F" + p->Pad->Designator);
        AddPin(n, p);
        AddPin(n, q);
    }
    search.Comp = g;
    Place();
    EXPECT_EQ(g->Placed, 1);
    EXPECT_GT(search.BestCost, int64_t{INT32_MAX});
    EXPECT_EQ(search.BestCost, CompWireLength(g));
    // The cost and placement are kept before G is put back off the board, because the second
    // search overwrites both. Starting from the same state, the two ways of costing have to agree
    // at this size too.
    const int64_t cost = search.BestCost;
    const std::string where = PlacementOf(g);
    PlaceComponent(g, 1500000000, 1500000000, 0, false);
    g->Placed = 0;
    SetIncrementalCornerCosts(false);
    Place();
    SetIncrementalCornerCosts(true);
    EXPECT_EQ(search.BestCost, cost);
    EXPECT_EQ(PlacementOf(g), where);
}

// Three members 200 square with a clearance of 50 from their class, in a
// row to the right; no nets, so the first corner of the first site wins.
class Clusters : public FreeSpace {
protected:
    void SetUp() override {
        FreeSpace::SetUp();
        cls = NewRecord<TCompClassRec>("DRAM_Memory", "");
        cls->Group = 1;
        cls->Clear = 50;
        CompClassList->Add(cls);
        TFootprintRec* mem =
            MakeFootprint("MEM", TRectangle{-100, -100, 100, 100}, {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}});
        // The designators are added out of order on purpose: the offsets expected below follow M1,
        // M2, M3 and not the order of the member list.
        for (const char* d : {"M2", "M1", "M3"}) {
            TCompRec* m = MakeComp(d, mem, 30000, 30000);
            // Index 0 holds because this class is the first one added to the class list of the new
            // model.
            m->ClassIndex = 0;
            cls->Members.Add(d);
            members[d] = m;
        }
        // The cluster is laid out from the member list, so this has to come after the loop that
        // fills it.
        BuildMemoryCluster(cls);
        search.Comp = members["M1"];
    }
    TCompClassRec* cls = nullptr;
    std::map<std::string, TCompRec*> members;
};

TEST_F(Clusters, AClusterIsPlacedWithItsMemberOffsets) {
    ASSERT_EQ(cls->Cluster, 1);
    ASSERT_EQ(cls->Positions.Count(), 3);
    // Three members 200 wide with two gaps of 50 make 700, from -100 to 600. The member origins
    // are therefore 0, 250 and 500 to the right of M1.
    EXPECT_EQ(cls->Rect, (TRectangle{-100, -100, 600, 100}));
    DrawLog::Install();
    // With no nets all corners cost the same, and the first one is kept. It lies at x 0 + 200 and
    // y 5501 + 200, the site's lower left corner less the reach of the grown cluster rectangle.
    PlaceInFreeSpace(search, 100, true, *CompList);
    // T = (-200, -200, 700, 200); the first corner of the site above A.
    EXPECT_EQ(PlacementOf(members["M1"]), "M1 (200, 5701) 0 top placed");
    EXPECT_EQ(PlacementOf(members["M2"]), "M2 (450, 5701) 0 top placed");
    EXPECT_EQ(PlacementOf(members["M3"]), "M3 (700, 5701) 0 top placed");
    // Members of a cluster are animated with step 4, where a part placed alone uses 2.
    EXPECT_EQ(DrawLog::Only("animate"), (std::vector<std::string>{"animate M1 (30000, 30000) (200, 5701) 4",
                                                                  "animate M2 (30000, 30000) (450, 5701) 4",
                                                                  "animate M3 (30000, 30000) (700, 5701) 4"}));
}

TEST_F(Clusters, AClusterThatFindsNoPlaceKeepsItsMembersOff) {
    // A margin of 6000 makes the cluster's rectangle 12700 wide on a board of 10000. Failure has
    // to hold for the cluster as a whole, so no member may be moved or marked placed.
    PlaceInFreeSpace(search, 6000, true, *CompList);
    for (auto& [d, m] : members) EXPECT_EQ(PlacementOf(m), d + " (30000, 30000) 0 top") << d;
    EXPECT_FALSE(search.PassSucceeded);
}

TEST_F(Clusters, WithoutOffsetsOrWithAFixedMemberTheComponentIsPlacedAlone) {
    struct Case {
        std::string what;
        // Each case spoils one condition for placing the group, while the component still belongs
        // to its class. The search then drops the cluster and treats M1 as a single part.
        std::function<void()> prepare;
    } cases[] = {
        {"no offsets", [&] { ClearRecordList<TRefPos>(cls->Positions); }},
        {"a fixed member", [&] { members["M3"]->Fixed = 1; }},
    };
    for (const Case& k : cases) {
        k.prepare();
        ASSERT_NE(ClusterOfComp(members["M1"]), nullptr) << k.what;
        PlaceInFreeSpace(search, 100, true, *CompList);
        EXPECT_EQ(search.Cluster, nullptr) << k.what;
        EXPECT_EQ(members["M1"]->Placed, 1) << k.what;
        EXPECT_EQ(members["M2"]->Placed, 0) << k.what;
        EXPECT_EQ(members["M3"]->X, 30000) << k.what;
        PlaceComponent(members["M1"], 30000, 30000, 0, false);
        members["M1"]->Placed = 0;
        // Restores the offsets that the first case cleared. It does not undo the fixed flag on M3,
        // so that case comes last.
        BuildMemoryCluster(cls);
    }
}

TEST_F(Clusters, TheLiveGridStaysWhole) {
    StartLiveGrid();
    PlaceInFreeSpace(search, 100, true, *CompList);
    // The comparison covers CongScore and expects TouchedNets to be empty, so the score is brought
    // up to date before each check. The check also replaces the grid with a fresh one, and the
    // next step starts from that.
    UpdateCongestionScore();
    ExpectLiveGridFresh("cluster placed");
    search.Comp = c;
    PlaceInFreeSpace(search, 100, false, *CompList);
    UpdateCongestionScore();
    ExpectLiveGridFresh("alone");
    search.Comp = members["M2"];
    search.WasPlaced = true;
    // The members are taken off through ChangeCompPlacement rather than by writing the flag
    // directly, so that the live grid follows the change. WasPlaced is set because the search
    // itself can no longer tell that they were on the board.
    for (auto& [d, m] : members)
        ChangeCompPlacement(
            m, [](TCompRec* x) { x->Placed = 0; }, false);
    PlaceInFreeSpace(search, 9000, true, *CompList);  // fails; the members keep their old places, placed
    for (auto& [d, m] : members) EXPECT_EQ(m->Placed, 1) << d;
    UpdateCongestionScore();
    ExpectLiveGridFresh("cluster failed");
}

TEST(FreeSpaceLive, GeneratedBoardsKeepTheLiveGridWhole) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        // There is no fixture here, so each seed builds its own model and the test frees the last
        // one at the end.
        model_test::FreshModel();
        std::mt19937 random(seed);
        model_test::GenerateBoard(random, 50, 6000000);
        // The grid's wire demand is derived from the net trees, so the trees are built before the
        // grid is started.
        ResetAllNetTrees();
        StartLiveGrid();
        TFreeSpaceSearch search;
        for (int k = 0; k < 12; ++k) {
            TCompRec* c = CompList->At<TCompRec>(static_cast<int>(random() % CompList->Count()));
            search.Comp = c;
            // Drawn at random, whatever the part's real state, so that a failed search may leave
            // the part on or off the board; the grid has to match either way. Twelve searches run
            // before one check, which lets small errors in the running updates add up and show.
            search.WasPlaced = random() % 2;
            PlaceInFreeSpace(search, 50000, false, *CompList);
        }
        UpdateCongestionScore();
        ExpectLiveGridFresh("seed " + std::to_string(seed));
    }
    FreeModel();
}

TEST(CornerCosts, EveryPositionCostsWhatCompWireLengthGivesAndBoundsHold) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        model_test::FreshModel();
        std::mt19937 random(seed);
        model_test::GenerateBoard(random, 80, 1000000);
        ResetAllNetTrees();
        for (int round = 0; round < 20; ++round) {
            TCompRec* c = CompList->At<TCompRec>(static_cast<int>(random() % CompList->Count()));
            c->Placed = 1;
            TCornerCosts costs;
            // Prepare runs once for a component, and Cost is then asked for many positions without
            // moving it. The reference value comes from really moving the part and calling
            // CompWireLength.
            costs.Prepare(c);
            const int32_t rotation = c->Rotation;
            const bool bottom = c->Bottom;
            const int32_t x0 = c->X, y0 = c->Y;
            int64_t least = INT64_MAX;
            int32_t bx1 = static_cast<int32_t>(random() % 1200000) - 100000,
                    by1 = static_cast<int32_t>(random() % 1200000);
            int32_t bx2 = bx1 + static_cast<int32_t>(random() % 300000),
                    by2 = by1 + static_cast<int32_t>(random() % 300000);
            for (int k = 0; k < 12; ++k) {
                // The + 1 makes both ends of the box reachable and keeps the divisor above zero
                // when the box has no width. The first two positions are then replaced by opposite
                // corners of the box, where a bound is most easily broken.
                int32_t x = bx1 + static_cast<int32_t>(random() % uint32_t(bx2 - bx1 + 1));
                int32_t y = by1 + static_cast<int32_t>(random() % uint32_t(by2 - by1 + 1));
                if (k == 0) x = bx1, y = by1;
                if (k == 1) x = bx2, y = by2;
                const int64_t fast = costs.Cost(x, y);
                PlaceComponent(c, x, y, rotation, bottom);
                EXPECT_EQ(fast, CompWireLength(c)) << "seed " << seed << " at " << x << ", " << y;
                least = std::min(least, fast);
                // Put back after each position so that the board is again as it was when the costs
                // were prepared.
                PlaceComponent(c, x0, y0, rotation, bottom);
            }
            // The bound must not exceed the cost at any position in the box. It is held against
            // the cheapest of the twelve sampled positions, so it may be lower than that but not
            // higher.
            EXPECT_LE(costs.LowerBound(bx1, by1, bx2, by2), least) << "seed " << seed;
        }
    }
    FreeModel();
}

// A board whose supply net joins a pin or two of every part, in a shuffled
// order, with short signal nets beside it; some parts wait off the board.
void SupplyNetBoard(std::mt19937& random, int count) {
    model_test::FreshModel();
    BoardRect = TRectangle{0, 0, 1000000, 1000000};
    TFootprintRec* quad = MakeFootprint("QUAD", TRectangle{-6000, -6000, 6000, 6000},
                                        {{-5000, -5000}, {5000, -5000}, {5000, 5000}, {-5000, 5000}});
    std::vector<TPinRec*> supply;
    std::vector<TPinRec*> other;
    for (int i = 0; i < count; ++i) {
        // About one part in five is shifted by 1200000 in x, past the right edge at 1000000.
        const bool waits = random() % 5 == 0;
        TCompRec* c = MakeComp("U" + std::to_string(i), quad,
                               static_cast<int32_t>(random() % 1000000) + (waits ? 1200000 : 0),
                               static_cast<int32_t>(random() % 1000000), 90 * static_cast<int32_t>(random() % 4));
        int k = 0;
        // The first pin of each part goes to the supply net, and the third joins it one time in
        // three. With 300 parts that makes a net of 300 to 600 pins, about 400 on average.
        for (TPinRec* p = c->FirstPin; p; p = p->Next, ++k)
            (k == 0 || (k == 2 && random() % 3 == 0) ? supply : other).push_back(p);
    }
    std::shuffle(supply.begin(), supply.end(), random);
    TNetRec* vcc = MakeNet("V3V3");
    for (TPinRec* p : supply) AddPin(vcc, p);
    std::shuffle(other.begin(), other.end(), random);
    // Pins are taken in groups of three, and the loop condition guarantees at least two for a net.
    for (size_t k = 0; k + 1 < other.size(); k += 3) {
        TNetRec* n = MakeNet("S" + std::to_string(k));
        // The limit is drawn anew at each step, but it is k + 2 or k + 3, so a net gets two or
        // three pins and never reaches into the next group. A third pin that is not taken stays on
        // no net.
        for (size_t j = k; j < std::min(other.size(), k + 2 + random() % 2); ++j) AddPin(n, other[j]);
    }
    ResetAllNetTrees();
}

// One set of costs over the rounds, so that the large net's kept table of
// nearest pins and its kept walk follow what changed in between: a few
// parts moved, taken off or put back, now and then too many for the table
// to follow, or the supply net's chain put in another order.
TEST(CornerCosts, ALargeNetCostsWhatCompWireLengthGivesAtEveryPosition) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 random(seed);
        SupplyNetBoard(random, 300);
        TCornerCosts costs;
        for (int round = 0; round < 25; ++round) {
            if (round % 9 == 4) {
                TNetRec* supply = FindNet("V3V3");
                BuildNetTree(supply);
                ResetNetTree(supply);  // the chain in the tree's preorder
            }
            const int changes = round % 7 == 6 ? 40 : static_cast<int>(random() % 4);
            for (int k = 0; k < changes; ++k) {
                TCompRec* m = CompList->At<TCompRec>(static_cast<int>(random() % CompList->Count()));
                if (random() % 3 == 0)
                    m->Placed = m->Placed ? 0 : 1;
                else
                    PlaceComponent(m, static_cast<int32_t>(random() % 1000000),
                                   static_cast<int32_t>(random() % 1000000), m->Rotation, m->Bottom);
            }
            TCompRec* c = CompList->At<TCompRec>(static_cast<int>(random() % CompList->Count()));
            const uint8_t placed = c->Placed;
            c->Placed = 1;
            costs.Prepare(c);
            const int32_t x0 = c->X, y0 = c->Y;
            // A box on the board, or far beside it, where the grid has no cell.
            const int32_t off = round % 5 == 0 ? 3000000 : 0;
            const int32_t bx1 = static_cast<int32_t>(random() % 1000000) - 50000 + off;
            const int32_t by1 = static_cast<int32_t>(random() % 1000000) - 50000;
            const int32_t bx2 = bx1 + static_cast<int32_t>(random() % 200000);
            const int32_t by2 = by1 + static_cast<int32_t>(random() % 200000);
            // The bound of a fresh grid, which passes over every pin, is the
            // one of a grid used often enough to list its pins by cell.
            const int64_t fresh = costs.LowerBound(bx1, by1, bx2, by2);
            int64_t least = INT64_MAX;
            for (int k = 0; k < 16; ++k) {
                int32_t x = bx1 + static_cast<int32_t>(random() % uint32_t(bx2 - bx1 + 1));
                int32_t y = by1 + static_cast<int32_t>(random() % uint32_t(by2 - by1 + 1));
                if (k == 0) x = bx1, y = by1;
                if (k == 1) x = bx2, y = by2;
                const int64_t fast = costs.Cost(x, y);
                PlaceComponent(c, x, y, c->Rotation, c->Bottom);
                ASSERT_EQ(fast, CompWireLength(c)) << "seed " << seed << ", round " << round << " at " << x << ", " << y;
                least = std::min(least, fast);
                PlaceComponent(c, x0, y0, c->Rotation, c->Bottom);
            }
            EXPECT_LE(costs.LowerBound(bx1, by1, bx2, by2), least) << "seed " << seed << ", round " << round;
            EXPECT_EQ(costs.LowerBound(bx1, by1, bx2, by2), fresh) << "seed " << seed << ", round " << round;
            // Exactly on a pin of the net, and one unit beside it.
            const TPinRec* pin = CompList->At<TCompRec>(static_cast<int>(random() % CompList->Count()))->FirstPin;
            for (int32_t d : {0, 1}) {
                const int32_t x = pin->X - (c->FirstPin->X - c->X) + d, y = pin->Y - (c->FirstPin->Y - c->Y);
                const int64_t fast = costs.Cost(x, y);
                PlaceComponent(c, x, y, c->Rotation, c->Bottom);
                EXPECT_EQ(fast, CompWireLength(c)) << "seed " << seed << " on a pin, " << d;
                PlaceComponent(c, x0, y0, c->Rotation, c->Bottom);
            }
            c->Placed = placed;
        }
    }
    FreeModel();
}

TEST(FreeSpaceGenerated, OverALargeNetTheIncrementalSearchChoosesTheSameCorners) {
    auto run = [](bool incremental) {
        // Both runs use the same seed and rebuild the model, so they start from the same board and
        // differ in the way of costing alone.
        std::mt19937 random(11);
        SupplyNetBoard(random, 120);
        SetIncrementalCornerCosts(incremental);
        TFreeSpaceSearch search;
        std::string placements;
        for (TCompRec* c : Items<TCompRec>(CompList)) {
            search.Comp = c;
            // WasPlaced has to be read before the flag is cleared, or a failed search could not
            // put the part back on the board.
            search.WasPlaced = c->Placed;
            c->Placed = 0;
            PlaceInFreeSpace(search, 2000, false, *CompList);
            // Later searches meet the placements of earlier ones, so one different corner tends to
            // spread through the rest of the text. A search that recorded no corner is written as
            // -1, so that a cost left from an earlier part is not compared.
            placements += PlacementOf(c) + " " + std::to_string(search.Recorded ? search.BestCost : -1) + "\n";
        }
        SetIncrementalCornerCosts(true);
        return placements;
    };
    EXPECT_EQ(run(true), run(false));
    FreeModel();
}

// A sequence of searches on a generated board: every component taken off
// and put back, alone or with a cluster, over the board or its neighbours.
std::vector<std::string> RunSearches(unsigned seed, bool incremental) {
    model_test::FreshModel();
    std::mt19937 random(seed);
    model_test::GenerateBoard(random, 70, 2000000);
    ResetAllNetTrees();
    auto* mem = NewRecord<TCompClassRec>("memory bank", "");
    mem->Group = 1;
    CompClassList->Add(mem);
    for (int k = 0; k < 4; ++k) {
        // The members are components 10, 17, 24 and 31, spread through the list. They are made
        // movable because one fixed member would make the search place the component alone.
        TCompRec* m = CompList->At<TCompRec>(10 + 7 * k);
        m->ClassIndex = CompClassList->Count() - 1;
        m->Fixed = 0;
        mem->Members.Add(m->Designator);
    }
    BuildMemoryCluster(mem);
    SetIncrementalCornerCosts(incremental);
    std::vector<std::string> out;
    TFreeSpaceSearch search;
    // Stays set for all the searches of the run, adding 2500 on each side across the part's
    // direction.
    search.DecapMargin = 5000;
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        search.Comp = c;
        search.WasPlaced = c->Placed;
        const bool cluster = ClusterOfComp(c) != nullptr;
        // Cluster members keep their Placed flag here; single parts are taken off first.
        if (!cluster) c->Placed = 0;
        vcl::TList near;
        CollectConnectedComps(c, near);
        // The random number is drawn only when there are neighbours, so the two runs stay in step
        // as long as their results agree.
        if (near.Count() > 0 && random() % 2) PlaceInFreeSpace(search, 2000, false, near);
        // The whole board is tried when the part is still off, and also when it was placed at the
        // start. Such a part may be searched for twice, the second time from where the first
        // search left it and with the larger margin.
        if (!c->Placed || search.WasPlaced) PlaceInFreeSpace(search, 3000, cluster, *CompList);
        out.push_back(PlacementOf(c) + " cost " + std::to_string(search.Recorded ? search.BestCost : -1));
    }
    SetIncrementalCornerCosts(true);
    // Written again at the end because a cluster search can move members whose rows were already
    // added.
    for (TCompRec* c : Items<TCompRec>(CompList)) out.push_back(PlacementOf(c));
    return out;
}

TEST(FreeSpaceGenerated, TheIncrementalSearchGivesTheCornersOfCostingEveryCorner) {
    // Whole result lists are compared, so the costs and placements after each step have to match
    // as well as the final board.
    for (unsigned seed = 1; seed <= 5; ++seed) EXPECT_EQ(RunSearches(seed, true), RunSearches(seed, false)) << seed;
    FreeModel();
}

}  // namespace
