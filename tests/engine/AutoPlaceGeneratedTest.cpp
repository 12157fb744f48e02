// The automatic placement on generated boards read through the import: the
// fast forms of the queries and searches it runs on give the placement of
// the straightforward forms, component for component.
#include "addin/engine/AutoPlace.h"
#include "addin/engine/Connectivity.h"
#include "addin/engine/Decoupling.h"
#include "addin/engine/EngineHooks.h"
#include "addin/engine/FreeSpace.h"
#include "addin/engine/PlaceOptions.h"
#include "addin/engine/ReferenceTree.h"
#include "addin/engine/WindowMoves.h"
#include "addin/model/CompIndex.h"
#include "addin/model/Legality.h"
#include "addin/model/ModelState.h"
#include "bench/BoardModel.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using namespace tarnvell;

// Every fast form on or off.
void SetFastForms(bool on) {
    SetCompIndexEnabled(on);
    SetIncrementalCornerCosts(on);
    SetSortedWindowPicks(on);
    SetDecapTargetIndex(on);
}

struct Case {
    int components;
    TAutoPlaceOptions options;
};

// The board placed as the window places it, as text: every component's
// placement, the queue, the wire length and the components left in conflict.
std::string Placement(const Case& c, bool fast) {
    std::string error;
    EXPECT_TRUE(bench::LoadGeneratedModel(c.components, error)) << error;
    SetFastForms(fast);
    ComputeConnectivity(nullptr);
    BuildReferenceTree("", nullptr);
    AutoPlaceOptions = c.options;
    GridStep = 1000;
    const bool completed = RunAutomaticPlacement(nullptr, nullptr, nullptr);
    SetFastForms(true);
    std::ostringstream out;
    out << completed << " " << TotalRatsLength << "\n";
    int placed = 0;
    for (TCompRec* comp : Items<TCompRec>(CompList)) {
        out << comp->Designator << " " << comp->X << " " << comp->Y << " " << comp->Rotation << " " << int{comp->Bottom}
            << " " << int{comp->Placed} << "\n";
        placed += comp->Placed;
    }
    out << "queue";
    for (TCompRec* comp : Items<TCompRec>(PlaceQueue)) out << " " << comp->Designator;
    EXPECT_GT(placed, c.components / 2);
    return out.str();
}

class AutoPlaceGenerated : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { EngineHooks = TEngineHooks{}; }
    void TearDown() override {
        AutoPlaceOptions = TAutoPlaceOptions{};
        SetFastForms(true);
        GridStep = 10000;
        EngineHooks = TEngineHooks{};
    }
};

TEST_P(AutoPlaceGenerated, TheFastFormsPlaceAsTheStraightforwardOnes) {
    const std::string fast = Placement(GetParam(), true);
    const std::string straight = Placement(GetParam(), false);
    EXPECT_EQ(fast, straight);
}

TAutoPlaceOptions Options(int algorithm, int post) {
    TAutoPlaceOptions o;
    o.PlaceSmall = true;
    o.PlaceDecoupling = true;
    o.Algorithm = algorithm;
    o.PostPlacement = post;
    o.AllowClearanceErrors = true;
    return o;
}

INSTANTIATE_TEST_SUITE_P(Boards, AutoPlaceGenerated,
                         ::testing::Values(Case{200, Options(1, 1)}, Case{250, Options(0, 2)},
                                           Case{150, Options(1, 0)}));

}  // namespace
