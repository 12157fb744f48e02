// The state of an interactive move that the model does not hold.
#pragma once

#include "addin/model/Records.h"

namespace tarnvell {

// Rect, position, rotation and side of the moved component at its last
// accepted position of the move.
extern TPlacementHead LastGoodPlacement;
// The screen position of the cursor at the start of the move, after each
// accepted slide step and at the drop.
extern TIntPoint SavedCursorPos;
// The summed |dx| + |dy| of the mouse steps since the pull arrow was last
// computed.
extern int32_t DragDistance;

}  // namespace tarnvell
