// The placement window's commands that run a dialog, an engine or analysis
// run or the write-back, and then bring the display, the panel and the
// rule-check markers up to date. The commands that only set a mouse mode
// are with the mouse (MouseModes.cpp).
#include "addin/window/ZibboWindow.h"

#include "addin/analysis/Advisor.h"
#include "addin/analysis/CongestionAnalysis.h"
#include "addin/analysis/FanoutAnalysis.h"
#include "addin/analysis/PinGaps.h"
#include "addin/analysis/TuneDialog.h"
#include "addin/board/BoardImport.h"
#include "addin/board/WriteBack.h"
#include "addin/display/Overlays.h"
#include "addin/engine/AutoPlace.h"
#include "addin/engine/ComponentOperations.h"
#include "addin/engine/Connectivity.h"
#include "addin/engine/EngineHooks.h"
#include "addin/engine/Parking.h"
#include "addin/engine/PlacementDialogs.h"
#include "addin/engine/RuleCheck.h"
#include "addin/engine/RuleRepair.h"
#include "addin/framework/HostRequests.h"
#include "addin/framework/MessageBoxes.h"
#include "addin/framework/Parameters.h"
#include "addin/model/CongestionGrid.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/Numbers.h"
#include "addin/rules/BoardReport.h"
#include "addin/rules/PlacementRulesDialog.h"
#include "addin/window/AboutBox.h"
#include "addin/window/MouseState.h"
#include "addin/window/PlacerPanel.h"
#include "addin/window/ShowHide.h"
#include "addin/window/ViewOptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include <string_view>

