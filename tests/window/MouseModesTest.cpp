// The placement window's mouse on the demo board, through its handlers as
// the paint box calls them: the zoom box, zoom and pan, the band and its
// anchor, and the click in each mode, checked on the model and the view.
#include "WindowFixture.h"

#include "tests/engine/EngineBoards.h"

#include "addin/board/BoardImport.h"
#include "addin/display/BoardView.h"
#include "addin/model/Units.h"
#include "addin/engine/ComponentOperations.h"
#include "addin/engine/Decoupling.h"
#include "addin/engine/EngineHooks.h"
#include "addin/engine/PlacementDialogs.h"
#include "addin/display/PickList.h"
#include "addin/engine/ReferenceTree.h"
#include "addin/model/Legality.h"
#include "addin/model/Lookups.h"
#include "addin/model/Placement.h"
#include "addin/window/MouseState.h"
#include "platform/vcl/Menus.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace window_test {
namespace {

using S = vcl::TShiftState;

// Drives the placement window by calling its mouse handlers directly and reads the outcome from
// the engine's global state: view, modes, picks, undo slots and prompts. Board points become
// pixels through the current ViewRect and ViewScale, so a pixel holds only until the view changes
// or the component moves. A click is sent as move, press, click, release, the order the handlers
// rely on, since the move sets the mouse position that the click then uses. Tests that measure the
// view first unhook the board painter, and TearDown hooks it up again because the hook table is
// shared by the whole binary.
class MouseModes : public WindowTest {
protected:
    // The order matters: the board must be open before it can be painted, and painted before a
    // test turns board points into pixels. A failed ASSERT here makes GoogleTest skip the test
    // body, so no test runs on a window without a board.
    void SetUp() override {
        WindowTest::SetUp();
        NoClassesAtStartUp();
        ASSERT_TRUE(Open());
        window->FormPaint(window);
        Move(300, 200);  // the first move only measures the screen offset
    }
    // Runs after a failed assertion too, so a test that called KeepRawView cannot leave the next
    // one without a painter.
    void TearDown() override {
        EngineHooks.PaintBoard = savedPaint;
        WindowTest::TearDown();
    }
    // The view as the handlers leave it, not fitted again by a repaint.
    void KeepRawView() { EngineHooks.PaintBoard = nullptr; }

