// What the placement engine asks of the board display and of the component
// rule check, which are built apart from it: the engine reports to these
// hooks and includes no display header; the composition root fills them.
//
// Contract: each hook is empty until its owner fills it in; the View...
// callers below then do nothing, except the highlight pair, which keeps
// HighlightList without drawing, and RuleResolveByMoving, which answers
// False. The engine never draws by itself: every
// erase, draw, animation and repaint goes through these. The animation
// places the component at each intermediate step (PlaceComponent) and leaves
// the final placement to the caller, which runs it inside the change of a
// placement (ChangeCompPlacement), so the live grid never sees the steps.
#pragma once

#include "addin/model/Geometry.h"
#include "addin/model/Records.h"

#include <cstdint>

namespace vcl {
class TCanvas;
}

namespace tarnvell {

// Pen modes of the component drawing.
enum : uint8_t { DrawErase = 1, DrawCopy = 4, DrawXor = 14 };

struct TEngineHooks {
    // Board display.
    void (*EraseComponent)(TCompRec* comp, vcl::TCanvas* canvas) = nullptr;
    void (*EraseComponentArea)(TCompRec* comp, vcl::TCanvas* canvas) = nullptr;
    void (*DrawComponent)(vcl::TCanvas* canvas, TCompRec* comp, int32_t layer, uint8_t mode) = nullptr;
    void (*DrawComponentRatsnest)(vcl::TCanvas* canvas, TCompRec* comp, int32_t colour) = nullptr;
    // From and to are positions of the component; step is in pixels.
    void (*AnimateComponentMove)(TCompRec* comp, TIntPoint from, TIntPoint to, int32_t step,
                                 vcl::TCanvas* canvas) = nullptr;
    // Removes the drawing of the component on the cursor and its pull arrow.
    void (*EraseDraggedComponent)(TCompRec* comp, vcl::TCanvas* canvas) = nullptr;
    void (*PaintBoard)(vcl::TCanvas* canvas) = nullptr;
    // The pick list over HitList at MousePixel: opened with its frame and
    // rows, and closed with what lay under it drawn again.
    void (*OpenPickList)(vcl::TCanvas* canvas) = nullptr;
    void (*ClosePickList)(vcl::TCanvas* canvas) = nullptr;
    // Puts the mouse, in pixels and on the board, at the corner where the
    // pick list was opened.
    void (*ReturnToPickListCorner)() = nullptr;
    // Redraws the cells of the live grid whose value changed.
    void (*UpdateCongestionMap)(vcl::TCanvas* canvas) = nullptr;
    void (*AddHighlight)(TCompRec* comp) = nullptr;
    void (*ClearHighlights)() = nullptr;
    // The exclusive-or frame round one component, outside HighlightList:
    // drawn twice at the same place it is gone.
    void (*XorHighlight)(const TCompRec* comp) = nullptr;
    // Removes the marker of a rule error that the check takes back.
    void (*EraseDrcMarker)(const TDRCError* error, vcl::TCanvas* canvas) = nullptr;
    // Component rule check.
    void (*DropDRCErrorsOf)(const TCompRec* comp) = nullptr;
    // Queues the component for the next RecheckDRC.
    void (*QueueDRCRecheck)(TCompRec* comp) = nullptr;
    // Re-checks the component (none: only the queued ones).
    void (*RecheckDRC)(TCompRec* comp, vcl::TCanvas* canvas) = nullptr;
    // Moves the component, or else the components it conflicts with, to the
    // nearest free place; ConflictList holds its conflicts before and its
    // remaining ones after. True when none remains.
    bool (*ResolveByMoving)(TCompRec* comp, vcl::TCanvas* canvas) = nullptr;
};

extern TEngineHooks EngineHooks;

void ViewEraseComponent(TCompRec* comp, vcl::TCanvas* canvas);
void ViewEraseComponentArea(TCompRec* comp, vcl::TCanvas* canvas);
void ViewDrawComponent(vcl::TCanvas* canvas, TCompRec* comp, int32_t layer, uint8_t mode);
// In Copy mode on layer 1 and on BottomLayer.
void ViewDrawOnBothLayers(vcl::TCanvas* canvas, TCompRec* comp);
void ViewDrawRatsnest(vcl::TCanvas* canvas, TCompRec* comp, int32_t colour);
void ViewAnimateMove(TCompRec* comp, TIntPoint from, TIntPoint to, int32_t step, vcl::TCanvas* canvas);
void ViewEraseDragged(TCompRec* comp, vcl::TCanvas* canvas);
void ViewPaintBoard(vcl::TCanvas* canvas);
void ViewOpenPickList(vcl::TCanvas* canvas);
void ViewClosePickList(vcl::TCanvas* canvas);
void ViewReturnToPickListCorner();
void ViewUpdateCongestionMap(vcl::TCanvas* canvas);
void ViewAddHighlight(TCompRec* comp);
void ViewClearHighlights();
void ViewXorHighlight(const TCompRec* comp);
void ViewEraseDrcMarker(const TDRCError* error, vcl::TCanvas* canvas);
void RuleDropErrorsOf(const TCompRec* comp);
void RuleQueueRecheck(TCompRec* comp);
void RuleRecheck(TCompRec* comp, vcl::TCanvas* canvas);
// Without the rule check nothing moves: False, ConflictList as it was.
bool RuleResolveByMoving(TCompRec* comp, vcl::TCanvas* canvas);

}  // namespace tarnvell
