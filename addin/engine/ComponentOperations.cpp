/*
 * Locks, swaps and restores components and builds the status line, finding the component to work
 * on through the model's current designator. A swap spans two calls: SwapFirst notes a name and
 * switches the mode flags, and SwapSecond looks both components up again and exchanges their
 * placements. Swap and undo both drop the old rule errors first, move through ChangeCompPlacement,
 * and only then recheck the rules and update the congestion score.
 */
#include "addin/engine/ComponentOperations.h"

#include "addin/engine/EngineHooks.h"
#include "addin/framework/TextUtils.h"
#include "addin/model/CongestionGrid.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"

namespace tarnvell {

void ToggleLock(vcl::TCanvas* canvas) {
    TCompRec* comp = FindComponent(CurrentDesignator);
    if (!comp) return;
    // Erased before the flag flips, so that the erasing still sees the state in which the
    // component was drawn.
    ViewEraseComponent(comp, canvas);
    comp->Fixed = comp->Fixed ? 0 : 1;
    ViewDrawOnBothLayers(canvas, comp);
}

bool SwapFirst() {
    if (CurrentDesignator.empty()) return false;
    // The name is noted before the checks, so a refused pick still replaces SwapFirstName, while
    // the mode flags change only on success.
    SwapFirstName = CurrentDesignator;
    TCompRec* comp = FindComponent(SwapFirstName);
    if (!comp || comp->Fixed || !comp->Placed) return false;
    ViewAddHighlight(comp);
    SwapSecondMode = 1;
    SwapFirstMode = 0;
    return true;
}

bool SwapSecond(vcl::TCanvas* canvas) {
    // Reset ahead of the checks, so that a refusal below leaves no half-finished swap behind.
    SwapFirstMode = 1;
    SwapSecondMode = 0;
    ViewClearHighlights();
    TCompRec* first = FindComponent(SwapFirstName);
    TCompRec* second = CurrentDesignator.empty() ? nullptr : FindComponent(CurrentDesignator);
    if (!first || !second || first == second || second->Fixed || !second->Placed) return false;

    NewUndoSlot();
    SaveCompForUndo(first);
    SaveCompForUndo(second);
    // The first move overwrites the first component's placement, so it is noted here for the
    // second move.
    TPlacementHead noted;
    CopyPlacement(first, noted);
    RuleDropErrorsOf(first);
    RuleDropErrorsOf(second);
    ChangeCompPlacement(first, [&](TCompRec* c) {
        ViewEraseComponentArea(c, canvas);
        PlaceComponent(c, second->X, second->Y, second->Rotation, second->Bottom);
    });
    ChangeCompPlacement(second, [&](TCompRec* c) {
        ViewEraseComponentArea(c, canvas);
        PlaceComponent(c, noted.X, noted.Y, noted.Rotation, noted.Bottom);
    });
    if (ShowDrcErrors) {
        RuleRecheck(first, canvas);
        RuleRecheck(second, canvas);
    }
    ViewDrawOnBothLayers(canvas, first);
    ViewDrawOnBothLayers(canvas, second);
    if (LiveCongestion) {
        UpdateCongestionScore();
        ViewUpdateCongestionMap(canvas);
    }
    return true;
}

void UndoLast(vcl::TCanvas* canvas) {
    TUndoSlot* slot = NewestUndoSlot();
    if (!slot) return;
    // Every component of the slot is erased at its present place before the first is restored, so
    // that no erasing cuts into one already redrawn.
    for (TRefPos* pos : Items<TRefPos>(slot->Positions)) {
        RuleQueueRecheck(pos->Comp);
        RuleDropErrorsOf(pos->Comp);
        ViewEraseComponentArea(pos->Comp, canvas);
    }
    for (TRefPos* pos : Items<TRefPos>(slot->Positions)) {
        ChangeCompPlacement(pos->Comp, [&](TCompRec* c) {
            PlaceComponent(c, pos->X, pos->Y, pos->Rotation, pos->Bottom);
            // The saved flags are written after PlaceComponent, so that they are what remains.
            c->Placed = pos->Placed;
            c->Fixed = pos->Fixed;
        });
        ViewDrawOnBothLayers(canvas, pos->Comp);
    }
    if (slot->Positions.Count() > 1) ViewPaintBoard(canvas);
    DropNewestUndoSlot();
    if (LiveCongestion) {
        UpdateCongestionScore();
        ViewUpdateCongestionMap(canvas);
    }
    RuleRecheck(nullptr, canvas);
}

std::string ComponentStatusText() {
    const TCompRec* comp = CurrentComp;
    if (!comp) return {};
    // U1 with footprint SO8, rotation 90, on the top side, reads "Ref: U1 (SO8) 90 Top ".
    const std::string footprint = comp->Footprint ? comp->Footprint->Name : comp->FootprintName;
    std::string text = "Ref: " + CurrentDesignator + " (" + footprint + ") " + std::to_string(comp->Rotation) + " ";
    text += comp->Bottom ? " Bottom " : "Top ";
    if (comp->Fixed) text += " (Fixed)";
    return ShortText(text);
}

}  // namespace tarnvell
