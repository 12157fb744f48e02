/*
 * Estimates how much of the board can be routed. Pass goes through the nodes that are not yet
 * joined, and Handle joins each to another node of its net, in the same cell or by a wave that
 * spreads from cell to cell. Each join adds demand to the cells it uses and recomputes their
 * congestion values, so earlier routes steer or block later ones. Finish turns the totals into a
 * summary and a try record. The grid and the nodes' cells must exist beforehand, and the wave's
 * state is shared, so only one run may be active at a time.
 */
#include "addin/analysis/CongestionAnalysis.h"

#include "addin/analysis/AnalysisGrid.h"
#include "addin/analysis/AnalysisReports.h"
#include "addin/analysis/CongestionSummary.h"
#include "addin/analysis/FanoutAnalysis.h"
#include "addin/framework/HostRequests.h"
#include "addin/model/Clock.h"
#include "addin/model/CongestionGrid.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Numbers.h"
#include "addin/model/Units.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace tarnvell {

namespace {

// The cells that the present wave marked, by mark, and every cell it
// touched, so that a reset costs what the wave reached.
struct TWaveState {
    // Entry m holds the CongCellList indices of the cells marked m. The buckets are emptied
    // between waves but not freed, so their memory is reused.
    std::vector<std::vector<int32_t>> buckets;
    std::vector<TCongCell*> touched;
} Wave;

int32_t IndexOf(const TCongCell* cell) { return cell->Row * CellColumns + cell->Column; }

void Touch(TCongCell* cell) {
    // Must be called before the mark or target is set: a cell that still has neither is new to
    // this wave and is listed exactly once.
    if (cell->WaveMark == 0 && !cell->Target) Wave.touched.push_back(cell);
}

std::vector<int32_t>& Bucket(int32_t mark) {
    if (Wave.buckets.size() <= static_cast<size_t>(mark)) Wave.buckets.resize(static_cast<size_t>(mark) + 1);
    return Wave.buckets[static_cast<size_t>(mark)];
}

void ResetTouchedCells() {
    for (TCongCell* cell : Wave.touched) {
        cell->WaveMark = 0;
        cell->Target = nullptr;
    }
    Wave.touched.clear();
    for (auto& b : Wave.buckets) b.clear();
}

int64_t Manhattan(int64_t x1, int64_t y1, int64_t x2, int64_t y2) { return std::llabs(x1 - x2) + std::llabs(y1 - y2); }

int64_t QuarterPad(const TNetNodeRec* node) {
    const TPadStackRec* s = node->Pin && node->Pin->Pad ? node->Pin->Pad->PadStack : nullptr;
    if (!s) return 0;
    // A quarter of width plus height is the mean distance from the pad's centre to its edge: 60 by
    // 40 gives 25. Lengths are measured between pin centres, and this part of them lies on the
    // pad.
    return (int64_t{s->Rect.x2} - s->Rect.x1 + int64_t{s->Rect.y2} - s->Rect.y1) / 4;
}

bool Smd(const TNetNodeRec* node) { return node->Pin && IsSmdPin(node->Pin); }

int32_t FirstExtentLayer(const TNetNodeRec* node) {
    const TPadStackRec* s = node->Pin && node->Pin->Pad ? node->Pin->Pad->PadStack : nullptr;
    return s && s->LayerExtents ? s->LayerExtents->Layer : 0;
}

void SetHasVia(TNetNodeRec* node) {
    if (node->Pin) node->Pin->HasVia = 1;
}

bool HasVia(const TNetNodeRec* node) { return node->Pin && node->Pin->HasVia; }

std::string N(int64_t v) { return std::to_string(v); }

std::string Mils(double value) { return FormatLength(DisplayDecimals, value / (UnitScale ? UnitScale : 1)); }

// What one run keeps while it routes.
class TCongestionRun {
public:
    explicit TCongestionRun(TGauge& gauge) : gauge_(gauge), start_(gauge.Percent) {}
    void Run();

private:
    void Prepare();
    void Pass(bool& allDone);
    void Handle(TNetRec* net, TNetNodeRec* node);
    void PlaneNode(TNetRec* net, TNetNodeRec* node);
    void JoinInCell(TNetNodeRec* node, TNetNodeRec* partner);
    void RouteThroughGrid(TNetNodeRec* node, TCongCell* startCell);
    void Unrouted(TNetNodeRec* node);
    void Finish();
    // Adds the detour percent to a straight length: with detour_ 20, a length of 500 becomes 600.
    int64_t Lengthen(int64_t d) const { return d + d * detour_ / 100; }

