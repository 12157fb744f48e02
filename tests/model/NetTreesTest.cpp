/*
 * Checks how a net's pins are joined into a tree of shortest connections, and the lengths, via
 * estimates and lookups that rest on it. A net starts as a chain of nodes linked through
 * FirstChild; BuildNetTree turns the chain into a tree in the same links, and ResetNetTree
 * flattens it again. Tests lay out pins by coordinates, build, and read the result back as
 * component numbers. These numbers are also indices into CompList, so the order in which a test
 * creates components matters. The last test compares the trees with those of a plain reference
 * construction on generated nets.
 */
#include "ModelFixture.h"

#include "addin/model/NetTrees.h"
#include "addin/model/Placement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

using namespace tarnvell;

namespace {

class NetTrees : public model_test::ModelTest {
protected:
    // The base set-up runs first, because the records made here belong to the model that it
    // prepares. The generated-nets test also calls this between rounds to begin again.
    void SetUp() override {
        ModelTest::SetUp();
        DefaultRule = NewRecord<TRuleRec>("Board");
        // Track width and clearance are added to the via size: 40000 + 10000 + 10000 = 60000. An
        // edge longer than 21 times this sum gets one more via, and one longer than 44 times gets
        // another.
        DefaultRule->TrackWidth = 10000;
        DefaultRule->Clearance = 10000;
        ViaSize = 40000;  // a = 60000
        smdPad = PadFootprint("SMD", true);
        holePad = PadFootprint("HOLE", false);
    }
    // The single pad sits at the footprint's origin, so a pin lies exactly where its component is
    // placed and test points can be read as pin positions. The Smd flag of the pad stack is what
    // adds a via to an edge.
    TFootprintRec* PadFootprint(const char* name, bool smd) {
        TFootprintRec* fp = NewFootprint(name);
        auto* pad = NewRecord<TPadRec>(0, 0, "1");
        pad->PadStack = NewPadStack(name);
        pad->PadStack->Smd = smd ? 1 : 0;
        fp->Pads.Add(pad);
        fp->Frame = TRectangle{-5, -5, 5, 5};
        return fp;
    }
    // A net whose chain holds one pin at each point, in order; the pin's
    // component is named after the point's index.
    TNetRec* Net(const char* name, const std::vector<TIntPoint>& points, bool smd = false) {
        auto* net = NewRecord<TNetRec>(name);
        NetList->Add(net);
        for (TIntPoint p : points) {
            // The count is taken before the component is added, so the name equals its index: the
            // first is "0" at index 0. Id and the lookups through CompList->At depend on this
            // match.
            TCompRec* c = NewComponent(std::to_string(CompList->Count()), smd ? "SMD" : "HOLE");
            c->Footprint = smd ? smdPad : holePad;
            PlaceComponent(c, p.x, p.y, 0, false);
            CreateCompPins(c);
            // The wire length and connected-component queries skip parts that are not placed, so
            // the flag is needed for the pins to count.
            c->Placed = 1;
            AddPin(net, c->FirstPin);
        }
        return net;
    }
    // Appends to the end of the chain. FirstChild serves as the link to the next node and Parent
    // as the link back, so this is meant for a net without a tree. The links are changed by hand
    // here, hence the closing call that reports it to the model.
    static void AddPin(TNetRec* net, TPinRec* pin) {
        pin->Net = net;
        auto* node = NewRecord<TNetNodeRec>(0, 0);
        node->Pin = pin;
        if (net->LastNode) {
            net->LastNode->FirstChild = node;
            node->Parent = net->LastNode;
        } else {
            net->FirstNode = node;
        }
        net->LastNode = node;
        ++net->PinCount;
        NoteNetLinksChanged(net);
    }
    // Gives -1 for a missing node, so that absent links can be compared like numbers. The
    // designator must be numeric, because std::stoi throws on a name such as "M".
    static int Id(const TNetNodeRec* n) { return n ? std::stoi(n->Pin->Owner->Designator) : -1; }
    // The edges of the walk as (node, partner) component numbers.
    static std::vector<std::pair<int, int>> Edges(const TNetRec* net) {
        std::vector<std::pair<int, int>> edges;
        if (!net->FirstNode) return edges;
        // The walk updates partner through the call: it returns the next node and leaves that
        // node's attach node in partner. The root has no edge of its own, so a tree of n pins
        // yields n - 1 pairs.
        TNetNodeRec* partner = net->FirstNode;
        for (TNetNodeRec* n = NextTreeEdge(net->FirstNode, partner); n; n = NextTreeEdge(n, partner))
            edges.emplace_back(Id(n), Id(partner));
        return edges;
    }
    TFootprintRec* smdPad = nullptr;
    TFootprintRec* holePad = nullptr;
};

TEST_F(NetTrees, ThreePinsInARow) {
    // Pins join by distance and not in chain order. Pin 2 is 10 from the root and goes first; pin
    // 1 is then 10 from pin 2 but 20 from the root, giving 10 + 10 = 20.
    TNetRec* net = Net("N", {{0, 0}, {20, 0}, {10, 0}});
    BuildNetTree(net);
    EXPECT_EQ(net->TreeBuilt, 1);
    EXPECT_EQ(net->Length, 20.0);
    EXPECT_EQ(Id(net->FirstNode), 0);
    EXPECT_EQ(Id(net->FirstNode->FirstChild), 2) << "the pin at 10 joins the root first";
    EXPECT_EQ(Id(net->FirstNode->FirstChild->FirstChild), 1) << "then the pin at 20 joins the pin at 10";
    EXPECT_EQ(Edges(net), (std::vector<std::pair<int, int>>{{2, 0}, {1, 2}}));
    EXPECT_EQ(TotalRatsLength, 20.0);
}

TEST_F(NetTrees, TwoPinsThatBothJoinTheRoot) {
    // Pin 2 is 20 from the root and 30 from pin 1, so both pins attach to the root.
    TNetRec* net = Net("N", {{0, 0}, {10, 0}, {-20, 0}});
    BuildNetTree(net);
    TNetNodeRec* root = net->FirstNode;
    EXPECT_EQ(Id(root->FirstChild), 1);
    EXPECT_EQ(Id(root->NextSibling), 2) << "the second becomes the root's next sibling";
    // A node linked as a sibling takes over the Parent of the node it joins, and the root has
    // none. Parent therefore does not tell which node an edge leads to; the edge walk has to be
    // used for that.
    EXPECT_EQ(root->NextSibling->Parent, nullptr);
    EXPECT_EQ(Edges(net), (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}}));
}

