/*
 * Measures how much of each analysis grid cell is taken by pads and keep-outs and, when asked for
 * fanout, how much via demand its SMD pins add to what is left. AnalyseFanout resets marks and
 * nodes, builds the grid, then sends the cells one by one through AnalyseCell, which collects
 * pins, then keep-outs, then derives the results. Pin marks carry state from one cell to the next,
 * and HasVia lets later pins share an earlier pin's via, so the order of cells and pins affects
 * the outcome. Blocked rectangles are cut into pieces that do not overlap before their areas are
 * added.
 */
#include "addin/analysis/FanoutAnalysis.h"

#include "addin/analysis/AnalysisGrid.h"
#include "addin/analysis/AnalysisReports.h"
#include "addin/model/Clock.h"
#include "addin/model/Geometry.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Numbers.h"
#include "addin/model/Placement.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace tarnvell {

namespace {

// Coordinates are widened before subtracting, since the difference of two int32_t values can
// overflow.
double Area(const TRectangle& r) { return static_cast<double>(int64_t{r.x2} - r.x1) * static_cast<double>(int64_t{r.y2} - r.y1); }

// Adds c once to each side length, which is half the clearance at each edge: 10 by 20 with c = 5
// gives 15 * 25 = 375.
double AreaGrown(const TRectangle& r, int32_t c) {
    return static_cast<double>(int64_t{r.x2} - r.x1 + c) * static_cast<double>(int64_t{r.y2} - r.y1 + c);
}

bool Contains(const TRectangle& outer, const TRectangle& n) {
    return n.x1 >= outer.x1 && n.x2 <= outer.x2 && n.y1 >= outer.y1 && n.y2 <= outer.y2;
}

// Rectangles that merely share an edge do not count as overlapping, so neighbouring pieces are not
// cut against each other.
bool OverlapsStrictly(const TRectangle& a, const TRectangle& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

bool In(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
bool Inside(int32_t v, int32_t lo, int32_t hi) { return v > lo && v < hi; }

// The parts of n outside r, for an n that r overlaps strictly without
// holding it; a piece that n holds whole leaves the four bands around it.
int PartsOutside(const TRectangle& n, const TRectangle& r, TRectangle parts[4]) {
    const auto [x1, y1, x2, y2] = n;
    const auto [X1, Y1, X2, Y2] = r;
    const bool xIn1 = In(x1, X1, X2), xIn2 = In(x2, X1, X2), yIn1 = In(y1, Y1, Y2), yIn2 = In(y2, Y1, Y2);
    const bool c11 = xIn1 && yIn1, c12 = xIn1 && yIn2, c22 = xIn2 && yIn2, c21 = xIn2 && yIn1;
    auto set = [&](std::initializer_list<TRectangle> list) {
        int k = 0;
        for (const TRectangle& p : list) parts[k++] = p;
        return k;
    };
    if (c11 && c12) return set({{X2, y1, x2, y2}});
    if (c12 && c22) return set({{x1, y1, x2, Y1}});
    if (c11 && c21) return set({{x1, Y2, x2, y2}});
    if (c21 && c22) return set({{x1, y1, X1, y2}});
    if (c11) return set({{X2, y1, x2, Y2}, {x1, Y2, x2, y2}});
    if (c12) return set({{X2, Y1, x2, y2}, {x1, y1, x2, Y1}});
    if (c22) return set({{x1, Y1, X1, y2}, {x1, y1, x2, Y1}});
    if (c21) return set({{x1, y1, X1, Y2}, {x1, Y2, x2, y2}});
    // From here no corner of n lies in r, so r crosses n as a band, enters it from one side or
    // lies within it. The tests are strict; where edges coincide, a later case yields a strip of
    // zero area, which InsertPiece drops.
    const bool ex1 = Inside(x1, X1, X2), ex2 = Inside(x2, X1, X2), ey1 = Inside(y1, Y1, Y2), ey2 = Inside(y2, Y1, Y2);
    if (ex1 && ex2) return set({{x1, y1, x2, Y1}, {x1, Y2, x2, y2}});
    if (ey1 && ey2) return set({{x1, y1, X1, y2}, {X2, y1, x2, y2}});
    if (ex2) return set({{X1, Y2, x2, y2}, {X1, y1, x2, Y1}, {x1, y1, X1, y2}});
    if (ex1) return set({{x1, y1, X2, Y1}, {x1, Y2, X2, y2}, {X2, y1, x2, y2}});
    if (ey2) return set({{x1, Y1, X1, y2}, {X2, Y1, x2, y2}, {x1, y1, x2, Y1}});
    if (ey1) return set({{x1, y1, X1, Y2}, {X2, y1, x2, Y2}, {x1, Y2, x2, y2}});
    // For r = (4,4,6,6) in n = (0,0,10,10) the bands have the areas 40, 40, 8 and 8, together 96.
    return set({{x1, y1, X1, y2}, {X2, y1, x2, y2}, {X1, y1, X2, Y1}, {X1, Y2, X2, y2}});
}

// Inserts n against the pieces from start on; what is left of it is
// appended.
void InsertPiece(TRectangle n, TRectNode* start, TCongCell* cell) {
    for (TRectNode* piece = start; piece && Area(n) > 0; piece = piece->Next) {
        const TRectangle r = piece->Rect;
        if (Contains(r, n)) return;
        if (!OverlapsStrictly(n, r)) continue;
        TRectangle parts[4];
        const int count = PartsOutside(n, r, parts);
        // The parts go on from this piece, not from the head of the list: n was already found
        // clear of the earlier pieces, and so is every part of it.
        for (int k = 0; k < count; ++k) InsertPiece(parts[k], piece, cell);
        return;
    }
    if (Area(n) > 0) AddRectNode(cell->BlockedRects, n);
}

// The first node of each pin on its own net.
using TNodeOfPin = std::unordered_map<const TPinRec*, TNetNodeRec*>;

TNodeOfPin MapNodes() {
    TNodeOfPin map;
    for (TNetRec* net : Items<TNetRec>(NetList))
        for (TNetNodeRec* node = net->FirstNode; node; node = NextTreeNode(node))
            if (node->Pin && node->Pin->Net == net) map.emplace(node->Pin, node);
    return map;
}

std::string N(int64_t v) { return std::to_string(v); }

// Adds the room for the pin's via and for its track over one ViaPitch; a shared via costs only the
// track. With clearance 10, width 8, ViaSize 50 and pitch 100 that is 60 * 60 + 18 * 100 = 5400,
// or 1800 when shared. HasVia is set in both cases, so a pin that shares can itself be shared by
// the next one. The caller makes sure the pin has a net.
void ChargeFanoutVia(TCongCell* cell, TPinRec* pin) {
    const TRuleRec* rule = RuleOf(pin->Net);
    const double c = rule ? rule->Clearance : 0;
    const double w = rule ? rule->TrackWidth : 0;
    int64_t distance = 0;
    const double via = CanShareVia(pin->Net, pin, distance) ? 0.0 : (c + ViaSize) * (c + ViaSize);
    cell->ViaDemand += via + (w + c) * ViaPitch;
    pin->HasVia = 1;
}

// BlockedArea adds up the copper of every used layer, as it is compared with a capacity over all
// signal layers. BlockedRects instead merges the layers into one outline, because a via needs its
// spot free on all of them.
void CountPadCopper(TCongCell* cell, const TPinRec* pin, bool fanout) {
    const TPadStackRec* stack = pin->Pad ? pin->Pad->PadStack : nullptr;
    if (!stack) return;
    const int32_t c = DefaultClearance();
    for (int32_t layer = 1; layer <= BottomLayer && layer <= LayerCount; ++layer) {
        if (!LayerTable[layer].InUse) continue;
        for (const TLayerRectNode* n = stack->LayerExtents; n; n = n->Next) {
            // Layers in the pad stack are mapped for the component's side before they are compared
            // with the board layer.
            if (SideLayer(n->Layer, pin->Owner->Bottom) != layer) continue;
            for (const TRectNode* e = n->Extent; e; e = e->Next) {
                TRectangle r;
                if (!PadLayerRectInCell(e->Rect, cell, pin, r)) continue;
                cell->BlockedArea += AreaGrown(r, c);
                if (fanout) AddBlockedRect(r, cell);
            }
        }
    }
}

void VisitPins(TCongCell* cell, const TNodeOfPin& nodes, bool fanout) {
    for (TCompRec* comp : Items<TCompRec>(CompList)) {
        if (comp->Mark || !RectsOverlap(comp->Rect, cell->Rect)) continue;
        TRectangle padRect;
        for (TPinRec* pin = NextPinInCell(cell->Rect, comp->FirstPin, padRect); pin;
             pin = NextPinInCell(cell->Rect, pin->Next, padRect)) {
            // A pad wholly inside this cell is marked, and NextPinInCell skips it for later cells.
            // A pad across a border stays unmarked, so each cell it reaches can count its own
            // share of the copper.
            pin->Mark = RectInside(padRect, cell->Rect) ? 1 : 0;
            UpdateCompMark(comp);
            if (pin->Net) {
                auto it = nodes.find(pin);
                if (TNetNodeRec* node = it == nodes.end() ? nullptr : it->second) {
                    // The cell holding the pin's position becomes the node's Cell and counts the
                    // pin; another cell that the pad merely reaches becomes SecondCell, where the
                    // last one visited remains.
                    if (PointInRectRec(pin->X, pin->Y, cell->Rect)) {
                        node->PadOutside = pin->Mark ? 0 : 1;
                        ++cell->PinCount;
                        node->Cell = cell;
                        if (fanout && IsSmdPin(pin)) ChargeFanoutVia(cell, pin);
                    } else {
                        node->SecondCell = cell;
                    }
                }
            }
            // Runs for pins without a net or node too, since their copper blocks the cell just the
            // same.
            CountPadCopper(cell, pin, fanout);
        }
    }
}

void CountKeepOuts(TCongCell* cell, bool fanout) {
    for (TObstacleRec* o : Items<TObstacleRec>(KeepOutList)) {
        if (o->Shapes.Count() == 0 || !RectsOverlap(o->Rect, cell->Rect)) continue;
        const TRectangle i = RectIntersection(cell->Rect, o->Rect);
        // A keep-out is charged on every signal layer, by the part of its rectangle within the
        // cell and without added clearance.
        cell->BlockedArea += SignalLayerCount * Area(i);
        if (fanout) AddBlockedRect(i, cell);
    }
}

void AnalyseCell(TCongCell* cell, const TNodeOfPin& nodes, bool fanout) {
    const TRectangle& r = cell->Rect;
    ReportLine(DetailLogFile, " - Rectangle " + N(cell->Column) + " " + N(cell->Row) + " : " + N(r.x1) + "," + N(r.y1) +
                                  "  " + N(r.x2) + "," + N(r.y2));
    VisitPins(cell, nodes, fanout);
    CountKeepOuts(cell, fanout);
    const int32_t c = DefaultClearance();
    if (fanout) {
        cell->UnionArea = 0;
        for (const TRectNode* p = cell->BlockedRects; p; p = p->Next) cell->UnionArea += AreaGrown(p->Rect, c);
    }
    const double capacity = SignalLayerCount * CellArea;
    // A cell is Full once copper takes about 91 percent of its capacity. With 4 layers of 1000
    // each, 3700 gives 4070 and is full, while 3600 gives 3960 and is not.
    cell->Full = 1.1 * cell->BlockedArea >= capacity ? 1 : 0;
    ReportLine(DetailLogFile, "  used by copper : " + RealText(cell->BlockedArea));
    if (cell->Full)
        ReportLine(DetailLogFile, "  unavailable");
    else
        ReportLine(DetailLogFile, "  free for wires :" + N(Trunc((capacity - cell->BlockedArea) * 100 / capacity)));
    ReportLine(DetailLogFile, "");
    if (fanout) {
        ReportLine(DetailLogFile, "  used for vias  : " + RealText(cell->UnionArea));
        ReportLine(DetailLogFile, "  free for vias  :" + N(Rounded((CellArea - cell->UnionArea) * 100 / CellArea)));
        const double free = CellArea - cell->UnionArea;
        // Demand equal to the free area gives 16: with 8000 free, a demand of 4000 gives 8. The
        // clamp guards the cast when the free area is tiny, and 21 stands for no free area, which
        // also avoids dividing by zero or a negative number.
        cell->FanoutIndex = free > 0 ? static_cast<int32_t>(std::clamp<int64_t>(Rounded(cell->ViaDemand * 16 / free), INT32_MIN, INT32_MAX))
                                     : 21;
    }
}

}  // namespace

// Looks for another pin of the net closer than ViaPitch, measured as the sum of the x and y
// distances, and takes the first that fits, not the nearest. A through-hole pin serves by itself,
// an SMD pin only once it has HasVia, each subject to its own sharing option. distance is written
// only on success, and ViaPitch and the node positions must be up to date.
bool CanShareVia(const TNetRec* net, const TPinRec* pin, int64_t& distance) {
    if (!net) return false;
    for (TNetNodeRec* node = net->FirstNode; node; node = NextTreeNode(node)) {
        const TPinRec* other = node->Pin;
        if (!other || other == pin) continue;
        const int64_t d = std::llabs(int64_t{node->X} - pin->X) + std::llabs(int64_t{node->Y} - pin->Y);
        if (!(static_cast<double>(d) < ViaPitch)) continue;
        const bool smd = IsSmdPin(other);
        if ((!smd && ShareThroughHoleVias) || (smd && other->HasVia && ShareSmdVias)) {
            distance = d;
            return true;
        }
    }
    return false;
}

// Keeps the cell's pieces free of mutual overlap, so adding the same rectangle twice stores it
// once.
void AddBlockedRect(const TRectangle& rect, TCongCell* cell) {
    if (!cell->BlockedRects) {
        AddRectNode(cell->BlockedRects, rect);
        return;
    }
    InsertPiece(rect, cell->BlockedRects, cell);
}

// The search includes the given pin, so a caller going on must pass pin->Next. padRect belongs to
// the returned pin and has no meaning after nullptr.
TPinRec* NextPinInCell(const TRectangle& cellRect, TPinRec* pin, TRectangle& padRect) {
    for (; pin; pin = pin->Next) {
        if (pin->Mark || !pin->Pad) continue;
        GetPinRect(pin, padRect);
        if (RectsOverlap(padRect, cellRect)) return pin;
    }
    return nullptr;
}

// result is set only when the function returns true.
bool PadLayerRectInCell(const TRectangle& extent, const TCongCell* cell, const TPinRec* pin, TRectangle& result) {
    const TRectangle board = PadExtentOnBoard(extent, pin);
    if (!RectsOverlap(board, cell->Rect)) return false;
    result = RectIntersection(cell->Rect, board);
    return true;
}

void AnalyseFanout(TGauge& gauge, int32_t endPercent, bool fanout) {
    StartTime = Now();
    SpaceAnalysisFanout = fanout ? 1 : 0;
    // Must be set before the cells are analysed, as both the sharing distance and the track length
    // charged for a fanout depend on it.
    ViaPitch = 2 * ViaSize;
    ComputeAnalysisCellSize();

    OpenDetailReport();
    ReportLine(DetailLogFile, "");
    ReportLine(DetailLogFile, "********************  Fanout Analysis   **************************** ");
    ReportLine(DetailLogFile, "");
    ReportLine(DetailLogFile, "  size of rectangle : " + N(CellWidth) + " " + N(CellHeight));
    ReportLine(DetailLogFile, "  surface of rectangle : " + RealText(CellArea));
    ReportLine(DetailLogFile, "");
    if (fanout) {
        OpenSummaryReport();
        ReportLine(SummaryLogFile, "**********  Fanout Analysis   ************* ");
        ReportLine(SummaryLogFile, "");
    }

    // Marks left by an earlier run would make VisitPins skip those components and pins.
    for (TCompRec* comp : Items<TCompRec>(CompList)) ClearCompMarks(comp);
    // Nodes keep nothing of an earlier grid, and their positions follow the
    // pins also on nets whose trees are not rebuilt after moves.
    for (TNetRec* net : Items<TNetRec>(NetList))
        for (TNetNodeRec* node = net->FirstNode; node; node = NextTreeNode(node)) {
            node->Cell = nullptr;
            node->SecondCell = nullptr;
            node->PadOutside = 0;
            if (node->Pin) {
                node->X = node->Pin->X;
                node->Y = node->Pin->Y;
            }
        }
    BuildAnalysisGrid(0);
    gauge.Percent = 5;
    gauge.Update();

    const TNodeOfPin nodes = MapNodes();
    const int64_t cells = int64_t{CellRows} * CellColumns;
    int64_t done = 0;
    for (TCongCell* cell : Items<TCongCell>(CongCellList)) {
        AnalyseCell(cell, nodes, fanout);
        ++done;
        // Maps the finished cells onto the range from 5 to endPercent: with endPercent 25, 10 of
        // 40 cells give 5 + 20 * 10 / 40 = 10. The product is formed in 64 bits.
        gauge.Percent = static_cast<int32_t>(5 + (int64_t{endPercent} - 5) * done / (cells > 0 ? cells : 1));
        gauge.Update();
    }

    ReportLine(DetailLogFile, " ---------- End Analysis -------------");
    CloseReport(DetailLogFile);
    if (fanout) {
        ReportLine(SummaryLogFile, " ---------- End Fanout Analysis -------------");
        CloseReport(SummaryLogFile);
    }
    MidTime = Now();
    // Set last, when every cell has its results.
    SpaceAnalysisValid = 1;
}

}  // namespace tarnvell
