// Whether a placement is legal: clearances, sides, the board edge, keep-outs.
#include "tests/support/BoardBuilders.h"

#include "addin/model/CompIndex.h"
#include "addin/model/Legality.h"
#include "addin/model/Placement.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tarnvell;
using namespace model_test;

namespace {

// Gives each test a 10000 x 10000 board, a clearance of 100 and two footprints with the same
// outline, one with holes and one surface mount. As the outline starts at (0, 0), an unturned top
// component placed at (x, y) covers (x, y, x + 1000, y + 1000).
class Legality : public ModelTest {
protected:
    // GapsAgainstTheClearance also calls this by hand after each FreshModel, so it must be able to
    // run more than once in a test.
    void SetUp() override {
        ModelTest::SetUp();
        BoardRect = TRectangle{0, 0, 10000, 10000};
        SmallCompClearance = 100;
        hole = MakeFootprint("HOLE", {0, 0, 1000, 1000}, {{100, 100}, {900, 900}});
        smd = MakeFootprint("SMD", {0, 0, 1000, 1000}, {{100, 100}, {900, 900}}, true);
    }
    void TearDown() override {
        // The clearances and the index switch are globals that outlive the fixture; left changed,
        // they would alter the tests that follow.
        SmallCompClearance = LargeCompClearance = 0;
        SetCompIndexEnabled(true);
        ModelTest::TearDown();
    }
    TFootprintRec* hole = nullptr;
    TFootprintRec* smd = nullptr;
};

// A gap equal to the clearance is legal, a smaller one is ConflictClearance, and mere contact is
// already ConflictOverlap. DX is the signed move that takes B clear of A: for B at 2099 it is 2000
// + 100 - 2099 = 1, and for B at -50, whose right edge is 950, it is 900 - 950 = -50.
TEST_F(Legality, GapsAgainstTheClearance) {
    // A is (1000, 1000, 2000, 2000); B as wide and tall, at the same height.
    struct Case {
        const char* what;
        int32_t bx;  // B's left edge
        bool legal;
        int32_t kind;  // 0: no conflict
        int32_t dx;
    } cases[] = {
        {"100 apart", 2100, true, 0, 0},
        {"99 apart", 2099, false, ConflictClearance, 1},
        {"touching", 2000, false, ConflictOverlap, 100},
        {"overlapping", 1500, false, ConflictOverlap, 600},
        {"left, 50 apart", -50, false, ConflictClearance, -50},
    };
    for (const Case& k : cases) {
        model_test::FreshModel();
        // The footprints have to be made again for the new model before MakeComp uses them.
        SetUp();
        TCompRec* a = MakeComp("A", hole, 1000, 1000);
        TCompRec* b = MakeComp("B", hole, k.bx, 1000);
        EXPECT_EQ(IsPlacementLegal(a, nullptr), k.legal) << k.what;
        EXPECT_TRUE(IsPlacementLegal(a, b)) << k.what << ": B excepted";
        EXPECT_EQ(CollectConflicts(a), k.kind != 0) << k.what;
        // A legal row has no conflict record to look at.
        if (!k.kind) continue;
        ASSERT_EQ(ConflictList->Count(), 1) << k.what;
        TConflictRec* r = ConflictList->At<TConflictRec>(0);
        EXPECT_EQ(r->Kind, k.kind) << k.what;
        EXPECT_EQ(r->Other, b);
        EXPECT_EQ(r->DX, k.dx) << k.what;
        // B shares A's full height, so it has to move by the whole 1000 plus the clearance: -1100.
        // Equal centres count as below.
        EXPECT_EQ(r->DY, 1000 - 2000 - 100) << k.what << ": B's centre is not above A's";
        EXPECT_EQ((std::tuple{r->X, r->Y}), (std::tuple{b->X, b->Y}));
        // The search goes by the other component of the record, so A, whose conflicts these are,
        // is not found.
        EXPECT_EQ(FindConflictWith(b), r);
        EXPECT_EQ(FindConflictWith(a), nullptr);
        ClearConflicts();
    }
}

TEST_F(Legality, SurfaceMountPartsOnOppositeSidesDoNotMeet) {
    TCompRec* a = MakeComp("A", smd, 1000, 1000);
    TCompRec* b = MakeComp("B", smd, 1000, 1000, 0, true);
    EXPECT_FALSE(CompsOverlap(a, b, 0));
    EXPECT_TRUE(IsPlacementLegal(a, nullptr));
    EXPECT_FALSE(CollectConflicts(a));
    // Mirrored about its origin, B covers (0, 1000, 1000, 2000) and meets A only along x = 1000,
    // which is enough for an overlap. Both footprints have the same outline, so the swap changes
    // nothing but the sides B occupies.
    b->Footprint = hole;  // a part with holes occupies both sides
    EXPECT_TRUE(CollectConflicts(a));
    EXPECT_EQ(ConflictList->At<TConflictRec>(0)->Kind, ConflictOverlap);
    ClearConflicts();
    EXPECT_EQ(ConflictList->Count(), 0);
}

// Two different rules: a legal placement lies wholly within the board, its edges included, while
// CompOnBoard is content with contact. C at x = 10000 still counts as on the board; one unit
// further, SetOnBoard clears its Placed flag.
TEST_F(Legality, TheBoardEdge) {
    TCompRec* inside = MakeComp("A", hole, 9000, 0);  // touches the right and bottom edges from inside
    EXPECT_TRUE(IsPlacementLegal(inside, nullptr));
    TCompRec* across = MakeComp("B", hole, 9500, 5000);
    EXPECT_FALSE(IsPlacementLegal(across, nullptr));
    EXPECT_TRUE(CompOnBoard(across));
    TCompRec* beside = MakeComp("C", hole, 10000, 5000);  // touching from outside
    EXPECT_TRUE(CompOnBoard(beside));
    PlaceComponent(beside, 10001, 5000, 0, false);
    SetOnBoard(beside);
    EXPECT_EQ(beside->Placed, 0);
}

TEST_F(Legality, KeepOuts) {
    auto* o = NewRecord<TObstacleRec>();
    // A keep-out of zero width still blocks: it is the line x = 3000, and the component's right
    // edge is 2000 + 1000.
    o->Rect = TRectangle{3000, 0, 3000, 10000};
    KeepOutList->Add(o);
    TCompRec* c = MakeComp("A", hole, 2000, 5000);  // its right edge on the keep-out line
    TObstacleRec* hit = nullptr;
    EXPECT_TRUE(HitsKeepOut(c, hit));
    EXPECT_EQ(hit, o);
    EXPECT_FALSE(IsPlacementLegal(c, nullptr));
    EXPECT_TRUE(CollectConflicts(c));
    ASSERT_EQ(ConflictList->Count(), 1);
    EXPECT_EQ(ConflictList->At<TConflictRec>(0)->Kind, ConflictKeepOut);
    // A keep-out conflict has no other component, so code that walks ConflictList must check Other
    // before using it.
    EXPECT_EQ(ConflictList->At<TConflictRec>(0)->Other, nullptr);
    // One free unit is enough here: the right edge is 2999, and the clearance of 100 between
    // components does not apply to keep-outs. A miss also sets the out parameter back to null.
    PlaceComponent(c, 1999, 5000, 0, false);
    EXPECT_FALSE(HitsKeepOut(c, hit));
    EXPECT_EQ(hit, nullptr);
    EXPECT_TRUE(IsPlacementLegal(c, nullptr));
}

TEST_F(Legality, ComponentsUnderAPoint) {
    TCompRec* top = MakeComp("T", hole, 0, 0);
    TCompRec* bottom = MakeComp("B", hole, 1200, 500, 0, true);  // mirrored: (200, 500, 1200, 1500)
    EXPECT_TRUE(ComponentsAt(700, 700));
    EXPECT_EQ(HitList->Count(), 2);
    EXPECT_EQ(HitList->At<TCompRec>(0), top);
    EXPECT_EQ(HitList->At<TCompRec>(1), bottom);
    EXPECT_EQ(CompDesignatorAt(700, 700, false, true), "B");
    // The third argument asks for the top side, the fourth for the bottom; with both set, the
    // answer is T, which is also first in HitList.
    EXPECT_EQ(CompDesignatorAt(700, 700, true, true), "T");
    EXPECT_EQ(CompDesignatorAt(1100, 1100, true, false), "") << "the bottom part only, and the top asked for";
    EXPECT_EQ(CompDesignatorAt(1000, 1000, true, false), "T") << "edges included";
    // A miss must empty HitList, or the two hits from before would pass for an answer.
    EXPECT_FALSE(ComponentsAt(5000, 5000));
    EXPECT_EQ(HitList->Count(), 0);
}

// Copies the rectangles in list order, so the comparisons check the order of the sites too. The
// records stay in the list, and the caller still has to clear them.
std::vector<TRectangle> Sites(const vcl::TList& list) {
    std::vector<TRectangle> out;
    for (TFreeSiteRec* s : Items<TFreeSiteRec>(list)) out.push_back(s->Rect);
    return out;
}

TEST_F(Legality, FreeSitesAroundComponents) {
    SmallCompClearance = 0;
    BoardRect = TRectangle{0, 0, 1000, 1000};
    TFootprintRec* box = MakeFootprint("BOX", {0, 0, 200, 200}, {{100, 100}, {150, 150}});
    TFootprintRec* small = MakeFootprint("SMALL", {0, 0, 100, 100}, {{50, 50}, {60, 60}});
    TCompRec* c = MakeComp("C", box, 400, 400);
    MakeComp("P", small, 700, 450);
    vcl::TList only;
    only.Add(c);
    vcl::TList sites;
    FindFreeSites(sites, only, SideBoth, 0);
    EXPECT_EQ(Sites(sites), (std::vector<TRectangle>{
                                {0, 601, 1000, 1000}, {0, 0, 1000, 399}, {0, 0, 399, 1000}, {601, 0, 699, 1000}}));
    ClearRecordList<TFreeSiteRec>(sites);
    FindFreeSites(sites, only, SideBoth, 49);
    EXPECT_EQ(Sites(sites).size(), 3u) << "the right site is 98 wide: exactly 2 x 49 is too narrow";
    ClearRecordList<TFreeSiteRec>(sites);
    FindFreeSites(sites, only, SideBoth, 48);
    EXPECT_EQ(Sites(sites).size(), 4u);
    ClearRecordList<TFreeSiteRec>(sites);
    FindFreeSites(sites, only, SideBoth, 500);
    EXPECT_TRUE(Sites(sites).empty()) << "every site too narrow: none, and not the board over C";
    ClearRecordList<TFreeSiteRec>(sites);

    SetCompPlaced(c, 0);
    FindFreeSites(sites, only, SideBoth, 0);
    EXPECT_EQ(Sites(sites), (std::vector<TRectangle>{{0, 0, 1000, 1000}})) << "no placed component: the board";
    EXPECT_EQ(sites.At<TFreeSiteRec>(0)->Side, SideBoth);
    ClearRecordList<TFreeSiteRec>(sites);
}

TEST_F(Legality, FreeBandsStopAtTheNearestNeighbours) {
    SmallCompClearance = 0;
    BoardRect = TRectangle{0, 0, 1000, 1000};
    TFootprintRec* box = MakeFootprint("BOX", {0, 0, 200, 200}, {{100, 100}, {150, 150}});
    TFootprintRec* small = MakeFootprint("SMALL", {0, 0, 100, 100}, {{50, 50}, {60, 60}});
    TCompRec* c = MakeComp("C", box, 400, 400);
    MakeComp("P", small, 450, 800);  // above
    MakeComp("Q", small, 100, 450);  // left
    MakeComp("R", small, 450, 300);  // overlaps C's edge: ignored
    TRectangle h;
    TRectangle v;
    // C covers (400, 400, 600, 600). P begins at y = 800 and Q ends at x = 200, so the bands stop
    // at 799 and 201. R meets C at y = 400 and would leave no room below, so the bands run on to
    // the board edge there.
    FindFreeBands(c, h, v);
    EXPECT_EQ(h, (TRectangle{201, 0, 1000, 799}));
    EXPECT_EQ(v, (TRectangle{201, 0, 1000, 799}));
}

// Everything the queries answer for every component of the board, as text.
std::string Answers(std::mt19937& random) {
    std::ostringstream out;
    auto rect = [&](const TRectangle& r) { out << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2 << ";"; };
    // Each component uses one random draw, to choose the component to except. Runs can be compared
    // only if they start from the same seed and the same model.
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        out << c->Designator << ":" << IsPlacementLegal(c, nullptr)
            << IsPlacementLegal(c, CompList->At<TCompRec>(static_cast<int>(random() % uint32_t(CompList->Count()))));
        ClearConflicts();
        CollectConflicts(c);
        for (TConflictRec* r : Items<TConflictRec>(ConflictList))
            out << " " << (r->Other ? r->Other->Designator : "-") << r->Kind << "/" << r->DX << "/" << r->DY;
        ClearConflicts();
        TRectangle h;
        TRectangle v;
        FindFreeBands(c, h, v);
        rect(h);
        rect(v);
        vcl::TList sites;
        // The sites of all six calls gather in one list, which is read and cleared once
        // afterwards.
        for (int side = 1; side <= 3; ++side)
            for (int margin : {0, 40}) CollectFreeSitesAround(c, sites, side, margin);
        for (TFreeSiteRec* s : Items<TFreeSiteRec>(sites)) rect(s->Rect);
        ClearRecordList<TFreeSiteRec>(sites);
        out << "\n";
    }
    vcl::TList sites;
    FindFreeSites(sites, *CompList, SideTop, 20);
    for (TFreeSiteRec* s : Items<TFreeSiteRec>(sites)) rect(s->Rect);
    ClearRecordList<TFreeSiteRec>(sites);
    for (int k = 0; k < 50; ++k) {
        // The points run from 1000 before the board's corner to 10999 past it, so some fall
        // outside and test misses as well.
        int32_t x = BoardRect.x1 + static_cast<int32_t>(random() % 12000) - 1000;
        int32_t y = BoardRect.y1 + static_cast<int32_t>(random() % 12000) - 1000;
        ComponentsAt(x, y);
        for (TCompRec* c : Items<TCompRec>(HitList)) out << c->Designator << " ";
        out << "|" << CompDesignatorAt(x, y, true, false) << "|" << CompDesignatorAt(x, y, false, true) << "\n";
    }
    return out.str();
}