// A node linked after its attach node is pushed along the sibling chain by
// the next one linked after the same node; the walk still pairs it with its
// attach node, so the edges are the tree's.
TEST_F(NetTrees, TheEdgeWalkGivesEachNodeItsAttachNode) {
    // Joins in the order 4 (10), 2 (20), 1 (40), 3 (20), which makes 90. Pin 1 is 40 away from
    // both pin 0 and pin 2, and the root wins as the first in preorder. Linking pin 1 after the
    // root pushes pin 2 one place along, so the walk visits 4, 1, 3, 2.
    TNetRec* net = Net("N", {{0, 30}, {10, 0}, {20, 30}, {30, 0}, {0, 40}});
    BuildNetTree(net);
    EXPECT_EQ(net->Length, 90.0);
    auto edges = Edges(net);
    EXPECT_EQ(edges, (std::vector<std::pair<int, int>>{{4, 0}, {1, 0}, {3, 1}, {2, 0}}));
    double drawn = 0;
    // Adds up the horizontal plus vertical distance of the pairs from the pin positions,
    // independently of the EdgeLength values that the build stored.
    for (auto [n, p] : edges) {
        TPinRec* a = CompList->At<TCompRec>(n)->FirstPin;
        TPinRec* b = CompList->At<TCompRec>(p)->FirstPin;
        drawn += std::abs(a->X - b->X) + std::abs(a->Y - b->Y);
    }
    EXPECT_EQ(drawn, net->Length) << "the drawn lines are the tree";
}

