// The pin-gap analysis: pads of different components facing each other
// across a gap narrower than the clearance, one routing channel or two,
// each listed in the summary report and kept in the chain from PinGapFirst.
//
// Contract: the chain is emptied at the start of every run; each unordered
// pair of components is looked at once, the earlier one in CompList as A;
// pads are compared only on the same board layer (1 and BottomLayer trade
// places on the bottom side).
#pragma once

#include "addin/framework/ProgressGauge.h"
#include "addin/model/Records.h"

#include <cstdint>

namespace tarnvell {

void AnalysePinGaps(TGauge& gauge);
// One pad extent of pin A (on the board, rectA) against every pin of
// component B.
void CheckPinGaps(TPinRec* pinA, TCompRec* compB, const TRectangle& rectA, int32_t layer);
// The extent on the board, grown by margin on every side.
TRectangle PinGapRect(const TRectangle& extent, const TPinRec* pin, int32_t margin);
// Appends a gap; a length other than 0 replaces the rectangle's extent in
// its direction, about the old extent's centre.
void AddPinGap(const TRectangle& rect, int32_t layer, TPinRec* pinA, int32_t lengthY, int32_t lengthX, int32_t kind,
               int32_t gap, TPinRec* pinB);
void FreePinGaps();

}  // namespace tarnvell
