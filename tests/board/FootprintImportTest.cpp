// Footprints, pad stacks and pins read from components of the stand-in
// editor, and the pads outside components.
#include "ImportFixture.h"

#include "addin/board/FootprintImport.h"
#include "addin/board/HostUnits.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Placement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

using namespace tarnvell;
using testing_support::ImportTest;
using testing_support::WithComponentFirst;

namespace {

// Every value of a footprint that its frame fixes, by name.
using Values = std::vector<std::pair<std::string, int64_t>>;

void AddRect(Values& v, const std::string& what, const TRectangle& r) {
    v.emplace_back(what + ".x1", r.x1);
    v.emplace_back(what + ".y1", r.y1);
    v.emplace_back(what + ".x2", r.x2);
    v.emplace_back(what + ".y2", r.y2);
}

void AddShape(Values& v, const std::string& what, const TShapeRec* s) {
    v.emplace_back(what + ".kind", s->Kind);
    v.emplace_back(what + ".layer", s->Layer);
    v.emplace_back(what + ".size", s->Size);
    v.emplace_back(what + ".width", s->Width);
    int i = 0;
    for (const TVertexRec* p = s->Vertices; p; p = p->Next, ++i) {
        v.emplace_back(what + ".v" + std::to_string(i) + ".x", p->X);
        v.emplace_back(what + ".v" + std::to_string(i) + ".y", p->Y);
    }
}

Values FootprintValues(const TFootprintRec* fp) {
    Values v;
    v.emplace_back("PadCount", fp->PadCount);
    v.emplace_back("AllSmd", fp->AllSmd);
    v.emplace_back("SizeClass", fp->SizeClass);
    AddRect(v, "Frame", fp->Frame);
    AddRect(v, "OutlineRect", fp->OutlineRect);
    for (TPadRec* p : Items<TPadRec>(fp->Pads)) {
        std::string w = "pad " + p->Designator;
        v.emplace_back(w + ".x", p->X);
        v.emplace_back(w + ".y", p->Y);
        v.emplace_back(w + ".rotation", p->Rotation);
        AddRect(v, w + ".Rect", p->Rect);
        const TPadStackRec* s = p->PadStack;
        v.emplace_back(w + ".stack", std::stoi(s->Name));
        v.emplace_back(w + ".smd", s->Smd);
        v.emplace_back(w + ".hole", s->Hole);
        AddRect(v, w + ".stack.Rect", s->Rect);
        int i = 0;
        for (TShapeRec* sh : Items<TShapeRec>(s->Shapes)) AddShape(v, w + ".shape" + std::to_string(i++), sh);
    }
    int i = 0;
    for (TShapeRec* sh : Items<TShapeRec>(fp->Outline)) AddShape(v, "outline" + std::to_string(i++), sh);
    return v;
}

// Equal names in the same order, values within the tolerance.
void ExpectSameValues(const Values& actual, const Values& expected, int64_t tolerance, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i].first, expected[i].first) << what;
        EXPECT_LE(std::llabs(actual[i].second - expected[i].second), tolerance)
            << what << ": " << actual[i].first << " is " << actual[i].second << ", expected " << expected[i].second;
    }
}

std::string Show(const TRectangle& r) {
    std::ostringstream s;
    s << "(" << r.x1 << ", " << r.y1 << ", " << r.x2 << ", " << r.y2 << ")";
    return s.str();
}

std::string ShowShapes(const TPadStackRec* s) {
    std::ostringstream o;
    for (TShapeRec* sh : Items<TShapeRec>(s->Shapes)) {
        o << "L" << sh->Layer << " k" << int(sh->Kind);
        if (sh->Kind == ShapeRound) o << " r" << sh->Size;
        for (const TVertexRec* v = sh->Vertices; v; v = v->Next) o << " (" << v->X << ", " << v->Y << ")";
        o << ";";
    }
    return o.str();
}

}  // namespace

// ---------------------------------------------------------------- the footprint's frame