namespace tarnvell {

namespace {

// Room of the parameter texts of the host processes run after a write-back.
constexpr size_t ProcessTextRoom = 256;
// What is read of a cross-probe from the host.
constexpr size_t CrossProbeTextLimit = 255;
// Rows of the panel's view list that some commands refill.
constexpr int ClassesView = 5;
// These numbers must follow the order of the panel's view list. Drop in MouseModes.cpp asks for
// the same view with a plain 6, so a change of the order has to reach both places.
constexpr int DrcErrorsView = 6;

// The value behind name in a cross-probe text, up to the next "|"; empty
// when the name is not there. Names are matched as they are written.
std::string CrossProbeValue(std::string_view text, std::string_view name) {
    // The callers pass the equals sign as part of name, so the value starts right behind the
    // match. In "Kind=Component|Id=U5:3" the name "Kind=" leaves "Component|Id=U5:3", which is cut
    // at the bar to "Component". The last value has no bar behind it and runs to the end of the
    // text.
    const size_t at = text.find(name);
    if (at == std::string_view::npos) return {};
    std::string_view value = text.substr(at + name.size());
    return std::string(value.substr(0, value.find('|')));
}

// Reads 0 while there is no try yet, so the callers need no test of their own.
int32_t NewestCompletion() { return CongTryLast ? CongTryLast->Completion : 0; }

// After a command that replaced the tree or moved components, the panel's
// rows show the new state; the rule check has filled its own view already.
void RefillPanel() {
    // menu_DRCClick refills the panel itself when the error view is shown; this test avoids
    // filling it twice. It relies on the check having run just before.
    if (!PanelShowsView(DrcErrorsView)) PanelRefillView();
}

}  // namespace

// Runs a long job with the window closed to other work. While LongRunDepth is above 0,
// MouseIgnored turns the mouse handlers away and Escape only sets CancelRequested. It is a
// counter, so a run inside another one does not open the window too early. An exception must lower
// it as well, or the mouse would stay dead afterwards. After a normal end the cancel request is
// cleared, so that an Escape meant for the run does not cancel the next click.
template <class Run>
void TZibboWindow::LongRun(Run run) {
    ++LongRunDepth;
    try {
        run();
    } catch (...) {
        --LongRunDepth;
        throw;
    }
    --LongRunDepth;
    CancelRequested = 0;
}

// ---------------------------------------------------------------- the rule check

void TZibboWindow::menu_DRCClick(vcl::TObject*) {
    PaintBox1->Cursor = vcl::crHourGlass;
    PromptMessage = "Check Placement design rules";
    vcl::Application->ProcessMessages();
    // With the error display switched off the command removes the old errors instead of checking,
    // so callers can use it after any change without asking for the setting.
    if (ShowDrcErrors)
        CheckAllDRC(&Gauge);
    else
        ClearDRCErrors();
    FormPaint(this);
    if (PanelShowsView(DrcErrorsView))
        PanelRefillView();
    else
        PanelRefreshGauges();
    PaintBox1->Cursor = BoardCursor;
}

// ---------------------------------------------------------------- engine runs

void TZibboWindow::Auto_Place(const char*) {
    // The run pumps messages: meanwhile only Escape and Redraw reach the
    // window, whoever called this.
    TWindowBusy busy(this);
    // Guarded: the run is refused while a component is being moved.
    if (!ModeCommand(true)) return;
    Gauge.Percent = 0;
    PlaceMode = 0;
    LockMode = 0;
    CancelRequested = 0;
    // A form that does not exist counts as a cancelled dialog. The modes are already reset by
    // then, so a cancel still ends a pending move or lock mode.
    if (!AutoPlaceMenu || AutoPlaceMenu->ShowModal() == vcl::mrCancel) return;
    SetStatusBox(StatusBoxPrompt, "Placing components");
    vcl::Application->ProcessMessages();
    Gauge.Start("Placing components (Escape to abort)");
    PaintBox1->Cursor = vcl::crHourGlass;
    LongRun([&] { RunAutomaticPlacement(BoardCanvas, &Gauge, vcl::Application); });
    Gauge.Finish();
    PaintBox1->Cursor = BoardCursor;
    ForgetAnalyses();
    // The run moved components, so the live grid is built and filled from nothing. The score is
    // computed from the filled grid and the map is drawn last.
    if (LiveCongestion) {
        BuildCongestionGrid();
        FillCongestionGrid();
        UpdateCongestionScore();
        ViewUpdateCongestionMap(BoardCanvas);
    }
    PanelRefreshGauges();
    // The check has to come before RefillPanel, which leaves the error view to it.
    menu_DRCClick(this);
    RefillPanel();
}

void TZibboWindow::Auto_Unplace(const char* params) {
    if (!ModeCommand(true)) return;
    UnplaceAll();
    ForgetAnalyses();
    ShowCongestionMap = 0;
    // Goes back to query mode, since a mode such as swap could refer to a component that was just
    // taken off the board.
    Query(params);
    // The parking kept the live grid; only its score and map are behind.
    if (LiveCongestion) {
        UpdateCongestionScore();
        ViewUpdateCongestionMap(BoardCanvas);
    }
    PanelRefreshGauges();
    menu_DRCClick(this);
    RefillPanel();
}

void TZibboWindow::Undo(const char*) {
    // Guarded: undoing under a moving component would take away the slot
    // that its move is saving into.
    if (!ModeCommand(true)) return;
    // UndoTop is the index of the newest saved step; below 0 there is none.
    if (UndoTop < 0) {
        ShowInformationMessage("Nothing to undo");
        return;
    }
    UndoLast(BoardCanvas);
    PanelRefreshGauges();
    PanelRefillView();
}

void TZibboWindow::Remove_DRC(const char*) {
    // The first row of the mouse mode ladder does the same repair on the next mouse move.
    // Whichever comes first clears DrcFixPending, so one request is repaired once.
    if (!DrcFixPending || ImportFailed) return;
    vcl::TCanvas& canvas = PaintBox1->Canvas();
    if (RepairDRCErrors(PlaceQueue, &canvas)) {
        PanelRefillView();
        DrawDrcMarkers(canvas);
    }
    // Cleared even when nothing was repaired; otherwise each mouse move would try again.
    DrcFixPending = 0;
}

// ---------------------------------------------------------------- analyses

void TZibboWindow::ShowCongestionResult() {
    // Keeps the division below from a scale of 0. The length is shown in mil, whatever the display
    // unit is.
    const double scale = UnitScale > 0 ? UnitScale : 1;
    PromptMessage = " Congestion - lgth: " + FormatIntWidth(12, Rounded(EstimatedLength / scale)) + ", uncon. " +
                    FormatIntWidth(4, UnconnectedCount) + ", Compl. >" + FormatIntWidth(3, NewestCompletion());
    SetStatusBox(StatusBoxResults, PromptMessage);
}

void TZibboWindow::Anal_Congestion(const char*) {
    if (!ModeCommand(false)) return;
    Gauge.Percent = 0;
    SetStatusBox(StatusBoxPrompt, "Analysing Congestion");
    // The work has two stages, the space analysis and then the congestion analysis. Each is
    // skipped while its earlier result still holds, so repeating the command on an unchanged board
    // only shows the result text again.
    if (!SpaceAnalysisValid) {
        PaintBox1->Cursor = vcl::crHourGlass;
        Gauge.Start("Building Analysis areas");
        LongRun([&] {
            vcl::Application->ProcessMessages();
            AnalyseFanout(Gauge, 30, false);
        });
        Gauge.Finish();
    }
    if (!CongAnalysisDone) {
        RulesChanged = 0;
        PaintBox1->Cursor = vcl::crHourGlass;
        Gauge.Start("Analysing Congestion");
        LongRun([&] {
            vcl::Application->ProcessMessages();
            AnalyseCongestion(Gauge);
        });
        Gauge.Finish();
        // The fanout map and the congestion map exclude each other; each analysis switches its own
        // on and the other off.
        ShowFanoutMap = 0;
        ShowCongestionMap = 1;
        FormPaint(this);
    }
    ShowCongestionResult();
    PaintBox1->Cursor = BoardCursor;
    vcl::Application->ProcessMessages();
}

void TZibboWindow::Anal_Fanout(const char*) {
    if (!ModeCommand(false)) return;
    // While the space analysis is still valid, the command neither runs it nor switches the maps;
    // it only reports that it is done.
    if (!SpaceAnalysisValid) {
        RulesChanged = 0;
        PromptMessage = "Analysing fanout room";
        Gauge.Start("Analysing fanout");
        Gauge.Percent = 0;
        PaintBox1->Cursor = vcl::crHourGlass;
        LongRun([&] {
            vcl::Application->ProcessMessages();
            AnalyseFanout(Gauge, 100, true);
        });
        Gauge.Finish();
        PaintBox1->Cursor = BoardCursor;
        ShowFanoutMap = 1;
        ShowCongestionMap = 0;
        FormPaint(this);
    }
    PromptMessage = "Fanout Analysis done";
    SetStatusBox(StatusBoxPrompt, PromptMessage);
}

void TZibboWindow::Anal_Gap(const char*) {
    if (!ModeCommand(false)) return;
    PaintBox1->Cursor = vcl::crHourGlass;
    // Unlike the other two analyses this one has no flag for a valid result, so it runs anew at
    // each call.
    LongRun([&] {
        vcl::Application->ProcessMessages();
        Gauge.Start("Analysing distance between Pins");
        Gauge.Percent = 0;
        AnalysePinGaps(Gauge);
    });
    Gauge.Finish();
    PaintBox1->Cursor = BoardCursor;
    FormPaint(this);
}

// ---------------------------------------------------------------- dialogs

void TZibboWindow::Auto_Class(const char*) {
    if (!ModeCommand(false) || !PreferenceForm) return;
    // Uses the handler of the form's own button without showing the form, so the command and the
    // button classify in the same way.
    PreferenceForm->bRunAutoClassClick(this);
    if (PreferenceForm->RulesModified || PreferenceForm->RedrawNeeded) FormPaint(this);
    PreferenceForm->RulesModified = 0;
    PreferenceForm->ApplyRules();
    if (PanelShowsView(ClassesView)) PanelRefillView();
    PanelRefreshGauges();
}

void TZibboWindow::SetupRules(const char*) {
    if (!ModeCommand(false) || !PreferenceForm) return;
    // Kept from before the dialog, because only a changed setting is worth computing the
    // connectivity again.
    const uint8_t includedSmall = IncludeSmallInTree;
    PreferenceForm->ShowModal();
    if (IncludeSmallInTree != includedSmall) {
        ComputeConnectivity(&Gauge);
        // The panel's box takes the new state, which builds the tree again.
        PanelSetIncludeSmall(IncludeSmallInTree != 0);
    }
    if (PreferenceForm->RulesModified) {
        PanelRefreshGauges();
        if (PreferenceForm->RecheckRules) menu_DRCClick(this);
    }
    if (PreferenceForm->RedrawNeeded) {
        FormPaint(this);
        PanelShowCongestionGauge(LiveCongestion != 0);
        PanelRefreshGauges();
    }
    // Cleared after they have been acted on, so that the next call does not repeat the work for
    // the same change.
    PreferenceForm->RulesModified = 0;
    PreferenceForm->RedrawNeeded = 0;
}

void TZibboWindow::SetupTune(const char*) {
    if (!ModeCommand(false) || !ContrastForm) return;
    // The layer count is edited in a copy that starts at the current value, so a dialog left
    // untouched compares equal below and changes nothing.
    PendingLayerCount = SignalLayerCount;
    RunCongestionRequested = 0;
    ContrastForm->ShowModal();
    int32_t chosen = ContrastForm->cobRouter->ItemIndex();
    // ItemIndex is -1 when no row is chosen. That, or an index beyond the router table, falls back
    // to the current router, which then counts as unchanged and keeps the table access below in
    // range.
    if (chosen < 0 || chosen > RouterLast || chosen >= RouterCount) chosen = RouterIndex;
    if (chosen != RouterIndex || PendingLayerCount != SignalLayerCount) {
        RouterIndex = chosen;
        CongCapacity = RouterTable[chosen].Efficiency;
        SetSignalLayerCount(PendingLayerCount);
        RulesChanged = 1;
    }
    // RulesChanged may already have been set before the dialog opened, so old results can be
    // dropped here even when nothing was changed in it.
    if (RulesChanged) {
        PromptMessage = " Rules had changed, rerun Analyse";
        ForgetAnalyses();
        ShowCongestionMap = 0;
        if (LiveCongestion) {
            ViewUpdateCongestionMap(BoardCanvas);
            PanelRefreshGauges();
        }
    }
    // Comes last, so that the analysis runs with the router and the layer count just chosen.
    if (RunCongestionRequested) Anal_Congestion(CommandParamText.c_str());
}

void TZibboWindow::View_Connections(const char*) {
    if (!ModeCommand(false) || !Show_Hide) return;
    if (Show_Hide->ShowModal() != vcl::mrCancel) FormPaint(this);
    // Copied after a cancel too; the two dialogs show the same setting and must not drift apart.
    if (ViewOptForm) ViewOptForm->Rats_disp->SetChecked(Show_Hide->Rats_disp->Checked());
}

void TZibboWindow::View_Options(const char*) {
    if (!ModeCommand(false) || !ViewOptForm) return;
    ViewOptForm->ShowModal();
    if (ViewOptForm->DrcDisplayChanged) menu_DRCClick(this);
    if (ViewOptForm->DisplayChanged) FormPaint(this);
}

void TZibboWindow::View_DrZibbo(const char*) {
    CommandPrologue(true, true);
    if (!AdvisorMemo) return;
    // Negative numbers stand for states without a result: -1 when no board is usable, -2 when the
    // congestion analysis has not been done. A missing board is tested first, because it makes the
    // other question pointless.
    int32_t verdict = NewestCompletion();
    if (!BoardLoaded || ImportFailed)
        verdict = -1;
    else if (!CongAnalysisDone)
        verdict = -2;
    AdvisorMemo->ShowVerdict(verdict);
    AdvisorMemo->ShowModal();
}

void TZibboWindow::View_Report(const char*) {
    if (ModeCommand(false) && ReportForm) ReportForm->ShowModal();
}

void TZibboWindow::View_Summary(const char*) {
    if (ModeCommand(false) && MemoForm) MemoForm->bSumClick(this);
}

void TZibboWindow::Help_about(const char*) {
    CommandPrologue(true, false);
    if (AboutBox) AboutBox->ShowModal();
}

void TZibboWindow::Help_run(const char*) {
    CommandPrologue(true, false);
    // Context 1 of the application's help: no help file is named, so no
    // help opens.
}

void TZibboWindow::Place_Push(const char*) {}
void TZibboWindow::View_PlacerTools(const char*) {}

// ---------------------------------------------------------------- the display

void TZibboWindow::Redraw(const char*) {
    FormPaint(this);
    // Focusing a hidden window raises an exception in the VCL, hence the test.
    if (Visible()) SetFocus();
}

// ---------------------------------------------------------------- the host

void TZibboWindow::Update_PCB(const char*) {
    CommandPrologue(true, true);
    // The host's documents are looked up again here, since the user may have closed the board
    // after it was imported.
    if (!PcbLink || ImportFailed || !FindPcbDocuments()) {
        ShowWarningMessage("PCB has been closed, no update possible");
        return;
    }
    PromptMessage = "Updating PCB";
    SetStatusBox(StatusBoxPrompt, PromptMessage);
    Gauge.Start("Updating PCB");
    Gauge.Percent = 0;
    if (!UpdatePcb(Gauge)) return;
    Gauge.Finish();
    // The host optimises the connections and redraws; its answers are not
    // looked at.
    std::string text;
    SetParameterValue(text, "Optimize", "all");
    RunServerProcess("PCB:NetList", &text, ProcessTextRoom, 0);
    // Emptied so that the second process does not also receive the first one's parameters or
    // answer.
    text.clear();
    SetParameterValue(text, "Action", "Redraw");
    RunServerProcess("PCB:Zoom", &text, ProcessTextRoom, 0);
    PromptMessage = "PCB has been updated";
    SetStatusBox(StatusBoxPrompt, PromptMessage);
    // The moves, swaps and locks in MouseModes.cpp set this back to 0.
    PcbInSync = 1;
    ShowInformationMessage("PCB has been updated");
}

void TZibboWindow::CrossProbeNotify(const char* params) {
    if (ImportFailed || !CompList) return;
    // Null parameters become an empty text, which then fails the test for the kind and ends the
    // call.
    std::string_view text = params ? std::string_view(params) : std::string_view();
    text = text.substr(0, CrossProbeTextLimit);
    // Our own probe, echoed back by the host.
    if (CrossProbeValue(text, "SourceServer=") == "Zibbo") return;
    if (CrossProbeValue(text, "Kind=") != "Component") return;
    std::string id = CrossProbeValue(text, "Id=");
    // The host may append more to the designator behind a colon: "U5:3" becomes "U5". Without a
    // colon, find gives npos and the whole text is kept.
    id = id.substr(0, id.find(':'));
    TCompRec* comp = tarnvell::FindComponent(id);
    if (!comp) {
        ShowInformationMessage(id + " not in the design");
        return;
    }
    // Cleared first, so that the probed component is the one left highlighted.
    ClearHighlights();
    AddHighlight(comp);
}

}  // namespace tarnvell
