// The congestion analysis on boards of a few cells whose routes are worked
// out by hand, the wave search against a scan of the whole grid, the
// summary report and rows.
#include "AnalysisFixture.h"
#include "HostRecorder.h"

#include "addin/analysis/AnalysisReports.h"
#include "addin/analysis/CongestionAnalysis.h"
#include "addin/analysis/CongestionSummary.h"
#include "addin/analysis/FanoutAnalysis.h"
#include "addin/board/Gauge.h"
#include "addin/model/Clock.h"
#include "addin/model/NetTrees.h"

#include <memory>
#include <random>

using namespace analysis_test;

namespace {

// Three cells in a row: (0..570), (571..1141), (1142..1712) by (0..570).
class ThreeCells : public AnalysisTest {
protected:
    // The base class has to run first: it starts an empty model, and footprints made before that
    // would not belong to it. The pads are 20 units wide, which gives the quarter pad of 5 used in
    // the expected lengths. Three cells reach 1712, so a board 1710 wide has exactly one row of
    // three.
    void SetUp() override {
        AnalysisTest::SetUp();
        BoardRect = TRectangle{0, 0, 1710, 570};
        th = MakeFootprint("TH", TRectangle{-10, -10, 10, 10}, {{0, 0}}, false);
        smd = MakeFootprint("SMD", TRectangle{-10, -10, 10, 10}, {{0, 0}}, true);
    }
    void TearDown() override {
        // Every test passes through here, though a single one creates the form; deleting a null
        // pointer does nothing.
        delete CongForm;
        AnalysisTest::TearDown();
    }
    // A net joining one pin of each component; its tree built.
    TNetRec* Join(const std::string& name, std::initializer_list<TCompRec*> comps) {
        // ConnectionCount goes up by one for each pin, not for each join, so a net of two pins
        // adds 2. UnconnectedCount is measured the same way, with both ends of a failed join
        // counted. All pins must be added before the tree is built.
        TNetRec* net = MakeNet(name);
        for (TCompRec* c : comps) {
            AddPin(net, c->FirstPin);
            ++ConnectionCount;
        }
        BuildNetTree(net);
        return net;
    }
    // Runs the steps in the order they depend on: pad extents, then the fanout analysis, which
    // leaves the cells filled, then the congestion analysis that works on them. Tests that inspect
    // or change a cell between the last two steps call them one by one.
    void Analyse(bool spaceFirst = true) {
        if (spaceFirst) {
            Finish();
            AnalyseFanout(gauge, 30, false);
        }
        AnalyseCongestion(gauge);
    }
    TFootprintRec* th = nullptr;
    TFootprintRec* smd = nullptr;
    THostGauge gauge;
};

TEST_F(ThreeCells, TwoPinsInOneCellAreJoinedWithoutAWave) {
    // Average length 100 gives a detour of -15 percent: 200 becomes 170,
    // less two quarter pads of 5.
    TCompRec* j1 = MakeComp("J1", th, 100, 100);
    TCompRec* j2 = MakeComp("J2", th, 300, 100);
    Join("N1", {j1, j2});
    Analyse();
    // The total keeps the full 170, while the demand and the node's RouteLength use the 160 left
    // without the two quarter pads. The factor 20 equals track width plus clearance, 10 + 10.
    EXPECT_EQ(EstimatedLength, 170);
    EXPECT_EQ(EstimatedVias, 0);
    EXPECT_EQ(Cell(0, 0)->WireDemand, 20.0 * 160);
    EXPECT_EQ(NodeOf(j1->FirstPin)->RouteLength, 160);
    EXPECT_EQ(NodeOf(j2->FirstPin)->InTree, 1);
    EXPECT_EQ(UnconnectedCount, 0);
    ASSERT_NE(CongTryLast, nullptr);
    EXPECT_EQ(CongTryLast->Completion, 100);
    EXPECT_EQ(CongAnalysisDone, 1);
    EXPECT_EQ(gauge.Percent, 100);
}

TEST_F(ThreeCells, TheDetourFollowsTheAverageLengthAndALongJoinInACellTakesAVia) {
    // Lengths are horizontal plus vertical distance, and the lengthened result loses its fraction:
    // 10 less a fifth is 8, and 570 + 570 = 1140 plus 9 percent is 1242.6, expected as 1242. That
    // exceeds 1142, the two sides of a cell together, hence the via.
    struct Case {
        TIntPoint a, b;
        double length;  // lengthened
        int32_t vias;
    } cases[] = {
        {{100, 100}, {110, 100}, 8, 0},     // average 0: shortened by a fifth
        {{100, 100}, {300, 100}, 170, 0},   // average 10: -15 percent
        {{0, 0}, {570, 570}, 1242, 1},      // average 57: +9 percent, beyond 571 + 571
    };
    for (const Case& c : cases) {
        // Each case needs a new model, or the nets of the case before would add to the totals. The
        // footprint belongs to the old model and must be made again too.
        FreshBoard();
        BoardRect = TRectangle{0, 0, 1710, 570};
        th = MakeFootprint("TH", TRectangle{-10, -10, 10, 10}, {{0, 0}}, false);
        TCompRec* j1 = MakeComp("J1", th, c.a.x, c.a.y);
        TCompRec* j2 = MakeComp("J2", th, c.b.x, c.b.y);
        Join("N1", {j1, j2});
        Analyse();
        EXPECT_EQ(EstimatedLength, c.length) << c.b.x;
        EXPECT_EQ(EstimatedVias, c.vias) << c.b.x;
    }
}

TEST_F(ThreeCells, SmdPadsInOneCellAreComparedByTheirStacksFirstLayers) {
    // The bottom-side pad's stack still starts on layer 1 as it stands, so
    // the pair needs no via.
    TCompRec* u1 = MakeComp("U1", smd, 100, 100);
    TCompRec* u2 = MakeComp("U2", smd, 300, 100, 0, true);
    Join("N1", {u1, u2});
    Analyse();
    EXPECT_EQ(EstimatedVias, 0);
    EXPECT_EQ(u1->FirstPin->HasVia, 0);
    EXPECT_EQ(Cell(0, 0)->WireDemand, 20.0 * 160);
}

TEST_F(ThreeCells, EachPassNamesEveryNetInTheStatusBar) {
    // Has to exist before the analysis starts, as it collects the status texts while it lives.
    testing_support::HostRecorder host;
    TCompRec* j1 = MakeComp("J1", th, 100, 100);
    TCompRec* j2 = MakeComp("J2", th, 1300, 100);
    TCompRec* j3 = MakeComp("J3", th, 200, 200);
    Join("FAR", {j1, j2});
    MakeNet("EMPTY");
    Join("ONE", {j3});
    Analyse();
    // Three passes: FAR waits in the first, is routed in the second, and
    // the third finds everything done (two pins in the first cell let it
    // run).
    std::vector<std::string> pass = {"2: Analyse net : FAR", "2: Analyse net : EMPTY", "2: Analyse net : ONE"};
    std::vector<std::string> expected;
    // Nets with no pin or a single one are named as well, so three nets in three passes give nine
    // texts in net order.
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), pass.begin(), pass.end());
    EXPECT_EQ(host.statuses, expected);
}

