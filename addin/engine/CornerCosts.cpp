#include "addin/engine/CornerCosts.h"

#include "addin/model/NetTrees.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace tarnvell {

namespace {

// Distances are never negative, so -1 is free to mean that no pin has been found.
constexpr int64_t None = -1;

// Worked out in 64 bits, since the difference of two 32-bit coordinates can exceed 32 bits.
int64_t Distance(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return std::llabs(ax - bx) + std::llabs(ay - by); }

// The free space between the intervals a1..a2 and b1..b2, 0 when they meet: 0..10 and 15..20 give
// max(0, -20, 5) = 5. Added up over x and y, it is the least Manhattan distance between two boxes.
int64_t Gap(int64_t a1, int64_t a2, int64_t b1, int64_t b2) { return std::max<int64_t>({0, a1 - b2, b1 - a2}); }

// None has to be tested for, because as a number it would beat every real distance.
int64_t Least(int64_t best, int64_t d) { return best == None || d < best ? d : best; }

// A position as the component's pins take it: 32 bits, wrapped.
int64_t At(int32_t origin, int64_t offset) { return static_cast<int32_t>(static_cast<int64_t>(origin) + offset); }

// Nets with at least this many pins that do not move get a grid.
constexpr size_t GridPins = 32;
// Beyond this many pins to work out again a kept table is worked out anew.
constexpr size_t KeptLimit = 32;
// A grid lists its pins by cell once it has been used this often; before,
// a position passes over them, which is cheaper for a few positions.
constexpr int ListAfter = 8;
// A pin whose ball covers more cells than this is looked at every time.
constexpr int64_t WideCells = 64;

// a / size rounded down, for size > 0: a multiplication by the inverse,
// made exact by stepping, instead of a division.
int64_t FloorBy(int64_t a, int64_t size, double inverse) {
    auto q = static_cast<int64_t>(static_cast<double>(a) * inverse);
    while (q * size > a) --q;
    while ((q + 1) * size <= a) ++q;
    return q;
}

// The cell of v on an axis of n cells from origin: the one it lies in,
// or the nearer end.
int64_t CellOn(int64_t v, int64_t origin, int64_t size, double inverse, int64_t n) {
    const int64_t a = v - origin;
    return a < size ? 0 : std::min(FloorBy(a, size, inverse), n - 1);
}

// The cells of an nx x ny grid in rings around cell (cx, cy), which may lie
// outside it, nearest ring first. A point in ring r lies more than (r - 1)
// cells of the given size from any point of the centre cell, so the walk
// ends once best is at most that.
template <class Visit>
int64_t InRings(int64_t cx, int64_t cy, int64_t nx, int64_t ny, int64_t size, int64_t best, Visit&& visit) {
    auto cell = [&](int64_t x, int64_t y) {
        if (x >= 0 && x < nx && y >= 0 && y < ny) visit(static_cast<size_t>(y * nx + x), best);
    };
    // r0 is the first ring that touches the grid and r1 the ring of its farthest cell. With nx = 4
    // and cx = -3, a centre left of the grid, the walk starts no earlier than ring 3 and goes at
    // least to ring 6, which holds column 3.
    const int64_t r0 = std::max<int64_t>({0, -cx, cx - (nx - 1), -cy, cy - (ny - 1)});
    const int64_t r1 = std::max<int64_t>({cx, (nx - 1) - cx, cy, (ny - 1) - cy});
    for (int64_t r = r0; r <= r1; ++r) {
        // With size 10, whatever lies in ring 3 is more than 20 away, so a best of 20 ends the
        // walk there. Ring 0 has no such bound and is always looked at when it lies in the grid.
        if (r >= 1 && best != None && best <= (r - 1) * size) break;
        if (r == 0) {
            cell(cx, cy);
            continue;
        }
        for (int64_t x = std::max<int64_t>(0, cx - r); x <= std::min(nx - 1, cx + r); ++x) {
            cell(x, cy - r);
            cell(x, cy + r);
        }
        // The rows above took the corners, so the columns leave them out and no cell is visited
        // twice.
        for (int64_t y = std::max<int64_t>(0, cy - r + 1); y <= std::min(ny - 1, cy + r - 1); ++y) {
            cell(cx - r, y);
            cell(cx + r, y);
        }
    }
    return best;
}

// Cells over a box for about n points.
struct Cells {
    int64_t x0, y0, size;
    int64_t nx, ny;
    // The box includes its borders, so a single point still gives one cell. The longer side is cut
    // into at most sqrt(n) square cells: for 100 points over 1000 x 500, side is 10, size 100, and
    // the grid 10 x 5.
    Cells(int64_t x1, int64_t y1, int64_t x2, int64_t y2, size_t n) : x0(x1), y0(y1) {
        const int64_t w = x2 - x1 + 1, h = y2 - y1 + 1;
        const int64_t side = std::max<int64_t>(1, static_cast<int64_t>(std::sqrt(static_cast<double>(n))));
        size = std::max<int64_t>(1, (std::max(w, h) + side - 1) / side);
        nx = (w + size - 1) / size;
        ny = (h + size - 1) / size;
    }
};

}  // namespace

