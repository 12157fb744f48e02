/*
 * Draws the connections held in the nets' trees as straight lines between board points. The two
 * ratsnest routines walk a tree edge by edge with NextTreeEdge and join the pins at both ends,
 * while the unrouted lines are found node by node with NextTreeNode. Only the board ratsnest sets
 * up the whole pen itself; the other two rely on the mode, width and style that the caller left.
 */
#include "addin/display/Ratsnest.h"

#include "addin/display/BoardView.h"
#include "addin/model/ModelState.h"
#include "addin/model/NetTrees.h"
#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <vector>

namespace tarnvell {

namespace {

void Line(vcl::TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    canvas.MoveTo(BoardToScreenX(x1), BoardToScreenY(y1));
    canvas.LineTo(BoardToScreenX(x2), BoardToScreenY(y2));
}

// A missing pin or owner counts as not shown, which drops the edge. The component itself need not
// be placed.
bool Shown(const TPinRec* pin, const TCompRec* comp) {
    return pin && pin->Owner && (pin->Owner == comp || pin->Owner->Placed);
}

// Every edge of the net's tree between two pins.
void DrawNetEdges(vcl::TCanvas& canvas, const TNetRec* net) {
    if (!net->FirstNode) return;
    TNetNodeRec* partner = net->FirstNode;
    // Each call returns one end of an edge and leaves the other in partner, so partner has to be
    // carried unchanged into the next call.
    for (TNetNodeRec* node = NextTreeEdge(net->FirstNode, partner); node; node = NextTreeEdge(node, partner)) {
        const TPinRec* a = node->Pin;
        const TPinRec* b = partner ? partner->Pin : nullptr;
        if (a && b) Line(canvas, a->X, a->Y, b->X, b->Y);
    }
}

}  // namespace

void DrawBoardRatsnest(vcl::TCanvas& canvas) {
    vcl::TPen& pen = canvas.Pen();
    pen.SetWidth(0);
    pen.SetStyle(vcl::psSolid);
    pen.SetMode(vcl::pmCopy);
    for (const TNetRec* net : Items<TNetRec>(NetList)) {
        bool shown = net->InRatsnest;
        int32_t colour = net->HostColor;
        if (NetClassList && net->ClassIndex >= 0 && net->ClassIndex < NetClassList->Count()) {
            const TNetClassRec* cls = NetClassList->At<TNetClassRec>(net->ClassIndex);
            colour = cls->Color;
            // The class can only hide a net further: one without InRatsnest stays hidden even when
            // its class is displayed.
            shown = shown && cls->Display;
        }
        if (!shown) continue;
        pen.SetColor(colour);
        DrawNetEdges(canvas, net);
    }
}

void DrawComponentRatsnest(vcl::TCanvas& canvas, const TCompRec* comp, int32_t colour) {
    if (!comp || !RectsOverlap(comp->Rect, BoardRect)) return;
    canvas.Pen().SetColor(colour);
    // Several pins of a component may share a net. Without this list its tree would be drawn once
    // for each of them, and with an exclusive-or pen an even number of drawings would cancel out.
    std::vector<const TNetRec*> done;
    for (const TPinRec* pin = comp->FirstPin; pin; pin = pin->Next) {
        const TNetRec* net = pin->Net;
        if (!net || std::find(done.begin(), done.end(), net) != done.end()) continue;
        done.push_back(net);
        if (!net->InRatsnest || !net->FirstNode) continue;
        TNetNodeRec* partner = net->FirstNode;
        for (TNetNodeRec* node = NextTreeEdge(net->FirstNode, partner); node; node = NextTreeEdge(node, partner)) {
            const TPinRec* a = node->Pin;
            const TPinRec* b = partner ? partner->Pin : nullptr;
            if (Shown(a, comp) && Shown(b, comp)) Line(canvas, a->X, a->Y, b->X, b->Y);
        }
    }
}

const TNetNodeRec* UnroutedLineStart(const TNetNodeRec* node) {
    if (node->Attach) return node->Attach;
    if (node->Parent) return node->Parent;
    return node->FirstChild;
}

void DrawUnroutedConnections(vcl::TCanvas& canvas) {
    for (const TNetRec* net : Items<TNetRec>(NetList))
        for (const TNetNodeRec* node = net->FirstNode; node; node = NextTreeNode(node)) {
            if (!node->Unrouted) continue;
            // The coordinates are the nodes' own, so neither end needs a pin here.
            if (const TNetNodeRec* from = UnroutedLineStart(node)) Line(canvas, from->X, from->Y, node->X, node->Y);
        }
}

}  // namespace tarnvell
