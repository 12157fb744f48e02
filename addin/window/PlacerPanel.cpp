/*
 * Runs the placer panel: one outline shows one of seven views of the components or rule errors,
 * with sorting, drawing, net length gauges and the buttons that start a placement. CurrentView
 * decides what a row's Data pointer is, so it and the rows must change together, which FillOutline
 * does. Placing a component only sets CurrentComp and PanelPlaceMode here; the move itself starts
 * with the next mouse move. PlaceNext searches for the next unplaced component and hands it to
 * bPlaceClick. The free functions at the end reach the panel through ZibboPanel and cope with its
 * absence.
 */
#include "addin/window/PlacerPanel.h"

#include "addin/board/Gauge.h"
#include "addin/display/BoardView.h"
#include "addin/display/DialGauge.h"
#include "addin/display/Overlays.h"
#include "addin/engine/Connectivity.h"
#include "addin/engine/Decoupling.h"
#include "addin/engine/ReferenceTree.h"
#include "addin/engine/RuleCheck.h"
#include "addin/framework/FormBuilding.h"
#include "addin/framework/HostRequests.h"
#include "addin/framework/MessageBoxes.h"
#include "addin/framework/Parameters.h"
#include "addin/model/Legality.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/Numbers.h"
#include "addin/model/PlaceTree.h"
#include "addin/model/Placement.h"
#include "addin/model/Units.h"
#include "addin/window/MouseState.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/IniFiles.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

namespace tarnvell {

// Null while there is no panel: CreatePlacerPanel sets it, FreePlacerPanel and the destructor
// clear it.
TZibboPanel* ZibboPanel = nullptr;
// 0 sorts by kind, 1 by designator, 2 by footprint name, 3 by connections. The value is also the
// index of the sort button.
int32_t SortType = 1;
// Tells RowComponent and RowError how to cast a row's Data. A value that does not fit the rows in
// the outline would make them read a pointer as the wrong type.
int32_t CurrentView = 0;
// Same unit as TotalRatsLength. The Reset button copies the current total here, and the bracketed
// change and the length gauge are measured from it.
double LengthReference = 0;
// Nonzero until NextInClass meets the first member with a component. Until then it passes over
// name rows; afterwards the next name row ends the class.
uint8_t AtClassStart = 0;

namespace {

// Set when the unit starts, cleared by the first view fill.
uint8_t FirstFill = 1;

// Half of these lit, 10 of 20, stands for an unchanged net length.
constexpr int GaugeElements = 20;
// Hex 800000; a TColor holds blue in its high byte, so this is half-bright blue.
constexpr vcl::TColor Navy = 8388608;
constexpr int RowHeight = 13;
constexpr int PictureWidth = 12;
constexpr int LevelIndent = 12;
// Sort texts: the sort field, this byte, the designator and the byte again.
constexpr char SortMark = '\xB4';
// Room of the parameter texts of the add-in's own processes.
constexpr size_t ProcessTextRoom = 256;

// The position in this table is the bitmap number that TreeBitmapOfKind and the drawing code use,
// so the order must follow the Bitmap constants.
const char* const TreeBitmapFiles[TreeBitmapCount] = {"ic_tree.bmp",  "Cap_tree.bmp", "Res_tree.bmp", "PNP_tree.bmp",
                                                      "Dio_tree.bmp", "Hol_tree.bmp", "Coi_tree.bmp", "Con_tree.bmp",
                                                      "IC_class.bmp", "IC_DRC.bmp"};

// A local static is built at the first call, so the array is ready whenever another unit asks for
// a bitmap.
std::array<std::unique_ptr<vcl::TBitmap>, TreeBitmapCount>& Bitmaps() {
    static std::array<std::unique_ptr<vcl::TBitmap>, TreeBitmapCount> bitmaps;
    return bitmaps;
}

void LoadTreeBitmaps() {
    for (int i = 0; i < TreeBitmapCount; ++i) {
        vcl::TBitmap& bitmap = TreeBitmaps(i);
        // Emptied first, so that a file that is missing or fails to load leaves an empty bitmap,
        // which Outline1DrawItem skips, and not the picture of an earlier load.
        bitmap.SetSize(0, 0);
        const std::string path = BitmapFolder + TreeBitmapFiles[i];
        std::error_code error;
        // The overload with an error code does not throw; a failed query counts as a missing file.
        // Only the first-named kind of picture, BitmapLarge, is reported, so a wrong folder gives
        // one message and not one per file.
        if (!std::filesystem::is_regular_file(path, error)) {
            if (i == BitmapLarge) ShowInformationMessage(path + " not found");
            continue;
        }
        try {
            bitmap.LoadFromFile(path);
        } catch (const vcl::EInvalidGraphic& e) {
            // The file names itself in the message; the row goes without a picture.
            ShowInformationMessage(e.what());
        }
    }
}

// When the board goes, so do the rows that point into it.
void DropPanelRows() {
    // The handler is a plain function registered without a handle to remove it, so it may run
    // after the panel is gone.
    if (!ZibboPanel) return;
    ZibboPanel->Outline1->Clear();
    ZibboPanel->CurrentRow = 0;
}

// Gives null for a missing list as well as for an index outside it, so a ClassIndex of -1 simply
// means no class.
template <class T>
T* ListItem(vcl::TList* list, int32_t index) {
    return list && index >= 0 && index < list->Count() ? static_cast<T*>(list->Get(index)) : nullptr;
}

// The class (or decoupling group) of a component, none when it has none.
const TCompClassRec* ClassOfComp(const TCompRec* comp) {
    // ClassIndex counts in one of two lists, and DecouplingMember says which. Looking in the other
    // list would yield an unrelated class and its colour.
    return comp->DecouplingMember ? ListItem<TCompClassRec>(DecouplingList, comp->ClassIndex)
                                  : ListItem<TCompClassRec>(CompClassList, comp->ClassIndex);
}

template <class F>
void ForEachComp(F f) {
    if (!CompList) return;
    for (int i = 0; i < CompList->Count(); ++i) f(CompList->At<TCompRec>(i));
}

}  // namespace

vcl::TBitmap& TreeBitmaps(int which) {
    // The index is not checked here: it must lie from 0 to TreeBitmapCount - 1. The slot is filled
    // on first use, so the returned reference is valid even before LoadTreeBitmaps has run.
    auto& slot = Bitmaps()[static_cast<size_t>(which)];
    if (!slot) slot = std::make_unique<vcl::TBitmap>();
    return *slot;
}

int TreeBitmapOfKind(int32_t kind) {
    switch (kind) {
        case KindLargePart: return BitmapLarge;
        case KindCapacitor: return BitmapCapacitor;
        case KindTransistor: return BitmapTransistor;
        case KindDiode: return BitmapDiode;
        case KindSinglePad: return BitmapSinglePad;
        case KindInductor: return BitmapCoil;
        case KindConnector: return BitmapConnector;
        // Kinds without a picture of their own share the small part's.
        default: return BitmapSmall;
    }
}

// ---------------------------------------------------------------- the form

TZibboPanel::TZibboPanel(vcl::TComponent* owner) : TServerPanel(owner) {
    SetName("ZibboPanel");
    BorderStyle = vcl::bsSingle;
    Font().SetName("Arial");
    Font().SetSize(8);
    SetClientWidth(166);
    SetClientHeight(573);

    Panel1 = AddControl<vcl::TPanel>(this, this, "Panel1", 0, 0, 166, 348);
    Panel1->BevelInner = vcl::bvRaised;
    Panel1->BevelOuter = vcl::bvLowered;
    Panel1->SetCaption("");

    cbView = AddControl<vcl::TComboBox>(this, Panel1, "cbView", 4, 4, 158, 21);
    cbView->Style = vcl::csDropDownList;
    // The order must match the View constants, because FillOutline takes the item index as
    // CurrentView.
    for (const char* item : {"Connection tree", "Large components", "Small components", "Decoupling capacitors",
                             "Unplaced", "Classes", "DRC errors"})
        cbView->Items().Add(item);
    cbView->Hint = "Choose among different component organisation";
    cbView->ShowHint = true;
    cbView->OnClick = vcl::Method(this, &TZibboPanel::cbViewClick);

    hView = AddControl<vcl::THeader>(this, Panel1, "hView", 4, 36, 158, 16);
    const std::pair<const char*, int> sections[] = {{"Type", 33}, {"Reference", 31}, {"Footprint", 46}, {"# Connections", 77}};
    for (const auto& [caption, width] : sections) hView->Sections().Add(caption);
    for (int i = 0; i < 4; ++i) hView->SetSectionWidth(i, sections[i].second);
    hView->OnSized = vcl::Method(this, &TZibboPanel::hViewSized);

    // Button fields and click handlers in the same order, so that one loop can build all four and
    // index i equals the SortType its handler sets.
    vcl::TSpeedButton** sorts[] = {&sbSort0, &sbSort1, &sbSort2, &sbSort3};
    void (TZibboPanel::*sortClicks[])(vcl::TObject*) = {&TZibboPanel::sbSort0Click, &TZibboPanel::sbSort1Click,
                                                        &TZibboPanel::sbSort2Click, &TZibboPanel::sbSort3Click};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "sbSort" + std::to_string(i);
        // The left edge and width are provisional; hViewSized fits each button to its header
        // column at the end of the constructor.
        auto* b = AddControl<vcl::TSpeedButton>(this, Panel1, name.c_str(), 4 + 20 * i, 28, 20, 8);
        // Speed buttons that share a nonzero group exclude one another, so pressing one releases
        // the others.
        b->GroupIndex = 1;
        b->Hint = "Sorting type";
        b->ShowHint = true;
        b->OnClick = vcl::Method(this, sortClicks[i]);
        *sorts[i] = b;
    }
    // Matches the initial SortType of 1, the designator.
    sbSort1->SetDown(true);

