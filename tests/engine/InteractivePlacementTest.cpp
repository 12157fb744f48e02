// The mouse move of one component on small hand-made boards: slides that
// shove neighbours within the nudge distance or without limit, refused
// steps, drops onto other components with each choice of the dialog, turns
// while the component hangs on the cursor, the pull arrow, undo and the
// live grid.
#include "EngineBoards.h"

#include "addin/display/PickList.h"
#include "addin/engine/ComponentOperations.h"
#include "addin/engine/InteractivePlacement.h"
#include "addin/engine/MoveState.h"
#include "addin/engine/PlacementDialogs.h"
#include "addin/model/Legality.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/ModalDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine_test;

namespace {

// 200 x 200 parts with one pad each, on a grid of 100 with a nudge of 200.
class Interactive : public EngineTest {
protected:
    // Tables further down call SetUp and TearDown once for each case, besides the calls the test
    // framework makes, so each must put its globals into a known state whatever ran before. A's
    // body covers x from 1900 to 2100 and B's from 2200 to 2400, which leaves a gap of 100 between
    // them.
    void SetUp() override {
        EngineTest::SetUp();
        BoardRect = TRectangle{0, 0, 10000, 10000};
        GridStep = 100;
        NudgeStep = 200;
        SlideMode = UnlimitedPush = PanelPlaceMode = CancelRequested = ComponentPicked = ShowRatsnest = 0;
        fp = MakeFootprint("BOX", TRectangle{-100, -100, 100, 100}, {{0, 0}});
        a = MakeComp("A", fp, 2000, 2000);
        b = MakeComp("B", fp, 2300, 2000);
        // F stands far from the other two, so it has no part in a test until that test moves it
        // next to them.
        far = MakeComp("F", fp, 8000, 8000);
        DrawLog::Install();
        win::SetCursorPos(500, 500);
    }
    // The hook goes first because it may hold references to a test's locals. BtnBottomDlg only
    // borrows the form that the fixture owns, so it is cleared together with it.
    void TearDown() override {
        win::Stub_SetModalHook(nullptr);
        dialog.reset();
        BtnBottomDlg = nullptr;
        SlideMode = UnlimitedPush = PanelPlaceMode = CancelRequested = ComponentPicked = ShowRatsnest = 0;
        PlaceMode = PickListOpen = 0;
        LiveCongestion = 0;
        CurrentComp = nullptr;
        CurrentDesignator.clear();
        EngineTest::TearDown();
    }
    // Starts moving c grabbed at the mouse position (x, y).
    int32_t Begin(TCompRec* c, int32_t x, int32_t y) {
        CurrentComp = c;
        CurrentDesignator = c->Designator;
        // BeginMove takes the grip from MousePos, so the mouse position has to be set before the
        // call: grabbing A at 2050 while it stands at 2000 gives a GrabOffset of 50.
        MousePos = TIntPoint{x, y};
        return BeginMove(nullptr);
    }
    // One mouse step to the board point (x, y), the cursor at (sx, 500).
    bool Step(int32_t x, int32_t y, int32_t sx = 500) {
        // The delta needs the old MousePos, so it is taken before that is overwritten. The screen
        // cursor is independent of the board point, which lets a test tell the jump back of the
        // cursor from the jump back of the part.
        MouseDelta = TIntPoint{x - MousePos.x, y - MousePos.y};
        MousePos = TIntPoint{x, y};
        win::SetCursorPos(sx, 500);
        return DragMove(nullptr);
    }
    // The drop dialog answered by the driver.
    void Answer(std::function<void(win::IUserActions&)> drive) {
        // The form must exist, and the global must point to it, before DropMove can ask. The
        // driver is copied into the hook, but what it captured by reference must live until the
        // drop is over.
        dialog.reset(vcl::CreateForm<TBtnBottomDlg>(nullptr));
        BtnBottomDlg = dialog.get();
        win::Stub_SetModalHook([drive](win::HWND, win::IUserActions& user) { drive(user); });
    }
    int32_t SlotSize() {
        // One position is stored for each component the move has touched, so 1 means the moved
        // part alone and 2 means one shoved part as well. The result is -1 when there is no slot
        // at all, which differs from an empty one.
        TUndoSlot* slot = NewestUndoSlot();
        return slot ? slot->Positions.Count() : -1;
    }
    TIntPoint Cursor() {
        win::POINT p{};
        win::GetCursorPos(&p);
        return TIntPoint{p.x, p.y};
    }
    TFootprintRec* fp = nullptr;
    TCompRec *a = nullptr, *b = nullptr, *far = nullptr;
    std::unique_ptr<TBtnBottomDlg> dialog;
};

TEST_F(Interactive, AMoveStartsOnlyForAMovableComponent) {
    // A parked off the board, with the mode flag set.
    auto Unplaced = [&](uint8_t& mode) {
        // The flag is passed by reference and set only when the case is arranged, because the loop
        // clears all the mode flags first.
        mode = 1;
        MoveComponent(a, 20000, 2000, 0, false);
        return a;
    };
    struct Case {
        const char* what;
        std::function<TCompRec*()> arrange;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"no component", [] { return nullptr; }, MoveNoComponent},
        {"fixed", [&] { a->Fixed = 1; return a; }, MoveFixed},
        {"slide on a component that breaks a rule",
         [&] {
             // At 2100 B's body starts at x = 2000 and overlaps A's, which ends at 2100, so A
             // already breaks a rule before the slide begins.
             SlideMode = 1;
             MoveComponent(b, 2100, 2000, 0, false);
             return a;
         },
         MoveRefused},
        {"slide on an unplaced one", [&] { return Unplaced(SlideMode); }, MoveRefused},
        {"push without limit on an unplaced one", [&] { return Unplaced(UnlimitedPush); }, MoveRefused},
        {"move on an unplaced one", [&] { return Unplaced(PlaceMode); }, MoveStarted},
    };
    // Each case starts from the same board. The undo stack is emptied after the parts are put
    // back, so UndoTop shows what BeginMove itself did: 0 when it opened a slot, -1 when it
    // refused and left none behind.
    for (const Case& c : cases) {
        SlideMode = UnlimitedPush = ComponentPicked = PlaceMode = 0;
        a->Fixed = 0;
        MoveComponent(a, 2000, 2000, 0, false);
        MoveComponent(b, 2300, 2000, 0, false);
        ClearUndoStack();
        TCompRec* comp = c.arrange();
        CurrentComp = comp;
        MousePos = TIntPoint{2000, 2000};
        EXPECT_EQ(BeginMove(nullptr), c.expected) << c.what;
        EXPECT_EQ(ComponentPicked, c.expected == MoveStarted ? 1 : 0) << c.what;
        EXPECT_EQ(UndoTop, c.expected == MoveStarted ? 0 : -1) << c.what;
    }
}

