// The cosine-of-latitude table the routing configuration builds from its coordinate scale
// record: one row per step of whole y units just covering a degree, from 90 north to 90 south,
// each row cos(latitude) x 4096. The routines are the map database's (CCosLatTable.cpp there).
#pragma once

#include "CCoordScale.h"

#include <cstdint>
#include <vector>

struct GeoMapPoint;

class CCosLatTable {
public:
    // A squared distance that could not be measured.
    static constexpr uint32_t kFailed = 0xFFFFFFFFu;

    // 1 when built; on failure the table is empty and not ready.
    int Build(const CCoordScale& scale);
    void Reset();

    // Squared metres from P to segment AB (from P to the polyline); kFailed when a distance
    // cannot be measured. Results saturate below kFailed.
    uint32_t SegmentDistance(GeoMapPoint a, GeoMapPoint b, GeoMapPoint p) const;
    uint32_t PolylineDistance(const GeoMapPoint* points, uint32_t count, GeoMapPoint p) const;

    std::vector<uint16_t> rows;
    uint32_t originRow = 0;
    int32_t unitsPerRow = 1;
    int32_t decimetresPerUnit = 0;
    int ready = 0;
    CCoordScale scale;
};
