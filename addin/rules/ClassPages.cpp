// The four class pages of the rules dialog: component classes, footprint
// rules, decoupling groups and net classes, each a grid under a header with
// its buttons, edited through the class editor; and the footprint viewer.
#include "addin/display/BoardView.h"
#include "addin/display/ComponentDrawing.h"
#include "addin/model/CompChanges.h"
#include "addin/model/Lookups.h"
#include "addin/model/ModelState.h"
#include "addin/model/Placement.h"
#include "addin/rules/ClassEditor.h"
#include "addin/rules/DialogParts.h"
#include "addin/rules/PlacementRulesDialog.h"
#include "addin/rules/RuleSettings.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace tarnvell {


namespace {

// The grid runs from 30 down to 246, which leaves 10 pixels above the buttons at 256. The three
// values belong together: a taller grid needs a lower button row on every class page.
constexpr int GridTop = 30, GridHeight = 216, ButtonTop = 256;

// The position of a section in its list is also its column number, and the cell drawing below
// switches on that number. Moving a section means changing the matching case too.
struct Section {
    const char* caption;
    int width;
};

// Each caption is added before its width is set, so the running index names a section that exists.
// The number of sections must equal the columns of the grid below, since SizeColumns sets one
// column width for each section.
vcl::THeader* MakeHeader(vcl::TComponent* owner, vcl::TWinControl* page, const char* name, int width,
                         std::initializer_list<Section> sections) {
    auto* header = AddControl<vcl::THeader>(owner, page, name, 8, 8, width, 22);
    int i = 0;
    for (const Section& s : sections) {
        header->Sections().Add(s.caption);
        header->SetSectionWidth(i++, s.width);
    }
    return header;
}

// Serves both kinds of grid: draw grids that read a record list while painting, and the string
// grid that holds its own texts. The callers pass a width 16 pixels larger than the header's,
// which leaves room beside the columns for the scroll bar.
template <class G>
G* MakeGrid(vcl::TComponent* owner, vcl::TWinControl* page, const char* name, int width, int columns) {
    auto* grid = AddControl<G>(owner, page, name, 8, GridTop, width, GridHeight);
    grid->SetColCount(columns);
    // The separate header control carries the titles, so no row is fixed and grid row n is list
    // entry n. A fixed row here would shift the row numbers that the drawing, edit and remove
    // methods use as list indexes.
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetRowCount(1);
    grid->SetOptions(vcl::TGridOptions{vcl::goFixedVertLine, vcl::goFixedHorzLine, vcl::goVertLine, vcl::goHorzLine,
                                       vcl::goRowSelect});
    grid->SetScrollBars(vcl::ssVertical);
    grid->SetDefaultRowHeight(18);
    return grid;
}

vcl::TButton* PageButton(vcl::TComponent* owner, vcl::TWinControl* page, const char* name, int left,
                         const char* caption, int width = 75) {
    return AddControl<vcl::TButton>(owner, page, name, left, ButtonTop, width, 25, caption);
}

// Widens sections below the minimum; each column takes its section's width
// less its grid line, the last one its whole width when asked.
void SizeColumns(vcl::THeader* header, vcl::TCustomGrid* grid, int minimum, bool lastWhole) {
    const int count = header->Sections().Count();
    for (int i = 0; i < count; ++i) {
        if (header->SectionWidth(i) < minimum) header->SetSectionWidth(i, minimum);
        const bool whole = lastWhole && i == count - 1;
        // With a minimum of 32, a section of 57 gives a column of 56, and the grid line makes up
        // the 57th pixel, so column and section edges stay aligned. A section dragged to 20 is
        // first set back to 32 and gives a column of 31.
        grid->SetColWidths(i, header->SectionWidth(i) - (whole ? 0 : 1));
    }
}

}  // namespace

