// Decoupling capacitors: the site and half-turn of each site number worked
// out by hand, the choice and marks of the targets, the group a capacitor
// belongs to, the panel's step as the start of a move, and the automatic
// phase with what "Allow errors" accepts, Escape, the live grid and the
// target index against the walk of CompList.
#include "EngineBoards.h"

#include "addin/engine/ComponentOperations.h"
#include "addin/engine/Decoupling.h"
#include "addin/engine/LivePlacement.h"
#include "addin/engine/MoveState.h"
#include "addin/engine/PlaceOptions.h"
#include "addin/model/Legality.h"
#include "addin/model/Lookups.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"
#include "platform/winapi/WinApi.h"

#include <gtest/gtest.h>

#include <random>

using namespace engine_test;

namespace {

// Pin n (from 1) of the component.
TPinRec* PinOf(TCompRec* c, int n) {
    TPinRec* p = c->FirstPin;
    for (int k = 1; p && k < n; ++k) p = p->Next;
    return p;
}

// Eight pads of an 800 x 600 frame: 1 to 4 along the bottom from the left,
// 5 to 8 along the top from the right.
std::vector<TIntPoint> EightPads() {
    return {{-300, -200}, {-100, -200}, {100, -200}, {300, -200}, {300, 200}, {100, 200}, {-100, 200}, {-300, 200}};
}

// A 10000 square board; large parts of 8 pads (frame 800 x 600) get VCC on
// pads 1, 4 and 6; capacitors of two pads 40 from their centre (frame
// 120 x 60) wait off the board with pad 1 (or 2) on VCC and the other on
// GND. Large clearance 50, small 20.
class Decap : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }
    void TearDown() override {
        AutoPlaceOptions = TAutoPlaceOptions{};
        SetDecapTargetIndex(true);
        DecapTarget = nullptr;
        EngineTest::TearDown();
    }
    void Build() {
        BoardRect = TRectangle{0, 0, 10000, 10000};
        LargeCompClearance = 50;
        SmallCompClearance = 20;
        ic8 = MakeFootprint("IC8", TRectangle{-400, -300, 400, 300}, EightPads());
        capFp = MakeFootprint("C", TRectangle{-60, -30, 60, 30}, {{-40, 0}, {40, 0}});
        vcc = MakeNet("VCC");
        gnd = MakeNet("GND");
        group = AddGroup("Decoup_VCC", 0);
    }
    TCompClassRec* AddGroup(const std::string& name, int32_t site) {
        auto* g = NewRecord<TCompClassRec>(name, "");
        g->PowerNet = "VCC";
        g->Direction = site;
        DecouplingList->Add(g);
        return g;
    }
    TCompRec* Ic(const std::string& name, int32_t x, int32_t y, int32_t rotation = 0, bool bottom = false,
                 TFootprintRec* fp = nullptr, std::vector<int> vccPads = {1, 4, 6}) {
        TCompRec* c = MakeComp(name, fp ? fp : ic8, x, y, rotation, bottom);
        for (int n : vccPads) AddPin(vcc, PinOf(c, n));
        return c;
    }
    TCompRec* Cap(const std::string& name, int vccPad = 1, TCompClassRec* in = nullptr, TFootprintRec* fp = nullptr) {
        in = in ? in : group;
        TCompRec* c = MakeComp(name, fp ? fp : capFp, 20000, 20000 + 100 * CompList->Count());
        AddPin(vcc, PinOf(c, vccPad));
        AddPin(gnd, PinOf(c, 3 - vccPad));
        c->DecouplingMember = 1;
        c->ClassIndex = DecouplingList->IndexOf(in);
        in->Members.Add(name);
        return c;
    }
    // FindDecapSite for the capacitor as the automatic phase asks.
    bool Find(TCompRec* cap, int32_t& x, int32_t& y) {
        CurrentComp = cap;
        return FindDecapSite(nullptr, x, y, false);
    }

    TFootprintRec* ic8 = nullptr;
    TFootprintRec* capFp = nullptr;
    TNetRec* vcc = nullptr;
    TNetRec* gnd = nullptr;
    TCompClassRec* group = nullptr;
};