    TGauge& gauge_;
    const int32_t start_;
    int64_t processed_ = 0;
    // Passes that may still follow the present one; it starts at the highest pin count of any
    // cell.
    int32_t passLimit_ = 0;
    int64_t detour_ = 0;
    int64_t cellSpan_ = 0;
    // Longest direct distance that the present pass routes; longer connections wait for a later
    // pass.
    int64_t reach_ = 0;
    // Of the net being handled.
    double pitch_ = 0;
    double viaArea_ = 0;
};

void TCongestionRun::Prepare() {
    OpenDetailReport();
    ReportLine(DetailLogFile, "");
    ReportLine(DetailLogFile, "***************  Congestion Analysis   ******************* ");
    ReportLine(DetailLogFile, "");
    OpenSummaryReport();
    ReportLine(SummaryLogFile, "");
    ReportLine(SummaryLogFile, "**********  Congestion Analysis   ************* ");
    ReportLine(SummaryLogFile, "");
    ReportLine(SummaryLogFile, "- Number of layers        : " + N(SignalLayerCount));
    const std::string router = RouterIndex >= 0 && RouterIndex < RouterCount ? RouterTable[RouterIndex].Name : "";
    ReportLine(SummaryLogFile, "- Router : " + router + " (efficiency index : " + N(CongCapacity) + "/20)");
    ReportLine(SummaryLogFile, "- Default Clearance       : " + Mils(DefaultRule ? DefaultRule->Clearance : 0));
    ReportLine(SummaryLogFile, "- Default Track Width     : " + Mils(DefaultRule ? DefaultRule->TrackWidth : 0));
    ReportLine(SummaryLogFile, "- Default Via size        : " + Mils(ViaSize));
    ReportLine(SummaryLogFile, "");

    // Node positions follow the pins also on nets whose trees are not
    // rebuilt after moves.
    for (TNetRec* net : Items<TNetRec>(NetList))
        for (TNetNodeRec* node = net->FirstNode; node; node = NextTreeNode(node)) {
            node->InTree = 0;
            node->Unrouted = 0;
            if (node->Pin) {
                // Pins that are not surface mounted count as having a via, so only surface pins
                // can cost one later.
                node->Pin->HasVia = IsSmdPin(node->Pin) ? 0 : 1;
                node->X = node->Pin->X;
                node->Y = node->Pin->Y;
            }
            // Handle reads SecondCell without a null test, so a node without one gets its own cell
            // twice.
            if (!node->SecondCell) node->SecondCell = node->Cell;
        }

    passLimit_ = 0;
    for (TCongCell* cell : Items<TCongCell>(CongCellList)) passLimit_ = std::max(passLimit_, cell->PinCount);
    int64_t averageLength = 0;
    if (ConnectionCount != 0)
        averageLength = Trunc(static_cast<double>(Trunc(TotalRatsLength / ConnectionCount)) / UnitScale * 0.1);
    // The detour percent grows with the average connection length, taken in tenths of the display
    // unit: an average of 100 gives (100 - 60) / 2 + 10 = 30. At 40 it is 0, and at 20 it is -10,
    // which shortens lengths.
    detour_ = (averageLength - 60) / 2 + 10;
    cellSpan_ = int64_t{CellWidth} + CellHeight;
    reach_ = cellSpan_ / 2;
    processed_ = 0;
    UnconnectedCount = 0;
    EstimatedLength = 0;
    EstimatedVias = 0;
}

void TCongestionRun::Run() {
    ResetWave();
    Prepare();
    bool allDone = false;
    do {
        Pass(allDone);
        // Ends the run even if nodes are left over: a highest pin count of 3 allows four passes,
        // at limits 3, 2, 1 and 0.
        if (!allDone && passLimit_ == 0) break;
        --passLimit_;
        // With cells of 600 by 600 the reach is 600, then 2400, then 9600, so short connections
        // claim their space before long ones. It stays at INT64_MAX once another factor of 4 would
        // overflow.
        reach_ = reach_ > INT64_MAX / 4 ? INT64_MAX : reach_ * 4;
    } while (!allDone);
    Finish();
}

void TCongestionRun::Pass(bool& allDone) {
    allDone = true;
    for (TNetRec* net : Items<TNetRec>(NetList)) {
        SetStatusBox(StatusBoxProgress, "Analyse net : " + net->Name);
        TNetNodeRec* first = net->FirstNode;
        if (!first) continue;
        const TRuleRec* rule = RuleOf(net);
        const double c = rule ? rule->Clearance : 0;
        pitch_ = rule ? double(rule->TrackWidth) + rule->Clearance : 0;
        // Demand is an area: a track takes its length times width plus clearance, and a via takes
        // its square on every signal layer. Clearance 8, via size 30 and 4 layers give 38 * 38 * 4
        // = 5776.
        viaArea_ = (c + ViaSize) * (c + ViaSize) * SignalLayerCount;
        // A first node without a child has nothing to be joined to and counts as done.
        if (!first->FirstChild) first->InTree = 1;
        for (TNetNodeRec* node = first; node; node = NextTreeNode(node)) {
            // A node outside the grid counts as done, which also keeps a null Cell away from
            // Handle.
            if (!node->Cell) node->InTree = 1;
            // Read before Handle runs, so a pass that handled any node is followed by another, and
            // the loop ends on a pass that finds nothing left to do.
            allDone = allDone && node->InTree;
            if (node->InTree) continue;
            // Spreads progress between the gauge's value at the start and 99: from 20, with 50 of
            // 100 connections processed, it shows 79 * 50 / 100 + 20 = 59. Finish sets 100.
            gauge_.Percent = ConnectionCount != 0
                                 ? static_cast<int32_t>((99 - int64_t{start_}) * processed_ / ConnectionCount + start_)
                                 : start_;
            gauge_.Update();
            Handle(net, node);
        }
    }
}

void TCongestionRun::Handle(TNetRec* net, TNetNodeRec* node) {
    if (net->PlaneNet) {
        PlaneNode(net, node);
        return;
    }
    TCongCell* cell = node->Cell;
    TCongCell* second = node->SecondCell;
    const bool cellOver = cell->Value > CongCapacity;
    // A node whose own cell is over capacity can still start from its second cell, but only if its
    // pad reaches outside and that cell has room. Otherwise it is given up at once, with no
    // search.
    if ((!node->PadOutside && cellOver) || (node->PadOutside && cellOver && second->Value > CongCapacity)) {
        ++processed_;
        ++cell->UnroutedCount;
        node->Unrouted = 1;
        node->InTree = 1;
        return;
    }
    // The marks of the route before are still on the grid and would be taken for part of the new
    // wave.
    ResetTouchedCells();
    TCongCell* startCell = cellOver ? second : cell;
    SetWaveStart(startCell);
    for (TNetNodeRec* other = net->FirstNode; other; other = NextTreeNode(other)) {
        if (other == node || !other->Cell) continue;
        // A partner in the same cell ends the scan without a wave. Targets set so far stay marked
        // until the next reset.
        if (other->Cell == node->Cell) {
            JoinInCell(node, other);
            return;
        }
        // Cells over capacity are not offered as targets, unless the partner can be reached
        // through its second cell.
        if (other->Cell->Value <= CongCapacity)
            SetWaveTarget(other->Cell, other);
        else if (other->PadOutside && other->SecondCell && other->SecondCell->Value <= CongCapacity)
            SetWaveTarget(other->SecondCell, other);
    }
    RouteThroughGrid(node, startCell);
}

void TCongestionRun::PlaneNode(TNetRec* net, TNetNodeRec* node) {
    // A node of a plane net is finished in its first visit, as it needs no way to a partner. Only
    // a surface pin costs something: a short stub and, when no via can be shared, a new via.
    node->InTree = 1;
    if (!Smd(node) || SpaceAnalysisFanout) return;
    ++processed_;
    TCongCell* cell = node->Cell;
    int64_t stub = 0;
    if (!CanShareVia(net, node->Pin, stub)) {
        cell->WireDemand += viaArea_;
        ++EstimatedVias;
        // Without a shared via the stub has the length of one via pitch, in place of the value
        // CanShareVia was given to fill.
        stub = Trunc(ViaPitch);
    }
    cell->WireDemand += pitch_ * static_cast<double>(stub - QuarterPad(node));
    EstimatedLength += static_cast<double>(stub);
    SetHasVia(node);
    ComputeCongestionValue(cell);
}

void TCongestionRun::JoinInCell(TNetNodeRec* node, TNetNodeRec* partner) {
    const int64_t d = Lengthen(Manhattan(node->X, node->Y, partner->X, partner->Y));
    const int64_t v = d - QuarterPad(partner) - QuarterPad(node);
    TCongCell* cell = node->Cell;
    node->RouteLength = static_cast<double>(v);
    node->InTree = 1;
    partner->InTree = 1;
    EstimatedLength += static_cast<double>(d);
    // The cell pays for the length without the parts on the two pads, while the estimated total
    // above takes the full length d.
    cell->WireDemand += pitch_ * static_cast<double>(v);
    // A via is counted when two surface pads lie on different layers, or when the lengthened way
    // is longer than a cell's width plus height.
    if ((Smd(node) && Smd(partner) && FirstExtentLayer(node) != FirstExtentLayer(partner)) || d > cellSpan_) {
        cell->WireDemand += viaArea_;
        ++EstimatedVias;
        SetHasVia(node);
    }
    ++processed_;
    ComputeCongestionValue(cell);
}

void TCongestionRun::Unrouted(TNetNodeRec* node) {
    ++processed_;
    node->Unrouted = 1;
    node->InTree = 1;
    ++node->Cell->UnroutedCount;
}

void TCongestionRun::RouteThroughGrid(TNetNodeRec* node, TCongCell* startCell) {
    // A surface pin that already got a via from an earlier join does not pay for another.
    int32_t vias = Smd(node) && !HasVia(node) ? 1 : 0;
    node->RouteLength = 0;
    int32_t count = 0;
    TNetNodeRec* partner = nullptr;
    // The first search avoids cells filled exactly to capacity; the second admits them. Marks are
    // not cleared in between, so the second continues on what the first has marked.
    if (!WaveSearch(CongCapacity - 1, count, partner) && !WaveSearch(CongCapacity, count, partner)) {
        Unrouted(node);
        return;
    }
    if (!partner) {
        Unrouted(node);
        return;
    }
    const int64_t f = Manhattan(partner->X, partner->Y, node->X, node->Y);
    // The node stays out of the tree and is not counted as processed, so the next pass handles it
    // again.
    if (f > reach_) return;  // a later pass, with a longer reach
    TCongCell* g = partner->Cell && partner->Cell->WaveMark == -1 ? partner->Cell : partner->SecondCell;
    // count is one more than the mark next to the target. With the target three columns from the
    // start, the cells between are marked 2 and 3, count is 4, and the way back looks for 3, 2,
    // then 1.
    int32_t k = count - 1;
    int64_t px = partner->X, py = partner->Y;
    if (Smd(partner) && !HasVia(partner)) ++vias;
    const int64_t stretched = f + Trunc(static_cast<double>(detour_) * static_cast<double>(f) * 0.01);
    // Long routes need more layer changes, up to four: with a cell span of 1200, a length of 4000
    // exceeds 1200 and 3600 and adds two vias.
    for (int64_t span : {cellSpan_, 3 * cellSpan_, 5 * cellSpan_, 7 * cellSpan_})
        if (stretched > span) ++vias;

    while (g && g->WaveMark != 1) {
        struct Step {
            int32_t dr, dc;
        };
        TCongCell* next = nullptr;
        Step step{0, 0};
        for (Step s : {Step{1, 0}, Step{-1, 0}, Step{0, 1}, Step{0, -1}}) {
            TCongCell* n = FindCell(g->Row + s.dr, g->Column + s.dc);
            if (n && n->WaveMark == k) {
                next = n;
                step = s;
                break;
            }
        }
        if (!next) break;  // no way back: cannot happen on a wave's own marks
        int64_t w = 0;
        // The last stretch runs straight to the node and is charged to the cell before the start
        // cell. The other steps go only to the edge shared with the next cell, which becomes the
        // new position.
        if (next == startCell) {
            w = Manhattan(px, py, node->X, node->Y);
        } else if (step.dr == 1) {
            w = std::llabs(g->Rect.y2 - py);
            py = g->Rect.y2;
        } else if (step.dr == -1) {
            w = std::llabs(py - g->Rect.y1);
            py = g->Rect.y1;
        } else if (step.dc == 1) {
            w = std::llabs(g->Rect.x2 - px);
            px = g->Rect.x2;
        } else {
            w = std::llabs(px - g->Rect.x1);
            px = g->Rect.x1;
        }
        w = Lengthen(w);
        int64_t v = w;
        // The target's cell carries the demand as wire that ends there; the cells after it carry
        // it as passing wire. The vias are handed out one to a cell, starting here.
        if (g->WaveMark == -1) {
            v = w - QuarterPad(partner);
            g->WireDemand += pitch_ * static_cast<double>(v);
            if (!HasVia(partner) && vias > 0) {
                g->WireDemand += viaArea_;
                ++EstimatedVias;
                --vias;
                SetHasVia(partner);
            }
        } else {
            g->PassDemand += pitch_ * static_cast<double>(w);
            if (vias > 0) {
                g->PassDemand += viaArea_;
                ++EstimatedVias;
                --vias;
            }
        }
        node->RouteLength += static_cast<double>(v);
        EstimatedLength += static_cast<double>(w);
        // Recomputed for each cell on the way, so the next search already sees the space this
        // route has taken.
        ComputeCongestionValue(g);
        g = next;
        --k;
    }
    ++processed_;
    node->InTree = 1;
    partner->InTree = 1;
}

void TCongestionRun::Finish() {
    EndTime = Now();
    // Scales the time since MidTime by 60, so each second of computing stands for a minute of
    // routing: 90 seconds become 01:30:00.
    EstimatedRouteTime = (EndTime - MidTime) * 60;
    gauge_.Percent = 100;

    // The total is taken anew from the cells, where each node that was given up has been counted.
    UnconnectedCount = 0;
    ProblemCellCount = 0;
    const double capacity = SignalLayerCount * CellArea;
    const double scale = UnitScale ? UnitScale : 1;
    for (TCongCell* cell : Items<TCongCell>(CongCellList)) {
        // A value of 0 keeps full cells from being reported as problems.
        if (cell->Full)
            cell->Value = 0;
        else
            ComputeCongestionValue(cell);
        UnconnectedCount += cell->UnroutedCount;
        if (cell->Value > CongCapacity) {
            ++ProblemCellCount;
            const std::string x = FormatLength(DisplayDecimals, static_cast<double>(Rounded((double(cell->Rect.x1) + cell->Rect.x2) * 0.5 / scale)));
            const std::string y = FormatLength(DisplayDecimals, static_cast<double>(Rounded((double(cell->Rect.y1) + cell->Rect.y2) * 0.5 / scale)));
            // Percent of the area left after blocking: a demand of 1000000 on a capacity of
            // 1000000 with 200000 blocked gives 125.
            const int64_t density = Rounded((cell->WireDemand + cell->PassDemand) * 100 / (capacity - cell->BlockedArea));
            ReportLine(SummaryLogFile, "- Problem around : " + x + "," + y + " =>  density : " + N(density));
        }
    }

    auto* record = NewRecord<TCongTryRec>(SignalLayerCount, DefaultRule ? DefaultRule->TrackWidth : 0,
                                          DefaultRule ? DefaultRule->Clearance : 0, ViaSize, UnconnectedCount);
    // Cut off, not rounded: 3 unconnected of 200 give 98.5 and are stored as 98, so a board with
    // anything unconnected does not show 100.
    record->Completion =
        ConnectionCount != 0
            ? static_cast<int32_t>(Trunc(static_cast<double>(int64_t{ConnectionCount} - UnconnectedCount) / ConnectionCount * 100))
            : 100;
    if (!CongTryFirst)
        CongTryFirst = record;
    else if (CongTryLast)
        CongTryLast->Next = record;
    CongTryLast = record;

    // Both counts must be zero: a board with every connection made but a cell over capacity takes
    // the other branch.
    if (ProblemCellCount == 0 && UnconnectedCount == 0) {
        ReportLine(SummaryLogFile, " No Problem  !");
        ReportLine(SummaryLogFile, " Estimated result : 100%");
        ReportLine(SummaryLogFile, " Estimated time   : " + LongTimeText(EstimatedRouteTime));
    } else {
        ReportLine(SummaryLogFile, " Estimated unconnected : " + N(UnconnectedCount));
        ReportLine(SummaryLogFile, " Estimated result      : " + FormatIntWidth(4, record->Completion) + "%");
    }
    ReportLine(SummaryLogFile, " Estimated length      : " + FormatInt(Rounded(EstimatedLength / scale)));
    ReportLine(SummaryLogFile, " Estimated via number  : " + FormatInt(EstimatedVias));

    ++CongTryCount;
    ShowCongestionTry(CongTryCount, *record);
    CongAnalysisDone = 1;
    CloseReport(DetailLogFile);
    ReportLine(SummaryLogFile, "");
    ReportLine(SummaryLogFile, " ---------- End Congestion Analysis -------------");
    CloseReport(SummaryLogFile);
}

}  // namespace

