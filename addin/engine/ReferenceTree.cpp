/*
 * Chooses a root component and grows a tree from it, one node a pass. BuildReferenceTree clears
 * the marks, picks the root, releases the old tree and hands the root to TreeGrowth, whose
 * constructor numbers the components and turns the neighbour lists round. Grow then attaches nodes
 * until its walk in preorder runs out. Mark says that a component is in the tree, so the root has
 * to be marked before Grow starts. The result lies in PlaceTreeRoot and PlaceTreeDepth, and
 * holders of nodes learn of its end through the replaced handlers.
 */
#include "addin/engine/ReferenceTree.h"

#include "addin/framework/ProgressGauge.h"
#include "addin/engine/PointerIndex.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/PlaceTree.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace tarnvell {

namespace {

struct ReplacedHandler {
    int handle;
    std::function<void()> run;
};

std::vector<ReplacedHandler>& ReplacedHandlers() {
    static std::vector<ReplacedHandler> handlers;
    return handlers;
}

// Raised before use, so the first handle is 1 and a removed handler's number is not given out
// again.
int lastHandle = 0;

void RunReplacedHandlers() {
    // A handler may add or remove handlers while it runs.
    const std::vector<ReplacedHandler> handlers = ReplacedHandlers();
    // The copy holds for the whole run: a handler removed meanwhile is still called, and one added
    // meanwhile waits for the next run.
    for (const ReplacedHandler& h : handlers)
        if (h.run) h.run();
}

// The nodes go with the board's records, and PlaceTreeRoot is none already.
void OnBoardReleased() {
    RunReplacedHandlers();
    PlaceTreeRoot = nullptr;
    PlaceTreeDepth = 0;
}

void WatchBoardRelease() { AddBoardReleasedHandler(&OnBoardReleased); }

// The growth of one tree. Components are numbered as they are met (CompList
// first); a component has at most one node.
class TreeGrowth {
public:
    explicit TreeGrowth(TCompRec* root) : index_(static_cast<size_t>(CompList ? CompList->Count() : 0)) {
        for (TCompRec* c : Items<TCompRec>(CompList)) IndexOf(c);
        // Who lists whom, as one array in runs by the listed component.
        std::vector<int> count;
        for (TCompRec* p : Items<TCompRec>(CompList))
            for (TNeighbourRec* e : Items<TNeighbourRec>(p->Neighbours)) {
                // IndexOf gives a component missing from CompList a new number and lengthens
                // node_, so count has to follow.
                const size_t c = static_cast<size_t>(IndexOf(e->Comp));
                if (count.size() <= c) count.resize(node_.size(), 0);
                ++count[c];
            }
        count.resize(node_.size(), 0);
        listedFrom_.assign(node_.size() + 1, 0);
        // Running sums give each run its start: counts 2, 0, 1 become 0, 2, 2, 3, so component 0
        // owns listings 0 and 1, component 1 none and component 2 the one at 2.
        for (size_t c = 0; c < count.size(); ++c) listedFrom_[c + 1] = listedFrom_[c] + count[c];
        listings_.resize(static_cast<size_t>(listedFrom_.back()));
        // The write position in each run; listedFrom_ itself must keep the starts for Grow.
        std::vector<int> at(listedFrom_.begin(), listedFrom_.end() - 1);
        for (TCompRec* p : Items<TCompRec>(CompList)) {
            const int lister = IndexOf(p);
            for (TNeighbourRec* e : Items<TNeighbourRec>(p->Neighbours))
                listings_[static_cast<size_t>(at[static_cast<size_t>(IndexOf(e->Comp))]++)] =
                    Listing{lister, e->Weight};
        }
        // Head must be token 0 and tail token 1, as Relabel and Tail count on it. Neither is
        // removed, so each insertion finds a token on both sides.
        tokens_.push_back(Token{0, -1, 1, -1, false});           // head
        tokens_.push_back(Token{UINT64_MAX, 0, -1, -1, false});  // tail
        root_ = IndexOf(root);
        TPlaceNode* node = NewRecord<TPlaceNode>(root);
        node_[root_] = node;
        // The exit goes in first because the entry is placed before it; all later nodes land
        // between the two.
        exit_[root_] = InsertBefore(Tail, root_, false);
        enter_[root_] = InsertBefore(exit_[root_], root_, true);
    }

