// The space analysis: the copper that the pads and keep-outs already take in
// each cell of the analysis grid; with the fanout flag (the fanout analysis)
// also each cell's demand for the escape vias of its SMD pads and its fanout
// index.
//
// Contract:
// - Every node's Cell, SecondCell and PadOutside are emptied first, so no
//   node keeps a cell of an earlier grid; a node whose pin lies outside
//   every cell keeps none.
// - A pad extent that does not reach the cell adds nothing to it.
// - A pin's HasVia is never reset here: a via given by an earlier analysis
//   can be shared.
// - A cell whose union of pads covers it has FanoutIndex 21, above every
//   router's capacity.
#pragma once

#include "addin/framework/ProgressGauge.h"
#include "addin/model/Records.h"

#include <cstdint>

namespace tarnvell {

// The space analysis; the caller has started the gauge, which ends at
// endPercent.
void AnalyseFanout(TGauge& gauge, int32_t endPercent, bool fanout);
// The first node of the net in preorder, other than the pin's, closer than
// ViaPitch (Manhattan, from its node's position to the pin) that is
// through-hole or an SMD pin with a via; distance is its distance.
bool CanShareVia(const TNetRec* net, const TPinRec* pin, int64_t& distance);
// Adds the rectangle to the cell's union so that its pieces never overlap.
void AddBlockedRect(const TRectangle& rect, TCongCell* cell);
// From pin on along its component's chain, the first unmarked pin whose pad
// rectangle on the board overlaps the cell rectangle (edges included); its
// rectangle in padRect.
TPinRec* NextPinInCell(const TRectangle& cellRect, TPinRec* pin, TRectangle& padRect);
// The extent on the board intersected with the cell; false, with nothing
// set, when they do not overlap.
bool PadLayerRectInCell(const TRectangle& extent, const TCongCell* cell, const TPinRec* pin, TRectangle& result);

}  // namespace tarnvell
