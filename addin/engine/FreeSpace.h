// The free-space search of the automatic placement: a component, or a
// memory cluster as one block, goes to the corner of a free rectangle that
// gives the least wire length.
//
// Contract:
// - The search state belongs to the automatic placement run, which sets
//   Comp (the component to place), DecapMargin, WasPlaced and Canvas before
//   each call and reads PassSucceeded and the component's Placed flag after.
// - Sites are tried in the order of the free-site query, each at its four
//   corners in a fixed order; a corner wins only with a cost strictly below
//   the best so far, so of equal costs the first tried wins. Costs are 64
//   bits and the search succeeds only when a corner was recorded.
// - Corners are costed incrementally (CornerCosts.h) and a site whose lower
//   bound cannot beat the best is passed over: the corner chosen is the one
//   of costing every corner by CompWireLength with the component there.
// - A component placed before its search (WasPlaced) that stands legally
//   where it is, inside the board's outline, with the rotation and side the
//   search gives it, starts with its cost there as the best: it moves only
//   to a corner strictly cheaper, and staying is no failure. A cluster, or
//   a component that stands illegally or turned otherwise, is searched for
//   from nothing.
// - With a closed outline that is not a rectangle (BoardOutline.h), a
//   corner whose test rectangle it does not hold (the test margin counted
//   as room the outline's tracks may take) is no candidate.
// - A fixed component is never moved: the call leaves it as it is and
//   records no failure. A cluster with a fixed member or without offsets is
//   placed as a single component.
// - Every placement change goes through ChangeCompPlacement, one component
//   at a time, without rebuilding nets (the run's costs read the nets as
//   chains): the live grid stays whole.
#pragma once

#include "addin/engine/BoardOutline.h"
#include "addin/model/Records.h"

#include <cstdint>
#include <vector>

namespace vcl {
class TCanvas;
}

namespace tarnvell {

struct TFreeSpaceSearch {
    TCompRec* Comp = nullptr;          // C
    TCompClassRec* Cluster = nullptr;  // K, when placed as one block
    int32_t DecapMargin = 0;           // D
    std::vector<TFreeSiteRec> Sites;   // empty between calls
    TRectangle Test;                   // T, relative to C's origin
    int32_t TestMargin = 0;            // a, by which T exceeds C's rectangle
    const TFreeSiteRec* Site = nullptr;  // under test
    int64_t Cost = 0;                  // of the last corner costed
    int64_t BestCost = INT64_MAX;
    int32_t BestX = 0;
    int32_t BestY = 0;
    int32_t BestRotation = 0;
    uint8_t BestSide = 0;
    TRectangle BestSite;
    bool Recorded = false;  // a corner became the best
    bool Failed = true;     // no site fitted
    bool PassSucceeded = true;
    bool WasPlaced = false;
    bool Seeded = false;    // the old place is the best corner to beat
    TBoardOutline Outline;  // of the board, read at each call
    vcl::TCanvas* Canvas = nullptr;

    TFreeSpaceSearch() = default;
    TFreeSpaceSearch(const TFreeSpaceSearch&) = delete;
    TFreeSpaceSearch& operator=(const TFreeSpaceSearch&) = delete;
};

// Places the search's component (asCluster: its cluster) at the best free
// corner around the placed components of comps, grown by margin (at least
// the component's clearance). Fewer than two free sites over a list other
// than CompList change nothing and record nothing, for a retry over the
// whole board.
void PlaceInFreeSpace(TFreeSpaceSearch& search, int32_t margin, bool asCluster, const vcl::TList& comps);
// The component is in PlaceQueue.
bool InPlaceOrder(const TCompRec* comp);
// Off: each corner is costed by placing the component there and summing
// CompWireLength, and every site is costed (tests compare the two).
void SetIncrementalCornerCosts(bool on);
bool IncrementalCornerCosts();
// Off: the incremental costs work out the nearest pins of every large net
// anew at every search instead of keeping them (tests compare the two).
void SetKeptCornerCostTables(bool on);

}  // namespace tarnvell
