// The undo stack: one slot per user operation, each the placements of the
// components it changed, saved before their first change.
//
// Contract: an operation opens a slot (NewUndoSlot) and saves each component
// before it changes it; savers that may meet a component twice save it once
// (SaveCompOnceForUndo, or FindUndoPos / the PushMark), so the placement
// before the operation is the one restored. Undo restores the entries of
// NewestUndoSlot in save order and then drops it (DropNewestUndoSlot).
// UndoTop is always the number of slots minus one. The slots point into the
// board: ReleaseBoard empties the stack.
#pragma once

#include "addin/model/Records.h"

#include <cstdint>

namespace tarnvell {

class TRefPos {
public:
    TCompRec* Comp = nullptr;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Rotation = 0;
    uint8_t Bottom = 0;
    uint8_t Placed = 0;
    uint8_t Fixed = 0;

    void Init() {}
    void SetFromComp(TCompRec* comp);
};

class TUndoSlot {
public:
    vcl::TList Positions;  // TRefPos in save order

    void Init() {}
};

// Appends a slot with no positions; UndoTop + 1.
TUndoSlot* NewUndoSlot();
// Appends the component's placement to the newest slot; nothing without a
// slot.
void SaveCompForUndo(TCompRec* comp);
// Saves it unless the newest slot holds it already.
void SaveCompOnceForUndo(TCompRec* comp);
// The first entry of the newest slot for the component, none otherwise.
TRefPos* FindUndoPos(const TCompRec* comp);
// Frees the slot's entries and empties its list.
void FreeUndoSlotList(TUndoSlot* slot);
// The newest slot, none when the stack is empty.
TUndoSlot* NewestUndoSlot();
// Frees the newest slot and takes it off the stack; nothing when empty.
void DropNewestUndoSlot();
// Drops every slot.
void ClearUndoStack();

}  // namespace tarnvell
