#include "addin/model/FreeSiteCache.h"

#include "addin/model/CompChanges.h"
#include "addin/model/FreeSitePass.h"
#include "addin/model/Legality.h"
#include "addin/model/ModelState.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <memory>
#include <span>
#include <unordered_map>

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
// The automatic placement asks for two or three sides and margins in turn;
// each cache holds a copy of every component's sites and their regions.
constexpr size_t KeptCaches = 3;

// What of a site is to be recomputed, a bit an edge: from the start; from
// the widened rectangle on the low side, on the high side (shifted by 4, 8).
constexpr uint16_t FromStart = 0x00F;
constexpr uint16_t FromLow = 0x0F0;
constexpr uint16_t FromHigh = 0xF00;
constexpr uint16_t FromWidened = FromLow | FromHigh;

// A rectangle as closed, ordered coordinate ranges.
struct Box {
    int64_t x1, y1, x2, y2;
};

// The rectangles and regions lie well within 32 bits, so clamping a box to
// them keeps every comparison with them.
int32_t Narrow(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

Box Hull(const TRectangle& r) {
    return {std::min(r.x1, r.x2), std::min(r.y1, r.y2), std::max(r.x1, r.x2), std::max(r.y1, r.y2)};
}

bool Holds(const Box& a, const Box& b) { return a.x1 <= b.x1 && a.y1 <= b.y1 && b.x2 <= a.x2 && b.y2 <= a.y2; }

Box Union(const Box& a, const Box& b) {
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

// A uniform grid of cells over the board. Boxes beyond the board fall into
// the edge cells, which keeps every overlap (two boxes that share a point
// share that point's cell); a box over more cells than WideCells counts as
// wide, and its owner keeps it in one list that every visit takes.
class Cells {
public:
    struct Span {
        int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
        bool wide = false;
    };
    static constexpr int64_t WideCells = 64;

    void Reset(const TRectangle& board, int count) {
        const Box b = Hull(board);
        x0_ = b.x1;
        y0_ = b.y1;
        n_ = count;
        w_ = std::max<int64_t>(1, (b.x2 - b.x1 + count) / count);
        h_ = std::max<int64_t>(1, (b.y2 - b.y1 + count) / count);
    }
    int64_t CellSize() const { return std::max(w_, h_); }
    size_t Count() const { return static_cast<size_t>(n_) * static_cast<size_t>(n_); }
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(n_) + static_cast<size_t>(x);
    }

    Span Of(const Box& b) const {
        Span s{Cell(b.x1, x0_, w_), Cell(b.y1, y0_, h_), Cell(b.x2, x0_, w_), Cell(b.y2, y0_, h_), false};
        s.wide = int64_t{s.x2 - s.x1 + 1} * (s.y2 - s.y1 + 1) > WideCells;
        return s;
    }

private:
    int Cell(int64_t v, int64_t origin, int64_t size) const {
        return static_cast<int>(std::clamp<int64_t>((v - origin) / size, 0, n_ - 1));
    }

    int64_t x0_ = 0, y0_ = 0, w_ = 1, h_ = 1;
    int n_ = 1;
};

// Ids with their boxes by the cells the boxes meet. A cell lists an id
// with the insertion it belongs to; the box and the least cell of each id's
// last insertion are kept once, by id, beside it. Removing an id only makes
// what it left stale, which the cells shed as they grow.
class Grid : public Cells {
public:
    void Reset(const TRectangle& board, int count) {
        Cells::Reset(board, count);
        lists_.assign(Count() + 1, {});
        held_.clear();
    }
    void Clear() {
        lists_.clear();
        held_.clear();
    }
    void Insert(int id, const Box& box) {
        const Span s = Of(box);
        const auto at = static_cast<size_t>(id);
        if (at >= held_.size()) held_.resize(at + 1, Held{});
        Held& h = held_[at];
        h = Held{Narrow(box.x1), Narrow(box.y1), Narrow(box.x2),        Narrow(box.y2),
                 h.tag + 1,      static_cast<uint16_t>(s.x1), static_cast<uint16_t>(s.y1)};
        const Item item{id, h.tag};
        if (s.wide) {
            Add(lists_.back(), item);
            return;
        }
        for (int y = s.y1; y <= s.y2; ++y)
            for (int x = s.x1; x <= s.x2; ++x) Add(lists_[Index(x, y)], item);
    }
    void Remove(int id) { ++held_[static_cast<size_t>(id)].tag; }
    // Every id whose box, as inserted, meets box (they share a point), once
    // each: from the least cell that both span (where it or the box starts,
    // in both directions), or from the wide list.
    template <class Visit>
    void ForEachMeeting(const Box& box, Visit&& visit) const {
        const Span s = Of(box);
        const int32_t x1 = Narrow(box.x1), y1 = Narrow(box.y1), x2 = Narrow(box.x2), y2 = Narrow(box.y2);
        // Whether an item meets the box is as good as random: tested
        // without branches.
        auto take = [&](const List& l, bool all, int x, int y) {
            const int firstX = int{all} | int{s.x1 == x}, firstY = int{all} | int{s.y1 == y};
            for (const Item& item : l.items) {
                const Held& h = held_[static_cast<size_t>(item.id)];
                const int meets = int{h.x2 >= x1} & int{x2 >= h.x1} & int{h.y2 >= y1} & int{y2 >= h.y1};
                const int first = (firstX | int{h.x == x}) & (firstY | int{h.y == y});
                if (meets & first & int{h.tag == item.tag}) visit(item.id);
            }
        };
        for (int y = s.y1; y <= s.y2; ++y)
            for (int x = s.x1; x <= s.x2; ++x) take(lists_[Index(x, y)], false, x, y);
        take(lists_.back(), true, 0, 0);
    }

private:
    struct Item {
        int id;
        uint32_t tag;
    };
    // An id's last insertion: its box, its number and the least cell it is in.
    struct Held {
        int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
        uint32_t tag = 0;
        uint16_t x = 0, y = 0;
    };
    struct List {
        std::vector<Item> items;
        size_t kept = 0;  // the size after the last shedding
    };
    void Add(List& l, const Item& item) {
        if (l.items.size() >= 2 * l.kept + 2) {
            std::erase_if(l.items, [&](const Item& it) { return held_[static_cast<size_t>(it.id)].tag != it.tag; });
            l.kept = l.items.size();
        }
        l.items.push_back(item);
    }

    std::vector<List> lists_;  // the last one holds the wide boxes
    std::vector<Held> held_;   // by id
};

// Ids with their rectangles by the cells the rectangles' hulls meet, each id
// at most once. A visit reads every cell it spans and tests every rectangle
// there, most of which fail: so a cell keeps its first Slots rectangles
// coordinate by coordinate in one block, tested four at a time, and only the
// rest apart.
class BoxGrid : public Cells {
public:
    void Reset(const TRectangle& board, int count) {
        Cells::Reset(board, count);
        blocks_.assign(Count(), Block{});
        more_.assign(Count(), {});
        wide_.clear();
    }
    void Clear() {
        blocks_.clear();
        more_.clear();
        wide_.clear();
    }
    void Insert(int id, const TRectangle& rect) {
        const Span s = Of(Hull(rect));
        const Item item{id, rect, s.x1, s.y1};
        if (s.wide) {
            wide_.push_back(item);
            return;
        }
        for (int y = s.y1; y <= s.y2; ++y)
            for (int x = s.x1; x <= s.x2; ++x) {
                const size_t c = Index(x, y);
                Block& b = blocks_[c];
                if (b.count < Slots)
                    b.Set(b.count, item);
                else
                    more_[c].push_back(item);
                ++b.count;
            }
    }
    // rect: as inserted. The cells' order is not kept.
    void Erase(int id, const TRectangle& rect) {
        const Span s = Of(Hull(rect));
        if (s.wide) {
            std::erase_if(wide_, [&](const Item& it) { return it.id == id; });
            return;
        }
        for (int y = s.y1; y <= s.y2; ++y)
            for (int x = s.x1; x <= s.x2; ++x) {
                const size_t c = Index(x, y);
                Block& b = blocks_[c];
                std::vector<Item>& more = more_[c];
                // The last item takes the place of the erased one.
                const Item last = b.count > Slots ? more.back() : b.Get(b.count - 1);
                if (b.count > Slots) more.pop_back();
                --b.count;
                if (last.id == id) continue;
                const uint32_t held = std::min(b.count, Slots);
                uint32_t k = 0;
                while (k < held && b.id[k] != id) ++k;
                if (k < held)
                    b.Set(k, last);
                else
                    *std::find_if(more.begin(), more.end(), [&](const Item& i) { return i.id == id; }) = last;
            }
    }
    // Every id whose rectangle meets box (they share a point), once each:
    // from the least cell that both span, or from the wide list. They are
    // the first ones of out (which only grows); returns how many.
    size_t Meeting(const Box& box, std::vector<int>& out) const {
        const Span s = Of(box);
        const int32_t bx1 = Narrow(box.x1), by1 = Narrow(box.y1), bx2 = Narrow(box.x2), by2 = Narrow(box.y2);
        size_t n = 0;
        // The few beyond a cell's slots and the wide ones.
        auto take = [&](const Item& item, int x, int y, bool all) {
            const TRectangle& r = item.rect;
            if (r.x2 >= bx1 && bx2 >= r.x1 && r.y2 >= by1 && by2 >= r.y1 &&
                (all || (std::max(item.x, s.x1) == x && std::max(item.y, s.y1) == y))) {
                if (out.size() <= n) out.resize(2 * n + 1);
                out[n++] = item.id;
            }
        };
        for (int y = s.y1; y <= s.y2; ++y)
            for (int x = s.x1; x <= s.x2; ++x) {
                const size_t c = Index(x, y);
                const Block& b = blocks_[c];
                if (b.count == 0) continue;
                if (out.size() < n + Slots) out.resize(2 * (n + Slots));
                // An item lies in this cell, so it is first here when it or
                // the box starts in this column, and in this row.
                const V4 firstX = (x == s.x1) ? V4{-1, -1, -1, -1} : V4{0, 0, 0, 0};
                const V4 firstY = (y == s.y1) ? V4{-1, -1, -1, -1} : V4{0, 0, 0, 0};
                const auto count = static_cast<int32_t>(b.count);
                for (int32_t q = 0; q < int32_t{Slots / 4} && 4 * q < count; ++q) {
                    const V4 ok = (b.x2[q] >= bx1) & (b.x1[q] <= bx2) & (b.y2[q] >= by1) & (b.y1[q] <= by2) &
                                  ((b.cx[q] == x) | firstX) & ((b.cy[q] == y) | firstY) & (Lanes + 4 * q < count);
                    for (int k = 0; k < 4; ++k) {
                        out[n] = b.id[4 * q + k];
                        n += static_cast<size_t>(ok[k] & 1);
                    }
                }
                if (b.count > Slots)
                    for (const Item& item : more_[c]) take(item, x, y, false);
            }
        for (const Item& item : wide_) take(item, 0, 0, true);
        return n;
    }

private:
    static constexpr uint32_t Slots = 8;
    using V4 = int32_t __attribute__((vector_size(16)));
    static constexpr V4 Lanes{0, 1, 2, 3};
    struct Item {
        int id = 0;
        TRectangle rect;
        int x = 0, y = 0;  // the least cell it is in
    };
    struct Block {
        V4 x1[Slots / 4], y1[Slots / 4], x2[Slots / 4], y2[Slots / 4], cx[Slots / 4], cy[Slots / 4];
        int32_t id[Slots];
        uint32_t count = 0;  // with those beyond its slots
        void Set(uint32_t k, const Item& item) {
            const uint32_t q = k / 4, l = k % 4;
            x1[q][l] = item.rect.x1;
            y1[q][l] = item.rect.y1;
            x2[q][l] = item.rect.x2;
            y2[q][l] = item.rect.y2;
            cx[q][l] = item.x;
            cy[q][l] = item.y;
            id[k] = item.id;
        }
        Item Get(uint32_t k) const {
            const uint32_t q = k / 4, l = k % 4;
            return Item{id[k], TRectangle{x1[q][l], y1[q][l], x2[q][l], y2[q][l]}, cx[q][l], cy[q][l]};
        }
    };
    std::vector<Block> blocks_;
    std::vector<std::vector<Item>> more_;  // per cell, beyond its slots
    std::vector<Item> wide_;
};

// One site with how far a change must reach to move it. A pass moves one
// edge of its rectangle in one direction; taken with the sign that makes
// that direction growing, an obstacle whose near coordinate a lies below
// the edge meets it and sets it to about a - 1. Such a pass over a sequence
// of obstacles ends as the same pass over only those with a at most t, for
// any t at or beyond its result that no obstacle's a equals t + 1: so an
// obstacle whose a lies beyond that horizon t + 1, added or removed, moves
// nothing. The depth pass has one such edge; the width pass two, one either
// side of the component, as long as the component is at least two units
// wide there and meets the board's extent (the sides then do not interact).
struct Site {
    Trace T;
    int64_t Depth = 0, Low = 0, High = 0;  // the horizons, signed outward
    bool DepthExact = false;               // else any obstacle meeting the start rectangle counts
    bool WidthExact = false;               // else any obstacle meeting the widened one
    bool Registered = false;  // its region is in the grid, as this box
    Box In{};
    // The one change that reached each side of the width pass since the
    // site was last recomputed (into Blocked), or None or Many.
    int32_t By[2] = {None, None};
    static constexpr int32_t None = -1, Many = -2;
};

// What a component was at the last call, and its four sites.
struct Entry {
    TRectangle Rect;
    int32_t Extra = 0;
    uint8_t Active = 0;  // placed and occupies the side
    uint16_t Dirty = 0;
    uint8_t Wide = 0;  // a bit an edge: its site is reported
    Site Sites[4];
};

struct Cache {
    int32_t Side = 0;
    int32_t Margin = 0;
    uint64_t Used = 0;
    bool Primed = false;
    TRectangle Board;
    std::vector<TRectangle> KeepOuts;
    std::vector<Entry> Entries;
    // Each entry's four sites and whether it is active, side by side for
    // the search that reads them in place; the sites reported.
    std::vector<TFreeSiteRec> Found;
    // Each entry's Rect grown by its Extra, what it blocks, side by side for
    // the passes that walk them.
    std::vector<TRectangle> Grown;
    std::vector<uint8_t> Live;
    // The sets of TFreeSiteView by level, and the levels each site of Found
    // is in (its a + 1, 0 for none), kept as they change once measured all.
    std::vector<uint64_t> Wide, High;
    std::vector<uint8_t> WideLevels, HighLevels;
    bool Measured = false;
    size_t Reported = 0;
    size_t LiveCount = 0;
    // The reports of changes read up to here, under these rules; a cache
    // made from another or not yet primed compares every component.
    uint64_t ReportsRead = 0;
    uint64_t Rules = 0;
    bool CompareAll = true;
    BoxGrid Obstacles;  // component indices by their grown rectangles
    Grid Regions;       // site ids (4 x index + edge) by the regions a change must meet
};

bool enabled = true;
bool reports = true;
bool checked = false;
uint64_t clock = 0;
std::unordered_map<const TCompRec*, int> ordinals;  // CompList's, as last seen
const vcl::TList* ordinalsOf = nullptr;
TFreeSiteCacheStats stats;

std::vector<std::unique_ptr<Cache>>& Caches() {
    static std::vector<std::unique_ptr<Cache>> caches;
    return caches;
}

// A side and margin not kept start from the one of the same side used last:
// the margin moves the sites only through the components' extra clearances,
// which the next call compares as it compares everything else, so the copy
// recomputes only the sites of the components whose clearance differs.
Cache& CacheFor(int32_t side, int32_t margin) {
    auto& caches = Caches();
    const Cache* donor = nullptr;
    for (auto& c : caches) {
        if (c->Side == side && c->Margin == margin) return *c;
        if (c->Side == side && c->Primed && (!donor || c->Used > donor->Used)) donor = c.get();
    }
    if (donor && donor->Margin > margin) {
        // The large components' passes narrow the margin pass after pass and
        // never widen it again: a narrower margin takes its donor over
        // instead of copying it.
        auto taken = std::find_if(caches.begin(), caches.end(), [&](auto& c) { return c.get() == donor; });
        std::rotate(taken, taken + 1, caches.end());
    } else if (caches.size() < KeptCaches) {
        caches.push_back(donor ? std::make_unique<Cache>(*donor) : std::make_unique<Cache>());
    } else {
        // The oldest is overwritten in place, its storage kept for the copy.
        auto oldest = std::min_element(caches.begin(), caches.end(), [](auto& a, auto& b) { return a->Used < b->Used; });
        std::rotate(oldest, oldest + 1, caches.end());
        if (donor)
            *caches.back() = *donor;
        else
            *caches.back() = Cache{};
    }
    Cache& made = *caches.back();
    made.CompareAll = true;
    made.Side = side;
    made.Margin = margin;
    // The sites reported under the donor's margin, counted again under this one.
    made.Reported = 0;
    for (size_t i = 0; i < made.Entries.size(); ++i) {
        Entry& e = made.Entries[i];
        e.Wide = 0;
        for (int k = 0; k < 4; ++k)
            if (freesite::WideEnough(made.Found[4 * i + static_cast<size_t>(k)].Rect, margin))
                e.Wide = static_cast<uint8_t>(e.Wide | (1u << k));
        if (e.Active) made.Reported += static_cast<size_t>(std::popcount(e.Wide));
    }
    return made;
}

void Drop(Cache& cache) {
    cache.Primed = false;
    cache.Entries.clear();
    cache.Found.clear();
    cache.Grown.clear();
    cache.Live.clear();
    cache.Measured = false;
    cache.Reported = 0;
    cache.LiveCount = 0;
    cache.CompareAll = true;
    cache.KeepOuts.clear();
    cache.Obstacles.Clear();
    cache.Regions.Clear();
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
    cache.Found.assign(4 * static_cast<size_t>(n), TFreeSiteRec{TRectangle{}, cache.Side});
    cache.Grown.assign(static_cast<size_t>(n), TRectangle{});
    cache.Live.assign(static_cast<size_t>(n), 0);
    cache.Reported = 0;
    cache.LiveCount = 0;
    const int count = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(n))), 1, 256);
    cache.Obstacles.Reset(BoardRect, std::max(1, count / 2));
    // Regions span many cells; coarser cells keep each in fewer lists.
    cache.Regions.Reset(BoardRect, std::max(1, count / 2));
    return true;
}

