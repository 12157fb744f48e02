// Components: their fields, where their primitives lie for each side and
// rotation, and the write that moves, locks and flips them.
#include "EditorHarness.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A footprint wider on the right (x from -20000 to 30000), so a flip moves
// the reference point.
const char* const Board =
    "board\n"
    "net A\n"
    "net B\n"
    "footprint F pattern \"PAT F\"\n"
    "  pad 1 -10000 0 top rect 4000 2000 bottom round 6000 6000\n"
    "  pad 2 10000 5000 rot 90 hole 3000 top rect 4000 2000 inner round 3000 3000 bottom rect 8000 2000\n"
    "  track -20000 -10000 30000 -10000 width 100\n"
    "  arc 0 0 5000 0 90\n"
    "end\n"
    "comp U1 F at 100000 200000 rot 90 comment C1\n"
    "  net 1 A\n"
    "  net 2 B\n"
    "end\n"
    "comp U2 F at 100000 200000 rot 90 side bottom fixed\n"
    "end\n"
    "comp U3 F at 0 0 rot 30\n"
    "end\n";

// Loads the board text above afresh for each test, so moves and flips do not carry over. comps
// follows the order of the text: U1 on top, U2 on the bottom and fixed, U3 turned by 30 degrees.
class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        board = LoadBoard(t.Write("c.board", Board));
        ASSERT_NE(board, 0u);
        comps = Iterate(board, sdk::PcbKind_Component, 0, 0);
        ASSERT_EQ(comps.size(), 3u);
        TrvStub_ClearLog();
    }
    void TearDown() override { TrvStub_CloseBoard(board); }

    // The index follows the pad order of the footprint, and at() throws if there are fewer pads.
    // Each call creates an iterator and so adds to the editor log; check the log before calling
    // this.
    PadFields Pad(uint32_t comp, size_t i) {
        PadFields p;
        EXPECT_EQ(p.Query(Iterate(comp, sdk::PcbKind_Pad, 2, 0).at(i)), 1);
        return p;
    }

    TempFolder t;
    uint32_t board = 0;
    std::vector<uint32_t> comps;
};

struct Track {
    uint8_t layer = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0;
};

// Reads the first track of the component. The call fills every output, so the locals that are not
// returned just give it somewhere to write.
Track TrackOf(uint32_t comp) {
    uint16_t f, v;
    uint8_t fb;
    uint32_t net, c;
    int32_t a, b, d;
    Track t;
    PcbApi_QueryTrack(1, Iterate(comp, sdk::PcbKind_Track, 2, 0).at(0), &f, &v, &t.layer, &net, &fb, &c, &t.x1, &t.y1,
                      &t.x2, &t.y2, &t.width, &a, &b, &d);
    return t;
}

struct Arc {
    uint8_t layer = 0;
    int32_t cx = 0, cy = 0, r = 0;
    double start = 0, end = 0;
};

Arc ArcOf(uint32_t comp) {
    uint16_t f, v;
    uint8_t fb;
    uint32_t net, c;
    int32_t w, x;
    Arc a;
    PcbApi_QueryArc(1, Iterate(comp, sdk::PcbKind_Arc, 2, 0).at(0), &f, &v, &a.layer, &net, &fb, &c, &a.cx, &a.cy,
                    &a.r, &a.start, &a.end, &w, &x);
    return a;
}

// The defaulted comparison lets one EXPECT_EQ check all four edges.
struct Box {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const Box&) const = default;
};

Box BoundsOf(uint32_t object) {
    Box b;
    EXPECT_EQ(PcbApi_QueryObjectBoundingRectangle(object, &b.x1, &b.y1, &b.x2, &b.y2), 1);
    return b;
}

}  // namespace

