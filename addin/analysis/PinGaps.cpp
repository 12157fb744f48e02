/*
 * Measures the gaps between pads of different components and lists the narrow ones. A run frees
 * the old chain, pairs each pin with the pins of later components that are nearly in line with it,
 * compares their pad extents layer by layer and appends a record for each gap that falls in one of
 * three kinds. The chain from PinGapFirst to PinGapLast is shared state: the report is printed
 * from it at the end, and it stays until FreePinGaps runs. Without a DefaultRule the clearance
 * counts as 0, so no pins face each other and the chain stays empty.
 */
#include "addin/analysis/PinGaps.h"

#include "addin/analysis/AnalysisGrid.h"
#include "addin/analysis/AnalysisReports.h"
#include "addin/model/ModelState.h"
#include "addin/model/Units.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace tarnvell {

namespace {

// Callers compute in 64 bits and narrow here; a result outside the 32-bit range wraps round, it is
// not clamped.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(v); }

// The span lo..hi made len long about its centre.
void Stretch(int32_t& lo, int32_t& hi, int32_t len) {
    // Half of the missing length goes to each end: 0..4000 made 10000 long starts at 0 - (10000 -
    // 4000) / 2 = -3000 and ends at 7000.
    const int64_t l = int64_t{lo} - (int64_t{len} - (int64_t{hi} - lo)) / 2;
    lo = Wrap(l);
    hi = Wrap(l + len);
}

const char* KindText(int32_t kind) {
    switch (kind) {
        case 1: return "- < Clearance, ";
        case 2: return "- < 1 channel, ";
        default: return "- < 2 channel, ";
    }
}

std::string PadName(const TPinRec* pin) { return pin->Pad ? pin->Pad->Designator : std::string(); }

// Calls f with the board layer and the rectangle of each pad extent until f answers true, which
// ends both loops. A pin without a pad or pad stack gives no calls.
template <class F>
void ForEachExtent(const TPinRec* pin, F f) {
    const TPadStackRec* stack = pin->Pad ? pin->Pad->PadStack : nullptr;
    if (!stack) return;
    for (const TLayerRectNode* n = stack->LayerExtents; n; n = n->Next)
        for (const TRectNode* e = n->Extent; e; e = e->Next)
            if (f(SideLayer(n->Layer, pin->Owner->Bottom), e->Rect)) return;
}

}  // namespace

TRectangle PinGapRect(const TRectangle& extent, const TPinRec* pin, int32_t margin) {
    return GrowRect(PadExtentOnBoard(extent, pin), margin);
}

void AddPinGap(const TRectangle& rect, int32_t layer, TPinRec* pinA, int32_t lengthY, int32_t lengthX, int32_t kind,
               int32_t gap, TPinRec* pinB) {
    auto* g = NewRecord<TPinGap>();
    g->Rect = rect;
    // A length of 0 leaves that direction as it was measured. After a stretch the rectangle no
    // longer shows the real distance, so Gap carries it separately.
    if (lengthY != 0) Stretch(g->Rect.y1, g->Rect.y2, lengthY);
    if (lengthX != 0) Stretch(g->Rect.x1, g->Rect.x2, lengthX);
    g->Layer = layer;
    g->Kind = kind;
    g->Gap = gap;
    // The report later reads the owner and pad through both pointers, so the pins must outlive the
    // chain.
    g->PinA = pinA;
    g->PinB = pinB;
    if (!PinGapFirst)
        PinGapFirst = g;
    else if (PinGapLast)
        PinGapLast->Next = g;
    PinGapLast = g;
}

void FreePinGaps() {
    for (TPinGap* g = PinGapFirst; g;) {
        // The successor is read before the record is disposed of, since g cannot be followed
        // afterwards.
        TPinGap* next = g->Next;
        DisposeRecord(g);
        g = next;
    }
    PinGapFirst = nullptr;
    PinGapLast = nullptr;
}

