// The board report: statistics of the board in memory shown in a form, and a
// text file beside the board (extension "rep") with the statistics and the
// rules that the user ticked, which the host then opens in its text editor.
// Also the form through which the congestion summary is shown.
//
// Contract:
// - The statistics are recomputed at every activation; the file is written
//   from the last activation. Lengths show in inches on a board whose unit
//   is "mil", in metres otherwise; areas in square inches or metres.
// - The report keeps its own net length and via totals: the results of the
//   last congestion analysis stay as they were.
// - A board without area shows no percentage, density or lit bar (0).
// - When the report file cannot be written, the box "Unable to write to "
//   and the path is shown and the host is not asked to open it.
#pragma once

#include "addin/display/BarGraph.h"
#include "addin/framework/ServerForms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TabNotBk.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarnvell {

extern double ReportScale;             // internal units per inch
extern std::string ReportUnitSuffix;   // " \"" or " m"
extern int32_t BigCompCount;
extern int32_t SmallCompCount;
extern int32_t DecouplingCompCount;
extern int32_t UnplacedCount;
extern int32_t UnplacedBigCount;
extern int32_t UnplacedSmallCount;
extern int32_t UnplacedDecouplingCount;
extern double BoardArea;
extern int32_t TotalPadCount;
extern int32_t EquivalentICs;
extern double TopArea;
extern double BottomArea;
extern double ReportNetLength;
extern int32_t ReportViaCount;

class TReportForm : public TMyForm {
public:
    explicit TReportForm(vcl::TComponent* owner);
    ~TReportForm() override;
    std::string ClassName() const override { return "TReportForm"; }

    vcl::TTabbedNotebook* Pages;
    vcl::TLabel* lTotalC;
    vcl::TLabel* lBigC;
    vcl::TLabel* lDiscrC;
    vcl::TLabel* lEqui;
    vcl::TLabel* lNlength;
    vcl::TLabel* lNVias;
    vcl::TLabel* BoardX;
    vcl::TLabel* BoardY;
    vcl::TLabel* lBoardSurf;
    vcl::TLabel* AreaTop;
    vcl::TLabel* AreaBot;
    vcl::TLabel* lPercenTop;
    vcl::TLabel* lPercenBot;
    vcl::TLabel* lPercent;
    TBarGraf* gDensityTop;
    TBarGraf* gDensityBot;
    vcl::TLabel* Label12;
    vcl::TLabel* lEquiS;
    vcl::TCheckBox* RepComp;
    vcl::TCheckBox* RepForm;
    vcl::TCheckBox* RepNet;
    vcl::TCheckBox* RepGen;
    vcl::TCheckBox* RepRefClass;
    vcl::TCheckBox* RepNetclass;
    vcl::TCheckBox* RepDecoup;
    vcl::TCheckBox* RepFoot;
    vcl::TButton* Button1;
    vcl::TButton* bEdit;

    void FormActivate(vcl::TObject* sender);
    void bEditClick(vcl::TObject* sender);
    void Button1Click(vcl::TObject* sender);

    // The lines of the report, as bEditClick writes them.
    std::vector<std::string> ReportLines() const;
};

// Never shown; it only shows the congestion summary.
class TMemoForm : public TMyForm {
public:
    explicit TMemoForm(vcl::TComponent* owner);
    ~TMemoForm() override;
    std::string ClassName() const override { return "TMemoForm"; }

    // "Congestion Summary (Nothing Done)" as the summary's caption before
    // any congestion analysis, then the summary shown modally.
    void bSumClick(vcl::TObject* sender);
};

extern TReportForm* ReportForm;
extern TMemoForm* MemoForm;

// A member list of the report: names joined by ", ", a line ended when it
// passes 72 characters, each line after three blanks.
std::vector<std::string> MemberLines(const vcl::TStringList& members);

}  // namespace tarnvell