// The pages are fetched by number, so the constructor must have added them in the same order
// before it calls this. The handlers are assigned at the end, when the controls they use exist.
void TPreferenceForm::BuildClassPages() {
    vcl::TWinControl* comp = tabPlaceRule->Page(1);
    ClassHeader = MakeHeader(this, comp, "ClassHeader", 480,
                             {{"Class", 81}, {"Clearance", 57}, {"Layer", 82}, {"Pref'd Dir'n", 121}, {"Group", 38},
                              {"Colour", 34}, {"Description", 65}});
    CompClassGrid = MakeGrid<vcl::TDrawGrid>(this, comp, "CompClassGrid", 496, 7);
    bAddCompClass = PageButton(this, comp, "bAddCompClass", 8, "Add");
    bRemoveCompClass = PageButton(this, comp, "bRemoveCompClass", 90, "Remove");
    EditCompClass = PageButton(this, comp, "EditCompClass", 172, "Edit");

    vcl::TWinControl* fp = tabPlaceRule->Page(2);
    Header = MakeHeader(this, fp, "Header", 380,
                        {{"Footprint", 62}, {"Clearance", 57}, {"Placement Layer", 88}, {"Dominant Direction", 97},
                         {"Description", 74}});
    FootprintGrid = MakeGrid<vcl::TStringGrid>(this, fp, "FootprintGrid", 396, 5);
    // The options set by MakeGrid are read back and extended, not replaced, so row selection and
    // grid lines stay as on the other pages.
    vcl::TGridOptions sizable = FootprintGrid->Options();
    sizable.Include(vcl::goColSizing);
    FootprintGrid->SetOptions(sizable);
    AddControl<vcl::TLabel>(this, fp, "", 412, 8, 130, 16, "Footprint Viewer");
    FP_Viewer = AddControl<vcl::TPaintBox>(this, fp, "FP_Viewer", 412, GridTop, 130, 130);
    bAddFootprint = PageButton(this, fp, "bAddFootprint", 8, "Add");
    EditFootprint = PageButton(this, fp, "EditFootprint", 90, "Edit");
    bRemoveFootprint = PageButton(this, fp, "bRemoveFootprint", 172, "Remove");
    bSaveTec = PageButton(this, fp, "bSaveTec", 280, "Save TEC file", 90);
    bLoadTec = PageButton(this, fp, "bLoadTec", 376, "Load TEC file", 90);

    vcl::TWinControl* decoup = tabPlaceRule->Page(3);
    // A decoupling group is stored in the same record type as a component class. The Place Site
    // column shows its Direction field, read as a site instead of a direction.
    DecoupHeader = MakeHeader(this, decoup, "DecoupHeader", 420,
                              {{"Class", 87}, {"Clearance", 57}, {"Power Net", 58}, {"Place Site", 111}, {"Colour", 33},
                               {"Description", 65}});
    Decoup_Grid = MakeGrid<vcl::TDrawGrid>(this, decoup, "Decoup_Grid", 436, 6);
    AddDecoup = PageButton(this, decoup, "AddDecoup", 8, "Add");
    RemoveDecoup = PageButton(this, decoup, "RemoveDecoup", 90, "Remove");
    EditDecoup = PageButton(this, decoup, "EditDecoup", 172, "Edit");

    vcl::TWinControl* net = tabPlaceRule->Page(4);
    NetHeader = MakeHeader(this, net, "NetHeader", 260, {{"Class", 107}, {"Colour", 36}, {"Display", 45}, {"Description", 71}});
    NetClassGrid = MakeGrid<vcl::TDrawGrid>(this, net, "NetClassGrid", 276, 4);
    AddNetClass = PageButton(this, net, "AddNetClass", 8, "Add");
    RemoveNetClass = PageButton(this, net, "RemoveNetClass", 90, "Remove");
    EditNetClass = PageButton(this, net, "EditNetClass", 172, "Edit");

    // FormCreate also calls these four handlers directly, so the columns fit their headers before
    // the user drags a section.
    ClassHeader->OnSized = vcl::Method(this, &TPreferenceForm::ClassHeaderSized);
    Header->OnSized = vcl::Method(this, &TPreferenceForm::HeaderSized);
    DecoupHeader->OnSized = vcl::Method(this, &TPreferenceForm::DecoupHeaderSized);
    NetHeader->OnSized = vcl::Method(this, &TPreferenceForm::NetHeaderSized);
    // The footprint grid gets no draw handler because it paints the texts stored in its cells. The
    // other three read their list on each paint, so for them a repaint shows a changed record,
    // while the footprint grid has to be filled again.
    CompClassGrid->OnDrawCell = vcl::Method(this, &TPreferenceForm::CompClassGridDrawCell);
    Decoup_Grid->OnDrawCell = vcl::Method(this, &TPreferenceForm::Decoup_GridDrawCell);
    NetClassGrid->OnDrawCell = vcl::Method(this, &TPreferenceForm::NetClassGridDrawCell);
    bAddCompClass->OnClick = vcl::Method(this, &TPreferenceForm::bAddCompClassClick);
    EditCompClass->OnClick = vcl::Method(this, &TPreferenceForm::EditCompClassClick);
    // The double click shares the handler of the Edit button. This works because the handler takes
    // the row from the grid and ignores the sender.
    CompClassGrid->OnDblClick = vcl::Method(this, &TPreferenceForm::EditCompClassClick);
    bRemoveCompClass->OnClick = vcl::Method(this, &TPreferenceForm::bRemoveCompClassClick);
    AddDecoup->OnClick = vcl::Method(this, &TPreferenceForm::AddDecoupClick);
    EditDecoup->OnClick = vcl::Method(this, &TPreferenceForm::EditDecoupClick);
    Decoup_Grid->OnDblClick = vcl::Method(this, &TPreferenceForm::EditDecoupClick);
    RemoveDecoup->OnClick = vcl::Method(this, &TPreferenceForm::RemoveDecoupClick);
    AddNetClass->OnClick = vcl::Method(this, &TPreferenceForm::AddNetClassClick);
    EditNetClass->OnClick = vcl::Method(this, &TPreferenceForm::EditNetClassClick);
    NetClassGrid->OnDblClick = vcl::Method(this, &TPreferenceForm::EditNetClassClick);
    RemoveNetClass->OnClick = vcl::Method(this, &TPreferenceForm::RemoveNetClassClick);
    bAddFootprint->OnClick = vcl::Method(this, &TPreferenceForm::bAddFootprintClick);
    EditFootprint->OnClick = vcl::Method(this, &TPreferenceForm::EditFootprintClick);
    FootprintGrid->OnDblClick = vcl::Method(this, &TPreferenceForm::EditFootprintClick);
    bRemoveFootprint->OnClick = vcl::Method(this, &TPreferenceForm::bRemoveFootprintClick);
    FootprintGrid->OnClick = vcl::Method(this, &TPreferenceForm::FootprintGridClick);
    bSaveTec->OnClick = vcl::Method(this, &TPreferenceForm::SaveTecClick);
    bLoadTec->OnClick = vcl::Method(this, &TPreferenceForm::LoadTecClick);
    FP_Viewer->OnPaint = vcl::Method(this, &TPreferenceForm::FP_ViewerPaint);
    for (vcl::TWinControl* c : std::initializer_list<vcl::TWinControl*>{CompClassGrid, FootprintGrid, Decoup_Grid,
                                                                        NetClassGrid})
        c->OnKeyDown = vcl::Method(this, &TPreferenceForm::GridKeyDown);
}

