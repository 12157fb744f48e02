// Small boards built in memory for the model's tests, by hand or from a
// seed.
#pragma once

#include "tests/support/ModelFixture.h"

#include "addin/model/NetTrees.h"
#include "addin/model/Placement.h"

#include <random>
#include <string>
#include <vector>

namespace model_test {

using namespace tarnvell;

// A footprint with the given frame and pads (each 10 x 10 on a pad stack of
// its own, through-hole unless smd).
inline TFootprintRec* MakeFootprint(const std::string& name, TRectangle frame, const std::vector<TIntPoint>& pads,
                                    bool smd = false) {
    TFootprintRec* fp = NewFootprint(name);
    fp->Frame = frame;
    fp->AllSmd = smd ? 1 : 0;
    int n = 1;
    for (TIntPoint p : pads) {
        auto* pad = NewRecord<TPadRec>(p.x, p.y, std::to_string(n++));
        pad->Rect = TRectangle{p.x - 5, p.y - 5, p.x + 5, p.y + 5};
        pad->PadStack = NewPadStack(std::to_string(PadStackCount));
        pad->PadStack->Smd = smd ? 1 : 0;
        auto* shape = NewRecord<TShapeRec>(ShapeRectangle);
        shape->Layer = smd ? 1 : AllLayers;
        shape->Vertices = NewRecord<TVertexRec>(-5, -5);
        shape->Vertices->Next = NewRecord<TVertexRec>(5, 5);
        pad->PadStack->Shapes.Add(shape);
        fp->Pads.Add(pad);
    }
    fp->PadCount = fp->Pads.Count();
    fp->SizeClass = fp->PadCount > 3 ? 1 : 2;
    return fp;
}

inline TCompRec* MakeComp(const std::string& designator, TFootprintRec* fp, int32_t x, int32_t y, int32_t rotation = 0,
                          bool bottom = false) {
    TCompRec* c = NewComponent(designator, fp->Name);
    c->Footprint = fp;
    PlaceComponent(c, x, y, rotation, bottom);
    CreateCompPins(c);
    c->Placed = RectsOverlap(c->Rect, BoardRect) ? 1 : 0;
    return c;
}

inline TNetRec* MakeNet(const std::string& name) {
    auto* net = NewRecord<TNetRec>(name);
    NetList->Add(net);
    return net;
}

// Appends the pin to the net's chain, its node at (x, y).
inline void AddPin(TNetRec* net, TPinRec* pin, int32_t x = 0, int32_t y = 0) {
    pin->Net = net;
    auto* node = NewRecord<TNetNodeRec>(x, y);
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

inline void SetDefaultRule() {
    DefaultRule = NewRecord<TRuleRec>("Board");
    DefaultRule->TrackWidth = 10000;
    DefaultRule->Clearance = 10000;
    ViaSize = 40000;
}

// A board of the given size (in internal units) with count components of a
// few footprints at random places, some off the board, on both sides, with
// rule clearances, classes, keep-outs and nets joining their pins; every net
// gets its tree.
inline void GenerateBoard(std::mt19937& random, int count, int32_t size) {
    auto pick = [&](int32_t lo, int32_t hi) { return lo + static_cast<int32_t>(random() % uint32_t(hi - lo + 1)); };
    BoardRect = TRectangle{0, 0, size, size};
    SetDefaultRule();
    LargeCompClearance = pick(0, size / 100);
    SmallCompClearance = pick(0, size / 200);
    std::vector<TFootprintRec*> fps;
    for (int f = 0; f < 6; ++f) {
        int32_t w = pick(size / 200, size / 15);
        int32_t h = pick(size / 200, size / 15);
        std::vector<TIntPoint> pads;
        int n = f < 3 ? 2 : 6;
        for (int k = 0; k < n; ++k) pads.push_back(TIntPoint{-w / 2 + k * w / n, (k % 2) ? h / 3 : -h / 3});
        TFootprintRec* fp = MakeFootprint("F" + std::to_string(f), TRectangle{-w / 2, -h / 2, w / 2, h / 2}, pads, f % 2);
        if (f == 4) fp->RuleClear = pick(1, size / 50);
        fps.push_back(fp);
    }
    auto* cls = NewRecord<TCompClassRec>("CLASS", "");
    cls->Clear = pick(1, size / 60);
    CompClassList->Add(cls);
    for (int i = 0; i < count; ++i) {
        TFootprintRec* fp = fps[random() % fps.size()];
        int32_t x = pick(-size / 10, size + size / 10);
        int32_t y = pick(-size / 10, size + size / 10);
        int32_t rotation = (random() % 5 == 0) ? pick(1, 89) : 90 * pick(0, 3);
        TCompRec* c = MakeComp("U" + std::to_string(i), fp, x, y, rotation, random() % 3 == 0);
        if (random() % 5 == 0) c->ClassIndex = 0;
        if (random() % 7 == 0) c->Placed = 0;
    }
    for (int k = 0; k < 3; ++k) {
        auto* o = NewRecord<TObstacleRec>();
        o->Code = 10;
        int32_t x = pick(0, size), y = pick(0, size);
        o->Rect = TRectangle{x, y, x + pick(0, size / 20), y + pick(0, size / 20)};
        o->Shapes.Add(NewRecord<TShapeRec>(ShapeLine));
        KeepOutList->Add(o);
    }
    int nets = std::max(1, count / 3);
    for (int n = 0; n < nets; ++n) MakeNet("N" + std::to_string(n));
    for (TCompRec* c : Items<TCompRec>(CompList))
        for (TPinRec* p = c->FirstPin; p; p = p->Next)
            if (random() % 4 != 0) AddPin(NetList->At<TNetRec>(static_cast<int>(random() % uint32_t(nets))), p);
    for (TNetRec* net : Items<TNetRec>(NetList)) BuildNetTree(net);
}

}  // namespace model_test
