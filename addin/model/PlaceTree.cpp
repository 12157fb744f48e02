/*
 * Appends children to the placement-order tree and walks it without a stack, climbing Parent links
 * once a subtree is finished. A walk therefore needs Parent set on each linked node before it
 * starts. NextNodeAtDepth, NextFreeNeighbour and NeighbourWeight share the Done byte, so a new
 * pass of one kind has to begin with ClearNodeVisits.
 */
#include "addin/model/PlaceTree.h"

#include "addin/model/ModelState.h"

#include <vector>

namespace tarnvell {

void AddChildNode(TPlaceNode* node, TPlaceNode* child) {
    child->Depth = node->Depth + 1;
    if (!node->FirstChild) {
        node->FirstChild = child;
        child->Ordinal = node->Ordinal;
    } else {
        TPlaceNode* last = node->FirstChild;
        while (last->NextSibling) last = last->NextSibling;
        last->NextSibling = child;
        // ChildCount does not yet include this child: under a parent with Ordinal 2, successive
        // children get 2, 3 and 4.
        child->Ordinal = node->Ordinal + node->ChildCount;
    }
    ++node->ChildCount;
}

TPlaceNode* NextPlaceNode(const TPlaceNode* node) {
    if (node->FirstChild) return node->FirstChild;
    // The climb starts at the node itself, so its own sibling is tried before an ancestor's.
    for (const TPlaceNode* n = node; n; n = n->Parent)
        if (n->NextSibling) return n->NextSibling;
    return nullptr;
}

TPlaceNode* NextNodeAtDepth(int32_t depth) {
    // Each call restarts at the root and relies on Done to skip the nodes already handed out.
    for (TPlaceNode* n = PlaceTreeRoot; n; n = NextPlaceNode(n)) {
        if (n->Depth == depth && !n->Done) {
            n->Done = 1;
            return n;
        }
    }
    return nullptr;
}

void ClearNodeVisits() {
    for (TPlaceNode* n = PlaceTreeRoot; n; n = NextPlaceNode(n)) n->Done = 0;
}

TNeighbourRec* NextFreeNeighbour(TPlaceNode* node) {
    if (node->Done) return nullptr;
    if (node->Comp)
        for (TNeighbourRec* e : Items<TNeighbourRec>(node->Comp->Neighbours))
            if (!e->Comp->Mark) return e;
    // Done stays set even if a neighbour's Mark is cleared later; only a reset of Done reopens the
    // node.
    node->Done = 1;
    return nullptr;
}

int32_t NeighbourWeight(const TPlaceNode* node, const TCompRec* comp) {
    if (node->Done || !node->Comp) return 0;
    for (TNeighbourRec* e : Items<TNeighbourRec>(node->Comp->Neighbours))
        if (e->Comp == comp) return e->Weight;
    return 0;
}

void FreePlaceTree(TPlaceNode* root) {
    if (!root) return;
    // root's subtree only: its children, their siblings and so on, never
    // root's own siblings.
    std::vector<TPlaceNode*> pending{root};
    std::vector<TPlaceNode*> nodes;
    while (!pending.empty()) {
        TPlaceNode* n = pending.back();
        pending.pop_back();
        nodes.push_back(n);
        if (n->FirstChild) pending.push_back(n->FirstChild);
        if (n != root && n->NextSibling) pending.push_back(n->NextSibling);
    }
    if (PlaceTreeRoot == root) PlaceTreeRoot = nullptr;
    for (TPlaceNode* n : nodes) DisposeRecord(n);
}

}  // namespace tarnvell