TEST_F(ComponentTest, AComponentReportsItsFieldsAndTexts) {
    ComponentFields c;
    ASSERT_EQ(c.Query(1, comps[0]), 1);
    EXPECT_EQ(c.layer, 1);
    // The flag is the reverse of the word "fixed" in the board text: U1 lacks it and reports 1, U2
    // has it and reports 0.
    EXPECT_EQ(c.movable, 1);
    EXPECT_EQ(Text(c.pattern), "PAT F");
    EXPECT_EQ(c.x, 100000);
    EXPECT_EQ(c.y, 200000);
    EXPECT_EQ(c.rotation, 90.0);
    EXPECT_EQ(PcbApi_GetObjectIdFromObjectHandle(c.designatorText), sdk::PcbKind_Text);
    EXPECT_EQ(DesignatorOf(comps[0]), "U1");

    uint16_t f, v;
    uint8_t layer, fb, mirrored;
    uint32_t net, comp;
    int32_t x, y, h, v1, w, v2, v3;
    double rot;
    sdk::TPcbString254 text;
    ASSERT_EQ(PcbApi_QueryText(1, c.commentText, &f, &v, &layer, &net, &fb, &comp, &x, &y, &h, &v1, &rot, &mirrored,
                               &text, &w, &v2, &v3),
              1);
    EXPECT_EQ(Text(text), "C1");
    // The text refers back to the component that owns it, so the link can be followed both ways.
    EXPECT_EQ(comp, comps[0]);
    EXPECT_EQ(layer, sdk::PcbLayer_TopOverlay);
    EXPECT_EQ(mirrored, 0);
    EXPECT_GT(w, 0);

    ComponentFields b;
    ASSERT_EQ(b.Query(1, comps[1]), 1);
    EXPECT_EQ(b.layer, 16);
    EXPECT_EQ(b.movable, 0);
    PcbApi_QueryText(1, b.designatorText, &f, &v, &layer, &net, &fb, &comp, &x, &y, &h, &v1, &rot, &mirrored, &text,
                     &w, &v2, &v3);
    // The texts follow the component's side: on the bottom they move to the other overlay and are
    // mirrored.
    EXPECT_EQ(layer, sdk::PcbLayer_BottomOverlay);
    EXPECT_EQ(mirrored, 1);
}

TEST_F(ComponentTest, PadsLieWhereTheComponentPutsThem) {
    // Top, turned by 90: local (x, y) lies at C + (-y, x).
    PadFields p = Pad(comps[0], 0);
    // Pad 1 is at local (-10000, 0), so the offset is (0, -10000) from (100000, 200000).
    EXPECT_EQ(p.x, 100000);
    EXPECT_EQ(p.y, 190000);
    EXPECT_EQ(p.layer, 1);
    EXPECT_EQ(p.rotation, 90.0);
    EXPECT_EQ(Text(p.name), "1");
    EXPECT_EQ(p.shapes[0], sdk::PcbShape_Rectangle);
    EXPECT_EQ(p.sizes[0], 4000);
    // The sizes come in pairs for top, inner and bottom, so index 4 is the first bottom size;
    // shapes has one entry for each of the three.
    EXPECT_EQ(p.sizes[4], 6000);
    EXPECT_NE(p.net, 0u);
    p = Pad(comps[0], 1);
    // Pad 2 at local (10000, 5000) gets the offset (-5000, 10000). Its own 90 degrees add to the
    // component's 90, giving 180 below.
    EXPECT_EQ(p.x, 95000);
    EXPECT_EQ(p.y, 210000);
    EXPECT_EQ(p.layer, sdk::PcbLayer_MultiLayer);
    EXPECT_EQ(p.rotation, 180.0);
    EXPECT_EQ(p.hole, 3000);

    // Bottom, turned by 90: mirrored in y first, the top and bottom layers
    // change places and the pad turns the other way.
    p = Pad(comps[1], 0);
    EXPECT_EQ(p.x, 100000);
    EXPECT_EQ(p.y, 190000);
    EXPECT_EQ(p.layer, 16);
    EXPECT_EQ(p.rotation, 90.0);
    // Now on the bottom, the pad shows the footprint's bottom shape, round 6000, in the top entry,
    // and the rectangle in the last one.
    EXPECT_EQ(p.shapes[0], sdk::PcbShape_Round);
    EXPECT_EQ(p.sizes[0], 6000);
    EXPECT_EQ(p.shapes[2], sdk::PcbShape_Rectangle);
    EXPECT_EQ(p.sizes[4], 4000);
    // The board text gives U2 no net lines, so its pads have net 0.
    EXPECT_EQ(p.net, 0u);
    p = Pad(comps[1], 1);
    // Local (10000, 5000) is mirrored to (10000, -5000) and then turned to the offset (5000,
    // 10000). The pad angle is subtracted this time: 90 - 90 = 0.
    EXPECT_EQ(p.x, 105000);
    EXPECT_EQ(p.y, 210000);
    EXPECT_EQ(p.rotation, 0.0);
    EXPECT_EQ(p.sizes[0], 8000);
    EXPECT_EQ(p.sizes[2], 3000);  // inner stays
    EXPECT_EQ(p.sizes[4], 4000);

    // Other angles round to the nearest unit: (-10000, 0) by 30 degrees.
    p = Pad(comps[2], 0);
    // 10000 * cos 30 is 8660.25 and 10000 * sin 30 is 5000.
    EXPECT_EQ(p.x, -8660);
    EXPECT_EQ(p.y, -5000);
    EXPECT_EQ(p.rotation, 30.0);
}

