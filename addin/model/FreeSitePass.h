// The two passes that narrow one free site next to a component, written once
// for the direct search (Legality.cpp) and the free-site cache, so that both
// take exactly the same steps.
//
// Contract:
// - A pass takes its obstacle components from each (query, visit): visit is
//   called with the grown rectangle of every placed component of the side
//   other than the one searched around whose grown rectangle may strictly
//   overlap query, in CompList order; it may be called for others too, which
//   fail the pass's own overlap test. The keep-outs follow, in KeepOutList
//   order.
// - The depth pass pulls the far edge of the start rectangle in, the width
//   pass cuts the widened rectangle back beside the component. Each step only
//   moves an edge inward (within the 32-bit range), so an obstacle that does
//   not strictly overlap a pass's first rectangle never meets it later.
#pragma once

#include "addin/model/Geometry.h"
#include "addin/model/ModelState.h"
#include "addin/model/Records.h"

#include <cstdint>

namespace tarnvell::freesite {

enum Edge : int { Above = 0, Below = 1, Left = 2, Right = 3 };

inline int32_t Wrap(int64_t v) { return static_cast<int32_t>(v); }

// One site with the two rectangles its passes started from.
struct Trace {
    TRectangle Start;
    TRectangle Widened;
    TRectangle Site;
};

// Wider and taller than 2 x margin: a site that is reported.
inline bool WideEnough(const TRectangle& s, int32_t margin) {
    return int64_t{s.x2} - s.x1 > 2 * int64_t{margin} && int64_t{s.y2} - s.y1 > 2 * int64_t{margin};
}

// The start rectangle of a component's Rect c with its extra clearance b.
inline TRectangle StartRect(const TRectangle& c, int64_t b, int edge) {
    switch (edge) {
        case Above: return {c.x1, Wrap(c.y2 + b + 1), c.x2, BoardRect.y2};
        case Below: return {c.x1, BoardRect.y1, c.x2, Wrap(c.y1 - b - 1)};
        case Left: return {BoardRect.x1, c.y1, Wrap(c.x1 - b - 1), c.y2};
        default: return {Wrap(c.x2 + b + 1), c.y1, BoardRect.x2, c.y2};
    }
}

// RectsOverlapStrict (r, site), inline: r taken ordered, site as it stands.
inline bool Meets(const TRectangle& r, const TRectangle& site) {
    const int32_t x1 = r.x1 < r.x2 ? r.x1 : r.x2, x2 = r.x1 < r.x2 ? r.x2 : r.x1;
    const int32_t y1 = r.y1 < r.y2 ? r.y1 : r.y2, y2 = r.y1 < r.y2 ? r.y2 : r.y1;
    return site.x1 < x2 && x1 < site.x2 && site.y1 < y2 && y1 < site.y2;
}

// The far edge is pulled in to just before an obstacle that meets the site.
inline void PullFarEdge(TRectangle& site, int edge, const TRectangle& r) {
    if (!Meets(r, site)) return;
    switch (edge) {
        case Above: site.y2 = Wrap(int64_t{r.y1} - 1); break;
        case Below: site.y1 = Wrap(int64_t{r.y2} + 1); break;
        case Left: site.x1 = Wrap(int64_t{r.x2} + 1); break;
        default: site.x2 = Wrap(int64_t{r.x1} - 1); break;
    }
}

// The widened site is cut back at an obstacle beside the component. Grown
// components cut where they touch the component's extent, keep-outs only
// where they lie wholly beside it.
inline void CutSide(TRectangle& site, int edge, const TRectangle& r, const TRectangle& c, bool keepOut) {
    if (!Meets(r, site)) return;
    if (edge == Above || edge == Below) {
        if (keepOut ? r.x2 < c.x1 : r.x2 <= c.x1)
            site.x1 = Wrap(int64_t{r.x2} + 1);
        else if (keepOut ? c.x2 < r.x1 : r.x1 >= c.x2)
            site.x2 = Wrap(int64_t{r.x1} - 1);
    } else {
        if (keepOut ? r.y2 < c.y1 : r.y2 <= c.y1)
            site.y1 = Wrap(int64_t{r.y2} + 1);
        else if (keepOut ? c.y2 < r.y1 : r.y1 >= c.y2)
            site.y2 = Wrap(int64_t{r.y1} - 1);
    }
}

// From the start rectangle to the widened one. seen (r) is shown every
// obstacle the pass takes, in its order.
template <class Each, class Seen>
TRectangle DepthPass(const TRectangle& start, int edge, Each&& each, Seen&& seen) {
    TRectangle site = start;
    each(start, [&](const TRectangle& r) {
        seen(r);
        PullFarEdge(site, edge, r);
    });
    for (TObstacleRec* o : Items<TObstacleRec>(KeepOutList)) {
        seen(o->Rect);
        PullFarEdge(site, edge, o->Rect);
    }
    if (edge == Above || edge == Below) {
        site.x1 = BoardRect.x1;
        site.x2 = BoardRect.x2;
    } else {
        site.y1 = BoardRect.y1;
        site.y2 = BoardRect.y2;
    }
    return site;
}

template <class Each>
TRectangle DepthPass(const TRectangle& start, int edge, Each&& each) {
    return DepthPass(start, edge, each, [](const TRectangle&) {});
}

// From the widened rectangle to the site; c is the component's Rect.
// seen (r, keepOut) is shown every obstacle the pass takes, in its order.
template <class Each, class Seen>
TRectangle WidthPass(const TRectangle& widened, int edge, const TRectangle& c, Each&& each, Seen&& seen) {
    TRectangle site = widened;
    each(widened, [&](const TRectangle& r) {
        seen(r, false);
        CutSide(site, edge, r, c, false);
    });
    for (TObstacleRec* o : Items<TObstacleRec>(KeepOutList)) {
        seen(o->Rect, true);
        CutSide(site, edge, o->Rect, c, true);
    }
    return site;
}

template <class Each>
TRectangle WidthPass(const TRectangle& widened, int edge, const TRectangle& c, Each&& each) {
    return WidthPass(widened, edge, c, each, [](const TRectangle&, bool) {});
}

}  // namespace tarnvell::freesite
