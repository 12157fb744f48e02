#include "addin/model/FreeSiteCache.h"

#include "addin/model/Legality.h"
#include "addin/model/ModelState.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tarnvell {

namespace {

// Within these bounds no sum of the passes (an edge plus a clearance plus 1,
// a grown rectangle, twice the margin) leaves 32 bits, so every edge only
// ever moves inward and the traces hold.
constexpr int64_t Bound = int64_t{1} << 29;

bool InBounds(int64_t v) { return v >= -Bound && v <= Bound; }

bool InBounds(const TRectangle& r) { return InBounds(r.x1) && InBounds(r.y1) && InBounds(r.x2) && InBounds(r.y2); }

// Beyond this many changed components it is cheaper to recompute every site
// than to look for the ones a change reaches.
constexpr size_t ScanLimit = 128;
constexpr size_t KeptCaches = 6;

// The rectangle an obstacle blocks, ordered as the strict overlap test
// orders it.
TRectangle Blocked(const TRectangle& rect, int32_t extra) {
    TRectangle r = GrowRect(rect, extra);
    OrderRect(r);
    return r;
}

// What a component was at the last call, and its four traces.
struct Entry {
    TRectangle Rect;
    int32_t Extra = 0;
    uint8_t Active = 0;  // placed and occupies the side
    uint8_t Dirty = 0;   // a bit an edge to recompute
    TFreeSiteTrace Trace[4];
};

struct Cache {
    int32_t Side = 0;
    int32_t Margin = 0;
    uint64_t Used = 0;
    bool Primed = false;
    TRectangle Board;
    int64_t Reach = 0;
    std::vector<TRectangle> KeepOuts;
    std::vector<Entry> Entries;
};

bool enabled = true;
uint64_t clock = 0;
TFreeSiteCacheStats stats;

std::vector<std::unique_ptr<Cache>>& Caches() {
    static std::vector<std::unique_ptr<Cache>> caches;
    return caches;
}

Cache& CacheFor(int32_t side, int32_t margin) {
    auto& caches = Caches();
    for (auto& c : caches)
        if (c->Side == side && c->Margin == margin) return *c;
    if (caches.size() < KeptCaches) {
        caches.push_back(std::make_unique<Cache>());
    } else {
        auto oldest = std::min_element(caches.begin(), caches.end(), [](auto& a, auto& b) { return a->Used < b->Used; });
        std::rotate(oldest, oldest + 1, caches.end());
        caches.back() = std::make_unique<Cache>();
    }
    caches.back()->Side = side;
    caches.back()->Margin = margin;
    return *caches.back();
}

void Drop(Cache& cache) {
    cache.Primed = false;
    cache.Entries.clear();
    cache.KeepOuts.clear();
}

// Starts the cache afresh when the board is not the one it was made on;
// false when the board lies out of bounds.
bool MatchBoard(Cache& cache, int64_t reach) {
    if (!InBounds(BoardRect)) return false;
    const size_t n = static_cast<size_t>(CompList->Count());
    bool same = cache.Primed && cache.Board == BoardRect && cache.Reach == reach && cache.Entries.size() == n &&
                cache.KeepOuts.size() == static_cast<size_t>(KeepOutList ? KeepOutList->Count() : 0);
    size_t k = 0;
    for (TObstacleRec* o : Items<TObstacleRec>(KeepOutList)) {
        if (!InBounds(o->Rect)) return false;
        if (same && !(cache.KeepOuts[k++] == o->Rect)) same = false;
    }
    if (same) return true;
    Drop(cache);
    cache.Board = BoardRect;
    cache.Reach = reach;
    for (TObstacleRec* o : Items<TObstacleRec>(KeepOutList)) cache.KeepOuts.push_back(o->Rect);
    cache.Entries.assign(n, Entry{});
    return true;
}

bool Touches(const TRectangle& blocked, const TFreeSiteTrace& t) {
    return RectsOverlap(blocked, t.Start) || RectsOverlap(blocked, t.Widened);
}

}  // namespace

bool FindCachedFreeSites(vcl::TList& sites, int32_t side, int32_t margin) {
    if (!enabled || !CompList) return false;
    const int64_t reach = FreeSiteReach(margin);
    Cache& cache = CacheFor(side, margin);
    cache.Used = ++clock;
    if (!InBounds(margin) || !MatchBoard(cache, reach)) {
        Drop(cache);
        return false;
    }

    // What changed since the last call: the components themselves, and the
    // rectangles they blocked before and block now.
    static std::vector<TRectangle> blocked;
    blocked.clear();
    size_t changed = 0;
    const int n = CompList->Count();
    for (int i = 0; i < n; ++i) {
        const TCompRec* c = CompList->At<TCompRec>(i);
        Entry& e = cache.Entries[static_cast<size_t>(i)];
        if (!c->Placed || !CompOccupies(c, side)) {
            if (e.Active) {
                blocked.push_back(Blocked(e.Rect, e.Extra));
                e.Active = 0;
                ++changed;
            }
            continue;
        }
        const int32_t extra = ExtraClearance(c, margin);
        if (!InBounds(c->Rect) || !InBounds(extra)) {
            Drop(cache);
            return false;
        }
        if (e.Active && e.Rect == c->Rect && e.Extra == extra) continue;
        if (e.Active) blocked.push_back(Blocked(e.Rect, e.Extra));
        blocked.push_back(Blocked(c->Rect, extra));
        e.Active = 1;
        e.Rect = c->Rect;
        e.Extra = extra;
        e.Dirty = 0xF;
        ++changed;
    }

    // The kept edges that a changed obstacle can reach.
    const bool all = !cache.Primed || changed > ScanLimit;
    if (all) ++stats.FullRecomputes;
    if (changed > 0)
        for (Entry& e : cache.Entries) {
            if (!e.Active || e.Dirty == 0xF) continue;
            if (all) {
                e.Dirty = 0xF;
                continue;
            }
            for (int k = 0; k < 4; ++k)
                for (const TRectangle& b : blocked)
                    if (Touches(b, e.Trace[k])) {
                        e.Dirty |= static_cast<uint8_t>(1u << k);
                        break;
                    }
        }

    for (int i = 0; i < n; ++i) {
        Entry& e = cache.Entries[static_cast<size_t>(i)];
        if (!e.Active) continue;
        if (e.Dirty) {
            const TCompRec* c = CompList->At<TCompRec>(i);
            for (int k = 0; k < 4; ++k)
                if (e.Dirty & (1u << k)) {
                    TraceFreeSite(c, k, side, margin, reach, e.Trace[k]);
                    ++stats.Recomputed;
                }
            e.Dirty = 0;
        }
        stats.Edges += 4;
        for (const TFreeSiteTrace& t : e.Trace)
            if (FreeSiteWideEnough(t.Site, margin)) sites.Add(NewRecord<TFreeSiteRec>(t.Site, side));
    }
    if (sites.Count() == 0) sites.Add(NewRecord<TFreeSiteRec>(BoardRect, side));
    cache.Primed = true;
    ++stats.Calls;
    return true;
}

void InvalidateFreeSiteCache() { Caches().clear(); }

void SetFreeSiteCacheEnabled(bool on) {
    enabled = on;
    if (!on) InvalidateFreeSiteCache();
}

bool FreeSiteCacheEnabled() { return enabled; }

TFreeSiteCacheStats FreeSiteCacheStats() { return stats; }

void ResetFreeSiteCacheStats() { stats = TFreeSiteCacheStats{}; }

}  // namespace tarnvell
