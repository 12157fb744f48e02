// Colours, fonts and the other graphics objects of the class library.
#include "platform/vcl/Graphics.h"
#include "platform/winapi/Gdi.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Draws on small in-memory bitmaps and compares the resulting pixels, so that the exact GDI edge
// rules are pinned down. Most canvas tests go through Board, which paints a background, draws
// through the bitmap's canvas and reads the result back as single colours, a list or a text
// picture. The remaining tests cover colours, fonts, the count of system objects, and bitmaps,
// icons and pictures loaded or saved. Test files get the process number in their names, so that
// runs side by side don't overwrite each other, and the tests remove the files they wrote.
std::string TempPath(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/vcl_graphics_" + std::to_string(getpid()) + "_" + name;
}

// A white bitmap of the size, and a picture of its pixels: '#' where a
// pixel differs from the background.
struct Board {
    TBitmap bitmap;
    // The size comes first, since an empty bitmap has no pixels to fill. The brush keeps the fill
    // colour afterwards, so a shape drawn without setting the brush is filled with the background
    // colour.
    Board(int w, int h, TColor fill = clWhite) {
        bitmap.SetSize(w, h);
        TCanvas& c = bitmap.Canvas();
        c.Brush().SetColor(fill);
        c.FillRect(Rect(0, 0, w, h));
    }
    TCanvas& c() { return bitmap.Canvas(); }
    TColor At(int x, int y) { return bitmap.Canvas().Pixels(x, y); }
    // Row by row from the top, so pixel x, y is at index y * width + x. The PNG test relies on
    // this order.
    std::vector<TColor> Pixels() {
        std::vector<TColor> out;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x) out.push_back(At(x, y));
        return out;
    }
    // Shows shape and not colour: a black border and a red inside both give '#'.
    std::string Picture(TColor background = clWhite) {
        std::string s;
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) s += At(x, y) == background ? '.' : '#';
            s += '\n';
        }
        return s;
    }
};

// Ends the last row with a line break too, as Picture does; otherwise no comparison could match.
std::string Rows(std::initializer_list<const char*> rows) {
    std::string s;
    for (const char* r : rows) s += std::string(r) + "\n";
    return s;
}

TEST(Graphics, ColoursAreBgrWithTheHighBitForSystemColours) {
    // Red is in the lowest byte and blue in the third, the reverse of the usual web notation.
    EXPECT_EQ(clRed, 0x0000FF);
    EXPECT_EQ(clBlue, 0xFF0000);
    // The cast makes both sides unsigned, so the high bit is compared as a bit and not as a sign.
    EXPECT_EQ(static_cast<uint32_t>(clBtnFace), 0x8000000Fu);
    EXPECT_EQ(static_cast<uint32_t>(clWindow), 0x80000005u);
}

TEST(Graphics, FontSizeAndHeightAreOneMeasureAndAssignReportsOnce) {
    TFont a;
    EXPECT_EQ(a.Name(), "MS Sans Serif");
    EXPECT_EQ(a.Size(), 8);
    // At 96 dots per inch 8 points are 8 * 96 / 72 = 10.67, rounded to 11, and 12 points are
    // exactly 16. The minus sign marks the height of the characters without the internal leading.
    EXPECT_EQ(a.Height(), -11);
    a.SetSize(12);
    EXPECT_EQ(a.Height(), -16);
    TFont b;
    int changes = 0;
    b.OnChange = [&](TGraphicsObject*) { ++changes; };
    b.Assign(a);
    b.Assign(a);
    // The second Assign finds nothing different and stays silent.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(b.Size(), 12);
    b.SetStyle({fsBold, fsItalic});
    EXPECT_TRUE(b.Style().Contains(fsItalic));
    EXPECT_FALSE(b.Style().Contains(fsUnderline));
}

