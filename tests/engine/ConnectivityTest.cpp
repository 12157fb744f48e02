// Neighbour lists: weights worked out by hand, who takes part, the order of
// equal weights, and the net-indexed build against the pair-by-pair reading.
#include "EngineBoards.h"

#include "addin/engine/Connectivity.h"
#include "addin/model/NetTrees.h"

#include <gtest/gtest.h>

using namespace engine_test;

namespace {

// The pair-by-pair reading: every pin of P against every pin of S.
void ConnectivityPairByPair() {
    for (TCompRec* p : Items<TCompRec>(CompList)) {
        ClearNeighbours(p);
        if (!TakesPartInConnectivity(p)) {
            p->Mark = 1;
            continue;
        }
        p->Mark = 0;
        for (TCompRec* s : Items<TCompRec>(CompList)) {
            if (s == p || !ListedAsNeighbour(s)) continue;
            int32_t w = 0;
            for (TPinRec* a = p->FirstPin; a; a = a->Next) {
                if (!a->Net || IsPowerNet(a->Net) || a->Net->PlaneNet) continue;
                for (TPinRec* b = s->FirstPin; b; b = b->Next)
                    if (b->Net == a->Net) ++w;
            }
            if (w <= 0) continue;
            int at = 0;
            while (at < p->Neighbours.Count() && p->Neighbours.At<TNeighbourRec>(at)->Weight > w) ++at;
            p->Neighbours.Insert(at, NewRecord<TNeighbourRec>(s, w));
        }
    }
}

class Connectivity : public EngineTest {
protected:
    // U1, U2, U3 and U4 large; R1 small; H1 one pad; D1 a large decoupling
    // member.
    void SetUp() override {
        EngineTest::SetUp();
        TFootprintRec* quad = RowFootprint("Q4", 4);
        u1 = MakeComp("U1", quad, 0, 0);
        u2 = MakeComp("U2", quad, 0, 0);
        u3 = MakeComp("U3", quad, 0, 0);
        r1 = MakeComp("R1", RowFootprint("R", 2), 0, 0);
        h1 = MakeComp("H1", RowFootprint("H", 1), 0, 0);
        d1 = MakeComp("D1", quad, 0, 0);
        d1->DecouplingMember = 1;
        u4 = MakeComp("U4", quad, 0, 0);
        // N1: U1 one pin, U2 two, R1 one, H1 one.   N2: U1 two pins, U3 one, D1 one.
        // N3: U2, U3, R1, D1 one pin each.          PWR (power class): U1, U2, U3, U4.
        // PLANE: U3, U4.
        Wire("N1", {u1, u2, u2, r1, h1});
        Wire("N2", {u1, u1, u3, d1});
        Wire("N3", {u2, u3, r1, d1});
        ClassifyNet(Wire("PWR", {u1, u2, u3, u4}), PowerClass("Power"));
        Wire("PLANE", {u3, u4})->PlaneNet = 1;
    }
    TCompRec *u1, *u2, *u3, *r1, *h1, *d1, *u4;
};

TEST_F(Connectivity, WeightsCountPinPairsOnSharedSignalNets) {
    for (TCompRec* c : Items<TCompRec>(CompList)) c->Mark = 7;
    ComputeConnectivity(nullptr);
    // U1-U2: N1 1 x 2. U1-U3: N2 2 x 1, equal, so the later U3 first.
    // U2-U3 and U3-U2: N3 1 x 1. D1: N2 with U1 (2) and U3 (1), N3 with U3
    // and U2.
    // U4 shares only the power and the plane net.
    EXPECT_EQ(NeighbourRows(), (std::vector<std::string>{
                                   "U1 mark 0: U3=2 U2=2",
                                   "U2 mark 0: U1=2 U3=1",
                                   "U3 mark 0: U1=2 U2=1",
                                   "R1 mark 1:",
                                   "H1 mark 1:",
                                   "D1 mark 0: U3=2 U1=2 U2=1",
                                   "U4 mark 0:",
                               }));
}

TEST_F(Connectivity, SmallComponentsTakePartWhenIncluded) {
    IncludeSmallInTree = 1;
    ComputeConnectivity(nullptr);
    // R1: N1 with U1 (1) and U2 (2), N3 with U2 and U3. H1 never takes part;
    // D1 keeps its list but stands in none.
    EXPECT_EQ(NeighbourRows(), (std::vector<std::string>{
                                   "U1 mark 0: U3=2 U2=2 R1=1",
                                   "U2 mark 0: R1=3 U1=2 U3=1",
                                   "U3 mark 0: U1=2 R1=1 U2=1",
                                   "R1 mark 0: U2=3 U3=1 U1=1",
                                   "H1 mark 1:",
                                   "D1 mark 0: U3=2 U1=2 R1=1 U2=1",
                                   "U4 mark 0:",
                               }));
}

TEST_F(Connectivity, ARunReplacesTheListsOfTheLast) {
    IncludeSmallInTree = 1;
    ComputeConnectivity(nullptr);
    const size_t records = BoardRecordCount();
    IncludeSmallInTree = 0;
    ComputeConnectivity(nullptr);
    EXPECT_EQ(r1->Neighbours.Count(), 0) << "no list for a part that no longer takes part";
    EXPECT_EQ(u1->Neighbours.Count(), 2);
    EXPECT_EQ(BoardRecordCount(), records - 7) << "the dropped entries are freed";
}

TEST(ConnectivityGenerated, TheNetIndexGivesTheListsOfThePairByPairReading) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        model_test::FreshModel();
        std::mt19937 random(seed);
        GenerateConnectedBoard(random, 40 + 25 * static_cast<int>(seed));
        for (uint8_t small : {0, 1}) {
            IncludeSmallInTree = small;
            ConnectivityPairByPair();
            std::vector<std::string> expected = NeighbourRows();
            for (TCompRec* c : Items<TCompRec>(CompList)) c->Mark = 5;
            ComputeConnectivity(nullptr);
            EXPECT_EQ(NeighbourRows(), expected) << "seed " << seed << " small " << int(small);
        }
    }
    IncludeSmallInTree = 0;
    FreeModel();
}

}  // namespace
