// The congestion analysis: every connection of every net routed through the
// analysis grid by a breadth-first wave under the selected router's
// capacity, the demand it adds to the cells it crosses, and the results:
// each cell's density, the unconnected count, the estimated length and
// vias, one new try record and summary row, and the reports.
//
// Contract:
// - Needs a current analysis grid (AnalyseFanout) and built net trees. Node
//   positions are taken afresh from their pins first.
// - A net without nodes adds nothing; a board without connections ends
//   with completion 100; a cell without free room has the density 21.
// - The wave's search costs the cells it reaches, not the grid: only the
//   cells it marked are reset, and each wave takes the cells of its own
//   mark in grid order, as a scan of the whole grid would.
#pragma once

#include "addin/framework/ProgressGauge.h"
#include "addin/model/Records.h"

#include <cstdint>

namespace tarnvell {

// The whole analysis; the caller has started the gauge, whose percent at
// entry is where this run's progress starts.
void AnalyseCongestion(TGauge& gauge);

// WaveMark 0 and no Target in every cell.
void ResetWave();
// Marks the start cell (WaveMark 1) and a target cell (WaveMark -1 and its
// node), as the search will find them.
void SetWaveStart(TCongCell* cell);
void SetWaveTarget(TCongCell* cell, TNetNodeRec* node);
// True when the cell at (row, column) is a target (node := its Target);
// otherwise a cell that exists, is not Full, has Value at most limit and
// WaveMark 0 or count + 1 gets WaveMark count + 1 and marked grows by 1.
bool WaveStep(int32_t count, int32_t row, int32_t column, TNetNodeRec*& node, int32_t& marked, int32_t limit);
// The breadth-first search from the start cell; on success count is one
// more than the mark of the cell from which the target was reached.
bool WaveSearch(int32_t limit, int32_t& count, TNetNodeRec*& node);

}  // namespace tarnvell