TEST_F(Decap, EachSiteWorkedOutByHand) {
    // U1 at (5000, 5000): T = its frame (-400, -300, 400, 300); C1's frame
    // turned by 90 is (-30, -60, 30, 60); DragClearance 50. Its VCC pins
    // stand at (4700, 4800), (5300, 4800) and (5100, 5200).
    TCompRec* u1 = Ic("U1", 5000, 5000);
    TCompRec* c1 = Cap("C1");
    struct Row {
        int32_t site;
        std::string placement;
        TRectangle rect;
        const char* why;
    };
    const std::vector<Row> rows = {
        // y = T.y2 + 50 + 60: C1's lower edge 50 above U1's; its VCC pin
        // (5000, 5370) is 270 from (5100, 5200), 350 once half-turned.
        {0, "C1 (5000, 5410) 90 top", {4970, 5350, 5030, 5470}, "above, as turned"},
        // y = T.y1 - 50 + (-60): the VCC pin (5000, 4550) is 550 from the
        // nearest, 470 half-turned (5000, 4630).
        {1, "C1 (5000, 4590) 270 top", {4970, 4530, 5030, 4650}, "below, half-turned"},
        // The centre, on the bottom at 180; mirrored, the VCC pin (4960,
        // 5000) is 340 from (5100, 5200), 260 half-turned (5040, 5000).
        {2, "C1 (5000, 5000) 0 bottom", {4940, 4970, 5060, 5030}, "centre, other side, half-turned"},
        // The third VCC pin (5100, 5200); 40 from it either way round.
        {3, "C1 (5100, 5200) 180 bottom", {5040, 5170, 5160, 5230}, "under the last power pin"},
    };
    const TPlacementHead parked = [&] {
        TPlacementHead h;
        h.Rect = c1->Rect;
        CopyPlacement(c1, h);
        return h;
    }();
    for (const Row& row : rows) {
        group->Direction = row.site;
        u1->Mark = 0;
        DecapTarget = nullptr;
        PendingRotation = 999;
        GrabOffset = TIntPoint{7, 7};
        int32_t x = 0, y = 0;
        ASSERT_TRUE(Find(c1, x, y)) << row.why;
        EXPECT_EQ(PlacementOf(c1), row.placement) << row.why;
        EXPECT_EQ(c1->Rect, row.rect) << row.why;
        EXPECT_EQ((TIntPoint{x, y}), (TIntPoint{c1->X, c1->Y})) << row.why;
        EXPECT_EQ(PendingRotation, c1->Rotation) << row.why;
        EXPECT_EQ(PendingSide, c1->Bottom) << row.why;
        EXPECT_EQ(GrabOffset, (TIntPoint{0, 0})) << row.why;
        EXPECT_EQ(DecapTarget, u1) << row.why;
        EXPECT_EQ(u1->Mark, 1) << row.why;
        EXPECT_EQ(u1->DecapCount, 0) << "counted by the caller: " << row.why;
        EXPECT_EQ(DragClearance, 50) << row.why;
        EXPECT_EQ((TIntPoint{MoveStartX, MoveStartY}), (TIntPoint{parked.X, parked.Y})) << row.why;
        EXPECT_EQ(LastGoodPlacement.Rect, parked.Rect) << row.why;
        PlaceComponent(c1, parked.X, parked.Y, parked.Rotation, parked.Bottom);
    }
    EXPECT_EQ(UndoTop, -1) << "the automatic search opens no slot";
}

TEST_F(Decap, APowerPinThatComesNearerHalfTurnedIsPlacedHalfTurned) {
    Ic("U1", 5000, 5000);
    // VCC on pad 2: at 90 it stands at (5000, 5450), 350 from (5100, 5200);
    // half-turned at (5000, 5370), 270.
    TCompRec* c1 = Cap("C1", 2);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(Find(c1, x, y));
    EXPECT_EQ(PlacementOf(c1), "C1 (5000, 5410) 270 top");
    EXPECT_EQ(PendingRotation, 270);
}

