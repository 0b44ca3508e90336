// A track point's time fields as seconds since 1970, inline: the calendar cvnTimeGm keeps,
// for the fields the common time form "YYYY-MM-DDThh:mm:ssZ" can hold.
#pragma once

#include <cstdint>

namespace GpxPointTime {

inline constexpr int32_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Seconds since 1970 of year 0-9999, month 1-12, day 1-31 and hour, minute and second 0-99,
// UTC, exactly as cvnTimeGm gives them: a day past its month's end counts on into the next
// month, an hour past 23 into the next day, and so on.
[[gnu::always_inline]] constexpr int64_t UnixSeconds(int year, int month, int day, int hour, int minute, int second)
{
    // January and February count the leap days up to the year before. Shifted by 400 years
    // the year is never negative, so that each division is a floor; the constants take the
    // shift and the leap days before 1970 back out.
    const auto shifted = static_cast<uint32_t>((month <= 2 ? year - 1 : year) + 400);
    const int64_t leapDays = static_cast<int64_t>(shifted / 4 - shifted / 100 + shifted / 400) - 574;
    const int64_t days =
        (static_cast<int64_t>(year) - 1970) * 365 + kDaysBeforeMonth[month - 1] + (day - 1) + leapDays;
    return ((days * 24 + hour) * 60 + minute) * 60 + second;
}

}  // namespace GpxPointTime