// The geometry of one edge's passes: the depth pass moves the far edge
// along the edge's axis, the width pass the two edges across it.
bool AlongY(int edge) { return edge == freesite::Above || edge == freesite::Below; }
int64_t Sign(int edge) { return edge == freesite::Above || edge == freesite::Right ? 1 : -1; }
int64_t Lo(const TRectangle& r, bool y) { return y ? std::min(r.y1, r.y2) : std::min(r.x1, r.x2); }
int64_t Hi(const TRectangle& r, bool y) { return y ? std::max(r.y1, r.y2) : std::max(r.x1, r.x2); }

// a of an obstacle for an edge moving toward larger (sign 1) or smaller
// coordinates of the axis, signed as the edge grows.
int64_t NearOf(const TRectangle& r, bool y, int64_t sign) { return sign > 0 ? Lo(r, y) : -Hi(r, y); }

// The box of range [lo, hi] along the axis and range [c1, c2] across it.
Box Make(bool alongY, int64_t lo, int64_t hi, int64_t c1, int64_t c2) {
    return alongY ? Box{c1, lo, c2, hi} : Box{lo, c1, hi, c2};
}

// r with its coordinates across the axis (y: the x ones) opened to the limits.
TRectangle Opened(TRectangle r, bool y) {
    if (y) {
        r.x1 = INT32_MIN;
        r.x2 = INT32_MAX;
    } else {
        r.y1 = INT32_MIN;
        r.y2 = INT32_MAX;
    }
    return r;
}