TEST_F(ComponentTest, OutlineTracksAndArcsFollowTheSide) {
    Track top = TrackOf(comps[0]);
    EXPECT_EQ(top.layer, sdk::PcbLayer_TopOverlay);
    // The local ends (-20000, -10000) and (30000, -10000) get the offsets (10000, -20000) and
    // (10000, 30000). On the bottom the mirrored y turns the x offset into -10000, so that track
    // lies at x 90000.
    EXPECT_EQ(top.x1, 110000);
    EXPECT_EQ(top.y1, 180000);
    EXPECT_EQ(top.x2, 110000);
    EXPECT_EQ(top.y2, 230000);
    EXPECT_EQ(top.width, 100);
    Track bottom = TrackOf(comps[1]);
    EXPECT_EQ(bottom.layer, sdk::PcbLayer_BottomOverlay);
    EXPECT_EQ(bottom.x1, 90000);
    EXPECT_EQ(bottom.y1, 180000);
    EXPECT_EQ(bottom.x2, 90000);
    EXPECT_EQ(bottom.y2, 230000);

    Arc a = ArcOf(comps[0]);
    EXPECT_EQ(a.cx, 100000);
    EXPECT_EQ(a.cy, 200000);
    EXPECT_EQ(a.r, 5000);
    EXPECT_EQ(a.start, 90.0);
    EXPECT_EQ(a.end, 180.0);
    a = ArcOf(comps[1]);
    EXPECT_EQ(a.layer, sdk::PcbLayer_BottomOverlay);
    // Mirroring reverses the sense of the angles, so start and end swap roles: with R = 90, the
    // arc from 0 to 90 runs from 90 - 90 to 90 - 0.
    EXPECT_EQ(a.start, 0.0);  // R - end
    EXPECT_EQ(a.end, 90.0);   // R - start
}

TEST_F(ComponentTest, AWriteMovesTurnsAndLocksWithoutFlipping) {
    ComponentFields c;
    c.Query(1, comps[0]);
    c.x = 5000;
    c.y = -7000;
    // A full turn too much: the component stores 450 - 360 = 90, while the log entry keeps the 450
    // that was passed.
    c.rotation = 450;
    c.movable = 0;
    ASSERT_EQ(c.Query(2, comps[0]), 1);
    ComponentFields r;
    r.Query(1, comps[0]);
    EXPECT_EQ(r.x, 5000);
    EXPECT_EQ(r.y, -7000);
    EXPECT_EQ(r.rotation, 90.0);
    EXPECT_EQ(r.layer, 1);
    EXPECT_EQ(r.movable, 0);
    EXPECT_EQ(EditorLog(), (std::vector<std::string>{"QueryComponent 2 " + std::to_string(comps[0]) +
                                                     " 5000 -7000 450 1 0"}));
    EXPECT_NE(SavedText(board).find("comp U1 F at 5000 -7000 rot 90 fixed comment C1\n"), std::string::npos);
}

TEST_F(ComponentTest, AFlipKeepsThePartInPlaceAndFlippingBackRestoresIt) {
    struct Case {
        double rotation;
        bool bottom;
        bool exact;  // a multiple of 90: the mirrored part covers the same box
    };
    // Both sides are tried at each right angle. The last two angles check just the way there and
    // back, since the box of a part at a slant need not stay the same when it is mirrored.
    const Case cases[] = {{0, false, true},  {90, false, true}, {180, false, true},  {270, false, true},
                          {0, true, true},   {90, true, true},  {180, true, true},   {270, true, true},
                          {30, false, false}, {217.5, true, false}};
    uint32_t u = comps[2];
    for (const Case& k : cases) {
        ComponentFields start;
        start.Query(1, u);
        start.x = 123450;
        start.y = -67890;
        start.rotation = k.rotation;
        start.layer = k.bottom ? 16 : 1;
        start.Query(0, u);
        // The write above can itself change the side, as when a bottom case follows a top one.
        // Position and rotation are therefore read back and taken as the baseline, not assumed
        // from the case.
        start.Query(1, u);
        Box before = BoundsOf(u);

        ComponentFields flip = start;
        flip.layer = k.bottom ? 1 : 16;
        flip.Query(2, u);
        ComponentFields flipped;
        flipped.Query(1, u);
        EXPECT_EQ(flipped.layer, k.bottom ? 1 : 16);
        EXPECT_TRUE(flipped.x != start.x || flipped.y != start.y);  // F is not centred on its reference
        // Adds half a turn and keeps the result below 360: 90 becomes 270, and 270 becomes 90.
        double expectedRotation = start.rotation + 180 >= 360 ? start.rotation - 180 : start.rotation + 180;
        EXPECT_EQ(flipped.rotation, expectedRotation);
        if (k.exact) {
            EXPECT_EQ(BoundsOf(u), before) << k.rotation;
        }

        flipped.layer = k.bottom ? 16 : 1;
        flipped.Query(2, u);
        ComponentFields back;
        back.Query(1, u);
        // The second shift has the same length but the opposite direction, because the rotation
        // has changed by 180 degrees. It has to cancel the first one exactly, even at 30 or 217.5
        // degrees, where the shift is rounded.
        EXPECT_EQ(back.x, start.x) << k.rotation << (k.bottom ? " bottom" : " top");
        EXPECT_EQ(back.y, start.y) << k.rotation;
        EXPECT_EQ(back.rotation, start.rotation) << k.rotation;
        EXPECT_EQ(back.layer, start.layer);
    }
}

