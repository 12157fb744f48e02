/*
 * Holds the move's globals; UnplaceComponent starts its animation from LastGoodPlacement.
 */
#include "addin/engine/MoveState.h"

namespace tarnvell {

TPlacementHead LastGoodPlacement;
TIntPoint SavedCursorPos;

}  // namespace tarnvell