// The smallest t from result on that no a of near equals t + 1.
int64_t Horizon(int64_t result, std::vector<int64_t>& near) {
    // Mostly no a equals result + 1, or a short run of them follows it: one
    // scan marks which of the next few are there; a longer run is followed
    // in sorted order.
    unsigned next = 0;
    for (const int64_t a : near)
        if (const uint64_t d = static_cast<uint64_t>(a - result - 1); d < 8) next |= 1u << d;
    if (const int run = std::countr_one(next); run < 8) return result + run;
    std::sort(near.begin(), near.end());
    int64_t t = result;
    for (int64_t a : near) {
        if (a == t + 1)
            ++t;
        else if (a > t + 1)
            break;
    }
    return t;
}

// The side of the component an obstacle cuts the widened site from, as
// CutSide tells them apart: -1 below, 1 above, 0 neither.
int CutSideOf(const TRectangle& r, const TRectangle& c, int edge, bool keepOut) {
    if (AlongY(edge)) {
        if (keepOut ? r.x2 < c.x1 : r.x2 <= c.x1) return -1;
        if (keepOut ? c.x2 < r.x1 : r.x1 >= c.x2) return 1;
    } else {
        if (keepOut ? r.y2 < c.y1 : r.y2 <= c.y1) return -1;
        if (keepOut ? c.y2 < r.y1 : r.y1 >= c.y2) return 1;
    }
    return 0;
}

