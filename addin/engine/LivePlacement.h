// The placement changes under the live congestion grid that the model's one
// door for a component (ChangeCompPlacement, CongestionGrid.h) does not
// cover: the lift of a component that a move holds and its return, and a
// change of the nets' trees.
//
// Contract: as the door's. After each of these, the live grid equals one
// built from scratch on the same placements and trees; without
// LiveCongestion they only run the change (and the rebuild). The caller
// updates the score once after a batch.
#pragma once

#include "addin/model/Records.h"

#include <functional>

namespace tarnvell {

// Takes the component out of the grid for a move that holds it until its
// drop, which returns it with ReturnLiftedComponent. The grid is made first
// when it is missing.
void LiftComponent(TCompRec* comp);
// The component is out of the grid (a move took it out and has not put it
// back): change, its nets rebuilt when asked, and it goes back in.
void ReturnLiftedComponent(TCompRec* comp, const std::function<void(TCompRec*)>& change, bool rebuildNets);
// change may rebuild or reset any net's tree: every net the grid holds is
// taken out before and put back after.
void ChangeNetTrees(const std::function<void()>& change);

}  // namespace tarnvell
