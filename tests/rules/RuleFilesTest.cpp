// The board's rule file, technology files and the settings read from the
// program's and the host's settings files.
#include "RulesFixture.h"

#include "addin/rules/RuleFiles.h"

#include <sys/stat.h>

using namespace rules_test;

namespace {

// Adds nothing to the shared board; the tests write small files, load them and compare the
// records, or save the records and compare the file's text.
class RuleFiles : public RulesTest {};

// The two steps start at values other than the defaults, so the load itself must set 10000 and
// 100000. Only the comment line is written, the defaults are not, and the lists keep just the
// host's own classes.
TEST_F(RuleFiles, ABoardWithoutARuleFileGetsOneWithItsCommentLine) {
    GridStep = 5;
    NudgeStep = 6;
    LoadRuleFile();
    EXPECT_EQ(Get(RuleFileName), "; created " + Today() + "\r\n");
    EXPECT_EQ(RuleIni->FileName(), RuleFileName);
    EXPECT_EQ(GridStep, 10000);
    EXPECT_EQ(NudgeStep, 100000);
    EXPECT_EQ(LargeCompClearance, 0);
    EXPECT_EQ(SmallCompClearance, 0);
    EXPECT_EQ(PrefDirection, 0);
    EXPECT_EQ(CompClassList->Count(), 1);
    EXPECT_EQ(NetClassList->Count(), 1);
    EXPECT_EQ(DecouplingList->Count(), 0);
}

// Saves one record of each kind, compares the whole file, then loads it into a newly built board.
// The first load creates the file, which is why its comment line still heads the saved text.
TEST_F(RuleFiles, SavedRulesReadBackOnTheSameBoard) {
    LoadRuleFile();
    GridStep = 2500;
    LargeCompClearance = 20000;
    SmallCompClearance = 5000;
    PrefDirection = 3;
    auto* mem = NewRecord<TCompClassRec>("Memory_0", "Auto detect");
    // Added as U1, R2 but written and read back as R2, U1: the members are kept in sorted order.
    mem->Members.Add("U1");
    mem->Members.Add("R2");
    mem->Group = 1;
    mem->Cluster = 1;
    mem->Clear = 15000;
    mem->Layer = 1;
    mem->Direction = 2;
    mem->Color = 0x7FFF7F;
    CompClassList->Add(mem);
    auto* loose = NewRecord<TCompClassRec>("Loose", "");
    loose->Members.Add("C1");
    // Cluster is set without Group on purpose, since saving is expected to clear it in the record
    // itself.
    loose->Cluster = 1;
    CompClassList->Add(loose);
    auto* bus = NewRecord<TNetClassRec>("Bus_A", "Auto Generated");
    bus->Members.Add("A0");
    bus->Members.Add("A1");
    bus->Display = 0;
    bus->Color = 0xFF;
    NetClassList->Add(bus);
    auto* decoup = NewRecord<TCompClassRec>("Decoup_VCC", "caps");
    decoup->Members.Add("C1");
    decoup->PowerNet = "VCC";
    decoup->Direction = 3;
    decoup->Clear = 1000;
    decoup->Color = 0x123;
    DecouplingList->Add(decoup);
    EXPECT_TRUE(SaveRuleFile());
    EXPECT_EQ(loose->Cluster, 0) << "a class without Group loses its cluster mark";
    // The text is compared as a whole because the order of sections and keys matters here. Colours
    // are written as decimal numbers, so 0x7FFF7F becomes 8388479 and 0x123 becomes 291. A
    // decoupling group writes its Direction under the key Site and its PowerNet under Net.
    EXPECT_EQ(Get(RuleFileName),
              "; created " + Today() +
                  "\r\n"
                  "[Preferences]\r\nGrid=2500\r\nNudge=100000\r\nLarge_Components=20000\r\nSmall_Components=5000\r\n"
                  "Direction=3\r\n"
                  "[Classes]\r\nCount=3\r\n"
                  "Name0=Host_Parts\r\nClear0=0\r\nLayer0=0\r\nDirection0=0\r\nColor0=8355839\r\n"
                  "Description0=from the host\r\nGroup0=0\r\nRefCount0=1\r\nRef0_0=U2\r\n"
                  "Name1=Memory_0\r\nClear1=15000\r\nLayer1=1\r\nDirection1=2\r\nColor1=8388479\r\n"
                  "Description1=Auto detect\r\nGroup1=1\r\nRefCount1=2\r\nRef1_0=R2\r\nRef1_1=U1\r\n"
                  "Name2=Loose\r\nClear2=0\r\nLayer2=0\r\nDirection2=0\r\nColor2=8355839\r\nDescription2=\r\n"
                  "Group2=0\r\nRefCount2=1\r\nRef2_0=C1\r\n"
                  "[NetClasses]\r\nCount=2\r\n"
                  "Name0=Host_Nets\r\nDisplay0=1\r\nColor0=4338831\r\nDescription0=\r\nNetCount0=1\r\nNet0_0=GND\r\n"
                  "Name1=Bus_A\r\nDisplay1=0\r\nColor1=255\r\nDescription1=Auto Generated\r\nNetCount1=2\r\n"
                  "Net1_0=A0\r\nNet1_1=A1\r\n"
                  "[Decoupling]\r\nCount=1\r\n"
                  "Name0=Decoup_VCC\r\nClear0=1000\r\nNet0=VCC\r\nSite0=3\r\nColor0=291\r\nDescription0=caps\r\n"
                  "RefCount0=1\r\nRef0_0=C1\r\n");

    // The same board imported again: the host's classes come first.
    model_test::FreshModel();
    BuildBoard();
    // The file lists U2 for the host's class. Emptying the class first shows that the load does
    // not fill it again from the file.
    hostClass->Members.Clear();
    // Neither saved step is 1, so the values checked below must come from the load.
    GridStep = NudgeStep = 1;
    LoadRuleFile();
    EXPECT_EQ(GridStep, 2500);
    EXPECT_EQ(LargeCompClearance, 20000);
    EXPECT_EQ(PrefDirection, 3);
    // The saved entry of the host's class is merged into the class already there. Only Memory_0
    // and Loose are added, which makes 1 + 2 = 3.
    ASSERT_EQ(CompClassList->Count(), 3);
    EXPECT_EQ(hostClass->Members.Count(), 0) << "the members of a host class stay the host's";
    EXPECT_EQ(hostClass->Description, "from the host");
    auto* m = CompClassList->At<TCompClassRec>(1);
    EXPECT_EQ(m->Name, "Memory_0");
    EXPECT_EQ(m->Members.Text(), "R2\r\nU1\r\n");
    EXPECT_EQ(m->Group, 1);
    EXPECT_EQ(m->Clear, 15000);
    EXPECT_EQ(m->Layer, 1);
    EXPECT_EQ(m->Direction, 2);
    EXPECT_EQ(m->Color, 0x7FFF7F);
    ASSERT_EQ(NetClassList->Count(), 2);
    auto* b = NetClassList->At<TNetClassRec>(1);
    EXPECT_EQ(b->Members.Text(), "A0\r\nA1\r\n");
    EXPECT_EQ(b->Display, 0);
    EXPECT_EQ(b->Description, "Auto Generated");
    ASSERT_EQ(DecouplingList->Count(), 1);
    auto* d = DecouplingList->At<TCompClassRec>(0);
    EXPECT_EQ(d->PowerNet, "VCC");
    EXPECT_EQ(d->Direction, 3);
    EXPECT_EQ(d->Members.Text(), "C1\r\n");
    EXPECT_EQ(d->Description, "caps");
}

// Class names are matched without regard to case: HOST_parts completes Host_Parts and adds no
// second class. Nets are stricter, so a0 does not find A0, and NOPE and X9 are dropped because the
// board lacks them.
TEST_F(RuleFiles, EntriesCompleteClassesByNameAndDropWhatTheBoardLacks) {
    Put(RuleFileName,
        "[Classes]\nCount=1\nName0=HOST_parts\nClear0=3000\nLayer0=2\nDirection0=4\nColor0=9\nDescription0=mine\n"
        "Group0=1\nRefCount0=2\nRef0_0=U1\nRef0_1=U1\n"
        "[NetClasses]\nCount=2\nName0=host_nets\nDescription0=ignored\nDisplay0=0\nColor0=5\n"
        "Name1=Sig\nDescription1=signals\nNetCount1=3\nNet1_0=a0\nNet1_1=A1\nNet1_2=NOPE\n"
        "[Decoupling]\nCount=1\nName0=D\nRefCount0=2\nRef0_0=c1\nRef0_1=X9\n"
        "[Preferences]\nGrid=0\n");
    LoadRuleFile();
    EXPECT_EQ(GridStep, 1) << "a grid of 0 is the finest grid there is";
    ASSERT_EQ(CompClassList->Count(), 1);
    EXPECT_EQ(hostClass->Clear, 3000);
    EXPECT_EQ(hostClass->Layer, 2);
    EXPECT_EQ(hostClass->Direction, 4);
    EXPECT_EQ(hostClass->Color, 9);
    // A component class of the host takes the file's description. The net class further down
    // differs: it takes display and colour but not the description.
    EXPECT_EQ(hostClass->Description, "mine");
    EXPECT_EQ(hostClass->Group, 1);
    EXPECT_EQ(hostClass->Members.Text(), "U2\r\n") << "its Ref keys are ignored";
    EXPECT_EQ(hostNets->Display, 0);
    EXPECT_EQ(hostNets->Color, 5);
    EXPECT_EQ(hostNets->Description, "") << "a found net class keeps its description";
    auto* sig = NetClassList->At<TNetClassRec>(1);
    EXPECT_EQ(sig->Description, "signals");
    EXPECT_EQ(sig->Members.Text(), "A1\r\n") << "nets match exactly, case included";
    auto* d = DecouplingList->At<TCompClassRec>(0);
    EXPECT_EQ(d->Members.Text(), "c1\r\n") << "a designator is kept as the file spells it";
    // The group has no Net0 key, so its net comes from the default.
    EXPECT_EQ(d->PowerNet, "VCC");
}

// A quote inside or at the start of a name, or a carriage return, makes the loader skip the class
// and go on with the next. A single quote at the end is allowed, as Fine" shows. The lines end
// with a bare line feed, so the carriage return stays part of the third name.
TEST_F(RuleFiles, ClassNamesTheHostCannotHoldAreSkippedWithABox) {
    testing_support::BoxRecorder boxes;
    Put(RuleFileName,
        "[Classes]\nCount=3\nName0=say \"hi\"\nName1=Fine\"\nName2=a\rb\n"
        "[NetClasses]\nCount=2\nName0=\"q\nName1=Sig\n");
    LoadRuleFile();
    ASSERT_EQ(CompClassList->Count(), 2);
    EXPECT_EQ(CompClassList->At<TCompClassRec>(1)->Name, "Fine\"");
    ASSERT_EQ(NetClassList->Count(), 2);
    EXPECT_EQ(NetClassList->At<TNetClassRec>(1)->Name, "Sig");
    // One box for each skipped class, in reading order, component classes before net classes.
    EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"Class name not allowed, class skipped : say \"hi\"",
                                                      "Class name not allowed, class skipped : a\rb",
                                                      "Net class name not allowed, class skipped : \"q"}));
}