// Whether edge k of e is reported, kept in Reported while e is active.
void SetWide(Cache& cache, Entry& e, int k, bool wide) {
    const uint8_t bit = static_cast<uint8_t>(1u << k);
    if (((e.Wide & bit) != 0) == wide) return;
    e.Wide = static_cast<uint8_t>(wide ? e.Wide | bit : e.Wide & ~bit);
    if (e.Active) wide ? ++cache.Reported : --cache.Reported;
}

// The number of levels a site of that extent is in.
int LevelsOf(int64_t v) { return v < 1 ? 0 : TFreeSiteView::LevelOf(v) + 1; }

// Site k in the sets of levels up to levels, and in none above.
void Place(std::vector<uint64_t>& sets, std::vector<uint8_t>& in, size_t words, size_t k, int levels) {
    const uint64_t bit = uint64_t{1} << (k % 64);
    for (int a = levels; a < in[k]; ++a) sets[static_cast<size_t>(a) * words + k / 64] &= ~bit;
    for (int a = in[k]; a < levels; ++a) sets[static_cast<size_t>(a) * words + k / 64] |= bit;
    in[k] = static_cast<uint8_t>(levels);
}

// Site k changed. The sets hold the sites of components that are not live
// too (the view passes over them), so that a component leaving and coming
// back costs nothing here.
void Measure(Cache& cache, size_t k) {
    if (!cache.Measured) return;
    const TRectangle& r = cache.Found[k].Rect;
    const size_t words = (cache.Found.size() + 63) / 64;
    Place(cache.Wide, cache.WideLevels, words, k, LevelsOf(int64_t{r.x2} - r.x1));
    Place(cache.High, cache.HighLevels, words, k, LevelsOf(int64_t{r.y2} - r.y1));
}

void MeasureAll(Cache& cache) {
    if (cache.Measured) return;
    const size_t words = (cache.Found.size() + 63) / 64;
    cache.Wide.assign(TFreeSiteView::Levels * words, 0);
    cache.High.assign(TFreeSiteView::Levels * words, 0);
    cache.WideLevels.assign(cache.Found.size(), 0);
    cache.HighLevels.assign(cache.Found.size(), 0);
    cache.Measured = true;
    for (size_t k = 0; k < cache.Found.size(); ++k) Measure(cache, k);
}

void SetActive(Cache& cache, int i, bool active) {
    Entry& e = cache.Entries[static_cast<size_t>(i)];
    const size_t wide = static_cast<size_t>(std::popcount(e.Wide));
    if (e.Active && !active) {
        cache.Reported -= wide;
        --cache.LiveCount;
    }
    if (!e.Active && active) {
        cache.Reported += wide;
        ++cache.LiveCount;
    }
    e.Active = active ? 1 : 0;
    cache.Live[static_cast<size_t>(i)] = e.Active;
}