// The hooks as the composition root fills them, before any test empties them.
const TEngineHooks RootHooks = EngineHooks;

TEST_F(Interactive, APickOfOneChoosesItAndOfSeveralOpensTheListWhoseRowStartsTheMoveWhereItOpened) {
    // Opening and closing are reduced to the flag, so no list window is needed. The return to the
    // corner stays the real hook, since the cursor position it leaves is checked below.
    EngineHooks.OpenPickList = [](vcl::TCanvas*) { PickListOpen = 1; };
    EngineHooks.ClosePickList = [](vcl::TCanvas*) { PickListOpen = 0; };
    EngineHooks.ReturnToPickListCorner = RootHooks.ReturnToPickListCorner;
    MousePos = TIntPoint{2000, 2000};
    EXPECT_TRUE(PickComponent(nullptr));
    EXPECT_EQ(CurrentDesignator, "A");
    MousePos = TIntPoint{5000, 5000};
    CurrentDesignator.clear();
    EXPECT_FALSE(PickComponent(nullptr)) << "nothing there";
    EXPECT_EQ(CurrentDesignator, "");

    // B now covers x from 2000 to 2200 and A from 1900 to 2100, so the point at 2050 lies in both
    // and the pick is ambiguous.
    MoveComponent(b, 2100, 2000, 0, false);
    PlaceMode = 1;
    MousePos = TIntPoint{2050, 2000};
    EXPECT_FALSE(PickComponent(nullptr));
    EXPECT_EQ(PickListOpen, 1);
    EXPECT_EQ(HitList->Count(), 2);
    // The row is chosen with the cursor elsewhere; the move starts where
    // the list opened.
    PickRect = TRectangle{40, 60, 140, 100};
    // The cursor stood at (440, 360) on the screen when the list opened, with its corner at (40,
    // 60) in the window. The later position (470, 380) must not survive the choice. Rows count
    // from 0, so row 1 is the second hit, B.
    CursorScreenPos = TIntPoint{440, 360};
    win::SetCursorPos(470, 380);
    PickListIndex = 1;
    EXPECT_TRUE(PickComponent(nullptr));
    EXPECT_EQ(PickListOpen, 0);
    EXPECT_EQ(CurrentDesignator, "B");
    EXPECT_EQ(Cursor().x, 440);
    EXPECT_EQ(Cursor().y, 360);
    EXPECT_EQ(MousePixel.x, 40);
    EXPECT_EQ(MousePixel.y, 60);

    EXPECT_FALSE(PickComponent(nullptr));
    // An index of -1 means that no row was hit: the call returns false and the list still ends up
    // closed.
    PickListIndex = -1;
    EXPECT_FALSE(PickComponent(nullptr)) << "no row chosen";
    EXPECT_EQ(PickListOpen, 0);
}

