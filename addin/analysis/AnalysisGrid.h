// The grid of the routability analyses: cells of about 570 mils over the
// board in CongCellList, row by row, columns ascending, so the cell at (row,
// column) is item row x CellColumns + column.
//
// Contract: building the grid replaces the live congestion grid (and the
// other way round); discarding it empties every node's Cell and SecondCell.
#pragma once

#include "addin/model/Records.h"

#include <cstdint>

namespace tarnvell {

// CellWidth, CellHeight and CellArea for BoardRect: the pitch is 570 mils
// whatever the display unit.
void ComputeAnalysisCellSize();
// Discards the cells and builds the grid from BoardRect's low corner less
// margin; a cell reaching beyond the board starts with the blocked area of
// every layer outside it.
void BuildAnalysisGrid(int32_t margin);
void ClearAnalysisGrid();
// The cell at that grid position, none outside the grid.
TCongCell* FindCell(int32_t row, int32_t column);

// The per-layer extent of a pin's pad stack on the board: through the pad's
// placement in the footprint, then the component's, corners ordered.
TRectangle PadExtentOnBoard(const TRectangle& extent, const TPinRec* pin);
// The pad-stack layer that lies on board layer L for a component on the
// given side: 1 and BottomLayer trade places on the bottom side.
int32_t SideLayer(int32_t layer, bool bottom);
// The net's rule, DefaultRule when it has none (none before a board).
const TRuleRec* RuleOf(const TNetRec* net);
int32_t DefaultClearance();
bool IsSmdPin(const TPinRec* pin);

}  // namespace tarnvell