// The rectangles the changed components blocked before and block now,
// since the last call, and which of them are new.
std::vector<TRectangle> blocked;
std::vector<uint8_t> blockedNew;

class Recomputer {
public:
    Recomputer(Cache& cache, int i) : cache_(cache), i_(i), e_(cache.Entries[static_cast<size_t>(i)]) {}

    // The marked sites of the entry, by the passes of the direct form over
    // the obstacles near enough to matter.
    void Run() {
        for (int k = 0; k < 4; ++k) {
            Site& s = e_.Sites[k];
            const bool fromStart = e_.Dirty & (1u << k);
            const int sides = fromStart ? 3 : (e_.Dirty >> (k + 4) & 1) | (e_.Dirty >> (k + 8) & 1) << 1;
            if (fromStart) {
                s.T.Start = freesite::StartRect(e_.Rect, e_.Extra, k);
                DepthPass(s, k);
                ++stats.Recomputed;
            } else if (sides) {
                ++stats.Widened;
            } else {
                continue;
            }
            WidthPass(s, k, fromStart, sides);
            s.By[0] = s.By[1] = Site::None;
            cache_.Found[4 * static_cast<size_t>(i_) + static_cast<size_t>(k)].Rect = s.T.Site;
            Measure(cache_, 4 * static_cast<size_t>(i_) + static_cast<size_t>(k));
            SetWide(cache_, e_, k, freesite::WideEnough(s.T.Site, cache_.Margin));
            Register(cache_, i_, k);
        }
        e_.Dirty = 0;
    }

    static void Register(Cache& cache, int i, int k) {
        Entry& e = cache.Entries[static_cast<size_t>(i)];
        Site& s = e.Sites[k];
        // A region that shrank stays registered as it was: the grid only
        // finds the candidates, Reach decides.
        const Box region = Region(e, s, k);
        if (s.Registered && Holds(s.In, region)) return;
        cache.Regions.Insert(4 * i + k, region);
        s.Registered = true;
        s.In = region;
    }

    static void Unregister(Cache& cache, int i) {
        Entry& e = cache.Entries[static_cast<size_t>(i)];
        for (int k = 0; k < 4; ++k)
            if (e.Sites[k].Registered) {
                cache.Regions.Remove(4 * i + k);
                e.Sites[k].Registered = false;
            }
    }

    // Whether a changed obstacle b can move site k of e: from the start, from
    // the widened rectangle on one side or both, or not at all (0).
    static uint16_t Reach(const Entry& e, int k, const TRectangle& b) {
        const Site& s = e.Sites[k];
        const bool y = AlongY(k);
        if (Meets(b, s.T.Start) && (!s.DepthExact || NearOf(b, y, Sign(k)) <= s.Depth + 1))
            return static_cast<uint16_t>(1u << k);
        if (!Meets(b, s.T.Widened)) return 0;
        const auto low = static_cast<uint16_t>(1u << (k + 4)), high = static_cast<uint16_t>(1u << (k + 8));
        if (!s.WidthExact) return low | high;
        const int side = CutSideOf(b, e.Rect, k, false);
        if (side < 0) return NearOf(b, !y, -1) <= s.Low + 1 ? low : 0;
        if (side > 0) return NearOf(b, !y, 1) <= s.High + 1 ? high : 0;
        return 0;
    }

private:
    // Where an obstacle must lie to pass Reach.
    static Box Region(const Entry& e, const Site& s, int k) {
        const bool y = AlongY(k);
        const int64_t sign = Sign(k);
        Box depth = Hull(s.T.Start);
        if (s.DepthExact) {
            const int64_t near = sign * (sign > 0 ? (y ? s.T.Start.y1 : s.T.Start.x1) : (y ? s.T.Start.y2 : s.T.Start.x2));
            const int64_t far = std::min(sign * (sign > 0 ? (y ? s.T.Start.y2 : s.T.Start.x2)
                                                           : (y ? s.T.Start.y1 : s.T.Start.x1)),
                                         s.Depth + 1);
            const int64_t lo = sign > 0 ? near : -far, hi = sign > 0 ? far : -near;
            depth = Make(y, std::min(lo, hi), std::max(lo, hi), Lo(s.T.Start, !y), Hi(s.T.Start, !y));
        }
        Box width = Hull(s.T.Widened);
        if (s.WidthExact)
            width = Make(y, Lo(s.T.Widened, y), Hi(s.T.Widened, y), std::min(-s.Low - 1, Lo(e.Rect, !y)),
                         std::max(s.High + 1, Hi(e.Rect, !y)));
        return Union(depth, width);
    }

    // The active obstacles other than the entry itself whose grown
    // rectangles may meet box, in CompList order.
    std::span<const int> Gather(const Box& box) {
        static std::vector<int> ids;
        const size_t found = cache_.Obstacles.Meeting(box, ids);
        size_t n = 0;
        if (found > 16) {
            n = static_cast<size_t>(std::remove(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(found), i_) -
                                    ids.begin());
            std::sort(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(n));
        } else {
            // Mostly a handful: sorted by insertion.
            for (size_t k = 0; k < found; ++k) {
                const int j = ids[k];
                if (j == i_) continue;
                size_t at = n++;
                for (; at > 0 && ids[at - 1] > j; --at) ids[at] = ids[at - 1];
                ids[at] = j;
            }
        }
        return {ids.data(), n};
    }

    auto Each(std::span<const int> ids) {
        return [this, ids](const TRectangle&, auto&& visit) {
            for (int j : ids) visit(cache_.Grown[static_cast<size_t>(j)]);
        };
    }