    // Lies in the same strip as the sort buttons. The layouts in FillOutline never show both.
    cbIncDis = AddControl<vcl::TCheckBox>(this, Panel1, "cbIncDis", 4, 28, 158, 24);
    cbIncDis->SetCaption(" Include small components");
    cbIncDis->OnClick = vcl::Method(this, &TZibboPanel::cbIncDisClick);

    Outline1 = AddControl<vcl::TOutline>(this, Panel1, "Outline1", 4, 52, 158, 246);
    // Owner draw: Outline1DrawItem paints the whole row, including tree lines, picture and
    // columns, none of which the outline adds by itself.
    Outline1->Style = vcl::osOwnerDraw;
    Outline1->SetItemHeight(RowHeight);
    Outline1->BorderStyle = vcl::bsNone;
    Outline1->ScrollBars = vcl::ssVertical;
    Outline1->ItemSeparator = "\\";
    Outline1->OnClick = vcl::Method(this, &TZibboPanel::Outline1Click);
    Outline1->OnDrawItem = vcl::Method(this, &TZibboPanel::Outline1DrawItem);

    ScrollBarH = AddControl<vcl::TScrollBar>(this, Panel1, "ScrollBarH", 4, 300, 158, 16);
    ScrollBarH->Min = 0;
    // The position is a pixel offset that Outline1DrawItem subtracts from the row's x coordinates,
    // so rows can shift left by up to 400 pixels.
    ScrollBarH->Max = 400;
    ScrollBarH->SmallChange = 4;
    ScrollBarH->LargeChange = 16;
    ScrollBarH->Hint = "Scroll outline horizontal";
    ScrollBarH->ShowHint = true;
    ScrollBarH->OnScroll = vcl::Method(this, &TZibboPanel::ScrollBarHScroll);

    // Occupies the same place as the scroll bar; views with columns show this box, the others the
    // scroll bar.
    cbPartial = AddControl<vcl::TCheckBox>(this, Panel1, "cbPartial", 4, 300, 158, 16);
    cbPartial->SetCaption("Partial");
    cbPartial->SetChecked(true);
    cbPartial->OnClick = vcl::Method(this, &TZibboPanel::cbPartialClick);

    bPlace = AddControl<vcl::TButton>(this, Panel1, "bPlace", 4, 320, 76, 24);
    bPlace->SetCaption("Place");
    bPlace->Hint = "Place selected component";
    bPlace->ShowHint = true;
    bPlace->OnClick = vcl::Method(this, &TZibboPanel::bPlaceClick);
    bPlaceNext = AddControl<vcl::TButton>(this, Panel1, "bPlaceNext", 86, 320, 76, 24);
    bPlaceNext->SetCaption("Place Next");
    bPlaceNext->Hint = "Place next component";
    bPlaceNext->ShowHint = true;
    bPlaceNext->OnClick = vcl::Method(this, &TZibboPanel::bPlaceNextClick);

