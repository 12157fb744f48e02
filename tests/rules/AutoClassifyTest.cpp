// Automatic classification: bus nets, memory arrays, pull-ups, terminators
// and decoupling groups.
#include "RulesFixture.h"

#include "addin/model/PlaceTree.h"
#include "addin/rules/AutoClassify.h"

using namespace rules_test;

namespace {

// Drives the class generator dialog on the fixture's small board and checks the classes it adds to
// the shared lists, along with its captions and counters. The five switches are globals that the
// dialog reads, so a test sets them with Choose before it calls Run. Run fires the Generate
// handler directly and no window is shown. The fixture's own class stays at index 0 of the net and
// component class lists, so whatever a test or the generator adds starts at index 1.
class AutoClassify : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        IgnoredNetPrefix = "n00";
        // A percentage of a part's Connections. The memory test gives each large part 20, so a
        // link has to exceed 9 pin pairs: 10 joins two parts and 9 does not.
        MemoryThreshold = 45;
        Choose(1, 1, 1, 1, 1);
        dialog = vcl::CreateForm<TAutoClassW>(nullptr);
    }
    void TearDown() override {
        delete dialog;
        // The memory test points this global at nodes of its own. Clearing it keeps the next test
        // from walking a tree whose parts are gone.
        PlaceTreeRoot = nullptr;
        RulesTest::TearDown();
    }
    static void Choose(uint8_t bus, uint8_t memory, uint8_t pullUps, uint8_t terminators, uint8_t decoupling) {
        AutoClassBusNets = bus;
        AutoClassMemory = memory;
        AutoClassPullUps = pullUps;
        AutoClassTerminators = terminators;
        AutoClassDecoupling = decoupling;
    }
    // Only these nets on the board.
    void Nets(std::initializer_list<const char*> names) {
        // The fixture's nets go first, since one of them could join or complete a run and change
        // the expected classes.
        NetList->Clear();
        for (const char* n : names) MakeNet(n);
    }
    std::vector<std::string> NetClassRows() const {
        std::vector<std::string> out;
        // The fixture's class is skipped by pointer, not by name, so the rows hold the classes
        // added since, in list order.
        for (TNetClassRec* c : Items<TNetClassRec>(NetClassList))
            if (c != hostNets) out.push_back(c->Name + ": " + Joined(c->Members));
        return out;
    }
    void Run() {
        // Filling the list also leaves a power class chosen when there is one. The two-pad test
        // depends on this: with item 0 set by hand nothing is made, and through Run all three
        // groups are.
        dialog->FillPowerClassList();
        dialog->bGenerateClick(dialog);
    }
    TAutoClassW* dialog = nullptr;
};

// Three numbered nets are too few, but a bare ADDR counts as the fourth member beside ADDR0 to
// ADDR2. A dotted name starts a new run: A0 to A3 close as one class and A3.1 opens the next with
// A4 to A7, which takes the suffix _1 because Bus_A is in use. By the same rule X1, X1.1 and
// X1.2,X2,X3 are runs of one, one and three, so five nets give no class.
TEST_F(AutoClassify, BusNetsAreRunsOfFourOrMoreUnderOnePrefix) {
    Choose(1, 0, 0, 0, 0);
    struct Case {
        std::initializer_list<const char*> nets;
        std::vector<std::string> classes;
    } cases[] = {
        {{"A3", "A1", "A0", "A2", "A4", "A5", "A6", "A7"}, {"Bus_A: A0,A1,A2,A3,A4,A5,A6,A7"}},
        {{"D0", "D1", "D2", "E5"}, {}},
        {{"ADDR", "ADDR0", "ADDR1", "ADDR2"}, {"Bus_ADDR: ADDR,ADDR0,ADDR1,ADDR2"}},
        {{"a0", "a1", "a2", "a3"}, {}},
        {{"X1", "X1.1", "X1.2", "X2", "X3"}, {}},
        {{"n00A1", "N00A2", "N00a3", "N00A4", "n00a5"}, {}},
        {{"0A", "0B", "0C", "0D"}, {}},
        {{"A0", "A1", "A2", "A3", "A3.1", "A4", "A5", "A6", "A7"}, {"Bus_A: A0,A1,A2,A3", "Bus_A_1: A3.1,A4,A5,A6,A7"}},
    };
    for (const Case& c : cases) {
        // The first net names the case in a failure message. The classes of the previous case are
        // then deleted from index 1 up, as their names and members would otherwise affect this
        // one.
        SCOPED_TRACE(c.nets.begin()[0]);
        while (NetClassList->Count() > 1) NetClassList->Delete(1);
        Nets(c.nets);
        Run();
        EXPECT_EQ(NetClassRows(), c.classes);
        EXPECT_EQ(dialog->BusClassCount, static_cast<int32_t>(c.classes.size()));
        // The one dialog serves every case, so a label shown for an earlier case has to be hidden
        // again when nothing is made.
        EXPECT_EQ(dialog->cNetBusses->Visible(), !c.classes.empty());
        if (!c.classes.empty()) {
            EXPECT_EQ(dialog->cNetBusses->Caption(),
                      "Net busses : " + std::to_string(c.classes.size()) + " Class(es) created");
            EXPECT_EQ(NetClassList->At<TNetClassRec>(1)->Description, "Auto Generated");
            EXPECT_EQ(NetClassList->At<TNetClassRec>(1)->Color, NetClassPalette[1]);
        }
    }
    Nets({"A0", "A1", "A2", "A3"});
    while (NetClassList->Count() > 1) NetClassList->Delete(1);
    Run();
    // The nets already belong to Bus_A after the first run, so they are not gathered into a second
    // class.
    Run();
    EXPECT_EQ(NetClassRows().size(), 1u) << "a second run makes nothing";
    EXPECT_TRUE(dialog->lnoclass->Visible());
    EXPECT_FALSE(dialog->cNetBusses->Visible());
}

