// The board report: its statistics, the report file's texts and the
// congestion summary's caption.
#include "RulesFixture.h"

#include "addin/rules/BoardReport.h"
#include "addin/analysis/CongestionSummary.h"

#include <sys/stat.h>

#include <fstream>

using namespace rules_test;

namespace {

// Activates the report form on a known board and checks its labels, the report lines and the file
// written from them. FormActivate works out the statistics again on each call, into globals as
// well as labels, so a test changes the board, the units or the boxes first and activates
// afterwards. The report file takes its folder and base name from BoardFileName. UnitName is
// shared with other tests and is put back on teardown.
class BoardReport : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        report = vcl::CreateForm<TReportForm>(nullptr);
    }
    void TearDown() override {
        delete report;
        UnitName = "mil";
        RulesTest::TearDown();
    }
    // Only the named boxes ticked.
    void Tick(std::initializer_list<vcl::TCheckBox*> on) {
        // Boxes missing from the list are unticked, so the form's own defaults cannot add sections
        // to the expected lines.
        for (vcl::TCheckBox* b : {report->RepComp, report->RepForm, report->RepNet, report->RepGen, report->RepRefClass,
                                  report->RepNetclass, report->RepDecoup, report->RepFoot})
            b->SetChecked(std::find(on.begin(), on.end(), b) != on.end());
    }
    // Reads BoardFileName when called, so call it after any change to the name.
    std::string Header() const {
        return "-----------------  Board : " + BoardFileName + " ( " + Today() + " )   ------------------------";
    }
    TReportForm* report = nullptr;
};

// The board is 4 by 3 inches, so 12 square inches, and 14 pads make one equivalent IC: 1 / 12 =
// 0.083, shown as 0.1. In metric the sides are 1.016 and 0.762 dm, the area is 0.774 dm2, and 1 /
// 0.774 shows as 1.3.
TEST_F(BoardReport, SizesAndDensityInInchesOrMetres) {
    report->FormActivate(report);
    EXPECT_EQ(report->Caption(), BoardFileName + " placement report");
    EXPECT_EQ(report->BoardX->Caption(), "4.000 \"");
    EXPECT_EQ(report->BoardY->Caption(), "3.000 \"");
    EXPECT_EQ(report->lBoardSurf->Caption(), "12");
    EXPECT_EQ(report->Label12->Caption(), "Equivalent IC's per sqin :");
    EXPECT_EQ(report->lTotalC->Caption(), "5");
    EXPECT_EQ(report->lBigC->Caption(), "2");
    EXPECT_EQ(report->lDiscrC->Caption(), "3");
    EXPECT_EQ(TotalPadCount, 14);
    EXPECT_EQ(report->lEqui->Caption(), "1");
    EXPECT_EQ(report->lEquiS->Caption(), "0.1") << "1 IC on 12 square inches";
    // The form has to be activated again after the unit changes, as the captions are only written
    // then.
    UnitName = "mm";
    report->FormActivate(report);
    EXPECT_EQ(report->BoardX->Caption(), "0.102 m");
    EXPECT_EQ(report->BoardY->Caption(), "0.076 m");
    EXPECT_EQ(report->Label12->Caption(), "Equivalent IC's per dm2 :");
    EXPECT_EQ(report->lEquiS->Caption(), "1.3");
}

// Pads are divided by 14 and rounded to the nearest whole number: 15 / 14 = 1.07 gives 1 and 21 /
// 14 = 1.5 gives 2.
TEST_F(BoardReport, EquivalentICsCountFourteenPadsEach) {
    for (auto [pads, ics] : {std::pair{14, 1}, {15, 1}, {21, 2}, {0, 0}}) {
        // A fresh model drops the fixture's parts and the previous case's, so the pads counted are
        // those of this one component.
        model_test::FreshModel();
        std::vector<TIntPoint> at(static_cast<size_t>(pads), TIntPoint{0, 0});
        MakeComp("U1", MakeFootprint("P", TRectangle{-10, -10, 10, 10}, at), 100, 100);
        report->FormActivate(report);
        EXPECT_EQ(EquivalentICs, ics) << pads;
    }
}

