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
#include "addin/model/FreeSiteCache.h"
#include "addin/model/Legality.h"
#include "addin/engine/RuleCheck.h"
#include "addin/model/Geometry.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "bench/BoardModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace {

using namespace tarnvell;

// Every fast form on or off. The free-site cache takes the reports of
// changes, checked against a comparison of every component on every call.
void SetFastForms(bool on) {
    SetCompIndexEnabled(on);
    SetFreeSiteCacheEnabled(on);
    SetFreeSiteChangeReports(on);
    SetFreeSiteReportsChecked(on);
    SetIncrementalCornerCosts(on);
    SetKeptCornerCostTables(on);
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
    ResetFreeSiteCacheStats();
    const bool completed = RunAutomaticPlacement(nullptr, nullptr, nullptr);
    EXPECT_EQ(FreeSiteCacheStats().Unreported, 0u) << "a component changed without a report";
    SetFastForms(true);
    SetFreeSiteReportsChecked(false);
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
        SetFreeSiteReportsChecked(false);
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

// The demo board as the host opens it, with large and small parts ticked:
// every part ends on the board, inside its outline, and the rule check
// finds only what the phases leave, with the checks that are off until the
// rules turn them on turned on.
TEST(AutoPlaceDemo, EveryPartEndsInsideTheOutline) {
    EngineHooks = TEngineHooks{};
    const char* source = std::getenv("TV_SOURCE_DIR");
    ASSERT_TRUE(source);
    std::string error;
    ASSERT_TRUE(bench::LoadBoardFileModel(std::string(source) + "/examples/demo.board", error)) << error;
    ComputeConnectivity(nullptr);
    BuildReferenceTree("", nullptr);
    AutoPlaceOptions = TAutoPlaceOptions{};
    AutoPlaceOptions.PlaceSmall = true;
    EXPECT_TRUE(RunAutomaticPlacement(nullptr, nullptr, nullptr));
    AutoPlaceOptions = TAutoPlaceOptions{};
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        EXPECT_EQ(c->Placed, 1) << c->Designator;
        EXPECT_TRUE(RectInside(c->Rect, BoardRect)) << c->Designator;
    }
    CheckAllDRC(nullptr);
    EXPECT_EQ(DRCErrorList->Count(), 0) << "the checks are off until the rules turn them on";
    DrcCheckClearance = DrcCheckSideRot = DrcCheckGrid = 1;
    CheckAllDRC(nullptr);
    DrcCheckClearance = DrcCheckSideRot = DrcCheckGrid = 0;
    std::map<std::string, int> kinds;
    for (TDRCError* e : Items<TDRCError>(DRCErrorList)) ++kinds[DRCErrorKindName(e->Kind)];
    std::ostringstream seen;
    for (const auto& [kind, count] : kinds) seen << kind << " " << count << "; ";
    // No collision and no clearance error: two capacitors stand within a
    // grid step of the outline, and nothing snaps the parts to the grid.
    EXPECT_EQ(seen.str(), "Keepout 2; Off grid 31; ");
}

}  // namespace
