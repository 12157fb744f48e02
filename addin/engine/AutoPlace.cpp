#include "addin/engine/AutoPlace.h"

#include "addin/framework/ProgressGauge.h"
#include "addin/engine/Decoupling.h"
#include "addin/engine/FreeSpace.h"
#include "addin/engine/LivePlacement.h"
#include "addin/engine/MemoryClusters.h"
#include "addin/engine/Parking.h"
#include "addin/engine/PlaceOptions.h"
#include "addin/engine/ReferenceTree.h"
#include "addin/engine/WindowMoves.h"
#include "addin/framework/HostRequests.h"
#include "addin/framework/MessageBoxes.h"
#include "addin/model/Clock.h"
#include "addin/model/CongestionGrid.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Numbers.h"
#include "addin/model/PlaceTree.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"
#include "platform/vcl/Forms.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace tarnvell {

namespace {

constexpr int32_t PromptBox = 4;

// A component without a footprint is neither large nor small, so the passes that ask for a size
// skip it.
bool IsLarge(const TCompRec* c) { return c->Footprint && c->Footprint->SizeClass == 1; }
bool IsSmall(const TCompRec* c) { return c->Footprint && c->Footprint->SizeClass == 2; }

// Widened before subtracting, because corners of opposite sign can lie further apart than 32 bits
// hold.
int64_t Width(const TRectangle& r) { return int64_t{r.x2} - r.x1; }
int64_t Height(const TRectangle& r) { return int64_t{r.y2} - r.y1; }

// The largest clearance of any component, else the track pitch and one;
// at least one mil, or a clearance of a few units would take up to a
// million failed passes.
int32_t ClearanceStep() {
    int32_t r = 0;
    for (const TCompRec* c : Items<TCompRec>(CompList)) r = std::max(r, GetCompClearance(c));
    return std::max(r == 0 ? TrackPitch + 1 : r, std::max(UnitScale, 1));
}

// The room a capacitor needs beside a large component: the largest
// clearance and narrow side of the members of groups sited above or below.
int32_t DecouplingMargin() {
    int64_t d = 0;
    for (const TCompClassRec* group : Items<TCompClassRec>(DecouplingList)) {
        if (group->Direction != 0 && group->Direction != 1) continue;
        // A member with a clearance of 10 and a 60 by 30 rectangle asks for 10 + 30 = 40. Names
        // that match no component are passed over.
        for (int k = 0; k < group->Members.Count(); ++k)
            if (const TCompRec* m = FindComponent(group->Members.Strings(k)))
                d = std::max(d, GetCompClearance(m) + std::min(Width(m->Rect), Height(m->Rect)));
    }
    return static_cast<int32_t>(std::min<int64_t>(d, INT32_MAX));
}

// The members of the component's cluster in the class's sorted order.
template <typename F>
void ForEachMember(const TCompClassRec* cls, F&& f) {
    for (int k = 0; k < cls->Members.Count(); ++k)
        if (TCompRec* m = FindComponent(cls->Members.Strings(k))) f(m);
}

class TAutoPlaceRun {
public:
    TAutoPlaceRun(vcl::TCanvas* canvas, TGauge* gauge, vcl::TApplication* application)
        : canvas_(canvas), gauge_(gauge), application_(application) {
        search_.Canvas = canvas;
    }

    bool Run() {
        if (!KeepOutList || KeepOutList->Count() == 0) {
            ShowWarningMessage("Cannot place without a board outline");
            return false;
        }
        // Wire lengths are taken afresh from chains during the run.
        ChangeNetTrees([] { ResetAllNetTrees(); });
        StartTime = Now();
        step_ = ClearanceStep();
        placed_ = 0;
        for (const TCompRec* c : Items<TCompRec>(CompList)) placed_ += c->Placed ? 1 : 0;
        search_.DecapMargin = DecouplingMargin();
        margin_ = SearchPlacementMargin(step_);
        for (TCompClassRec* cls : Items<TCompClassRec>(CompClassList)) BuildMemoryCluster(cls);

        const TAutoPlaceOptions& o = AutoPlaceOptions;
        if (o.PlaceLarge && !PlaceLargeComponents()) return Finish(false);
        MidTime = Now();
        if (o.PlaceSmall && !CancelRequested) PlaceSmallComponents(false);
        if (o.PlaceSmall && o.Algorithm == 1 && !CancelRequested) PlaceSmallComponents(true);
        EndTime = Now();
        ClearAllCompMarks();
        if (o.PlaceDecoupling && !CancelRequested) {
            TDecapPhase phase{canvas_, gauge_, application_, placed_};
            PlaceDecouplingCapacitors(phase);
            placed_ = phase.PlacedCount;
        }
        EndTime = Now();
        if (!CancelRequested) PostPlacement(o.PostPlacement);
        const bool stopped = CancelRequested;
        Finish(true);
        if (!stopped) ReportUnplaced();
        return true;
    }

private:
    // Lets waiting messages through while the run holds the thread, which gives a cancel the
    // chance to set CancelRequested. The loops therefore test the flag right after each call.
    void Pump() {
        if (application_) application_->ProcessMessages();
    }

