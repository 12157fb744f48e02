/*
 * Passes the placement engine's requests for drawing and rule checking on to the function pointers
 * in EngineHooks. Each call tests its pointer afresh, so a hook may be filled or emptied between
 * calls. Arguments go through unchanged, and a component's position travels only in its record, so
 * callers must place it before they ask for a draw or an erase.
 */
#include "addin/engine/EngineHooks.h"

#include "addin/model/ModelState.h"

namespace tarnvell {

// Callers that have already moved comp put it back at its old place first, as RedrawConflicting
// does.
void ViewEraseComponent(TCompRec* comp, vcl::TCanvas* canvas) {
    if (EngineHooks.EraseComponent) EngineHooks.EraseComponent(comp, canvas);
}

void ViewEraseComponentArea(TCompRec* comp, vcl::TCanvas* canvas) {
    if (EngineHooks.EraseComponentArea) EngineHooks.EraseComponentArea(comp, canvas);
}

void ViewDrawComponent(vcl::TCanvas* canvas, TCompRec* comp, int32_t layer, uint8_t mode) {
    if (EngineHooks.DrawComponent) EngineHooks.DrawComponent(canvas, comp, layer, mode);
}

void ViewDrawOnBothLayers(vcl::TCanvas* canvas, TCompRec* comp) {
    ViewDrawComponent(canvas, comp, 1, DrawCopy);
    ViewDrawComponent(canvas, comp, BottomLayer, DrawCopy);
}

void ViewDrawRatsnest(vcl::TCanvas* canvas, TCompRec* comp, int32_t colour) {
    if (EngineHooks.DrawComponentRatsnest) EngineHooks.DrawComponentRatsnest(canvas, comp, colour);
}

// Without the hook comp does not move here, so callers still place it at the target afterwards.
void ViewAnimateMove(TCompRec* comp, TIntPoint from, TIntPoint to, int32_t step, vcl::TCanvas* canvas) {
    if (EngineHooks.AnimateComponentMove) EngineHooks.AnimateComponentMove(comp, from, to, step, canvas);
}

// Works as a toggle in DragMove: one call before the component is placed anew, one after.
void ViewEraseDragged(TCompRec* comp, vcl::TCanvas* canvas) {
    if (EngineHooks.EraseDraggedComponent) EngineHooks.EraseDraggedComponent(comp, canvas);
}

void ViewPaintBoard(vcl::TCanvas* canvas) {
    if (EngineHooks.PaintBoard) EngineHooks.PaintBoard(canvas);
}

void ViewOpenPickList(vcl::TCanvas* canvas) {
    if (EngineHooks.OpenPickList) EngineHooks.OpenPickList(canvas);
}

void ViewClosePickList(vcl::TCanvas* canvas) {
    if (EngineHooks.ClosePickList) EngineHooks.ClosePickList(canvas);
}

void ViewReturnToPickListCorner() {
    if (EngineHooks.ReturnToPickListCorner) EngineHooks.ReturnToPickListCorner();
}

void ViewUpdateCongestionMap(vcl::TCanvas* canvas) {
    if (EngineHooks.UpdateCongestionMap) EngineHooks.UpdateCongestionMap(canvas);
}

// The hook replaces the list update, so a hook that draws must also keep HighlightList.
void ViewAddHighlight(TCompRec* comp) {
    if (EngineHooks.AddHighlight)
        EngineHooks.AddHighlight(comp);
    else if (HighlightList)
        HighlightList->Add(comp);
}

void ViewClearHighlights() {
    if (EngineHooks.ClearHighlights)
        EngineHooks.ClearHighlights();
    else if (HighlightList)
        HighlightList->Clear();
}

void ViewXorHighlight(const TCompRec* comp) {
    if (EngineHooks.XorHighlight) EngineHooks.XorHighlight(comp);
}

void ViewEraseDrcMarker(const TDRCError* error, vcl::TCanvas* canvas) {
    if (EngineHooks.EraseDrcMarker) EngineHooks.EraseDrcMarker(error, canvas);
}

void RuleDropErrorsOf(const TCompRec* comp) {
    if (EngineHooks.DropDRCErrorsOf) EngineHooks.DropDRCErrorsOf(comp);
}

// DropMove queues the pushed components before it calls RuleRecheck for the dropped one.
void RuleQueueRecheck(TCompRec* comp) {
    if (EngineHooks.QueueDRCRecheck) EngineHooks.QueueDRCRecheck(comp);
}

void RuleRecheck(TCompRec* comp, vcl::TCanvas* canvas) {
    if (EngineHooks.RecheckDRC) EngineHooks.RecheckDRC(comp, canvas);
}

// False also means that conflicts remain, so callers cannot tell an empty hook from a failed
// attempt.
bool RuleResolveByMoving(TCompRec* comp, vcl::TCanvas* canvas) {
    return EngineHooks.ResolveByMoving ? EngineHooks.ResolveByMoving(comp, canvas) : false;
}

}  // namespace tarnvell
