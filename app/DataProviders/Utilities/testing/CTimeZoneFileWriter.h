// Builds time-zone polygon files: the 96-byte zone records in the order added, then every
// zone's points in the same order, each record pointing at its own. Tests damage the result
// through the field positions below.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cvnProviderTesting {

struct TimeZonePoint {
    float latitude = 0.0f;
    float longitude = 0.0f;
};

struct TimeZoneBox {
    float maxLatitude = 0.0f;
    float maxLongitude = 0.0f;
    float minLatitude = 0.0f;
    float minLongitude = 0.0f;
};

struct TimeZoneRecord {
    double offsetHours = 0.0;
    uint32_t startRule = 0;  // 0: no daylight saving
    uint32_t endRule = 0;
    uint8_t priority = 0;
    std::vector<TimeZonePoint> ring;
    std::optional<TimeZoneBox> box;  // the ring's extent when not given
};

class CTimeZoneFileWriter {
public:
    static constexpr size_t kRecordSize = 96;
    static constexpr size_t kPointSize = 8;
    static constexpr size_t kPointOffsetField = 80;
    static constexpr size_t kPointCountField = 84;

    // Day selectors of a rule word.
    static constexpr uint8_t kLast = 0xFF;
    static constexpr uint8_t kFirst = 0x00;
    static constexpr uint8_t kSecond = 0xF2;
    // Weekdays: 1 Monday ... 7 Sunday.
    static constexpr int kSunday = 7;

    // A rule word with bit 23 set; shiftHours (1-8, negative allowed) matters in start rules.
    static uint32_t Rule(int month, uint8_t selector, int weekday, int hour, int shiftHours = 1);
    // The rules of Central European, US Eastern and Sydney time, in their standard times.
    static uint32_t EuStart();
    static uint32_t EuEnd();
    static uint32_t UsStart();
    static uint32_t UsEnd();
    static uint32_t SydneyStart();
    static uint32_t SydneyEnd();

    // The four corners of an axis-aligned square around a centre, half a side wide (degrees).
    static std::vector<TimeZonePoint> Square(float latitude, float longitude, float half);

    static std::string Build(const std::vector<TimeZoneRecord>& zones);
    static void PutU32(std::string& file, size_t at, uint32_t value);
    static uint32_t GetU32(const std::string& file, size_t at);
    // The file at a host path; false when it cannot be written whole.
    static bool Write(const std::string& hostPath, const std::string& file);
};

}  // namespace cvnProviderTesting
