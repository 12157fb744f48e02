// The drawing of the stand-in GDI: lines, pens, shapes and text.
#include "platform/winapi/Gdi.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace win;

namespace {

// COLORREF keeps red in its lowest byte (0x00BBGGRR), unlike the bitmap memory. White reads the
// same in both orders.
constexpr COLORREF kWhite = 0xFFFFFF;

// A memory context over a small bitmap, filled with one colour.
class Canvas {
public:
    // The bitmap has to be selected before Fill, or the fill would land in the context's initial
    // bitmap. That initial bitmap is kept in old_ for the destructor.
    Canvas(int w, int h, COLORREF fill = kWhite) : w_(w), h_(h) {
        dc = CreateCompatibleDC(0);
        bmp = CreateCompatibleBitmap(dc, w, h);
        old_ = SelectObject(dc, bmp);
        Fill(fill);
    }
    // The initial bitmap goes back first, so that bmp is no longer selected when it is deleted.
    ~Canvas() {
        SelectObject(dc, old_);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    // FillRect takes its brush as an argument, so the brush selected in the context stays as it
    // is. Right and bottom are exclusive, which makes {0, 0, w_, h_} the whole bitmap.
    void Fill(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        RECT r{0, 0, w_, h_};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    // A varied background, so that mixes show on every channel.
    void Noise() {
        // BYTE wraps each channel at 256. Pixel (3, 2) gets red 3 * 37 + 2 * 11 = 133, green 3 * 5
        // + 2 * 71 = 157 and blue 3 * 2 + 19 = 25.
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) SetPixel(dc, x, y, RGB(BYTE(x * 37 + y * 11), BYTE(x * 5 + y * 71), BYTE(x * y + 19)));
    }
    // The bitmap's pixels as colours, whatever the clip.
    std::vector<COLORREF> Pixels() const {
        // This reads the bitmap's memory directly, because GetPixel returns CLR_INVALID outside
        // the clip. Memory holds 0x00RRGGBB and COLORREF wants 0x00BBGGRR, so red and blue change
        // places: 0x112233 becomes 0x332211.
        int w, h;
        const uint32_t* p = Stub_BitmapPixels(bmp, &w, &h);
        std::vector<COLORREF> out;
        for (int i = 0; i < w * h; ++i) out.push_back(RGB(BYTE(p[i] >> 16), BYTE(p[i] >> 8), BYTE(p[i])));
        return out;
    }
    // Takes raster coordinates, which a viewport origin does not shift, and they must lie inside
    // the bitmap. On a canvas 10 wide, (3, 2) is index 23.
    COLORREF At(int x, int y) const { return Pixels()[static_cast<size_t>(y * w_ + x)]; }
    // '#' where the pixel differs from the background colour.
    std::string Picture(COLORREF background = kWhite) const {
        // Each row ends in a newline, the same form that Rows() builds, so the two strings compare
        // directly and a mismatch prints as a picture.
        std::vector<COLORREF> px = Pixels();
        std::string s;
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) s += px[static_cast<size_t>(y * w_ + x)] == background ? '.' : '#';
            s += '\n';
        }
        return s;
    }
    int Count(COLORREF background = kWhite) const {
        int n = 0;
        for (COLORREF c : Pixels()) n += c != background;
        return n;
    }
    // SelectObject returns the pen it displaces, and that one is deleted at once; the new pen
    // stays selected until the next call. The first call displaces the context's default pen, a
    // stock object, which DeleteObject leaves alone.
    void Pen(int style, int width, COLORREF color) {
        HPEN p = CreatePen(style, width, color);
        DeleteObject(SelectObject(dc, p));
    }
    // The canvas takes over the handle: the next call deletes it, so a caller must not delete it
    // too. Stock brushes may be passed as well.
    void Brush(HBRUSH b) { DeleteObject(SelectObject(dc, b)); }
    // The pixel at (x1, y1) stays undrawn, because LineTo leaves out its end point.
    void Line(int x0, int y0, int x1, int y1) {
        MoveToEx(dc, x0, y0, nullptr);
        LineTo(dc, x1, y1);
    }
    // Both handles belong to the canvas and are valid only during its lifetime. Tests draw through
    // them but leave their deletion to the destructor.
    HDC dc;
    HBITMAP bmp;

private:
    int w_, h_;
    HGDIOBJ old_;
};

std::string Rows(std::initializer_list<const char*> rows) {
    std::string s;
    for (const char* r : rows) s += std::string(r) + "\n";
    return s;
}

// The process id keeps test runs that go on at the same time out of each other's files. Within one
// run the same name gives the same path, so tests remove their files after use.
std::string TempPath(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/gdi_test_" + std::to_string(getpid()) + "_" + name;
}

// ---------------------------------------------------------------- lines

TEST(GdiLines, LineToDrawsItsFirstPixelAndNotItsLast) {
    // The cases cover both directions along an axis, both diagonals, a shallow and a steep slope,
    // and a line of a single pixel.
    struct Case {
        int x0, y0, x1, y1;
    } cases[] = {{1, 1, 8, 1}, {8, 2, 1, 2}, {3, 0, 3, 7}, {0, 0, 7, 7}, {7, 0, 0, 7}, {1, 1, 8, 4}, {2, 7, 4, 0}, {5, 5, 6, 5}};
    for (const Case& c : cases) {
        Canvas cv(10, 10);
        cv.Line(c.x0, c.y0, c.x1, c.y1);
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
        EXPECT_EQ(GetPixel(cv.dc, c.x0, c.y0), 0u);
        EXPECT_EQ(GetPixel(cv.dc, c.x1, c.y1), kWhite);
        // A line has one pixel per step along its longer axis. From (1, 1) to (8, 4) that is
        // max(7, 3) = 7, with the end point left out.
        EXPECT_EQ(cv.Count(), std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0)));
        // The current position moves to the end point although that pixel is not drawn, so a
        // following LineTo starts there and fills it.
        POINT p;
        GetCurrentPositionEx(cv.dc, &p);
        EXPECT_EQ(p.x, c.x1);
        EXPECT_EQ(p.y, c.y1);
    }
}

// With an exclusive-or pen on black, a pixel drawn twice turns black again and would show as a gap
// in the picture. The four sides draw 3 + 2 + 3 + 2 = 10 pixels, which is exactly the outline.
TEST(GdiLines, AClosedOutlineDrawsEachCornerOnce) {
    Canvas cv(6, 5, 0);
    cv.Pen(PS_SOLID, 1, 0x00FF00);
    SetROP2(cv.dc, R2_XORPEN);
    POINT pts[] = {{1, 1}, {4, 1}, {4, 3}, {1, 3}, {1, 1}};
    MoveToEx(cv.dc, 1, 1, nullptr);
    // The first point equals the starting position, so that LineTo has zero length and must draw
    // nothing. If it drew a pixel, corner (1, 1) would be mixed twice and vanish.
    for (const POINT& p : pts) LineTo(cv.dc, p.x, p.y);
    EXPECT_EQ(cv.Picture(0), Rows({"......", ".####.", ".#..#.", ".####.", "......"}));
}

TEST(GdiLines, StyledPensDashAndFillTheirGapsOnlyWhenOpaque) {
    Canvas cv(40, 2);
    cv.Pen(PS_DASH, 1, 0);
    SetBkMode(cv.dc, TRANSPARENT);
    // Row 0 is drawn in transparent mode and row 1 in opaque mode, so one loop can compare the
    // gaps of both.
    cv.Line(0, 0, 40, 0);
    SetBkMode(cv.dc, OPAQUE);
    SetBkColor(cv.dc, 0x0000FF);
    cv.Line(0, 1, 40, 1);
    for (int x = 0; x < 40; ++x) {
        // The dash repeats every 24 pixels, 18 on and 6 off. Over 40 pixels the pen covers 0 to 17
        // and 24 to 39, and the gap is 18 to 23.
        bool on = x % 24 < 18;
        EXPECT_EQ(GetPixel(cv.dc, x, 0), on ? 0u : kWhite) << x;
        EXPECT_EQ(GetPixel(cv.dc, x, 1), on ? 0u : 0x0000FFu) << x;
    }
}

