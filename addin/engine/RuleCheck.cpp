/*
 * Tests placed components against the rules and keeps their errors in the shared DRCErrorList,
 * with a lookup from component pair to error beside it. CheckAllDRC, CheckComponentDRC and
 * RecheckDRC all lead to CheckOne, which turns conflicts into pair errors, merges those already
 * listed and appends the rest. CheckOne relies on the lookup matching the list, so each of the
 * three goes through Ensure or Rebuild first. Components queued for another look wait in a second
 * list until RecheckDRC removes their errors and tests them anew.
 */
#include "addin/engine/RuleCheck.h"

#include "addin/framework/ProgressGauge.h"
#include "addin/engine/EngineHooks.h"
#include "addin/framework/HostRequests.h"
#include "addin/framework/MessageBoxes.h"
#include "addin/framework/TextUtils.h"
#include "addin/model/CompIndex.h"
#include "addin/model/Legality.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace tarnvell {

namespace {

constexpr int MaxReportedErrors = 100;

vcl::TList recheckList;

using TPair = std::pair<const TCompRec*, const TCompRec*>;

// Puts the pair in one fixed order, so (a, b) and (b, a) give the same key. std::less orders
// unrelated pointers reliably, which a plain < does not promise.
TPair PairOf(const TCompRec* a, const TCompRec* b) {
    return std::less<const TCompRec*>{}(a, b) ? TPair{a, b} : TPair{b, a};
}

struct PairHash {
    size_t operator()(const TPair& p) const {
        const size_t a = std::hash<const TCompRec*>{}(p.first);
        const size_t b = std::hash<const TCompRec*>{}(p.second);
        return a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
    }
};

// The listed error of each pair, so that merging a pair's error does not
// walk the list. The routines here keep it in step with DRCErrorList; a
// list that changed otherwise (another list, another count or last entry)
// is read again. With the spatial index off the list is walked instead, as
// the straightforward form does.
class TPairErrors {
public:
    // List, count and last entry serve as a cheap sign that nothing changed. Without a list valid_
    // stays false, so each call rebuilds.
    void Ensure() {
        const vcl::TList* list = DRCErrorList;
        if (!valid_ || list != list_ || !list || list->Count() != count_ ||
            (count_ > 0 && list->Last() != last_))
            Rebuild();
    }
    void Rebuild() {
        errors_.clear();
        for (TDRCError* e : Items<TDRCError>(DRCErrorList))
            if (e->CompB) errors_.emplace(PairOf(e->CompA, e->CompB), e);  // the first listed stays
        Stamp();
    }
    void Invalidate() {
        errors_.clear();
        valid_ = false;
    }
    TDRCError* Find(const TCompRec* a, const TCompRec* b) const {
        // Walking from the front returns the first listed error of the pair, the same one that
        // emplace keeps in the map.
        if (!CompIndexEnabled()) {
            for (TDRCError* e : Items<TDRCError>(DRCErrorList))
                if ((e->CompA == a && e->CompB == b) || (e->CompA == b && e->CompB == a)) return e;
            return nullptr;
        }
        auto it = errors_.find(PairOf(a, b));
        return it == errors_.end() ? nullptr : it->second;
    }
    void Added(TDRCError* e) {
        if (e->CompB) errors_.emplace(PairOf(e->CompA, e->CompB), e);
        // The new count and last entry are noted, or the next Ensure would take this addition for
        // a foreign change and read the whole list again.
        Stamp();
    }

private:
    void Stamp() {
        valid_ = DRCErrorList != nullptr;
        list_ = DRCErrorList;
        count_ = DRCErrorList ? DRCErrorList->Count() : 0;
        last_ = count_ > 0 ? DRCErrorList->Last() : nullptr;
    }