    void Move(int x, int y, S shift = {}) { window->FormMouseMove(window, shift, x, y); }
    void Down(int x, int y, vcl::TMouseButton b = vcl::mbLeft, S shift = {}) {
        window->FormMouseDown(window, b, shift, x, y);
    }
    // A release clicks first when it is the left button, as the paint box does.
    void Up(int x, int y, vcl::TMouseButton b = vcl::mbLeft, S shift = {}) {
        // Only the left button raises a click. A middle or right release goes straight to
        // FormMouseUp, which is why a zoom box dragged with the middle button never reaches the
        // click code of the current mode.
        if (b == vcl::mbLeft) window->PaintBox1Click(window);
        window->FormMouseUp(window, b, shift, x, y);
    }
    void Click(TIntPoint p, S shift = {}) {
        Move(p.x, p.y, shift);
        Down(p.x, p.y, vcl::mbLeft, shift);
        Up(p.x, p.y, vcl::mbLeft, shift);
    }
    // The window pixel of a board point.
    static TIntPoint PixelOf(int32_t x, int32_t y) {
        // The inverse of the window's own mapping, which is pixel * ViewScale / 10 from the view's
        // lower left corner. With x1 = 0 and ViewScale = 20000, board x 1000000 gives 1000000 * 10
        // / 20000 = pixel 500. The product is taken in 64 bits, as ten times a board distance can
        // pass the 32-bit range. Board y grows upward and pixel y downward, hence the subtraction
        // from the window's height.
        return TIntPoint{static_cast<int32_t>((int64_t{x} - ViewRect.x1) * 10 / ViewScale),
                         static_cast<int32_t>(WindowSize.y - (int64_t{y} - ViewRect.y1) * 10 / ViewScale)};
    }
    static TIntPoint CentreOf(const char* designator) {
        const TCompRec* c = FindComponent(designator);
        EXPECT_NE(c, nullptr) << designator;
        // Each side is halved before adding, so the sum of two large coordinates cannot overflow;
        // the price is at most one board unit when both are odd.
        return PixelOf(c->Rect.x1 / 2 + c->Rect.x2 / 2, c->Rect.y1 / 2 + c->Rect.y2 / 2);
    }
    // A band dragged over the two components with the left button; the
    // band's corner nearest the board's origin.
    TIntPoint DragBand(const char* a, const char* b) {
        // Both centres are taken before the first move, and the band reaches 5 pixels beyond them
        // on each side. Centres at (100, 80) and (160, 50) give a drag from (95, 45) to (165, 85).
        // The point returned holds the smaller pixel x and y, so it lies to the left of both
        // centres, which the shrink test uses for its anchor.
        const TIntPoint p = CentreOf(a), q = CentreOf(b);
        const TIntPoint from{std::min(p.x, q.x) - 5, std::min(p.y, q.y) - 5};
        const TIntPoint to{std::max(p.x, q.x) + 5, std::max(p.y, q.y) + 5};
        Move(from.x, from.y);
        Down(from.x, from.y);
        Move(to.x, to.y, S{vcl::ssLeft});
        Up(to.x, to.y);
        return from;
    }
    // The component's own position in board units, copied out, so a value taken before an action
    // stays as the reference after it.
    static TIntPoint At(const char* designator) {
        const TCompRec* c = FindComponent(designator);
        return TIntPoint{c->X, c->Y};
    }
    // Initialised when the fixture is constructed, thus before SetUp and before any KeepRawView
    // can clear the hook.
    void (*savedPaint)(vcl::TCanvas*) = EngineHooks.PaintBoard;
};

TEST_F(MouseModes, TheFirstMoveOnlyMeasuresTheOffsetAndTheNextShowsTheCoordinates) {
    // SetUp has already used up the measuring move, so the flag is raised again to get another
    // one.
    ScreenOffsetPending = 1;
    win::Stub_SetCursorPosQuiet(500, 400);
    MousePixel = TIntPoint{1, 1};
    Move(120, 80);
    EXPECT_EQ(ScreenOffsetPending, 0);
    // The offset is the screen cursor less the window pixel: 500 - 120 = 380 across and 400 - 80 =
    // 320 down.
    EXPECT_EQ(ScreenOffset.x, 380);
    EXPECT_EQ(ScreenOffset.y, 320);
    EXPECT_EQ(MousePixel.x, 1) << "nothing else happens at that move";
    UserOrigin = TIntPoint{0, 0};
    Move(100, 100);
    EXPECT_EQ(MousePixel.x, 100);
    const int32_t x = static_cast<int32_t>(ViewRect.x1 + 100LL * ViewScale / 10);
    // Pixel y counts from the top, so the board's y is measured from the window's height less 100.
    // The long long factors keep the products out of 32-bit range trouble.
    const int32_t y = static_cast<int32_t>(ViewRect.y1 + (WindowSize.y - 100LL) * ViewScale / 10);
    EXPECT_EQ(MousePos.x, x);
    EXPECT_EQ(MousePos.y, y);
    // Coordinates are shown relative to UserOrigin, here zero, at 1000 board units to the mil.
    EXPECT_EQ(window->CoordsMessage, "X: " + FormatLength(0, x / 1000.0) + "mil Y: " + FormatLength(0, y / 1000.0) + "mil");
    EXPECT_EQ(window->PromptMessage, "Query Mode : Select a component");
    // With the origin on the very point under the mouse both readings must be zero, whatever the
    // unit. The unit name is global, so it is set back to mil at the end.
    UserOrigin = TIntPoint{x, y};
    UnitName = "mm";
    Move(100, 100);
    EXPECT_EQ(window->CoordsMessage, "X: 0mm Y: 0mm");
    UnitName = "mil";
}

TEST_F(MouseModes, TheZoomBoxPansZoomsAllZoomsInOrOutByHowItWasDragged) {
    KeepRawView();
    const TRectangle start = ViewRect;
    const int32_t vs = ViewScale;
    // One drag from pixel (300, 200) per case; the direction alone selects the action. The offsets
    // are (0, 0) for pan, (120, 5) for the whole board, (60, -50) for the box and (30, 40) for
    // zooming out.
    struct Case {
        const char* what;
        TIntPoint to;
        vcl::TMouseButton button;
        S shift;
    };
    for (const Case& c : {Case{"click: pan", {300, 200}, vcl::mbMiddle, S{vcl::ssMiddle}},
                          Case{"sideways: all", {420, 205}, vcl::mbMiddle, S{vcl::ssMiddle}},
                          Case{"upward: the box", {360, 150}, vcl::mbLeft, S{vcl::ssLeft, vcl::ssAlt}},
                          Case{"downward: out", {330, 240}, vcl::mbMiddle, S{vcl::ssMiddle}}}) {
        // Each case alters the view, so both the rectangle and its scale go back to the start;
        // restoring one alone would leave the pixel mapping inconsistent.
        ViewRect = start;
        ViewScale = vs;
        MousePixel = TIntPoint{300, 200};
        Down(300, 200, c.button, c.shift);
        EXPECT_EQ(ZoomBoxActive, 1) << c.what;
        Move(c.to.x, c.to.y, c.shift);
        Up(c.to.x, c.to.y, c.button, c.shift);
        EXPECT_EQ(ZoomBoxActive, 0) << c.what;
        const std::string what = c.what;
        if (what == "click: pan") {
            // PanToCursor works on the global view, so the expected pan is computed in place: the
            // first swap puts the start view in ViewRect and keeps the handlers' result aside, the
            // second brings that result back and leaves the expectation in panned.
            TRectangle panned = start;
            MousePixel = TIntPoint{300, 200};
            std::swap(ViewRect, panned);
            PanToCursor();
            std::swap(ViewRect, panned);
            EXPECT_EQ(std::vector<int32_t>({ViewRect.x1, ViewRect.y1}), std::vector<int32_t>({panned.x1, panned.y1}));
        } else if (what == "sideways: all") {
            EXPECT_EQ(std::vector<int32_t>({ViewRect.x1, ViewRect.y1, ViewRect.x2, ViewRect.y2}),
                      std::vector<int32_t>({BoardRect.x1, BoardRect.y1, BoardRect.x2, BoardRect.y2}));
        } else if (what == "upward: the box") {
            // The box becomes the view. Its lower edge comes from the start pixel 200 and its
            // upper edge from pixel 150, as the smaller pixel y is the higher board y.
            EXPECT_EQ(ViewRect.x1, start.x1 + 300 * vs / 10);
            EXPECT_EQ(ViewRect.x2, start.x1 + 360 * vs / 10);
            EXPECT_EQ(ViewRect.y1, start.y1 + (WindowSize.y - 200) * vs / 10);
            EXPECT_EQ(ViewRect.y2, start.y1 + (WindowSize.y - 150) * vs / 10);
        } else {
            // Zooming out adds the drag's width plus its height to every side: 30 + 40 = 70
            // pixels, which at a scale of 20000 would be 140000 board units.
            const int32_t grow = (30 + 40) * vs / 10;
            EXPECT_EQ(std::vector<int32_t>({ViewRect.x1, ViewRect.y1, ViewRect.x2, ViewRect.y2}),
                      std::vector<int32_t>({start.x1 - grow, start.y1 - grow, start.x2 + grow, start.y2 + grow}));
        }
    }
}

// The growing flag follows the current pointer, not the first direction taken: above the start at
// y = 100 it is 0, below it at y = 260 it is 1. The move without Alt ends the box, so the release
// that follows finds no zoom to carry out.
TEST_F(MouseModes, ReleasingAltDuringTheDragEndsTheZoomBoxWithoutZooming) {
    KeepRawView();
    const TRectangle start = ViewRect;
    Down(300, 200, vcl::mbLeft, S{vcl::ssLeft, vcl::ssAlt});
    Move(350, 100, S{vcl::ssLeft, vcl::ssAlt});
    EXPECT_EQ(ZoomBoxGrowing, 0);
    Move(350, 260, S{vcl::ssLeft, vcl::ssAlt});
    EXPECT_EQ(ZoomBoxGrowing, 1);
    Move(360, 270, S{vcl::ssLeft});
    EXPECT_EQ(ZoomBoxActive, 0);
    Up(360, 270, vcl::mbLeft, S{});
    EXPECT_EQ(ViewRect.x1, start.x1);
    EXPECT_EQ(ViewRect.x2, start.x2);
}

TEST_F(MouseModes, ZoomInAndOutMoveEverySideByAQuarterUpToTheirLimits) {
    KeepRawView();
    MousePixel = TIntPoint{WindowSize.x / 2, WindowSize.y / 2};
    // The view is 4000000 by 3000000, so a quarter is 1000000 across and 750000 up, taken off each
    // side when zooming in.
    ViewRect = TRectangle{0, 0, 4000000, 3000000};
    ViewScale = 20000;
    window->ZoomInClick(window);
    EXPECT_EQ(std::vector<int32_t>({ViewRect.x1, ViewRect.y1, ViewRect.x2, ViewRect.y2}),
              std::vector<int32_t>({1000000, 750000, 3000000, 2250000}));
    window->ZoomoutClick(window);
    // Out is not the reverse of in. The quarter is now that of the smaller view, 2000000 / 4 =
    // 500000, so the width ends at 3000000 and not at the first 4000000. The centre stays at
    // (2000000, 1500000) throughout.
    EXPECT_EQ(std::vector<int32_t>({ViewRect.x1, ViewRect.y1, ViewRect.x2, ViewRect.y2}),
              std::vector<int32_t>({500000, 375000, 3500000, 2625000}));
    // The finest view: nothing changes.
    ViewScale = UnitScale;
    const TRectangle fine = ViewRect;
    window->ZoomInClick(window);
    EXPECT_EQ(ViewRect.x1, fine.x1);
    // A view of 0.72 of the limit would grow to 1.08 of it: it becomes the
    // limit from its lower left corner; at the limit nothing more happens.
    const int32_t L = 166666666, w = 120000000;
    // Zooming out makes a view half as wide again: 120000000 becomes 180000000, which is over the
    // limit of 166666666.
    ViewRect = TRectangle{-1000, -2000, -1000 + w, -2000 + w};
    window->ZoomoutClick(window);
    EXPECT_EQ(std::vector<int32_t>({ViewRect.x1, ViewRect.y1, ViewRect.x2, ViewRect.y2}),
              std::vector<int32_t>({-1000, -2000, -1000 + L, -2000 + L}));
    window->ZoomoutClick(window);
    EXPECT_EQ(ViewRect.x2, -1000 + L);
    // Far off the origin the largest view could not be shown: no change.
    ViewRect = TRectangle{2000000000, 0, 2100000000, 100000000};
    // The limit added to the left side would give 2000000000 + 166666666 = 2166666666, more than a
    // 32-bit coordinate can hold, so the view has to stay as it is.
    window->ZoomoutClick(window);
    EXPECT_EQ(ViewRect.x1, 2000000000);
    EXPECT_EQ(ViewRect.x2, 2100000000);
}

// Scrolling is a pan toward a mouse position that the handler sets itself. A line down sets it 32
// pixels right of the middle; a page up on the vertical bar sets it 32 pixels from the top edge.
// Each bar must leave the other axis unchanged.
TEST_F(MouseModes, TheScrollBarsPanFromTheCentreAndOtherCodesDoNothing) {
    KeepRawView();
    const TRectangle start = ViewRect;
    int position = 0;
    window->ScrollBarHScroll(window->ScrollBarH, vcl::scTrack, position);
    EXPECT_EQ(ViewRect.x1, start.x1);
    window->ScrollBarHScroll(window->ScrollBarH, vcl::scLineDown, position);
    EXPECT_EQ(MousePixel.x, WindowSize.x / 2 + 32);
    EXPECT_GT(ViewRect.x1, start.x1);
    EXPECT_EQ(ViewRect.y1, start.y1);
    const TRectangle across = ViewRect;
    window->ScrollBarVScroll(window->ScrollBarV, vcl::scPageUp, position);
    EXPECT_EQ(MousePixel.y, 32);
    EXPECT_GT(ViewRect.y1, across.y1) << "the top of the window is up the board";
    EXPECT_EQ(ViewRect.x1, across.x1);
}

TEST_F(MouseModes, AMoveModeClickPicksTheNextDropsOnTheGridInOneUndoSlot) {
    window->Place_Move(nullptr);
    EXPECT_EQ(PlaceMode, 1);
    const TIntPoint before = At("U5");
    // Taken before the pick, so the check after the drop covers pick, drag and drop together: one
    // slot for all three.
    const int32_t undoTop = UndoTop;
    Click(CentreOf("U5"));
    EXPECT_EQ(ComponentPicked, 1);
    EXPECT_EQ(CurrentDesignator, "U5");
    EXPECT_EQ(window->PaintBox1->PopupMenu, window->PlaceMenu);
    EXPECT_TRUE(window->PlaceMenu->Items(1)->Enabled);
    // rfind with position 0 can match only at the start of the string, so this tests a prefix; the
    // rest of the prompt is free to vary.
    EXPECT_EQ(window->PromptMessage.rfind("Move/Splash Mode : Ref: U5", 0), 0u) << window->PromptMessage;
    const TIntPoint c = CentreOf("U5");
    Move(c.x + 40, c.y);
    EXPECT_EQ(window->PromptMessage.substr(0, 19), "Move/Splash Mode : ");
    Click(TIntPoint{c.x + 40, c.y});
    EXPECT_EQ(ComponentPicked, 0);
    const TIntPoint after = At("U5");
    // The drag is 40 pixels, or 40 * ViewScale / 10 board units, added to the old position and
    // only then snapped. Snapping the distance alone would give another result for a component
    // that started off the grid.
    EXPECT_EQ(after.x, SnapToGrid(before.x + 40 * ViewScale / 10, GridStep));
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.x % GridStep, 0);
    EXPECT_EQ(UndoTop, undoTop + 1);
    EXPECT_EQ(PcbInSync, 0);
    EXPECT_EQ(window->PaintBox1->PopupMenu, window->Submenu);
    EXPECT_EQ(PlaceMode, 1) << "the next click picks again";
}

