// The analysis grid and the space and fanout analyses on hand-made boards
// whose cells are worked out by hand, the union of pad rectangles, and the
// report texts.
#include "AnalysisFixture.h"

#include "addin/analysis/AnalysisReports.h"
#include "addin/analysis/FanoutAnalysis.h"
#include "addin/board/Gauge.h"
#include "addin/model/Clock.h"
#include "addin/model/CongestionGrid.h"
#include "addin/model/Numbers.h"

#include "tests/support/BoxRecorder.h"

#include <sys/stat.h>

#include <random>

using namespace analysis_test;

namespace {

// Lays out boards small enough for their blocked areas to be added up by hand, runs AnalyseFanout
// on them and compares cells, nodes, pins and report files with exact numbers. A test first fills
// the global model, then calls Finish(), and only then starts the analysis, which builds its grid
// from BoardRect. Areas for wires are summed over the layers in use, while the area closed to vias
// is a union counted once. The union tests skip the board and feed rectangles straight into a bare
// cell.
class FanoutAnalysis : public AnalysisTest {};

// Copies the chain from its head, so comparing the result with a list checks the order of the
// pieces as well as their extents. A cell without pieces gives an empty list.
std::vector<TRectangle> Pieces(const TCongCell* cell) {
    std::vector<TRectangle> r;
    for (const TRectNode* p = cell->BlockedRects; p; p = p->Next) r.push_back(p->Rect);
    return r;
}

TEST_F(FanoutAnalysis, CellsAreAboutAPitchWideAndCoverTheBoard) {
    // The column count is the board width over the 570 pitch, rounded, and the cell width is board
    // width / columns + 1. A width of 900 is 1.58 pitches, so 2 columns of 451; 800 is 1.4
    // pitches, so 1 column of 801.
    struct Case {
        int32_t width;
        int32_t cellWidth;
        int32_t columns;
    } cases[] = {
        {1140, 571, 2},  // an exact multiple: k cells, each one unit wider than the pitch
        {285, 286, 1},   // narrower than half a pitch: one cell of W + 1
        {800, 801, 1},   // the second cell would be less than half used
        {900, 451, 2},
        {570, 571, 1},
    };
    for (const Case& c : cases) {
        // The left edge is at 100 and not 0, so a grid that forgot the board's origin would fail
        // the rectangle check.
        BoardRect = TRectangle{100, 0, 100 + c.width, 300};
        ComputeAnalysisCellSize();
        BuildAnalysisGrid(0);
        EXPECT_EQ(CellWidth, c.cellWidth) << c.width;
        EXPECT_EQ(CellColumns, c.columns) << c.width;
        EXPECT_EQ(CellHeight, 301);
        EXPECT_EQ(CellArea, double(c.cellWidth) * 301);
        ASSERT_NE(Cell(0, c.columns - 1), nullptr);
        // Cell limits are inclusive: with width 1140 the second cell runs from 671 to 1241, which
        // is 571 units. The extra unit per cell makes it end one past the board's right edge at
        // 1240.
        EXPECT_EQ(Cell(0, c.columns - 1)->Rect,
                  (TRectangle{100 + (c.columns - 1) * c.cellWidth, 0, 99 + c.columns * c.cellWidth, 300}));
        // Asking for a column or row past the grid gives null.
        EXPECT_EQ(Cell(0, c.columns), nullptr);
        EXPECT_EQ(Cell(1, 0), nullptr);
    }
    // In thousandths of a mil the pitch is still 570 mils.
    UnitScale = 1000;
    BoardRect = TRectangle{0, 0, 1140000, 570000};
    ComputeAnalysisCellSize();
    EXPECT_EQ(CellWidth, 570001);
    EXPECT_EQ(CellHeight, 570001);
}

// Two cells side by side: (0, 0, 570, 570) and (571, 0, 1141, 570), the
// second reaching one unit beyond the board.
class TwoCells : public FanoutAnalysis {
protected:
    // The smd footprint has two 10 x 10 pads 50 apart on one side, and th has a single pad on both
    // outer layers. The tests rely on these offsets: a part at x 200 has its second pin at 250.
    void SetUp() override {
        FanoutAnalysis::SetUp();
        BoardRect = TRectangle{0, 0, 1140, 570};
        smd = MakeFootprint("SMD", TRectangle{-60, -10, 60, 10}, {{0, 0}, {50, 0}}, true);
        th = MakeFootprint("TH", TRectangle{-10, -10, 10, 10}, {{0, 0}}, false);
    }
    TFootprintRec* smd = nullptr;
    TFootprintRec* th = nullptr;
    THostGauge gauge;
};

TEST_F(TwoCells, ACellBeyondTheBoardStartsBlockedOutsideIt) {
    Finish();
    AnalyseFanout(gauge, 30, false);
    ASSERT_EQ(CongCellList->Count(), 2);
    // 571 x 571 less the 569 x 570 on the board, on both layers.
    EXPECT_EQ(Cell(0, 0)->BlockedArea, 0);
    // The board covers only 571 to 1140 of this cell, 569 units. That leaves 326041 - 324330 =
    // 1711 per layer, or 3422 on two layers, as the starting value for the cell.
    EXPECT_EQ(Cell(0, 1)->BlockedArea, 2 * (571.0 * 571 - 569.0 * 570));
    EXPECT_EQ(gauge.Percent, 30);
    EXPECT_EQ(SpaceAnalysisValid, 1);
    EXPECT_EQ(SpaceAnalysisFanout, 0);
}

TEST_F(TwoCells, PinsGiveTheirNodesCellsAndPadsTheirCopper) {
    // A through-hole pad across the boundary at x 570 (pad 565 to 575), and
    // an SMD pair inside the first cell.
    TCompRec* j1 = MakeComp("J1", th, 570, 300);
    TCompRec* u1 = MakeComp("U1", smd, 200, 200);
    TCompRec* far = MakeComp("J2", th, 5000, 300);  // beyond every cell
    TNetRec* net = MakeNet("N1");
    AddPin(net, j1->FirstPin);
    AddPin(net, u1->FirstPin);
    // The pin gets a node like the others, but its position matches no cell, so the node's cell
    // stays null.
    AddPin(net, far->FirstPin);
    Finish();
    AnalyseFanout(gauge, 30, false);

    TNetNodeRec* straddling = NodeOf(j1->FirstPin);
    EXPECT_EQ(straddling->Cell, Cell(0, 0));
    EXPECT_EQ(straddling->SecondCell, Cell(0, 1));
    EXPECT_EQ(straddling->PadOutside, 1);
    // A pin is marked only when its pad lies wholly in one cell; this one crosses the boundary.
    EXPECT_EQ(j1->FirstPin->Mark, 0);
    TNetNodeRec* inside = NodeOf(u1->FirstPin);
    EXPECT_EQ(inside->Cell, Cell(0, 0));
    EXPECT_EQ(inside->SecondCell, nullptr);
    EXPECT_EQ(inside->PadOutside, 0);
    EXPECT_EQ(u1->FirstPin->Mark, 1);
    EXPECT_EQ(u1->Mark, 1) << "every pin marked";
    EXPECT_EQ(NodeOf(far->FirstPin)->Cell, nullptr);
    // J1 and the first pin of U1. A straddling pin is counted in its first cell only, which is why
    // the next cell has 0.
    EXPECT_EQ(Cell(0, 0)->PinCount, 2) << "the second SMD pin is on no net";
    EXPECT_EQ(Cell(0, 1)->PinCount, 0);

    // Cell 0: the through-hole pad's 5 x 10 on layers 1 and 16, grown by
    // the clearance, and the two SMD pads (layer 1 only) of 10 x 10.
    EXPECT_EQ(Cell(0, 0)->BlockedArea, 2 * 15.0 * 20 + 2 * 20.0 * 20);
    // Cell 1: 4 x 10 of the through-hole pad on both layers.
    EXPECT_EQ(Cell(0, 1)->BlockedArea, 2 * (571.0 * 571 - 569.0 * 570) + 2 * 14.0 * 20);
    EXPECT_EQ(Cell(0, 0)->ViaDemand, 0) << "no fanout flag";
}

TEST_F(TwoCells, AnInnerRingThatMissesTheCellAddsNothing) {
    // Through-hole stack: 10 x 10 on the outer layers, 2 x 2 on the inner
    // ones. At x 574 the outer ring reaches the first cell (569 to 570),
    // the inner rings (573 to 575) do not.
    SetSignalLayerCount(4);
    TFootprintRec* fp = NewFootprint("RING");
    fp->Frame = TRectangle{-5, -5, 5, 5};
    auto* pad = NewRecord<TPadRec>(0, 0, "1");
    pad->Rect = TRectangle{-5, -5, 5, 5};
    pad->PadStack = NewPadStack("RING");
    for (int32_t layer : {1, 16}) {
        auto* s = NewRecord<TShapeRec>(ShapeRectangle);
        s->Layer = layer;
        s->Vertices = NewRecord<TVertexRec>(-5, -5);
        s->Vertices->Next = NewRecord<TVertexRec>(5, 5);
        pad->PadStack->Shapes.Add(s);
    }
    auto* inner = NewRecord<TShapeRec>(ShapeRound);
    // One shape stands for both inner layers; with size 1 about the origin its extent is 2 x 2.
    inner->Layer = AllInnerLayers;
    inner->Size = 1;
    inner->Vertices = NewRecord<TVertexRec>(0, 0);
    pad->PadStack->Shapes.Add(inner);
    fp->Pads.Add(pad);
    MakeComp("J1", fp, 574, 300);
    Finish();
    AnalyseFanout(gauge, 30, false);
    // Only the outer ring's strip from 569 to 570 counts: (1 + 10) x 20 on two layers is 440. The
    // miss has to be noticed before the clearance is added, since clipping the inner ring at 570
    // gives a width of 570 - 573 = -3, which the clearance would turn into 7.
    EXPECT_EQ(Cell(0, 0)->BlockedArea, 2 * 11.0 * 20);
    const double outside = 4 * (571.0 * 571 - 569.0 * 570);
    // In this cell the outer ring keeps 571 to 579, 8 wide and 18 with clearance, and the inner
    // ring is whole, 2 x 2 and 12 x 12 with clearance.
    EXPECT_EQ(Cell(0, 1)->BlockedArea, outside + 2 * 18.0 * 20 + 2 * 12.0 * 12);
}

TEST_F(TwoCells, ABottomSidePadCountsOnTheBottomLayer) {
    // With the bottom layer out of use, the pads of the flipped U2 must add nothing. Counted on
    // layer 1 by mistake, they would double the expected 800 to 1600.
    LayerTable[BottomLayer].InUse = 0;
    MakeComp("U1", smd, 200, 200, 0, false);
    MakeComp("U2", smd, 200, 400, 0, true);
    Finish();
    AnalyseFanout(gauge, 30, false);
    EXPECT_EQ(Cell(0, 0)->BlockedArea, 2 * 20.0 * 20) << "only the top-side pads, on layer 1";
}

TEST_F(TwoCells, KeepOutsBlockEveryLayerAndOnesWithoutShapesAreIgnored) {
    // Spans both cells: 500 to 570 gives 70 in the first and 571 to 600 gives 29 in the second,
    // each 50 high.
    KeepOut(TRectangle{500, 100, 600, 150});
    // The false makes a keep-out without shapes. It would cover most of the first cell if it were
    // taken into account.
    KeepOut(TRectangle{0, 0, 500, 500}, false);
    Finish();
    AnalyseFanout(gauge, 30, true);
    // Keep-outs count for wires at their plain size, with no clearance added, unlike pads.
    EXPECT_EQ(Cell(0, 0)->BlockedArea, 2 * 70.0 * 50);
    EXPECT_EQ(Cell(0, 1)->BlockedArea, 2 * (571.0 * 571 - 569.0 * 570) + 2 * 29.0 * 50);
    EXPECT_EQ(Pieces(Cell(0, 0)), (std::vector<TRectangle>{{500, 100, 570, 150}}));
    // For vias the 70 x 50 piece is grown to 80 x 60 and counted once, not per layer. The chain
    // checked above keeps the plain rectangle, so the growth enters only when the area is worked
    // out.
    EXPECT_EQ(Cell(0, 0)->UnionArea, 80.0 * 60);
}

TEST_F(TwoCells, CloseSmdPadsShareTheFirstOnesViaAndPayOnlyTheStub) {
    // Pins 50 apart, under the via pitch of 80: the first gets a via of
    // (10 + 40)^2, the second shares it; each pays (10 + 10) x 80 of stub.
    TCompRec* u1 = MakeComp("U1", smd, 200, 200);
    TNetRec* net = MakeNet("N1");
    AddPin(net, u1->FirstPin);
    AddPin(net, u1->FirstPin->Next);
    Finish();
    AnalyseFanout(gauge, 100, true);
    EXPECT_EQ(ViaPitch, 80);
    // The via's 50 x 50 is paid once and the stub twice, 5700 in all. Without sharing it would be
    // 2500 more.
    EXPECT_EQ(Cell(0, 0)->ViaDemand, 2500 + 1600 + 1600);
    EXPECT_EQ(u1->FirstPin->HasVia, 1);
    EXPECT_EQ(u1->FirstPin->Next->HasVia, 1);
    EXPECT_EQ(Cell(0, 0)->UnionArea, 2 * 20.0 * 20);
    // 16 times the demand over the free room: 5700 * 16 / (326041 - 800) is 0.28, which rounds to
    // 0.
    EXPECT_EQ(Cell(0, 0)->FanoutIndex, 0);
    // Starts at a value no distance can have, so the 50 must have been written by the call.
    int64_t d = -1;
    EXPECT_TRUE(CanShareVia(net, u1->FirstPin, d));
    EXPECT_EQ(d, 50);
    EXPECT_EQ(SpaceAnalysisFanout, 1);
}

TEST_F(TwoCells, TheFanoutIndexIsTheViaDemandAgainstTheFreeRoomAndACoveredCellIsAboveEveryCapacity) {
    // A keep-out over most of the first cell and the pad beside it leave
    // 571 x 571 less (500 + 10) x (570 + 10) and 20 x 20 for vias; the whole
    // second cell is covered.
    TCompRec* u1 = MakeComp("U1", smd, 565, 100);
    TNetRec* net = MakeNet("N1");
    AddPin(net, u1->FirstPin);
    KeepOut(TRectangle{0, 0, 500, 570});
    KeepOut(TRectangle{571, 0, 1141, 570});
    Finish();
    AnalyseFanout(gauge, 100, true);
    const double free = 571.0 * 571 - (510.0 * 580 + 20.0 * 20);
    EXPECT_EQ(Cell(0, 0)->UnionArea, 510.0 * 580 + 20.0 * 20);
    // The demand is one via and one stub, 2500 + 1600 = 4100, and the free room is 326041 - 296200
    // = 29841. So 65600 / 29841 = 2.2, rounded to 2.
    EXPECT_EQ(Cell(0, 0)->FanoutIndex, Rounded(4100 * 16 / free));
    EXPECT_EQ(Cell(0, 0)->FanoutIndex, 2);
    // The keep-out grows to 580 x 580 = 336400, more than the cell's 326041. A quotient over a
    // free room below zero would mean nothing, so the fixed value 21 and the Full flag stand for
    // it.
    EXPECT_EQ(Cell(0, 1)->FanoutIndex, 21);
    EXPECT_EQ(Cell(0, 1)->Full, 1);
}

TEST_F(TwoCells, ARebuiltGridLeavesNoNodeWithACellOfTheOldOne) {
    TCompRec* j1 = MakeComp("J1", th, 570, 300);
    TNetRec* net = MakeNet("N1");
    AddPin(net, j1->FirstPin);
    Finish();
    AnalyseFanout(gauge, 30, false);
    TNetNodeRec* node = NodeOf(j1->FirstPin);
    // Makes sure the first run set both cells and the flag; otherwise the nulls checked below
    // would prove nothing.
    ASSERT_EQ(node->PadOutside, 1);
    // Parked beyond the board, the pin lies in no cell of the new grid.
    PlaceComponent(j1, 5000, 300, 0, false);
    AnalyseFanout(gauge, 30, false);
    // A stale pointer here would lead into the grid that the second run replaced.
    EXPECT_EQ(node->Cell, nullptr);
    EXPECT_EQ(node->SecondCell, nullptr);
    EXPECT_EQ(node->PadOutside, 0);
    EXPECT_EQ(node->X, 5000) << "the node follows its pin";
}

// ---------------------------------------------------------------- union

TEST(BlockedUnion, PiecesNeverOverlapAndKeepTheOrderOfTheRules) {
    // Each case starts from pieces that do not overlap one another. An added rectangle is cut
    // around them and the remains go to the end, with existing pieces left as they are. In
    // "holding a piece", 20 x 20 around 5 x 5 leaves 100 + 200 + 25 + 50 = 375, which is 400 - 25.
    // In "parts go on from the piece", the first cut leaves 10 to 15 and the second piece trims
    // that to 10 to 12.
    struct Case {
        const char* what;
        std::vector<TRectangle> chain;
        TRectangle added;
        std::vector<TRectangle> pieces;
    } cases[] = {
        {"first piece", {}, {0, 0, 10, 10}, {{0, 0, 10, 10}}},
        {"touching along an edge", {{0, 0, 10, 10}}, {10, 0, 20, 10}, {{0, 0, 10, 10}, {10, 0, 20, 10}}},
        {"held by a piece", {{0, 0, 10, 10}}, {2, 2, 5, 5}, {{0, 0, 10, 10}}},
        {"low corner in", {{0, 0, 10, 10}}, {5, 5, 15, 15}, {{0, 0, 10, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}}},
        {"top right corner in", {{0, 0, 10, 10}}, {-5, -5, 5, 5}, {{0, 0, 10, 10}, {-5, 0, 0, 5}, {-5, -5, 5, 0}}},
        {"left edge in", {{0, 0, 10, 10}}, {5, 2, 15, 8}, {{0, 0, 10, 10}, {10, 2, 15, 8}}},
        {"crossed", {{5, -5, 10, 25}}, {0, 0, 20, 20}, {{5, -5, 10, 25}, {0, 0, 5, 20}, {10, 0, 20, 20}}},
        {"poked from the right",
         {{15, 5, 30, 10}},
         {0, 0, 20, 20},
         {{15, 5, 30, 10}, {15, 10, 20, 20}, {15, 0, 20, 5}, {0, 0, 15, 20}}},
        {"holding a piece",
         {{5, 5, 10, 10}},
         {0, 0, 20, 20},
         {{5, 5, 10, 10}, {0, 0, 5, 20}, {10, 0, 20, 20}, {5, 0, 10, 5}, {5, 10, 10, 20}}},
        {"parts go on from the piece",
         {{0, 0, 10, 10}, {12, 0, 20, 10}},
         {5, 5, 15, 8},
         {{0, 0, 10, 10}, {12, 0, 20, 10}, {10, 5, 12, 8}}},
    };
    for (const Case& c : cases) {
        TCongCell cell;
        // Puts the starting pieces into the chain as given, without any cutting.
        for (const TRectangle& r : c.chain) AddRectNode(cell.BlockedRects, r);
        AddBlockedRect(c.added, &cell);
        EXPECT_EQ(Pieces(&cell), c.pieces) << c.what;
    }
}

TEST(BlockedUnion, TheAreaOfThePiecesIsTheAreaOfTheUnion) {
    // A fixed seed gives the same 200 rounds on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        TCongCell cell;
        std::vector<TRectangle> added;
        for (int k = 0; k < 8; ++k) {
            int32_t x = random() % 30, y = random() % 30;
            // Sides are 1 to 12 long, so no rectangle is empty, and no edge passes 29 + 1 + 11 =
            // 41, which keeps all of them inside the 45 x 45 squares counted below.
            TRectangle r{x, y, x + 1 + int32_t(random() % 12), y + 1 + int32_t(random() % 12)};
            added.push_back(r);
            AddBlockedRect(r, &cell);
        }
        int64_t covered = 0;
        for (int32_t x = 0; x < 45; ++x)
            for (int32_t y = 0; y < 45; ++y)
                for (const TRectangle& r : added)
                    if (x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2) {
                        // Counts a unit square once however many rectangles cover it; the break
                        // leaves only the loop over the rectangles.
                        ++covered;
                        break;
                    }
        int64_t sum = 0;
        const std::vector<TRectangle> pieces = Pieces(&cell);
        for (size_t i = 0; i < pieces.size(); ++i) {
            sum += int64_t{pieces[i].x2 - pieces[i].x1} * (pieces[i].y2 - pieces[i].y1);
            // Shared edges are allowed, shared area is not. The sum alone would not be enough,
            // since an overlap and a gap of equal size would cancel out.
            for (size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_FALSE(RectsOverlapStrict(pieces[i], pieces[j])) << round;
        }
        EXPECT_EQ(sum, covered) << round;
    }
}

// ---------------------------------------------------------------- reports

TEST(ReportTexts, RealsTakeTwentyThreeCharacters) {
    // The 23 characters are a blank or minus, one digit, the point, 14 decimals, the E, its sign
    // and four exponent digits.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {324901140001.0, " 3.24901140001000E+0011"},
        {0.0, " 0.00000000000000E+0000"},
        {-1.5, "-1.50000000000000E+0000"},
        {0.00001, " 1.00000000000000E-0005"},
        {326041.0, " 3.26041000000000E+0005"},
    };
    for (const Case& c : cases) EXPECT_EQ(RealText(c.value), c.text) << c.value;
}

