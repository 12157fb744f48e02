#include "addin/engine/EngineHooks.h"

#include "addin/display/BoardPainter.h"
#include "addin/display/ComponentDrawing.h"
#include "addin/display/CongestionMap.h"
#include "addin/display/Overlays.h"
#include "addin/display/PickList.h"
#include "addin/display/Ratsnest.h"
#include "addin/engine/RuleCheck.h"
#include "addin/engine/RuleRepair.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"

namespace tarnvell {

namespace {

// The display's routines on the canvas the engine draws on; without a
// canvas nothing is drawn.

void EraseOnCanvas(TCompRec* comp, vcl::TCanvas* canvas) {
    if (canvas) EraseComponent(comp, *canvas);
}

void EraseAreaOnCanvas(TCompRec* comp, vcl::TCanvas* canvas) {
    if (canvas) EraseComponentArea(comp, *canvas);
}

void DrawOnCanvas(vcl::TCanvas* canvas, TCompRec* comp, int32_t layer, uint8_t mode) {
    if (canvas) DrawComponent(*canvas, comp, layer, static_cast<DrawMode>(mode));
}

void RatsnestOnCanvas(vcl::TCanvas* canvas, TCompRec* comp, int32_t colour) {
    if (canvas) DrawComponentRatsnest(*canvas, comp, colour);
}

void AnimateOnCanvas(TCompRec* comp, TIntPoint from, TIntPoint to, int32_t step, vcl::TCanvas* canvas) {
    if (canvas) AnimateComponentMove(comp, from, to, step, *canvas);
}

void EraseMarkerOnCanvas(const TDRCError* error, vcl::TCanvas* canvas) {
    if (canvas) DrawDrcMarker(error, *canvas);
}

// The picture on the cursor and the pull arrow are exclusive-or: drawn
// again as they were drawn, they go.
void EraseDraggedOnCanvas(TCompRec* comp, vcl::TCanvas* canvas) {
    if (!canvas || !comp) return;
    DrawDraggedComponent(*canvas, comp, PlacementLayer(comp), DrawMode::Xor, DragClearance);
    DrawForceArrow(*canvas, comp, DragForceX, DragForceY);
}

void PaintOnCanvas(vcl::TCanvas* canvas) {
    if (canvas) PaintBoard(*canvas);
}

void OpenPickListOnCanvas(vcl::TCanvas* canvas) {
    if (!canvas) return;
    OpenPickList(*canvas);
    DrawPickListFrame(*canvas);
    DrawPickListItems(*canvas);
}

void ClosePickListOnCanvas(vcl::TCanvas* canvas) {
    if (canvas) ClosePickList(*canvas);
}

void UpdateMapOnCanvas(vcl::TCanvas* canvas) {
    if (canvas) UpdateCongestionMap(*canvas);
}

}  // namespace

// The display's routines and the engine's own rule check and conflict
// move fill the hooks from the start.
TEngineHooks EngineHooks{
    .EraseComponent = EraseOnCanvas,
    .EraseComponentArea = EraseAreaOnCanvas,
    .DrawComponent = DrawOnCanvas,
    .DrawComponentRatsnest = RatsnestOnCanvas,
    .AnimateComponentMove = AnimateOnCanvas,
    .EraseDraggedComponent = EraseDraggedOnCanvas,
    .PaintBoard = PaintOnCanvas,
    .OpenPickList = OpenPickListOnCanvas,
    .ClosePickList = ClosePickListOnCanvas,
    .UpdateCongestionMap = UpdateMapOnCanvas,
    .AddHighlight = AddHighlight,
    .ClearHighlights = ClearHighlights,
    .XorHighlight = XorHighlight,
    .EraseDrcMarker = EraseMarkerOnCanvas,
    .DropDRCErrorsOf = DropDRCErrorsOf,
    .QueueDRCRecheck = QueueDRCRecheck,
    .RecheckDRC = RecheckDRC,
    .ResolveByMoving = ResolveByMoving,
};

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

void ViewAnimateMove(TCompRec* comp, TIntPoint from, TIntPoint to, int32_t step, vcl::TCanvas* canvas) {
    if (EngineHooks.AnimateComponentMove) EngineHooks.AnimateComponentMove(comp, from, to, step, canvas);
}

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

void ViewUpdateCongestionMap(vcl::TCanvas* canvas) {
    if (EngineHooks.UpdateCongestionMap) EngineHooks.UpdateCongestionMap(canvas);
}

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

void RuleQueueRecheck(TCompRec* comp) {
    if (EngineHooks.QueueDRCRecheck) EngineHooks.QueueDRCRecheck(comp);
}

void RuleRecheck(TCompRec* comp, vcl::TCanvas* canvas) {
    if (EngineHooks.RecheckDRC) EngineHooks.RecheckDRC(comp, canvas);
}

bool RuleResolveByMoving(TCompRec* comp, vcl::TCanvas* canvas) {
    return EngineHooks.ResolveByMoving ? EngineHooks.ResolveByMoving(comp, canvas) : false;
}

}  // namespace tarnvell