    std::unordered_map<TPair, TDRCError*, PairHash> errors_;
    bool valid_ = false;
    const vcl::TList* list_ = nullptr;
    int count_ = 0;
    const void* last_ = nullptr;
};

TPairErrors& PairErrors() {
    static TPairErrors index;
    return index;
}

// The errors go with the board's records.
void OnBoardReleased() {
    recheckList.Clear();
    // The map's keys and values point at records that go with the board, so none may be looked up
    // afterwards.
    PairErrors().Invalidate();
}

// The constructor of this one static object registers the handler when the library starts.
// recheckList is defined above it and so exists by then.
struct TWatchRelease {
    TWatchRelease() { AddBoardReleasedHandler(&OnBoardReleased); }
} watchRelease;

int32_t Wrap(int64_t v) { return static_cast<int32_t>(v); }

TDRCError* NewError(TCompRec* a, TCompRec* b, int32_t kind, const TRectangle& rect) {
    auto* e = NewRecord<TDRCError>();
    e->CompA = a;
    e->CompB = b;
    e->Kind = kind;
    e->Rect = rect;
    // The layer comes from A alone, also when the error names a second component.
    SetDRCErrorLayer(e, a->Bottom);
    return e;
}

void Append(TDRCError* e) {
    DRCErrorList->Add(e);
    PairErrors().Added(e);
}

// The pair's clearance grows A for the marker: with A's own, a larger
// clearance of B's would leave the rectangles apart and the depth negative.
TDRCError* PairError(TCompRec* a, TCompRec* b, int32_t kind, int32_t clearanceA) {
    const int32_t clearance = std::max(clearanceA, GetCompClearance(b));
    TDRCError* e;
    if (kind == ConflictOverlap) {
        e = NewError(a, b, ConflictOverlap, RectIntersection(a->Rect, b->Rect));
    } else {
        // Say clearance is 10, A spans 0 to 100 in x, B 104 to 200, and both 0 to 50 in y. With
        // each side of A moved out by 10 the overlap is 104 to 110 by 0 to 50, so narrow is 6 and
        // Depth 4.
        e = NewError(a, b, ConflictClearance, RectIntersection(GrowRect(a->Rect, clearance), b->Rect));
        const int64_t narrow = std::min(int64_t{e->Rect.x2} - e->Rect.x1, int64_t{e->Rect.y2} - e->Rect.y1);
        e->Depth = Wrap(int64_t{clearance} - narrow);
    }
    e->Clearance = clearance;
    return e;
}

void CheckOne(TCompRec* a) {
    if (!a->Placed) return;
    const int32_t grid = PlacementGridStep();
    if (DrcCheckClearance) {
        // Conflicts already in ConflictList are not reported here, as the loop starts behind them,
        // but ClearConflicts empties the list of them too.
        const int first = ConflictList->Count();
        CollectConflicts(a);
        const int32_t c = GetCompClearance(a);
        for (int i = first; i < ConflictList->Count(); ++i) {
            const TConflictRec* r = ConflictList->At<TConflictRec>(i);
            TCompRec* b = r->Other;
            if (!b || !b->Placed) continue;
            TDRCError* e = PairError(a, b, r->Kind, c);
            // When both components of a pair are checked, the second meets the error of the first
            // here. Only the rectangle grows; Kind, Clearance and Depth stay as first listed. The
            // new record was never in the list and is freed at once.
            if (TDRCError* listed = PairErrors().Find(a, b)) {
                ExtendRect(listed->Rect, e->Rect);
                DisposeRecord(e);
            } else {
                Append(e);
            }
        }
        ClearConflicts();
    }
    if (a->Fixed) return;
    TObstacleRec* obstacle = nullptr;
    if (DrcCheckClearance && HitsKeepOut(a, obstacle))
        Append(NewError(a, nullptr, ConflictKeepOut, RectIntersection(a->Rect, GrowRect(obstacle->Rect, grid))));
    if (DrcCheckSideRot) {
        if (a->Rotation != GetCompDirectionAngle(a)) Append(NewError(a, nullptr, ErrorRotation, GrowRect(a->Rect, grid)));
        if ((a->Bottom != 0) != PrefersBottom(a)) Append(NewError(a, nullptr, ErrorLayer, GrowRect(a->Rect, grid)));
    }
    if (DrcCheckGrid && a->X % grid != 0) Append(NewError(a, nullptr, ErrorOffGrid, GrowRect(a->Rect, grid)));
}

bool Names(const TDRCError* e, const TCompRec* comp) { return e->CompA == comp || e->CompB == comp; }

// Frees the errors that the test picks, in list order, and packs the list.
template <class Pick>
void TakeOut(Pick pick) {
    if (!DRCErrorList) return;
    for (int i = 0; i < DRCErrorList->Count(); ++i) {
        auto* e = DRCErrorList->At<TDRCError>(i);
        if (!pick(e)) continue;
        // An empty slot keeps the later indices steady during the walk; Pack closes the gaps
        // afterwards. The test has already run, so it could still read the record and erase its
        // marker.
        DRCErrorList->Put(i, nullptr);
        DisposeRecord(e);
    }
    DRCErrorList->Pack();
    // The map may still hold freed errors at this point, so it is read again from the packed list.
    PairErrors().Rebuild();
}

}  // namespace