void TCornerCosts::Prepare(const TCompRec* comp) {
    nets_.clear();
    px_.clear();
    py_.clear();
    moves_.clear();
    movingAt_.clear();
    nearest_.clear();
    stillAfter_.clear();
    anyStillAfter_.clear();
    gridsUsed_ = 0;
    originX_ = comp->X;
    originY_ = comp->Y;
    comp_ = comp;
    deferred_.clear();
    moving_ = Box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};

    // The nets CompWireLength counts: distinct, without a tree, no plane;
    // those with many pins are taken at the first use.
    std::vector<const TNetRec*> seen;
    for (const TPinRec* pin = comp->FirstPin; pin; pin = pin->Next) {
        const TNetRec* n = pin->Net;
        if (!n || n->TreeBuilt || n->PlaneNet || std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
        seen.push_back(n);
        if (static_cast<size_t>(n->PinCount) >= GridPins)
            deferred_.push_back(n);
        else
            AddNet(n);
    }
    Settle();
}

void TCornerCosts::AddNet(const TNetRec* n) {
    const TCompRec* comp = comp_;
    const bool large = static_cast<size_t>(n->PinCount) >= GridPins;
    Net net;
    net.first = px_.size();
    net.movingBegin = movingAt_.size();
    net.still = Box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    net.moving = net.still;
    const size_t f = net.first;
    pins_.clear();
    ordinals_.clear();
    uint32_t ordinal = 0;
    // The pins and the boxes in one pass; the records and places only
    // where a kept table reads them.
    auto take = [&](const TPinRec* p) __attribute__((always_inline)) {
        const uint32_t at = ordinal++;
        if (!p || !p->Owner || !p->Owner->Placed) return;
        const bool moving = p->Owner == comp;
        const int64_t x = moving ? int64_t{p->X} - comp->X : p->X;
        const int64_t y = moving ? int64_t{p->Y} - comp->Y : p->Y;
        const size_t i = px_.size() - f;
        px_.push_back(x);
        py_.push_back(y);
        moves_.push_back(moving ? 1 : 0);
        if (large) {
            pins_.push_back(p);
            ordinals_.push_back(at);
        }
        Box& b = moving ? net.moving : net.still;
        b = Box{std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
        if (moving) {
            net.lastMoving = i;
            movingAt_.push_back(i);
        } else {
            net.anyStill = true;
        }
    };
    if (keep_ && large)
        for (const TPinRec* p : WalkOf(n).pins) take(p);
    else
        for (const TNetNodeRec* node = n->FirstNode; node; node = NextTreeNode(node)) take(node->Pin);
    net.count = px_.size() - f;
    if (net.count < 2) {  // costs nothing
        px_.resize(f);
        py_.resize(f);
        moves_.resize(f);
        movingAt_.resize(net.movingBegin);
        return;
    }
    const size_t movingCount = movingAt_.size() - net.movingBegin;
    if (movingCount > 0)
        moving_ = Box{std::min(moving_.x1, net.moving.x1), std::min(moving_.y1, net.moving.y1),
                      std::max(moving_.x2, net.moving.x2), std::max(moving_.y2, net.moving.y2)};
    // The nearest later pin of the same kind: still pins against still
    // pins, moving ones against moving ones, whose distances a move
    // does not change.
    nearest_.resize(px_.size(), None);
    if (large && net.count - movingCount >= GridPins) {
        nearestPin_.resize(net.count);
        NearestLaterStill(net, n);
        for (size_t a = net.movingBegin; a < movingAt_.size(); ++a)
            for (size_t b = a + 1; b < movingAt_.size(); ++b) {
                const size_t i = f + movingAt_[a], j = f + movingAt_[b];
                nearest_[i] = Least(nearest_[i], Distance(px_[i], py_[i], px_[j], py_[j]));
            }
    } else {
        for (size_t i = 0; i < net.count; ++i)
            for (size_t j = i + 1; j < net.count; ++j)
                if (moves_[f + i] == moves_[f + j])
                    nearest_[f + i] =
                        Least(nearest_[f + i], Distance(px_[f + i], py_[f + i], px_[f + j], py_[f + j]));
    }
    // From the last pin back: the tail, and for each moving pin the still
    // pins after it.
    stillAfter_.resize(movingAt_.size());
    anyStillAfter_.resize(movingAt_.size());
    Box after{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    bool any = false;
    size_t k = movingAt_.size();
    for (size_t i = net.count; i-- > 0 && (i > net.lastMoving || k > net.movingBegin);) {
        if (i > net.lastMoving && i + 1 < net.count) net.tail += nearest_[f + i];
        if (moves_[f + i]) {
            --k;
            stillAfter_[k] = after;
            anyStillAfter_[k] = any ? 1 : 0;
        } else {
            after = Box{std::min(after.x1, px_[f + i]), std::min(after.y1, py_[f + i]),
                        std::max(after.x2, px_[f + i]), std::max(after.y2, py_[f + i])};
            any = true;
        }
    }
    net.movingEnd = movingAt_.size();
    if (net.movingEnd > net.movingBegin && net.count - (net.movingEnd - net.movingBegin) >= GridPins)
        net.wantsGrid = true;
    nets_.push_back(net);
}

void TCornerCosts::Settle() {
    const bool none = moving_.x1 > moving_.x2;  // no moving pin counts
    offsetX1_ = none ? 0 : moving_.x1;
    offsetY1_ = none ? 0 : moving_.y1;
    offsetX2_ = none ? 0 : moving_.x2;
    offsetY2_ = none ? 0 : moving_.y2;
    settled_ = deferred_.empty() &&
               std::none_of(nets_.begin(), nets_.end(), [](const Net& n) { return n.wantsGrid && n.grid < 0; });
}

// The nets left for now, then the grids, in the order of the nets; the
// sums do not depend on the order of the nets.
void TCornerCosts::Complete() {
    for (const TNetRec* n : deferred_) AddNet(n);
    deferred_.clear();
    for (Net& net : nets_)
        if (net.wantsGrid && net.grid < 0) BuildGrid(net);
    Settle();
}

void TCornerCosts::SetKeptNearestPins(bool on) {
    keep_ = on;
    kept_.clear();
    walks_.clear();
}

void TCornerCosts::Forget() {
    kept_.clear();
    walks_.clear();
}

const TCornerCosts::Walk& TCornerCosts::WalkOf(const TNetRec* net) {
    Walk& w = walks_[net];
    if (w.version != net->LinksVersion || w.pins.empty()) {
        w.pins.clear();
        for (const TNetNodeRec* node = net->FirstNode; node; node = NextTreeNode(node)) w.pins.push_back(node->Pin);
        w.version = net->LinksVersion;
    }
    return w;
}

// From the table kept for the net when it still holds, else all anew; the
// table then keeps what this Prepare found.
void TCornerCosts::NearestLaterStill(const Net& net, const TNetRec* of) {
    if (!keep_) {
        AllNearestLaterStill(net);
        return;
    }
    auto it = kept_.find(of);
    if (it != kept_.end() && KeptNearestLaterStill(net, it->second, spare_)) {
        std::swap(it->second.rows, spare_.rows);
        return;
    }
    AllNearestLaterStill(net);
    KeepNearestLaterStill(net, kept_[of]);
}

// Each still pin's nearest later still pin: the pins taken from the last
// one back, each looked for among those already in the cells.
void TCornerCosts::AllNearestLaterStill(const Net& net) {
    const size_t f = net.first;
    const Cells g(net.still.x1, net.still.y1, net.still.x2, net.still.y2, net.count);
    std::vector<int32_t> head(static_cast<size_t>(g.nx * g.ny), -1), next(net.count, -1);
    for (size_t i = net.count; i-- > 0;) {
        if (moves_[f + i]) continue;
        const int64_t x = px_[f + i], y = py_[f + i];
        const int64_t cx = (x - g.x0) / g.size, cy = (y - g.y0) / g.size;
        int32_t at = -1;
        nearest_[f + i] = InRings(cx, cy, g.nx, g.ny, g.size, None, [&](size_t c, int64_t& best) {
            for (int32_t j = head[c]; j >= 0; j = next[static_cast<size_t>(j)])
                if (const int64_t d = Distance(x, y, px_[f + j], py_[f + j]); best == None || d < best) {
                    best = d;
                    at = j;
                }
        });
        nearestPin_[i] = at;
        const size_t c = static_cast<size_t>(cy * g.nx + cx);
        next[i] = head[c];
        head[c] = static_cast<int32_t>(i);
    }
}

// The table's pins that are still there as it recorded them keep their
// nearest later pin unless it went, less a nearer one that came; the pins
// that came or moved, and those whose nearest went, are looked for among
// every later one. One pass from the last pin back, which meets a pin's
// nearest later pin before the pin, fills the next table too. False when
// too many are to be looked for (the pins' nearest are then all worked out
// anew).
bool TCornerCosts::KeptNearestLaterStill(const Net& net, const NearestTable& t, NearestTable& next) {
    const size_t f = net.first;
    const std::vector<NearestTable::Row>& old = t.rows;
    static std::vector<int32_t> pinOf, rowOf;  // table row to pin, -1 for none; pin to next's row
    static std::vector<uint32_t> fresh, redo;  // descending
    pinOf.assign(old.size(), -1);
    if (rowOf.size() < net.count) rowOf.resize(net.count);
    fresh.clear();
    redo.clear();
    auto least = [&](size_t i, int64_t& best, int32_t& at, size_t j) {
        if (const int64_t d = Distance(px_[f + i], py_[f + i], px_[f + j], py_[f + j]); best == None || d < best) {
            best = d;
            at = static_cast<int32_t>(j);
        }
    };
    size_t rows = net.count - (movingAt_.size() - net.movingBegin);
    next.rows.resize(rows);
    size_t r = old.size();
    Box around{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};  // of the pins in fresh
    for (size_t i = net.count; i-- > 0;) {
        if (moves_[f + i]) continue;
        const int64_t x = px_[f + i], y = py_[f + i];
        while (r > 0 && old[r - 1].ordinal > ordinals_[i]) --r;
        rowOf[i] = static_cast<int32_t>(--rows);
        NearestTable::Row& row = next.rows[rows];
        row.pin = pins_[i];
        row.ordinal = ordinals_[i];
        row.x = x;
        row.y = y;
        if (r == 0 || old[r - 1].ordinal != ordinals_[i] || old[r - 1].pin != pins_[i] || old[r - 1].x != x ||
            old[r - 1].y != y) {
            fresh.push_back(static_cast<uint32_t>(i));
            around = Box{std::min(around.x1, x), std::min(around.y1, y), std::max(around.x2, x), std::max(around.y2, y)};
        } else {
            const NearestTable::Row& was = old[r - 1];
            pinOf[r - 1] = static_cast<int32_t>(i);
            if (was.nearestPin >= 0 && pinOf[static_cast<size_t>(was.nearestPin)] < 0) {
                redo.push_back(static_cast<uint32_t>(i));
            } else {
                int64_t best = was.nearest;
                int32_t at = was.nearestPin >= 0 ? pinOf[static_cast<size_t>(was.nearestPin)] : -1;
                // None of the pins that came lies nearer than their box.
                if (!fresh.empty() &&
                    (best == None || Gap(x, x, around.x1, around.x2) + Gap(y, y, around.y1, around.y2) < best))
                    for (size_t j = fresh.size(); j-- > 0;) least(i, best, at, fresh[j]);
                nearest_[f + i] = best;
                nearestPin_[i] = at;
                row.nearest = best;
                row.nearestPin = at >= 0 ? rowOf[static_cast<size_t>(at)] : -1;
            }
        }
        if (fresh.size() + redo.size() > KeptLimit) return false;
    }
    for (const std::vector<uint32_t>* list : {&fresh, &redo})
        for (uint32_t i : *list) {
            int64_t best = None;
            int32_t at = -1;
            for (size_t j = i + 1; j < net.count; ++j)
                if (!moves_[f + j]) least(i, best, at, j);
            nearest_[f + i] = best;
            nearestPin_[i] = at;
            NearestTable::Row& row = next.rows[static_cast<size_t>(rowOf[i])];
            row.nearest = best;
            row.nearestPin = at >= 0 ? rowOf[static_cast<size_t>(at)] : -1;
        }
    return true;
}

void TCornerCosts::KeepNearestLaterStill(const Net& net, NearestTable& t) const {
    const size_t f = net.first;
    static std::vector<int32_t> row;
    row.assign(net.count, -1);
    t.rows.clear();
    for (size_t i = 0; i < net.count; ++i) {
        if (moves_[f + i]) continue;
        row[i] = static_cast<int32_t>(t.rows.size());
        t.rows.push_back(NearestTable::Row{pins_[i], ordinals_[i], nearestPin_[i], px_[f + i], py_[f + i], nearest_[f + i]});
    }
    for (NearestTable::Row& r : t.rows)
        if (r.nearestPin >= 0) r.nearestPin = row[static_cast<size_t>(r.nearestPin)];
}

void TCornerCosts::BuildGrid(Net& net) {
    const size_t f = net.first;
    const size_t end = std::min(net.lastMoving + 1, net.count - 1);
    // The grids of earlier Prepares lend their room.
    if (gridsUsed_ == grids_.size()) grids_.emplace_back();
    Grid& g = grids_[gridsUsed_];
    g.open.clear();
    g.balls.clear();
    g.fixed = 0;
    g.uses = 0;
    g.listed = false;
    const Cells cells0(net.still.x1, net.still.y1, net.still.x2, net.still.y2,
                       net.count - (net.movingEnd - net.movingBegin));
    g.size = cells0.size;
    g.inverse = 1.0 / static_cast<double>(g.size);
    g.x0 = cells0.x0;
    g.y0 = cells0.y0;
    g.nx = static_cast<int>(cells0.nx);
    g.ny = static_cast<int>(cells0.ny);
    for (size_t i = 0; i < end; ++i) {
        if (moves_[f + i]) continue;
        const int64_t nearest = nearest_[f + i];
        if (nearest == None) {
            g.open.push_back(static_cast<uint32_t>(i));
            continue;
        }
        g.fixed += nearest;
        if (nearest == 0) continue;
        g.balls.push_back(static_cast<uint32_t>(i));
    }
    net.grid = static_cast<int>(gridsUsed_++);
}

// Per cell, the pins in it, and the balls that meet it (a moving pin nearer
// than a pin's nearest later pin lies within that radius - 1), in pin
// order: counted first, start[c + 2] counting cell c, so that after the
// sums start[c + 1] is where cell c's list begins and after the filling
// where it ends.
void TCornerCosts::List(const Net& net, Grid& g) {
    const size_t f = net.first;
    const size_t cells = static_cast<size_t>(g.nx) * static_cast<size_t>(g.ny);
    auto cx = [&](int64_t v) { return CellOn(v, g.x0, g.size, g.inverse, g.nx); };
    auto cy = [&](int64_t v) { return CellOn(v, g.y0, g.size, g.inverse, g.ny); };
    struct Span {
        uint32_t pin;
        int32_t x1, y1, x2, y2;
    };
    static std::vector<Span> spans;
    static std::vector<uint32_t> pointCell;
    pointCell.clear();
    g.pointStart.assign(cells + 2, 0);
    for (size_t i = 0; i < net.count; ++i)
        if (!moves_[f + i]) {
            const auto c = static_cast<uint32_t>(cy(py_[f + i]) * g.nx + cx(px_[f + i]));
            pointCell.push_back(c);
            ++g.pointStart[c + 2];
        }
    for (size_t c = 1; c <= cells; ++c) g.pointStart[c + 1] += g.pointStart[c];
    g.point.resize(g.pointStart[cells + 1]);
    size_t k = 0;
    for (size_t i = 0; i < net.count; ++i)
        if (!moves_[f + i]) g.point[g.pointStart[pointCell[k++] + 1]++] = static_cast<uint32_t>(i);
    spans.clear();
    g.wide.clear();
    g.ballStart.assign(cells + 2, 0);
    for (uint32_t i : g.balls) {
        const int64_t r = nearest_[f + i] - 1;
        const int64_t x1 = cx(px_[f + i] - r), x2 = cx(px_[f + i] + r);
        const int64_t y1 = cy(py_[f + i] - r), y2 = cy(py_[f + i] + r);
        if ((x2 - x1 + 1) * (y2 - y1 + 1) > WideCells) {
            g.wide.push_back(i);
            continue;
        }
        spans.push_back(Span{i, static_cast<int32_t>(x1), static_cast<int32_t>(y1), static_cast<int32_t>(x2),
                             static_cast<int32_t>(y2)});
        for (int64_t y = y1; y <= y2; ++y)
            for (int64_t x = x1; x <= x2; ++x) ++g.ballStart[static_cast<size_t>(y * g.nx + x) + 2];
    }
    for (size_t c = 1; c <= cells; ++c) g.ballStart[c + 1] += g.ballStart[c];
    g.ball.resize(g.ballStart[cells + 1]);
    for (const Span& p : spans)
        for (int32_t y = p.y1; y <= p.y2; ++y)
            for (int32_t x = p.x1; x <= p.x2; ++x) g.ball[g.ballStart[static_cast<size_t>(y) * g.nx + x + 1]++] = p.pin;
    if (stamp_.size() < px_.size()) stamp_.resize(px_.size(), 0);
    if (least_.size() < px_.size()) least_.resize(px_.size(), 0);
    g.listed = true;
}

void TCornerCosts::Use(const Net& net) {
    Grid& g = grids_[static_cast<size_t>(net.grid)];
    if (!g.listed && ++g.uses > ListAfter) List(net, g);
}

uint32_t TCornerCosts::NextRound() const {
    if (++round_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        round_ = 1;
    }
    return round_;
}

int64_t TCornerCosts::Cost(int32_t x, int32_t y) {
    if (!settled_) Complete();
    const bool wraps = int64_t{x} + offsetX1_ < INT32_MIN || int64_t{x} + offsetX2_ > INT32_MAX ||
                       int64_t{y} + offsetY1_ < INT32_MIN || int64_t{y} + offsetY2_ > INT32_MAX;
    int64_t sum = 0;
    for (const Net& net : nets_) {
        if (net.grid >= 0 && !wraps) Use(net);
        sum += wraps ? NetCostWrapped(net, x, y) : NetCost(net, x, y);
    }
    return sum;
}

// Each pin up to the last moving one costs its nearest later pin: the one
// of its own kind, known, or one of the other kind, looked for.
int64_t TCornerCosts::NetCost(const Net& net, int32_t x, int32_t y) const {
    if (net.grid >= 0) return GridNetCost(net, x, y);
    const size_t f = net.first;
    int64_t sum = net.tail;
    const size_t end = std::min(net.lastMoving + 1, net.count - 1);
    // Both i and the indexes in movingAt_ only rise, so m never has to go back.
    size_t m = net.movingBegin;  // the first moving pin after i
    for (size_t i = 0; i < end; ++i) {
        int64_t best = nearest_[f + i];
        if (moves_[f + i]) {
            const int64_t qx = px_[f + i] + x, qy = py_[f + i] + y;
            for (size_t j = i + 1; j < net.count; ++j)
                if (!moves_[f + j]) best = Least(best, Distance(qx, qy, px_[f + j], py_[f + j]));
        } else {
            while (m < net.movingEnd && movingAt_[m] <= i) ++m;
            for (size_t k = m; k < net.movingEnd; ++k) {
                const size_t j = f + movingAt_[k];
                best = Least(best, Distance(px_[f + i], py_[f + i], px_[j] + x, py_[j] + y));
            }
        }
        // A pin before end has at least one later pin, of its own kind or the other, so best is a
        // real distance here and None never enters the sum.
        sum += best;
    }
    return sum;
}

// The same sum with the pins that do not move taken from the grid: their
// nearest later pins, less what a moving pin nearer than that saves; the
// pins without a later one that does not move against the moving pins; and
// each moving pin's nearest later pin looked for around it.
int64_t TCornerCosts::GridNetCost(const Net& net, int64_t x, int64_t y) const {
    const Grid& g = grids_[static_cast<size_t>(net.grid)];
    const size_t f = net.first;
    const size_t end = std::min(net.lastMoving + 1, net.count - 1);
    int64_t sum = net.tail + g.fixed;
    // Each pin that has a nearest later pin saves what the nearest moving
    // pin after it lies nearer than that: the pins whose balls meet the
    // moving pins' cells, or every one.
    if (g.listed) {
        const uint32_t round = NextRound();
        touched_.clear();
        for (size_t k = net.movingBegin; k < net.movingEnd; ++k) {
            const size_t m = movingAt_[k];
            const int64_t qx = px_[f + m] + x, qy = py_[f + m] + y;
            auto consider = [&](uint32_t i) {
                const int64_t d = Distance(px_[f + i], py_[f + i], qx, qy);
                if (d >= nearest_[f + i]) return;
                if (stamp_[f + i] != round) {
                    stamp_[f + i] = round;
                    least_[f + i] = d;
                    touched_.push_back(i);
                } else if (d < least_[f + i]) {
                    least_[f + i] = d;
                }
            };
            const int64_t cx = CellOn(qx, g.x0, g.size, g.inverse, g.nx);
            const int64_t cy = CellOn(qy, g.y0, g.size, g.inverse, g.ny);
            const size_t c = static_cast<size_t>(cy * g.nx + cx);
            for (uint32_t b = g.ballStart[c]; b < g.ballStart[c + 1] && g.ball[b] < m; ++b) consider(g.ball[b]);
            for (uint32_t i : g.wide) {
                if (i >= m) break;
                consider(i);
            }
        }
        for (uint32_t i : touched_) sum -= nearest_[f + i] - least_[f + i];
    }
    size_t k0 = g.listed ? net.movingEnd : net.movingBegin;  // the first moving pin after i
    for (uint32_t i : g.balls) {
        while (k0 < net.movingEnd && movingAt_[k0] <= i) ++k0;
        if (k0 == net.movingEnd) break;
        const int64_t nearest = nearest_[f + i];
        int64_t least = nearest;
        for (size_t k = k0; k < net.movingEnd; ++k) {
            const size_t j = f + movingAt_[k];
            least = std::min(least, Distance(px_[f + i], py_[f + i], px_[j] + x, py_[j] + y));
        }
        sum -= nearest - least;
    }
    for (uint32_t i : g.open) {
        int64_t best = None;
        for (size_t k = net.movingBegin; k < net.movingEnd; ++k)
            if (const size_t j = f + movingAt_[k]; movingAt_[k] > i)
                best = Least(best, Distance(px_[f + i], py_[f + i], px_[j] + x, py_[j] + y));
        sum += best;
    }
    for (size_t k = net.movingBegin; k < net.movingEnd && movingAt_[k] < end; ++k) {
        const size_t i = movingAt_[k];
        sum += NearestStillAfter(net, i, px_[f + i] + x, py_[f + i] + y, nearest_[f + i]);
    }
    return sum;
}

// The grid's pins after i, cell ring by cell ring around q, or one after
// the other while they are not listed.
int64_t TCornerCosts::NearestStillAfter(const Net& net, size_t i, int64_t qx, int64_t qy, int64_t best) const {
    const Grid& g = grids_[static_cast<size_t>(net.grid)];
    const size_t f = net.first;
    if (!g.listed) {
        for (size_t j = i + 1; j < net.count; ++j)
            if (!moves_[f + j]) best = Least(best, Distance(qx, qy, px_[f + j], py_[f + j]));
        return best;
    }
    return InRings(FloorBy(qx - g.x0, g.size, g.inverse), FloorBy(qy - g.y0, g.size, g.inverse), g.nx, g.ny, g.size, best,
                   [&](size_t c, int64_t& least) {
                       const uint32_t* first = g.point.data() + g.pointStart[c];
                       const uint32_t* last = g.point.data() + g.pointStart[c + 1];
                       for (const uint32_t* p = std::upper_bound(first, last, static_cast<uint32_t>(i)); p != last; ++p)
                           least = Least(least, Distance(qx, qy, px_[f + *p], py_[f + *p]));
                   });
}

// The pins that do not move, each at least the lesser of its nearest later
// pin and its distance to h, the box every moving pin stays in.
int64_t TCornerCosts::GridStillBound(const Net& net, const Box& h) const {
    const Grid& g = grids_[static_cast<size_t>(net.grid)];
    const size_t f = net.first;
    int64_t still = g.fixed;
    auto away = [&](uint32_t i) {
        return Gap(px_[f + i], px_[f + i], h.x1, h.x2) + Gap(py_[f + i], py_[f + i], h.y1, h.y2);
    };
    auto consider = [&](uint32_t i) {
        if (const int64_t d = away(i); d < nearest_[f + i]) still -= nearest_[f + i] - d;
    };
    const int64_t x1 = CellOn(h.x1, g.x0, g.size, g.inverse, g.nx);
    const int64_t x2 = CellOn(h.x2, g.x0, g.size, g.inverse, g.nx);
    const int64_t y1 = CellOn(h.y1, g.y0, g.size, g.inverse, g.ny);
    const int64_t y2 = CellOn(h.y2, g.y0, g.size, g.inverse, g.ny);
    if (!g.listed || (x2 - x1 + 1) * (y2 - y1 + 1) > static_cast<int64_t>(g.balls.size())) {
        for (uint32_t i : g.balls) consider(i);
    } else {
        const uint32_t round = NextRound();
        for (int64_t y = y1; y <= y2; ++y)
            for (int64_t x = x1; x <= x2; ++x) {
                const size_t c = static_cast<size_t>(y * g.nx + x);
                for (uint32_t b = g.ballStart[c]; b < g.ballStart[c + 1]; ++b)
                    if (const uint32_t i = g.ball[b]; stamp_[f + i] != round) {
                        stamp_[f + i] = round;
                        consider(i);
                    }
            }
        for (uint32_t i : g.wide) consider(i);
    }
    for (uint32_t i : g.open) still += away(i);
    return still;
}

// The positions as 32-bit pins hold them, each pin against every later one.
int64_t TCornerCosts::NetCostWrapped(const Net& net, int32_t x, int32_t y) const {
    const size_t f = net.first;
    auto posX = [&](size_t i) { return moves_[f + i] ? At(x, px_[f + i]) : px_[f + i]; };
    auto posY = [&](size_t i) { return moves_[f + i] ? At(y, py_[f + i]) : py_[f + i]; };
    // Neither the tail nor nearest_ is used, as wrapping changes the distances they rest on.
    int64_t sum = 0;
    for (size_t i = 0; i + 1 < net.count; ++i) {
        int64_t best = None;
        for (size_t j = i + 1; j < net.count; ++j) best = Least(best, Distance(posX(i), posY(i), posX(j), posY(j)));
        sum += best;
    }
    return sum;
}

int64_t TCornerCosts::LowerBound(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    if (!settled_) Complete();
    if (x1 + offsetX1_ < INT32_MIN || x2 + offsetX2_ > INT32_MAX || y1 + offsetY1_ < INT32_MIN ||
        y2 + offsetY2_ > INT32_MAX)
        return 0;
    int64_t total = 0;
    for (const Net& net : nets_) {
        const size_t f = net.first;
        int64_t reach = 0;
        for (size_t k = net.movingBegin; k < net.movingEnd && movingAt_[k] + 1 < net.count; ++k) {
            const size_t i = movingAt_[k];
            int64_t least = nearest_[f + i];
            if (anyStillAfter_[k]) {
                const Box& s = stillAfter_[k];
                least = Least(least, Gap(x1 + px_[f + i], x2 + px_[f + i], s.x1, s.x2) +
                                         Gap(y1 + py_[f + i], y2 + py_[f + i], s.y1, s.y2));
            }
            reach += least;
        }
        int64_t cross = 0;
        if (net.anyStill && net.movingEnd > net.movingBegin)
            cross = Gap(x1 + net.moving.x1, x2 + net.moving.x2, net.still.x1, net.still.x2) +
                    Gap(y1 + net.moving.y1, y2 + net.moving.y2, net.still.y1, net.still.y2);
        int64_t least = std::max(reach, cross);
        if (net.grid >= 0) Use(net);
        if (net.grid >= 0)
            least = std::max(least, reach + GridStillBound(net, Box{x1 + net.moving.x1, y1 + net.moving.y1,
                                                                   x2 + net.moving.x2, y2 + net.moving.y2}));
        total += net.tail + least;
    }
    return total;
}

}  // namespace tarnvell