TEST_F(ThreeCells, AFarConnectionWaitsForTheReachThenRunsThroughTheMiddleCell) {
    // Average 600: detour 10 percent. Reach 571 in the first pass, too short
    // for 1200; 2284 in the second.
    TCompRec* j1 = MakeComp("J1", th, 100, 100);
    TCompRec* j2 = MakeComp("J2", th, 1300, 100);
    Join("N1", {j1, j2});
    Analyse();
    // Into the target cell: 1300 - 1142 = 158, lengthened to 173, less the
    // quarter pad. Through the middle: 1142 - 100 = 1042, lengthened to
    // 1146, with the one via that 1320 > 1142 asks for.
    EXPECT_EQ(Cell(0, 2)->WireDemand, 20.0 * 168);
    // The second term is the via: 50 by 50 on two layers, 5000 in all. It is charged to the cell
    // passed through, together with the track.
    EXPECT_EQ(Cell(0, 1)->PassDemand, 20.0 * 1146 + 50.0 * 50 * 2);
    EXPECT_EQ(Cell(0, 0)->WireDemand + Cell(0, 0)->PassDemand, 0) << "the start cell is not charged";
    // 1319 in all. The quarter pad is taken off the demand and RouteLength, where 173 becomes 168,
    // but not off this total.
    EXPECT_EQ(EstimatedLength, 173 + 1146);
    EXPECT_EQ(EstimatedVias, 1);
    EXPECT_EQ(NodeOf(j1->FirstPin)->RouteLength, 168 + 1146);
    EXPECT_EQ(Cell(0, 1)->Value, 1);
    EXPECT_EQ(UnconnectedCount, 0);
}