TEST(Graphics, AFontIsReadFromTheDescriptionOfAFontHandle) {
    win::LOGFONT lf;
    lf.lfHeight = -13;
    lf.lfWeight = win::FW_BOLD;
    lf.lfItalic = 1;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
    win::HFONT h = win::CreateFontIndirect(&lf);
    TFont f;
    // A LOGFONT carries no colour, so the one set here must survive the reading.
    f.SetColor(clRed);
    ASSERT_TRUE(ReadFontHandle(h, f));
    EXPECT_EQ(f.Name(), "Arial");
    EXPECT_EQ(f.Height(), -13);
    EXPECT_EQ(f.Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(f.Color(), clRed);
    win::DeleteObject(h);
    // The old handle value is used again on purpose: a stale handle must give false and not old
    // data.
    EXPECT_FALSE(ReadFontHandle(h, f)) << "a font that is gone";
    EXPECT_FALSE(ReadFontHandle(0, f));
    win::HBRUSH brush = win::CreateSolidBrush(0);
    EXPECT_FALSE(ReadFontHandle(brush, f)) << "not a font";
    win::DeleteObject(brush);
}

TEST(Graphics, ColourToRgbResolvesSystemColours) {
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xC0C0C0);
    EXPECT_EQ(ColorToRGB(clHighlight), 0x800000);
    EXPECT_EQ(ColorToRGB(clWindowText), 0);
    // Without the high bit a value is a plain colour and comes back unchanged.
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
}

// ---------------------------------------------------------------- lines and shapes

TEST(Canvas, LineToDrawsItsFirstPixelAndNotItsLast) {
    Board b(8, 4);
    b.c().MoveTo(1, 1);
    b.c().LineTo(6, 1);
    // The line covers x 1 to 5 only, yet the pen stands at 6. That is why joined lines draw each
    // corner once, which matters in the mixing pen modes.
    EXPECT_EQ(b.c().PenPos().x, 6);
    EXPECT_EQ(b.Picture(), Rows({"........", ".#####..", "........", "........"}));
    b.c().LineTo(6, 3);  // on from the pen position, which it draws first
    EXPECT_EQ(b.Picture(), Rows({"........", ".######.", "......#.", "........"}));
    Board dot(3, 1);
    dot.c().MoveTo(1, 0);
    dot.c().LineTo(2, 0);  // a one-pixel line is one dot
    EXPECT_EQ(dot.Picture(), Rows({".#."}));
}

TEST(Canvas, RectangleLeavesOutItsRightColumnAndBottomRowWhateverTheCornerOrder) {
    // The same box given from the top left, from the bottom right and from the top right corner.
    for (auto [x1, y1, x2, y2] : {std::array{1, 1, 6, 5}, std::array{6, 5, 1, 1}, std::array{6, 1, 1, 5}}) {
        Board b(8, 6);
        b.c().Brush().SetColor(clRed);
        b.c().Rectangle(x1, y1, x2, y2);
        // From 1, 1 to 6, 5 the pixels are x 1 to 5 and y 1 to 4, so five by four.
        EXPECT_EQ(b.Picture(), Rows({"........", ".#####..", ".#####..", ".#####..", ".#####..", "........"}))
            << x1 << "," << y1 << "," << x2 << "," << y2;
        EXPECT_EQ(b.At(1, 1), clBlack);  // the pen border
        EXPECT_EQ(b.At(5, 4), clBlack);
        EXPECT_EQ(b.At(2, 2), clRed);  // the brush inside
    }
    Board e(8, 6);
    e.c().Ellipse(1, 1, 6, 5);
    // Column 5 is the last one the box allows and row 5 is already outside it.
    EXPECT_NE(e.At(5, 2), clWhite);
    EXPECT_EQ(e.At(6, 2), clWhite) << "an ellipse keeps to the same box";
    EXPECT_NE(e.At(1, 2), clWhite);
    EXPECT_EQ(e.At(3, 5), clWhite);
}

TEST(Canvas, AnExclusiveOrDrawingDoneTwiceLeavesTheBitmapAsItWas) {
    Board b(16, 12);
    b.c().Brush().SetColor(0x3080C0);
    b.c().FillRect(Rect(0, 0, 9, 12));
    b.c().Pen().SetColor(clNavy);
    b.c().MoveTo(0, 11);
    b.c().LineTo(15, 0);
    // Taken after a coloured area and a line are in place, so the mixing is tested over several
    // colours and not just white.
    std::vector<TColor> before = b.Pixels();
    b.c().Pen().SetMode(pmXor);
    b.c().Pen().SetColor(0x00FFFF);
    b.c().Brush().SetColor(0x0000FF);
    // Exclusive or undoes itself: white 0xFFFFFF with 0x00FFFF gives 0xFF0000, and the same again
    // gives 0xFFFFFF. Overlaps within a pass don't matter, since the order of the operations has
    // no effect.
    for (int pass = 0; pass < 2; ++pass) {
        b.c().MoveTo(1, 1);
        b.c().LineTo(14, 10);
        b.c().Rectangle(3, 2, 12, 9);  // the brush mixes too
        b.c().Pen().SetWidth(3);
        b.c().MoveTo(2, 10);
        b.c().LineTo(13, 3);
        // Without going back to 1 the second pass would draw its thin shapes three pixels wide and
        // restore nothing.
        b.c().Pen().SetWidth(1);
        if (pass == 0) {
            // Guards against a false success, since drawing nothing at all would also leave the
            // bitmap as it was.
            EXPECT_NE(b.Pixels(), before);
        }
    }
    EXPECT_EQ(b.Pixels(), before);
}

