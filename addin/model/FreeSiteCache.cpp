#include "addin/model/FreeSiteCache.h"

#include "addin/model/FreeSitePass.h"
#include "addin/model/Legality.h"
#include "addin/model/ModelState.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace tarnvell {

namespace {

using freesite::Meets;
using freesite::Trace;

// Within these bounds no sum of the passes (an edge plus a clearance plus 1,
// a grown rectangle, twice the margin) leaves 32 bits, so every edge only
// ever moves inward and the traces hold.
constexpr int64_t Bound = int64_t{1} << 29;

bool InBounds(int64_t v) { return v >= -Bound && v <= Bound; }

bool InBounds(const TRectangle& r) { return InBounds(r.x1) && InBounds(r.y1) && InBounds(r.x2) && InBounds(r.y2); }

bool Ordered(const TRectangle& r) { return r.x1 <= r.x2 && r.y1 <= r.y2; }

// Beyond this many changed components it is cheaper to recompute every site
// than to look for the ones a change reaches.
constexpr size_t ScanLimit = 128;
constexpr size_t KeptCaches = 6;

constexpr uint8_t FromStart = 0x0F;     // a bit an edge
constexpr uint8_t FromWidened = 0xF0;  // a bit an edge, shifted by 4

// Component indices by one axis of their grown rectangles: bucket b holds,
// in CompList order, every component whose range meets the b-th slice of
// the board; ranges beyond the board fall into the edge buckets, which keeps
// every overlap (two ranges that share a point share that point's bucket).
class Buckets {
public:
    void Reset(int64_t lo, int64_t hi, int count) {
        origin_ = lo;
        count_ = count;
        size_ = std::max<int64_t>(1, (hi - lo + count) / count);
        lists_.assign(static_cast<size_t>(count), {});
    }
    void Clear() { lists_.clear(); }

    void Insert(int i, int64_t lo, int64_t hi) {
        for (int b = Of(lo); b <= Of(hi); ++b) {
            std::vector<int>& l = lists_[static_cast<size_t>(b)];
            l.insert(std::lower_bound(l.begin(), l.end(), i), i);
        }
    }
    void Remove(int i, int64_t lo, int64_t hi) {
        for (int b = Of(lo); b <= Of(hi); ++b) {
            std::vector<int>& l = lists_[static_cast<size_t>(b)];
            auto it = std::lower_bound(l.begin(), l.end(), i);
            if (it != l.end() && *it == i) l.erase(it);
        }
    }
    size_t Load(int64_t lo, int64_t hi) const {
        size_t n = 0;
        for (int b = Of(lo); b <= Of(hi); ++b) n += lists_[static_cast<size_t>(b)].size();
        return n;
    }
    // The indices whose range meets [lo, hi], each once, in order: a bucket
    // itself or their union in scratch.
    const std::vector<int>& Gather(int64_t lo, int64_t hi, std::vector<int>& scratch, std::vector<int>& spare) const {
        const int b1 = Of(lo), b2 = Of(hi);
        if (b1 == b2) return lists_[static_cast<size_t>(b1)];
        scratch = lists_[static_cast<size_t>(b1)];
        for (int b = b1 + 1; b <= b2; ++b) {
            const std::vector<int>& l = lists_[static_cast<size_t>(b)];
            spare.clear();
            std::set_union(scratch.begin(), scratch.end(), l.begin(), l.end(), std::back_inserter(spare));
            scratch.swap(spare);
        }
        return scratch;
    }

private:
    int Of(int64_t v) const { return static_cast<int>(std::clamp<int64_t>((v - origin_) / size_, 0, count_ - 1)); }

    int64_t origin_ = 0, size_ = 1;
    int count_ = 1;
    std::vector<std::vector<int>> lists_;
};

// What a component was at the last call, and its four sites.
struct Entry {
    TRectangle Rect;
    TRectangle Grown;  // Rect grown by Extra: what it blocks
    int32_t Extra = 0;
    uint8_t Active = 0;  // placed and occupies the side
    uint8_t Dirty = 0;
    Trace Sites[4];
};

struct Cache {
    int32_t Side = 0;
    int32_t Margin = 0;
    uint64_t Used = 0;
    bool Primed = false;
    TRectangle Board;
    std::vector<TRectangle> KeepOuts;
    std::vector<Entry> Entries;
    Buckets Rows, Columns;  // by y and by x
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
    cache.Rows.Clear();
    cache.Columns.Clear();
}

// Starts the cache afresh when the board is not the one it was made on;
// false when the board lies out of bounds.
bool MatchBoard(Cache& cache) {
    if (!InBounds(BoardRect)) return false;
    const int n = CompList->Count();
    bool same = cache.Primed && cache.Board == BoardRect && cache.Entries.size() == static_cast<size_t>(n) &&
                cache.KeepOuts.size() == static_cast<size_t>(KeepOutList ? KeepOutList->Count() : 0);
    size_t k = 0;
    for (TObstacleRec* o : Items<TObstacleRec>(KeepOutList)) {
        if (!InBounds(o->Rect)) return false;
        if (same && !(cache.KeepOuts[k++] == o->Rect)) same = false;
    }
    if (same) return true;
    Drop(cache);
    cache.Board = BoardRect;
    for (TObstacleRec* o : Items<TObstacleRec>(KeepOutList)) cache.KeepOuts.push_back(o->Rect);
    cache.Entries.assign(static_cast<size_t>(n), Entry{});
    const int count = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(n))), 1, 256);
    cache.Rows.Reset(std::min(BoardRect.y1, BoardRect.y2), std::max(BoardRect.y1, BoardRect.y2), count);
    cache.Columns.Reset(std::min(BoardRect.x1, BoardRect.x2), std::max(BoardRect.x1, BoardRect.x2), count);
    return true;
}

