/*
 * Moves components off the board into rows beside or above it and marks them unplaced.
 * UnplaceComponent parks the current one in the slot that NextParkingSlot finds behind those
 * already parked, while UnplaceAll lays out size class 1 and then class 2 from the start. Both set
 * the position through Park, inside a change that keeps the live grid in step.
 */
#include "addin/engine/Parking.h"

#include "addin/engine/EngineHooks.h"
#include "addin/engine/LivePlacement.h"
#include "addin/engine/MoveState.h"
#include "addin/model/CongestionGrid.h"
#include "addin/model/Legality.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Numbers.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"

#include <algorithm>

namespace tarnvell {

namespace {

int32_t Wrap(int64_t v) { return static_cast<int32_t>(v); }

int64_t Gap() { return Rounded(ViaSize); }

// Where parking starts, where a row wraps and where the next row starts.
struct ParkingRows {
    int64_t x, y, wrap, rowStart;
};

ParkingRows RowsRightOf() {
    const TRectangle& b = BoardRect;
    const int64_t start = int64_t{b.x2} + Gap();
    // The row is as wide as the board and starts beyond its right edge: for a board from x 0 to
    // 1000 and a gap of 50 it starts at 1050 and wraps past 2000.
    return ParkingRows{start, b.y1, 2 * int64_t{b.x2} - b.x1, start};
}

ParkingRows RowsAbove() {
    const TRectangle& b = BoardRect;
    return ParkingRows{b.x1, int64_t{b.y2} + Gap(), b.x2, b.x1};
}

int64_t BoardWidth() { return int64_t{BoardRect.x2} - BoardRect.x1; }
int64_t BoardHeight() { return int64_t{BoardRect.y2} - BoardRect.y1; }

int64_t Width(const TCompRec* c) { return int64_t{c->Rect.x2} - c->Rect.x1; }
int64_t Height(const TCompRec* c) { return int64_t{c->Rect.y2} - c->Rect.y1; }

// The frame's lower corner at (x, y), rotation 0, top side.
void Park(TCompRec* c, int64_t x, int64_t y) {
    const TRectangle f = c->Footprint ? c->Footprint->Frame : ZeroRect;
    // Subtracting the frame's corner puts the frame, not the origin, on the slot: with a frame
    // starting at -40, slot 1050 gives origin 1090 and a left edge at 1050.
    PlaceComponent(c, Wrap(x - f.x1), Wrap(y - f.y1), 0, false);
}

// Without a footprint the class is 0, which UnplaceAll passes over.
int32_t SizeClassOf(const TCompRec* c) { return c->Footprint ? c->Footprint->SizeClass : 0; }

}  // namespace

void NextParkingSlot(int32_t& outX, int32_t& outY) {
    const ParkingRows rows = BoardWidth() < BoardHeight() ? RowsRightOf() : RowsAbove();
    const int64_t g = Gap();
    int64_t x = rows.x;
    int64_t y = rows.y;
    int64_t rowHeight = 0;
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        if (c->Placed) continue;
        rowHeight = std::max(rowHeight, Height(c));
        // A parked component above the current row moves the search up to its row; one on the
        // current row at or beyond x pushes x past its right edge.
        if (c->Rect.y1 > y) {
            y = c->Rect.y1;
            x = int64_t{c->Rect.x2} + g;
        } else if (c->Rect.y1 == y && c->Rect.x1 >= x) {
            x = int64_t{c->Rect.x2} + g;
            rowHeight = std::max(rowHeight, Height(c));
        }
        // Tests where the next slot starts, not where its component will end, so the last one in a
        // row may reach beyond the wrap.
        if (x > rows.wrap) {
            x = rows.rowStart;
            y += rowHeight + g;
            rowHeight = 0;
        }
    }
    outX = Wrap(x);
    outY = Wrap(y);
}

void UnplaceComponent(bool erase, vcl::TCanvas* canvas) {
    TCompRec* comp = FindComponent(CurrentDesignator);
    if (!comp || comp->Fixed) return;
    if (erase)
        ViewEraseComponent(comp, canvas);
    else
        ViewEraseDragged(comp, canvas);
    int32_t x = 0;
    int32_t y = 0;
    // Asked for while Placed is still as it was, so a placed component does not count as parked in
    // the search for its own slot.
    NextParkingSlot(x, y);
    // The automatic placement unplaces a component where it stands; the one
    // on the cursor is where the move last accepted it.
    const TIntPoint from = erase ? TIntPoint{comp->X, comp->Y} : TIntPoint{LastGoodPlacement.X, LastGoodPlacement.Y};
    auto park = [&](TCompRec* c) {
        ViewAnimateMove(c, from, TIntPoint{x, y}, 1, canvas);
        Park(c, x, y);
        c->Placed = 0;
        c->DecapCount = 0;
        c->Mark = 0;
        // With one member gone the offsets no longer describe the block, so the cluster counts as
        // not built.
        if (TCompClassRec* cls = ClusterOfComp(c)) cls->Cluster = 0;
        SetOnBoard(c);
    };
    // The move has already taken a picked component out of the grid; the ordinary change would
    // take it out a second time.
    if (!erase && ComponentPicked)
        ReturnLiftedComponent(comp, park, true);
    else
        ChangeCompPlacement(comp, park, !erase);
    ViewDrawOnBothLayers(canvas, comp);
    if (ShowRatsnest) ViewDrawRatsnest(canvas, comp, ColorConnect);
    if (ShowDrcErrors) RuleRecheck(comp, canvas);
    if (LiveCongestion) {
        // The score comes first, so that the map is redrawn from the new values.
        UpdateCongestionScore();
        ViewUpdateCongestionMap(canvas);
    }
}

void UnplaceAll() {
    // One slot for the whole command, opened before the first SaveCompForUndo.
    NewUndoSlot();
    const ParkingRows rows = BoardWidth() <= BoardHeight() ? RowsRightOf() : RowsAbove();
    const int64_t g = Gap();
    int64_t y = rows.y;
    for (int32_t sizeClass : {1, 2}) {
        int64_t x = rows.rowStart;
        int64_t rowHeight = 0;
        for (TCompRec* c : Items<TCompRec>(CompList)) {
            if (c->Fixed) {
                // Fixed components stay where they are and count as placed. The second pass meets
                // them again and finds nothing to do.
                if (!c->Placed)
                    ChangeCompPlacement(
                        c, [](TCompRec* f) { f->Placed = 1; }, false);
                continue;
            }
            if (SizeClassOf(c) != sizeClass) continue;
            SaveCompForUndo(c);
            ChangeCompPlacement(
                c,
                [&](TCompRec* p) {
                    Park(p, x, y);
                    p->DecapCount = 0;
                    p->Mark = 0;
                    p->Placed = 0;
                },
                false);
            // Measured after Park, when Rect belongs to rotation 0; a component that stood at 90
            // degrees would otherwise count with width and height exchanged.
            rowHeight = std::max(rowHeight, Height(c));
            x += Width(c) + g;
            if (x > rows.wrap) {
                y += rowHeight + g;
                rowHeight = 0;
                x = rows.rowStart;
            }
        }
        y += rowHeight;
    }
    // The chains in the order the trees left them, then new trees on the
    // parked placements.
    ChangeNetTrees([] {
        ResetAllNetTrees();
        RecomputeAllNets();
    });
}

}  // namespace tarnvell
