// The congestion summary form: its grid, its size, and the export through
// the host's modules, recorded by modules of the test's own on the router.
#include "AnalysisFixture.h"

#include "addin/analysis/CongestionSummary.h"
#include "HostRecorder.h"
#include "tests/support/BoxRecorder.h"
#include "addin/model/Clock.h"
#include "addin/analysis/AnalysisReports.h"
#include "platform/winapi/ModalDriver.h"

#include <sys/stat.h>

#include <memory>

using namespace analysis_test;

namespace {

// Runs the congestion form the way a user would meet it: a hook set before ShowModal stands in for
// the user, clicks a button inside the modal loop, and the test looks at the results once the call
// returns. The fixture creates the form behind the global CongForm for each test and deletes it
// before the base fixture is torn down. The report test follows one record from ShowCongestionTry
// into the grid, then through the Report button to the export file and to the processes that the
// host modules record.
class CongestionSummary : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        CreateCongestionSummary(nullptr);
    }
    // The hook goes first: it can hold references to locals of a test body that has already ended.
    void TearDown() override {
        win::Stub_SetModalHook(nullptr);
        delete CongForm;
        AnalysisTest::TearDown();
    }
};

TEST_F(CongestionSummary, TheGridHasItsTitlesWidthsAndColours) {
    vcl::TStringGrid* grid = CongForm->CongGrid;
    EXPECT_EQ(CongForm->Caption(), "Congestion Summary");
    EXPECT_EQ(grid->ColCount(), 8);
    EXPECT_EQ(grid->RowCount(), 13);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->FixedColor(), 8421504);
    EXPECT_EQ(grid->DefaultRowHeight(), 20);
    EXPECT_EQ(grid->Font().Name(), "Arial");
    EXPECT_EQ(grid->Font().Color(), vcl::clNavy);
    EXPECT_EQ(grid->ScrollBars(), vcl::ssVertical);
    std::vector<std::string> titles;
    std::vector<int> widths;
    for (int c = 0; c < 8; ++c) {
        titles.push_back(grid->Cells(c, 0));
        widths.push_back(grid->ColWidths(c));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"  Try", " Router Type", "   Layers", " Trace Width", " Clearance",
                                                "  Via size", " Unconnect", " Completion"}));
    EXPECT_EQ(widths, (std::vector<int>{40, 100, 60, 80, 80, 80, 65, 68}));
    EXPECT_EQ(CongForm->Panel1->Align(), vcl::alRight);
    EXPECT_EQ(CongForm->BitBtn1->Caption(), "Close");
    EXPECT_EQ(CongForm->bEdit->Caption(), "Report");
}

TEST_F(CongestionSummary, ShowingItSizesItAndLeavesTheExportFileAlone) {
    { std::ofstream(SummaryExportPath(), std::ios::binary) << "the user's sheet"; }
    // A height other than the expected 314, so the check below proves that showing the form sets
    // it.
    CongForm->SetHeight(500);
    int width = 0, height = 0;
    // The size is read inside the hook, while the form is open. The click on Close is what lets
    // ShowModal return.
    win::Stub_SetModalHook([&](win::HWND, win::IUserActions& user) {
        width = CongForm->Width();
        height = CongForm->Height();
        EXPECT_TRUE(user.Click("BitBtn1"));
    });
    CongForm->ShowModal();
    EXPECT_EQ(width, 687);
    EXPECT_EQ(height, 314);
    EXPECT_EQ(Lines(SummaryExportPath()), (std::vector<std::string>{"the user's sheet<no line end>"}));
}

TEST_F(CongestionSummary, ReportWritesTheHeaderAndFillsTheSpreadsheetCellByCell) {
    // The modules must be registered before the form is shown, because the export runs inside
    // ShowModal, on the click.
    testing_support::HostRecorder host;
    EXPECT_EQ(SummaryExportPath(), folder + "/board.xls");
    TCongTryRec record;
    record.Init(4, 8000, 10000, 40000, 3);
    record.Completion = 97;
    // Lengths are divided by this for display: 8000, 10000 and 40000 become 8, 10 and 40 in the
    // grid, while the layer count 4 and the 3 unconnected stay as they are.
    UnitScale = 1000;
    ShowCongestionTry(1, record);
    win::Stub_SetModalHook([](win::HWND, win::IUserActions& user) { EXPECT_TRUE(user.Click("bEdit")); });
    CongForm->ShowModal();
    EXPECT_EQ(Lines(SummaryExportPath()),
              (std::vector<std::string>{"-----------------  Board : " + BoardFileName + " ( " + DateToStr(Now()) +
                                            " )   ------------------------",
                                        ""}));
    // One process opens the document, one formats the columns, seven name them, and 84 fill 12
    // rows of 7 cells. Grid column 0, the try number, is not sent.
    ASSERT_EQ(host.processes.size(), 1u + 1 + 7 + 84);
    EXPECT_EQ(host.processes[0], "Client:OPENDOCUMENT FileName=" + folder + "/board.xls|DocumentType=Spread");
    EXPECT_EQ(host.processes[1], "Spread:FORMATCOLUMN c1=1|c2=8|ColumnWidth=4000");
    EXPECT_EQ(host.processes[2], "Spread:SETCOLUMNNAME c=1|ColumnText=Router Type");
    EXPECT_EQ(host.processes[8], "Spread:SETCOLUMNNAME c=7|ColumnText=Completion");
    // Entries 0 to 8 are the open, format and naming calls, so the first row's seven cells are
    // entries 9 to 15.
    const std::vector<std::string> row1(host.processes.begin() + 9, host.processes.begin() + 16);
    EXPECT_EQ(row1, (std::vector<std::string>{
                        "Spread:SETCELLTEXT r=1|c=1|Text=Manual Route", "Spread:SETCELLTEXT r=1|c=2|Text=4",
                        "Spread:SETCELLTEXT r=1|c=3|Text=8", "Spread:SETCELLTEXT r=1|c=4|Text=10",
                        "Spread:SETCELLTEXT r=1|c=5|Text=40", "Spread:SETCELLTEXT r=1|c=6|Text=3",
                        "Spread:SETCELLTEXT r=1|c=7|Text=97"}));
    // Rows without a try are sent too, with empty text, so the last entry is the last cell of the
    // grid.
    EXPECT_EQ(host.processes.back(), "Spread:SETCELLTEXT r=12|c=7|Text=");
    EXPECT_FALSE(CongForm->Visible()) << "the form closes";

    // An export file that cannot be replaced keeps its text, and the
    // spreadsheet is not asked to show it.
    {
        testing_support::BoxRecorder boxes;
        // Drops the calls of the first export, so that an empty list speaks for the second one
        // alone.
        host.processes.clear();
        { std::ofstream(SummaryExportPath(), std::ios::binary) << "the old sheet"; }
        chmod(SummaryExportPath().c_str(), 0444);
        CongForm->ExportSummary();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "Unable to write to " + SummaryExportPath());
        EXPECT_EQ(Lines(SummaryExportPath()), (std::vector<std::string>{"the old sheet<no line end>"}));
        EXPECT_TRUE(host.processes.empty());
        // With the file writable again, the last step can only stay silent for want of a board.
        chmod(SummaryExportPath().c_str(), 0644);
    }

    // Without a board there is nothing to export.
    host.processes.clear();
    BoardFileName.clear();
    CongForm->ExportSummary();
    EXPECT_TRUE(host.processes.empty());
}

}  // namespace
