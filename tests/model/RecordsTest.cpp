// The model records: defaults, names and the creation helpers.
#include "tests/support/ModelFixture.h"

#include "addin/model/PlaceTree.h"
#include "addin/model/Records.h"

#include <gtest/gtest.h>

using namespace tarnvell;
using model_test::Field;

namespace {

// Follows the model's records from construction to release: what a fresh record holds, how the
// creation helpers fill the global lists, and how pins, pad stack extents and the placement tree
// are derived. NewRecord makes a record on its own, while helpers such as NewComponent also enter
// it in a list of the board. BoardRecordCount is the yardstick for ownership: a test notes it,
// builds, frees and expects the old figure again. Lists, counts, BottomLayer and PlaceTreeRoot are
// globals, so a test that expects exact counts relies on starting from an empty board.
class Records : public model_test::ModelTest {};

// Builds one record of each type first and compares all fields afterwards in a single table.
// Because the table is read last, it also shows that making one record leaves the records passed
// to it alone. A field added to a record needs its own row here, or its default goes unchecked.
TEST_F(Records, EveryInitialiserSetsItsDefaults) {
    // The footprint is given by name only. The table expects comp->Footprint to be null although a
    // footprint called DIP14 is made on the next line, so the name is not resolved to a pointer at
    // construction.
    auto* comp = NewRecord<TCompRec>("U1", "DIP14");
    auto* fp = NewRecord<TFootprintRec>("DIP14");
    // x and y differ in size and sign, so swapped arguments or a lost minus sign would show in the
    // table.
    auto* pad = NewRecord<TPadRec>(5, -7, "3");
    auto* ps = NewRecord<TPadStackRec>("12");
    auto* shape = NewRecord<TShapeRec>(ShapeRound);
    auto* vertex = NewRecord<TVertexRec>(4, 9);
    auto* layerNode = NewRecord<TLayerRectNode>(16);
    auto* rectNode = NewRecord<TRectNode>();
    // The pin stores its owner and pad, but nothing else happens: its X and Y stay 0 although the
    // pad is at (5, -7), and comp->FirstPin stays null. Placing and linking pins is left to
    // CreateCompPins.
    auto* pin = NewRecord<TPinRec>(comp, pad);
    auto* net = NewRecord<TNetRec>("GND");
    auto* node = NewRecord<TNetNodeRec>(11, 12);
    auto* netClass = NewRecord<TNetClassRec>("Power", "desc");
    auto* compClass = NewRecord<TCompClassRec>("MEM", "Auto detect");
    auto* rule = NewRecord<TRuleRec>("Board");
    auto* obstacle = NewRecord<TObstacleRec>();
    // The neighbour points at comp without joining its list, so comp->Neighbours still counts 0 in
    // the table. The caller has to add it, as the later tests do.
    auto* neighbour = NewRecord<TNeighbourRec>(comp, 3);
    // The node takes its Designator from the component, hence the "U1" in its rows.
    auto* placeNode = NewRecord<TPlaceNode>(comp);
    // Five different values, one for each argument, so that no two can be exchanged unnoticed.
    auto* congTry = NewRecord<TCongTryRec>(4, 100, 200, 2.5, 7);
    // Row comes first and column second: 2 ends up in Row and 3 in Column.
    auto* cell = NewRecord<TCongCell>(2, 3);

    // Not every default is zero. Class indices, rule widths and clearances, and the footprint's
    // rule fields start at -1, which keeps "not set" apart from a real 0; RatsnestVisible,
    // InRatsnest and the net class's Display start switched on. Rectangles start from one of two
    // constants: components, pads and component classes from ZeroRect, the other records in the
    // table from EmptyRect. The Members lists of both class types are created sorted.
    model_test::ExpectRows({
        Field("comp Rect", comp->Rect, ZeroRect),
        Field("comp X", comp->X, 0),
        Field("comp Y", comp->Y, 0),
        Field("comp Rotation", comp->Rotation, 0),
        Field("comp Bottom", comp->Bottom, 0),
        Field("comp MirrorX", comp->MirrorX, 0),
        Field("comp MirrorY", comp->MirrorY, 0),
        Field("comp Designator", comp->Designator, "U1"),
        Field("comp FootprintName", comp->FootprintName, "DIP14"),
        Field("comp DecapCount", comp->DecapCount, 0),
        Field("comp Connections", comp->Connections, 0),
        Field("comp RatsnestVisible", comp->RatsnestVisible, 1),
        Field("comp Fixed", comp->Fixed, 0),
        Field("comp DecouplingMember", comp->DecouplingMember, 0),
        Field("comp ClassIndex", comp->ClassIndex, -1),
        Field("comp Footprint", comp->Footprint, nullptr),
        Field("comp FirstPin", comp->FirstPin, nullptr),
        Field("comp Neighbours", comp->Neighbours.Count(), 0),
        Field("footprint Frame", fp->Frame, EmptyRect),
        Field("footprint Name", fp->Name, "DIP14"),
        Field("footprint RuleDescription", fp->RuleDescription, ""),
        Field("footprint AllSmd", fp->AllSmd, 0),
        Field("footprint PadCount", fp->PadCount, 0),
        Field("footprint NaturalOrientation", fp->NaturalOrientation, 0),
        Field("footprint RuleClear", fp->RuleClear, -1),
        Field("footprint RuleLayer", fp->RuleLayer, -1),
        Field("footprint RuleDirection", fp->RuleDirection, -1),
        Field("footprint OutlineRect", fp->OutlineRect, EmptyRect),
        Field("footprint Pads", fp->Pads.Count(), 0),
        Field("footprint Outline", fp->Outline.Count(), 0),
        Field("pad Rect", pad->Rect, ZeroRect),
        Field("pad X", pad->X, 5),
        Field("pad Y", pad->Y, -7),
        Field("pad Rotation", pad->Rotation, 0),
        Field("pad Bottom", pad->Bottom, 0),
        Field("pad Designator", pad->Designator, "3"),
        Field("pad PadStackName", pad->PadStackName, ""),
        Field("pad PadStack", pad->PadStack, nullptr),
        Field("pad Net", pad->Net, nullptr),
        Field("pad stack Rect", ps->Rect, EmptyRect),
        Field("pad stack Name", ps->Name, "12"),
        Field("pad stack Smd", ps->Smd, 0),
        Field("pad stack Hole", ps->Hole, 0),
        Field("pad stack Shapes", ps->Shapes.Count(), 0),
        Field("pad stack LayerExtents", ps->LayerExtents, nullptr),
        Field("shape Kind", shape->Kind, ShapeRound),
        Field("shape Layer", shape->Layer, 0),
        Field("shape Size", shape->Size, 0),
        Field("shape Width", shape->Width, 0),
        Field("shape Vertices", shape->Vertices, nullptr),
        Field("vertex X", vertex->X, 4),
        Field("vertex Y", vertex->Y, 9),
        Field("vertex Next", vertex->Next, nullptr),
        Field("layer node Layer", layerNode->Layer, 16),
        Field("layer node Extent", layerNode->Extent, nullptr),
        Field("layer node Next", layerNode->Next, nullptr),
        Field("rect node Rect", rectNode->Rect, EmptyRect),
        Field("rect node Next", rectNode->Next, nullptr),
        Field("pin Mark", pin->Mark, 0),
        Field("pin X", pin->X, 0),
        Field("pin Y", pin->Y, 0),
        Field("pin HasVia", pin->HasVia, 0),
        Field("pin Owner", pin->Owner == comp, true),
        Field("pin Pad", pin->Pad == pad, true),
        Field("pin Net", pin->Net, nullptr),
        Field("pin Next", pin->Next, nullptr),
        Field("net Name", net->Name, "GND"),
        Field("net PlaneNet", net->PlaneNet, 0),
        Field("net TreeBuilt", net->TreeBuilt, 0),
        Field("net PinCount", net->PinCount, 0),
        Field("net Length", net->Length, 0.0),
        Field("net ViaEstimate", net->ViaEstimate, 0),
        Field("net InRatsnest", net->InRatsnest, 1),
        Field("net ClassIndex", net->ClassIndex, -1),
        Field("net FirstNode", net->FirstNode, nullptr),
        Field("net LastNode", net->LastNode, nullptr),
        Field("net Rule", net->Rule, nullptr),
        Field("net HostHandle", net->HostHandle, 0u),
        Field("node X", node->X, 11),
        Field("node Y", node->Y, 12),
        Field("node EdgeLength", node->EdgeLength, 0),
        Field("node RouteLength", node->RouteLength, 0.0),
        Field("node EdgeVias", node->EdgeVias, 0),
        Field("node InTree", node->InTree, 0),
        Field("node Unrouted", node->Unrouted, 0),
        Field("node PadOutside", node->PadOutside, 0),
        Field("node Cell", node->Cell, nullptr),
        Field("node SecondCell", node->SecondCell, nullptr),
        Field("node NextSibling", node->NextSibling, nullptr),
        Field("node Parent", node->Parent, nullptr),
        Field("node FirstChild", node->FirstChild, nullptr),
        Field("node Attach", node->Attach, nullptr),
        Field("net class Name", netClass->Name, "Power"),
        Field("net class Description", netClass->Description, "desc"),
        Field("net class Color", netClass->Color, 0x42348F),
        Field("net class Display", netClass->Display, 1),
        Field("net class Power", netClass->Power, 0),
        Field("net class HostHandle", netClass->HostHandle, 0u),
        Field("net class Members sorted", netClass->Members.Sorted(), true),
        Field("net class Members", netClass->Members.Count(), 0),
        Field("comp class Rect", compClass->Rect, ZeroRect),
        Field("comp class Name", compClass->Name, "MEM"),
        Field("comp class Description", compClass->Description, "Auto detect"),
        Field("comp class Layer", compClass->Layer, 0),
        Field("comp class Direction", compClass->Direction, 0),
        Field("comp class Clear", compClass->Clear, 0),
        Field("comp class Color", compClass->Color, CompClassPalette[7]),
        Field("comp class Group", compClass->Group, 0),
        Field("comp class Cluster", compClass->Cluster, 0),
        Field("comp class Members sorted", compClass->Members.Sorted(), true),
        Field("comp class Positions", compClass->Positions.Count(), 0),
        Field("comp class PowerNet", compClass->PowerNet, ""),
        Field("comp class HostHandle", compClass->HostHandle, 0u),
        Field("rule Name", rule->Name, "Board"),
        Field("rule TrackWidth", rule->TrackWidth, -1),
        Field("rule Clearance", rule->Clearance, -1),
        Field("obstacle Rect", obstacle->Rect, EmptyRect),
        Field("obstacle Code", obstacle->Code, 0),
        Field("obstacle Shapes", obstacle->Shapes.Count(), 0),
        Field("neighbour Comp", neighbour->Comp == comp, true),
        Field("neighbour Weight", neighbour->Weight, 3),
        Field("place node Comp", placeNode->Comp == comp, true),
        Field("place node ChildCount", placeNode->ChildCount, 0),
        Field("place node Designator", placeNode->Designator, "U1"),
        Field("place node Depth", placeNode->Depth, 0),
        Field("place node Ordinal", placeNode->Ordinal, 0),
        Field("place node Done", placeNode->Done, 0),
        Field("place node NextSibling", placeNode->NextSibling, nullptr),
        Field("place node Parent", placeNode->Parent, nullptr),
        Field("place node FirstChild", placeNode->FirstChild, nullptr),
        Field("congestion try Layers", congTry->Layers, 4),
        Field("congestion try TrackWidth", congTry->TrackWidth, 100),
        Field("congestion try Clearance", congTry->Clearance, 200),
        Field("congestion try ViaSize", congTry->ViaSize, 2.5),
        Field("congestion try Unconnected", congTry->Unconnected, 7),
        Field("congestion try Next", congTry->Next, nullptr),
        Field("cell Rect", cell->Rect, EmptyRect),
        Field("cell Row", cell->Row, 2),
        Field("cell Column", cell->Column, 3),
        Field("cell WaveMark", cell->WaveMark, 0),
        Field("cell Value", cell->Value, 0),
        Field("cell PinCount", cell->PinCount, 0),
        Field("cell UnionArea", cell->UnionArea, 0.0),
        Field("cell BlockedArea", cell->BlockedArea, 0.0),
        Field("cell PadDemand", cell->PadDemand, 0.0),
        Field("cell WireDemand", cell->WireDemand, 0.0),
        Field("cell PassDemand", cell->PassDemand, 0.0),
        Field("cell ViaDemand", cell->ViaDemand, 0.0),
        Field("cell ViaCount", cell->ViaCount, 0),
        Field("cell FanoutIndex", cell->FanoutIndex, 0),
        Field("cell Full", cell->Full, 0),
        Field("cell Dirty", cell->Dirty, 0),
        Field("cell UnroutedCount", cell->UnroutedCount, 0),
        Field("cell BlockedRects", cell->BlockedRects, nullptr),
    });
}

// A name holds at most 255 characters and a longer one is cut without an error, so two long names
// that differ only after that point become equal.
TEST_F(Records, NamesAreCopiedAndCutTo255) {
    // Of the 300 characters the last 45 are dropped.
    std::string longName(300, 'n');
    auto* net = NewRecord<TNetRec>(longName);
    EXPECT_EQ(net->Name, std::string(255, 'n'));
    std::string source = "VCC";
    auto* other = NewRecord<TNetRec>(source);
    // Changing the source after construction shows that the record holds its own characters and
    // does not point into the caller's string.
    source[0] = 'X';
    EXPECT_EQ(other->Name, "VCC");
}

// A helper does two things that must stay in step: it appends the record to its global list and
// raises the matching count. The lists keep creation order, and they hold the very pointer that
// the helper returned.
TEST_F(Records, CreationHelpersCountAndAppend) {
    TFootprintRec* fp = NewFootprint("SO8");
    TCompRec* a = NewComponent("U1", "SO8");
    TCompRec* b = NewComponent("U2", "SO8");
    TPadStackRec* ps = NewPadStack("1");
    EXPECT_EQ(CompCount, 2);
    EXPECT_EQ(PadStackCount, 1);
    // This has to stop the test on failure, because the lines below index the list at 0 and 1.
    ASSERT_EQ(CompList->Count(), 2);
    EXPECT_EQ(CompList->At<TCompRec>(0), a);
    EXPECT_EQ(CompList->At<TCompRec>(1), b);
    EXPECT_EQ(FootprintList->At<TFootprintRec>(0), fp);
    EXPECT_EQ(PadStackList->At<TPadStackRec>(0), ps);
}

// Checks position and order together: the pins come out in the order of the footprint's pads, each
// owned by the component and carrying board coordinates instead of pad offsets.
TEST_F(Records, PinsFollowThePadsTransformedByThePlacement) {
    TFootprintRec* fp = NewFootprint("SOT3");
    // One pad at the origin and one on each axis let the mirroring and the turn be followed
    // separately. The first element spells out std::tuple because the bare braces after it have no
    // type from which the loop could deduce one.
    for (auto [x, y, name] : {std::tuple{0, 0, "1"}, {100, 0, "2"}, {0, 50, "3"}})
        fp->Pads.Add(NewRecord<TPadRec>(x, y, name));
    TCompRec* c = NewComponent("Q1", "SOT3");
    // The footprint pointer and the whole placement are set before CreateCompPins, since that call
    // works out the pin coordinates from them.
    c->Footprint = fp;
    c->X = 1000;
    c->Y = 2000;
    c->Rotation = 90;
    c->Bottom = 1;
    // Pad 2 at (100, 0) is mirrored to (-100, 0) and turned to (0, -100), which lands on (1000,
    // 1900). Pad 3 at (0, 50) is unchanged by the mirror and turns to (-50, 0), which gives (950,
    // 2000). Turning before mirroring would put pad 2 at (1000, 2100).
    CreateCompPins(c);
    std::vector<std::tuple<std::string, int, int>> pins;
    for (TPinRec* p = c->FirstPin; p; p = NextPin(p)) {
        EXPECT_EQ(p->Owner, c);
        pins.emplace_back(p->Pad->Designator, p->X, p->Y);
    }
    // Bottom side: x mirrored, then turned by 90: (dx, dy) -> (-dy, -dx).
    std::vector<std::tuple<std::string, int, int>> expected{{"1", 1000, 2000}, {"2", 1000, 1900}, {"3", 950, 2000}};
    EXPECT_EQ(pins, expected);
}

// A component made with NewRecord instead of NewComponent is on no board list, so its maker must
// release it with FreeComponent.
TEST_F(Records, AScratchComponentIsFreedWithItsPins) {
    TFootprintRec* fp = NewFootprint("R0805");
    fp->Pads.Add(NewRecord<TPadRec>(-50, 0, "1"));
    fp->Pads.Add(NewRecord<TPadRec>(50, 0, "2"));
    // Taken after the footprint and its pads exist, so they belong to the baseline and must
    // outlive the component.
    size_t before = BoardRecordCount();
    auto* scratch = NewRecord<TCompRec>("R1", "R0805");
    scratch->Footprint = fp;
    CreateCompPins(scratch);
    scratch->Neighbours.Add(NewRecord<TNeighbourRec>(scratch, 1));
    // The four are the component, its two pins and one neighbour record.
    EXPECT_EQ(BoardRecordCount(), before + 4);
    FreeComponent(scratch);
    // An exact match works both ways: a higher count would mean a leaked pin or neighbour, a lower
    // one that the shared footprint or its pads were freed along with the component.
    EXPECT_EQ(BoardRecordCount(), before);
}

// Two ways of emptying a list: FreeRecordList frees the records and the list itself, while
// ClearNeighbours empties a list that is part of its component and stays usable.
TEST_F(Records, RecordListsFreeTheirRecords) {
    size_t before = BoardRecordCount();
    auto* sites = new vcl::TList;
    sites->Add(NewRecord<TFreeSiteRec>(TRectangle{0, 0, 5, 5}, SideTop));
    sites->Add(NewRecord<TFreeSiteRec>(TRectangle{1, 1, 6, 6}, SideBoth));
    // The record type is given explicitly because the list holds untyped pointers. The caller's
    // pointer is set to null, so it cannot be used again by mistake.
    FreeRecordList<TFreeSiteRec>(sites);
    EXPECT_EQ(sites, nullptr);
    EXPECT_EQ(BoardRecordCount(), before);

    TCompRec* c = NewComponent("U1", "X");
    c->Neighbours.Add(NewRecord<TNeighbourRec>(c, 2));
    ClearNeighbours(c);
    EXPECT_EQ(c->Neighbours.Count(), 0);
}

// AddRectNode appends at the tail and stores the rectangle by value, so the caller can reuse one
// variable for a whole chain.
TEST_F(Records, RectChainsAppendCopies) {
    // An empty chain is a null head. The first append has to change the caller's pointer, which is
    // why it must start as null and not uninitialised.
    TRectNode* head = nullptr;
    TRectangle r{1, 2, 3, 4};
    AddRectNode(head, r);
    r.x1 = 9;
    AddRectNode(head, r);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->Rect, (TRectangle{1, 2, 3, 4}));
    ASSERT_NE(NextRectNode(head), nullptr);
    // The left edge 9 lies beyond the right edge 3 and is kept like that: the chain stores corners
    // as given and does not put them in order.
    EXPECT_EQ(NextRectNode(head)->Rect, (TRectangle{9, 2, 3, 4}));
    EXPECT_EQ(NextRectNode(NextRectNode(head)), nullptr);
}