// ---------------------------------------------------------------- headers

void TPreferenceForm::ClassHeaderSized(vcl::TObject*, int, int) { SizeColumns(ClassHeader, CompClassGrid, 32, false); }
void TPreferenceForm::HeaderSized(vcl::TObject*, int, int) { SizeColumns(Header, FootprintGrid, 40, false); }
void TPreferenceForm::DecoupHeaderSized(vcl::TObject*, int, int) { SizeColumns(DecoupHeader, Decoup_Grid, 40, false); }
// The section widths given at the start are raised here as well: Colour goes from 36 to 40 and
// gets a column of 39, Display keeps 45 and gets 44. The last column keeps all 71 pixels of
// Description.
void TPreferenceForm::NetHeaderSized(vcl::TObject*, int, int) { SizeColumns(NetHeader, NetClassGrid, 40, true); }

// ---------------------------------------------------------------- owner drawing

void TPreferenceForm::DrawClassCell(vcl::TDrawGrid* grid, int col, vcl::TRect rect, vcl::TGridDrawState state,
                                    const std::string& text, const int32_t* fill) {
    // The canvas keeps whatever the previous cell left on it, such as a clear brush or the colour
    // of a swatch, so each property used here is set again for each cell.
    vcl::TCanvas& c = grid->Canvas();
    c.Font().SetName("Arial");
    c.Font().SetSize(8);
    c.Font().SetStyle(col == 0 ? vcl::TFontStyles{vcl::fsBold} : vcl::TFontStyles{});
    c.Pen().SetMode(vcl::pmCopy);
    // Nothing in this method draws a line. The width is for NetClassGridDrawCell, which draws its
    // mark with this pen after the call.
    c.Pen().SetWidth(2);
    const bool selected = state.Contains(vcl::gdSelected);
    c.Brush().SetStyle(vcl::bsSolid);
    c.Brush().SetColor(selected ? vcl::clHighlight : vcl::clWindow);
    c.Font().SetColor(selected ? vcl::clWhite : vcl::clWindowText);
    c.FillRect(rect);
    // A colour cell is painted over completely, so it shows its own colour even in the selected
    // row, and a text passed along with it is not drawn.
    if (fill) {
        c.Brush().SetColor(*fill);
        c.FillRect(rect);
        return;
    }
    // With a clear brush the text is drawn straight onto the background filled above, without a
    // box of its own.
    c.Brush().SetStyle(vcl::bsClear);
    c.TextOut(rect.left + 2, rect.top, text);
}

