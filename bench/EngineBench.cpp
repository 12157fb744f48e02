// The placement engine on generated boards: connectivity, the placement
// tree, the free-space search, the decoupling phase and the post-placement
// spread and shrink.
#include "addin/engine/Connectivity.h"
#include "addin/engine/Decoupling.h"
#include "addin/engine/FreeSpace.h"
#include "addin/engine/PlaceOptions.h"
#include "addin/engine/ReferenceTree.h"
#include "addin/engine/WindowMoves.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "addin/model/PlaceTree.h"
#include "addin/model/Placement.h"
#include "bench/BoardModel.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace tarnvell;

// range(0) components; range(1) 1 when small components take part.
bool Load(benchmark::State& state) {
    std::string error;
    if (!bench::LoadGeneratedModel(static_cast<int>(state.range(0)), error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    // A global switch, set for each run so that no value carries over from the benchmark before.
    // Callers have to register a second argument.
    IncludeSmallInTree = static_cast<uint8_t>(state.range(1));
    return true;
}

// Registers four runs, both board sizes without small components and then both with them. The
// argument order has to match what Load reads: range(0) the components, range(1) the switch.
void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"components", "small"});
    for (int64_t small : {0, 1})
        for (int64_t n : {1000, 10000}) b->Args({n, small});
    b->Unit(benchmark::kMillisecond);
}

// Counts by walking on from the root; without a tree the result is 0.
int TreeSize() {
    int n = 0;
    for (TPlaceNode* p = PlaceTreeRoot; p; p = NextPlaceNode(p)) ++n;
    return n;
}

void Connectivity(benchmark::State& state) {
    if (!Load(state)) return;
    for (auto _ : state) ComputeConnectivity(nullptr);
    // Sums the neighbour lists left by the last iteration, outside the timed loop; an entry counts
    // once for each list that holds it.
    int64_t entries = 0;
    for (TCompRec* c : Items<TCompRec>(CompList)) entries += c->Neighbours.Count();
    state.counters["entries"] = static_cast<double>(entries);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Connectivity)->Apply(Sizes);

void ReferenceTree(benchmark::State& state) {
    if (!Load(state)) return;
    // The connectivity is prepared before the clock starts, so the loop times the tree alone;
    // ConnectivityAndTree below times the two together.
    ComputeConnectivity(nullptr);
    for (auto _ : state) BuildReferenceTree("", nullptr);
    state.counters["nodes"] = TreeSize();
    state.counters["depth"] = PlaceTreeDepth;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ReferenceTree)->Apply(Sizes);

// A component of the largest group that the neighbour lists join, so the
// tree grows as far as the board allows.
std::string RootOfLargestGroup() {
    // Floods outward from each component not yet reached, using a stack instead of recursion, so a
    // large group cannot exhaust the call stack. The neighbour lists must be computed beforehand.
    // Of groups equal in size the first found wins, and the result is empty when no component
    // takes part.
    std::vector<TCompRec*> comps;
    for (TCompRec* c : Items<TCompRec>(CompList)) comps.push_back(c);
    // Serves as the set of components already reached; the value stored is 1 throughout and is not
    // read.
    std::unordered_map<const TCompRec*, int> group;
    std::string best;
    size_t bestSize = 0;
    for (TCompRec* start : comps) {
        if (group.count(start) || !TakesPartInConnectivity(start)) continue;
        std::vector<TCompRec*> pending{start};
        group[start] = 1;
        size_t size = 0;
        while (!pending.empty()) {
            TCompRec* c = pending.back();
            pending.pop_back();
            ++size;
            for (TNeighbourRec* e : Items<TNeighbourRec>(c->Neighbours))
                if (group.emplace(e->Comp, 1).second) pending.push_back(e->Comp);
        }
        if (size > bestSize) {
            bestSize = size;
            best = start->Designator;
        }
    }
    return best;
}

void ReferenceTreeOfLargestGroup(benchmark::State& state) {
    if (!Load(state)) return;
    ComputeConnectivity(nullptr);
    // Found before the loop, so that the search for the root is not part of the measured time.
    const std::string root = RootOfLargestGroup();
    for (auto _ : state) BuildReferenceTree(root, nullptr);
    state.counters["nodes"] = TreeSize();
    state.counters["depth"] = PlaceTreeDepth;
}
BENCHMARK(ReferenceTreeOfLargestGroup)->Apply(Sizes);

