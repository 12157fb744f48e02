// Lookups of rules, classes and power names.
#include "tests/support/BoardBuilders.h"

#include "addin/model/Lookups.h"

#include <gtest/gtest.h>

using namespace tarnvell;
using namespace model_test;

namespace {

// Component classes and decoupling groups are the same record type kept in two lists, hence the
// list argument of CompClass. The helpers append, so the first class made has index 0.
class Lookups : public ModelTest {
protected:
    void TearDown() override {
        // The keyword, the threshold, the mouse position and the current designator are globals
        // that tests here change; the other tests count on these values.
        PowerKeyword = "power";
        PowerThreshold = 25;
        MousePos = TIntPoint{};
        CurrentDesignator.clear();
        ModelTest::TearDown();
    }
    TNetClassRec* NetClass(const std::string& name, std::initializer_list<const char*> members) {
        auto* cls = NewRecord<TNetClassRec>(name, "");
        // Members keeps itself sorted and drops names that differ only in case, so positions in it
        // need not follow the order given here.
        for (const char* m : members) cls->Members.Add(m);
        NetClassList->Add(cls);
        return cls;
    }
    TCompClassRec* CompClass(vcl::TList* list, const std::string& name, std::initializer_list<const char*> members) {
        auto* cls = NewRecord<TCompClassRec>(name, "");
        for (const char* m : members) cls->Members.Add(m);
        list->Add(cls);
        return cls;
    }
    // A two-pad component with its pins on the given nets.
    TCompRec* TwoPads(const std::string& designator, TNetRec* a, TNetRec* b) {
        // Made on first use and then shared by the later components of the test.
        if (!two) two = MakeFootprint("TWO", {-10, -10, 10, 10}, {{-5, 0}, {5, 0}});
        TCompRec* c = MakeComp(designator, two, 0, 0);
        // A null net leaves that pin on no net at all.
        if (a) AddPin(a, c->FirstPin);
        if (b) AddPin(b, c->FirstPin->Next);
        return c;
    }
    TFootprintRec* two = nullptr;
};

TEST_F(Lookups, CaseRules) {
    MakeNet("GND");
    TFootprintRec* fp = MakeFootprint("DIP14", {0, 0, 10, 10}, {{0, 0}});
    MakeComp("U1", fp, 0, 0);
    MakeComp("R\xC9", fp, 0, 0);
    NetClass("Power", {});
    CompClass(CompClassList, "Memory", {});
    CompClass(DecouplingList, "Decoup_VCC", {});
    EXPECT_NE(FindNet("GND"), nullptr);
    EXPECT_EQ(FindNet("gnd"), nullptr) << "nets are exact";
    EXPECT_NE(FindComponent("u1"), nullptr);
    EXPECT_NE(FindComponent("r\xC9"), nullptr);
    // Bytes above 127 are compared as they are, so \xC9 and \xE9 stay different although the
    // letters before them fold.
    EXPECT_EQ(FindComponent("R\xE9"), nullptr) << "only A to Z fold";
    EXPECT_EQ(FindFootprint("dip14"), fp);
    EXPECT_NE(FindNetClass("POWER"), nullptr);
    EXPECT_NE(FindCompClass("memory"), nullptr);
    EXPECT_EQ(CompClassIndex("MEMORY"), 0);
    EXPECT_EQ(FindCompClass("decoup_vcc"), nullptr) << "groups are not classes";
    // Unknown names give -1, while 0 is a valid index, so the result must not be tested as a truth
    // value.
    EXPECT_EQ(CompClassIndex("none"), -1);
    EXPECT_EQ(LowerCaseName("AbZ_\xC9"), "abz_\xC9");
}

TEST_F(Lookups, ClassesOfNetsAndComponentsByMembers) {
    TNetRec* vcc = MakeNet("VCC");
    TNetRec* sig = MakeNet("SIG");
    NetClass("Bus_A", {"A0"});
    NetClass("Power", {"vcc"});
    CompClass(CompClassList, "MEM", {"U1", "U2"});
    CompClass(DecouplingList, "Decoup_VCC", {"C1"});
    // Bus_A was added first and has index 0, which makes Power 1.
    EXPECT_EQ(NetClassIndexOfNet(vcc), 1) << "the member test ignores case";
    EXPECT_EQ(FindNetClassOfNet(vcc)->Name, "Power");
    EXPECT_EQ(FindNetClassOfNet(sig), nullptr);
    EXPECT_EQ(CompClassIndexOf("u2"), 0);
    // C1 is a member of a decoupling group only, and the class lookup does not search that list.
    EXPECT_EQ(FindCompClassOfComp("C1"), nullptr);
    EXPECT_EQ(DecouplingGroupIndexOf("c1"), 0);
    // VCC does not contain the keyword itself; it counts as power through its class, named Power.
    // SIG has no class to help it.
    EXPECT_TRUE(IsPowerNetName(vcc));
    EXPECT_FALSE(IsPowerNetName(sig));
}

TEST_F(Lookups, SortedNameListsFoldLowerCaseToUpperCase) {
    TNetClassRec* cls = NetClass("power0", {"V_3V3", "vdd", "VCC", "Vcc", "v2"});
    std::vector<std::string> order;
    for (int i = 0; i < cls->Members.Count(); ++i) order.push_back(cls->Members.Strings(i));
    // "_" lies after the letters once a to z are taken as A to Z; "Vcc" is
    // "VCC" again and is left out.
    EXPECT_EQ(order, (std::vector<std::string>{"v2", "VCC", "vdd", "V_3V3"}));
}

TEST_F(Lookups, PowerNamesUseTheKeywordAsStored) {
    EXPECT_TRUE(IsPowerName("PowerRails"));
    EXPECT_TRUE(IsPowerName("VPOWER"));
    EXPECT_FALSE(IsPowerName("Pwr"));
    PowerKeyword = "Power";
    // The name is lowered before the search but the keyword is not: "power" does not contain
    // "Power".
    EXPECT_FALSE(IsPowerName("Power")) << "a keyword with capitals never matches";
}

TEST_F(Lookups, GroupsAndClusters) {
    TFootprintRec* fp = MakeFootprint("F", {0, 0, 10, 10}, {{0, 0}});
    TCompRec* c = MakeComp("U1", fp, 0, 0);
    TCompClassRec* cls = CompClass(CompClassList, "MEM", {"U1"});
    TCompClassRec* group = CompClass(DecouplingList, "Decoup_VCC", {"U1"});
    group->Group = 1;
    // GroupOfComp goes by this index, not by the member lists, and the class must also have its
    // Group flag set. U1 is a member from the start, yet the answer stays null until both hold.
    c->ClassIndex = 0;
    EXPECT_EQ(GroupOfComp(c), nullptr);
    cls->Group = 1;
    EXPECT_EQ(GroupOfComp(c), cls);
    EXPECT_EQ(ClusterOfComp(c), nullptr);
    cls->Cluster = 1;
    EXPECT_EQ(ClusterOfComp(c), cls);
    // ClassIndex now refers to DecouplingList. Entry 0 there has its Group flag set too, but
    // GroupOfComp does not return decoupling groups.
    c->DecouplingMember = 1;
    EXPECT_EQ(GroupOfComp(c), nullptr) << "the same index names a decoupling group then";
    c->DecouplingMember = 0;
    // An index past the end of the list gives null rather than reading beyond it.
    c->ClassIndex = 5;
    EXPECT_EQ(GroupOfComp(c), nullptr);
    HighlightList->Add(c);
    EXPECT_EQ(IndexOfHighlight(c), 0);
}

TEST_F(Lookups, PowerClassFromTheNetsWithManyPins) {
    TFootprintRec* fp = MakeFootprint("F", {0, 0, 10, 10}, {{0, 0}});
    for (int i = 0; i < 40; ++i) MakeComp("U" + std::to_string(i), fp, 0, 0);
    // The limit is a percentage of the component count, and a net must exceed it: 21 pins qualify,
    // 20 do not.
    PowerThreshold = 50;  // more than 40 x 50 div 100 = 20 pins
    // BIG has pins enough but already belongs to a class, so it is passed over.
    NetClass("Bus", {"BIG"});
    TNetRec* big = MakeNet("BIG");
    TNetRec* many = MakeNet("VCC");
    TNetRec* twenty = MakeNet("SIG");
    big->PinCount = 30;
    many->PinCount = 21;
    twenty->PinCount = 20;
    TNetClassRec* power = AutoDetectPowerClass();
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->Name, "power1");
    EXPECT_EQ(power->Description, "Auto detect");
    EXPECT_EQ(power->Members.Count(), 1);
    EXPECT_EQ(power->Members.Strings(0), "VCC");
    EXPECT_EQ((std::tuple{power->Color, power->Power, power->Display}), (std::tuple{0x0000FF, uint8_t{1}, uint8_t{0}}));
    // Nets taken into the new class leave the ratsnest; the others keep their flag.
    EXPECT_EQ(many->InRatsnest, 0);
    EXPECT_EQ(twenty->InRatsnest, 1);
    EXPECT_EQ(big->InRatsnest, 1) << "a net with a class stays";
    EXPECT_EQ(NetClassList->Count(), 2);
    many->PinCount = 0;
    // Counted before the call, so that a record made and then left behind would show up as a
    // difference.
    size_t records = BoardRecordCount();
    EXPECT_EQ(AutoDetectPowerClass(), nullptr) << "no classless net qualifies now";
    EXPECT_EQ(NetClassList->Count(), 2);
    EXPECT_EQ(BoardRecordCount(), records) << "the class made for nothing is freed";
}