namespace {

// Fills the cell with the window colour; false when the row has no entry.
bool StartCell(vcl::TDrawGrid* grid, const vcl::TList* list, int row, vcl::TRect rect) {
    // The fill comes before the row check, so a row without a record is left blank and not with
    // old pixels. That matters when a grid shows a row while its list is empty.
    vcl::TCanvas& c = grid->Canvas();
    c.Brush().SetStyle(vcl::bsSolid);
    c.Brush().SetColor(vcl::clWindow);
    c.FillRect(rect);
    // The null test has to come first, because the count is read through the same pointer.
    return list && row >= 0 && row < list->Count();
}

}  // namespace

void TPreferenceForm::CompClassGridDrawCell(vcl::TObject*, int col, int row, vcl::TRect rect, vcl::TGridDrawState state) {
    if (!StartCell(CompClassGrid, CompClassList, row, rect)) return;
    const TCompClassRec* cls = CompClassList->At<TCompClassRec>(row);
    std::string text;
    // Column 5 has no case: its text stays empty and the colour is passed as a fill below. The
    // numbers follow the sections given to ClassHeader.
    switch (col) {
        case 0: text = cls->Name; break;
        case 1: text = LengthText(cls->Clear); break;
        case 2: text = LayerName(cls->Layer); break;
        case 3: text = DirectionName(cls->Direction); break;
        case 4: text = cls->Group ? "Yes" : "No"; break;
        case 6: text = cls->Description; break;
        default: break;
    }
    DrawClassCell(CompClassGrid, col, rect, state, text, col == 5 ? &cls->Color : nullptr);
}

void TPreferenceForm::Decoup_GridDrawCell(vcl::TObject*, int col, int row, vcl::TRect rect, vcl::TGridDrawState state) {
    if (!StartCell(Decoup_Grid, DecouplingList, row, rect)) return;
    const TCompClassRec* group = DecouplingList->At<TCompClassRec>(row);
    std::string text;
    switch (col) {
        case 0: text = group->Name; break;
        case 1: text = LengthText(group->Clear); break;
        // The name stored in the group is shown as it stands, without a lookup in the net list.
        case 2: text = group->PowerNet; break;
        case 3: text = SiteName(group->Direction); break;  // empty for a site out of range
        case 5: text = group->Description; break;
        default: break;
    }
    DrawClassCell(Decoup_Grid, col, rect, state, text, col == 4 ? &group->Color : nullptr);
}

void TPreferenceForm::NetClassGridDrawCell(vcl::TObject*, int col, int row, vcl::TRect rect, vcl::TGridDrawState state) {
    if (!StartCell(NetClassGrid, NetClassList, row, rect)) return;
    const TNetClassRec* cls = NetClassList->At<TNetClassRec>(row);
    // Columns 1 and 2 have no text: the first is a colour swatch, the second gets a drawn mark.
    const std::string text = col == 0 ? cls->Name : col == 3 ? cls->Description : std::string();
    // This has to run before the mark is drawn, because it fills the whole cell and sets the pen's
    // mode and width.
    DrawClassCell(NetClassGrid, col, rect, state, text, col == 1 ? &cls->Color : nullptr);
    if (col != 2) return;
    vcl::TCanvas& c = NetClassGrid->Canvas();
    const int l = rect.left, t = rect.top, b = rect.bottom;
    // In a cell 18 high with its corner at 0,0 the tick runs through 4,4 then 8,16 then 12,2 and
    // ends at 15,2. The cross fills the square from 4,4 to 12,12.
    if (cls->Display) {
        c.Pen().SetColor(vcl::clGreen);
        c.MoveTo(l + 4, t + 4);
        c.LineTo(l + 8, b - 2);
        c.LineTo(l + 12, t + 2);
        c.LineTo(l + 15, t + 2);
    } else {
        c.Pen().SetColor(vcl::clRed);
        c.MoveTo(l + 4, t + 4);
        c.LineTo(l + 12, t + 12);
        c.MoveTo(l + 12, t + 4);
        c.LineTo(l + 4, t + 12);
    }
}

