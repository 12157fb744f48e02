// The board painter: the order of the drawing steps and what it draws before an import.
#include "DisplayFixture.h"

#include "addin/display/BoardPainter.h"
#include "addin/display/CongestionMap.h"
#include "addin/display/Overlays.h"
#include "addin/display/PickList.h"
#include "addin/engine/EngineHooks.h"

#include <string>

using namespace display_test;

namespace {

// KeepOutPen and NetColour differ from each other and serve one drawing step each, so the colour
// read back from a pixel tells which step painted it last.
constexpr vcl::TColor KeepOutPen = 0x00AAAA;
constexpr vcl::TColor NetColour = 0x654321;
constexpr int32_t Capacity = 10;

class BoardPainter : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // The base class has already run, so these values stand over whatever it set. With a
        // capacity of 10, one unit of load changes the colour: the tests expect
        // ColorQuiteCongested at 9 and ColorNearlyCongested at 10.
        CongCapacity = Capacity;
        LayerTable[KeepOutLayer].Color = KeepOutPen;
        ShowKeepOut = 1;
        ShowRatsnest = 0;
        PickListOpen = 0;
        // The single pin sits at the footprint's origin, so a part placed at (5000, 5000) shows
        // its pad colour at pixel (50, 50): at scale 1000 a pixel is 100 units.
        pad = Footprint("PAD", {-1500, -1000, 1500, 1000}, {{{0, 0}, 500, 500}});
    }
    void TearDown() override {
        // These are globals that outlive the test object. A pick list or drag force left set here
        // would be drawn by the next test's paint.
        CongCapacity = 16;
        ShowKeepOut = 1;
        ShowRatsnest = 0;
        ShowGrid = 0;
        PickListOpen = 0;
        PickListItems.Clear();
        DragClearance = DragForceX = DragForceY = 0;
        DisplayTest::TearDown();
    }

    // The whole board in one live cell of the given load.
    TCongCell* Cell(TRectangle r, int32_t value) {
        // The count is taken before the Add, so successive cells get 0, 1, 2 and so on, in step
        // with their place in the list.
        auto* cell = NewRecord<TCongCell>(0, CongCellList->Count());
        cell->Rect = r;
        cell->Value = value;
        CongCellList->Add(cell);
        return cell;
    }
    // A keep-out line from (x1, y1) to (x2, y2).
    void KeepOutLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        auto* o = NewRecord<TObstacleRec>();
        o->Shapes.Add(Shape(ShapeLine, KeepOutLayer, {{x1, y1}, {x2, y2}}));
        KeepOutList->Add(o);
    }
    TDRCError* Error(int32_t kind, int32_t layer, TRectangle r) {
        auto* e = NewRecord<TDRCError>();
        e->Kind = kind;
        e->Layer = layer;
        e->Rect = r;
        DRCErrorList->Add(e);
        return e;
    }
    // Fills the bitmap with a colour that the painter never uses.
    void Fill(vcl::TColor c) {
        // The style is set along with the colour because an earlier paint may have left the brush
        // clear, and FillRect would then leave old pixels standing.
        canvas().Brush().SetStyle(vcl::bsSolid);
        canvas().Brush().SetColor(c);
        canvas().FillRect(vcl::Rect(0, 0, Width, Height));
    }
    void Paint() { PaintBoard(canvas()); }

    TFootprintRec* pad = nullptr;
};

// The steps are peeled off from the top: each pass paints, checks the colour on top, then hides
// that step so the next pass reaches the one below. Two steps drawn in the wrong order show up as
// the wrong colour in the pass where both are still visible.
TEST_F(BoardPainter, EachStepCoversTheOnesBeforeIt) {
    // Everything passes through the pixel (50, 50): a live cell at capacity,
    // a grid line, a keep-out line, a top and a bottom pad, a ratsnest line
    // and the edge of a rule-check marker.
    Cell({0, 0, 10000, 10000}, Capacity);
    // The live flag is enough to show the map, without a finished analysis or ShowCongestionMap.
    LiveCongestion = 1;
    ShowGrid = 1;
    GridDots = 0;
    KeepOutLine(5000, 0, 5000, 10000);
    Comp("TOP", pad, 5000, 5000);
    Comp("BOT", pad, 5000, 5000, 0, true);
    // The two parts lie left and right at the same height, so the straight line between their pins
    // crosses x = 5000, which is the tested pixel.
    TNetRec* net = Net("N1", {Comp("L", pad, 2000, 5000)->FirstPin, Comp("R", pad, 8000, 5000)->FirstPin});
    net->HostColor = NetColour;
    ShowRatsnest = 1;
    Error(ConflictClearance, 1, {5000, 3000, 7000, 7000});

    struct Step {
        const char* what;
        vcl::TColor expected;
        // A plain function pointer accepts only lambdas without captures, so each entry can switch
        // nothing but global state.
        void (*takeAway)();
    };
    const Step steps[] = {
        {"the rule-check marker", ColorDrcErrors, [] { ShowDrcErrors = 0; }},
        {"the ratsnest", NetColour, [] { ShowRatsnest = 0; }},
        {"the bottom pad", BottomColor, [] { LayerTable[BottomLayer].Visible = 0; }},
        {"the top pad", TopColor, [] { LayerTable[1].Visible = 0; }},
        {"the keep-out", KeepOutPen, [] { ShowKeepOut = 0; }},
        {"the grid", ColorGrid, [] { ShowGrid = 0; }},
        {"the congestion map", ColorNearlyCongested, [] { LiveCongestion = 0; }},
        {"the background", ColorBackground, [] {}},
    };
    for (const Step& s : steps) {
        // The fill wipes the previous pass. Without it, a step that failed to paint could pass on
        // pixels left from before.
        Fill(0x010203);
        Paint();
        EXPECT_EQ(At(50, 50), s.expected) << s.what << " on top";
        s.takeAway();
    }
}

