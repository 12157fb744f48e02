// Lock, swap, the status line and undo, with the drawing and rule-check
// calls they make and the live grid after each.
#include "EngineBoards.h"

#include "addin/engine/ComponentOperations.h"
#include "addin/engine/Parking.h"
#include "addin/model/Lookups.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine_test;

namespace {

// Three placed parts and one off the board, U4, with two nets between the placed ones. U3 is on
// the bottom side and turned, so a swap with U1 has to carry side and rotation as well as
// position.
class Operations : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BoardRect = TRectangle{0, 0, 10000, 10000};
        ViaSize = 100;
        TFootprintRec* so14 = MakeFootprint("SO14", TRectangle{-300, -200, 300, 200},
                                            {{-200, -100}, {200, -100}, {200, 100}, {-200, 100}});
        u1 = MakeComp("U1", so14, 2000, 2000);
        u2 = MakeComp("U2", so14, 6000, 3000, 90);
        u3 = MakeComp("U3", so14, 4000, 7000, 180, true);
        off = MakeComp("U4", so14, 20000, 0);
        BuildNetTree(Wire("N1", {u1, u2, u3}));
        BuildNetTree(Wire("N2", {u1, u2}));
        // Installed last, so the log of a test starts with the calls that the test itself causes.
        DrawLog::Install();
    }
    // The operations take their component from these globals, not from an argument, so the pointer
    // and the name have to change together.
    void Pick(TCompRec* c) {
        CurrentComp = c;
        CurrentDesignator = c ? c->Designator : "";
    }
    TCompRec *u1, *u2, *u3, *off;
};

TEST_F(Operations, LockTogglesTheFixedFlagAndTheStatusText) {
    Pick(u3);
    EXPECT_EQ(ComponentStatusText(), "Ref: U3 (SO14) 180  Bottom ");
    ToggleLock(nullptr);
    EXPECT_EQ(u3->Fixed, 1);
    EXPECT_EQ(ComponentStatusText(), "Ref: U3 (SO14) 180  Bottom  (Fixed)");
    // A locked part is erased and then drawn on both outer layers, 1 and 16, whichever side it is
    // on.
    EXPECT_EQ(DrawLog::Lines(), (std::vector<std::string>{"erase U3", "draw U3 1 4", "draw U3 16 4"}));
    ToggleLock(nullptr);
    EXPECT_EQ(u3->Fixed, 0);
    // UndoTop is the index of the latest slot and -1 when there is none, so UndoLast cannot take
    // back a lock.
    EXPECT_EQ(UndoTop, -1) << "no undo slot";
    Pick(u2);
    EXPECT_EQ(ComponentStatusText(), "Ref: U2 (SO14) 90 Top ");
    Pick(nullptr);
    EXPECT_EQ(ComponentStatusText(), "");
}

TEST_F(Operations, TheStatusTextIsCutTo255Characters) {
    u1->Footprint->Name = std::string(300, 'F');
    Pick(u1);
    EXPECT_EQ(ComponentStatusText().size(), 255u);
}

