/*
 * Answers which components lie near one or two rectangles without walking the whole of CompList. A
 * query visits the buckets its rectangles cover, tests each component found there once and returns
 * the hits in list order. The single index is built at the first query and again when CompList or
 * its count differs. In between, CompRectChanged moves one component to its new buckets and
 * reports it to the change journal; it must run after the Rect is written, because the new place
 * is read from the component.
 */
#include "addin/model/CompIndex.h"

#include "addin/model/CompChanges.h"
#include "addin/model/ModelState.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tarnvell {

namespace {

bool OverlapsAny(const TRectangle* rects, int n, const TRectangle& r) {
    for (int k = 0; k < n; ++k)
        if (RectsOverlap(rects[k], r)) return true;
    return false;
}

// Square buckets over the board; a component lies in every bucket its Rect
// covers. Coordinates beyond the board fall into the edge buckets, which
// keeps every overlap: two rectangles that share a point share the bucket of
// that point.
class BucketIndex {
public:
    // Only the list's address, its count and the built flag are compared, so exchanging or
    // reordering components at an unchanged count calls for InvalidateCompIndex.
    bool Valid() const { return list_ == CompList && count_ == (CompList ? CompList->Count() : 0) && built_; }

    void Build() {
        list_ = CompList;
        count_ = CompList ? CompList->Count() : 0;
        built_ = true;
        comps_.clear();
        ordinal_.clear();
        TRectangle extent = BoardRect;
        // An unordered BoardRect gives way to the hull of the components, and that to ZeroRect
        // when it is unordered too.
        if (extent.x2 < extent.x1 || extent.y2 < extent.y1) {
            extent = EmptyRect;
            for (TCompRec* c : Items<TCompRec>(CompList)) ExtendRect(extent, c->Rect);
            if (extent.x2 < extent.x1 || extent.y2 < extent.y1) extent = ZeroRect;
        }
        x0_ = extent.x1;
        y0_ = extent.y1;
        int64_t w = int64_t{extent.x2} - extent.x1 + 1;
        int64_t h = int64_t{extent.y2} - extent.y1 + 1;
        // About one bucket a component: 100 components give 10 by 10, an empty list 1 by 1, and
        // the side stops growing at 256.
        int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(count_))), 1, 256);
        columns_ = side;
        rows_ = side;
        // Rounded up so that the columns reach across the whole extent: a width of 1001 in 10
        // columns gives buckets of 101, not 100.
        bucketW_ = std::max<int64_t>(1, (w + columns_ - 1) / columns_);
        bucketH_ = std::max<int64_t>(1, (h + rows_ - 1) / rows_);
        buckets_.assign(static_cast<size_t>(columns_) * rows_, {});
        comps_.reserve(static_cast<size_t>(count_));
        entries_.assign(static_cast<size_t>(count_), Entry{});
        for (int i = 0; i < count_; ++i) {
            TCompRec* c = CompList->At<TCompRec>(i);
            comps_.push_back(c);
            ordinal_[c] = i;
            Insert(i, c->Rect);
        }
        stamp_.assign(static_cast<size_t>(count_), 0);
        generation_ = 0;
    }

    void Invalidate() {
        built_ = false;
        list_ = nullptr;
        comps_.clear();
        ordinal_.clear();
        buckets_.clear();
        entries_.clear();
    }

    void Moved(const TCompRec* comp) {
        // An index that is not valid needs no update, since the next query builds it from the
        // Rects as they are then.
        if (!Valid()) return;
        auto it = ordinal_.find(comp);
        if (it == ordinal_.end()) return;
        // Remove goes by the range stored at insertion, because comp->Rect already holds the new
        // place.
        Remove(it->second);
        Insert(it->second, comp->Rect);
    }

    void Near(const TRectangle* rects, int n, std::vector<TCompRec*>& out) {
        if (!Valid()) Build();
        // A stamp equal to the generation marks a component as seen in this query, which saves
        // clearing the stamps each time. When the counter wraps to 0, stamps of old queries could
        // match again, so they are cleared and counting restarts at 1.
        if (++generation_ == 0) {
            std::fill(stamp_.begin(), stamp_.end(), 0);
            generation_ = 1;
        }
        std::vector<int>& found = scratch_;
        found.clear();
        for (int k = 0; k < n; ++k) {
            Range q = RangeOf(rects[k]);
            for (int row = q.r1; row <= q.r2; ++row)
                for (int col = q.c1; col <= q.c2; ++col)
                    for (int i : buckets_[static_cast<size_t>(row) * columns_ + col]) {
                        if (stamp_[i] == generation_) continue;
                        stamp_[i] = generation_;
                        // The stamp lets each component be tested once only, so this test must
                        // take in every rectangle and not just rects[k].
                        if (OverlapsAny(rects, n, comps_[i]->Rect)) found.push_back(i);
                    }
        }
        // The indices are places in CompList, so sorting them restores list order.
        std::sort(found.begin(), found.end());
        for (int i : found) out.push_back(comps_[i]);
    }