namespace {

// The pins face each other when their positions differ by less than the
// clearance in x (a gap in y) or else in y (a gap in x).
bool MayFace(const TPinRec* a, const TPinRec* b, int64_t c) {
    return std::llabs(int64_t{a->X} - b->X) < c || std::llabs(int64_t{a->Y} - b->Y) < c;
}

// One pad extent of pin A against the extents of pin B on its layer; the
// first extent that gives a gap ends the test.
void CheckPinPair(TPinRec* pinA, TPinRec* pinB, const TRectangle& a, int32_t layer) {
    const int64_t c = DefaultRule ? DefaultRule->Clearance : 0;
    const int64_t w = DefaultRule ? DefaultRule->TrackWidth : 0;
    // When both x and y differ by less than the clearance, the gap is measured in y.
    const bool inY = std::llabs(int64_t{pinA->X} - pinB->X) < c;
    // CheckPinGaps hands over every pin of a component unfiltered, so the test is needed here
    // although AnalysePinGaps has already made it.
    if (!MayFace(pinA, pinB, c)) return;
    ForEachExtent(pinB, [&](int32_t layerB, const TRectangle& extent) {
        if (layerB != layer) return false;
        const TRectangle b = PinGapRect(extent, pinB, 0);
        TRectangle gapRect;
        int64_t g = 0;
        if (inY) {
            // The gap runs from the far edge of the lower pad to one unit before the upper one.
            // With a.y2 = 100 and b.y1 = 5101 it is 100..5100, so g is 5000. Overlapping pads give
            // a g below 0 and no record.
            gapRect = pinA->Y < pinB->Y ? TRectangle{a.x1, a.y2, a.x2, Wrap(int64_t{b.y1} - 1)}
                                        : TRectangle{a.x1, b.y2, a.x2, Wrap(int64_t{a.y1} - 1)};
            g = int64_t{gapRect.y2} - gapRect.y1;
        } else {
            gapRect = pinB->X > pinA->X ? TRectangle{a.x2, a.y1, Wrap(int64_t{b.x1} - 1), a.y2}
                                        : TRectangle{b.x2, a.y1, Wrap(int64_t{a.x1} - 1), a.y2};
            g = int64_t{gapRect.x2} - gapRect.x1;
        }
        int32_t kind = 0;
        int64_t length = 0;
        if (g > 0 && g < c) {
            kind = 1;
            length = c;
        } else if (g > c && g < 2 * c + w) {
            // One track with a clearance on either side needs 2 * c + w. With clearance and width
            // both 10000 that is 30000, so a g of 25000 is kind 2.
            kind = 2;
            length = 2 * c + w;
        } else if (g > c + w && g < 3 * c + 2 * w) {
            // Two tracks need three clearances, 50000 with the same values. The branch above has
            // already taken everything below 30000, so kind 3 starts there.
            kind = 3;
            length = 3 * c + 2 * w;
        }
        if (kind == 0) return false;
        // Only the direction of the gap gets a length; the rectangle is stretched there to the
        // room that was wanted, while g is passed on as measured.
        AddPinGap(gapRect, layer, pinA, inY ? Wrap(length) : 0, inY ? 0 : Wrap(length), kind, Wrap(g), pinB);
        return true;
    });
}

}  // namespace

void CheckPinGaps(TPinRec* pinA, TCompRec* compB, const TRectangle& a, int32_t layer) {
    for (TPinRec* pinB = compB->FirstPin; pinB; pinB = pinB->Next) CheckPinPair(pinA, pinB, a, layer);
}

void AnalysePinGaps(TGauge& gauge) {
    OpenSummaryReport();
    ReportLine(SummaryLogFile, "");
    ReportLine(SummaryLogFile, "*********  Distance between PinsAnalysis   ************ ");
    ReportLine(SummaryLogFile, "");
    gauge.Percent = 1;
    FreePinGaps();

    const int count = CompList ? CompList->Count() : 0;
    const int64_t clearance = DefaultRule ? DefaultRule->Clearance : 0;
    std::vector<TPinRec*> candidates;
    for (int i = 0; i < count; ++i) {
        TCompRec* comp = CompList->At<TCompRec>(i);
        // Multiplied in 64 bits before dividing: the first of 50 components gives 1 * 100 / 50 =
        // 2. A CompCount of 0 must not reach the division.
        gauge.Percent = CompCount > 0 ? static_cast<int32_t>((int64_t{i} + 1) * 100 / CompCount) : 100;
        gauge.Update();
        for (TPinRec* pin = comp->FirstPin; pin; pin = pin->Next) {
            // The later pins that can face this one, in (component, pin)
            // order: each of its extents is tried against them alone.
            candidates.clear();
            // Starting after i visits each pair of components once and never compares pins of the
            // same component.
            for (int j = i + 1; j < count; ++j)
                for (TPinRec* other = CompList->At<TCompRec>(j)->FirstPin; other; other = other->Next)
                    if (MayFace(pin, other, clearance)) candidates.push_back(other);
            if (candidates.empty()) continue;
            ForEachExtent(pin, [&](int32_t layer, const TRectangle& extent) {
                const TRectangle a = PinGapRect(extent, pin, 0);
                for (TPinRec* other : candidates) CheckPinPair(pin, other, a, layer);
                // False keeps ForEachExtent going, so every extent of the pin is tried.
                return false;
            });
        }
    }

    // An unset UnitScale of 0 would otherwise be a divisor below.
    const double scale = UnitScale ? UnitScale : 1;
    for (const TPinGap* g = PinGapFirst; g; g = g->Next)
        ReportLine(SummaryLogFile, std::string(KindText(g->Kind)) + "Dist. : " + FormatLength(DisplayDecimals, g->Gap / scale) +
                                       ", Comp. : " + g->PinA->Owner->Designator + "-" + PadName(g->PinA) + " and " +
                                       g->PinB->Owner->Designator + "-" + PadName(g->PinB) +
                                       ", layer:" + (g->Layer == 1 ? "Top" : "Bottom"));
    ReportLine(SummaryLogFile, "");
    ReportLine(SummaryLogFile, " ---------- End Space Analysis -------------");
    CloseReport(SummaryLogFile);
}

}  // namespace tarnvell
