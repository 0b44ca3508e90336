#include "CRecordRangePlacer.h"

#include "CDbSearchCursor.h"
#include "MainLayRecord.h"

#include <cmath>
#include <cstring>

bool CRecordRangePlacer::PlaceNumber(int32_t record, const char* number, bool middle, CHousePosition* position,
                                     int* kind, char* text, size_t room)
{
    MainLayRecord* reader = m_table.Reader();
    char buffer[MainLayRecord::kRecordBufferSize] = {};
    if (reader == nullptr || record < 1 || !reader->ReadRecord(static_cast<uint32_t>(record), buffer, nullptr, true)) {
        return false;
    }
    double fraction = 0.5;
    int side = 2;
    if (middle) {
        if (text != nullptr && room != 0) {
            text[0] = '\0';
        }
    } else if (!reader->LocateNumber(number, &side, &fraction, text, room)) {
        return false;
    }
    *kind = side;
    *position = CHousePosition{{record, side, static_cast<int32_t>(std::lround(fraction * kFractionUnit)), 0}};
    return true;
}

bool CRecordRangePlacer::RecordCenter(int32_t record, CHousePosition* position)
{
    CSearchSource source;
    if (record < 1 || !m_table.RecordToFeature(static_cast<uint32_t>(record), &source) || source.valid == 0 ||
        source.referenceCount == 0) {
        return false;
    }
    *position = CHousePosition{{record, 2, kFractionUnit / 2, 0}};
    return true;
}

namespace {

CHousePosition PositionOf(const GeoPoint& point)
{
    CHousePosition position;
    static_assert(sizeof position.words == sizeof point);
    std::memcpy(position.words, &point, sizeof point);
    return position;
}

}  // namespace

GeoPoint PointOf(const CHousePosition& position)
{
    GeoPoint point{};
    std::memcpy(&point, position.words, sizeof point);
    return point;
}

bool CFeaturePointPlacer::PlaceNumber(int32_t record, const char* number, bool middle, CHousePosition* position,
                                      int* kind, char* text, size_t room)
{
    char formatted[kDbNameBuffer] = {};
    CFeatureLocation location;
    // The middle is the point halfway along the feature, whatever its numbers.
    const CFeatureLocationRequest request{middle ? nullptr : number, record < 1 ? 0u : static_cast<uint32_t>(record),
                                          middle};
    const bool found = record >= 1 && m_table.GetFeatureLocation(m_points, request, &location, formatted);
    if (text != nullptr && room != 0) {
        const size_t n = ::strnlen(formatted, room - 1);
        std::memcpy(text, formatted, n);
        text[n] = '\0';
    }
    if (!found) {
        return false;
    }
    *kind = location.kind;
    *position = PositionOf(location.point);
    return true;
}

bool CFeaturePointPlacer::RecordCenter(int32_t record, CHousePosition* position)
{
    CFeatureLocation location;
    const CFeatureLocationRequest request{nullptr, record < 1 ? 0u : static_cast<uint32_t>(record), true};
    if (record < 1 || !m_table.GetFeatureLocation(m_points, request, &location, nullptr)) {
        return false;
    }
    *position = PositionOf(location.point);
    return true;
}
