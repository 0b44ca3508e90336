// The daylight-saving rule words of the time-zone file: each names one moment of a year in
// local standard time, by month, weekday form and hour.
//
//   bits 0-7    hour (0-23)
//   bits 8-15   day selector S: 0xFF last W, 0x00/0xF1 first W, 0xF2-0xF4 second to fourth W;
//               otherwise D = S & 0x1F with a search form in bits 5-7:
//               000 first W on or after D, 010 first W after D, 110/111 last W before D,
//               001/100/101 last W on or before D, 011 last W on or before D + 1
//   bits 16-22  weekday W, 1 Monday ... 7 Sunday
//   bit 23      set in every rule that names a date
//   bits 24-27  month (1-12)
//   bits 28-30  start rule only: the daylight shift minus one, in hours
//   bit 31      start rule only: the shift is negative
//
// A search form may leave the month (day D = 0 is the last day of the month before); the date
// is then the one the day count reaches.
#pragma once

#include <cstdint>

namespace TimeZoneRule {

// A date and hour in local standard time.
struct Moment {
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
    int hour = 0;
};

// The rule's moment in the given year; false when the word names no date: bit 23 clear, a
// weekday outside 1-7, a month outside 1-12 or an hour past 23.
bool Resolve(uint32_t rule, int64_t year, Moment& moment);

// The daylight shift of a start rule, in whole hours: 1 to 8, negated when bit 31 is set.
int ShiftHours(uint32_t startRule);

}  // namespace TimeZoneRule