void Insert(Cache& cache, int i, const TRectangle& g) {
    cache.Rows.Insert(i, g.y1, g.y2);
    cache.Columns.Insert(i, g.x1, g.x2);
}

void Remove(Cache& cache, int i, const TRectangle& g) {
    cache.Rows.Remove(i, g.y1, g.y2);
    cache.Columns.Remove(i, g.x1, g.x2);
}

// Recomputes the marked sites of entry i with the passes of the direct form,
// the obstacles taken from the buckets along the axis that holds fewer.
void Recompute(Cache& cache, int i) {
    static std::vector<int> scratch, spare;
    Entry& e = cache.Entries[static_cast<size_t>(i)];
    auto each = [&](const TRectangle& q, auto&& visit) {
        const int64_t x1 = std::min(q.x1, q.x2), x2 = std::max(q.x1, q.x2);
        const int64_t y1 = std::min(q.y1, q.y2), y2 = std::max(q.y1, q.y2);
        const std::vector<int>& ids = cache.Rows.Load(y1, y2) <= cache.Columns.Load(x1, x2)
                                          ? cache.Rows.Gather(y1, y2, scratch, spare)
                                          : cache.Columns.Gather(x1, x2, scratch, spare);
        for (int j : ids)
            if (j != i) visit(cache.Entries[static_cast<size_t>(j)].Grown);
    };
    for (int k = 0; k < 4; ++k) {
        Trace& t = e.Sites[k];
        if (e.Dirty & (1u << k)) {
            t.Start = freesite::StartRect(e.Rect, e.Extra, k);
            t.Widened = freesite::DepthPass(t.Start, k, each);
            ++stats.Recomputed;
        } else if (e.Dirty & (1u << (k + 4))) {
            ++stats.Widened;
        } else {
            continue;
        }
        t.Site = freesite::WidthPass(t.Widened, k, e.Rect, each);
    }
    e.Dirty = 0;
}

}  // namespace

bool AppendCachedFreeSites(std::vector<TFreeSiteRec>& sites, int32_t side, int32_t margin) {
    if (!enabled || !CompList) return false;
    Cache& cache = CacheFor(side, margin);
    cache.Used = ++clock;
    if (!InBounds(margin) || !MatchBoard(cache)) {
        Drop(cache);
        return false;
    }

    // What changed since the last call: the components themselves, and the
    // rectangles they blocked before and block now.
    static std::vector<TRectangle> blocked;
    blocked.clear();
    // The direct form looks for obstacles this far around a rectangle; one
    // that reached further would be seen here and missed there.
    const int64_t reach = std::max<int64_t>(int64_t{MaxCompClearance()} - margin, 0);
    size_t changed = 0;
    const int n = CompList->Count();
    for (int i = 0; i < n; ++i) {
        const TCompRec* c = CompList->At<TCompRec>(i);
        Entry& e = cache.Entries[static_cast<size_t>(i)];
        if (!c->Placed || !CompOccupies(c, side)) {
            if (e.Active) {
                blocked.push_back(e.Grown);
                Remove(cache, i, e.Grown);
                e.Active = 0;
                ++changed;
            }
            continue;
        }
        const int32_t extra = ExtraClearance(c, margin);
        if (!Ordered(c->Rect) || !InBounds(c->Rect) || !InBounds(extra) || extra > reach) {
            Drop(cache);
            return false;
        }
        if (e.Active && e.Rect == c->Rect && e.Extra == extra) continue;
        if (e.Active) {
            blocked.push_back(e.Grown);
            Remove(cache, i, e.Grown);
        }
        e.Active = 1;
        e.Rect = c->Rect;
        e.Extra = extra;
        e.Grown = GrowRect(c->Rect, extra);
        e.Dirty = FromStart | FromWidened;
        Insert(cache, i, e.Grown);
        blocked.push_back(e.Grown);
        ++changed;
    }

    // The kept sites that a changed obstacle meets, before or after.
    const bool all = !cache.Primed || changed > ScanLimit;
    if (all) ++stats.FullRecomputes;
    if (changed > 0)
        for (Entry& e : cache.Entries) {
            if (!e.Active || (e.Dirty & FromStart) == FromStart) continue;
            if (all) {
                e.Dirty = FromStart;
                continue;
            }
            for (int k = 0; k < 4; ++k)
                for (const TRectangle& b : blocked) {
                    if (Meets(b, e.Sites[k].Start)) {
                        e.Dirty |= static_cast<uint8_t>(1u << k);
                        break;
                    }
                    if (Meets(b, e.Sites[k].Widened)) e.Dirty |= static_cast<uint8_t>(1u << (k + 4));
                }
        }

    for (int i = 0; i < n; ++i) {
        Entry& e = cache.Entries[static_cast<size_t>(i)];
        if (!e.Active) continue;
        if (e.Dirty) Recompute(cache, i);
        stats.Edges += 4;
        for (const Trace& t : e.Sites)
            if (freesite::WideEnough(t.Site, margin)) sites.push_back(TFreeSiteRec{t.Site, side});
    }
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