TEST_F(Lookups, DecouplingGroupsAndTheirNames) {
    TNetRec* vcc = MakeNet("VCC");
    TNetRec* v33 = MakeNet("V_3V3");
    TNetRec* gnd = MakeNet("GND");
    TNetRec* sig = MakeNet("SIG");
    TNetClassRec* power = NetClass("power0", {"VCC", "GND", "V_3V3"});
    // Sorted by CompareText (a to z taken as A to Z): GND, VCC, V_3V3.
    ASSERT_EQ(power->Members.Strings(2), "V_3V3");
    TwoPads("C1", vcc, gnd);
    TwoPads("C2", v33, gnd);
    TwoPads("C3", vcc, sig);     // one pin on a signal net
    TwoPads("C4", vcc, nullptr); // one pin on no net
    TwoPads("C5", vcc, gnd);
    CompClass(CompClassList, "MEM", {"C5"});  // already in a class
    CompClass(DecouplingList, "Decoup_V_3V3", {});

    // C1 and C2 have both pins on nets of the class and join. They share one group although C1 is
    // on VCC, because a group belongs to the class, not to a single net.
    EXPECT_TRUE(CreateDecouplingGroup(power));
    TCompClassRec* group = DecouplingList->At<TCompClassRec>(1);
    // Decoup_V_3V3 is already taken by the empty group made above, so a number is appended.
    EXPECT_EQ(group->Name, "Decoup_V_3V3_1") << "the first free name";
    EXPECT_EQ(group->PowerNet, "V_3V3");
    EXPECT_EQ(group->Description, "Auto detect");
    ASSERT_EQ(group->Members.Count(), 2);
    EXPECT_EQ(group->Members.Strings(0), "C1");
    EXPECT_EQ(group->Members.Strings(1), "C2");

    // With no component left to take, the call reports false and adds no empty group.
    EXPECT_FALSE(CreateDecouplingGroup(power)) << "its members are in a group now";
    EXPECT_EQ(DecouplingList->Count(), 2);
    EXPECT_FALSE(CreateDecouplingGroup(NetClass("empty", {})));
}