TEST_F(ThreeCells, ABlockedMiddleLeavesBothEndsUnconnectedButAFullTargetIsReached) {
    TCompRec* j1 = MakeComp("J1", th, 100, 100);
    TCompRec* j2 = MakeComp("J2", th, 1300, 100);
    Join("N1", {j1, j2});
    // The board has a single row, so closing the middle cell over its full height leaves no way
    // round.
    KeepOut(TRectangle{571, 0, 1141, 570});
    Analyse();
    EXPECT_EQ(Cell(0, 1)->Full, 1);
    // One failed join counts at both ends. With a ConnectionCount of 2 that is everything, hence
    // the completion of 0.
    EXPECT_EQ(UnconnectedCount, 2);
    EXPECT_EQ(Cell(0, 0)->UnroutedCount, 1);
    EXPECT_EQ(Cell(0, 2)->UnroutedCount, 1);
    EXPECT_EQ(NodeOf(j1->FirstPin)->Unrouted, 1);
    EXPECT_EQ(CongTryLast->Completion, 0);
}

TEST_F(ThreeCells, AFullTargetCellIsStillReached) {
    TCompRec* j1 = MakeComp("J1", th, 100, 100);
    TCompRec* j2 = MakeComp("J2", th, 1300, 100);
    Join("N1", {j1, j2});
    KeepOut(TRectangle{1142, 0, 1710, 570});
    Finish();
    AnalyseFanout(gauge, 30, false);
    // Without a full target the rest of the test would prove nothing, so this is checked between
    // the two analyses.
    ASSERT_EQ(Cell(0, 2)->Full, 1);
    AnalyseCongestion(gauge);
    EXPECT_EQ(NodeOf(j1->FirstPin)->Unrouted, 0);
    EXPECT_GT(Cell(0, 1)->PassDemand, 0);
    EXPECT_EQ(Cell(0, 2)->Value, 0) << "full cells end at 0";
}

TEST_F(ThreeCells, PlaneNetsTakeAViaPerSmdPadUnlessOneIsNearAndAreNeverRouted) {
    TCompRec* u1 = MakeComp("U1", smd, 100, 100);
    TCompRec* u2 = MakeComp("U2", smd, 150, 100);  // 50 from U1, under the pitch of 80
    TCompRec* j1 = MakeComp("J1", th, 1300, 100);
    TNetRec* gnd = Join("GND", {u1, u2, j1});
    // The flag may follow the building of the tree, but must be set before the analysis, which
    // reads it to give pads vias instead of routes.
    gnd->PlaneNet = 1;
    Analyse();
    // U1: own via (50 x 50 x 2) and a stub of 80 less its quarter pad; U2
    // shares it: a stub of 50.
    EXPECT_EQ(Cell(0, 0)->WireDemand, 5000 + 20.0 * (80 - 5) + 20.0 * (50 - 5));
    // The through-hole pin J1 needs no via, and U2 shares that of U1, yet U2 is marked as having
    // one below.
    EXPECT_EQ(EstimatedVias, 1);
    EXPECT_EQ(EstimatedLength, 80 + 50);
    // J1 lies in the third cell, so a routed join would have had to cross the middle one.
    EXPECT_EQ(Cell(0, 1)->PassDemand, 0);
    EXPECT_EQ(u2->FirstPin->HasVia, 1);

    // After a fanout analysis the vias are already counted.
    AnalyseFanout(gauge, 100, true);
    AnalyseCongestion(gauge);
    // Zero also shows that the totals start afresh with each run instead of adding to the via
    // found above.
    EXPECT_EQ(EstimatedVias, 0);
    EXPECT_EQ(Cell(0, 0)->WireDemand, 0);
}

