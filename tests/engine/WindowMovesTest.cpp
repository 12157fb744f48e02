// Shrink, spread and hole: the collection of the window and its frames,
// each operation worked out by hand on small layouts (the order, the two
// step orders, the grid snap, the band limits, the hole's direction), undo,
// the live grid, and the sorted order of picks against the walk per pick.
#include "EngineBoards.h"

#include "addin/engine/ComponentOperations.h"
#include "addin/engine/WindowMoves.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"

#include <gtest/gtest.h>

#include <random>

using namespace engine_test;

namespace {

// Squares of 200 (frame -100 to 100) with two pads: small parts, clearance
// 50. The placement grid is 100.
class WindowMoves : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BoardRect = TRectangle{0, 0, 10000, 10000};
        SmallCompClearance = 50;
        GridStep = 100;
        square = MakeFootprint("SQ", TRectangle{-100, -100, 100, 100}, {{-50, 0}, {50, 0}});
        DrawLog::Install();
        EngineHooks.XorHighlight = [](const TCompRec* c) { DrawLog::Lines().push_back("frame " + c->Designator); };
    }
    void TearDown() override {
        SetSortedWindowPicks(true);
        GridStep = 1;
        EngineTest::TearDown();
    }
    TCompRec* Square(const std::string& name, int32_t x, int32_t y, bool fixed = false) {
        TCompRec* c = MakeComp(name, square, x, y);
        c->Fixed = fixed ? 1 : 0;
        return c;
    }
    // The window over the whole board.
    void CollectAll() {
        WindowList->Clear();
        ASSERT_TRUE(CollectInWindow(BoardRect));
    }
    static std::string At(const TCompRec* c) {
        return c->Designator + " (" + std::to_string(c->X) + ", " + std::to_string(c->Y) + ")";
    }
    TFootprintRec* square = nullptr;
};

TEST_F(WindowMoves, TheWindowTakesThePlacedUnfixedComponentsItTouches) {
    TCompRec* a = Square("A", 1000, 1000);
    Square("F", 1300, 1000, true);
    TCompRec* edge = Square("E", 1600, 1000);  // Rect from 1500: touches the window's edge
    Square("O", 1801, 1000);                   // from 1701
    TCompRec* off = Square("P", 20000, 1000);
    ASSERT_EQ(off->Placed, 0);
    PlaceComponent(off, 1200, 1200, 0, false);  // over the window, still not placed
    a->Mark = 1;
    edge->Mark = 1;
    HighlightList->Add(a);
    WindowList->Clear();
    ASSERT_TRUE(CollectInWindow(TRectangle{900, 900, 1500, 1100}));
    std::vector<std::string> listed;
    for (TCompRec* c : Items<TCompRec>(WindowList)) listed.push_back(c->Designator);
    EXPECT_EQ(listed, (std::vector<std::string>{"A", "E"}));
    EXPECT_EQ(a->Mark, 0);
    EXPECT_EQ(edge->Mark, 0);
    EXPECT_EQ(HighlightList->Count(), 0);
    EXPECT_TRUE(DrawLog::Only("frame").empty()) << "frames only when asked";
    ReleaseWindowList(nullptr, true);
    EXPECT_EQ(WindowList->Count(), 0);
    EXPECT_TRUE(DrawLog::Only("frame").empty()) << "none taken off that was not drawn";

    // Only a fixed one, or nothing: False, and the list stays empty.
    EXPECT_FALSE(CollectInWindow(TRectangle{1250, 900, 1350, 1100}));
    EXPECT_FALSE(CollectInWindow(TRectangle{5000, 5000, 6000, 6000}));
}

