// The free sites of FindFreeSites over CompList, kept from call to call, so
// that a call recomputes only the sites that the changes since the previous
// call with the same side and margin can have moved. The automatic placement
// asks for them once per component while only a few components change in
// between.
//
// Contract:
// - AppendCachedFreeSites appends exactly what the direct form over CompList
//   appends before its whole-board fallback (the same rectangles, sides and
//   order) and returns true; or it appends nothing and returns false when it
//   cannot vouch for that (the cache is off, or a Rect is unordered or lies
//   so far out that the passes' sums could leave 32 bits), and the caller
//   takes the direct form.
// - Each call compares, for the components reported changed since the
//   previous call with the same side and margin (CompChanges.h), whether it
//   is placed and occupies the side, its Rect and its extra clearance for
//   the margin with what that call saw; and the board (BoardRect, the
//   keep-out rectangles, the largest clearance, the number of components).
//   A change of the board drops what that side and margin kept. A call
//   under new rules, the first of a side and margin, or one whose reports
//   are no longer kept compares every component, as every call does with
//   the reports off (the checked form).
// - Each site of a component (above, below, left, right) is the result of
//   the passes of FreeSitePass.h over the obstacles that strictly overlap its
//   start rectangle (depth pass) or its widened rectangle (width pass),
//   taken in CompList order. A pass moves each edge one way only, and ends
//   as the same pass over the obstacles up to its horizon: the first
//   coordinate at or beyond its result that no obstacle's near edge lies
//   just past. So a pass takes its obstacles from a window that grows from
//   the component until it holds them, and a site is recomputed when its
//   component changed, from the start when the old or the new grown
//   rectangle of a changed component strictly overlaps its start rectangle
//   within the horizon, from the widened rectangle when it overlaps only
//   that one within a side's horizon (and then only on the sides so
//   reached: the two sides of a width pass do not interact); any other site
//   is kept as it was. The obstacles come from a grid of the placed
//   components of the side, the sites a change reaches from a grid of the
//   regions within their horizons.
// - The three sides and margins used last are kept; a margin not kept starts
//   from the cache of the same side used last (the margin moves sites only
//   through the extra clearances that the call compares). Releasing the
//   board drops them all.
#pragma once

#include "addin/model/FreeSitePass.h"
#include "addin/model/Records.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace tarnvell {

bool AppendCachedFreeSites(std::vector<TFreeSiteRec>& sites, int32_t side, int32_t margin);
// The same for the components of comps (of CompList), in its order: each
// one's sites as the direct form finds them around it.
bool AppendCachedFreeSitesOf(std::vector<TFreeSiteRec>& sites, const vcl::TList& comps, int32_t side,
                             int32_t margin);

// The same sites read where the cache keeps them, valid until the next call
// of either or a change of the board: ForEach visits what
// AppendCachedFreeSites appends, in its order; Reported counts them, and
// Standing the components placed on the side. ForEachHolding visits of
// those, in the same order, every one at least width wide and height high
// (x2 - x1, y2 - y1), and maybe some smaller: it reads the sets of the
// sites at least 2^a wide, and high, for each a, and passes over those of
// components that are not live.
struct TFreeSiteView {
    static constexpr int Levels = 33;     // a = 0 .. 32
    const TFreeSiteRec* Found = nullptr;  // four a component
    const uint8_t* Live = nullptr;        // a component
    const uint64_t* Wide = nullptr;       // Levels sets of Words words, a bit a site
    const uint64_t* High = nullptr;
    size_t Words = 0;
    size_t Count = 0;  // components
    size_t Reported = 0;
    size_t Standing = 0;
    int32_t Margin = 0;

    // The a whose set holds every site at least v long (v >= 1).
    static int LevelOf(int64_t v) {
        return v >= (int64_t{1} << 32) ? 32 : 63 - std::countl_zero(static_cast<uint64_t>(v));
    }

    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (size_t k = 0; k < 4 * Count; ++k) VisitSite(k, visit);
    }
    template <class Visit>
    void ForEachHolding(int64_t width, int64_t height, Visit&& visit) const {
        if (width < 1 || height < 1) return ForEach(visit);
        const uint64_t* wide = Wide + static_cast<size_t>(LevelOf(width)) * Words;
        const uint64_t* high = High + static_cast<size_t>(LevelOf(height)) * Words;
        for (size_t w = 0; w < Words; ++w)
            for (uint64_t bits = wide[w] & high[w]; bits; bits &= bits - 1)
                VisitSite(64 * w + static_cast<size_t>(std::countr_zero(bits)), visit);
    }

private:
    template <class Visit>
    void VisitSite(size_t k, Visit& visit) const {
        if (Live[k / 4] && freesite::WideEnough(Found[k].Rect, Margin)) visit(Found[k]);
    }
};

bool CachedFreeSites(TFreeSiteView& view, int32_t side, int32_t margin);
void InvalidateFreeSiteCache();
// Tests: whether every site the cache of the side and margin keeps, with
// the horizons that decide which changes reach it, is what working it out
// afresh over the same obstacles gives.
bool FreeSiteCacheHolds(int32_t side, int32_t margin);
// Off: FindFreeSites always takes the direct form (tests compare the two).
void SetFreeSiteCacheEnabled(bool enabled);
bool FreeSiteCacheEnabled();
// Off: every call compares every component (the checked form).
void SetFreeSiteChangeReports(bool on);
// On: each call with the reports also counts in Unreported the components
// that differ from what it holds after them (tests).
void SetFreeSiteReportsChecked(bool on);

// What the calls since the last reset did: the sites (edges of components)
// they answered for, those recomputed from the start and from the widened
// rectangle, and the calls that recomputed every one.
struct TFreeSiteCacheStats {
    uint64_t Calls = 0;
    uint64_t Edges = 0;
    uint64_t Recomputed = 0;
    uint64_t Widened = 0;
    uint64_t FullRecomputes = 0;
    uint64_t Unreported = 0;
};
TFreeSiteCacheStats FreeSiteCacheStats();
void ResetFreeSiteCacheStats();

}  // namespace tarnvell
