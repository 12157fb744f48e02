/*
 * Converts the PCB editor's component primitives into model footprints, and the nets of its pads
 * into pin connections. Pads, tracks and arcs are taken relative to the component's reference
 * point and turned by FrameAngle; pads get their stacks through PadStackOf and BuildPadstack.
 * ConnectComponentPins hangs pins on nets, so nets and pins must exist before it runs.
 * ImportFreePads reads the nets of those pins and so belongs after it.
 */
#include "addin/board/FootprintImport.h"

#include "addin/board/HostUnits.h"
#include "addin/board/ImportIndex.h"
#include "addin/framework/MessageBoxes.h"
#include "addin/model/Geometry.h"
#include "addin/model/Legality.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "addin/model/Numbers.h"
#include "addin/model/Placement.h"

#include <cstdlib>
#include <string>

namespace tarnvell {

namespace {

// Callers subtract in 64 bits, where two 32-bit coordinates cannot overflow, and this keeps the
// low 32 bits: 2147483648 becomes -2147483648.
int32_t Wrap32(int64_t v) { return static_cast<int32_t>(v); }

// The turn that brings a component's primitives from the board into the
// footprint's frame. The editor puts a local point p of a bottom-side part
// at Rot(R)(p.x, -p.y); the model mirrors x before it turns, so turning by
// R + 180 undoes the editor's placement at any angle.
int32_t FrameAngle(double rotation, bool bottom) {
    int32_t r = HostAngle(rotation);
    return bottom ? NormalizeAngle(int64_t{r} + 180) : NormalizeAngle(360 - int64_t{r});
}

// Links the vertex behind last, or makes it the head when last is null; null for a shape that
// already has vertices would drop them from its list.
TVertexRec* AppendVertex(TShapeRec* shape, TVertexRec* last, int32_t x, int32_t y) {
    auto* v = NewRecord<TVertexRec>(x, y);
    (last ? last->Next : shape->Vertices) = v;
    return v;
}

// The three layers of a host pad as BuildPadstack takes them, the host's
// top and bottom exchanged for a bottom-side part.
TPadStackRec* PadStackOf(const TPcbPad& pad, bool bottom, int32_t rotation) {
    uint8_t top = MapPadShape(pad.TopShape), inner = MapPadShape(pad.MidShape), bot = MapPadShape(pad.BotShape);
    int32_t tx = HostLength(pad.TopXSize), ty = HostLength(pad.TopYSize);
    int32_t ix = HostLength(pad.MidXSize), iy = HostLength(pad.MidYSize);
    int32_t bx = HostLength(pad.BotXSize), by = HostLength(pad.BotYSize);
    if (bottom) return BuildPadstack(bot, bx, by, inner, ix, iy, top, tx, ty, pad.HoleSize, rotation);
    return BuildPadstack(top, tx, ty, inner, ix, iy, bot, bx, by, pad.HoleSize, rotation);
}

// The pad stack's Rect placed at (x, y), ordered; a stack without a shape
// is the point itself, so it cannot widen a frame.
TRectangle PlacedPadRect(const TPadStackRec* stack, int32_t x, int32_t y) {
    if (stack->Shapes.Count() == 0) return TRectangle{x, y, x, y};
    TIntPoint a = TransformPoint(x, y, stack->Rect.x1, stack->Rect.y1, false, 0);
    TIntPoint b = TransformPoint(x, y, stack->Rect.x2, stack->Rect.y2, false, 0);
    TRectangle r{a.x, a.y, b.x, b.y};
    OrderRect(r);
    return r;
}

// Grows the net's tree as a single chain: pins A, B and C give A as FirstNode, B as A's child and
// C as B's child. The node takes the pin's position as it is now, so the pin must be placed first.
void AppendNode(TNetRec* net, TPinRec* pin) {
    auto* node = NewRecord<TNetNodeRec>(pin->X, pin->Y);
    node->Pin = pin;
    node->Parent = net->LastNode;
    (net->LastNode ? net->LastNode->FirstChild : net->FirstNode) = node;
    net->LastNode = node;
    ++net->PinCount;
    NoteNetLinksChanged(net);
}

}  // namespace

uint8_t MapPadShape(uint8_t hostCode) {
    // The top bit is masked off, so 0x81 maps like 1.
    switch (hostCode & 0x7F) {
        case 1:
        case 3:
        case 4: return ShapeRound;
        case 2:
        case 7:
        case 8: return ShapeRectangle;
        // AddPadstackLayer does not accept ShapeArc, so a pad with this code gets no shape on that
        // layer.
        case 5: return ShapeArc;
        default: return 0;
    }
}

TNetRec* FindNetByHandle(uint32_t handle) { return LookupNetByHandle(handle); }

void AddPadstackLayer(TPadStackRec* stack, int32_t layer, uint8_t kind, int32_t xSize, int32_t ySize) {
    if (kind != ShapeRectangle && kind != ShapeRound) return;
    if (kind == ShapeRound && xSize != ySize) kind = ShapeRectangle;
    auto* shape = NewRecord<TShapeRec>(kind);
    shape->Layer = layer;
    stack->Shapes.Add(shape);
    // Shapes are centred on the pad, so half sizes are stored; an odd size loses a unit: 15 gives
    // 7, a shape 14 wide.
    int32_t hx = Div(xSize, 2), hy = Div(ySize, 2);
    if (kind == ShapeRectangle) {
        TVertexRec* v = AppendVertex(shape, nullptr, -hx, -hy);
        AppendVertex(shape, v, hx, hy);
    } else {
        shape->Size = hx;
    }
    ExtendRect(stack->Rect, -hx, -hy, hx, hy);
}

TPadStackRec* BuildPadstack(uint8_t topKind, int32_t topX, int32_t topY, uint8_t innerKind, int32_t innerX,
                            int32_t innerY, uint8_t bottomKind, int32_t bottomX, int32_t bottomY, int32_t hole,
                            int32_t rotation) {
    TPadStackRec* stack = NewPadStack(std::to_string(PadStackCount));
    // Footprint pads keep rotation 0, so their turn goes into the sizes: 60 by 20 at 90 degrees
    // becomes 20 by 60, and so it does at 45.
    bool turned = rotation != 0 && rotation != 180;
    auto add = [&](int32_t layer, uint8_t kind, int32_t xs, int32_t ys) {
        if (turned) std::swap(xs, ys);
        AddPadstackLayer(stack, layer, kind, xs, ys);
    };
    // Tested before the division: a hole of 5 host units still makes a three-layer stack, though
    // its stored Hole is 0.
    if (hole == 0) {
        stack->Smd = 1;
        add(TopLayer, topKind, topX, topY);
    } else {
        stack->Hole = HostLength(hole);
        add(TopLayer, topKind, topX, topY);
        add(AllInnerLayers, innerKind, innerX, innerY);
        add(BottomLayer, bottomKind, bottomX, bottomY);
    }
    return stack;
}

void ImportFootprintPins(const TPcbComponent& comp, TFootprintRec* footprint, bool bottom) {
    // The first pad with a hole clears this for good; a footprint without pads keeps 1.
    footprint->AllSmd = 1;
    const double r = comp.Rotation;
    const int32_t angle = FrameAngle(r, bottom);
    ForEachHostObject(comp.Handle, sdk::PcbKind_Pad, sdk::PcbIterate_Component, sdk::PcbLayer_All, [&](uint32_t h) {
        auto pad = ReadPcbObject<TPcbPad>(h);
        // The component's turn is taken off the pad's: a pad at 90 in a component at 90 gives 360,
        // normalised to 0, and its sizes are not exchanged.
        int32_t padRotation = HostAngle(360.0 - r + pad->Rotation);
        TIntPoint d = TransformPoint(0, 0, Wrap32(int64_t{pad->X} - comp.X), Wrap32(int64_t{pad->Y} - comp.Y),
                                     bottom, angle);
        auto* rec = NewRecord<TPadRec>(HostLength(d.x), HostLength(d.y), pad->GetName());
        footprint->Pads.Add(rec);
        ++footprint->PadCount;
        rec->Rotation = 0;
        TPadStackRec* stack = PadStackOf(*pad, bottom, padRotation);
        footprint->AllSmd = footprint->AllSmd && stack->Smd ? 1 : 0;
        rec->PadStack = stack;
        rec->PadStackName = stack->Name;
        rec->Rect = PlacedPadRect(stack, rec->X, rec->Y);
        ExtendRect(footprint->Frame, rec->Rect);
    });
    footprint->SizeClass = footprint->PadCount > 3 ? 1 : 2;
}

void ImportFootprintOutline(const TPcbComponent& comp, TFootprintRec* footprint, bool bottom) {
    const double r = comp.Rotation;
    const int32_t angle = FrameAngle(r, bottom);
    auto local = [&](int32_t x, int32_t y) {
        // The division truncates toward zero before the turn: an offset of 19 gives 1, and -19
        // gives -1.
        return TransformPoint(0, 0, Wrap32((int64_t{x} - comp.X) / 10), Wrap32((int64_t{y} - comp.Y) / 10), bottom,
                              angle);
    };
    ForEachHostObject(comp.Handle, sdk::PcbKind_Track, sdk::PcbIterate_Component, sdk::PcbLayer_All, [&](uint32_t h) {
        auto track = ReadPcbObject<TPcbTrack>(h);
        auto* shape = NewRecord<TShapeRec>(ShapeLine);
        // Tracks of every host layer land here, reduced to their centre line.
        shape->Layer = OutlineLayer;
        shape->Width = 0;
        footprint->Outline.Add(shape);
        TVertexRec* last = nullptr;
        for (TIntPoint p : {local(track->X, track->Y), local(track->X2, track->Y2)}) {
            last = AppendVertex(shape, last, p.x, p.y);
            ExtendRect(footprint->OutlineRect, p.x, p.y, p.x, p.y);
            ExtendRect(footprint->Frame, p.x, p.y, p.x, p.y);
        }
    });
    ForEachHostObject(comp.Handle, sdk::PcbKind_Arc, sdk::PcbIterate_Component, sdk::PcbLayer_All, [&](uint32_t h) {
        auto arc = ReadPcbObject<TPcbArc>(h);
        auto* shape = NewRecord<TShapeRec>(ShapeArc);
        shape->Layer = OutlineLayer;
        shape->Size = std::abs(HostLength(arc->Radius));
        footprint->Outline.Add(shape);
        TIntPoint c = local(arc->X, arc->Y);
        // The editor runs a bottom-side arc from R - end to R - start, so
        // the frame's angles come back in that order, as for the top side.
        int32_t start = bottom ? HostAngle(r - arc->EndAngle) : HostAngle(360.0 - r + arc->StartAngle);
        // With R = 90, an arc from 0 to 90 becomes 270 to 0 on the top side and 0 to 90 on the
        // bottom.
        int32_t end = bottom ? HostAngle(r - arc->StartAngle) : HostAngle(360.0 - r + arc->EndAngle);
        // The first vertex is the centre; the second holds the start and end angles in place of a
        // point.
        AppendVertex(shape, AppendVertex(shape, nullptr, c.x, c.y), start, end);
        ExtendRectByArc(footprint->Frame, c.x, c.y, shape->Size, false, start, end);
        ExtendRectByArc(footprint->OutlineRect, c.x, c.y, shape->Size, false, start, end);
    });
}

// The pin pointer moves one step for each pad, connected or not, and wraps after the last pin, so
// a name search is needed only where the two orders differ. A component without pins is left as it
// is.
void ConnectComponentPins(const TPcbComponent& comp, TCompRec* model) {
    TPinRec* pin = model->FirstPin;
    ForEachHostObject(comp.Handle, sdk::PcbKind_Pad, sdk::PcbIterate_Component, sdk::PcbLayer_All, [&](uint32_t h) {
        auto pad = ReadPcbObject<TPcbPad>(h);
        if (pad->NetHandle != 0 && pin) {
            auto hostNet = ReadPcbObject<TPcbNet>(pad->NetHandle);
            std::string netName = hostNet->GetName();
            TNetRec* net = LookupNet(netName);
            if (!net) {
                ShowErrorMessage("Net : <" + netName + "> was not defined in ref :" + model->Designator);
            } else {
                ++ConnectionCount;
                std::string padName = pad->GetName();
                if (!pin->Pad || pin->Pad->Designator != padName) {
                    TPinRec* named = FindPinByPadName(model, padName);
                    if (!named) {
                        ShowInformationMessage("Net : " + net->Name + " pin " + model->Designator + "-" + padName +
                                               " the pin does not exist");
                        // The walk starts again at the first pin.
                        pin = model->FirstPin;
                        // Ends this pad only, and skips the step below, so the next pad is
                        // compared with the first pin itself.
                        return;
                    }
                    // The walk goes on from the pin found, so a run of pads shifted against the
                    // pins costs one search.
                    pin = named;
                }
                pin->Net = net;
                ++model->Connections;
                AppendNode(net, pin);
            }
        }
        if (pin) pin = pin->Next ? pin->Next : model->FirstPin;
    });
}

// Free pads lie in board coordinates, so the board origin must be set before HostToModelX and
// HostToModelY are used here.
void ImportFreePads(uint32_t board) {
    ForEachHostObject(board, sdk::PcbKind_Pad, sdk::PcbIterate_Free, sdk::PcbLayer_All, [&](uint32_t h) {
        auto pad = ReadPcbObject<TPcbPad>(h);
        TPadStackRec* stack = PadStackOf(*pad, false, 0);
        auto* rec = NewRecord<TPadRec>(HostToModelX(pad->X), HostToModelY(pad->Y), pad->GetName());
        FreePadList->Add(rec);
        rec->PadStackName = stack->Name;
        if (pad->NetHandle != 0) {
            // A pad with a net handle relies on this lookup alone; the pin beneath it is not
            // consulted.
            rec->Net = FindNetByHandle(pad->NetHandle);
        } else if (TCompRec* c = LookupComponent(CompDesignatorAt(rec->X, rec->Y, true, true))) {
            if (TPinRec* p = PinAt(rec->X, rec->Y, c)) rec->Net = p->Net;
        }
        rec->HostComponent = pad->ComponentHandle;
    });
}

}  // namespace tarnvell