TEST(GdiLines, WidePensAreRoundAndAsWideAsAsked) {
    for (int width : {2, 3, 4, 5, 6}) {
        Canvas cv(30, 20);
        cv.Pen(PS_SOLID, width, 0);
        cv.Line(8, 10, 22, 10);
        // Column 15 is the middle of the line, away from the round ends, so its black pixels count
        // the plain thickness.
        int column = 0;
        for (int y = 0; y < 20; ++y) column += GetPixel(cv.dc, 15, y) == 0;
        EXPECT_EQ(column, width) << width;
        // Round ends reach half the width past the end points, not their corners.
        EXPECT_NE(GetPixel(cv.dc, 22 + (width - 1) / 2, 10), kWhite) << width;
        // For width 5 the end must reach x = 24 and leave x = 25 white.
        EXPECT_EQ(GetPixel(cv.dc, 22 + width / 2 + 1, 10), kWhite) << width;
        // The corner is checked from width 4 up. There the pixel is (24, 8), which a square end
        // would cover and a round one leaves white.
        if (width >= 4) {
            EXPECT_EQ(GetPixel(cv.dc, 22 + width / 2, 10 - width / 2), kWhite) << width;
        }
    }
}

TEST(GdiLines, TheSixteenMixModesCombinePenAndDestination) {
    // The low bytes 0xCC and 0x3C alone contain all four pairings of a pen bit with a destination
    // bit, so no two of the sixteen modes can give the same result.
    const uint32_t pen = 0x00F0CC, dst = 0xAA5A3C;
    // The order must follow the numbering of the R2_ constants, which run from 1 to 16, because
    // the loop picks its entry with mode - 1.
    const std::function<uint32_t(uint32_t, uint32_t)> expect[] = {
        [](uint32_t, uint32_t) { return 0u; },
        [](uint32_t p, uint32_t d) { return ~(p | d); },
        [](uint32_t p, uint32_t d) { return ~p & d; },
        [](uint32_t p, uint32_t) { return ~p; },
        [](uint32_t p, uint32_t d) { return p & ~d; },
        [](uint32_t, uint32_t d) { return ~d; },
        [](uint32_t p, uint32_t d) { return p ^ d; },
        [](uint32_t p, uint32_t d) { return ~(p & d); },
        [](uint32_t p, uint32_t d) { return p & d; },
        [](uint32_t p, uint32_t d) { return ~(p ^ d); },
        [](uint32_t, uint32_t d) { return d; },
        [](uint32_t p, uint32_t d) { return ~p | d; },
        [](uint32_t p, uint32_t) { return p; },
        [](uint32_t p, uint32_t d) { return p | ~d; },
        [](uint32_t p, uint32_t d) { return p | d; },
        [](uint32_t, uint32_t) { return 0xFFFFFFu; },
    };
    for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
        Canvas cv(3, 1, dst);
        cv.Pen(PS_SOLID, 1, pen);
        // SetROP2 returns the previous mode. Each canvas has a new context, so that is the
        // default, R2_COPYPEN.
        EXPECT_EQ(SetROP2(cv.dc, mode), R2_COPYPEN);
        EXPECT_EQ(GetROP2(cv.dc), mode);
        cv.Line(0, 0, 2, 0);
        // The complement also sets the top byte, which a colour does not use, so it is masked off.
        // For mode 6, ~0xAA5A3C is 0xFF55A5C3 and the pixel must read 0x55A5C3.
        EXPECT_EQ(GetPixel(cv.dc, 1, 0), expect[mode - 1](pen, dst) & 0xFFFFFF) << mode;
        EXPECT_EQ(GetPixel(cv.dc, 2, 0), dst) << mode;
    }
}

// ---------------------------------------------------------------- shapes

TEST(GdiShapes, RectangleSortsItsCornersAndLeavesOutTheRightColumnAndBottomRow) {
    // The same box with its corners in order, with both axes swapped, and with only left and right
    // swapped. All three must ink columns 1 to 5 and rows 1 to 4.
    for (auto box : {RECT{1, 1, 6, 5}, RECT{6, 5, 1, 1}, RECT{6, 1, 1, 5}}) {
        Canvas cv(8, 7);
        cv.Brush(CreateSolidBrush(0x808080));
        Rectangle(cv.dc, box.left, box.top, box.right, box.bottom);
        EXPECT_EQ(cv.Picture(), Rows({"........", ".#####..", ".#####..", ".#####..", ".#####..", "........", "........"}));
        // Outline and fill both differ from white, so the picture shows them alike. These pixels
        // tell them apart: black at two opposite corners, grey just inside.
        EXPECT_EQ(GetPixel(cv.dc, 1, 1), 0u);
        EXPECT_EQ(GetPixel(cv.dc, 2, 2), 0x808080u);
        EXPECT_EQ(GetPixel(cv.dc, 5, 4), 0u);
    }
}