TEST_F(ThreeCells, ANetWithOneNodeOrNoneAndANodeOutsideTheGridAddNothing) {
    TCompRec* j1 = MakeComp("J1", th, 100, 100);
    // At 9000 the pin is far past the last cell, which ends at 1712. Such a node is taken as done,
    // not as unrouted, so it does not lower the completion.
    TCompRec* j2 = MakeComp("J2", th, 9000, 100);
    Join("ONE", {j1});
    MakeNet("EMPTY");
    TCompRec* j3 = MakeComp("J3", th, 9500, 100);
    Join("OUT", {j2, j3});
    Analyse();
    EXPECT_EQ(NodeOf(j2->FirstPin)->InTree, 1);
    EXPECT_EQ(NodeOf(j2->FirstPin)->Unrouted, 0);
    EXPECT_EQ(EstimatedLength, 0);
    EXPECT_EQ(UnconnectedCount, 0);
    EXPECT_EQ(CongTryLast->Completion, 100);
}

TEST_F(ThreeCells, WithoutConnectionsTheRunEndsComplete) {
    Analyse();
    // With a ConnectionCount of 0 there is nothing to take a share of, and the result is still
    // 100. The run is recorded as a try like any other.
    EXPECT_EQ(CongTryLast->Completion, 100);
    EXPECT_EQ(CongTryCount, 1);
}

TEST_F(ThreeCells, AStartOnTheSecondCellThatAnotherPinTargetsFindsNoWay) {
    // Kept as it stands: when the start is the pad's second cell and
    // another pin of the net lies there, its target mark takes the start's
    // place and the search has nowhere to begin.
    TCompRec* a = MakeComp("A", th, 568, 100);  // pad 563..573, across into the middle cell
    TCompRec* b = MakeComp("B", th, 800, 100);
    Join("N1", {a, b});
    Finish();
    AnalyseFanout(gauge, 30, false);
    ASSERT_EQ(NodeOf(a->FirstPin)->SecondCell, Cell(0, 1));
    // Puts the pad's first cell one above the capacity so that the search starts from the second.
    // It has to come after the fanout analysis, which fills the cells, and before the congestion
    // analysis.
    Cell(0, 0)->Value = CongCapacity + 1;
    AnalyseCongestion(gauge);
    EXPECT_EQ(UnconnectedCount, 2);
}