    Panel2 = AddControl<vcl::TPanel>(this, this, "Panel2", 0, 348, 166, 157);
    Panel2->SetCaption("");
    Label1 = AddControl<vcl::TLabel>(this, Panel2, "Label1", 8, 8, 60, 14);
    Label1->SetCaption("Net length :");
    // The length right after its title, however wide the font makes it.
    const int lengthLeft = Label1->Left() + Label1->Width() + 4;
    // The width shrinks as the title grows, which keeps the right edge at 162 inside the 166 wide
    // panel.
    lNetlength = AddControl<vcl::TLabel>(this, Panel2, "lNetlength", lengthLeft, 8, 162 - lengthLeft, 14);
    lNetlength->SetCaption("0");
    // The two gauges one above the other, the Reset button below both, so
    // that nothing covers the congestion gauge when it shows.
    auto gauge = [&](const char* name, const char* text, int top) {
        // Each gauge is 48 high: the length gauge covers 26 to 74, the congestion gauge 78 to 126,
        // and the Reset button starts at 130.
        auto* j = AddControl<TJauge>(this, Panel2, name, 8, top, 150, 48, text);
        j->SetNbElements(GaugeElements);
        j->SetNbElementsOn(1);
        j->SetElementsWidth(2);
        j->SetColorOn(Navy);
        return j;
    };
    jLeng = gauge("jLeng", "Length ", 26);
    jCong = gauge("jCong", "Congestion    ", 78);
    // Hidden until PanelShowCongestionGauge turns it on.
    jCong->SetVisible(false);
    bReseTLength = AddControl<vcl::TButton>(this, Panel2, "bReseTLength", 100, 130, 58, 22);
    bReseTLength->SetCaption("Reset");
    bReseTLength->Hint = "Reset delta from total net length ";
    bReseTLength->ShowHint = true;
    bReseTLength->OnClick = vcl::Method(this, &TZibboPanel::bReseTLengthClick);

    // The same layout as the tree view's row in FillOutline, so the panel looks right before its
    // first fill.
    ShowControls(false, false, true, true);
    // Called directly for its layout work; it ignores its arguments.
    hViewSized(hView, 0, hView->SectionWidth(0));
    // The handler captures this, so it must not outlive the panel. Its handle is kept for the
    // destructor.
    treeHandler_ = AddPlaceTreeReplacedHandler([this] { DropRows(); });
    AddBoardReleasedHandler(&DropPanelRows);
}

TZibboPanel::~TZibboPanel() {
    // Without this, the next replacement of the tree would call DropRows on a deleted panel.
    RemovePlaceTreeReplacedHandler(treeHandler_);
    // Cleared only when it points to this panel, so that destroying one panel cannot detach
    // another.
    if (ZibboPanel == this) ZibboPanel = nullptr;
}

// Controls that share a place are switched here together: columns against scrollBar, sort against
// incDis. A caller should not pass true for both of a pair.
void TZibboPanel::ShowControls(bool columns, bool sort, bool incDis, bool scrollBar) {
    hView->SetVisible(columns);
    cbPartial->SetVisible(columns);
    for (vcl::TSpeedButton* b : {sbSort0, sbSort1, sbSort2, sbSort3}) b->SetVisible(sort);
    cbIncDis->SetVisible(incDis);
    ScrollBarH->SetVisible(scrollBar);
}

// ---------------------------------------------------------------- rows

void TZibboPanel::AddRow(std::string_view text, void* data, bool nameRow) {
    // Parent 0 puts the row at the top level. The outline counts rows from 1 and nameRows_ from 0,
    // and both must grow together or NameRow answers for the wrong row.
    Outline1->AddObject(0, text, data);
    nameRows_.push_back(nameRow ? 1 : 0);
}

bool TZibboPanel::NameRow(int row) const {
    // Rows that were not added through AddRow, as in the tree view, have no entry and are never
    // name rows.
    return row >= 1 && static_cast<size_t>(row) <= nameRows_.size() && nameRows_[static_cast<size_t>(row - 1)];
}

TDRCError* TZibboPanel::RowError(int row) const {
    // Null in every view but the error view, so callers may ask without checking the view first.
    if (CurrentView != ViewDrcErrors || row < 1 || row > Outline1->ItemCount() || !DRCErrorList) return nullptr;
    auto* error = static_cast<TDRCError*>(Outline1->Items(row).Data);
    // The error list can change while the rows stay. The pointer is only compared with the list's
    // entries before anyone dereferences it, so a row whose error has gone yields null.
    return DRCErrorList->IndexOf(error) >= 0 ? error : nullptr;
}

// The component behind a row: the node's in the tree, the first of the pair in the error view, the
// Data itself elsewhere. Null for a row out of range, a name row and a group member that was not
// found.
TCompRec* TZibboPanel::RowComponent(int row) const {
    if (row < 1 || row > Outline1->ItemCount()) return nullptr;
    void* data = Outline1->Items(row).Data;
    switch (CurrentView) {
        case ViewTree: return data ? static_cast<TPlaceNode*>(data)->Comp : nullptr;
        case ViewDrcErrors: {
            const TDRCError* error = RowError(row);
            return error ? error->CompA : nullptr;
        }
        default: return NameRow(row) ? nullptr : static_cast<TCompRec*>(data);
    }
}

void TZibboPanel::DropRows() {
    // Only the tree view's rows hold nodes.
    if (CurrentView != ViewTree) return;
    Outline1->Clear();
    nameRows_.clear();
    CurrentRow = 0;
}

// An overlap of U1 and U2 reads "U1/U2"; a clearance error adds " : " and the depth in display
// units with three decimals. Other kinds name only the first component. A UnitScale of zero or
// less counts as 1, so nothing divides by zero.
std::string DrcRowDetail(const TDRCError* error) {
    if (!error || !error->CompA) return std::string();
    std::string text = error->CompA->Designator;
    const std::string other = error->CompB ? error->CompB->Designator : std::string();
    if (error->Kind == ConflictOverlap) text += "/" + other;
    if (error->Kind == ConflictClearance)
        text += "/" + other + " : " + FormatLength(3, error->Depth / double(UnitScale > 0 ? UnitScale : 1));
    return text;
}

// Compares without regard to case, and the first match wins. Row 1 is also the answer when nothing
// matches or the outline is empty, so a caller must check that the row exists before using it.
int FindOutlineItem(const vcl::TOutline* outline, std::string_view text) {
    for (int i = 1; i <= outline->ItemCount(); ++i)
        if (vcl::CompareText(outline->Items(i).Text, text) == 0) return i;
    return 1;
}

// ---------------------------------------------------------------- net length and gauges

