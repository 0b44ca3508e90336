#include "CTimeZoneFileWriter.h"

#include <algorithm>
#include <bit>
#include <fstream>

namespace cvnProviderTesting {

namespace {

void PutF32(std::string& file, size_t at, float value)
{
    CTimeZoneFileWriter::PutU32(file, at, std::bit_cast<uint32_t>(value));
}

TimeZoneBox Extent(const std::vector<TimeZonePoint>& ring)
{
    TimeZoneBox box;
    if (ring.empty())
        return box;
    box = {ring[0].latitude, ring[0].longitude, ring[0].latitude, ring[0].longitude};
    for (const TimeZonePoint& p : ring) {
        box.maxLatitude = std::max(box.maxLatitude, p.latitude);
        box.maxLongitude = std::max(box.maxLongitude, p.longitude);
        box.minLatitude = std::min(box.minLatitude, p.latitude);
        box.minLongitude = std::min(box.minLongitude, p.longitude);
    }
    return box;
}

}  // namespace

uint32_t CTimeZoneFileWriter::Rule(int month, uint8_t selector, int weekday, int hour, int shiftHours)
{
    const int magnitude = shiftHours < 0 ? -shiftHours : shiftHours;
    uint32_t rule = static_cast<uint32_t>(hour & 0xFF) | static_cast<uint32_t>(selector) << 8 |
                    static_cast<uint32_t>(weekday & 0x7F) << 16 | 1u << 23 | static_cast<uint32_t>(month & 0xF) << 24;
    if (magnitude >= 1)
        rule |= static_cast<uint32_t>((magnitude - 1) & 0x7) << 28;
    if (shiftHours < 0)
        rule |= 1u << 31;
    return rule;
}

uint32_t CTimeZoneFileWriter::EuStart() { return Rule(3, kLast, kSunday, 2); }
uint32_t CTimeZoneFileWriter::EuEnd() { return Rule(10, kLast, kSunday, 2); }
uint32_t CTimeZoneFileWriter::UsStart() { return Rule(3, kSecond, kSunday, 2); }
uint32_t CTimeZoneFileWriter::UsEnd() { return Rule(11, kFirst, kSunday, 1); }
uint32_t CTimeZoneFileWriter::SydneyStart() { return Rule(10, kFirst, kSunday, 2); }
uint32_t CTimeZoneFileWriter::SydneyEnd() { return Rule(4, kFirst, kSunday, 2); }

std::vector<TimeZonePoint> CTimeZoneFileWriter::Square(float latitude, float longitude, float half)
{
    return {{latitude - half, longitude - half},
            {latitude - half, longitude + half},
            {latitude + half, longitude + half},
            {latitude + half, longitude - half}};
}

std::string CTimeZoneFileWriter::Build(const std::vector<TimeZoneRecord>& zones)
{
    size_t points = 0;
    for (const TimeZoneRecord& zone : zones)
        points += zone.ring.size();
    std::string file(zones.size() * kRecordSize + points * kPointSize, '\0');
    size_t next = zones.size() * kRecordSize;
    for (size_t i = 0; i < zones.size(); ++i) {
        const TimeZoneRecord& zone = zones[i];
        const size_t at = i * kRecordSize;
        PutU32(file, at + 48, zone.startRule);
        PutU32(file, at + 52, zone.endRule);
        const uint64_t offset = std::bit_cast<uint64_t>(zone.offsetHours);
        PutU32(file, at + 56, static_cast<uint32_t>(offset));
        PutU32(file, at + 60, static_cast<uint32_t>(offset >> 32));
        const TimeZoneBox box = zone.box ? *zone.box : Extent(zone.ring);
        PutF32(file, at + 64, box.maxLatitude);
        PutF32(file, at + 68, box.maxLongitude);
        PutF32(file, at + 72, box.minLatitude);
        PutF32(file, at + 76, box.minLongitude);
        PutU32(file, at + kPointOffsetField, static_cast<uint32_t>(next));
        PutU32(file, at + kPointCountField, static_cast<uint32_t>(zone.ring.size()));
        file[at + 88] = static_cast<char>(zone.priority);
        for (const TimeZonePoint& p : zone.ring) {
            PutF32(file, next, p.latitude);
            PutF32(file, next + 4, p.longitude);
            next += kPointSize;
        }
    }
    return file;
}

void CTimeZoneFileWriter::PutU32(std::string& file, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[at + i] = static_cast<char>(value >> (8 * i));
}

uint32_t CTimeZoneFileWriter::GetU32(const std::string& file, size_t at)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(file[at + i])) << (8 * i);
    return value;
}

bool CTimeZoneFileWriter::Write(const std::string& hostPath, const std::string& file)
{
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace cvnProviderTesting