// A shape with its vertices, on a layer.
TShapeRec* AddShape(TPadStackRec* ps, uint8_t kind, int32_t layer, int32_t size,
                    std::initializer_list<std::pair<int, int>> vertices) {
    auto* s = NewRecord<TShapeRec>(kind);
    s->Layer = layer;
    s->Size = size;
    // link points at the pointer to be filled next, first the shape's Vertices and then the Next
    // of the latest vertex. This keeps the given order without a special case for the first
    // vertex; with no vertices the chain stays null.
    TVertexRec** link = &s->Vertices;
    for (auto [x, y] : vertices) {
        *link = NewRecord<TVertexRec>(x, y);
        link = &(*link)->Next;
    }
    ps->Shapes.Add(s);
    return s;
}

// Flattens the chain into layer and rectangle pairs, in chain order, so a whole stack is compared
// at once, including the order of its layers. A null chain gives an empty vector. Each node must
// have its Extent set, which a freshly made node has not.
std::vector<std::pair<int, TRectangle>> Extents(const TPadStackRec* ps) {
    std::vector<std::pair<int, TRectangle>> out;
    for (TLayerRectNode* n = ps->LayerExtents; n; n = n->Next) out.emplace_back(n->Layer, n->Extent->Rect);
    return out;
}

// Layer 1 has corners (10, 20) and (30, 40), yet its extent begins at (0, 0), because the origin
// is always included. On layer 4 the round shape of size 10 at (100, 0) spans x 90 to 110 and y
// -10 to 10; with the origin that becomes {0, -10, 110, 10}. The stack's Rect joins the layers:
// -25 comes from the inner ones, 110 from layer 4 and 40 from layer 1.
TEST_F(Records, PadStackLayerExtentsStartAtTheOrigin) {
    TPadStackRec* hole = NewPadStack("1");
    AddShape(hole, ShapeRectangle, 1, 0, {{30, 40}, {10, 20}});  // corners in any order
    AddShape(hole, ShapeRound, AllInnerLayers, 25, {});
    AddShape(hole, ShapeRound, 4, 10, {{100, 0}});
    AddShape(hole, ShapeArc, 4, 500, {{0, 0}, {0, 90}});  // arcs take no area
    TPadStackRec* smd = NewPadStack("2");
    // These corners lie on both sides of the origin, so including it changes nothing here.
    AddShape(smd, ShapeLine, 1, 0, {{-5, -6}, {7, 8}});
    TPadStackRec* everywhere = NewPadStack("3");
    AddShape(everywhere, ShapeRound, AllLayers, 5, {});
    // Must be set before the extents are built: it decides which layers a shape for several layers
    // stands for. With 4, AllInnerLayers means 2 and 3, and AllLayers means 1 to 4.
    BottomLayer = 4;

    // Takes no argument and handles all three stacks in one call, since NewPadStack has put them
    // on the global list.
    BuildPadStackLayerRects();

    std::vector<std::pair<int, TRectangle>> holeExpected{
        {1, {0, 0, 30, 40}}, {2, {-25, -25, 25, 25}}, {3, {-25, -25, 25, 25}}, {4, {0, -10, 110, 10}}};
    EXPECT_EQ(Extents(hole), holeExpected);
    EXPECT_EQ(hole->Rect, (TRectangle{-25, -25, 110, 40}));
    std::vector<std::pair<int, TRectangle>> smdExpected{{1, {-5, -6, 7, 8}}};
    EXPECT_EQ(Extents(smd), smdExpected);
    EXPECT_EQ(smd->Rect, (TRectangle{-5, -6, 7, 8}));
    EXPECT_EQ(Extents(everywhere).size(), 4u);
}