    void ShowGauge() {
        if (!gauge_) return;
        // A CompCount of 0 is taken as 1 to keep the division valid; 30 placed of 120 show as 25
        // percent.
        const int64_t total = std::max(CompCount, 1);
        gauge_->Percent = static_cast<int32_t>(std::clamp<int64_t>(int64_t{placed_} * 100 / total, 0, 100));
        gauge_->Update();
    }

    // The set mirrors PlaceQueue so that Queued need not search the list. Both must be filled and
    // cleared together; the exchange in QueuePass changes only the order and leaves the set valid.
    void Queue(TCompRec* c) {
        PlaceQueue->Add(c);
        queued_.insert(c);
    }
    bool Queued(const TCompRec* c) const { return queued_.count(c) > 0; }

    // A component, or every member of its cluster, not yet queued.
    void QueueWithCluster(TCompRec* c) {
        if (Queued(c)) return;
        if (const TCompClassRec* cls = ClusterOfComp(c))
            ForEachMember(cls, [&](TCompRec* m) {
                if (!Queued(m)) Queue(m);
            });
        else
            Queue(c);
    }

    void BuildQueue() {
        // The root's component is remembered first, because each BuildReferenceTree below replaces
        // the tree.
        TCompRec* entry = PlaceTreeRoot ? PlaceTreeRoot->Comp : nullptr;
        PlaceQueue->Clear();
        queued_.clear();
        // Fixed parts go in first, each followed by the direct children of its own tree, so that
        // what hangs on an immovable part is tried before the rest. Children that belong to a
        // group are left to the later steps.
        for (TCompRec* f : Items<TCompRec>(CompList)) {
            if (!f->Fixed) continue;
            Queue(f);
            BuildReferenceTree(f->Designator, nullptr);
            if (!PlaceTreeRoot) continue;
            for (TPlaceNode* child = PlaceTreeRoot->FirstChild; child; child = child->NextSibling) {
                TCompRec* c = child->Comp;
                if (!c->Placed && !Queued(c) && !GroupOfComp(c)) Queue(c);
            }
        }
        // The tree present at the start is built again and walked whole, so it is also the one
        // that remains. If there was none, the trees built for the fixed parts are released.
        if (entry) {
            BuildReferenceTree(entry->Designator, nullptr);
            for (TPlaceNode* node = PlaceTreeRoot; node; node = NextPlaceNode(node)) QueueWithCluster(node->Comp);
        } else {
            ReleasePlaceTree();
        }
        // What no tree reaches: the large parts left to place.
        for (TCompRec* c : Items<TCompRec>(CompList))
            if (IsLarge(c) && !c->Fixed && !c->Placed) QueueWithCluster(c);
    }

    // A cluster that finds no place takes the place of the ordinary
    // component queued before it, which is parked and placed afterwards.
    bool QueuePass() {
        // Set afresh for every pass, since PlaceLargeComponents reads it afterwards to decide
        // whether to go on with a smaller margin.
        search_.PassSucceeded = true;
        search_.WasPlaced = false;
        for (int i = 0; i < PlaceQueue->Count(); ++i) {
            TCompRec* c = PlaceQueue->At<TCompRec>(i);
            Pump();
            if (CancelRequested) return false;
            // Parts placed in an earlier pass stay where they are, so a repeated pass tries only
            // those left over.
            if (c->Placed) continue;
            ShowGauge();
            SetStatusBox(PromptBox, "Placed : " + std::to_string(placed_) + ", Placing : " + c->Designator);
            search_.Comp = c;
            const TCompClassRec* cluster = PlacementClusterOf(c);
            if (cluster) {
                PlaceInFreeSpace(search_, margin_, true, *CompList);
                if (!c->Placed && i > 0) {
                    TCompRec* before = PlaceQueue->At<TCompRec>(i - 1);
                    if (!ClusterOfComp(before)) {
                        // UnplaceComponent is given no component; it goes by CurrentDesignator,
                        // which must be set before the call.
                        CurrentDesignator = before->Designator;
                        UnplaceComponent(true, canvas_);
                        PlaceQueue->Exchange(i - 1, i);
                        // With the cluster at 5, the exchange puts it at 4, i becomes 3 and the
                        // loop's increment makes it 4 again: the cluster is tried at once and the
                        // parked component follows at 5. This can repeat until the cluster is
                        // placed, reaches the front or stands behind a member of a cluster.
                        i -= 2;
                        continue;
                    }
                }
                if (c->Placed) {
                    // One search places the whole block, so all its positions are counted
                    // together.
                    placed_ += cluster->Positions.Count();
                    continue;
                }
            }
            // Also reached by a cluster member whose block found no place and could not move up
            // the queue; it is then tried on its own.
            search_.Comp = c;
            PlaceInFreeSpace(search_, margin_, false, *CompList);
            if (c->Placed) ++placed_;
        }
        return true;
    }

