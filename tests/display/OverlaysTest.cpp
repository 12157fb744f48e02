// The overlays: highlights, rule-check markers and decoupling targets.
#include "DisplayFixture.h"

#include "addin/display/ComponentDrawing.h"
#include "addin/display/Overlays.h"

#include <functional>
#include <string>

using namespace display_test;

namespace {

// Gives the tests a small part of 30 x 20 pixels, a board picture to draw over and a pen in a
// wrong state. Marks in exclusive-or are tested by drawing them twice over that picture, and the
// other overlays by their exact pixels on a plain background.
class Overlays : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        part = Footprint("PART", {-1500, -1000, 1500, 1000}, {{{-1000, 0}, 300, 300}, {{1000, 0}, 300, 300}});
        part->Outline.Add(Shape(ShapeLine, OutlineLayer, {{-1500, 1000}, {1500, 1000}}));
    }
    // A board picture under the marks: grid lines and a few parts.
    void Board() {
        ShowGrid = 1;
        GridDots = 0;
        // The grid comes before the parts, so that marks drawn later cross grid lines, pads,
        // outlines and designators in many colours.
        DrawGrid(ViewRect, canvas());
        ShowDesignators = 1;
        for (const TCompRec* c : Items<TCompRec>(CompList)) {
            DrawComponent(canvas(), c, 1, DrawMode::Copy);
            DrawComponent(canvas(), c, BottomLayer, DrawMode::Copy);
        }
    }
    // A pen left by some other drawing.
    void StrayPen() {
        // Code that sets only some of the pen's properties would draw its mark 5 pixels wide, or
        // in copy mode, and give itself away.
        canvas().Pen().SetMode(vcl::pmCopy);
        canvas().Pen().SetWidth(5);
        canvas().Pen().SetColor(0x123456);
    }
    TFootprintRec* part = nullptr;
};

TEST_F(Overlays, EveryExclusiveOrMarkDrawnTwiceLeavesTheBitmapAsItWas) {
    TCompRec* a = Comp("U1", part, 3000, 7000);
    TCompRec* b = Comp("C1", part, 6000, 4000, 90);
    // The centre is at the pixel (95, 95) and the part is 30 x 20 pixels, so it reaches past the
    // right and the bottom edge of the view.
    TCompRec* edge = Comp("U3", part, 9500, 500, 0, true);
    auto* group = NewRecord<TCompClassRec>("Decoup_VCC", "");
    group->PowerNet = "VCC";
    DecouplingList->Add(group);
    b->DecouplingMember = 1;
    // With the member flag set, index 0 refers to the group whose power net is VCC. U1 and U3 are
    // on that net too and serve as its targets.
    b->ClassIndex = 0;
    b->Connections = 12;
    Net("VCC", {PinOf(a, 1), PinOf(b, 1), PinOf(edge, 2)});
    Net("N1", {PinOf(a, 2), PinOf(b, 2)});
    Board();
    // The crosshair is drawn only while this flag is set.
    LargeCrossCursor = 1;
    struct Mark {
        const char* what;
        std::function<void()> draw;
    };
    // The arrow with a pull of 4e9 is beyond what a 32-bit integer can hold, about 2.1e9, so its
    // length has to be limited before it becomes a coordinate. The other marks cover clipping at
    // the edge, several directions and both sides of the board.
    const Mark marks[] = {
        {"a highlight frame", [&] { XorHighlight(a); }},
        {"a highlight frame over the view's edge", [&] { XorHighlight(edge); }},
        {"the crosshair", [&] { DrawCrossHair(TIntPoint{37, 61}, canvas()); }},
        {"the force arrow to the right", [&] { DrawForceArrow(canvas(), b, 3000, 0); }},
        {"the force arrow up and left", [&] { DrawForceArrow(canvas(), b, -2000, 1500); }},
        {"the force arrow down", [&] { DrawForceArrow(canvas(), b, 0, -2500); }},
        {"the force arrow far beyond the window", [&] { DrawForceArrow(canvas(), b, 4e9, -3e9); }},
        {"the dragged decoupling capacitor", [&] { DrawDraggedComponent(canvas(), b, 1, DrawMode::Xor, 500); }},
        {"a dragged part on the bottom side", [&] { DrawDraggedComponent(canvas(), edge, BottomLayer, DrawMode::Xor, 0); }},
    };
    for (const Mark& m : marks) {
        // A new snapshot for each mark keeps a trace left by one from being counted against the
        // next.
        const auto before = Snapshot();
        m.draw();
        EXPECT_GT(Differences(before, Snapshot()), 10) << m.what << " shows";
        // The pen is changed between the two drawings. The second one must set up the same pen as
        // the first, or some pixels would not cancel out.
        StrayPen();
        m.draw();
        EXPECT_EQ(Differences(before, Snapshot()), 0) << m.what << " drawn again is gone";
    }
}

