// The board's outline as its keep-out tracks and arcs draw it, for the
// placement to keep components inside a board that is not its bounding
// rectangle (a notch, a tab, an L shape).
//
// Contract:
// - The outline is the closed loop, among the keep-out tracks and arcs
//   whose ends meet (within a few units, and half a degree of an arc),
//   each end meeting exactly one other, with the largest bounding box. Keep-out fills, tracks that
//   close no loop and loops inside the outer one stay what they are for
//   the placement: obstacles.
// - An outline that is an axis-aligned rectangle, or none at all, holds
//   every rectangle: the board rectangle already bounds the placement.
// - Otherwise a rectangle is held when it lies inside the loop and no
//   track of the loop reaches into it, the track's half width (and the
//   bulge of an arc over the chords that stand for it) taken into
//   account; touching a track's edge is allowed. A rectangle that already
//   holds room around what it stands for (a component grown by a margin)
//   gives the tracks that much of it: only the copper beyond the inset
//   counts, so a test rectangle may reach the outline's centre line when
//   its margin is at least the track's half width, as it may reach the
//   board rectangle's edge.
#pragma once

#include "addin/model/Geometry.h"

#include <cstdint>
#include <vector>

namespace tarnvell {

class TBoardOutline {
public:
    // The outline of KeepOutList as it stands.
    static TBoardOutline FromKeepOuts();

    // A closed outline other than a rectangle bounds the placement.
    bool Bounds() const { return !edges_.empty(); }
    bool Holds(const TRectangle& r, int64_t inset = 0) const;
    bool Holds(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t inset = 0) const;

private:
    struct Edge {
        int64_t ax, ay, bx, by;
        int64_t reach;  // half the track's width, and an arc's bulge
    };
    std::vector<Edge> edges_;
};

}  // namespace tarnvell