// 2147483647 is the largest 32-bit signed number; a loop that trusted it would go on adding
// default records. Reading has to end at the first entry without keys, so the host's class, A and
// one default make 3. The member list of A ends after its one Ref key in the same way, and a
// negative count reads nothing.
TEST_F(RuleFiles, HugeCountsStopAfterTheKeysPresent) {
    Put(RuleFileName,
        "[Classes]\nCount=2147483647\nName0=A\nRefCount0=2147483647\nRef0_0=U1\n"
        "[NetClasses]\nCount=2147483647\n[Decoupling]\nCount=-5\n");
    LoadRuleFile();
    ASSERT_EQ(CompClassList->Count(), 3);
    EXPECT_EQ(CompClassList->At<TCompClassRec>(1)->Members.Text(), "U1\r\n");
    EXPECT_EQ(CompClassList->At<TCompClassRec>(2)->Name, "void") << "one default entry, as every later one would read";
    ASSERT_EQ(NetClassList->Count(), 2);
    EXPECT_EQ(NetClassList->At<TNetClassRec>(1)->Name, "NetClass");
    EXPECT_EQ(DecouplingList->Count(), 0);
}

// A failed save must change neither the file nor the rules in memory. The second save runs without
// a new load, so the 1234 it writes can only come from memory.
TEST_F(RuleFiles, ARuleFileThatMayNotBeWrittenIsLeftAsItIs) {
    testing_support::BoxRecorder boxes;
    LoadRuleFile();
    chmod(RuleFileName.c_str(), 0444);
    const std::string before = Get(RuleFileName);
    GridStep = 1234;
    EXPECT_FALSE(SaveRuleFile());
    EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"\"" + RuleFileName + "\" is a read only file, it cannot be updated"}));
    EXPECT_EQ(Get(RuleFileName), before);
    chmod(RuleFileName.c_str(), 0644);
    EXPECT_TRUE(SaveRuleFile()) << "the rules stayed in memory for the next save";
    EXPECT_EQ(vcl::TIniFile(RuleFileName).ReadInteger("Preferences", "Grid", 0), 1234);
}

