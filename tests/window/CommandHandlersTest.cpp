// The placement window's document initialisation, close query and command
// handlers on the demo board, with the host's Client module answering the
// status boxes and the document list.
#include "WindowFixture.h"

#include "tests/support/HostClient.h"

#include "addin/analysis/Advisor.h"
#include "addin/analysis/CongestionSummary.h"
#include "addin/analysis/TuneDialog.h"
#include "addin/board/BoardImport.h"
#include "addin/display/Overlays.h"
#include "addin/engine/PlacementDialogs.h"
#include "addin/framework/HostRequests.h"
#include "addin/framework/TextUtils.h"
#include "addin/model/Lookups.h"
#include "addin/model/Numbers.h"
#include "addin/rules/AutoClassify.h"
#include "addin/rules/BoardReport.h"
#include "addin/rules/ClassEditor.h"
#include "addin/rules/PlacementRulesDialog.h"
#include "addin/window/AboutBox.h"
#include "addin/window/MouseState.h"
#include "addin/window/ShowHide.h"
#include "addin/window/ViewOptions.h"


namespace window_test {
namespace {

using testing_support::HostClient;

// Drives the placement window's commands as direct method calls and checks the flags, lists,
// files, status texts and message boxes they leave behind. Open makes the window with its
// document; a HostClient made beforehand collects the status texts and lists the open documents.
// Where a dialog has to be operated, a DialogDriver is made before the call, since it acts while
// the dialog is up. Some tests set state such as the analysis flags or PcbInSync by hand, to start
// from a known point without running the command that would normally set it.
class Commands : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The panel that the server module makes finds its tree pictures.
        WriteIni("[Directories]\nBitMap=" + testing_support::ExamplePath("bitmaps") + "/\n");
        client = std::make_unique<HostClient>();
    }
    void TearDown() override {
        // The window goes before the host's module that answers it.
        delete window;
        // Cleared at once, so that no later step of the teardown meets a freed window. A test that
        // deletes the window itself clears the pointer too, and the delete above then does
        // nothing.
        window = nullptr;
        client.reset();
        WindowTest::TearDown();
    }
    // The host lists the board's PCB document and the add-in's own.
    void PcbOpen() { client->documents = {{boardPath, 11}, {"TARNIVELLE1", 12}}; }
    // Gives the texts of one status box in the order in which the client noted them, so back() is
    // the latest. Callers that use back() rely on at least one text having been sent.
    std::vector<std::string> Texts(int32_t box) const {
        std::vector<std::string> texts;
        for (const auto& s : client->statuses)
            if (s.box == box) texts.push_back(s.text);
        return texts;
    }
    // The boxes shown, but for those of the host's servers that this test
    // host does not run.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        // rfind from position 0 matches at the start alone, so this drops boxes that begin with
        // the words and keeps those that merely contain them.
        for (const auto& b : boxes.boxes)
            if (b.text.rfind("Cannot run ", 0) != 0) texts.push_back(b.text);
        return texts;
    }
    // The rule file lies beside the board: demo.board gives demo.tec. The name follows boardPath,
    // so a test that changes the path gets the new name.
    std::string RuleFile() const { return ReplaceExt(".tec"); }
    std::string ReplaceExt(const char* ext) const {
        return std::filesystem::path(boardPath).replace_extension(ext).string();
    }
    std::unique_ptr<HostClient> client;
};

// ---------------------------------------------------------------- the document

TEST_F(Commands, TheInitialisationMakesTheDialogsInTheirOrderAndReadsTheRuleFile) {
    ASSERT_TRUE(Open());
    const std::vector<vcl::TComponent*> dialogs = {
        BtnBottomDlg, MemoForm,     CongForm,    ContrastForm,  AdvisorMemo,   PreferenceForm, DualListDlg,
        AutoClassW,   MenuPlaceCoo, Show_Hide,   ReportForm,    AutoPlaceMenu, AboutBox,       ViewOptForm};
    // Components come in the order in which the window lists them, so the comparison checks the
    // order of the dialogs as well as their set. Components that are not forms are passed over.
    std::vector<vcl::TComponent*> owned;
    for (int i = 0; i < window->ComponentCount(); ++i)
        if (dynamic_cast<vcl::TForm*>(window->Components(i))) owned.push_back(window->Components(i));
    EXPECT_EQ(owned, dialogs);
    EXPECT_EQ(RuleFileName, RuleFile());
    EXPECT_TRUE(std::filesystem::exists(RuleFile())) << "made when there was none";
    EXPECT_EQ(BoardName, "demo.board");
    EXPECT_EQ(ContrastForm->cobRouter->Items().Count(), RouterLast + 1);
    EXPECT_EQ(RouterIndex, 1);
    EXPECT_EQ(CongCapacity, RouterTable[1].Efficiency);
    EXPECT_EQ(window->PcbLink, 1);
    EXPECT_EQ(PcbInSync, 1);
    EXPECT_EQ(window->Caption(), "Zibbo");
    ASSERT_FALSE(client->statuses.empty());
    EXPECT_EQ(client->statuses.front().box, StatusBoxPrompt);
    EXPECT_EQ(client->statuses.front().text, "Transfer Database");
    EXPECT_EQ(Texts(StatusBoxProgress).back(), "Database transfered");
}