TEST_F(ImportTest, EverySideAndRotationGivesTheOneLocalFootprint) {
    // The footprint comes from the pattern's first component: each import
    // puts another one first.
    auto build = [&](const std::string& designator) {
        EXPECT_EQ(Import(WithComponentFirst("frames.board", designator)), 0) << designator;
        EXPECT_EQ(CompList->Count(), 10) << designator;
        return FootprintValues(FindFootprint("SOT-F"));
    };
    const Values reference = build("T0");
    // Pads in the frame, each pad stack's shapes, the outline and the arc.
    const Values expected = {
        {"PadCount", 4}, {"AllSmd", 0}, {"SizeClass", 1},
        {"Frame.x1", -150000}, {"Frame.y1", -120000}, {"Frame.x2", 190000}, {"Frame.y2", 140000},
        {"OutlineRect.x1", -150000}, {"OutlineRect.y1", -120000}, {"OutlineRect.x2", 190000}, {"OutlineRect.y2", 140000},
    };
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(reference[i], expected[i]);

    std::map<std::string, int64_t> ref(reference.begin(), reference.end());
    EXPECT_EQ(ref["pad 1.x"], -100000);
    EXPECT_EQ(ref["pad 1.y"], -50000);
    EXPECT_EQ(ref["pad 3.y"], 80000);
    EXPECT_EQ(ref["outline2.kind"], ShapeArc);
    EXPECT_EQ(ref["outline2.size"], 40000);
    EXPECT_EQ(ref["outline2.v0.x"], 150000);
    EXPECT_EQ(ref["outline2.v0.y"], 100000);
    EXPECT_EQ(ref["outline2.v1.x"], 0);   // start angle
    EXPECT_EQ(ref["outline2.v1.y"], 90);  // end angle

    for (const char* d : {"T90", "T180", "T270", "B0", "B90", "B180", "B270"}) ExpectSameValues(build(d), reference, 0, d);
    // Other angles turn by cosine and sine: a unit of rounding either way.
    for (const char* d : {"T45", "B45"}) ExpectSameValues(build(d), reference, 1, d);
}

TEST_F(ImportTest, PadStacksAndTheirLayerRectangles) {
    Open("frames.board");
    ASSERT_EQ(PadStackList->Count(), 4);
    auto stack = [](int i) { return PadStackList->At<TPadStackRec>(i); };
    struct Row {
        const char* name;
        uint8_t smd;
        int32_t hole;
        const char* shapes;
        TRectangle rect;
    };
    const Row rows[] = {
        // A rectangle: two corners, halves truncated.
        {"0", 1, 0, "L1 k2 (-30000, -20000) (30000, 20000);", {-30000, -20000, 30000, 20000}},
        // A round of unequal sizes is a rectangle; turned by 90 its sizes change places.
        {"1", 1, 0, "L1 k2 (-15000, -25000) (15000, 25000);", {-15000, -25000, 15000, 25000}},
        // Through hole: top, all inner layers and bottom; rounds hold their radius.
        {"2", 0, 30000, "L1 k2 (-35000, -25000) (35000, 25000);L124 k3 r25000;L16 k3 r30000;",
         {-35000, -30000, 35000, 30000}},
        // Host shape code 6 makes no shape at all; the layer extents of the
        // import's last step make it the pad's centre point.
        {"3", 1, 0, "", ZeroRect},
    };
    for (int i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(stack(i)->Name, r.name);
        EXPECT_EQ(stack(i)->Smd, r.smd) << r.name;
        EXPECT_EQ(stack(i)->Hole, r.hole) << r.name;
        EXPECT_EQ(ShowShapes(stack(i)), r.shapes) << r.name;
        EXPECT_EQ(Show(stack(i)->Rect), Show(r.rect)) << r.name;
    }
    // The pad without a shape is its centre point and does not widen the frame.
    TFootprintRec* fp = FindFootprint("SOT-F");
    TPadRec* pad4 = fp->Pads.At<TPadRec>(3);
    EXPECT_EQ(Show(pad4->Rect), Show(TRectangle{30000, 0, 30000, 0}));
    EXPECT_EQ(Show(fp->Frame), Show(TRectangle{-150000, -120000, 190000, 140000}));

    auto extents = [](const TPadStackRec* s) {
        std::ostringstream o;
        for (const TLayerRectNode* n = s->LayerExtents; n; n = n->Next) o << n->Layer << Show(n->Extent->Rect) << ";";
        return o.str();
    };
    EXPECT_EQ(extents(stack(0)), "1(-30000, -20000, 30000, 20000);");
    std::string inner;
    for (int l = 2; l <= 15; ++l) inner += std::to_string(l) + "(-25000, -25000, 25000, 25000);";
    EXPECT_EQ(extents(stack(2)), "1(-35000, -25000, 35000, 25000);" + inner + "16(-30000, -30000, 30000, 30000);");
    EXPECT_EQ(extents(stack(3)), "");
}