TEST_F(Decap, TheSiteTurnsWithBothNaturalOrientationsAndTheTargetsRotation) {
    // U1 natural at 90, turned to 180: T = its frame turned by 270,
    // (-300, -400, 300, 400). C1 natural at 90 is not turned for site 0:
    // offset (0, 400 + 50 + 30), turned by 270 about U1: (5480, 5000), at
    // 90 - 90 + 90 + 180 = 270. U1's Rect ends at x 5400; C1's starts 50
    // beyond, centred on y 5000.
    TFootprintRec* upright = MakeFootprint("IC8V", TRectangle{-400, -300, 400, 300}, EightPads());
    upright->NaturalOrientation = 90;
    TFootprintRec* capUp = MakeFootprint("CV", TRectangle{-60, -30, 60, 30}, {{-40, 0}, {40, 0}});
    capUp->NaturalOrientation = 90;
    TCompRec* u1 = Ic("U1", 5000, 5000, 180, false, upright);
    TCompRec* c1 = Cap("C1", 1, nullptr, capUp);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(Find(c1, x, y));
    EXPECT_EQ(u1->Rect, (TRectangle{4600, 4700, 5400, 5300}));
    EXPECT_EQ(PlacementOf(c1), "C1 (5480, 5000) 270 top");
    EXPECT_EQ(c1->Rect, (TRectangle{5450, 4940, 5510, 5060}));
}

TEST_F(Decap, TheTargetIsTheFirstLargePartOfMoreThanSevenPadsOnThePowerNetStillFree) {
    TFootprintRec* seven = MakeFootprint("IC7", TRectangle{-400, -300, 400, 300},
                                         {{-300, -200}, {-100, -200}, {100, -200}, {300, -200}, {300, 200}, {100, 200},
                                          {-100, 200}});
    Ic("U7", 1000, 1000, 0, false, seven);                       // 7 pads
    Ic("UN", 2000, 1000, 0, false, nullptr, {});                 // no pin on VCC
    Ic("UP", 20000, 1000);                                       // not placed
    TCompRec* counted = Ic("UD", 3000, 1000);                    // has a capacitor
    counted->DecapCount = 1;
    TCompRec* marked = Ic("UM", 4000, 1000);                     // marked
    marked->Mark = 1;
    TCompRec* u8 = Ic("U8", 5000, 5000);
    TCompRec* next = Ic("U9", 7000, 5000);
    ASSERT_EQ(FindComponent("UP")->Placed, 0);
    TCompRec* c1 = Cap("C1");
    TCompRec* c2 = Cap("C2");
    TCompRec* c3 = Cap("C3");
    int32_t x = 0, y = 0;
    ASSERT_TRUE(Find(c1, x, y));
    EXPECT_EQ(DecapTarget, u8);
    // The mark keeps U8 from a second capacitor before it is counted.
    ASSERT_TRUE(Find(c2, x, y));
    EXPECT_EQ(DecapTarget, next);
    CommitDecap();
    EXPECT_EQ(DecapTarget, nullptr);
    EXPECT_EQ(next->DecapCount, 1);
    EXPECT_EQ(next->Mark, 1);
    // None left: nothing changes.
    const std::string before = PlacementOf(c3);
    EXPECT_FALSE(Find(c3, x, y));
    EXPECT_EQ(PlacementOf(c3), before);
    EXPECT_EQ(DecapTarget, nullptr);
}

TEST_F(Decap, OnlyAMemberOfTheGroupAtItsIndexHasASite) {
    Ic("U1", 5000, 5000);
    TCompRec* c1 = Cap("C1");
    auto* cls = NewRecord<TCompClassRec>("CAPS", "");
    CompClassList->Add(cls);
    int32_t x = 0, y = 0;
    struct Row {
        uint8_t member;
        int32_t index;
        int32_t site;
        bool found;
        const char* why;
    };
    const std::vector<Row> rows = {
        {0, 0, 0, false, "listed in a class too: index 0 names the class"},
        {1, 1, 0, false, "an index past DecouplingList"},
        {1, -1, 0, false, "a negative index"},
        {1, 0, 4, false, "a site the group cannot have"},
        {1, 0, 0, true, "the group's member"},
    };
    for (const Row& row : rows) {
        c1->DecouplingMember = row.member;
        c1->ClassIndex = row.index;
        group->Direction = row.site;
        EXPECT_EQ(Find(c1, x, y), row.found) << row.why;
        if (!row.found) {
            EXPECT_EQ(FindComponent("U1")->Mark, 0) << row.why;
        }
    }
    CurrentComp = nullptr;
    EXPECT_FALSE(FindDecapSite(nullptr, x, y, false));
}