// A part and an overloaded live cell are both ready to be drawn, so the empty LoadedBoardRect is
// what holds them back. The paint still counts: it covers the whole bitmap with the background and
// sets PaintedSinceMove.
TEST_F(BoardPainter, BeforeTheFirstImportOnlyTheBackgroundIsDrawn) {
    Comp("U1", pad, 5000, 5000);
    Cell({0, 0, 10000, 10000}, Capacity + 1);
    LiveCongestion = 1;
    LoadedBoardRect = TRectangle{0, 0, 0, 0};
    PaintedSinceMove = 0;
    Fill(0x010203);
    Paint();
    EXPECT_EQ(CountColor(bitmap, ColorBackground), Width * Height);
    EXPECT_EQ(PaintedSinceMove, 1);
}

TEST_F(BoardPainter, AWindowWithoutWidthDrawsNothingAndAsksNothing) {
    Comp("U1", pad, 5000, 5000);
    const int32_t scale = ViewScale;
    // Only the width is zero. The fill colour must survive on every pixel, so not even the
    // background is painted, and neither a message box nor a new scale may result.
    WindowSize = TIntPoint{0, Height};
    Fill(0x010203);
    Paint();
    EXPECT_EQ(CountColor(bitmap, 0x010203), Width * Height);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(ViewScale, scale);
}

TEST_F(BoardPainter, AViewNotYetSetShowsTheLoadedBoard) {
    // An empty ViewRect makes the paint fit the loaded board first. The board is 10000 units wide
    // and fills the bitmap at 100 units a pixel, which is scale 1000.
    ViewRect = TRectangle{0, 0, 0, 0};
    Comp("U1", pad, 5000, 5000);
    Paint();
    EXPECT_EQ(ViewRect.x1, 0);
    EXPECT_EQ(ViewRect.x2, 10000);
    EXPECT_EQ(ViewScale, 1000);
    EXPECT_EQ(At(50, 50), TopColor);
}

TEST_F(BoardPainter, TheMapsShowAsTheAnalysesAndTheFlagsSay) {
    // The fanout map is drawn first and the congestion map over it.
    TCongCell* cell = Cell({1000, 1000, 9000, 9000}, Capacity - 1);
    // The two maps get different loads, 8 for the fanout and 9 for the congestion, so their
    // colours differ and the pixel shows which map lies on top.
    cell->FanoutIndex = Capacity - 2;
    struct Case {
        uint8_t spaceValid, showFanout, live, congDone, showCong;
        vcl::TColor expected;
    };
    // The fanout map needs both its analysis and its flag. The congestion map needs the live flag,
    // or else the finished analysis together with its own flag. In the fifth row both maps are
    // drawn and the congestion colour wins.
    const Case cases[] = {
        {0, 0, 0, 0, 0, ColorBackground}, {1, 1, 0, 0, 0, ColorFairlyFree},    {1, 0, 0, 0, 0, ColorBackground},
        {0, 1, 0, 0, 0, ColorBackground}, {1, 1, 0, 1, 1, ColorQuiteCongested}, {0, 0, 1, 0, 0, ColorQuiteCongested},
        {0, 0, 0, 1, 0, ColorBackground}, {0, 0, 0, 0, 1, ColorBackground},    {0, 0, 0, 1, 1, ColorQuiteCongested},
    };
    for (const Case& c : cases) {
        SpaceAnalysisValid = c.spaceValid;
        ShowFanoutMap = c.showFanout;
        LiveCongestion = c.live;
        CongAnalysisDone = c.congDone;
        ShowCongestionMap = c.showCong;
        Paint();
        EXPECT_EQ(At(30, 30), c.expected) << int(c.spaceValid) << int(c.showFanout) << int(c.live) << int(c.congDone)
                                          << int(c.showCong);
    }
}

TEST_F(BoardPainter, UnroutedConnectionsShowOnlyWithTheCongestionMap) {
    TNetRec* net = Net("N1", {Comp("L", pad, 2000, 2000)->FirstPin, Comp("R", pad, 8000, 2000)->FirstPin});
    // The mark goes on the second node of the net, the one after FirstNode. The line to it runs at
    // y = 2000, which is pixel row 80 because y counts upwards, and column 50 lies clear of both
    // pads.
    NextTreeNode(net->FirstNode)->Unrouted = 1;
    ShowDrcErrors = 0;
    LiveCongestion = 1;
    ShowCongestionMap = 0;
    Paint();
    EXPECT_EQ(CountColor(bitmap, 0x00FF00), 0) << "the live map alone";
    ShowCongestionMap = 1;
    Paint();
    EXPECT_EQ(At(50, 80), 0x00FF00);
}

