#include "addin/engine/FreeSpace.h"

#include "addin/engine/CornerCosts.h"
#include "addin/engine/EngineHooks.h"
#include "addin/engine/MemoryClusters.h"
#include "addin/model/CongestionGrid.h"
#include "addin/model/FreeSiteCache.h"
#include "addin/model/Geometry.h"
#include "addin/model/Legality.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"

#include <algorithm>
#include <vector>

namespace tarnvell {

namespace {

// One switch for all searches. It selects the costing in TryCorner, the bound test in TryFreeSite
// and the Prepare call in SearchSites, so it must not change while a search runs.
bool incremental = true;

// Brings a 64-bit intermediate back to a 32-bit coordinate. A value out of range wraps and is not
// clamped: 2147483648 becomes -2147483648.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(v); }

// The costs keep tables of the board's large nets from search to search;
// they go with the board.
TCornerCosts& Costs() {
    static TCornerCosts costs;
    static const bool registered = (AddBoardReleasedHandler([] { Costs().Forget(); }), true);
    (void)registered;
    return costs;
}

// The test rectangle with C's origin at (x, y) lies inside the outline.
bool CornerInsideOutline(const TFreeSpaceSearch& s, int64_t x, int64_t y) {
    const TRectangle& t = s.Test;
    return s.Outline.Holds(x + t.x1, y + t.y1, x + t.x2, y + t.y2, s.TestMargin);
}

void TryCorner(TFreeSpaceSearch& s, int64_t x, int64_t y) {
    TCompRec* c = s.Comp;
    if (incremental) {
        s.Cost = Costs().Cost(Wrap(x), Wrap(y));
    } else {
        PlaceComponent(c, Wrap(x), Wrap(y), c->Rotation, c->Bottom);
        s.Cost = CompWireLength(c);
    }
    if (s.Cost >= s.BestCost) return;
    if (!CornerInsideOutline(s, x, y)) return;
    s.BestCost = s.Cost;
    s.BestX = Wrap(x);
    s.BestY = Wrap(y);
    s.BestRotation = c->Rotation;
    s.BestSide = c->Bottom;
    s.BestSite = s.Site->Rect;
    s.Recorded = true;
}

// The site's four corners: T moved onto each corner of S in turn.
void TryFreeSite(TFreeSpaceSearch& s, int32_t layerMode, bool allSmd) {
    const TRectangle& site = s.Site->Rect;
    const TRectangle& t = s.Test;
    if (!RectLargeEnough(site, t)) return;
    const int32_t side = s.Site->Side;
    // A component that is all SMD can use a site on one side or on both; any other needs SideBoth.
    // Layer modes 0 and 1 want the top and 2 the bottom, so a SideTop site is refused in mode 2,
    // and a mode outside 0 to 2 accepts no site.
    const bool top = ((side == SideTop && allSmd) || side == SideBoth) && (layerMode == 0 || layerMode == 1);
    const bool bottom = ((side == SideBottom && allSmd) || side == SideBoth) && layerMode == 2;
    if (!top && !bottom) return;
    s.Failed = false;
    // With a site from x 100 to 500 and a test rectangle from -30 to 50, left is 130 and right is
    // 450: the rectangle then covers 100 to 180 or 420 to 500, flush with the site's edge.
    const int64_t left = int64_t{site.x1} - t.x1, right = int64_t{site.x2} - t.x2;
    const int64_t low = int64_t{site.y1} - t.y1, high = int64_t{site.y2} - t.y2;
    // The bound covers the whole box between the four positions. A bound equal to the best cost is
    // enough to skip the site, since a corner must be strictly cheaper to win.
    if (incremental && s.Recorded &&
        Costs().LowerBound(std::min(left, right), std::min(low, high), std::max(left, right), std::max(low, high)) >=
            s.BestCost)
        return;
    TryCorner(s, left, low);
    TryCorner(s, left, high);
    TryCorner(s, right, high);
    TryCorner(s, right, low);
}

// C was placed and stands legally at its old place (where it still is),
// turned and sided as the search will turn it.
bool StaysLegally(const TFreeSpaceSearch& s) {
    const TCompRec* c = s.Comp;
    return s.WasPlaced && !s.Cluster && c->Rotation == GetCompDirectionAngle(c) &&
           (c->Bottom != 0) == PrefersBottom(c) && IsPlacementLegal(c, nullptr) && s.Outline.Holds(c->Rect);
}

// The old place becomes the best corner, at its cost from the prepared
// costs; a corner must cost strictly less to win.
void SeedWithOldPlace(TFreeSpaceSearch& s) {
    TCompRec* c = s.Comp;
    if (incremental) {
        s.BestCost = Costs().Cost(MoveStartX, MoveStartY);
    } else {
        PlaceComponent(c, MoveStartX, MoveStartY, c->Rotation, c->Bottom);
        s.BestCost = CompWireLength(c);
    }
    s.BestX = MoveStartX;
    s.BestY = MoveStartY;
    s.BestRotation = c->Rotation;
    s.BestSide = c->Bottom;
    s.BestSite = ZeroRect;
    s.Recorded = true;
}

// C at the origin with the rotation and side it will take, its test
// rectangle, and every fitting site tried: those of the view, read in
// place, or else the search's list.
void SearchSites(TFreeSpaceSearch& s, int32_t margin, bool allSmd, const TFreeSiteView* view) {
    TCompRec* c = s.Comp;
    c->Placed = 1;
    PlaceComponent(c, 0, 0, GetCompDirectionAngle(c), PrefersBottom(c));
    const int32_t a = std::max(margin, GetCompClearance(c));
    s.TestMargin = a;
    if (s.Cluster) {
        SetClusterPlaced(s.Cluster);
        s.Test = GrowRect(s.Cluster->Rect, a);
    } else {
        s.Test = GrowRect(c->Rect, a);
    }
    const int64_t room = s.DecapMargin / 2;
    switch (GetCompDirectionMode(c)) {
        case 0:
        case 1:
        case 2:
            s.Test.y1 = Wrap(s.Test.y1 - room);
            s.Test.y2 = Wrap(s.Test.y2 + room);
            break;
        case 3:
        case 4:
            s.Test.x1 = Wrap(s.Test.x1 - room);
            s.Test.x2 = Wrap(s.Test.x2 + room);
            break;
        default: break;
    }
    if (incremental) Costs().Prepare(c);
    if (s.Seeded) SeedWithOldPlace(s);
    const int32_t layerMode = GetCompLayerMode(c);
    auto tryOne = [&](const TFreeSiteRec& site) {
        s.Site = &site;
        TryFreeSite(s, layerMode, allSmd);
    };
    // A site narrower or lower than T fits nowhere (TryFreeSite).
    if (view)
        view->ForEachHolding(int64_t{s.Test.x2} - s.Test.x1, int64_t{s.Test.y2} - s.Test.y1, tryOne);
    else
        for (const TFreeSiteRec& site : s.Sites) tryOne(site);
    s.Site = nullptr;
    s.Sites.clear();
}

TIntPoint MoveStart() { return TIntPoint{MoveStartX, MoveStartY}; }

// C alone to the best corner, drawn on its way.
void MoveToBestCorner(TFreeSpaceSearch& s) {
    TCompRec* c = s.Comp;
    // Back to the start first, so that the erase meets the picture where it was drawn. The new
    // rotation and side are then taken on the spot, before the animation.
    PlaceComponent(c, MoveStartX, MoveStartY, MoveStartRotation, MoveStartSide);
    ViewEraseComponent(c, s.Canvas);
    PlaceComponent(c, MoveStartX, MoveStartY, s.BestRotation, s.BestSide);
    ViewDrawComponent(s.Canvas, c, PlacementLayer(c), DrawCopy);
    ViewAnimateMove(c, MoveStart(), TIntPoint{s.BestX, s.BestY}, 2, s.Canvas);
    PlaceComponent(c, s.BestX, s.BestY, s.BestRotation, s.BestSide);
    ViewDrawOnBothLayers(s.Canvas, c);
    c->Placed = 1;
}

}  // namespace

// The search moves C and sets the members' Placed flags for their pins to
// count; the grid sees C leave before and come back after, and the members'
// flags as they were, so that the members then change one at a time.
void PlaceInFreeSpace(TFreeSpaceSearch& s, int32_t margin, bool asCluster, const vcl::TList& comps) {
    TCompRec* c = s.Comp;
    if (!c || c->Fixed) return;
    s.Failed = true;
    s.Sites.clear();
    const bool allSmd = c->Footprint && c->Footprint->AllSmd;
    const int32_t side = !allSmd ? SideBoth : PrefersBottom(c) ? SideBottom : SideTop;
    // Over CompList the kept sites are read where the cache holds them; an
    // empty answer takes the list, with the whole board when nothing stands
    // on the side, as FindFreeSites gives it.
    TFreeSiteView view;
    const bool cached = &comps == CompList && CachedFreeSites(view, side, margin);
    const bool inPlace = cached && view.Reported > 0;
    if (!cached)
        FindFreeSites(s.Sites, comps, side, margin);
    else if (!inPlace && view.Standing == 0)
        s.Sites.push_back(TFreeSiteRec{BoardRect, side});
    if (!inPlace && s.Sites.size() < 2 && &comps != CompList) {
        s.Sites.clear();
        return;
    }
    s.Cluster = asCluster ? PlacementClusterOf(c) : nullptr;
    s.BestSide = 0;
    s.BestRotation = 0;
    s.BestCost = INT64_MAX;
    s.BestSite = ZeroRect;
    s.Recorded = false;
    s.Outline = TBoardOutline::FromKeepOuts();
    s.Seeded = StaysLegally(s);
    SaveMovePlacement(c);
    const uint8_t placedBefore = c->Placed;
    std::vector<TCompRec*> members;
    std::vector<uint8_t> membersPlaced;
    if (s.Cluster)
        for (TRefPos* pos : Items<TRefPos>(s.Cluster->Positions)) {
            members.push_back(pos->Comp);
            membersPlaced.push_back(pos->Comp->Placed);
        }

    ChangeCompPlacement(
        c,
        [&](TCompRec*) {
            SearchSites(s, margin, allSmd, inPlace ? &view : nullptr);
            for (size_t k = members.size(); k-- > 0;)
                if (members[k] != c) SetCompPlaced(members[k], membersPlaced[k]);
            const bool stays = s.Seeded && s.BestX == MoveStartX && s.BestY == MoveStartY;
            if (s.Recorded && !s.Cluster && !stays) {
                MoveToBestCorner(s);
                return;
            }
            if (stays) {
                PlaceComponent(c, MoveStartX, MoveStartY, MoveStartRotation, MoveStartSide);
                c->Placed = 1;
                return;
            }
            PlaceComponent(c, MoveStartX, MoveStartY, MoveStartRotation, MoveStartSide);
            c->Placed = s.Recorded ? placedBefore : s.WasPlaced ? 1 : 0;
        },
        false);

    s.Failed = !s.Recorded;
    if (s.Failed) s.PassSucceeded = false;
    if (!s.Cluster) return;
    if (s.Recorded) {
        for (TRefPos* pos : Items<TRefPos>(s.Cluster->Positions)) {
            const TIntPoint target{Wrap(int64_t{s.BestX} + pos->X), Wrap(int64_t{s.BestY} + pos->Y)};
            ChangeCompPlacement(
                pos->Comp,
                [&](TCompRec* m) {
                    ViewEraseComponent(m, s.Canvas);
                    ViewAnimateMove(m, MoveStart(), target, 4, s.Canvas);
                    PlaceComponent(m, target.x, target.y, s.BestRotation, s.BestSide);
                    ViewDrawOnBothLayers(s.Canvas, m);
                    m->Placed = 1;
                },
                false);
        }
    } else {
        const uint8_t placed = s.WasPlaced ? 1 : 0;
        for (TCompRec* m : members)
            if (m->Placed != placed)
                ChangeCompPlacement(
                    m, [&](TCompRec* x) { x->Placed = placed; }, false);
    }
}

bool InPlaceOrder(const TCompRec* comp) { return PlaceQueue && PlaceQueue->IndexOf(comp) >= 0; }

void SetIncrementalCornerCosts(bool on) { incremental = on; }

void SetKeptCornerCostTables(bool on) { Costs().SetKeptNearestPins(on); }

bool IncrementalCornerCosts() { return incremental; }

}  // namespace tarnvell
