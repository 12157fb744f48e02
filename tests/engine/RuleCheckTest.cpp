// The component rule check: each kind of error on a small layout, the
// merge of a pair's errors, the re-check of queued components, the stop
// at 100 errors, and the check through the spatial index against a walk of
// every pair on generated boards.
#include "EngineBoards.h"

#include "addin/board/Gauge.h"
#include "addin/board/PcbInterface.h"
#include "addin/engine/RuleCheck.h"
#include "addin/model/CompIndex.h"
#include "addin/model/Legality.h"
#include "addin/model/Placement.h"
#include "tests/support/BoxRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace engine_test;

namespace {

std::string Show(const TRectangle& r) {
    return "(" + std::to_string(r.x1) + ", " + std::to_string(r.y1) + ", " + std::to_string(r.x2) + ", " +
           std::to_string(r.y2) + ")";
}

// One error as a line: names, kind, layer, rectangle, depth, clearance.
std::string Describe(const TDRCError* e) {
    // An error of a single part (rotation, side, grid, keep-out) has a null CompB and prints one
    // name only. CompA is the part that was being checked when the error arose, so "A-B" and "B-A"
    // are different lines, and the tests tell by them which part was checked first.
    return e->CompA->Designator + (e->CompB ? "-" + e->CompB->Designator : std::string()) + " " +
           DRCErrorKindName(e->Kind) + " layer " + std::to_string(e->Layer) + " " + Show(e->Rect) + " depth " +
           std::to_string(e->Depth) + " clearance " + std::to_string(e->Clearance);
}

// The lines keep the order of DRCErrorList, so each comparison with them also tests the order in
// which errors were added. They are copies of text and stay usable after ClearDRCErrors, which
// lets one run be compared with a later one.
std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const TDRCError* e : Items<TDRCError>(DRCErrorList)) out.push_back(Describe(e));
    return out;
}

// Fixture with one small part and only the clearance check switched on; a test turns on the other
// checks it needs. A part placed unrotated on top at (x, y) covers x - 50 to x + 250 and y - 50 to
// y + 50, from which the expected rectangles below can be worked out.
class RuleCheck : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BoardRect = TRectangle{0, 0, 10000, 10000};
        DrcCheckClearance = 1;
        DrcCheckSideRot = 0;
        DrcCheckGrid = 0;
        // With a step of 10, coordinates such as 1000 are on the grid and 1015 is off it, and the
        // markers of single-part errors reach 10 beyond the part.
        GridStep = 10;
        // 300 x 100, three pads: a small part.
        row = RowFootprint("ROW3", 3);
        // The direction rule is relative to the natural orientation, so the rotation cases need it
        // set on the footprint.
        SetNaturalOrientation(row);
    }
    // The switches, the grid step and the index setting are globals that would carry over into
    // later tests. The errors point at components, so they are cleared before the base class takes
    // its turn.
    void TearDown() override {
        ClearDRCErrors();
        DrcCheckClearance = DrcCheckSideRot = DrcCheckGrid = 0;
        GridStep = 10000;
        SetCompIndexEnabled(true);
        EngineTest::TearDown();
    }
    TObstacleRec* KeepOut(const TRectangle& r) {
        auto* o = NewRecord<TObstacleRec>();
        o->Rect = r;
        KeepOutList->Add(o);
        return o;
    }
    TFootprintRec* row = nullptr;
};

// Kinds 4 to 9 have a name; 3 and 10, just outside the range, must give an empty string. The index
// is the kind less 3, so kind 4 reads names[1], "Collision".
TEST(RuleCheckNames, ThePanelNamesEachKind) {
    const std::vector<std::string> names = {"", "Collision", "Clearance", "Rotation", "Layer", "Off grid", "Keepout", ""};
    for (int32_t kind = 3; kind <= 10; ++kind) EXPECT_EQ(DRCErrorKindName(kind), names[static_cast<size_t>(kind - 3)]);
}