TEST(Canvas, TheSixteenPenModesMixThePenWithWhatLiesUnder) {
    // Between them the two colours have bits set in both, in either one and in neither, so the
    // sixteen modes give sixteen different results and no mix-up can pass.
    const TColor pen = 0x0FF00F, dst = 0x3355AA;
    struct Case {
        TPenMode mode;
        uint32_t expected;
    };
    // m cuts off the top byte, which ~ sets and which is no part of the colour.
    const uint32_t p = pen, d = dst, m = 0xFFFFFF;
    // In the mixed names the Not belongs to the word after it or, at the end, to the colour
    // underneath: pmMaskPenNot is p & ~d, pmMaskNotPen is ~p & d. As numbers, pmMask gives
    // 0x03500A and pmXor 0x3CA5A5.
    const Case cases[] = {
        {pmBlack, 0},           {pmWhite, m},
        {pmNop, d},             {pmNot, ~d & m},
        {pmCopy, p},            {pmNotCopy, ~p & m},
        {pmMergePenNot, (p | ~d) & m}, {pmMaskPenNot, p & ~d & m},
        {pmMergeNotPen, (~p | d) & m}, {pmMaskNotPen, ~p & d & m},
        {pmMerge, p | d},       {pmNotMerge, ~(p | d) & m},
        {pmMask, p & d},        {pmNotMask, ~(p & d) & m},
        {pmXor, p ^ d},         {pmNotXor, ~(p ^ d) & m},
    };
    for (const Case& c : cases) {
        Board b(2, 1, dst);
        b.c().Pen().SetColor(pen);
        b.c().Pen().SetMode(c.mode);
        b.c().MoveTo(0, 0);
        b.c().LineTo(1, 0);
        EXPECT_EQ(static_cast<uint32_t>(b.At(0, 0)), c.expected) << "mode " << c.mode;
        // The line ends at x 1 and leaves that pixel out, so the neighbour must keep its colour in
        // every mode.
        EXPECT_EQ(b.At(1, 0), dst);
    }
}

TEST(Canvas, ArcRunsCounterClockwiseBetweenTwoRadialsAndEqualRadialsGiveTheEllipse) {
    Board q(21, 21);
    // The first four numbers are the box, the last four two points seen from its centre at 10, 10.
    // Only their direction counts, not whether they lie on the ellipse.
    q.c().Arc(0, 0, 21, 21, 20, 10, 10, 0);  // east to north: the top right quarter
    // This pixel is 7 right of and 7 above the centre, so about 9.9 away, on the circle of radius
    // 10.
    EXPECT_NE(q.At(17, 3), clWhite);
    EXPECT_NE(q.At(20, 10), clWhite);
    EXPECT_EQ(q.At(3, 3), clWhite);
    EXPECT_EQ(q.At(10, 20), clWhite);
    EXPECT_EQ(q.At(3, 17), clWhite);
    Board rest(21, 21);
    // The same two points swapped: the direction of travel is fixed, so the arc takes the long way
    // round.
    rest.c().Arc(0, 0, 21, 21, 10, 0, 20, 10);  // north to east: the other three quarters
    EXPECT_EQ(rest.At(17, 3), clWhite);
    EXPECT_NE(rest.At(3, 3), clWhite);
    EXPECT_NE(rest.At(3, 17), clWhite);
    Board whole(21, 21);
    // From the centre the points lie at 5, -5 and 10, -10, both to the north-east. Equal
    // directions mean a full turn and not an empty arc.
    whole.c().Arc(0, 0, 21, 21, 15, 5, 20, 0);  // the same direction, another length
    Board ellipse(21, 21);
    // An arc has no inside, so the ellipse must not be filled if the two are to match.
    ellipse.c().Brush().SetStyle(bsClear);
    ellipse.c().Ellipse(0, 0, 21, 21);
    EXPECT_EQ(whole.Pixels(), ellipse.Pixels());
    EXPECT_NE(whole.At(10, 20), clWhite);
}

