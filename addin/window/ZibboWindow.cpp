#include "addin/window/ZibboWindow.h"

#include "addin/board/BoardImport.h"
#include "addin/board/WriteBack.h"
#include "addin/display/PickList.h"
#include "addin/engine/AutoPlace.h"
#include "addin/engine/Connectivity.h"
#include "addin/engine/EngineHooks.h"
#include "addin/engine/PlacementDialogs.h"
#include "addin/engine/ReferenceTree.h"
#include "addin/engine/RuleCheck.h"
#include "addin/framework/HostRequests.h"
#include "addin/framework/MessageBoxes.h"
#include "addin/framework/Parameters.h"
#include "addin/framework/ServerForms.h"
#include "addin/framework/TextUtils.h"
#include "addin/model/CongestionGrid.h"
#include "addin/model/ModelState.h"
#include "addin/window/AboutBox.h"
#include "addin/window/MouseState.h"
#include "addin/window/PlacerPanel.h"
#include "addin/window/ShowHide.h"
#include "addin/window/ViewOptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

namespace tarnvell {

namespace {

// Room of the parameter texts of the host processes run after a write-back.
constexpr size_t ProcessTextRoom = 256;

}  // namespace

TZibboWindow::TZibboWindow(vcl::TComponent* owner) : TCommonWindow(owner) {
    PaintBox1 = new vcl::TPaintBox(this);
    PaintBox1->SetName("PaintBox1");
    PaintBox1->SetParent(this);
    PaintBox1->SetAlign(vcl::alClient);
    PaintBox1->OnPaint = [this](vcl::TObject* sender) { FormPaint(sender); };
    PaintBox1->OnClick = vcl::Method(this, &TZibboWindow::PaintBox1Click);
    PaintBox1->OnMouseDown = vcl::Method(this, &TZibboWindow::FormMouseDown);
    PaintBox1->OnMouseMove = vcl::Method(this, &TZibboWindow::FormMouseMove);
    PaintBox1->OnMouseUp = vcl::Method(this, &TZibboWindow::FormMouseUp);
    OnResize = vcl::Method(this, &TZibboWindow::FormResize);

    auto scrollBar = [this](const char* name, vcl::TScrollBarKind kind, int largeChange) {
        auto* bar = new vcl::TScrollBar(this);
        bar->SetName(name);
        bar->Kind = kind;
        bar->LargeChange = largeChange;
        bar->SetVisible(false);
        bar->SetParent(this);
        return bar;
    };
    ScrollBarH = scrollBar("ScrollBarH", vcl::sbHorizontal, 16);
    ScrollBarH->OnScroll = vcl::Method(this, &TZibboWindow::ScrollBarHScroll);
    ScrollBarV = scrollBar("ScrollBarV", vcl::sbVertical, 1);
    ScrollBarV->OnScroll = vcl::Method(this, &TZibboWindow::ScrollBarVScroll);
    ScrollHole = new vcl::TPanel(this);
    ScrollHole->SetName("ScrollHole");
    ScrollHole->BevelOuter = vcl::bvNone;
    ScrollHole->SetBounds(0, 0, 15, 15);
    ScrollHole->SetVisible(false);
    ScrollHole->SetParent(this);

    using Handler = void (TZibboWindow::*)(vcl::TObject*);
    struct TItem {
        const char* Name;
        const char* Caption;
        Handler OnClick;  // none: the item only closes the menu
    };
    auto menu = [this](const char* name, std::initializer_list<TItem> items) {
        auto* m = new vcl::TPopupMenu(this);
        m->SetName(name);
        for (const TItem& i : items)
            m->Add(i.Name, i.Caption, i.OnClick ? vcl::TNotifyEvent(vcl::Method(this, i.OnClick)) : nullptr);
        return m;
    };
    const Handler paint = &TZibboWindow::FormPaint;
    Submenu = menu("Submenu", {{"Pan1", "Pa&n", &TZibboWindow::ZoomPanClick},
                               {"ZoomIn1", "Zoom &In", &TZibboWindow::ZoomInClick},
                               {"Zoomout1", "Zoom &Out", &TZibboWindow::ZoomoutClick},
                               {"ZoomAll1", "Zoom &All", &TZibboWindow::ZoomAllClick},
                               {"RedrawSub", "&Redraw", paint}});
    Submenu->AutoPopup = false;
    PlaceMenu = menu("PlaceMenu", {{"Cancel1", "&Cancel (Esc)", &TZibboWindow::Cancel1Click},
                                   {"Rotate1", "&Rotate", &TZibboWindow::Rotate1Click},
                                   {"Flip1", "&Side", &TZibboWindow::Flip1Click},
                                   {"Unplace1", "&Unplace", &TZibboWindow::Unplace1Click},
                                   {"Position", "&Position", &TZibboWindow::PositionClick},
                                   {"N5", "-", nullptr},
                                   {"Pan2", "&Pan", &TZibboWindow::ZoomPanClick},
                                   {"ZoomIn2", "Zoom &In", &TZibboWindow::ZoomInClick},
                                   {"MenuItem1", "Zoom &Out", &TZibboWindow::ZoomoutClick},
                                   {"MenuItem2", "Zoom &All", &TZibboWindow::ZoomAllClick},
                                   {"N1", "-", nullptr},
                                   {"Abort", "&Abort Menu", nullptr}});
    PlaceAllMenu = menu("PlaceAllMenu", {{"MenuItem3", "&Cancel (Esc)", &TZibboWindow::Cancel1Click},
                                         {"MenuItem4", "&Rotate", &TZibboWindow::Rotate1Click},
                                         {"MenuItem5", "&Side", &TZibboWindow::Flip1Click},
                                         {"Skip", "S&kip", &TZibboWindow::SkipClick},
                                         {"MenuItem6", "&Position", &TZibboWindow::PositionClick},
                                         {"MenuItem7", "-", nullptr},
                                         {"MenuItem8", "&Pan", &TZibboWindow::ZoomPanClick},
                                         {"MenuItem9", "Zoom &In", &TZibboWindow::ZoomInClick},
                                         {"MenuItem10", "Zoom &Out", &TZibboWindow::ZoomoutClick},
                                         {"MenuItem11", "Zoom &All", &TZibboWindow::ZoomAllClick},
                                         {"MenuItem12", "&Redraw", nullptr},
                                         {"MenuItem13", "-", nullptr},
                                         {"MenuItem14", "Abort Menu", nullptr}});
}

TZibboWindow::~TZibboWindow() {
    if (BoardCanvas == &PaintBox1->Canvas()) BoardCanvas = nullptr;
}

uint32_t TZibboWindow::GetPanelHandle() { return GetPlacerPanelHandle(); }

void TZibboWindow::InitDocument() {
    CreatePlacementDialogs(this);
    Show_Hide = vcl::CreateForm<TShow_Hide>(this);
    AboutBox = vcl::CreateForm<TAboutBox>(this);
    ViewOptForm = vcl::CreateForm<TViewOptForm>(this);
    ViewOptForm->LoadFromIni();
    BoardCanvas = &PaintBox1->Canvas();
    // Nothing of an earlier document's modes reaches this one's board.
    ClearInteractionState();
    ++LongRunDepth;
    ImportFailed = ImportBoard(vcl::Application) != 0 ? 1 : 0;
    --LongRunDepth;
    if (ImportFailed) return;
    // The import makes both signal layers visible again.
    ViewOptForm->ApplyOptions();
    PcbLink = 1;
    PaintBox1->PopupMenu = Submenu;
    BoardName = ExtractFileNameStr(BoardFileName);
    // The order the automatic placement and the panel's tree start from.
    Gauge.Start("Compute Connectivity");
    ComputeConnectivity(nullptr);
    BuildReferenceTree("", nullptr);
    Gauge.Finish();
    ScreenOffsetPending = 1;
    PaintBox1->Cursor = BoardCursor;
    PcbInSync = 1;
}

void TZibboWindow::CommandPrologue(bool outline, bool pickList) {
    // The panel has no outline yet, so there is nothing to show again.
    (void)outline;
    if (pickList && PickListOpen) ClosePickList(PaintBox1->Canvas());
}

void TZibboWindow::FormPaint(vcl::TObject*) {
    SetCaption("Zibbo");
    PaintBox1->Cursor = BoardCursor;
    WindowOrigin = TIntPoint{Left(), Top()};
    WindowSize = TIntPoint{Width(), Height()};
    ViewPaintBoard(&PaintBox1->Canvas());
    ForgetMarks();
}

void TZibboWindow::menu_DRCClick(vcl::TObject*) {
    PaintBox1->Cursor = vcl::crHourGlass;
    PromptMessage = "Check Placement design rules";
    vcl::Application->ProcessMessages();
    if (ShowDrcErrors)
        CheckAllDRC(&Gauge);
    else
        ClearDRCErrors();
    FormPaint(this);
    PaintBox1->Cursor = BoardCursor;
}

void TZibboWindow::Auto_Place(const char*) {
    // The run pumps messages: meanwhile only Escape and Redraw reach the
    // window, whoever called this.
    TWindowBusy busy(this);
    CommandPrologue(true, true);
    if (ComponentPicked) return;
    Gauge.Percent = 0;
    PlaceMode = 0;
    LockMode = 0;
    CancelRequested = 0;
    if (!AutoPlaceMenu || AutoPlaceMenu->ShowModal() == vcl::mrCancel) return;
    SetStatusBox(StatusBoxPrompt, "Placing components");
    vcl::Application->ProcessMessages();
    Gauge.Start("Placing components (Escape to abort)");
    PaintBox1->Cursor = vcl::crHourGlass;
    ++LongRunDepth;
    RunAutomaticPlacement(BoardCanvas, &Gauge, vcl::Application);
    --LongRunDepth;
    Gauge.Finish();
    PaintBox1->Cursor = BoardCursor;
    CongAnalysisDone = 0;
    SpaceAnalysisFanout = 0;
    SpaceAnalysisValid = 0;
    CancelRequested = 0;
    if (LiveCongestion) {
        BuildCongestionGrid();
        FillCongestionGrid();
        UpdateCongestionScore();
        ViewUpdateCongestionMap(BoardCanvas);
    }
    menu_DRCClick(this);
}

void TZibboWindow::Redraw(const char*) {
    FormPaint(this);
    if (Visible()) SetFocus();
}

void TZibboWindow::Help_about(const char*) {
    CommandPrologue(true, false);
    if (AboutBox) AboutBox->ShowModal();
}

void TZibboWindow::View_Connections(const char*) {
    CommandPrologue(true, true);
    if (!Show_Hide) return;
    if (Show_Hide->ShowModal() != vcl::mrCancel) FormPaint(this);
    if (ViewOptForm) ViewOptForm->Rats_disp->SetChecked(Show_Hide->Rats_disp->Checked());
}

void TZibboWindow::View_Options(const char*) {
    CommandPrologue(true, true);
    if (!ViewOptForm) return;
    ViewOptForm->ShowModal();
    if (ViewOptForm->DrcDisplayChanged) menu_DRCClick(this);
    if (ViewOptForm->DisplayChanged) FormPaint(this);
}

void TZibboWindow::Update_PCB(const char*) {
    CommandPrologue(true, true);
    if (!PcbLink || !FindPcbDocuments()) {
        ShowWarningMessage("PCB has been closed, no update possible");
        return;
    }
    SetStatusBox(StatusBoxPrompt, "Updating PCB");
    Gauge.Start("Updating PCB");
    Gauge.Percent = 0;
    if (!UpdatePcb(Gauge)) return;
    Gauge.Finish();
    // The host optimises the connections and redraws; its answers are not
    // looked at.
    std::string text;
    SetParameterValue(text, "Optimize", "all");
    RunServerProcess("PCB:NetList", &text, ProcessTextRoom, 0);
    text.clear();
    SetParameterValue(text, "Action", "Redraw");
    RunServerProcess("PCB:Zoom", &text, ProcessTextRoom, 0);
    SetStatusBox(StatusBoxPrompt, "PCB has been updated");
    PcbInSync = 1;
    ShowInformationMessage("PCB has been updated");
}

}  // namespace tarnvell