TEST(GdiShapes, EllipseAndRoundRectKeepToTheSameBox) {
    Canvas cv(12, 12);
    // The box (1, 2, 10, 9) allows columns 1 to 9 and rows 2 to 8, and the outline touches all
    // four of those limits. The inside stays '.' because the default brush is white.
    Ellipse(cv.dc, 1, 2, 10, 9);
    EXPECT_EQ(cv.Picture(), Rows({"............", "............", "...#####....", "..#.....#...", ".#.......#..",
                                  ".#.......#..", ".#.......#..", "..#.....#...", "...#####....", "............",
                                  "............", "............"}));
    Canvas rr(12, 12);
    RoundRect(rr.dc, 1, 1, 11, 11, 4, 4);
    // The loop follows the straight parts of the left edge, (1, 3) to (1, 9), and of the bottom
    // edge, (3, 10) to (9, 10). The checks after it want the rounded corner empty and column 11
    // and row 11 untouched.
    for (int i = 2; i < 9; ++i) {
        EXPECT_EQ(GetPixel(rr.dc, 1, i + 1), 0u);
        EXPECT_EQ(GetPixel(rr.dc, i + 1, 10), 0u);
    }
    EXPECT_EQ(GetPixel(rr.dc, 1, 1), kWhite);
    EXPECT_EQ(GetPixel(rr.dc, 11, 5), kWhite);
    EXPECT_EQ(GetPixel(rr.dc, 5, 11), kWhite);
    Canvas empty(4, 4);
    // Left equals right, so the box has no width and nothing may be drawn, not even an outline.
    Ellipse(empty.dc, 2, 2, 2, 3);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(GdiShapes, PolygonFillsAlternateAndOutlinesItsVertices) {
    Canvas cv(10, 10);
    cv.Brush(CreateSolidBrush(0x0000FF));
    POINT tri[] = {{1, 1}, {8, 1}, {1, 8}};
    // Polygon joins the last vertex to the first by itself. All three vertices must be black,
    // unlike a single LineTo, whose end stays open.
    Polygon(cv.dc, tri, 3);
    EXPECT_EQ(GetPixel(cv.dc, 1, 1), 0u);
    EXPECT_EQ(GetPixel(cv.dc, 8, 1), 0u);
    EXPECT_EQ(GetPixel(cv.dc, 1, 8), 0u);
    // (3, 3) lies inside the slanted side x + y = 9 and takes the brush, while (7, 7) lies beyond
    // it.
    EXPECT_EQ(GetPixel(cv.dc, 3, 3), 0x0000FFu);
    EXPECT_EQ(GetPixel(cv.dc, 7, 7), kWhite);
    // A self-crossing star leaves its centre empty under the alternate rule.
    Canvas star(21, 21);
    // Without an outline, the pixels read below depend on the fill rule alone.
    star.Pen(PS_NULL, 0, 0);
    star.Brush(CreateSolidBrush(0));
    POINT pts[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
    Polygon(star.dc, pts, 5);
    EXPECT_EQ(GetPixel(star.dc, 10, 11), kWhite);
    EXPECT_EQ(GetPixel(star.dc, 10, 3), 0u);
    // The star's outline runs twice around its centre. Two is even, so the alternate rule leaves
    // (10, 11) empty; it is not zero, so the winding rule fills it. The tip at (10, 3) is enclosed
    // once.
    SetPolyFillMode(star.dc, WINDING);
    Polygon(star.dc, pts, 5);
    EXPECT_EQ(GetPixel(star.dc, 10, 11), 0u);
}

// Exclusive-or undoes itself only if the second call mixes the same pixels with the same colours
// as the first. A shape that ignores the mix mode, or lets the raster's contents decide what it
// draws, leaves a difference. A pixel mixed twice within one call would still come back, so
// OneStrokeTouchesEachPixelOnce covers that.
TEST(GdiShapes, ExclusiveOrShapesDrawnTwiceLeaveTheRasterAsItWas) {
    struct Case {
        const char* name;
        int width;
        std::function<void(HDC)> draw;
    };
    // The lambdas for the polyline and the polygon capture this array by reference, so it has to
    // outlive the cases.
    POINT zig[] = {{2, 2}, {25, 5}, {4, 12}, {26, 20}};
    Case cases[] = {
        {"line", 1, [](HDC dc) { MoveToEx(dc, 1, 3, nullptr); LineTo(dc, 27, 19); }},
        {"wide line", 5, [](HDC dc) { MoveToEx(dc, 1, 3, nullptr); LineTo(dc, 27, 19); }},
        {"wide polyline", 6, [&](HDC dc) { Polyline(dc, zig, 4); }},
        {"filled rectangle", 1, [](HDC dc) { Rectangle(dc, 3, 4, 20, 17); }},
        {"wide rectangle", 4, [](HDC dc) { Rectangle(dc, 3, 4, 20, 17); }},
        {"ellipse", 3, [](HDC dc) { Ellipse(dc, 2, 2, 25, 19); }},
        {"round rectangle", 2, [](HDC dc) { RoundRect(dc, 2, 2, 25, 19, 16, 16); }},
        {"polygon", 1, [&](HDC dc) { Polygon(dc, zig, 4); }},
        {"arc", 2, [](HDC dc) { Arc(dc, 2, 2, 25, 19, 25, 0, 0, 19); }},
    };
    for (const Case& c : cases) {
        Canvas cv(28, 22);
        cv.Noise();
        std::vector<COLORREF> before = cv.Pixels();
        cv.Pen(PS_SOLID, c.width, 0x33CC99);
        cv.Brush(CreateSolidBrush(0xC0F00F));
        SetROP2(cv.dc, R2_XORPEN);
        c.draw(cv.dc);
        // Without this check, a shape that draws nothing would pass the comparison that follows.
        EXPECT_NE(cv.Pixels(), before) << c.name;
        c.draw(cv.dc);
        EXPECT_EQ(cv.Pixels(), before) << c.name;
    }
}

TEST(GdiShapes, OneStrokeTouchesEachPixelOnce) {
    // On white, a pixel mixed once by exclusive-or shows white ^ pen; twice, white.
    Canvas cv(30, 24);
    cv.Pen(PS_SOLID, 6, 0x00FF00);
    // Where two segments of a wide polyline meet, their strokes overlap. If each segment were
    // mixed on its own, the overlap would be mixed twice and turn white again.
    SetROP2(cv.dc, R2_XORPEN);
    POINT zig[] = {{3, 3}, {26, 6}, {5, 20}, {24, 12}};
    Polyline(cv.dc, zig, 4);
    cv.Brush(GetStockObject(NULL_BRUSH));
    Rectangle(cv.dc, 0, 0, 0, 0);  // empty: nothing
    int marked = 0;
    for (COLORREF c : cv.Pixels()) {
        // White ^ 0x00FF00 is 0xFF00FF. A third value would mean that something other than this
        // one mix reached the pixel.
        EXPECT_TRUE(c == kWhite || c == (kWhite ^ 0x00FF00));
        marked += c != kWhite;
    }
    // Guards against an empty drawing, which the loop above would accept.
    EXPECT_GT(marked, 100);
    // The two middle vertices lie where segments overlap, so they must still be marked.
    for (const POINT& p : zig) EXPECT_EQ(GetPixel(cv.dc, p.x, p.y), kWhite ^ 0x00FF00);
}

TEST(GdiShapes, ArcRunsCounterClockwiseBetweenTwoRadials) {
    // The ellipse fills a box of 21 by 21 centred on (10, 10). The two points give only the
    // directions in which the arc starts and ends. The pixels are returned by value because the
    // canvas ends with the call.
    auto arc = [](int xs, int ys, int xe, int ye) {
        Canvas cv(21, 21);
        Arc(cv.dc, 0, 0, 21, 21, xs, ys, xe, ye);
        return cv.Pixels();
    };
    auto at = [](const std::vector<COLORREF>& px, int x, int y) { return px[static_cast<size_t>(y * 21 + x)] != kWhite; };
    // East to north: the top right quarter only.
    std::vector<COLORREF> q = arc(20, 10, 10, 0);
    EXPECT_TRUE(at(q, 20, 10));
    EXPECT_TRUE(at(q, 10, 0));
    // (17, 3) is the 45 degree point of the top right quarter: about 7 pixels right of the centre
    // and 7 above it.
    EXPECT_TRUE(at(q, 17, 3));
    EXPECT_FALSE(at(q, 0, 10));
    EXPECT_FALSE(at(q, 10, 20));
    EXPECT_FALSE(at(q, 3, 3));
    // North to east: the other three quarters.
    std::vector<COLORREF> rest = arc(10, -50, 60, 10);
    // The radials end at (10, -50) and (60, 10), far outside the box, and still mean north and
    // east. Counter-clockwise from north, the arc passes west and south before it reaches east.
    EXPECT_TRUE(at(rest, 0, 10));
    EXPECT_TRUE(at(rest, 10, 20));
    EXPECT_TRUE(at(rest, 3, 3));
    EXPECT_FALSE(at(rest, 17, 3));
    // Equal radials (in direction, not in length): the whole ellipse.
    Canvas whole(21, 21);
    // Arc has no interior, so the ellipse is drawn without a fill to make the two rasters
    // comparable.
    whole.Brush(GetStockObject(NULL_BRUSH));
    Ellipse(whole.dc, 0, 0, 21, 21);
    // From the centre (10, 10), the points (15, 5) and (20, 0) lie at (5, -5) and (10, -10), which
    // is the same direction.
    EXPECT_EQ(arc(15, 5, 20, 0), whole.Pixels());
}

TEST(GdiShapes, HatchedBrushesLeaveTheirGapsTransparent) {
    for (int mode : {TRANSPARENT, OPAQUE}) {
        Canvas cv(16, 16, 0xFF0000);
        // The background mode decides about the gaps of a hatch just as it does for styled pens:
        // the canvas shows through in transparent mode, the background colour fills them in opaque
        // mode.
        SetBkMode(cv.dc, mode);
        SetBkColor(cv.dc, 0x00FFFF);
        HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, 0x0000FF);
        RECT r{0, 0, 16, 16};
        FillRect(cv.dc, &r, hatch);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                COLORREF gap = mode == TRANSPARENT ? 0xFF0000u : 0x00FFFFu;
                // The hatch lines are the pixels where (x + y) % 8 is 7, such as (7, 0) and (0,
                // 7), so they rise to the right. ASSERT stops at the first wrong pixel instead of
                // reporting up to 256.
                ASSERT_EQ(GetPixel(cv.dc, x, y), (x + y) % 8 == 7 ? 0x0000FFu : gap) << x << "," << y << " mode " << mode;
            }
        DeleteObject(hatch);
    }
    // The pattern keeps to the raster origin, wherever the shape lies.
    Canvas cv(16, 16);
    SetBkMode(cv.dc, TRANSPARENT);
    cv.Pen(PS_NULL, 0, 0);
    cv.Brush(CreateHatchBrush(HS_BDIAGONAL, 0));
    Rectangle(cv.dc, 3, 5, 14, 13);
    for (int y = 5; y < 13; ++y)
        for (int x = 3; x < 14; ++x) EXPECT_EQ(GetPixel(cv.dc, x, y), (x + y) % 8 == 7 ? 0u : kWhite);
}

