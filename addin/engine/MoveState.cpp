#include "addin/engine/MoveState.h"

namespace tarnvell {

TPlacementHead LastGoodPlacement;

}  // namespace tarnvell
