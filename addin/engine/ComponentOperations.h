// The operations on the current component (CurrentDesignator) besides
// moving it: lock, swap, the status line, and the undo of the last
// operation.
//
// Contract:
// - The operations refuse silently (False, or nothing done) when the
//   component is missing, fixed, or for a swap not placed or the same as the
//   first; the window decides what to show.
// - Every placement change goes through ChangeCompPlacement, one component
//   at a time, nets rebuilt: the live grid stays whole, and its score is
//   updated once at the end of the operation.
#pragma once

#include <string>

namespace vcl {
class TCanvas;
}

namespace tarnvell {

// Flips the fixed flag and redraws the component. No undo slot.
void ToggleLock(vcl::TCanvas* canvas);
// Takes the current component as the first of a swap: SwapFirstName,
// highlighted, SwapSecondMode set.
bool SwapFirst();
// Exchanges the placements of the first and the current component in one
// undo slot. The next pick starts a new swap whatever happens.
bool SwapSecond(vcl::TCanvas* canvas);
// Restores the components of the newest undo slot in save order, then drops
// the slot; nothing without one.
void UndoLast(vcl::TCanvas* canvas);
// "Ref: " designator " (" footprint ") " rotation " " then " Bottom " or
// "Top ", then " (Fixed)"; at most 255 characters; empty without CurrentComp.
std::string ComponentStatusText();

}  // namespace tarnvell