private:
    struct Range {
        // The default is an empty range, over which the loops do nothing.
        int c1 = 0, r1 = 0, c2 = -1, r2 = -1;
    };
    struct Entry {
        Range range;
    };

    // With x0_ 0, bucketW_ 100 and 10 columns, x 250 falls into column 2, -30 into column 0 and
    // 5000 into column 9.
    int Column(int64_t x) const { return static_cast<int>(std::clamp<int64_t>((x - x0_) / bucketW_, 0, columns_ - 1)); }
    int Row(int64_t y) const { return static_cast<int>(std::clamp<int64_t>((y - y0_) / bucketH_, 0, rows_ - 1)); }
    // An unordered rectangle covers no point; it is indexed by its corners'
    // hull so that nothing is lost.
    Range RangeOf(const TRectangle& r) const {
        int32_t x1 = std::min(r.x1, r.x2), x2 = std::max(r.x1, r.x2);
        int32_t y1 = std::min(r.y1, r.y2), y2 = std::max(r.y1, r.y2);
        return Range{Column(x1), Row(y1), Column(x2), Row(y2)};
    }
    void Insert(int i, const TRectangle& r) {
        Range q = RangeOf(r);
        entries_[i].range = q;
        for (int row = q.r1; row <= q.r2; ++row)
            for (int col = q.c1; col <= q.c2; ++col) buckets_[static_cast<size_t>(row) * columns_ + col].push_back(i);
    }
    void Remove(int i) {
        Range q = entries_[i].range;
        for (int row = q.r1; row <= q.r2; ++row)
            for (int col = q.c1; col <= q.c2; ++col) {
                auto& b = buckets_[static_cast<size_t>(row) * columns_ + col];
                auto it = std::find(b.begin(), b.end(), i);
                // The last index fills the gap; order within a bucket is free because Near sorts
                // what it finds.
                if (it != b.end()) {
                    *it = b.back();
                    b.pop_back();
                }
            }
    }

    const vcl::TList* list_ = nullptr;
    int count_ = 0;
    bool built_ = false;
    int64_t x0_ = 0, y0_ = 0, bucketW_ = 1, bucketH_ = 1;
    int columns_ = 1, rows_ = 1;
    std::vector<std::vector<int>> buckets_;
    std::vector<TCompRec*> comps_;
    std::vector<Entry> entries_;
    std::unordered_map<const TCompRec*, int> ordinal_;
    std::vector<unsigned> stamp_;
    unsigned generation_ = 0;
    std::vector<int> scratch_;
};

BucketIndex& Index() {
    static BucketIndex index;
    return index;
}

// Switching off leaves the index in place and CompRectChanged goes on updating it, so it still
// fits when switched on again.
bool enabled = true;

}  // namespace

namespace {

void Near(const TRectangle* rects, int n, std::vector<TCompRec*>& out) {
    out.clear();
    if (!CompList) return;
    if (!enabled) {
        for (TCompRec* c : Items<TCompRec>(CompList)) out.push_back(c);
        return;
    }
    Index().Near(rects, n, out);
}

}  // namespace

void CompsNear(const TRectangle& r, std::vector<TCompRec*>& out) { Near(&r, 1, out); }

void CompsNearEither(const TRectangle& a, const TRectangle& b, std::vector<TCompRec*>& out) {
    const TRectangle rects[2] = {a, b};
    Near(rects, 2, out);
}

void CompRectChanged(const TCompRec* comp) {
    Index().Moved(comp);
    NoteCompChanged(comp);
}

void InvalidateCompIndex() { Index().Invalidate(); }

void SetCompIndexEnabled(bool on) { enabled = on; }

bool CompIndexEnabled() { return enabled; }

}  // namespace tarnvell