TEST_F(ThreeCells, TheSummaryReportAndProblemCells) {
    // A cell is a problem when its value exceeds the capacity, so at 0 the middle cell's value of
    // 1 is enough.
    CongCapacity = 0;
    TCompRec* j1 = MakeComp("J1", th, 100, 100);
    TCompRec* j2 = MakeComp("J2", th, 1300, 100);
    Join("N1", {j1, j2});
    Finish();
    AnalyseFanout(gauge, 30, false);
    AnalyseCongestion(gauge);
    EXPECT_EQ(ProblemCellCount, 1);
    // The problem is placed at the centre of the middle cell: (571 + 1141) / 2 = 856 and 570 / 2 =
    // 285. A crowded cell does not make a join fail, so the result stays at 100 percent.
    EXPECT_EQ(Lines(folder + "/board.ans"),
              (std::vector<std::string>{"",
                                        "**********  Congestion Analysis   ************* ",
                                        "",
                                        "- Number of layers        : 2",
                                        "- Router : Manual Route (efficiency index : 0/20)",
                                        "- Default Clearance       : 10",
                                        "- Default Track Width     : 10",
                                        "- Default Via size        : 40",
                                        "",
                                        "- Problem around : 856,285 =>  density : 4",
                                        " Estimated unconnected : 0",
                                        " Estimated result      :  100%",
                                        " Estimated length      :         1319",
                                        " Estimated via number  :            1",
                                        "",
                                        " ---------- End Congestion Analysis -------------"}));
    const std::vector<std::string> detail = Lines(folder + "/board.anl");
    EXPECT_EQ(std::vector<std::string>(detail.end() - 3, detail.end()),
              (std::vector<std::string>{"", "***************  Congestion Analysis   ******************* ", ""}));
}

TEST_F(ThreeCells, NoProblemGivesTheEstimatedTime) {
    TCompRec* j1 = MakeComp("J1", th, 100, 100);
    TCompRec* j2 = MakeComp("J2", th, 300, 100);
    Join("N1", {j1, j2});
    Finish();
    AnalyseFanout(gauge, 30, false);
    // Times are counted in days, and a day has 1440 minutes. MidTime is set right before the
    // analysis because the estimate grows with the time passed since then.
    MidTime = Now() - 1.0 / 1440;  // a minute ago: an hour of routing
    AnalyseCongestion(gauge);
    const std::vector<std::string> lines = Lines(folder + "/board.ans");
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[9], " No Problem  !");
    EXPECT_EQ(lines[10], " Estimated result : 100%");
    // The last digit of the seconds is left open. One minute becomes an hour, a factor of 60, so a
    // delay of a tenth of a second already adds 6 seconds.
    EXPECT_EQ(lines[11].substr(0, 27), " Estimated time   : 01:00:0");
    EXPECT_EQ(lines[12], " Estimated length      :          170");
}

TEST_F(ThreeCells, EachRunAddsATryAndTheFirstTwelveARow) {
    // The form must exist before the runs, since each of them writes its own row.
    CreateCongestionSummary(nullptr);
    TCompRec* j1 = MakeComp("J1", th, 100, 100);
    TCompRec* j2 = MakeComp("J2", th, 1300, 100);
    Join("N1", {j1, j2});
    KeepOut(TRectangle{571, 0, 1141, 570});
    Finish();
    for (int run = 1; run <= 13; ++run) {
        AnalyseFanout(gauge, 30, false);
        AnalyseCongestion(gauge);
    }
    int tries = 0;
    // Walks the linked records themselves, so the list is checked apart from the counter.
    for (TCongTryRec* t = CongTryFirst; t; t = t->Next) ++tries;
    EXPECT_EQ(tries, 13);
    EXPECT_EQ(CongTryCount, 13);
    EXPECT_EQ(CongForm->Caption(), "Congestion Summary ( 13 done)");
    std::vector<std::string> row;
    // Row 0 is the heading, so run 12 stands in row 12, the last of the 13 rows. The blocked
    // middle cell gives the closing 2 and 0: two unconnected ends and no completion.
    for (int c = 0; c < 8; ++c) row.push_back(CongForm->CongGrid->Cells(c, 12));
    EXPECT_EQ(row, (std::vector<std::string>{"    12", "Manual Route", "       2", "   10", "   10", "   40",
                                             "    2", "       0"}));
    EXPECT_EQ(CongForm->CongGrid->Cells(0, 13), "");
    EXPECT_EQ(CongForm->CongGrid->RowCount(), 13);
}

// ---------------------------------------------------------------- the wave

