// Parking beside the board: the rows of UnplaceAll and of the single
// unplace, fixed parts, clusters, the nets afterwards, where the animation
// starts, and the live grid.
#include "EngineBoards.h"

#include "addin/engine/MemoryClusters.h"
#include "addin/engine/MoveState.h"
#include "addin/engine/Parking.h"
#include "addin/model/Lookups.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"

#include <gtest/gtest.h>

using namespace engine_test;

namespace {

// A board 100 wide and 50 high with a gap of 5: three large parts 40 x 20
// (frame from (-10, -10)), two small ones 10 x 6 (frame from (0, 0)), all
// on the board, and a fixed large one.
class Parking : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BoardRect = TRectangle{0, 0, 100, 50};
        ViaSize = 4.6;  // rounded: 5
        TFootprintRec* large = MakeFootprint("L", TRectangle{-10, -10, 30, 10}, {{-5, 0}, {0, 0}, {5, 0}, {10, 0}});
        TFootprintRec* small = MakeFootprint("S", TRectangle{0, 0, 10, 6}, {{2, 3}, {8, 3}});
        for (const char* d : {"L1", "S1", "L2", "F1", "L3", "S2"}) {
            const bool isLarge = d[0] != 'S';
            comps[d] = MakeComp(d, isLarge ? large : small, 20, 20, 90);
            comps[d]->DecapCount = 2;
            comps[d]->Mark = 1;
        }
        comps["F1"]->Fixed = 1;
        comps["F1"]->Placed = 0;
    }
    std::map<std::string, TCompRec*> comps;
};

TEST_F(Parking, UnplaceAllParksAboveAWideBoardLargeFirst) {
    UnplaceAll();
    // Above the board from its left edge; the third large part starts at 90
    // and passes 100, so the small ones start a new row at 20 + 5 higher.
    EXPECT_EQ(PlacementOf(comps["L1"]), "L1 (10, 65) 0 top");
    EXPECT_EQ(PlacementOf(comps["L2"]), "L2 (55, 65) 0 top");
    EXPECT_EQ(PlacementOf(comps["L3"]), "L3 (100, 65) 0 top");
    EXPECT_EQ(PlacementOf(comps["S1"]), "S1 (0, 80) 0 top");
    EXPECT_EQ(PlacementOf(comps["S2"]), "S2 (15, 80) 0 top");
    EXPECT_EQ(PlacementOf(comps["F1"]), "F1 (20, 20) 90 top placed fixed") << "fixed: stays, placed";
    for (const char* d : {"L1", "L2", "L3", "S1", "S2"}) {
        EXPECT_EQ(comps[d]->DecapCount, 0) << d;
        EXPECT_EQ(comps[d]->Mark, 0) << d;
    }
    ASSERT_NE(NewestUndoSlot(), nullptr);
    EXPECT_EQ(NewestUndoSlot()->Positions.Count(), 5);

    // The single unplace parks behind the last parked part of the last row.
    int32_t x = 0, y = 0;
    NextParkingSlot(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 80);
}

TEST_F(Parking, TheSingleUnplaceStartsANewRowWhenTheLastIsFull) {
    UnplaceAll();
    // Parts 30 wide, one after the other: behind S2 at 30, then 65, then
    // 100; the next would end past 100, so a new row starts, raised by the
    // tallest parked part seen (20) and the gap.
    TFootprintRec* wide = MakeFootprint("W", TRectangle{0, 0, 30, 6}, {{2, 3}, {8, 3}});
    const std::vector<std::string> expected = {"W1 (30, 80) 0 top", "W2 (65, 80) 0 top", "W3 (100, 80) 0 top",
                                               "W4 (0, 105) 0 top"};
    for (int k = 1; k <= 4; ++k) {
        const std::string d = "W" + std::to_string(k);
        MakeComp(d, wide, 50, 25);
        CurrentDesignator = d;
        UnplaceComponent(true, nullptr);
        EXPECT_EQ(PlacementOf(FindComponent(d)), expected[static_cast<size_t>(k - 1)]);
    }
}

TEST_F(Parking, RowsBesideTallAndSquareBoards) {
    struct Case {
        TRectangle board;
        int32_t slotX, slotY;     // NextParkingSlot with nothing parked
        std::string firstParked;  // L1 after UnplaceAll
    } cases[] = {
        {{0, 0, 50, 100}, 55, 0, "L1 (65, 10) 0 top"},     // tall: to the right
        {{0, 0, 100, 100}, 0, 105, "L1 (115, 10) 0 top"},  // square: above for one, right for all
        {{0, 0, 100, 50}, 0, 55, "L1 (10, 65) 0 top"},     // wide: above
    };
    for (const Case& k : cases) {
        BoardRect = k.board;
        for (auto& [d, c] : comps) {
            PlaceComponent(c, 20, 20, 90, false);
            c->Placed = 1;
        }
        int32_t x = 0, y = 0;
        NextParkingSlot(x, y);
        EXPECT_EQ(x, k.slotX);
        EXPECT_EQ(y, k.slotY);
        UnplaceAll();
        EXPECT_EQ(PlacementOf(comps["L1"]), k.firstParked);
    }
}

