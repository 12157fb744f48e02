// The free-space search as the automatic placement's large-component phase
// calls it on generated boards: the large components that wait beside the
// board are placed one by one over CompList, then every large component is
// taken up and placed again, with the margin the run's margin search finds.
// Once with the free sites kept from call to call, once computed afresh by
// every call; both must end with the same placement (the checksum).
#include "addin/engine/FreeSpace.h"
#include "addin/model/FreeSiteCache.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Placement.h"
#include "bench/BoardModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace tarnvell;

bool Large(const TCompRec* c) { return c->Footprint && c->Footprint->SizeClass == 1; }

// The run's margin: the largest multiple of the clearance step whose grown
// large components cover at most ExtraSpacePercent of the board, and the
// step itself when even that covers more.
int32_t RunMargin() {
    int32_t r = 0;
    for (TCompRec* c : Items<TCompRec>(CompList)) r = std::max(r, GetCompClearance(c));
    if (r == 0) r = TrackPitch + 1;
    const double board = (double(BoardRect.x2) - BoardRect.x1) * (double(BoardRect.y2) - BoardRect.y1);
    int32_t b = 0;
    for (int step = 0; step < 1000; ++step) {
        b += r;
        double sum = 0;
        for (TCompRec* c : Items<TCompRec>(CompList))
            if (Large(c))
                sum += (double(c->Rect.x2) - c->Rect.x1 + b / 2) * (double(c->Rect.y2) - c->Rect.y1 + b / 2);
        if (std::nearbyint(100 * sum / board) > ExtraSpacePercent) break;
    }
    return b > r ? b - r : b;
}

// The room of the widest decoupling capacitor beside a large component.
int32_t DecapMargin() {
    int32_t d = 0;
    for (TCompRec* c : Items<TCompRec>(CompList))
        if (c->DecouplingMember)
            d = std::max(d, GetCompClearance(c) + std::min(c->Rect.x2 - c->Rect.x1, c->Rect.y2 - c->Rect.y1));
    return d;
}

struct Saved {
    TCompRec* comp;
    TPlacementHead at;
    uint8_t placed;
};

uint64_t Checksum() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](int64_t v) { h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ull; };
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        mix(c->X);
        mix(c->Y);
        mix(c->Rotation * 4 + c->Bottom * 2 + c->Placed);
    }
    return h;
}

// range(0) components; range(1) 1 keeps the free sites from call to call;
// range(2) calls a round, 0 for the whole phase.
void PlaceLargeComponents(benchmark::State& state) {
    std::string error;
    if (!bench::LoadGeneratedModel(static_cast<int>(state.range(0)), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    ResetAllNetTrees();
    std::vector<Saved> saved;
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        Saved s{c, {}, c->Placed};
        CopyPlacement(c, s.at);
        saved.push_back(s);
    }
    // The phase's calls: each waiting large component placed, then every
    // large one placed again (false: placed where it waits).
    std::vector<std::pair<TCompRec*, bool>> calls;
    for (TCompRec* c : Items<TCompRec>(CompList))
        if (Large(c) && !c->Fixed && !c->Placed) calls.emplace_back(c, false);
    for (TCompRec* c : Items<TCompRec>(CompList))
        if (Large(c) && !c->Fixed) calls.emplace_back(c, true);
    if (state.range(2) > 0 && calls.size() > static_cast<size_t>(state.range(2)))
        calls.resize(static_cast<size_t>(state.range(2)));

    const int32_t margin = RunMargin();
    SetFreeSiteCacheEnabled(state.range(1) != 0);
    ResetFreeSiteCacheStats();
    TFreeSpaceSearch search;
    search.DecapMargin = DecapMargin();
    int64_t placed = 0;
    uint64_t sum = 0;
    for (auto _ : state) {
        for (auto [c, again] : calls) {
            search.Comp = c;
            search.WasPlaced = c->Placed != 0;
            if (again) c->Placed = 0;
            PlaceInFreeSpace(search, margin, false, *CompList);
            placed += c->Placed;
        }
        state.PauseTiming();
        sum = Checksum();
        for (const Saved& s : saved) {
            PlaceComponent(s.comp, s.at.X, s.at.Y, s.at.Rotation, s.at.Bottom);
            s.comp->Placed = s.placed;
        }
        state.ResumeTiming();
    }
    const TFreeSiteCacheStats st = FreeSiteCacheStats();
    SetFreeSiteCacheEnabled(true);
    const double n = static_cast<double>(calls.size());
    state.counters["calls"] = n;
    state.counters["per_call"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["placed"] = static_cast<double>(placed) / static_cast<double>(state.iterations());
    state.counters["margin"] = margin;
    state.counters["checksum"] = static_cast<double>(sum % 1000000007ull);
    if (st.Edges) {
        state.counters["recomputed_pct"] = 100.0 * static_cast<double>(st.Recomputed) / static_cast<double>(st.Edges);
        state.counters["widened_pct"] = 100.0 * static_cast<double>(st.Widened) / static_cast<double>(st.Edges);
    }
}
BENCHMARK(PlaceLargeComponents)
    ->ArgNames({"components", "cached", "calls"})
    ->Args({1000, 0, 0})
    ->Args({1000, 1, 0})
    ->Args({10000, 0, 40})
    ->Args({10000, 1, 40})
    ->Args({10000, 1, 400})
    ->Args({10000, 1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