vcl::TList* const DRCRecheckList = &recheckList;

std::string DRCErrorKindName(int32_t kind) {
    switch (kind) {
        case ConflictOverlap: return "Collision";
        case ConflictClearance: return "Clearance";
        case ErrorRotation: return "Rotation";
        case ErrorLayer: return "Layer";
        case ErrorOffGrid: return "Off grid";
        case ConflictKeepOut: return "Keepout";
        default: return {};
    }
}

void CheckComponentDRC(TCompRec* comp) {
    if (!comp || !DRCErrorList) return;
    // The list may have changed since the last check. Old errors are not removed here: a pair
    // found again is merged, but the other kinds are appended once more on each call.
    PairErrors().Ensure();
    CheckOne(comp);
}

bool CheckAllDRC(TGauge* gauge) {
    if (gauge) gauge->Start("Check DRC");
    ClearDRCErrors();
    const int n = CompList ? CompList->Count() : 0;
    for (int i = 0; i < n && DRCErrorList; ++i) {
        TCompRec* comp = CompList->At<TCompRec>(i);
        if (gauge) {
            // Formed in 64 bits; component 50 of 200 gives 25. With no components the loop is not
            // entered, so n is never a zero divisor.
            gauge->Percent = static_cast<int32_t>(int64_t{i} * 100 / n);
            gauge->Update();
        }
        SetStatusBox(StatusBoxProgress, ShortText("Check DRC : " + comp->Designator));
        CheckOne(comp);
        // Tested after a whole component, so the list can end above 101: one that adds 5 errors to
        // 98 leaves 103.
        if (DRCErrorList->Count() > MaxReportedErrors) {
            ShowWarningMessage("More than 100 DRC errors");
            break;
        }
    }
    if (gauge) gauge->Finish();
    return true;
}

void RecheckDRC(TCompRec* comp, vcl::TCanvas* canvas) {
    if (comp) DRCRecheckList->Add(comp);
    // A component can be queued more than once (by a drop, an undo, a
    // spread); it is checked once.
    std::vector<TCompRec*> queued;
    // The set answers whether a component is queued, the vector keeps the order: A, B, A is
    // checked as A, B.
    std::unordered_set<const TCompRec*> seen;
    for (TCompRec* c : Items<TCompRec>(DRCRecheckList))
        if (c && seen.insert(c).second) queued.push_back(c);
    if (DRCErrorList) {
        // An error shared with an unqueued component goes too, and checking the queued side finds
        // it again if it still holds. A component no longer placed just loses its errors, as
        // CheckOne returns at once for it.
        TakeOut([&](const TDRCError* e) {
            if (!seen.count(e->CompA) && !(e->CompB && seen.count(e->CompB))) return false;
            ViewEraseDrcMarker(e, canvas);
            return true;
        });
        for (TCompRec* c : queued) CheckOne(c);
    }
    DRCRecheckList->Clear();
}

void QueueDRCRecheck(TCompRec* comp) {
    if (comp) DRCRecheckList->Add(comp);
}

void DropDRCErrorsOf(const TCompRec* comp) {
    TakeOut([&](const TDRCError* e) { return Names(e, comp); });
}

void ClearDRCErrors() {
    if (DRCErrorList) ClearRecordList<TDRCError>(*DRCErrorList);
    DRCRecheckList->Clear();
    PairErrors().Rebuild();
}

bool FindDRCError(const TCompRec* comp, TDRCError*& error) {
    // The caller's pointer is null after a miss. On a hit the first in list order counts, and
    // RepairDRCErrors takes its margin from that one.
    error = nullptr;
    for (TDRCError* e : Items<TDRCError>(DRCErrorList))
        if (Names(e, comp)) {
            error = e;
            return true;
        }
    return false;
}

}  // namespace tarnvell