TEST_F(WindowMoves, FramesAreTakenOffWhereTheyWereDrawn) {
    Square("A", 5000, 5000);
    Square("B", 7050, 5030);
    WindowList->Clear();
    ASSERT_TRUE(CollectInWindow(BoardRect, true));
    EXPECT_EQ(DrawLog::Only("frame"), (std::vector<std::string>{"frame A", "frame B"}));
    ReleaseWindowList(nullptr, false);  // a cancel: both frames go
    EXPECT_EQ(DrawLog::Only("frame"), (std::vector<std::string>{"frame A", "frame B", "frame A", "frame B"}));

    // An operation takes each frame off before the component leaves.
    DrawLog::Lines().clear();
    ASSERT_TRUE(CollectInWindow(BoardRect, true));
    ShrinkToAnchor(TIntPoint{5000, 5000}, nullptr);
    ReleaseWindowList(nullptr, false);
    std::vector<std::string> moves;
    for (const std::string& l : DrawLog::Lines())
        if (l.rfind("frame", 0) == 0 || l.rfind("erase", 0) == 0) moves.push_back(l);
    EXPECT_EQ(moves, (std::vector<std::string>{"frame A", "frame B", "frame A", "erase A", "frame B", "erase B"}));
}

TEST_F(WindowMoves, ShrinkWorkedOutByHand) {
    struct Row {
        std::vector<std::tuple<std::string, int32_t, int32_t, bool>> parts;  // name, x, y, fixed
        std::vector<std::string> after;
        const char* why;
    };
    // Anchor (5000, 5000).
    const std::vector<Row> rows = {
        // B's x band starts at A's right edge + 1 (5101): dx -2050 is held
        // at 5101 - 6950 + 50 = -1799, then snapped from 7050 - 1799 + 50
        // down to 5300 (gap 100 to A). Its y step of -30 is under half a
        // grid step: not taken.
        {{{"A", 5000, 5000, false}, {"B", 7050, 5030, false}}, {"A (5000, 5000)", "B (7050, 5030) -> (5300, 5030)"},
         "held by the band, the short step not taken"},
        // x first: Q stops P at 6300, then down to 5100 (1400 from the
        // anchor); y first: down to 5100, then A stops it at 5300 (400).
        // Shrink keeps the x-first result, farther from the anchor.
        {{{"A", 5000, 5000, false}, {"Q", 6000, 7000, true}, {"P", 8000, 7000, false}},
         {"A (5000, 5000)", "Q (6000, 7000)", "P (8000, 7000) -> (6300, 5100)"},
         "the order that ends farther"},
        // x first: Q1 stops P at 5800, then down to 5100; y first: Q2
        // stops it at 5800, then left to 5100. Both 900 from the anchor:
        // the y-first result stays.
        {{{"Q1", 5500, 7000, true}, {"Q2", 7000, 5500, true}, {"P", 7000, 7000, false}},
         {"Q1 (5500, 7000)", "Q2 (7000, 5500)", "P (7000, 7000) -> (5100, 5800)"},
         "a tie keeps y first"},
    };
    for (const Row& row : rows) {
        model_test::FreshModel();
        SetUp();
        std::vector<TCompRec*> parts;
        std::vector<std::string> before;
        for (const auto& [name, x, y, fixed] : row.parts) {
            parts.push_back(Square(name, x, y, fixed));
            before.push_back(At(parts.back()));
        }
        CollectAll();
        ShrinkToAnchor(TIntPoint{5000, 5000}, nullptr);
        std::vector<std::string> after;
        for (size_t k = 0; k < parts.size(); ++k) {
            const std::string now = At(parts[k]);
            after.push_back(now == before[k] ? now : before[k] + " -> " + now.substr(now.find('(')));
        }
        EXPECT_EQ(after, row.after) << row.why;
        // One slot, each moved part once, as it stood.
        ASSERT_EQ(UndoTop, 0) << row.why;
        UndoLast(nullptr);
        for (size_t k = 0; k < parts.size(); ++k) EXPECT_EQ(At(parts[k]), before[k]) << row.why;
        EXPECT_EQ(UndoTop, -1) << row.why;
    }
}