    void SetPlaced(TCompRec* c, uint8_t placed) {
        // An equal flag is left alone, so that ChangeCompPlacement runs only for a real change.
        if (c->Placed != placed)
            ChangeCompPlacement(
                c, [placed](TCompRec* m) { m->Placed = placed; }, false);
    }

    // Every unfixed large component placed again, where it finds a place
    // of less wire length; one that finds none keeps its place.
    void ImproveLargeComponents() {
        for (TCompRec* c : Items<TCompRec>(CompList)) {
            Pump();
            if (CancelRequested) return;
            if (!IsLarge(c) || c->Fixed) continue;
            ShowGauge();
            SetStatusBox(PromptBox, "Placing : " + c->Designator);
            const bool wasPlaced = c->Placed;
            // Tells the search whether the component has a place to fall back on; QueuePass sets
            // this to false for its own searches.
            search_.WasPlaced = wasPlaced;
            search_.Comp = c;
            // A cluster moves as one block, from its first member.
            const TCompClassRec* cluster = PlacementClusterOf(c);
            // The other members are skipped here, otherwise a cluster of four would be searched
            // four times.
            if (cluster && cluster->Positions.At<TRefPos>(0)->Comp != c) continue;
            if (cluster) {
                // Every member is marked unplaced for the search, as the block is to be placed as
                // a whole; the flags are set again below if it had a place before.
                for (TRefPos* pos : Items<TRefPos>(cluster->Positions)) SetPlaced(pos->Comp, 0);
                PlaceInFreeSpace(search_, margin_, true, *CompList);
                if (wasPlaced)
                    for (TRefPos* pos : Items<TRefPos>(cluster->Positions)) SetPlaced(pos->Comp, 1);
                if (c->Placed && !wasPlaced) placed_ += cluster->Positions.Count();
            } else {
                // Nothing here sets the flag back as the cluster branch does: with WasPlaced set,
                // that is left to the search.
                SetPlaced(c, 0);
                PlaceInFreeSpace(search_, margin_, false, *CompList);
                // A component that only moved is already in the count.
                if (c->Placed && !wasPlaced) ++placed_;
            }
        }
    }

    // Passes with a margin lowered by one step after a pass in which a
    // component found no place, down to twice the step. False on Escape.
    bool PlaceLargeComponents() {
        // The queue is built once, and later passes go on with the order that exchanges have left.
        BuildQueue();
        for (;;) {
            if (!QueuePass()) return false;
            MidTime = Now();
            if (AutoPlaceOptions.Algorithm == 1 && !CancelRequested) ImproveLargeComponents();
            if (search_.PassSucceeded) return true;
            // With a step of 10 and a margin of 40 the passes run at 40, 30 and 20, and at 10 the
            // loop ends. It then returns true even if parts are left without a place. The first
            // pass runs whatever the margin is.
            margin_ -= step_;
            if (margin_ <= step_) return true;
        }
    }

    // First over the placed components wired to it, then over the board.
    // improve: every unfixed small part again, placed or not.
    void PlaceSmallComponents(bool improve) {
        for (TCompRec* c : Items<TCompRec>(CompList)) {
            Pump();
            if (CancelRequested) return;
            if (!IsSmall(c) || c->DecouplingMember || c->Fixed) continue;
            if (!improve && c->Placed) continue;
            ShowGauge();
            SetStatusBox(PromptBox, "Placing : " + c->Designator);
            const bool wasPlaced = c->Placed;
            search_.WasPlaced = improve && wasPlaced;
            if (improve) SetPlaced(c, 0);
            // Small parts are searched with their own clearance, not with the margin that the
            // large parts have worked down.
            const int32_t clearance = GetCompClearance(c);
            // WindowList serves as scratch space for the wired components here; PostPlacement
            // clears and fills it anew for its own use.
            WindowList->Clear();
            CollectConnectedComps(c, *WindowList);
            search_.Comp = c;
            if (WindowList->Count() > 0) PlaceInFreeSpace(search_, clearance, false, *WindowList);
            // The search over the whole board runs only when the one near the wired components has
            // left the flag at 0, which is why an improving round clears the flag first.
            if (!c->Placed) PlaceInFreeSpace(search_, clearance, false, *CompList);
            if (c->Placed && !wasPlaced) ++placed_;
        }
        WindowList->Clear();
    }