TEST(Canvas, HatchedBrushesLeaveTheirGapsTransparentAndClearOnesFillNothing) {
    Board b(16, 16, clRed);
    b.c().Brush().SetStyle(bsBDiagonal);
    b.c().Brush().SetColor(clBlue);  // a colour keeps a hatch
    EXPECT_EQ(b.c().Brush().Style(), bsBDiagonal);
    // Without a border GDI makes the rectangle one pixel smaller each way, so 17 is what covers
    // all 16 columns and rows.
    b.c().Pen().SetStyle(psClear);
    b.c().Rectangle(0, 0, 17, 17);
    int lines = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            TColor c = b.At(x, y);
            // The gaps must show the red underneath. A third colour would mean that they were
            // filled with a background colour.
            ASSERT_TRUE(c == clBlue || c == clRed) << x << "," << y;
            lines += c == clBlue;
        }
    // 16 * 16 / 8 = 32. The coloured pixels are those where x + y leaves 7 when divided by 8, such
    // as 7, 0 and 0, 7.
    EXPECT_EQ(lines, 32) << "one pixel in eight, on the rising diagonals";
    EXPECT_EQ(b.At(7, 0), clBlue);
    EXPECT_EQ(b.At(0, 7), clBlue);
    // Hatched text and fills after it keep the gaps too: the mode comes
    // from the brush each time it changes.
    b.c().Brush().SetStyle(bsSolid);
    b.c().FillRect(Rect(0, 0, 2, 2));
    // This pixel was a gap in the hatch, so blue here comes from the solid fill.
    EXPECT_EQ(b.At(0, 0), clBlue);
    b.c().Brush().SetStyle(bsClear);
    b.c().Pen().SetStyle(psSolid);
    std::vector<TColor> before = b.Pixels();
    b.c().FillRect(Rect(0, 0, 16, 16));
    EXPECT_EQ(b.Pixels(), before) << "a clear brush fills nothing";
}

TEST(Canvas, AColourGivenToAClearBrushMakesItSolid) {
    TBrush brush;
    brush.SetStyle(bsClear);
    // The assignment itself makes the brush solid, so a shortcut that skips equal colours would
    // break this. A hatched brush, by contrast, keeps its style.
    brush.SetColor(brush.Color());  // even its own colour
    EXPECT_EQ(brush.Style(), bsSolid);
    Board b(6, 6);
    b.c().Brush().SetStyle(bsClear);
    b.c().Rectangle(0, 0, 6, 6);
    EXPECT_EQ(b.At(2, 2), clWhite);
    b.c().Brush().SetColor(clLime);
    b.c().Rectangle(0, 0, 6, 6);
    EXPECT_EQ(b.At(2, 2), clLime);
    EXPECT_EQ(b.At(0, 0), clBlack);
}

