#include "addin/model/NetTrees.h"

#include "addin/model/ModelState.h"
#include "addin/model/Numbers.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tarnvell {

namespace {

int64_t Manhattan(const TNetNodeRec* a, const TNetNodeRec* b) {
    return std::llabs(int64_t{a->X} - b->X) + std::llabs(int64_t{a->Y} - b->Y);
}

// Working arrays of the tree build, kept from one build to the next so that
// a build allocates only when a net is larger than every one before it.
// Node 0 is the root, nodes 1 to n - 1 the chain in chain order.
struct TreeScratch {
    std::vector<TNetNodeRec*> node;
    std::vector<int64_t> best;  // distance to the nearest tree node
    std::vector<int> attach;    // that tree node, the first in preorder among equals
    std::vector<int> depth;
    std::vector<int> pos;  // preorder position of a tree node
    std::vector<int> pre;  // tree nodes in preorder
    std::vector<uint8_t> joined;
};

TreeScratch& Scratch() {
    static TreeScratch s;
    return s;
}

std::vector<TNetNodeRec*>& NodeScratch() {
    static std::vector<TNetNodeRec*> v;
    return v;
}

// The via thresholds: 21 and 44 times the track, clearance and via together,
// in 64 bits, since a via size typed by the user can make them exceed 32.
struct ViaThresholds {
    int64_t one = 0;
    int64_t two = 0;
};

ViaThresholds ThresholdsOf(const TNetRec* net) {
    const TRuleRec* rule = net->Rule ? net->Rule : DefaultRule;
    constexpr int64_t limit = int64_t{1} << 53;
    int64_t via = std::clamp(Trunc(ViaSize), -limit, limit);
    int64_t a = via + (rule ? int64_t{rule->TrackWidth} + rule->Clearance : 0);
    return ViaThresholds{21 * a, 44 * a};
}

bool PinIsSmd(const TNetNodeRec* node) {
    return node->Pin && node->Pin->Pad && node->Pin->Pad->PadStack && node->Pin->Pad->PadStack->Smd;
}

}  // namespace

void NoteNetLinksChanged(TNetRec* net) { ++net->LinksVersion; }

void DetachChainNode(TNetNodeRec* node, TNetRec* net) {
    NoteNetLinksChanged(net);
    TNetNodeRec* prev = node->Parent;
    TNetNodeRec* next = node->FirstChild;
    if (prev)
        prev->FirstChild = next;
    else
        net->FirstNode = next;
    if (next) next->Parent = prev;
    node->FirstChild = nullptr;
}