TEST_F(Interactive, ASlideShovesTheNeighbourWithinTheNudgeThenAcrossAndCtrlLiftsTheLimit) {
    SlideMode = 1;
    ASSERT_EQ(Begin(a, 2000, 2000), MoveStarted);
    // A's right edge comes to 2300, so B has to stand at 2400 for the bodies just to touch, which
    // is allowed. The nudge limit counts from B's home at 2300, not from its last place, and
    // separately in x and y: (2500, 1800) is 200 away in each direction and still within it.
    EXPECT_TRUE(Step(2200, 2000));
    EXPECT_EQ(PlacementOf(b), "B (2400, 2000) 0 top placed");
    EXPECT_TRUE(Step(2300, 2000));
    EXPECT_EQ(PlacementOf(b), "B (2500, 2000) 0 top placed") << "two grid steps: the nudge";
    EXPECT_TRUE(Step(2400, 2000));
    EXPECT_EQ(PlacementOf(b), "B (2500, 1800) 0 top placed") << "a third step in x is too far: it goes down";
    EXPECT_EQ(PlacementOf(a), "A (2400, 2000) 0 top placed");
    EXPECT_EQ(b->PushMark, 1);
    EXPECT_EQ(SlotSize(), 2) << "the shoved part is saved once";

    // The same with Ctrl held: it goes on in x.
    ASSERT_TRUE(DropMove(nullptr));
    // One undo takes back the moved part and the part it shoved, since both are saved in the slot
    // opened by BeginMove.
    UndoLast(nullptr);
    EXPECT_EQ(PlacementOf(a), "A (2000, 2000) 0 top placed");
    EXPECT_EQ(PlacementOf(b), "B (2300, 2000) 0 top placed");
    // The same three steps now take B to 2600, which is 300 from its home and so beyond the nudge
    // of 200.
    UnlimitedPush = 1;
    ASSERT_EQ(Begin(a, 2000, 2000), MoveStarted);
    for (int32_t x : {2200, 2300, 2400}) EXPECT_TRUE(Step(x, 2000));
    EXPECT_EQ(PlacementOf(b), "B (2600, 2000) 0 top placed");
}

