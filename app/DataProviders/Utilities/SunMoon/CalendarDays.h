// Moving a calendar time by a number of days, as the sun and moon callers do with day
// fractions: days x 86400 seconds, cut toward zero to whole seconds.
#pragma once

#include "cvnGPSTime.h"
#include "cvnHostDevice.h"

// On the 100-nanosecond count of the time; the day of the week follows. A count that is not
// finite or beyond 100 years is not added (the time stays as it is).
void AddDaysToSystemTime(cvnHost::SystemTime& time, double days);

// The same on the record's year, month, day, hour, minute and second, its milliseconds taken as
// 0; the milliseconds, the GPS week and the seconds of the week are left alone.
void AddDaysToGpsTime(cvnGPSTime_t& time, double days);