// Escape with a component picked takes back the undo slot along with the move, and uses up the
// cancel: CancelRequested has to be 0 afterwards, or a later operation would see a cancel meant
// for this one.
TEST_F(MouseModes, EscapeDuringAMovePutsTheComponentBackAndTheNextEscapeDoesNothing) {
    window->Place_Move(nullptr);
    const TIntPoint before = At("U4");
    const int32_t undoTop = UndoTop;
    Click(CentreOf("U4"));
    ASSERT_EQ(ComponentPicked, 1);
    const TIntPoint c = CentreOf("U4");
    Move(c.x + 60, c.y + 30);
    window->Escape(nullptr);
    EXPECT_EQ(ComponentPicked, 0);
    EXPECT_EQ(At("U4").x, before.x);
    EXPECT_EQ(At("U4").y, before.y);
    EXPECT_EQ(UndoTop, undoTop) << "the move is undone";
    EXPECT_EQ(CancelRequested, 0);
    // With nothing picked a cancel starts no move.
    Move(c.x, c.y);
    window->Escape(nullptr);
    EXPECT_EQ(ComponentPicked, 0);
}

TEST_F(MouseModes, ModeCommandsAreIgnoredWhileAComponentHangsOnTheCursor) {
    window->Place_Move(nullptr);
    Click(CentreOf("U4"));
    ASSERT_EQ(ComponentPicked, 1);
    using Op = void (TZibboWindow::*)(const char*);
    // The commands run one after another on the same pick, so the state is checked after each; a
    // command that dropped the component would spoil the start of the next round. The flags are
    // joined with OR, so a single one that is set makes the result nonzero.
    for (Op op : {&TZibboWindow::Auto_Hole, &TZibboWindow::Auto_Shrink, &TZibboWindow::Auto_Spread,
                  &TZibboWindow::Lock, &TZibboWindow::Place_Move, &TZibboWindow::Place_Slide,
                  &TZibboWindow::Place_Swap, &TZibboWindow::Query, &TZibboWindow::Reorganize_Tree}) {
        (window->*op)(nullptr);
        EXPECT_EQ(PlaceMode, 1);
        EXPECT_EQ(ComponentPicked, 1);
        EXPECT_EQ(RubberBandArmed | LockMode | SwapFirstMode | ReorganizeTreeMode, 0);
    }
}