// The panel's step is the start of the capacitor's move: the drop that
// follows puts it back into the live grid and undoes to where it waited.
TEST_F(Decap, ThePanelsStepDoesTheBookkeepingOfAMoveStart) {
    TCompRec* u1 = Ic("U1", 5000, 5000);
    TCompRec* other = Ic("U2", 2000, 2000);
    TCompRec* c1 = Cap("C1");
    BuildNetTree(vcc);
    BuildNetTree(gnd);
    StartLiveGrid();
    other->PushMark = 1;
    auto* stale = NewRecord<TConflictRec>();
    ConflictList->Add(stale);
    win::Stub_SetCursorPosQuiet(123, 456);
    const std::string parked = PlacementOf(c1);

    int32_t x = 0, y = 0;
    CurrentComp = c1;
    ASSERT_TRUE(FindDecapSite(nullptr, x, y, true));
    EXPECT_EQ(PlacementOf(c1), "C1 (5000, 5410) 90 top");
    EXPECT_EQ(ConflictList->Count(), 0);
    EXPECT_EQ(other->PushMark, 0);
    EXPECT_EQ(SavedCursorPos, (TIntPoint{123, 456}));
    // U1's Rect (4600, 4700, 5400, 5300) grown by 800 div 3 and 600 div 3.
    EXPECT_EQ(ViewRect, (TRectangle{4334, 4500, 5666, 5500}));
    ASSERT_NE(NewestUndoSlot(), nullptr);
    ASSERT_EQ(NewestUndoSlot()->Positions.Count(), 1);
    EXPECT_EQ(NewestUndoSlot()->Positions.At<TRefPos>(0)->Comp, c1);

    // The drop at the proposed site, and the panel's count.
    ReturnLiftedComponent(c1, [](TCompRec* c) { SetOnBoard(c); }, true);
    UpdateCongestionScore();
    ExpectLiveGridFresh("after the drop");
    CommitDecap();
    EXPECT_EQ(u1->DecapCount, 1);
    UndoLast(nullptr);
    EXPECT_EQ(PlacementOf(c1), parked);
    ExpectLiveGridFresh("after the undo");
}

// The automatic phase.
class DecapPhase : public Decap {
protected:
    void SetUp() override {
        Decap::SetUp();
        DrawLog::Install();
    }
    TDecapPhase Run() {
        TDecapPhase phase;
        PlaceDecouplingCapacitors(phase);
        return phase;
    }
};

TEST_F(DecapPhase, EachTargetGetsOneCapacitorAndTheTargetIsClearedAfter) {
    TCompRec* u1 = Ic("U1", 5000, 5000);
    TCompRec* u2 = Ic("U2", 2000, 2000);
    TCompRec* c1 = Cap("C1");
    TCompRec* c2 = Cap("C2");
    TCompRec* c3 = Cap("C3");
    const std::string waiting = PlacementOf(c3);
    const TDecapPhase phase = Run();
    EXPECT_EQ(PlacementOf(c1), "C1 (5000, 5410) 90 top placed");
    EXPECT_EQ(PlacementOf(c2), "C2 (2000, 2410) 90 top placed");
    EXPECT_EQ(PlacementOf(c3), waiting) << "no target left";
    EXPECT_EQ(phase.PlacedCount, 2);
    for (TCompRec* u : {u1, u2}) {
        EXPECT_EQ(u->DecapCount, 1) << u->Designator;
        EXPECT_EQ(u->Mark, 1) << u->Designator;
    }
    EXPECT_EQ(DecapTarget, nullptr);
    EXPECT_EQ(DrawLog::Only("animate"),
              (std::vector<std::string>{"animate C1 (20000, 20200) (5000, 5410) 4",
                                        "animate C2 (20000, 20300) (2000, 2410) 4"}));
    EXPECT_EQ(DrawLog::Only("draw C1"), (std::vector<std::string>{"draw C1 1 4", "draw C1 16 4"}));
}

