// The whole placement window drawn from the model, in one fixed order:
// background, fanout and congestion maps with the unrouted connections,
// grid, keep-outs, the components of every layer, ratsnest, rule-check
// markers, the component on the cursor with its pull arrow, highlight
// frames and the pick list.
//
// Contract:
// - The screen rectangle is the window's (WindowOrigin to WindowSize), and
//   the view is fitted again to ViewRect (to LoadedBoardRect while ViewRect
//   is zero) before anything of the board is drawn.
// - Before the first import, or in a window without width or height, only
//   the background is drawn.
// - The component on the cursor (CurrentComp while PlaceMode and
//   ComponentPicked are set) is drawn only as its exclusive-or image, so the
//   window's next exclusive-or step removes it.
// - Highlight frames go to BoardCanvas, as every highlight does.
// - PaintedSinceMove is set; the pen is left solid and grey.
#pragma once

namespace vcl {
class TCanvas;
}

namespace tarnvell {

void PaintBoard(vcl::TCanvas& canvas);

// The keep-outs' hatch in ColorKeepOut as the brush and, when ShowKeepOut
// is set, every obstacle's shapes on layers 123 and 126, closed.
void DrawKeepOuts(vcl::TCanvas& canvas);

}  // namespace tarnvell