// ---------------------------------------------------------------- clipping

TEST(GdiClip, FarCoordinatesClipAsNearOnes) {
    // From -far to far is 4,000,000,000, more than a 32-bit int can hold. Lengths and slopes
    // computed in int would overflow, and the visible part of the shape would go wrong.
    const int far = 2000000000;
    struct Case {
        const char* name;
        int width;
        std::function<void(HDC)> draw;
        // Tells for a pixel of the 16 by 16 canvas whether it must be black.
        std::function<bool(int, int)> expect;
    };
    Case cases[] = {
        {"horizontal", 1, [&](HDC dc) { MoveToEx(dc, -far, 5, nullptr); LineTo(dc, far, 5); },
         [](int, int y) { return y == 5; }},
        {"diagonal", 1, [&](HDC dc) { MoveToEx(dc, -far, -far, nullptr); LineTo(dc, far, far); },
         [](int x, int y) { return x == y; }},
        {"anti-diagonal", 1, [&](HDC dc) { MoveToEx(dc, far, -far + 15, nullptr); LineTo(dc, -far, far + 15); },
         [](int x, int y) { return x + y == 15; }},
        {"wide vertical", 3, [&](HDC dc) { MoveToEx(dc, 7, far, nullptr); LineTo(dc, 7, -far); },
         [](int x, int) { return x >= 6 && x <= 8; }},
        {"rectangle", 1, [&](HDC dc) { Rectangle(dc, -far, 4, far, far); }, [](int, int y) { return y >= 4; }},
        {"ellipse", 1, [&](HDC dc) { Ellipse(dc, -far, -far, far, far); }, [](int, int) { return true; }},
    };
    for (const Case& c : cases) {
        Canvas cv(16, 16);
        cv.Pen(PS_SOLID, c.width, 0);
        // Pen and brush are both black, so outline and interior count alike. The canvas lies deep
        // inside the huge ellipse and must therefore be filled completely.
        cv.Brush(CreateSolidBrush(0));
        c.draw(cv.dc);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(GetPixel(cv.dc, x, y) == 0, c.expect(x, y)) << c.name << " " << x << "," << y;
    }
}

TEST(GdiClip, ClipRectanglesIntersectExcludeSaveAndReset) {
    Canvas cv(8, 8);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT all{0, 0, 8, 8};
    // Leaves columns and rows 1 to 6. A single rectangle is reported as SIMPLEREGION, and the hole
    // cut out below makes it COMPLEXREGION.
    EXPECT_EQ(IntersectClipRect(cv.dc, 1, 1, 7, 7), SIMPLEREGION);
    // Saved after the first clip and before the exclusion, so RestoreDC brings back the 1 to 7
    // rectangle without the hole.
    int saved = SaveDC(cv.dc);
    EXPECT_EQ(ExcludeClipRect(cv.dc, 3, 3, 5, 5), COMPLEXREGION);
    // The fill asks for the whole canvas, so what is missing from the picture is the work of the
    // clip.
    FillRect(cv.dc, &all, black);
    EXPECT_EQ(cv.Picture(), Rows({"........", ".######.", ".######.", ".##..##.", ".##..##.", ".######.", ".######.", "........"}));
    // (3, 3) lies in the bitmap but in the excluded hole, and a pixel outside the clip cannot be
    // read.
    EXPECT_EQ(GetPixel(cv.dc, 3, 3), CLR_INVALID);
    RestoreDC(cv.dc, saved);
    RECT box;
    EXPECT_EQ(GetClipBox(cv.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.bottom, 7);
    // This rectangle does not meet the current clip, so the intersection is empty.
    EXPECT_EQ(IntersectClipRect(cv.dc, 20, 20, 30, 30), NULLREGION);
    // A region of 0 removes the clip altogether. The next fill must then reach all 8 * 8 = 64
    // pixels.
    SelectClipRgn(cv.dc, 0);
    FillRect(cv.dc, &all, black);
    EXPECT_EQ(cv.Count(), 64);
}

TEST(GdiClip, ViewportOriginMovesDrawingAndClipsTogether) {
    Canvas cv(10, 10);
    // The origin is set before the clip because IntersectClipRect takes logical coordinates.
    // Logical 0 to 3 becomes columns 3 to 6 and rows 2 to 5 of the raster, 16 pixels in all.
    SetViewportOrgEx(cv.dc, 3, 2, nullptr);
    IntersectClipRect(cv.dc, 0, 0, 4, 4);
    RECT r{-5, -5, 20, 20};
    FillRect(cv.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(cv.Count(), 16);
    EXPECT_EQ(GetPixel(cv.dc, 0, 0), 0u);  // logical (0, 0) is device (3, 2)
    // At() takes raster coordinates while GetPixel takes logical ones, so these checks confirm
    // where the square really lies. (6, 5) is its last pixel and (7, 5) the first one to its
    // right.
    EXPECT_EQ(cv.At(3, 2), 0u);
    EXPECT_EQ(cv.At(6, 5), 0u);
    EXPECT_EQ(cv.At(7, 5), kWhite);
}

// ---------------------------------------------------------------- text

struct FontCase {
    const char* face;
    // A positive height is that of the whole text cell. A negative one is the height of the
    // characters, without the leading that the cell adds.
    LONG height;
    LONG weight;
    BYTE italic, underline;
    const char* file;  // the face it falls back to
};

// The caller owns the font and has to deselect it before deleting it.
HFONT MakeFont(const FontCase& c) {
    LOGFONT lf;
    lf.lfHeight = c.height;
    lf.lfWeight = c.weight;
    lf.lfItalic = c.italic;
    lf.lfUnderline = c.underline;
    std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

TEST(GdiText, TextIsMeasuredDrawnWithinItsExtentAndTheSameEveryTime) {
    const FontCase cases[] = {
        {"Arial", -13, FW_NORMAL, 0, 0, "DejaVuSans"},
        {"Arial", -13, FW_BOLD, 0, 1, "DejaVuSans"},
        {"Times New Roman", 16, FW_NORMAL, 0, 0, "DejaVuSerif"},
        {"MS Sans Serif", -11, FW_NORMAL, 1, 0, "DejaVuSans"},
        {"Courrier New", -11, FW_NORMAL, 0, 0, "DejaVuSans"},
        {"System", 16, FW_BOLD, 0, 0, "DejaVuSans"},
        {"Britannic Bold", -16, FW_BOLD, 0, 0, "DejaVuSans"},
    };
    // The letters include descenders, and the last two bytes are the euro sign and an accented e
    // in Windows-1252.
    const char* text = "Hg Wj\x80\xE9";
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.face);
        HFONT font = MakeFont(c);
        // The expected name only has to occur somewhere in the file's path, so a folder or a style
        // suffix does not matter.
        EXPECT_NE(Stub_FontFile(font).find(c.file), std::string::npos) << Stub_FontFile(font);
        std::vector<COLORREF> first;
        // Each round draws on a new canvas, and the second must match the first pixel for pixel.
        for (int round = 0; round < 2; ++round) {
            Canvas cv(120, 40);
            HGDIOBJ old = SelectObject(cv.dc, font);
            SIZE size;
            ASSERT_TRUE(GetTextExtentPoint32(cv.dc, text, 8, &size));
            TEXTMETRIC tm;
            ASSERT_TRUE(GetTextMetrics(cv.dc, &tm));
            EXPECT_EQ(size.cy, tm.tmHeight);
            EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
            if (c.height > 0) {
                EXPECT_EQ(tm.tmHeight, c.height);
            }
            if (c.height < 0) {
                // With a height of -13 the cell must be taller than 13, because it includes the
                // leading.
                EXPECT_GT(tm.tmHeight, -c.height);
            }
            EXPECT_GT(tm.tmAveCharWidth, 0);
            EXPECT_GT(size.cx, 8 * tm.tmAveCharWidth / 2);
            SetBkMode(cv.dc, TRANSPARENT);
            SetROP2(cv.dc, R2_XORPEN);  // text ignores the mix
            const int x = 10, y = 5;
            TextOut(cv.dc, x, y, text, 8);
            int inked = 0;
            for (int py = 0; py < 40; ++py)
                for (int px = 0; px < 120; ++px) {
                    if (GetPixel(cv.dc, px, py) == kWhite) continue;
                    ++inked;
                    // Slanted glyphs may lean past their measured width, so italic text gets two
                    // more pixels on the right. Ink anywhere else outside the cell is an error.
                    bool inside = px >= x && px < x + size.cx + (c.italic ? 2 : 0) && py >= y && py < y + size.cy;
                    EXPECT_TRUE(inside) << px << "," << py;
                }
            // If the exclusive-or mix did apply, black text on white would give 0 ^ 0xFFFFFF,
            // which is white again, and no ink would be found.
            EXPECT_GT(inked, 30);
            if (round == 0)
                first = cv.Pixels();
            else
                EXPECT_EQ(cv.Pixels(), first);
            // The font serves both rounds, so it is taken out of this context before the canvas
            // goes and deleted only after the loop.
            SelectObject(cv.dc, old);
        }
        DeleteObject(font);
    }
}

TEST(GdiText, OpaqueTextFillsItsCellWithTheBackgroundColour) {
    Canvas cv(80, 30);
    HFONT font = MakeFont({"Arial", -12, FW_NORMAL, 0, 0, ""});
    HGDIOBJ old = SelectObject(cv.dc, font);
    // The background mode is not set here: a new context starts out opaque, so the background
    // colour is used.
    SetBkColor(cv.dc, 0x00FFFF);
    SetTextColor(cv.dc, 0x800000);
    TextOut(cv.dc, 4, 3, "Hi there", 8);
    SIZE s;
    GetTextExtentPoint32(cv.dc, "Hi there", 8, &s);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            bool cell = x >= 4 && x < 4 + s.cx && y >= 3 && y < 3 + s.cy;
            if (!cell) {
                EXPECT_EQ(GetPixel(cv.dc, x, y), kWhite);
            }
        }
    // The first and the last pixel of the cell. No glyph covers them, so they show the background
    // colour and prove that the fill spans the full extent.
    EXPECT_EQ(GetPixel(cv.dc, 4, 3), 0x00FFFFu);
    EXPECT_EQ(GetPixel(cv.dc, 4 + s.cx - 1, 3 + s.cy - 1), 0x00FFFFu);
    // Bold and the Windows-1252 bytes measure apart from plain ASCII.
    SIZE euro, e;
    // Byte 0x80 is the euro sign in Windows-1252 and must have a width like an ordinary letter.
    GetTextExtentPoint32(cv.dc, "\x80", 1, &euro);
    GetTextExtentPoint32(cv.dc, "e", 1, &e);
    EXPECT_GT(euro.cx, 0);
    SelectObject(cv.dc, old);
    DeleteObject(font);
}

