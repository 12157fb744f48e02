// The ratsnest: which nets and edges are drawn, and where the lines end.
#include "DisplayFixture.h"

#include "addin/display/Ratsnest.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

using namespace display_test;

namespace {

// Draws net lines into the fixture's bitmap and reads them back by their exact colour. Coloured
// gives the count and bounds of the matching pixels, and Reached tells whether a line comes up to
// a pin. A pixel is 100 board units and y is turned over, so board y 2000 is row 80. Tests that
// draw more than once clear the bitmap wherever earlier lines would spoil the next count.
constexpr vcl::TColor Rats = 0x00FFFF;

class Ratsnest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        pin = Footprint("PIN", {-300, -300, 300, 300}, {{{0, 0}, 200, 200}});
        twoPins = Footprint("TWO", {-1500, -300, 1500, 300}, {{{-1000, 0}, 200, 200}, {{1000, 0}, 200, 200}});
        // Copy mode puts the pen's own colour in the bitmap, which the exact match in Coloured
        // needs, and width 0 gives lines one pixel thick, so that lengths can be counted.
        canvas().Pen().SetMode(vcl::pmCopy);
        canvas().Pen().SetWidth(0);
    }
    // The only pad is at the footprint's origin, so the pin lies exactly at (x, y). The component
    // is reached through the pin's Owner.
    TPinRec* PinAt(const std::string& name, int32_t x, int32_t y) { return Comp(name, pin, x, y)->FirstPin; }

    struct Box {
        // With no matching pixel the bounds keep these inverted values, so they mean something
        // only when count is above 0.
        int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
        int count = 0;
    };
    Box Coloured(vcl::TColor c) {
        Box b;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (At(x, y) == c) {
                    b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y), b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
                    ++b.count;
                }
        return b;
    }
    // The pin's pixel or one next to it is coloured.
    bool Reached(const TPinRec* p, vcl::TColor c) {
        const int px = BoardToScreenX(p->X), py = BoardToScreenY(p->Y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(px + dx, py + dy) == c) return true;
        return false;
    }

    TFootprintRec* pin = nullptr;
    TFootprintRec* twoPins = nullptr;
};

TEST_F(Ratsnest, TheLinesOfASmallNetEndAtItsPins) {
    TPinRec* a = PinAt("A", 2000, 2000);
    TPinRec* b = PinAt("B", 8000, 2000);
    TPinRec* c = PinAt("C", 8000, 8000);
    Net("N1", {a, b, c});
    // Only A's component is passed, yet the line from B to C is expected too: the whole net is
    // drawn, not just the edges that touch the component.
    DrawComponentRatsnest(canvas(), a->Owner, Rats);
    const Box box = Coloured(Rats);
    // A to B along row 80, B to C along column 80: no pixel beyond the pins,
    // and each pin reached to within the one pixel a line leaves out.
    EXPECT_GE(box.x1, 20);
    EXPECT_LE(box.x1, 21);
    EXPECT_EQ(box.x2, 80);
    EXPECT_GE(box.y1, 20);
    EXPECT_LE(box.y1, 21);
    EXPECT_EQ(box.y2, 80);
    // A to B covers columns 20 to 79 and B to C rows 80 to 21, 60 pixels each, with B's own pixel
    // in the second line only. Running both lines the other way also gives 120, which is why the
    // lower bounds above accept 20 or 21.
    EXPECT_EQ(box.count, 60 + 60);
    for (const TPinRec* p : {a, b, c}) EXPECT_TRUE(Reached(p, Rats)) << p->Owner->Designator;

    Clear();
    canvas().Pen().SetMode(vcl::pmCopy);
    TPinRec* d = PinAt("D", 2000, 3000);
    TPinRec* e = PinAt("E", 7000, 6000);
    Net("N2", {d, e});
    DrawComponentRatsnest(canvas(), e->Owner, Rats);
    const Box diagonal = Coloured(Rats);
    // D is at pixel (20, 70) and E at (70, 40). The line is wider than it is high, so its 50
    // columns set the count, with the last pixel left out.
    EXPECT_EQ(diagonal.count, 50) << "one pixel a column";
    EXPECT_GE(diagonal.x1, 20);
    EXPECT_LE(diagonal.x2, 70);
    EXPECT_GE(diagonal.y1, 40);
    EXPECT_LE(diagonal.y2, 70);
    EXPECT_TRUE(Reached(d, Rats));
    EXPECT_TRUE(Reached(e, Rats));
}

