// The congestion grid: its cells, blocked areas and score.
#include "tests/support/BoardBuilders.h"

#include "addin/model/CongestionGrid.h"
#include "addin/model/Legality.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarnvell;
using namespace model_test;

namespace {

// Grid settings and layer flags are globals, so this fixture sets them after the base SetUp and
// puts the capacity and clearances back before the base TearDown. Tests build a grid for some
// BoardRect, or change a live one, and then compare cells by value.
class Congestion : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        UnitScale = 1000;
        LayerTable[1].InUse = 1;
        LayerTable[16].InUse = 1;
        CongCapacity = 14;
    }
    void TearDown() override {
        CongCapacity = 16;
        LargeCompClearance = SmallCompClearance = 0;
        ModelTest::TearDown();
    }
    // A plain copy of a cell's results. ExpectSameAsFresh rebuilds the global CongCellList, so the
    // live figures must be taken out first.
    struct CellState {
        double pad, wire;
        int32_t value;
    };
    static std::vector<CellState> Cells() {
        std::vector<CellState> out;
        for (TCongCell* c : Items<TCongCell>(CongCellList)) out.push_back(CellState{c->PadDemand, c->WireDemand, c->Value});
        return out;
    }
    // The live grid as it stands against one built from scratch on the same
    // placement.
    static void ExpectSameAsFresh(const char* what) {
        std::vector<CellState> live = Cells();
        int32_t liveScore = CongScore;
        BuildCongestionGrid();
        FillCongestionGrid();
        std::vector<CellState> fresh = Cells();
        ASSERT_EQ(live.size(), fresh.size()) << what;
        for (size_t i = 0; i < live.size(); ++i) {
            // Demands that were added and subtracted keep rounding residue, so the tolerance grows
            // with the size: a demand of 1000000 may differ by about 1. Values and the score are
            // integers and must match exactly.
            EXPECT_NEAR(live[i].pad, fresh[i].pad, 1e-6 * (1 + std::fabs(fresh[i].pad))) << what << " cell " << i;
            EXPECT_NEAR(live[i].wire, fresh[i].wire, 1e-6 * (1 + std::fabs(fresh[i].wire))) << what << " cell " << i;
            EXPECT_EQ(live[i].value, fresh[i].value) << what << " cell " << i;
        }
        EXPECT_EQ(liveScore, CongScore) << what;
    }
};

// The number of columns is the board width over a pitch of 570 mil, rounded to nearest and at
// least 1: 8800 / 570 = 15.4 gives 15, while 9000 / 570 = 15.8 gives 16. The cell width is the
// whole quotient plus one unit: 8800000 / 15 = 586666, so 586667.
TEST_F(Congestion, CellsOfAboutAPitch) {
    struct Case {
        int32_t widthMil;
        int32_t columns, width;
    } cases[] = {{10000, 18, 555556}, {9000, 16, 562501}, {8800, 15, 586667}, {300, 1, 300001}, {570, 1, 570001},
                 {1140, 2, 570001}};
    for (const Case& k : cases) {
        BoardRect = TRectangle{0, 0, k.widthMil * 1000, 1000 * 1000};
        BuildCongestionGrid();
        EXPECT_EQ(CellColumns, k.columns) << k.widthMil;
        EXPECT_EQ(CellWidth, k.width) << k.widthMil;
        EXPECT_EQ(CellRows, 2) << "1000 mil: 1 pitch and 430 mil left, so two rows";
        EXPECT_EQ(CongCellList->Count(), k.columns * CellRows);
        EXPECT_EQ(CongGridKind, TCongGridKind::Live);
    }
    UnitName = "mm";
    BoardRect = TRectangle{0, 0, 10000 * 1000, 1000 * 1000};
    BuildCongestionGrid();
    EXPECT_EQ(CellColumns, 18) << "the same cells whatever the display unit";
    UnitName = "mil";
}

