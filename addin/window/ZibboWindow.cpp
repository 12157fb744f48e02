/*
 * Builds the placement window's controls and menus, brings a board into it and asks about the
 * write-back when it closes. The constructor makes what needs no board; InitDocument then creates
 * the dialogs, runs the import and, if that succeeds, sets up rules, routers, connectivity and the
 * panel in that order. PcbLink and PcbInSync carry the outcome to the close query, and
 * ImportFailed makes that query skip its question. BoardCanvas lends the paint box to the engine
 * for as long as this window holds it.
 */
#include "addin/window/ZibboWindow.h"

#include "addin/analysis/Advisor.h"
#include "addin/analysis/CongestionSummary.h"
#include "addin/analysis/TuneDialog.h"
#include "addin/board/BoardImport.h"
#include "addin/board/WriteBack.h"
#include "addin/display/DialGauge.h"
#include "addin/display/PickList.h"
#include "addin/engine/Connectivity.h"
#include "addin/engine/EngineHooks.h"
#include "addin/engine/PlacementDialogs.h"
#include "addin/engine/ReferenceTree.h"
#include "addin/framework/HostRequests.h"
#include "addin/framework/MessageBoxes.h"
#include "addin/framework/ServerForms.h"
#include "addin/framework/TextUtils.h"
#include "addin/model/FileUtils.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/rules/AutoClassify.h"
#include "addin/rules/BoardReport.h"
#include "addin/rules/ClassEditor.h"
#include "addin/rules/PlacementRulesDialog.h"
#include "addin/window/AboutBox.h"
#include "addin/window/MouseState.h"
#include "addin/window/PlacerPanel.h"
#include "addin/window/ShowHide.h"
#include "addin/window/ViewOptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/winapi/WinApi.h"

namespace tarnvell {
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
    OnCloseQuery = vcl::Method(this, &TZibboWindow::FormCloseQuery);

    // Makes a bar that the window owns and therefore frees. It is hidden before it gets its
    // parent, so it does not show up at the origin while the window is being built.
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
    // Builds a popup menu from a table, in table order. An entry without a handler gets an empty
    // event, which suits the "-" separators and the items that need only close the menu.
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
    // The menu does not open by itself on a right click, although it becomes the paint box's menu;
    // code has to pop it up.
    Submenu->AutoPopup = false;
    // Separators take a position too, which matters to code that reaches items by index: N5 is 5,
    // so Pan is 6 and Abort is 11.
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
    // The first ten positions match PlaceMenu's, with Skip in place of Unplace at 3. Redraw at 10
    // then moves the last separator to 11 and Abort to 12.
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
    // Cleared only while it still points at this paint box, so that a canvas set meanwhile by
    // another window survives. The paint box is still alive here, as owned components are freed
    // later, by the base destructor.
    if (BoardCanvas == &PaintBox1->Canvas()) BoardCanvas = nullptr;
}

uint32_t TZibboWindow::GetPanelHandle() { return GetPlacerPanelHandle(); }

void TZibboWindow::AttachPanel() { AttachPlacerPanel(this); }

// Reads nothing from the file: it asks for the attributes of the name, and a missing file or a
// directory gives false. The panel is shown whatever the answer.
bool TZibboWindow::PerformLoad() {
    const std::string name = GetDocumentName();
    if (ZibboPanel) ZibboPanel->Show();
    const win::DWORD attributes = win::GetFileAttributes(name.c_str());
    return attributes != win::INVALID_FILE_ATTRIBUTES && !(attributes & win::FILE_ATTRIBUTE_DIRECTORY);
}

