// The placement tree: grown from one root component by attaching, pass by
// pass, the strongest free neighbour of the earliest node in preorder that
// still has one, under the node of the tree it is most strongly bound to.
//
// Contract:
// - The engine owns the tree at PlaceTreeRoot. A tree is replaced as a
//   whole: before its nodes are freed (a new build, ReleasePlaceTree, the
//   board's release) the tree-replaced handlers run, in the order added, so
//   that whatever holds nodes (the panel's rows) drops them. Nothing else
//   frees the nodes.
// - BuildReferenceTree expects ComputeConnectivity to have run since the
//   last change of the components or of IncludeSmallInTree. It sets every
//   mark to 0, then 1 on each component in the tree. The root is the
//   component named by rootName (case ignored) when the name is not empty;
//   otherwise the fixed component with the most connected pins, else the
//   component with the most, the first of equals, never one without
//   connected pins. No root (a name not found, no connected component):
//   PlaceTreeRoot is none and PlaceTreeDepth 0.
// - A pass finds its node from where the last pass stopped (nodes before it
//   have no free neighbour left, and new nodes always come after it), reads
//   neighbour lists from a cursor per node (marks only rise), and finds the
//   best parent through the lists of who lists the chosen component, with
//   preorder compared by labels: the tree is the one of the pass-by-pass
//   walk, ties included.
#pragma once

#include "addin/model/Records.h"

#include <functional>
#include <string_view>

namespace tarnvell {

class TGauge;

// With a gauge (none when built inside an operation that runs its own), the
// passes report their progress there.
void BuildReferenceTree(std::string_view rootName, TGauge* gauge);
// The named component may be a root: IncludeSmallInTree is set or its
// footprint is large, and it is no decoupling member. False when there is
// no such component.
bool CanRootTree(std::string_view designator);
// Runs the tree-replaced handlers, frees the tree's nodes; PlaceTreeRoot
// none, PlaceTreeDepth 0.
void ReleasePlaceTree();
// The handle removes the handler again.
int AddPlaceTreeReplacedHandler(std::function<void()> handler);
void RemovePlaceTreeReplacedHandler(int handle);

}  // namespace tarnvell
