/*
 * Carries one component from the pick to the drop through shared engine state. The pick leaves
 * only a name in CurrentDesignator, and the start of the move works on CurrentComp, so the caller
 * must have that set in between. From then on LastGoodPlacement holds the last accepted place,
 * from which a refused step recovers and at which the drop lays the component. Turns and flips
 * asked for meanwhile wait in PendingRotation and PendingSide until the next step. The dragged
 * picture is exclusive-or, so what one call draws a later one must take off at the same place.
 */
#include "addin/window/WindowMove.h"

#include "addin/display/PickList.h"
#include "addin/engine/ComponentOperations.h"
#include "addin/engine/EngineHooks.h"
#include "addin/engine/LivePlacement.h"
#include "addin/engine/MoveState.h"
#include "addin/model/Legality.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"
#include "platform/winapi/WinApi.h"

namespace tarnvell {

namespace {

TIntPoint CursorPos() {
    win::POINT p{};
    win::GetCursorPos(&p);
    return TIntPoint{p.x, p.y};
}

// Shared edges count as inside, so a component may lie flush with the board's border.
bool Inside(const TRectangle& r, const TRectangle& outer) {
    return r.x1 >= outer.x1 && r.y1 >= outer.y1 && r.x2 <= outer.x2 && r.y2 <= outer.y2;
}

void PlaceAt(TCompRec* c, const TPlacementHead& p) { PlaceComponent(c, p.X, p.Y, p.Rotation, p.Bottom != 0); }

}  // namespace

bool PickComponent(vcl::TCanvas* canvas) {
    TCompRec* chosen = nullptr;
    if (PickListOpen) {
        if (canvas) ClosePickList(*canvas);
        PickListOpen = 0;
        // The list is closed by now whatever was chosen; a row of -1, or 3 in a list of 3, picks
        // nothing.
        if (PickListIndex < 0 || !HitList || PickListIndex >= HitList->Count()) return false;
        chosen = HitList->At<TCompRec>(PickListIndex);
    } else {
        ViewClearHighlights();
        if (!ComponentsAt(MousePos.x, MousePos.y)) return false;
        if (HitList->Count() > 1) {
            if (canvas) {
                OpenPickList(*canvas);
                DrawPickListFrame(*canvas);
                DrawPickListItems(*canvas);
            }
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
    // A slide must start from a legal place, since that place becomes the first LastGoodPlacement,
    // to which a refused step returns.
    if (SlideMode && !IsPlacementLegal(c, nullptr)) return MoveRefused;
    DragClearance = GetCompClearance(c);
    if (!c->Placed && (SlideMode || UnlimitedPush)) return MoveRefused;
    ViewClearHighlights();
    ClearAllPushMarks();
    ComponentPicked = 1;
    SavedCursorPos = CursorPos();
    NewUndoSlot();
    SaveCompForUndo(c);
    if (LiveCongestion) LiftComponent(c);
    ViewEraseComponentArea(c, canvas);
    LastGoodPlacement = static_cast<const TPlacementHead&>(*c);
    SaveMovePlacement(c);
    // The cursor's distance from the component's origin, kept through the drag: grabbed at 1050
    // with X at 1000 it is 50, so a mouse at 1250 asks for 1200 before snapping.
    GrabOffset = PanelPlaceMode ? TIntPoint{0, 0} : TIntPoint{MousePos.x - c->X, MousePos.y - c->Y};
    if (!SlideMode && !c->Placed) {
        PendingRotation = GetCompDirectionAngle(c);
        PendingSide = PrefersBottom(c) ? 1 : 0;
    } else {
        PendingRotation = c->Rotation;
        PendingSide = c->Bottom;
    }
    DragForceX = DragForceY = 0;
    ViewEraseDragged(c, canvas);  // exclusive-or: this draws it
    PaintedSinceMove = 0;
    return MoveStarted;
}

bool DragMove(vcl::TCanvas* canvas) {
    TCompRec* c = CurrentComp;
    if (!c || !ComponentPicked) return false;
    // Taken off before the component changes place or rotation; afterwards the picture would no
    // longer cover the one on the screen.
    ViewEraseDragged(c, canvas);
    if (PendingRotation != c->Rotation)
        GrabOffset = TransformPoint(0, 0, GrabOffset.x, GrabOffset.y, false, NormalizeAngle(PendingRotation - c->Rotation));
    // The other side mirrors X, so the grabbed point must change sides: 50 becomes -50, and a
    // cursor at 1050 now puts the origin at 1100 before snapping.
    if (PendingSide != c->Bottom) GrabOffset.x = -GrabOffset.x;
    PlaceComponent(c, SnapToGrid(MousePos.x - GrabOffset.x, GridStep), SnapToGrid(MousePos.y - GrabOffset.y, GridStep),
                   PendingRotation, PendingSide != 0);
    bool accepted = true;
    // The step is laid first and judged afterwards, because the test reads the rectangle of the
    // new place. On refusal the component and the cursor both go back.
    if (SlideMode && (!Inside(c->Rect, BoardRect) || !IsPlacementLegal(c, nullptr))) {
        accepted = false;
        PlaceAt(c, LastGoodPlacement);
        win::SetCursorPos(SavedCursorPos.x, SavedCursorPos.y);
    } else {
        LastGoodPlacement = static_cast<const TPlacementHead&>(*c);
        if (SlideMode) SavedCursorPos = CursorPos();
    }
    ViewEraseDragged(c, canvas);
    return accepted;
}

bool DropMove(vcl::TCanvas* canvas) {
    TCompRec* c = FindComponent(CurrentDesignator);
    if (!c || !ComponentPicked) c = CurrentComp;
    if (!c) return true;
    SavedCursorPos = CursorPos();
    if (!PaintedSinceMove) ViewEraseDragged(c, canvas);
    TPlacementHead target = LastGoodPlacement;
    if (CancelRequested) {
        target.X = MoveStartX;
        target.Y = MoveStartY;
        target.Rotation = MoveStartRotation;
        target.Bottom = MoveStartSide;
    }
    auto lay = [&](TCompRec* comp) {
        PlaceAt(comp, target);
        SetOnBoard(comp);
    };
    ReturnLiftedComponent(c, lay, true);
    ComponentPicked = 0;
    RuleRecheck(c, canvas);
    ViewDrawOnBothLayers(canvas, c);
    // Undone last, once the component is laid and checked again; this takes back the slot that
    // BeginMove opened.
    if (CancelRequested) UndoLast(canvas);
    return true;
}

// Widened to 64 bits so that the sum cannot overflow before it is normalised.
void RotatePending() { PendingRotation = NormalizeAngle(static_cast<int64_t>(PendingRotation) + 90); }

void FlipPending() { PendingSide = PendingSide ? 0 : 1; }

}  // namespace tarnvell