// U1 takes U2 with 10 pin pairs but not U3 with 9. U3 then starts an array of its own and takes U4
// with 12. R1 has 50 pairs with U1 and still stays out, so the strength of a link alone does not
// admit a small part.
TEST_F(AutoClassify, MemoryArraysGrowFromLargePartsAlongTheTree) {
    Choose(0, 1, 0, 0, 0);
    TFootprintRec* dip = FootprintList->At<TFootprintRec>(0);
    TCompRec* u3 = MakeComp("U3", dip, 2500000, 500000);
    TCompRec* u4 = MakeComp("U4", dip, 3000000, 500000);
    u3->Placed = 0;
    // The host's class holds U2. Emptying it and setting the indexes to -1, which means no class,
    // leaves all four parts free to be taken.
    hostClass->Members.Clear();
    for (TCompRec* c : {u1, u2, u3, u4}) {
        c->ClassIndex = -1;
        c->Connections = 20;
    }
    // U1 shares 10 pin pairs with U2 and 9 with U3 (45% of 20 is 9, which is not enough).
    u1->Neighbours.Add(NewRecord<TNeighbourRec>(u2, 10));
    u1->Neighbours.Add(NewRecord<TNeighbourRec>(u3, 9));
    u1->Neighbours.Add(NewRecord<TNeighbourRec>(r1, 50));
    u3->Neighbours.Add(NewRecord<TNeighbourRec>(u4, 12));
    auto* root = NewRecord<TPlaceNode>(u1);
    // U4 hangs under the root and not under U3, yet it ends in U3's array: membership follows the
    // neighbour links, not the parent.
    for (TCompRec* c : {u2, u3, u4, r1}) AddChildNode(root, NewRecord<TPlaceNode>(c));
    PlaceTreeRoot = root;
    Run();
    ASSERT_EQ(CompClassList->Count(), 3);
    auto* m0 = CompClassList->At<TCompClassRec>(1);
    auto* m1 = CompClassList->At<TCompClassRec>(2);
    EXPECT_EQ(m0->Name, "Memory_0");
    EXPECT_EQ(Joined(m0->Members), "U1,U2");
    EXPECT_EQ(m0->Group, 1);
    EXPECT_EQ(m0->Cluster, 1);
    // The palette entry is one past the list index here, index 1 with entry 2, while the first net
    // class at index 1 has entry 1 of its own palette.
    EXPECT_EQ(m0->Color, CompClassPalette[2]);
    EXPECT_EQ(m0->Description, "Auto detect");
    EXPECT_EQ(m1->Name, "Memory_1");
    EXPECT_EQ(Joined(m1->Members), "U3,U4");
    EXPECT_EQ(m1->Cluster, 0) << "U3 is not placed";
    EXPECT_EQ(u2->ClassIndex, 1) << "members get their class at once";
    EXPECT_EQ(u4->ClassIndex, 2);
    EXPECT_EQ(dialog->cMemory->Caption(), "Memory : 2 Class(es) created");

    // Run again after the classes went: the names stay unique.
    CompClassList->Delete(2);
    // U3 and U4 must read as free before they can be taken again. U1 and U2 keep index 1 and so
    // stay in Memory_0.
    for (TCompRec* c : {u3, u4}) c->ClassIndex = -1;
    Run();
    ASSERT_EQ(CompClassList->Count(), 3);
    // Numbering starts again at 0 in each run. Memory_0 still exists, so the new class gets a
    // further suffix.
    EXPECT_EQ(CompClassList->At<TCompClassRec>(2)->Name, "Memory_0_1");
}