TEST_F(RuleCheck, EachKindOnItsOwnLayout) {
    // The layouts run only when called and read the fixture's row at that moment, so they use the
    // footprint the loop makes afresh for each case.
    struct Case {
        const char* what;
        std::function<void()> layout;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"two overlapping parts collide, once",
         [&] {
             // A covers x 950 to 1250 and B 1150 to 1450, which leaves 1150 to 1250 in common.
             // Both parts are checked and both find the overlap, yet the pair has one line.
             MakeComp("A", row, 1000, 1000);
             MakeComp("B", row, 1200, 1000);
         },
         {"A-B Collision layer 1 (1150, 950, 1250, 1050) depth 0 clearance 0"}},
        {"closer than the clearance: the depth is the clearance less the narrow side of A's marker, B's merged",
         [&] {
             // A ends at 1250 and B starts at 1310. A grown by 100 reaches 1350, so its marker is
             // 1310 to 1350, 40 wide, and the depth is 100 - 40 = 60. B grown reaches back to
             // 1210, and joining 1210 to 1250 to the marker gives 1210 to 1350.
             SmallCompClearance = 100;
             MakeComp("A", row, 1000, 1000);
             MakeComp("B", row, 1360, 1000);  // a gap of 60
         },
         {"A-B Clearance layer 1 (1210, 950, 1350, 1050) depth 60 clearance 100"}},
        {"a gap of exactly the clearance is no error",
         [&] {
             // B starts at 1350, exactly 100 beyond A's end at 1250.
             SmallCompClearance = 100;
             MakeComp("A", row, 1000, 1000);
             MakeComp("B", row, 1400, 1000);
         },
         {}},
        {"a bottom part (mirrored) has its error on the bottom layer",
         [&] {
             // Mirrored, a part at x covers x - 250 to x + 50, here 750 to 1050 for both; in y
             // they share 1000 to 1050.
             MakeComp("A", row, 1000, 1000, 0, true);
             MakeComp("B", row, 1000, 1050, 0, true);
         },
         {"A-B Collision layer 16 (750, 1000, 1050, 1050) depth 0 clearance 0"}},
        {"surface-mount parts on opposite sides do not meet",
         [&] {
             // In the plane the two rectangles do share an area, x 950 to 1050 and y 1000 to 1050,
             // so only the opposite sides keep this pair from colliding.
             TFootprintRec* smd = RowFootprint("SMD3", 3, true);
             MakeComp("A", smd, 1000, 1000, 0, true);
             MakeComp("B", smd, 1000, 1050);
         },
         {}},
        {"a part on a keep-out: the part against the keep-out grown by the grid",
         [&] {
             // The marker starts at 1190 and not 1200 because the keep-out is grown by the grid
             // step of 10 before it is cut with the part, which ends at 1250.
             KeepOut(TRectangle{1200, 0, 1300, 5000});
             MakeComp("A", row, 1000, 1000);
         },
         {"A Keepout layer 1 (1190, 950, 1250, 1050) depth 0 clearance 0"}},
        {"turned against its direction rule",
         [&] {
             DrcCheckSideRot = 1;
             PrefDirection = 1;  // the natural orientation of a wide part is 90: it asks for 270
             MakeComp("A", row, 1000, 1000);
             MakeComp("B", row, 3000, 1000, 270);
         },
         {"A Rotation layer 1 (940, 940, 1260, 1060) depth 0 clearance 0"}},
        {"no direction preference gives no rotation error",
         [&] {
             // The loop has set PrefDirection to 0, so even a part turned by 90 has nothing to be
             // measured against.
             DrcCheckSideRot = 1;
             MakeComp("A", row, 1000, 1000, 90);
         },
         {}},
        {"on the side its layer rule does not prefer",
         [&] {
             // A preference of 2 asks for the bottom: A on top is reported, B on the bottom is
             // not.
             DrcCheckSideRot = 1;
             PrefLayer = 2;
             MakeComp("A", row, 1000, 1000);
             MakeComp("B", row, 3000, 1000, 0, true);
         },
         {"A Layer layer 1 (940, 940, 1260, 1060) depth 0 clearance 0"}},
        {"off the grid in x, whatever y; y is not tested",
         [&] {
             // 1015 leaves 5 on a grid of 10. B's x of 3020 is on the grid, and its y of 1015 goes
             // unreported.
             DrcCheckGrid = 1;
             MakeComp("A", row, 1015, 1000);
             MakeComp("B", row, 3020, 1015);
         },
         {"A Off grid layer 1 (955, 940, 1275, 1060) depth 0 clearance 0"}},
        {"rotation, side and grid of one part, in that order",
         [&] {
             DrcCheckSideRot = DrcCheckGrid = 1;
             PrefDirection = 1;
             PrefLayer = 2;
             MakeComp("A", row, 1015, 1000);
         },
         {"A Rotation layer 1 (955, 940, 1275, 1060) depth 0 clearance 0",
          "A Layer layer 1 (955, 940, 1275, 1060) depth 0 clearance 0",
          "A Off grid layer 1 (955, 940, 1275, 1060) depth 0 clearance 0"}},
        {"a fixed part on a keep-out, turned, on the wrong side and off the grid gives nothing",
         [&] {
             // Left unfixed, this part would break all four rules: its rectangle covers the
             // keep-out, it is unrotated, on top, and at x 1015.
             DrcCheckSideRot = DrcCheckGrid = 1;
             PrefDirection = 1;
             PrefLayer = 2;
             KeepOut(TRectangle{1000, 1000, 1100, 1100});
             MakeComp("A", row, 1015, 1000)->Fixed = 1;
         },
         {}},
        {"a fixed part that overlaps another collides",
         [&] {
             // Being fixed spares a part the checks of its own placement, not those against other
             // parts, even when both are fixed.
             MakeComp("A", row, 1000, 1000)->Fixed = 1;
             MakeComp("B", row, 1200, 1000)->Fixed = 1;
         },
         {"A-B Collision layer 1 (1150, 950, 1250, 1050) depth 0 clearance 0"}},
        {"a parked part is neither checked nor the other side of a pair",
         [&] {
             // The positions are those of the first case, so only the cleared Placed flag prevents
             // the collision.
             MakeComp("A", row, 1000, 1000);
             MakeComp("P", row, 1200, 1000)->Placed = 0;
         },
         {}},
        {"the switches leave out what they do not ask for",
         [&] {
             // The clearance switch governs collisions and keep-outs as well: A lies on both the
             // keep-out and B, and neither is reported.
             DrcCheckClearance = 0;
             KeepOut(TRectangle{1000, 1000, 1100, 1100});
             MakeComp("A", row, 1000, 1000);
             MakeComp("B", row, 1200, 1000);
         },
         {}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty board, so the footprint has to be made again. The
        // settings below return to one baseline because the layouts change them and would
        // otherwise affect the cases after them.
        model_test::FreshModel();
        row = RowFootprint("ROW3", 3);
        SetNaturalOrientation(row);
        SmallCompClearance = 0;
        PrefDirection = PrefLayer = 0;
        DrcCheckClearance = 1;
        DrcCheckSideRot = DrcCheckGrid = 0;
        BoardRect = TRectangle{0, 0, 10000, 10000};
        c.layout();
        EXPECT_TRUE(CheckAllDRC(nullptr));
        EXPECT_EQ(Errors(), c.errors) << c.what;
        // The rule check reports through DRCErrorList alone; ConflictList, which uses some of the
        // same kinds, must stay untouched.
        EXPECT_EQ(ConflictList->Count(), 0) << c.what;
    }
}

