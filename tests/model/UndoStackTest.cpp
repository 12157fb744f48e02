// The undo stack: slots, saves and undos.
#include "tests/support/ModelFixture.h"

#include "addin/model/UndoStack.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace tarnvell;

namespace {

// Exercises the undo stack as an operation uses it: open a slot, save components before changing
// them, then undo by writing the newest slot's entries back and dropping it. UndoTop is the index
// of the newest slot, with -1 for none. Saving needs an open slot, and a save has to come before
// the change it is meant to reverse.
class UndoStack : public model_test::ModelTest {};

using Placement = std::tuple<int, int, int, int, int, int>;  // x, y, rotation, bottom, placed, fixed

// One tuple lets a single comparison cover the whole placement; Set takes the values in the same
// order.
Placement Of(const TCompRec* c) { return {c->X, c->Y, c->Rotation, c->Bottom, c->Placed, c->Fixed}; }

void Set(TCompRec* c, Placement p) {
    auto [x, y, r, b, placed, fixed] = p;
    c->X = x;
    c->Y = y;
    c->Rotation = r;
    c->Bottom = static_cast<uint8_t>(b);
    c->Placed = static_cast<uint8_t>(placed);
    c->Fixed = static_cast<uint8_t>(fixed);
}

// What the engine's undo does with the newest slot: every entry in save
// order, then the slot is dropped.
void Undo() {
    TUndoSlot* slot = NewestUndoSlot();
    if (!slot) return;
    for (TRefPos* p : Items<TRefPos>(slot->Positions))
        Set(p->Comp, {p->X, p->Y, p->Rotation, p->Bottom, p->Placed, p->Fixed});
    // Comes last, because dropping the slot frees the entries the loop reads.
    DropNewestUndoSlot();
}

TEST_F(UndoStack, StartsEmptyAndUndoOfNothingDoesNothing) {
    EXPECT_EQ(UndoTop, -1);
    EXPECT_EQ(NewestUndoSlot(), nullptr);
    TCompRec* c = NewComponent("U1", "X");
    SaveCompForUndo(c);  // no slot open: nothing is saved
    EXPECT_EQ(UndoList->Count(), 0);
    DropNewestUndoSlot();
    EXPECT_EQ(UndoTop, -1);
}

TEST_F(UndoStack, AComponentIsSavedOnlyTheFirstTimeItChangesInASlot) {
    TCompRec* c = NewComponent("U1", "X");
    Set(c, {10, 20, 0, 0, 1, 0});
    NewUndoSlot();
    SaveCompOnceForUndo(c);
    Set(c, {30, 20, 90, 0, 1, 0});
    // Ignored, as c already has an entry in this slot; the undo therefore goes back to x 10, not
    // 30.
    SaveCompOnceForUndo(c);
    Set(c, {50, 60, 180, 1, 0, 1});
    ASSERT_EQ(NewestUndoSlot()->Positions.Count(), 1);
    ASSERT_NE(FindUndoPos(c), nullptr);
    EXPECT_EQ(FindUndoPos(c)->X, 10);
    Undo();
    EXPECT_EQ(Of(c), (Placement{10, 20, 0, 0, 1, 0}));
    EXPECT_EQ(UndoTop, -1);
}

TEST_F(UndoStack, ASlotThatSavedAComponentTwiceRestoresTheLaterSave) {
    TCompRec* c = NewComponent("U1", "X");
    Set(c, {1, 1, 0, 0, 1, 0});
    NewUndoSlot();
    SaveCompForUndo(c);
    Set(c, {2, 2, 0, 0, 1, 0});
    // SaveCompForUndo adds a second entry without looking for the first. Written back in save
    // order, x becomes 1 and then 2, so the later entry wins.
    SaveCompForUndo(c);
    Set(c, {3, 3, 0, 0, 1, 0});
    EXPECT_EQ(FindUndoPos(c)->X, 1) << "the first entry is found";
    Undo();
    EXPECT_EQ(Of(c), (Placement{2, 2, 0, 0, 1, 0}));
}

TEST_F(UndoStack, ThreeOperationsAndThreeUndos) {
    TCompRec* a = NewComponent("U1", "X");
    TCompRec* b = NewComponent("U2", "X");
    Set(a, {0, 0, 0, 0, 1, 0});
    Set(b, {100, 0, 90, 1, 0, 0});
    for (int op = 1; op <= 3; ++op) {
        NewUndoSlot();
        EXPECT_EQ(UndoTop, op - 1);
        SaveCompOnceForUndo(a);
        Set(a, {op * 10, op, 0, 0, 1, 0});
        // Operation 2 leaves b out, so the second undo must move a from 20 to 10 and keep b at 20.
        if (op != 2) {
            SaveCompOnceForUndo(b);
            Set(b, {op * 20, 0, 270, 0, 1, 1});
        }
    }
    EXPECT_EQ(UndoList->Count(), 3);
    Undo();
    EXPECT_EQ(Of(a), (Placement{20, 2, 0, 0, 1, 0}));
    EXPECT_EQ(Of(b), (Placement{20, 0, 270, 0, 1, 1}));
    Undo();
    EXPECT_EQ(Of(a), (Placement{10, 1, 0, 0, 1, 0}));
    EXPECT_EQ(Of(b), (Placement{20, 0, 270, 0, 1, 1}));
    Undo();
    EXPECT_EQ(Of(a), (Placement{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(Of(b), (Placement{100, 0, 90, 1, 0, 0}));
    EXPECT_EQ(UndoTop, -1);
    EXPECT_EQ(UndoList->Count(), 0);
}

TEST_F(UndoStack, DroppingASlotFreesItsEntries) {
    TCompRec* c = NewComponent("U1", "X");
    size_t before = BoardRecordCount();
    NewUndoSlot();
    SaveCompForUndo(c);
    SaveCompForUndo(c);
    // One slot and two entries.
    EXPECT_EQ(BoardRecordCount(), before + 3);
    DropNewestUndoSlot();
    EXPECT_EQ(BoardRecordCount(), before);
}

}  // namespace