void TZibboPanel::ShowNetLength() {
    // A scale that is not yet set counts as 1 to avoid a division by zero.
    const double scale = UnitScale > 0 ? UnitScale : 1;
    const double difference = TotalRatsLength - LengthReference;
    // Only a growth needs its sign added, as a negative number brings its own. With a scale of 1,
    // no decimals, a total of 1200 and a reference of 1000, the caption is "1200 [+200]".
    lNetlength->SetCaption(FormatReal(DisplayDecimals, TotalRatsLength / scale) + " [" + (difference > 0 ? "+" : "") +
                           FormatReal(0, difference / scale) + "]");
}

void TZibboPanel::RefreshGauges() {
    ShowNetLength();
    cbIncDis->SetChecked(IncludeSmallInTree != 0);
    const int n = jLeng->NbElements();
    const double difference = TotalRatsLength - LengthReference;
    // One element stands for 1.6 percent of the total. With 20 elements, a total of 50000 and a
    // change of 1000 give 20 * 0.0625 = 1.25, rounded to 1, so 11 are lit. A small total against a
    // large change goes far beyond the gauge, hence the 64 bits and the clamp.
    int64_t lit;
    // Without a length there is no share of it: the gauge stands at its
    // middle, or at an end by the sign of the change.
    if (TotalRatsLength > 0)
        lit = n / 2 + Rounded(difference * 1000 / TotalRatsLength * 0.0625);
    else
        lit = difference == 0 ? n / 2 : (difference > 0 ? n : 0);
    jLeng->SetNbElementsOn(static_cast<int>(std::clamp<int64_t>(lit, 0, n)));
    jCong->SetNbElementsOn(std::clamp(CongScore, 0, jCong->NbElements()));
    // The horizontal scroll bar relies on this: its handler only calls RefreshGauges, and the
    // redraw then uses the new position.
    Outline1->Invalidate();
}

void TZibboPanel::bReseTLengthClick(vcl::TObject*) {
    LengthReference = TotalRatsLength;
    // With the change now zero, the gauge returns to its middle.
    jLeng->SetNbElementsOn(jLeng->NbElements() / 2);
    ShowNetLength();
}

// ---------------------------------------------------------------- filling

void TZibboPanel::cbViewClick(vcl::TObject*) {
    if (FirstFill) {
        FirstFill = 0;
        RefreshGauges();
    }
    // Choosing a view starts again from no row. FillOutline by itself keeps CurrentRow, which
    // NextInList needs when it refills the list in the middle of a run.
    CurrentRow = 0;
    ClearNodeVisits();
    FillOutline();
}

void TZibboPanel::FillOutline() {
    ShowNetLength();
    Cursor = vcl::crHourGlass;
    // The outline and nameRows_ are emptied together, since NameRow uses the row number as an
    // index into the second.
    Outline1->Clear();
    nameRows_.clear();
    SetStatusBox(StatusBoxProgress, "Updating Panel");
    hView->Sections().SetString(1, "Reference");
    hView->Sections().SetString(2, "Footprint");
    hView->Sections().SetString(3, "# Connections");
    bPlaceNext->SetEnabled(true);
    bPlace->SetCaption("Place");
    bPlace->Hint = "Place selected component";
    // Changed only after the outline is empty, so no old row can be read through the new view's
    // type.
    CurrentView = cbView->ItemIndex();
    ScrollBarH->Position = 0;
    // By view: the caption and hint of bPlaceNext and which controls show.
    struct TViewLayout {
        const char* placeNext;
        const char* hint;
        bool columns, sort, incDis, scrollBar;
    };
    // Indexed by CurrentView, so the rows must stay in the order of the View constants and of the
    // items in cbView.
    static const TViewLayout layouts[] = {
        {"Place Next", "Place next component in the tree", false, false, true, true},
        {"Place All", "Place all unplaced components", true, true, false, false},
        {"Place All", "Place all unplaced small components", true, true, false, false},
        {"Place All", "Place all unplaced decap", true, false, false, false},
        {"Place All", "Place all unplaced components", true, true, false, false},
        {"Place All", "Place all unplaced components in a class", true, false, false, false},
        {"Auto Move", "Correct DRC error if possible", false, false, false, true},
    };
    // The combo box gives -1 when nothing is chosen. The controls then stay as they are and the
    // switch below leaves the outline empty.
    if (CurrentView >= ViewTree && CurrentView <= ViewDrcErrors) {
        const TViewLayout& l = layouts[CurrentView];
        bPlaceNext->SetCaption(l.placeNext);
        bPlaceNext->Hint = l.hint;
        ShowControls(l.columns, l.sort, l.incDis, l.scrollBar);
    }
    switch (CurrentView) {
        case ViewTree: FillTree(); break;
        case ViewLarge:
        case ViewSmall:
        case ViewUnplaced: FillSorted(CurrentView); break;
        case ViewDecoupling: FillGroups(DecouplingList); break;
        case ViewClasses: FillGroups(CompClassList); break;
        case ViewDrcErrors:
            bPlace->SetCaption("Jump");
            bPlace->Hint = "Pan and zoom on DRC error";
            FillErrors();
            break;
        default: break;
    }
    // Lays the sort buttons over the columns again and repaints the outline.
    hViewSized(hView, 0, hView->SectionWidth(0));
    // A refill can leave fewer rows than before, so a position past the end falls back to the
    // first row.
    if (Outline1->ItemCount() < CurrentRow) CurrentRow = 1;
    // The test is needed because CurrentRow may be 1 although the outline is empty. After
    // cbViewClick it is 0, which selects nothing.
    if (Outline1->ItemCount() > 0) Outline1->SetSelectedItem(CurrentRow);
    Cursor = vcl::crDefault;
    SetStatusBox(StatusBoxProgress, "");
    Outline1->SetColor(vcl::clWindow);
    ClearHighlights();
}

void TZibboPanel::FillTree() {
    TPlaceNode* root = PlaceTreeRoot;
    if (!root) return;
    // The root becomes row 1, which is why 1 also serves as the parent row below. Tree rows bypass
    // AddRow, so nameRows_ stays empty in this view.
    Outline1->AddObject(0, root->Designator, root);
    for (TPlaceNode* node = NextPlaceNode(root); node; node = NextPlaceNode(node)) {
        // The parent's row is searched by its designator, so a parent must come before its
        // children. One that is not in the outline puts the child under the root.
        const int parent = node->Parent ? FindOutlineItem(Outline1, node->Parent->Designator) : 1;
        Outline1->AddChildObject(parent, node->Designator, node);
    }
    Outline1->FullExpand();
}