// A query click replaces the highlight rather than adding to it, and a click on the component
// already highlighted clears it. The count is asserted before the list is indexed.
TEST_F(MouseModes, AQueryClickHighlightsOneComponentAndTheNextTakesItOff) {
    window->Query(nullptr);
    Click(CentreOf("U2"));
    ASSERT_EQ(HighlightList->Count(), 1);
    EXPECT_EQ(HighlightList->At<TCompRec>(0)->Designator, "U2");
    EXPECT_EQ(CurrentDesignator, "U2");
    Click(CentreOf("U3"));
    ASSERT_EQ(HighlightList->Count(), 1);
    EXPECT_EQ(HighlightList->At<TCompRec>(0)->Designator, "U3");
    Click(CentreOf("U3"));
    EXPECT_EQ(HighlightList->Count(), 0);
}

// The first click only remembers a component and highlights it. Escape at that point goes back one
// step, to choosing the first one, and does not leave swap mode, so two more clicks are needed for
// the exchange.
TEST_F(MouseModes, TwoSwapClicksExchangeTheComponentsAndEscapeStartsTheSwapAgain) {
    const TIntPoint u4 = At("U4"), u5 = At("U5");
    window->Place_Swap(nullptr);
    Click(CentreOf("U4"));
    EXPECT_EQ(SwapSecondMode, 1);
    window->Escape(nullptr);
    EXPECT_EQ(SwapFirstMode, 1);
    EXPECT_EQ(SwapSecondMode, 0);
    EXPECT_EQ(HighlightList->Count(), 0);
    EXPECT_EQ(At("U4").x, u4.x) << "a cancel swaps nothing";
    Click(CentreOf("U4"));
    Click(CentreOf("U5"));
    EXPECT_EQ(At("U4").x, u5.x);
    EXPECT_EQ(At("U5").x, u4.x);
    EXPECT_EQ(PcbInSync, 0);
    EXPECT_EQ(window->PromptMessage, "Swap Mode : Select first component");
}

TEST_F(MouseModes, ALockClickTogglesTheFixedFlagAndACancelLeavesItAlone) {
    window->Lock(nullptr);
    TCompRec* u2 = FindComponent("U2");
    const uint8_t fixed = u2->Fixed;
    Click(CentreOf("U2"));
    EXPECT_NE(u2->Fixed, fixed);
    // Raised by hand so that a change made by the cancel would show. The pointer also rests on U2,
    // where a cancel taken for a click would toggle the flag back.
    PcbInSync = 1;
    Move(CentreOf("U2").x, CentreOf("U2").y);
    window->Escape(nullptr);
    EXPECT_NE(u2->Fixed, fixed);
    EXPECT_EQ(PcbInSync, 1);
    EXPECT_EQ(LockMode, 1) << "lock stays on";
}

TEST_F(MouseModes, ASpreadBandOverNothingSaysSoAndArmsAgain) {
    window->Auto_Spread(nullptr);
    EXPECT_EQ(RubberBandArmed, 1);
    // A corner of the window far from the components.
    Down(2, 2);
    EXPECT_EQ(RubberBandActive, 1);
    EXPECT_EQ(window->PaintBox1->PopupMenu, window->PlaceMenu);
    EXPECT_FALSE(window->PlaceMenu->Items(1)->Enabled);
    Move(10, 10, S{vcl::ssLeft});
    Up(10, 10);
    // Asserted first, because back() on an empty list of boxes is undefined.
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().text, " At least 1 component should be selected");
    EXPECT_EQ(SpreadMode, 1);
    EXPECT_EQ(RubberBandArmed, 1);
}

// Two gestures are needed: the band selects the components and the following click gives the
// anchor. Nothing is shrunk between the two; the mode only waits.
TEST_F(MouseModes, AShrinkBandWaitsForItsAnchorThenShrinksAndArmsAgain) {
    window->Auto_Shrink(nullptr);
    const TIntPoint x1 = At("X1");
    const TIntPoint from = DragBand("U1", "X1");
    EXPECT_EQ(ShrinkAnchorPending, 1);
    EXPECT_EQ(window->PromptMessage, "Shrink Mode : Select an anchor point ");
    EXPECT_GT(WindowList->Count(), 1);
    // Set to 1 between the gestures, so the 0 found later must come from the anchor click.
    PcbInSync = 1;
    Click(from);
    EXPECT_EQ(ShrinkAnchorPending, 0);
    EXPECT_EQ(ShrinkMode, 1);
    EXPECT_EQ(RubberBandArmed, 1);
    EXPECT_EQ(PcbInSync, 0);
    // The anchor is the band's corner, left of both centres, so a shrink has to lower X1's x.
    EXPECT_LT(At("X1").x, x1.x) << "moved toward the anchor";
}