// The search as a scan of the whole grid for every wave.
bool LiteralSearch(int32_t limit, int32_t& count, TNetNodeRec*& node) {
    // The start carries mark 1, so the cells of each wave are those marked with the current count.
    count = 1;
    for (;;) {
        int32_t marked = 0;
        for (TCongCell* cell : Items<TCongCell>(CongCellList)) {
            if (cell->WaveMark != count) continue;
            const int32_t r = cell->Row, c = cell->Column;
            // The order of the neighbours is part of the result: when a wave touches two targets,
            // the first one met wins and the rest of the wave stays unmarked.
            for (auto [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                TCongCell* n = FindCell(r + dr, c + dc);
                if (!n) continue;
                // The target is tested before Full and the limit, which is why a full or crowded
                // target cell can still be reached.
                if (n->WaveMark == -1) {
                    node = n->Target;
                    ++count;
                    return true;
                }
                // A mark of count + 1 is accepted so that a second search can run over the marks
                // of a failed one. A cell with another mark keeps it: one marked 5 earlier and now
                // touched by wave 2 stays at 5. Cells met twice are counted twice, which does no
                // harm as marked is tested for zero alone.
                if (!n->Full && n->Value <= limit && (n->WaveMark == 0 || n->WaveMark == count + 1)) {
                    n->WaveMark = count + 1;
                    ++marked;
                }
            }
        }
        // Goes up before the test, so a failed search returns one more than its last wave; a start
        // with no open neighbour gives 2.
        ++count;
        if (marked == 0) return false;
    }
}

TEST(WaveSearch, TakesTheCellsOfEachWaveInGridOrderAsAScanOfTheGridWould) {
    // The fixed seed makes every run draw the same 300 grids, so the round number in a failure is
    // enough to find its grid again.
    std::mt19937 random(11);
    int found = 0, missed = 0;
    for (int round = 0; round < 300; ++round) {
        model_test::FreshModel();
        const int32_t rows = 2 + random() % 12, columns = 2 + random() % 12;
        CellWidth = CellHeight = 10;
        BoardRect = TRectangle{0, 0, columns * 10 - 1, rows * 10 - 1};
        BuildAnalysisGrid(0);
        ASSERT_EQ(CellRows, rows);
        std::vector<TNetNodeRec> nodes(2);
        // The generator is passed by value, so both calls draw the same numbers from the same
        // state and build the same grid.
        auto setUp = [&](std::mt19937 g, bool literal) {
            for (TCongCell* cell : Items<TCongCell>(CongCellList)) {
                cell->Full = g() % 4 == 0;
                // Values run from 0 to 19 around the two limits: 16 is closed to the first search
                // and open to the second, and 17 to 19 stay closed to both.
                cell->Value = static_cast<int32_t>(g() % 20);
            }
            if (literal) {
                for (TCongCell* cell : Items<TCongCell>(CongCellList)) {
                    cell->WaveMark = 0;
                    cell->Target = nullptr;
                }
            } else {
                // The fast search is set up through its own functions, not by writing marks into
                // the cells as the scan does.
                ResetWave();
            }
            TCongCell* start = CongCellList->At<TCongCell>(static_cast<int>(g() % CongCellList->Count()));
            if (literal)
                start->WaveMark = 1;
            else
                SetWaveStart(start);
            for (TNetNodeRec& n : nodes) {
                TCongCell* t = CongCellList->At<TCongCell>(static_cast<int>(g() % CongCellList->Count()));
                // A target on the start would replace its mark 1 by -1 and leave the search
                // nowhere to begin.
                if (t == start) continue;
                if (literal) {
                    t->WaveMark = -1;
                    t->Target = &n;
                } else {
                    SetWaveTarget(t, &n);
                }
            }
        };
        auto run = [&](auto search, std::vector<int32_t>& marks, int32_t& count, TNetNodeRec*& found) {
            // The second search runs if the first fails, and goes on from the marks that one left.
            // This checks that both versions treat old marks alike.
            bool ok = search(15, count, found) || search(16, count, found);
            // The marks are copied out because the next setup overwrites the same cells.
            for (TCongCell* cell : Items<TCongCell>(CongCellList)) marks.push_back(cell->WaveMark);
            return ok;
        };
        const std::mt19937 seed(static_cast<uint32_t>(random()));
        std::vector<int32_t> literalMarks, fastMarks;
        int32_t literalCount = 0, fastCount = 0;
        TNetNodeRec *literalNode = nullptr, *fastNode = nullptr;
        setUp(seed, true);
        const bool literal = run(LiteralSearch, literalMarks, literalCount, literalNode);
        setUp(seed, false);
        const bool fast = run(WaveSearch, fastMarks, fastCount, fastNode);
        (literal ? found : missed)++;
        EXPECT_EQ(fast, literal) << round;
        EXPECT_EQ(fastCount, literalCount) << round;
        EXPECT_EQ(fastNode, literalNode) << round;
        // Comparing every cell also covers the last wave, which is half marked when a target is
        // found, so a different visiting order would show.
        EXPECT_EQ(fastMarks, literalMarks) << round;
    }
    // Guards the test itself: agreement means little unless many rounds find a target and many do
    // not.
    EXPECT_GT(found, 30);
    EXPECT_GT(missed, 30);
    tarnvell::FreeModel();
}

}  // namespace