void TZibboPanel::FillSorted(int view) {
    std::vector<std::pair<std::string, TCompRec*>> rows;
    ForEachComp([&](TCompRec* comp) {
        // A component without a footprint gets size 0: it appears neither among the large nor
        // among the small ones, but can still be listed as unplaced.
        const int32_t size = comp->Footprint ? comp->Footprint->SizeClass : 0;
        // Decoupling members are left out of the small components only; the large and unplaced
        // lists keep them.
        const bool listed = view == ViewLarge      ? size == 1
                            : view == ViewSmall    ? size == 2 && !comp->DecouplingMember
                                                   : comp->Placed == 0;
        if (!listed) return;
        // Numbers are padded with zeros because the keys are compared as text: "0009" sorts before
        // "0012", while "9" would come after "12". For SortType 1 the field stays empty and the
        // designator alone decides.
        std::string field;
        switch (SortType) {
            case 0: field = FormatIntZeroPad(2, comp->Kind); break;
            case 2: field = comp->FootprintName; break;
            case 3: field = FormatIntZeroPad(4, comp->Connections); break;
            default: break;
        }
        // Twelve connections on U7 give the key 0012, mark, U7, mark. The designator also orders
        // rows whose field is equal.
        rows.emplace_back(field + SortMark + comp->Designator + SortMark, comp);
    });
    // A text comparison, so U10 comes before U2. For connections the whole result is then
    // reversed, which also turns round the designators among equal counts: U2 before U10.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return vcl::CompareText(a.first, b.first) < 0; });
    // Most connections first.
    if (SortType == 3) std::reverse(rows.begin(), rows.end());
    for (const auto& [key, comp] : rows) {
        // The row shows only the designator, the part between the two marks.
        const size_t first = key.find(SortMark);
        const size_t second = key.find(SortMark, first + 1);
        AddRow(key.substr(first + 1, second - first - 1), comp, false);
    }
}

void TZibboPanel::FillGroups(vcl::TList* groups) {
    if (!groups) return;
    for (int g = 0; g < groups->Count(); ++g) {
        const auto* group = groups->At<TCompClassRec>(g);
        // A name row carries no component; the flag lets NextInClass tell it from a member that
        // was not found, whose Data is null too.
        AddRow(group->Name, nullptr, true);
        for (int m = 0; m < group->Members.Count(); ++m) {
            const std::string& member = group->Members.Strings(m);
            // Members are stored as names and looked up at each fill. An unknown name still gets
            // its row, but without a component to place.
            AddRow(member, tarnvell::FindComponent(member), false);
        }
    }
}

void TZibboPanel::FillErrors() {
    if (!DRCErrorList) return;
    for (int i = 0; i < DRCErrorList->Count(); ++i) {
        auto* error = DRCErrorList->At<TDRCError>(i);
        // The row text is only the kind of error. The designators and the depth are worked out by
        // DrcRowDetail whenever the row is drawn.
        AddRow(DRCErrorKindName(error->Kind), error, false);
    }
}

// ---------------------------------------------------------------- sorting and columns

void TZibboPanel::SortClick(int sortType) {
    // sortType is used as an index unchecked and must be 0 to 3.
    vcl::TSpeedButton* buttons[] = {sbSort0, sbSort1, sbSort2, sbSort3};
    buttons[sortType]->SetDown(true);
    SortType = sortType;
    // A new order makes the old row position meaningless, so the view is filled as if newly
    // chosen.
    cbViewClick(this);
}

void TZibboPanel::hViewSized(vcl::TObject*, int, int) {
    // A minimum of 15 pixels keeps every column and its sort button visible however far the user
    // drags a divider.
    for (int i = 0; i < 4; ++i)
        if (hView->SectionWidth(i) < 15) hView->SetSectionWidth(i, 15);
    const int w0 = hView->SectionWidth(0), w1 = hView->SectionWidth(1), w2 = hView->SectionWidth(2),
              w3 = hView->SectionWidth(3);
    // Each button starts where the previous one ends. With the header at 4 and widths of 33, 31,
    // 46 and 77, the buttons start at 4, 38, 69 and 115.
    sbSort0->SetBounds(hView->Left(), sbSort0->Top(), w0 + 1, sbSort0->Height());
    sbSort1->SetBounds(sbSort0->Left() + w0 + 1, sbSort1->Top(), w1, sbSort1->Height());
    sbSort2->SetBounds(sbSort1->Left() + w1, sbSort2->Top(), w2, sbSort2->Height());
    sbSort3->SetBounds(sbSort2->Left() + w2, sbSort3->Top(), w3 + 1, sbSort3->Height());
    Outline1->Invalidate();
}

// The setting affects only what is drawn, so a repaint is enough and no row is filled again.
void TZibboPanel::cbPartialClick(vcl::TObject*) { Outline1->Invalidate(); }

void TZibboPanel::ScrollBarHScroll(vcl::TObject*, vcl::TScrollCode, int&) { RefreshGauges(); }

// ---------------------------------------------------------------- drawing a row