TEST_F(NetTrees, ViaEstimatesFromSurfaceMountAndDistance) {
    // a = 40000 + 10000 + 10000; thresholds 1260000 and 2640000.
    struct Case {
        int32_t distance;
        bool smd;
        int32_t vias;
    } cases[] = {
        {0, false, 0},       {0, true, 1},        {100, true, 1},      {1260000, true, 1},
        {1300000, true, 2},  {2640000, false, 1}, {2700000, true, 3},  {2700000, false, 2},
    };
    // The estimate is the surface-mount flag plus one for each threshold that the distance
    // exceeds. Equality does not count: 1260000 on a surface-mount pad stays at 1, while 2700000
    // gives 1 + 1 + 1 = 3.
    for (const Case& c : cases) {
        TNetRec* net = Net("N", {{0, 0}, {c.distance, 0}}, c.smd);
        BuildNetTree(net);
        EXPECT_EQ(net->FirstNode->FirstChild->EdgeLength, c.distance);
        EXPECT_EQ(net->ViaEstimate, c.vias) << c.distance << (c.smd ? " smd" : "");
    }
}

TEST_F(NetTrees, ViaThresholdsDoNotOverflow) {
    ViaSize = 1000000000.0;  // the reset value: 21 and 44 times it exceed 32 bits
    TNetRec* net = Net("N", {{0, 0}, {500000000, 0}});
    BuildNetTree(net);
    EXPECT_EQ(net->ViaEstimate, 0);
    // This value does not fit in 64 bits either, so the thresholds must end up very large and not
    // wrap to something small or negative, which would add vias.
    ViaSize = 1e300;
    ResetNetTree(net);
    BuildNetTree(net);
    EXPECT_EQ(net->ViaEstimate, 0);
}

// A net without pins still counts as built, with length 0, and one pin becomes a root without
// edges. Neither case may leave the tree unbuilt or look for a partner.
TEST_F(NetTrees, NetsWithoutOrWithOnePin) {
    TNetRec* empty = Net("E", {});
    BuildNetTree(empty);
    EXPECT_EQ(empty->TreeBuilt, 1);
    EXPECT_EQ(empty->Length, 0.0);
    TNetRec* single = Net("S", {{5, 5}});
    BuildNetTree(single);
    EXPECT_EQ(Id(single->FirstNode), 0);
    EXPECT_EQ(single->FirstNode->FirstChild, nullptr);
    EXPECT_TRUE(Edges(single).empty());
}

TEST_F(NetTrees, ResetGivesThePreorderChainAndRebuildingGivesTheSameTree) {
    TNetRec* net = Net("N", {{0, 30}, {10, 0}, {20, 30}, {30, 0}, {0, 40}});
    BuildNetTree(net);
    auto edges = Edges(net);
    double length = net->Length;
    std::vector<int> preorder;
    for (TNetNodeRec* n = net->FirstNode; n; n = NextTreeNode(n)) preorder.push_back(Id(n));
    // Flattening follows preorder and does not bring back the original order: the chain becomes 0,
    // 4, 1, 3, 2 and not 0 to 4. FirstChild is the next link again, and the sibling links and edge
    // data are cleared.
    ResetNetTree(net);
    EXPECT_EQ(net->TreeBuilt, 0);
    EXPECT_EQ(net->Length, length) << "kept until the next build";
    std::vector<int> chain;
    for (TNetNodeRec* n = net->FirstNode; n; n = n->FirstChild) {
        EXPECT_EQ(n->NextSibling, nullptr);
        EXPECT_EQ(n->InTree, 0);
        EXPECT_EQ(n->EdgeLength, 0);
        chain.push_back(Id(n));
    }
    EXPECT_EQ(chain, preorder);
    EXPECT_EQ(Id(net->LastNode), preorder.back());
    BuildNetTree(net);
    BuildNetTree(net);  // a built tree is rebuilt from its chain
    EXPECT_EQ(net->Length, length);
    // The total equals one net's length after three builds, so a rebuild has to replace the net's
    // earlier share instead of adding to it.
    EXPECT_EQ(TotalRatsLength, length);
    // Only the number of edges is compared, since the rebuild starts from a different chain order
    // and may settle equal distances differently.
    EXPECT_EQ(Edges(net).size(), edges.size());
}

