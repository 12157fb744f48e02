/*
 * Shifts between the 1970 epoch of the standard clock and day numbers: added to read the time,
 * subtracted to print a date.
 */
#include "addin/model/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace tarnvell {

namespace {

// Days from 30 December 1899 to 1 January 1970.
constexpr double UnixEpochDays = 25569.0;
constexpr double SecondsPerDay = 86400.0;

}  // namespace

TDateTime Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const double sinceEpoch = std::chrono::duration<double>(now.time_since_epoch()).count();
    // The clock counts in UTC, so the local offset, daylight saving included, comes first: 82800 s
    // at +3600 gives 25570.0, local midnight.
    return UnixEpochDays + (sinceEpoch + static_cast<double>(local.tm_gmtoff)) / SecondsPerDay;
}

std::string DateToStr(TDateTime date) {
    // Floor rounds down before day 0 too, where a cast would not: -0.25 gives -1, 29 December
    // 1899.
    const auto days = static_cast<int>(std::floor(date)) - static_cast<int>(UnixEpochDays);
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()));
    return text;
}

}  // namespace tarnvell
