#include "CTimeZoneDatabase.h"

#include "TimeZoneRule.h"
#include "bvErrorLog.h"
#include "cvnGpsTime.h"
#include "cvnHost.h"
#include "cvnHostFile.h"
#include "cvnHostMemory.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr const char* kSource = "CTimeZoneDatabase";

// Zone record fields, bytes from the record's start.
constexpr uint32_t kStartRuleField = 48;
constexpr uint32_t kEndRuleField = 52;
constexpr uint32_t kOffsetField = 56;
constexpr uint32_t kMaxLatitudeField = 64;
constexpr uint32_t kMaxLongitudeField = 68;
constexpr uint32_t kMinLatitudeField = 72;
constexpr uint32_t kMinLongitudeField = 76;
constexpr uint32_t kPointOffsetField = 80;
constexpr uint32_t kPointCountField = 84;
constexpr uint32_t kPriorityField = 88;

constexpr int32_t kUnitsPerDegree = 100000;
constexpr int32_t kMaxLatitudeUnits = 90 * kUnitsPerDegree;
constexpr int32_t kMaxLongitudeUnits = 180 * kUnitsPerDegree;
// A zone outside every polygon still answers when one of its vertices is this close (degrees).
constexpr float kNearestVertexLimit = 0.1f;
constexpr float kNoNearestVertex = 1.1f;
// Offsets beyond this are no zone's: the record is damaged.
constexpr double kMaxOffsetHours = 24.0;
constexpr int64_t kMillisecondsPerDay = 86400000;
constexpr int64_t kMillisecondsPerHour = 3600000;

uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

float F32(const uint8_t* p)
{
    return std::bit_cast<float>(U32(p));
}

double F64(const uint8_t* p)
{
    return std::bit_cast<double>(static_cast<uint64_t>(U32(p)) | static_cast<uint64_t>(U32(p + 4)) << 32);
}

int SystemError()
{
    const uint32_t code = cvnHost::LastError();
    if (code == 0 || code > static_cast<uint32_t>(std::numeric_limits<int>::max()))
        return CTimeZoneDatabase::kErrorUnknown;
    return -static_cast<int>(code);
}

bool ValidTime(const cvnHost::SystemTime& t)
{
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59 || t.second > 59 ||
        t.milliseconds > 999)
        return false;
    const int64_t next = t.month == 12 ? cvnDaysFromCivil(t.year + 1, 1, 1) : cvnDaysFromCivil(t.year, t.month + 1, 1);
    return t.day <= next - cvnDaysFromCivil(t.year, t.month, 1);
}

bool MomentOf(uint32_t rule, int64_t year, int64_t& milliseconds)
{
    TimeZoneRule::Moment moment;
    if (!TimeZoneRule::Resolve(rule, year, moment))
        return false;
    milliseconds = cvnDaysFromCivil(moment.year, moment.month, moment.day) * kMillisecondsPerDay +
                   moment.hour * kMillisecondsPerHour;
    return true;
}

}  // namespace

CTimeZoneDatabase::~CTimeZoneDatabase()
{
    Close();
}

int CTimeZoneDatabase::Open(std::u16string_view path)
{
    Close();
    const cvnHost::Ref<cvnHost::File> file =
        cvnHost::OpenFile(path, cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite);
    if (!file)
        return SystemError();
    const std::optional<cvnHost::FileStat> stat = file->Stat();
    if (!stat)
        return SystemError();
    if (stat->size < kRecordSize) {
        bvErrorLog_Write(kSource, __LINE__, "Time-zone file too short");
        return kErrorDamaged;
    }
    const void* view = file->MapView(0, static_cast<size_t>(stat->size));
    if (view == nullptr)
        return SystemError();
    m_view = static_cast<const uint8_t*>(view);
    m_size = stat->size;

    // The record array ends where the first record's points begin.
    const uint32_t first = U32(m_view + kPointOffsetField);
    if (first % kRecordSize != 0 || first > m_size) {
        Close();
        bvErrorLog_Write(kSource, __LINE__, "Time-zone file: record array not whole");
        return kErrorDamaged;
    }
    m_records = first / kRecordSize;
    for (uint32_t i = 0; i < m_records; ++i) {
        if (U32(m_view + static_cast<uint64_t>(i) * kRecordSize + kPointOffsetField) > m_size) {
            Close();
            bvErrorLog_Write(kSource, __LINE__, "Time-zone file: points past the end");
            return kErrorDamaged;
        }
    }
    m_valid = Check();
    if (!m_valid)
        bvErrorLog_Write(kSource, __LINE__, "Time-zone file: points not in record order; unusable");
    return 0;
}

bool CTimeZoneDatabase::Check() const
{
    // Without records there is nothing to answer from.
    if (m_records == 0)
        return false;
    uint64_t end = 0;
    for (uint32_t i = 0; i < m_records; ++i) {
        const uint8_t* record = m_view + static_cast<uint64_t>(i) * kRecordSize;
        const uint64_t offset = U32(record + kPointOffsetField);
        if (i > 0 && offset != end)
            return false;
        end = offset + static_cast<uint64_t>(U32(record + kPointCountField)) * kPointSize;
    }
    return end == m_size;
}

void CTimeZoneDatabase::Close()
{
    if (m_view != nullptr)
        cvnHost::UnmapView(m_view);
    m_view = nullptr;
    m_size = 0;
    m_records = 0;
    m_valid = false;
    m_latitude = 0.0f;
    m_longitude = 0.0f;
    m_positionSet = false;
    m_lookedUp = false;
    m_found = false;
    m_zone = Zone{};
}