TEST_F(ImportTest, PadStacksOfTheBuildRules) {
    struct Row {
        const char* what;
        uint8_t top;
        int32_t tx, ty;
        uint8_t inner;
        int32_t ix, iy;
        uint8_t bottom;
        int32_t bx, by, hole, rotation;
        const char* shapes;
    };
    const Row rows[] = {
        {"through hole turned by 90", ShapeRectangle, 60, 40, ShapeRectangle, 50, 50, ShapeRectangle, 60, 40, 300, 90,
         "L1 k2 (-20, -30) (20, 30);L124 k2 (-25, -25) (25, 25);L16 k2 (-20, -30) (20, 30);"},
        {"turned by 180 keeps its sizes", ShapeRectangle, 60, 40, 0, 0, 0, 0, 0, 0, 0, 180, "L1 k2 (-30, -20) (30, 20);"},
        {"turned by 45 exchanges them", ShapeRectangle, 60, 40, 0, 0, 0, 0, 0, 0, 0, 45, "L1 k2 (-20, -30) (20, 30);"},
        {"round of unequal sizes", ShapeRound, 50, 40, 0, 0, 0, 0, 0, 0, 0, 0, "L1 k2 (-25, -20) (25, 20);"},
        {"odd sizes truncate alike", ShapeRectangle, 51, 41, 0, 0, 0, 0, 0, 0, 0, 0, "L1 k2 (-25, -20) (25, 20);"},
        {"kind 5 makes no shape", 5, 40, 40, 0, 0, 0, 0, 0, 0, 0, 0, ""},
        {"no hole: only the top layer", ShapeRound, 40, 40, ShapeRound, 90, 90, ShapeRound, 90, 90, 0, 0,
         "L1 k3 r20;"},
    };
    int n = 0;
    for (const Row& r : rows) {
        TPadStackRec* s = BuildPadstack(r.top, r.tx, r.ty, r.inner, r.ix, r.iy, r.bottom, r.bx, r.by, r.hole, r.rotation);
        EXPECT_EQ(s->Name, std::to_string(n++)) << r.what;
        EXPECT_EQ(ShowShapes(s), r.shapes) << r.what;
        EXPECT_EQ(s->Smd, r.hole == 0 ? 1 : 0) << r.what;
        EXPECT_EQ(s->Hole, r.hole / 10) << r.what;
    }
    EXPECT_EQ(PadStackCount, n);
    // Host shape codes by their low 7 bits.
    const std::pair<int, int> codes[] = {{0, 0},  {1, 3},  {2, 2},  {3, 3},  {4, 3},   {5, 5},
                                         {6, 0},  {7, 2},  {8, 2},  {9, 0},  {130, 2}, {255, 0}};
    for (auto [code, kind] : codes) EXPECT_EQ(MapPadShape(static_cast<uint8_t>(code)), kind) << code;
}

// ---------------------------------------------------------------- pins

namespace {

// The host pads of a component on the board, in model coordinates.
std::vector<TIntPoint> HostPadPositions(uint32_t comp) {
    std::vector<TIntPoint> r;
    ForEachHostObject(comp, sdk::PcbKind_Pad, sdk::PcbIterate_Component, 0, [&](uint32_t h) {
        auto pad = ReadPcbObject<TPcbPad>(h);
        r.push_back(TIntPoint{HostToModelX(pad->X), HostToModelY(pad->Y)});
    });
    return r;
}

}  // namespace

