// tv-wirelength: the total wire length that the automatic placement leaves
// on a board, from the board's own placement and from a start with every
// movable part parked beside the board, to compare placement rules.
//   tv-wirelength demo.board | COMPONENTS ...
// A number stands for the generated board of that many components. Each
// run places large, small and decoupling parts with "Best placement"; the
// line gives the length at the start and after the run, and the parts the
// run left unplaced.
#include "addin/engine/AutoPlace.h"
#include "addin/engine/Connectivity.h"
#include "addin/engine/Parking.h"
#include "addin/engine/PlaceOptions.h"
#include "addin/engine/ReferenceTree.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "bench/BoardModel.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace tarnvell;

bool Load(const std::string& board, std::string& error) {
    char* end = nullptr;
    const long n = std::strtol(board.c_str(), &end, 10);
    if (!board.empty() && *end == 0) return bench::LoadGeneratedModel(static_cast<int>(n), error);
    return bench::LoadBoardFileModel(board, error);
}

int Unplaced() {
    int n = 0;
    for (const TCompRec* c : Items<TCompRec>(CompList)) n += c->Placed ? 0 : 1;
    return n;
}

bool Measure(const std::string& board, bool beside) {
    std::string error;
    if (!Load(board, error)) {
        std::fprintf(stderr, "tv-wirelength: %s: %s\n", board.c_str(), error.c_str());
        return false;
    }
    if (beside) UnplaceAll();
    ResetAllNetTrees();
    RecomputeAllNets();
    const double start = TotalRatsLength;
    ComputeConnectivity(nullptr);
    BuildReferenceTree("", nullptr);
    AutoPlaceOptions = TAutoPlaceOptions{};
    AutoPlaceOptions.PlaceSmall = true;
    AutoPlaceOptions.PlaceDecoupling = true;
    RunAutomaticPlacement(nullptr, nullptr, nullptr);
    std::printf("%s\t%s\t%.0f\t%.0f\t%d\n", board.c_str(), beside ? "beside" : "placed", start, TotalRatsLength,
                Unplaced());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tv-wirelength BOARD|COMPONENTS ...\n");
        return 2;
    }
    std::printf("board\tstart\tlength at start\tlength placed\tunplaced\n");
    bool ok = true;
    for (int i = 1; i < argc; ++i)
        for (bool beside : {false, true}) ok = Measure(argv[i], beside) && ok;
    return ok ? 0 : 1;
}
