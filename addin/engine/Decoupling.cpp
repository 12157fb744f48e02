/*
 * Finds a place for a decoupling capacitor beside or under a large component, for a single
 * interactive move and for the automatic phase. Both go through FindDecapSite, which reads the
 * capacitor from CurrentComp, picks and marks a target, computes the site in the target's
 * unrotated frame and turns it onto the board. The target is handed on in DecapTarget: CommitDecap
 * counts the capacitor for an interactive move, while PlaceCapacitor does its own counting and
 * takes the count back when it refuses the site. Marks are set here but not cleared, so they must
 * be clear before a phase starts.
 */
#include "addin/engine/Decoupling.h"

#include "addin/engine/BoardOutline.h"
#include "addin/framework/ProgressGauge.h"
#include "addin/engine/EngineHooks.h"
#include "addin/engine/LivePlacement.h"
#include "addin/engine/MoveState.h"
#include "addin/engine/PlaceOptions.h"
#include "addin/framework/HostRequests.h"
#include "addin/model/CongestionGrid.h"
#include "addin/model/Legality.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/WinApi.h"

#include <algorithm>
#include <cstdlib>

namespace tarnvell {

TCompRec* DecapTarget = nullptr;

namespace {

// Either way the same tests run in the same CompList order, so the setting changes the work done
// and not the target chosen.
bool indexed = true;

// Sums are made in 64 bits and narrowed only here, so a sum beyond 32 bits wraps instead of
// overflowing in the middle of the arithmetic.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(v); }

// ClassIndex alone is not enough, since it can also index another list; the flag says that it
// means DecouplingList. Null stands for no group, also when the capacitor or the list is null.
TCompClassRec* GroupOfCapacitor(const TCompRec* cap) {
    if (!cap || !cap->DecouplingMember || !DecouplingList) return nullptr;
    if (cap->ClassIndex < 0 || cap->ClassIndex >= DecouplingList->Count()) return nullptr;
    return DecouplingList->At<TCompClassRec>(cap->ClassIndex);
}

// What cannot change while capacitors are placed: the footprint and the pins.
bool CouldBeTarget(const TCompRec* c, const std::string& net) {
    return c->Footprint && c->Footprint->SizeClass == 1 && c->Footprint->PadCount > 7 && CountPinsOnNet(c, net) > 0;
}

// These three change during a phase, so they are tested at each request and kept apart from what
// TDecapTargets stores.
bool FreeForCapacitor(const TCompRec* c) { return c->Placed && c->DecapCount == 0 && c->Mark == 0; }

TCompRec* FirstTargetInList(const std::string& net) {
    for (TCompRec* c : Items<TCompRec>(CompList))
        if (FreeForCapacitor(c) && CouldBeTarget(c, net)) return c;
    return nullptr;
}

struct Site {
    int32_t x = 0;
    int32_t y = 0;
    int32_t rotation = 0;
    uint8_t bottom = 0;
};

// The rectangle comes in by value, so the footprint's own frame stays as it is.
TRectangle Turned(TRectangle r, int64_t angle) {
    RotateRect(r, NormalizeAngle(angle));
    return r;
}

int32_t NaturalOrientation(const TCompRec* c) { return c->Footprint ? c->Footprint->NaturalOrientation : 0; }

TRectangle Frame(const TCompRec* c) { return c->Footprint ? c->Footprint->Frame : ZeroRect; }

// The placement the group's site asks for, before the half-turn test.
Site SiteOf(int32_t site, const TCompRec* cap, const TCompRec* target, const std::string& net) {
    // Both frames are first turned back by their natural orientation, so that the offsets below
    // are worked out for an upright target; the target's real angle comes in only at the end.
    const int32_t natC = NaturalOrientation(cap);
    const int32_t natT = NaturalOrientation(target);
    const TRectangle t = Turned(Frame(target), 360 - int64_t{natT});
    const int64_t middleX = (int64_t{t.x1} + t.x2) / 2;
    const int64_t cl = DragClearance;
    Site s;
    int64_t base = 90;
    int64_t ox = 0;
    int64_t oy = 0;
    switch (site) {
        case 0:
        case 1: {
            const TRectangle c = Turned(Frame(cap), 90 - int64_t{natC});
            // Centres the capacitor on the target's width, whatever its own origin. With middleX
            // 100 and a frame from -50 to 150, ox is 100 - 100 + 50 = 50, and the capacitor spans
            // 0 to 200.
            ox = middleX - (int64_t{c.x2} - c.x1) / 2 - c.x1;
            // For site 0 the capacitor's y1 edge lands at the clearance from the target's y2 edge:
            // with t.y2 400, clearance 10 and c.y1 -60, oy is 470 and the edge lies at 410.
            oy = site == 0 ? int64_t{t.y2} + cl - c.y1 : int64_t{t.y1} - cl + c.y1;
            break;
        }
        case 2: {
            const TRectangle c = Turned(Frame(cap), -int64_t{natC});
            ox = middleX;
            oy = (int64_t{t.y1} + t.y2) / 2 - (int64_t{c.y2} - c.y1) / 2 - c.y1;
            s.bottom = target->Bottom ? 0 : 1;
            base = 180;
            break;
        }
        default:
            // Pins count from 1, so the count itself names the last one. CouldBeTarget has made
            // sure that there is at least one.
            NthPinOnNet(target, net, s.x, s.y, CountPinsOnNet(target, net));
            s.bottom = target->Bottom ? 0 : 1;
            base = 180;
            break;
    }
    const int32_t angle = NormalizeAngle(int64_t{natT} + target->Rotation);
    // Site 3 already holds the pin's board position; turning it about the target again would move
    // it off the pin.
    if (site != 3) {
        const TIntPoint p = TransformPoint(target->X, target->Y, Wrap(ox), Wrap(oy), false, angle);
        s.x = p.x;
        s.y = p.y;
    }
    // The capacitor's natural orientation is taken out and the target's put in. With base 90, natC
    // 0, natT 90 and a target at 270 the sum is 450, which is 90 after a full turn.
    s.rotation = NormalizeAngle(base - natC + natT + target->Rotation);
    return s;
}

// The distance is measured along the axes from the capacitor's first pin on the net: from (100,
// 50) to (130, 10) it is 30 + 40 = 70. The capacitor must already stand at the site, since its pin
// is read where it is.
int64_t PowerPinGap(const TCompRec* cap, const TCompRec* target, const std::string& net) {
    int32_t px = 0, py = 0, qx = 0, qy = 0;
    NthPinOnNet(cap, net, px, py, 1);
    NearestPinOnNet(target, net, px, py, qx, qy);
    return std::llabs(int64_t{qx} - px) + std::llabs(int64_t{qy} - py);
}

// The capacitor at the site, then half-turned when its power pin comes
// nearer to the target's nearest one.
void PlaceAtSite(TCompRec* cap, const TCompRec* target, const std::string& net, const Site& s, int32_t& x, int32_t& y) {
    PlaceComponent(cap, s.x, s.y, s.rotation, s.bottom);
    x = s.x;
    y = s.y;
    const int64_t d1 = PowerPinGap(cap, target, net);
    Rotate180InPlace(cap);
    const int64_t d2 = PowerPinGap(cap, target, net);
    // A tie keeps the first rotation. When the turn wins, PendingRotation and the position are
    // read back from the component, so that they agree with how it now stands.
    if (d2 < d1) {
        PendingRotation = cap->Rotation;
        x = cap->X;
        y = cap->Y;
    } else {
        Rotate180InPlace(cap);
    }
}

// The move's bookkeeping that the interactive search does in place of its
// start: the drop undoes, puts back and re-checks what this sets up.
void StartDecapMove(TCompRec* cap) {
    ClearConflicts();
    ClearAllPushMarks();
    win::POINT cursor;
    if (win::GetCursorPos(&cursor)) SavedCursorPos = TIntPoint{cursor.x, cursor.y};
    // The slot must be open before the component is saved into it, and the save comes before the
    // capacitor is lifted or placed, so that undo gets the placement from before the move.
    NewUndoSlot();
    SaveCompForUndo(cap);
    LiftComponent(cap);
}

void ShowProgress(TDecapPhase& phase, const TCompRec* cap) {
    if (phase.Gauge) {
        // At least 1, so that an empty board does not divide by zero. The product is 64-bit and
        // the result is capped: 3 placed of 40 shows 7.
        const int64_t total = std::max(CompCount, 1);
        phase.Gauge->Percent = static_cast<int32_t>(std::min<int64_t>(100, int64_t{phase.PlacedCount} * 100 / total));
        phase.Gauge->Update();
    }
    SetStatusBox(4, "Placing : " + cap->Designator);
}

// The conflicts left at the site are among the errors the options allow; a
// keep-out needs "Keepout" whatever else is allowed.
bool ConflictsAllowed() {
    bool keepOut = false, collision = false, clearance = false;
    for (TConflictRec* r : Items<TConflictRec>(ConflictList)) {
        keepOut |= r->Kind == ConflictKeepOut;
        collision |= r->Kind == ConflictOverlap;
        clearance |= r->Kind == ConflictClearance;
    }
    const TAutoPlaceOptions& o = AutoPlaceOptions;
    if (keepOut && !o.AllowKeepoutErrors) return false;
    // A collision decides before a clearance conflict does, so allowing clearance errors alone
    // does not let an overlap through. Allowing collisions covers both.
    if (collision) return o.AllowCollisionErrors;
    if (clearance) return o.AllowClearanceErrors || o.AllowCollisionErrors;
    return true;
}

void PumpMessages(TDecapPhase& phase) {
    if (phase.Application) phase.Application->ProcessMessages();
}

// The rectangle lies inside the board rectangle and the outline.
bool OnTheBoard(const TCompRec* c, const TBoardOutline& outline) {
    return RectInside(c->Rect, BoardRect) && outline.Holds(c->Rect);
}

// One capacitor of the phase: at its site, refused there, or left as it was
// when no target is left.
void PlaceCapacitor(TDecapPhase& phase, TCompRec* cap, TDecapTargets* targets, const TBoardOutline& outline) {
    // The capacitor must be CurrentComp as well, because FindDecapSite takes it from there and not
    // from an argument.
    ViewEraseComponent(cap, phase.Canvas);
    int32_t x = 0, y = 0;
    if (FindDecapSite(phase.Canvas, x, y, false, targets)) {
        TCompRec* target = DecapTarget;
        ChangeCompPlacement(
            cap, [](TCompRec* c) { c->Placed = 1; }, false);
        // Raised before the conflicts are looked at, so the refusal below has to lower it again.
        ++target->DecapCount;
        bool allowed = true;
        if (CollectConflicts(cap)) {
            const bool resolved = RuleResolveByMoving(cap, phase.Canvas);
            // Resolving may have moved the capacitor, so the position is read again for the
            // animation and the final placement.
            x = cap->X;
            y = cap->Y;
            allowed = resolved || ConflictsAllowed();
            ClearConflicts();
        }
        // A capacitor off the board breaks more than any allowed error.
        if (!allowed || !OnTheBoard(cap, outline)) {
            ChangeCompPlacement(
                cap,
                [](TCompRec* c) {
                    PlaceComponent(c, MoveStartX, MoveStartY, MoveStartRotation, MoveStartSide);
                    c->Placed = 0;
                },
                false);
            // Only the count goes back. The mark set by FindDecapSite stays, so the next capacitor
            // tries another target instead of being refused at the same one.
            --target->DecapCount;
            return;
        }
        target->Mark = 1;
        ++phase.PlacedCount;
        // Kept before the animation handles the component, so that the last PlaceComponent gives
        // exactly the placement that was checked.
        const int32_t rotation = cap->Rotation;
        const uint8_t bottom = cap->Bottom;
        ChangeCompPlacement(
            cap,
            [&](TCompRec* c) {
                ViewAnimateMove(c, TIntPoint{MoveStartX, MoveStartY}, TIntPoint{x, y}, 4, phase.Canvas);
                PlaceComponent(c, x, y, rotation, bottom);
            },
            false);
        ViewDrawOnBothLayers(phase.Canvas, cap);
    }
    ShowProgress(phase, cap);
}

}  // namespace

TCompRec* TDecapTargets::First(const std::string& powerNet) {
    // The list is built on the first request for a net and kept even when it is empty, so a net
    // without candidates does not walk CompList again.
    auto [it, added] = byNet_.try_emplace(powerNet);
    if (added)
        for (TCompRec* c : Items<TCompRec>(CompList))
            if (CouldBeTarget(c, powerNet)) it->second.push_back(c);
    for (TCompRec* c : it->second)
        if (FreeForCapacitor(c)) return c;
    return nullptr;
}

bool FindDecapSite(vcl::TCanvas* canvas, int32_t& x, int32_t& y, bool interactive, TDecapTargets* targets) {
    TCompRec* cap = CurrentComp;
    const TCompClassRec* group = GroupOfCapacitor(cap);
    if (!group || group->Direction < 0 || group->Direction > 3) return false;
    const std::string& net = group->PowerNet;
    TCompRec* target = targets ? targets->First(net) : FirstTargetInList(net);
    if (!target) return false;
    DecapTarget = target;
    // Must be set before SiteOf, which reads it as the gap between the two frames; the larger
    // clearance satisfies both components.
    DragClearance = std::max(GetCompClearance(cap), GetCompClearance(target));
    target->Mark = 1;
    if (interactive) {
        const TRectangle& r = target->Rect;
        // The view shows the target with a third of its size on each side: an extent of 0 to 300
        // becomes -100 to 400.
        const int64_t gx = (int64_t{r.x2} - r.x1) / 3, gy = (int64_t{r.y2} - r.y1) / 3;
        ViewRect = TRectangle{Wrap(r.x1 - gx), Wrap(r.y1 - gy), Wrap(r.x2 + gx), Wrap(r.y2 + gy)};
    }
    const Site site = SiteOf(group->Direction, cap, target, net);
    PendingRotation = site.rotation;
    PendingSide = site.bottom;
    GrabOffset = TIntPoint{0, 0};
    if (interactive) StartDecapMove(cap);

    ViewEraseComponent(cap, canvas);
    LastGoodPlacement.Rect = cap->Rect;
    // The placement is recorded before PlaceAtSite changes it; afterwards the old position could
    // no longer be read from the component.
    CopyPlacement(cap, LastGoodPlacement);
    SaveMovePlacement(cap);
    if (interactive)
        PlaceAtSite(cap, target, net, site, x, y);
    else
        ChangeCompPlacement(
            cap, [&](TCompRec* c) { PlaceAtSite(c, target, net, site, x, y); }, false);
    return true;
}

void CommitDecap() {
    // With no target there is nothing to count, and since the target is cleared below, a second
    // call does not count the capacitor twice.
    if (!DecapTarget) return;
    ++DecapTarget->DecapCount;
    DecapTarget->Mark = 1;
    DecapTarget = nullptr;
}

void PlaceDecouplingCapacitors(TDecapPhase& phase) {
    // The index lives for one phase only, so footprints or nets edited between phases cannot leave
    // stale lists.
    TDecapTargets index;
    TDecapTargets* targets = indexed ? &index : nullptr;
    const TBoardOutline outline = TBoardOutline::FromKeepOuts();
    for (int g = 0; DecouplingList && g < DecouplingList->Count() && !CancelRequested; ++g) {
        const TCompClassRec* group = DecouplingList->At<TCompClassRec>(g);
        for (int m = 0; m < group->Members.Count(); ++m) {
            CurrentComp = FindComponent(group->Members.Strings(m));
            PumpMessages(phase);
            // Handling messages can raise the flag, so it is tested again before the capacitor is
            // touched. The outer loop's condition then ends the phase, and DecapTarget is still
            // cleared.
            if (CancelRequested) break;
            // A name that finds no component is null here and passed over. A member listed twice
            // is passed over the second time if it was placed the first time.
            TCompRec* cap = CurrentComp;
            // A member listed in a class too belongs to that class, and its
            // index names the class. The engine never moves a fixed part.
            if (!cap || !cap->DecouplingMember || cap->ClassIndex != g || cap->Placed || cap->Fixed) continue;
            PlaceCapacitor(phase, cap, targets, outline);
        }
    }
    DecapTarget = nullptr;
}

// The phase reads the setting once at its start, so a change takes effect with the next phase.
void SetDecapTargetIndex(bool on) { indexed = on; }

bool DecapTargetIndex() { return indexed; }

}  // namespace tarnvell