// Runs in a fixed order, because later steps use what earlier ones set up: the dialogs exist
// before their fields are filled, and the board is read before its classes, connectivity and tree
// are made. A failed import leaves early, with PcbLink and PcbInSync not set here.
void TZibboWindow::InitDocument() {
    CommandParamText.clear();
    PromptMessage.clear();
    CoordsMessage.clear();
    Gauge = THostGauge{};
    // The dialogs that the window owns; they go with it.
    BtnBottomDlg = vcl::CreateForm<TBtnBottomDlg>(this);
    MemoForm = vcl::CreateForm<TMemoForm>(this);
    CongForm = vcl::CreateForm<TCongForm>(this);
    ContrastForm = vcl::CreateForm<TContrastForm>(this);
    AdvisorMemo = vcl::CreateForm<TAdvisorMemo>(this);
    PreferenceForm = vcl::CreateForm<TPreferenceForm>(this);
    DualListDlg = vcl::CreateForm<TDualListDlg>(this);
    AutoClassW = vcl::CreateForm<TAutoClassW>(this);
    MenuPlaceCoo = vcl::CreateForm<TMenuPlaceCoo>(this);
    Show_Hide = vcl::CreateForm<TShow_Hide>(this);
    ReportForm = vcl::CreateForm<TReportForm>(this);
    AutoPlaceMenu = vcl::CreateForm<TAutoPlaceMenu>(this);
    AboutBox = vcl::CreateForm<TAboutBox>(this);
    ViewOptForm = vcl::CreateForm<TViewOptForm>(this);
    // Read before the import but applied after it, since the import changes layer visibility that
    // the options must have the last word on.
    ViewOptForm->LoadFromIni();
    SetStatusBox(StatusBoxPrompt, "Transfer Database");
    PaintBox1->Cursor = vcl::crHourGlass;
    BoardCanvas = &PaintBox1->Canvas();
    SetCaption("Zibbo");
    // Nothing of an earlier document's modes reaches this one's board.
    ClearInteractionState();
    ImportFailed = 0;
    // A count rather than a flag, so that runs can nest. It comes down before the result is looked
    // at, which keeps it balanced on the failure path as well.
    ++LongRunDepth;
    const bool failed = ImportBoard(vcl::Application) != 0;
    --LongRunDepth;
    if (failed) {
        // The import has said why; the window only goes.
        ImportFailed = 1;
        // ImportFailed has to be set by now, because Close runs the close query, which tests it to
        // leave out the question about updating the PCB.
        Close();
        return;
    }
    // The import makes both signal layers visible again.
    ViewOptForm->ApplyOptions();
    PcbLink = 1;
    PaintBox1->PopupMenu = Submenu;
    PreferenceForm->rtCong_disp->SetChecked(false);
    if (ZibboPanel) {
        ZibboPanel->jLeng->SetVisible(true);
        ZibboPanel->bReseTLength->SetVisible(true);
    }
    BoardName = ExtractFileNameStr(BoardFileName);
    // The rule file goes by the board file's name with another extension: amp.pcb gives amp.tec.
    RuleFileName = ReplaceFileExt("tec", BoardFileName);
    PreferenceForm->Load();
    ContrastForm->cobRouter->Items().Clear();
    // Stops at whichever bound comes first: with RouterLast at 5 and RouterCount at 4, rows 0 to 3
    // are listed.
    for (int32_t i = 0; i <= RouterLast && i < RouterCount; ++i) ContrastForm->cobRouter->Items().Add(RouterTable[i].Name);
    // The chosen router and the capacity belong together; changing the row here means taking the
    // efficiency from the same row below.
    RouterIndex = 1;
    CongCapacity = RouterTable[1].Efficiency;
    ShowFanoutMap = 0;
    if (AutoClassAtStartUp) {
        // Classes and groups are made only where the list is still empty, so that existing ones
        // are not replaced. This comes after Load and before the rules are applied.
        if (NetClassList->Count() == 0) AutoDetectPowerClass();
        if (DecouplingList->Count() == 0) CreateDecouplingGroups();
        PreferenceForm->ApplyRules();
        PreferenceForm->FillPowerClassList();
    }
    // The order the automatic placement and the panel's tree start from.
    Gauge.Start("Compute Connectivity");
    ComputeConnectivity(nullptr);
    BuildReferenceTree("", nullptr);
    Gauge.Finish();
    // The panel shows the tree, takes the length as its reference and
    // follows whether small components are in the tree.
    PanelShowNewBoard();
    ScreenOffsetPending = 1;
    PaintBox1->Cursor = BoardCursor;
    // Checks the rules only when their errors are displayed; the check ends with a repaint of its
    // own.
    if (ShowDrcErrors) menu_DRCClick(this);
    SetStatusBox(StatusBoxProgress, "Database transfered");
    // Set last, after the set-up above: the board has just been read from the host, so closing the
    // window now asks nothing.
    PcbInSync = 1;
}

void TZibboWindow::CommandPrologue(bool outline, bool pickList) {
    if (outline) PanelShowOutline();
    if (pickList && PickListOpen) ClosePickList(PaintBox1->Canvas());
}

// Serves both the paint event and the Redraw item, which is why the sender is ignored. It also
// records the window's place and size and puts back the board cursor, ending the hourglass of the
// import.
void TZibboWindow::FormPaint(vcl::TObject*) {
    SetCaption("Zibbo");
    PaintBox1->Cursor = BoardCursor;
    WindowOrigin = TIntPoint{Left(), Top()};
    WindowSize = TIntPoint{Width(), Height()};
    ViewPaintBoard(&PaintBox1->Canvas());
    // Must follow the painting. The marks are exclusive-or and the repaint has wiped them, so
    // erasing one that still counted as shown would draw it instead.
    ForgetMarks();
}

// The conditions run from the silent to the visible: the two flags first, then the lookup with its
// own error box, then the question. Asked earlier, the lookup could raise its box on closing a
// board that is already in step.
void TZibboWindow::FormCloseQuery(vcl::TObject*, bool& canClose) {
    for (int32_t box : {StatusBoxCoordinates, StatusBoxProgress, StatusBoxResults, StatusBoxPrompt}) SetStatusBox(box, "");
    canClose = true;
    // canClose is already true here, so a window whose import failed closes without a question,
    // its status boxes emptied like the others.
    if (ImportFailed) return;
    // The lookup shows its own box when the PCB document has gone.
    if (!PcbInSync && PcbLink && FindPcbDocuments() && ConfirmMessage("Do you want to update the PCB"))
        Update_PCB(CommandParamText.c_str());
}

}  // namespace tarnvell
