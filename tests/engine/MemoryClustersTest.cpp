// Memory clusters: which classes qualify, the member offsets along each
// direction, missing members, and a rebuild that starts afresh.
#include "EngineBoards.h"

#include "addin/engine/MemoryClusters.h"
#include "addin/model/Lookups.h"
#include "addin/model/Placement.h"
#include "addin/model/UndoStack.h"

#include <gtest/gtest.h>

using namespace engine_test;

namespace {

// Renders the offsets in list order as text such as "M2 (130, 0) 90 top", so one comparison checks
// order, position, rotation and side together.
std::vector<std::string> Offsets(const TCompClassRec* cls) {
    std::vector<std::string> out;
    for (TRefPos* p : Items<TRefPos>(cls->Positions))
        out.push_back(p->Comp->Designator + " (" + std::to_string(p->X) + ", " + std::to_string(p->Y) + ") " +
                      std::to_string(p->Rotation) + (p->Bottom ? " bottom" : " top"));
    return out;
}

// Members 200 x 100 (frame (-100, -50) to (100, 50)) with a clearance of
// 30, waiting at (5000, 5000) turned by 90.
class MemoryClusters : public EngineTest {
protected:
    // Adds a class with one component per designator, all sharing a footprint, so every step along
    // a cluster is equally long.
    TCompClassRec* Make(const std::string& name, uint8_t group, std::vector<std::string> designators) {
        auto* cls = NewRecord<TCompClassRec>(name, "");
        cls->Group = group;
        cls->Clear = 30;
        CompClassList->Add(cls);
        TFootprintRec* fp =
            MakeFootprint(name + "FP", TRectangle{-100, -50, 100, 50}, {{-50, 0}, {50, 0}, {0, 20}, {0, -20}});
        for (const std::string& d : designators) {
            TCompRec* c = MakeComp(d, fp, 5000, 5000, 90);
            // The class was appended just above, so its index is the last one in the list.
            c->ClassIndex = CompClassList->Count() - 1;
            cls->Members.Add(d);
        }
        return cls;
    }
};

// The upper-case name passes, so case does not matter, and "DRAM_Memory" passes with the word at
// its end. "Mem_bank" fails on the name and the last case on its group of 0.
TEST_F(MemoryClusters, OnlyGroupsNamedLikeAMemoryQualify) {
    struct Case {
        std::string name;
        uint8_t group;
        uint8_t cluster;
    } cases[] = {{"DRAM_Memory", 1, 1}, {"MEMORY", 1, 1}, {"Mem_bank", 1, 0}, {"memory", 0, 0}};
    int n = 0;
    for (const Case& k : cases) {
        // All cases share one board, so the counter keeps designators unique: A0 and B0, then A1
        // and B1.
        TCompClassRec* cls = Make(k.name, k.group, {"A" + std::to_string(n), "B" + std::to_string(n)});
        ++n;
        BuildMemoryCluster(cls);
        EXPECT_EQ(cls->Cluster, k.cluster) << k.name;
        EXPECT_EQ(cls->Positions.Count(), k.cluster ? 2 : 0) << k.name;
    }
}

TEST_F(MemoryClusters, MembersFollowTheDirectionRule) {
    // The first member at the origin; each next one the previous one's
    // clearance and extent further along the direction; turned by the
    // direction's angle (mode 0 keeps the members' own 90).
    struct Case {
        // Turned by 90 a member is 100 wide and 200 high, so direction 0 steps 100 + 30 = 130 and
        // its frame ends at 260 + 50 = 310. Direction 1 lays members at 0, 200 wide, and steps
        // 230; directions 3 and 4 step the 200 height plus 30 along Y.
        int32_t direction;
        std::vector<std::string> offsets;
        TRectangle rect;
    } cases[] = {
        {0, {"M1 (0, 0) 90 top", "M2 (130, 0) 90 top", "M3 (260, 0) 90 top"}, {-50, -100, 310, 100}},
        {1, {"M1 (0, 0) 0 top", "M2 (230, 0) 0 top", "M3 (460, 0) 0 top"}, {-100, -50, 560, 50}},
        {2, {"M1 (0, 0) 180 top", "M2 (-230, 0) 180 top", "M3 (-460, 0) 180 top"}, {-560, -50, 100, 50}},
        {3, {"M1 (0, 0) 270 top", "M2 (0, 230) 270 top", "M3 (0, 460) 270 top"}, {-50, -100, 50, 560}},
        {4, {"M1 (0, 0) 90 top", "M2 (0, -230) 90 top", "M3 (0, -460) 90 top"}, {-50, -560, 50, 100}},
    };
    // Added out of order on purpose: the expected offsets still run M1, M2, M3.
    TCompClassRec* cls = Make("Memory", 1, {"M3", "M1", "M2"});
    for (const Case& k : cases) {
        cls->Direction = k.direction;
        // Without this reset the class would count as built and keep the previous direction's
        // offsets.
        cls->Cluster = 0;
        BuildMemoryCluster(cls);
        EXPECT_EQ(Offsets(cls), k.offsets) << k.direction;
        EXPECT_EQ(cls->Rect, k.rect) << k.direction;
        for (TCompRec* c : Items<TCompRec>(CompList))
            EXPECT_EQ(PlacementOf(c), c->Designator + " (5000, 5000) 90 top") << "members end where they were";
    }
}

TEST_F(MemoryClusters, AMissingMemberIsSkippedAndOneMemberIsNoCluster) {
    TCompClassRec* cls = Make("memory", 1, {"M1", "M2"});
    cls->Members.Add("GONE");
    BuildMemoryCluster(cls);
    EXPECT_EQ(Offsets(cls), (std::vector<std::string>{"M1 (0, 0) 90 top", "M2 (130, 0) 90 top"}));

    // Two names but only one component on the board: what counts is the members found, not the
    // names listed.
    TCompClassRec* lone = Make("memory2", 1, {"M9"});
    lone->Members.Add("NOSUCH");
    BuildMemoryCluster(lone);
    EXPECT_EQ(lone->Cluster, 0);
    EXPECT_EQ(lone->Positions.Count(), 0);
}

TEST_F(MemoryClusters, ABuiltClusterIsLeftAloneAndARebuildStartsAfresh) {
    TCompClassRec* cls = Make("memory", 1, {"M1", "M2"});
    BuildMemoryCluster(cls);
    // Taken with two offsets in place, so a rebuild that leaked the old ones would raise the
    // count.
    const size_t records = BoardRecordCount();
    BuildMemoryCluster(cls);
    EXPECT_EQ(cls->Positions.Count(), 2) << "built: skipped";
    cls->Cluster = 0;  // a member was unplaced
    BuildMemoryCluster(cls);
    EXPECT_EQ(cls->Positions.Count(), 2);
    // The second member sits at 130 and reaches 50 further, hence 180.
    EXPECT_EQ(cls->Rect, (TRectangle{-50, -100, 180, 100}));
    EXPECT_EQ(BoardRecordCount(), records) << "the old offsets are freed";
    // Set with no offsets, as the automatic classification leaves it.
    ClearRecordList<TRefPos>(cls->Positions);
    // Cluster is still 1 here, yet the build runs: a class is skipped only when it has its offsets
    // too.
    BuildMemoryCluster(cls);
    EXPECT_EQ(cls->Positions.Count(), 2);
    EXPECT_EQ(PlacementClusterOf(FindComponent("M1")), cls);
}

}  // namespace