TEST_F(NetTrees, RebuildingAComponentsNets) {
    TNetRec* a = Net("GND", {{0, 0}, {100, 0}});
    TNetRec* b = Net("gnd", {{0, 50}, {100, 50}});
    TCompRec* mover = NewComponent("M", "TWO");
    TFootprintRec* two = NewFootprint("TWO");
    two->Pads.Add(NewRecord<TPadRec>(0, 0, "1"));
    two->Pads.Add(NewRecord<TPadRec>(0, 50, "2"));
    mover->Footprint = two;
    // The mover's pins land at (300, 0) and (300, 50), each in line with one net. Both nets are
    // then 100 + 200 = 300 long, 600 together. At x = 200 each shrinks to 200.
    PlaceComponent(mover, 300, 0, 0, false);
    CreateCompPins(mover);
    AddPin(a, mover->FirstPin);
    AddPin(b, mover->FirstPin->Next);
    RecomputeAllNets();
    EXPECT_EQ(TotalRatsLength, 600.0);
    PlaceComponent(mover, 200, 0, 0, false);
    RebuildCompNets(mover);
    EXPECT_EQ(a->Length, 200.0);
    EXPECT_EQ(b->Length, 200.0) << "nets whose names differ in case are two nets";
    EXPECT_EQ(TotalRatsLength, 400.0);
    // With the flag cleared, RebuildCompNets passes over this net: its length stays at 200
    // although its pin has moved to x = 150.
    b->InRatsnest = 0;
    PlaceComponent(mover, 150, 0, 0, false);
    RebuildCompNets(mover);
    EXPECT_EQ(a->Length, 150.0);
    EXPECT_EQ(b->Length, 200.0) << "a net out of the ratsnest keeps its tree";
}

TEST_F(NetTrees, PowerNetsAndNodeLookup) {
    TNetRec* net = Net("VCC", {{0, 0}, {10, 0}});
    // The class name plays no part in the answer: despite "power0" the net is not a power net
    // until the class's Power flag is set.
    auto* cls = NewRecord<TNetClassRec>("power0", "Auto detect");
    NetClassList->Add(cls);
    EXPECT_FALSE(IsPowerNet(net));
    net->ClassIndex = 0;
    EXPECT_FALSE(IsPowerNet(net));
    cls->Power = 1;
    EXPECT_TRUE(IsPowerNet(net));
    // An index past the end of the class list means no class, so the answer is false and not a
    // failed lookup.
    net->ClassIndex = 3;
    EXPECT_FALSE(IsPowerNet(net));
    // The lookup is tried on the chain and again on the built tree, because the same links mean
    // different things in the two forms.
    TPinRec* second = CompList->At<TCompRec>(1)->FirstPin;
    EXPECT_EQ(FindNodeOfPin(net, second)->Pin, second);
    BuildNetTree(net);
    EXPECT_EQ(FindNodeOfPin(net, second)->Pin, second);
    EXPECT_EQ(FindNodeOfPin(net, nullptr), nullptr);
}

