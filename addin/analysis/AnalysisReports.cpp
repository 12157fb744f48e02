#include "addin/analysis/AnalysisReports.h"

#include "addin/model/FileUtils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tarnvell {

namespace {

void OpenReport(std::ofstream& report, const std::string& path) {
    CloseReport(report);
    if (BoardFileName.empty()) return;
    report.open(path, std::ios::binary | std::ios::app);
}

}  // namespace

std::string DetailReportPath() { return ReplaceFileExt("anl", BoardFileName); }
std::string SummaryReportPath() { return ReplaceFileExt("ans", BoardFileName); }

void OpenDetailReport() { OpenReport(DetailLogFile, DetailReportPath()); }
void OpenSummaryReport() { OpenReport(SummaryLogFile, SummaryReportPath()); }

void CloseReport(std::ofstream& report) {
    if (report.is_open()) report.close();
    report.clear();
}

void ReportLine(std::ofstream& report, std::string_view text) {
    if (!report.is_open()) return;
    report << text << "\r\n";
}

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
    std::snprintf(buf, sizeof buf, "%c%s%c%04d", std::signbit(value) && value != 0 ? '-' : ' ',
                  text.substr(0, e + 1).c_str(), exponent < 0 ? '-' : '+', std::abs(exponent));
    return buf;
}

namespace {

// Days since 30 December 1899 as a date of the Gregorian calendar.
void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    // Days counted from 1 March of year 0.
    const int64_t days = static_cast<int64_t>(std::floor(value)) + 693899;
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    int64_t doe = days - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

std::string ShortDateText(TDateTime value) {
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", day, month, year);
    return buf;
}

std::string LongTimeText(TDateTime value) {
    double fraction = std::fabs(value - std::trunc(value));
    int64_t ms = static_cast<int64_t>(std::llround(fraction * 86400000.0));
    if (ms >= 86400000) ms = 86399999;
    const int64_t seconds = ms / 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    return buf;
}

}  // namespace tarnvell
