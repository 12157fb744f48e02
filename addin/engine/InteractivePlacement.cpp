#include "addin/engine/InteractivePlacement.h"

#include "addin/engine/ComponentOperations.h"
#include "addin/engine/EngineHooks.h"
#include "addin/engine/LivePlacement.h"
#include "addin/engine/MoveState.h"
#include "addin/engine/PlacementDialogs.h"
#include "addin/model/CongestionGrid.h"
#include "addin/model/Legality.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"
#include "platform/winapi/WinApi.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace tarnvell {

namespace {

// The pull arrow is computed again only after the mouse went this far.
constexpr int32_t PullRecomputeDistance = 8;

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

TIntPoint CursorPos() {
    win::POINT p{};
    win::GetCursorPos(&p);
    return TIntPoint{p.x, p.y};
}

void PutCursor(TIntPoint p) { win::SetCursorPos(p.x, p.y); }

bool Inside(const TRectangle& r, const TRectangle& outer) {
    return r.x1 >= outer.x1 && r.y1 >= outer.y1 && r.x2 <= outer.x2 && r.y2 <= outer.y2;
}

void PlaceAt(TCompRec* c, const TPlacementHead& p) { PlaceComponent(c, p.X, p.Y, p.Rotation, p.Bottom != 0); }

void PlaceAtMoveStart(TCompRec* c) { PlaceComponent(c, MoveStartX, MoveStartY, MoveStartRotation, MoveStartSide != 0); }

bool SamePlacement(const TCompRec* c, const TRefPos* p) {
    return c->X == p->X && c->Y == p->Y && c->Rotation == p->Rotation && c->Bottom == p->Bottom;
}

// As CollectConflicts judges a pair: closer than the larger clearance.
bool InConflict(const TCompRec* a, const TCompRec* b) {
    const int64_t g = std::max(GetCompClearance(a), GetCompClearance(b));
    return CompsOverlap(a, b, Clamp32(g - 1));
}

void SaveShoved(TCompRec* m) {
    if (m->PushMark) return;
    SaveCompForUndo(m);
    m->PushMark = 1;
}

// Shoves m clear of the moved component by the conflict's DX, else by its
// DY, each within NudgeStep of m's place at the start of the move unless
// UnlimitedPush. m stays where it was when neither will do.
bool ShoveAside(TCompRec* m, const TConflictRec* k, const TCompRec* moved) {
    const TRefPos* saved = UnlimitedPush ? nullptr : FindUndoPos(m);
    const int32_t x0 = m->X, y0 = m->Y;
    auto within = [&](int64_t total) { return !saved || std::llabs(total) <= NudgeStep; };
    PlaceComponent(m, Clamp32(int64_t{x0} + k->DX), y0, m->Rotation, m->Bottom != 0);
    if (within(saved ? int64_t{x0} - saved->X + k->DX : 0) && IsPlacementLegal(m, moved)) return true;
    PlaceComponent(m, x0, Clamp32(int64_t{y0} + k->DY), m->Rotation, m->Bottom != 0);
    if (within(saved ? int64_t{y0} - saved->Y + k->DY : 0) && IsPlacementLegal(m, moved)) return true;
    PlaceComponent(m, x0, y0, m->Rotation, m->Bottom != 0);
    return false;
}

// One slide step with the component already at its new place: the
// components in its way are shoved aside, or the step is refused.
bool SlideStep(TCompRec* c) {
    if (!Inside(c->Rect, BoardRect)) return false;
    CollectConflicts(c);
    for (TConflictRec* k : Items<TConflictRec>(ConflictList)) {
        TCompRec* m = k->Other;
        if (k->Kind == ConflictKeepOut || !m || m->Fixed) return false;
        SaveShoved(m);
        if (!ShoveAside(m, k, c)) return false;
    }
    return true;
}

// After an accepted slide step: every shoved component that the moved one
// no longer meets goes home when it may, and leaves the undo slot.
void ReturnShovedHome(TCompRec* c, vcl::TCanvas* canvas) {
    TUndoSlot* slot = NewestUndoSlot();
    if (!slot) return;
    bool dropped = false;
    for (int32_t i = 1; i < slot->Positions.Count(); ++i) {
        TRefPos* home = slot->Positions.At<TRefPos>(i);
        TCompRec* m = home->Comp;
        if (!m || m == c || InConflict(c, m)) continue;
        const TPlacementHead shoved = static_cast<const TPlacementHead&>(*m);
        PlaceComponent(m, home->X, home->Y, home->Rotation, home->Bottom != 0);
        if (!IsPlacementLegal(m, nullptr)) {
            PlaceAt(m, shoved);
            continue;
        }
        PlaceAt(m, shoved);
        ViewEraseComponent(m, canvas);
        PlaceComponent(m, home->X, home->Y, home->Rotation, home->Bottom != 0);
        ViewDrawOnBothLayers(canvas, m);
        m->PushMark = 0;
        DisposeRecord(home);
        slot->Positions.Put(i, nullptr);
        dropped = true;
    }
    if (dropped) slot->Positions.Pack();
}

// The pull of the component's connections to the placed components at the
// other ends, as the mean offset over the pins that have any.
void ComputePull(TCompRec* c) {
    DragDistance = 0;
    int64_t fx = 0, fy = 0;
    int32_t pins = 0;
    std::vector<TNetRec*> rebuilt;
    for (TPinRec* pin = c->FirstPin; pin; pin = pin->Next) {
        TNetRec* net = pin->Net;
        if (!net || !net->InRatsnest || net->PlaneNet) continue;
        if (std::find(rebuilt.begin(), rebuilt.end(), net) == rebuilt.end()) {
            ResetNetTree(net);
            BuildNetTree(net);
            rebuilt.push_back(net);
        }
        const TNetNodeRec* node = FindNodeOfPin(net, pin);
        if (!node) continue;
        bool pulled = false;
        auto add = [&](const TNetNodeRec* other) {
            fx += int64_t{other->Pin->X} - pin->X;
            fy += int64_t{other->Pin->Y} - pin->Y;
            pulled = true;
        };
        if (IsPlacedOtherEnd(c, node->Parent)) add(node->Parent);
        if (IsPlacedOtherEnd(c, node->FirstChild)) {
            add(node->FirstChild);
            for (const TNetNodeRec* s = node->FirstChild->NextSibling; IsPlacedOtherEnd(c, s); s = s->NextSibling) add(s);
        }
        if (pulled) ++pins;
    }
    if (pins > 0) {
        fx /= pins;
        fy /= pins;
    }
    DragForceX = Clamp32(fx);
    DragForceY = Clamp32(fy);
}

// The conflicting components of the step (or drop) drawn again at their
// new places.
void RedrawConflicting(vcl::TCanvas* canvas) {
    for (TConflictRec* k : Items<TConflictRec>(ConflictList)) {
        TCompRec* m = k->Other;
        if (!m || m->Fixed) continue;
        const TPlacementHead now = static_cast<const TPlacementHead&>(*m);
        PlaceAt(m, *k);
        ViewEraseComponent(m, canvas);
        PlaceAt(m, now);
        ViewDrawOnBothLayers(canvas, m);
    }
    ClearConflicts();
}

// Pushes each component under the dropped one half a grid beyond its
// displacement in x or in y, whichever is legal (x on a tie of |dx| <= |dy|).
// False at the first that cannot go clear.
bool PushAsideAtDrop(TCompRec* c, vcl::TCanvas* canvas) {
    const int32_t grid = PlacementGridStep();
    for (TConflictRec* k : Items<TConflictRec>(ConflictList)) {
        TCompRec* m = k->Other;
        if (k->Kind == ConflictKeepOut || !m || m->Fixed) return false;
        ViewEraseComponent(m, canvas);
        const int32_t x0 = m->X, y0 = m->Y;
        auto beyond = [&](int32_t a, int32_t d) {
            const int32_t h = d < 0 ? -(grid / 2) : grid / 2;
            return SnapToGrid(Clamp32(int64_t{a} + d + h), grid);
        };
        const int32_t xTo = beyond(x0, k->DX), yTo = beyond(y0, k->DY);
        PlaceComponent(m, xTo, y0, m->Rotation, m->Bottom != 0);
        const bool xFree = IsPlacementLegal(m, c);
        PlaceComponent(m, x0, yTo, m->Rotation, m->Bottom != 0);
        const bool yFree = IsPlacementLegal(m, c);
        PlaceComponent(m, x0, y0, m->Rotation, m->Bottom != 0);
        if (!xFree && !yFree) return false;
        SaveShoved(m);
        if (xFree && (!yFree || std::abs(int64_t{k->DX}) <= std::abs(int64_t{k->DY})))
            PlaceComponent(m, xTo, y0, m->Rotation, m->Bottom != 0);
        else
            PlaceComponent(m, x0, yTo, m->Rotation, m->Bottom != 0);
    }
    return true;
}

// "Splash" keeps the pushed components, "Place" lays the component over
// them, "Cancel" keeps it on the cursor. Without the dialog its default.
vcl::TModalResult AskPushChoice(bool allClear) {
    if (!BtnBottomDlg) return allClear ? vcl::mrOk : TBtnBottomDlg::PlaceResult;
    BtnBottomDlg->ShowPushResult(allClear);
    return BtnBottomDlg->ShowModal();
}

// Lays the moved component at its final place and puts it back into the
// live grid; the nets of every component the move changed are rebuilt.
// Shoved components did not leave the grid during the move, so when any
// moved the grid is built afresh and its changed cells marked for redraw.
void LayDown(TCompRec* c) {
    std::vector<TCompRec*> shoved;
    if (TUndoSlot* slot = NewestUndoSlot())
        for (TRefPos* p : Items<TRefPos>(slot->Positions))
            if (p->Comp && p->Comp != c && !SamePlacement(p->Comp, p) &&
                std::find(shoved.begin(), shoved.end(), p->Comp) == shoved.end())
                shoved.push_back(p->Comp);
    if (shoved.empty() || !LiveCongestion || !CongCellList) {
        ReturnLiftedComponent(c, SetOnBoard, true);
        for (TCompRec* m : shoved) {
            SetOnBoard(m);
            RebuildCompNets(m);
        }
        return;
    }
    SetOnBoard(c);
    RebuildCompNets(c);
    for (TCompRec* m : shoved) {
        SetOnBoard(m);
        RebuildCompNets(m);
    }
    std::vector<int32_t> before;
    for (TCongCell* cell : Items<TCongCell>(CongCellList)) before.push_back(cell->Value);
    BuildCongestionGrid();
    FillCongestionGrid();
    size_t i = 0;
    for (TCongCell* cell : Items<TCongCell>(CongCellList)) {
        if (i >= before.size() || before[i] != cell->Value) {
            cell->Dirty = 1;
            cell->Value = -1;
        }
        ++i;
    }
}

}  // namespace