TEST_F(Ratsnest, OnlyShownNetsAndEdgesBetweenPlacedPartsAreDrawn) {
    TPinRec* a = PinAt("A", 2000, 5000);
    TPinRec* b = PinAt("B", 8000, 5000);
    TNetRec* net = Net("N1", {a, b});
    // Cleared after the net is built, so the edge is still in the net's tree and only the drawing
    // can leave it out.
    b->Owner->Placed = 0;
    DrawComponentRatsnest(canvas(), a->Owner, Rats);
    EXPECT_EQ(Coloured(Rats).count, 0) << "the other end is not placed";
    DrawComponentRatsnest(canvas(), b->Owner, Rats);
    EXPECT_EQ(Coloured(Rats).count, 60) << "the component itself need not be placed";
    Clear();
    net->InRatsnest = 0;
    DrawComponentRatsnest(canvas(), b->Owner, Rats);
    EXPECT_EQ(Coloured(Rats).count, 0) << "a hidden net";
    net->InRatsnest = 1;
    // Board x 20000 is column 200, but the line from column 20 would still cross the view. A count
    // of 0 shows that the edge is skipped as a whole and not clipped.
    PlaceComponent(b->Owner, 20000, 5000, 0, false);
    DrawComponentRatsnest(canvas(), b->Owner, Rats);
    EXPECT_EQ(Coloured(Rats).count, 0) << "a part off the board";
}

TEST_F(Ratsnest, EachNetIsDrawnOnceAndNetsDifferingInCaseAreTwo) {
    // Drawn in exclusive-or, a net drawn twice would take itself away.
    TCompRec* c = Comp("U1", twoPins, 5000, 5000);
    TPinRec* a = PinAt("A", 4000, 8000);
    TPinRec* b = PinAt("B", 6000, 2000);
    Net("vcc", {PinOf(c, 1), a});
    Net("VCC", {PinOf(c, 2), b});
    TCompRec* d = Comp("U2", twoPins, 5000, 1000);
    Net("N2", {PinOf(d, 1), PinOf(d, 2), PinAt("C", 5000, 4000)});
    canvas().Pen().SetMode(vcl::pmXor);
    DrawComponentRatsnest(canvas(), c, 0xFFFFFF);
    // One exclusive-or with white inverts the background, and a second one over the same pixels
    // brings the background back, so this colour marks pixels drawn an odd number of times.
    const vcl::TColor inverted = ColorBackground ^ 0xFFFFFF;
    EXPECT_TRUE(Reached(a, inverted)) << "vcc";
    EXPECT_TRUE(Reached(b, inverted)) << "VCC";
    Clear();
    // U2 has two pins on N2. Going through the net once for each pin would draw its lines twice
    // and leave no inverted pixels.
    DrawComponentRatsnest(canvas(), d, 0xFFFFFF);
    EXPECT_GT(Coloured(inverted).count, 20) << "two pins of one net, the net once";
}

TEST_F(Ratsnest, UnroutedLinesStartAtTheNodeEachJoined) {
    // P1 joins the root first; P2, as near to the root, then becomes the
    // root's sibling, without a parent.
    TPinRec* root = PinAt("R", 5000, 5000);
    TPinRec* p1 = PinAt("P1", 6000, 5000);
    TPinRec* p2 = PinAt("P2", 4000, 5000);
    TNetRec* net = Net("N1", {root, p1, p2});
    TNetNodeRec* r = net->FirstNode;
    TNetNodeRec* n1 = r->FirstChild;
    TNetNodeRec* n2 = r->NextSibling;
    // Stops the test here if either node is missing, since both are dereferenced below.
    ASSERT_TRUE(n1 && n2);
    ASSERT_EQ(n2->Pin, p2);
    ASSERT_EQ(n2->Parent, nullptr);
    EXPECT_EQ(UnroutedLineStart(n2), r) << "the root's sibling: the node it joined";
    EXPECT_EQ(UnroutedLineStart(n1), r);
    EXPECT_EQ(UnroutedLineStart(r), n1) << "the root: its first child";
    TNetRec* lone = Net("N2", {PinAt("L", 1000, 1000)});
    EXPECT_EQ(UnroutedLineStart(lone->FirstNode), nullptr) << "a root alone";

    // Only P2's node and the lone root are marked. P1's node is not, so a line to column 60 would
    // widen the box and fail the test.
    n2->Unrouted = 1;
    lone->FirstNode->Unrouted = 1;
    canvas().Pen().SetColor(0x00FF00);
    DrawUnroutedConnections(canvas());
    const Box box = Coloured(0x00FF00);
    // The line starts at the root, column 50, and leaves out its last pixel at P2, column 40, so
    // it covers 41 to 50. The lone root has no start node and adds nothing.
    EXPECT_EQ(box.count, 10);
    EXPECT_EQ(box.x1, 41);
    EXPECT_EQ(box.x2, 50);
    EXPECT_EQ(box.y1, 50);
    EXPECT_EQ(box.y2, 50);

    // A chain: each node from the one before it.
    ResetNetTree(net);
    // The nodes are read from the net again, because r, n1 and n2 were taken from the tree before
    // the reset.
    EXPECT_EQ(UnroutedLineStart(net->FirstNode->FirstChild), net->FirstNode);
}

}  // namespace
