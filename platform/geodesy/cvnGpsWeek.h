// GPS weeks: weeks and seconds of week since 1980-01-06 00:00:00 (no leap seconds).
#pragma once

#include <cstdint>

// week × 604800 + seconds, in unsigned 32-bit arithmetic (the system's GPS seconds).
uint32_t cvnGpsWeekToSeconds(int32_t week, int32_t secondsOfWeek);

// GPS week and seconds of week of a date and time from 6 January 1980 on (month 1..12).
// Every year divisible by 4 counts as a leap year (no century rule: right until 2100).
void cvnDateToGpsWeek(int32_t year, int32_t month, int32_t day, int32_t hour, uint8_t minute,
                      uint8_t second, int16_t* week, uint32_t* secondsOfWeek);