// A site off the board is refused whatever errors are allowed: a large
// part across the top edge gets no capacitor above it, and on an L-shaped
// board one near the inner corner gets none in the missing quarter; a part
// well inside gets its capacitor as before.
TEST_F(DecapPhase, ACapacitorOffTheBoardOrOutsideTheOutlineIsRefused) {
    AutoPlaceOptions.AllowClearanceErrors = AutoPlaceOptions.AllowCollisionErrors = true;
    AutoPlaceOptions.AllowKeepoutErrors = true;
    TCompRec* across = Ic("U1", 5000, 9900);
    ASSERT_EQ(across->Placed, 1);
    TCompRec* c1 = Cap("C1");
    const std::string waiting = PlacementOf(c1);
    Run();
    EXPECT_EQ(PlacementOf(c1), waiting);
    EXPECT_EQ(across->DecapCount, 0);

    KeepOutOutline({{0, 0}, {10000, 0}, {10000, 5000}, {5000, 5000}, {5000, 10000}, {0, 10000}}, 20);
    PlaceComponent(across, 7000, 4600, 0, false);
    TCompRec* inside = Ic("U2", 2000, 2000);
    TCompRec* c2 = Cap("C2");
    ClearAllCompMarks();
    Run();
    EXPECT_EQ(PlacementOf(c1), waiting) << "the site above U1 lies in the missing quarter";
    EXPECT_EQ(across->DecapCount, 0);
    EXPECT_EQ(PlacementOf(c2), "C2 (2000, 2410) 90 top placed");
    EXPECT_EQ(inside->DecapCount, 1);
}

TEST_F(DecapPhase, AllowErrorsDecidesOnTheConflictsLeftAtTheSite) {
    // C1's site above U1 is (4970, 5350, 5030, 5470); the blocker is a
    // small part 120 x 60 or a keep-out. U2 takes a refused capacitor's
    // successor: a refused U1 keeps its mark.
    enum Blocker { None, Collision, Clearance, KeepOut };
    struct Row {
        Blocker blocker;
        bool clearance, collision, keepOut;
        bool placed;
        const char* why;
    };
    const std::vector<Row> rows = {
        {None, false, false, false, true, "nothing in the way"},
        {Collision, true, false, false, false, "a collision needs \"Component collision\""},
        {Collision, false, true, false, true, "a collision with \"Component collision\""},
        {Clearance, false, false, false, false, "too close, nothing allowed"},
        {Clearance, true, false, false, true, "too close with \"Component clearance\""},
        {Clearance, false, true, false, true, "too close with \"Component collision\""},
        {KeepOut, true, true, false, false, "a keep-out needs \"Keepout\""},
        {KeepOut, false, false, true, true, "on a keep-out with \"Keepout\""},
        {Collision, false, false, true, false, "\"Keepout\" allows no collision"},
    };
    for (const Row& row : rows) {
        model_test::FreshModel();
        Build();
        TCompRec* u1 = Ic("U1", 5000, 5000);
        TCompRec* u2 = Ic("U2", 2000, 2000);
        if (row.blocker == Collision) MakeComp("B", capFp, 5000, 5500);  // touches at y 5470
        if (row.blocker == Clearance) MakeComp("B", capFp, 5000, 5510);  // 10 away, clearance 20
        if (row.blocker == KeepOut) {
            auto* o = NewRecord<TObstacleRec>();
            o->Rect = TRectangle{4900, 5450, 5100, 5600};
            KeepOutList->Add(o);
        }
        TCompRec* c1 = Cap("C1");
        TCompRec* c2 = Cap("C2");
        const std::string waiting = PlacementOf(c1);
        AutoPlaceOptions.AllowClearanceErrors = row.clearance;
        AutoPlaceOptions.AllowCollisionErrors = row.collision;
        AutoPlaceOptions.AllowKeepoutErrors = row.keepOut;
        const TDecapPhase phase = Run();
        if (row.placed) {
            EXPECT_EQ(PlacementOf(c1), "C1 (5000, 5410) 90 top placed") << row.why;
            EXPECT_EQ(u1->DecapCount, 1) << row.why;
            EXPECT_EQ(PlacementOf(c2), "C2 (2000, 2410) 90 top placed") << row.why;
            EXPECT_EQ(phase.PlacedCount, 2) << row.why;
        } else {
            EXPECT_EQ(PlacementOf(c1), waiting) << row.why;
            EXPECT_EQ(u1->DecapCount, 0) << row.why;
            EXPECT_EQ(u1->Mark, 1) << "the refused target keeps its mark: " << row.why;
            EXPECT_EQ(PlacementOf(c2), "C2 (2000, 2410) 90 top placed") << row.why;
            EXPECT_EQ(phase.PlacedCount, 1) << row.why;
        }
        EXPECT_EQ(u2->DecapCount, 1) << row.why;
        EXPECT_EQ(ConflictList->Count(), 0) << row.why;
        EXPECT_EQ(DecapTarget, nullptr) << row.why;
    }
}

