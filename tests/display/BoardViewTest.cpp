// The board view: the transform between board and window, zoom and pan.
#include "addin/display/BoardView.h"
#include "addin/model/ModelState.h"
#include "platform/vcl/Graphics.h"
#include "platform/winapi/WinApi.h"
#include "tests/support/BoxRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace tarnvell;

namespace {

// Comparing rectangles as text makes a failed check print all four edges at once.
std::string Show(const TRectangle& r) {
    std::ostringstream s;
    s << "(" << r.x1 << ", " << r.y1 << ", " << r.x2 << ", " << r.y2 << ")";
    return s.str();
}

// The view state of each test starts as before the first paint, and boxes
// are recorded.
class BoardView : public ::testing::Test {
protected:
    // The view state is global, so it is reset before the test against leftovers from other suites
    // and after it so that nothing is passed on.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        ViewRect = ZeroRect;
        ViewScale = 0;
        ScreenTopLeft = TIntPoint{};
        ScreenBottomRight = TIntPoint{};
        WindowOrigin = TIntPoint{};
        WindowSize = TIntPoint{};
        MousePixel = TIntPoint{};
        MousePos = TIntPoint{};
        ShowGrid = 0;
        GridDots = 0;
        GridStep = 10000;
    }
    // A window of w x h at the origin, as the placement window paints.
    static void Window(int w, int h) {
        WindowOrigin = TIntPoint{0, 0};
        WindowSize = TIntPoint{w, h};
        // The size can stand for the bottom right corner only because the origin is (0, 0).
        SetScreenRect(WindowOrigin, WindowSize);
    }
    // The boxes shown, as "CAPTION: TEXT".
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const win::MessageBoxInfo& b : recorder.boxes) out.push_back(b.caption + ": " + b.text);
        return out;
    }
    // A new fixture object is made for each test, so the recorder starts without boxes. A test
    // that expects several errors clears it in between.
    testing_support::BoxRecorder recorder;
};

// Reset has left ViewScale at 0 while the view and the window are valid. The conversions must
// return 0 instead of dividing, and the grid must draw nothing, both without a message box.
TEST_F(BoardView, BeforeTheFirstPaintTheTransformGivesZero) {
    ViewRect = TRectangle{0, 0, 1000, 1000};
    Window(100, 100);
    EXPECT_EQ(BoardToScreenX(500), 0);
    EXPECT_EQ(BoardToScreenY(500), 0);
    EXPECT_EQ(BoardToPixels(5000), 0) << "no division by a scale of 0";
    EXPECT_EQ(PixelsToBoard(50), 0);
    ShowGrid = 1;
    vcl::TBitmap b;
    b.SetSize(10, 10);
    DrawGrid(ViewRect, b.Canvas());
    EXPECT_EQ(b.Canvas().Pixels(0, 0), vcl::clWhite) << "no grid without a scale";
    EXPECT_TRUE(Boxes().empty());
}