// The top holds TH with 200 x 200 and SMD with 200 x 100, 60000 in all. The bottom gets just TH's
// two pads of 10 x 10, which is 200, until S2 adds its 20000.
TEST_F(BoardReport, AreasGoToTheSideTheyTake) {
    model_test::FreshModel();
    BoardRect = TRectangle{0, 0, 100000, 100000};
    // Through-hole on top: its own area on top, its pads on the bottom.
    TFootprintRec* th = MakeFootprint("TH", TRectangle{-100, -100, 100, 100}, {{-50, 0}, {50, 0}});
    TFootprintRec* smd = MakeFootprint("SMD", TRectangle{-100, -50, 100, 50}, {{-50, 0}, {50, 0}}, true);
    BottomLayer = 16;
    // Comes after the bottom layer is set and both footprints exist, because the pad rectangles
    // per layer are derived from them.
    BuildPadStackLayerRects();
    MakeComp("T1", th, 10000, 10000);
    MakeComp("S1", smd, 20000, 20000);
    report->FormActivate(report);
    EXPECT_DOUBLE_EQ(TopArea, 200.0 * 200 + 200.0 * 100);
    EXPECT_DOUBLE_EQ(BottomArea, 2 * 10.0 * 10);
    // Unplaced, with a layer rule for the bottom.
    TCompRec* u = MakeComp("S2", smd, -500000, -500000);
    u->Placed = 0;
    // Zero is a valid clearance and makes this a rule; -1 is the value for none. Layer 2 is the
    // bottom, and it decides the side of a part that has not been placed.
    smd->RuleClear = 0;
    smd->RuleLayer = 2;
    report->FormActivate(report);
    EXPECT_DOUBLE_EQ(BottomArea, 2 * 10.0 * 10 + 200.0 * 100);
    EXPECT_EQ(UnplacedCount, 1);
    EXPECT_EQ(UnplacedSmallCount, 1);
    // The top covers 60000 of 10000000000 square units, far below a tenth, and still lights one
    // bar. Only a side with nothing on it shows none.
    EXPECT_EQ(report->gDensityTop->NbElementsOn(), 1);
}

TEST_F(BoardReport, ABoardFullOrWithoutAreaKeepsItsBarsInRange) {
    BoardRect = TRectangle{0, 0, 1000, 1000};
    report->FormActivate(report);
    EXPECT_EQ(report->gDensityTop->NbElementsOn(), 10) << "a side fuller than the board lights every bar, no more";
    // Zero width gives zero area. The percentages and the density then show 0, though each is a
    // division by that area.
    BoardRect = TRectangle{0, 0, 0, 1000};
    report->FormActivate(report);
    EXPECT_EQ(report->gDensityTop->NbElementsOn(), 0);
    EXPECT_EQ(report->lPercenTop->Caption(), "Top  : 0%");
    EXPECT_EQ(report->lPercent->Caption(), "Average : 0%");
    EXPECT_EQ(report->lEquiS->Caption(), "0.0");
}

// Clearances are stored in thousandths of a mil and printed here in inches: 25000 is 25 mil, so
// 0.0250. Nudge and grid are not set by this test and come from the values already in force.
TEST_F(BoardReport, TheGeneralRulesAlone) {
    LargeCompClearance = 25000;
    SmallCompClearance = 12500;
    PrefLayer = 2;
    PrefDirection = 1;
    Tick({report->RepGen});
    report->FormActivate(report);
    EXPECT_EQ(report->ReportLines(), (std::vector<std::string>{
                                         Header(), "", "- No technology file defined", "", "--- General rules ---",
                                         "   Clearance for big components : 0.0250",
                                         "   Clearance for discretes      : 0.0125", "   Layer     : Bottom layer",
                                         "   Direction : Long edge vert. up", "   Nudge     : 0.1000",
                                         "   Grid      : 0.0100"}));
}

// Covers the texts that differ by section. Direction 3 reads as a long edge for a reference class
// but as a site below the power pin for a decoupling group, since the two use separate text
// tables. Clearances appear here as the stored number, not in inches.
TEST_F(BoardReport, ClassesNetClassesGroupsAndFootprints) {
    TecFileName = dir + "/parts.tec";
    hostClass->Clear = 3000;
    hostClass->Direction = 3;
    auto* group = NewRecord<TCompClassRec>("Decoup_VCC", "caps");
    group->PowerNet = "VCC";
    group->Direction = 3;
    group->Members.Add("C1");
    DecouplingList->Add(group);
    auto* odd = NewRecord<TCompClassRec>("Odd", "");
    // Outside the table, so the group gets no direction line at all. Its empty member list still
    // prints one line holding just the indent.
    odd->Direction = 9;
    DecouplingList->Add(odd);
    // A clearance of 0 or more is what makes a footprint rule. The other two footprints have none
    // and are not listed.
    FootprintList->At<TFootprintRec>(1)->RuleClear = 7000;
    FootprintList->At<TFootprintRec>(1)->RuleLayer = 1;
    FootprintList->At<TFootprintRec>(1)->RuleDirection = 0;
    FootprintList->At<TFootprintRec>(1)->RuleDescription = "res";
    Tick({report->RepRefClass, report->RepNetclass, report->RepDecoup, report->RepFoot});
    report->FormActivate(report);
    EXPECT_EQ(report->ReportLines(),
              (std::vector<std::string>{Header(), "", "- Technology file : " + TecFileName, "",
                                        "--- Reference Classes ---", " - Host_Parts : from the host",
                                        "   Clearance : 3000", "   Long edge hor. right", "   1 references :", "      U2",
                                        "", "--- Net Classes ---", " - Host_Nets : ", "  Visible", "   1 nets :",
                                        "      GND", "", "--- Decoupling capacitors ---", " - Decoup_VCC : caps",
                                        "   Power net : VCC", "   Below power pin", "   1 references :", "      C1",
                                        " - Odd : ", "   Power net : ", "   0 references :", "      ", "",
                                        "--- Footprints ---", "   R0805(res) : 7000, Top layer, (No preference)"}));
}