void TZibboPanel::Outline1DrawItem(vcl::TWinControl*, int index, vcl::TRect rect, vcl::TOwnerDrawState state) {
    // The index counts displayed rows, while Items counts all nodes, so it has to be translated; 0
    // means there is no such node.
    const int row = Outline1->ItemOfRow(index);
    if (row == 0) return;
    const vcl::TOutlineNode& item = Outline1->Items(row);
    vcl::TCanvas& c = Outline1->Canvas();
    const int scroll = ScrollBarH->Position;
    // Level 1 has no indent. A node at level 3 with the bar at 10 starts at 24 - 10 = 14.
    const int indent = (item.Level - 1) * LevelIndent - scroll;

    const TPlaceNode* node = CurrentView == ViewTree ? static_cast<const TPlaceNode*>(item.Data) : nullptr;
    const TDRCError* error = RowError(row);
    TCompRec* subject = nullptr;
    int textX = 0;
    std::string second;
    if (CurrentView == ViewTree) {
        subject = node ? node->Comp : nullptr;
        // The picture takes 12 of these 20 pixels, which leaves a gap of 8 before the text.
        textX = indent + 20;
    } else if (CurrentView == ViewDrcErrors) {
        textX = 14 - scroll;
        second = DrcRowDetail(error);
    } else {
        subject = RowComponent(row);
        textX = hView->SectionWidth(0) + 1 - scroll;
    }

    // A row without a component, such as a name row or an unknown member, gets the class picture.
    const int picture = CurrentView == ViewDrcErrors ? BitmapDrc : subject ? TreeBitmapOfKind(subject->Kind) : BitmapClass;
    // Each bitmap holds its states side by side, 12 pixels apart: fixed at 0, placed at 12, not
    // placed at 24. Fixed is tested first, so a fixed component shows as fixed whether placed or
    // not.
    const int part = CurrentView == ViewDrcErrors || !subject || subject->Fixed ? 0 : subject->Placed ? 12 : 24;

    const bool selected = state.Contains(vcl::odSelected);
    vcl::TColor background = selected ? vcl::clHighlight : Outline1->Color();
    vcl::TColor text;
    c.Font().SetName("Arial");
    c.Font().SetSize(8);
    c.Pen().SetStyle(vcl::psSolid);
    if (selected) {
        text = vcl::clWindow;
        // Inverting what is underneath keeps the tree lines visible on the highlight colour.
        c.Pen().SetMode(vcl::pmNot);
        c.Pen().SetColor(vcl::clWindow);
    } else {
        // The class colour takes precedence over the normal text colours, but not over the
        // selection.
        const TCompClassRec* cls = subject ? ClassOfComp(subject) : nullptr;
        text = cls ? cls->Color : state.Contains(vcl::odFocused) ? vcl::clWindow : vcl::clWindowText;
        c.Pen().SetMode(vcl::pmCopy);
        c.Pen().SetColor(Navy);
    }
    vcl::TFontStyles style;
    if (subject && subject->Fixed) style = {vcl::fsBold, vcl::fsUnderline};
    if (CurrentView == ViewClasses && NameRow(row)) style = {vcl::fsItalic};
    c.Font().SetStyle(style);
    c.Font().SetColor(text);
    c.Brush().SetStyle(vcl::bsSolid);
    c.Brush().SetColor(background);
    // The background must be painted before lines, picture and text, since the text is later drawn
    // with a clear brush.
    c.FillRect(rect);

    const int middle = rect.top + (rect.bottom - rect.top) / 2;
    if (node && item.Level > 1) {
        // The line runs down the middle of the parent's picture: at level 2 that is 6 pixels, half
        // of the 12 wide picture.
        int x = rect.left + (item.Level - 2) * LevelIndent + 6 - scroll;
        c.MoveTo(x, rect.top);
        // The line goes through to the next row only when another sibling follows; for the last
        // child it stops at the middle and forms a corner.
        c.LineTo(x, node->NextSibling ? rect.bottom : middle);
        c.MoveTo(x, middle);
        c.LineTo(x + 6, middle);
        // Ancestors with later siblings need their line carried through this row. A node at level
        // 4 has its own line at 30, its parent's at 18 and its grandparent's at 6. The climb ends
        // at a node of depth 0, which has no line to its left.
        for (const TPlaceNode* a = node->Parent; a && a->Depth + 1 > 1; a = a->Parent) {
            x -= LevelIndent;
            if (a->NextSibling) {
                c.MoveTo(x, rect.top);
                c.LineTo(x, rect.bottom);
            }
        }
    } else if (CurrentView == ViewClasses && !NameRow(row)) {
        const int x = rect.left + (item.Level - 2) * LevelIndent + 6 - scroll;
        c.MoveTo(x, middle);
        c.LineTo(x + LevelIndent, middle);
    }

    vcl::TBitmap& bitmap = TreeBitmaps(picture);
    if (!bitmap.Empty()) {
        const int x = rect.left + indent;
        c.BrushCopy(vcl::TRect{x, rect.top, x + PictureWidth, rect.top + bitmap.Height()}, bitmap,
                    vcl::TRect{part, 0, part + PictureWidth, bitmap.Height()}, background);
    }
    // A clear brush keeps the text from painting over what has already been drawn.
    c.Brush().SetStyle(vcl::bsClear);
    c.TextOut(rect.left + textX, rect.top, item.Text);
    if (!second.empty()) c.TextOut(rect.left + indent + 68, rect.top, second);

    if (CurrentView >= ViewLarge && CurrentView <= ViewClasses && subject) {
        // Blanks first, so that a long text before the column does not run into it.
        auto column = [&](int x, int blankBefore, int blanks, const std::string& value) {
            c.Brush().SetStyle(vcl::bsSolid);
            c.Brush().SetColor(background);
            c.TextOut(x - blankBefore, rect.top, std::string(static_cast<size_t>(blanks), ' '));
            c.Brush().SetStyle(vcl::bsClear);
            c.TextOut(x, rect.top, value);
        };
        // With section widths of 33, 31 and 46 and no scrolling, the text starts at 34, the
        // footprint at 65 and the connections at 111.
        const int footprintX = rect.left + textX + hView->SectionWidth(1);
        column(footprintX, 4, 15, subject->FootprintName);
        if (!cbPartial->Checked())
            column(footprintX + hView->SectionWidth(2), 6, 18, std::to_string(subject->Connections));
    }
    // The canvas is kept between calls, so the bold, underlined or italic style is taken off
    // again.
    c.Font().SetStyle({});
}

// ---------------------------------------------------------------- selecting and placing

void TZibboPanel::Outline1Click(vcl::TObject*) {
    // While a component is being moved, a click must not change the choice. If the panel started
    // the placement, the selection jumps back to the row being placed.
    if (ComponentPicked) {
        if (PanelPlaceMode && CurrentRow >= 0 && CurrentRow <= Outline1->ItemCount())
            Outline1->SetSelectedItem(CurrentRow);
        return;
    }
    const int row = Outline1->SelectedItem();
    if (row < 1 || row > Outline1->ItemCount()) return;
    // Set before the component is looked up, so that a click on a class name, which finds no
    // component, still makes PlaceNext start at that class.
    CurrentRow = row;
    // An error row's text is the kind of error and not a designator, so its component comes from
    // the error record.
    TCompRec* comp = CurrentView == ViewDrcErrors ? RowComponent(row)
                                                  : tarnvell::FindComponent(Outline1->Items(row).Text);
    if (!comp) return;
    CurrentDesignator = comp->Designator;
    // A click on a component that is already highlighted toggles it; any other click replaces the
    // whole highlight.
    if (IndexOfHighlight(comp) >= 0) {
        ToggleHighlight(comp);
    } else {
        ClearHighlights();
        AddHighlight(comp);
    }
}

