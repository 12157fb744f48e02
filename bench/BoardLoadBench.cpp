// Reading generated boards into the stand-in PCB editor, and writing them.
#include "bench/BoardGenerator.h"
#include "host/pcbeditor/EditorStub.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// A generated board in a file of its own, removed afterwards.
class BoardFile {
public:
    explicit BoardFile(int components) {
        // The process id and the component count in the name keep parallel runs and different
        // board sizes from writing over each other's file.
        path_ = (std::filesystem::temp_directory_path() /
                 ("tv-bench-" + std::to_string(getpid()) + "-" + std::to_string(components) + ".board"))
                    .string();
        std::string text = bench::GenerateBoard(components, 1, &shape_);
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        if (f) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        bytes_ = text.size();
    }
    ~BoardFile() { std::remove(path_.c_str()); }
    const std::string& Path() const { return path_; }
    size_t Bytes() const { return bytes_; }
    const bench::BoardShape& Shape() const { return shape_; }

private:
    std::string path_;
    size_t bytes_ = 0;
    bench::BoardShape shape_;
};

// Times the read of the file alone: the board is closed with the clock stopped, which also keeps
// boards from piling up over the iterations.
void LoadBoard(benchmark::State& state) {
    BoardFile file(static_cast<int>(state.range(0)));
    char error[512];
    for (auto _ : state) {
        uint32_t board = TrvStub_LoadBoard(file.Path().c_str(), error, sizeof error);
        if (!board) {
            // SkipWithError only marks the run as failed and does not leave the loop, so the break
            // is needed.
            state.SkipWithError(error);
            break;
        }
        state.PauseTiming();
        TrvStub_CloseBoard(board);
        state.ResumeTiming();
    }
    // An item is one component, so the reported rate is components per second, next to the bytes
    // of board text per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.Bytes()));
    state.counters["nets"] = file.Shape().nets;
    state.counters["pins"] = file.Shape().pins;
}
BENCHMARK(LoadBoard)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Loads the board once, outside the timed loop, then writes it to the same output path on each
// iteration.
void SaveBoard(benchmark::State& state) {
    BoardFile file(static_cast<int>(state.range(0)));
    char error[512];
    uint32_t board = TrvStub_LoadBoard(file.Path().c_str(), error, sizeof error);
    if (!board) {
        state.SkipWithError(error);
        return;
    }
    std::string out = file.Path() + ".saved";
    for (auto _ : state)
        if (!TrvStub_SaveBoard(board, out.c_str(), error, sizeof error)) {
            state.SkipWithError(error);
            break;
        }
    // Reached after a failed save as well, so the output file and the open board are cleaned up on
    // both ways out of the loop; the input file goes with the BoardFile object.
    std::remove(out.c_str());
    TrvStub_CloseBoard(board);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SaveBoard)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