TEST_F(DecapPhase, AConflictResolvedByMovingIsAcceptedWhereTheCapacitorWent) {
    Ic("U1", 5000, 5000);
    MakeComp("B", capFp, 5000, 5500);
    TCompRec* c1 = Cap("C1");
    EngineHooks.ResolveByMoving = [](TCompRec* c, vcl::TCanvas*) {
        EXPECT_GT(ConflictList->Count(), 0);
        PlaceComponent(c, 5600, 5410, c->Rotation, c->Bottom);
        ClearConflicts();
        return !CollectConflicts(c);
    };
    Run();
    EXPECT_EQ(PlacementOf(c1), "C1 (5600, 5410) 90 top placed");
    EXPECT_EQ(DrawLog::Only("animate"), (std::vector<std::string>{"animate C1 (20000, 20200) (5600, 5410) 4"}));
}

TEST_F(DecapPhase, OnlyTheGroupsOwnUnplacedUnfixedMembersArePlaced) {
    Ic("U1", 5000, 5000);
    Ic("U2", 2000, 2000);
    Ic("U3", 8000, 8000);
    auto* cls = NewRecord<TCompClassRec>("CAPS", "");
    CompClassList->Add(cls);
    TCompRec* inClass = Cap("C1");
    inClass->DecouplingMember = 0;  // listed in the class CAPS too: index 0 is the class
    TCompRec* fixed = Cap("C2");
    fixed->Fixed = 1;
    TCompRec* placed = Cap("C3");
    PlaceComponent(placed, 500, 500, 0, false);
    placed->Placed = 1;
    TCompRec* c4 = Cap("C4");
    const std::string c1Was = PlacementOf(inClass), c2Was = PlacementOf(fixed), c3Was = PlacementOf(placed);
    Run();
    EXPECT_EQ(PlacementOf(inClass), c1Was);
    EXPECT_EQ(PlacementOf(fixed), c2Was);
    EXPECT_EQ(PlacementOf(placed), c3Was);
    EXPECT_EQ(PlacementOf(c4), "C4 (5000, 5410) 90 top placed") << "the first target is still free";
}

TEST_F(DecapPhase, EscapeLeavesTheRestUnplacedAndNoTarget) {
    Ic("U1", 5000, 5000);
    Ic("U2", 2000, 2000);
    TCompRec* c1 = Cap("C1");
    TCompRec* c2 = Cap("C2");
    TCompClassRec* second = AddGroup("Decoup_2", 0);
    TCompRec* c3 = Cap("C3", 1, second);
    // Escape arrives while C1 is drawn at its site.
    EngineHooks.DrawComponent = [](vcl::TCanvas*, TCompRec*, int32_t, uint8_t) { CancelRequested = 1; };
    const TDecapPhase phase = Run();
    CancelRequested = 0;
    EXPECT_EQ(c1->Placed, 1);
    EXPECT_EQ(c2->Placed, 0);
    EXPECT_EQ(c3->Placed, 0) << "the later groups too";
    EXPECT_EQ(phase.PlacedCount, 1);
    EXPECT_EQ(DecapTarget, nullptr);
}