TEST_F(RuleCheck, AClearanceMarkerGrowsByThePairsClearance) {
    // A's own clearance is 50, B's 200; they are 100 apart. Grown by A's
    // own, the rectangles would stay apart and the depth go negative.
    SmallCompClearance = 50;
    TFootprintRec* wide = RowFootprint("WIDE3", 3);
    wide->RuleClear = 200;
    TCompRec* a = MakeComp("A", row, 1000, 1000);
    MakeComp("B", wide, 1400, 1000);
    // Only A is checked, so B's view is not merged in. The pair takes the larger clearance, 200: A
    // grown reaches 1450, B starts at 1350, the marker is 100 wide and the depth is 200 - 100 =
    // 100.
    CheckComponentDRC(a);
    EXPECT_EQ(Errors(), std::vector<std::string>{"A-B Clearance layer 1 (1350, 950, 1450, 1050) depth 100 clearance 200"});
}

TEST_F(RuleCheck, APairsSecondErrorExtendsTheFirst) {
    // A grown by the clearance meets B less than B grown meets A: the one
    // error of the pair holds both.
    SmallCompClearance = 100;
    // B is narrow and tall, covering x 1270 to 1370 and y 700 to 1300, so the two views of the
    // pair differ in height: A grown by 100 is cut to y 850 to 1150, while B grown is cut to A's
    // own 950 to 1050.
    TFootprintRec* tall = MakeFootprint("TALL", TRectangle{-50, -300, 50, 300}, {{0, -200}, {0, 0}, {0, 200}});
    TCompRec* a = MakeComp("A", row, 1000, 1000);
    TCompRec* b = MakeComp("B", tall, 1320, 1000);
    CheckComponentDRC(a);
    EXPECT_EQ(Errors(), std::vector<std::string>{"A-B Clearance layer 1 (1270, 850, 1350, 1150) depth 20 clearance 100"});
    // The second view widens the rectangle from 1270 back to 1170 but adds no line. The error
    // keeps A as its first name.
    CheckComponentDRC(b);
    EXPECT_EQ(Errors(), std::vector<std::string>{"A-B Clearance layer 1 (1170, 850, 1350, 1150) depth 20 clearance 100"})
        << "B's own (1170, 950, 1250, 1050) merged";
    CheckComponentDRC(a);
    EXPECT_EQ(DRCErrorList->Count(), 1) << "checked again, still one";
    TDRCError* found = nullptr;
    // The error was made while A was checked and must also be found through B, its second
    // component.
    ASSERT_TRUE(FindDRCError(b, found));
    EXPECT_EQ(found, DRCErrorList->At<TDRCError>(0));
}

