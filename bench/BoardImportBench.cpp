// The add-in's import of generated boards from the stand-in PCB editor: the
// whole road from the editor's iterators to a model with footprints, pins,
// classes, the outline and the ratsnest; and the write-back of a model
// whose every component moved ("Update_PCB").
#include "addin/board/BoardImport.h"
#include "addin/board/Gauge.h"
#include "addin/board/WriteBack.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"
#include "bench/BoardGenerator.h"
#include "host/pcbeditor/EditorStub.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// A generated board loaded into the editor as its current board, closed
// and its file removed afterwards.
class OpenBoard {
public:
    explicit OpenBoard(int components) {
        path_ = (std::filesystem::temp_directory_path() /
                 ("tv-import-bench-" + std::to_string(getpid()) + "-" + std::to_string(components) + ".board"))
                    .string();
        std::string text = bench::GenerateBoard(components, 1, &shape_);
        if (std::FILE* f = std::fopen(path_.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        char error[512] = {};
        board_ = TrvStub_LoadBoard(path_.c_str(), error, sizeof error);
        if (!board_) error_ = error;
    }
    ~OpenBoard() {
        if (board_) TrvStub_CloseBoard(board_);
        std::remove(path_.c_str());
    }
    bool Ok() const { return board_ != 0; }
    const std::string& Error() const { return error_; }
    const bench::BoardShape& Shape() const { return shape_; }

private:
    std::string path_;
    std::string error_;
    uint32_t board_ = 0;
    bench::BoardShape shape_;
};

void ImportBoard(benchmark::State& state) {
    OpenBoard board(static_cast<int>(state.range(0)));
    if (!board.Ok()) {
        state.SkipWithError(board.Error().c_str());
        return;
    }
    for (auto _ : state) {
        if (tarnvell::ImportBoard(nullptr) != 0) {
            state.SkipWithError("the import failed");
            break;
        }
        state.PauseTiming();
        TrvStub_ClearLog();  // the editor's call log would grow with every run
        state.ResumeTiming();
    }
    const bench::BoardShape& shape = board.Shape();
    state.SetItemsProcessed(state.iterations() * (shape.components + shape.pins));
    state.counters["nets"] = shape.nets;
    state.counters["pins"] = shape.pins;
    state.counters["comps/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * shape.components,
                                                   benchmark::Counter::kIsRate);
    tarnvell::FreeModel();
}
BENCHMARK(ImportBoard)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

// Every component a step further from where the import read it, so that
// the write-back writes each one on every run.
void WriteBackBoard(benchmark::State& state) {
    OpenBoard board(static_cast<int>(state.range(0)));
    if (!board.Ok() || tarnvell::ImportBoard(nullptr) != 0) {
        state.SkipWithError(board.Ok() ? "the import failed" : board.Error().c_str());
        return;
    }
    TrvStub_SetLogging(0);  // the log would grow with every run
    for (auto _ : state) {
        state.PauseTiming();
        for (tarnvell::TCompRec* c : tarnvell::Items<tarnvell::TCompRec>(tarnvell::CompList))
            tarnvell::PlaceComponent(c, c->X + 10, c->Y, c->Rotation, c->Bottom);
        tarnvell::THostGauge gauge;
        state.ResumeTiming();
        if (!tarnvell::UpdatePcb(gauge)) {
            state.SkipWithError("the write-back failed");
            break;
        }
    }
    TrvStub_SetLogging(1);
    state.counters["comps/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * board.Shape().components,
                                                   benchmark::Counter::kIsRate);
    tarnvell::FreeModel();
}
BENCHMARK(WriteBackBoard)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