TEST_F(Operations, SwapExchangesThePlacementsAndOneUndoPutsThemBack) {
    ASSERT_EQ(ShowDrcErrors, 1);
    Pick(u1);
    // A swap takes two steps. The first stores the name of the current component, highlights it
    // and moves the mode flags on to the second; the second then exchanges it with whatever is
    // current by that time.
    ASSERT_TRUE(SwapFirst());
    EXPECT_EQ(SwapFirstName, "U1");
    EXPECT_EQ(SwapSecondMode, 1);
    EXPECT_EQ(SwapFirstMode, 0);
    EXPECT_EQ(HighlightList->Count(), 1);
    Pick(u3);
    DrawLog::Lines().clear();
    ASSERT_TRUE(SwapSecond(nullptr));
    EXPECT_EQ(PlacementOf(u1), "U1 (4000, 7000) 180 bottom placed");
    EXPECT_EQ(PlacementOf(u3), "U3 (2000, 2000) 0 top placed");
    EXPECT_EQ(HighlightList->Count(), 0);
    EXPECT_EQ(SwapFirstMode, 1);
    EXPECT_EQ(SwapSecondMode, 0);
    // Both parts go through each stage before the next begins. Drawing comes last, since erasing
    // one part's area could otherwise wipe out the other part just drawn.
    EXPECT_EQ(DrawLog::Lines(), (std::vector<std::string>{"drop errors U1", "drop errors U3", "erase area U1",
                                                          "erase area U3", "recheck U1", "recheck U3", "draw U1 1 4",
                                                          "draw U1 16 4", "draw U3 1 4", "draw U3 16 4"}));
    // The nets follow the new places.
    TNetRec* n1 = FindNet("N1");
    EXPECT_EQ(n1->TreeBuilt, 1);
    // If the swap had left a stale length behind, building all the nets again would change it.
    const double length = n1->Length;
    RecomputeAllNets();
    EXPECT_EQ(n1->Length, length);

    // Both parts were saved in a single slot, slot 0, so one undo restores the pair.
    ASSERT_EQ(UndoTop, 0);
    UndoLast(nullptr);
    EXPECT_EQ(PlacementOf(u1), "U1 (2000, 2000) 0 top placed");
    EXPECT_EQ(PlacementOf(u3), "U3 (4000, 7000) 180 bottom placed");
    EXPECT_EQ(UndoTop, -1);
}

TEST_F(Operations, SwapRefusesItselfFixedAndUnplacedComponents) {
    struct Case {
        std::string what;
        TCompRec* second;
        std::function<void()> prepare;
    } cases[] = {
        {"itself", u1, [] {}},
        {"a fixed one", u2, [this] { u2->Fixed = 1; }},
        {"an unplaced one", off, [] {}},
        {"none", nullptr, [] {}},
    };
    for (const Case& k : cases) {
        Pick(u1);
        ASSERT_TRUE(SwapFirst()) << k.what;
        // The change is made after the first step has succeeded, so the refusal can only come from
        // the second.
        k.prepare();
        Pick(k.second);
        EXPECT_FALSE(SwapSecond(nullptr)) << k.what;
        EXPECT_EQ(SwapFirstMode, 1) << "the swap starts over: " << k.what;
        EXPECT_EQ(SwapSecondMode, 0) << k.what;
        EXPECT_EQ(UndoTop, -1) << k.what;
        EXPECT_EQ(PlacementOf(u1), "U1 (2000, 2000) 0 top placed") << k.what;
        u2->Fixed = 0;
    }
    Pick(u2);
    u2->Fixed = 1;
    EXPECT_FALSE(SwapFirst()) << "a fixed first";
    Pick(off);
    EXPECT_FALSE(SwapFirst()) << "an unplaced first";
    Pick(nullptr);
    EXPECT_FALSE(SwapFirst());
}

TEST_F(Operations, UndoRestoresASequenceInReverse) {
    const std::vector<std::string> start = {PlacementOf(u1), PlacementOf(u2), PlacementOf(u3), PlacementOf(off)};
    auto now = [&] {
        return std::vector<std::string>{PlacementOf(u1), PlacementOf(u2), PlacementOf(u3), PlacementOf(off)};
    };
    // Each snapshot is the state that a later undo must reach: [0] the start, [1] after the swap,
    // [2] after everything was unplaced.
    std::vector<std::vector<std::string>> states{now()};
    Pick(u1);
    SwapFirst();
    Pick(u2);
    SwapSecond(nullptr);
    states.push_back(now());
    UnplaceAll();
    states.push_back(now());
    // A move's slot as the interactive move saves it: one component, saved
    // before it changes.
    NewUndoSlot();
    SaveCompForUndo(u3);
    // The flags are set inside the callback, so they belong to the same change as the move.
    ChangeCompPlacement(u3, [](TCompRec* c) {
        PlaceComponent(c, 5000, 5000, 270, false);
        c->Placed = 1;
        c->Fixed = 1;
    });
    // Three slots are open: 0 for the swap, 1 for unplacing everything and 2 for this move.
    ASSERT_EQ(UndoTop, 2);
    DrawLog::Lines().clear();
    UndoLast(nullptr);
    EXPECT_EQ(now(), states[2]);
    EXPECT_EQ(u3->Fixed, 0) << "the fixed flag comes back too";
    EXPECT_EQ(DrawLog::Lines(), (std::vector<std::string>{"queue U3", "drop errors U3", "erase area U3", "draw U3 1 4",
                                                          "draw U3 16 4", "recheck queued"}))
        << "one entry: no repaint";
    DrawLog::Lines().clear();
    UndoLast(nullptr);
    EXPECT_EQ(now(), states[1]);
    // The slot of UnplaceAll holds more than one part, so its undo repaints the whole board once,
    // where the single entry above erased and redrew only its own part.
    EXPECT_EQ(DrawLog::Only("paint").size(), 1u) << "several entries: the board is repainted";
    UndoLast(nullptr);
    EXPECT_EQ(now(), start);
    EXPECT_EQ(UndoTop, -1);
    UndoLast(nullptr);  // nothing left: nothing happens
    EXPECT_EQ(now(), start);
}