TEST_F(Commands, TheStartUpMakesAPowerClassAndDecouplingGroupsOnlyWhenAsked) {
    struct Case {
        bool startUp;
        bool groups;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        // Has to come before Open, because the classes are made while the document is initialised.
        if (!c.startUp) NoClassesAtStartUp();
        delete window;
        window = nullptr;
        ASSERT_TRUE(Open());
        EXPECT_EQ(DecouplingList->Count() > 0, c.groups) << c.startUp;
    }
}

TEST_F(Commands, AFailedImportClosesTheWindowWithoutAQuestionOrARuleFile) {
    const std::string empty = folder + "/empty.board";
    // One net and no component: there is nothing to place, so the import fails.
    std::ofstream(empty) << "board\norigin 0 0\nunits imperial\n\nnet A\n";
    // The window is made and initialised step by step instead of through Open, as a failed import
    // is the result wanted here.
    window = vcl::CreateForm<TZibboWindow>(vcl::Application);
    window->Show();
    editor->Load(empty);
    // From here on RuleFile() means empty.tec, the file that must not appear.
    boardPath = empty;
    window->InitDocument();
    EXPECT_EQ(window->ImportFailed, 1);
    EXPECT_FALSE(window->Visible());
    EXPECT_FALSE(std::filesystem::exists(RuleFile()));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"No Component is currently defined in Pcb."}));
    for (const std::string& t : Texts(StatusBoxProgress)) EXPECT_NE(t, "Database transfered");
    EXPECT_EQ(Texts(StatusBoxPrompt).back(), "") << "the close query empties the boxes";
}

TEST_F(Commands, TheCloseQueryOffersTheWriteBackOnlyWhenTheHostBoardLagsBehind) {
    struct Case {
        const char* what;
        uint8_t inSync;
        bool pcbOpen;
        int answer;
        std::vector<std::string> boxes;
        uint8_t inSyncAfter;
    };
    const std::string ask = "Do you want to update the PCB";
    for (const Case& c : {
             Case{"no change", 1, true, 0, {}, 1},
             Case{"a drop, No", 0, true, win::IDNO, {ask}, 0},
             Case{"a drop, Yes", 0, true, win::IDYES, {ask, "PCB has been updated"}, 1},
             Case{"the PCB closed", 0, false, 0, {"PCB has been closed, no update will be possible"}, 0},
         }) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Open());
        boxes.boxes.clear();
        if (c.answer) boxes.answers = {c.answer};
        client->documents.clear();
        if (c.pcbOpen) PcbOpen();
        // Set by hand in place of a real change to the placement. With 0 and an open PCB the query
        // asks: No leaves 0, Yes writes back and sets 1. Closing is allowed in each case.
        PcbInSync = c.inSync;
        bool canClose = false;
        window->FormCloseQuery(window, canClose);
        EXPECT_TRUE(canClose);
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(PcbInSync, c.inSyncAfter);
        delete window;
        window = nullptr;
    }
}

// ---------------------------------------------------------------- analyses