TEST(ReportTexts, DatesAndTimes) {
    EXPECT_EQ(DateToStr(0), "30/12/1899");
    // The fraction is the time of day and must not move the date on.
    EXPECT_EQ(DateToStr(46020.75), "29/12/2025");
    // The day after 29 February 2000, so a calendar that denied 2000 its leap day would be off by
    // one.
    EXPECT_EQ(DateToStr(36586), "01/03/2000");
    EXPECT_EQ(LongTimeText(0), "00:00:00");
    // These fractions have no exact binary form, so their sum may lie a hair under the full
    // second. Cutting it off instead of rounding could give 01:02:02.
    EXPECT_EQ(LongTimeText(1.0 / 24 + 2.0 / 1440 + 3.0 / 86400), "01:02:03");
    EXPECT_EQ(LongTimeText(2.5), "12:00:00") << "whole days dropped";
}

TEST_F(FanoutAnalysis, TheReportsGetTheirLinesBesideTheBoardAfterWhatTheyHeld) {
    BoardRect = TRectangle{0, 0, 500, 500};
    KeepOut(TRectangle{0, 0, 100, 100});
    Finish();
    { std::ofstream(folder + "/board.anl", std::ios::binary) << "before\r\n"; }
    THostGauge gauge;
    // The expected lines follow from one cell of 501 x 501 = 251001. Copper takes 100 x 100 on two
    // layers, 20000 of 502002, which leaves 96 percent. For vias 110 x 110 = 12100 is taken, which
    // leaves 95 percent.
    AnalyseFanout(gauge, 100, true);
    EXPECT_EQ(Lines(folder + "/board.anl"),
              (std::vector<std::string>{"before",
                                        "",
                                        "********************  Fanout Analysis   **************************** ",
                                        "",
                                        "  size of rectangle : 501 501",
                                        "  surface of rectangle :  2.51001000000000E+0005",
                                        "",
                                        " - Rectangle 0 0 : 0,0  500,500",
                                        "  used by copper :  2.00000000000000E+0004",
                                        "  free for wires :96",
                                        "",
                                        "  used for vias  :  1.21000000000000E+0004",
                                        "  free for vias  :95",
                                        " ---------- End Analysis -------------"}));
    EXPECT_EQ(Lines(folder + "/board.ans"),
              (std::vector<std::string>{"**********  Fanout Analysis   ************* ", "",
                                        " ---------- End Fanout Analysis -------------"}));
    // Without the fanout flag the summary report is left alone and a full
    // cell says so.
    KeepOut(TRectangle{0, 0, 500, 500});
    AnalyseFanout(gauge, 30, false);
    const std::vector<std::string> detail = Lines(folder + "/board.anl");
    // Indexed from the end, because the second run adds its lines after those of the first.
    EXPECT_EQ(detail[detail.size() - 3], "  unavailable");
    EXPECT_EQ(Lines(folder + "/board.ans").size(), 3u);
}

