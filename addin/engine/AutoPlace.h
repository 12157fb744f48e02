// The automatic placement: large components in the order of the placement
// tree with a margin found over the board's free area, small components
// beside the placed components they are wired to, decoupling capacitors at
// their large components, then a spread or a shrink of the result.
//
// Contract:
// - The phases run as AutoPlaceOptions (PlaceOptions.h) chooses them. Each
//   component (or memory cluster) goes to free space through
//   PlaceInFreeSpace; every move is drawn through the engine's display hooks
//   on the canvas, the gauge shows the placed count out of CompCount (never
//   beyond 100), status box 4 names the component being placed, and the
//   application's pending messages are processed before each component, so
//   that Escape (CancelRequested) stops the run between two components.
// - Without a board outline (KeepOutList empty): the warning "Cannot place
//   without a board outline", nothing changed, False.
// - Escape in a pass of the large components returns False at once, the
//   components placed so far staying where they are; noticed anywhere else
//   it ends that walk, and the later phases are skipped. Either way the run
//   releases its free sites and leaves every net a spanning tree built
//   afresh from chains (TotalRatsLength up to date); CancelRequested is
//   cleared only when the run returns True.
// - The large phase queues every fixed component with its unplaced direct
//   children, the tree at the entry root in preorder, and then every other
//   unfixed, unplaced large component in CompList order (so a large part
//   that no tree reaches is placed too), each cluster with all its members.
//   PlaceQueue keeps that order; PlaceTreeRoot is left as the tree at the
//   entry root. The trees built inside the run report to no gauge.
// - The clearance step is the largest clearance of any component (the track
//   pitch and one when there is none), at least one mil (UnitScale): each
//   failed pass of the large parts lowers the margin by one step.
// - The margin search stops at a positive multiple of the clearance step:
//   the step itself when nothing counts toward the covered area or the
//   board has no area, and never beyond the board's larger side.
// - A run that ends without Escape and leaves movable components unplaced
//   says so in one information box: their count, the first ten
//   designators and the panel's view that lists them all.
// - The engine never moves a fixed component. No undo slot is opened but
//   the post placement shrink's own. Every placement change goes through
//   ChangeCompPlacement, so the live grid stays whole; the caller rebuilds
//   it and updates the display afterwards.
// - The caller makes sure no other command runs meanwhile (the window is
//   busy while its command runs, and no document opens or closes then).
#pragma once

#include <cstdint>

namespace vcl {
class TApplication;
class TCanvas;
}  // namespace vcl

namespace tarnvell {

class TGauge;

// True when the run went through its phases; False without a board outline
// or when Escape stopped the large-component phase. Gauge and application
// may be none.
bool RunAutomaticPlacement(vcl::TCanvas* canvas, TGauge* gauge, vcl::TApplication* application);

// The placement margin that the margin search finds for a clearance step
// (exposed for the tests of its bounds).
int32_t SearchPlacementMargin(int32_t step);

}  // namespace tarnvell