TEST_F(Commands, ACongestionAnalysisRunsWhatIsNotCurrentAndShowsItsResult) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(SpaceAnalysisValid | CongAnalysisDone, 0);
    window->Anal_Congestion(nullptr);
    EXPECT_EQ(SpaceAnalysisValid, 1);
    EXPECT_EQ(CongAnalysisDone, 1);
    EXPECT_EQ(ShowCongestionMap, 1);
    EXPECT_EQ(ShowFanoutMap, 0);
    const std::string result = Texts(StatusBoxResults).back();
    // " Congestion - lgth: " L (12 wide) ", uncon. " U (4 or more) ", Compl. >" C (3 or more)
    const std::string head = " Congestion - lgth: ", uncon = ", uncon. ", completed = ", Compl. >";
    ASSERT_EQ(result.rfind(head, 0), 0u) << result;
    const size_t u = result.find(uncon), c = result.find(completed);
    ASSERT_TRUE(u != std::string::npos && c != std::string::npos && u < c) << result;
    // Each field runs from the end of its label to the start of the next. The numbers may be
    // padded with blanks in front, which stoll and stoi skip.
    const std::string length = result.substr(head.size(), u - head.size());
    const std::string unconnected = result.substr(u + uncon.size(), c - u - uncon.size());
    const std::string completion = result.substr(c + completed.size());
    EXPECT_EQ(length.size(), 12u);
    EXPECT_GE(unconnected.size(), 4u);
    EXPECT_GE(completion.size(), 3u);
    // The estimate is held in internal units; the text shows it divided by UnitScale and rounded.
    EXPECT_EQ(std::stoll(length), Rounded(EstimatedLength / UnitScale));
    EXPECT_EQ(std::stoi(unconnected), UnconnectedCount);
    EXPECT_EQ(std::stoi(completion), CongTryLast->Completion);
    EXPECT_EQ(window->PromptMessage, result);
    // A congestion run adds to this count, so it tells a repeated display from a repeated run.
    const int32_t tries = CongTryCount;
    window->Anal_Congestion(nullptr);
    EXPECT_EQ(CongTryCount, tries) << "nothing changed: neither analysis runs again";
    EXPECT_EQ(Texts(StatusBoxResults).back(), result);
}

TEST_F(Commands, TheTuningDialogForgetsTheAnalysesAfterAChangeAndRunsTheOneAsked) {
    ASSERT_TRUE(Open());
    window->Anal_Congestion(nullptr);
    const int32_t tries = CongTryCount;
    {
        DialogDriver driver([](win::IUserActions& user) {
            EXPECT_TRUE(user.Choose("cobRouter", "0"));
            EXPECT_TRUE(user.Click("bkOk"));
        });
        window->SetupTune(nullptr);
    }
    EXPECT_EQ(RouterIndex, 0);
    EXPECT_EQ(CongCapacity, RouterTable[0].Efficiency);
    EXPECT_EQ(RulesChanged, 1);
    EXPECT_EQ(CongAnalysisDone | SpaceAnalysisValid, 0);
    EXPECT_EQ(window->PromptMessage, " Rules had changed, rerun Analyse");
    // Closed without a change: the earlier change still calls for a new run.
    window->PromptMessage.clear();
    // Set by hand to show that it is cleared again: RulesChanged is still 1, so closing the dialog
    // drops the analysis even though nothing was changed this time.
    SpaceAnalysisValid = 1;
    window->SetupTune(nullptr);
    EXPECT_EQ(window->PromptMessage, " Rules had changed, rerun Analyse");
    EXPECT_EQ(SpaceAnalysisValid, 0);
    // The run button: the analysis follows the dialog, with the new router.
    {
        // One click on bRunCong both ends the dialog and has the analysis run, which resets
        // RulesChanged and adds one try.
        DialogDriver driver([](win::IUserActions& user) { EXPECT_TRUE(user.Click("bRunCong")); });
        window->SetupTune(nullptr);
    }
    EXPECT_EQ(CongAnalysisDone, 1);
    EXPECT_EQ(RulesChanged, 0);
    EXPECT_EQ(CongTryCount, tries + 1);
}

TEST_F(Commands, TheAdvisorsVerdictFollowsTheBoardAndTheAnalysis) {
    ASSERT_TRUE(Open());
    std::vector<std::string> shown;
    DialogDriver driver([&](win::IUserActions& user) { shown.push_back(user.FormClass()); });
    // Reads the line at index 1, the second one, and gives an empty string when there are fewer
    // than two.
    auto firstLine = [] {
        const vcl::TStringList& lines = AdvisorMemo->advmemo->Lines();
        return lines.Count() > 1 ? lines.Strings(1) : std::string();
    };
    window->View_DrZibbo(nullptr);
    const std::string noAnalysis = firstLine();
    EXPECT_NE(AdvisorMemo->NoAnalysis.find(TrimStr(noAnalysis)), std::string::npos) << noAnalysis;
    window->Anal_Congestion(nullptr);
    window->View_DrZibbo(nullptr);
    EXPECT_NE(firstLine(), noAnalysis);
    EXPECT_EQ(shown, (std::vector<std::string>{"TAdvisorMemo", "TAdvisorMemo"}));
}