    void PostPlacement(int kind) {
        // Any other kind leaves the placement as it is.
        if (kind != 1 && kind != 2) return;
        WindowList->Clear();
        if (CollectInWindow(BoardRect)) {
            if (kind == 1) {
                SpreadInWindow(BoardRect, canvas_, false);
                // The second spread starts from the positions that the first one left.
                SpreadInWindow(BoardRect, canvas_, false);
            } else {
                ShrinkToAnchor(RectCentre(BoardRect), canvas_);
            }
        }
        ReleaseWindowList(canvas_, false);
    }

    // Movable components the run leaves unplaced are named once, so that a
    // part that found no place is not taken for placed.
    static void ReportUnplaced() {
        constexpr int Named = 10;
        int count = 0;
        std::string names;
        for (const TCompRec* c : Items<TCompRec>(CompList)) {
            if (c->Placed || c->Fixed) continue;
            if (count < Named) names += (count ? ", " : "") + c->Designator;
            ++count;
        }
        if (count == 0) return;
        std::string text = std::to_string(count) + (count == 1 ? " component is" : " components are") +
                           " still unplaced : " + names;
        if (count > Named) text += " and " + std::to_string(count - Named) + " more";
        text += ".\nThe placer panel's \"Unplaced\" view lists them all.";
        ShowInformationMessage(text);
    }

    // Whether the run went through or Escape stopped it: every net a tree
    // built afresh from its chain (the post placement leaves some trees),
    // and the free sites released.
    bool Finish(bool completed) {
        ChangeNetTrees([] {
            ResetAllNetTrees();
            RecomputeAllNets();
        });
        search_.Sites.clear();
        search_.Sites.shrink_to_fit();
        if (completed) CancelRequested = 0;
        return completed;
    }

    vcl::TCanvas* canvas_;
    TGauge* gauge_;
    vcl::TApplication* application_;
    TFreeSpaceSearch search_;
    int32_t step_ = 1;    // r
    // Used by the large phase only; once Run has set it, it only goes down.
    int32_t margin_ = 1;  // b
    int32_t placed_ = 0;  // n
    std::unordered_set<const TCompRec*> queued_;
};

}  // namespace

int32_t SearchPlacementMargin(int32_t step) {
    const double width = static_cast<double>(Width(BoardRect));
    const double height = static_cast<double>(Height(BoardRect));
    bool counted = false, growing = true;
    for (const TCompRec* c : Items<TCompRec>(CompList))
        if (IsLarge(c) || IncludeSmallInTree) {
            counted = true;
            growing &= Width(c->Rect) >= 0 && Height(c->Rect) >= 0;
        }
    if (!counted || width <= 0 || height <= 0 || step <= 0) return std::max(step, 1);
    const double area = width * height;
    const int64_t limit = std::max(Width(BoardRect), Height(BoardRect));
    // Whether the margin of k steps covers more than the extra space or
    // passes the board's larger side.
    auto beyond = [&](int64_t k) {
        const int64_t b = k * step;
        double sum = 0;
        for (const TCompRec* c : Items<TCompRec>(CompList))
            if (IsLarge(c) || IncludeSmallInTree)
                sum += static_cast<double>(Width(c->Rect) + b / 2) * static_cast<double>(Height(c->Rect) + b / 2);
        return Rounded(100.0 * sum / area) > ExtraSpacePercent || b > limit;
    };
    // The first k that is beyond. Parts of no negative size only cover more
    // as the margin grows, so the answer is found by halving; otherwise the
    // steps are tried one by one.
    int64_t k = 1;
    if (growing) {
        int64_t high = limit / step + 1;  // beyond the larger side
        while (k < high) {
            const int64_t mid = k + (high - k) / 2;
            if (beyond(mid))
                high = mid;
            else
                k = mid + 1;
        }
    } else {
        while (!beyond(k)) ++k;
    }
    int64_t b = k * step;
    if (b > step) b -= step;
    return static_cast<int32_t>(b);
}

bool RunAutomaticPlacement(vcl::TCanvas* canvas, TGauge* gauge, vcl::TApplication* application) {
    TAutoPlaceRun run(canvas, gauge, application);
    return run.Run();
}

}  // namespace tarnvell