TEST_F(ImportTest, PinsLieOnTheHostPadsOnBothSidesAtEveryRotation) {
    // The footprint built from the top part at 0, then from the bottom part at 45.
    for (const char* builder : {"T0", "B45"}) {
        ASSERT_EQ(Import(WithComponentFirst("pins.board", builder)), 0) << builder;
        std::vector<uint32_t> comps = HostComponents();
        ASSERT_EQ(comps.size(), 10u);
        ASSERT_EQ(FootprintList->Count(), 1);
        for (uint32_t h : comps) {
            std::string d = ReadPcbObject<TPcbComponent>(h)->GetName();
            TCompRec* c = FindComponent(d);
            ASSERT_NE(c, nullptr) << d;
            int64_t tolerance = c->Rotation % 90 == 0 ? 0 : 1;
            std::vector<TIntPoint> pads = HostPadPositions(h);
            int i = 0;
            for (TPinRec* p = c->FirstPin; p; p = p->Next, ++i) {
                ASSERT_LT(i, static_cast<int>(pads.size())) << d;
                EXPECT_LE(std::llabs(int64_t{p->X} - pads[i].x), tolerance) << d << " pin " << i + 1;
                EXPECT_LE(std::llabs(int64_t{p->Y} - pads[i].y), tolerance) << d << " pin " << i + 1;
            }
            EXPECT_EQ(i, 3) << d;
        }
    }
    // The host's bottom rotations in model terms: 180 less, normalised.
    EXPECT_EQ(FindComponent("B0")->Rotation, 180);
    EXPECT_EQ(FindComponent("B90")->Rotation, 270);
    EXPECT_EQ(FindComponent("B45")->Rotation, 225);
    EXPECT_EQ(FindComponent("B45")->Bottom, 1);
    EXPECT_EQ(FindComponent("T45")->Rotation, 45);
    EXPECT_TRUE(boxes->boxes.empty());
}

TEST_F(ImportTest, ThePinWalkResolvesMismatchesByNameAndReportsWhatIsMissing) {
    Open("walk.board");
    ASSERT_EQ(CompList->Count(), 4);
    ASSERT_EQ(FootprintList->Count(), 1);

    auto netsOf = [](const TCompRec* c) {
        std::string s;
        for (TPinRec* p = c->FirstPin; p; p = p->Next)
            s += p->Pad->Designator + "=" + (p->Net ? p->Net->Name : std::string("-")) + " ";
        return s;
    };
    EXPECT_EQ(netsOf(FindComponent("U1")), "1=GND 2=SIG 3=VCC ");
    EXPECT_EQ(netsOf(FindComponent("U2")), "1=GND 2=SIG 3=VCC ");  // pads 3, 1, 2 found by name
    EXPECT_EQ(netsOf(FindComponent("U3")), "1=GND 2=- 3=SIG ");    // pad 9 has no pin; the others connect
    EXPECT_EQ(netsOf(FindComponent("U4")), "1=LOST 2=SIG 3=- ");

    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].caption, "Qon/Client Information");
    EXPECT_EQ(boxes->boxes[0].text, "Net : VCC pin U3-9 the pin does not exist");

    EXPECT_EQ(FindComponent("U3")->Connections, 2);
    EXPECT_EQ(FindComponent("U4")->Connections, 2);
    // Every pad on a model net counts, also U3's pad 9 that found no pin.
    EXPECT_EQ(ConnectionCount, 3 + 3 + 3 + 2);

    // The nodes are the pins tied, each at its pin; the first tied is the
    // root of the tree the ratsnest step made of them.
    TNetRec* sig = FindNet("SIG");
    EXPECT_EQ(sig->PinCount, 4);
    EXPECT_EQ(sig->TreeBuilt, 1);
    std::multiset<std::string> nodes;
    for (const TNetNodeRec* n = sig->FirstNode; n; n = NextTreeNode(n)) {
        EXPECT_EQ(n->X, n->Pin->X);
        EXPECT_EQ(n->Y, n->Pin->Y);
        nodes.insert(n->Pin->Owner->Designator + "-" + n->Pin->Pad->Designator);
    }
    EXPECT_EQ(nodes, (std::multiset<std::string>{"U1-2", "U2-2", "U3-3", "U4-2"}));
    EXPECT_EQ(sig->FirstNode->Pin->Owner->Designator, "U1");
    EXPECT_EQ(FindNet("VCC")->PinCount, 2);

    // Every iterator made was destroyed, also on the walk's early way out.
    int made = 0, destroyed = 0;
    for (const std::string& e : editor->Log()) {
        made += e.starts_with("CreateIterator");
        destroyed += e.starts_with("DestroyIterator");
    }
    EXPECT_GT(made, 0);
    EXPECT_EQ(made, destroyed);
}

