/*
 * Slides the components of WindowList one by one toward a point, into the free room around them or
 * away from a point. CollectInWindow fills the list, MoveWindow runs the three operations, Picker
 * chooses who goes next and SlideComponent tries the two orders of axes, each made of two calls of
 * Step. The Mark of a component is the shared sign that it is done: it is cleared before picking
 * and set after the move. Nets are left alone during the slides and rebuilt when all components
 * have their final place.
 */
#include "addin/engine/WindowMoves.h"

#include "addin/engine/EngineHooks.h"
#include "addin/model/CompIndex.h"
#include "addin/model/CongestionGrid.h"
#include "addin/model/Legality.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tarnvell {

TRectangle FreeBandH;
TRectangle FreeBandV;

namespace {

bool sorted = true;

int32_t Wrap(int64_t v) { return static_cast<int32_t>(v); }

// Components whose frame CollectInWindow drew and no one has taken off.
std::vector<const TCompRec*>& Framed() {
    // The pointers are borrowed, so they must be forgotten when the board's components go.
    static std::vector<const TCompRec*> framed;
    return framed;
}

// Draws nothing, as it also runs when the board is released.
void ForgetFrames() { Framed().clear(); }

void TakeFrameOff(const TCompRec* comp) {
    std::vector<const TCompRec*>& framed = Framed();
    auto it = std::find(framed.begin(), framed.end(), comp);
    if (it == framed.end()) return;
    framed.erase(it);
    // Drawing an exclusive-or frame a second time removes it, while drawing one that is not shown
    // would make it appear. It must happen before the component moves, while the frame still
    // matches its place.
    ViewXorHighlight(comp);
}

enum class Operation { Shrink, Spread, Hole };

// Measured from the centre of Rect: a centre at (30, -10) and a reference at (10, 10) give 20 + 20
// = 40.
int64_t DistanceFrom(const TCompRec* c, TIntPoint ref) {
    const TIntPoint centre = RectCentre(c->Rect);
    return std::llabs(int64_t{centre.x} - ref.x) + std::llabs(int64_t{centre.y} - ref.y);
}

// Shrink passes over components at this distance or beyond, in both ways of picking.
constexpr int64_t ShrinkStart = 1000000000;

// Who is moved next: the nearest (Shrink) or the farthest of the unmarked
// components, the first listed of equals; fixed ones are marked and passed.
class Picker {
public:
    Picker(Operation op, TIntPoint ref) : op_(op), ref_(ref) {
        if (!sorted) return;
        for (int i = 0; i < WindowList->Count(); ++i) {
            TCompRec* c = WindowList->At<TCompRec>(i);
            if (c->Fixed)
                c->Mark = 1;
            else
                order_.push_back(Entry{DistanceFrom(c, ref), i, c});
        }
        const bool nearest = op == Operation::Shrink;
        // Entries were added in list order and the sort is stable, so the first listed of equals
        // stays first.
        std::stable_sort(order_.begin(), order_.end(), [nearest](const Entry& a, const Entry& b) {
            return nearest ? a.distance < b.distance : a.distance > b.distance;
        });
    }

    TCompRec* Next() { return sorted ? NextSorted() : NextByWalk(); }

private:
    struct Entry {
        int64_t distance;
        int index;
        TCompRec* comp;
    };

    TCompRec* NextSorted() {
        for (; next_ < order_.size(); ++next_) {
            const Entry& e = order_[next_];
            // Also passes a component that is listed twice and has already been moved.
            if (e.comp->Mark) continue;
            // The order is ascending, so all later entries are at least as far away.
            if (op_ == Operation::Shrink && e.distance >= ShrinkStart) break;
            // The position does not advance here. The caller must set the Mark, or the same
            // component comes back at the next call.
            return e.comp;
        }
        return nullptr;
    }

    TCompRec* NextByWalk() {
        const bool nearest = op_ == Operation::Shrink;
        // Starting at -1 lets a component exactly on the reference point, at distance 0, be picked
        // when the farthest goes first.
        int64_t best = nearest ? ShrinkStart : -1;
        TCompRec* pick = nullptr;
        for (TCompRec* c : Items<TCompRec>(WindowList)) {
            if (c->Fixed) c->Mark = 1;
            if (c->Mark) continue;
            const int64_t d = DistanceFrom(c, ref_);
            if (nearest ? d < best : d > best) {
                best = d;
                pick = c;
            }
        }
        return pick;
    }