TEST_F(WindowMoves, ShrinkMovesTheNearestFirstAndTheNetsAfter) {
    TCompRec* near = Square("N", 5300, 5000);
    TCompRec* far = Square("F", 9000, 5000);
    TCompRec* mid = Square("M", 2000, 5000);
    BuildNetTree(Wire("W", {near, far, mid}));
    CollectAll();
    DrawLog::Lines().clear();
    ShrinkToAnchor(TIntPoint{5000, 5000}, nullptr);
    EXPECT_EQ(DrawLog::Only("erase"), (std::vector<std::string>{"erase N", "erase M", "erase F"}));
    for (TCompRec* c : {near, far, mid}) EXPECT_EQ(c->Mark, 1) << c->Designator;
    // The net's tree is built on the new places.
    const TNetRec* w = near->FirstPin->Net;
    ASSERT_TRUE(w->TreeBuilt);
    for (const TNetNodeRec* n = w->FirstNode; n; n = NextTreeNode(n))
        EXPECT_EQ((TIntPoint{n->X, n->Y}), (TIntPoint{n->Pin->X, n->Pin->Y}));
}

TEST_F(WindowMoves, SpreadTwiceOverTheSameListInOneUndoStep) {
    BoardRect = TRectangle{0, 0, 10000, 4000};
    TCompRec* a = Square("A", 1000, 2000);
    TCompRec* b = Square("B", 1500, 2000);
    CollectAll();
    // Centre (5000, 2000). A first (4000 away): its x band (0, 1399)
    // centres on 699: dx -301, snapped to 700. B: band (801, 10000),
    // centre 5400. The y bands centre on 2000: no y step.
    SpreadInWindow(BoardRect, nullptr, true);
    EXPECT_EQ(At(a), "A (700, 2000)");
    EXPECT_EQ(At(b), "B (5400, 2000)");
    // The second pass over the same list moves them again: A's band is now
    // (0, 5299), centre 2649; B's (2701, 10000), centre 6350.
    SpreadInWindow(BoardRect, nullptr, false);
    EXPECT_EQ(At(a), "A (2600, 2000)");
    EXPECT_EQ(At(b), "B (6300, 2000)");
    ASSERT_EQ(UndoTop, 0) << "the pass without undo opens no slot";
    EXPECT_EQ(NewestUndoSlot()->Positions.Count(), 2);
    UndoLast(nullptr);
    EXPECT_EQ(At(a), "A (1000, 2000)");
    EXPECT_EQ(At(b), "B (1500, 2000)");
}

TEST_F(WindowMoves, HoleMovesTheFarthestFirstAwayFromThePoint) {
    BoardRect = TRectangle{0, 0, 10000, 4000};
    TCompRec* a = Square("A", 4000, 2000);
    TCompRec* b = Square("B", 6000, 2000);
    TCompRec* c = Square("C", 5000, 3500);
    CollectAll();
    DrawLog::Lines().clear();
    OpenHole(TIntPoint{5000, 2000}, nullptr);
    // C (1500 away) first: level with the point in x, it goes to lower x
    // (200), and up to 4000 - 50 - 100 = 3850, snapped to 3800. Then A and
    // B, 1000 away each, A listed first: A to the left and, level in y,
    // down below C; B to the right end of its band.
    EXPECT_EQ(DrawLog::Only("erase"), (std::vector<std::string>{"erase C", "erase A", "erase B"}));
    EXPECT_EQ(At(c), "C (200, 3800)");
    EXPECT_EQ(At(a), "A (200, 200)");
    EXPECT_EQ(At(b), "B (9800, 200)");
    UndoLast(nullptr);
    EXPECT_EQ(At(c), "C (5000, 3500)");
}

