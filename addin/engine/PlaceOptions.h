// The options of the automatic placement, as the placement options dialog
// leaves them: the engine reads this record, never the dialog's controls.
// They keep their state from one run to the next while the document is
// open; they are not stored.
#pragma once

namespace tarnvell {

struct TAutoPlaceOptions {
    // "Components to place"
    bool PlaceLarge = true;
    bool PlaceSmall = false;
    bool PlaceDecoupling = false;
    // "Post placement": 0 None, 1 Spread, 2 Shrink
    int PostPlacement = 0;
    // "Algorithm": 0 Best time, 1 Best placement
    int Algorithm = 1;
    // "Allow errors"
    bool AllowClearanceErrors = false;
    bool AllowCollisionErrors = false;
    bool AllowKeepoutErrors = false;
};

extern TAutoPlaceOptions AutoPlaceOptions;

}  // namespace tarnvell