// ---------------------------------------------------------------- rules, report, summary

TEST_F(Commands, TheRulesDialogWritesTheRuleFileThatTheNextDocumentReads) {
    ASSERT_TRUE(Open());
    {
        DialogDriver driver([](win::IUserActions& user) {
            EXPECT_TRUE(user.Type("Grid", "25"));
            EXPECT_TRUE(user.Leave());
            EXPECT_TRUE(user.Click("bClose"));
        });
        window->SetupRules(nullptr);
    }
    EXPECT_EQ(GridStep, 25 * UnitScale);
    // The 25 typed in the dialog is stored in internal units: with a UnitScale of 1000 that is
    // 25000, and the file holds this number.
    EXPECT_NE(ReadFile(RuleFile()).find("Grid=25000"), std::string::npos) << ReadFile(RuleFile());
    EXPECT_EQ(PreferenceForm->RulesModified | PreferenceForm->RedrawNeeded, 0);
    delete window;
    window = nullptr;
    // Another value, so that 25000 after the next Open can come from the rule file alone.
    GridStep = 10000;
    ASSERT_TRUE(Open());
    EXPECT_EQ(GridStep, 25000);
}

TEST_F(Commands, TheReportAndTheSummaryShowTheirForms) {
    ASSERT_TRUE(Open());
    std::vector<std::string> shown;
    DialogDriver driver([&](win::IUserActions& user) { shown.push_back(user.FormClass() + " " + user.Caption()); });
    window->View_Summary(nullptr);
    window->View_Report(nullptr);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "TCongForm Congestion Summary (Nothing Done)");
    EXPECT_EQ(shown[1].substr(0, 12), "TReportForm ");
}

TEST_F(Commands, TheAutomaticClassificationAppliesTheRules) {
    ASSERT_TRUE(Open());
    std::vector<std::string> shown;
    DialogDriver driver([&](win::IUserActions& user) { shown.push_back(user.FormClass()); });
    window->Auto_Class(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"TAutoClassW"}));
    EXPECT_EQ(PreferenceForm->RulesModified, 0);
}

// ---------------------------------------------------------------- unplace, undo, repair

TEST_F(Commands, UnplacingAllThenUndoingPutsEveryComponentBack) {
    ASSERT_TRUE(Open());
    std::vector<std::pair<int32_t, int32_t>> before;
    for (TCompRec* c : Items<TCompRec>(CompList)) before.push_back({c->X, c->Y});
    // Set by hand, without running an analysis, to show that unplacing makes earlier results
    // invalid.
    SpaceAnalysisValid = CongAnalysisDone = 1;
    window->Auto_Unplace(nullptr);
    EXPECT_EQ(SpaceAnalysisValid | CongAnalysisDone, 0);
    EXPECT_EQ(window->PromptMessage, "Check Placement design rules") << "the check ends it";
    int unplaced = 0;
    for (TCompRec* c : Items<TCompRec>(CompList)) unplaced += c->Placed ? 0 : 1;
    EXPECT_GT(unplaced, 0);
    EXPECT_EQ(PcbInSync, 1) << "unplacing leaves the host board's state";
    // One undo takes back the whole unplacing, however many components it moved. The positions are
    // compared in CompList order, so that order must survive too.
    window->Undo(nullptr);
    std::vector<std::pair<int32_t, int32_t>> after;
    for (TCompRec* c : Items<TCompRec>(CompList)) after.push_back({c->X, c->Y});
    EXPECT_EQ(after, before);
    EXPECT_TRUE(boxes.boxes.empty());
    // The first undo used up the one step there was, so this one finds none and says so.
    window->Undo(nullptr);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Nothing to undo"}));
}

TEST_F(Commands, UnplacingAndUndoingWaitWhileAComponentHangsOnTheCursor) {
    ASSERT_TRUE(Open());
    // Leaves a step to undo; without it an unchanged UndoTop would prove nothing about the wait.
    window->Auto_Unplace(nullptr);
    const int32_t top = UndoTop;
    const int32_t x = FindComponent("U1")->X;
    ComponentPicked = 1;
    window->Undo(nullptr);
    window->Auto_Unplace(nullptr);
    EXPECT_EQ(UndoTop, top);
    EXPECT_EQ(FindComponent("U1")->X, x);
    EXPECT_TRUE(boxes.boxes.empty());
    ComponentPicked = 0;
}

