/*
 * Keeps an estimate of how crowded each part of the board is, and a score for the whole.
 * BuildCongestionGrid sizes the cells and their blocked area, FillCongestionGrid adds the demand
 * of pads and nets, and UpdateCongestionScore turns demand into cell values and the score. Later
 * placement changes subtract a component's share and add it again around the change, with
 * TouchedNets carrying the nets from the removal to the addition. The analyses share the same cell
 * list, so CongGridKind records whose cells it holds.
 */
#include "addin/model/CongestionGrid.h"

#include "addin/model/CompChanges.h"
#include "addin/model/Geometry.h"
#include "addin/model/Legality.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Numbers.h"
#include "addin/model/Placement.h"

#include <algorithm>
#include <climits>

namespace tarnvell {

TCongGridKind CongGridKind = TCongGridKind::None;

namespace {

int32_t Wrap(int64_t v) { return static_cast<int32_t>(v); }

// Width x height of the part of the cell on the board; 0 off it.
double AreaOnBoard(const TRectangle& cell, const TRectangle& board) {
    int64_t w = int64_t{std::min(cell.x2, board.x2)} - std::max(cell.x1, board.x1);
    int64_t h = int64_t{std::min(cell.y2, board.y2)} - std::max(cell.y1, board.y1);
    return w > 0 && h > 0 ? static_cast<double>(w) * static_cast<double>(h) : 0.0;
}

// The cell size along one axis of extent w for the pitch p: n whole pitches
// widened to cover the rest when it is under about half a pitch, else n + 1
// narrower ones; a board narrower than a pitch has one cell of w + 1.
int32_t CellSize(int64_t w, int64_t p) {
    if (w < 0) w = 0;
    int64_t n = w / p;
    if (n == 0) return Wrap(w + 1);
    // For a pitch of 100, an extent of 1040 leaves 60 to the next whole pitch and gets 10 cells of
    // 105; 1060 leaves only 40 and gets 11 cells of 97. The added 1 makes up for the division
    // rounding down, so the cells reach past the extent.
    if (p * (n + 1) - w > p / 2) return Wrap(w / n + 1);
    return Wrap(w / (n + 1) + 1);
}

// May still give null when there is no DefaultRule either; AddNetToCongestion then counts with
// widths of 0.
const TRuleRec* RuleOf(const TNetRec* net) { return net->Rule ? net->Rule : DefaultRule; }

// The pad-stack layer that lies on board layer i.
int32_t PadStackLayer(int32_t i, bool bottom) {
    // A component on the bottom side is turned over: its outer layers change places while the
    // inner ones keep their numbers.
    if (!bottom) return i;
    if (i == 1) return BottomLayer;
    if (i == BottomLayer) return 1;
    return i;
}

// Cells of an analysis grid do not count as ready, although they lie in the same list.
bool LiveGridReady() { return CongGridKind == TCongGridKind::Live && CongCellList && CongCellList->Count() > 0; }

}  // namespace

bool ListContains(const void* item, const vcl::TList& list) { return list.IndexOf(item) >= 0; }

void ClearCongestionCells() {
    if (CongCellList) {
        for (TCongCell* cell : Items<TCongCell>(CongCellList)) {
            for (TRectNode* r = cell->BlockedRects; r;) {
                TRectNode* next = r->Next;
                DisposeRecord(r);
                r = next;
            }
            DisposeRecord(cell);
        }
        CongCellList->Clear();
    }
    for (TNetRec* net : Items<TNetRec>(NetList))
        for (TNetNodeRec* n = net->FirstNode; n; n = NextTreeNode(n)) {
            n->Cell = nullptr;
            n->SecondCell = nullptr;
        }
    CongGridKind = TCongGridKind::None;
}

// CellWidth, CellHeight, CellArea and SignalLayerCount must be set before the call. Cells are
// added row by row, the order on which the index in CellAt relies; CellAt also counts from
// BoardRect's low corner, which fits a margin of 0.
void BuildCongestionCells(int32_t margin) {
    ClearCongestionCells();
    if (!CongCellList) return;
    const TRectangle& b = BoardRect;
    const double capacity = SignalLayerCount * CellArea;
    CellRows = 0;
    CellColumns = 0;
    // At least one row and one column, also for a board of no height or
    // width.
    int64_t y = int64_t{b.y1} - margin;
    do {
        CellColumns = 0;
        int64_t x = int64_t{b.x1} - margin;
        do {
            auto* cell = NewRecord<TCongCell>(CellRows, CellColumns);
            // Both ends belong to the cell, so neighbours share no point: a width of 100 from 0
            // gives 0 to 99, and the next cell starts at 100.
            cell->Rect = TRectangle{Wrap(x), Wrap(y), Wrap(x + CellWidth - 1), Wrap(y + CellHeight - 1)};
            const TRectangle& r = cell->Rect;
            // Example with 2 signal layers and cells of 100 by 100, capacity 20000: a cell from x
            // 50 to 149 on a board ending at x 100, its height fully inside, keeps 50 x 99 x 2 =
            // 9900 and has 10100 blocked.
            if (r.x1 < b.x1 || r.y1 < b.y1 || r.x2 > b.x2 || r.y2 > b.y2)
                cell->BlockedArea = capacity - SignalLayerCount * AreaOnBoard(r, b);
            CongCellList->Add(cell);
            ++CellColumns;
            // A step of at least 1 ends the loop even when the cell size is 0.
            x += std::max(CellWidth, 1);
        } while (x < b.x2);
        ++CellRows;
        y += std::max(CellHeight, 1);
    } while (y < b.y2);
    CongGridKind = TCongGridKind::Analysis;
}

void BuildCongestionGrid() {
    // The live grid takes the analysis grid's cells: what the analyses
    // found no longer stands.
    SpaceAnalysisValid = 0;
    CongAnalysisDone = 0;
    ViaPitch = 2 * ViaSize;
    // At least 1, because CellSize divides by the pitch.
    const int64_t p = std::max<int64_t>(Trunc(static_cast<double>(UnitScale) * 570), 1);
    CellWidth = CellSize(int64_t{BoardRect.x2} - BoardRect.x1, p);
    CellHeight = CellSize(int64_t{BoardRect.y2} - BoardRect.y1, p);
    CellArea = static_cast<double>(CellWidth) * static_cast<double>(CellHeight);
    BuildCongestionCells(0);
    if (!CongCellList) return;
    const double capacity = SignalLayerCount * CellArea;
    for (TCongCell* cell : Items<TCongCell>(CongCellList)) {
        for (TObstacleRec* o : Items<TObstacleRec>(KeepOutList)) {
            if (o->Shapes.Count() == 0 || !RectsOverlap(cell->Rect, o->Rect)) continue;
            TRectangle i = RectIntersection(cell->Rect, o->Rect);
            cell->BlockedArea += RectAreaWithMargin(i, 0) * SignalLayerCount;
        }
        // Full from about 91% blocked: at a capacity of 20000, 18200 blocked is full and 18100 is
        // not. Cells that are not full keep free capacity above 0, which UpdateCongestionScore
        // divides by.
        cell->Full = cell->BlockedArea * 1.1 >= capacity ? 1 : 0;
    }
    // Set last, since BuildCongestionCells marks its cells as an analysis grid.
    CongGridKind = TCongGridKind::Live;
}

TCongCell* CellAt(int32_t x, int32_t y) {
    if (!CongCellList || CongCellList->Count() == 0 || CellWidth <= 0 || CellHeight <= 0 || CellColumns <= 0)
        return nullptr;
    if (!PointInRectRec(x, y, BoardRect)) return nullptr;
    const int64_t column = (int64_t{x} - BoardRect.x1) / CellWidth;
    const int64_t row = (int64_t{y} - BoardRect.y1) / CellHeight;
    if (column >= CellColumns || row >= CellRows) return nullptr;
    // With cells of 105 by 100 in 10 columns on a board starting at 0, the point (230, 110) lies
    // in column 2, row 1, hence index 12.
    const int64_t index = column + row * CellColumns;
    return index < CongCellList->Count() ? CongCellList->At<TCongCell>(static_cast<int>(index)) : nullptr;
}

void AddCompToCongestion(TCompRec* comp, int32_t weight) {
    const double clearance = DefaultRule ? DefaultRule->Clearance : 0;
    for (TPinRec* pin = comp->FirstPin; pin; pin = pin->Next) {
        // Nets are gathered on removal only; the addition reuses that list and then empties it.
        // During FillCongestionGrid the list is empty, so this function adds pads alone and each
        // net is counted once, by the loop over NetList.
        if (weight < 0 && pin->Net && !ListContains(pin->Net, *TouchedNets) && !IsPowerNet(pin->Net))
            TouchedNets->Add(pin->Net);
        if (!comp->Placed) continue;
        TCongCell* cell = CellAt(pin->X, pin->Y);
        if (!cell) continue;
        const TPadStackRec* ps = pin->Pad ? pin->Pad->PadStack : nullptr;
        for (int32_t i = 1; i <= BottomLayer && i <= LayerCount; ++i) {
            if (!LayerTable[i].InUse) continue;
            cell->Dirty = 1;
            // A value computed as 0 or more differs from -1, so the cell is still dirty after the
            // next score update and gets redrawn.
            cell->Value = -1;
            if (!ps) continue;
            const int32_t layer = PadStackLayer(i, comp->Bottom);
            // The whole pad area, grown by the default clearance, goes to the cell holding the
            // pin, even where the pad reaches into a neighbour.
            for (const TLayerRectNode* n = ps->LayerExtents; n; n = n->Next)
                if (n->Layer == layer && n->Extent)
                    cell->PadDemand += weight * RectAreaWithMargin(n->Extent->Rect, static_cast<int32_t>(clearance));
        }
    }
    // Whatever the component's Placed flag: the nets go out and come back
    // alike, so a component that leaves or enters the board keeps the grid
    // whole.
    for (TNetRec* net : Items<TNetRec>(TouchedNets)) AddNetToCongestion(net, weight);
    if (weight > 0) TouchedNets->Clear();
}

void AddNetToCongestion(TNetRec* net, int32_t weight) {
    const TRuleRec* rule = RuleOf(net);
    const double g = rule ? double(rule->TrackWidth) + rule->Clearance : 0.0;
    const double clearance = rule ? rule->Clearance : 0.0;
    // The square a via takes with its clearance, on every signal layer: clearance 10 and ViaSize
    // 30 on 2 layers give 40 x 40 x 2 = 3200. The weight is already included, so it is not applied
    // again below.
    const double via = (clearance + ViaSize) * (clearance + ViaSize) * weight * SignalLayerCount;
    TNetNodeRec* root = net->FirstNode;
    if (!root) return;
    TNetNodeRec* partner = root;
    for (TNetNodeRec* node = NextTreeEdge(root, partner); node; node = NextTreeEdge(node, partner)) {
        const TPinRec* a = node->Pin;
        const TPinRec* b = partner ? partner->Pin : nullptr;
        if (!a || !b || !a->Owner->Placed || !b->Owner->Placed) continue;
        int32_t vias = partner->EdgeVias;

        // Vertical leg at the x of the lower end.
        const TPinRec* low = a->Y < b->Y ? a : b;
        const int64_t top = std::max(a->Y, b->Y);
        // Each step runs to the end of the cell or of the leg. From y 30 to 250 over cells 100
        // high, the lengths are 69, 99 and 50, with y going 30, 100, 200, 251. The leg ends early
        // where it leaves the grid.
        for (int64_t y = low->Y; y < top;) {
            TCongCell* c = CellAt(low->X, Wrap(y));
            if (!c) break;
            c->Dirty = 1;
            int64_t d = std::min<int64_t>(c->Rect.y2, top) - y;
            c->WireDemand += weight * static_cast<double>(d) * g;
            y += d + 1;
        }
        // Horizontal leg at the y of the left end, with the vias on its first
        // cells.
        const TPinRec* left = a->X < b->X ? a : b;
        const int64_t right = std::max(a->X, b->X);
        for (int64_t x = left->X; x < right;) {
            TCongCell* c = CellAt(Wrap(x), left->Y);
            if (!c) break;
            c->Dirty = 1;
            int64_t d = std::min<int64_t>(c->Rect.x2, right) - x;
            c->WireDemand += weight * static_cast<double>(d) * g;
            // One via a cell from the left end until they run out, so a leg over two cells takes
            // at most two.
            if (vias > 0) {
                c->WireDemand += via;
                --vias;
            }
            x += d + 1;
        }
    }
}

void UpdateCongestionScore() {
    // Must not run between a component's removal and its addition: the addition would find no nets
    // to put back.
    TouchedNets->Clear();
    CongScore = 1;
    if (!CongCellList) return;
    const double capacity = SignalLayerCount * CellArea;
    for (TCongCell* cell : Items<TCongCell>(CongCellList)) {
        if (!cell->Dirty) continue;
        int32_t old = cell->Value;
        cell->Value = cell->Full ? 0
                                 : static_cast<int32_t>(std::clamp<int64_t>(
                                       Rounded((cell->PadDemand + cell->WireDemand) * 20 / (capacity - cell->BlockedArea)),
                                       INT32_MIN, INT32_MAX));
        if (cell->Value == old) cell->Dirty = 0;
    }
    // All cells count here, not just the dirty ones. With CongCapacity 12, values of 11, 12, 13
    // and 15 add 0, 1, 1 and 3 to the starting 1, giving 6.
    for (TCongCell* cell : Items<TCongCell>(CongCellList)) {
        if (cell->Value > CongCapacity)
            CongScore += cell->Value - CongCapacity;
        else if (cell->Value == CongCapacity)
            CongScore += 1;
    }
}

// Adds to whatever the cells already hold, so it belongs after a fresh BuildCongestionGrid; a
// second fill would count everything twice.
void FillCongestionGrid() {
    TouchedNets->Clear();
    for (TCompRec* c : Items<TCompRec>(CompList)) AddCompToCongestion(c, +1);
    for (TNetRec* n : Items<TNetRec>(NetList))
        if (!IsPowerNet(n)) AddNetToCongestion(n, +1);
    UpdateCongestionScore();
}

void ComputeCongestionValue(TCongCell* cell) {
    // Pad demand plays no part here, unlike in the live grid. With 5000 free, wiring of 2500 gives
    // 2500 x 20 / 5000 = 10.
    double free = SignalLayerCount * CellArea - cell->BlockedArea;
    // A cell without free room is above every router's capacity.
    cell->Value = free > 0 ? static_cast<int32_t>(std::clamp<int64_t>(
                                 Rounded((cell->WireDemand + cell->PassDemand) * 20 / free), INT32_MIN, INT32_MAX))
                           : 21;
}

void ChangeCompPlacement(TCompRec* comp, const std::function<void(TCompRec*)>& change, bool rebuildNets) {
    const bool live = LiveCongestion && CongCellList;
    // The grid is filled while the old placement still stands, so the removal below takes out
    // exactly what was put in.
    if (live && !LiveGridReady()) {
        BuildCongestionGrid();
        FillCongestionGrid();
    }
    if (live) AddCompToCongestion(comp, -1);
    change(comp);
    NoteCompChanged(comp);
    // The nets are rebuilt before the addition, so that the new trees are what gets counted. The
    // score is left for the caller to update.
    if (rebuildNets) RebuildCompNets(comp);
    if (live) AddCompToCongestion(comp, +1);
}

void MoveComponent(TCompRec* comp, int32_t x, int32_t y, int32_t rotation, bool bottom) {
    // SetOnBoard runs inside the change, so the removal still sees the old Placed flag and the
    // addition the new one.
    ChangeCompPlacement(comp, [&](TCompRec* c) {
        PlaceComponent(c, x, y, rotation, bottom);
        SetOnBoard(c);
    });
}

}  // namespace tarnvell
