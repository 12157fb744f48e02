// Where a component may go: overlap with other components and with the
// board outline, legality, conflicts with the displacement that clears each,
// and the free room around components.
//
// Contract:
// - Every test works on component rectangles (Rect) and obstacle rectangles,
//   never on pad shapes. The clearance of a pair is the larger of the two
//   effective clearances (GetCompClearance).
// - A component occupies side s (1 top, 2 bottom, 3 both) when s is 3, its
//   footprint has a hole (not AllSmd), or it lies on side s. Two
//   all-surface-mount components on opposite sides never overlap.
// - Components are visited in CompList order, through the spatial index
//   (CompIndex.h), which yields the same candidates in the same order as a
//   walk of the whole list; keep-out obstacles in KeepOutList order.
// - ConflictList and HitList are refilled by their routines; free sites go
//   into the caller's list and are freed with FreeRecordList<TFreeSiteRec>.
#pragma once

#include "addin/model/Records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarnvell {

// The side test above.
bool CompOccupies(const TCompRec* comp, int32_t side);
// GetCompClearance (p) - margin when positive, else 0.
int32_t ExtraClearance(const TCompRec* p, int32_t margin);
// The largest clearance any component of the board can have under the
// current rules and classes.
int32_t MaxCompClearance();

// False for two all-surface-mount components on opposite sides; otherwise
// a's Rect grown by grow overlaps b's Rect (touching counts).
bool CompsOverlap(const TCompRec* a, const TCompRec* b, int32_t grow);
// The component's Rect has a larger width + height than r.
bool CompLarger(const TCompRec* comp, const TRectangle& r);
// Inside BoardRect (edges included), at least the pair's clearance from
// every other component of CompList but except (placed or not; a gap of
// exactly the clearance is legal), and off every keep-out obstacle.
bool IsPlacementLegal(const TCompRec* comp, const TCompRec* except);
// The Rect overlaps BoardRect (touching counts).
bool CompOnBoard(const TCompRec* comp);
void SetOnBoard(TCompRec* comp);
// True when the Rect overlaps an obstacle's Rect; obstacle is the first one.
bool HitsKeepOut(const TCompRec* comp, TObstacleRec*& obstacle);
// Appends to ConflictList a record for every other component that violates
// the pair's clearance (Kind 4 overlap, 5 clearance only), with the move
// DX or DY of that component that makes the gap along the axis exactly the
// clearance, then a Kind 9 record (Other none) for each keep-out obstacle
// the Rect overlaps. The list is not emptied first. True when any was added.
bool CollectConflicts(const TCompRec* comp);
// Frees every record of ConflictList and empties it.
void ClearConflicts();
TConflictRec* FindConflictWith(const TCompRec* comp);
// The designator of the first component whose Rect holds the point (edges
// included) on a side asked for; empty when none.
std::string CompDesignatorAt(int32_t x, int32_t y, bool top, bool bottom);
// Refills HitList with every component whose Rect holds the point; true
// when any.
bool ComponentsAt(int32_t x, int32_t y);
// The free room around a component: bandH spans the board's width at the
// component's height, bandV the board's height at its width, each limited by
// the nearest other component (grown by its extra clearance) on each side.
void FindFreeBands(const TCompRec* comp, TRectangle& bandH, TRectangle& bandV);
// Free rectangles above, below, left and right of each placed component of
// comps that occupies the side, component by component in list order; the
// whole board when comps has no such component. When such components stand
// but every rectangle around them is too narrow for the margin, there is no
// site at all: the whole board would put the next component on top of the
// ones already placed. Over CompList itself the sites come from the
// free-site cache (FreeSiteCache.h), which gives what the direct form gives.
void FindFreeSites(vcl::TList& sites, const vcl::TList& comps, int32_t side, int32_t margin);
// The same, each component's sites computed afresh.
void FindFreeSitesDirect(vcl::TList& sites, const vcl::TList& comps, int32_t side, int32_t margin);
// Both as plain values appended to a vector, for searches that read the
// sites once and drop them.
void FindFreeSites(std::vector<TFreeSiteRec>& sites, const vcl::TList& comps, int32_t side, int32_t margin);
void FindFreeSitesDirect(std::vector<TFreeSiteRec>& sites, const vcl::TList& comps, int32_t side, int32_t margin);
// Up to four free rectangles next to one component, each wider and taller
// than 2 x margin.
void CollectFreeSitesAround(const TCompRec* comp, vcl::TList& sites, int32_t side, int32_t margin);

}  // namespace tarnvell