// Lists just the footprints that have a rule, so a grid row is not an index into FootprintList.
// The handlers below therefore find the record again by the name in column 0, which must stay the
// plain footprint name.
void TPreferenceForm::FillFootprintGrid() {
    int32_t rows = 0;
    for (TFootprintRec* fp : Items<TFootprintRec>(FootprintList)) {
        // A negative clearance marks a footprint without a rule. Zero is a valid clearance and is
        // listed.
        if (fp->RuleClear < 0) continue;
        const std::string cells[] = {fp->Name, LengthText(fp->RuleClear), LayerName(fp->RuleLayer),
                                     DirectionName(fp->RuleDirection), fp->RuleDescription};
        for (int col = 0; col < 5; ++col) FootprintGrid->SetCells(col, rows, cells[col]);
        ++rows;
    }
    FootprintRuleCount = rows;
    // The texts of row 0 are cleared when no rule is left. Otherwise the name of the last removed
    // footprint would remain there, and the handlers that look up column 0 would still find it.
    if (rows == 0)
        for (int col = 0; col < 5; ++col) FootprintGrid->SetCells(col, 0, "");
    FootprintGrid->SetRowCount(rows);
    FootprintGrid->Invalidate();
}

// ---------------------------------------------------------------- the class editor's flows

bool TPreferenceForm::RunClassEditor() {
    // A missing editor counts as a cancel, so callers need just one test. Mode and target must be
    // set before the call, since nothing is passed here.
    return DualListDlg && DualListDlg->ShowModal() == vcl::mrOk;
}

// Takes over the record: on OK the list receives it, otherwise it is disposed of. A caller must
// not touch the record after false. While the editor is open the record is not yet in the list, so
// the editor reaches it through its target pointer.
template <class T>
bool TPreferenceForm::AppendOnOk(T* record, vcl::TList* list, vcl::TDrawGrid* grid) {
    if (!RunClassEditor()) {
        DisposeRecord(record);
        return false;
    }
    list->Add(record);
    // The current top row is passed back in, so the grid does not jump to its start when an entry
    // is added.
    SetRowCount(grid, list, grid->TopRow());
    return true;
}

// The mode also decides the record type of the list. A net class list passed with another mode
// would have its entries read as TCompClassRec, so the two arguments must match.
bool TPreferenceForm::EditClassRow(vcl::TDrawGrid* grid, const vcl::TList* list, int32_t mode) {
    const int row = grid->Row();
    // The row is tested against the list and not against the grid, because the grid can have a
    // current row when the list has no entry for it.
    if (!DualListDlg || !list || row < 0 || row >= list->Count()) return false;
    DualListDlg->Mode = mode;
    DualListDlg->EditIndex = row;
    if (mode == TDualListDlg::ModeNetClass)
        DualListDlg->TargetNetClass = list->At<TNetClassRec>(row);
    else
        DualListDlg->TargetCompClass = list->At<TCompClassRec>(row);
    if (!RunClassEditor()) return false;
    // The record was changed in place and the number of rows is the same, so a repaint is enough.
    grid->Invalidate();
    return true;
}

// Returns false when the current row has no record, and the callers then set no change flags. With
// classes A, B and C, removing row 1 moves C from index 2 to 1, which is why the stored indexes
// have to be worked out again.
bool TPreferenceForm::RemoveClassRow(vcl::TDrawGrid* grid, vcl::TList* list) {
    const int row = grid->Row();
    if (!list || row < 0 || row >= list->Count()) return false;
    // Taken out, not freed: other records may still point to it.
    list->Delete(row);
    // The class indexes behind the list follow at once, not only at close.
    ApplyRules();
    SetRowCount(grid, list, grid->TopRow());
    return true;
}