TEST_F(RuleCheck, AnErrorListedOtherwiseIsMergedInto) {
    TCompRec* a = MakeComp("A", row, 1000, 1000);
    TCompRec* b = MakeComp("B", row, 1200, 1000);
    TCompRec* c = MakeComp("C", row, 1000, 1050);
    CheckComponentDRC(c);
    ASSERT_EQ(DRCErrorList->Count(), 2);  // C-A, C-B
    // A pair's error put into the list by other code than the check.
    auto* listed = NewRecord<TDRCError>();
    *listed = TDRCError{TRectangle{0, 0, 1, 1}, 1, ConflictOverlap, 0, 0, b, a};
    DRCErrorList->Add(listed);
    CheckComponentDRC(a);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"C-A Collision layer 1 (950, 1000, 1250, 1050) depth 0 clearance 0",
                                                  "C-B Collision layer 1 (1150, 1000, 1250, 1050) depth 0 clearance 0",
                                                  "B-A Collision layer 1 (0, 0, 1250, 1050) depth 0 clearance 0"}));
}

TEST_F(RuleCheck, AGridBelowOneCountsAsOne) {
    DrcCheckGrid = 1;
    DrcCheckSideRot = 1;
    PrefLayer = 2;
    // A step of 0 would divide by zero in the grid test if used as it is. Taken as 1, it also sets
    // the growth of the markers: the keep-out, a single point at (1100, 1000), becomes 1099 to
    // 1101 by 999 to 1001.
    for (int32_t step : {0, -5}) {
        GridStep = step;
        ClearDRCErrors();
        KeepOut(TRectangle{1100, 1000, 1100, 1000});
        // The part made in the first turn is used again in the second, while the keep-out is
        // removed at the end of each turn, so both turns expect the same two lines.
        TCompRec* a = CompList->Count() ? CompList->At<TCompRec>(0) : MakeComp("A", row, 1015, 1000);
        CheckComponentDRC(a);
        EXPECT_EQ(Errors(), (std::vector<std::string>{"A Keepout layer 1 (1099, 999, 1101, 1001) depth 0 clearance 0",
                                                      "A Layer layer 1 (964, 949, 1266, 1051) depth 0 clearance 0"}))
            << "grid step " << step << ": every x is on a grid of 1";
        KeepOutList->Clear();
    }
}