// A highlight is a list entry and a frame in exclusive-or, and the two have to change together.
// The test walks through toggling, adding twice, repainting and clearing, and compares with a
// picture without frames and with one that has only U1's frame.
TEST_F(Overlays, TogglingAHighlightTakesItsFrameAndEntryAwayAndBack) {
    TCompRec* a = Comp("U1", part, 3000, 7000);
    TCompRec* b = Comp("U2", part, 7000, 3000);
    const auto plain = Snapshot();
    AddHighlight(a);
    const auto withA = Snapshot();
    ToggleHighlight(b);
    // ASSERT stops the test here, because the checks below read the list by index.
    ASSERT_EQ(HighlightList->Count(), 2);
    ToggleHighlight(a);
    EXPECT_EQ(HighlightList->Count(), 1);
    // U1 was entry 0. After its removal U2 has moved down to that place and no empty slot is left.
    EXPECT_EQ(HighlightList->At<TCompRec>(0), b) << "the list is packed";
    ToggleHighlight(b);
    EXPECT_EQ(HighlightList->Count(), 0);
    EXPECT_EQ(Differences(plain, Snapshot()), 0);
    ToggleHighlight(a);
    EXPECT_EQ(Differences(withA, Snapshot()), 0) << "its frame is back";

    // Added again without a look: listed twice, its frame drawn away.
    AddHighlight(a);
    // AddHighlight does not look for an existing entry. The second frame cancels the first, so the
    // part is listed twice and shows no frame.
    EXPECT_EQ(HighlightList->Count(), 2);
    EXPECT_EQ(Differences(plain, Snapshot()), 0);

    // A repaint wipes the frames; RedrawHighlights puts them back, and
    // ClearHighlights takes them away and empties the list.
    HighlightList->Remove(a);
    Clear();
    // One of the two entries was removed before, so the redraw draws the frame once. With both
    // still listed it would draw it twice and show nothing.
    RedrawHighlights();
    EXPECT_EQ(Differences(withA, Snapshot()), 0);
    ClearHighlights();
    EXPECT_EQ(HighlightList->Count(), 0);
    EXPECT_EQ(Differences(plain, Snapshot()), 0);
    // A null component is accepted by both calls and adds no entry.
    XorHighlight(nullptr);
    ToggleHighlight(nullptr);
    EXPECT_EQ(HighlightList->Count(), 0);
}

TEST_F(Overlays, RuleCheckMarkersFollowTheFlagTheLayerAndTheKind) {
    auto error = [](int32_t kind, int32_t layer, TRectangle r) {
        auto* e = NewRecord<TDRCError>();
        e->Kind = kind;
        e->Layer = layer;
        e->Rect = r;
        DRCErrorList->Add(e);
        return e;
    };
    TDRCError* collision = error(ConflictOverlap, 1, {2000, 2000, 3000, 3000});
    TDRCError* clearance = error(ConflictClearance, BottomLayer, {5000, 5000, 6000, 6000});
    // This error has a visible layer and a rectangle in view, so its kind is the one reason for it
    // to have no marker.
    error(3, 1, {7000, 7000, 8000, 8000});
    StrayPen();
    canvas().Pen().SetMode(vcl::pmXor);
    DrawDrcMarkers(canvas());
    const vcl::TColor m = ColorDrcErrors;
    // Kind 4: one pixel outside its rectangle (pixels 20 to 30, rows 70 to 80).
    EXPECT_EQ(At(19, 69), m);
    EXPECT_EQ(At(31, 81), m);
    EXPECT_EQ(At(20, 70), ColorBackground);
    // Kind 5: on it.
    EXPECT_EQ(At(50, 50), m);
    EXPECT_EQ(At(60, 40), m);
    EXPECT_EQ(At(55, 40), m) << "a line one pixel wide, drawn with the copy pen";
    EXPECT_EQ(At(55, 39), ColorBackground);
    // The first rectangle is widened to columns 19 to 31, a frame of 13 x 13 pixels with 4 * 12 =
    // 48 on its border. The second stays 11 x 11 with 4 * 10 = 40. Any pixel more would come from
    // the third error or from a wide pen.
    EXPECT_EQ(CountColor(bitmap, m), 4 * 12 + 4 * 10) << "kind 3 has no marker";

    // Drawing a single marker over its own picture takes it away, and here that leaves the plain
    // background.
    DrawDrcMarker(clearance, canvas());
    DrawDrcMarker(collision, canvas());
    EXPECT_EQ(CountColor(bitmap, ColorBackground), Width * Height) << "each marker painted away";

    LayerTable[BottomLayer].Visible = 0;
    DrawDrcMarkers(canvas());
    // The 48 pixels are the marker on layer 1. The one on the bottom layer is passed over together
    // with its layer.
    EXPECT_EQ(CountColor(bitmap, m), 4 * 12) << "the bottom layer is hidden";
    Clear();
    ShowDrcErrors = 0;
    DrawDrcMarkers(canvas());
    EXPECT_EQ(CountColor(bitmap, m), 0);
}