// The stack's Rect and its layer chain can disagree: Rect becomes ZeroRect while LayerExtents
// stays null. Code that looks up a layer must therefore expect to find no node for it.
TEST_F(Records, PadStackWithNothingOnALayerHasNoExtentThere) {
    TPadStackRec* ps = NewPadStack("1");
    AddShape(ps, ShapeRound, 1, 0, {});  // a round pad of size 0 covers only its origin
    BuildPadStackLayerRects();
    EXPECT_EQ(ps->LayerExtents, nullptr);
    EXPECT_EQ(ps->Rect, ZeroRect) << "the stack's extent still grows by the origin";
}

// ---------------------------------------------------------------- placement tree

TEST_F(Records, PlaceTreeLinksOrdinalsAndPreorder) {
    TCompRec* comps[6];
    TPlaceNode* n[6];
    for (int i = 0; i < 6; ++i) {
        comps[i] = NewComponent("C" + std::to_string(i), "X");
        n[i] = NewRecord<TPlaceNode>(comps[i]);
    }
    // Set before any child is added, because the children's ordinals count on from it. The odd
    // start value also shows that they do not simply count from 0.
    n[0]->Ordinal = 10;
    // The tests link a child in two steps, AddChildNode and then the Parent pointer. Parents are
    // added before their own children, so a child's depth and ordinal build on finished values.
    auto add = [](TPlaceNode* parent, TPlaceNode* child) {
        AddChildNode(parent, child);
        child->Parent = parent;
    };
    add(n[0], n[1]);
    add(n[0], n[2]);
    add(n[1], n[3]);
    add(n[0], n[4]);
    add(n[3], n[5]);
    PlaceTreeRoot = n[0];

    EXPECT_EQ(n[0]->ChildCount, 3);
    EXPECT_EQ(n[1]->Ordinal, 10);
    EXPECT_EQ(n[2]->Ordinal, 11);
    EXPECT_EQ(n[4]->Ordinal, 12);
    // n[3] is the first child of n[1] and so repeats its ordinal 10. Ordinals are distinct among
    // siblings, not across the tree.
    EXPECT_EQ(n[3]->Ordinal, 10);
    EXPECT_EQ(n[5]->Depth, 3);

    std::vector<TPlaceNode*> order;
    // Preorder: a node, then its first child's whole branch, then its next sibling. After the leaf
    // n[5] the walk has to come back up past n[3] and n[1] to reach n[2].
    for (TPlaceNode* p = PlaceTreeRoot; p; p = NextPlaceNode(p)) order.push_back(p);
    EXPECT_EQ(order, (std::vector<TPlaceNode*>{n[0], n[1], n[3], n[5], n[2], n[4]}));

    // NextNodeAtDepth marks what it returns, so repeated calls step through one depth and end with
    // null. A new round needs ClearNodeVisits first, otherwise the nodes already returned are
    // skipped.
    EXPECT_EQ(NextNodeAtDepth(1), n[1]);
    EXPECT_EQ(NextNodeAtDepth(1), n[2]);
    EXPECT_EQ(NextNodeAtDepth(1), n[4]);
    EXPECT_EQ(NextNodeAtDepth(1), nullptr);
    ClearNodeVisits();
    EXPECT_EQ(NextNodeAtDepth(1), n[1]);

    // Frees the nodes and sets the global root to null, so that a later walk finds an empty tree.
    FreePlaceTree(PlaceTreeRoot);
    EXPECT_EQ(PlaceTreeRoot, nullptr);
}

