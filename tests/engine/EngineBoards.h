// Boards for the engine's tests: hand-made ones wired pin by pin, and
// generated ones with the features the engine tells apart (one-pad parts,
// small and large parts, decoupling members, fixed parts, power-class and
// plane nets, many equal weights).
#pragma once

#include "tests/support/BoardBuilders.h"

#include "addin/engine/EngineHooks.h"
#include "addin/model/CongestionGrid.h"
#include "addin/model/ModelState.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace engine_test {

using namespace tarnvell;
using model_test::AddPin;
using model_test::MakeComp;
using model_test::MakeFootprint;
using model_test::MakeNet;

class EngineTest : public model_test::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        IncludeSmallInTree = 0;
        EngineHooks = TEngineHooks{};
    }
    void TearDown() override {
        EngineHooks = TEngineHooks{};
        LargeCompClearance = SmallCompClearance = 0;
        PrefDirection = PrefLayer = 0;
        ModelTest::TearDown();
    }
};

// The live congestion grid on over the model as it stands.
inline void StartLiveGrid() {
    UnitScale = 1000;
    LayerTable[1].InUse = 1;
    LayerTable[BottomLayer].InUse = 1;
    if (!DefaultRule) model_test::SetDefaultRule();
    BuildPadStackLayerRects();
    LiveCongestion = 1;
    BuildCongestionGrid();
    FillCongestionGrid();
}

// The live grid as it stands against one built from scratch on the same
// placements and trees (which then replaces it).
inline void ExpectLiveGridFresh(const std::string& what) {
    struct Cell {
        double pad, wire;
        int32_t value;
    };
    auto cells = [] {
        std::vector<Cell> out;
        for (TCongCell* c : Items<TCongCell>(CongCellList)) out.push_back(Cell{c->PadDemand, c->WireDemand, c->Value});
        return out;
    };
    ASSERT_EQ(CongGridKind, TCongGridKind::Live) << what;
    const std::vector<Cell> live = cells();
    const int32_t score = CongScore;
    BuildCongestionGrid();
    FillCongestionGrid();
    const std::vector<Cell> fresh = cells();
    ASSERT_EQ(live.size(), fresh.size()) << what;
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_NEAR(live[i].pad, fresh[i].pad, 1e-6 * (1 + std::fabs(fresh[i].pad))) << what << " cell " << i;
        EXPECT_NEAR(live[i].wire, fresh[i].wire, 1e-6 * (1 + std::fabs(fresh[i].wire))) << what << " cell " << i;
        EXPECT_EQ(live[i].value, fresh[i].value) << what << " cell " << i;
    }
    EXPECT_EQ(score, CongScore) << what;
    EXPECT_EQ(TouchedNets->Count(), 0) << what;
}

// What the display hooks were asked to do, one line a call.
struct DrawLog {
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Install() {
        Lines().clear();
        EngineHooks.EraseComponent = [](TCompRec* c, vcl::TCanvas*) { Lines().push_back("erase " + c->Designator); };
        EngineHooks.EraseComponentArea = [](TCompRec* c, vcl::TCanvas*) {
            Lines().push_back("erase area " + c->Designator);
        };
        EngineHooks.DrawComponent = [](vcl::TCanvas*, TCompRec* c, int32_t layer, uint8_t mode) {
            Lines().push_back("draw " + c->Designator + " " + std::to_string(layer) + " " + std::to_string(mode));
        };
        EngineHooks.AnimateComponentMove = [](TCompRec* c, TIntPoint from, TIntPoint to, int32_t step, vcl::TCanvas*) {
            Lines().push_back("animate " + c->Designator + " (" + std::to_string(from.x) + ", " +
                              std::to_string(from.y) + ") (" + std::to_string(to.x) + ", " + std::to_string(to.y) +
                              ") " + std::to_string(step));
        };
        EngineHooks.EraseDraggedComponent = [](TCompRec* c, vcl::TCanvas*) {
            Lines().push_back("erase dragged " + c->Designator);
        };
        EngineHooks.DrawComponentRatsnest = [](vcl::TCanvas*, TCompRec* c, int32_t) {
            Lines().push_back("ratsnest " + c->Designator);
        };
        EngineHooks.PaintBoard = [](vcl::TCanvas*) { Lines().push_back("paint"); };
        EngineHooks.UpdateCongestionMap = [](vcl::TCanvas*) { Lines().push_back("congestion map"); };
        EngineHooks.DropDRCErrorsOf = [](const TCompRec* c) { Lines().push_back("drop errors " + c->Designator); };
        EngineHooks.QueueDRCRecheck = [](TCompRec* c) { Lines().push_back("queue " + c->Designator); };
        EngineHooks.RecheckDRC = [](TCompRec* c, vcl::TCanvas*) {
            Lines().push_back("recheck " + (c ? c->Designator : std::string("queued")));
        };
    }
    // The lines that start with what.
    static std::vector<std::string> Only(const std::string& what) {
        std::vector<std::string> out;
        for (const std::string& l : Lines())
            if (l.rfind(what, 0) == 0) out.push_back(l);
        return out;
    }
};

inline std::string PlacementOf(const TCompRec* c) {
    return c->Designator + " (" + std::to_string(c->X) + ", " + std::to_string(c->Y) + ") " +
           std::to_string(c->Rotation) + (c->Bottom ? " bottom" : " top") + (c->Placed ? " placed" : "") +
           (c->Fixed ? " fixed" : "");
}