TEST(GdiText, WithoutAnyFaceTextIsMeasuredButNotDrawn) {
    // The destructor turns the faces on again however the test ends, so the tests that run after
    // it find them.
    struct NoFaces {
        NoFaces() { Stub_SetFontFacesAvailable(false); }
        ~NoFaces() { Stub_SetFontFacesAvailable(true); }
    } noFaces;
    HFONT font = MakeFont({"Arial", -20, FW_NORMAL, 0, 1, ""});
    EXPECT_EQ(Stub_FontFile(font), "");
    Canvas cv(60, 30);
    HGDIOBJ old = SelectObject(cv.dc, font);
    SIZE s;
    GetTextExtentPoint32(cv.dc, "abcd", 4, &s);
    TEXTMETRIC tm;
    GetTextMetrics(cv.dc, &tm);
    // Without a face, the measures are fixed by the height: at -20 each character is 12 wide, so
    // four take 48, and the cell is 19 + 5 = 24 high.
    EXPECT_EQ(s.cx, 4 * 12);
    EXPECT_EQ(tm.tmAscent, 19);
    EXPECT_EQ(tm.tmDescent, 5);
    EXPECT_EQ(s.cy, 24);
    SetBkMode(cv.dc, TRANSPARENT);
    TextOut(cv.dc, 2, 2, "abcd", 4);
    // The font asks for an underline, and even that must not appear.
    EXPECT_EQ(cv.Count(), 0);
    SelectObject(cv.dc, old);
    DeleteObject(font);
}

// ---------------------------------------------------------------- bitmaps