// A footprint counts as having a rule even when its clearance is 0, as R0805 does. DIP14 has none
// and is left out, and the numbers in the file run on without a gap: R0805 is at index 1 in the
// list but is written as Name0.
TEST_F(RuleFiles, TechnologyFilesNumberTheFootprintsWithARule) {
    const std::string path = dir + "/parts.tec";
    vcl::TIniFile ini(path);
    FootprintRuleCount = 0;
    EXPECT_TRUE(SaveTechnologyFile(ini));
    EXPECT_EQ(Get(path), "[Footprints]\r\nCount=0\r\n");

    auto* dip = FootprintList->At<TFootprintRec>(0);
    auto* r = FootprintList->At<TFootprintRec>(1);
    auto* c = FootprintList->At<TFootprintRec>(2);
    r->RuleClear = 0;
    r->RuleLayer = 2;
    r->RuleDirection = 1;
    r->RuleDescription = "resistors";
    c->RuleClear = 7000;
    c->RuleLayer = c->RuleDirection = 0;
    FootprintRuleCount = 2;
    // Saves to the same path again, so the earlier Count=0 must be replaced by the new count.
    EXPECT_TRUE(SaveTechnologyFile(ini));
    EXPECT_EQ(Get(path),
              "[Footprints]\r\nCount=2\r\n"
              "Name0=R0805\r\nClear0=0\r\nLayer0=2\r\nDirection0=1\r\nDescription0=resistors\r\n"
              "Name1=C0603\r\nClear1=7000\r\nLayer1=0\r\nDirection1=0\r\nDescription1=\r\n");

    // The lower-case r0805 must still find R0805. Its entry gives only a name and a clearance, so
    // the layer 2 and the description set above have to be cleared and not kept.
    Put(path, "[Footprints]\nCount=3\nName0=r0805\nClear0=55\nName1=SO8\nClear1=1\nName2=DIP14\nClear2=9\nLayer2=1\n");
    LoadTechnologyFile(vcl::TIniFile(path));
    // Three footprints carry a rule now: R0805 and DIP14 from the file, and C0603 from before.
    EXPECT_EQ(FootprintRuleCount, 3);
    EXPECT_EQ(r->RuleClear, 55);
    EXPECT_EQ(r->RuleLayer, 0) << "absent keys read 0";
    EXPECT_EQ(r->RuleDescription, "");
    EXPECT_EQ(dip->RuleClear, 9);
    EXPECT_EQ(dip->RuleLayer, 1);
    EXPECT_EQ(c->RuleClear, 7000) << "a footprint that the file does not name keeps its rule";
}