void ConnectivityAndTree(benchmark::State& state) {
    if (!Load(state)) return;
    for (auto _ : state) {
        ComputeConnectivity(nullptr);
        BuildReferenceTree("", nullptr);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ConnectivityAndTree)->Apply(Sizes);

// The free-space search as the automatic placement runs it: nets as
// chains, the waiting components placed one after another over the whole
// board; each round puts them back where they waited. range(1) 1 costs
// every corner by CompWireLength; range(2) components are placed a round.
void FreeSpaceSearch(benchmark::State& state) {
    std::string error;
    if (!bench::LoadGeneratedModel(static_cast<int>(state.range(0)), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    ResetAllNetTrees();
    std::vector<TCompRec*> waiting;
    // Takes the first range(2) components, in list order, that are neither placed nor fixed; the
    // list is shorter when the board has fewer.
    for (TCompRec* c : Items<TCompRec>(CompList))
        if (!c->Placed && !c->Fixed && waiting.size() < static_cast<size_t>(state.range(2))) waiting.push_back(c);
    std::vector<TPlacementHead> home(waiting.size());
    for (size_t k = 0; k < waiting.size(); ++k) CopyPlacement(waiting[k], home[k]);
    // The argument is inverted: 0 turns the incremental costs on, 1 off. The switch outlives this
    // function, so it is set back to true after the loop.
    SetIncrementalCornerCosts(state.range(1) == 0);
    TFreeSpaceSearch search;
    int64_t placed = 0;
    for (auto _ : state) {
        for (TCompRec* c : waiting) {
            search.Comp = c;
            PlaceInFreeSpace(search, 100000, false, *CompList);
            // Adds the flag over all rounds; the division by the iterations further down makes it
            // the components found a round.
            placed += c->Placed;
        }
        state.PauseTiming();
        // Undoes the round with the clock stopped, the last placed first. The Placed flag is
        // cleared after the move, so the next round meets the components as waiting again.
        for (size_t k = waiting.size(); k-- > 0;) {
            PlaceComponent(waiting[k], home[k].X, home[k].Y, home[k].Rotation, home[k].Bottom);
            waiting[k]->Placed = 0;
        }
        state.ResumeTiming();
    }
    SetIncrementalCornerCosts(true);
    state.counters["found"] = static_cast<double>(placed) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(waiting.size()));
}
BENCHMARK(FreeSpaceSearch)
    ->ArgNames({"components", "every_corner", "placed"})
    ->Args({1000, 0, 40})
    ->Args({1000, 1, 40})
    ->Args({10000, 0, 4})
    ->Unit(benchmark::kMillisecond);

// The decoupling phase of the automatic placement: every member of every
// group waits off the board, and each round places them again. range(1) 1
// walks CompList for each target.
void DecouplingPhase(benchmark::State& state) {
    std::string error;
    if (!bench::LoadGeneratedModel(static_cast<int>(state.range(0)), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    ResetAllNetTrees();
    std::vector<TCompRec*> caps;
    for (TCompRec* c : Items<TCompRec>(CompList))
        if (c->DecouplingMember && !c->Fixed) caps.push_back(c);
    // Lines the capacitors up beyond the upper corner of the board rectangle, 50000 units apart:
    // the first at x2 + 100000, the second at x2 + 150000. The marks and counts are cleared on all
    // components, not just the capacitors, so that each round starts from the same state.
    auto park = [&] {
        int32_t x = BoardRect.x2 + 100000;
        for (TCompRec* c : caps) {
            PlaceComponent(c, x, BoardRect.y2 + 100000, 0, false);
            c->Placed = 0;
            x += 50000;
        }
        for (TCompRec* c : Items<TCompRec>(CompList)) {
            c->Mark = 0;
            c->DecapCount = 0;
        }
    };
    // Inverted like the corner costs: 0 uses the index, 1 the walk. This switch and the options
    // below are global, and both are put back after the loop.
    SetDecapTargetIndex(state.range(1) == 0);
    AutoPlaceOptions.AllowClearanceErrors = true;
    AutoPlaceOptions.AllowCollisionErrors = true;
    int64_t placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        park();
        state.ResumeTiming();
        TDecapPhase phase;
        PlaceDecouplingCapacitors(phase);
        // Overwritten each round, so the counter shows the last round's number, not a sum.
        placed = phase.PlacedCount;
    }
    SetDecapTargetIndex(true);
    AutoPlaceOptions = TAutoPlaceOptions{};
    state.counters["capacitors"] = static_cast<double>(caps.size());
    state.counters["placed"] = static_cast<double>(placed);
}
BENCHMARK(DecouplingPhase)
    ->ArgNames({"components", "walk"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

// The post placement over the whole board: two spreads without undo, or a
// shrink toward the centre; each round starts from the imported places.
// range(1) 0 spread, 1 shrink; range(2) 1 walks the list for each pick.
void PostPlacement(benchmark::State& state) {
    std::string error;
    if (!bench::LoadGeneratedModel(static_cast<int>(state.range(0)), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // One saved place for each position in CompList, read back by the same position, so the list
    // must keep its order between rounds.
    std::vector<TPlacementHead> home(static_cast<size_t>(CompList->Count()));
    for (int k = 0; k < CompList->Count(); ++k) CopyPlacement(CompList->At<TCompRec>(k), home[static_cast<size_t>(k)]);
    SetSortedWindowPicks(state.range(2) == 0);
    GridStep = 1000;
    int64_t listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Puts every component back and empties the window list with the clock stopped, so that
        // each round works on the same starting board.
        for (int k = 0; k < CompList->Count(); ++k) {
            const TPlacementHead& h = home[static_cast<size_t>(k)];
            PlaceComponent(CompList->At<TCompRec>(k), h.X, h.Y, h.Rotation, h.Bottom);
        }
        WindowList->Clear();
        state.ResumeTiming();
        // Collecting the components and releasing the list are timed together with the moves.
        CollectInWindow(BoardRect);
        // Read before anything moves: the counter named moved gives the components collected in
        // the window, not those whose place changed.
        listed = WindowList->Count();
        if (state.range(1) == 0) {
            SpreadInWindow(BoardRect, nullptr, false);
            SpreadInWindow(BoardRect, nullptr, false);
        } else {
            ShrinkToAnchor(RectCentre(BoardRect), nullptr);
        }
        ReleaseWindowList(nullptr, false);
    }
    SetSortedWindowPicks(true);
    state.counters["moved"] = static_cast<double>(listed);
}
BENCHMARK(PostPlacement)
    ->ArgNames({"components", "shrink", "walk"})
    ->Args({1000, 0, 0})
    ->Args({1000, 0, 1})
    ->Args({10000, 0, 0})
    ->Args({10000, 0, 1})
    ->Args({10000, 1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