    TPlaceNode* Root() const { return node_[root_]; }

    void Grow(TGauge* gauge) {
        const int64_t total = std::max<int64_t>(CompCount, 1);
        int live = root_;
        int64_t attached = 0;
        for (;;) {
            if (gauge) {
                gauge->Percent = static_cast<int32_t>(attached * 100 / total);
                gauge->Update();
            }
            // live stays on a node while it still offers something. Once NextInPreorder gives -1,
            // entry stays null and the tree is finished.
            TNeighbourRec* entry = nullptr;
            while (live >= 0 && !(entry = NextFree(live))) live = NextInPreorder(live);
            if (!entry) return;

            // The best parent: the offering node, unless a later node lists
            // the component with a greater weight; the earliest of those.
            const int c = IndexOf(entry->Comp);
            int best = live;
            int32_t bestWeight = entry->Weight;
            for (int k = ListedFrom(c); k < ListedFrom(c + 1); ++k) {
                const Listing& l = listings_[static_cast<size_t>(k)];
                const TPlaceNode* m = node_[l.comp];
                // A lister without a node is not in the tree yet and cannot be a parent; live is
                // left out because its weight is the starting value.
                if (!m || l.comp == live || m->Done) continue;
                // If live offers 3, another 3 changes nothing, but two later nodes with 5 each
                // beat it, and the earlier in preorder wins. Listings run by lister and not in
                // preorder, hence the label comparison.
                if (l.weight > bestWeight || (l.weight == bestWeight && best != live && Before(l.comp, best))) {
                    best = l.comp;
                    bestWeight = l.weight;
                }
            }
            TPlaceNode* parent = node_[best];
            TPlaceNode* child = NewRecord<TPlaceNode>(entry->Comp);
            AddChildNode(parent, child);
            child->Parent = parent;
            // NextFree passes over this component in each list from now on; without the mark it
            // would get a second node.
            entry->Comp->Mark = 1;
            node_[c] = child;
            exit_[c] = InsertBefore(exit_[best], c, false);
            enter_[c] = InsertBefore(exit_[c], c, true);
            ++attached;
            PlaceTreeDepth = std::max(PlaceTreeDepth, child->Depth);
        }
    }

private:
    static constexpr int Tail = 1;

    struct Listing {
        int comp;
        int32_t weight;
    };
    // The preorder as a list of node entries and exits with ordered labels:
    // a child goes in just before its parent's exit, so a node's entry comes
    // after those of every node before it in preorder.
    struct Token {
        uint64_t label;
        int prev;
        int next;
        int comp;
        bool enter;
    };

    int IndexOf(const TCompRec* c) {
        bool added = false;
        const int i = index_.Find(c, added);
        if (added) {
            node_.push_back(nullptr);
            cursor_.push_back(0);
            enter_.push_back(-1);
            exit_.push_back(-1);
        }
        return i;
    }

    // Components met after the lists were read are listed by none.
    int ListedFrom(int c) const {
        return c + 1 < static_cast<int>(listedFrom_.size()) ? listedFrom_[static_cast<size_t>(c)] : listedFrom_.back();
    }

    // NextFreeNeighbour, from where the node's last answer stood.
    TNeighbourRec* NextFree(int c) {
        TPlaceNode* node = node_[c];
        if (node->Done) return nullptr;
        if (node->Comp) {
            const vcl::TList& list = node->Comp->Neighbours;
            // Entries before the cursor are marked for good. It stops on the free entry itself;
            // once Grow has attached that component, under this node or another, the next call
            // steps over it.
            int k = cursor_[c];
            while (k < list.Count() && list.At<TNeighbourRec>(k)->Comp->Mark) ++k;
            cursor_[c] = k;
            if (k < list.Count()) return list.At<TNeighbourRec>(k);
        }
        node->Done = 1;
        return nullptr;
    }

    int NextInPreorder(int c) const {
        // After a node's entry comes its first child's entry or its own exit; passing over exits
        // climbs to the next subtree.
        int t = tokens_[enter_[c]].next;
        while (t != Tail && !tokens_[t].enter) t = tokens_[t].next;
        return t == Tail ? -1 : tokens_[t].comp;
    }

