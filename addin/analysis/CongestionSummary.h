// The congestion summary: a grid with one row for each of the first twelve
// congestion analyses, and its export to the host's spreadsheet.
//
// Contract:
// - The document window makes one (CreateCongestionSummary), owned by it;
//   CongForm holds it until it is freed.
// - Showing it changes no file; "Report" rewrites the export file beside the
//   board (extension "xls") with its header, has the host open it in the
//   spreadsheet module and fills it cell by cell, then closes the form;
//   without a board name it only closes the form.
#pragma once

#include "addin/framework/ServerForms.h"
#include "addin/model/Records.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Grids.h"

#include <cstdint>
#include <string>

namespace tarnvell {

constexpr int CongGridRows = 12;  // analyses that get a row

class TCongForm : public TMyForm {
public:
    explicit TCongForm(vcl::TComponent* owner);
    ~TCongForm() override;
    std::string ClassName() const override { return "TCongForm"; }

    vcl::TStringGrid* CongGrid;
    vcl::TPanel* Panel1;
    vcl::TBitBtn* BitBtn1;
    vcl::TBitBtn* bEdit;

    void FormCreate(vcl::TObject* sender);
    void FormResize(vcl::TObject* sender);
    void FormActivate(vcl::TObject* sender);
    void BitBtn1Click(vcl::TObject* sender);
    void bEditClick(vcl::TObject* sender);

    // The file, the processes, in their order.
    void ExportSummary();
};

extern TCongForm* CongForm;

void CreateCongestionSummary(vcl::TComponent* owner);
// The export file of the board.
std::string SummaryExportPath();
// "Congestion Summary (" + the count in 3 + " done)" and, for the first
// twelve, the try's row; nothing without the form.
void ShowCongestionTry(int32_t tryNumber, const TCongTryRec& record);

}  // namespace tarnvell
