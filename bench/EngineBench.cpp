// The placement engine on generated boards: connectivity and the placement
// tree.
#include "addin/engine/Connectivity.h"
#include "addin/engine/FreeSpace.h"
#include "addin/engine/ReferenceTree.h"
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
    IncludeSmallInTree = static_cast<uint8_t>(state.range(1));
    return true;
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"components", "small"});
    for (int64_t small : {0, 1})
        for (int64_t n : {1000, 10000}) b->Args({n, small});
    b->Unit(benchmark::kMillisecond);
}

int TreeSize() {
    int n = 0;
    for (TPlaceNode* p = PlaceTreeRoot; p; p = NextPlaceNode(p)) ++n;
    return n;
}

void Connectivity(benchmark::State& state) {
    if (!Load(state)) return;
    for (auto _ : state) ComputeConnectivity(nullptr);
    int64_t entries = 0;
    for (TCompRec* c : Items<TCompRec>(CompList)) entries += c->Neighbours.Count();
    state.counters["entries"] = static_cast<double>(entries);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Connectivity)->Apply(Sizes);

void ReferenceTree(benchmark::State& state) {
    if (!Load(state)) return;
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
    std::vector<TCompRec*> comps;
    for (TCompRec* c : Items<TCompRec>(CompList)) comps.push_back(c);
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
    for (TCompRec* c : Items<TCompRec>(CompList))
        if (!c->Placed && !c->Fixed && waiting.size() < static_cast<size_t>(state.range(2))) waiting.push_back(c);
    std::vector<TPlacementHead> home(waiting.size());
    for (size_t k = 0; k < waiting.size(); ++k) CopyPlacement(waiting[k], home[k]);
    SetIncrementalCornerCosts(state.range(1) == 0);
    TFreeSpaceSearch search;
    int64_t placed = 0;
    for (auto _ : state) {
        for (TCompRec* c : waiting) {
            search.Comp = c;
            PlaceInFreeSpace(search, 100000, false, *CompList);
            placed += c->Placed;
        }
        state.PauseTiming();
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

}  // namespace

BENCHMARK_MAIN();