// The scale is ten times the units per pixel. Each axis asks for length * 10 / pixels, the larger
// result wins, and 1000 is the least. The other axis is then widened evenly on both sides.
TEST_F(BoardView, ZoomToRectFitsTheRectangleIntoTheScreen) {
    struct Case {
        const char* what;
        TRectangle r;
        TIntPoint topLeft, bottomRight;
        int32_t scale;
        TRectangle view;
    };
    // In the wide case 160000 units over 800 pixels give 2000, and the height asks only for 1000.
    // At 200 units a pixel, 600 pixels show 120000 units, 60000 more than needed, so y1 moves down
    // by 30000 from 2000 to -28000. For the half in the scale, 160040 * 10 / 800 is 2000.5 and
    // becomes 2000, while 160120 gives 2001.5 and becomes 2002.
    const Case cases[] = {
        {"the canvas's proportions: the width decides, edge to edge", {0, 0, 80000, 60000}, {0, 0}, {800, 600}, 1000,
         {0, 0, 80000, 60000}},
        {"wide: the height is centred", {1000, 2000, 161000, 62000}, {0, 0}, {800, 600}, 2000,
         {1000, -28000, 161000, 92000}},
        {"tall: the width is centred", {0, 0, 10000, 120000}, {0, 0}, {800, 600}, 2000, {-75000, 0, 85000, 120000}},
        {"small and wide: scale 1000, x1 at the left edge", {5000, 5000, 6000, 5500}, {0, 0}, {800, 600}, 1000,
         {5000, -24750, 85000, 35250}},
        {"small and tall: scale 1000, centred across, y1 at the bottom edge", {5000, 5000, 5500, 6000}, {0, 0},
         {800, 600}, 1000, {-34750, 5000, 45250, 65000}},
        {"a half in the centring rounds to the even neighbour", {0, 0, 160000, 60001}, {0, 0}, {800, 600}, 2000,
         {0, -30000, 160000, 90000}},
        {"and down as well as up", {0, 0, 160000, 60003}, {0, 0}, {800, 600}, 2000, {0, -29998, 160000, 90002}},
        {"a half in the scale rounds to the even neighbour", {0, 0, 160040, 1000}, {0, 0}, {800, 600}, 2000,
         {0, -59500, 160000, 60500}},
        {"upwards too", {0, 0, 160120, 1000}, {0, 0}, {800, 600}, 2002, {0, -59560, 160160, 60560}},
        {"an inset screen rectangle, as the footprint viewer has", {0, 0, 200000, 100000}, {1, 1}, {201, 101}, 10000,
         {0, 0, 200000, 100000}},
    };
    for (const Case& c : cases) {
        SetScreenRect(c.topLeft, c.bottomRight);
        EXPECT_TRUE(ZoomToRect(c.r)) << c.what;
        EXPECT_EQ(ViewScale, c.scale) << c.what;
        EXPECT_EQ(Show(ViewRect), Show(c.view)) << c.what;
        // What the canvas shows is exactly the view.
        EXPECT_EQ(BoardToScreenX(ViewRect.x1), c.topLeft.x) << c.what;
        EXPECT_EQ(BoardToScreenY(ViewRect.y1), c.bottomRight.y) << c.what;
        EXPECT_EQ(BoardToScreenX(ViewRect.x2), c.bottomRight.x) << c.what;
        EXPECT_EQ(BoardToScreenY(ViewRect.y2), c.topLeft.y) << c.what;
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BoardView, BoardToWindowAndBackComesWithinOnePixel) {
    struct Case {
        TRectangle r;
        int w, h;
    };
    // The cases include negative corners, a scale held at the minimum, an odd window size and a
    // span of 4000000000 units, which is more than 32 bits can hold as a difference.
    const Case cases[] = {
        {{0, 0, 80000, 60000}, 800, 600},     {{-500000, -200000, 1700000, 900000}, 580, 408},
        {{5000, 5000, 5500, 6000}, 800, 600}, {{0, 0, 10000000, 2000000}, 1024, 768},
        {{123, 457, 98765, 54321}, 333, 97},  {{-2000000000, -1000000000, 2000000000, 1000000000}, 640, 480},
    };
    for (const Case& c : cases) {
        Window(c.w, c.h);
        ASSERT_TRUE(ZoomToRect(c.r));
        const int64_t pixel = ViewScale / 10;
        for (int i = 0; i <= 8; ++i) {
            // The span is widened to 64 bits before the subtraction because the last case would
            // overflow otherwise. Nine points are taken at eighths of the view, with y running
            // against x, so both ends of each axis are covered.
            int32_t x = static_cast<int32_t>(ViewRect.x1 + (int64_t{ViewRect.x2} - ViewRect.x1) * i / 8);
            int32_t y = static_cast<int32_t>(ViewRect.y1 + (int64_t{ViewRect.y2} - ViewRect.y1) * (8 - i) / 8);
            int32_t px = BoardToScreenX(x), py = BoardToScreenY(y);
            ScreenToBoard(px, py);
            // The way back loses the fraction of a pixel and lands at or below the starting point,
            // never above it. The extra unit in the upper bound allows for a scale that is not a
            // multiple of ten.
            EXPECT_GE(int64_t{x} - MousePos.x, 0) << Show(c.r) << " at " << x;
            EXPECT_LE(int64_t{x} - MousePos.x, pixel + 1) << Show(c.r) << " at " << x;
            EXPECT_GE(int64_t{y} - MousePos.y, 0) << Show(c.r) << " at " << y;
            EXPECT_LE(int64_t{y} - MousePos.y, pixel + 1) << Show(c.r) << " at " << y;
            // And from the window: the pixel comes back, or the one before it.
            EXPECT_LE(px - BoardToScreenX(MousePos.x), 1);
            EXPECT_GE(px - BoardToScreenX(MousePos.x), 0);
        }
        EXPECT_EQ(BoardToPixels(ViewScale * 3), 30);
        // The tenths dropped from pixel are added back here. With a scale of 1237, 37 pixels give
        // 123 * 37 = 4551 plus 7 * 37 / 10 = 25, which is 4576.
        EXPECT_EQ(PixelsToBoard(37), pixel * 37 + (int64_t{ViewScale} % 10) * 37 / 10);
    }
}

TEST_F(BoardView, AScreenWithoutWidthOrHeightChangesNothing) {
    ViewRect = TRectangle{1, 2, 3, 4};
    ViewScale = 1234;
    // A zero or negative extent is refused quietly: the call returns false, shows no box, and
    // leaves view and scale as they were. An overflow, in contrast, is reported and leaves the
    // view changed.
    for (TIntPoint br : {TIntPoint{0, 600}, TIntPoint{800, 0}, TIntPoint{-5, 600}}) {
        SetScreenRect(TIntPoint{0, 0}, br);
        EXPECT_FALSE(ZoomToRect(TRectangle{0, 0, 80000, 60000}));
        EXPECT_EQ(Show(ViewRect), Show(TRectangle{1, 2, 3, 4}));
        EXPECT_EQ(ViewScale, 1234);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BoardView, ResultsBeyondThirtyTwoBitsAreTheIntegerError) {
    const std::string box = "Qon/Client Error: Integer error in Draw";
    // The scale itself: 4e9 units over one pixel.
    ViewScale = 1234;
    // 4000000000 units over one pixel would need a scale of 40000000000. The view already holds
    // the requested rectangle by then, so a caller that gets false must not assume the old view is
    // still there.
    Window(1, 1);
    TRectangle wide{-2000000000, 0, 2000000000, 1};
    EXPECT_FALSE(ZoomToRect(wide));
    EXPECT_EQ(Boxes(), std::vector<std::string>{box});
    EXPECT_EQ(Show(ViewRect), Show(wide));
    EXPECT_EQ(ViewScale, 1234) << "the scale was not computed";
    // The centring of the other axis, after the scale.
    recorder.boxes.clear();
    Window(800, 600);
    // The height gives 4000000000 * 10 / 600, rounded to 66666667, which fits. At that scale 800
    // pixels span about 5333000000 units, so half of the excess width is beyond 32 bits and the
    // centring fails.
    TRectangle tall{0, -2000000000, 1000, 2000000000};
    EXPECT_FALSE(ZoomToRect(tall));
    EXPECT_EQ(Boxes(), std::vector<std::string>{box});
    EXPECT_EQ(Show(ViewRect), Show(tall));
    EXPECT_EQ(ViewScale, 66666667) << "the scale was computed before the error";
    // The far edge.
    recorder.boxes.clear();
    // The scale and the new x1 both fit here. The view becomes about 1333000 units wide, and
    // centred on the rectangle its right edge would pass 2147483647.
    TRectangle far{2147000000, 0, 2147001000, 1000000};
    EXPECT_FALSE(ZoomToRect(far));
    EXPECT_EQ(Boxes(), std::vector<std::string>{box});
    EXPECT_EQ(Show(ViewRect), Show(far));
    // The transform gives 0 where a pixel would not fit, and its lengths keep
    // to the range.
    Window(800, 600);
    ViewScale = 1000;
    // The view starts near the lower end of the range, so the distance to a far point is
    // 4000000000 units. That exceeds 32 bits although the pixel result, 40000000 at scale 1000,
    // does not.
    ViewRect = TRectangle{-2000000000, -2000000000, -1999920000, -1999940000};
    EXPECT_EQ(BoardToScreenX(-1999960000), 400);
    EXPECT_EQ(BoardToScreenY(-1999960000), 200);
    EXPECT_EQ(BoardToScreenX(2000000000), 40000000) << "far, but within 32 bits";
    ViewScale = 10;
    EXPECT_EQ(BoardToScreenX(2000000000), 0) << "4000000000 pixels";
    EXPECT_EQ(BoardToScreenY(2000000000), 0);
    ViewScale = 1000;
    // Lengths are clamped to the nearest end of the range, unlike positions, which become 0. Here
    // 2000000000 pixels at 100 units each would be 200000000000.
    EXPECT_EQ(PixelsToBoard(2000000000), INT32_MAX);
    EXPECT_EQ(PixelsToBoard(-2000000000), INT32_MIN);
    ViewScale = 1;
    EXPECT_EQ(BoardToPixels(2000000000), INT32_MAX);
    EXPECT_EQ(BoardToPixels(-2000000000), INT32_MIN);
}

TEST_F(BoardView, ScreenToBoardMeasuresYUpFromTheWindowsHeight) {
    ViewRect = TRectangle{1000, 2000, 81000, 62000};
    ViewScale = 1000;
    WindowSize = TIntPoint{800, 600};
    SetScreenRect(TIntPoint{5, 5}, TIntPoint{700, 500});  // not used by it
    // Row 600 is the window's height and so maps to y1. Points outside the window are carried on
    // in proportion: row 605 lies 5 pixels below it and gives 2000 - 500 = 1500.
    ScreenToBoard(0, 600);
    EXPECT_EQ(MousePos, (TIntPoint{1000, 2000}));
    ScreenToBoard(10, 0);
    EXPECT_EQ(MousePos, (TIntPoint{2000, 62000}));
    ScreenToBoard(-3, 605);
    EXPECT_EQ(MousePos, (TIntPoint{700, 1500}));
}

TEST_F(BoardView, PanMovesTheViewByTheCursorsOffsetFromTheCentre) {
    struct Case {
        const char* what;
        TIntPoint mouse;
        TRectangle view;
    };
    // The offset is cut to whole percent of the view. Ten pixels of 800 are 1.25 percent and move
    // it by 1 percent, 800 units. A cursor on the edge moves it by 49 percent, 39200 of 80000, not
    // by a full half.
    const Case cases[] = {
        {"the centre: nothing", {400, 300}, {0, 0, 80000, 60000}},
        {"the right edge: about half the width", {800, 300}, {39200, 0, 119200, 60000}},
        {"the left edge", {0, 300}, {-39200, 0, 40800, 60000}},
        {"the top: up", {400, 0}, {0, 29400, 80000, 89400}},
        {"the bottom corner on the right", {800, 600}, {39200, -29400, 119200, 30600}},
        {"a little off: whole percent", {410, 300}, {800, 0, 80800, 60000}},
    };
    Window(800, 600);
    for (const Case& c : cases) {
        // The view is set back for each case because a pan adds to the present position. The scale
        // must come through unchanged.
        ViewRect = TRectangle{0, 0, 80000, 60000};
        ViewScale = 1000;
        MousePixel = c.mouse;
        PanToCursor();
        EXPECT_EQ(Show(ViewRect), Show(c.view)) << c.what;
        EXPECT_EQ(ViewScale, 1000);
    }
    // A window of one pixel still has a centre.
    Window(0, 0);
    ViewRect = TRectangle{0, 0, 1000, 1000};
    MousePixel = TIntPoint{2, 0};
    PanToCursor();
    EXPECT_EQ(Show(ViewRect), Show(TRectangle{500, -500, 1500, 500}));
    // An axis that would leave 32 bits stays; the other moves.
    Window(800, 600);
    // The shift would be 49 percent of 40000000, which is 19600000. The left edge could take it
    // but the right edge would reach 2159600000, so both stay and the width is kept.
    ViewRect = TRectangle{2100000000, 0, 2140000000, 60000};
    MousePixel = TIntPoint{800, 0};
    PanToCursor();
    EXPECT_EQ(Show(ViewRect), Show(TRectangle{2100000000, 29400, 2140000000, 89400}));
}

// The grid drawn on a white canvas of the window's size, as a picture.
class Grid : public BoardView {
protected:
    std::string Draw(const TRectangle& r, int w, int h) {
        vcl::TBitmap b;
        b.SetSize(w, h);
        DrawGrid(r, b.Canvas());
        // The grid must hand the pen back in copy mode, or later drawing on the same canvas would
        // be combined with what lies below. This is checked on each call.
        EXPECT_EQ(b.Canvas().Pen().Mode(), vcl::pmCopy);
        std::string s;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                vcl::TColor c = b.Canvas().Pixels(x, y);
                // A pixel in any colour other than white or the grid's becomes a question mark, so
                // a stray colour spoils the picture instead of passing as grid.
                s += c == vcl::clWhite ? '.' : c == ColorGrid ? '#' : '?';
            }
            s += '\n';
        }
        return s;
    }
    static int Count(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '#')); }
};