TEST_F(Legality, TheIndexAnswersAsAWalkOfTheWholeList) {
    for (int count : {1, 15, 120, 400}) {
        model_test::FreshModel();
        std::mt19937 random(7919 + count);
        GenerateBoard(random, count, 10000);
        // Round 0 asks about the board as generated, the later rounds after components were moved
        // with the index switched on. The index therefore has to keep up with PlaceComponent, also
        // for positions from -3000 to 12999, beyond the board.
        for (int round = 0; round < 3; ++round) {
            std::mt19937 queries(round);
            SetCompIndexEnabled(false);
            std::string walked = Answers(queries);
            // The queries have a generator of their own, set back here so that both runs ask the
            // same questions; drawing from the board's generator would make the texts differ for
            // no fault of the index.
            queries.seed(round);
            SetCompIndexEnabled(true);
            std::string indexed = Answers(queries);
            ASSERT_EQ(indexed, walked) << count << " components, round " << round;
            // Move a third of the components, some far off the board.
            for (TCompRec* c : Items<TCompRec>(CompList))
                if (random() % 3 == 0)
                    PlaceComponent(c, static_cast<int32_t>(random() % 16000) - 3000,
                                   static_cast<int32_t>(random() % 16000) - 3000, 90 * static_cast<int32_t>(random() % 4),
                                   random() % 2);
        }
    }
}

}  // namespace
