// The bar graph and the dial gauge on a form, as a user sees them: painted
// by the form's paint, clipped to themselves, and painted again when a
// property changes.
#include "addin/display/BarGraph.h"
#include "addin/display/DialGauge.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace tarnvell;

namespace {

// The form's colour differs from the colours that the controls are expected to paint, so a pixel
// of it proves that the form shows through.
constexpr vcl::TColor FormColour = 0x336699;
// The red byte is the lowest: Red is 0x0000FF, Yellow adds green to it, and Navy below has only
// the blue byte.
constexpr vcl::TColor Lime = 0x00FF00, Green = 0x008000, Olive = 0x008080, Red = 0x0000FF, Yellow = 0x00FFFF;
constexpr vcl::TColor Black = 0, White = 0xFFFFFF, Grey = 0x808080, Navy = 0x800000;

class GaugeControls : public ::testing::Test {
protected:
    void SetUp() override {
        // Messages left by an earlier test would otherwise be delivered by the first Show.
        win::Stub_ClearMessageQueue();
        form = vcl::CreateForm<vcl::TForm>(nullptr);
        // With no border or caption the whole 300 by 200 is client area, so control positions and
        // surface pixels share one origin.
        form->BorderStyle = vcl::bsNone;
        form->SetBounds(0, 0, 300, 200);
        form->SetColor(FormColour);
        // The form owns both controls, so deleting it in TearDown frees them too. The bar covers
        // columns 100 to 196 and rows 150 to 173, the gauge columns 20 to 83 and rows 10 to 105,
        // so they never overlap at these places.
        bar = new TBarGraf(form);
        bar->SetParent(form);
        bar->SetLeft(100);
        bar->SetTop(150);
        gauge = new TJauge(form);
        gauge->SetParent(form);
        gauge->SetLeft(20);
        gauge->SetTop(10);
        form->Show();
        Show();
    }
    void TearDown() override {
        delete form;
        win::Stub_ClearMessageQueue();
    }
    // What the pending paints bring to the screen.
    void Show() { vcl::Application->ProcessMessages(); }
    vcl::TColor Pixel(int x, int y) { return static_cast<vcl::TColor>(win::Stub_GetSurfacePixel(form->Handle(), x, y)); }
    vcl::TColor InBar(int x, int y) { return Pixel(bar->Left() + x, bar->Top() + y); }
    vcl::TColor InGauge(int x, int y) { return Pixel(gauge->Left() + x, gauge->Top() + y); }
    int Count(vcl::TRect r, vcl::TColor c) {
        int n = 0;
        // The right and bottom edges are left out, as in the Windows rectangles, so a rectangle of
        // 97 by 24 counts 2328 pixels.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Pixel(x, y) == c;
        return n;
    }
    // Pixels of the text's white or its smoothed edge, on black.
    int CountLight(vcl::TRect r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const vcl::TColor c = Pixel(x, y);
                // All three channels must reach 0x80. Lime, green, olive and red have no blue and
                // the form's colour has too little green, so neither segments nor the form are
                // taken for text.
                n += (c & 0xFF) >= 0x80 && (c >> 8 & 0xFF) >= 0x80 && (c >> 16 & 0xFF) >= 0x80;
            }
        return n;
    }
    int CountInGauge(vcl::TRect r, vcl::TColor c) {
        return Count(vcl::Rect(r.left + gauge->Left(), r.top + gauge->Top(), r.right + gauge->Left(), r.bottom + gauge->Top()),
                     c);
    }
    // The middle of horizontal segment i (from 1) of the default bar.
    vcl::TColor Segment(int i) { return InBar((i - 1) * 12 + 6, 11); }

    vcl::TForm* form = nullptr;
    TBarGraf* bar = nullptr;
    TJauge* gauge = nullptr;
};

// Segments are 97 / 8 = 12 pixels wide, so eight of them end at column 95 and column 96 stays
// background. The thresholds 4, 6 and 7 colour segments 1 to 4 lime, 5 and 6 green, 7 olive and
// the last one red.
TEST_F(GaugeControls, TheBarGraphStartsAsAFullBarOfEightSegments) {
    EXPECT_EQ(bar->Width(), 97);
    EXPECT_EQ(bar->Height(), 24);
    EXPECT_EQ(bar->NbElements(), 8);
    EXPECT_EQ(bar->NbElementsOn(), 8);
    EXPECT_EQ(bar->Elements1(), 4);
    EXPECT_EQ(bar->Elements2(), 6);
    EXPECT_EQ(bar->Elements3(), 7);
    const vcl::TColor expected[] = {Lime, Lime, Lime, Lime, Green, Green, Olive, Red};
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(Segment(i), expected[i - 1]) << "segment " << i;
    EXPECT_EQ(InBar(12, 11), Black) << "the black pen between segments";
    EXPECT_EQ(InBar(96, 11), Black) << "the background beyond the last segment";
    EXPECT_EQ(InBar(40, 23), Black) << "the row below the segments";
}