TEST_F(Parking, UnplacingAMemberDissolvesItsCluster) {
    auto* cls = NewRecord<TCompClassRec>("Memory", "");
    cls->Group = 1;
    CompClassList->Add(cls);
    for (const char* d : {"L1", "L2"}) {
        comps[d]->ClassIndex = 0;
        cls->Members.Add(d);
    }
    BuildMemoryCluster(cls);
    ASSERT_EQ(cls->Cluster, 1);
    CurrentDesignator = "l2";
    UnplaceComponent(true, nullptr);
    EXPECT_EQ(cls->Cluster, 0);
    EXPECT_EQ(comps["L2"]->Placed, 0);
    EXPECT_EQ(comps["L2"]->DecapCount, 0);
    EXPECT_EQ(comps["L2"]->Mark, 0);
    BuildMemoryCluster(cls);
    EXPECT_EQ(cls->Cluster, 1);
    EXPECT_EQ(cls->Positions.Count(), 2) << "built afresh, not appended";
}

TEST_F(Parking, AFixedOrMissingComponentStays) {
    for (const char* d : {"F1", "NOSUCH", ""}) {
        CurrentDesignator = d;
        UnplaceComponent(true, nullptr);
    }
    EXPECT_EQ(PlacementOf(comps["F1"]), "F1 (20, 20) 90 top fixed");
}

TEST_F(Parking, TheAnimationStartsWhereTheComponentIs) {
    DrawLog::Install();
    LastGoodPlacement.X = 77;  // another component's last move
    LastGoodPlacement.Y = 88;
    CurrentDesignator = "S1";
    UnplaceComponent(true, nullptr);
    EXPECT_EQ(DrawLog::Only("animate"), (std::vector<std::string>{"animate S1 (20, 20) (0, 55) 1"}));
    EXPECT_EQ(DrawLog::Lines().front(), "erase S1");

    // Unplaced from the cursor, it flies from where the move last held it.
    DrawLog::Lines().clear();
    ComponentPicked = 1;
    CurrentDesignator = "S2";
    LastGoodPlacement.X = 40;
    LastGoodPlacement.Y = 30;
    UnplaceComponent(false, nullptr);
    ComponentPicked = 0;
    EXPECT_EQ(DrawLog::Only("animate"), (std::vector<std::string>{"animate S2 (40, 30) (15, 55) 1"}));
    EXPECT_EQ(DrawLog::Lines().front(), "erase dragged S2");
}

TEST_F(Parking, UnplaceAllRebuildsEveryNet) {
    TNetRec* n = Wire("N", {comps["L1"], comps["L2"], comps["S1"], comps["L3"]});
    BuildNetTree(n);
    UnplaceAll();
    EXPECT_EQ(n->TreeBuilt, 1) << "a tree on the parked placements, not the chain";
    const double length = n->Length;
    RecomputeAllNets();
    EXPECT_EQ(n->Length, length);
    EXPECT_EQ(TotalRatsLength, length);
}

TEST_F(Parking, UnplaceAllTakesTheNetsOutOfTheLiveGridWhileTheirTreesChange) {
    // L1 - L2 - L3 in a row: the tree joins them in that order. With L2
    // parked, the new tree joins L1 to L3, both fixed and on the board.
    PlaceComponent(comps["L1"], 20, 20, 0, false);
    PlaceComponent(comps["L2"], 50, 20, 0, false);
    PlaceComponent(comps["L3"], 80, 20, 0, false);
    comps["L1"]->Fixed = comps["L3"]->Fixed = 1;
    TNetRec* n = Wire("N", {comps["L1"], comps["L2"], comps["L3"]});
    BuildNetTree(n);
    StartLiveGrid();
    ViaSize = 4.6;
    UnplaceAll();
    UpdateCongestionScore();
    ExpectLiveGridFresh("unplace all");
}

class LiveParking : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::mt19937 random(7);
        model_test::GenerateBoard(random, 40, 6000000);
        ViaSize = 40000;
        StartLiveGrid();
    }
};

TEST_F(LiveParking, TheLiveGridAfterEachUnplace) {
    for (int k : {3, 8, 15}) {
        TCompRec* c = CompList->At<TCompRec>(k);
        c->Fixed = 0;
        CurrentDesignator = c->Designator;
        UnplaceComponent(true, nullptr);
        ExpectLiveGridFresh("unplace " + c->Designator);
    }
    // One hanging on the cursor: the move took it out of the grid.
    TCompRec* moved = CompList->At<TCompRec>(20);
    moved->Fixed = 0;
    AddCompToCongestion(moved, -1);
    ComponentPicked = 1;
    CopyPlacement(moved, LastGoodPlacement);
    CurrentDesignator = moved->Designator;
    UnplaceComponent(false, nullptr);
    ComponentPicked = 0;
    ExpectLiveGridFresh("unplace from the cursor");

    // Fixed parts stay on the board, so the new trees join them anew.
    for (int k = 0; k < CompList->Count(); k += 3) CompList->At<TCompRec>(k)->Fixed = 1;
    UnplaceAll();
    UpdateCongestionScore();
    ExpectLiveGridFresh("unplace all");
}

}  // namespace
