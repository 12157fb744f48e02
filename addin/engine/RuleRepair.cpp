/*
 * Moves components out of rule conflicts into free space close by. FindShift collects the
 * neighbours, asks for free sites and picks the nearest target; ShiftOffBoard wraps it so that the
 * component does not block itself, and PlaceAt carries out the move. RepairDRCErrors works from
 * listed errors, with undo and a re-check for each move, while ResolveByMoving works from
 * ConflictList. Both use the shared WindowList as scratch space, so its earlier content is lost.
 */
#include "addin/engine/RuleRepair.h"

#include "addin/engine/EngineHooks.h"
#include "addin/engine/RuleCheck.h"
#include "addin/engine/WindowMoves.h"
#include "addin/model/CompIndex.h"
#include "addin/model/CongestionGrid.h"
#include "addin/model/Legality.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tarnvell {

namespace {

int32_t Wrap(int64_t v) { return static_cast<int32_t>(v); }

// x and y are the target position, not an offset, and mean something only when recorded is set.
struct TShift {
    bool fitting = false;   // a site on the component's side was seen
    bool recorded = false;  // a counted site gave a shift
    int32_t x = 0;
    int32_t y = 0;
};

// The least shift of the component (its Placed flag clear) into a free
// site of its neighbourhood, with margin a.
TShift FindShift(const TCompRec* c, int32_t a) {
    const TRectangle& r = c->Rect;
    // A Rect of 0 to 100 by 0 to 50 with margin 5 gives gx 110 and gy 60, so the window runs from
    // -110 to 210 and from -60 to 110.
    const int64_t gx = int64_t{r.x2} - r.x1 + 2 * int64_t{a};
    const int64_t gy = int64_t{r.y2} - r.y1 + 2 * int64_t{a};
    WindowList->Clear();
    CollectInWindow(TRectangle{Wrap(r.x1 - gx), Wrap(r.y1 - gy), Wrap(r.x2 + gx), Wrap(r.y2 + gy)});

    // Without a footprint the component is treated like one with holes and needs a site free on
    // both sides.
    const bool allSmd = c->Footprint && c->Footprint->AllSmd;
    const int32_t side = !allSmd ? SideBoth : PrefersBottom(c) ? SideBottom : SideTop;
    vcl::TList sites;
    FindFreeSites(sites, *WindowList, side, a);
    const TRectangle t = GrowRect(r, a);

    TShift shift;
    int64_t best = 1000000000;
    for (const TFreeSiteRec* site : Items<TFreeSiteRec>(sites)) {
        const TRectangle& s = site->Rect;
        if (!RectLargeEnough(s, t) || !RectsOverlap(s, t)) continue;
        const bool top = site->Side == SideTop || site->Side == SideBoth;
        const bool bottom = site->Side == SideBottom || site->Side == SideBoth;
        if ((top && !c->Bottom) || (bottom && c->Bottom)) shift.fitting = true;
        if (!shift.fitting) continue;
        // For t from 0 to 120, a site from -50 to 100 gives -20 and one from 30 to 200 gives 30.
        // Moving one edge inside is enough, because the size test has shown that the other then
        // fits.
        const int64_t dx = s.x2 < t.x2 ? int64_t{s.x2} - t.x2 : s.x1 > t.x1 ? int64_t{s.x1} - t.x1 : 0;
        const int64_t dy = s.y2 < t.y2 ? int64_t{s.y2} - t.y2 : s.y1 > t.y1 ? int64_t{s.y1} - t.y1 : 0;
        const int64_t d = std::llabs(dx) + std::llabs(dy);
        if (d < best) {
            best = d;
            shift.recorded = true;
            shift.x = Wrap(c->X + dx);
            shift.y = Wrap(c->Y + dy);
        }
    }
    ClearRecordList<TFreeSiteRec>(sites);
    WindowList->Clear();
    return shift;
}

// The shift with the component taken off the board meanwhile; its
// placement does not change.
TShift ShiftOffBoard(TCompRec* c, int32_t a) {
    // The old value is put back as it was, so a component that was not placed does not become
    // placed.
    const uint8_t placed = c->Placed;
    SetCompPlaced(c, 0);
    TShift shift = FindShift(c, a);
    SetCompPlaced(c, placed);
    return shift;
}

void PlaceAt(TCompRec* c, const TShift& shift, bool rebuildNets) {
    ChangeCompPlacement(
        c, [&](TCompRec* p) { PlaceComponent(p, shift.x, shift.y, p->Rotation, p->Bottom); }, rebuildNets);
}

}  // namespace

bool RepairDRCErrors(const vcl::TList* comps, vcl::TCanvas* canvas) {
    ViewClearHighlights();
    if (!comps || comps->Count() == 0) return false;
    WindowList->Clear();
    bool moved = false;
    // The copy keeps the walk steady.
    const std::vector<void*> list = comps->Items();  // a re-check may touch the caller's list
    for (void* item : list) {
        auto* c = static_cast<TCompRec*>(item);
        TDRCError* error = nullptr;
        if (!c || !c->Placed || !FindDRCError(c, error)) continue;
        SaveMovePlacement(c);
        // The clearance is read now because RecheckDRC below frees this error.
        const TShift shift = ShiftOffBoard(c, error->Clearance);
        if (!shift.fitting || !shift.recorded) continue;
        // Opened only once a target is known, so a component that stays leaves no empty undo step;
        // the old placement is saved before PlaceAt changes it.
        NewUndoSlot();
        SaveCompForUndo(c);
        ViewAnimateMove(c, TIntPoint{MoveStartX, MoveStartY}, TIntPoint{shift.x, shift.y}, 1, canvas);
        PlaceAt(c, shift, true);
        ViewDrawOnBothLayers(canvas, c);
        // This also removes errors shared with components later in the list. One whose only error
        // was with this component is then skipped.
        RecheckDRC(c, canvas);
        moved = true;
    }
    if (moved && LiveCongestion) {
        UpdateCongestionScore();
        ViewUpdateCongestionMap(canvas);
    }
    return moved;
}

bool ResolveByMoving(TCompRec* comp, vcl::TCanvas* canvas) {
    WindowList->Clear();
    std::vector<TCompRec*> targets{comp};
    const int n = ConflictList->Count();
    for (int i = 0; i < n; ++i)
        if (TCompRec* other = ConflictList->At<TConflictRec>(i)->Other) targets.push_back(other);
    for (TCompRec* t : targets) {
        if (t->Fixed) continue;
        const TIntPoint noted{t->X, t->Y};
        const TShift shift = ShiftOffBoard(t, GetCompClearance(t));
        if (!shift.fitting || !shift.recorded) continue;
        // Moving the component itself ends the search. The others are tried only when it is fixed
        // or has no site, and then each of them may move.
        if (t == comp) {
            PlaceAt(t, shift, false);
            break;
        }
        ViewAnimateMove(t, noted, TIntPoint{shift.x, shift.y}, 1, canvas);
        PlaceAt(t, shift, false);
        ViewDrawOnBothLayers(canvas, t);
    }
    // The old conflicts describe positions from before the moves and would be counted again. The
    // answer rests on this fresh collection, not on whether anything moved.
    ClearConflicts();
    CollectConflicts(comp);
    return ConflictList->Count() == 0;
}

}  // namespace tarnvell
