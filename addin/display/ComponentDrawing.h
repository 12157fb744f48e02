// One component drawn on one layer, its erasing, the component that hangs on
// the cursor during a move and the animated move.
//
// Contract:
// - Nothing is drawn for a component whose Rect misses ViewRect (edges
//   count), whatever the mode.
// - A bottom-side component shows, for BottomLayer, the shapes its pad
//   stacks define on layer 1 (and for layer 1 those of BottomLayer), in the
//   colour of the layer drawn.
// - In Xor mode a component has no class fill, designator or holes, so that
//   drawing it twice restores the picture. An Erase after a Copy on the same
//   layers and view leaves the background as it was under the component:
//   it paints the holes and the whole designator cell in the background
//   colour too, with a copy pen of its own.
// - A class index that names no entry of its list counts as no class.
// - When the outline is not drawn (its side's silkscreen hidden, or no
//   pins), the designator takes its side's overlay colour.
#pragma once

#include "addin/display/Shapes.h"
#include "addin/model/Geometry.h"
#include "addin/model/Records.h"

#include <cstdint>

namespace vcl {
class TCanvas;
}

namespace tarnvell {

// Outline (with the class fill), designator, pads and holes for one layer.
void DrawComponent(vcl::TCanvas& canvas, const TCompRec* comp, int32_t layer, DrawMode mode);
// Erase on layer 1 and on BottomLayer, then the grid over the Rect.
void EraseComponent(const TCompRec* comp, vcl::TCanvas& canvas);
// Clears the Rect to the background, draws the grid over it, and draws again
// (Copy, layer 1 then BottomLayer) every other component that overlaps it.
void EraseComponentArea(const TCompRec* comp, vcl::TCanvas& canvas);
// The component on the cursor: its frame grown by clearance, its ratsnest,
// itself and, for a decoupling capacitor, a cross on each of its pins of the
// group's power net; Erase draws the same in the background colour.
void DrawDraggedComponent(vcl::TCanvas& canvas, const TCompRec* comp, int32_t layer, DrawMode mode, int32_t clearance);
// Moves the component from `from` to `to` in exclusive-or steps of `step`
// pixels plus one for every 8 pads, after clearing its area. Nothing of the
// steps stays drawn, and the component is back at the placement it had, so
// the caller's placement at `to` is the one change the model sees.
void AnimateComponentMove(TCompRec* comp, TIntPoint from, TIntPoint to, int32_t step, vcl::TCanvas& canvas);

}  // namespace tarnvell