// The bitmap is one pixel larger than the window each way, so that the dots at x = 12000, column
// 12, and y = 0, row 6, can be seen.
TEST_F(Grid, DotsLieOnTheGridStepsFromTheFirstBelowTheRectangle) {
    ShowGrid = 1;
    GridDots = 1;
    GridStep = 4000;
    ViewScale = 10000;  // 1000 units a pixel: the steps 4 pixels apart
    ViewRect = TRectangle{0, 0, 12000, 6000};
    Window(12, 6);
    EXPECT_EQ(Draw(ViewRect, 13, 7), ".............\n"
                                     ".............\n"
                                     "#...#...#...#\n"
                                     ".............\n"
                                     ".............\n"
                                     ".............\n"
                                     "#...#...#...#\n");
    // Over part of the view: each loop draws its first step, here the row
    // below the rectangle; a negative corner starts at its step toward 0.
    EXPECT_EQ(Draw(TRectangle{-5000, 1000, 4000, 3500}, 13, 7), ".............\n"
                                                               ".............\n"
                                                               ".............\n"
                                                               ".............\n"
                                                               ".............\n"
                                                               ".............\n"
                                                               "#...#........\n");
}

TEST_F(Grid, LinesRunOverTheRectangle) {
    ShowGrid = 1;
    GridDots = 0;
    GridStep = 5000;
    ViewScale = 10000;
    ViewRect = TRectangle{0, 0, 10000, 5000};
    Window(10, 5);
    // Columns from the bottom to the top edge; rows from a pixel left of the
    // rectangle to a pixel before its right edge.
    EXPECT_EQ(Draw(TRectangle{0, 0, 7000, 5000}, 12, 7), "#######.....\n"
                                                         "#....#......\n"
                                                         "#....#......\n"
                                                         "#....#......\n"
                                                         "#....#......\n"
                                                         "#######.....\n"
                                                         "............\n");
}

