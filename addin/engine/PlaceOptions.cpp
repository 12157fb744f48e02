/*
 * Holds the one AutoPlaceOptions record, which starts with its struct's defaults.
 */
#include "addin/engine/PlaceOptions.h"

namespace tarnvell {

TAutoPlaceOptions AutoPlaceOptions;

}  // namespace tarnvell