TEST_F(WindowMoves, AHoleStepGoesAwayFromThePointOrNotAtAll) {
    // P right of the point; N beside it to the right ends P's band. y has
    // no room. On a grid of 20 a band ending 21 short of P's clearance
    // would pull P 20 toward the point, were the limit taken as a move.
    struct Row {
        int32_t gap;
        const char* why;
    };
    for (const Row& row : std::vector<Row>{{51, "the band ends at P's clearance edge"},
                                           {30, "the band ends inside P's clearance"}}) {
        model_test::FreshModel();
        SetUp();
        BoardRect = TRectangle{0, 1850, 10000, 2150};
        GridStep = 20;
        TCompRec* p = Square("P", 6000, 2000);
        Square("N", 6100 + row.gap + 100, 2000, true);
        CollectAll();
        OpenHole(TIntPoint{5000, 2000}, nullptr);
        EXPECT_EQ(At(p), "P (6000, 2000)") << row.why;
    }
}

TEST_F(WindowMoves, AFixedComponentInTheListIsPassedOver) {
    TCompRec* a = Square("A", 3000, 3000);
    TCompRec* f = Square("F", 7000, 7000);
    CollectAll();
    f->Fixed = 1;
    ShrinkToAnchor(TIntPoint{5000, 5000}, nullptr);
    EXPECT_EQ(At(f), "F (7000, 7000)");
    EXPECT_EQ(f->Mark, 1);
    EXPECT_NE(At(a), "A (3000, 3000)");
    EXPECT_EQ(NewestUndoSlot()->Positions.Count(), 1);
}

// A generated board with its window over the whole of it.
void Generate(int count) {
    std::mt19937 random(11);
    model_test::GenerateBoard(random, count, 100000);
    GridStep = 500;
    WindowList->Clear();
    CollectInWindow(BoardRect);
}

TEST_F(WindowMoves, TheLiveGridStaysWhole) {
    Generate(80);
    StartLiveGrid();
    SpreadInWindow(BoardRect, nullptr, true);
    ExpectLiveGridFresh("spread");
    SpreadInWindow(BoardRect, nullptr, false);
    ExpectLiveGridFresh("second spread");
    ShrinkToAnchor(TIntPoint{50000, 50000}, nullptr);
    ExpectLiveGridFresh("shrink");
    OpenHole(TIntPoint{30000, 60000}, nullptr);
    ExpectLiveGridFresh("hole");
    UndoLast(nullptr);
    ExpectLiveGridFresh("undo");
}

TEST_F(WindowMoves, SortedPicksMoveAsTheWalkPerPick) {
    auto run = [](bool sortedPicks) {
        Generate(400);
        SetSortedWindowPicks(sortedPicks);
        std::vector<std::string> rows;
        auto note = [&](const std::string& what) {
            rows.push_back(what);
            for (TCompRec* c : Items<TCompRec>(CompList)) rows.push_back(PlacementOf(c) + " mark " + std::to_string(c->Mark));
            if (TUndoSlot* slot = NewestUndoSlot())
                for (TRefPos* pos : Items<TRefPos>(slot->Positions))
                    rows.push_back("saved " + pos->Comp->Designator + " " + std::to_string(pos->X) + " " +
                                   std::to_string(pos->Y));
        };
        ShrinkToAnchor(TIntPoint{50000, 50000}, nullptr);
        note("shrink");
        SpreadInWindow(BoardRect, nullptr, true);
        SpreadInWindow(BoardRect, nullptr, false);
        note("spread");
        OpenHole(TIntPoint{20000, 70000}, nullptr);
        note("hole");
        ShrinkToAnchor(TIntPoint{2000000000, 0}, nullptr);  // every centre 1e9 away or more: nothing moves
        note("far anchor");
        return rows;
    };
    const std::vector<std::string> sortedRows = run(true);
    model_test::FreshModel();
    const std::vector<std::string> walked = run(false);
    ASSERT_EQ(sortedRows.size(), walked.size());
    size_t moved = 0;
    for (size_t k = 0; k < sortedRows.size(); ++k) {
        EXPECT_EQ(sortedRows[k], walked[k]);
        moved += sortedRows[k].rfind("saved", 0) == 0;
    }
    EXPECT_GT(moved, 100u);
}

}  // namespace