TEST(Canvas, PolygonsPolylinesRoundRectsFramesAndPixels) {
    Board b(12, 10);
    b.c().Brush().SetColor(clYellow);
    b.c().Polygon({Point(1, 1), Point(9, 1), Point(1, 8)});
    EXPECT_EQ(b.At(3, 3), clYellow);
    EXPECT_EQ(b.At(1, 1), clBlack);
    // Outside the slanted side, although within the polygon's bounding box.
    EXPECT_EQ(b.At(10, 8), clWhite);
    TPoint before = b.c().PenPos();
    b.c().Polyline({Point(11, 0), Point(11, 9)});
    EXPECT_EQ(b.c().PenPos().x, before.x) << "a polyline leaves the pen where it was";
    EXPECT_EQ(b.At(11, 0), clBlack);
    // As with a line, the last point of a polyline is not drawn.
    EXPECT_EQ(b.At(11, 9), clWhite);
    Board f(6, 6);
    f.c().Brush().SetColor(clRed);
    // The frame is one pixel wide and takes the brush colour, not the pen's. Its right and bottom
    // edges are left out of the box, so it covers 1 to 4.
    f.c().FrameRect(Rect(1, 1, 5, 5));
    EXPECT_EQ(f.Picture(), Rows({"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}));
    f.c().SetPixels(2, 2, clBtnFace);
    EXPECT_EQ(f.At(2, 2), 0xC0C0C0) << "system colours resolve";
    // The bitmap is 6 wide, so x 6 is the first column outside, and reading there gives an error
    // value instead of a colour.
    EXPECT_EQ(static_cast<uint32_t>(f.c().Pixels(6, 0)), win::CLR_INVALID);
    Board r(17, 17);
    // The board is one pixel larger than the shape, so column 16 and row 16 can show that the
    // right and bottom edges stay out.
    r.c().RoundRect(0, 0, 16, 16, 8, 8);
    EXPECT_EQ(r.At(0, 0), clWhite) << "the corner is rounded off";
    EXPECT_EQ(r.At(0, 8), clBlack);
    EXPECT_EQ(r.At(15, 8), clBlack);
    EXPECT_EQ(r.At(16, 8), clWhite);
    EXPECT_EQ(r.At(8, 16), clWhite);
}

// ---------------------------------------------------------------- text

TEST(Canvas, TextIsMeasuredAndDrawnWithinItsCell) {
    Board b(120, 40);
    TCanvas& c = b.c();
    c.Font().SetName("Arial");
    c.Font().SetSize(10);
    int w = c.TextWidth("Placed"), h = c.TextHeight("Placed");
    EXPECT_GT(w, c.TextWidth("P"));
    EXPECT_GT(h, 10);
    EXPECT_EQ(c.TextWidth(""), 0);
    // Widths simply add up for these letters, with no kerning where the two parts meet.
    EXPECT_EQ(c.TextWidth("ab") + c.TextWidth("cd"), c.TextWidth("abcd"));
    // A clear brush writes the letters only.
    c.Brush().SetStyle(bsClear);
    c.Font().SetColor(clRed);
    c.TextOut(5, 3, "Placed");
    // Writing moves the pen to the end of the text, so a following text can go on from there.
    EXPECT_EQ(c.PenPos().x, 5 + w);
    int red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (b.At(x, y) != clWhite) {
                EXPECT_TRUE(x >= 5 && x < 5 + w && y >= 3 && y < 3 + h) << x << "," << y;
                // Only pure red is counted, and the limit below is low, so the check doesn't
                // depend on the exact shape of the letters.
                red += b.At(x, y) == clRed;
            }
    EXPECT_GT(red, 10);
    // A solid brush fills the whole cell behind them.
    c.Brush().SetColor(clBlue);
    c.Font().SetColor(clWhite);
    c.TextOut(5, 20, "Placed");
    EXPECT_EQ(b.At(5, 20), clBlue);
    // The last pixel of the cell; the next column, checked below, must still be white.
    EXPECT_EQ(b.At(5 + w - 1, 20 + h - 1), clBlue);
    EXPECT_EQ(b.At(5 + w, 20), clWhite);
    // Measuring needs no context, and gives the same as drawing.
    TCanvas bare;
    bare.Font().Assign(c.Font());
    EXPECT_EQ(bare.TextWidth("Placed"), w);
    EXPECT_EQ(bare.TextHeight("Placed"), h);
    // Bold text is wider; a face that is not installed falls back.
    TCanvas bold;
    bold.Font().Assign(c.Font());
    bold.Font().SetStyle({fsBold});
    EXPECT_GT(bold.TextWidth("Placed"), w);
    bare.Font().SetName("Courrier New");
    EXPECT_GT(bare.TextWidth("Placed"), 0);
}

TEST(Canvas, TextRectClipsToItsRectangle) {
    Board b(40, 20);
    b.c().Brush().SetColor(clYellow);
    // The text begins at x 0, left of the rectangle, and six wide letters run past its right side,
    // so both sides have to clip.
    b.c().TextRect(Rect(2, 2, 12, 14), 0, 2, "WWWWWW");
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            bool inside = x >= 2 && x < 12 && y >= 2 && y < 14;
            if (!inside) {
                // An ASSERT stops at the first stray pixel, where an EXPECT could report hundreds.
                ASSERT_EQ(b.At(x, y), clWhite) << x << "," << y;
            }
        }
    EXPECT_EQ(b.At(2, 13), clYellow) << "a solid brush fills the rectangle";
}

// ---------------------------------------------------------------- state and objects

TEST(Canvas, PenBrushAndFontStayWithTheCanvasAcrossContexts) {
    TBitmap one, two;
    one.SetSize(4, 4);
    two.SetSize(4, 4);
    TCanvas c;
    // Set before the canvas has a context: the settings live in its own objects and are applied to
    // whichever context it gets.
    c.Pen().SetColor(clRed);
    c.Pen().SetMode(pmXor);
    c.Brush().SetColor(clLime);
    c.SetHandle(one.Canvas().Handle());
    c.MoveTo(0, 0);
    c.LineTo(4, 0);
    c.SetHandle(two.Canvas().Handle());  // another context, the same state
    c.Rectangle(0, 0, 4, 4);
    // Lets go of the second bitmap's context before the results are read through the bitmaps' own
    // canvases.
    c.SetHandle(0);
    // The pen still mixes: 0xFFFFFF with red 0x0000FF gives 0xFFFF00. The inside of the rectangle
    // mixes with lime to 0xFF00FF.
    EXPECT_EQ(one.Canvas().Pixels(1, 0), clWhite ^ clRed);
    EXPECT_EQ(two.Canvas().Pixels(0, 0), clWhite ^ clRed);
    EXPECT_EQ(two.Canvas().Pixels(1, 1), clWhite ^ clLime);
    EXPECT_EQ(c.Pen().Mode(), pmXor);
    // Without a context nothing is drawn, and nothing fails.
    c.LineTo(3, 3);
    c.Rectangle(0, 0, 2, 2);
    c.TextOut(0, 0, "x");
    EXPECT_EQ(static_cast<uint32_t>(c.Pixels(0, 0)), win::CLR_INVALID);
}

TEST(Canvas, SystemObjectsAreMadeOnceAndFreedNotOneForEveryCall) {
    // Other code may hold objects already, so the test compares with this count and not with zero.
    int before = win::Stub_GdiObjectCount();
    {
        Board b(20, 20);
        b.c().Font().SetName("Arial");
        b.c().TextOut(0, 0, "x");
        // By now the bitmap, its context and the first font exist, so only the objects made by the
        // loop can add to the count.
        int settled = win::Stub_GdiObjectCount();
        for (int i = 0; i < 50; ++i) {
            b.c().Pen().SetColor(i * 0x10101);
            b.c().Brush().SetStyle(i % 2 ? bsSolid : bsBDiagonal);
            b.c().Font().SetSize(8 + i % 3);
            b.c().MoveTo(0, i % 20);
            b.c().LineTo(19, i % 20);
            b.c().Rectangle(1, 1, 5, 5);
            b.c().TextOut(2, 2, "ab");
            b.c().TextWidth("abc");
        }
        // A canvas that kept a new pen, brush and font in each pass would be about 150 objects
        // higher here.
        EXPECT_LE(win::Stub_GdiObjectCount(), settled + 1);
    }
    EXPECT_EQ(win::Stub_GdiObjectCount(), before) << "the bitmap, its context and every object freed";
}

// ---------------------------------------------------------------- bitmaps

TEST(Bitmaps, ANewBitmapIsWhiteAndKeepsItsPixelsWhenResized) {
    TBitmap b;
    EXPECT_EQ(b.Handle(), 0u) << "no bitmap while empty";
    b.SetSize(4, 3);
    EXPECT_NE(b.Handle(), 0u);
    EXPECT_EQ(b.Canvas().Pixels(3, 2), clWhite);
    b.Canvas().SetPixels(1, 1, clRed);
    int changes = 0;
    b.OnChange = [&](TGraphic*) { ++changes; };
    // Growing keeps the old pixels at their places and makes the added area white.
    b.SetSize(6, 5);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(b.Width(), 6);
    EXPECT_EQ(b.Canvas().Pixels(1, 1), clRed);
    EXPECT_EQ(b.Canvas().Pixels(5, 4), clWhite);
    // Shrinking cuts off the right and bottom, so the red pixel at 1, 1 is lost and only the white
    // one at 0, 0 remains.
    b.SetSize(1, 1);
    EXPECT_EQ(b.Canvas().Pixels(0, 0), clWhite);
    EXPECT_EQ(static_cast<uint32_t>(b.Canvas().Pixels(1, 1)), win::CLR_INVALID);
    TBitmap copy;
    b.Canvas().SetPixels(0, 0, clGreen);
    copy.Assign(b);
    EXPECT_EQ(copy.Width(), 1);
    EXPECT_EQ(copy.Canvas().Pixels(0, 0), clGreen);
}

TEST(Bitmaps, DrawCopyRectAndTransparentCopies) {
    TBitmap sprite;
    sprite.SetSize(3, 2);
    sprite.Canvas().SetPixels(0, 0, clRed);
    sprite.Canvas().SetPixels(1, 0, clBlue);
    sprite.Canvas().SetPixels(2, 0, clLime);
    sprite.Canvas().SetPixels(0, 1, clFuchsia);  // the bottom-left pixel: the transparent colour
    Board b(8, 4, clSilver);
    // Sprite pixel x, y lands at 1 + x, 1 + y. Board pixel 2, 2 is therefore sprite pixel 1, 1,
    // which was never set and is white.
    b.c().Draw(1, 1, &sprite);
    EXPECT_EQ(b.At(1, 1), clRed);
    EXPECT_EQ(b.At(1, 2), clFuchsia);
    EXPECT_EQ(b.At(2, 2), clWhite);
    sprite.Transparent = true;
    Board t(8, 4, clSilver);
    t.c().Draw(1, 1, &sprite);
    EXPECT_EQ(t.At(3, 1), clLime);
    EXPECT_EQ(t.At(1, 2), clSilver) << "the transparent colour is left out";
    // A colour set explicitly takes the place of the bottom-left pixel: fuchsia is now drawn and
    // white is left out.
    sprite.TransparentColor = clWhite;
    t.c().Draw(4, 1, &sprite);
    EXPECT_EQ(t.At(4, 2), clFuchsia);
    EXPECT_EQ(t.At(5, 2), clSilver);
    // Stretched, and copied part by part.
    Board s(6, 4);
    // Twice the size in both directions, so sprite pixel 2, 0 fills columns 4 and 5.
    s.c().StretchDraw(Rect(0, 0, 6, 4), &sprite);
    EXPECT_EQ(s.At(0, 0), clRed);
    EXPECT_EQ(s.At(5, 0), clLime);
    Board k(4, 4);
    // The source starts at x 1, so blue and lime arrive at 0 and 1. Column 2 is outside the target
    // and stays white.
    k.c().CopyRect(Rect(0, 0, 2, 1), sprite.Canvas(), Rect(1, 0, 3, 1));
    EXPECT_EQ(k.At(0, 0), clBlue);
    EXPECT_EQ(k.At(1, 0), clLime);
    EXPECT_EQ(k.At(2, 0), clWhite);
    // The brush shows where the colour was.
    Board brush(4, 4);
    brush.c().Brush().SetColor(clYellow);
    // The named colour counts here, not the sprite's own transparent colour, so the white pixels
    // are copied as they are.
    brush.c().BrushCopy(Rect(0, 0, 3, 2), sprite, Rect(0, 0, 3, 2), clBlue);
    EXPECT_EQ(brush.At(0, 0), clRed);
    EXPECT_EQ(brush.At(1, 0), clYellow);
    EXPECT_EQ(brush.At(1, 1), clWhite);
}

TEST(Bitmaps, APngIsWrittenAndReadBackWithTheSamePixels) {
    Board b(13, 7);
    // Its three bytes differ, so a mix-up of red and blue in the file would show. The odd width of
    // 13 brings out mistakes in the length of a row.
    b.c().Brush().SetColor(0x336699);
    b.c().Ellipse(0, 0, 13, 7);
    b.c().Pen().SetColor(0x10E0F0);
    b.c().MoveTo(0, 6);
    b.c().LineTo(12, 0);
    std::string path = TempPath("round.png");
    ASSERT_TRUE(b.bitmap.SaveToPngFile(path));
    int w = 0, h = 0;
    std::vector<win::COLORREF> px;
    ASSERT_TRUE(win::Stub_ReadPng(path, w, h, px));
    // Removed before the checks, because a failed ASSERT leaves the test at once and would leave
    // the file behind.
    std::remove(path.c_str());
    ASSERT_EQ(w, 13);
    ASSERT_EQ(h, 7);
    std::vector<TColor> expected = b.Pixels();
    ASSERT_EQ(px.size(), expected.size());
    for (size_t i = 0; i < px.size(); ++i) ASSERT_EQ(static_cast<TColor>(px[i]), expected[i]) << "pixel " << i;
    TBitmap empty;
    // Reset first, so that the EINVAL below can only come from this call.
    errno = 0;
    EXPECT_FALSE(empty.SaveToPngFile(path));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(b.bitmap.SaveToPngFile("/nonexistent-folder/x.png"));
}

// A 2 x 2 BMP of 24 bits, rows bottom-up.
void WriteBmp(const std::string& path) {
    std::vector<uint8_t> f = {'B', 'M'};
    // Lowest byte first, as the format wants: 70 becomes 70, 0, 0, 0.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        f.push_back(static_cast<uint8_t>(v));
        f.push_back(static_cast<uint8_t>(v >> 8));
    };
    // The file header, the info header and two rows of 8 bytes, 70 in all. The pixels start after
    // the two headers, at 54.
    u32(14 + 40 + 16);
    u32(0);
    u32(14 + 40);
    u32(40);
    u32(2);
    u32(2);
    u16(1);
    u16(24);
    // The remaining 24 bytes of the info header: 4 + 4 + 4 + 2 + 2 + 24 = 40. Zero in the first of
    // them means no compression.
    for (int i = 0; i < 6; ++i) u32(0);
    // bottom row: blue, green; top row: red, white (bytes B, G, R, rows padded to 4)
    for (uint8_t v : {255, 0, 0, 0, 255, 0, 0, 0}) f.push_back(v);
    // Two pixels take 6 bytes, so two zero bytes fill the row up to 8.
    for (uint8_t v : {0, 0, 255, 255, 255, 255, 0, 0}) f.push_back(v);
    // Binary mode keeps the bytes as they are. The temporary stream closes at the end of the
    // statement, so the file is complete when a test loads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
}

TEST(Bitmaps, BmpFilesLoadAndBadOnesAreNamed) {
    std::string path = TempPath("two.bmp");
    WriteBmp(path);
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&](TPicture*) { ++changes; };
    picture.LoadFromFile(path);
    EXPECT_GT(changes, 0);
    ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 2);
    TBitmap& b = picture.Bitmap();
    // The top row is stored last in the file. A loader that didn't turn the rows round would give
    // blue here.
    EXPECT_EQ(b.Canvas().Pixels(0, 0), clRed);
    EXPECT_EQ(b.Canvas().Pixels(1, 1), clLime);
    EXPECT_EQ(b.Canvas().Pixels(0, 1), clBlue);
    // Drawing on the picture's bitmap tells the picture.
    changes = 0;
    b.Canvas().SetPixels(1, 0, clBlack);
    EXPECT_GT(changes, 0);
    std::remove(path.c_str());
    // Catches EInvalidGraphic only; an error of any other type escapes and fails the test.
    auto message = [](auto&& load) {
        try {
            load();
        } catch (const EInvalidGraphic& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // The file was removed above, so this is the case of a missing file. Next comes one that
    // exists but holds something else.
    EXPECT_EQ(message([&] { b.LoadFromFile(path); }), "Cannot open file \"" + path + "\"");
    std::ofstream(path) << "not a bitmap";
    EXPECT_EQ(message([&] { b.LoadFromFile(path); }), "Bitmap image is not valid: \"" + path + "\"");
    EXPECT_EQ(b.Width(), 2) << "a failed load leaves the picture";
    std::remove(path.c_str());
    EXPECT_EQ(message([&] { picture.LoadFromFile("/tmp/a.gif"); }), "Unknown picture file extension (.gif): \"/tmp/a.gif\"");
}

TEST(Bitmaps, IconsKnowTheirSizeAndDrawThroughTheirAlpha) {
    // Opaque red with a transparent left column.
    std::vector<uint32_t> pixels(16, 0xFF0000FFu);
    // Indices 0, 4, 8 and 12 are the first pixels of the four rows; zero also clears their alpha
    // byte.
    for (int y = 0; y < 4; ++y) pixels[static_cast<size_t>(y * 4)] = 0;
    // The address of a function in this program finds the module it belongs to, so the icon is
    // registered and loaded under the same instance.
    win::HINSTANCE self = win::GetModuleHandleFromAddress(reinterpret_cast<const void*>(&WriteBmp));
    win::Stub_RegisterIconResource(self, "TEST_ICON", 4, 4, pixels.data());
    TPicture picture;
    picture.Icon().SetHandle(win::LoadIcon(self, "TEST_ICON"));
    EXPECT_EQ(picture.Width(), 4);
    EXPECT_EQ(picture.Height(), 4);
    Board b(6, 6, clGreen);
    b.c().Draw(1, 1, picture.Graphic());
    // The icon covers 1 to 4 both ways. Its left column lets the green through, 4, 4 is its last
    // pixel, and 5, 5 lies outside it.
    EXPECT_EQ(b.At(1, 1), clGreen);
    EXPECT_EQ(b.At(2, 1), clRed);
    EXPECT_EQ(b.At(4, 4), clRed);
    EXPECT_EQ(b.At(5, 5), clGreen);
}

}  // namespace