// Clears every cell of the present grid, not just the touched ones. The touched list is dropped
// without following its pointers, since they may belong to a grid that has been replaced.
void ResetWave() {
    for (TCongCell* cell : Items<TCongCell>(CongCellList)) {
        cell->WaveMark = 0;
        cell->Target = nullptr;
    }
    Wave.touched.clear();
    for (auto& b : Wave.buckets) b.clear();
}

void SetWaveStart(TCongCell* cell) {
    Touch(cell);
    cell->WaveMark = 1;
    Bucket(1).push_back(IndexOf(cell));
}

// A second node in the same cell replaces the first as its target.
void SetWaveTarget(TCongCell* cell, TNetNodeRec* node) {
    Touch(cell);
    cell->WaveMark = -1;
    cell->Target = node;
}

// Tries one neighbour of a cell marked count. A target ends the search whatever its congestion; a
// cell that is off the grid, full or above the limit is passed over.
bool WaveStep(int32_t count, int32_t row, int32_t column, TNetNodeRec*& node, int32_t& marked, int32_t limit) {
    TCongCell* cell = FindCell(row, column);
    if (!cell) return false;
    if (cell->WaveMark == -1) {
        node = cell->Target;
        return true;
    }
    // A cell that already has the next mark is counted too. Otherwise the second search, walking
    // over the marks of the first, would see nothing marked and stop at once.
    if (!cell->Full && cell->Value <= limit && (cell->WaveMark == 0 || cell->WaveMark == count + 1)) {
        if (cell->WaveMark == 0) {
            Touch(cell);
            Bucket(count + 1).push_back(IndexOf(cell));
        }
        cell->WaveMark = count + 1;
        ++marked;
    }
    return false;
}