TEST_F(Interactive, RefusedStepsJumpBackWithTheCursor) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        TIntPoint to;
    };
    const std::vector<Case> cases = {
        {"off the board", [] {}, {0, 2000}},
        {"into a keep-out",
         [] {
             auto* o = NewRecord<TObstacleRec>();
             o->Rect = TRectangle{1500, 2500, 1700, 2700};
             KeepOutList->Add(o);
         },
         {1600, 2500}},
        {"against a fixed part", [&] { b->Fixed = 1; }, {2200, 2000}},
        {"against a part with no room within the nudge",
         [&] {
             // F touches B on the right and cannot give way, so B cannot go on in x. Going above
             // or below A would take 200, and the nudge is only 100, so every way is closed.
             MoveComponent(far, 2500, 2000, 0, false);
             far->Fixed = 1;
             NudgeStep = 100;
         },
         {2200, 2000}},
    };
    for (const Case& c : cases) {
        // Arranging a case changes the nudge, fixes parts or adds a keep-out, so each case gets a
        // board of its own. SetUp must come before arrange, or it would undo those changes.
        SetUp();
        c.arrange();
        SlideMode = 1;
        ASSERT_EQ(Begin(a, 2000, 2000), MoveStarted) << c.what;
        // This accepted step makes 1900 the last good place and 480 the saved cursor position. The
        // refused step must return to these, not to the start at 2000, and the move stays alive so
        // that the part can still be dropped.
        EXPECT_TRUE(Step(1900, 2000, 480)) << c.what;
        EXPECT_EQ(SavedCursorPos.x, 480) << c.what;
        EXPECT_FALSE(Step(c.to.x, c.to.y, 900)) << c.what;
        EXPECT_EQ(PlacementOf(a), "A (1900, 2000) 0 top placed") << c.what;
        EXPECT_EQ(LastGoodPlacement.X, 1900) << c.what;
        EXPECT_EQ(Cursor().x, 480) << c.what;
        EXPECT_EQ(ConflictList->Count(), 0) << c.what;
        EXPECT_EQ(ComponentPicked, 1) << c.what;
        ASSERT_TRUE(DropMove(nullptr)) << c.what;
        TearDown();
    }
}

TEST_F(Interactive, AShovedPartGoesHomeOnceTheMovedOneLetsGo) {
    SlideMode = 1;
    ASSERT_EQ(Begin(a, 2000, 2000), MoveStarted);
    EXPECT_TRUE(Step(2200, 2000));
    EXPECT_EQ(b->X, 2400);
    // B's home begins at x = 2200 while A reaches 2300, so B stays shoved and is not saved a
    // second time. With A at 2100 its right edge is exactly 2200: B fits again, goes home, and its
    // saved position leaves the undo slot.
    EXPECT_TRUE(Step(2200, 2000));
    EXPECT_EQ(b->X, 2400) << "its home is still taken";
    EXPECT_EQ(SlotSize(), 2);
    EXPECT_TRUE(Step(2100, 2000));
    EXPECT_EQ(PlacementOf(b), "B (2300, 2000) 0 top placed");
    EXPECT_EQ(b->PushMark, 0);
    EXPECT_EQ(SlotSize(), 1);
    EXPECT_EQ(DrawLog::Only("erase B"), (std::vector<std::string>{"erase B", "erase B"}))
        << "shown where it was shoved, then at home";
}

TEST_F(Interactive, AStepRefusedAfterAShoveKeepsTheShoveAndUndoTakesBackEverything) {
    // B can be shoved, the fixed F above it cannot.
    MoveComponent(far, 2300, 2250, 0, false);
    // F's body spans y from 2150 to 2350. A at (2200, 2100) reaches up to 2200 and so hits both B
    // and F: B moves aside, F cannot, and only A goes back.
    far->Fixed = 1;
    SlideMode = 1;
    ASSERT_EQ(Begin(a, 2000, 2000), MoveStarted);
    EXPECT_TRUE(Step(2100, 2000));
    // The log is emptied here so that the lines checked below come from the refused step alone.
    DrawLog::Lines().clear();
    EXPECT_FALSE(Step(2200, 2100));
    EXPECT_EQ(PlacementOf(a), "A (2100, 2000) 0 top placed");
    EXPECT_EQ(PlacementOf(b), "B (2400, 2000) 0 top placed") << "shoved before the refusal";
    EXPECT_EQ(DrawLog::Only("draw B"), (std::vector<std::string>{"draw B 1 4", "draw B 16 4"}));
    EXPECT_TRUE(Step(2200, 2000));
    EXPECT_EQ(PlacementOf(b), "B (2400, 2000) 0 top placed");
    ASSERT_TRUE(DropMove(nullptr));
    EXPECT_EQ(DrawLog::Only("recheck"), (std::vector<std::string>{"recheck A"}));
    UndoLast(nullptr);
    EXPECT_EQ(PlacementOf(a), "A (2000, 2000) 0 top placed");
    EXPECT_EQ(PlacementOf(b), "B (2300, 2000) 0 top placed");
    EXPECT_EQ(UndoTop, -1);
}

