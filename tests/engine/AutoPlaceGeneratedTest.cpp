// The automatic placement on generated boards read through the import: the
// fast forms of the queries and searches it runs on give the placement of
// the straightforward forms, component for component.
#include "addin/engine/AutoPlace.h"
#include "addin/engine/BoardOutline.h"
#include "addin/engine/Connectivity.h"
#include "addin/engine/Decoupling.h"
#include "addin/engine/EngineHooks.h"
#include "addin/engine/FreeSpace.h"
#include "addin/engine/LivePlacement.h"
#include "addin/engine/PlaceOptions.h"
#include "addin/engine/ReferenceTree.h"
#include "addin/engine/MemoryClusters.h"
#include "addin/engine/Parking.h"
#include "addin/engine/WindowMoves.h"
#include "addin/model/CompIndex.h"
#include "addin/model/FreeSiteCache.h"
#include "addin/model/Legality.h"
#include "addin/engine/RuleCheck.h"
#include "addin/model/Geometry.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Placement.h"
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
    bool beside = false;  // every part parked beside the board first
};

// The board placed as the window places it, as text: every component's
// placement, the queue, the wire length and the components left in conflict.
std::string Placement(const Case& c, bool fast) {
    std::string error;
    EXPECT_TRUE(bench::LoadGeneratedModel(c.components, error)) << error;
    SetFastForms(fast);
    if (c.beside) UnplaceAll();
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
                                           Case{150, Options(1, 0)}, Case{150, Options(1, 0), true}));

// The improvement walk of "Best placement", part by part, from the start a
// board gives: a part that stands legally where it is, turned and sided as
// the search turns it, never moves to a place where its own wire length is
// greater; one standing illegally is searched for as before.
void ExpectNoSeededMoveRaisesItsCost(const std::string& what) {
    ComputeConnectivity(nullptr);
    ChangeNetTrees([] { ResetAllNetTrees(); });
    int32_t step = 0;
    for (const TCompRec* c : Items<TCompRec>(CompList)) step = std::max(step, GetCompClearance(c));
    if (step == 0) step = TrackPitch + 1;
    const int32_t margin = SearchPlacementMargin(step);
    const TBoardOutline outline = TBoardOutline::FromKeepOuts();
    TFreeSpaceSearch search;
    int seeded = 0, moved = 0;
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        if (!c->Footprint || c->Footprint->SizeClass != 1 || c->Fixed || !c->Placed || PlacementClusterOf(c)) continue;
        const bool legal = c->Rotation == GetCompDirectionAngle(c) && (c->Bottom != 0) == PrefersBottom(c) &&
                           IsPlacementLegal(c, nullptr) && outline.Holds(c->Rect);
        const int64_t before = CompWireLength(c);
        const int32_t x = c->X, y = c->Y;
        c->Placed = 0;
        search.WasPlaced = true;
        search.PassSucceeded = true;
        search.Comp = c;
        PlaceInFreeSpace(search, margin, false, *CompList);
        EXPECT_EQ(c->Placed, 1) << what << " " << c->Designator;
        if (!legal) continue;
        EXPECT_TRUE(search.PassSucceeded) << what << " " << c->Designator << ": staying is no failure";
        ++seeded;
        moved += c->X != x || c->Y != y;
        EXPECT_LE(CompWireLength(c), before) << what << " " << c->Designator;
        if (c->X != x || c->Y != y) {
            EXPECT_LT(CompWireLength(c), before) << what << " " << c->Designator;
        }
    }
    EXPECT_GT(seeded, 0) << what;
    EXPECT_LT(moved, seeded) << what << ": a designer's place is often the cheapest";
}

TEST(AutoPlaceSeeded, NoSeededMoveRaisesAPartsOwnCost) {
    EngineHooks = TEngineHooks{};
    for (int components : {100, 300}) {
        std::string error;
        ASSERT_TRUE(bench::LoadGeneratedModel(components, error)) << error;
        ExpectNoSeededMoveRaisesItsCost("generated " + std::to_string(components));
    }
    // A designer's start: the demo board as the host opens it.
    const char* source = std::getenv("TV_SOURCE_DIR");
    ASSERT_TRUE(source);
    std::string error;
    ASSERT_TRUE(bench::LoadBoardFileModel(std::string(source) + "/examples/demo.board", error)) << error;
    ExpectNoSeededMoveRaisesItsCost("demo");
}

// Placed again and again with "Best placement" until a run moves nothing,
// a board stands at a local optimum: a further run leaves every part where
// it is, and the fast and straightforward forms agree on it.
TEST(AutoPlaceSeeded, APlacementAtALocalOptimumIsLeftUnchanged) {
    EngineHooks = TEngineHooks{};
    std::string error;
    ASSERT_TRUE(bench::LoadGeneratedModel(120, error)) << error;
    ComputeConnectivity(nullptr);
    BuildReferenceTree("", nullptr);
    AutoPlaceOptions = TAutoPlaceOptions{};
    auto placements = [] {
        std::ostringstream out;
        for (TCompRec* c : Items<TCompRec>(CompList))
            out << c->Designator << " " << c->X << " " << c->Y << " " << c->Rotation << " " << int{c->Bottom} << " "
                << int{c->Placed} << "\n";
        return out.str();
    };
    std::string before = placements();
    int runs = 0;
    for (; runs < 30; ++runs) {
        ASSERT_TRUE(RunAutomaticPlacement(nullptr, nullptr, nullptr));
        const std::string after = placements();
        if (after == before) break;
        before = after;
    }
    ASSERT_LT(runs, 30) << "the walk settles: every move shortens the wires";
    for (bool fast : {true, false}) {
        SetFastForms(fast);
        EXPECT_TRUE(RunAutomaticPlacement(nullptr, nullptr, nullptr));
        EXPECT_EQ(placements(), before) << (fast ? "fast" : "straightforward");
    }
    SetFastForms(true);
    AutoPlaceOptions = TAutoPlaceOptions{};
}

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
    // No collision and no clearance error: one capacitor stands within a
    // grid step of the outline, and nothing snaps the parts to the grid.
    EXPECT_EQ(seen.str(), "Keepout 1; Off grid 27; ");
}

}  // namespace
