// The window's mouse and mode state that the model does not hold, and the
// reset of the placement modes.
#pragma once

#include "addin/model/Geometry.h"
#include "platform/vcl/Controls.h"

#include <cstdint>

namespace tarnvell {

extern vcl::TShiftState MouseShift;  // of the last move
// Screen pixel = window pixel + ScreenOffset.
extern TIntPoint ScreenOffset;
extern TIntPoint ZoomBoxStart;
extern uint8_t ZoomBoxGrowing;  // the zoom box was last drawn dragged downward
// Corners of the rubber band in window pixels; while an anchor is awaited
// BandStart is the anchor click.
extern TIntPoint BandStart;
extern TIntPoint BandEnd;
extern TIntPoint AnchorPoint;  // board point of a shrink's or hole's anchor
extern uint8_t CrossProbeChooseMode;
// The next mouse move only measures ScreenOffset.
extern uint8_t ScreenOffsetPending;

// Clears the modes that a new mode replaces: shrink, spread and hole with
// their anchors, both swap steps, the armed band, place, lock, the panel's
// placement, a pending repair and CancelRequested. The slide and push
// flags, origin, tree root and cross-probe modes, a picked component, a
// started band, a due decoupling step and the panel's advance stay.
void ResetPlacementModes();
// The analysis grid and the congestion result are no longer current.
void ForgetAnalyses();
// Every mode and the state of a move, a band, a zoom box and the pick
// list, as before the first document: a new document starts from none of
// the last one's.
void ClearInteractionState();

}  // namespace tarnvell