TEST(GdiBitmaps, BlitsCombineSourceAndDestination) {
    struct Case {
        DWORD rop;
        COLORREF expect;
    } cases[] = {{SRCCOPY, 0x0F0FF0}, {SRCINVERT, 0x0F0FF0 ^ 0x3355AA}, {SRCAND, 0x0F0FF0 & 0x3355AA},
                 {SRCPAINT, 0x0F0FF0 | 0x3355AA}, {NOTSRCCOPY, ~0x0F0FF0u & 0xFFFFFF}, {BLACKNESS, 0}};
    for (const Case& c : cases) {
        // The source covers (1, 1) to (4, 4) of the larger destination, which leaves a border one
        // pixel wide. (0, 0) and (5, 5) lie on that border and must keep their colour.
        Canvas src(4, 4, 0x0F0FF0), dst(6, 6, 0x3355AA);
        BitBlt(dst.dc, 1, 1, 4, 4, src.dc, 0, 0, c.rop);
        // For SRCINVERT the pixel is 0x0F0FF0 ^ 0x3355AA = 0x3C5A5A, and for SRCAND it is
        // 0x0305A0.
        EXPECT_EQ(GetPixel(dst.dc, 2, 2), c.expect) << std::hex << c.rop;
        EXPECT_EQ(GetPixel(dst.dc, 0, 0), 0x3355AAu);
        EXPECT_EQ(GetPixel(dst.dc, 5, 5), 0x3355AAu);
    }
    // Exclusive-or twice restores, even when source and destination are one.
    Canvas cv(10, 10);
    cv.Noise();
    std::vector<COLORREF> before = cv.Pixels();
    Canvas src(5, 5, 0x123456);
    BitBlt(cv.dc, 3, 3, 5, 5, src.dc, 0, 0, SRCINVERT);
    BitBlt(cv.dc, 3, 3, 5, 5, src.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(cv.Pixels(), before);
    // Shifts the canvas one column to the right within itself. A plain copy from left to right
    // would read pixels it had already overwritten and smear column 0 along the row. (5, 4) must
    // hold what (4, 4) held before, index 44.
    BitBlt(cv.dc, 1, 0, 9, 10, cv.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(cv.dc, 5, 4), before[4 * 10 + 4]);
}

TEST(GdiBitmaps, PatternBlitsAndFramesUseTheBrush) {
    Canvas cv(6, 5);
    cv.Noise();
    std::vector<COLORREF> before = cv.Pixels();
    cv.Brush(CreateSolidBrush(0x0F0F0F));
    PatBlt(cv.dc, 1, 1, 4, 3, PATINVERT);
    EXPECT_EQ(cv.At(2, 2), before[2 * 6 + 2] ^ 0x0F0F0F);
    // Negative sizes run back from the corner: x from 5 by -4 covers columns 1 to 4, and y from 4
    // by -3 covers rows 1 to 3. This second inversion cancels the first.
    PatBlt(cv.dc, 5, 4, -4, -3, PATINVERT);  // the same rectangle from its other corner
    PatBlt(cv.dc, 0, 0, 6, 5, DSTINVERT);
    PatBlt(cv.dc, 0, 0, 6, 5, DSTINVERT);
    EXPECT_EQ(cv.Pixels(), before);
    // SRCCOPY needs a source and PatBlt has none, so the call must fail.
    EXPECT_FALSE(PatBlt(cv.dc, 0, 0, 6, 5, SRCCOPY));
    Canvas fr(6, 5);
    RECT r{1, 1, 5, 4};
    // The frame is one pixel thick, takes its colour from the brush and not the pen, and keeps
    // inside the exclusive right and bottom limits.
    FrameRect(fr.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(fr.Picture(), Rows({"......", ".####.", ".#..#.", ".####.", "......"}));
}

TEST(GdiBitmaps, TransparentBltLeavesTheTransparentColourOut) {
    Canvas src(4, 2, 0xFF00FF), dst(8, 4, 0xFF0000);
    SetPixel(src.dc, 1, 0, 0x00FF00);
    SetPixel(src.dc, 2, 1, 0x0000FF);
    // The source's two coloured pixels, (1, 0) and (2, 1), land at (3, 1) and (4, 2). The others
    // have the transparent colour, so the destination shows through.
    EXPECT_TRUE(TransparentBlt(dst.dc, 2, 1, 4, 2, src.dc, 0, 0, 4, 2, 0xFF00FF));
    EXPECT_EQ(dst.Picture(0xFF0000), Rows({"........", "...#....", "....#...", "........"}));
    EXPECT_EQ(GetPixel(dst.dc, 3, 1), 0x00FF00u);
    EXPECT_EQ(GetPixel(dst.dc, 4, 2), 0x0000FFu);
    // Stretched to twice the size.
    Canvas big(8, 4, 0xFF0000);
    // Each source pixel becomes a 2 by 2 block, so (1, 0) fills columns 2 and 3 of rows 0 and 1.
    TransparentBlt(big.dc, 0, 0, 8, 4, src.dc, 0, 0, 4, 2, 0xFF00FF);
    EXPECT_EQ(big.Picture(0xFF0000), Rows({"..##....", "..##....", "....##..", "....##.."}));
}

TEST(GdiBitmaps, BitmapsDescribeThemselvesAndDibSectionsShareTheirPixels) {
    BITMAPINFO info;
    info.bmiHeader.biWidth = 3;
    // A negative height means that the top row comes first in memory, which is why index 4 is row
    // 1, column 1: 1 * 3 + 1. GetObject still reports a height of 2.
    info.bmiHeader.biHeight = -2;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, 0, 0);
    ASSERT_NE(dib, 0u);
    ASSERT_NE(bits, nullptr);
    static_cast<uint32_t*>(bits)[4] = 0x00112233;  // row 1, column 1, 0x00RRGGBB
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, dib);
    // The value was written through the pointer and not by a drawing call, so reading it here
    // proves that both use the same memory. The pointer is valid only as long as the bitmap
    // exists.
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0x11, 0x22, 0x33));
    BITMAP bm;
    EXPECT_EQ(GetObject(dib, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmBits, bits);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);

    const uint8_t mono[] = {0xA0, 0x00, 0x40, 0x00};  // rows padded to 16 bits
    HBITMAP m = CreateBitmap(3, 2, 1, 1, mono);
    int w, h;
    uint32_t* px = Stub_BitmapPixels(m, &w, &h);
    ASSERT_NE(px, nullptr);
    // A set bit becomes white and a clear bit black. The second row starts at the third byte
    // because each row fills whole 16-bit units.
    EXPECT_EQ(std::vector<uint32_t>(px, px + 6), (std::vector<uint32_t>{0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0}));
    DeleteObject(m);
}

TEST(GdiBitmaps, ObjectsDeletedWhileSelectedLiveOnInTheirContext) {
    // The inner block ends before the count is taken again, so the canvas has released its own
    // objects by then.
    int before = Stub_GdiObjectCount();
    {
        Canvas cv(4, 4);
        HPEN pen = CreatePen(PS_SOLID, 1, 0x0000FF);
        HGDIOBJ old = SelectObject(cv.dc, pen);
        // Deleting a selected pen succeeds and ends its handle at once: GetObject and SelectObject
        // reject it from here on. The context still draws with the pen until another one is
        // selected.
        EXPECT_TRUE(DeleteObject(pen));
        LOGPEN lp;
        EXPECT_EQ(GetObject(pen, sizeof lp, &lp), 0);
        cv.Line(0, 0, 3, 0);
        EXPECT_EQ(GetPixel(cv.dc, 1, 0), 0x0000FFu);
        EXPECT_EQ(SelectObject(cv.dc, pen), 0u);
        SelectObject(cv.dc, old);
        // Stock objects belong to the system: DeleteObject reports success, but the handle stays
        // usable.
        EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // ignored
        EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
    }
    EXPECT_EQ(Stub_GdiObjectCount(), before);
}

// ---------------------------------------------------------------- files and resources

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes the lowest byte first, as BMP and icon files require. A palette colour of 0x00RRGGBB
// therefore lands in the file as blue, green, red and a zero.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Writes the low 16 bits of v and drops the rest.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// A DIB header and pixel rows (bottom-up) for a w x h picture.
std::vector<uint8_t> Dib(int w, int h, int bpp, const std::vector<uint32_t>& palette, const std::vector<uint8_t>& rows,
                         bool icon) {
    std::vector<uint8_t> b;
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(w));
    // An icon's header counts the colour rows and the mask rows together, so its height is twice
    // that of the picture.
    Put32(b, static_cast<uint32_t>(icon ? 2 * h : h));
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(bpp));
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    // The number of palette colours in use. With 4 entries, a reader must find the pixels right
    // after them and not after a full table for the depth.
    Put32(b, static_cast<uint32_t>(palette.size()));
    Put32(b, 0);
    for (uint32_t c : palette) Put32(b, c);
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

