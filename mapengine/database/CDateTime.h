// The engine's calendar value: a broken-down Gregorian date and time without time zone, kept as
// six unsigned fields. Arithmetic never converts to a linear count: fields are added to and
// Normalize carries overflow upwards. A value with month 0 stands for no date and is never
// normalised. Plain data, copied by value.
#pragma once

#include <cstdint>

class CDateTime {
public:
    CDateTime() = default;
    // Normalised unless month is 0.
    CDateTime(uint32_t year, uint32_t month, uint32_t day, uint32_t hour = 0, uint32_t minute = 0,
              uint32_t second = 0);

    static uint32_t DaysInYear(uint32_t year);
    // 0 for a month outside 1-12.
    static uint32_t DaysInMonth(uint32_t year, uint32_t month);

    int IsValid() const;
    // Carries second, minute, hour, month and day overflow upwards; never borrows, so day 0 of
    // January stays invalid. Leaves a month-0 value alone.
    void Normalize();
    uint32_t DaysInYear() const { return DaysInYear(year); }
    uint32_t DaysInMonth() const { return DaysInMonth(year, month); }
    // 1-based; 0 for a month outside 1-12.
    uint32_t GetDayOfYear() const;
    // 1 Monday ... 7 Sunday.
    uint32_t GetWeekday() const;
    // 0 Monday-Thursday, 1 Friday, 2 weekend: the index of the per-hour speed tables.
    uint32_t GetDayClass() const;
    // The byte of a 24-entry table for the value's hour; 0 when the hour is out of range.
    uint8_t GetTableValue(const uint8_t (&table)[24]) const;

    // Negative counts step back whole years first, so that no field goes below zero. A count
    // that would reach before year 1 leaves the value unchanged.
    CDateTime& AddDays(int32_t count);
    CDateTime& AddHours(int32_t count);
    CDateTime& AddMinutes(int32_t count);
    CDateTime& AddSeconds(int32_t count);
    // Within the Monday-to-Sunday week; a weekday outside 1-7 changes nothing.
    void MoveToWeekday(uint32_t weekday);
    // Dates at 00:00:00 of the first and last day of the value's month on the weekday; a
    // weekday outside 1-7 or a value without a month leaves the result unchanged.
    void FirstWeekdayOfMonth(CDateTime& result, uint32_t weekday) const;
    void LastWeekdayOfMonth(CDateTime& result, uint32_t weekday) const;

    int Equals(const CDateTime& other) const { return Compare(other) == 0 ? 1 : 0; }
    int NotEquals(const CDateTime& other) const { return Compare(other) != 0 ? 1 : 0; }
    int IsAfter(const CDateTime& other) const { return Compare(other) > 0 ? 1 : 0; }
    int IsBefore(const CDateTime& other) const { return Compare(other) < 0 ? 1 : 0; }
    int IsAtOrAfter(const CDateTime& other) const { return Compare(other) >= 0 ? 1 : 0; }
    int IsAtOrBefore(const CDateTime& other) const { return Compare(other) <= 0 ? 1 : 0; }

    // Handles: a caller's CDateTime* variable, passed by address (CDateTimeHandles.cpp of the
    // map service). Values live on the engine heap; a holder that received null must not be
    // passed on. Getters give the low 16 bits of a field, copies keep the low 16 bits.
    static CDateTime** Create(CDateTime** holder, uint32_t year, uint32_t month, uint32_t day, uint32_t hour,
                              uint32_t minute, uint32_t second);
    // Frees the value; the holder keeps its address.
    static void Delete(CDateTime** holder);
    // Target := a new value from the source's fields, the old one freed. Holders of one value
    // change nothing.
    static CDateTime** Assign(CDateTime** target, CDateTime* const* source);
    // Target := a new value from the source's fields, nothing freed; one holder given twice
    // keeps its value.
    static CDateTime** CopyNew(CDateTime** target, CDateTime* const* source);
    static int IsValid(CDateTime* const* holder) { return (*holder)->IsValid(); }
    static uint16_t GetYear(CDateTime* const* holder) { return static_cast<uint16_t>((*holder)->year); }
    static uint16_t GetMonth(CDateTime* const* holder) { return static_cast<uint16_t>((*holder)->month); }
    static uint16_t GetDay(CDateTime* const* holder) { return static_cast<uint16_t>((*holder)->day); }
    static uint16_t GetHour(CDateTime* const* holder) { return static_cast<uint16_t>((*holder)->hour); }
    static uint16_t GetMinute(CDateTime* const* holder) { return static_cast<uint16_t>((*holder)->minute); }
    static uint16_t GetSecond(CDateTime* const* holder) { return static_cast<uint16_t>((*holder)->second); }
    static uint16_t GetWeekday(CDateTime* const* holder) { return static_cast<uint16_t>((*holder)->GetWeekday()); }
    // Store without normalising.
    static CDateTime** SetYear(CDateTime** holder, uint32_t value);
    static CDateTime** SetMonth(CDateTime** holder, uint32_t value);
    static CDateTime** SetDay(CDateTime** holder, uint32_t value);
    static CDateTime** SetHour(CDateTime** holder, uint32_t value);
    static CDateTime** SetMinute(CDateTime** holder, uint32_t value);
    static CDateTime** SetSecond(CDateTime** holder, uint32_t value);
    static CDateTime** AddDays(CDateTime** holder, int32_t count);
    static CDateTime** AddHours(CDateTime** holder, int32_t count);
    static CDateTime** AddMinutes(CDateTime** holder, int32_t count);
    static CDateTime** AddSeconds(CDateTime** holder, int32_t count);
    // Within the value's Monday-to-Sunday week; outside 1-7 nothing changes.
    static CDateTime** SetWeekday(CDateTime** holder, uint32_t weekday);
    static int Equal(CDateTime* const* a, CDateTime* const* b) { return (*a)->Equals(**b); }
    static int NotEqual(CDateTime* const* a, CDateTime* const* b) { return (*a)->NotEquals(**b); }
    static int Greater(CDateTime* const* a, CDateTime* const* b) { return (*a)->IsAfter(**b); }
    static int Less(CDateTime* const* a, CDateTime* const* b) { return (*a)->IsBefore(**b); }
    static int GreaterOrEqual(CDateTime* const* a, CDateTime* const* b) { return (*a)->IsAtOrAfter(**b); }
    static int LessOrEqual(CDateTime* const* a, CDateTime* const* b) { return (*a)->IsAtOrBefore(**b); }

    uint32_t year = 0;
    uint32_t month = 0;
    uint32_t day = 0;
    uint32_t hour = 0;
    uint32_t minute = 0;
    uint32_t second = 0;

private:
    // Lexicographic over the fields: negative, 0 or positive.
    int Compare(const CDateTime& other) const;
    // Adds count units (unitsPerDay of them in a day) to field.
    CDateTime& Add(uint32_t& field, int32_t count, uint32_t unitsPerDay);
};
