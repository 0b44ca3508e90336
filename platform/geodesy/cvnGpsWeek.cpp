#include "cvnGpsWeek.h"

namespace {

constexpr uint32_t kSecondsPerWeek = 604800;
constexpr int32_t kFirstYear = 1980;
// Day count of 6 January 1980 with day 1 = 1 January 1980.
constexpr int32_t kGpsEpochDay = 6;

// Days of the months of a common year, then of a leap year.
constexpr int16_t kDaysOfMonth[24] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31,
                                      31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeapYear(int32_t year) { return year % 4 == 0; }

}  // namespace

uint32_t cvnGpsWeekToSeconds(int32_t week, int32_t secondsOfWeek)
{
    return static_cast<uint32_t>(week) * kSecondsPerWeek + static_cast<uint32_t>(secondsOfWeek);
}

void cvnDateToGpsWeek(int32_t year, int32_t month, int32_t day, int32_t hour, uint8_t minute,
                      uint8_t second, int16_t* week, uint32_t* secondsOfWeek)
{
    int32_t days = day;
    // A month outside 1..12 (a garbled receiver date) counts at most the twelve months of
    // its year rather than reading past the table.
    const int16_t* months = kDaysOfMonth + (IsLeapYear(year) ? 12 : 0);
    for (int32_t i = 0; i < month - 1 && i < 12; ++i)
        days += months[i];
    if (year > kFirstYear) {
        const int32_t years = year - kFirstYear;
        days += years * 365 + (years + 3) / 4;  // 1980, 1984, ... before the year
    }

    const uint32_t elapsed = static_cast<uint32_t>(days - kGpsEpochDay);
    const uint32_t weeks = elapsed / 7;
    *week = static_cast<int16_t>(weeks);
    *secondsOfWeek = (((elapsed - 7 * weeks) * 24 + static_cast<uint32_t>(hour)) * 60 + minute) * 60 + second;
}
