/*
 * Holds the one definition of each global declared in MoveState.h.
 */
#include "addin/engine/MoveState.h"

namespace tarnvell {

TPlacementHead LastGoodPlacement;
TIntPoint SavedCursorPos;
int32_t DragDistance = 0;

}  // namespace tarnvell
