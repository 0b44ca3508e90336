// The time-zone polygon file: the UTC offset and daylight-saving state of a position.
//
// The file is an array of 96-byte zone records followed by the polygon points of all of them
// (f32 latitude, f32 longitude each), little-endian. A record holds its two daylight rules
// (TimeZoneRule.h), its standard offset in hours, a bounding box, where its points lie and
// how many there are, and a priority byte. The record count is the first record's point offset
// divided by 96.
//
// The file is mapped read-only and shared, so any number of objects may have it open at once;
// one object serves one thread. Every offset and count read from the file is checked against
// the mapped size where it is used, not only when the file is opened.
#pragma once

#include "cvnHostDevice.h"

#include <cstdint>
#include <string_view>

class CTimeZoneDatabase {
public:
    static constexpr uint32_t kRecordSize = 96;
    static constexpr uint32_t kPointSize = 8;
    // Open: the file is too short, its record array is not whole, or a record's points start
    // past its end.
    static constexpr int kErrorDamaged = -65537;
    // Open: the system failed without saying why.
    static constexpr int kErrorUnknown = -65575;

    CTimeZoneDatabase() = default;
    ~CTimeZoneDatabase();
    CTimeZoneDatabase(const CTimeZoneDatabase&) = delete;
    CTimeZoneDatabase& operator=(const CTimeZoneDatabase&) = delete;

    // Closes what is open, then maps the file (a device path) whole and checks it. 0 when it is
    // mapped, even when the check finds it unusable (then every query answers 0);
    // kErrorDamaged; otherwise the negated system error (kErrorUnknown when there is none).
    int Open(std::u16string_view path);
    // Unmaps the file and forgets the position and the zone found.
    void Close();

    // Units of 1e-5 degree. 1, and the next query looks the position up; 0 outside +-180 /
    // +-90 degrees, and nothing changes.
    int SetPosition(int32_t longitude, int32_t latitude);

    // The zone's standard offset in hours (east positive); without a zone there, whole
    // longitude degrees / 15 (toward zero). 0 when the file is unusable, no position is set or
    // the zone's offset is not within +-24 hours.
    int GetUtcOffset(float& offsetHours);
    // As GetUtcOffset; besides, when the zone keeps daylight saving and it is in effect at the
    // time (UTC; now when null), inDst and the shift in hours (the offset does not include it).
    // Both stay cleared for a time that is not a calendar date and time of day.
    int GetOffsetAndDst(float& offsetHours, bool& inDst, int8_t& shiftHours,
                        const cvnHost::SystemTime* utc = nullptr);

private:
    struct Zone {
        uint32_t startRule = 0;
        uint32_t endRule = 0;
        double offsetHours = 0.0;
    };

    bool Check() const;
    void Lookup();
    bool InDaylightSaving(const cvnHost::SystemTime& utc) const;

    const uint8_t* m_view = nullptr;
    uint64_t m_size = 0;
    uint32_t m_records = 0;
    bool m_valid = false;
    float m_latitude = 0.0f;
    float m_longitude = 0.0f;
    bool m_positionSet = false;
    bool m_lookedUp = false;
    bool m_found = false;
    Zone m_zone;  // the zone found
};