bool IsPlacedOtherEnd(const TCompRec* comp, const TNetNodeRec* node) {
    return node && node->Pin && node->Pin->Owner && node->Pin->Owner != comp && node->Pin->Owner->Placed;
}

bool PickComponent(vcl::TCanvas* canvas) {
    TCompRec* chosen = nullptr;
    if (PickListOpen) {
        ViewClosePickList(canvas);
        PickListOpen = 0;
        if (PickListIndex < 0 || !HitList || PickListIndex >= HitList->Count()) return false;
        chosen = HitList->At<TCompRec>(PickListIndex);
        if (PlaceMode) {
            // The move starts where the list was opened, not on its row.
            PutCursor(CursorScreenPos);
            ViewReturnToPickListCorner();
        }
    } else {
        ViewClearHighlights();
        if (!ComponentsAt(MousePos.x, MousePos.y)) return false;
        if (HitList->Count() > 1) {
            ViewOpenPickList(canvas);
            PickListOpen = 1;
            return false;
        }
        chosen = HitList->At<TCompRec>(0);
    }
    CurrentDesignator = chosen ? chosen->Designator : std::string();
    return !CurrentDesignator.empty();
}

int32_t BeginMove(vcl::TCanvas* canvas) {
    TCompRec* c = CurrentComp;
    if (!c) return MoveNoComponent;
    if (c->Fixed) return MoveFixed;
    if (SlideMode && !IsPlacementLegal(c, nullptr)) return MoveRefused;
    DragClearance = GetCompClearance(c);
    if (!c->Placed && (SlideMode || UnlimitedPush)) return MoveRefused;
    ViewClearHighlights();
    ClearConflicts();
    ClearAllPushMarks();
    ComponentPicked = 1;
    SavedCursorPos = CursorPos();
    NewUndoSlot();
    SaveCompForUndo(c);
    if (LiveCongestion) LiftComponent(c);
    ViewEraseComponentArea(c, canvas);
    LastGoodPlacement = static_cast<const TPlacementHead&>(*c);
    if (ShowRatsnest) ViewDrawRatsnest(canvas, c, ColorConnect);
    SaveMovePlacement(c);
    GrabOffset = PanelPlaceMode ? TIntPoint{0, 0} : TIntPoint{MousePos.x - c->X, MousePos.y - c->Y};
    if (!SlideMode && !c->Placed) {
        PendingRotation = GetCompDirectionAngle(c);
        PendingSide = PrefersBottom(c) ? 1 : 0;
    } else {
        PendingRotation = c->Rotation;
        PendingSide = c->Bottom;
    }
    DragForceX = DragForceY = 0;
    DragDistance = 0;
    ViewEraseDragged(c, canvas);  // exclusive-or: this draws it
    PaintedSinceMove = 0;
    return MoveStarted;
}

