// The component rule check on generated boards read through the import: the
// whole check that runs after every automatic placement, the check of every
// component without the stop at 100 errors, and the re-check of one moved
// component, each through the spatial index and, for comparison, with the
// index off (every pair walked).
#include "addin/engine/RuleCheck.h"
#include "addin/model/CompIndex.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"
#include "bench/BoardModel.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tarnvell;

// range(0) components; range(1) 1 for the index; range(2) 1 for every
// switch of the check (else clearances only, as a document starts).
bool Load(benchmark::State& state) {
    std::string error;
    if (!bench::LoadGeneratedModel(static_cast<int>(state.range(0)), error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    SetCompIndexEnabled(state.range(1) != 0);
    LargeCompClearance = 10000;  // 10 mil
    SmallCompClearance = 5000;
    DrcCheckClearance = 1;
    DrcCheckSideRot = DrcCheckGrid = static_cast<uint8_t>(state.range(2));
    GridStep = 25000;
    return true;
}

void Done(benchmark::State& state) {
    state.counters["errors"] = DRCErrorList ? DRCErrorList->Count() : 0;
    ClearDRCErrors();
    SetCompIndexEnabled(true);
    DrcCheckSideRot = DrcCheckGrid = 0;
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"components", "indexed", "all_checks"});
    for (int64_t n : {1000, 10000})
        for (int64_t indexed : {1, 0}) b->Args({n, indexed, 0});
    b->Args({10000, 1, 1});
    b->Unit(benchmark::kMillisecond);
}

void CheckAll(benchmark::State& state) {
    if (!Load(state)) return;
    for (auto _ : state) CheckAllDRC(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Done(state);
}
BENCHMARK(CheckAll)->Apply(Sizes);

void CheckEveryComponent(benchmark::State& state) {
    if (!Load(state)) return;
    for (auto _ : state) {
        ClearDRCErrors();
        for (TCompRec* c : Items<TCompRec>(CompList)) CheckComponentDRC(c);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Done(state);
}
BENCHMARK(CheckEveryComponent)->Apply(Sizes);

// A placed component moved onto its neighbour's place and back, each time
// re-checked as a drop re-checks it.
void RecheckMoved(benchmark::State& state) {
    if (!Load(state)) return;
    TCompRec* moved = nullptr;
    TCompRec* target = nullptr;
    for (TCompRec* c : Items<TCompRec>(CompList))
        if (c->Placed) {
            if (!moved)
                moved = c;
            else if (!target)
                target = c;
        }
    if (!target) {
        state.SkipWithError("no two placed components");
        return;
    }
    ClearDRCErrors();
    for (TCompRec* c : Items<TCompRec>(CompList)) CheckComponentDRC(c);
    const TPlacementHead home{moved->Rect, moved->X, moved->Y, moved->Rotation, moved->Bottom};
    bool there = false;
    for (auto _ : state) {
        there = !there;
        const int32_t x = there ? target->X : home.X;
        const int32_t y = there ? target->Y : home.Y;
        PlaceComponent(moved, x, y, moved->Rotation, moved->Bottom);
        RecheckDRC(moved, nullptr);
    }
    Done(state);
}
BENCHMARK(RecheckMoved)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