// One pad on a power net and the other on a signal net makes a part a candidate, and the signal's
// pin count decides: two pins on SIG2 make R1 a pull-up, three on SIG3 make R2 a terminator. R4
// has no nets and lands nowhere.
TEST_F(AutoClassify, TwoPadPartsTiedToThePowerClass) {
    Choose(0, 0, 1, 1, 1);
    auto* power = NewRecord<TNetClassRec>("power_1", "");
    power->Members.Add("VCC");
    power->Members.Add("GND");
    NetClassList->Add(power);
    TNetRec* sig2 = MakeNet("SIG2");
    TNetRec* sig3 = MakeNet("SIG3");
    TFootprintRec* rfp = FootprintList->At<TFootprintRec>(1);
    TCompRec* r3 = MakeComp("R3", rfp, 900000, 900000);
    TCompRec* r4 = MakeComp("R4", rfp, 950000, 900000);
    AddPin(vcc, r1->FirstPin);
    AddPin(sig2, r1->FirstPin->Next);   // pull-up: the other net has two pins
    AddPin(sig2, u1->FirstPin);
    AddPin(gnd, r2->FirstPin);
    AddPin(sig3, r2->FirstPin->Next);   // terminator: three pins
    AddPin(sig3, u1->FirstPin->Next);
    AddPin(sig3, u2->FirstPin);
    AddPin(vcc, r3->FirstPin);          // between two power nets: neither
    AddPin(gnd, r3->FirstPin->Next);
    AddPin(vcc, c1->FirstPin);          // a decoupling capacitor
    AddPin(gnd, c1->FirstPin->Next);
    (void)r4;
    dialog->FillPowerClassList();
    // Item 0 is the entry for no class. Without power nets none of the three kinds can be
    // recognised, and the old caption stays untouched.
    dialog->cbPowerNet->SetItemIndex(0);
    dialog->cPullup->SetCaption("kept");
    dialog->bGenerateClick(dialog);
    EXPECT_FALSE(dialog->AnythingMade()) << "no power class chosen";
    EXPECT_EQ(dialog->cPullup->Caption(), "kept");

    Run();
    EXPECT_EQ(dialog->PullUpMade, 1);
    EXPECT_EQ(dialog->TerminatorMade, 1);
    ASSERT_EQ(CompClassList->Count(), 3);
    EXPECT_EQ(CompClassList->At<TCompClassRec>(1)->Name, "PullUp");
    EXPECT_EQ(Joined(CompClassList->At<TCompClassRec>(1)->Members), "R1");
    EXPECT_EQ(CompClassList->At<TCompClassRec>(2)->Name, "Terminator");
    EXPECT_EQ(Joined(CompClassList->At<TCompClassRec>(2)->Members), "R2");
    EXPECT_EQ(dialog->cPullup->Caption(), "Pull up Resistors : Class created");
    EXPECT_EQ(dialog->cTerminator->Caption(), "Terminator Resistors : Class created");
    EXPECT_EQ(dialog->DecouplingMade, 1);
    ASSERT_EQ(DecouplingList->Count(), 1);
    // R3 is neither pull-up nor terminator, but it lies between VCC and GND just as C1 does, so it
    // joins the same group.
    EXPECT_EQ(Joined(DecouplingList->At<TCompClassRec>(0)->Members), "C1,R3");
    EXPECT_FALSE(dialog->lnoclass->Visible());

    // Each part now has its class or group, so this run makes nothing and hides the labels the
    // last one showed.
    Run();
    EXPECT_FALSE(dialog->AnythingMade());
    EXPECT_FALSE(dialog->cPullup->Visible());
    EXPECT_TRUE(dialog->lnoclass->Visible());
}

}  // namespace