TEST_F(Interactive, DropOntoAPartWithEachChoice) {
    // A dropped at (2200, 2000) lies over B; B is clear half a grid beyond
    // its displacement in x (100) and in y (-200): x wins.
    struct Case {
        const char* what;
        const char* button;
        // This is what DropMove returns, and it also decides whether the part is still picked
        // afterwards: after Cancel it stays on the cursor, and nothing is rechecked.
        bool ends;
        const char* bAfter;
        std::vector<std::string> rechecks;
    };
    const std::vector<Case> cases = {
        {"Splash", "OKBtn", true, "B (2500, 2000) 0 top placed", {"queue B", "recheck A"}},
        {"Place", "PlaceBtn", true, "B (2300, 2000) 0 top placed", {"queue B", "recheck A"}},
        {"Cancel", "CancelBtn", false, "B (2300, 2000) 0 top placed", {}},
    };
    for (const Case& c : cases) {
        SetUp();
        Answer([&](win::IUserActions& user) { EXPECT_TRUE(user.Click(c.button)) << c.what; });
        ASSERT_EQ(Begin(a, 2000, 2000), MoveStarted) << c.what;
        EXPECT_TRUE(Step(2200, 2000, 520)) << c.what;
        DrawLog::Lines().clear();
        // The cursor is moved away from 520, where the last step left it. After Cancel it must be
        // at 600, so a cancelled drop does not jump back as a refused step does.
        win::SetCursorPos(600, 600);
        EXPECT_EQ(DropMove(nullptr), c.ends) << c.what;
        EXPECT_TRUE(dialog->OKBtn->Enabled()) << c.what;
        EXPECT_EQ(PlacementOf(a), "A (2200, 2000) 0 top placed") << c.what;
        EXPECT_EQ(PlacementOf(b), c.bAfter) << c.what;
        // The queued parts are listed before the rechecked ones whatever their order in the log,
        // so this comparison does not test the order between the two kinds.
        std::vector<std::string> checks = DrawLog::Only("queue");
        for (const std::string& l : DrawLog::Only("recheck")) checks.push_back(l);
        EXPECT_EQ(checks, c.rechecks) << c.what;
        EXPECT_EQ(ComponentPicked, c.ends ? 0 : 1) << c.what;
        EXPECT_EQ(ConflictList->Count(), 0) << c.what;
        if (!c.ends) {
            // Still on the cursor: on to a free place and down.
            EXPECT_EQ(Cursor().x, 600) << c.what;
            EXPECT_TRUE(Step(5000, 5000)) << c.what;
            EXPECT_TRUE(DropMove(nullptr)) << c.what;
            EXPECT_EQ(PlacementOf(a), "A (5000, 5000) 0 top placed") << c.what;
        }
        // The undo covers the whole move from its start: in the Cancel case A returns from (5000,
        // 5000) to (2000, 2000), with no stop at the place of the cancelled drop.
        UndoLast(nullptr);
        EXPECT_EQ(PlacementOf(a), "A (2000, 2000) 0 top placed") << c.what;
        EXPECT_EQ(PlacementOf(b), "B (2300, 2000) 0 top placed") << c.what;
        TearDown();
    }
}

TEST_F(Interactive, DropOntoAKeepOutOffersOnlyPlaceAndCancel) {
    auto* o = NewRecord<TObstacleRec>();
    o->Rect = TRectangle{5000, 5000, 5200, 5200};
    KeepOutList->Add(o);
    bool splashRefused = false;
    // Click returns false for a button that cannot be pressed, and this shows that Splash is not
    // offered: a keep-out cannot be shoved aside. The second click then ends the dialog.
    Answer([&](win::IUserActions& user) {
        splashRefused = !user.Click("OKBtn");
        user.Click("PlaceBtn");
    });
    ASSERT_EQ(Begin(a, 2000, 2000), MoveStarted);
    EXPECT_TRUE(Step(5100, 5100));
    EXPECT_TRUE(DropMove(nullptr));
    EXPECT_TRUE(splashRefused);
    EXPECT_TRUE(dialog->BiPict3->Visible());
    EXPECT_EQ(PlacementOf(a), "A (5100, 5100) 0 top placed");
    EXPECT_EQ(DrawLog::Only("recheck"), (std::vector<std::string>{"recheck A"}));
}