TEST_F(NetTrees, WireLengthOfUntreedNets) {
    TNetRec* net = Net("N", {{0, 0}, {100, 0}, {40, 0}, {0, 300}});
    // Pin 0: nearest later is pin 2 (40); pin 1: pin 2 (60); pin 2: pin 3 (340).
    EXPECT_EQ(NetWireLength(net), 440);
    // Pins of unplaced components drop out both as start and as target. Pin 0 now takes pin 1 at
    // 100 and pin 1 takes pin 3 at 400; the last pin has no later one and adds nothing.
    CompList->At<TCompRec>(2)->Placed = 0;
    // Pin 0: pin 1 (100)... or pin 3 (300); pin 1: pin 3 (400).
    EXPECT_EQ(NetWireLength(net), 500);
    TCompRec* first = CompList->At<TCompRec>(0);
    EXPECT_EQ(CompWireLength(first), 500);
    // TreeBuilt itself serves as the visit mark. If it stayed set, the net would look as if it had
    // a tree and later calls would leave it out.
    EXPECT_EQ(net->TreeBuilt, 0) << "the visit mark is taken back";
    BuildNetTree(net);
    EXPECT_EQ(CompWireLength(first), 0) << "nets with a tree are not counted";
}

TEST_F(NetTrees, ConnectedComponents) {
    TNetRec* a = Net("A", {{10, 0}, {20, 0}});  // components 0 and 1
    TNetRec* b = Net("B", {{0, 10}});           // component 2
    TFootprintRec* two = NewFootprint("TWO");
    two->Pads.Add(NewRecord<TPadRec>(0, 0, "1"));
    two->Pads.Add(NewRecord<TPadRec>(0, 50, "2"));
    TCompRec* hub = NewComponent("3", "TWO");
    hub->Footprint = two;
    CreateCompPins(hub);
    hub->Placed = 1;
    AddPin(a, hub->FirstPin);
    AddPin(b, hub->FirstPin->Next);
    CompList->At<TCompRec>(1)->Placed = 0;
    vcl::TList list;
    // The hub is put in beforehand to show that the call appends to what the list holds. Component
    // 0 then comes through the first pin's net and component 2 through the second pin's; component
    // 1 is not placed.
    list.Add(hub);
    CollectConnectedComps(hub, list);
    std::vector<int> found;
    for (TCompRec* c : Items<TCompRec>(list)) found.push_back(std::stoi(c->Designator));
    EXPECT_EQ(found, (std::vector<int>{3, 0, 2})) << "not emptied first; unplaced ones and the component skipped";
}

// ---------------------------------------------------------------- against the straightforward form

// The construction as first written: every tree node in preorder against
// every chain node for each join.
void StraightforwardBuild(TNetRec* net, int64_t one, int64_t two) {
    // Takes the two via thresholds as arguments, so the reference does not share BuildNetTree's
    // arithmetic for them. It expects a net in chain form and overwrites its links.
    net->Length = 0;
    net->ViaEstimate = 0;
    for (TNetNodeRec* n = net->FirstNode; n; n = n->FirstChild) {
        n->X = n->Pin->X;
        n->Y = n->Pin->Y;
    }
    TNetNodeRec* root = net->FirstNode;
    if (root) {
        root->InTree = 1;
        // Once the root is out of the chain, net->FirstNode heads the pins still to be joined, and
        // the loop ends when that chain is empty. The root is put back as FirstNode afterwards.
        DetachChainNode(root, net);
        while (net->FirstNode) {
            // Starts above any distance the generated points can give, which is below 6000000.
            int64_t best = 1000000000;
            TNetNodeRec* candidate = nullptr;
            TNetNodeRec* attach = nullptr;
            // Together with the strict comparison, the loop order settles ties: the first tree
            // node in preorder wins, then the first chain node. BuildNetTree must choose the same
            // pair, or the shapes differ.
            for (TNetNodeRec* t = root; t; t = NextTreeNode(t))
                for (TNetNodeRec* c = net->FirstNode; c; c = c->FirstChild) {
                    // Widened before subtracting, because the difference of two 32-bit coordinates
                    // may not fit in 32 bits.
                    int64_t d = std::llabs(int64_t{c->X} - t->X) + std::llabs(int64_t{c->Y} - t->Y);
                    if (d < best) {
                        best = d;
                        candidate = c;
                        attach = t;
                    }
                }
            DetachChainNode(candidate, net);
            candidate->InTree = 1;
            candidate->EdgeLength = static_cast<int32_t>(best);
            candidate->EdgeVias = candidate->Pin->Pad->PadStack->Smd + (best > one) + (best > two);
            candidate->Attach = attach;
            // The first node to join takes the child slot. Later ones are inserted directly after
            // the attach node as siblings, ahead of those inserted earlier, so Attach is kept
            // separately to remember the real edge.
            if (!attach->FirstChild) {
                attach->FirstChild = candidate;
                candidate->Parent = attach;
            } else {
                candidate->Parent = attach->Parent;
                candidate->NextSibling = attach->NextSibling;
                attach->NextSibling = candidate;
            }
            net->Length += static_cast<double>(best);
            net->ViaEstimate += candidate->EdgeVias;
        }
    }
    net->FirstNode = root;
    net->TreeBuilt = 1;
}

