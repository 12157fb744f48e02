// Links and walks of the placement-order tree rooted at PlaceTreeRoot (the
// connectivity code builds it).
//
// Contract: children hang from FirstChild and are chained by NextSibling;
// AddChildNode sets Depth and Ordinal but not Parent, which the caller sets.
// Walks are preorder. The nodes are model records; FreePlaceTree frees a
// whole tree before another one is built (the board's release empties
// PlaceTreeRoot and frees the nodes with the other records).
#pragma once

#include "addin/model/Records.h"

#include <cstdint>

namespace tarnvell {

void AddChildNode(TPlaceNode* node, TPlaceNode* child);
// Preorder successor; none at the end.
TPlaceNode* NextPlaceNode(const TPlaceNode* node);
inline TPlaceNode* NodeFirstChild(const TPlaceNode* node) { return node->FirstChild; }
inline TPlaceNode* NodeNextSibling(const TPlaceNode* node) { return node->NextSibling; }
inline TPlaceNode* NodeParent(const TPlaceNode* node) { return node->Parent; }
// The first node in preorder from PlaceTreeRoot with that depth and Done 0,
// marked Done; none when there is none.
TPlaceNode* NextNodeAtDepth(int32_t depth);
// Done := 0 for every node of the tree.
void ClearNodeVisits();
// None when the node is Done; else the first neighbour entry of its
// component whose component has Mark 0; when there is none the node becomes
// Done and the result is none.
TNeighbourRec* NextFreeNeighbour(TPlaceNode* node);
// 0 when the node is Done; else the weight of its component's first
// neighbour entry for comp, 0 when absent.
int32_t NeighbourWeight(const TPlaceNode* node, const TCompRec* comp);
// Frees the nodes of the tree at root; PlaceTreeRoot becomes none when it
// was that tree.
void FreePlaceTree(TPlaceNode* root);

}  // namespace tarnvell