// A footprint of n pads in a row, 100 apart, with a frame around them.
inline TFootprintRec* RowFootprint(const std::string& name, int n, bool smd = false) {
    std::vector<TIntPoint> pads;
    for (int k = 0; k < n; ++k) pads.push_back(TIntPoint{100 * k, 0});
    return MakeFootprint(name, TRectangle{-50, -50, 100 * n - 50, 50}, pads, smd);
}

// The next pin of the component that is on no net yet.
inline TPinRec* FreePin(TCompRec* comp) {
    for (TPinRec* p = comp->FirstPin; p; p = p->Next)
        if (!p->Net) return p;
    ADD_FAILURE() << comp->Designator << " has no free pin";
    return nullptr;
}

// A net joining one free pin of each component.
inline TNetRec* Wire(const std::string& name, const std::vector<TCompRec*>& comps) {
    TNetRec* net = MakeNet(name);
    for (TCompRec* c : comps)
        if (TPinRec* p = FreePin(c)) AddPin(net, p);
    return net;
}

// Weight w between two components: w nets of two pins.
inline void Link(TCompRec* a, TCompRec* b, int w) {
    for (int k = 0; k < w; ++k) Wire(a->Designator + "-" + b->Designator + "-" + std::to_string(k), {a, b});
}

// Connections: the pins on a net, as the import counts them.
inline void CountConnections() {
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        c->Connections = 0;
        for (TPinRec* p = c->FirstPin; p; p = p->Next)
            if (p->Net) ++c->Connections;
    }
}

inline TNetClassRec* PowerClass(const std::string& name) {
    auto* cls = NewRecord<TNetClassRec>(name, "");
    cls->Power = 1;
    NetClassList->Add(cls);
    return cls;
}

inline void ClassifyNet(TNetRec* net, TNetClassRec* cls) {
    cls->Members.Add(net->Name);
    net->ClassIndex = NetClassList->IndexOf(cls);
}

// A board of count components on a 10000 x 10000 board: footprints of 1,
// 2, 3, 6 and 12 pads, some parts fixed or decoupling members, a few large
// power-class and plane nets and many small signal nets, so that weights
// tie often.
inline void GenerateConnectedBoard(std::mt19937& random, int count) {
    auto pick = [&](int lo, int hi) { return lo + static_cast<int>(random() % unsigned(hi - lo + 1)); };
    BoardRect = TRectangle{0, 0, 10000, 10000};
    std::vector<TFootprintRec*> fps = {RowFootprint("P1", 1), RowFootprint("P2", 2), RowFootprint("P3", 3),
                                       RowFootprint("P6", 6), RowFootprint("P12", 12)};
    for (int i = 0; i < count; ++i) {
        TFootprintRec* fp = fps[static_cast<size_t>(pick(0, 4))];
        TCompRec* c = MakeComp("X" + std::to_string(i), fp, pick(0, 9000), pick(0, 9900));
        c->Fixed = pick(0, 9) == 0 ? 1 : 0;
        c->DecouplingMember = pick(0, 7) == 0 ? 1 : 0;
    }
    TNetClassRec* power = PowerClass("Power");
    std::vector<TPinRec*> pins;
    for (TCompRec* c : Items<TCompRec>(CompList))
        for (TPinRec* p = c->FirstPin; p; p = p->Next) pins.push_back(p);
    std::shuffle(pins.begin(), pins.end(), random);
    size_t next = 0;
    int n = 0;
    while (next < pins.size()) {
        int size = pick(0, 30) == 0 ? pick(8, 40) : pick(1, 4);
        TNetRec* net = MakeNet("N" + std::to_string(n++));
        if (pick(0, 12) == 0) ClassifyNet(net, power);
        if (pick(0, 15) == 0) net->PlaneNet = 1;
        for (int k = 0; k < size && next < pins.size(); ++k)
            if (pick(0, 9) != 0)
                AddPin(net, pins[next++]);
            else
                ++next;  // left on no net
    }
    CountConnections();
}

// A keep-out track from a to b of the given width, as the import reads one.
inline void KeepOutTrack(TIntPoint a, TIntPoint b, int32_t width) {
    auto* o = NewRecord<TObstacleRec>();
    o->Rect = TRectangle{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    auto* shape = NewRecord<TShapeRec>(ShapeLine);
    shape->Layer = KeepOutLayer;
    shape->Width = width;
    shape->Vertices = NewRecord<TVertexRec>(a.x, a.y);
    shape->Vertices->Next = NewRecord<TVertexRec>(b.x, b.y);
    o->Shapes.Add(shape);
    KeepOutList->Add(o);
}

// The outline through the points, closed, in tracks of the given width;
// the board rectangle is its box.
inline void KeepOutOutline(const std::vector<TIntPoint>& points, int32_t width) {
    KeepOutList->Clear();
    BoardRect = EmptyRect;
    for (size_t k = 0; k < points.size(); ++k) {
        KeepOutTrack(points[k], points[(k + 1) % points.size()], width);
        ExtendRect(BoardRect, points[k].x, points[k].y, points[k].x, points[k].y);
    }
}

// Neighbour lists as text rows, for comparisons.
inline std::vector<std::string> NeighbourRows() {
    std::vector<std::string> rows;
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        std::string row = c->Designator + " mark " + std::to_string(c->Mark) + ":";
        for (TNeighbourRec* e : Items<TNeighbourRec>(c->Neighbours))
            row += " " + e->Comp->Designator + "=" + std::to_string(e->Weight);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace engine_test