bool WaveSearch(int32_t limit, int32_t& count, TNetNodeRec*& node) {
    count = 1;
    for (;;) {
        int32_t marked = 0;
        // Has to come before the reference below is taken: growing the outer vector inside
        // WaveStep would leave that reference dangling.
        Bucket(count + 1);  // the wave adds to the next bucket only
        std::vector<int32_t>& wave = Bucket(count);
        // Visiting the cells in grid order makes the choice between equally near targets depend on
        // position, not on the order of marking.
        std::sort(wave.begin(), wave.end());
        for (size_t i = 0; i < wave.size(); ++i) {
            TCongCell* cell = CongCellList->At<TCongCell>(wave[i]);
            // The start cell may have been turned into a target after it was listed, and then no
            // longer has its mark.
            if (cell->WaveMark != count) continue;
            const int32_t r = cell->Row, c = cell->Column;
            if (WaveStep(count, r + 1, c, node, marked, limit) || WaveStep(count, r - 1, c, node, marked, limit) ||
                WaveStep(count, r, c + 1, node, marked, limit) || WaveStep(count, r, c - 1, node, marked, limit)) {
                ++count;
                return true;
            }
        }
        ++count;
        // No cell took the next mark, so the wave is enclosed and no target can be reached at this
        // limit.
        if (marked == 0) return false;
    }
}

void AnalyseCongestion(TGauge& gauge) {
    TCongestionRun run(gauge);
    run.Run();
}

}  // namespace tarnvell