TEST_F(FanoutAnalysis, AReportThatCannotBeWrittenIsShownOnceAndKeepsItsText) {
    testing_support::BoxRecorder boxes;
    BoardRect = TRectangle{0, 0, 500, 500};
    Finish();
    const std::string detail = folder + "/board.anl", summary = folder + "/board.ans";
    { std::ofstream(detail, std::ios::binary) << "before\r\n"; }
    chmod(detail.c_str(), 0444);
    // A directory under the report's name makes opening it fail in another way than the missing
    // write permission of the detail report.
    std::filesystem::create_directory(summary);
    THostGauge gauge;
    AnalyseFanout(gauge, 100, true);
    std::vector<std::string> texts;
    for (const auto& b : boxes.boxes) texts.push_back(b.text);
    // One box per file, though the analysis has many lines to write to each.
    EXPECT_EQ(texts, (std::vector<std::string>{"Unable to write to " + detail, "Unable to write to " + summary}));
    EXPECT_EQ(Lines(detail), (std::vector<std::string>{"before"}));
    EXPECT_EQ(SpaceAnalysisValid, 1) << "the analysis went on";
    chmod(detail.c_str(), 0644);
}

}  // namespace

namespace {

TEST_F(FanoutAnalysis, TheLiveGridTakesTheCellsAndTheAnalysesAreForgotten) {
    BoardRect = TRectangle{0, 0, 1140, 570};
    Finish();
    THostGauge gauge;
    AnalyseFanout(gauge, 100, true);
    // Set by hand, as no congestion analysis runs here; the 0 below then shows that the flag was
    // reset. SpaceAnalysisValid was already set by AnalyseFanout.
    CongAnalysisDone = 1;
    BuildCongestionGrid();
    EXPECT_EQ(SpaceAnalysisValid, 0);
    EXPECT_EQ(CongAnalysisDone, 0);
}

}  // namespace
