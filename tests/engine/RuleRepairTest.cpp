// The repair of rule errors and the freeing of a placed part's conflicts:
// the least shift into free room, one undo slot a moved part, the drawing
// it asks for, and the live grid after it.
#include "EngineBoards.h"

#include "addin/engine/ComponentOperations.h"
#include "addin/engine/RuleCheck.h"
#include "addin/engine/RuleRepair.h"
#include "addin/model/Legality.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace engine_test;

namespace {

class RuleRepair : public EngineTest {
protected:
    // The base set-up runs first, and the drawing log goes in last, so that the tests can read the
    // animation and drawing requests back as lines of text.
    void SetUp() override {
        EngineTest::SetUp();
        BoardRect = TRectangle{0, 0, 10000, 10000};
        DrcCheckClearance = 1;
        row = RowFootprint("ROW3", 3);  // 300 x 100
        DrawLog::Install();
    }
    void TearDown() override {
        ClearDRCErrors();
        DrcCheckClearance = DrcCheckSideRot = DrcCheckGrid = 0;
        EngineTest::TearDown();
    }
    // The parts are handed over in the order given, and that order matters: the first part of a
    // clash is the one that moves, and its partner then has no error left when its turn comes.
    bool Repair(const std::vector<TCompRec*>& comps) {
        vcl::TList list;
        for (TCompRec* c : comps) list.Add(c);
        return RepairDRCErrors(&list, nullptr);
    }
    TFootprintRec* row = nullptr;
};

TEST_F(RuleRepair, ACollidingPartMovesByTheLeastShiftAndOneUndoPutsItBack) {
    TCompRec* b = MakeComp("B", row, 1000, 1000);  // (950, 950, 1250, 1050)
    TCompRec* a = MakeComp("A", row, 1200, 1000);  // (1150, 950, 1450, 1050)
    Wire("N1", {a, b});
    for (TNetRec* n : Items<TNetRec>(NetList)) BuildNetTree(n);
    CheckAllDRC(nullptr);
    ASSERT_EQ(DRCErrorList->Count(), 1);
    // Highlighted just so that the repair has something to clear; the count is expected to be 0
    // afterwards.
    HighlightList->Add(b);
    // Drops what the set-up and the check may have logged, so the lines below come from the
    // repair.
    DrawLog::Lines().clear();

    // Beside B to the right is the nearest free room: A's left edge goes
    // just past B's right one.
    EXPECT_TRUE(Repair({a, b}));
    // B ends at x 1250, and A at 1301 starts at 1251, a shift of 101. Moving A up or down by 101
    // would clear B too, so the test also pins which of equal shifts is taken.
    EXPECT_EQ(PlacementOf(a), "A (1301, 1000) 0 top placed");
    EXPECT_EQ(PlacementOf(b), "B (1000, 1000) 0 top placed") << "its error went with A's move";
    EXPECT_EQ(DRCErrorList->Count(), 0);
    CheckAllDRC(nullptr);
    EXPECT_EQ(DRCErrorList->Count(), 0) << "the check is clean";
    EXPECT_EQ(HighlightList->Count(), 0);
    EXPECT_EQ(WindowList->Count(), 0);
    EXPECT_EQ(DrawLog::Only("animate"), std::vector<std::string>{"animate A (1200, 1000) (1301, 1000) 1"});
    EXPECT_EQ(DrawLog::Only("draw"), (std::vector<std::string>{"draw A 1 4", "draw A 16 4"}));
    EXPECT_EQ(MoveStartX, 1200);
    // UndoTop is the index of the newest slot, so 0 means one slot and -1 means none. The slot
    // holds one position because B did not move.
    ASSERT_EQ(UndoTop, 0);
    ASSERT_EQ(NewestUndoSlot()->Positions.Count(), 1);
    EXPECT_EQ(NetList->At<TNetRec>(0)->TreeBuilt, 1) << "the moved part's nets are rebuilt";

    UndoLast(nullptr);
    EXPECT_EQ(PlacementOf(a), "A (1200, 1000) 0 top placed");
    EXPECT_EQ(UndoTop, -1);
}

TEST_F(RuleRepair, EachMovedPartHasItsOwnUndoSlotUntilTheCheckIsClean) {
    SmallCompClearance = 50;
    // Two separate clashes and a part without an error.
    TCompRec* b1 = MakeComp("B1", row, 1000, 1000);
    TCompRec* a1 = MakeComp("A1", row, 1220, 1000);
    TCompRec* b2 = MakeComp("B2", row, 5000, 5000);
    TCompRec* a2 = MakeComp("A2", row, 5000, 5100);  // 0 apart in y: within the clearance
    TCompRec* alone = MakeComp("C", row, 8000, 8000);
    CheckAllDRC(nullptr);
    ASSERT_EQ(DRCErrorList->Count(), 2);
    // A1 and A2 come before their partners, so they are the parts that move and B1 and B2 stay.
    // A1's slot is the older one, which is why the first undo below puts A2 back and leaves A1
    // where the repair set it.
    EXPECT_TRUE(Repair({a1, a2, alone, b1, b2}));
    CheckAllDRC(nullptr);
    EXPECT_EQ(DRCErrorList->Count(), 0);
    EXPECT_EQ(UndoTop, 1) << "one slot for each of the two moved parts";
    EXPECT_EQ(PlacementOf(alone), "C (8000, 8000) 0 top placed");
    const std::string moved1 = PlacementOf(a1), moved2 = PlacementOf(a2);
    EXPECT_NE(moved1, "A1 (1220, 1000) 0 top placed");
    EXPECT_NE(moved2, "A2 (5000, 5100) 0 top placed");
    UndoLast(nullptr);
    EXPECT_EQ(PlacementOf(a2), "A2 (5000, 5100) 0 top placed");
    EXPECT_EQ(PlacementOf(a1), moved1);
    UndoLast(nullptr);
    EXPECT_EQ(PlacementOf(a1), "A1 (1220, 1000) 0 top placed");
}

TEST_F(RuleRepair, NothingToDo) {
    TCompRec* a = MakeComp("A", row, 1000, 1000);
    TCompRec* p = MakeComp("P", row, 1100, 1000);
    // P overlaps A from x 1050 to 1250, so if it were not parked the check would list a collision
    // and the repair would have work to do.
    p->Placed = 0;
    CheckAllDRC(nullptr);
    // An empty list and a null list both return false. The result tells whether a part was moved,
    // not whether the board has errors.
    EXPECT_FALSE(Repair({}));
    EXPECT_FALSE(RepairDRCErrors(nullptr, nullptr));
    EXPECT_FALSE(Repair({a, p})) << "no error, and a parked part is not repaired";
    EXPECT_EQ(UndoTop, -1);
    EXPECT_TRUE(DrawLog::Only("animate").empty());
}

TEST_F(RuleRepair, APartWithoutRoomOnItsSideStays) {
    // A surface-mount part on the bottom that prefers no side: its free
    // room is looked for on the top side, and none of it counts.
    TFootprintRec* smd = RowFootprint("SMD3", 3, true);
    MakeComp("B", smd, 1000, 1000, 0, true);
    TCompRec* a = MakeComp("A", smd, 1100, 1000, 0, true);
    CheckAllDRC(nullptr);
    ASSERT_EQ(DRCErrorList->Count(), 1);
    EXPECT_FALSE(Repair({a}));
    EXPECT_EQ(PlacementOf(a), "A (1100, 1000) 0 bottom placed");
    EXPECT_EQ(DRCErrorList->Count(), 1) << "it keeps its error";
    EXPECT_EQ(UndoTop, -1);

    // With a bottom preference the room is on its own side.
    PrefLayer = 2;
    // Uses the error left in the list by the failed attempt; no new check is needed in between.
    // PrefLayer alone makes the difference to the call above.
    EXPECT_TRUE(Repair({a}));
    CheckAllDRC(nullptr);
    EXPECT_EQ(DRCErrorList->Count(), 0);
}

TEST_F(RuleRepair, TheRepairKeepsTheLiveGridWhole) {
    std::mt19937 random(5);
    GenerateConnectedBoard(random, 120);
    for (TNetRec* n : Items<TNetRec>(NetList)) BuildNetTree(n);
    // Started before the repair, so the grid has to follow the moves as they happen. The
    // comparison after the repair would show a move that left old values behind.
    StartLiveGrid();
    CheckAllDRC(nullptr);
    vcl::TList all;
    for (TCompRec* c : Items<TCompRec>(CompList)) all.Add(c);
    const int before = DRCErrorList->Count();
    ASSERT_GT(before, 0);
    EXPECT_TRUE(RepairDRCErrors(&all, nullptr));
    ExpectLiveGridFresh("after the repair");
    // The map is drawn once for the whole repair, however many parts moved.
    EXPECT_EQ(DrawLog::Only("congestion map").size(), 1u);
    CheckAllDRC(nullptr);
    // Fewer errors, not none: on a crowded board a part may find no free room and keeps its error.
    EXPECT_LT(DRCErrorList->Count(), before);
    while (UndoTop >= 0) UndoLast(nullptr);
    LiveCongestion = 0;
}

TEST_F(RuleRepair, AFreshlyPlacedPartMovesItselfFirst) {
    TCompRec* b = MakeComp("B", row, 1000, 1000);
    TCompRec* a = MakeComp("A", row, 1200, 1000);
    ClearConflicts();
    // ResolveByMoving works from ConflictList, so the conflicts have to be collected for this same
    // part first. Clearing the list before that keeps out entries of an earlier part.
    ASSERT_TRUE(CollectConflicts(a));
    EXPECT_TRUE(ResolveByMoving(a, nullptr));
    EXPECT_EQ(PlacementOf(a), "A (1301, 1000) 0 top placed");
    EXPECT_EQ(PlacementOf(b), "B (1000, 1000) 0 top placed");
    EXPECT_TRUE(DrawLog::Only("animate").empty()) << "the caller draws the part itself";
    EXPECT_TRUE(DrawLog::Only("draw").empty());
    EXPECT_EQ(ConflictList->Count(), 0);
    EXPECT_EQ(UndoTop, -1) << "no undo of its own";
}

TEST_F(RuleRepair, AFixedPartMovesWhatItHits) {
    TCompRec* a = MakeComp("A", row, 1000, 1000);
    TCompRec* b = MakeComp("B", row, 1200, 1000);
    TCompRec* f = MakeComp("F", row, 1000, 1050);
    MakeComp("N", row, 1700, 1000);  // in B's neighbourhood: room between A and N
    f->Fixed = 1;
    a->Fixed = 1;
    auto* o = NewRecord<TObstacleRec>();
    // A line without width through A, B and F. B has to leave it as well, so a move straight up or
    // down does not help. At 1301 B covers 1251 to 1551, past both A and the line and short of N,
    // which starts at 1650.
    o->Rect = TRectangle{1240, 0, 1240, 10000};
    KeepOutList->Add(o);
    ClearConflicts();
    ASSERT_TRUE(CollectConflicts(a));
    ASSERT_EQ(ConflictList->Count(), 3);  // B, F and the keep-out
    // False means that conflicts remain, not that nothing moved: B has still gone to its new
    // place, and its entry has left the list.
    EXPECT_FALSE(ResolveByMoving(a, nullptr)) << "the fixed F and the keep-out stay";
    EXPECT_EQ(PlacementOf(a), "A (1000, 1000) 0 top placed fixed");
    EXPECT_EQ(PlacementOf(f), "F (1000, 1050) 0 top placed fixed");
    EXPECT_EQ(PlacementOf(b), "B (1301, 1000) 0 top placed");
    // Here the moved part is not the one the caller is placing, so the repair animates and draws
    // it itself, unlike in the test above.
    EXPECT_EQ(DrawLog::Only("animate"), std::vector<std::string>{"animate B (1200, 1000) (1301, 1000) 1"});
    EXPECT_EQ(DrawLog::Only("draw"), (std::vector<std::string>{"draw B 1 4", "draw B 16 4"}));
    std::vector<std::string> left;
    // Other is null for a conflict with a keep-out, which has no part to name.
    for (TConflictRec* r : Items<TConflictRec>(ConflictList)) left.push_back(r->Other ? r->Other->Designator : "keep-out");
    EXPECT_EQ(left, (std::vector<std::string>{"F", "keep-out"}));
    ClearConflicts();
}

}  // namespace
