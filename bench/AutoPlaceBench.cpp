// The whole automatic placement on generated boards, as the window runs it
// after the document's initialisation: the connectivity and the tree, then
// every phase (large, small and decoupling components with "Best
// placement"), without a canvas. range(1) chooses the post placement. The
// digest of the placement tells a faster form that places differently: a
// run whose digest is not the expected one ends with an error.
#include "addin/engine/AutoPlace.h"
#include "addin/engine/Connectivity.h"
#include "addin/engine/PlaceOptions.h"
#include "addin/engine/ReferenceTree.h"
#include "addin/model/FreeSiteCache.h"
#include "addin/model/ModelState.h"
#include "bench/BoardModel.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using namespace tarnvell;

// FNV-1a over every component's position, rotation, side and flag, folded
// to 32 bits so that the counter holds it exactly.
double PlacementDigest() {
    uint64_t h = 14695981039346656037ull;
    auto mix = [&](int64_t v) {
        for (int k = 0; k < 8; ++k) h = (h ^ ((static_cast<uint64_t>(v) >> (8 * k)) & 0xFF)) * 1099511628211ull;
    };
    for (const TCompRec* c : Items<TCompRec>(CompList)) {
        mix(c->X);
        mix(c->Y);
        mix(c->Rotation);
        mix(c->Bottom);
        mix(c->Placed);
    }
    return static_cast<double>((h ^ (h >> 32)) & 0xFFFFFFFFu);
}

// The digests of the placements of the boards of seed 1.
struct Expected {
    int64_t components, post;
    double digest;
};
constexpr Expected ExpectedDigests[] = {
    {100, 0, 880656809},   {1000, 0, 2700079044}, {1000, 1, 204690476},
    {3000, 0, 2699755042}, {10000, 0, 3415612527},
};

void AutomaticPlacement(benchmark::State& state) {
    int64_t placed = 0;
    double digest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string error;
        if (!bench::LoadGeneratedModel(static_cast<int>(state.range(0)), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        ComputeConnectivity(nullptr);
        BuildReferenceTree("", nullptr);
        AutoPlaceOptions = TAutoPlaceOptions{};
        AutoPlaceOptions.PlaceSmall = true;
        AutoPlaceOptions.PlaceDecoupling = true;
        AutoPlaceOptions.PostPlacement = static_cast<int>(state.range(1));
        ResetFreeSiteCacheStats();
        state.ResumeTiming();
        RunAutomaticPlacement(nullptr, nullptr, nullptr);
        state.PauseTiming();
        placed = 0;
        for (const TCompRec* c : Items<TCompRec>(CompList)) placed += c->Placed;
        digest = PlacementDigest();
        state.ResumeTiming();
    }
    AutoPlaceOptions = TAutoPlaceOptions{};
    const TFreeSiteCacheStats stats = FreeSiteCacheStats();
    state.counters["placed"] = static_cast<double>(placed);
    state.counters["digest"] = digest;
    state.counters["site_calls"] = static_cast<double>(stats.Calls);
    state.counters["full_recomputes"] = static_cast<double>(stats.FullRecomputes);
    state.counters["recomputed"] = static_cast<double>(stats.Recomputed);
    for (const Expected& e : ExpectedDigests)
        if (e.components == state.range(0) && e.post == state.range(1) && e.digest != digest) {
            static std::string message;
            message = "the placement differs from the expected one: digest " + std::to_string(int64_t(digest)) +
                      ", expected " + std::to_string(int64_t(e.digest));
            state.SkipWithError(message.c_str());
        }
}
BENCHMARK(AutomaticPlacement)
    ->ArgNames({"components", "post"})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({3000, 0})
    ->Args({10000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