TEST_F(RuleCheck, TheCheckStopsAfterThePartThatPassesAHundredAndWarnsOnce) {
    testing_support::BoxRecorder boxes;
    DrcCheckGrid = 1;
    DrcCheckSideRot = 1;
    PrefLayer = 2;  // two errors a part
    // Twenty parts to a row, 400 apart and 300 wide, so none overlap. Every x ends in 5 and is off
    // the grid of 10, which together with the wrong side gives exactly two errors for each part.
    for (int i = 0; i < 60; ++i) MakeComp("P" + std::to_string(i), row, 15 + 400 * (i % 20), 1000 + 400 * (i / 20));
    // Stopping early still counts as a completed check: the result is true. Fifty parts give 100
    // errors, which is not yet more than 100, so one further part is checked in full.
    EXPECT_TRUE(CheckAllDRC(nullptr));
    EXPECT_EQ(DRCErrorList->Count(), 102) << "the 51st part takes the count to 102";
    EXPECT_EQ(DRCErrorList->Last() ? static_cast<TDRCError*>(DRCErrorList->Last())->CompA->Designator : "", "P50");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Qon/Client Warning");
    EXPECT_EQ(boxes.boxes[0].text, "More than 100 DRC errors");
}

// The host's progress indicator, as the check drives it.
std::vector<std::string>& GaugeLog() {
    // The log functions are plain functions called through the host's table and receive no
    // context, so the log they share has to be static.
    static std::vector<std::string> log;
    return log;
}
void LogInit(const sdk::TPcbString255* caption, int32_t total) {
    GaugeLog().push_back("init " + sdk::GetPcbString(*caption) + " " + std::to_string(total));
}
void LogStep(int32_t n) { GaugeLog().push_back("step " + std::to_string(n)); }
void LogFinish() { GaugeLog().push_back("finish"); }

