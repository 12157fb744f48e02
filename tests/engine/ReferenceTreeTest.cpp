// The placement tree: preorder, depths and ordinals for a chosen root, the
// root choice, no root, the release of a replaced tree, and the fast growth
// against the pass-by-pass walk.
#include "EngineBoards.h"

#include "addin/engine/Connectivity.h"
#include "addin/engine/ReferenceTree.h"
#include "addin/model/Lookups.h"
#include "addin/model/PlaceTree.h"

#include <gtest/gtest.h>

using namespace engine_test;

namespace {

// Preorder rows: designator, depth, ordinal, child count, parent.
std::vector<std::string> TreeRows(const TPlaceNode* root) {
    std::vector<std::string> rows;
    for (const TPlaceNode* n = root; n; n = NextPlaceNode(n))
        rows.push_back(n->Designator + " d" + std::to_string(n->Depth) + " o" + std::to_string(n->Ordinal) + " c" +
                       std::to_string(n->ChildCount) + " under " + (n->Parent ? n->Parent->Designator : "-") +
                       (n->Done ? " done" : ""));
    return rows;
}

std::string Marks() {
    std::string s;
    for (TCompRec* c : Items<TCompRec>(CompList)) s += c->Mark ? '1' : '0';
    return s;
}

// The tree as the passes read it: each pass walks from the root.
TPlaceNode* GrowPassByPass(TCompRec* rootComp, int32_t& depth) {
    for (TCompRec* c : Items<TCompRec>(CompList)) c->Mark = 0;
    auto* root = NewRecord<TPlaceNode>(rootComp);
    rootComp->Mark = 1;
    depth = 0;
    for (;;) {
        TPlaceNode* n = root;
        TNeighbourRec* e = nullptr;
        for (; n; n = NextPlaceNode(n))
            if ((e = NextFreeNeighbour(n))) break;
        if (!e) break;
        TPlaceNode* best = n;
        int32_t bestWeight = e->Weight;
        for (TPlaceNode* m = NextPlaceNode(n); m; m = NextPlaceNode(m)) {
            int32_t w = NeighbourWeight(m, e->Comp);
            if (w > bestWeight) {
                best = m;
                bestWeight = w;
            }
        }
        auto* child = NewRecord<TPlaceNode>(e->Comp);
        AddChildNode(best, child);
        child->Parent = best;
        e->Comp->Mark = 1;
        depth = std::max(depth, child->Depth);
    }
    return root;
}

class ReferenceTree : public EngineTest {
protected:
    // Weights: A-B 3, A-C 2, A-G 1, B-E 5, B-D 4, E-F 2, D-F (per test);
    // H and K are wired to each other only.
    void Build(int weightDF) {
        TFootprintRec* fp = RowFootprint("P16", 16);
        for (const char* d : {"A", "B", "C", "D", "E", "F", "G", "H", "K"}) comps[d] = MakeComp(d, fp, 0, 0);
        Link(comps["A"], comps["B"], 3);
        Link(comps["A"], comps["C"], 2);
        Link(comps["A"], comps["G"], 1);
        Link(comps["B"], comps["E"], 5);
        Link(comps["B"], comps["D"], 4);
        Link(comps["E"], comps["F"], 2);
        Link(comps["D"], comps["F"], weightDF);
        Link(comps["H"], comps["K"], 9);
        CountConnections();
        ComputeConnectivity(nullptr);
    }
    std::map<std::string, TCompRec*> comps;
};

TEST_F(ReferenceTree, PreorderDepthsAndOrdinalsForAChosenRoot) {
    Build(5);
    BuildReferenceTree("a", nullptr);
    ASSERT_NE(PlaceTreeRoot, nullptr);
    // A's children B, C, G take ordinals 0, 1 and 2 (the third: A's + 2);
    // E, then D under B; F, offered by E at 2, goes under D, which comes
    // later in preorder and holds it at 5. The passes leave every node done.
    EXPECT_EQ(TreeRows(PlaceTreeRoot), (std::vector<std::string>{
                                           "A d0 o0 c3 under - done",
                                           "B d1 o0 c2 under A done",
                                           "E d2 o0 c0 under B done",
                                           "D d2 o1 c1 under B done",
                                           "F d3 o1 c0 under D done",
                                           "C d1 o1 c0 under A done",
                                           "G d1 o2 c0 under A done",
                                       }));
    EXPECT_EQ(PlaceTreeDepth, 3);
    EXPECT_EQ(Marks(), "111111100") << "the tree's components are marked, H and K outside it are not";
}

TEST_F(ReferenceTree, OfEqualWeightsTheEarlierNodeInPreorderTakesTheChild) {
    Build(2);
    BuildReferenceTree("A", nullptr);
    EXPECT_EQ(TreeRows(PlaceTreeRoot)[2], "E d2 o0 c1 under B done");
    EXPECT_EQ(TreeRows(PlaceTreeRoot)[3], "F d3 o0 c0 under E done");
}

TEST_F(ReferenceTree, AnotherRootAndTheOtherGroup) {
    Build(5);
    BuildReferenceTree("K", nullptr);
    EXPECT_EQ(TreeRows(PlaceTreeRoot),
              (std::vector<std::string>{"K d0 o0 c1 under - done", "H d1 o0 c0 under K done"}));
    EXPECT_EQ(Marks(), "000000011");
}

TEST(ReferenceTreeRoot, TheFixedComponentWithTheMostConnectionsElseTheMostConnected) {
    struct Case {
        std::vector<int> connections;
        std::vector<int> fixed;
        std::string root;
    } cases[] = {
        {{40, 3, 10}, {0, 1, 0}, "X1"},   // a fixed one wins over any number of pins
        {{40, 3, 10}, {0, 1, 1}, "X2"},   // the most connected of the fixed
        {{10, 40, 40}, {0, 0, 0}, "X1"},  // the first of equals
        {{0, 0, 5}, {1, 0, 0}, "X2"},     // a fixed part with no connected pin is no candidate
        {{0, 0, 0}, {1, 0, 0}, ""},       // no connected pin: no root
    };
    for (const Case& k : cases) {
        model_test::FreshModel();
        TFootprintRec* fp = RowFootprint("P4", 4);
        for (size_t i = 0; i < k.connections.size(); ++i) {
            TCompRec* c = MakeComp("X" + std::to_string(i), fp, 0, 0);
            c->Connections = k.connections[i];
            c->Fixed = static_cast<uint8_t>(k.fixed[i]);
        }
        ComputeConnectivity(nullptr);
        BuildReferenceTree("", nullptr);
        EXPECT_EQ(PlaceTreeRoot ? PlaceTreeRoot->Designator : "", k.root) << k.root;
    }
    FreeModel();
}

TEST_F(ReferenceTree, NoRootLeavesNoTreeAndReleasesTheOldOne) {
    Build(5);
    BuildReferenceTree("A", nullptr);
    int replaced = 0;
    int handle = AddPlaceTreeReplacedHandler([&] { ++replaced; });
    const size_t records = BoardRecordCount();
    BuildReferenceTree("NOSUCH", nullptr);
    EXPECT_EQ(PlaceTreeRoot, nullptr);
    EXPECT_EQ(PlaceTreeDepth, 0);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(BoardRecordCount(), records - 7) << "the seven nodes are freed";
    EXPECT_EQ(Marks(), "000000000");
    RemovePlaceTreeReplacedHandler(handle);
}

TEST_F(ReferenceTree, ARebuildReleasesTheOldTreeAfterItsHoldersLetGo) {
    Build(5);
    BuildReferenceTree("A", nullptr);
    // A holder of nodes, as the panel's rows are: it must let go before the
    // nodes are freed.
    std::vector<TPlaceNode*> held;
    for (TPlaceNode* n = PlaceTreeRoot; n; n = NextPlaceNode(n)) held.push_back(n);
    std::vector<std::string> seen;
    int handle = AddPlaceTreeReplacedHandler([&] {
        for (TPlaceNode* n : held) seen.push_back(n->Designator);  // still alive here
        held.clear();
    });
    const size_t records = BoardRecordCount();
    BuildReferenceTree("K", nullptr);
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(BoardRecordCount(), records - 7 + 2) << "seven old nodes freed, two new ones";

    ReleasePlaceTree();
    EXPECT_EQ(PlaceTreeRoot, nullptr);
    EXPECT_EQ(BoardRecordCount(), records - 7);

    BuildReferenceTree("A", nullptr);
    for (TPlaceNode* n = PlaceTreeRoot; n; n = NextPlaceNode(n)) held.push_back(n);
    seen.clear();
    FreeModel();  // the board's release tells the holders too, while the nodes live
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(PlaceTreeRoot, nullptr);
    RemovePlaceTreeReplacedHandler(handle);
    ResetModel();
}

TEST_F(ReferenceTree, CanRootTree) {
    TFootprintRec* large = RowFootprint("P4", 4);
    TFootprintRec* small = RowFootprint("P2", 2);
    MakeComp("U1", large, 0, 0);
    MakeComp("R1", small, 0, 0);
    MakeComp("C1", large, 0, 0)->DecouplingMember = 1;
    struct Case {
        const char* name;
        uint8_t small;
        bool can;
    } cases[] = {{"u1", 0, true}, {"R1", 0, false}, {"R1", 1, true}, {"C1", 1, false}, {"Z9", 1, false}};
    for (const Case& k : cases) {
        IncludeSmallInTree = k.small;
        EXPECT_EQ(CanRootTree(k.name), k.can) << k.name << " " << int(k.small);
    }
}

TEST(ReferenceTreeGenerated, TheFastGrowthGivesThePassByPassTree) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        model_test::FreshModel();
        std::mt19937 random(seed);
        GenerateConnectedBoard(random, 60 + 40 * static_cast<int>(seed));
        for (uint8_t small : {0, 1}) {
            IncludeSmallInTree = small;
            ComputeConnectivity(nullptr);
            std::vector<std::string> roots = {""};
            for (int k = 0; k < 4; ++k)
                roots.push_back(CompList->At<TCompRec>(static_cast<int>(random() % CompList->Count()))->Designator);
            for (const std::string& name : roots) {
                TCompRec* rootComp = name.empty() ? nullptr : FindComponent(name);
                if (name.empty()) {
                    BuildReferenceTree("", nullptr);
                    ASSERT_NE(PlaceTreeRoot, nullptr);
                    rootComp = PlaceTreeRoot->Comp;
                }
                int32_t depth = 0;
                TPlaceNode* expected = GrowPassByPass(rootComp, depth);
                std::vector<std::string> rows = TreeRows(expected);
                std::string marks = Marks();
                FreePlaceTree(expected);
                BuildReferenceTree(name, nullptr);
                EXPECT_EQ(TreeRows(PlaceTreeRoot), rows) << "seed " << seed << " root " << name;
                EXPECT_EQ(PlaceTreeDepth, depth);
                EXPECT_EQ(Marks(), marks);
            }
        }
    }
    IncludeSmallInTree = 0;
    FreeModel();
}

}  // namespace