TEST_F(Interactive, EscapeDuringAMovePutsEverythingBack) {
    SlideMode = 1;
    ASSERT_EQ(Begin(a, 2000, 2000), MoveStarted);
    EXPECT_TRUE(Step(2200, 2000));
    // With this flag set, DropMove rolls the move back instead of dropping: it returns true
    // because the move is over, the shoved B goes home too, and no undo slot remains.
    CancelRequested = 1;
    EXPECT_TRUE(DropMove(nullptr));
    EXPECT_EQ(PlacementOf(a), "A (2000, 2000) 0 top placed");
    EXPECT_EQ(PlacementOf(b), "B (2300, 2000) 0 top placed");
    EXPECT_EQ(UndoTop, -1);
    EXPECT_EQ(ComponentPicked, 0);
}

TEST_F(Interactive, TurnsAndFlipsWhileHangingKeepTheGripOnTheSamePoint) {
    ASSERT_EQ(Begin(a, 2050, 2000), MoveStarted);
    EXPECT_EQ(GrabOffset.x, 50);
    RotatePending();
    RotatePending();
    EXPECT_EQ(PendingRotation, 180);
    EXPECT_EQ(a->Rotation, 0) << "only at the next step";
    // The grip of (50, 0) turned by 180 degrees is (-50, 0), so the part goes to 3050 + 50 = 3100.
    // The flip below mirrors the grip in x back to 50, and the part goes to 3050 - 50 = 3000.
    EXPECT_TRUE(Step(3050, 3000));
    EXPECT_EQ(PlacementOf(a), "A (3100, 3000) 180 top placed");
    EXPECT_EQ(GrabOffset.x, -50);
    EXPECT_EQ(GrabOffset.y, 0);
    FlipPending();
    EXPECT_TRUE(Step(3050, 3000));
    EXPECT_EQ(PlacementOf(a), "A (3000, 3000) 180 bottom placed");
    EXPECT_EQ(GrabOffset.x, 50);
    RotatePending();
    RotatePending();
    RotatePending();
    RotatePending();
    EXPECT_EQ(PendingRotation, 180) << "a whole turn";
    EXPECT_TRUE(DropMove(nullptr));
    EXPECT_EQ(PlacementOf(a), "A (3000, 3000) 180 bottom placed");
}

TEST_F(Interactive, ATurnInARefusedSlideStepTurnsTheGripOnlyOnce) {
    SlideMode = 1;
    ASSERT_EQ(Begin(a, 2050, 2000), MoveStarted);
    RotatePending();
    // The refusal must restore the grip along with the placement, while the turn stays pending.
    // The next step then turns (50, 0) once to (0, 50), which gives (3050, 2950) and on the grid
    // (3100, 3000). A grip left turned would be turned again, to (-50, 0).
    EXPECT_FALSE(Step(0, 2000));
    EXPECT_EQ(PlacementOf(a), "A (2000, 2000) 0 top placed");
    EXPECT_EQ(GrabOffset.x, 50);
    EXPECT_EQ(GrabOffset.y, 0);
    EXPECT_TRUE(Step(3050, 3000));
    EXPECT_EQ(GrabOffset.x, 0);
    EXPECT_EQ(GrabOffset.y, 50);
    EXPECT_EQ(PlacementOf(a), "A (3100, 3000) 90 top placed");
}

TEST_F(Interactive, AnUnplacedPartTakesItsRuleAngleAndSideInMoveMode) {
    // The part waits at 90 degrees, so if its rule asks for another angle, a start that merely
    // kept the present one would show.
    MoveComponent(a, 20000, 2000, 90, false);
    ASSERT_EQ(Begin(a, 20000, 2000), MoveStarted);
    EXPECT_EQ(PendingRotation, GetCompDirectionAngle(a));
    EXPECT_EQ(PendingSide, PrefersBottom(a) ? 1 : 0);
    EXPECT_TRUE(Step(4000, 4000));
    EXPECT_TRUE(DropMove(nullptr));
    EXPECT_EQ(a->Placed, 1);
}