// A neighbour is free while its component's Mark is 0. The order of the checks matters, since a
// search that finds nothing changes the node.
TEST_F(Records, FreeNeighboursAndWeights) {
    TCompRec* a = NewComponent("A", "X");
    TCompRec* b = NewComponent("B", "X");
    TCompRec* c = NewComponent("C", "X");
    a->Neighbours.Add(NewRecord<TNeighbourRec>(b, 5));
    a->Neighbours.Add(NewRecord<TNeighbourRec>(c, 2));
    TPlaceNode* node = NewRecord<TPlaceNode>(a);
    // Takes b out of the running, so the search must pass over it although it is first in the list
    // and has the larger weight.
    b->Mark = 1;
    ASSERT_NE(NextFreeNeighbour(node), nullptr);
    // A second call returns c again: the search does not use a neighbour up, only its Mark does.
    EXPECT_EQ(NextFreeNeighbour(node)->Comp, c);
    // The weight ignores Mark, so b still counts 5 while taken. A component that is not in the
    // list weighs 0, as the next line shows for a itself.
    EXPECT_EQ(NeighbourWeight(node, b), 5);
    EXPECT_EQ(NeighbourWeight(node, a), 0);
    c->Mark = 1;
    // Looking in vain sets Done as a side effect, and from then on NeighbourWeight gives 0 even
    // for b, which weighed 5 above.
    EXPECT_EQ(NextFreeNeighbour(node), nullptr);
    EXPECT_EQ(node->Done, 1) << "a node without free neighbours is done";
    EXPECT_EQ(NeighbourWeight(node, b), 0) << "a done node weighs nothing";
}

}  // namespace