// Targets are the pins of other parts on the group's power net. The first half goes through the
// ways in which a part has no group, and the second draws one real target.
TEST_F(Overlays, DecouplingTargetsNeedAMemberOfAGroupThatExists) {
    auto* group = NewRecord<TCompClassRec>("Decoup_VCC", "");
    group->PowerNet = "VCC";
    DecouplingList->Add(group);
    auto* cls = NewRecord<TCompClassRec>("MEM", "");
    CompClassList->Add(cls);
    TCompRec* cap = Comp("C1", part, 5000, 5000);
    TCompRec* chip = Comp("U1", part, 3000, 8000);
    // At x = 30000 the part is at column 300, outside the view, so its pin must add no mark.
    TCompRec* far = Comp("U2", part, 30000, 5000);
    Net("VCC", {PinOf(cap, 1), PinOf(chip, 1), PinOf(far, 1)});
    const vcl::TColor m = ColorDrcErrors;

    // Index 0 is valid in both lists, so the member flag alone decides that this part has no
    // targets.
    cap->ClassIndex = 0;  // a component class, not a group
    DrawDecapTargets(cap, canvas());
    EXPECT_EQ(CountColor(bitmap, m), 0) << "not a decoupling member";
    cap->DecouplingMember = 1;
    // The group list has one entry, so index 1 is just past its end. The -1 below tests the other
    // end.
    cap->ClassIndex = 1;
    DrawDecapTargets(cap, canvas());
    EXPECT_EQ(CountColor(bitmap, m), 0) << "no group at that index";
    cap->ClassIndex = -1;
    DrawDecapTargets(cap, canvas());
    EXPECT_EQ(CountColor(bitmap, m), 0);

    cap->ClassIndex = 0;
    DrawDecapTargets(cap, canvas());
    // U1's pin 1 at (2000, 8000): a circle of 3 pixels and a cross of 3.
    EXPECT_EQ(At(20, 20), m) << "the cross's middle";
    EXPECT_EQ(At(17, 20), m) << "the circle";
    EXPECT_EQ(At(16, 17), m) << "the cross's end";
    EXPECT_EQ(At(40, 50), ColorBackground) << "not on the capacitor's own pin";
    // The lower bound asks for a full circle and cross. The upper bound leaves no room for marks
    // on several pins.
    const int marked = CountColor(bitmap, m);
    EXPECT_GT(marked, 10);
    EXPECT_LT(marked, 60) << "one target in view";
    // The net is called VCC, so the lower-case name finds no net and nothing is marked.
    group->PowerNet = "vcc";
    Clear();
    DrawDecapTargets(cap, canvas());
    EXPECT_EQ(CountColor(bitmap, m), 0) << "the power net is found by its exact name";
}

// The arrow's length is the pull in board units, so 2000 units give 20 pixels. Rows count
// downwards while y counts upwards, so a pull of +2000 in y ends at row 50 - 20 = 30.
TEST_F(Overlays, TheForceArrowPointsAlongThePull) {
    TCompRec* c = Comp("U1", part, 5000, 5000);
    const auto before = Snapshot();
    // A pull of zero has no direction that an arrow could show.
    DrawForceArrow(canvas(), c, 0, 0);
    EXPECT_EQ(Differences(before, Snapshot()), 0) << "no pull, no arrow";
    struct Case {
        const char* what;
        double fx, fy;
        int tipX, tipY, backX, backY;
    };
    // 2000 units are 20 pixels from the centre (50, 50).
    const Case cases[] = {
        {"right", 2000, 0, 70, 50, 30, 50},
        {"left: 180 degrees", -2000, 0, 30, 50, 70, 50},
        {"up", 0, 2000, 50, 30, 50, 70},
        {"down", 0, -2000, 50, 70, 50, 30},
    };
    // The arrow is drawn in exclusive-or, so on a plain background its pixels have the background
    // colour combined with the pen's.
    const vcl::TColor arrow = ColorBackground ^ 0x00FF00;
    for (const Case& k : cases) {
        DrawForceArrow(canvas(), c, k.fx, k.fy);
        EXPECT_EQ(At(k.tipX, k.tipY), arrow) << k.what;
        // The pixel opposite the tip must stay empty, which catches an arrow drawn with the wrong
        // sign or to both sides.
        EXPECT_EQ(At(k.backX, k.backY), ColorBackground) << k.what;
        // The second drawing removes the arrow. Otherwise its tip at (70, 50) would still be there
        // when the next case expects that pixel to be background.
        DrawForceArrow(canvas(), c, k.fx, k.fy);
    }
}

// The point is given in pixels and the lines run through it across the whole bitmap, so the checks
// look at columns 0 and 99 in row 30 and at rows 0 and 99 in column 20.
TEST_F(Overlays, TheCrosshairIsDrawnOnlyForTheLargeCrossCursor) {
    DrawCrossHair(TIntPoint{20, 30}, canvas());
    EXPECT_EQ(CountColor(bitmap, ColorBackground), Width * Height);
    LargeCrossCursor = 1;
    DrawCrossHair(TIntPoint{20, 30}, canvas());
    const vcl::TColor cross = ColorBackground ^ 0x808080;
    EXPECT_EQ(At(0, 30), cross);
    EXPECT_EQ(At(99, 30), cross);
    EXPECT_EQ(At(20, 0), cross);
    EXPECT_EQ(At(20, 99), cross);
    // One pixel off both lines is still background, so the lines are thin.
    EXPECT_EQ(At(21, 31), ColorBackground);
}

}  // namespace