TEST_F(RuleCheck, TheGaugeCountsThePartsAndTheCheckEmptiesTheListsFirst) {
    // The table of host functions is shared by the whole process. The entries are saved here and
    // put back before the expectations, so no later test calls the loggers.
    void* saved[3] = {PcbApiSlots[sdk::PcbApiFn_PcbApi_Percent_Init],
                      PcbApiSlots[sdk::PcbApiFn_PcbApi_Percent_UpdateByNumber],
                      PcbApiSlots[sdk::PcbApiFn_PcbApi_Percent_Finish]};
    PcbApiSlots[sdk::PcbApiFn_PcbApi_Percent_Init] = reinterpret_cast<void*>(&LogInit);
    PcbApiSlots[sdk::PcbApiFn_PcbApi_Percent_UpdateByNumber] = reinterpret_cast<void*>(&LogStep);
    PcbApiSlots[sdk::PcbApiFn_PcbApi_Percent_Finish] = reinterpret_cast<void*>(&LogFinish);
    GaugeLog().clear();
    TCompRec* a = MakeComp("A", row, 1000, 1000);
    MakeComp("B", row, 1200, 1000);
    MakeComp("C", row, 5000, 1000);
    // A full check covers every part anyway, so it must empty the recheck queue instead of leaving
    // A to be checked again later.
    QueueDRCRecheck(a);
    THostGauge gauge;
    CheckAllDRC(&gauge);
    CheckAllDRC(&gauge);
    PcbApiSlots[sdk::PcbApiFn_PcbApi_Percent_Init] = saved[0];
    PcbApiSlots[sdk::PcbApiFn_PcbApi_Percent_UpdateByNumber] = saved[1];
    PcbApiSlots[sdk::PcbApiFn_PcbApi_Percent_Finish] = saved[2];
    // The steps are increments, not positions: three parts move the gauge to 0, 33 and 66 of 100,
    // logged as 0, 33 and 33. The second run has to log the same again, so the gauge may carry
    // nothing over from the first.
    const std::vector<std::string> once = {"init Check DRC 100", "step 0", "step 33", "step 33", "finish"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(GaugeLog(), twice);
    EXPECT_EQ(Errors(), std::vector<std::string>{"A-B Collision layer 1 (1150, 950, 1250, 1050) depth 0 clearance 0"});
    EXPECT_EQ(DRCRecheckList->Count(), 0);
}

TEST_F(RuleCheck, ARecheckTakesBackTheErrorsOfTheQueuedPartsAndChecksEachOnce) {
    DrcCheckGrid = 1;
    TCompRec* a = MakeComp("A", row, 1015, 1000);
    TCompRec* b = MakeComp("B", row, 1200, 1000);
    TCompRec* c = MakeComp("C", row, 5015, 1000);
    CheckAllDRC(nullptr);
    ASSERT_EQ(Errors(), (std::vector<std::string>{"A-B Collision layer 1 (1150, 950, 1265, 1050) depth 0 clearance 0",
                                                  "A Off grid layer 1 (955, 940, 1275, 1060) depth 0 clearance 0",
                                                  "C Off grid layer 1 (4955, 940, 5275, 1060) depth 0 clearance 0"}));
    // Static, so that the hook's lambda can reach it without a capture; it therefore outlives the
    // test body and is cleared before use.
    static std::vector<std::string> erased;
    erased.clear();
    EngineHooks.EraseDrcMarker = [](const TDRCError* e, vcl::TCanvas*) { erased.push_back(Describe(e)); };

    // A moves clear of B and onto the grid; it is queued twice, as a drop
    // and an undo can queue it.
    PlaceComponent(a, 2000, 1000, 0, false);
    QueueDRCRecheck(a);
    QueueDRCRecheck(b);
    // Queuing null must have no effect on the recheck that follows.
    QueueDRCRecheck(nullptr);
    // A is passed directly and is also in the queue, and the error it shares with B belongs to two
    // queued parts. Still each old error is erased once, and C's error, whose part is not
    // involved, is left alone.
    RecheckDRC(a, nullptr);
    EXPECT_EQ(erased, (std::vector<std::string>{"A-B Collision layer 1 (1150, 950, 1265, 1050) depth 0 clearance 0",
                                                "A Off grid layer 1 (955, 940, 1275, 1060) depth 0 clearance 0"}));
    EXPECT_EQ(Errors(), std::vector<std::string>{"C Off grid layer 1 (4955, 940, 5275, 1060) depth 0 clearance 0"});
    EXPECT_EQ(DRCRecheckList->Count(), 0);

    // Back off the grid and onto B: each new error once, in queue order.
    PlaceComponent(a, 1215, 1000, 0, false);
    // B comes first in the queue, so the new collision is named B-A. When A's turn comes, it finds
    // the pair listed and adds only its grid error; B's second entry adds nothing. The new errors
    // go behind C's, which stayed in the list.
    QueueDRCRecheck(b);
    QueueDRCRecheck(a);
    QueueDRCRecheck(b);
    RecheckDRC(a, nullptr);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"C Off grid layer 1 (4955, 940, 5275, 1060) depth 0 clearance 0",
                                                  "B-A Collision layer 1 (1165, 950, 1450, 1050) depth 0 clearance 0",
                                                  "A Off grid layer 1 (1155, 940, 1475, 1060) depth 0 clearance 0"}));

    // Nothing queued: nothing changes.
    erased.clear();
    RecheckDRC(nullptr, nullptr);
    EXPECT_TRUE(erased.empty());
    EXPECT_EQ(DRCErrorList->Count(), 3);

    // This removes the errors in which A is either component, so B-A goes too, although A is its
    // second name.
    DropDRCErrorsOf(a);
    EXPECT_EQ(Errors(), std::vector<std::string>{"C Off grid layer 1 (4955, 940, 5275, 1060) depth 0 clearance 0"});
    EXPECT_TRUE(erased.empty()) << "dropping draws nothing";
    TDRCError* found = nullptr;
    EXPECT_FALSE(FindDRCError(a, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(FindDRCError(c, found));
    // C is queued only to show that ClearDRCErrors empties the recheck queue along with the
    // errors.
    QueueDRCRecheck(c);
    ClearDRCErrors();
    EXPECT_EQ(DRCErrorList->Count(), 0);
    EXPECT_EQ(DRCRecheckList->Count(), 0);
}

// The hooks as the library starts with them, before any test resets them.
const TEngineHooks StartingHooks = EngineHooks;

TEST_F(RuleCheck, TheEnginesRuleHooksAreTheCheckFromTheStart) {
    EngineHooks = StartingHooks;
    EXPECT_NE(EngineHooks.EraseDrcMarker, nullptr) << "the display's";
    DrcCheckGrid = 1;
    TCompRec* a = MakeComp("A", row, 1015, 1000);
    // Nothing is queued here, so the error found shows that the component passed in is itself
    // checked.
    RuleRecheck(a, nullptr);
    EXPECT_EQ(DRCErrorList->Count(), 1);
    RuleDropErrorsOf(a);
    EXPECT_EQ(DRCErrorList->Count(), 0);
    RuleQueueRecheck(a);
    EXPECT_EQ(DRCRecheckList->Count(), 1);
    model_test::FreshModel();
    EXPECT_EQ(DRCRecheckList->Count(), 0) << "emptied with the board";
}

// The check as the straightforward reading has it: every pair walked, the
// pair's error looked for in the list.
void ReferenceCheck(TCompRec* a) {
    if (!a->Placed) return;
    const int32_t grid = std::max(GridStep, 1);
    auto add = [&](TCompRec* b, int32_t kind, const TRectangle& rect, int32_t depth, int32_t clearance) {
        auto* e = NewRecord<TDRCError>();
        *e = TDRCError{rect, a->Bottom ? BottomLayer : 1, kind, depth, clearance, a, b};
        DRCErrorList->Add(e);
        return e;
    };
    if (DrcCheckClearance) {
        const int32_t c = GetCompClearance(a);
        for (TCompRec* b : Items<TCompRec>(CompList)) {
            if (b == a || !b->Placed) continue;
            const int32_t pair = std::max(c, GetCompClearance(b));
            // The margin is one less than the clearance, so that a gap of exactly the clearance is
            // no error.
            if (!CompsOverlap(a, b, pair - 1)) continue;
            TRectangle rect;
            int32_t kind = ConflictOverlap, depth = 0;
            if (CompsOverlap(a, b, 0)) {
                rect = RectIntersection(a->Rect, b->Rect);
            } else {
                kind = ConflictClearance;
                rect = RectIntersection(GrowRect(a->Rect, pair), b->Rect);
                // The narrow side of the marker is how far the grown rectangle reaches into B.
                // With a clearance of 100 and a gap of 60 it is 40, and the depth is 60, which is
                // the gap itself.
                depth = pair - std::min(rect.x2 - rect.x1, rect.y2 - rect.y1);
            }
            TDRCError* listed = nullptr;
            for (TDRCError* e : Items<TDRCError>(DRCErrorList))
                if (!listed && ((e->CompA == a && e->CompB == b) || (e->CompA == b && e->CompB == a))) listed = e;
            // Only the rectangle grows; kind, depth, clearance and the order of the names stay as
            // the first check of the pair set them.
            if (listed)
                ExtendRect(listed->Rect, rect);
            else
                add(b, kind, rect, depth, pair);
        }
    }
    // The order matters: a fixed part takes part in the pair checks above but is spared everything
    // below.
    if (a->Fixed) return;
    for (TObstacleRec* o : Items<TObstacleRec>(KeepOutList))
        if (DrcCheckClearance && RectsOverlap(a->Rect, o->Rect)) {
            // The overlap is tested with the keep-out as drawn, and only the marker uses the grown
            // one. The break limits a part to one keep-out error, however many it covers.
            add(nullptr, ConflictKeepOut, RectIntersection(a->Rect, GrowRect(o->Rect, grid)), 0, 0);
            break;
        }
    if (DrcCheckSideRot && a->Rotation != GetCompDirectionAngle(a))
        add(nullptr, ErrorRotation, GrowRect(a->Rect, grid), 0, 0);
    if (DrcCheckSideRot && (a->Bottom != 0) != PrefersBottom(a)) add(nullptr, ErrorLayer, GrowRect(a->Rect, grid), 0, 0);
    if (DrcCheckGrid && a->X % grid != 0) add(nullptr, ErrorOffGrid, GrowRect(a->Rect, grid), 0, 0);
}

TEST_F(RuleCheck, TheIndexedCheckFindsTheErrorsOfEveryPairWalked) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 random(seed);
        model_test::FreshModel();
        model_test::GenerateBoard(random, 150 + 60 * static_cast<int>(seed), 100000);
        DrcCheckClearance = 1;
        DrcCheckSideRot = seed % 2;
        DrcCheckGrid = seed % 3 == 0;
        PrefDirection = static_cast<int32_t>(seed % 5);
        PrefLayer = static_cast<int32_t>(seed % 3);
        // Seed 4 runs with a step of 0, to cover the lower limit of 1 on generated boards too.
        GridStep = seed == 4 ? 0 : 100;

        ClearDRCErrors();
        for (TCompRec* c : Items<TCompRec>(CompList)) ReferenceCheck(c);
        const std::vector<std::string> reference = Errors();
        // With 100 errors or fewer the early stop would never happen, and the comparison with the
        // stopped list would prove nothing.
        ASSERT_GT(reference.size(), 100u) << "seed " << seed << ": a board with errors of every pair kind";
        ClearDRCErrors();
        for (TCompRec* c : Items<TCompRec>(CompList)) {
            ReferenceCheck(c);
            // The limit is tested after a whole part, as in CheckAllDRC, so the list can end
            // somewhat above 100.
            if (DRCErrorList->Count() > 100) break;
        }
        const std::vector<std::string> stopped = Errors();

        // Both ways of finding neighbours must give the same errors in the same order.
        // CheckComponentDRC called part by part has no limit and is held against the full list,
        // CheckAllDRC against the stopped one.
        for (bool indexed : {true, false}) {
            SetCompIndexEnabled(indexed);
            ClearDRCErrors();
            for (TCompRec* c : Items<TCompRec>(CompList)) CheckComponentDRC(c);
            EXPECT_EQ(Errors(), reference) << "seed " << seed << (indexed ? " indexed" : " walked");
            CheckAllDRC(nullptr);
            EXPECT_EQ(Errors(), stopped) << "seed " << seed << (indexed ? " indexed" : " walked") << ", stopped";
        }
        SetCompIndexEnabled(true);
    }
}

}  // namespace