// One node with its links written as component numbers, so that nets made of different records can
// be compared by value.
struct Shape {
    int id, parent, firstChild, nextSibling, attach, edgeLength, edgeVias;
    friend bool operator==(const Shape&, const Shape&) = default;
};

TEST_F(NetTrees, SameTreesAsTheStraightforwardFormOnGeneratedNets) {
    // The fixed seed produces the same nets on every run, so a reported round can be repeated.
    std::mt19937 random(20240611);
    auto shapes = [](const TNetRec* net) {
        std::vector<Shape> out;
        for (TNetNodeRec* n = net->FirstNode; n; n = NextTreeNode(n))
            out.push_back(Shape{Id(n), Id(n->Parent), Id(n->FirstChild), Id(n->NextSibling), Id(n->Attach), n->EdgeLength,
                                n->EdgeVias});
        return out;
    };
    for (int round = 0; round < 400; ++round) {
        // The first 390 rounds use 1 to 40 pins, the last ten 200 to 299.
        int pins = round < 390 ? 1 + static_cast<int>(random() % 40) : 200 + static_cast<int>(random() % 100);
        // A spread of 6 leaves just 36 positions, so pins coincide and distances tie. The largest
        // spread gives edges long enough to cross the via thresholds.
        int spread = round % 3 == 0 ? 6 : (round % 3 == 1 ? 100 : 3000000);  // small spreads make ties
        std::vector<TIntPoint> points;
        for (int i = 0; i < pins; ++i)
            points.push_back(TIntPoint{static_cast<int32_t>(random() % spread), static_cast<int32_t>(random() % spread)});
        bool smd = round % 2 == 0;
        TNetRec* fast = Net("F", points, smd);
        TNetRec* slow = Net("S", points, smd);
        BuildNetTree(fast);
        // The thresholds repeat the sum that SetUp's sizes give; changing a size there means
        // changing 60000 here.
        StraightforwardBuild(slow, 21 * 60000, 44 * 60000);
        auto a = shapes(fast);
        // The -1 of a missing link must stay as it is when the numbers are shifted. With 7 pins
        // the second net's components 7 to 13 become 0 to 6.
        auto b = shapes(slow);
        // Components of the second net are numbered after the first's.
        for (Shape& s : b)
            for (int* id : {&s.id, &s.parent, &s.firstChild, &s.nextSibling, &s.attach})
                if (*id >= 0) *id -= pins;
        ASSERT_EQ(a, b) << "round " << round << " with " << pins << " pins";
        // Exact comparison of doubles is fine here, since the lengths are sums of whole numbers
        // far below 2^53.
        ASSERT_EQ(fast->Length, slow->Length);
        ASSERT_EQ(fast->ViaEstimate, slow->ViaEstimate);
        // Starts the next round on a fresh board; a round can add up to 598 components.
        SetUp();
    }
}

}  // namespace