namespace {

// Generated boards, parts on both sides and off the board, keep-outs and
// nets: the analyses hold together whatever the placement.
TEST(GeneratedBoards, TheAnalysesRunToTheirEndAndTheirCountsAgree) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        model_test::FreshModel();
        std::mt19937 random(seed);
        UnitScale = 1000;
        // Gives 4, 6 and 2 signal layers in turn for seeds 1, 2 and 3.
        SetSignalLayerCount(2 + static_cast<int32_t>(seed % 3) * 2);
        LayerTable[1].InUse = LayerTable[BottomLayer].InUse = 1;
        model_test::GenerateBoard(random, 40 + static_cast<int>(seed) * 15, 2500000);
        BuildPadStackLayerRects();
        ConnectionCount = 0;
        // Counts pins, the same measure as UnconnectedCount, so that the comparison between the
        // two further down holds.
        for (TNetRec* net : Items<TNetRec>(NetList)) ConnectionCount += net->PinCount;
        if (seed % 4 == 0) NetList->At<TNetRec>(0)->PlaneNet = 1;
        CongCapacity = RouterTable[seed % 3].Efficiency;
        THostGauge gauge;
        AnalyseFanout(gauge, 30, seed % 2 == 0);
        AnalyseCongestion(gauge);
        ASSERT_NE(CongTryLast, nullptr);
        EXPECT_GE(CongTryLast->Completion, 0) << seed;
        EXPECT_LE(CongTryLast->Completion, 100) << seed;
        int32_t unrouted = 0, problems = 0;
        // Sums the cells again to check the totals kept by the analysis. A cell exactly at the
        // capacity is not a problem.
        for (TCongCell* cell : Items<TCongCell>(CongCellList)) {
            unrouted += cell->UnroutedCount;
            problems += cell->Value > CongCapacity ? 1 : 0;
        }
        EXPECT_EQ(unrouted, UnconnectedCount) << seed;
        EXPECT_EQ(problems, ProblemCellCount) << seed;
        EXPECT_LE(UnconnectedCount, ConnectionCount) << seed;
        // The same placement analysed again gives the same result.
        const double length = EstimatedLength;
        // Both totals are saved because the second run overwrites them. Exact equality is expected
        // even for the length, so nothing the first run leaves in cells or nodes may affect the
        // second.
        const int32_t vias = EstimatedVias;
        AnalyseFanout(gauge, 30, seed % 2 == 0);
        AnalyseCongestion(gauge);
        EXPECT_EQ(EstimatedLength, length) << seed;
        EXPECT_EQ(EstimatedVias, vias) << seed;
    }
    tarnvell::FreeModel();
}

}  // namespace