TEST_F(RuleFiles, PreferencesComeFromTheProgramAndHostSettings) {
    // Both pointers may be null; the call has to return without reading any file.
    ReadPreferences(nullptr, nullptr);
    // The values need converting: 0x10 is read as hexadecimal and gives 16, and the prefix XyZ is
    // stored in lower case. The power keyword has no key here and must come out as its default.
    Put(dir + "/Tarnivelle98.INI",
        "[Autoclasse]\nPower_Threshold=30\nMemory_Threshold=0x10\nUnknown_Generic=XyZ\nStartUp=0\n[AutoPlace]\nExtraSpace=60\n");
    Put(dir + "/TrvPCB98.INI", "[SystemOptions]\nTop Layer=0x00FF00\nHighlight Layer=7\n");
    // The names carry no path, yet they have to lead to the two files just put in the test's
    // directory.
    const vcl::TIniFile program("Tarnivelle98.INI"), host("TrvPCB98.INI");
    ReadPreferences(&program, &host);
    EXPECT_EQ(PowerThreshold, 30);
    EXPECT_EQ(MemoryThreshold, 16);
    EXPECT_EQ(IgnoredNetPrefix, "xyz");
    EXPECT_EQ(AutoClassAtStartUp, 0);
    EXPECT_EQ(ExtraSpacePercent, 60);
    EXPECT_EQ(PowerKeyword, "power");
    EXPECT_EQ(ColorTopLayer, 0x00FF00);
    EXPECT_EQ(ColorHighlight, 7);
    EXPECT_EQ(ColorBackground, 0x50697F);
    EXPECT_EQ(ColorGrid, 0xC0C0C0);

    // A missing file gives the defaults and does not keep what was read before: the power
    // threshold goes from 30 back to 25, and the prefix from xyz to n00.
    const vcl::TIniFile none("Missing.INI");
    ReadPreferences(&none, &none);
    EXPECT_EQ(PowerThreshold, 25);
    EXPECT_EQ(MemoryThreshold, 45);
    EXPECT_EQ(IgnoredNetPrefix, "n00");
    EXPECT_EQ(AutoClassAtStartUp, 1);
    EXPECT_EQ(ExtraSpacePercent, 55);
    EXPECT_EQ(ColorTopLayer, 0xFF);
}

}  // namespace
