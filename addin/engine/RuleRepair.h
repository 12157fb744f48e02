// The repair of rule errors: a component is moved by the least shift that
// brings it, grown by its clearance, inside a free rectangle of its
// neighbourhood.
//
// Contract:
// - The neighbourhood of a component C is every placed, unfixed component
//   whose Rect meets C's Rect grown by C's own width (in x) or height (in
//   y) plus twice the margin; their marks are cleared and the highlights
//   removed, as the window query of the shrink and spread operations does.
//   Free sites are looked for around them on C's side (both sides for a
//   part with holes) with the margin, while C itself is taken off the
//   board.
// - A site counts when it is at least as large as C's grown Rect and meets
//   it, and only once a site on C's own side has been seen; of the counted
//   sites the first with the least Manhattan shift wins.
// - Every placement change goes through ChangeCompPlacement: the repair
//   rebuilds the moved component's nets, ResolveByMoving keeps them as the
//   automatic placement holds them. WindowList is empty afterwards.
#pragma once

namespace vcl {
class TCanvas;
class TList;
}  // namespace vcl

namespace tarnvell {

struct TCompRec;

// Moves each placed component of the list that has a rule error, in list
// order, with the error's clearance as the margin; each move opens an undo
// slot of its own, is animated and drawn, and the component is checked
// again. True when at least one component was moved. Components for which
// no site counts stay where they are, with their errors.
bool RepairDRCErrors(const vcl::TList* comps, vcl::TCanvas* canvas);
// Frees the conflicts of the component with the least shifts, given its
// conflicts in ConflictList (CollectConflicts): first the component itself
// (placed without drawing; the caller draws it), else each other component
// of a conflict in list order (animated and drawn), each with its own
// clearance as the margin; fixed ones stay. Then ConflictList holds the
// component's remaining conflicts; True when there are none.
bool ResolveByMoving(TCompRec* comp, vcl::TCanvas* canvas);

}  // namespace tarnvell