TEST_F(Interactive, ThePullArrowPointsToThePlacedOtherEnds) {
    TFootprintRec* three = MakeFootprint("THREE", TRectangle{-100, -100, 300, 100}, {{0, 0}, {100, 0}, {200, 0}});
    TCompRec* m = MakeComp("M", three, 5000, 5000);
    TCompRec* parked = MakeComp("P", fp, 20000, 0);
    TCompRec* left = MakeComp("L", fp, 3000, 5000);
    TCompRec* up = MakeComp("U", fp, 5100, 7000);
    TNetRec* toParked = Wire("N1", {m, parked});
    toParked->InRatsnest = 1;
    BuildNetTree(toParked);
    ASSERT_EQ(Begin(m, 5000, 5000), MoveStarted);
    EXPECT_TRUE(Step(5005, 5000));
    EXPECT_EQ(DragForceX, 0) << "not yet 8 units";
    EXPECT_TRUE(Step(5010, 5000));
    EXPECT_EQ(DragForceX, 0) << "only unplaced at the other end";
    EXPECT_EQ(DragForceY, 0);
    EXPECT_EQ(DragDistance, 0);
    ASSERT_TRUE(DropMove(nullptr));

    // Pin 2 (5100, 5000) goes to L, 2100 to the left; pin 3 (5200, 5000) to
    // U, 100 left and 2000 up: the mean over the two pins that pull.
    for (TCompRec* other : {left, up}) {
        TNetRec* net = Wire("N" + other->Designator, {m, other});
        net->InRatsnest = 1;
        BuildNetTree(net);
    }
    ASSERT_EQ(Begin(m, 5000, 5000), MoveStarted);
    // A mouse move of 20 is too small to reach the next grid point, so M stays at 5000 and its
    // pins keep the places used above. The sums are -2100 - 100 = -2200 and 2000, halved to -1100
    // and 1000. The first pin leads to an unplaced part and is left out of the divisor too.
    EXPECT_TRUE(Step(5020, 5000));
    EXPECT_EQ(DragForceX, -1100);
    EXPECT_EQ(DragForceY, 1000);
    EXPECT_TRUE(DropMove(nullptr));
}

TEST_F(Interactive, UnderTheLiveGridShovesAndDropsLeaveTheGridAsBuiltAfresh) {
    // Cells of 556 units from the board's corner: the shoves of B below
    // take its pad across the cell edge at x = 2780 and back.
    MoveComponent(a, 2400, 2000, 0, false);
    MoveComponent(b, 2700, 2000, 0, false);
    TNetRec* net = Wire("N", {a, b});
    net->InRatsnest = 1;
    BuildNetTree(net);
    StartLiveGrid();
    UnitScale = 1;
    BuildCongestionGrid();
    FillCongestionGrid();
    SlideMode = 1;
    ASSERT_EQ(Begin(a, 2400, 2000), MoveStarted);
    // B is shoved to 2800, then 2900, and at the third step down to 1800, since 3000 would be 300
    // from its home at 2700. The score is updated before the grid is compared with one built
    // afresh.
    for (int32_t x : {2600, 2700, 2800}) EXPECT_TRUE(Step(x, 2000));
    EXPECT_EQ(PlacementOf(b), "B (2900, 1800) 0 top placed");
    ASSERT_TRUE(DropMove(nullptr));
    UpdateCongestionScore();
    ExpectLiveGridFresh("after a slide");

    // Without the slide mode A can hang over B, and the drop opens the dialog. A lands exactly on
    // B, and Splash sends B 200 to the left, so the bodies touch at x = 2800 and its pad crosses
    // the cell edge at 2780 back again.
    SlideMode = 0;
    Answer([](win::IUserActions& user) { user.Click("OKBtn"); });
    ASSERT_EQ(Begin(a, 2800, 2000), MoveStarted);
    EXPECT_TRUE(Step(2900, 1800));
    ASSERT_TRUE(DropMove(nullptr));
    EXPECT_EQ(PlacementOf(b), "B (2700, 1800) 0 top placed");
    UpdateCongestionScore();
    ExpectLiveGridFresh("after a splash");

    // This takes back only the second move, so B's pad returns to x = 2900 and crosses the cell
    // edge once more: undo has to keep the live grid up to date as well.
    UndoLast(nullptr);
    UpdateCongestionScore();
    ExpectLiveGridFresh("after the undo");
}

}  // namespace