void TZibboPanel::bPlaceClick(vcl::TObject*) {
    const int row = Outline1->SelectedItem();
    // Nothing new starts while a component is still being moved.
    if (ComponentPicked || row < 1) return;
    if (CurrentView != ViewDrcErrors) {
        // Must come before PanelPlaceMode is set, because it clears that flag. It leaves
        // PanelAutoAdvance and DecapStepPending alone, which PlaceNext has set just before calling
        // here.
        ResetPlacementModes();
        // ResetPlacementModes keeps the slide and push flags, so they are cleared separately.
        SlideMode = 0;
        UnlimitedPush = 0;
        PlaceMode = 0;
        ComponentPicked = 0;
        CurrentDesignator = Outline1->Items(row).Text;
        // Null for a class name. PanelPlaceMode then stays cleared and nothing starts to move.
        CurrentComp = tarnvell::FindComponent(CurrentDesignator);
        // The next mouse move over the window starts moving it.
        if (CurrentComp) PanelPlaceMode = 1;
        return;
    }
    const TDRCError* error = RowError(row);
    if (!error || !error->CompA) return;
    // In the error view the button only moves the view. An overlap or clearance error shows the
    // rectangle around both components, any other kind just the first one.
    TRectangle r = error->CompA->Rect;
    if ((error->Kind == ConflictOverlap || error->Kind == ConflictClearance) && error->CompB) {
        const TRectangle& b = error->CompB->Rect;
        r = TRectangle{std::min(r.x1, b.x1), std::min(r.y1, b.y1), std::max(r.x2, b.x2), std::max(r.y2, b.y2)};
    }
    // Widened in 64 bits, as a rectangle near the limits of 32 bits would overflow; the result is
    // clamped on its way into ViewRect.
    int64_t x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
    // Adds roughly a quarter on each side, so that the components do not fill the view: 100 to 200
    // becomes 75 to 231.
    x1 -= (x2 - x1) / 4;
    x2 += (x2 - x1) / 4;
    y1 -= (y2 - y1) / 4;
    y2 += (y2 - y1) / 4;
    ViewRect = TRectangle{ClampToInt32(x1), ClampToInt32(y1), ClampToInt32(x2), ClampToInt32(y2)};
    const TRectangle& a = error->CompA->Rect;
    std::string text;
    SetParameterValue(text, "Kind", "DRC");
    // The point sent is the centre of the first component, even when the view covers both. The
    // 64-bit sum cannot overflow before it is halved.
    SetParameterValue(text, "X", std::to_string((int64_t{a.x1} + a.x2) / 2));
    SetParameterValue(text, "Y", std::to_string((int64_t{a.y1} + a.y2) / 2));
    RunServerProcess("TarnVell:Redraw", &text, ProcessTextRoom, 0);
}

void TZibboPanel::bPlaceNextClick(vcl::TObject*) {
    if (ComponentPicked || Outline1->ItemCount() == 0) return;
    // A click begins a new run, so what the last one left behind is cleared here and not in
    // PlaceNext, which also continues a run through PanelPlaceNext and needs the visits and marks.
    DecapTarget = nullptr;
    ClearNodeVisits();
    ClearAllCompMarks();
    AtClassStart = 1;
    PlaceNext();
}

TCompRec* TZibboPanel::NextInList(int view) {
    // Decoupling searches from the top each time; the other lists go on from the current row.
    if (CurrentRow < 1 || view == ViewDecoupling) CurrentRow = 1;
    // Placed components leave the list.
    if (view == ViewUnplaced) FillOutline();
    // The outline is empty, or the row lies past its end: there is nothing to offer.
    if (Outline1->ItemCount() < CurrentRow) {
        CurrentRow = 0;
        return nullptr;
    }
    // The current row is included, and the search does not wrap round, so unplaced components
    // above it are not found.
    for (int row = CurrentRow; row <= Outline1->ItemCount(); ++row)
        if (TCompRec* comp = RowComponent(row); comp && !comp->Placed) return comp;
    return nullptr;
}

TCompRec* TZibboPanel::NextInClass() {
    if (CurrentRow < 1) CurrentRow = 1;
    for (int row = CurrentRow; row <= Outline1->ItemCount(); ++row) {
        if (NameRow(row)) {
            // Started on a class name, the search passes it and looks at the members; the name of
            // the following class then ends it. A class without any known member is passed over,
            // and the search goes on into the next.
            if (!AtClassStart) return nullptr;
            continue;
        }
        TCompRec* comp = RowComponent(row);
        if (!comp) continue;
        AtClassStart = 0;
        // PlaceNext marks each component it offers, so one that was offered but left unplaced does
        // not come up again in the same run.
        if (!comp->Placed && !comp->Mark) return comp;
    }
    return nullptr;
}

void TZibboPanel::AutoMove() {
    const TDRCError* error = RowError(Outline1->SelectedItem());
    // Nothing selected (as after a fill): nothing to repair.
    if (!error || !error->CompA || !PlaceQueue) return;
    CurrentComp = error->CompA;
    // The queue holds just this error's components, nothing from an earlier repair.
    PlaceQueue->Clear();
    PlaceQueue->Add(error->CompA);
    if ((error->Kind == ConflictOverlap || error->Kind == ConflictClearance) && error->CompB) {
        // When CompLarger holds for the first component, the second goes to the front of the
        // queue, otherwise to the back.
        if (CompLarger(error->CompA, error->CompB->Rect))
            PlaceQueue->Insert(0, error->CompB);
        else
            PlaceQueue->Add(error->CompB);
    }
    // Set before the request is sent, so that the repair is already pending when the window
    // receives it.
    DrcFixPending = 1;
    // Should the request not reach the window, its next mouse move repairs.
    std::string text;
    RunServerProcess("TarnVell:Remove_DRC", &text, ProcessTextRoom, 0);
}