// Prim's construction. The straightforward form scans every tree node in
// preorder against every chain node for each join; here each chain node
// keeps its nearest tree node instead, the first in preorder among equal
// distances, so each join costs one pass over the chain and the pair chosen
// is the same: the smallest distance, then the attach node earliest in
// preorder, then the chain node earliest in chain order. Inserting a node
// never reorders the tree nodes already in preorder, so positions compare
// alike before and after each join.
void BuildNetTree(TNetRec* net) {
    NoteNetLinksChanged(net);
    if (net->TreeBuilt) ResetNetTree(net);
    ViaThresholds vias = ThresholdsOf(net);
    TotalRatsLength -= net->Length;
    net->Length = 0;
    net->ViaEstimate = 0;

    TreeScratch& s = Scratch();
    s.node.clear();
    for (TNetNodeRec* n = net->FirstNode; n; n = n->FirstChild) {
        if (n->Pin) {
            n->X = n->Pin->X;
            n->Y = n->Pin->Y;
        }
        s.node.push_back(n);
    }
    const int count = static_cast<int>(s.node.size());
    if (count > 0) {
        s.best.assign(s.node.size(), 0);
        s.attach.assign(s.node.size(), 0);
        s.depth.assign(s.node.size(), 0);
        s.pos.assign(s.node.size(), 0);
        s.joined.assign(s.node.size(), 0);
        s.pre.clear();

        TNetNodeRec* root = s.node[0];
        root->InTree = 1;
        DetachChainNode(root, net);
        s.joined[0] = 1;
        s.pre.push_back(0);
        for (int i = 1; i < count; ++i) s.best[i] = Manhattan(s.node[i], root);

        for (int left = count - 1; left > 0; --left) {
            int sel = -1;
            for (int i = 1; i < count; ++i) {
                if (s.joined[i]) continue;
                if (sel < 0 || s.best[i] < s.best[sel] ||
                    (s.best[i] == s.best[sel] && s.pos[s.attach[i]] < s.pos[s.attach[sel]]))
                    sel = i;
            }
            const int at = s.attach[sel];
            TNetNodeRec* c = s.node[sel];
            TNetNodeRec* a = s.node[at];
            const int64_t d = s.best[sel];

            DetachChainNode(c, net);
            c->InTree = 1;
            c->EdgeLength = static_cast<int32_t>(d);
            c->EdgeVias = (PinIsSmd(c) ? 1 : 0) + (d > vias.one ? 1 : 0) + (d > vias.two ? 1 : 0);
            c->Attach = a;
            if (!a->FirstChild) {
                a->FirstChild = c;
                c->Parent = a;
                c->NextSibling = nullptr;
                s.depth[sel] = s.depth[at] + 1;
            } else {
                c->Parent = a->Parent;
                c->NextSibling = a->NextSibling;
                a->NextSibling = c;
                s.depth[sel] = s.depth[at];
            }
            // In preorder the new node follows its attach node's subtree.
            int p = s.pos[at] + 1;
            const int treeSize = static_cast<int>(s.pre.size());
            while (p < treeSize && s.depth[s.pre[p]] > s.depth[at]) ++p;
            s.pre.insert(s.pre.begin() + p, sel);
            for (int q = p; q <= treeSize; ++q) s.pos[s.pre[q]] = q;
            s.joined[sel] = 1;

            net->Length += static_cast<double>(d);
            net->ViaEstimate += c->EdgeVias;

            for (int i = 1; i < count; ++i) {
                if (s.joined[i]) continue;
                int64_t di = Manhattan(s.node[i], c);
                if (di < s.best[i] || (di == s.best[i] && s.pos[sel] < s.pos[s.attach[i]])) {
                    s.best[i] = di;
                    s.attach[i] = sel;
                }
            }
        }
        net->FirstNode = root;
    }
    net->TreeBuilt = 1;
    TotalRatsLength += net->Length;
}

void ResetNetTree(TNetRec* net) {
    NoteNetLinksChanged(net);
    std::vector<TNetNodeRec*>& v = NodeScratch();
    v.clear();
    for (TNetNodeRec* n = net->FirstNode; n; n = NextTreeNode(n)) v.push_back(n);
    for (size_t k = 0; k < v.size(); ++k) {
        TNetNodeRec* n = v[k];
        n->FirstChild = k + 1 < v.size() ? v[k + 1] : nullptr;
        n->Parent = k > 0 ? v[k - 1] : nullptr;
        n->NextSibling = nullptr;
        n->Attach = nullptr;
        n->InTree = 0;
        n->EdgeLength = 0;
        n->EdgeVias = 0;
    }
    net->FirstNode = v.empty() ? nullptr : v.front();
    net->LastNode = v.empty() ? nullptr : v.back();
    net->TreeBuilt = 0;
}

void ResetAllNetTrees() {
    for (TNetRec* net : Items<TNetRec>(NetList)) ResetNetTree(net);
}

// Nets are told apart by identity: two nets whose names differ only in case
// are two nets, and each is rebuilt.
void RebuildCompNets(const TCompRec* comp) {
    std::vector<TNetRec*> seen;
    for (const TPinRec* pin = comp->FirstPin; pin; pin = pin->Next) {
        TNetRec* net = pin->Net;
        if (!net || !net->InRatsnest || net->PlaneNet) continue;
        if (std::find(seen.begin(), seen.end(), net) != seen.end()) continue;
        seen.push_back(net);
        ResetNetTree(net);
        BuildNetTree(net);
    }
}

