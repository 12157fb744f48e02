// The spanning tree of each net: its construction, its walks, and the wire
// length and via estimates taken from it.
//
// Contract:
// - A net's nodes are a chain (TreeBuilt 0: FirstNode the head, FirstChild
//   the next node, Parent the previous one) or a tree (TreeBuilt 1: FirstNode
//   the root, children from FirstChild chained by NextSibling).
// - BuildNetTree joins the pins by Prim's construction under the Manhattan
//   distance; among equal distances the first pair in (tree node in
//   preorder, chain node in chain order) wins. A node joins at its attach
//   node: as its first child when it has none, else linked right after it as
//   its next sibling. Each node keeps its attach node (Attach), EdgeLength
//   and EdgeVias; the net keeps Length and ViaEstimate, and TotalRatsLength
//   follows every build.
// - NextTreeEdge yields every edge once as (node, attach node), in preorder.
// - Building a tree of n pins takes time of order n squared.
#pragma once

#include "addin/model/Records.h"

#include <cstdint>

namespace tarnvell {

// Turns the net's chain into its spanning tree (a net that is a tree is made
// a chain first).
void BuildNetTree(TNetRec* net);
// Relinks the nodes as a chain in preorder and clears their tree fields;
// Length and ViaEstimate stay until the next build.
void ResetNetTree(TNetRec* net);
void ResetAllNetTrees();
// Rebuilds the tree of each distinct net of the component's pins that is
// shown in the ratsnest and is not a plane net.
void RebuildCompNets(const TCompRec* comp);
// Builds every net's tree afresh; TotalRatsLength is their sum.
void RecomputeAllNets();
// Preorder successor; none at the end.
TNetNodeRec* NextTreeNode(const TNetNodeRec* node);
// The next node of the edge walk and, in partner, the node it joined.
// Start with node := root and partner := root; none ends the walk.
TNetNodeRec* NextTreeEdge(const TNetNodeRec* node, TNetNodeRec*& partner);
// Takes the node out of the net's chain.
void DetachChainNode(TNetNodeRec* node, TNetRec* net);
// The net's LinksVersion moves on at every change of the links of its
// nodes (a node added or taken out, a tree built or reset), so that a walk
// kept from before can tell it may be stale. Code that links nodes itself
// reports it.
void NoteNetLinksChanged(TNetRec* net);
TNetNodeRec* FindNodeOfPin(const TNetRec* net, const TPinRec* pin);
// The net's class is a power class.
bool IsPowerNet(const TNetRec* net);
// Sum over the placed pins of the net, in preorder, of each one's smallest
// Manhattan distance to a pin after it.
int64_t NetWireLength(const TNetRec* net);
// Sum of NetWireLength over the distinct nets of the component that have no
// tree and are not plane nets.
int64_t CompWireLength(const TCompRec* comp);
// Clears every component's Mark, then appends to list (not emptied first)
// each placed, unmarked other component on the component's non-plane nets,
// marking it.
void CollectConnectedComps(const TCompRec* comp, vcl::TList& list);

}  // namespace tarnvell
