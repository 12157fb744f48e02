// The wire length of the component under a free-space search at trial
// positions, without moving it: what CompWireLength gives with the
// component placed there.
//
// Contract:
// - Prepare reads the component as it stands (its rotation, side and Placed
//   flag) and every other component's pins and flags; until the next
//   Prepare nothing may move, change a Placed flag or change a net's tree.
// - Cost (x, y) equals CompWireLength of the component placed at (x, y)
//   with its rotation and side, in 64 bits: per net, the pins that do not
//   move keep their nearest later pin that does not move, so a position
//   costs the pins times the component's pins on the net instead of the
//   square of the net.
// - LowerBound (x1, y1, x2, y2) is at most Cost of every position of the
//   component's origin in that box: per net, the pins after the component's
//   last pin cost what they cost, and the rest at least the larger of the
//   component's pins' least reach and the least edge between the
//   component's pins and the others (some edge of the net's tree joins
//   them).
#pragma once

#include "addin/model/Records.h"

#include <cstdint>
#include <vector>

namespace tarnvell {

class TCornerCosts {
public:
    void Prepare(const TCompRec* comp);
    int64_t Cost(int32_t x, int32_t y) const;
    int64_t LowerBound(int64_t x1, int64_t y1, int64_t x2, int64_t y2) const;

private:
    struct Box {
        int64_t x1, y1, x2, y2;
    };
    // One net's placed pins in the net's order: positions of the pins that
    // do not move, offsets from the component's origin of those that do.
    struct Net {
        size_t first = 0;  // into the pin arrays
        size_t count = 0;
        size_t lastMoving = 0;                  // relative to first
        size_t movingBegin = 0, movingEnd = 0;  // into movingAt_
        int64_t tail = 0;                       // the pins after the last moving one
        bool anyStill = false;
        Box still{};   // of the pins that do not move
        Box moving{};  // of the offsets
    };

    int64_t NetCost(const Net& net, int32_t x, int32_t y) const;
    int64_t NetCostWrapped(const Net& net, int32_t x, int32_t y) const;

    std::vector<Net> nets_;
    std::vector<int64_t> px_, py_;  // position or offset
    std::vector<uint8_t> moves_;
    std::vector<size_t> movingAt_;  // each net's moving pins, relative to its first
    std::vector<int64_t> nearest_;  // nearest later pin of the same kind; -1 for none
    std::vector<Box> stillAfter_;   // of the pins after, that do not move (for moving pins)
    std::vector<uint8_t> anyStillAfter_;
    int32_t originX_ = 0, originY_ = 0;
    int64_t offsetX1_ = 0, offsetY1_ = 0, offsetX2_ = 0, offsetY2_ = 0;
};

}  // namespace tarnvell