TEST_F(GaugeControls, TheBarGraphAtEdgeValues) {
    struct Case {
        int on;
        int stored;  // what the bar holds after the value was offered
        int lit;
    };
    // From the full bar: empty, full again, beyond full (refused), negative.
    const Case cases[] = {{0, 0, 0}, {8, 8, 8}, {9, 8, 8}, {-3, -3, 0}, {5, 5, 5}};
    // The cases run on one bar and build on each other: the refused 9 leaves the 8 of the case
    // before it. The -3 is stored as it is but lights nothing.
    for (const Case& c : cases) {
        bar->SetNbElementsOn(c.on);
        Show();
        EXPECT_EQ(bar->NbElementsOn(), c.stored) << "offered " << c.on;
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(Segment(i) != Black, i <= c.lit) << "offered " << c.on << ", segment " << i;
    }
}

// A segment takes the colour of the first threshold that its number does not exceed, and red when
// it is above all three.
TEST_F(GaugeControls, TheThresholdsChooseTheColours) {
    bar->SetElements1(8);
    bar->SetElements2(8);
    bar->SetElements3(8);
    Show();
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(Segment(i), Lime) << "all at least N: every lit segment lime";
    bar->SetElements1(9);
    EXPECT_EQ(bar->Elements1(), 8) << "above NbElements is refused";
    // With the first two thresholds at -1 and the third still at 8, segment 1 passes both and
    // falls under Elements3, hence olive.
    bar->SetElements1(-1);
    bar->SetElements2(-1);
    Show();
    EXPECT_EQ(Segment(1), Olive) << "negative thresholds are taken";
    // Elements3 is stored without a repaint: the bar shows it at the next.
    bar->SetElements3(0);
    Show();
    EXPECT_EQ(Segment(1), Olive);
    // Only this asks for a paint. Segment 1 is now above the threshold of 0 and turns red.
    bar->Invalidate();
    Show();
    EXPECT_EQ(Segment(1), Red);
}

TEST_F(GaugeControls, TheSegmentCountTakesOneToNinetyNine) {
    for (int n : {0, 100, -5}) {
        // A refused count leaves the old one in place, so the value stays 8 through the whole
        // loop.
        bar->SetNbElements(n);
        EXPECT_EQ(bar->NbElements(), 8) << n;
    }
    bar->SetNbElements(4);
    Show();
    // Four segments of 24 pixels; the fifth to eighth lit ones are beyond.
    EXPECT_EQ(InBar(12, 11), Lime);
    // Segment 4 begins at column 3 * 24 = 72, so column 84 is its middle. NbElementsOn is still 8,
    // more than the bar now has.
    EXPECT_EQ(InBar(84, 11), Lime);
    bar->SetNbElements(99);
    EXPECT_EQ(bar->NbElements(), 99);
}

TEST_F(GaugeControls, AVerticalBarFillsFromTheBottom) {
    // At its first place, top 150, a bar of 80 rows would run past the form's 200 rows; from 110
    // it ends at row 190.
    bar->SetTop(110);
    bar->SetHeight(80);
    bar->SetNbElementsOn(2);
    bar->SetVertical(true);
    Show();
    // Segments 10 pixels high; segment i spans rows 80 - 10 i - 1 to 80 - 10 (i - 1) - 2.
    EXPECT_EQ(InBar(48, 74), Lime);
    EXPECT_EQ(InBar(48, 64), Lime);
    EXPECT_EQ(InBar(48, 54), Black);
    EXPECT_EQ(InBar(48, 4), Black);
}

TEST_F(GaugeControls, ATransparentBarShowsOnlyItsLitSegments) {
    bar->SetNbElementsOn(2);
    bar->SetTransparent(true);
    Show();
    EXPECT_EQ(Segment(1), Lime);
    EXPECT_EQ(Segment(3), FormColour) << "no unlit segments";
    EXPECT_EQ(InBar(40, 23), FormColour) << "no background";
    bar->SetNbElementsOn(0);
    Show();
    // With no segment lit the form shows through at each of the bar's 97 by 24 pixels, the pen
    // lines between segments included.
    EXPECT_EQ(Count(bar->BoundsRect(), FormColour), 97 * 24) << "nothing at all";
}

TEST_F(GaugeControls, TheBarsTextIsCentredWhenItFits) {
    // An empty bar is black throughout, which leaves the text as the only light thing to count.
    bar->SetNbElementsOn(0);
    bar->SetTexte("42%");
    Show();
    EXPECT_GT(CountLight(bar->BoundsRect()), 20);
    // The start values lie outside the bar, so the first light column replaces both. If no column
    // were light they would sum to 96 and look centred, which is why the count above comes first.
    int left = 97, right = -1;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 97; ++x)
            if (CountLight(vcl::Rect(bar->Left() + x, bar->Top() + y, bar->Left() + x + 1, bar->Top() + y + 1))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Columns run from 0 to 96, so exact centring makes left + right equal 96. A difference of 4
    // in the sum lets the text sit 2 pixels off the middle.
    EXPECT_LE(std::abs(left + right - 96), 4) << "centred across: " << left << " to " << right;
    bar->SetTexte(std::string(40, 'W'));
    Show();
    EXPECT_EQ(CountLight(bar->BoundsRect()), 0) << "a text wider than the bar is left out";
    bar->SetTexte(std::string(300, 'x'));
    // The text is cut to 255 characters, not refused.
    EXPECT_EQ(bar->Texte().size(), 255u);
}