TEST_F(Congestion, EveryGridHasACellAndLookupsOutsideGiveNone) {
    BoardRect = TRectangle{0, 0, 1000000, 1000000};
    EXPECT_EQ(CellAt(10, 10), nullptr) << "no grid yet";
    // Zero height still gives one row. The extra unit in the width makes the cells 500001 wide, so
    // x = 1000000 falls in column 1 and not in a column 2 that does not exist.
    BoardRect = TRectangle{0, 0, 1000000, 0};  // an outline that is one straight line
    BuildCongestionGrid();
    EXPECT_EQ(CellRows, 1);
    EXPECT_EQ(CellColumns, 2);
    ASSERT_NE(CellAt(10, 0), nullptr);
    EXPECT_EQ(CellAt(10, 0)->Column, 0);
    EXPECT_EQ(CellAt(1000000, 0)->Column, 1) << "the board's edges belong to it";
    EXPECT_EQ(CellAt(10, 1), nullptr);
    EXPECT_EQ(CellAt(-1, 0), nullptr);
    BoardRect = TRectangle{0, 0, 0, 0};
    BuildCongestionGrid();
    EXPECT_EQ(CongCellList->Count(), 1);
    EXPECT_NE(CellAt(0, 0), nullptr);
    ClearCongestionCells();
    EXPECT_EQ(CellAt(0, 0), nullptr);
}

// Cells are stored row by row, so cell[1] is to the right of cell[0] and cell[2] is in the next
// row. Areas are summed over layers, and the factor 2 matches the two layers the fixture marks as
// in use.
TEST_F(Congestion, BlockedAreaOffTheBoardAndOnKeepOuts) {
    BoardRect = TRectangle{0, 0, 1000000, 1000000};  // 2 x 2 cells of 500001
    auto* o = NewRecord<TObstacleRec>();
    o->Rect = TRectangle{0, 0, 100000, 1000000};
    o->Shapes.Add(NewRecord<TShapeRec>(ShapeLine));
    KeepOutList->Add(o);
    auto* bare = NewRecord<TObstacleRec>();  // no shapes: not counted
    bare->Rect = TRectangle{0, 0, 1000000, 1000000};
    KeepOutList->Add(bare);
    BuildCongestionGrid();
    ASSERT_EQ(CongCellList->Count(), 4);
    TCongCell* cell[4];
    for (int i = 0; i < 4; ++i) cell[i] = CongCellList->At<TCongCell>(i);
    EXPECT_EQ(cell[0]->Rect, (TRectangle{0, 0, 500000, 500000}));
    EXPECT_EQ((std::tuple{cell[3]->Row, cell[3]->Column}), (std::tuple{1, 1}));
    EXPECT_DOUBLE_EQ(cell[0]->BlockedArea, 2 * 100000.0 * 500000.0);
    // Cells that stick out of the board by a unit are blocked for what lies
    // beyond it.
    EXPECT_EQ(cell[1]->Rect, (TRectangle{500001, 0, 1000001, 500000}));
    // The cell spans x 500001 to 1000001 but the board ends at 1000000, so only 499999 of its
    // width lies on the board. The rest of its area counts as blocked on both layers.
    EXPECT_DOUBLE_EQ(cell[1]->BlockedArea, 2 * CellArea - 2 * (499999.0 * 500000.0));
    // Two causes add up here: the strip beyond the board's edge and the keep-out, which covers
    // 100000 of the width over the 499999 of height on the board.
    EXPECT_DOUBLE_EQ(cell[2]->BlockedArea, 2 * CellArea - 2 * (500000.0 * 499999.0) + 2 * 100000.0 * 499999.0);
    EXPECT_DOUBLE_EQ(cell[3]->BlockedArea, 2 * CellArea - 2 * (499999.0 * 499999.0));
    EXPECT_EQ(cell[0]->Full, 0);
    o->Rect = TRectangle{0, 0, 1000000, 1000000};
    BuildCongestionGrid();
    EXPECT_EQ(CongCellList->At<TCongCell>(0)->Full, 1);
}

