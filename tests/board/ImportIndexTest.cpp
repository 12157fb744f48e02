// The import's hash lookups answer as the model's own lookups do, on a
// generated board with names that differ only in case.
#include "ImportFixture.h"

#include "addin/board/FootprintImport.h"
#include "addin/board/ImportIndex.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnvell;
using testing_support::ImportTest;

namespace {

// Components R1 to Rn over footprints whose patterns differ in case only
// ("P3" and "p3" are one footprint for the model), designators repeated in
// another case, and nets N1 to Nn.
std::string GeneratedBoard(int n) {
    std::string text = "board\nunits imperial\n\n";
    for (int i = 1; i <= n; ++i) text += "net N" + std::to_string(i) + "\n";
    for (int i = 0; i < 10; ++i) {
        const std::string pattern = (i % 2 ? "p" : "P") + std::to_string(i / 2);
        text += "footprint F" + std::to_string(i) + " pattern \"" + pattern + "\"\n";
        text += "  pad 1 -100000 0 top rect 40000 40000\n  pad 2 100000 0 top rect 40000 40000\nend\n";
    }
    for (int i = 1; i <= n; ++i) {
        const std::string designator = (i % 17 == 0 ? "r" : "R") + std::to_string(i % 13 == 0 ? i - 1 : i);
        text += "comp " + designator + " F" + std::to_string(i % 10) + " at " + std::to_string(i * 500000) +
                " 0\n  net 1 N" + std::to_string(i) + "\n  net 2 N" + std::to_string(i % n + 1) + "\nend\n";
    }
    return text + "keepout track 0 0 1000000000 0\n";
}

// Every lookup both ways, for the names of the model and others like them.
void ExpectSameAnswers(int n) {
    std::vector<std::string> names = {"", "NONE", "n0"};
    for (int i = 0; i <= n + 1; ++i)
        for (const char* prefix : {"R", "r", "N", "n", "P", "p", "F"}) names.push_back(prefix + std::to_string(i));
    for (const std::string& name : names) {
        EXPECT_EQ(LookupNet(name), FindNet(name)) << name;
        EXPECT_EQ(LookupFootprint(name), FindFootprint(name)) << name;
        EXPECT_EQ(LookupComponent(name), FindComponent(name)) << name;
    }
    for (TNetRec* net : Items<TNetRec>(NetList)) {
        if (net->HostHandle == 0) continue;  // no host net: none is found for 0
        TNetRec* first = nullptr;
        for (TNetRec* other : Items<TNetRec>(NetList))
            if (other->HostHandle == net->HostHandle) {
                first = other;
                break;
            }
        EXPECT_EQ(LookupNetByHandle(net->HostHandle), first);
    }
    EXPECT_EQ(LookupNetByHandle(0), nullptr);
    EXPECT_EQ(LookupNetByHandle(1), nullptr);
}

}  // namespace

TEST_F(ImportTest, TheImportsLookupsAnswerAsTheModelsOwn) {
    const int n = 300;
    ASSERT_EQ(Import(testing_support::WriteTempFile("lookups.board", GeneratedBoard(n))), 0);
    ASSERT_EQ(CompList->Count(), n);
    ASSERT_EQ(FootprintList->Count(), 5);  // one for each pattern, whatever its case
    EXPECT_TRUE(boxes->boxes.empty());
    ExpectSameAnswers(n);  // outside an import they are the model's routines

    TImportIndexScope scope;
    ExpectSameAnswers(n);
    // Records appended since the last lookup are found, and the first of a
    // name stays the one found.
    NetList->Add(NewRecord<TNetRec>("N1"));
    NetList->Add(NewRecord<TNetRec>("LATE"));
    NewComponent("late", "P0");
    NewFootprint("p9");
    ExpectSameAnswers(n);
    EXPECT_EQ(LookupNet("LATE"), NetList->At<TNetRec>(n + 1));
    EXPECT_EQ(LookupComponent("LATE"), CompList->At<TCompRec>(n));
    // A list replaced is indexed again.
    FreeModel();
    ResetModel();
    NetList->Add(NewRecord<TNetRec>("N1"));
    ExpectSameAnswers(n);
}