bool DragMove(vcl::TCanvas* canvas) {
    TCompRec* c = CurrentComp;
    if (!c || !ComponentPicked) return false;
    DragDistance = Clamp32(int64_t{DragDistance} + std::llabs(MouseDelta.x) + std::llabs(MouseDelta.y));
    ViewEraseDragged(c, canvas);
    // The grab offset turns and mirrors with the component, so the cursor
    // keeps hold of the same point of it; a refused step keeps the old
    // offset with the old placement, or the next step would turn it twice.
    const TIntPoint grab = GrabOffset;
    if (PendingRotation != c->Rotation)
        GrabOffset = TransformPoint(0, 0, GrabOffset.x, GrabOffset.y, false,
                                    NormalizeAngle(int64_t{PendingRotation} - c->Rotation));
    if (PendingSide != c->Bottom) GrabOffset.x = -GrabOffset.x;
    const int32_t grid = PlacementGridStep();
    PlaceComponent(c, SnapToGrid(Clamp32(int64_t{MousePos.x} - GrabOffset.x), grid),
                   SnapToGrid(Clamp32(int64_t{MousePos.y} - GrabOffset.y), grid), PendingRotation, PendingSide != 0);
    bool accepted = true;
    if (SlideMode) {
        accepted = SlideStep(c);
        if (!accepted) {
            // Components shoved earlier in this step keep their new places
            // and are shown there.
            PlaceAt(c, LastGoodPlacement);
            GrabOffset = grab;
            PutCursor(SavedCursorPos);
            RedrawConflicting(canvas);
        } else {
            LastGoodPlacement = static_cast<const TPlacementHead&>(*c);
            SavedCursorPos = CursorPos();
            ReturnShovedHome(c, canvas);
        }
    } else {
        LastGoodPlacement = static_cast<const TPlacementHead&>(*c);
    }
    if (accepted) {
        if (DragDistance > PullRecomputeDistance) ComputePull(c);
        RedrawConflicting(canvas);
    }
    ViewEraseDragged(c, canvas);
    return accepted;
}