// Collects the work for FormClose: RulesModified leads to a save, ClassesChanged to ApplyRules and
// a redraw. Net class changes pass false, as they ask for no new rule check.
void TPreferenceForm::ClassesEdited(bool recheck) {
    NoteRulesChanged();
    RulesModified = 1;
    ClassesChanged = 1;
    if (recheck) RecheckRules = 1;
}

void TPreferenceForm::bAddCompClassClick(vcl::TObject*) {
    if (!DualListDlg) return;
    DualListDlg->Mode = TDualListDlg::ModeCompClass;
    // An index of -1 tells a new record from an existing one, for which EditClassRow passes the
    // row.
    DualListDlg->EditIndex = -1;
    // The proposed name uses the current count, so a list of three classes gives Class_3.
    auto* cls = NewRecord<TCompClassRec>("Class_" + std::to_string(CompClassList->Count()), "");
    DualListDlg->TargetCompClass = cls;
    if (!AppendOnOk(cls, CompClassList, CompClassGrid)) return;
    ClassesEdited(true);
}

void TPreferenceForm::EditCompClassClick(vcl::TObject*) {
    if (EditClassRow(CompClassGrid, CompClassList, TDualListDlg::ModeCompClass)) ClassesEdited(true);
}

void TPreferenceForm::bRemoveCompClassClick(vcl::TObject*) {
    if (RemoveClassRow(CompClassGrid, CompClassList)) ClassesEdited(true);
}

void TPreferenceForm::AddDecoupClick(vcl::TObject*) {
    if (!DualListDlg) return;
    TDualListDlg& ed = *DualListDlg;
    ed.Mode = TDualListDlg::ModeDecoupling;
    ed.EditIndex = -1;
    // The default clearance of large components is the starting value, converted because the
    // editor works in display units.
    ed.DefaultClearance = LengthInDisplayUnit(LargeCompClearance);
    ed.eDescr->SetText("");
    ed.DstLabel->SetText("Decoup_" + std::to_string(DecouplingList->Count()));
    // The record takes its name and description from the editor's fields, so these must be filled
    // first. In the other order it would get the texts of the previous use.
    auto* group = NewRecord<TCompClassRec>(ed.DstLabel->Text(), ed.eDescr->Text());
    ed.TargetCompClass = group;
    if (!AppendOnOk(group, DecouplingList, Decoup_Grid)) return;
    ClassesEdited(true);
}

void TPreferenceForm::EditDecoupClick(vcl::TObject*) {
    if (EditClassRow(Decoup_Grid, DecouplingList, TDualListDlg::ModeDecoupling)) ClassesEdited(true);
}

void TPreferenceForm::RemoveDecoupClick(vcl::TObject*) {
    if (RemoveClassRow(Decoup_Grid, DecouplingList)) ClassesEdited(true);
}

void TPreferenceForm::AddNetClassClick(vcl::TObject*) {
    if (!DualListDlg) return;
    TDualListDlg& ed = *DualListDlg;
    ed.Mode = TDualListDlg::ModeNetClass;
    ed.EditIndex = -1;
    ed.eDescr->SetText("");
    ed.DstLabel->SetText("NetClass_" + std::to_string(NetClassList->Count()));
    // Sets back the choice left by the previous use of the shared editor.
    ed.cbYesNo->SetItemIndex(0);
    auto* cls = NewRecord<TNetClassRec>(ed.DstLabel->Text(), ed.eDescr->Text());
    ed.TargetNetClass = cls;
    if (!AppendOnOk(cls, NetClassList, NetClassGrid)) return;
    ClassesEdited(false);
    // The power class list holds names and record pointers, so it is rebuilt after each change to
    // the net classes.
    FillPowerClassList();
}

void TPreferenceForm::EditNetClassClick(vcl::TObject*) {
    if (!EditClassRow(NetClassGrid, NetClassList, TDualListDlg::ModeNetClass)) return;
    ClassesEdited(false);
    FillPowerClassList();
}

