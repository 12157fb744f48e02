// The move of one component as the window's mouse drives it: the pick
// under the cursor, the start of the move, each mouse step and the drop.
//
// This is the plain move the window can make from what the engine offers
// today: the component follows the cursor on the placement grid and is laid
// where it is dropped, in one undo slot, its nets rebuilt and its rules
// checked again. Nothing is pushed aside and no choice is offered at the
// drop; in slide mode a step that would leave the board or break a rule is
// refused instead.
#pragma once

#include <cstdint>

namespace vcl {
class TCanvas;
}

namespace tarnvell {

// Results of BeginMove.
enum : int32_t { MoveStarted = 0, MoveNoComponent = 11, MoveFixed = 12, MoveRefused = 13 };

// The component under MousePos, or the row chosen in the open pick list,
// becomes CurrentDesignator: True. With several under the cursor the pick
// list opens and the answer is False; the next pick chooses.
bool PickComponent(vcl::TCanvas* canvas);
// Starts moving CurrentComp: 11 without one, 12 fixed, 13 in slide mode
// when it breaks a rule where it stands or is not placed.
int32_t BeginMove(vcl::TCanvas* canvas);
// One mouse step; False when a slide step was refused.
bool DragMove(vcl::TCanvas* canvas);
// Lays the component at its last accepted place (at its start when
// CancelRequested, and the move is undone). Always True.
bool DropMove(vcl::TCanvas* canvas);
// A quarter turn, or the other side, at the next step.
void RotatePending();
void FlipPending();

}  // namespace tarnvell