bool DropMove(vcl::TCanvas* canvas) {
    TCompRec* c = FindComponent(CurrentDesignator);
    if (!c) c = CurrentComp;
    if (!c || !ComponentPicked) return true;
    bool recheck = true;
    SavedCursorPos = CursorPos();
    ViewEraseDragged(c, canvas);
    PlaceAtMoveStart(c);
    if (!CancelRequested) {
        PlaceAt(c, LastGoodPlacement);
        ClearConflicts();
        if (!SlideMode && CollectConflicts(c)) {
            const bool allClear = PushAsideAtDrop(c, canvas);
            if (!allClear) recheck = false;
            const vcl::TModalResult choice = AskPushChoice(allClear);
            const bool splash = choice == vcl::mrOk;
            recheck = choice == TBtnBottomDlg::PlaceResult || (splash && recheck);
            if (!splash)
                for (TConflictRec* k : Items<TConflictRec>(ConflictList))
                    if (k->Other) PlaceAt(k->Other, *k);
            for (TConflictRec* k : Items<TConflictRec>(ConflictList)) {
                if (!k->Other) continue;
                if (recheck) RuleQueueRecheck(k->Other);
                ViewDrawOnBothLayers(canvas, k->Other);
            }
            ClearConflicts();
            if (!splash && choice != TBtnBottomDlg::PlaceResult) {
                PutCursor(SavedCursorPos);
                if (!PaintedSinceMove) ViewEraseDragged(c, canvas);
                return false;
            }
        }
    }
    LayDown(c);
    ComponentPicked = 0;
    if (recheck) RuleRecheck(c, canvas);
    ViewDrawOnBothLayers(canvas, c);
    if (ShowRatsnest) ViewDrawRatsnest(canvas, c, ColorConnect);
    if (CancelRequested) UndoLast(canvas);
    return true;
}

void RotatePending() { PendingRotation = NormalizeAngle(static_cast<int64_t>(PendingRotation) + 90); }

void FlipPending() { PendingSide = PendingSide ? 0 : 1; }

}  // namespace tarnvell
