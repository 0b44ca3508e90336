// GPS time helpers: GPS seconds (unsigned 32-bit seconds since 1980-01-06 00:00:00 UTC, no leap
// seconds, 0 for a missing time), seconds since 1970, broken-down UTC time and ISO 8601 text.
#pragma once

#include <cstdint>

// Seconds since 1970-01-01 00:00:00 UTC. 64-bit so that times after 2038 survive.
using cvnTime_t = int64_t;

// Seconds since 1970 of the GPS epoch.
constexpr cvnTime_t kGpsEpochUnixSeconds = 315964800;

// Broken-down UTC time, field order and meaning of struct tm.
struct cvnTm_t {
    int32_t tm_sec;    // 0-59
    int32_t tm_min;    // 0-59
    int32_t tm_hour;   // 0-23
    int32_t tm_mday;   // 1-31
    int32_t tm_mon;    // 0-11
    int32_t tm_year;   // years since 1900
    int32_t tm_wday;   // 0 = Sunday
    int32_t tm_yday;   // 0-365
    int32_t tm_isdst;  // always 0
};

// Days since 1970-01-01 of a proleptic Gregorian date (month 1-12), and back.
int64_t cvnDaysFromCivil(int64_t year, int64_t month, int64_t day);
void cvnCivilFromDays(int64_t days, int64_t& year, int64_t& month, int64_t& day);

// Breaks *seconds down into one static record shared by all callers; each call overwrites it.
cvnTm_t* cvnGmTime(const cvnTime_t* seconds);

// Seconds since 1970 of a broken-down UTC time. Any month value is folded into the year,
// other out-of-range fields fold over linearly; weekday, year day and the flag are not read.
cvnTime_t cvnTimeGm(const cvnTm_t* time);

// Writes "YYYY-MM-DDThh:mm:ssZ" into out, which holds at least 21 bytes.
void cvnFormatGpsTimeIso(uint32_t gpsSeconds, char* out);

// GPS seconds of a time after the GPS epoch; 0 for earlier times and for times that do not
// fit GPS seconds.
uint32_t cvnUnixToGpsSeconds(cvnTime_t seconds);

// Seconds since 1970 of an ISO 8601 date-time ("2009-05-10T12:30:15Z", with optional
// fraction and "+hh:mm"/"-hh:mm" zone); -1 when the text does not match. A text without a zone
// is taken as UTC only when acceptNoZone is set.
cvnTime_t cvnParseIsoTime(const char16_t* text, bool acceptNoZone);

// GPS seconds of an ISO 8601 text; 0 for a null or empty text, a text that does not match, or a
// time not after the GPS epoch.
uint32_t cvnParseTimeToGpsSeconds(const char16_t* text, bool acceptNoZone);

// Decimal value of a wide text of digits; no sign and no check of the characters.
int32_t cvnWideToInt(const char16_t* text);