    bool Before(int a, int b) const { return tokens_[enter_[a]].label < tokens_[enter_[b]].label; }

    int InsertBefore(int at, int comp, bool enter) {
        // A new label needs a whole number strictly between its neighbours: 10 and 12 take 11, 10
        // and 11 have no room. Labels are read again below because Relabel changes them.
        if (tokens_[at].label - tokens_[tokens_[at].prev].label < 2) Relabel();
        const int prev = tokens_[at].prev;
        // Adding half the difference avoids a sum of two labels, which could pass UINT64_MAX.
        const uint64_t label = tokens_[prev].label + (tokens_[at].label - tokens_[prev].label) / 2;
        const int id = static_cast<int>(tokens_.size());
        tokens_.push_back(Token{label, prev, at, comp, enter});
        tokens_[prev].next = id;
        tokens_[at].prev = id;
        return id;
    }

    // Spreads the labels evenly; the order stays.
    void Relabel() {
        // With n tokens the last one before the tail gets step * (n - 2), so the labels rise
        // without wrapping and stay below the tail's.
        const uint64_t step = UINT64_MAX / (tokens_.size() + 1);
        uint64_t label = 0;
        for (int t = 0; t != Tail; t = tokens_[t].next) {
            tokens_[t].label = label;
            label += step;
        }
        tokens_[Tail].label = UINT64_MAX;
    }

    TPointerIndex index_;
    // This array, cursor_, enter_ and exit_ share the numbers of index_ and must grow together,
    // which IndexOf sees to. Null means no node yet.
    std::vector<TPlaceNode*> node_;
    std::vector<int> cursor_;
    std::vector<int> enter_;
    std::vector<int> exit_;
    std::vector<int> listedFrom_;
    std::vector<Listing> listings_;
    std::vector<Token> tokens_;
    int root_ = -1;
};

}  // namespace

void BuildReferenceTree(std::string_view rootName, TGauge* gauge) {
    if (gauge) gauge->Start("Build tree of references ");
    TCompRec* fixedBest = nullptr;
    TCompRec* best = nullptr;
    int32_t fixedMost = 0;
    int32_t most = 0;
    for (TCompRec* c : Items<TCompRec>(CompList)) {
        c->Mark = 0;
        if (c->Fixed && c->Connections > fixedMost) {
            fixedBest = c;
            fixedMost = c->Connections;
        }
        if (c->Connections > most) {
            best = c;
            most = c->Connections;
        }
    }
    TCompRec* root = !rootName.empty() ? FindComponent(rootName) : fixedBest ? fixedBest : best;

    ReleasePlaceTree();
    if (root) {
        TreeGrowth growth(root);
        PlaceTreeRoot = growth.Root();
        // Grow marks only what it attaches; an unmarked root could be hung under one of its own
        // neighbours.
        root->Mark = 1;
        PlaceTreeDepth = 0;
        growth.Grow(gauge);
    }
    if (gauge) gauge->Finish();
}

bool CanRootTree(std::string_view designator) {
    const TCompRec* comp = FindComponent(designator);
    if (!comp) return false;
    // A component without a footprint counts as not large, so only IncludeSmallInTree lets it
    // through.
    const bool large = comp->Footprint && comp->Footprint->SizeClass == 1;
    return (IncludeSmallInTree || large) && !comp->DecouplingMember;
}

void ReleasePlaceTree() {
    WatchBoardRelease();
    // The handlers run even when PlaceTreeRoot is null, as before a first build, so they cannot
    // count on a tree being there.
    RunReplacedHandlers();
    FreePlaceTree(PlaceTreeRoot);
    PlaceTreeRoot = nullptr;
    PlaceTreeDepth = 0;
}

int AddPlaceTreeReplacedHandler(std::function<void()> handler) {
    WatchBoardRelease();
    ReplacedHandlers().push_back(ReplacedHandler{++lastHandle, std::move(handler)});
    return lastHandle;
}

void RemovePlaceTreeReplacedHandler(int handle) {
    auto& handlers = ReplacedHandlers();
    handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                  [handle](const ReplacedHandler& h) { return h.handle == handle; }),
                   handlers.end());
}

}  // namespace tarnvell