TEST_F(ImportTest, APadOnANetTheModelLacksIsReportedAndLeftUnconnected) {
    Open("walk.board");
    // The import reads every host net; a model without LOST stands for a
    // host whose pads name a net that its net list does not give.
    NetList->Remove(FindNet("LOST"));
    boxes->boxes.clear();
    auto* scratch = NewRecord<TCompRec>("U4", "D3");
    scratch->Footprint = FindFootprint("D3");
    PlaceComponent(scratch, 0, 0, 0, false);
    CreateCompPins(scratch);
    const int32_t connections = ConnectionCount;
    ConnectComponentPins(*ReadPcbObject<TPcbComponent>(HostComponent("U4")), scratch);

    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].caption, "Qon/Client Error");
    EXPECT_EQ(boxes->boxes[0].text, "Net : <LOST> was not defined in ref :U4");
    std::string nets;
    for (TPinRec* p = scratch->FirstPin; p; p = p->Next) nets += p->Net ? p->Net->Name + " " : "- ";
    EXPECT_EQ(nets, "- SIG - ");
    EXPECT_EQ(scratch->Connections, 1);
    EXPECT_EQ(ConnectionCount, connections + 1);
}

// ---------------------------------------------------------------- free pads

TEST_F(ImportTest, FreePadsTakeTheirNetOrThatOfThePinTheyLieOn) {
    Open("freepads.board");
    ASSERT_EQ(FreePadList->Count(), 3);
    auto pad = [](int i) { return FreePadList->At<TPadRec>(i); };

    EXPECT_EQ(pad(0)->Designator, "MH");
    EXPECT_EQ(pad(0)->X, 400000);
    EXPECT_EQ(pad(0)->Y, 400000);
    EXPECT_EQ(pad(0)->Net, FindNet("GND"));
    EXPECT_EQ(pad(0)->PadStack, nullptr);
    EXPECT_EQ(pad(0)->PadStackName, "2");
    EXPECT_EQ(pad(0)->HostComponent, 0u);
    // The stack of a free pad is never turned, whatever the pad's rotation.
    TPadStackRec* mh = PadStackList->At<TPadStackRec>(2);
    EXPECT_EQ(ShowShapes(mh), "L1 k2 (-40000, -30000) (40000, 30000);L124 k2 (-40000, -30000) (40000, 30000);"
                              "L16 k2 (-40000, -30000) (40000, 30000);");
    EXPECT_EQ(mh->Hole, 30000);

    EXPECT_EQ(pad(1)->Designator, "TP");
    EXPECT_EQ(pad(1)->X, 250000);
    EXPECT_EQ(pad(1)->Y, 100000);
    EXPECT_EQ(pad(1)->Net, FindNet("VCC"));  // R1's pin 2 lies there
    EXPECT_EQ(pad(1)->PadStackName, "3");

    EXPECT_EQ(pad(2)->Designator, "X");
    EXPECT_EQ(pad(2)->X, -1);  // 15 left of the origin: toward zero
    EXPECT_EQ(pad(2)->Y, -2);
    EXPECT_EQ(pad(2)->Net, nullptr);
    EXPECT_TRUE(boxes->boxes.empty());
}