TEST_F(Operations, ASlotHoldingAComponentTwiceRestoresTheLaterSave) {
    NewUndoSlot();
    SaveCompForUndo(u1);
    PlaceComponent(u1, 100, 100, 0, false);
    SaveCompForUndo(u1);
    PlaceComponent(u1, 200, 200, 0, false);
    // The slot holds (2000, 2000) and then (100, 100), and the second is what remains. Code that
    // needs the state from before the whole operation must therefore save a component only once
    // per slot.
    UndoLast(nullptr);
    EXPECT_EQ(PlacementOf(u1), "U1 (100, 100) 0 top placed");
}

class LiveOperations : public EngineTest {};

TEST_F(LiveOperations, TheLiveGridAfterEachOperation) {
    // The seed is fixed, so each run gets the same board of 40 parts, and the indices used below
    // name the same parts.
    std::mt19937 random(11);
    model_test::GenerateBoard(random, 40, 6000000);
    StartLiveGrid();
    // Makes the part current and fit for a swap, which refuses fixed and unplaced components.
    auto pick = [](int k) {
        CurrentComp = CompList->At<TCompRec>(k);
        CurrentDesignator = CurrentComp->Designator;
        CurrentComp->Fixed = 0;
        CurrentComp->Placed = 1;
    };
    // Placed flags set by hand above went around the grid: start afresh.
    for (int k : {1, 2, 5, 6, 9}) pick(k);
    // The grid is set up first and filled afterwards, now that the flags of all five parts have
    // their final values.
    BuildCongestionGrid();
    FillCongestionGrid();
    // Part 2 takes part in two swaps, so the last one starts from a place that an earlier swap
    // gave it.
    for (auto [a, b] : {std::pair{1, 2}, std::pair{5, 9}, std::pair{2, 6}}) {
        // By now pick changes no flag: the part was made placed and unfixed before the grid was
        // filled, and swapping two placed parts leaves both placed.
        pick(a);
        ASSERT_TRUE(SwapFirst());
        pick(b);
        ASSERT_TRUE(SwapSecond(nullptr));
        ExpectLiveGridFresh("swap " + std::to_string(a) + " " + std::to_string(b));
    }
    pick(6);
    UnplaceComponent(true, nullptr);
    ExpectLiveGridFresh("unplace");
    UnplaceAll();
    // The score is brought up to date by hand here, before the comparison; after the other
    // operations the test compares at once.
    UpdateCongestionScore();
    ExpectLiveGridFresh("unplace all");
    // Five undos for the five operations above: three swaps, one part unplaced, and all parts
    // unplaced. The grid is compared after each one, so a failure names the step at which it went
    // wrong.
    for (int k = 0; k < 5; ++k) {
        UndoLast(nullptr);
        ExpectLiveGridFresh("undo " + std::to_string(k));
    }
}

}  // namespace
