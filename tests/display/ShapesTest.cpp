// The shapes of pads, tracks and arcs on both sides of the board.
#include "DisplayFixture.h"

#include "addin/display/Shapes.h"

using namespace display_test;

namespace {

// Draws shapes in a known colour and checks single pixels or counts them in a region. DrawShape is
// given one shape with a side, an angle and an origin and uses the colours set by Pen, while
// DrawFreePrimitives picks shapes from a list by layer and takes its colours from LayerTable. A
// pixel is 100 board units, and rows grow downwards while board y grows upwards.
class Shapes : public DisplayTest {
protected:
    // Pixels of the colour in the rectangle [x1, x2] x [y1, y2].
    int CountIn(vcl::TColor c, int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += At(x, y) == c;
        return n;
    }
    void Pen(vcl::TColor c) {
        canvas().Pen().SetColor(c);
        canvas().Pen().SetWidth(0);
        canvas().Pen().SetMode(vcl::pmCopy);
        // The brush gets the same colour, so filled areas are counted together with outlines.
        canvas().Brush().SetColor(c);
    }
};

TEST_F(Shapes, AnArcAcrossTheViewsEdgeIsLeftOutWhereARoundIsDrawn) {
    Pen(TopColor);
    // Both about (500, 5000) with radius 1000: their square crosses x = 0.
    TShapeRec* round = Shape(ShapeRound, 1, {{500, 5000}}, 1000);
    TShapeRec* arc = Shape(ShapeArc, 1, {{500, 5000}, {0, 180}}, 1000);
    // The arc comes first because it must leave the bitmap empty; the round is then drawn on the
    // same bitmap. Both reach from x = -500 to 1500, so part of the arc would be visible if it
    // were merely clipped.
    DrawShape(arc, canvas(), false, 0, false, false, 0, 0, true);
    EXPECT_EQ(CountColor(bitmap, TopColor), 0);
    DrawShape(round, canvas(), false, 0, false, false, 0, 0, true);
    EXPECT_GT(CountColor(bitmap, TopColor), 50);
}

TEST_F(Shapes, ABottomSideArcRunsFromItsEndToItsStart) {
    // A quarter from 0 to 90 degrees about the part's origin: on the top
    // side it is the upper right quarter; mirrored for the bottom side, the
    // upper left.
    TShapeRec* arc = Shape(ShapeArc, 1, {{0, 0}, {0, 90}}, 2000);
    Pen(TopColor);
    DrawShape(arc, canvas(), false, 0, false, false, 5000, 5000, true);
    // The centre is pixel (50, 50) and the radius 20 pixels, so the arc joins (70, 50) and (50,
    // 30). Row and column 50 are kept out of the regions because the ends lie on them.
    EXPECT_GT(CountIn(TopColor, 51, 29, 71, 49), 20);
    EXPECT_EQ(CountIn(TopColor, 29, 29, 49, 71) + CountIn(TopColor, 51, 51, 71, 71), 0);
    Clear();
    Pen(TopColor);
    DrawShape(arc, canvas(), true, 0, false, false, 5000, 5000, true);
    EXPECT_GT(CountIn(TopColor, 29, 29, 49, 49), 20);
    // Mirroring reverses the sense of the arc. If its ends were not swapped, the other three
    // quarters would be drawn, and this count would not be 0.
    EXPECT_EQ(CountIn(TopColor, 51, 29, 71, 71) + CountIn(TopColor, 29, 51, 49, 71), 0);
}

TEST_F(Shapes, ThickSegmentsAreRectanglesGrownByHalfTheirSize) {
    Pen(TopColor);
    // From (2000, 5000) to (8000, 5000), 1000 thick: 70 x 10 pixels.
    TShapeRec* line = Shape(ShapeLine, 1, {{2000, 5000}, {8000, 5000}}, 1000);
    DrawShape(line, canvas(), false, 0, false, false, 0, 0, true);
    // Half the size, 500, is added on every side: x 1500 to 8500 gives 70 columns and y 4500 to
    // 5500 gives 10 rows.
    EXPECT_EQ(CountColor(bitmap, TopColor), 70 * 10);
    EXPECT_EQ(At(14, 50), ColorBackground);
    // The corner pixel is filled, so the ends are square and not rounded.
    EXPECT_EQ(At(15, 45), TopColor);
    EXPECT_EQ(canvas().PenPos().x, 20) << "the pen stays at the first vertex";
}

TEST_F(Shapes, ARectangleTurnedOffTheQuarterIsAnOutlineEvenWithAFill) {
    Pen(TopColor);
    TShapeRec* rect = Shape(ShapeRectangle, 1, {{-1000, -1000}, {1000, 1000}});
    DrawShape(rect, canvas(), false, 45, false, false, 5000, 5000, true);
    EXPECT_EQ(At(50, 50), ColorBackground) << "not filled";
    // Half the diagonal of the 2000-unit square is about 1414 units, or 14 pixels, which puts the
    // top corner at row 50 - 14 = 36.
    EXPECT_EQ(At(50, 36), TopColor) << "a corner turned upwards";
    Clear();
    Pen(TopColor);
    DrawShape(rect, canvas(), false, 90, false, false, 5000, 5000, true);
    EXPECT_EQ(At(50, 50), TopColor) << "filled at a quarter turn";
    Clear();
    Pen(TopColor);
    canvas().Brush().SetStyle(vcl::bsClear);
    DrawShape(rect, canvas(), false, 0, false, false, 5000, 5000, true);
    EXPECT_EQ(At(50, 50), ColorBackground) << "an outline with a clear brush";
    // The sides run from pixel 40 to 60. Four sides of 21 pixels share four corners, which leaves
    // 80.
    EXPECT_EQ(CountColor(bitmap, TopColor), 4 * 20);
}

TEST_F(Shapes, FreePrimitivesTakeTheirLayerAndTheirWidth) {
    // Gives inner layer 3 a colour of its own, so that the second drawing can be told from the
    // background.
    LayerTable[3].Color = 0x00FFFF;
    vcl::TList shapes;
    shapes.Add(Shape(ShapeLine, KeepOutLayer, {{1000, 1000}, {9000, 1000}}));
    shapes.Add(Shape(ShapeLine, AllInnerLayers, {{1000, 5000}, {9000, 5000}}));
    TShapeRec* wide = Shape(ShapeLine, AllLayers, {{1000, 9000}, {9000, 9000}});
    wide->Width = 500;  // 5 pixels
    shapes.Add(wide);
    canvas().Brush().SetStyle(vcl::bsClear);
    // The three lines lie on rows 90, 50 and 10. This call must draw the first and the last: the
    // keep-out layer's own shape and the one for all layers.
    DrawFreePrimitives(shapes, KeepOutLayer, canvas(), false);
    const vcl::TColor keepOut = LayerTable[KeepOutLayer].Color;
    EXPECT_EQ(At(50, 90), keepOut) << "its own layer";
    EXPECT_EQ(At(50, 50), ColorBackground) << "every inner layer is not the keep-out layer";
    // The line is centred on row 10, so a width of 500 units covers two rows on either side, 8 to
    // 12.
    for (int y = 8; y <= 12; ++y) EXPECT_EQ(At(50, y), keepOut) << "a 5-pixel pen, row " << y;
    EXPECT_EQ(At(50, 13), ColorBackground);
    Clear();
    DrawFreePrimitives(shapes, 3, canvas(), false);
    EXPECT_EQ(At(50, 50), 0x00FFFF) << "an inner layer draws the shapes of every inner layer";
    EXPECT_EQ(At(50, 90), ColorBackground);
}

TEST_F(Shapes, AFreeRectangleTurnedOffTheQuarterJoinsItsFourCornersBySixLines) {
    vcl::TList shapes;
    TShapeRec* rect = Shape(ShapeRectangle, KeepOutLayer, {{2000, 2000}, {8000, 2000}, {8000, 8000}, {2000, 8000}});
    // For this rectangle Size serves as the angle. It selects the six-line form but does not move
    // the corners, which are expected at the vertices as given.
    rect->Size = 30;
    shapes.Add(rect);
    // With a filling brush the middle could be coloured without any diagonal, and the checks
    // inside the rectangle would prove nothing.
    canvas().Brush().SetStyle(vcl::bsClear);
    DrawFreePrimitives(shapes, KeepOutLayer, canvas(), true);
    const vcl::TColor c = LayerTable[KeepOutLayer].Color;
    EXPECT_EQ(At(50, 50), c) << "the diagonals cross in the middle";
    EXPECT_EQ(At(35, 35), c) << "a -> c";
    EXPECT_EQ(At(35, 65), c) << "b -> d";
    EXPECT_EQ(At(50, 80), c) << "a -> b";
    EXPECT_EQ(At(50, 20), c) << "c -> d";
    EXPECT_EQ(At(20, 50), c) << "d -> a";
    EXPECT_EQ(At(80, 50), c) << "c -> b";
}

}  // namespace