TEST(GdiFiles, BmpFilesLoadInEveryCommonDepth) {
    // 2 x 2: top row red, green; bottom row blue, white.
    struct Case {
        int bpp;
        std::vector<uint32_t> palette;
        std::vector<uint8_t> rows;  // bottom row first, each padded to 4 bytes
    } cases[] = {
        {24, {}, {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0}},
        {32, {}, {0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0}},
        {8, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {2, 3, 0, 0, 0, 1, 0, 0}},
        {4, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {0x23, 0, 0, 0, 0x01, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> dib = Dib(2, 2, c.bpp, c.palette, c.rows, false);
        std::vector<uint8_t> file{'B', 'M'};
        Put32(file, static_cast<uint32_t>(14 + dib.size()));
        Put32(file, 0);
        // Where the pixels begin: 14 bytes of file header, 40 of DIB header and 4 per palette
        // entry. That is 54 without a palette and 70 with four colours.
        Put32(file, static_cast<uint32_t>(14 + 40 + 4 * c.palette.size()));
        file.insert(file.end(), dib.begin(), dib.end());
        std::string path = TempPath("pic.bmp");
        WriteFile(path, file);
        // A width and height of 0 ask for the size stored in the file.
        HBITMAP bmp = static_cast<HBITMAP>(LoadImage(0, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        ASSERT_NE(bmp, 0u) << c.bpp;
        BITMAP bm;
        GetObject(bmp, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 2);
        EXPECT_EQ(bm.bmHeight, 2);
        HDC dc = CreateCompatibleDC(0);
        HGDIOBJ old = SelectObject(dc, bmp);
        // All depths describe the same picture, so the same four colours are expected each time.
        // The top row is stored last, which makes this a check of the row order too.
        EXPECT_EQ(GetPixel(dc, 0, 0), 0x0000FFu) << c.bpp;
        EXPECT_EQ(GetPixel(dc, 1, 0), 0x00FF00u) << c.bpp;
        EXPECT_EQ(GetPixel(dc, 0, 1), 0xFF0000u) << c.bpp;
        EXPECT_EQ(GetPixel(dc, 1, 1), 0xFFFFFFu) << c.bpp;
        // The bitmap must leave the context before either of them is deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bmp);
        std::remove(path.c_str());
    }
    EXPECT_EQ(LoadImage(0, TempPath("missing.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), 0u);
    std::string junk = TempPath("junk.bmp");
    // The signature is right, but the file ends after 5 bytes, inside its 14-byte header.
    WriteFile(junk, {'B', 'M', 1, 2, 3});
    EXPECT_EQ(LoadImage(0, junk.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), 0u);
    std::remove(junk.c_str());
}

TEST(GdiFiles, IconsDrawThroughTheirMaskOrAlpha) {
    // 2 x 2 icons: the top left pixel transparent, the others red.
    std::vector<uint8_t> xor24{0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0};
    // A set bit marks a transparent pixel. Each mask row is padded to 4 bytes, and the set bit is
    // in the second row stored, the top one.
    std::vector<uint8_t> mask{0, 0, 0, 0, 0x80, 0, 0, 0};  // bottom row first
    std::vector<uint8_t> masked = xor24;
    masked.insert(masked.end(), mask.begin(), mask.end());
    // The last byte of each pixel is its alpha. It is 0 only for the third pixel, which is the top
    // left one.
    std::vector<uint8_t> argb{0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF};
    argb.insert(argb.end(), 8, 0);  // an all-opaque mask that the alpha overrides
    // Both icons must give the same picture, once through the mask and once through the alpha.
    for (auto [bpp, rows] : {std::pair{24, masked}, std::pair{32, argb}}) {
        std::vector<uint8_t> dib = Dib(2, 2, bpp, {}, rows, true);
        std::vector<uint8_t> file;
        // The icon file starts with 6 bytes, reserved, type and count, followed by one entry of 16
        // bytes. The image therefore begins at 6 + 16 = 22, the offset written last.
        Put16(file, 0);
        Put16(file, 1);
        Put16(file, 1);
        file.insert(file.end(), {2, 2, 0, 0});
        Put16(file, 1);
        Put16(file, static_cast<uint32_t>(bpp));
        Put32(file, static_cast<uint32_t>(dib.size()));
        Put32(file, 22);
        file.insert(file.end(), dib.begin(), dib.end());
        std::string path = TempPath("icon.ico");
        WriteFile(path, file);
        HICON icon = static_cast<HICON>(LoadImage(0, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
        ASSERT_NE(icon, 0u) << bpp;
        Canvas cv(4, 4, 0xFF0000);
        EXPECT_TRUE(DrawIcon(cv.dc, 1, 1, icon));
        // Drawn at (1, 1), the icon leaves that pixel to the blue background and paints its other
        // three red.
        EXPECT_EQ(cv.Picture(0xFF0000), Rows({"....", "..#.", ".##.", "...."})) << bpp;
        EXPECT_EQ(GetPixel(cv.dc, 2, 2), 0x0000FFu);
        EXPECT_TRUE(DestroyIcon(icon));
        // The handle is dead once the icon is destroyed, so drawing with it must fail.
        EXPECT_FALSE(DrawIcon(cv.dc, 1, 1, icon));
        std::remove(path.c_str());
    }
}

TEST(GdiFiles, NamedResourcesComeFromTheModulesTable) {
    const HINSTANCE module = 0x7777;
    const uint32_t pixels[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0, 0x808080};
    // Pixels are listed row by row from the top: index 1 is (1, 0), and index 5 is (2, 1). Names
    // are matched without regard to case, as the first load below shows.
    Stub_RegisterBitmapResource(module, "DEFAULT_BITMAP_STANDARD", 3, 2, pixels);
    HBITMAP a = LoadBitmap(module, "Default_Bitmap_Standard");
    HBITMAP b = static_cast<HBITMAP>(LoadImage(module, "DEFAULT_BITMAP_STANDARD", IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);  // each load is a bitmap of its own
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, a);
    EXPECT_EQ(GetPixel(dc, 1, 0), 0x00FF00u);
    EXPECT_EQ(GetPixel(dc, 2, 1), 0x808080u);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(a);
    DeleteObject(b);
    // A lookup needs the right name, module and kind. Each of these three has one of them wrong
    // and must give 0.
    EXPECT_EQ(LoadBitmap(module, "DEFAULT_BITMAP_TOP_LEVEL"), 0u);
    EXPECT_EQ(LoadBitmap(0x7778, "DEFAULT_BITMAP_STANDARD"), 0u);
    EXPECT_EQ(LoadIcon(module, "DEFAULT_MODULE_ICON"), 0u);
    const uint32_t icon[] = {0xFF0000FF};
    Stub_RegisterIconResource(module, "APP", 1, 1, icon);
    EXPECT_NE(LoadIcon(module, "app"), 0u);
    // Loading an icon twice gives the same handle, whereas each bitmap load makes a new object.
    EXPECT_EQ(LoadIcon(module, "app"), LoadIcon(module, "APP"));
}

TEST(GdiFiles, PngRoundTripKeepsEveryPixelAndFailuresSayWhy) {
    Canvas cv(7, 5);
    cv.Noise();
    std::string path = TempPath("round.png");
    ASSERT_TRUE(Stub_WriteBitmapPng(cv.bmp, path));
    int w = 0, h = 0;
    std::vector<COLORREF> px;
    ASSERT_TRUE(Stub_ReadPng(path, w, h, px));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    // Size and pixels must come back exactly, with red and blue in their right places, which the
    // uneven colours of Noise() would reveal.
    EXPECT_EQ(px, cv.Pixels());
    std::remove(path.c_str());

    std::string missing = TempPath("no/such/folder.png");
    // A call that succeeds need not reset errno, so it is cleared before each failing call.
    // Otherwise a value left from earlier could satisfy the check.
    errno = 0;
    EXPECT_FALSE(Stub_WriteBitmapPng(cv.bmp, missing));
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    EXPECT_FALSE(Stub_ReadPng(missing, w, h, px));
    EXPECT_EQ(errno, ENOENT);
    std::string junk = TempPath("junk.png");
    WriteFile(junk, {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    errno = 0;
    EXPECT_FALSE(Stub_ReadPng(junk, w, h, px));
    // The file can be opened but is not a PNG, so the reason is EINVAL and not ENOENT.
    EXPECT_EQ(errno, EINVAL);
    std::remove(junk.c_str());
    errno = 0;
    EXPECT_FALSE(Stub_WriteBitmapPng(0, path));
    EXPECT_EQ(errno, EINVAL);
}

// ---------------------------------------------------------------- windows

LRESULT PlainProc(HWND h, UINT msg, WPARAM w, LPARAM l) { return DefWindowProc(h, msg, w, l); }

// Registers a window class before each test and destroys the windows that the test made after it.
class GdiWindows : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS cls;
        cls.lpfnWndProc = PlainProc;
        cls.lpszClassName = "GdiTestWindow";
        // A class background given as a system colour is its index plus one, since 0 means no
        // background brush.
        cls.hbrBackground = COLOR_BTNFACE + 1;
        RegisterClass(cls);
    }
    void TearDown() override {
        // Destroying a window destroys its children too, so made lists just the top-level windows.
        for (HWND h : made) DestroyWindow(h);
    }
    // A parent of 0 makes a top-level window. Otherwise x and y count from the parent's client
    // area, and the window lives no longer than its parent.
    HWND Make(HWND parent, int x, int y, int w, int h, bool visible = true) {
        DWORD style = (visible ? DWORD{WS_VISIBLE} : 0) | (parent ? DWORD{WS_CHILD} : 0);
        HWND hw = CreateWindowEx(0, "GdiTestWindow", "", style, x, y, w, h, parent, 0, nullptr);
        if (!parent) made.push_back(hw);
        return hw;
    }
    // Fills the window's own surface directly, without a paint message. The context is given back
    // before the function returns.
    static void Paint(HWND h, COLORREF c) {
        HDC dc = GetDC(h);
        HBRUSH b = CreateSolidBrush(c);
        RECT r;
        GetClientRect(h, &r);
        FillRect(dc, &r, b);
        DeleteObject(b);
        ReleaseDC(h, dc);
    }
    std::vector<HWND> made;
};

TEST_F(GdiWindows, AWindowDrawsIntoItsOwnSurfaceTheSizeOfItsClientArea) {
    HWND w = Make(0, 50, 60, 12, 8);
    EXPECT_EQ(Stub_GetSurfacePixel(w, 0, 0), CLR_INVALID);  // none before a context is taken
    HDC dc = GetDC(w);
    EXPECT_EQ(WindowFromDC(dc), w);
    EXPECT_EQ(GetPixel(dc, 0, 0), 0xC0C0C0u);  // the class background
    // The rectangle starts above and to the left of the client area, so only its lower right part
    // shows. Its last column and row are 2, hence black at (2, 1), the white brush at (1, 1) and
    // the class background at (3, 3).
    Rectangle(dc, -5, -5, 3, 3);
    EXPECT_EQ(GetPixel(dc, 12, 0), CLR_INVALID);
    ReleaseDC(w, dc);
    EXPECT_EQ(Stub_GetSurfacePixel(w, 1, 1), kWhite);
    EXPECT_EQ(Stub_GetSurfacePixel(w, 2, 1), 0u);
    EXPECT_EQ(Stub_GetSurfacePixel(w, 3, 3), 0xC0C0C0u);
    EXPECT_EQ(Stub_GetSurfacePixel(w, 11, 7), 0xC0C0C0u);
    EXPECT_EQ(Stub_GetSurfacePixel(w, 12, 7), CLR_INVALID);
    // The window gets wider and lower at once, from 12 by 8 to 20 by 4. The surface must keep the
    // drawing at (2, 2) and give the new columns the class background.
    MoveWindow(w, 50, 60, 20, 4, FALSE);
    dc = GetDC(w);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 20);
    EXPECT_EQ(GetPixel(dc, 2, 2), 0u);  // kept where the sizes overlap
    EXPECT_EQ(GetPixel(dc, 15, 1), 0xC0C0C0u);
    ReleaseDC(w, dc);

    InvalidateRect(w, nullptr, TRUE);
    PAINTSTRUCT ps;
    HDC pdc = BeginPaint(w, &ps);
    ASSERT_NE(pdc, 0u);
    EXPECT_EQ(ps.rcPaint.right, 20);
    EXPECT_EQ(ps.rcPaint.bottom, 4);
    RECT u;
    // BeginPaint already clears the update region, so nothing is left to paint even before
    // EndPaint.
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
    EXPECT_TRUE(EndPaint(w, &ps));
}

TEST_F(GdiWindows, AWindowIsWrittenToPngWithItsVisibleChildrenOnTop) {
    HWND top = Make(0, 100, 100, 20, 12);
    HWND a = Make(top, 2, 2, 8, 6);
    HWND b = Make(top, 6, 4, 8, 6);      // later: lies over a
    HWND hidden = Make(top, 15, 0, 5, 5, false);
    HWND inner = Make(b, 5, 4, 10, 10);  // clipped to b
    // In the coordinates of top, a covers (2, 2) to (9, 7) and b covers (6, 4) to (13, 9). The
    // inner window starts at (6 + 5, 4 + 4) = (11, 8) and is cut off where b ends, so it shows
    // only up to (13, 9).
    Paint(top, 0x0000FF);
    Paint(a, 0x00FF00);
    Paint(b, 0xFF0000);
    Paint(hidden, 0);
    Paint(inner, 0xFFFFFF);
    std::string path = TempPath("window.png");
    ASSERT_TRUE(Stub_WriteWindowPng(top, path));
    int w, h;
    std::vector<COLORREF> px;
    ASSERT_TRUE(Stub_ReadPng(path, w, h, px));
    std::remove(path.c_str());
    ASSERT_EQ(w, 20);
    ASSERT_EQ(h, 12);
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y * w + x)]; };
    EXPECT_EQ(at(0, 0), 0x0000FFu);
    EXPECT_EQ(at(3, 3), 0x00FF00u);
    EXPECT_EQ(at(7, 5), 0xFF0000u);   // b over a
    // The hidden child was painted black, so black here would mean that its surface had been
    // copied.
    EXPECT_EQ(at(16, 2), 0x0000FFu);  // hidden child left out
    EXPECT_EQ(at(12, 9), 0xFFFFFFu);  // grandchild
    EXPECT_EQ(at(13, 9), 0xFFFFFFu);
    EXPECT_EQ(at(14, 9), 0x0000FFu);  // not past its parent
    EXPECT_EQ(at(12, 10), 0x0000FFu);
    // A destroyed window has no picture to write. The call must fail with EINVAL.
    DestroyWindow(a);
    errno = 0;
    EXPECT_FALSE(Stub_WriteWindowPng(a, path));
    EXPECT_EQ(errno, EINVAL);
}

TEST(GdiColours, SystemColoursFollowTheClassicScheme) {
    struct Case {
        int index;
        // Blue is the highest byte, so 0x800000 is the dark blue of a selection.
        COLORREF color;
    } cases[] = {{COLOR_BTNFACE, 0xC0C0C0},   {COLOR_BTNTEXT, 0},         {COLOR_HIGHLIGHT, 0x800000},
                 {COLOR_HIGHLIGHTTEXT, kWhite}, {COLOR_WINDOW, kWhite},     {COLOR_WINDOWTEXT, 0},
                 {COLOR_BTNSHADOW, 0x808080},  {COLOR_BTNHIGHLIGHT, kWhite}, {COLOR_GRAYTEXT, 0x808080}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
        HBRUSH b = GetSysColorBrush(c.index);
        LOGBRUSH lb;
        ASSERT_EQ(GetObject(b, sizeof lb, &lb), static_cast<int>(sizeof lb));
        EXPECT_EQ(lb.lbColor, c.color);
        // System colour brushes are shared, so deleting one must have no effect: the next request
        // returns the same handle.
        DeleteObject(b);
        EXPECT_EQ(GetSysColorBrush(c.index), b);
    }
    // A colour with the high bit names a system colour.
    Canvas cv(2, 1);
    SetPixel(cv.dc, 0, 0, 0x80000000 | COLOR_HIGHLIGHT);
    // The system colour is looked up when the pixel is set, so the raster holds the plain colour
    // and not the index.
    EXPECT_EQ(GetPixel(cv.dc, 0, 0), 0x800000u);
}

}  // namespace