TEST_F(Grid, TheGridIsLeftOutWhenHiddenOrDenserThanFourPixels) {
    ViewRect = TRectangle{0, 0, 1000000, 500000};
    Window(40, 20);
    GridDots = 1;
    GridStep = 10000;
    ShowGrid = 1;
    // The spacing comes from two whole divisions, first the units per pixel and then the step by
    // that, so one unit more of scale takes it from 4 to 3 and the grid disappears.
    ViewScale = 25009;  // 10000 div 2500 = 4 pixels apart
    EXPECT_GT(Count(Draw(ViewRect, 40, 20)), 0);
    ViewScale = 25010;  // 10000 div 2501 = 3
    EXPECT_EQ(Count(Draw(ViewRect, 40, 20)), 0);
    // At this scale the units per pixel come out as 0, which must be caught before the step is
    // divided by it.
    ViewScale = 5;  // less than a unit a pixel
    EXPECT_EQ(Count(Draw(ViewRect, 40, 20)), 0);
    ViewScale = 25009;
    GridStep = 0;
    EXPECT_EQ(Count(Draw(ViewRect, 40, 20)), 0) << "no step, no grid (and no endless loop)";
    GridStep = 10000;
    ShowGrid = 0;
    EXPECT_EQ(Count(Draw(ViewRect, 40, 20)), 0);
    // A rectangle at the end of the range ends its loops.
    ShowGrid = 1;
    // The first step is 2147480000 and the next would be 2147490000, beyond 32 bits. The loop has
    // to stop there, since a wrapped value would stay below the edge and run on. The grid that is
    // drawn lies far outside the bitmap, hence the count of 0.
    EXPECT_EQ(Count(Draw(TRectangle{2147480000, 2147480000, 2147483647, 2147483647}, 40, 20)), 0);
}

}  // namespace
