// The live congestion grid: cells of about 0.57 inch over BoardRect, each
// holding the pad and wiring demand of the components and nets over it, its
// value out of 20 against its free capacity, and the board's congestion
// score. The routability analyses build their own grids in the same cells
// (CongCellList).
//
// Contract:
// - Cells belong to CongCellList and are freed with their rectangle chains
//   when a grid is rebuilt (ClearCongestionCells); nothing keeps a cell
//   pointer across a rebuild, so the nodes' Cell and SecondCell are emptied
//   then. A cell lookup outside the grid or before one exists gives none,
//   and every grid has at least one cell.
// - While LiveCongestion is set, every change of a component's placement
//   (position, rotation, side, the Placed flag) goes through
//   ChangeCompPlacement: it takes the component out of the grid, changes the
//   placement, rebuilds the component's nets and puts it back. Nothing else
//   may change a placement then. The caller runs UpdateCongestionScore once
//   after a batch of changes (an undo of several components, say) and
//   redraws the dirty cells.
// - Taken apart, the protocol is AddCompToCongestion (c, -1), the change
//   and RebuildCompNets (c), AddCompToCongestion (c, +1), each removal
//   followed by the addition of the same component before any other
//   component is removed; the removal and the addition touch the same nets
//   whatever the component's Placed flag, so they cancel.
// - A live change that finds the grid missing or holding an analysis grid
//   builds and fills the live grid first.
#pragma once

#include "addin/model/Records.h"

#include <cstdint>
#include <functional>

namespace tarnvell {

// What CongCellList holds.
enum class TCongGridKind { None, Live, Analysis };
extern TCongGridKind CongGridKind;

// Sizes and builds the live grid over BoardRect with the blocked area of the
// board's edge and of the keep-outs; values start at 0. The analyses'
// results are forgotten (SpaceAnalysisValid and CongAnalysisDone cleared).
void BuildCongestionGrid();
// Empties TouchedNets, adds every component and every net that is not a
// power net, then updates the score.
void FillCongestionGrid();
// Adds (+1) or removes (-1) the component's pads and, through TouchedNets,
// its nets' connections.
void AddCompToCongestion(TCompRec* comp, int32_t weight);
// Adds or removes the connections of one net: an L-shaped estimate per edge
// of its tree whose two ends are placed, with vias on the first cells of
// the horizontal leg.
void AddNetToCongestion(TNetRec* net, int32_t weight);
// Empties TouchedNets, recomputes every dirty cell (a cell whose value did
// not change is no longer dirty) and CongScore.
void UpdateCongestionScore();
// The cell holding a board point, none outside BoardRect (its edges belong
// to the board) or the grid.
TCongCell* CellAt(int32_t x, int32_t y);
// Discards the cells and makes new ones of CellWidth by CellHeight from
// BoardRect's low corner less margin; cells beyond the board are blocked for
// what lies outside it. The analyses pass their own margin.
void BuildCongestionCells(int32_t margin);
void ClearCongestionCells();
bool ListContains(const void* item, const vcl::TList& list);
// The value of an analysis cell: its wiring against its free capacity, out
// of 20 (21, above every router's capacity, without free capacity).
void ComputeCongestionValue(TCongCell* cell);

// The one way to change a placement under the live grid (see above). change
// sets the placement and flags; with rebuildNets false the nets keep their
// trees. Without LiveCongestion only change and the rebuild run.
void ChangeCompPlacement(TCompRec* comp, const std::function<void(TCompRec*)>& change, bool rebuildNets = true);
// ChangeCompPlacement with PlaceComponent (x, y, rotation, bottom) and
// SetOnBoard.
void MoveComponent(TCompRec* comp, int32_t x, int32_t y, int32_t rotation, bool bottom);

}  // namespace tarnvell
