// A fresh model and a small bitmap seen through the board view, with
// builders of footprints and components and pixel helpers.
//
// The view shows the board from (0, 0) at scale 1000: one pixel is 100
// internal units, so the board point (x, y) lies at the pixel
// (x / 100, Height - y / 100).
#pragma once

#include "addin/display/BoardView.h"
#include "addin/display/ComponentDrawing.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Placement.h"
#include "addin/model/Records.h"
#include "platform/vcl/Graphics.h"
#include "tests/support/BoardBuilders.h"
#include "tests/support/BoxRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace display_test {

using namespace tarnvell;

// TColor holds blue, green and red from the high byte down, so this is pure red and BottomColor
// pure blue.
constexpr int32_t TopColor = 0x0000FF;
constexpr int32_t BottomColor = 0xFF0000;

// Every pixel of a bitmap, row by row.
inline std::vector<vcl::TColor> Pixels(vcl::TBitmap& b) {
    std::vector<vcl::TColor> out;
    out.reserve(static_cast<size_t>(b.Width()) * b.Height());
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) out.push_back(b.Canvas().Pixels(x, y));
    return out;
}

// How many pixels differ.
inline int Differences(const std::vector<vcl::TColor>& a, const std::vector<vcl::TColor>& b) {
    int n = 0;
    // Stops at the shorter vector, so the result means something only for two bitmaps of the same
    // size.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}

inline int CountColor(vcl::TBitmap& b, vcl::TColor c) {
    int n = 0;
    for (vcl::TColor p : Pixels(b)) n += p == c;
    return n;
}

// A shape of the kind on the layer through the given vertices.
inline TShapeRec* Shape(uint8_t kind, int32_t layer, std::vector<TIntPoint> vertices, int32_t size = 0) {
    auto* s = NewRecord<TShapeRec>(kind);
    s->Layer = layer;
    s->Size = size;
    // tail points at the link to fill next: first the head, then the Next of the newest vertex.
    // This keeps the given order without a special case for the first vertex, and with no vertices
    // no link is written.
    TVertexRec** tail = &s->Vertices;
    for (TIntPoint v : vertices) {
        *tail = NewRecord<TVertexRec>(v.x, v.y);
        tail = &(*tail)->Next;
    }
    return s;
}

class DisplayTest : public ::testing::Test {
protected:
    static constexpr int Width = 100;
    static constexpr int Height = 100;

    void SetUp() override {
        if (!ModelUnset) FreeModel();
        ResetModel();
        BoardRect = TRectangle{0, 0, Width * 100, Height * 100};
        LoadedBoardRect = BoardRect;
        BoardLoaded = 1;
        LayerTable[1].Color = TopColor;
        LayerTable[1].Visible = 1;
        LayerTable[BottomLayer].Color = BottomColor;
        LayerTable[BottomLayer].Visible = 1;
        ShowTopSilk = ShowBottomSilk = 1;
        ShowDesignators = 0;
        ShowClasses = 0;
        ShowGrid = 0;
        ShowDrcErrors = 1;
        LargeCrossCursor = 0;
        GridStep = 1000;
        WindowOrigin = TIntPoint{0, 0};
        WindowSize = TIntPoint{Width, Height};
        SetScreenRect(WindowOrigin, WindowSize);
        // The window is set before the zoom, which fits the board into it: 10000 units over 100
        // pixels give the 100 units per pixel that the pixel checks count on.
        ZoomToRect(BoardRect);
        bitmap.SetSize(Width, Height);
        Clear();
        BoardCanvas = &canvas();
    }
    void TearDown() override {
        // BoardCanvas is global and points into the bitmap member, which dies with the fixture, so
        // the pointer is cleared here.
        BoardCanvas = nullptr;
        FreeModel();
    }

    vcl::TCanvas& canvas() { return bitmap.Canvas(); }
    vcl::TColor At(int x, int y) { return canvas().Pixels(x, y); }
    std::vector<vcl::TColor> Snapshot() { return Pixels(bitmap); }

    // The whole bitmap in the background colour.
    void Clear() {
        canvas().Brush().SetStyle(vcl::bsSolid);
        canvas().Brush().SetColor(ColorBackground);
        canvas().FillRect(vcl::Rect(0, 0, Width, Height));
    }

    // A footprint of the given frame whose pads are rectangles of their own
    // pad stacks, on layer 1 only (smd) or on every layer with a hole.
    struct Pad {
        TIntPoint at;
        int32_t halfX, halfY;
        // Only stored in the pad: Footprint builds the rectangles and the stack's shape from the
        // half sizes, unturned.
        int32_t rotation = 0;
    };
    static TFootprintRec* Footprint(const std::string& name, TRectangle frame, const std::vector<Pad>& pads,
                                    bool smd = true, int32_t hole = 0) {
        TFootprintRec* fp = NewFootprint(name);
        fp->Frame = frame;
        fp->OutlineRect = frame;
        fp->AllSmd = smd;
        int n = 1;
        for (const Pad& p : pads) {
            auto* pad = NewRecord<TPadRec>(p.at.x, p.at.y, std::to_string(n++));
            pad->Rotation = p.rotation;
            pad->Rect = TRectangle{p.at.x - p.halfX, p.at.y - p.halfY, p.at.x + p.halfX, p.at.y + p.halfY};
            pad->PadStack = NewPadStack(std::to_string(PadStackCount));
            pad->PadStack->Smd = smd;
            pad->PadStack->Hole = hole;
            pad->PadStack->Rect = TRectangle{-p.halfX, -p.halfY, p.halfX, p.halfY};
            pad->PadStack->Shapes.Add(
                Shape(ShapeRectangle, smd ? 1 : AllLayers, {{-p.halfX, -p.halfY}, {p.halfX, p.halfY}}));
            fp->Pads.Add(pad);
        }
        fp->PadCount = fp->Pads.Count();
        return fp;
    }
    static TCompRec* Comp(const std::string& designator, TFootprintRec* fp, int32_t x, int32_t y, int32_t rotation = 0,
                          bool bottom = false) {
        TCompRec* c = NewComponent(designator, fp->Name);
        c->Footprint = fp;
        c->ClassIndex = -1;
        PlaceComponent(c, x, y, rotation, bottom);
        CreateCompPins(c);
        c->Placed = 1;
        return c;
    }
    static TNetRec* Net(const std::string& name, const std::vector<TPinRec*>& pins) {
        auto* net = NewRecord<TNetRec>(name);
        net->InRatsnest = 1;
        net->ClassIndex = -1;
        NetList->Add(net);
        for (TPinRec* pin : pins) model_test::AddPin(net, pin, pin->X, pin->Y);
        BuildNetTree(net);
        return net;
    }
    static TPinRec* PinOf(TCompRec* c, int n) {
        TPinRec* p = c->FirstPin;
        while (p && --n > 0) p = p->Next;
        return p;
    }

    vcl::TBitmap bitmap;
    testing_support::BoxRecorder boxes;
};

}  // namespace display_test
