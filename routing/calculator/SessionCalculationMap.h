// What a calculation reads of the map through a map set's default session: layer and distance
// questions through the current routing configuration, the session's keyed attribute tables
// for a timed calculation, the map set's search key, the session's blocked-set and time-rule
// reads, and the engine's error callback. Made over a session and used on its thread; it must
// not outlive the session.
#pragma once

#include "cvnRCBlockedSet.h"
#include "cvnRCCalculate.h"
#include "cvnRCEndpointTimeCheck.h"

#include <cstdint>

class CDefaultSession;

// Kilometres between two map points: both to degrees through the current routing
// configuration's coordinate scale, then the distance on the sphere; 0 without a configuration.
double cvnRC_StraightKm(GeoMapPoint a, GeoMapPoint b);

class SessionCalculationMap final : public IRCCalculationMap {
public:
    explicit SessionCalculationMap(CDefaultSession& session);

    // False without a routing configuration.
    bool IsLayerRoutable(uint32_t layerId) override;
    double StraightKm(GeoMapPoint a, GeoMapPoint b) override { return cvnRC_StraightKm(a, b); }
    void SetTileInfo(int on) override;
    // The data is read as whole 32-bit keys, length counting bytes (a trailing part of a key
    // is dropped).
    void SetSearchKey(const void* data, uint32_t length) override;
    // 0 without a routing configuration or speed table.
    int16_t BaseSpeed() override;
    uint32_t DistanceToLength(double distance) override;
    IBlockedSetMap* BlockedMap() override { return &m_blocked; }
    IEndpointTimeMap* TimeMap() override { return &m_times; }
    // The session keeps no memory settings of its own: the engine's pool.
    cvnRCMemoryRequest MemorySettings() override { return cvnRCMemoryRequest{}; }
    void ReportError(int code) override;

private:
    CDefaultSession& m_session;
    cvnRCSessionBlockedMap m_blocked;
    cvnRCSessionTimeMap m_times;
};
