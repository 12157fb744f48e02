// Lines of the nets' trees drawn over the board: the ratsnest of the board
// and of one component, and the connections that the congestion analysis
// could not route.
//
// Contract: nets are told apart by identity, so two nets whose names differ
// only in case are both drawn. Nodes without a pin are left out. A net class
// index that names no entry of NetClassList counts as no class.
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

// Every shown net's tree, edge by edge, with the copy pen of width 0: a net
// of a class in the class's colour, and only while the class is displayed;
// a net without class in its host colour.
void DrawBoardRatsnest(vcl::TCanvas& canvas);

// The node a connection line to this node starts from: the tree node it
// joined; for a chain node, the previous one; for the root, its first child;
// none when there is none of these.
const TNetNodeRec* UnroutedLineStart(const TNetNodeRec* node);
// For every net, every node in preorder whose Unrouted byte is set: a line
// from UnroutedLineStart to it, in the pen the caller set.
void DrawUnroutedConnections(vcl::TCanvas& canvas);

}  // namespace tarnvell