TEST_F(GaugeControls, TheGaugesDotsRunLimeYellowRed) {
    EXPECT_EQ(gauge->Width(), 64);
    EXPECT_EQ(gauge->Height(), 96);
    EXPECT_EQ(gauge->NbElements(), 16);
    EXPECT_EQ(gauge->NbElementsOn(), 8);
    EXPECT_EQ(gauge->ElementsWidth(), 0);
    EXPECT_EQ(gauge->ColorOn(), Black);
    EXPECT_EQ(gauge->Color(), White);
    EXPECT_EQ(InGauge(0, 0), Grey) << "the border";
    EXPECT_EQ(InGauge(30, 60), White) << "the background";
    gauge->SetNbElements(4);
    Show();
    // The centres of dots 0 to 3 on the quarter ellipse about (64, 96).
    EXPECT_EQ(InGauge(12, 94), Lime);
    EXPECT_EQ(InGauge(16, 62), Yellow);
    EXPECT_EQ(InGauge(27, 35), Yellow);
    EXPECT_EQ(InGauge(44, 16), Red);
}

TEST_F(GaugeControls, TheValueArcIsClippedToTheGauge) {
    gauge->SetNbElements(20);
    gauge->SetElementsWidth(2);
    // Navy occurs in neither the dots, the border nor the background, so counting it finds the arc
    // alone.
    gauge->SetColorOn(Navy);
    const vcl::TRect topRight = vcl::Rect(40, 0, 64, 20), left = vcl::Rect(0, 60, 20, 96);
    struct Case {
        int on;
        int stored;
        bool reachesTheTop;  // the arc runs up into the top-right corner
    };
    const Case cases[] = {{20, 20, true}, {10, 10, false}, {21, 10, false}, {0, 0, true}, {-2, -2, true}};
    // The gauge keeps its value between cases: 21 is above the 20 elements and refused, so the arc
    // stays that of 10 and again misses the top. The values 0 and -2 are stored and their arc
    // reaches the top corner, just as the full 20 does.
    for (const Case& c : cases) {
        gauge->SetNbElementsOn(c.on);
        Show();
        EXPECT_EQ(gauge->NbElementsOn(), c.stored) << "offered " << c.on;
        EXPECT_GT(CountInGauge(left, Navy), 10) << "offered " << c.on << ": the arc ends at the left";
        EXPECT_EQ(CountInGauge(topRight, Navy) > 0, c.reachesTheTop) << "offered " << c.on;
        // Beyond the gauge's right and bottom edges the arc would go on.
        EXPECT_EQ(Count(vcl::Rect(gauge->Left() + 64, gauge->Top(), gauge->Left() + 130, gauge->Top() + 96), Navy), 0);
        // This strip also crosses part of the bar graph, which paints no navy and so does not
        // disturb the count.
        EXPECT_EQ(Count(vcl::Rect(gauge->Left(), gauge->Top() + 96, gauge->Left() + 130, 200), Navy), 0);
    }
}

TEST_F(GaugeControls, TheGaugesWritersKeepTheirRanges) {
    gauge->SetNbElements(100);
    EXPECT_EQ(gauge->NbElements(), 16);
    gauge->SetNbElements(0);
    EXPECT_EQ(gauge->NbElements(), 16);
    // The limit is at the top: 9 is refused and 8 taken, while -1 is stored as it is.
    gauge->SetElementsWidth(9);
    EXPECT_EQ(gauge->ElementsWidth(), 0);
    gauge->SetElementsWidth(-1);
    EXPECT_EQ(gauge->ElementsWidth(), -1);
    gauge->SetElementsWidth(8);
    EXPECT_EQ(gauge->ElementsWidth(), 8);
    gauge->SetColorOn(0x123456);
    EXPECT_EQ(gauge->ColorOn(), 0x123456);
}

TEST_F(GaugeControls, TheGaugesTextStandsInTheCornerWhenItFits) {
    const vcl::TRect corner = vcl::Rect(30, 70, 60, 92);
    // Shows first that border, dots and arc put no black in this corner, so what is counted later
    // comes from the text.
    EXPECT_EQ(CountInGauge(corner, Black), 0);
    gauge->SetText("Length ");
    Show();
    EXPECT_GT(CountInGauge(corner, Black), 10);
    gauge->SetText("Congestion and more");
    Show();
    EXPECT_EQ(CountInGauge(corner, Black), 0) << "too wide for the gauge";
}

}  // namespace