// A cell adds its value minus the capacity plus one, once it reaches the capacity of 14: 14 adds
// 1, 16 adds 3 and 3 adds nothing, together 4. The board is exactly three pitches by one, hence
// three cells.
TEST_F(Congestion, ScoreCountsValuesAtAndAboveTheCapacity) {
    BoardRect = TRectangle{0, 0, 1710000, 570000};
    BuildCongestionGrid();
    ASSERT_EQ(CongCellList->Count(), 3);
    int32_t values[] = {14, 16, 3};
    for (int i = 0; i < 3; ++i) CongCellList->At<TCongCell>(i)->Value = values[i];
    UpdateCongestionScore();
    EXPECT_EQ(CongScore, 4);
}

// Four equal parts share two signal nets and a power net, and the fourth pin of each stays without
// a net. Pins, nets and net trees are complete before the grid is filled, because the demand is
// computed from them. Part d starts outside the 3000000 x 2000000 board, so tests can bring it in.
class LiveBoard : public Congestion {
protected:
    void SetUp() override {
        Congestion::SetUp();
        SetDefaultRule();
        BoardRect = TRectangle{0, 0, 3000000, 2000000};
        part = MakeFootprint("SO8", {-100000, -50000, 100000, 50000},
                             {{-75000, -25000}, {-25000, -25000}, {25000, 25000}, {75000, 25000}}, true);
        a = MakeComp("U1", part, 400000, 400000);
        b = MakeComp("U2", part, 2500000, 1500000);
        c = MakeComp("U3", part, 1500000, 300000);
        d = MakeComp("U4", part, 5000000, 5000000);  // parked beside the board
        BuildPadStackLayerRects();
        TNetRec* n1 = MakeNet("N1");
        TNetRec* n2 = MakeNet("N2");
        TNetRec* vcc = MakeNet("VCC");
        auto* power = NewRecord<TNetClassRec>("power0", "");
        power->Power = 1;
        NetClassList->Add(power);
        vcc->ClassIndex = 0;
        for (TCompRec* k : {a, b, c, d}) {
            AddPin(n1, k->FirstPin);
            AddPin(n2, k->FirstPin->Next);
            AddPin(vcc, k->FirstPin->Next->Next);
        }
        for (TNetRec* n : Items<TNetRec>(NetList)) BuildNetTree(n);
        LiveCongestion = 1;
        BuildCongestionGrid();
        FillCongestionGrid();
    }
    TFootprintRec* part = nullptr;
    TCompRec *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(LiveBoard, RemovingAndAddingBackGivesTheSameDemand) {
    std::vector<CellState> before = Cells();
    AddCompToCongestion(a, -1);
    AddCompToCongestion(a, +1);
    TCongCell* under = CellAt(a->FirstPin->X, a->FirstPin->Y);
    // This must be checked before UpdateCongestionScore, which gives the cell a real value again.
    EXPECT_EQ(under->Value, -1) << "the cells under its pins are redrawn";
    EXPECT_EQ(under->Dirty, 1);
    UpdateCongestionScore();
    std::vector<CellState> after = Cells();
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(before[i].pad, after[i].pad, 1e-3);
        EXPECT_NEAR(before[i].wire, after[i].wire, 1e-3);
        EXPECT_EQ(before[i].value, after[i].value);
    }
    EXPECT_EQ(TouchedNets->Count(), 0);
}

TEST_F(LiveBoard, ASequenceOfMovesEndsAsAGridBuiltOnTheFinalPlacement) {
    MoveComponent(a, 1200000, 900000, 90, false);
    MoveComponent(b, 600000, 1700000, 0, true);
    MoveComponent(c, 2900000, 1900000, 180, false);  // partly off the board
    MoveComponent(d, 1500000, 1000000, 270, false);  // from beside the board onto it
    ASSERT_EQ(d->Placed, 1);
    MoveComponent(a, 8000000, 0, 0, false);  // off the board
    ASSERT_EQ(a->Placed, 0);
    MoveComponent(b, 2000000, 500000, 45, false);
    // An undo-like change of two flags through the same door.
    ChangeCompPlacement(c, [](TCompRec* k) {
        PlaceComponent(k, 700000, 700000, 0, false);
        k->Placed = 1;
        k->Fixed = 1;
    });
    UpdateCongestionScore();
    ExpectSameAsFresh("after the moves");
}