TEST_F(Commands, ARepairRunsOnlyWhenThePanelQueuedOne) {
    ASSERT_TRUE(Open());
    window->Remove_DRC(nullptr);
    EXPECT_EQ(DrcFixPending, 0);
    // Even with nothing in the queue the pending flag has to be cleared, or a repair would still
    // count as waiting.
    PlaceQueue->Clear();
    DrcFixPending = 1;
    window->Remove_DRC(nullptr);
    EXPECT_EQ(DrcFixPending, 0);
}

// ---------------------------------------------------------------- cross-probes and the rest

TEST_F(Commands, ACrossProbeFromTheHostHighlightsItsComponent) {
    ASSERT_TRUE(Open());
    struct Case {
        const char* text;
        const char* highlighted;  // nullptr: no highlight
        const char* box;
    };
    // Fields are separated by | and may come in any order. The part of Id before the colon names
    // the component, so U2:3 finds U2, and case is ignored there, so u1 finds U1. A probe from
    // Zibbo itself, one for a net and a null text do nothing; an unknown designator brings a box
    // and no highlight.
    for (const Case& c : {
             Case{"SourceServer=Zibbo|Kind=Component|Id=U2", nullptr, nullptr},
             Case{"SourceServer=PCB|Kind=Net|Id=U2", nullptr, nullptr},
             Case{"SourceServer=PCB|Kind=Component|Id=U2:3", "U2", nullptr},
             Case{"Id=u1|SourceServer=Sch|Kind=Component", "U1", nullptr},
             Case{"SourceServer=PCB|Kind=Component|Id=Q99", nullptr, "Q99 not in the design"},
             Case{"kind=Component|Id=U2", nullptr, nullptr},
             Case{nullptr, nullptr, nullptr},
         }) {
        SCOPED_TRACE(c.text ? c.text : "nil");
        ClearHighlights();
        boxes.boxes.clear();
        window->CrossProbeNotify(c.text);
        if (c.highlighted) {
            ASSERT_EQ(HighlightList->Count(), 1);
            EXPECT_EQ(HighlightList->At<TCompRec>(0)->Designator, c.highlighted);
        } else {
            EXPECT_EQ(HighlightList->Count(), 0);
        }
        EXPECT_EQ(BoxTexts(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    }
}

TEST_F(Commands, TheCommandsWithoutAHandlerShowTheDefaultBoxAndTheEmptyOnesNothing) {
    ASSERT_TRUE(Open());
    window->Place_Push(nullptr);
    window->View_PlacerTools(nullptr);
    window->Help_run(nullptr);
    EXPECT_TRUE(boxes.boxes.empty());
    window->Place_Align(nullptr);
    window->SetupPrinter(nullptr);
    window->View_Tree(nullptr);
    ASSERT_EQ(boxes.boxes.size(), 3u);
    // Just the start is compared, up to the carriage return; what follows is not checked.
    for (const auto& b : boxes.boxes) EXPECT_EQ(b.text.rfind("Command Not Implemented In This Release\r", 0), 0u);
}

TEST_F(Commands, AWriteBackToAClosedPcbSaysSoTwiceAndKeepsTheState) {
    ASSERT_TRUE(Open());
    // Marks the host's board as out of date, so that there is something to write back. It has to
    // stay 0, since nothing reached the PCB.
    PcbInSync = 0;
    window->Update_PCB(nullptr);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"PCB has been closed, no update will be possible",
                                                    "PCB has been closed, no update possible"}));
    EXPECT_EQ(PcbInSync, 0);
}

TEST_F(Commands, TheFanoutAndPinGapAnalysesEndWithTheirMapAndGauge) {
    ASSERT_TRUE(Open());
    window->Anal_Fanout(nullptr);
    // The congestion command sets SpaceAnalysisValid as well; SpaceAnalysisFanout tells that the
    // valid analysis is the fanout one.
    EXPECT_EQ(SpaceAnalysisValid, 1);
    EXPECT_EQ(SpaceAnalysisFanout, 1);
    EXPECT_EQ(ShowFanoutMap, 1);
    EXPECT_EQ(ShowCongestionMap, 0);
    EXPECT_EQ(Texts(StatusBoxPrompt).back(), "Fanout Analysis done");
    window->Anal_Gap(nullptr);
    // A depth of 0 shows that no long run is left open.
    EXPECT_EQ(window->LongRunDepth, 0);
}

