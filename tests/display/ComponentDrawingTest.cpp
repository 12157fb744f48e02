// Component drawing: pads and outlines at every placement, erasing, exclusive-or.
#include "DisplayFixture.h"

#include "addin/display/ComponentDrawing.h"
#include "addin/engine/EngineHooks.h"

#include <string>

using namespace display_test;

namespace {

// A part 60 x 40 pixels at (50, 50) in the view: a 10 x 10 pad 20 pixels
// left of its origin, a 6 x 6 pad right and up of it, and one silkscreen
// line along its top edge, so that each quarter turn and each side puts them
// somewhere else.
class ComponentDrawing : public DisplayTest {
protected:
    // Each call makes a footprint of its own, so a test can use a surface-mount part and a
    // through-hole part side by side. A hole of 0 means none.
    TFootprintRec* Part(bool smd = true, int32_t hole = 0) {
        // Pads are given by half sizes: 500 units each way make 1000 units, which is 10 pixels at
        // 100 units a pixel, and 300 make 6.
        TFootprintRec* fp =
            Footprint("PART", {-3000, -2000, 3000, 2000}, {{{-2000, 0}, 500, 500}, {{2000, 1000}, 300, 300}}, smd, hole);
        // The line runs along y = 2000, the top of the frame. For a part at (5000, 5000) that is
        // row 100 - 70 = 30, from column 20 to column 80.
        fp->Outline.Add(Shape(ShapeLine, OutlineLayer, {{-3000, 2000}, {3000, 2000}}));
        return fp;
    }
    void DrawBothLayers(const TCompRec* c, DrawMode mode) {
        // One call draws what belongs to one layer, so a whole part takes a pass for layer 1 and
        // one for the bottom layer. The tests that draw a part this way need not know which pass
        // shows which piece.
        DrawComponent(canvas(), c, 1, mode);
        DrawComponent(canvas(), c, BottomLayer, mode);
    }
};

// The expected pixels follow from mirroring first and turning counter-clockwise second. Pad 1 of a
// bottom-side part at 90: (-2000, 0) is mirrored to (2000, 0) and turned to (0, 2000), which from
// (5000, 5000) is the board point (5000, 7000) and so the pixel (50, 30). Turning before mirroring
// would give (50, 70) instead.
TEST_F(ComponentDrawing, QuarterTurnsOnBothSidesPutPadsAndOutlineWhereThePlacementSays) {
    struct Case {
        bool bottom;
        int32_t rotation;
        int pad1x, pad1y, pad2x, pad2y, lineX, lineY;
    };
    // Pad 1 at (-2000, 0), pad 2 at (2000, 1000), the line's middle at
    // (0, 2000) in the footprint; a bottom-side part is mirrored in x first.
    const Case cases[] = {
        {false, 0, 30, 50, 70, 40, 50, 30},   {false, 90, 50, 70, 40, 30, 30, 50},
        {false, 180, 70, 50, 30, 60, 50, 70}, {false, 270, 50, 30, 60, 70, 70, 50},
        {true, 0, 70, 50, 30, 40, 50, 30},    {true, 90, 50, 30, 40, 70, 30, 50},
        {true, 180, 30, 50, 70, 60, 50, 70},  {true, 270, 50, 70, 60, 30, 70, 50},
    };
    TFootprintRec* fp = Part();
    for (const Case& k : cases) {
        const std::string what = std::string(k.bottom ? "bottom" : "top") + " at " + std::to_string(k.rotation);
        Clear();
        TCompRec* c = Comp("U1", fp, 5000, 5000, k.rotation, k.bottom);
        DrawBothLayers(c, DrawMode::Copy);
        // Surface-mount pads: a top-side part shows them on layer 1, a
        // bottom-side part on the bottom layer, each in that layer's colour.
        const vcl::TColor pad = k.bottom ? BottomColor : TopColor;
        const vcl::TColor silk = k.bottom ? ColorBottomOverlay : ColorTopOverlay;
        EXPECT_EQ(At(k.pad1x, k.pad1y), pad) << what << ": pad 1";
        EXPECT_EQ(At(k.pad2x, k.pad2y), pad) << what << ": pad 2";
        EXPECT_EQ(At(k.lineX, k.lineY), silk) << what << ": silkscreen";
        // The areas are exact, 10 x 10 and 6 x 6 pixels, so a pad grown by one row or shifted onto
        // the silkscreen changes the sum even where its centre still has the right colour.
        EXPECT_EQ(CountColor(bitmap, pad), 100 + 36) << what << ": the two pads, each once";
        // From column 20 to column 80 inclusive is 61 pixels. A line that stops short of its last
        // point would give 60.
        EXPECT_EQ(CountColor(bitmap, silk), 61) << what << ": the line with both its end pixels";
        // The pass for the other side's layer must add no pad of its own.
        EXPECT_EQ(CountColor(bitmap, k.bottom ? TopColor : BottomColor), 0) << what;
        // The model lives as long as the test, so the part leaves the list before the next case
        // places its own.
        CompList->Remove(c);
    }
}

// Each case draws a part with another mix of fill, designator, holes and grid, then erases it and
// compares every pixel with the picture taken before the part was there. A piece that the drawing
// adds and the erasing forgets shows up as a difference.
TEST_F(ComponentDrawing, DrawnThenErasedLeavesTheBitmapAsItWas) {
    auto* cls = NewRecord<TCompClassRec>("MEM", "");
    cls->Color = 0x7FFF7F;
    CompClassList->Add(cls);
    auto* group = NewRecord<TCompClassRec>("Decoup_VCC", "");
    group->Color = 0xFFFF7F;
    // Both lists now hold one record at index 0. The same ClassIndex therefore means MEM for an
    // ordinary part and the group for a decoupling member.
    DecouplingList->Add(group);
    struct Case {
        const char* what;
        bool bottom;
        int32_t rotation;
        bool throughHole, fixed, designators, classes, silk, member, grid;
    };
    const Case cases[] = {
        {"a plain top-side part", false, 0, false, false, false, false, true, false, false},
        {"a fixed part with its class fill and designator", false, 90, false, true, true, true, true, false, false},
        {"a through-hole part with holes, on the bottom", true, 180, true, false, true, false, true, false, false},
        {"a decoupling capacitor with its group's fill", true, 270, false, false, true, true, true, true, false},
        {"silkscreen hidden, designator shown", false, 0, false, true, true, false, false, false, false},
        {"turned by 45 degrees over the grid", false, 45, true, false, true, true, true, false, true},
    };
    for (const Case& k : cases) {
        Clear();
        ShowDesignators = k.designators;
        ShowClasses = k.classes;
        ShowTopSilk = ShowBottomSilk = k.silk;
        ShowGrid = k.grid;
        GridDots = 1;
        // The grid goes down before the snapshot, so erasing has to bring back the dots under the
        // part as well as the plain background.
        if (k.grid) DrawGrid(ViewRect, canvas());
        const auto before = Snapshot();
        TCompRec* c = Comp("U12", Part(!k.throughHole, k.throughHole ? 400 : 0), 5000, 5000, k.rotation, k.bottom);
        c->Fixed = k.fixed;
        // An index of -1 stands for no class, so the cases without classes have no fill to erase.
        c->ClassIndex = k.classes ? 0 : -1;
        c->DecouplingMember = k.member;
        DrawBothLayers(c, DrawMode::Copy);
        // Without this check the test would also pass if nothing were drawn at all. The two pads
        // alone cover 136 pixels.
        EXPECT_GT(Differences(before, Snapshot()), 100) << k.what << ": something was drawn";
        // What the last drawing left on the canvas must not matter.
        canvas().Pen().SetMode(vcl::pmXor);
        canvas().Pen().SetWidth(6);
        canvas().Pen().SetColor(0x123456);
        // One call takes away what both layer passes drew. It has to set the pen's mode, width and
        // colour itself, since a wide exclusive-or pen would leave traces.
        EraseComponent(c, canvas());
        EXPECT_EQ(Differences(before, Snapshot()), 0) << k.what;
        CompList->Remove(c);
    }
}

TEST_F(ComponentDrawing, ExclusiveOrDrawsNoFillDesignatorOrHoleAndTwiceRestores) {
    auto* cls = NewRecord<TCompClassRec>("MEM", "");
    cls->Color = 0x7FFF7F;
    CompClassList->Add(cls);
    // Class fills and designators are switched on here, so that their absence below comes from the
    // drawing mode and not from the flags.
    ShowClasses = ShowDesignators = 1;
    ShowGrid = 1;
    GridDots = 0;
    DrawGrid(ViewRect, canvas());
    // This part covers columns 40 to 80 and rows 15 to 75, so the part drawn in exclusive-or
    // crosses pads and lines as well as the grid.
    TCompRec* other = Comp("U2", Part(), 6000, 5500, 90);
    DrawBothLayers(other, DrawMode::Copy);
    const auto before = Snapshot();
    TCompRec* c = Comp("U1", Part(false, 400), 5000, 5000);
    c->ClassIndex = 0;
    c->Fixed = 1;
    DrawBothLayers(c, DrawMode::Xor);
    // The snapshot is stored row by row, so the pixel (50, 30) is at index 30 * 100 + 50 = 3050.
    // The test compares with the old pixel because the colour that exclusive-or gives depends on
    // what was below.
    EXPECT_NE(At(50, 30), before[30 * Width + 50]) << "the silkscreen line stays drawn";
    // The pixel (50, 45) lies inside the frame but on neither pad nor on the outline, so a class
    // fill would show there.
    EXPECT_EQ(At(50, 45), before[45 * Width + 50]) << "no class fill";
    EXPECT_EQ(CountColor(bitmap, ColorMultiLayer), 0) << "no holes";
    // Applying the same exclusive-or twice gives back the old value, whatever it was. This holds
    // only if both rounds draw exactly the same pixels.
    DrawBothLayers(c, DrawMode::Xor);
    EXPECT_EQ(Differences(before, Snapshot()), 0);
}

// At x = -50000 the part's centre is at column -500 and its right edge at column -470, well
// outside the bitmap.
TEST_F(ComponentDrawing, APartOutsideTheViewDrawsNothingInAnyMode) {
    TCompRec* c = Comp("U1", Part(), -50000, 5000);
    ShowDesignators = 1;
    const auto before = Snapshot();
    for (DrawMode mode : {DrawMode::Copy, DrawMode::Xor, DrawMode::Erase}) {
        // The odd colour works as a marker: if it is still there afterwards, the call gave up
        // before it set up a pen.
        canvas().Pen().SetColor(0x123456);
        DrawBothLayers(c, mode);
        EXPECT_EQ(Differences(before, Snapshot()), 0) << int(mode);
        EXPECT_EQ(canvas().Pen().Color(), 0x123456) << "no pen touched";
    }
}

// 180 + 270 = 450, and less one full turn that is 90. The bar then covers columns 48 to 52 and
// rows 42 to 58, so the pixels 6 above and below the centre are pad and those 6 to the left and
// right are not.
TEST_F(ComponentDrawing, PadAnglesAddTheComponentsTurnLessFullTurns) {
    // A pad 16 x 4 pixels turned by 270 on a part at 180: drawn at 90, upright.
    TFootprintRec* fp = Footprint("BAR", {-1000, -1000, 1000, 1000}, {{{0, 0}, 800, 200, 270}});
    TCompRec* c = Comp("R1", fp, 5000, 5000, 180);
    DrawComponent(canvas(), c, 1, DrawMode::Copy);
    EXPECT_EQ(At(50, 44), TopColor);
    EXPECT_EQ(At(50, 56), TopColor);
    EXPECT_EQ(At(44, 50), ColorBackground);
    EXPECT_EQ(At(56, 50), ColorBackground);
}

TEST_F(ComponentDrawing, FixedPartsHaveAThreePixelOutlineAndPinlessPartsNone) {
    TCompRec* fixed = Comp("U1", Part(), 5000, 5000);
    fixed->Fixed = 1;
    DrawComponent(canvas(), fixed, 1, DrawMode::Copy);
    // The wide pen is centred on the line, so row 30 gains one row on each side and row 32 stays
    // free.
    for (int y : {29, 30, 31}) EXPECT_EQ(At(50, y), ColorTopOverlay) << y;
    EXPECT_EQ(At(50, 32), ColorBackground);

    Clear();
    TFootprintRec* bare = NewFootprint("BARE");
    // The pinless footprint still has a proper rectangle, so the blank bitmap is due to the lack
    // of pins and not to an empty frame.
    bare->Frame = bare->OutlineRect = TRectangle{-1000, -1000, 1000, 1000};
    TCompRec* pinless = Comp("X1", bare, 5000, 5000);
    DrawComponent(canvas(), pinless, 1, DrawMode::Copy);
    EXPECT_EQ(CountColor(bitmap, ColorBackground), Width * Height) << "no outline without pins";

    // A footprint without outline shapes gets the component's rectangle.
    TFootprintRec* plain = Footprint("PLAIN", {-1000, -1000, 1000, 1000}, {{{0, 0}, 200, 200}});
    // The bitmap is still blank after the pinless part, so the rectangle found here belongs to
    // this part: 1000 units around (50, 50) give columns and rows 40 to 60.
    TCompRec* c = Comp("C1", plain, 5000, 5000);
    DrawComponent(canvas(), c, 1, DrawMode::Copy);
    for (TIntPoint p : {TIntPoint{40, 40}, TIntPoint{60, 40}, TIntPoint{60, 60}, TIntPoint{40, 60}, TIntPoint{50, 40}})
        EXPECT_EQ(At(p.x, p.y), ColorTopOverlay) << p.x << ", " << p.y;
}

TEST_F(ComponentDrawing, AClassIndexBeyondItsListIsNoClass) {
    ShowClasses = 1;
    TCompRec* c = Comp("U1", Part(), 5000, 5000);
    c->ClassIndex = 3;  // no component class at all
    DrawComponent(canvas(), c, 1, DrawMode::Copy);
    EXPECT_EQ(At(50, 45), ColorBackground) << "no fill";
    // The flag moves the lookup from the class list to the group list. Both are empty here, so
    // index 3 must be refused in each.
    c->DecouplingMember = 1;  // nor a decoupling group
    DrawComponent(canvas(), c, 1, DrawMode::Copy);
    EXPECT_EQ(At(50, 45), ColorBackground);
}

// U1 covers columns 10 to 70 and U2 columns 30 to 90. Clearing U1's area therefore wipes U2's pad
// 1 at column 40, which has to be drawn again. U1 is still in the component list at that moment,
// so the redrawing must pass over it.
TEST_F(ComponentDrawing, EraseComponentAreaDrawsTheOverlappingPartsAgain) {
    TCompRec* a = Comp("U1", Part(), 4000, 5000);
    TCompRec* b = Comp("U2", Part(), 6000, 5000);
    DrawBothLayers(a, DrawMode::Copy);
    DrawBothLayers(b, DrawMode::Copy);
    EraseComponentArea(a, canvas());
    EXPECT_EQ(At(20, 50), ColorBackground) << "the erased part's pad 1";
    EXPECT_EQ(At(40, 50), TopColor) << "the other part's pad 1 is drawn again";
    EXPECT_EQ(At(80, 40), TopColor) << "and its pad 2, outside the area, is untouched";
}

// The animation moves the real component record along the way, so the test checks both the picture
// and the record. The third case is a move of 50 units, half a pixel, where no full step fits.
TEST_F(ComponentDrawing, TheAnimatedMoveLeavesNothingDrawnAndThePartWhereItWas) {
    struct Case {
        const char* what;
        TIntPoint to;
        int32_t step;
    };
    const Case cases[] = {
        {"across the board", {7000, 6000}, 1},
        {"at speed 4", {7000, 6000}, 4},
        {"shorter than one step", {5050, 5000}, 2},
    };
    for (const Case& k : cases) {
        Clear();
        TCompRec* c = Comp("U1", Part(), 5000, 5000);
        DrawBothLayers(c, DrawMode::Copy);
        const TRectangle rect = c->Rect;
        AnimateComponentMove(c, TIntPoint{5000, 5000}, k.to, k.step, canvas());
        // The blank bitmap shows that the part's first picture and every step's picture are gone.
        // Drawing the part at its target is left to the caller.
        EXPECT_EQ(CountColor(bitmap, ColorBackground), Width * Height) << k.what;
        EXPECT_EQ(c->X, 5000) << k.what;
        EXPECT_EQ(c->Y, 5000) << k.what;
        EXPECT_EQ(c->Rect, rect) << k.what;
        // Pad 1 lies 2000 left of the origin, so its pin is back at 5000 - 2000 = 3000.
        EXPECT_EQ(PinOf(c, 1)->X, 3000) << k.what << ": the pins follow the placement back";
        CompList->Remove(c);
    }
}

TEST_F(ComponentDrawing, TheEnginesAnimationIsTheDisplays) {
    TCompRec* c = Comp("U1", Part(), 5000, 5000);
    DrawBothLayers(c, DrawMode::Copy);
    const auto drawn = Snapshot();
    // Without a canvas the call must return and leave the part's picture alone.
    ViewAnimateMove(c, TIntPoint{5000, 5000}, TIntPoint{7000, 6000}, 1, nullptr);
    EXPECT_EQ(Differences(drawn, Snapshot()), 0) << "no canvas, no animation";
    ViewAnimateMove(c, TIntPoint{5000, 5000}, TIntPoint{7000, 6000}, 1, &canvas());
    EXPECT_EQ(CountColor(bitmap, ColorBackground), Width * Height) << "the part's area cleared, no step left";
    EXPECT_EQ(c->X, 5000);
}

TEST_F(ComponentDrawing, TheDraggedPartErasedDrawsOnlyTheBackground) {
    TCompRec* c = Comp("C1", Part(), 5000, 5000);
    TCompRec* other = Comp("U2", Part(), 8000, 2000);
    // The net gives the dragged part a connection to U2, so there is a line that a wrong pen could
    // leave on the blank bitmap.
    Net("N1", {PinOf(c, 1), PinOf(other, 1)});
    DrawDraggedComponent(canvas(), c, 1, DrawMode::Erase, 500);
    EXPECT_EQ(CountColor(bitmap, ColorBackground), Width * Height) << "no white pen";
}

}  // namespace
