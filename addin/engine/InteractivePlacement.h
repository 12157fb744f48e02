// The move of one component by the mouse: the pick under the cursor, the
// start of the move, each mouse step and the drop.
//
// Contract:
// - A move lives from BeginMove (which opens its undo slot and saves the
//   component) to a DropMove that answers True; ComponentPicked is set all
//   that time. Every component the move shoves is saved in the same slot the
//   first time it is shoved (PushMark), so one undo restores all of them.
// - Move mode: the component follows the cursor on the placement grid; at
//   the drop the components under it are pushed clear where they can be and
//   BtnBottomDlg offers "Splash" (keep them pushed), "Place" (lay it over
//   them) or "Cancel" (the component stays on the cursor).
// - Slide mode: a step that leaves the board, enters a keep-out or meets a
//   fixed component is refused, and so is one whose components in the way
//   cannot be shoved clear, each at most NudgeStep from its place at the
//   start of the move (no limit with UnlimitedPush); the component and the
//   cursor then jump back to the last accepted step. A shoved component that
//   is free again goes home at the next accepted step and leaves the slot.
// - Cursor drawing is exclusive-or (EraseDraggedComponent draws and erases
//   it), so the board need not be repainted during a move.
// - The moved component is out of the live congestion grid for the whole
//   move. The shoved ones stay in it as they were until the drop, which
//   rebuilds the nets of every component the move changed and leaves the
//   grid as one built afresh.
#pragma once

#include "addin/model/Records.h"

#include <cstdint>

namespace vcl {
class TCanvas;
}

namespace tarnvell {

// Results of BeginMove.
enum : int32_t { MoveStarted = 0, MoveNoComponent = 11, MoveFixed = 12, MoveRefused = 13 };

// The component under MousePos, or the row chosen in the open pick list,
// becomes CurrentDesignator: True. With several under the cursor the pick
// list opens and the answer is False; the next pick chooses. Closing the
// list in move or slide mode puts the cursor back where it was opened.
bool PickComponent(vcl::TCanvas* canvas);
// Starts moving CurrentComp: 11 without one, 12 fixed, 13 in slide mode
// when it breaks a rule where it stands, or when it is not placed in slide
// mode or with UnlimitedPush.
int32_t BeginMove(vcl::TCanvas* canvas);
// One mouse step; False when a slide step was refused.
bool DragMove(vcl::TCanvas* canvas);
// Ends the move (and undoes it when CancelRequested); False when the user
// chose "Cancel" at the drop: the component still hangs on the cursor.
bool DropMove(vcl::TCanvas* canvas);
// A quarter turn, or the other side, at the next step.
void RotatePending();
void FlipPending();
// The node exists and its pin belongs to a placed component other than comp.
bool IsPlacedOtherEnd(const TCompRec* comp, const TNetNodeRec* node);

}  // namespace tarnvell
