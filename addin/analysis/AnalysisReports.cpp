/*
 * Opens, writes and closes the two analysis reports and formats the reals and times that go into
 * them. Both paths come from the board's file name, and both reports go through the same helpers.
 */
#include "addin/analysis/AnalysisReports.h"

#include "addin/model/FileUtils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tarnvell {

namespace {

void OpenReport(TTextReport& report, const std::string& path) {
    // A report still open from before is closed first, even when there is no board name and
    // nothing is opened after it.
    CloseReport(report);
    if (BoardFileName.empty()) return;
    report.Open(path, true);
}

}  // namespace

std::string DetailReportPath() { return ReplaceFileExt("anl", BoardFileName); }
std::string SummaryReportPath() { return ReplaceFileExt("ans", BoardFileName); }

void OpenDetailReport() { OpenReport(DetailLogFile, DetailReportPath()); }
void OpenSummaryReport() { OpenReport(SummaryLogFile, SummaryReportPath()); }

void CloseReport(TTextReport& report) { report.Close(); }

void ReportLine(TTextReport& report, std::string_view text) { report.Line(text); }

std::string RealText(double value) {
    char buf[64];
    if (std::isnan(value)) {
        std::snprintf(buf, sizeof buf, "%23s", "Nan");
        return buf;
    }
    if (std::isinf(value)) {
        std::snprintf(buf, sizeof buf, "%23s", value > 0 ? "+Inf" : "-Inf");
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.14E", std::fabs(value));
    std::string text = buf;
    const size_t e = text.find('E');
    const int exponent = std::atoi(text.c_str() + e + 1);
    // The C library may write only two exponent digits, so the exponent is rebuilt with four:
    // -0.00125 becomes "-1.25000000000000E-0003". Negative zero gets a blank as its sign.
    std::snprintf(buf, sizeof buf, "%c%s%c%04d", std::signbit(value) && value != 0 ? '-' : ' ',
                  text.substr(0, e + 1).c_str(), exponent < 0 ? '-' : '+', std::abs(exponent));
    return buf;
}

std::string LongTimeText(TDateTime value) {
    double fraction = std::fabs(value - std::trunc(value));
    int64_t ms = static_cast<int64_t>(std::llround(fraction * 86400000.0));
    // A fraction just below a whole day can round up to 86400000 ms; the cap prints 23:59:59
    // instead of 24:00:00.
    if (ms >= 86400000) ms = 86399999;
    const int64_t seconds = ms / 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    return buf;
}

}  // namespace tarnvell