void TZibboPanel::PlaceNext() {
    // Cleared first, so that a search without a result does not leave the previous component
    // current.
    CurrentComp = nullptr;
    TCompRec* next = nullptr;
    switch (CurrentView) {
        case ViewTree: {
            if (!PlaceTreeRoot) break;
            // Without a usable current row the search starts at the root.
            const bool fromRow = CurrentRow >= 1 && CurrentRow <= Outline1->ItemCount() && Outline1->Items(CurrentRow).Data;
            const TPlaceNode* node = fromRow ? static_cast<TPlaceNode*>(Outline1->Items(CurrentRow).Data) : PlaceTreeRoot;
            int32_t depth = node->Depth;
            while (node) {
                // The starting node itself is tried first, then the rest of its depth, then each
                // deeper one down to PlaceTreeDepth. The search never returns to a shallower
                // depth.
                if (node->Comp && !node->Comp->Placed) {
                    next = node->Comp;
                    SetStatusBox(StatusBoxPrompt, "Placing : " + next->Designator);
                    break;
                }
                node = NextNodeAtDepth(depth);
                while (!node && depth < PlaceTreeDepth) node = NextNodeAtDepth(++depth);
            }
            break;
        }
        case ViewLarge:
        case ViewSmall:
        case ViewDecoupling:
        case ViewUnplaced: next = NextInList(CurrentView); break;
        case ViewClasses: next = NextInClass(); break;
        // Returns at once, because a repair uses neither the advance nor the placement flags set
        // below.
        case ViewDrcErrors: AutoMove(); return;
        default: break;
    }
    if (next) {
        CurrentComp = next;
        // FindOutlineItem answers 1 even for an empty outline, hence the check before selecting.
        CurrentRow = FindOutlineItem(Outline1, next->Designator);
        if (CurrentRow <= Outline1->ItemCount()) Outline1->SetSelectedItem(CurrentRow);
        next->Mark = 1;
        PanelAutoAdvance = 1;
        // Only the decoupling view asks for the extra step; other views clear a request left from
        // before.
        DecapStepPending = CurrentView == ViewDecoupling ? 1 : 0;
        bPlaceClick(this);
    } else {
        // Nothing is left to place, so the run ends and no further advance is due.
        PanelAutoAdvance = 0;
        PanelPlaceMode = 0;
        ClearNodeVisits();
    }
}

// ---------------------------------------------------------------- tree maintenance

void TZibboPanel::ResetTree() {
    // Going to the tree view first empties out rows of other kinds, and from then on CurrentView
    // matches the tree that is rebuilt.
    if (cbView->ItemIndex() != ViewTree) {
        cbView->SetItemIndex(ViewTree);
        FillOutline();
    }
    // The rows let go of the nodes as the tree goes.
    ReleasePlaceTree();
    Outline1->Clear();
    nameRows_.clear();
}

void TZibboPanel::cbIncDisClick(vcl::TObject*) {
    // Read before ResetTree, which empties the outline. It lets the rebuilt tree keep its root
    // where possible.
    std::string root = Outline1->ItemCount() > 0 ? Outline1->Items(1).Text : std::string();
    IncludeSmallInTree = cbIncDis->Checked() ? 1 : 0;
    // A first row that cannot root the tree (a class name, a rule error, a
    // small part) lets the tree choose its own root.
    if (!root.empty() && !CanRootTree(root)) root.clear();
    ResetTree();
    THostGauge gauge;
    // The connections are computed anew before the tree is built.
    ComputeConnectivity(&gauge);
    BuildReferenceTree(root, &gauge);
    Outline1->Clear();
    cbViewClick(this);
}

// ---------------------------------------------------------------- the unit

void CreatePlacerPanel() {
    // A second call replaces the panel instead of leaking the first one.
    FreePlacerPanel();
    ZibboPanel = vcl::CreateForm<TZibboPanel>(vcl::Application);
    ZibboPanel->Window = nullptr;
    ProgramIni = std::make_unique<vcl::TIniFile>(ProgramIniName);
    HelpFolder = ProgramIni->ReadString("Directories", "Help", DefaultFolder);
    // The folder must be known before LoadTreeBitmaps builds its paths from it.
    BitmapFolder = ProgramIni->ReadString("Directories", "BitMap", DefaultFolder);
    LoadTreeBitmaps();
    SortType = 1;
    CurrentView = 0;
    ZibboPanel->CurrentRow = 0;
}

void FreePlacerPanel() {
    // The destructor takes the panel's tree handler off the list. Deleting null does nothing, so a
    // repeated call is harmless.
    delete ZibboPanel;
    ZibboPanel = nullptr;
    ProgramIni.reset();
}

uint32_t GetPlacerPanelHandle() { return ZibboPanel ? ZibboPanel->Handle() : 0; }

void AttachPlacerPanel(TServerWindow* window) {
    if (ZibboPanel) ZibboPanel->Window = window;
}

void PanelShowOutline() {
    if (ZibboPanel) ZibboPanel->Outline1->SetVisible(true);
}

void PanelHideOutline() {
    if (ZibboPanel) ZibboPanel->Outline1->SetVisible(false);
}

void PanelShowNetLength() {
    if (ZibboPanel) ZibboPanel->ShowNetLength();
}

void PanelRefreshGauges() {
    if (ZibboPanel) ZibboPanel->RefreshGauges();
}

void PanelRefillView() {
    // Has the same effect as choosing the view again, so the current row is lost.
    if (ZibboPanel) ZibboPanel->cbViewClick(ZibboPanel);
}

void PanelShowView(int row) {
    // The argument is a view number. One outside the combo box's items is ignored, as is a call
    // without a panel.
    if (!ZibboPanel || row < 0 || row >= ZibboPanel->cbView->Items().Count()) return;
    ZibboPanel->cbView->SetItemIndex(row);
    ZibboPanel->cbViewClick(ZibboPanel);
}

bool PanelShowsView(int row) { return ZibboPanel && ZibboPanel->cbView->ItemIndex() == row; }

void PanelResetTree() {
    if (ZibboPanel) ZibboPanel->ResetTree();
}

void PanelPlaceNext() {
    if (ZibboPanel) {
        ZibboPanel->PlaceNext();
        return;
    }
    // Without a panel nobody could continue the run, so the flags that ask for the next step are
    // dropped.
    PanelAutoAdvance = 0;
    PanelPlaceMode = 0;
}

void PanelShowNewBoard() {
    if (!ZibboPanel) return;
    ZibboPanel->cbView->SetItemIndex(ViewTree);
    ZibboPanel->cbViewClick(ZibboPanel);
    // The new board's length becomes the reference, so the change starts at zero and is not
    // measured against the previous board.
    ZibboPanel->bReseTLengthClick(ZibboPanel);
    ZibboPanel->cbIncDis->SetChecked(IncludeSmallInTree != 0);
}

void PanelSetIncludeSmall(bool include) {
    if (ZibboPanel) ZibboPanel->cbIncDis->SetChecked(include);
}

void PanelShowCongestionGauge(bool visible) {
    if (ZibboPanel) ZibboPanel->jCong->SetVisible(visible);
}

}  // namespace tarnvell