TEST_F(BoardPainter, TheRatsnestTakesItsNetClassColourAndDisplay) {
    TNetRec* net = Net("N1", {Comp("L", pad, 2000, 5000)->FirstPin, Comp("R", pad, 8000, 5000)->FirstPin});
    net->HostColor = NetColour;
    auto* cls = NewRecord<TNetClassRec>("Bus0", "");
    cls->Color = 0x00AA00;
    cls->Display = 1;
    NetClassList->Add(cls);
    ShowRatsnest = 1;
    struct Case {
        int32_t classIndex;
        uint8_t display, inRatsnest;
        vcl::TColor expected;
    };
    // The list holds one class, so index 0 is the only valid one; -1 and 5 both fall back to the
    // net's own colour. A class with Display 0 hides the net, and InRatsnest 0 hides it whatever
    // the class says.
    const Case cases[] = {
        {-1, 1, 1, NetColour},       {0, 1, 1, 0x00AA00},       {0, 0, 1, ColorBackground},
        {0, 1, 0, ColorBackground},  {5, 1, 1, NetColour},      {-1, 1, 0, ColorBackground},
    };
    for (const Case& c : cases) {
        net->ClassIndex = c.classIndex;
        cls->Display = c.display;
        net->InRatsnest = c.inRatsnest;
        Paint();
        EXPECT_EQ(At(50, 50), c.expected) << "class " << c.classIndex << " display " << int(c.display) << " shown "
                                          << int(c.inRatsnest);
    }
}

TEST_F(BoardPainter, ThePartOnTheCursorShowsOnlyAsItsExclusiveOrImage) {
    ShowGrid = 1;
    Comp("U1", pad, 2500, 2500);
    TCompRec* moved = Comp("U2", pad, 6000, 6000);
    moved->Connections = 10;
    // The part leaves the list for one paint to give a reference picture of the board without it.
    // It goes back before the move starts, so the painter itself has to skip it.
    CompList->Remove(moved);
    Paint();
    const auto without = Snapshot();
    CompList->Add(moved);

    PlaceMode = 1;
    ComponentPicked = 1;
    CurrentComp = moved;
    DragClearance = 300;
    DragForceX = -2000;
    DragForceY = 1000;
    // The drag values must stay unchanged from here to ViewEraseDragged. An exclusive-or drawing
    // disappears only when exactly the same pixels are inverted a second time.
    Paint();
    EXPECT_GT(Differences(without, Snapshot()), 50) << "the image and its pull arrow";
    EXPECT_NE(At(60, 40), TopColor) << "no copied pad under the image";
    // The engine takes the image and the arrow away by drawing them again.
    ViewEraseDragged(moved, &canvas());
    EXPECT_EQ(Differences(without, Snapshot()), 0);

    PlaceMode = 0;
    Paint();
    EXPECT_EQ(At(60, 40), TopColor) << "out of the move, the part is drawn as any other";
}

TEST_F(BoardPainter, HighlightFramesComeAfterTheMarkers) {
    TCompRec* a = Comp("U1", pad, 5000, 5000);
    // The marker takes the part's own rectangle, so the highlight frame of the same part falls on
    // pixels the marker has touched.
    Error(ConflictClearance, 1, a->Rect);
    Paint();
    const auto plain = Snapshot();
    HighlightList->Add(a);
    Paint();
    EXPECT_GT(Differences(plain, Snapshot()), 20);
    // Inverting once more restores the plain picture only if nothing was painted over the frame. A
    // marker drawn after it would leave differences.
    XorHighlight(a);
    EXPECT_EQ(Differences(plain, Snapshot()), 0) << "the frame was the last thing drawn over the marker";
}

TEST_F(BoardPainter, AnOpenPickListIsDrawnOverTheBoard) {
    TCompRec* a = Comp("U1", pad, 2000, 8000);
    TCompRec* b = Comp("U2", pad, 2000, 8000, 90);
    HitList->Add(a);
    HitList->Add(b);
    MousePixel = TIntPoint{15, 15};
    // Opening the list sets PickRect, which the checks below measure from. The paint that follows
    // covers the board again and has to draw the list anew on top.
    OpenPickList(canvas());
    Paint();
    EXPECT_EQ(At(PickRect.x1 + 1, PickRect.y1 + 1), 0xFFFFFF) << "the raised frame";
    EXPECT_EQ(At(PickRect.x1 + 2, PickRect.y1 + 5), vcl::ColorToRGB(vcl::clBtnFace)) << "the face over the pads";
    // The shadow is read in row PickRect.y2, so the test stops here if that row lies outside the
    // bitmap.
    ASSERT_LT(PickRect.y2, Height);
    EXPECT_EQ(At(PickRect.x1 + 1, PickRect.y2), 0x808080) << "its shadow";
}

}  // namespace