int CTimeZoneDatabase::SetPosition(int32_t longitude, int32_t latitude)
{
    if (latitude < -kMaxLatitudeUnits || latitude > kMaxLatitudeUnits || longitude < -kMaxLongitudeUnits ||
        longitude > kMaxLongitudeUnits)
        return 0;
    m_latitude = static_cast<float>(latitude / static_cast<double>(kUnitsPerDegree));
    m_longitude = static_cast<float>(longitude / static_cast<double>(kUnitsPerDegree));
    m_positionSet = true;
    m_lookedUp = false;
    m_found = false;
    return 1;
}

void CTimeZoneDatabase::Lookup()
{
    m_lookedUp = true;
    m_found = false;
    const float x = m_latitude;
    const float y = m_longitude;
    bool haveInside = false;
    int insidePriority = 0;
    Zone inside;
    bool haveNearest = false;
    float nearestDistance = kNoNearestVertex;
    Zone nearest;

    for (uint32_t i = 0; i < m_records; ++i) {
        const uint8_t* record = m_view + static_cast<uint64_t>(i) * kRecordSize;
        if (!(x <= F32(record + kMaxLatitudeField) && y <= F32(record + kMaxLongitudeField) &&
              x >= F32(record + kMinLatitudeField) && y >= F32(record + kMinLongitudeField)))
            continue;
        // Checked again here: another program may write the file while it is mapped.
        const uint64_t offset = U32(record + kPointOffsetField);
        const uint64_t count = U32(record + kPointCountField);
        if (count == 0 || offset > m_size || count > (m_size - offset) / kPointSize)
            continue;

        const uint8_t* point = m_view + offset;
        float ax = F32(point + (count - 1) * kPointSize);
        float ay = F32(point + (count - 1) * kPointSize + 4);
        bool contains = false;
        float closestSquared = std::numeric_limits<float>::infinity();
        for (uint64_t j = 0; j < count; ++j, point += kPointSize) {
            const float bx = F32(point);
            const float by = F32(point + 4);
            if ((ay < y && y <= by) || (by < y && y <= ay)) {
                if (x - ax < (y - ay) * (bx - ax) / (by - ay))
                    contains = !contains;
            }
            const float dx = x - bx;
            const float dy = y - by;
            const float squared = dx * dx + dy * dy;
            if (squared < closestSquared)
                closestSquared = squared;
            ax = bx;
            ay = by;
        }

        const Zone zone{U32(record + kStartRuleField), U32(record + kEndRuleField), F64(record + kOffsetField)};
        const int priority = record[kPriorityField];
        if (contains) {
            if (!haveInside || priority > insidePriority) {
                haveInside = true;
                insidePriority = priority;
                inside = zone;
            }
        } else {
            const float distance = std::sqrt(closestSquared);
            if (distance <= kNearestVertexLimit && distance < nearestDistance) {
                haveNearest = true;
                nearestDistance = distance;
                nearest = zone;
            }
        }
    }
    if (haveInside || haveNearest) {
        m_zone = haveInside ? inside : nearest;
        m_found = true;
    }
}

int CTimeZoneDatabase::GetUtcOffset(float& offsetHours)
{
    if (!m_valid || !m_positionSet)
        return 0;
    if (!m_lookedUp)
        Lookup();
    if (!m_found) {
        const int degrees = static_cast<int>(std::trunc(m_longitude));
        offsetHours = static_cast<float>(degrees / 15);
        return 1;
    }
    if (!std::isfinite(m_zone.offsetHours) || std::fabs(m_zone.offsetHours) > kMaxOffsetHours)
        return 0;
    offsetHours = static_cast<float>(m_zone.offsetHours);
    return 1;
}

int CTimeZoneDatabase::GetOffsetAndDst(float& offsetHours, bool& inDst, int8_t& shiftHours,
                                       const cvnHost::SystemTime* utc)
{
    inDst = false;
    shiftHours = 0;
    const int result = GetUtcOffset(offsetHours);
    if (result == 0 || !m_found || m_zone.startRule == 0 || m_zone.endRule == 0)
        return result;
    const cvnHost::SystemTime time = utc != nullptr ? *utc : cvnHost::GetSystemTime();
    if (InDaylightSaving(time)) {
        inDst = true;
        shiftHours = static_cast<int8_t>(TimeZoneRule::ShiftHours(m_zone.startRule));
    }
    return result;
}

bool CTimeZoneDatabase::InDaylightSaving(const cvnHost::SystemTime& utc) const
{
    if (!ValidTime(utc))
        return false;
    // Local standard time, the offset cut to whole minutes.
    const double magnitude = std::fabs(m_zone.offsetHours);
    const double hours = std::trunc(magnitude);
    const int64_t minutes =
        static_cast<int64_t>(hours) * 60 + static_cast<int64_t>(std::trunc((magnitude - hours) * 60.0));
    const int64_t shift = (m_zone.offsetHours < 0 ? -minutes : minutes) * 60000;
    const int64_t local = cvnDaysFromCivil(utc.year, utc.month, utc.day) * kMillisecondsPerDay +
                          ((utc.hour * 60 + utc.minute) * 60 + utc.second) * 1000 + utc.milliseconds + shift;

    int64_t day = local / kMillisecondsPerDay;
    if (local % kMillisecondsPerDay < 0)
        --day;
    int64_t year = 0, month = 0, date = 0;
    cvnCivilFromDays(day, year, month, date);
    int64_t start = 0, end = 0;
    if (!MomentOf(m_zone.startRule, year, start) || !MomentOf(m_zone.endRule, year, end))
        return false;
    // An end before the start is a southern zone: daylight saving spans the new year.
    if (end < start)
        return local >= start || local <= end;
    return start <= local && local <= end;
}