// The click takes the board position stored by the move before it, not one of its own. The mode
// ends after a single click, and the dialog is left on relative placement, index 1, to match the
// new origin.
TEST_F(MouseModes, AnOriginClickSetsTheOriginAndTheRelativePlaceType) {
    window->Origine(nullptr);
    EXPECT_EQ(MenuPlaceCoo->DefineOrigin, 1);
    Click(TIntPoint{200, 150});
    EXPECT_EQ(OriginMode, 0);
    EXPECT_EQ(UserOrigin.x, MousePos.x);
    EXPECT_EQ(UserOrigin.y, MousePos.y);
    EXPECT_EQ(MenuPlaceCoo->rbPlaceType->ItemIndex(), 1);
}

TEST_F(MouseModes, ARightReleaseOpensThePaintBoxsMenuAndItsItemRuns) {
    KeepRawView();
    window->Auto_Spread(nullptr);
    Down(2, 2, vcl::mbRight);  // a band mode takes the right button too
    window->PaintBox1->PopupMenu = window->PlaceMenu;
    std::vector<std::string> seen;
    // The hook stands in for the user's choice: it notes the items shown and returns the command
    // to run. It may capture the local list by reference because SendMessage returns only after
    // the menu has been handled.
    win::Stub_SetPopupHook([&](const win::PopupInfo& info) {
        seen = info.Items;
        return 9;  // Zoom All
    });
    // A tiny view, so that the chosen item's effect on ViewRect cannot be missed.
    ViewRect = TRectangle{0, 0, 10, 10};
    const win::LPARAM at = win::MAKELPARAM(50, 50);
    // Sent as a window message and not through Up, since the menu is opened by the paint box's own
    // handling of the release.
    win::SendMessage(window->Handle(), win::WM_RBUTTONUP, 0, at);
    ASSERT_EQ(seen.size(), 12u);
    EXPECT_EQ(seen[0], "&Cancel (Esc)");
    EXPECT_EQ(ViewRect.x2, BoardRect.x2);
}

TEST_F(MouseModes, AMoveDuringALongRunOnlyShowsWhereTheMouseIs) {
    window->Place_Move(nullptr);
    // A nonzero depth means that a long operation is running and the handlers are being called
    // from inside it. They must not start a pick then; Escape just leaves the request for the run
    // to find.
    window->LongRunDepth = 1;
    Move(CentreOf("U5").x, CentreOf("U5").y);
    Click(CentreOf("U5"));
    EXPECT_EQ(ComponentPicked, 0);
    window->Escape(nullptr);
    EXPECT_EQ(CancelRequested, 1) << "Escape only asks the run to stop";
    EXPECT_EQ(PlaceMode, 1);
    // Both are put back by hand, so the window is closed with no run counted and no cancel
    // waiting.
    window->LongRunDepth = 0;
    CancelRequested = 0;
}

// The paint box's pixels along a rectangle's edges.
std::vector<vcl::TColor> Edges(TZibboWindow* window, TIntPoint a, TIntPoint b) {
    std::vector<vcl::TColor> out;
    vcl::TCanvas& c = window->PaintBox1->Canvas();
    for (int x = std::min(a.x, b.x) - 2; x <= std::max(a.x, b.x) + 2; ++x)
        for (int y : {a.y, b.y}) out.push_back(c.Pixels(x, y));
    for (int y = std::min(a.y, b.y) - 2; y <= std::max(a.y, b.y) + 2; ++y)
        for (int x : {a.x, b.x}) out.push_back(c.Pixels(x, y));
    return out;
}

// The painter stays hooked up here, unlike in the view tests, because the repaint in the last part
// has to draw the board again.
TEST_F(MouseModes, TheZoomBoxAndTheBandLeaveThePictureAsItWas) {
    const TIntPoint s{200, 150}, p{320, 250};
    const std::vector<vcl::TColor> before = Edges(window, s, p);
    Down(s.x, s.y, vcl::mbLeft, S{vcl::ssLeft, vcl::ssAlt});
    Move(p.x, p.y, S{vcl::ssLeft, vcl::ssAlt});
    EXPECT_NE(Edges(window, s, p), before) << "the box is drawn";
    Move(p.x, p.y, S{vcl::ssLeft});  // Alt let go: the box goes
    EXPECT_EQ(Edges(window, s, p), before);
    Up(p.x, p.y, vcl::mbLeft);

    window->Auto_Spread(nullptr);
    Move(s.x, s.y);
    Down(s.x, s.y);
    // A smaller band comes first. Its top and left edges lie on the sampled lines, so a piece of
    // it left behind would show in the last comparison.
    Move(260, 200, S{vcl::ssLeft});
    Move(p.x, p.y, S{vcl::ssLeft});
    EXPECT_NE(Edges(window, s, p), before);
    window->Escape(nullptr);  // the band goes and the mode is armed again
    EXPECT_EQ(Edges(window, s, p), before);
    EXPECT_EQ(RubberBandArmed, 1);

    // A repaint in the middle of a drag took the box off: the next move
    // draws the new one without drawing the old one back.
    Down(s.x, s.y, vcl::mbMiddle, S{vcl::ssMiddle});
    Move(p.x, p.y, S{vcl::ssMiddle});
    window->FormPaint(window);
    Move(p.x, p.y, S{vcl::ssMiddle});
    // The move without a button ends the box. Had the move after the repaint drawn the old box
    // once more, traces of it would remain now.
    Move(p.x, p.y, S{});
    EXPECT_EQ(Edges(window, s, p), before);
}

