// Lines of the nets' trees drawn over the board: the ratsnest of one
// component and the connections that the congestion analysis could not
// route.
//
// Contract: nets are told apart by identity, so two nets whose names differ
// only in case are both drawn. Nodes without a pin are left out.
#pragma once

#include "addin/model/Records.h"

#include <cstdint>

namespace vcl {
class TCanvas;
}

namespace tarnvell {

// The tree edges of each shown net (InRatsnest) of the component's pins,
// each net once, in the colour given with the pen mode and width the caller
// left; an edge is drawn when each of its ends belongs to the component or
// to a placed component. Nothing when the component's Rect misses BoardRect.
void DrawComponentRatsnest(vcl::TCanvas& canvas, const TCompRec* comp, int32_t colour);

// The node a connection line to this node starts from: the tree node it
// joined; for a chain node, the previous one; for the root, its first child;
// none when there is none of these.
const TNetNodeRec* UnroutedLineStart(const TNetNodeRec* node);
// For every net, every node in preorder whose Unrouted byte is set: a line
// from UnroutedLineStart to it, in the pen the caller set.
void DrawUnroutedConnections(vcl::TCanvas& canvas);

}  // namespace tarnvell