TEST_F(Lookups, DecouplingGroupsForEveryPowerClass) {
    TNetRec* vcc = MakeNet("VCC");
    TNetRec* gnd = MakeNet("GND");
    TNetRec* vdd = MakeNet("VDD");
    NetClass("power0", {"VCC", "GND"});
    NetClass("Bus", {"VDD", "GND"});
    NetClass("PowerAux", {"VDD", "GND"});
    TwoPads("C1", vcc, gnd);
    TwoPads("C2", vdd, gnd);
    // C1 fits power0 alone, since VDD is not a member there. C2 fits both Bus and PowerAux, but a
    // component joins one group only, so three classes give two groups.
    CreateDecouplingGroups();
    ASSERT_EQ(DecouplingList->Count(), 2);
    EXPECT_EQ(DecouplingList->At<TCompClassRec>(0)->Name, "Decoup_VCC");
    EXPECT_EQ(DecouplingList->At<TCompClassRec>(1)->Name, "Decoup_VDD");
    EXPECT_EQ(DecouplingList->At<TCompClassRec>(1)->Members.Strings(0), "C2");
}

TEST_F(Lookups, DescribingAComponent) {
    TFootprintRec* dip = MakeFootprint("DIP14", {-50, -50, 50, 50}, {{-20, 0}, {0, 0}, {20, 0}});
    TCompRec* u1 = MakeComp("U1", dip, 1000, 1000, 90);
    TNetRec* gnd = MakeNet("GND");
    AddPin(gnd, u1->FirstPin->Next->Next);
    CompClass(CompClassList, "MEMORY_0", {"U1"});
    TPinRec* third = u1->FirstPin->Next->Next;
    // The pin's own coordinates are used because the 90 degree turn has moved it from its place in
    // the footprint.
    MousePos = TIntPoint{third->X, third->Y};
    EXPECT_EQ(DescribeComponent(u1), "Ref: U1 (DIP14) 90 Top [Class : MEMORY_0], pin: 3, net: GND");

    TCompRec* r1 = MakeComp("R1", dip, 5000, 5000, 180, true);
    r1->Fixed = 1;
    CompClass(DecouplingList, "Decoup_VCC", {"R1"});
    // The mouse is still over U1's pin, so the pin part is left out for R1.
    EXPECT_EQ(DescribeComponent(r1), "Ref: R1 (DIP14) 180  (Fixed) Bottom [Class : Decoup_VCC]");
    // The second pad lies at the footprint's origin, which neither the turn nor the mirror moves.
    // It has no net, so the text ends with the pin number.
    MousePos = TIntPoint{5000, 5000};
    EXPECT_EQ(DescribeComponent(r1), "Ref: R1 (DIP14) 180  (Fixed) Bottom [Class : Decoup_VCC], pin: 2");

    // Without a component, the current designator is looked up, ignoring case; if nothing has that
    // name, the text is empty.
    CurrentDesignator = "u1";
    MousePos = TIntPoint{};
    EXPECT_EQ(DescribeComponent(nullptr), "Ref: U1 (DIP14) 90 Top [Class : MEMORY_0]");
    CurrentDesignator = "nobody";
    EXPECT_EQ(DescribeComponent(nullptr), "");
    TCompRec* longName = MakeComp(std::string(250, 'X'), dip, 0, 0);
    // The text is cut at 255 characters: "Ref: " takes 5 and the name 250, so everything after the
    // name is lost.
    EXPECT_EQ(DescribeComponent(longName).size(), 255u);
}

}  // namespace