TEST_F(MouseModes, OverlappingComponentsOpenThePickListAndTheNextClickChooses) {
    TCompRec* u4 = FindComponent("U4");
    TCompRec* u5 = FindComponent("U5");
    // Both components now sit on one point, so a click there has more than one hit and cannot
    // decide by itself. The repaint follows because the model was changed without the window.
    PlaceComponent(u5, u4->X, u4->Y, 0, false);
    window->FormPaint(window);
    window->Query(nullptr);
    Click(CentreOf("U4"));
    ASSERT_EQ(PickListOpen, 1);
    EXPECT_EQ(HighlightList->Count(), 0);
    const int row = 1;
    // The middle of the second row: 4 pixels of margin, one full row, then half a row. With rows
    // of 16 pixels that is 4 + 16 + 8 = 28 below the list's top.
    const TIntPoint onRow{PickRect.x1 + 8, PickRect.y1 + 4 + row * PickRowHeight + PickRowHeight / 2};
    Move(onRow.x, onRow.y);
    EXPECT_EQ(PickListIndex, row);
    // Read while the list is still open, as the click that closes it may also change the hit list.
    const TCompRec* chosen = HitList->At<TCompRec>(row);
    Down(onRow.x, onRow.y);
    Up(onRow.x, onRow.y);
    EXPECT_EQ(PickListOpen, 0);
    ASSERT_EQ(HighlightList->Count(), 1);
    EXPECT_EQ(HighlightList->At<TCompRec>(0), chosen);
}

TEST_F(MouseModes, SlideModeRefusesAnUnplacedComponentWithItsBox) {
    window->Place_Slide(nullptr);
    // Cleared after the mode is entered and before the click, so it is the pick that has to
    // refuse.
    FindComponent("U2")->Placed = 0;  // an unplaced one cannot be slid
    const TIntPoint r1 = CentreOf("U2");
    Click(r1);
    EXPECT_EQ(ComponentPicked, 0);
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().text, "Cannot Nudge/Push component with DRC error\n\rUse Move instead");
    // With Ctrl the prompt asks for a push.
    Move(r1.x + 3, r1.y, S{vcl::ssCtrl});
    EXPECT_EQ(window->PromptMessage, "Push Mode : Select a component");
    EXPECT_EQ(UnlimitedPush, 1);
}

// No mouse move comes between the pick and the commands, so the turn must be applied at once by
// repeating the last move. The angle is compared in normalised form, as adding 90 can pass a full
// turn.
TEST_F(MouseModes, ATurnWhileMovingIsShownAtOnceAndKeptAtTheDrop) {
    window->Place_Move(nullptr);
    const int32_t rotation = FindComponent("U2")->Rotation;
    Click(CentreOf("U2"));
    ASSERT_EQ(ComponentPicked, 1);
    window->Rotate1Click(window);
    EXPECT_EQ(FindComponent("U2")->Rotation, NormalizeAngle(rotation + 90)) << "the replayed move turned it";
    window->Flip1Click(window);
    EXPECT_EQ(FindComponent("U2")->Bottom, 1);
    // The click alone, without press or release, is enough for a drop: picking and dropping are
    // done in PaintBox1Click.
    window->PaintBox1Click(window);
    EXPECT_EQ(ComponentPicked, 0);
    EXPECT_EQ(FindComponent("U2")->Rotation, NormalizeAngle(rotation + 90));
    EXPECT_EQ(FindComponent("U2")->Bottom, 1);
}

TEST_F(MouseModes, PositionDropsTheMovedComponentWhereTheDialogSays) {
    window->Place_Move(nullptr);
    Click(CentreOf("U3"));
    ASSERT_EQ(ComponentPicked, 1);
    // The dialog serves both the origin and the position of a component. The command must reset
    // this flag, or the typed values would be taken for an origin.
    MenuPlaceCoo->DefineOrigin = 1;  // left over from an earlier Origine
    {
        // The driver must exist before the command, since the modal dialog holds up the call until
        // the driver presses OK. The block ends its life before the second driver is made.
        DialogDriver driver([](win::IUserActions& user) {
            EXPECT_TRUE(user.Type("ePosX", "1500"));
            EXPECT_TRUE(user.Type("ePosY", "1200"));
            EXPECT_TRUE(user.Choose("cbAngle", "180"));
            EXPECT_TRUE(user.Click("OKBtn"));
        });
        window->Place_Position(nullptr);
    }
    EXPECT_EQ(MenuPlaceCoo->DefineOrigin, 0);
    EXPECT_EQ(ComponentPicked, 0);
    const TCompRec* u3 = FindComponent("U3");
    // Typed values are in mils: 1500 becomes 1500000 board units.
    EXPECT_EQ(std::vector<int32_t>({u3->X, u3->Y, u3->Rotation}), std::vector<int32_t>({1500000, 1200000, 180}));
    // Outside a move, and in slide mode, the dialog is not shown.
    int shown = 0;
    DialogDriver driver([&](win::IUserActions&) { ++shown; });
    window->PositionClick(window);
    EXPECT_EQ(shown, 0);
}

// Unplacing ends the pick but not the mode, so the next click can pick another component.
TEST_F(MouseModes, UnplaceDuringAMoveParksTheComponentAndEndsTheMove) {
    window->Place_Move(nullptr);
    Click(CentreOf("U2"));
    ASSERT_EQ(ComponentPicked, 1);
    window->Place_Unplace(nullptr);
    EXPECT_EQ(ComponentPicked, 0);
    EXPECT_EQ(FindComponent("U2")->Placed, 0);
    EXPECT_EQ(PlaceMode, 1);
}

TEST_F(MouseModes, AHoleBandWithItsAnchorMovesTheComponentsAwayAndArmsAgain) {
    window->Auto_Hole(nullptr);
    const TIntPoint x1 = At("X1");
    const TIntPoint a = CentreOf("U1"), b = CentreOf("X1");
    DragBand("U1", "X1");
    EXPECT_EQ(HoleAnchorPending, 1);
    // The anchor is the midpoint of the two centres, so the components lie on opposite sides of it
    // and are pushed apart; X1, on the right, must gain in x. The centres are taken before the
    // band is drawn.
    const TIntPoint anchor{(a.x + b.x) / 2, (a.y + b.y) / 2};
    PcbInSync = 1;
    Click(anchor);
    EXPECT_EQ(HoleAnchorPending, 0);
    EXPECT_EQ(HoleMode, 1);
    EXPECT_EQ(RubberBandArmed, 1);
    EXPECT_EQ(PcbInSync, 0);
    EXPECT_GT(At("X1").x, x1.x) << "moved away from the anchor";
}

