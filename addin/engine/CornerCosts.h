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
// - A net with many pins that do not move keeps them in a grid, so that,
//   once it has been used often enough to list them by cell, a position
//   looks only at the pins near the component's pins: those whose nearest
//   later pin is farther than a moving pin, and the nearest later ones of
//   the moving pins. Before, a position passes over the pins, which costs
//   less than listing them for the few positions most searches cost. The
//   sums are the same.
// - The nets with many pins, and the grids, are taken by the first Cost or
//   LowerBound after a Prepare (nothing has moved since), so that a search
//   that costs no corner takes none.
// - The nearest later pins of such a net are kept from one Prepare to the
//   next and worked out again only for the pins that came, moved or lost
//   their nearest later pin since (the components moved, changed their
//   Placed flag, or are the one under search); the kept table is the one of
//   the pins as it recorded them, so it needs no report to stay true. With
//   SetKeptNearestPins off every Prepare works them all out (tests). The
//   walk of such a net's nodes is kept too, as long as no node's links
//   changed (the net's LinksVersion).
#pragma once

#include "addin/model/Records.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tarnvell {

// The pins that do not move of a large net at its last Prepare, with their
// nearest later pins among them.
struct NearestTable {
    struct Row {
        const TPinRec* pin;
        uint32_t ordinal;
        int32_t nearestPin;  // into the table; -1 for none
        int64_t x, y, nearest;  // nearest: -1 for none
    };
    std::vector<Row> rows;
};

class TCornerCosts {
public:
    void Prepare(const TCompRec* comp);
    void SetKeptNearestPins(bool on);
    // Drops the kept tables (the board is released).
    void Forget();
    int64_t Cost(int32_t x, int32_t y);
    int64_t LowerBound(int64_t x1, int64_t y1, int64_t x2, int64_t y2);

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
        int grid = -1;  // into grids_, for a net with many pins that do not move
        bool wantsGrid = false;  // such a net, whose grid is built on first use
    };
    // The pins of one net that do not move, relative to the net's first,
    // by square cells over their box; every list ascending.
    struct Grid {
        int64_t x0 = 0, y0 = 0, size = 1;
        double inverse = 1;  // of size
        int nx = 1, ny = 1;
        // The pins in the sum whose nearest later pin lies farther than 0,
        // which a moving pin may save on.
        std::vector<uint32_t> balls;
        std::vector<uint32_t> open;  // in the sum without a later pin that does not move
        // Once the grid is used often enough, per cell: the pins in it, and
        // the pins whose ball of their nearest later pin's radius meets it
        // (balls over too many cells in wide).
        int uses = 0;
        bool listed = false;
        std::vector<uint32_t> pointStart, point;
        std::vector<uint32_t> ballStart, ball, wide;
        int64_t fixed = 0;  // the nearest later pins of the pins in the sum that have one
    };

    int64_t NetCost(const Net& net, int32_t x, int32_t y) const;
    int64_t GridNetCost(const Net& net, int64_t x, int64_t y) const;
    int64_t GridStillBound(const Net& net, const Box& h) const;
    // The least distance from q to a pin that does not move after pin i
    // (relative), or best when none is nearer.
    int64_t NearestStillAfter(const Net& net, size_t i, int64_t qx, int64_t qy, int64_t best) const;
    void NearestLaterStill(const Net& net, const TNetRec* of);
    void AllNearestLaterStill(const Net& net);
    bool KeptNearestLaterStill(const Net& net, const NearestTable& kept, NearestTable& next);
    void KeepNearestLaterStill(const Net& net, NearestTable& table) const;
    void AddNet(const TNetRec* net);
    void Settle();
    void Complete();
    void BuildGrid(Net& net);
    void List(const Net& net, Grid& g);
    void Use(const Net& net);
    uint32_t NextRound() const;
    int64_t NetCostWrapped(const Net& net, int32_t x, int32_t y) const;

    std::vector<Net> nets_;
    std::vector<int64_t> px_, py_;  // position or offset
    std::vector<uint8_t> moves_;
    std::vector<size_t> movingAt_;  // each net's moving pins, relative to its first
    std::vector<int64_t> nearest_;  // nearest later pin of the same kind; -1 for none
    // Per moving pin (as movingAt_), the box of the pins after it that do
    // not move.
    std::vector<Box> stillAfter_;
    std::vector<uint8_t> anyStillAfter_;
    std::vector<Grid> grids_;  // the first gridsUsed_ belong to this Prepare
    size_t gridsUsed_ = 0;
    // The component of the last Prepare and its large nets, taken with
    // their grids at the first Cost or LowerBound.
    const TCompRec* comp_ = nullptr;
    std::vector<const TNetRec*> deferred_;
    bool settled_ = true;
    Box moving_{};  // of the moving pins' offsets
    // Of the large net being added, relative to its first: the pins'
    // records, their places in the net's walk and their nearest later pins
    // that do not move (-1 for none).
    std::vector<const TPinRec*> pins_;
    std::vector<uint32_t> ordinals_;
    std::vector<int32_t> nearestPin_;
    std::unordered_map<const TNetRec*, NearestTable> kept_;
    NearestTable spare_;  // the room of a table that was replaced
    // The pins of a large net's nodes in walk order (none for a node
    // without one), as the links were at that version.
    struct Walk {
        uint32_t version = 0;
        std::vector<const TPinRec*> pins;
    };
    const Walk& WalkOf(const TNetRec* net);
    std::unordered_map<const TNetRec*, Walk> walks_;
    bool keep_ = true;
    int32_t originX_ = 0, originY_ = 0;
    // Scratch of a position: per pin, the least distance found this round.
    mutable std::vector<uint32_t> stamp_;
    mutable std::vector<int64_t> least_;
    mutable std::vector<uint32_t> touched_;
    mutable uint32_t round_ = 0;
    int64_t offsetX1_ = 0, offsetY1_ = 0, offsetX2_ = 0, offsetY2_ = 0;
};

}  // namespace tarnvell
