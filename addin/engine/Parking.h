// Components off the board: the parking rows beside it, the unplacing of
// one component or of all of them.
//
// Contract:
// - Parking rows lie beside BoardRect, in board coordinates, a gap of
//   ViaSize rounded between parked components and between rows: to the right
//   of a tall board, above a wide one. A square board is parked to its right
//   by UnplaceAll but above it by NextParkingSlot. A parked component stands
//   at rotation 0 on the top side with its footprint frame's lower corner at
//   the parking place.
// - Every placement change goes through ChangeCompPlacement (or its second
//   half for a component that a move holds out of the live grid): the live
//   grid stays whole.
// - Fixed components are never moved.
#pragma once

#include <cstdint>

namespace vcl {
class TCanvas;
}

namespace tarnvell {

// The next free parking place: behind the last parked component of the last
// row, or at the start of a new row when that one is full.
void NextParkingSlot(int32_t& x, int32_t& y);
// Parks the component named CurrentDesignator. With erase (the automatic
// placement) it is erased and animated from where it stands, and its nets
// keep their chains; without (it hangs on the cursor, out of the live grid
// while ComponentPicked is set), the cursor drawing is erased, the
// animation starts from LastGoodPlacement and its nets are rebuilt.
void UnplaceComponent(bool erase, vcl::TCanvas* canvas);
// Parks every unfixed component, the large ones first, in one undo slot;
// fixed ones get their Placed flag set. Every net's tree is rebuilt
// afterwards. Drawing is left to the caller.
void UnplaceAll();

}  // namespace tarnvell
