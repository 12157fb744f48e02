#include "addin/engine/CornerCosts.h"

#include "addin/model/NetTrees.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace tarnvell {

namespace {

constexpr int64_t None = -1;

int64_t Distance(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return std::llabs(ax - bx) + std::llabs(ay - by); }

int64_t Gap(int64_t a1, int64_t a2, int64_t b1, int64_t b2) { return std::max<int64_t>({0, a1 - b2, b1 - a2}); }

int64_t Least(int64_t best, int64_t d) { return best == None || d < best ? d : best; }

// A position as the component's pins take it: 32 bits, wrapped.
int64_t At(int32_t origin, int64_t offset) { return static_cast<int32_t>(static_cast<int64_t>(origin) + offset); }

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
    originX_ = comp->X;
    originY_ = comp->Y;
    offsetX1_ = offsetY1_ = INT64_MAX;
    offsetX2_ = offsetY2_ = INT64_MIN;

    // The nets CompWireLength counts: distinct, without a tree, no plane.
    std::vector<const TNetRec*> seen;
    for (const TPinRec* pin = comp->FirstPin; pin; pin = pin->Next) {
        const TNetRec* n = pin->Net;
        if (!n || n->TreeBuilt || n->PlaneNet || std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
        seen.push_back(n);
        Net net;
        net.first = px_.size();
        net.movingBegin = movingAt_.size();
        for (const TNetNodeRec* node = n->FirstNode; node; node = NextTreeNode(node)) {
            const TPinRec* p = node->Pin;
            if (!p || !p->Owner || !p->Owner->Placed) continue;
            const bool moving = p->Owner == comp;
            px_.push_back(moving ? int64_t{p->X} - comp->X : p->X);
            py_.push_back(moving ? int64_t{p->Y} - comp->Y : p->Y);
            moves_.push_back(moving ? 1 : 0);
        }
        net.count = px_.size() - net.first;
        if (net.count < 2) {  // costs nothing
            px_.resize(net.first);
            py_.resize(net.first);
            moves_.resize(net.first);
            continue;
        }
        const size_t f = net.first;
        net.still = Box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
        net.moving = net.still;
        for (size_t i = 0; i < net.count; ++i) {
            Box& b = moves_[f + i] ? net.moving : net.still;
            b = Box{std::min(b.x1, px_[f + i]), std::min(b.y1, py_[f + i]), std::max(b.x2, px_[f + i]),
                    std::max(b.y2, py_[f + i])};
            if (moves_[f + i]) {
                net.lastMoving = i;
                movingAt_.push_back(i);
                offsetX1_ = std::min(offsetX1_, px_[f + i]);
                offsetY1_ = std::min(offsetY1_, py_[f + i]);
                offsetX2_ = std::max(offsetX2_, px_[f + i]);
                offsetY2_ = std::max(offsetY2_, py_[f + i]);
            } else {
                net.anyStill = true;
            }
        }
        // The nearest later pin of the same kind: still pins against still
        // pins, moving ones against moving ones, whose distances a move
        // does not change.
        nearest_.resize(px_.size(), None);
        for (size_t i = 0; i < net.count; ++i)
            for (size_t j = i + 1; j < net.count; ++j)
                if (moves_[f + i] == moves_[f + j])
                    nearest_[f + i] = Least(nearest_[f + i], Distance(px_[f + i], py_[f + i], px_[f + j], py_[f + j]));
        for (size_t i = net.lastMoving + 1; i + 1 < net.count; ++i) net.tail += nearest_[f + i];
        // For each moving pin, the still pins after it.
        stillAfter_.resize(px_.size(), Box{});
        anyStillAfter_.resize(px_.size(), 0);
        Box after{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
        bool any = false;
        for (size_t i = net.count; i-- > 0;) {
            if (moves_[f + i]) {
                stillAfter_[f + i] = after;
                anyStillAfter_[f + i] = any ? 1 : 0;
            } else {
                after = Box{std::min(after.x1, px_[f + i]), std::min(after.y1, py_[f + i]),
                            std::max(after.x2, px_[f + i]), std::max(after.y2, py_[f + i])};
                any = true;
            }
        }
        net.movingEnd = movingAt_.size();
        nets_.push_back(net);
    }
    if (offsetX1_ > offsetX2_) offsetX1_ = offsetY1_ = offsetX2_ = offsetY2_ = 0;  // no moving pin counts
}

int64_t TCornerCosts::Cost(int32_t x, int32_t y) const {
    const bool wraps = int64_t{x} + offsetX1_ < INT32_MIN || int64_t{x} + offsetX2_ > INT32_MAX ||
                       int64_t{y} + offsetY1_ < INT32_MIN || int64_t{y} + offsetY2_ > INT32_MAX;
    int64_t sum = 0;
    for (const Net& net : nets_) sum += wraps ? NetCostWrapped(net, x, y) : NetCost(net, x, y);
    return sum;
}

// Each pin up to the last moving one costs its nearest later pin: the one
// of its own kind, known, or one of the other kind, looked for.
int64_t TCornerCosts::NetCost(const Net& net, int32_t x, int32_t y) const {
    const size_t f = net.first;
    int64_t sum = net.tail;
    const size_t end = std::min(net.lastMoving + 1, net.count - 1);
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
        sum += best;
    }
    return sum;
}

// The positions as 32-bit pins hold them, each pin against every later one.
int64_t TCornerCosts::NetCostWrapped(const Net& net, int32_t x, int32_t y) const {
    const size_t f = net.first;
    auto posX = [&](size_t i) { return moves_[f + i] ? At(x, px_[f + i]) : px_[f + i]; };
    auto posY = [&](size_t i) { return moves_[f + i] ? At(y, py_[f + i]) : py_[f + i]; };
    int64_t sum = 0;
    for (size_t i = 0; i + 1 < net.count; ++i) {
        int64_t best = None;
        for (size_t j = i + 1; j < net.count; ++j) best = Least(best, Distance(posX(i), posY(i), posX(j), posY(j)));
        sum += best;
    }
    return sum;
}

int64_t TCornerCosts::LowerBound(int64_t x1, int64_t y1, int64_t x2, int64_t y2) const {
    if (x1 + offsetX1_ < INT32_MIN || x2 + offsetX2_ > INT32_MAX || y1 + offsetY1_ < INT32_MIN ||
        y2 + offsetY2_ > INT32_MAX)
        return 0;
    int64_t total = 0;
    for (const Net& net : nets_) {
        const size_t f = net.first;
        int64_t reach = 0;
        for (size_t i = 0; i + 1 < net.count && i <= net.lastMoving; ++i) {
            if (!moves_[f + i]) continue;
            int64_t least = nearest_[f + i];
            if (anyStillAfter_[f + i]) {
                const Box& s = stillAfter_[f + i];
                least = Least(least, Gap(x1 + px_[f + i], x2 + px_[f + i], s.x1, s.x2) +
                                         Gap(y1 + py_[f + i], y2 + py_[f + i], s.y1, s.y2));
            }
            reach += least;
        }
        int64_t cross = 0;
        if (net.anyStill && net.movingEnd > net.movingBegin)
            cross = Gap(x1 + net.moving.x1, x2 + net.moving.x2, net.still.x1, net.still.x2) +
                    Gap(y1 + net.moving.y1, y2 + net.moving.y2, net.still.y1, net.still.y2);
        total += net.tail + std::max(reach, cross);
    }
    return total;
}

}  // namespace tarnvell
