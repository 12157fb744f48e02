// The two text reports that the analyses append to: the detail report and
// the summary report, beside the board with the extensions "anl" and "ans".
//
// Contract: each analysis opens the reports it writes for appending
// (existing text stays), writes whole lines ended by CR LF, and closes them
// at its end, when each report is written whole (TTextReport): a report
// that cannot be written shows "Unable to write to " + its path once and
// keeps its previous text, and the analysis goes on; without a board name
// nothing is written.
// Integers are written in plain decimal, reals by RealText.
#pragma once

#include "addin/model/ModelState.h"

#include <string>
#include <string_view>

namespace tarnvell {

std::string DetailReportPath();
std::string SummaryReportPath();
void OpenDetailReport();
void OpenSummaryReport();
void CloseReport(TTextReport& report);
// One line; nothing when the report is not open.
void ReportLine(TTextReport& report, std::string_view text);

// A real in scientific notation in 23 characters: sign or blank, one digit,
// a point, 14 digits, "E", the exponent's sign and 4 digits
// (324901140001 gives " 3.24901140001000E+0011").
std::string RealText(double value);
// A time of day as hours:minutes:seconds ("01:02:03"), the whole days of a
// span dropped.
std::string LongTimeText(TDateTime value);

}  // namespace tarnvell