// A probe is good for one click: the mode ends with it, and the prompt then describes the
// component that was hit.
TEST_F(MouseModes, ACrossProbeClickEndsTheModeAndAnEscapeEndsItToo) {
    window->CrossProbeChoose(nullptr);
    Move(CentreOf("U2").x, CentreOf("U2").y);
    EXPECT_EQ(window->PromptMessage, "Probe : Select a component");
    Click(CentreOf("U2"));
    EXPECT_EQ(CrossProbeChooseMode, 0);
    EXPECT_EQ(window->PromptMessage, "Probe : " + DescribeComponent(FindComponent("U2")));
    window->CrossProbeChoose(nullptr);
    window->Escape(nullptr);
    EXPECT_EQ(CrossProbeChooseMode, 0);
}

TEST_F(MouseModes, TheTreeTakesTheClickedRoot) {
    window->Reorganize_Tree(nullptr);
    EXPECT_FALSE(window->PlaceMenu->Items(3)->Enabled);
    Click(CentreOf("U1"));
    EXPECT_EQ(ReorganizeTreeMode, 0);
    // Whether U1 can be a root depends on the board's connections, so either outcome is accepted,
    // but each must come with its own message.
    if (CanRootTree("U1"))
        EXPECT_EQ(window->PromptMessage, "Sorting components");
    else
        EXPECT_EQ(boxes.boxes.back().text, "Cannot reorganize tree from this component, reverting to previous tree");
}

// The state is set directly to what a panel placement leaves behind when a step is due. The next
// mouse move carries out that step and, finding no site for C1, clears all three flags.
TEST_F(MouseModes, ADecouplingStepWithNoSiteLeftEndsThePanelsPlacement) {
    PanelPlaceMode = PlaceMode = 1;
    CurrentComp = FindComponent("C1");  // in no decoupling group
    CurrentDesignator = "C1";
    DecapStepPending = 1;
    const TIntPoint prev = PrevMousePos;
    // The point differs from the last one, so if the handler went on and stored it, the check of
    // PrevMousePos would fail.
    Move(prev.x + 7, prev.y + 7);
    EXPECT_EQ(DecapStepPending, 0);
    EXPECT_EQ(PlaceMode, 0);
    EXPECT_EQ(PanelPlaceMode, 0);
    EXPECT_EQ(PrevMousePos.x, prev.x) << "the move ends there";
}

// With a target, skipping marks it as passed over and requests the next step. Without one the same
// command acts as Escape, so the band mode must arm again and leave no cancel waiting.
TEST_F(MouseModes, SkipPassesOverTheTargetOrElseCancels) {
    TCompRec* u1 = FindComponent("U1");
    DecapTarget = u1;
    u1->Mark = 0;
    window->SkipClick(window);
    EXPECT_EQ(u1->Mark, 1);
    EXPECT_EQ(DecapStepPending, 1);
    DecapTarget = nullptr;
    DecapStepPending = 0;
    window->Auto_Spread(nullptr);
    window->SkipClick(window);
    EXPECT_EQ(SpreadMode, 1);
    EXPECT_EQ(CancelRequested, 0) << "the band mode took the cancel and armed again";
}

TEST_F(MouseModes, TheZoomCommandPopsTheSubmenuUpAtTheMouse) {
    KeepRawView();
    // Holds through the next move, because SetUp's move already cleared the pending flag and no
    // new measurement is made.
    ScreenOffset = TIntPoint{40, 30};
    Move(100, 120);
    std::vector<int> at;
    win::Stub_SetPopupHook([&](const win::PopupInfo& info) {
        at = {info.X, info.Y, static_cast<int>(info.Items.size())};
        return 3;  // Zoom All
    });
    window->Zoom(nullptr);
    // The menu opens in screen coordinates: 40 + 100 = 140 and 30 + 120 = 150, with 5 items.
    EXPECT_EQ(at, (std::vector<int>{140, 150, 5}));
    EXPECT_EQ(ViewRect.x1, BoardRect.x1);
}

TEST_F(MouseModes, UnderTheLiveGridAMoveAndAnUnplaceLeaveTheGridAsBuiltAfresh) {
    // The grid is started before the score is computed, and from then on each move has to update
    // it in step. The helper checks it after both ways of ending a move, a drop and an unplace.
    engine_test::StartLiveGrid();
    UpdateCongestionScore();
    window->Place_Move(nullptr);
    Click(CentreOf("U1"));
    ASSERT_EQ(ComponentPicked, 1);
    Move(CentreOf("U1").x + 30, CentreOf("U1").y + 20);
    window->PaintBox1Click(window);
    ASSERT_EQ(ComponentPicked, 0);
    engine_test::ExpectLiveGridFresh("after a drop");
    Click(CentreOf("U2"));
    ASSERT_EQ(ComponentPicked, 1);
    Move(CentreOf("U2").x + 30, CentreOf("U2").y);
    window->Unplace1Click(window);
    engine_test::ExpectLiveGridFresh("after unplacing the moved one");
    // The switch is global; left on, it would make later tests keep a live grid as well.
    LiveCongestion = 0;
}

TEST_F(MouseModes, SlideWithCtrlAsksForAPushBeforeThePickAndWhileDragging) {
    window->Place_Slide(nullptr);
    const TIntPoint u4 = CentreOf("U4");
    Move(u4.x, u4.y, S{vcl::ssCtrl});
    EXPECT_EQ(window->PromptMessage, "Push Mode : Select a component");
    // Written out instead of using Click, to keep Ctrl down through press and release without
    // another move.
    Down(u4.x, u4.y, vcl::mbLeft, S{vcl::ssCtrl});
    Up(u4.x, u4.y, vcl::mbLeft, S{vcl::ssCtrl});
    ASSERT_EQ(ComponentPicked, 1) << (boxes.boxes.empty() ? "" : boxes.boxes.back().text);
    EXPECT_EQ(window->PromptMessage.rfind("Nudge/Push Mode : ", 0), 0u) << window->PromptMessage;
    EXPECT_FALSE(window->PlaceMenu->Items(4)->Enabled) << "no typed position in slide mode";
    Move(u4.x + 1, u4.y, S{vcl::ssCtrl});
    // The prefix test is needed here: "Nudge/Push Mode : " also contains "Push Mode : ", at
    // position 6, so a plain search would accept both prompts.
    EXPECT_EQ(window->PromptMessage.rfind("Push Mode : ", 0), 0u) << window->PromptMessage;
    Move(u4.x + 2, u4.y);
    EXPECT_EQ(window->PromptMessage.rfind("Nudge/Push Mode : ", 0), 0u) << window->PromptMessage;
    EXPECT_EQ(UnlimitedPush, 0);
}