TEST_F(Commands, TurningTheLiveGridOnInTheRulesDialogForgetsTheAnalyses) {
    ASSERT_TRUE(Open());
    // Run first, so that there are valid results for the dialog to drop.
    window->Anal_Congestion(nullptr);
    {
        DialogDriver driver([](win::IUserActions& user) {
            EXPECT_TRUE(user.Choose("tabPlaceRule", "Options"));
            EXPECT_TRUE(user.Tick("rtCong_disp", true));
            EXPECT_TRUE(user.Click("bClose"));
        });
        window->SetupRules(nullptr);
    }
    EXPECT_EQ(LiveCongestion, 1);
    EXPECT_EQ(SpaceAnalysisValid | CongAnalysisDone, 0) << "the live grid took the analysis grid's cells";
    LiveCongestion = 0;
}

TEST_F(Commands, AutomaticPlacementCancelledInItsDialogChangesNoComponent) {
    ASSERT_TRUE(Open());
    std::vector<std::pair<int32_t, int32_t>> before;
    for (TCompRec* c : Items<TCompRec>(CompList)) before.push_back({c->X, c->Y});
    // Emptied so that a rule check would show: it leaves its own prompt, as it does after
    // unplacing.
    window->PromptMessage.clear();
    DialogDriver driver([](win::IUserActions& user) { EXPECT_TRUE(user.ClickCancelButton()); });
    window->Auto_Place(nullptr);
    std::vector<std::pair<int32_t, int32_t>> after;
    for (TCompRec* c : Items<TCompRec>(CompList)) after.push_back({c->X, c->Y});
    EXPECT_EQ(after, before);
    EXPECT_EQ(window->PromptMessage, "") << "no rule check";
}

TEST_F(Commands, LoadingANameThatIsNoFileAnswersFalse) {
    ASSERT_TRUE(Open());
    EXPECT_FALSE(window->PerformLoad());
}

TEST_F(Commands, TheRulesDialogComputesTheConnectivityAgainWhenSmallComponentsJoinTheTree) {
    ASSERT_TRUE(Open());
    auto connectivitySteps = [&] {
        int n = 0;
        for (const std::string& t : Texts(StatusBoxProgress)) n += t.rfind("Compute Connectivity : ", 0) == 0 ? 1 : 0;
        return n;
    };
    // The round without the tick comes first and has to show no computation, so the steps counted
    // in the second come from the click on cbIncDis.
    for (bool include : {false, true}) {
        SCOPED_TRACE(include);
        // Dropped so that texts from opening the document or from the round before are not
        // counted.
        client->statuses.clear();
        DialogDriver driver([&](win::IUserActions& user) {
            if (include) {
                EXPECT_TRUE(user.Choose("tabPlaceRule", "Options"));
                EXPECT_TRUE(user.Click("cbIncDis"));
            }
            EXPECT_TRUE(user.Click("bClose"));
        });
        window->SetupRules(nullptr);
        EXPECT_EQ(connectivitySteps() > 0, include);
    }
}

TEST_F(Commands, EscapeDuringAnAnalysisOnlyAsksItToStop) {
    ASSERT_TRUE(Open());
    // A mode is on that Escape could cancel, so its survival shows that Escape acts differently
    // during a run.
    OriginMode = 1;
    int escapes = 0;
    // Called at each poll during the analysis. The first call presses Escape; the rest just count,
    // and a count above 0 proves that the hook ran at all.
    win::Stub_SetPollHook([&](long) {
        if (escapes++ == 0) window->Escape(nullptr);
    });
    window->Anal_Congestion(nullptr);
    // The hook refers to a local of this test, so it must be gone before the test returns.
    win::Stub_SetPollHook(nullptr);
    EXPECT_GT(escapes, 0);
    EXPECT_EQ(OriginMode, 1) << "no cancel of the mode";
    EXPECT_EQ(CancelRequested, 0) << "dropped at the end of the run";
    EXPECT_EQ(CongAnalysisDone, 1);
    OriginMode = 0;
}

}  // namespace
}  // namespace window_test