    // The depth pass over the obstacles within a window from the component
    // that grows until it holds every obstacle up to the horizon.
    void DepthPass(Site& s, int k) {
        const TRectangle& start = s.T.Start;
        const bool y = AlongY(k);
        const int64_t sign = Sign(k);
        if (!Ordered(start)) {
            s.T.Widened = freesite::DepthPass(start, k, Each(Gather(Hull(start))));
            s.DepthExact = false;
            return;
        }
        const int64_t near = sign > 0 ? Lo(start, y) : -Hi(start, y);
        const int64_t far = sign > 0 ? Hi(start, y) : -Lo(start, y);
        const TRectangle opened = sign > 0 ? (y ? TRectangle{start.x1, start.y1, start.x2, INT32_MAX}
                                                : TRectangle{start.x1, start.y1, INT32_MAX, start.y2})
                                           : (y ? TRectangle{start.x1, INT32_MIN, start.x2, start.y2}
                                                : TRectangle{INT32_MIN, start.y1, start.x2, start.y2});
        static std::vector<int64_t> beyond;
        for (int64_t reach = 2 * cache_.Obstacles.CellSize();; reach *= 4) {
            const bool full = near + reach >= far;
            const int64_t limit = full ? far : near + reach;
            const std::span<const int> ids =
                Gather(Make(y, sign > 0 ? near : -limit, sign > 0 ? limit : -near, Lo(start, !y), Hi(start, !y)));
            // The near edges of the obstacles ahead, taken as the pass goes;
            // those short of its result end no horizon.
            beyond.clear();
            s.T.Widened = freesite::DepthPass(start, k, Each(ids), [&](const TRectangle& r) {
                if (Meets(r, opened)) beyond.push_back(NearOf(r, y, sign));
            });
            const int64_t result = sign > 0 ? (y ? s.T.Widened.y2 : s.T.Widened.x2) : -(y ? s.T.Widened.y1 : s.T.Widened.x1);
            const int64_t t = Horizon(result, beyond);
            if (full || t + 1 <= limit) {
                s.Depth = t;
                s.DepthExact = true;
                return;
            }
        }
    }

    // The width pass over the obstacles within a window either side of the
    // component, each side grown until it holds every obstacle up to its
    // horizon. The two sides do not interact, so a site recomputed only
    // because of changes on one side (sides 1 low, 2 high) keeps the other
    // as it was; one recomputed from its unchanged widened rectangle starts
    // each window at the horizon it had.
    void WidthPass(Site& s, int k, bool fromStart, int sides) {
        const TRectangle& w = s.T.Widened;
        const TRectangle& c = e_.Rect;
        const bool y = AlongY(k), across = !y;
        const int64_t cLo = Lo(c, across), cHi = Hi(c, across);
        const int64_t wLo = Lo(w, across), wHi = Hi(w, across);
        if (!Ordered(w) || cHi - cLo < 2 || cLo >= wHi || cHi <= wLo) {
            s.T.Site = freesite::WidthPass(w, k, c, Each(Gather(Hull(w))));
            s.WidthExact = false;
            return;
        }
        const TRectangle opened = Opened(w, y);
        if (!fromStart && s.WidthExact && (sides == 1 || sides == 2) && Added(s, k, sides == 1 ? -1 : 1)) return;
        const bool both = fromStart || !s.WidthExact;
        const bool doLo = both || (sides & 1), doHi = both || (sides & 2);
        static std::vector<int64_t> lows, highs;
        int64_t reachLo = cache_.Obstacles.CellSize(), reachHi = reachLo;
        if (!fromStart && s.WidthExact) {
            reachLo = std::max(reachLo, cLo + s.Low + 1);
            reachHi = std::max(reachHi, s.High + 1 - cHi);
        }
        const TRectangle kept = s.T.Site;
        for (;;) {
            const bool fullLo = cLo - reachLo <= wLo, fullHi = cHi + reachHi >= wHi;
            const int64_t from = !doLo ? cLo : fullLo ? wLo : cLo - reachLo;
            const int64_t to = !doHi ? cHi : fullHi ? wHi : cHi + reachHi;
            const std::span<const int> ids = Gather(Make(y, Lo(w, y), Hi(w, y), from, to));
            // The near edges of the obstacles either side, taken as the pass
            // goes; those short of its result end no horizon.
            lows.clear();
            highs.clear();
            auto note = [&](const TRectangle& r, bool keepOut) {
                if (!Meets(r, opened)) return;
                if (const int side = CutSideOf(r, c, k, keepOut); side != 0)
                    (side < 0 ? lows : highs).push_back(NearOf(r, across, side));
            };
            s.T.Site = freesite::WidthPass(w, k, c, Each(ids), note);
            if (!doLo) (y ? s.T.Site.x1 : s.T.Site.y1) = y ? kept.x1 : kept.y1;
            if (!doHi) (y ? s.T.Site.x2 : s.T.Site.y2) = y ? kept.x2 : kept.y2;
            const int64_t low = -Lo(s.T.Site, across), high = Hi(s.T.Site, across);
            const int64_t tLo = doLo ? Horizon(low, lows) : s.Low, tHi = doHi ? Horizon(high, highs) : s.High;
            const bool okLo = !doLo || fullLo || tLo + 1 <= reachLo - cLo;
            const bool okHi = !doHi || fullHi || tHi + 1 <= cHi + reachHi;
            if (okLo && okHi) {
                s.Low = tLo;
                s.High = tHi;
                s.WidthExact = true;
                return;
            }
            if (!okLo) reachLo *= 4;
            if (!okHi) reachHi *= 4;
        }
    }