    Operation op_;
    TIntPoint ref_;
    std::vector<Entry> order_;
    size_t next_ = 0;
};

// One step of P along one axis, from its centre before the pair of steps.
void Step(Operation op, TCompRec* p, TIntPoint ref, TIntPoint centre, bool alongX) {
    // Looked up for each step, because the step before may have changed the room around P.
    FindFreeBands(p, FreeBandH, FreeBandV);
    const TRectangle& xBand = FreeBandV;
    const TRectangle& yBand = FreeBandH;
    const int64_t c = GetCompClearance(p);
    const TRectangle& r = p->Rect;
    // The farthest P may go toward higher and toward lower coordinates.
    const int64_t up = alongX ? int64_t{xBand.x2} - r.x2 - c : int64_t{yBand.y2} - r.y2 - c;
    // With a band from 0 to 200, P from 50 to 80 and clearance 10, up is 200 - 80 - 10 = 110 and
    // down is 0 - 50 + 10 = -40. If P is already closer to an end than its clearance, the sign
    // turns, and the clamping to 0 below keeps it from being pushed the wrong way.
    const int64_t down = alongX ? int64_t{xBand.x1} - r.x1 + c : int64_t{yBand.y1} - r.y1 + c;
    // The centre from before the pair still holds, since the other step changes only the other
    // axis.
    const int64_t from = alongX ? centre.x : centre.y;
    int64_t d = 0;
    switch (op) {
        case Operation::Shrink: d = (alongX ? ref.x : ref.y) - from; break;
        case Operation::Spread: d = (alongX ? int64_t{xBand.x1} + xBand.x2 : int64_t{xBand.y1} + xBand.y2) / 2 - from; break;
        case Operation::Hole: break;
    }
    if (op == Operation::Hole)
        // Away from the point, to the end of the band; a component level with
        // the point goes toward lower coordinates.
        d = from > (alongX ? ref.x : ref.y) ? std::max<int64_t>(up, 0) : std::min<int64_t>(down, 0);
    else
        d = d > 0 ? std::max<int64_t>(std::min(d, up), 0) : std::min<int64_t>(std::max(d, down), 0);

    const int32_t grid = std::max(GridStep, 1);
    const int64_t half = grid / 2;
    // With a grid of 1, half is 0, and only the test for 0 stops an idle step.
    if (d == 0 || std::llabs(d) < half) return;
    const int64_t at = alongX ? p->X : p->Y;
    // Half a grid step is taken off the way first, so that rounding by up to half a step cannot
    // carry P past its limit. At 100 with d 27 and grid 10, the value snapped is 122.
    const int32_t to = SnapToGrid(Wrap(d > 0 ? at + d - half : at + d + half), grid);
    PlaceComponent(p, alongX ? to : p->X, alongX ? p->Y : to, p->Rotation, p->Bottom);
}

// x then y and y then x from where P stands; one of the two results stays.
void SlideComponent(Operation op, TCompRec* p, TIntPoint ref) {
    TPlacementHead start;
    CopyPlacement(p, start);
    const TIntPoint centre = RectCentre(p->Rect);

    Step(op, p, ref, centre, true);
    Step(op, p, ref, centre, false);
    const int64_t d1 = DistanceFrom(p, ref);
    TPlacementHead xFirst;
    CopyPlacement(p, xFirst);

    // The second order must start from the same place as the first for the two results to be
    // comparable.
    PlaceComponent(p, start.X, start.Y, start.Rotation, start.Bottom);
    Step(op, p, ref, centre, false);
    Step(op, p, ref, centre, true);
    const int64_t d2 = DistanceFrom(p, ref);

    const bool backToXFirst = op == Operation::Spread ? d2 > d1 : d2 < d1;
    // P already stands at the y-first result, so only the x-first one ever has to be put back.
    if (backToXFirst) PlaceComponent(p, xFirst.X, xFirst.Y, xFirst.Rotation, xFirst.Bottom);
}

void MoveWindow(Operation op, TIntPoint ref, vcl::TCanvas* canvas, bool withUndo) {
    if (!WindowList) return;
    if (withUndo) NewUndoSlot();
    // Must come before the Picker is made, which marks the fixed components.
    for (TCompRec* c : Items<TCompRec>(WindowList)) c->Mark = 0;
    Picker picker(op, ref);
    while (TCompRec* p = picker.Next()) {
        // Undo, frame and erasing all need the old placement, so they come before the change.
        if (withUndo) SaveCompForUndo(p);
        TakeFrameOff(p);
        ViewEraseComponent(p, canvas);
        ChangeCompPlacement(
            p, [&](TCompRec* c) { SlideComponent(op, c, ref); }, false);
        // Without the mark, Next would return this component forever.
        p->Mark = 1;
        ViewDrawOnBothLayers(canvas, p);
    }
    // Every placement is final: each listed component's nets once per
    // component, as the trees of one build depend on the one before.
    for (TCompRec* c : Items<TCompRec>(WindowList))
        ChangeCompPlacement(
            c, [](TCompRec*) {}, true);
    if (LiveCongestion) {
        UpdateCongestionScore();
        ViewUpdateCongestionMap(canvas);
    }
}

}  // namespace

bool CollectInWindow(const TRectangle& rect, bool frames) {
    AddBoardReleasedHandler(ForgetFrames);
    ViewClearHighlights();
    if (!WindowList) return false;
    std::vector<TCompRec*> near;
    CompsNear(rect, near);
    for (TCompRec* c : near) {
        // CompsNear only narrows the candidates; the exact tests are made here.
        if (!c->Placed || c->Fixed || !RectsOverlap(c->Rect, rect)) continue;
        WindowList->Add(c);
        c->Mark = 0;
        // A component can be collected again while its frame is shown, and a second drawing would
        // wipe the frame out.
        if (frames && std::find(Framed().begin(), Framed().end(), c) == Framed().end()) {
            Framed().push_back(c);
            ViewXorHighlight(c);
        }
    }
    // Earlier contents are kept and count too, so a caller that wants only this window empties the
    // list first.
    return WindowList->Count() > 0;
}

void ReleaseWindowList(vcl::TCanvas*, bool) {
    // The frames are drawn off before they are forgotten.
    for (const TCompRec* c : Framed()) ViewXorHighlight(c);
    ForgetFrames();
    if (WindowList) WindowList->Clear();
}

void ShrinkToAnchor(TIntPoint anchor, vcl::TCanvas* canvas) { MoveWindow(Operation::Shrink, anchor, canvas, true); }

void SpreadInWindow(const TRectangle& window, vcl::TCanvas* canvas, bool withUndo) {
    MoveWindow(Operation::Spread, RectCentre(window), canvas, withUndo);
}

void OpenHole(TIntPoint point, vcl::TCanvas* canvas) { MoveWindow(Operation::Hole, point, canvas, true); }

// To be switched between operations only: Picker builds its order when made, but reads the switch
// again at each pick.
void SetSortedWindowPicks(bool on) { sorted = on; }

bool SortedWindowPicks() { return sorted; }

}  // namespace tarnvell
