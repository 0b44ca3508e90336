// The coded time rule of time-dependent restrictions: 27 characters read from map data as fixed
// bytes. Position 0 is the kind, 1 'Y' negates, 2 'Y' counts kind 'D''s week from the month's
// end, 3-10 and 11-18 the kind's start and end values, 19-22 and 23-26 the daily window HHMM.
// Numbers are runs of digits taken arithmetically, so a stray character gives a stray value
// rather than a refusal. A rule whose position 0 is NUL is empty and never holds.
#pragma once

#include "CDateTime.h"

#include <cstddef>
#include <cstdint>

class CTimeRule {
public:
    static constexpr size_t kLength = 27;

    CTimeRule() = default;
    // Copies up to 27 characters of a NUL-terminated text; the rest stays NUL.
    explicit CTimeRule(const char* text);
    // Exactly 27 bytes of a record, whatever they hold.
    static CTimeRule FromBytes(const uint8_t* bytes);

    bool IsEmpty() const { return text[0] == '\0'; }
    char Kind() const { return text[0]; }
    bool Negated() const { return text[1] == 'Y'; }
    bool FromMonthEnd() const { return text[2] == 'Y'; }
    // The value of the digit run at [pos, pos + count).
    uint32_t Number(size_t pos, size_t count) const;
    uint32_t StartHour() const { return Number(19, 2); }
    uint32_t StartMinute() const { return Number(21, 2); }
    uint32_t EndHour() const { return Number(23, 2); }
    uint32_t EndMinute() const { return Number(25, 2); }

    // Start equal to end asks about that instant, otherwise about the interval between them.
    int Matches(const CDateTime& start, const CDateTime& end) const;
    int MatchesAt(const CDateTime& instant) const;
    // Either order; the closed interval between the two.
    int MatchesDuring(const CDateTime& a, const CDateTime& b) const;
    // Minutes of the day against the HHMM window; a window that wraps midnight never holds.
    int InDailyWindow(const CDateTime& instant) const;

    // Date from eight digits, 00:00:00; normalised unless the month is 0.
    static void ParseDate(CDateTime& out, const char* digits);
    // [lo, hi] against the window [s, e].
    static void WindowOverlap(const CDateTime& lo, const CDateTime& hi, const CDateTime& s, const CDateTime& e,
                              int& overlap, int& contained);
    // out[i] = flags[(k + i) mod 7], k the Sunday-first index of the date's weekday.
    static void RotateWeekdays(const char* flags, const CDateTime& date, char* out);
    // The N-th weekday W (1 Monday) of the year, at 00:00:00.
    static void NthWeekdayOfYear(CDateTime& out, uint32_t year, uint32_t weekday, uint32_t n);
    // Sunday-first weekday codes (1 Sunday ... 7 Saturday, 0 also Sunday) as 1 Monday ... 7 Sunday.
    static uint32_t WeekdayOfCode(uint32_t code);

    char text[kLength] = {};

private:
    int BaseAt(const CDateTime& t) const;
    // Kinds with one window; 'length' is the interval span in days beyond which the rule holds.
    int DuringWindow(const CDateTime& lo, const CDateTime& hi) const;
    int DuringWeekly(const CDateTime& lo, const CDateTime& hi) const;
    int WindowResult(int overlap, int contained) const;
    CDateTime WithStartTime(CDateTime day) const;
    CDateTime WithEndTime(CDateTime day) const;
};
