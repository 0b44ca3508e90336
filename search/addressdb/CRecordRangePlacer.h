// The address searcher's own house-number placer: along the number range of the street
// record, without the map's geometry. Position words: {record, kind, fraction along the
// record x 65536, 0}.
#pragma once

#include "CHouseNumberState.h"

class CDbSearchCursor;

class CRecordRangePlacer final : public IHouseNumberPlacer {
public:
    static constexpr int32_t kFractionUnit = 0x10000;

    explicit CRecordRangePlacer(CDbSearchCursor& table) : m_table(table) {}

    bool PlaceNumber(int32_t record, const char* number, bool middle, CHousePosition* position, int* kind, char* text,
                     size_t room) override;
    // The middle of a record with at least one feature reference.
    bool RecordCenter(int32_t record, CHousePosition* position) override;

private:
    CDbSearchCursor& m_table;
};

class IFeaturePointSource;
struct GeoPoint;

// The point a feature placer's position holds.
GeoPoint PointOf(const CHousePosition& position);

// The placer over the map's geometry: the search cursor locates the number on the record and
// the map gives the point on the record's first feature. Position words: the point's two
// doubles (longitude, latitude).
class CFeaturePointPlacer final : public IHouseNumberPlacer {
public:
    CFeaturePointPlacer(CDbSearchCursor& table, IFeaturePointSource& points) : m_table(table), m_points(points) {}

    bool PlaceNumber(int32_t record, const char* number, bool middle, CHousePosition* position, int* kind, char* text,
                     size_t room) override;
    // The point halfway along the record's first feature.
    bool RecordCenter(int32_t record, CHousePosition* position) override;

private:
    CDbSearchCursor& m_table;
    IFeaturePointSource& m_points;
};
