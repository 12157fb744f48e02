/*
 * Builds the window that lists congestion tries in a string grid and copies that grid to a
 * spreadsheet through host processes. ShowCongestionTry fills the rows through the global
 * CongForm, so it works between CreateCongestionSummary and the form's destruction. ExportSummary
 * later reads the texts back from the grid, not from the try records, and therefore sends what the
 * user sees. Column order ties the parts together: Columns, the cells written for a try and the
 * exported columns share the same indexes.
 */
#include "addin/analysis/CongestionSummary.h"

#include "addin/framework/FormBuilding.h"
#include "addin/framework/HostRequests.h"
#include "addin/framework/Parameters.h"
#include "addin/model/Clock.h"
#include "addin/model/FileUtils.h"
#include "addin/model/ModelState.h"
#include "addin/model/Numbers.h"
#include "addin/model/Units.h"
#include "addin/analysis/AnalysisReports.h"


namespace tarnvell {

TCongForm* CongForm = nullptr;

namespace {

constexpr int GridColumns = 8;
constexpr size_t ProcessTextRoom = 256;

struct TColumn {
    const char* title;
    int width;
};
// The position in this table is the grid column, so reordering it means changing the cell indexes
// in ShowCongestionTry as well. The widths add up to 573, on which the form's width depends in
// FormResize.
constexpr TColumn Columns[GridColumns] = {
    {"  Try", 40},        {" Router Type", 100}, {"   Layers", 60},   {" Trace Width", 80},
    {" Clearance", 80},   {"  Via size", 80},    {" Unconnect", 65},  {" Completion", 68},
};

// A fresh parameter text for each process; the answers are not read.
void Run(const char* process, std::initializer_list<std::pair<const char*, std::string>> items) {
    std::string text;
    for (const auto& [name, value] : items) SetParameterValue(text, name, value);
    RunServerProcess(process, &text, ProcessTextRoom, 0);
}

// A UnitScale of 0 is taken as 1 to avoid a division by zero. With a scale of 100, a stored 1250
// is shown as 12.5, written with DisplayDecimals.
std::string Length(double value) { return "   " + FormatLength(DisplayDecimals, value / (UnitScale ? UnitScale : 1)); }

}  // namespace

TCongForm::TCongForm(vcl::TComponent* owner) : TMyForm(owner) {
    SetName("CongForm");
    SetCaption("Congestion Summary");
    SetBounds(100, 120, 687, 314);

    Panel1 = AddControl<vcl::TPanel>(this, this, "Panel1", 0, 0, 106, 41);
    Panel1->SetAlign(vcl::alRight);
    BitBtn1 = AddControl<vcl::TBitBtn>(this, Panel1, "BitBtn1", 14, 16, 80, 28, "Close");
    bEdit = AddControl<vcl::TBitBtn>(this, Panel1, "bEdit", 14, 56, 80, 28, "Report");

    CongGrid = AddControl<vcl::TStringGrid>(this, this, "CongGrid", 0, 0, 320, 120);
    CongGrid->SetAlign(vcl::alClient);
    CongGrid->SetColCount(GridColumns);
    // Row 0 holds the titles, so try n lands in row n without an offset.
    CongGrid->SetRowCount(CongGridRows + 1);
    CongGrid->SetDefaultColWidth(70);
    CongGrid->SetDefaultRowHeight(20);
    CongGrid->SetScrollBars(vcl::ssVertical);
    CongGrid->Font().SetName("Arial");
    CongGrid->Font().SetColor(vcl::clNavy);

    OnCreate = vcl::Method(this, &TCongForm::FormCreate);
    OnResize = vcl::Method(this, &TCongForm::FormResize);
    OnActivate = vcl::Method(this, &TCongForm::FormActivate);
    BitBtn1->OnClick = vcl::Method(this, &TCongForm::BitBtn1Click);
    bEdit->OnClick = vcl::Method(this, &TCongForm::bEditClick);
}

TCongForm::~TCongForm() {
    // The test keeps the pointer to a newer form when an older one is freed after it.
    if (CongForm == this) CongForm = nullptr;
}

void TCongForm::FormCreate(vcl::TObject*) {
    CongGrid->SetFixedRows(1);
    CongGrid->SetFixedColor(8421504);
    for (int c = 0; c < GridColumns; ++c) {
        CongGrid->SetCells(c, 0, Columns[c].title);
        CongGrid->SetColWidths(c, Columns[c].width);
    }
}

// Fits the form to its grid: 573 for the columns plus 114 gives a width of 687. Thirteen rows of
// 20 plus 54 give 314, which is an upper limit for the height: a lower form is left as it is and
// scrolls.
void TCongForm::FormResize(vcl::TObject*) {
    int width = 0;
    for (int c = 0; c < CongGrid->ColCount(); ++c) width += CongGrid->ColWidths(c);
    if (Width() != width + 114) SetWidth(width + 114);
    const int height = CongGrid->DefaultRowHeight() * CongGrid->RowCount() + 54;
    if (height < Height()) SetHeight(height);
}

// The export file is left alone until "Report" rewrites it: a file of that
// name may be the user's.
void TCongForm::FormActivate(vcl::TObject* sender) { FormResize(sender); }

void TCongForm::BitBtn1Click(vcl::TObject*) { Close(); }

// The form closes even when ExportSummary gave up early, for example because the file could not be
// written.
void TCongForm::bEditClick(vcl::TObject*) {
    ExportSummary();
    Close();
}

void TCongForm::ExportSummary() {
    if (BoardFileName.empty()) return;  // no board, no file to fill
    const std::string path = SummaryExportPath();
    if (!WriteTextFile(path, "-----------------  Board : " + BoardFileName + " ( " + DateToStr(Now()) +
                                 " )   ------------------------\r\n\r\n"))
        return;
    // The calls after this one do not name the file, so the document has to be open before they
    // run.
    Run("Client:OpenDocument", {{"FileName", path}, {"DocumentType", "Spread"}});
    Run("Spread:FormatColumn", {{"c1", "1"}, {"c2", std::to_string(CongGrid->ColCount())}, {"ColumnWidth", "4000"}});
    // Starts at 1 because the try number in grid column 0 is not exported; the sheet's row number
    // stands for it. Rows of tries not yet run are sent too, with the text their cells hold.
    for (int c = 1; c < GridColumns; ++c)
        Run("Spread:SetColumnName", {{"c", std::to_string(c)}, {"ColumnText", CongGrid->Cells(c, 0)}});
    for (int r = 1; r <= CongGridRows; ++r)
        for (int c = 1; c < GridColumns; ++c)
            Run("Spread:SetCellText", {{"r", std::to_string(r)}, {"c", std::to_string(c)}, {"Text", CongGrid->Cells(c, r)}});
}

void CreateCongestionSummary(vcl::TComponent* owner) { CongForm = vcl::CreateForm<TCongForm>(owner); }

std::string SummaryExportPath() { return ReplaceFileExt("xls", BoardFileName); }

// The caption is updated before the row check, so try 13 still changes the count but writes no
// cells.
void ShowCongestionTry(int32_t tryNumber, const TCongTryRec& record) {
    if (!CongForm) return;
    CongForm->SetCaption("Congestion Summary (" + FormatIntWidth(3, tryNumber) + " done)");
    if (tryNumber < 1 || tryNumber > CongGridRows) return;
    vcl::TStringGrid* grid = CongForm->CongGrid;
    const int r = tryNumber;
    // The name comes from the current selection, not from the record, so this must run before
    // another router is selected. An index outside the table leaves the cell blank.
    const std::string router = RouterIndex >= 0 && RouterIndex < RouterCount ? RouterTable[RouterIndex].Name : "";
    grid->SetCells(0, r, FormatIntWidth(6, tryNumber));
    grid->SetCells(1, r, router);
    grid->SetCells(2, r, FormatIntWidth(8, record.Layers));
    grid->SetCells(3, r, Length(record.TrackWidth));
    grid->SetCells(4, r, Length(record.Clearance));
    grid->SetCells(5, r, Length(record.ViaSize));
    grid->SetCells(6, r, FormatIntWidth(5, record.Unconnected));
    grid->SetCells(7, r, FormatIntWidth(8, record.Completion));
}

}  // namespace tarnvell