// A flip mirrors the part along its own x axis, which alone would move its box. Shifting the
// reference point by x1 + x2 in the direction of the rotation puts the box back.
TEST_F(ComponentTest, TheFlipShiftIsTheFootprintsExtentAlongTheRotation) {
    // x1 + x2 of F: -20000 (track) + 30000 (track) = 10000.
    ComponentFields c;
    c.Query(1, comps[0]);  // top, rotation 90, at (100000, 200000)
    c.layer = 16;
    c.Query(2, comps[0]);
    ComponentFields r;
    r.Query(1, comps[0]);
    // At 90 degrees the shift of 10000 points along y, so x stays and y goes from 200000 to
    // 210000.
    EXPECT_EQ(r.x, 100000);
    EXPECT_EQ(r.y, 210000);
    EXPECT_EQ(r.rotation, 270.0);
    // The track keeps its place: it was at x 110000 from y 180000 to 230000.
    Track t = TrackOf(comps[0]);
    // The flip swaps the ends of the track: the first one is now at y 230000 and the second at
    // 180000. Hence the comparison by minimum and maximum.
    EXPECT_EQ(std::min(t.x1, t.x2), 110000);
    EXPECT_EQ(std::min(t.y1, t.y2), 180000);
    EXPECT_EQ(std::max(t.y1, t.y2), 230000);
    EXPECT_EQ(t.layer, sdk::PcbLayer_BottomOverlay);
}

TEST_F(ComponentTest, OnlyComponentsAndClassesTakeWrites) {
    uint32_t pad = Iterate(comps[0], sdk::PcbKind_Pad, 2, 0).at(0);
    PadFields p;
    p.Query(pad);
    int32_t x = p.x + 1;
    // Finding the pad has logged its iterator, which would hide whether the write below adds an
    // entry.
    TrvStub_ClearLog();
    // Just x differs from what was read. The call still returns 1 although nothing is stored, so
    // its result does not tell whether a write took effect.
    EXPECT_EQ(PcbApi_QueryPad(0, pad, &p.flags, &p.value, &p.layer, &p.net, &p.flagByte, &p.component, &x, &p.y,
                              &p.sizes[0], &p.sizes[1], &p.sizes[2], &p.sizes[3], &p.sizes[4], &p.sizes[5], &p.hole,
                              &p.shapes[0], &p.shapes[1], &p.shapes[2], &p.name, &p.b1, &p.b2, &p.rotation),
              1);
    EXPECT_TRUE(EditorLog().empty());
    PadFields again = Pad(comps[0], 0);
    EXPECT_EQ(again.x, p.x);
}

TEST_F(ComponentTest, BoundingRectanglesOfPrimitivesAndComponents) {
    // U1: top, rotation 90 at (100000, 200000); pad 1 is 4000 x 2000, turned.
    EXPECT_EQ(BoundsOf(Iterate(comps[0], sdk::PcbKind_Pad, 2, 0).at(0)), (Box{99000, 188000, 101000, 192000}));
    Box track = BoundsOf(Iterate(comps[0], sdk::PcbKind_Track, 2, 0).at(0));
    // Half the width, 50, is added on every side, beyond the ends as well: y 180000 - 50 to 230000
    // + 50.
    EXPECT_EQ(track, (Box{109950, 179950, 110050, 230050}));
    Box all = BoundsOf(comps[0]);
    // Pad 2 has its centre at x 95000, so the box reaches at least that far; its exact left edge
    // is left open. The other three edges are those of the track.
    EXPECT_LE(all.x1, 95000);
    EXPECT_EQ(all.x2, 110050);
    EXPECT_EQ(all.y1, 179950);
    EXPECT_EQ(all.y2, 230050);
    int32_t v = 0;
    // A board handle is refused with 0, so one variable can stand in for all four outputs.
    EXPECT_EQ(PcbApi_QueryObjectBoundingRectangle(board, &v, &v, &v, &v), 0);
}