void TPreferenceForm::RemoveNetClassClick(vcl::TObject*) {
    if (!RemoveClassRow(NetClassGrid, NetClassList)) return;
    ClassesEdited(false);
    // Without this the list would still offer the removed class and keep a pointer to its record.
    FillPowerClassList();
}

// Unlike the other Add buttons this creates no record: the editor chooses the footprint and
// reports it in TargetFootprint.
void TPreferenceForm::bAddFootprintClick(vcl::TObject*) {
    if (!DualListDlg) return;
    TDualListDlg& ed = *DualListDlg;
    ed.Mode = TDualListDlg::ModeFootprint;
    ed.DefaultClearance = LengthInDisplayUnit(LargeCompClearance);
    ed.eDescr->SetText("");
    // Cleared beforehand, so that a null after OK can only mean that no footprint was chosen, and
    // not that an older target is still there.
    ed.TargetFootprint = nullptr;
    if (!RunClassEditor() || !ed.TargetFootprint) return;
    ClassesEdited(true);
    FillFootprintGrid();
    FP_Viewer->Invalidate();
}

void TPreferenceForm::EditFootprintClick(vcl::TObject*) {
    TFootprintRec* fp = FindFootprint(FootprintGrid->Cells(0, FootprintGrid->Row()));
    if (!fp || !DualListDlg) return;
    DualListDlg->Mode = TDualListDlg::ModeFootprint;
    DualListDlg->TargetFootprint = fp;
    if (!RunClassEditor()) return;
    FillFootprintGrid();
    ClassesEdited(true);
    FP_Viewer->Invalidate();
}

// Removing a rule just sets its clearance to the negative mark. The footprint record stays in
// FootprintList, and the next fill of the grid passes over it.
void TPreferenceForm::bRemoveFootprintClick(vcl::TObject*) {
    TFootprintRec* fp = FindFootprint(FootprintGrid->Cells(0, FootprintGrid->Row()));
    if (!fp || fp->RuleClear < 0) return;
    fp->RuleClear = -1;
    --FootprintRuleCount;
    ClassesEdited(true);
    FillFootprintGrid();
    FP_Viewer->Invalidate();
}

// The viewer takes its footprint from the grid's current row when it paints, so a repaint is all
// that a new selection needs.
void TPreferenceForm::FootprintGridClick(vcl::TObject*) { FP_Viewer->Invalidate(); }

// ---------------------------------------------------------------- footprint viewer

void TPreferenceForm::FP_ViewerPaint(vcl::TObject*) {
    TFootprintRec* fp = FindFootprint(FootprintGrid->Cells(0, FootprintGrid->Row()));
    if (!fp || fp->RuleClear < 0) return;
    // The whole view is the board's: every part of it is put back.
    const TRectangle viewRect = ViewRect;
    const int32_t viewScale = ViewScale;
    const TIntPoint topLeft = ScreenTopLeft, bottomRight = ScreenBottomRight;
    // The drawing routines work on one global view. It is pointed at the viewer's rectangle and
    // the footprint's frame for the time of this paint, so that they can be used here unchanged.
    SetScreenRect(TIntPoint{FootprintViewerRect.left, FootprintViewerRect.top},
                  TIntPoint{FootprintViewerRect.right, FootprintViewerRect.bottom});
    ViewRect = fp->Frame;
    // A temporary component stands in for a placed one, because the drawing routine takes a
    // component and not a footprint. This method adds it to no list and frees it after drawing.
    auto* scratch = NewRecord<TCompRec>("", fp->Name);
    // The footprint has to be set before the placing, pin and drawing calls, which are given just
    // the component.
    scratch->Footprint = fp;
    PlaceComponent(scratch, 0, 0, 0, false, false, false);
    CreateCompPins(scratch);
    ZoomToRect(ViewRect);
    vcl::TCanvas& c = FP_Viewer->Canvas();
    c.Brush().SetStyle(vcl::bsSolid);
    c.Brush().SetColor(ColorBackground);
    c.FillRect(FootprintViewerRect);
    DrawComponent(c, scratch, 1, DrawMode::Copy);
    FreeComponent(scratch);
    // Any return added between the redirection above and these lines would leave the board with
    // the scale and rectangle of the viewer.
    ViewRect = viewRect;
    ViewScale = viewScale;
    ScreenTopLeft = topLeft;
    ScreenBottomRight = bottomRight;
}

}  // namespace tarnvell