TEST_F(MouseModes, ASlideShovesTheNeighbourAndOneUndoPutsBothBack) {
    window->Place_Slide(nullptr);
    const TIntPoint x1 = At("X1"), u1 = At("U1");
    const int32_t undoTop = UndoTop;
    const TIntPoint p = CentreOf("X1");
    Click(p);
    ASSERT_EQ(ComponentPicked, 1) << (boxes.boxes.empty() ? "" : boxes.boxes.back().text);
    // Drags left in steps of 2 pixels, each measured from the starting point p, and stops at the
    // first step that moves U1. The bound of 80 pixels ends the loop if U1 never gives way, and
    // the check below then fails.
    for (int dx = 2; dx <= 80 && At("U1").x == u1.x; dx += 2) Move(p.x - dx, p.y);
    EXPECT_LT(At("U1").x, u1.x) << "U1 is shoved aside";
    EXPECT_EQ(At("U1").y, u1.y);
    EXPECT_LT(At("X1").x, x1.x);
    EXPECT_TRUE(IsPlacementLegal(FindComponent("U1"), nullptr));
    window->PaintBox1Click(window);
    ASSERT_EQ(ComponentPicked, 0);
    // The shoved neighbour shares the undo slot of the slide, so one undo has to restore both.
    EXPECT_EQ(UndoTop, undoTop + 1);
    UndoLast(nullptr);
    EXPECT_EQ(At("X1").x, x1.x);
    EXPECT_EQ(At("U1").x, u1.x);
}

TEST_F(MouseModes, ADropOnAComponentAsksAndSplashPushesItAside) {
    window->Place_Move(nullptr);
    const TIntPoint u1 = At("U1");
    std::vector<std::string> asked;
    DialogDriver driver([&](win::IUserActions& user) {
        asked.push_back(user.FormClass() + " " + user.Caption());
        EXPECT_TRUE(user.Click("OKBtn"));
    });
    Click(CentreOf("X1"));
    ASSERT_EQ(ComponentPicked, 1);
    const TIntPoint target = CentreOf("U1");
    Move(target.x, target.y);
    window->PaintBox1Click(window);
    // Exactly one entry: the question comes up once for the drop, and accepting it does not bring
    // it up again.
    EXPECT_EQ(asked, (std::vector<std::string>{"TBtnBottomDlg Select an option"}));
    EXPECT_EQ(ComponentPicked, 0);
    // U1 may go aside along one axis only, so it counts as moved if either coordinate differs.
    EXPECT_FALSE(At("U1").x == u1.x && At("U1").y == u1.y) << "U1 went aside";
    EXPECT_TRUE(IsPlacementLegal(FindComponent("U1"), FindComponent("X1")));
}

TEST_F(MouseModes, CancelAtTheDropKeepsTheComponentOnTheCursor) {
    window->Place_Move(nullptr);
    const TIntPoint u1 = At("U1");
    DialogDriver driver([](win::IUserActions& user) { user.Click("CancelBtn"); });
    Click(CentreOf("X1"));
    const TIntPoint target = CentreOf("U1");
    Move(target.x, target.y);
    window->PaintBox1Click(window);
    EXPECT_EQ(ComponentPicked, 1);
    EXPECT_EQ(At("U1").x, u1.x);
    EXPECT_EQ(At("U1").y, u1.y);
    // The driver is still alive and would cancel any new question, which would keep the component
    // picked. That the pick ends at this spot therefore shows that no question was asked.
    Move(target.x + 10, target.y + 100);
    window->PaintBox1Click(window);
    EXPECT_EQ(ComponentPicked, 0);
}

// One press starts both the zoom box and the band. Until the box ends it has priority: the band's
// end stays at the press point, and the release is spent on the zoom, so the band survives and
// follows the next move.
TEST_F(MouseModes, AZoomBoxStartedWithABandArmedTakesTheMovesAndTheReleaseFirst) {
    KeepRawView();
    window->Auto_Spread(nullptr);
    Down(200, 200, vcl::mbMiddle, S{vcl::ssMiddle});
    EXPECT_EQ(ZoomBoxActive, 1);
    EXPECT_EQ(RubberBandActive, 1);
    Move(260, 150, S{vcl::ssMiddle});
    EXPECT_EQ(BandEnd.x, 200) << "the zoom box takes the move";
    const TRectangle before = ViewRect;
    Up(260, 150, vcl::mbMiddle, S{});
    EXPECT_NE(ViewRect.x2 - ViewRect.x1, before.x2 - before.x1) << "zoomed to the box";
    EXPECT_EQ(RubberBandArmed, 1) << "the release went to the zoom box";
    Move(280, 170, S{vcl::ssLeft});
    EXPECT_EQ(BandEnd.x, 280) << "the band is drawn from the next move";
}

// The move handler also serves work left over from earlier: with the flag up it repairs the queued
// components and lowers the flag, so a second move does not repeat it.
TEST_F(MouseModes, AMoveRunsAPendingRepairOnce) {
    PlaceQueue->Clear();
    PlaceQueue->Add(FindComponent("U4"));
    DrcFixPending = 1;
    const std::string prompt = window->PromptMessage;
    Move(50, 50);
    EXPECT_EQ(DrcFixPending, 0);
    EXPECT_EQ(window->PromptMessage, prompt) << "the prompt stays";
}

// Uses no fixture, so no board is ever opened. Each handler has to return early, including the
// release that arrives without a started gesture, and a mode command must leave PlaceMode alone.
TEST(MouseWithoutBoard, NothingHappensButTheCoordinates) {
    TZibboWindow* window = vcl::CreateForm<TZibboWindow>(vcl::Application);
    window->ImportFailed = 1;
    // A global that an earlier test may have left set; cleared so that the check at the end speaks
    // for Place_Move only.
    PlaceMode = 0;
    window->FormMouseDown(window, vcl::mbLeft, {}, 5, 5);
    window->PaintBox1Click(window);
    window->Escape(nullptr);
    window->FormMouseUp(window, vcl::mbLeft, {}, 5, 5);
    window->Place_Move(nullptr);
    EXPECT_EQ(PlaceMode, 0);
    delete window;
}

}  // namespace
}  // namespace window_test