TEST_F(DecapPhase, TheLiveGridStaysWhole) {
    Ic("U1", 5000, 5000);
    Ic("U2", 2000, 2000);
    MakeComp("B", capFp, 2000, 2500);  // refuses C2's site
    Cap("C1");
    Cap("C2");
    Cap("C3");
    for (TNetRec* net : Items<TNetRec>(NetList)) BuildNetTree(net);
    StartLiveGrid();
    Run();
    UpdateCongestionScore();
    ExpectLiveGridFresh("after the phase");
}

// A board of large parts of 8 and 16 pads on two power nets, some unplaced
// or counted, and two groups of capacitors, with blockers here and there.
void GenerateDecapBoard(std::mt19937& random) {
    auto pick = [&](int lo, int hi) { return lo + static_cast<int>(random() % unsigned(hi - lo + 1)); };
    BoardRect = TRectangle{0, 0, 40000, 40000};
    LargeCompClearance = 50;
    SmallCompClearance = 20;
    std::vector<TIntPoint> sixteen;
    for (int k = 0; k < 16; ++k) sixteen.push_back(TIntPoint{-700 + 100 * (k % 8) * 2, k < 8 ? -200 : 200});
    TFootprintRec* fps[2] = {MakeFootprint("IC8", TRectangle{-400, -300, 400, 300}, EightPads()),
                             MakeFootprint("IC16", TRectangle{-800, -300, 800, 300}, sixteen)};
    fps[1]->NaturalOrientation = 90;
    TFootprintRec* capFp = MakeFootprint("C", TRectangle{-60, -30, 60, 30}, {{-40, 0}, {40, 0}});
    TNetRec* power[2] = {MakeNet("VCC"), MakeNet("VDD")};
    TNetRec* gnd = MakeNet("GND");
    TCompClassRec* groups[2];
    for (int g = 0; g < 2; ++g) {
        groups[g] = NewRecord<TCompClassRec>("G" + std::to_string(g), "");
        groups[g]->PowerNet = power[g]->Name;
        groups[g]->Direction = pick(0, 3);
        DecouplingList->Add(groups[g]);
    }
    for (int i = 0; i < 150; ++i) {
        TFootprintRec* fp = fps[pick(0, 1)];
        const bool off = pick(0, 9) == 0;
        TCompRec* c = MakeComp("U" + std::to_string(i), fp, off ? 50000 : pick(1000, 39000), pick(1000, 39000),
                               90 * pick(0, 3), pick(0, 4) == 0);
        if (pick(0, 9) == 0) c->DecapCount = 1;
        for (TPinRec* p = c->FirstPin; p; p = p->Next)
            if (pick(0, 5) == 0) AddPin(power[pick(0, 1)], p);
    }
    for (int i = 0; i < 60; ++i) MakeComp("B" + std::to_string(i), capFp, pick(1000, 39000), pick(1000, 39000));
    for (int i = 0; i < 250; ++i) {
        const int g = pick(0, 1);
        TCompRec* c = MakeComp("C" + std::to_string(i), capFp, 60000, 100 * i);
        AddPin(power[g], c->FirstPin);
        AddPin(gnd, c->FirstPin->Next);
        c->DecouplingMember = 1;
        c->ClassIndex = g;
        groups[g]->Members.Add(c->Designator);
    }
}

TEST_F(DecapPhase, TheTargetIndexChoosesAsTheWalkOfTheList) {
    std::vector<std::vector<std::string>> results;
    for (bool indexed : {true, false}) {
        model_test::FreshModel();
        std::mt19937 random(7);
        GenerateDecapBoard(random);
        SetDecapTargetIndex(indexed);
        AutoPlaceOptions.AllowClearanceErrors = true;
        const TDecapPhase phase = Run();
        std::vector<std::string> rows{"placed " + std::to_string(phase.PlacedCount)};
        for (TCompRec* c : Items<TCompRec>(CompList))
            rows.push_back(PlacementOf(c) + " mark " + std::to_string(c->Mark) + " count " +
                           std::to_string(c->DecapCount));
        results.push_back(rows);
    }
    ASSERT_EQ(results[0].size(), results[1].size());
    for (size_t k = 0; k < results[0].size(); ++k) EXPECT_EQ(results[0][k], results[1][k]);
    EXPECT_NE(results[0][0], "placed 0");
}

}  // namespace
