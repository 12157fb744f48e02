// Placement of a component: its rectangle, its pins and rotation.
#include "tests/support/ModelFixture.h"

#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"

#include <gtest/gtest.h>

using namespace tarnvell;

namespace {

class Placement : public model_test::ModelTest {
protected:
    // The preferences are globals that the effective-rules test sets. They go back to zero so that
    // the other tests, which count on no preference, do not inherit them.
    void TearDown() override {
        LargeCompClearance = SmallCompClearance = 0;
        PrefDirection = PrefLayer = 0;
        ModelTest::TearDown();
    }
    // A footprint with the given frame and one pad per position.
    TFootprintRec* Footprint(const char* name, TRectangle frame, std::vector<TIntPoint> pads = {{0, 0}}) {
        // Pads are named "1", "2" and so on in the order given, and each gets a rectangle of 10 by
        // 10 around its position.
        TFootprintRec* fp = NewFootprint(name);
        fp->Frame = frame;
        int n = 1;
        for (TIntPoint p : pads) {
            auto* pad = NewRecord<TPadRec>(p.x, p.y, std::to_string(n++));
            pad->Rect = TRectangle{p.x - 5, p.y - 5, p.x + 5, p.y + 5};
            fp->Pads.Add(pad);
        }
        fp->PadCount = fp->Pads.Count();
        // More than three pads makes size class 1, otherwise 2. The kind test relies on this: four
        // pads count as a large part and two as a small one.
        fp->SizeClass = fp->PadCount > 3 ? 1 : 2;
        return fp;
    }
    TCompRec* Comp(const char* designator, TFootprintRec* fp, int32_t x = 0, int32_t y = 0, int32_t rotation = 0,
                   bool bottom = false) {
        TCompRec* c = NewComponent(designator, fp->Name);
        // The footprint has to be linked before placing, because the component's rectangle comes
        // from the footprint's frame. The pins follow in pad order, so FirstPin->Next belongs to
        // pad "2".
        c->Footprint = fp;
        PlaceComponent(c, x, y, rotation, bottom);
        CreateCompPins(c);
        return c;
    }
};

TEST_F(Placement, RectAtMultiplesOf90IsTheTurnedFrame) {
    // The frame has four different extents, so a swapped side or sign shows up. A quarter turn
    // takes (x, y) to (-y, x): the y range -20 to 40 becomes x from 960 to 1020. On the bottom, x
    // is mirrored before turning, so -10 to 30 becomes -30 to 10.
    TFootprintRec* fp = Footprint("F", {-10, -20, 30, 40});
    TCompRec* c = Comp("U1", fp, 1000, 2000);
    struct Case {
        int32_t rotation;
        bool bottom;
        TRectangle rect;
    } cases[] = {
        {0, false, {990, 1980, 1030, 2040}},  {90, false, {960, 1990, 1020, 2030}},
        {180, false, {970, 1960, 1010, 2020}}, {270, false, {980, 1970, 1040, 2010}},
        {0, true, {970, 1980, 1010, 2040}},   {90, true, {960, 1970, 1020, 2010}},
    };
    for (const Case& k : cases) {
        PlaceComponent(c, 1000, 2000, k.rotation, k.bottom);
        EXPECT_EQ(c->Rect, k.rect) << k.rotation << (k.bottom ? " bottom" : " top");
    }
}

TEST_F(Placement, RectAtOtherAnglesHoldsTheOriginAndTheTurnedCorners) {
    // The frame lies wholly away from the origin, so the origin has to be included separately. The
    // lowest corner, (100, 100), turns to y = 141, yet the rectangle starts at 0. The x limits
    // come from the corners at -35 and 71.
    TFootprintRec* fp = Footprint("F", {100, 100, 200, 150});
    TCompRec* c = Comp("U1", fp, 1000, 0, 45);
    EXPECT_TRUE(PointInRectRec(1000, 0, c->Rect));
    for (TIntPoint corner : {TIntPoint{100, 100}, TIntPoint{100, 150}, TIntPoint{200, 150}, TIntPoint{200, 100}}) {
        TIntPoint p = TransformPoint(1000, 0, corner.x, corner.y, false, 45);
        EXPECT_TRUE(PointInRectRec(p.x, p.y, c->Rect)) << corner.x << "," << corner.y;
    }
    EXPECT_EQ(c->Rect, (TRectangle{965, 0, 1071, 247}));
    EXPECT_LT(c->Rect.y2, 1000) << "the y range does not reach the x of the origin";
}

TEST_F(Placement, PinsFollowEveryPlacement) {
    TFootprintRec* fp = Footprint("F", {-20, -20, 20, 20}, {{-10, 0}, {10, 5}});
    TCompRec* c = Comp("U1", fp);
    // Pad (10, 5) is mirrored to (-10, 5) and turned to (-5, -10), which puts it at (495, 590).
    // The pins were made at the old placement, so PlaceComponent must move them.
    PlaceComponent(c, 500, 600, 90, true);
    TPinRec* second = c->FirstPin->Next;
    EXPECT_EQ((TIntPoint{second->X, second->Y}), (TIntPoint{495, 590}));
    TRectangle r;
    GetPinRect(second, r);
    EXPECT_EQ(r, (TRectangle{490, 585, 500, 595}));
}

TEST_F(Placement, Rotate180InPlaceTurnsAboutTheRectCentre) {
    TFootprintRec* fp = Footprint("F", {-10, -10, 40, 10});
    TCompRec* c = Comp("U1", fp, 10, 20, 90);
    ASSERT_EQ(c->Rect, (TRectangle{0, 10, 20, 60}));
    // The origin is reflected through the rectangle's centre, here (10, 35): y goes from 20 to 2 *
    // 35 - 20 = 50 and x stays 10. That keeps the occupied area unchanged even though the origin
    // is not in its middle.
    Rotate180InPlace(c);
    EXPECT_EQ(c->Y, 50);
    EXPECT_EQ(c->Rotation, 270);
    EXPECT_EQ(c->Rect, (TRectangle{0, 10, 20, 60}));
    Rotate180InPlace(c);
    EXPECT_EQ((std::tuple{c->X, c->Y, c->Rotation}), (std::tuple{10, 20, 90})) << "twice restores the placement";
    // At rotation 0 the rectangle spans x from -5 to 45 with its centre at 20, so the origin moves
    // from 5 to 35.
    PlaceComponent(c, 5, 0, 0, false);
    Rotate180InPlace(c);
    EXPECT_EQ((std::tuple{c->X, c->Rotation}), (std::tuple{35, 180}));
}

TEST_F(Placement, PlacementCopiesCarryNoMirrorFlags) {
    TFootprintRec* fp = Footprint("F", {-10, -10, 10, 10});
    TCompRec* c = Comp("U1", fp, 100, 200, 90, true);
    TConflictRec* record = NewRecord<TConflictRec>();
    // The kind is set before copying to show that CopyPlacement writes the position, rotation and
    // side and leaves the rest of the record alone.
    record->Kind = ConflictKeepOut;
    CopyPlacement(c, *record);
    EXPECT_EQ((std::tuple{record->X, record->Y, record->Rotation, record->Bottom, record->Kind}),
              (std::tuple{100, 200, 90, uint8_t{1}, ConflictKeepOut}));
    // Moves the component away first, so that the values checked after SetPlacement can come from
    // the record alone.
    PlaceComponent(c, 0, 0, 0, false);
    SetPlacement(c, *record);
    EXPECT_EQ((std::tuple{c->X, c->Y, c->Rotation, c->Bottom}), (std::tuple{100, 200, 90, uint8_t{1}}));
    EXPECT_EQ((std::tuple{c->MirrorX, c->MirrorY}), (std::tuple{uint8_t{0}, uint8_t{0}}));
    SaveMovePlacement(c);
    EXPECT_EQ((std::tuple{MoveStartX, MoveStartY, MoveStartRotation, MoveStartSide}),
              (std::tuple{100, 200, 90, uint8_t{1}}));
    EXPECT_EQ(PlacementLayer(c), 16);
}

TEST_F(Placement, NaturalOrientationFromTheFrame) {
    // The longer side chooses between 90 or 270 for a wide frame and 0 or 180 otherwise; the side
    // of the origin on which the frame reaches further then decides. The frame from -60 to 20 is
    // wide and reaches further to negative x, so it gives 270. A wide frame centred on the origin
    // gives 90.
    struct Case {
        TRectangle frame;
        int32_t orientation;
    } cases[] = {
        {{-50, -20, 50, 20}, 90}, {{-20, -10, 20, 60}, 180}, {{-20, -60, 20, 10}, 0}, {{-60, -10, 20, 10}, 270},
        {{-10, -10, 10, 10}, 0},  // square: not wider than tall
    };
    for (const Case& c : cases) {
        TFootprintRec* fp = NewRecord<TFootprintRec>("F");
        fp->Frame = c.frame;
        SetNaturalOrientation(fp);
        EXPECT_EQ(fp->NaturalOrientation, c.orientation) << c.frame.x1 << "," << c.frame.y1;
    }
}

TEST_F(Placement, KindFromFootprintAndDesignator) {
    TFootprintRec* one = Footprint("HOLE", {-5, -5, 5, 5});
    TFootprintRec* large = Footprint("DIP", {-5, -5, 5, 5}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    TFootprintRec* small = Footprint("R", {-5, -5, 5, 5}, {{0, 0}, {1, 0}});
    // The checks have an order. A single pad wins over the designator, the connector letters J and
    // P win over size, and a large part ignores letters such as C. Only then does the first letter
    // sort the small parts, in either case; other letters and an empty designator give a plain
    // small part.
    struct Case {
        const char* designator;
        TFootprintRec* fp;
        int32_t kind;
    } cases[] = {
        {"J1", one, KindSinglePad},   {"J1", large, KindConnector}, {"p3", large, KindConnector},
        {"U1", large, KindLargePart}, {"C1", large, KindLargePart}, {"C1", small, KindCapacitor},
        {"c1", small, KindCapacitor}, {"L1", small, KindInductor},  {"Q1", small, KindTransistor},
        {"T1", small, KindTransistor}, {"D1", small, KindDiode},    {"z1", small, KindDiode},
        {"R1", small, KindSmallPart}, {"", small, KindSmallPart},
    };
    for (const Case& k : cases) {
        TCompRec* c = Comp(k.designator, k.fp);
        SetCompKind(c);
        EXPECT_EQ(c->Kind, k.kind) << k.designator << " on " << k.fp->Name;
    }
}

TEST_F(Placement, EffectiveRulesResolveFootprintClassAndPreference) {
    // The three sources hold different numbers, so a result shows where it came from. A footprint
    // rule is tried first, then the component class, then these preferences; values of 0 or -1 in
    // a rule pass on to the next source.
    LargeCompClearance = 300;
    SmallCompClearance = 100;
    PrefDirection = 2;
    PrefLayer = 1;
    auto* cls = NewRecord<TCompClassRec>("MEM", "");
    cls->Clear = 700;
    cls->Direction = 3;
    cls->Layer = 2;
    CompClassList->Add(cls);
    // A class whose values are left unset must not hide the preferences.
    auto* bare = NewRecord<TCompClassRec>("PLAIN", "");
    CompClassList->Add(bare);
    // Stands at index 0 of its list, as MEM does in the class list. For a decoupling member with
    // index 0 neither 900 nor 700 may appear; the preference of 100 applies.
    auto* group = NewRecord<TCompClassRec>("Decoup_VCC", "");
    group->Clear = 900;
    DecouplingList->Add(group);

    struct Case {
        const char* what;
        int32_t sizeClass, ruleClear, ruleDirection, ruleLayer;
        int32_t classIndex;
        uint8_t decouplingMember;
        int32_t clearance, direction, layer;
    } cases[] = {
        {"large, no rule, no class", 1, -1, -1, -1, -1, 0, 300, 2, 1},
        {"small, no rule, no class", 2, -1, -1, -1, -1, 0, 100, 2, 1},
        {"other size class", 3, -1, -1, -1, -1, 0, 0, 2, 1},
        {"rule value 0 is no rule", 2, 0, 0, 0, -1, 0, 100, 2, 1},
        {"footprint rule first", 2, 50, 4, 2, 0, 0, 50, 4, 2},
        {"class under no rule", 2, -1, -1, -1, 0, 0, 700, 3, 2},
        {"class with zero values", 2, -1, -1, -1, 1, 0, 100, 2, 1},
        {"decoupling member skips its group", 2, -1, -1, -1, 0, 1, 100, 2, 1},
        {"index out of the list", 2, -1, -1, -1, 7, 0, 100, 2, 1},
    };
    // Clearance depends on the size class when it comes from the preferences, and size class 3 has
    // none, so it gives 0. Direction and layer preferences apply to any size.
    for (const Case& k : cases) {
        TFootprintRec* fp = NewRecord<TFootprintRec>("F");
        fp->SizeClass = k.sizeClass;
        fp->RuleClear = k.ruleClear;
        fp->RuleDirection = k.ruleDirection;
        fp->RuleLayer = k.ruleLayer;
        TCompRec* c = NewRecord<TCompRec>("X1", "F");
        c->Footprint = fp;
        c->ClassIndex = k.classIndex;
        c->DecouplingMember = k.decouplingMember;
        EXPECT_EQ(GetCompClearance(c), k.clearance) << k.what;
        EXPECT_EQ(GetCompDirectionMode(c), k.direction) << k.what;
        EXPECT_EQ(GetCompLayerMode(c), k.layer) << k.what;
        EXPECT_EQ(PrefersBottom(c), k.layer == 2) << k.what;
    }
}

TEST_F(Placement, DirectionAngles) {
    struct Case {
        int32_t mode, natural, angle;
    } cases[] = {{1, 0, 0}, {1, 90, 270}, {2, 0, 180}, {2, 180, 0}, {3, 90, 180}, {3, 0, 270},
                 {4, 0, 90}, {4, 270, 180}, {5, 0, 0}, {0, 90, 45}};
    // Modes 1 to 4 ask for the directions 0, 180, 270 and 90, and the part's natural orientation
    // is subtracted. Mode 4 on a natural 270 gives 90 - 270 = -180, which is 180.
    for (const Case& k : cases) {
        TFootprintRec* fp = NewRecord<TFootprintRec>("F");
        fp->NaturalOrientation = k.natural;
        fp->RuleDirection = k.mode;
        TCompRec* c = NewRecord<TCompRec>("X1", "F");
        c->Footprint = fp;
        // Mode 0 asks for no direction, so the current rotation must be returned. The odd value 45
        // cannot be mistaken for a computed angle.
        c->Rotation = 45;
        EXPECT_EQ(GetCompDirectionAngle(c), k.angle) << "mode " << k.mode << " natural " << k.natural;
    }
}

TEST_F(Placement, PinQueries) {
    TFootprintRec* fp = Footprint("F", {-50, -50, 50, 50}, {{-20, 0}, {0, 0}, {20, 0}, {40, 0}});
    TCompRec* c = Comp("U1", fp, 1000, 1000);
    auto* vcc = NewRecord<TNetRec>("VCC");
    auto* gnd = NewRecord<TNetRec>("GND");
    TPinRec* p = c->FirstPin;
    // The pins lie at x = 980, 1000, 1020 and 1040. The first and third are on VCC, the second on
    // GND, and the fourth is given no net.
    p->Net = vcc;
    p->Next->Net = gnd;
    p->Next->Next->Net = vcc;
    EXPECT_EQ(CountPinsOnNet(c, "VCC"), 2);
    EXPECT_EQ(CountPinsOnNet(c, "vcc"), 0) << "net names are exact";
    int32_t x = -1;
    int32_t y = -1;
    // Pin numbers start at 1 and are held within range: 0 gives the first VCC pin and 3 gives the
    // last of the two.
    for (auto [n, expectX] : {std::pair{0, 980}, {1, 980}, {2, 1020}, {3, 1020}}) {
        NthPinOnNet(c, "VCC", x, y, n);
        EXPECT_EQ(x, expectX) << n;
    }
    // Without a pin on the net both outputs are set to 0. NearestPinOnNet differs and falls back
    // to the component's first pin.
    NthPinOnNet(c, "NONE", x, y, 1);
    EXPECT_EQ((TIntPoint{x, y}), (TIntPoint{0, 0}));
    NearestPinOnNet(c, "VCC", 1000, 1000, x, y);
    EXPECT_EQ(x, 980) << "the first of two equally near pins";
    NearestPinOnNet(c, "VCC", 1015, 0, x, y);
    EXPECT_EQ(x, 1020);
    NearestPinOnNet(c, "NONE", 0, 0, x, y);
    EXPECT_EQ(x, 980) << "the first pin when none is on the net";
    // The point is the outer corner of the third pin's rectangle, which spans 1015 to 1025 and 995
    // to 1005.
    EXPECT_EQ(PinAt(1025, 1005, c), p->Next->Next) << "edges included";
    EXPECT_EQ(PinAt(1030, 1006, c), nullptr);
    EXPECT_EQ(FindPinByPadName(c, "4"), p->Next->Next->Next);
    EXPECT_EQ(FindPinByPadName(c, "5"), nullptr);
}

TEST_F(Placement, MarksAndClusters) {
    TFootprintRec* fp = Footprint("F", {-5, -5, 5, 5}, {{0, 0}, {1, 0}});
    TCompRec* a = Comp("U1", fp);
    TCompRec* b = Comp("U2", fp);
    SetCompMarks(a);
    EXPECT_TRUE(a->Mark && a->FirstPin->Mark && a->FirstPin->Next->Mark);
    a->FirstPin->Mark = 0;
    // The component's mark is derived from its pins here: one unmarked pin is enough to take it
    // away.
    UpdateCompMark(a);
    EXPECT_EQ(a->Mark, 0);
    ClearCompMarks(a);
    a->FirstPin->Next->Mark = 0;
    SetCompMarks(b);
    ClearAllCompMarks();
    EXPECT_EQ(b->Mark, 0);
    EXPECT_EQ(b->FirstPin->Mark, 1) << "pins untouched";
    auto* cls = NewRecord<TCompClassRec>("K", "");
    for (TCompRec* c : {a, b}) {
        auto* pos = NewRecord<TRefPos>();
        pos->SetFromComp(c);
        cls->Positions.Add(pos);
    }
    // The cluster reaches its components through the stored positions, so both must change
    // although they are in no class by index.
    SetClusterPlaced(cls);
    EXPECT_TRUE(a->Placed && b->Placed);
    ClearClusterPlaced(cls);
    EXPECT_FALSE(a->Placed || b->Placed);
}

TEST_F(Placement, SumPadAreaOnEitherSide) {
    TFootprintRec* fp = Footprint("F", {-5, -5, 5, 5}, {{0, 0}, {1, 0}});
    TCompRec* c = Comp("U1", fp);
    for (TPadRec* pad : Items<TPadRec>(fp->Pads)) {
        // Each pad gets a stack with separate extents for layer 1 and layer 16, of different area,
        // so the result shows which side was summed.
        pad->PadStack = NewPadStack("s");
        auto* top = NewRecord<TLayerRectNode>(1);
        top->Extent = NewRecord<TRectNode>();
        top->Extent->Rect = TRectangle{0, 0, 10, 10};
        auto* bottom = NewRecord<TLayerRectNode>(16);
        bottom->Extent = NewRecord<TRectNode>();
        bottom->Extent->Rect = TRectangle{0, 0, 4, 5};
        top->Next = bottom;
        pad->PadStack->LayerExtents = top;
    }
    // Two pads of 10 by 10 make 200. A margin of 2 widens each side by 2 in total, so 2 * 12 * 12
    // = 288. The bottom extents of 4 by 5 give 40.
    EXPECT_EQ(SumPadArea(c, 0, false), 200.0);
    EXPECT_EQ(SumPadArea(c, 2, false), 288.0);
    EXPECT_EQ(SumPadArea(c, 0, true), 40.0);
}

}  // namespace