    // Site k changed only by one obstacle that came on one side (-1 low, 1
    // high) and cuts inside the site's edge there. Every obstacle the pass
    // took before lay at or beyond that edge, so the new one cuts whatever
    // its place in the list, and the edge moves to just before it; only the
    // horizon is looked for, among the obstacles just beyond it. False, and
    // nothing changed, when the change is not such.
    bool Added(Site& s, int k, int side) {
        const int32_t by = s.By[side < 0 ? 0 : 1];
        if (by < 0 || !blockedNew[static_cast<size_t>(by)]) return false;
        const TRectangle& b = blocked[static_cast<size_t>(by)];
        const TRectangle& w = s.T.Widened;
        const TRectangle& c = e_.Rect;
        const bool y = AlongY(k), across = !y;
        int32_t& edge = side < 0 ? (y ? s.T.Site.x1 : s.T.Site.y1) : (y ? s.T.Site.x2 : s.T.Site.y2);
        // The near edge of b, signed outward on its side, and the site's.
        const int64_t v = side < 0 ? -Hi(b, across) : Lo(b, across);
        const int64_t result = v - 1;
        // Strictly inside: an obstacle at the edge itself may not cut, by
        // where the edge stood when the pass came to it.
        if ((side < 0 ? -int64_t{edge} : int64_t{edge}) <= v) return false;
        const int64_t limit = side < 0 ? -Lo(w, across) : Hi(w, across);
        const TRectangle opened = Opened(w, y);
        static std::vector<int64_t> near;
        for (int64_t span = 64;; span *= 16) {
            const bool full = result + span >= limit;
            const int64_t to = full ? limit : result + span;
            const std::span<const int> ids =
                Gather(side < 0 ? Make(y, Lo(w, y), Hi(w, y), -to, -v) : Make(y, Lo(w, y), Hi(w, y), v, to));
            near.clear();
            auto note = [&](const TRectangle& r, bool keepOut) {
                if (!Meets(r, opened) || CutSideOf(r, c, k, keepOut) != side) return;
                if (const int64_t a = NearOf(r, across, side); a > result) near.push_back(a);
            };
            for (int j : ids) note(cache_.Grown[static_cast<size_t>(j)], false);
            for (const TRectangle& o : cache_.KeepOuts) note(o, true);
            const int64_t t = Horizon(result, near);
            if (full || t + 1 <= to) {
                edge = static_cast<int32_t>(side < 0 ? -result : result);
                (side < 0 ? s.Low : s.High) = t;
                return true;
            }
        }
    }

    Cache& cache_;
    int i_;
    Entry& e_;
};

// Where c stands in CompList (of n components), -1 when it is not there.
// The places are taken afresh for another list or count, or when one
// proves stale; a component they do not hold is not in the list.
void TakeOrdinals(int n) {
    ordinals.clear();
    for (int i = 0; i < n; ++i) ordinals.emplace(CompList->At<TCompRec>(i), i);
    ordinalsOf = CompList;
}

int OrdinalOf(const TCompRec* c, int n) {
    if (ordinalsOf != CompList || static_cast<int>(ordinals.size()) != n) TakeOrdinals(n);
    auto it = ordinals.find(c);
    if (it != ordinals.end() && CompList->At<TCompRec>(it->second) != c) {
        TakeOrdinals(n);
        it = ordinals.find(c);
    }
    return it == ordinals.end() ? -1 : it->second;
}

void Insert(Cache& cache, int i) {
    const TRectangle& grown = cache.Grown[static_cast<size_t>(i)];
    cache.Obstacles.Insert(i, grown);
}

void Remove(Cache& cache, int i) {
    cache.Obstacles.Erase(i, cache.Grown[static_cast<size_t>(i)]);
}

}  // namespace

namespace {

// What changed since the last call: the components themselves, and the
// rectangles they blocked before and block now.
class Refresh {
public:
    Refresh(Cache& cache, int32_t side, int32_t margin)
        : cache_(cache),
          side_(side),
          margin_(margin),
          // The direct form looks for obstacles this far around a rectangle;
          // one that reached further would be seen here and missed there.
          reach_(std::max<int64_t>(int64_t{MaxCompClearance()} - margin, 0)),
          n_(CompList->Count()) {
        blocked.clear();
        blockedNew.clear();
        dirty_.clear();
    }

    // False when the cache cannot vouch for the sites (it is dropped).
    bool Run() {
        const bool compareAll = cache_.CompareAll || !reports || cache_.Rules != RulesGeneration();
        if (compareAll ? !CompareEvery() : !CompareReported()) {
            Drop(cache_);
            return false;
        }
        if (!compareAll && checked) CountUnreported();
        RecomputeReached();
        cache_.Primed = true;
        cache_.CompareAll = false;
        cache_.ReportsRead = CompChangesEnd();
        cache_.Rules = RulesGeneration();
        return true;
    }

private:
    bool CompareEvery() {
        for (int i = 0; i < n_; ++i)
            if (!Compare(i)) return false;
        return true;
    }

    // The components reported since the last call, in CompList order as
    // CompareEvery takes them; false when the reports are no longer kept.
    bool CompareReported() {
        static std::vector<int> ids;
        ids.clear();
        const bool kept = ForEachCompChangeSince(cache_.ReportsRead, [&](const TCompRec* c) {
            if (const int i = OrdinalOf(c, n_); i >= 0) ids.push_back(i);
        });
        if (!kept) return CompareEvery();
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        for (int i : ids)
            if (!Compare(i)) return false;
        return true;
    }

    // What the entry would become: unchanged, or not active, or this.
    bool Changed(int i, const TCompRec* c, int32_t& extra) const {
        const Entry& e = cache_.Entries[static_cast<size_t>(i)];
        if (!c->Placed || !CompOccupies(c, side_)) return e.Active;
        extra = ExtraClearance(c, margin_);
        return !(e.Active && e.Rect == c->Rect && e.Extra == extra);
    }

    bool Compare(int i) {
        const TCompRec* c = CompList->At<TCompRec>(i);
        Entry& e = cache_.Entries[static_cast<size_t>(i)];
        TRectangle& grown = cache_.Grown[static_cast<size_t>(i)];
        int32_t extra = 0;
        if (!Changed(i, c, extra)) return true;
        if (!c->Placed || !CompOccupies(c, side_)) {
            Block(grown, false);
            Remove(cache_, i);
            Recomputer::Unregister(cache_, i);
            SetActive(cache_, i, false);
            ++changed_;
            return true;
        }
        if (!Ordered(c->Rect) || !InBounds(c->Rect) || !InBounds(extra) || extra > reach_) return false;
        if (e.Active) {
            Block(grown, false);
            Remove(cache_, i);
        }
        SetActive(cache_, i, true);
        e.Rect = c->Rect;
        e.Extra = extra;
        grown = GrowRect(c->Rect, extra);
        e.Dirty = FromStart | FromWidened;
        dirty_.push_back(i);
        Insert(cache_, i);
        Block(grown, true);
        ++changed_;
        return true;
    }

    // The checked form: every component that differs from what the cache
    // holds after the reports was changed without a report.
    void CountUnreported() {
        for (int i = 0; i < n_; ++i) {
            int32_t extra = 0;
            if (Changed(i, CompList->At<TCompRec>(i), extra)) ++stats.Unreported;
        }
    }

