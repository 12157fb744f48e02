/*
 * Saves component placements per operation and finds or discards them again. UndoList holds the
 * slots, and UndoTop, recomputed from its count after an append or a drop, tells the other
 * routines which slot is newest.
 */
#include "addin/model/UndoStack.h"

#include "addin/model/ModelState.h"

namespace tarnvell {

void TRefPos::SetFromComp(TCompRec* comp) {
    Comp = comp;
    X = comp->X;
    Y = comp->Y;
    Rotation = comp->Rotation;
    Bottom = comp->Bottom;
    Placed = comp->Placed;
    Fixed = comp->Fixed;
}

TUndoSlot* NewUndoSlot() {
    auto* slot = NewRecord<TUndoSlot>();
    UndoList->Add(slot);
    UndoTop = UndoList->Count() - 1;
    return slot;
}

void SaveCompForUndo(TCompRec* comp) {
    TUndoSlot* slot = NewestUndoSlot();
    if (!slot || !comp) return;
    auto* pos = NewRecord<TRefPos>();
    pos->SetFromComp(comp);
    slot->Positions.Add(pos);
}

void SaveCompOnceForUndo(TCompRec* comp) {
    // With an empty stack the search finds nothing and the save then returns without storing.
    if (!FindUndoPos(comp)) SaveCompForUndo(comp);
}

TRefPos* FindUndoPos(const TCompRec* comp) {
    TUndoSlot* slot = NewestUndoSlot();
    if (!slot) return nullptr;
    for (TRefPos* pos : Items<TRefPos>(slot->Positions))
        if (pos->Comp == comp) return pos;
    return nullptr;
}

void FreeUndoSlotList(TUndoSlot* slot) {
    if (slot) ClearRecordList<TRefPos>(slot->Positions);
}

TUndoSlot* NewestUndoSlot() { return UndoTop >= 0 ? UndoList->At<TUndoSlot>(UndoTop) : nullptr; }

void DropNewestUndoSlot() {
    TUndoSlot* slot = NewestUndoSlot();
    if (!slot) return;
    // The entries go first, while the slot is still valid. The local pointer keeps the slot
    // reachable for DisposeRecord after the list lets go of it.
    FreeUndoSlotList(slot);
    UndoList->Delete(UndoTop);
    UndoTop = UndoList->Count() - 1;
    DisposeRecord(slot);
}

void ClearUndoStack() {
    while (UndoTop >= 0) DropNewestUndoSlot();
}

}  // namespace tarnvell