void RecomputeAllNets() {
    TotalRatsLength = 0;
    for (TNetRec* net : Items<TNetRec>(NetList)) {
        net->Length = 0;
        net->ViaEstimate = 0;
        BuildNetTree(net);
    }
}

TNetNodeRec* NextTreeNode(const TNetNodeRec* node) {
    if (node->FirstChild) return node->FirstChild;
    for (const TNetNodeRec* n = node; n; n = n->Parent)
        if (n->NextSibling) return n->NextSibling;
    return nullptr;
}

// The walk goes in preorder. A node reached through a sibling link is paired
// with the node it joined, which is not always the node the walk last
// climbed to: a later node linked after the same attach node pushes it
// along the sibling chain.
TNetNodeRec* NextTreeEdge(const TNetNodeRec* node, TNetNodeRec*& partner) {
    TNetNodeRec* next = nullptr;
    if (node->FirstChild) {
        partner = const_cast<TNetNodeRec*>(node);
        next = node->FirstChild;
    } else {
        const TNetNodeRec* n = node;
        while (n && !n->NextSibling) {
            n = n->Parent;
            partner = const_cast<TNetNodeRec*>(n);
        }
        if (!n) return nullptr;
        next = n->NextSibling;
    }
    if (next->Attach) partner = next->Attach;
    return next;
}

TNetNodeRec* FindNodeOfPin(const TNetRec* net, const TPinRec* pin) {
    for (TNetNodeRec* n = net->FirstNode; n; n = NextTreeNode(n))
        if (n->Pin == pin) return n;
    return nullptr;
}

bool IsPowerNet(const TNetRec* net) {
    if (net->ClassIndex < 0 || !NetClassList || net->ClassIndex >= NetClassList->Count()) return false;
    return NetClassList->At<TNetClassRec>(net->ClassIndex)->Power != 0;
}

int64_t NetWireLength(const TNetRec* net) {
    std::vector<const TPinRec*> pins;
    for (const TNetNodeRec* n = net->FirstNode; n; n = NextTreeNode(n))
        if (n->Pin && n->Pin->Owner && n->Pin->Owner->Placed) pins.push_back(n->Pin);
    int64_t sum = 0;
    for (size_t i = 0; i + 1 < pins.size(); ++i) {
        int64_t best = -1;
        for (size_t j = i + 1; j < pins.size(); ++j) {
            int64_t d = std::llabs(int64_t{pins[i]->X} - pins[j]->X) + std::llabs(int64_t{pins[i]->Y} - pins[j]->Y);
            if (best < 0 || d < best) best = d;
        }
        sum += best;
    }
    return sum;
}

int64_t CompWireLength(const TCompRec* comp) {
    // TreeBuilt marks a net as collected while the nets are gathered.
    std::vector<TNetRec*> nets;
    for (const TPinRec* pin = comp->FirstPin; pin; pin = pin->Next) {
        TNetRec* net = pin->Net;
        if (!net || net->TreeBuilt || net->PlaneNet) continue;
        net->TreeBuilt = 1;
        nets.push_back(net);
    }
    int64_t sum = 0;
    for (TNetRec* net : nets) {
        sum += NetWireLength(net);
        net->TreeBuilt = 0;
    }
    return sum;
}

void CollectConnectedComps(const TCompRec* comp, vcl::TList& list) {
    for (TCompRec* c : Items<TCompRec>(CompList)) c->Mark = 0;
    for (const TPinRec* pin = comp->FirstPin; pin; pin = pin->Next) {
        const TNetRec* net = pin->Net;
        if (!net || net->PlaneNet) continue;
        for (const TNetNodeRec* n = net->FirstNode; n; n = NextTreeNode(n)) {
            TCompRec* owner = n->Pin ? n->Pin->Owner : nullptr;
            if (!owner || !owner->Placed || owner == comp || owner->Mark) continue;
            owner->Mark = 1;
            list.Add(owner);
        }
    }
}

}  // namespace tarnvell