    // The kept sites that a changed obstacle can move, before or after:
    // those whose regions it meets, as the regions' grid finds them.
    void RecomputeReached() {
        const bool all =
            !cache_.Primed || changed_ > std::max<size_t>(ScanLimit, static_cast<size_t>(n_) / 4);
        if (all) {
            ++stats.FullRecomputes;
            dirty_.clear();
            for (int i = 0; i < n_; ++i)
                if (Entry& e = cache_.Entries[static_cast<size_t>(i)]; e.Active) {
                    e.Dirty |= FromStart;
                    dirty_.push_back(i);
                }
        } else {
            for (size_t n = 0; n < blocked.size(); ++n) {
                const TRectangle& b = blocked[n];
                cache_.Regions.ForEachMeeting(Hull(b), [&](int id) {
                    Entry& e = cache_.Entries[static_cast<size_t>(id / 4)];
                    const int k = id % 4;
                    if (!e.Active || (e.Dirty & (1u << k))) return;
                    const uint16_t reach = Recomputer::Reach(e, k, b);
                    if (reach && !e.Dirty) dirty_.push_back(id / 4);
                    e.Dirty |= reach;
                    for (int side = 0; side < 2; ++side)
                        if (reach & (1u << (k + 4 + 4 * side))) {
                            int32_t& by = e.Sites[k].By[side];
                            by = by == Site::None ? static_cast<int32_t>(n) : Site::Many;
                        }
                });
            }
        }
        for (int i : dirty_)
            if (cache_.Entries[static_cast<size_t>(i)].Dirty) Recomputer(cache_, i).Run();
    }

    Cache& cache_;
    const int32_t side_, margin_;
    const int64_t reach_;
    const int n_;
    size_t changed_ = 0;
    void Block(const TRectangle& r, bool now) {
        blocked.push_back(r);
        blockedNew.push_back(now ? 1 : 0);
    }

    static inline std::vector<int> dirty_;  // entries to recompute, some more than once
};

// The refreshed cache of the side and margin, or none.
Cache* Refreshed(int32_t side, int32_t margin) {
    if (!enabled || !CompList) return nullptr;
    Cache& cache = CacheFor(side, margin);
    cache.Used = ++clock;
    if (!InBounds(margin) || !MatchBoard(cache)) {
        Drop(cache);
        return nullptr;
    }
    if (!Refresh(cache, side, margin).Run()) return nullptr;
    MeasureAll(cache);
    ++stats.Calls;
    stats.Edges += 4 * cache.LiveCount;
    return &cache;
}

}  // namespace

bool AppendCachedFreeSites(std::vector<TFreeSiteRec>& sites, int32_t side, int32_t margin) {
    TFreeSiteView view;
    if (!CachedFreeSites(view, side, margin)) return false;
    view.ForEach([&](const TFreeSiteRec& site) { sites.push_back(site); });
    return true;
}

bool AppendCachedFreeSitesOf(std::vector<TFreeSiteRec>& sites, const vcl::TList& comps, int32_t side,
                             int32_t margin) {
    if (&comps == CompList) return AppendCachedFreeSites(sites, side, margin);
    if (!enabled || !CompList) return false;
    static std::vector<int> at;
    at.clear();
    const int n = CompList->Count();
    for (const TCompRec* c : Items<TCompRec>(&comps)) {
        const int i = OrdinalOf(c, n);
        if (i < 0) return false;
        at.push_back(i);
    }
    const Cache* cache = Refreshed(side, margin);
    if (!cache) return false;
    for (int i : at) {
        if (!cache->Live[static_cast<size_t>(i)]) continue;
        for (size_t k = 4 * static_cast<size_t>(i); k < 4 * static_cast<size_t>(i) + 4; ++k)
            if (freesite::WideEnough(cache->Found[k].Rect, margin)) sites.push_back(cache->Found[k]);
    }
    return true;
}

bool CachedFreeSites(TFreeSiteView& view, int32_t side, int32_t margin) {
    const Cache* cache = Refreshed(side, margin);
    if (!cache) return false;
    view.Found = cache->Found.data();
    view.Live = cache->Live.data();
    view.Wide = cache->Wide.data();
    view.High = cache->High.data();
    view.Words = (cache->Found.size() + 63) / 64;
    view.Count = cache->Live.size();
    view.Reported = cache->Reported;
    view.Standing = cache->LiveCount;
    view.Margin = margin;
    return true;
}

bool FreeSiteCacheHolds(int32_t side, int32_t margin) {
    const Cache* kept = Refreshed(side, margin);
    if (!kept) return true;
    const TFreeSiteCacheStats counted = stats;
    Cache fresh = *kept;
    bool holds = true;
    for (size_t i = 0; i < fresh.Entries.size(); ++i) {
        Entry& e = fresh.Entries[i];
        if (!e.Active) continue;
        e.Dirty = FromStart;
        Recomputer(fresh, static_cast<int>(i)).Run();
        for (int k = 0; k < 4; ++k) {
            const Site& a = kept->Entries[i].Sites[k];
            const Site& b = e.Sites[k];
            holds = holds && a.T.Start == b.T.Start && a.T.Widened == b.T.Widened && a.T.Site == b.T.Site &&
                    a.DepthExact == b.DepthExact && a.WidthExact == b.WidthExact &&
                    (!a.DepthExact || a.Depth == b.Depth) && (!a.WidthExact || (a.Low == b.Low && a.High == b.High));
        }
    }
    stats = counted;
    return holds;
}

void InvalidateFreeSiteCache() {
    Caches().clear();
    ordinals.clear();
    ordinalsOf = nullptr;
}

void SetFreeSiteChangeReports(bool on) {
    reports = on;
    InvalidateFreeSiteCache();
}

void SetFreeSiteReportsChecked(bool on) { checked = on; }

void SetFreeSiteCacheEnabled(bool on) {
    enabled = on;
    if (!on) InvalidateFreeSiteCache();
}

bool FreeSiteCacheEnabled() { return enabled; }

TFreeSiteCacheStats FreeSiteCacheStats() { return stats; }

void ResetFreeSiteCacheStats() { stats = TFreeSiteCacheStats{}; }

}  // namespace tarnvell