// A line is closed once it has passed 72 characters, not before it would. Three blanks and eleven
// names of six characters make 69, so a twelfth is added and the line ends at 75. Thirty names
// split into 12, 12 and 6. The last line has three blanks more than the others, which is why a
// list that fits on one line is indented by six.
TEST_F(BoardReport, LongMemberListsWrapPastSeventyTwo) {
    vcl::TStringList names;
    for (int i = 101; i <= 130; ++i) names.Add("R" + std::to_string(i));
    const std::vector<std::string> lines = MemberLines(names);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "   R101, R102, R103, R104, R105, R106, R107, R108, R109, R110, R111, R112, ");
    EXPECT_GT(lines[0].size(), 72u);
    EXPECT_EQ(lines[1], "   R113, R114, R115, R116, R117, R118, R119, R120, R121, R122, R123, R124, ");
    EXPECT_EQ(lines[2], "      R125, R126, R127, R128, R129, R130");
}

TEST_F(BoardReport, TheFileIsWrittenBesideTheBoardOrTheFailureShown) {
    // Collects the message boxes, so a failure can be checked by its text and no box waits for an
    // answer.
    testing_support::BoxRecorder boxes;
    Tick({report->RepNet});
    report->FormActivate(report);
    report->bEditClick(report);
    EXPECT_EQ(Get(dir + "/board.rep"), Header() + "\r\n\r\n- No technology file defined\r\n\r\n"
                                                  " Estimated net length : 0 \"\r\n Estimated via count  : 0\r\n");
    EXPECT_TRUE(boxes.boxes.empty());
    // The folder does not exist, so the file cannot be created. One box names the full path of the
    // report.
    BoardFileName = dir + "/missing/board.pcb";
    report->bEditClick(report);
    EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"Unable to write to " + dir + "/missing/board.rep"}));

    // A report that cannot be replaced keeps its old text whole.
    boxes.boxes.clear();
    BoardFileName = dir + "/board.pcb";
    const std::string path = dir + "/board.rep";
    { std::ofstream(path, std::ios::binary) << "the old report"; }
    // Only the file is made read-only; its folder stays writable. Renaming a new file over the old
    // one would still succeed there, so a writer that works that way has to honour the file's own
    // mode to pass.
    chmod(path.c_str(), 0444);
    report->bEditClick(report);
    EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"Unable to write to " + path}));
    EXPECT_EQ(Get(path), "the old report");
    // Makes the file writable again, so the test leaves nothing read-only behind.
    chmod(path.c_str(), 0644);
}

// The caption is set to claim one analysis first. The summary has to replace it when it opens, not
// merely keep a default.
TEST_F(BoardReport, TheSummaryBeforeAnyAnalysisSaysNothingWasDone) {
    CreateCongestionSummary(nullptr);
    CongForm->SetCaption("Congestion Summary (  1 done)");
    TMemoForm memo(nullptr);
    std::string shown;
    // The hook runs while the summary is open, the one moment its caption can be read. It holds
    // references to locals and is therefore removed before they go out of scope.
    win::Stub_SetModalHook([&](win::HWND, win::IUserActions& user) { shown = user.Caption(); });
    memo.bSumClick(&memo);
    EXPECT_EQ(shown, "Congestion Summary (Nothing Done)");
    win::Stub_SetModalHook(nullptr);
    delete CongForm;
    // Deleting the form also clears the global pointer, and code that tests the pointer depends on
    // that.
    EXPECT_EQ(CongForm, nullptr);
}

}  // namespace
