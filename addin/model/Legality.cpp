/*
 * Decides where a component may stand, what it conflicts with and where room is left, from
 * rectangles alone. Component queries ask the spatial index for candidates within a reach, then
 * settle each candidate with its exact rectangle and clearance; keep-out obstacles are walked
 * directly. The candidates go into one shared static vector, so a loop over them has to end before
 * the next query begins. Free sites are traced edge by edge in two passes, through the cache or
 * directly, and the whole board stands in only when no placed component of the list occupies the
 * side.
 */
#include "addin/model/Legality.h"

#include "addin/model/CompIndex.h"
#include "addin/model/FreeSiteCache.h"
#include "addin/model/FreeSitePass.h"
#include "addin/model/Geometry.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"

#include <algorithm>
#include <vector>

namespace tarnvell {

namespace {

// Sums are formed in 64 bits first, so only this narrowing can wrap: 2^31 comes out as -2^31.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(v); }

// A component without a footprint counts as not all-surface-mount, so it occupies both sides and
// can overlap parts on either.
bool AllSmd(const TCompRec* c) { return c->Footprint && c->Footprint->AllSmd; }

// The components whose Rect comes within reach of r grown by reach; reach
// never below 0, so an overlap of anything grown by less is among them.
std::vector<TCompRec*>& Near(const TRectangle& r, int64_t reach, std::vector<TCompRec*>& out) {
    // Callers pass clearance - 1, which is -1 when no clearance is set; the clamp then searches
    // the ungrown rectangle. The upper bound keeps Wrap from changing the value.
    CompsNear(GrowRect(r, Wrap(std::clamp<int64_t>(reach, 0, INT32_MAX))), out);
    return out;
}

// Scratch lists of the candidates of one query, kept between queries.
std::vector<TCompRec*>& Candidates() {
    static std::vector<TCompRec*> v;
    return v;
}

}  // namespace

bool CompOccupies(const TCompRec* comp, int32_t side) {
    return side == SideBoth || !AllSmd(comp) || (side == SideTop && !comp->Bottom) || (side == SideBottom && comp->Bottom);
}

// margin plus the result is the larger of margin and the clearance of p, which is the pair's
// clearance when margin is the other part's. Clearance 10 with margin 6 gives 4 (6 + 4 = 10); with
// margin 12 it gives 0.
int32_t ExtraClearance(const TCompRec* p, int32_t margin) {
    int64_t e = int64_t{GetCompClearance(p)} - margin;
    return e > 0 ? Wrap(e) : 0;
}

// This is the bound from which the index searches derive their reach. A source of clearance that
// GetCompClearance can return has to be counted here too, or neighbours that matter would not be
// among the candidates.
int32_t MaxCompClearance() {
    int32_t m = std::max({0, LargeCompClearance, SmallCompClearance});
    for (TFootprintRec* fp : Items<TFootprintRec>(FootprintList)) m = std::max(m, fp->RuleClear);
    for (TCompClassRec* cls : Items<TCompClassRec>(CompClassList)) m = std::max(m, cls->Clear);
    return m;
}

// Growing one rectangle is enough to test the gap between both. Touching counts, so the result is
// true for a gap of up to grow; callers that allow a gap of exactly g pass g - 1.
bool CompsOverlap(const TCompRec* a, const TCompRec* b, int32_t grow) {
    if (AllSmd(a) && AllSmd(b) && a->Bottom != b->Bottom) return false;
    return RectsOverlap(GrowRect(a->Rect, grow), b->Rect);
}

// Compares half perimeters, not areas: 30 x 5 (35) is larger than 15 x 15 (30). Equal sums are not
// larger. The first operand makes each sum 64 bits wide.
bool CompLarger(const TCompRec* comp, const TRectangle& r) {
    const TRectangle& c = comp->Rect;
    return int64_t{c.x2} - c.x1 + c.y2 - c.y1 > int64_t{r.x2} - r.x1 + r.y2 - r.y1;
}

bool IsPlacementLegal(const TCompRec* comp, const TCompRec* except) {
    if (!RectInside(comp->Rect, BoardRect)) return false;
    const int32_t c = GetCompClearance(comp);
    for (TCompRec* p : Near(comp->Rect, int64_t{std::max(MaxCompClearance(), c)} - 1, Candidates())) {
        if (p == comp || p == except) continue;
        int32_t g = std::max(GetCompClearance(p), c);
        // With g = 10 the rectangle grows by 9: a gap of 9 touches and is refused, a gap of 10
        // passes. With g = 0 it shrinks by 1, so parts may share an edge.
        if (CompsOverlap(comp, p, Wrap(int64_t{g} - 1))) return false;
    }
    // Obstacles get no clearance and apply whatever side the part is on. Touching one is already
    // illegal, whereas touching the board edge from inside is legal.
    for (TObstacleRec* o : Items<TObstacleRec>(KeepOutList))
        if (RectsOverlap(comp->Rect, o->Rect)) return false;
    return true;
}

bool CompOnBoard(const TCompRec* comp) { return RectsOverlap(comp->Rect, BoardRect); }

void SetOnBoard(TCompRec* comp) { SetCompPlaced(comp, CompOnBoard(comp) ? 1 : 0); }

bool HitsKeepOut(const TCompRec* comp, TObstacleRec*& obstacle) {
    // Reset first, so a false result leaves no obstacle from an earlier call with the caller.
    obstacle = nullptr;
    for (TObstacleRec* o : Items<TObstacleRec>(KeepOutList))
        if (RectsOverlap(comp->Rect, o->Rect)) {
            obstacle = o;
            return true;
        }
    return false;
}

bool CollectConflicts(const TCompRec* comp) {
    bool added = false;
    const int32_t c = GetCompClearance(comp);
    const TIntPoint centre = RectCentre(comp->Rect);
    for (TCompRec* p : Near(comp->Rect, int64_t{std::max(MaxCompClearance(), c)} - 1, Candidates())) {
        if (p == comp) continue;
        const int32_t b = std::max(GetCompClearance(p), c);
        if (!CompsOverlap(comp, p, Wrap(int64_t{b} - 1))) continue;
        auto* r = NewRecord<TConflictRec>();
        r->Other = p;
        // The pair already violates its clearance here; the second test, without growth, tells
        // overlapping or touching parts from those that are merely too close.
        r->Kind = CompsOverlap(comp, p, 0) ? ConflictOverlap : ConflictClearance;
        CopyPlacement(p, *r);
        const TIntPoint other = RectCentre(p->Rect);
        // The move is for the other part, away from this one as judged by the centres. With comp
        // x2 = 100, b = 10 and the other x1 = 105, DX is 5 and the other part ends at 110, a gap
        // of 10. Equal centres take the second branch, toward lower x.
        r->DX = centre.x < other.x ? Wrap(int64_t{comp->Rect.x2} + b - p->Rect.x1)
                                   : Wrap(int64_t{comp->Rect.x1} - p->Rect.x2 - b);
        // DY is worked out independently of DX; either move alone restores the clearance, so they
        // are alternatives and not one diagonal step.
        r->DY = centre.y < other.y ? Wrap(int64_t{comp->Rect.y2} + b - p->Rect.y1)
                                   : Wrap(int64_t{comp->Rect.y1} - p->Rect.y2 - b);
        ConflictList->Add(r);
        added = true;
    }
    for (TObstacleRec* o : Items<TObstacleRec>(KeepOutList)) {
        if (!RectsOverlap(comp->Rect, o->Rect)) continue;
        auto* r = NewRecord<TConflictRec>();
        // A keep-out record gets no other component and no displacement, so readers have to look
        // at Kind before using those fields.
        r->Kind = ConflictKeepOut;
        ConflictList->Add(r);
        added = true;
    }
    return added;
}

void ClearConflicts() { ClearRecordList<TConflictRec>(*ConflictList); }

// The first match wins. CollectConflicts appends, so without ClearConflicts in between, a record
// of an earlier collection is found before a newer one.
TConflictRec* FindConflictWith(const TCompRec* comp) {
    for (TConflictRec* r : Items<TConflictRec>(ConflictList))
        if (r->Other == comp) return r;
    return nullptr;
}

std::string CompDesignatorAt(int32_t x, int32_t y, bool top, bool bottom) {
    // The side is judged by Bottom alone, so a part with holes is found just on the side it is
    // mounted on, unlike in CompOccupies. With both flags false nothing matches.
    for (TCompRec* c : Near(TRectangle{x, y, x, y}, 0, Candidates()))
        if (PointInRectRec(x, y, c->Rect) && ((top && !c->Bottom) || (bottom && c->Bottom))) return c->Designator;
    return {};
}

bool ComponentsAt(int32_t x, int32_t y) {
    HitList->Clear();
    for (TCompRec* c : Near(TRectangle{x, y, x, y}, 0, Candidates()))
        if (PointInRectRec(x, y, c->Rect)) HitList->Add(c);
    return HitList->Count() > 0;
}

namespace {

// One limit of FindFreeBands along y: the band's low or high edge moves to
// just beyond the grown neighbour below or above the component.
void LimitY(TRectangle& band, const TCompRec* comp, const TCompRec* p, int32_t e) {
    // The strict test lets a neighbour that merely touches the band leave it alone, so an edge
    // already moved past a neighbour is not moved again by it.
    if (!RectsOverlapStrict(GrowRect(p->Rect, e), band)) return;
    // A neighbour below with y2 = 40 and e = 5 puts the low edge at 46, one unit past the grown
    // edge at 45. One that shares some height with the component matches neither case and sets no
    // limit.
    if (p->Rect.y2 < comp->Rect.y1)
        band.y1 = Wrap(int64_t{p->Rect.y2} + e + 1);
    else if (comp->Rect.y2 < p->Rect.y1)
        band.y2 = Wrap(int64_t{p->Rect.y1} - e - 1);
}

void LimitX(TRectangle& band, const TCompRec* comp, const TCompRec* p, int32_t e) {
    if (!RectsOverlapStrict(GrowRect(p->Rect, e), band)) return;
    if (p->Rect.x2 < comp->Rect.x1)
        band.x1 = Wrap(int64_t{p->Rect.x2} + e + 1);
    else if (comp->Rect.x2 < p->Rect.x1)
        band.x2 = Wrap(int64_t{p->Rect.x1} - e - 1);
}

}  // namespace

// Each limit only moves toward the component, so the neighbours that can
// still meet a band are among those that met it before it shrank.
void FindFreeBands(const TCompRec* comp, TRectangle& bandH, TRectangle& bandV) {
    const int32_t g = GetCompClearance(comp);
    // A neighbour grows by at most this much, its clearance beyond g, so the index search misses
    // none that could limit a band.
    const int64_t reach = std::max<int64_t>(int64_t{MaxCompClearance()} - g, 0);
    // Parts that already overlap or touch the component are left out; whether a part is placed is
    // not asked.
    auto takesPart = [&](const TCompRec* p) { return p != comp && !CompsOverlap(p, comp, 0); };

    // bandH starts as a column of the component's width over the full board height, and this pass
    // fixes its low and high edges.
    bandH = TRectangle{comp->Rect.x1, BoardRect.y1, comp->Rect.x2, BoardRect.y2};
    for (TCompRec* p : Near(bandH, reach, Candidates()))
        if (takesPart(p)) LimitY(bandH, comp, p, ExtraClearance(p, g));

    // The height is settled, so the band can open to the board's full width; from here on just its
    // x edges move. Opening it earlier would let parts far to the side cut its height.
    bandH.x1 = BoardRect.x1;
    bandH.x2 = BoardRect.x2;
    bandV = TRectangle{BoardRect.x1, comp->Rect.y1, BoardRect.x2, comp->Rect.y2};
    std::vector<TCompRec*>& both = Candidates();
    const int32_t r = Wrap(reach);
    // One search serves both bands. A candidate near just one of them fails the strict test in
    // LimitX for the other.
    CompsNearEither(GrowRect(bandH, r), GrowRect(bandV, r), both);
    for (TCompRec* p : both) {
        if (!takesPart(p)) continue;
        int32_t e = ExtraClearance(p, g);
        LimitX(bandH, comp, p, e);
        LimitX(bandV, comp, p, e);
    }

    // bandV goes the other way round: its width was fixed above, now it opens to the full height.
    // It covers new ground, hence a fresh search.
    bandV.y1 = BoardRect.y1;
    bandV.y2 = BoardRect.y2;
    for (TCompRec* p : Near(bandV, reach, Candidates()))
        if (takesPart(p)) LimitY(bandV, comp, p, ExtraClearance(p, g));
}

namespace {

int64_t FreeSiteReach(int32_t margin) { return std::max<int64_t>(int64_t{MaxCompClearance()} - margin, 0); }

void TraceFreeSite(const TCompRec* comp, int edge, int32_t side, int32_t margin, int64_t reach, freesite::Trace& trace) {
    auto each = [&](const TRectangle& query, auto&& visit) {
        // The passes see grown rectangles, not components. Unplaced parts and parts not on the
        // side are skipped here, unlike in IsPlacementLegal.
        for (TCompRec* p : Near(query, reach, Candidates()))
            if (p != comp && p->Placed && CompOccupies(p, side)) visit(GrowRect(p->Rect, ExtraClearance(p, margin)));
    };
    trace.Start = freesite::StartRect(comp->Rect, ExtraClearance(comp, margin), edge);
    // The order matters: the width pass works on the rectangle the depth pass returns.
    trace.Widened = freesite::DepthPass(trace.Start, edge, each);
    trace.Site = freesite::WidthPass(trace.Widened, edge, comp->Rect, each);
}

}  // namespace

namespace {

template <class Add>
void CollectAround(const TCompRec* comp, int32_t side, int32_t margin, int64_t reach, Add&& add) {
    freesite::Trace trace[4];
    for (int k = 0; k < 4; ++k) TraceFreeSite(comp, k, side, margin, reach, trace[k]);
    for (const freesite::Trace& t : trace)
        if (freesite::WideEnough(t.Site, margin)) add(t.Site);
}

void AppendDirect(std::vector<TFreeSiteRec>& sites, const vcl::TList& comps, int32_t side, int32_t margin) {
    // Taken once for the whole list, since MaxCompClearance walks the footprints and classes on
    // each call.
    const int64_t reach = FreeSiteReach(margin);
    for (TCompRec* q : Items<TCompRec>(comps))
        if (q->Placed && CompOccupies(q, side))
            CollectAround(q, side, margin, reach, [&](const TRectangle& r) { sites.push_back(TFreeSiteRec{r, side}); });
}

void AppendSites(std::vector<TFreeSiteRec>& sites, const vcl::TList& comps, int32_t side, int32_t margin) {
    // True means the cache has supplied the sites. On false the direct form runs, which relies on
    // nothing having been appended yet.
    if (AppendCachedFreeSitesOf(sites, comps, side, margin)) return;
    AppendDirect(sites, comps, side, margin);
}

// The board is a site only when no component of the list stands on the
// side. Around components whose free rectangles are all too narrow there is
// no site: the board as one would land the next part on top of them.
bool NoneStands(const vcl::TList& comps, int32_t side) {
    for (const TCompRec* q : Items<TCompRec>(comps))
        if (q->Placed && CompOccupies(q, side)) return false;
    return true;
}

std::vector<TFreeSiteRec>& Scratch() {
    static std::vector<TFreeSiteRec> v;
    return v;
}

}  // namespace

void CollectFreeSitesAround(const TCompRec* comp, vcl::TList& sites, int32_t side, int32_t margin) {
    // Whether comp itself is placed or occupies the side is not checked here; AppendDirect does
    // that before it collects.
    CollectAround(comp, side, margin, FreeSiteReach(margin),
                  [&](const TRectangle& r) { sites.Add(NewRecord<TFreeSiteRec>(r, side)); });
}

void FindFreeSites(std::vector<TFreeSiteRec>& sites, const vcl::TList& comps, int32_t side, int32_t margin) {
    AppendSites(sites, comps, side, margin);
    // The test looks at the caller's whole vector, so sites already in it hold back the board even
    // when this call added none.
    if (sites.empty() && NoneStands(comps, side)) sites.push_back(TFreeSiteRec{BoardRect, side});
}

void FindFreeSitesDirect(std::vector<TFreeSiteRec>& sites, const vcl::TList& comps, int32_t side, int32_t margin) {
    AppendDirect(sites, comps, side, margin);
    if (sites.empty() && NoneStands(comps, side)) sites.push_back(TFreeSiteRec{BoardRect, side});
}

void FindFreeSites(vcl::TList& sites, const vcl::TList& comps, int32_t side, int32_t margin) {
    std::vector<TFreeSiteRec>& v = Scratch();
    // The vector is static and still holds the previous query's sites.
    v.clear();
    AppendSites(v, comps, side, margin);
    for (const TFreeSiteRec& s : v) sites.Add(NewRecord<TFreeSiteRec>(s.Rect, s.Side));
    if (sites.Count() == 0 && NoneStands(comps, side)) sites.Add(NewRecord<TFreeSiteRec>(BoardRect, side));
}

void FindFreeSitesDirect(vcl::TList& sites, const vcl::TList& comps, int32_t side, int32_t margin) {
    std::vector<TFreeSiteRec>& v = Scratch();
    v.clear();
    AppendDirect(v, comps, side, margin);
    for (const TFreeSiteRec& s : v) sites.Add(NewRecord<TFreeSiteRec>(s.Rect, s.Side));
    if (sites.Count() == 0 && NoneStands(comps, side)) sites.Add(NewRecord<TFreeSiteRec>(BoardRect, side));
}

}  // namespace tarnvell