TEST_F(LiveBoard, AnUnplacedComponentMovedOntoTheBoardIsCountedOnce) {
    // Taken out while off the board, put back on it: its nets must not be
    // counted twice.
    MoveComponent(d, 1000000, 1000000, 0, false);
    UpdateCongestionScore();
    ExpectSameAsFresh("onto the board");
    MoveComponent(d, 6000000, 6000000, 0, false);
    UpdateCongestionScore();
    ExpectSameAsFresh("off the board again");
}

TEST_F(LiveBoard, ALiveChangeRebuildsAGridTheAnalysisReplaced) {
    // BuildCongestionCells works with the cell size set here, whereas BuildCongestionGrid derives
    // its own. A move has to notice the other kind of grid and rebuild, since adjusting these
    // 250000 cells would leave a different cell count from the fresh grid.
    CellWidth = CellHeight = 250000;
    CellArea = 250000.0 * 250000.0;
    BuildCongestionCells(100000);  // the analysis' own grid
    EXPECT_EQ(CongGridKind, TCongGridKind::Analysis);
    MoveComponent(a, 1000000, 1000000, 0, false);
    EXPECT_EQ(CongGridKind, TCongGridKind::Live);
    UpdateCongestionScore();
    ExpectSameAsFresh("after an analysis");
}

TEST_F(LiveBoard, WithoutTheLiveGridOnlyThePlacementAndTheNetsChange) {
    // The cells must stay exactly equal, without a tolerance, as nothing may touch them. The
    // changed total length shows that the move itself still rebuilt the nets.
    LiveCongestion = 0;
    std::vector<CellState> before = Cells();
    double length = TotalRatsLength;
    MoveComponent(a, 2000000, 1000000, 0, false);
    std::vector<CellState> after = Cells();
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].wire, after[i].wire);
    EXPECT_NE(TotalRatsLength, length) << "the component's nets were rebuilt";
}

TEST_F(LiveBoard, ALegOffTheBoardStopsThere) {
    // A pin of a placed part that lies outside the board.
    MoveComponent(c, 2950000, 1000000, 0, false);
    ASSERT_EQ(c->Placed, 1);
    // The last pin sits 75000 right of the part's origin, so at 3025000 it is past the edge at
    // 3000000, while the origin at 2950000 keeps the part placed.
    ASSERT_FALSE(PointInRectRec(c->FirstPin->Next->Next->Next->X, 1000000, BoardRect));
    UpdateCongestionScore();
    ExpectSameAsFresh("a leg off the board");
}

TEST_F(LiveBoard, GeneratedBoards) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        model_test::FreshModel();
        // Calls the base SetUp and not LiveBoard's, so the generated board replaces the four
        // parts. The pointers a to d must not be used in this test.
        Congestion::SetUp();
        std::mt19937 random(seed);
        GenerateBoard(random, 60, 6000000);
        BuildPadStackLayerRects();
        LiveCongestion = 1;
        BuildCongestionGrid();
        FillCongestionGrid();
        for (int step = 0; step < 40; ++step) {
            TCompRec* k = CompList->At<TCompRec>(static_cast<int>(random() % uint32_t(CompList->Count())));
            // Positions run from -500000 to 6499999 on a board of 6000000, so some moves take
            // parts off the board and others bring them back.
            MoveComponent(k, static_cast<int32_t>(random() % 7000000) - 500000,
                          static_cast<int32_t>(random() % 7000000) - 500000, 90 * static_cast<int32_t>(random() % 4),
                          random() % 2);
            // Updating only after every tenth step lets several moves pile up on cells that still
            // await their new value.
            if (step % 10 == 9) UpdateCongestionScore();
        }
        UpdateCongestionScore();
        ExpectSameAsFresh(("seed " + std::to_string(seed)).c_str());
    }
}

}  // namespace
