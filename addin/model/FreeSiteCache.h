// The free sites of FindFreeSites over CompList, kept from call to call, so
// that a call recomputes only the sites that the changes since the previous
// call with the same side and margin can have moved. The automatic placement
// asks for them once per component while only a few components change in
// between.
//
// Contract:
// - FindCachedFreeSites appends exactly what FindFreeSitesDirect over
//   CompList would append (the same rectangles, sides and order) and returns
//   true; or it appends nothing and returns false when it cannot vouch for
//   that (the cache is off, or a coordinate or clearance lies so far out
//   that the passes' sums could leave 32 bits), and the caller uses the
//   direct form.
// - Nothing has to report a change: each call compares, component by
//   component, whether it is placed and occupies the side, its Rect and its
//   extra clearance for the margin, and the board (BoardRect, the keep-out
//   rectangles, the largest clearance, the number of components) with what
//   the previous call with the same side and margin saw. A change of the
//   board drops what that side and margin kept.
// - One site of a component (above, below, left or right) is a function of
//   the component, the board and the obstacles that strictly overlap the
//   start or the widened rectangle of its passes (TFreeSiteTrace). It is
//   recomputed, by the same passes as the direct form, when the component
//   changed or when the old or the new rectangle of a changed obstacle
//   touches one of those two rectangles; otherwise it is kept.
// - The few sides and margins used last are kept; releasing the board drops
//   them all.
#pragma once

#include "addin/model/Records.h"

#include <cstdint>

namespace tarnvell {

bool FindCachedFreeSites(vcl::TList& sites, int32_t side, int32_t margin);
void InvalidateFreeSiteCache();
// Off: FindFreeSites always takes the direct form (tests compare the two).
void SetFreeSiteCacheEnabled(bool enabled);
bool FreeSiteCacheEnabled();

// What the calls since the last reset did: sites (component edges) handed
// out, those recomputed, and calls that recomputed every one.
struct TFreeSiteCacheStats {
    uint64_t Calls = 0;
    uint64_t Edges = 0;
    uint64_t Recomputed = 0;
    uint64_t FullRecomputes = 0;
};
TFreeSiteCacheStats FreeSiteCacheStats();
void ResetFreeSiteCacheStats();

}  // namespace tarnvell
