// Decoupling capacitors at their large components: the site beside, below
// or under the first large component that still has none, and the
// automatic placement's phase that gives one to each component it can.
//
// Contract:
// - A capacitor belongs to the decoupling group at its ClassIndex only when
//   its DecouplingMember flag is set and the index names an entry of
//   DecouplingList; any other capacitor has no site. The group's site
//   (0 above, 1 below, 2 centre on the other side, 3 under the last power
//   pin on the other side) is kept in its Direction field; another value
//   gives no site either.
// - A target is the first component of CompList that is placed, has a large
//   footprint of more than 7 pads, no placed decoupling capacitor, a clear
//   Mark and a pin on the group's power net. The search marks it: it gets
//   no other capacitor until the marks are cleared.
// - The interactive search (the panel's decoupling step) stands for the
//   start of a move: it opens the undo slot, empties ConflictList, clears
//   the push marks, saves the cursor and takes the capacitor out of the
//   live grid, for the move's drop to put it back. The automatic one does
//   none of that and changes the placement through ChangeCompPlacement
//   without rebuilding nets.
// - The automatic phase expects the marks cleared (ClearAllCompMarks) and
//   nets as the run keeps them; it leaves DecapTarget none, whether it ends
//   or is stopped by Escape. The caller updates the live grid's score.
#pragma once

#include "addin/model/Records.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vcl {
class TApplication;
class TCanvas;
}  // namespace vcl

namespace tarnvell {

class TGauge;

// The large component of the capacitor being placed; none after
// CommitDecap and after the automatic phase.
extern TCompRec* DecapTarget;

// The targets of each power net, for the automatic phase that asks for one
// target per capacitor: per net, the components whose footprint and pins
// could make them one, in CompList order; the placed flag, count and Mark
// are read at each request. Valid while footprints and nets stay as they
// were when the net was first asked for.
class TDecapTargets {
public:
    TCompRec* First(const std::string& powerNet);

private:
    std::unordered_map<std::string, std::vector<TCompRec*>> byNet_;
};

// Puts CurrentComp at the site of its group beside its target, turned and
// on the side of the site, half-turned when that brings its power pin
// nearer; (x, y) is where it stands. False, with nothing changed, when it
// has no group or no component qualifies. targets: none walks CompList.
bool FindDecapSite(vcl::TCanvas* canvas, int32_t& x, int32_t& y, bool interactive, TDecapTargets* targets = nullptr);
// DecapTarget counts one more capacitor and keeps its mark; then none.
void CommitDecap();

struct TDecapPhase {
    vcl::TCanvas* Canvas = nullptr;
    TGauge* Gauge = nullptr;  // shows PlacedCount out of CompCount
    vcl::TApplication* Application = nullptr;
    int32_t PlacedCount = 0;  // raised by one for each capacitor placed
};

// The automatic placement's decoupling phase: every unplaced member of each
// group, in the group's order, at its site when one is found, lies inside
// the board (and its outline, BoardOutline.h) and the conflicts left there
// are among the errors AutoPlaceOptions allows.
// Stops at Escape (CancelRequested).
void PlaceDecouplingCapacitors(TDecapPhase& phase);

// Off: the phase walks CompList for each target (tests compare the two).
void SetDecapTargetIndex(bool on);
bool DecapTargetIndex();

}  // namespace tarnvell
