// The containers that carry the endpoint search's candidates through a route calculation:
// one requested position with its candidates, the chosen candidate as a route path stores it,
// a stop with its two endpoints and the list of stops. Plain values: copies are deep and
// nothing locks.
#pragma once

#include "CRoadSegment.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One candidate place of the endpoint search (byte-copied, so its layout is fixed).
struct cvnRCEndpointCandidate {
    CRoadSegment segment;          // oriented in the direction of travel
    double x;                      // projected point, degrees
    double y;
    double fraction;               // along the stored geometry; -1.0 unknown
    uint16_t nodeIndex;
    uint8_t carried[6];
    CRoadSegment associated;       // empty when there is none
    uint32_t word;
    uint8_t byte;
    uint8_t reserved0[3];
    uint32_t startDistance;        // cost units from the segment's geometric start
    uint32_t startDistanceCopy;
    uint32_t positionDistance;     // from the requested position
    uint32_t nodeId;
    uint16_t nodeValue;
    uint8_t reserved1[2];
    uint8_t level;                 // 255 unset
    uint8_t reserved2[3];
    uint32_t direction;            // secondary layers only
    uint32_t secondaryLayer;       // 1 when the segment's layer is not a routable road layer

    static cvnRCEndpointCandidate Empty();
    uint32_t LayerId() const { return segment.LayerId(); }
};
static_assert(sizeof(CRoadSegment) == 32);
static_assert(sizeof(cvnRCEndpointCandidate) == 136);
static_assert(offsetof(cvnRCEndpointCandidate, associated) == 64);
static_assert(offsetof(cvnRCEndpointCandidate, startDistance) == 104);
static_assert(offsetof(cvnRCEndpointCandidate, level) == 124);
static_assert(offsetof(cvnRCEndpointCandidate, direction) == 128);

struct EndpointRecord {
    cvnRCEndpointCandidate candidate;
    double requestedX;
    double requestedY;
    uint32_t secondaryLayer;
    uint32_t valid;
};
static_assert(sizeof(EndpointRecord) == 160);

class RouteEndpoint {
public:
    static constexpr uint32_t kGrowthStep = 10;
    // Operations see the count's low 16 bits, so no more are taken.
    static constexpr uint32_t kMaxCandidates = 0xFFFF;

    uint32_t GetCandidateCount() const { return static_cast<uint32_t>(m_candidates.size()) & 0xFFFFu; }
    const cvnRCEndpointCandidate* GetCandidate(uint32_t i) const { return &m_candidates[i]; }
    cvnRCEndpointCandidate* GetCandidate(uint32_t i) { return &m_candidates[i]; }

    // 0 for a candidate of another layer or secondary-layer flag than those held, or when
    // the endpoint is full.
    int AddCandidate(const cvnRCEndpointCandidate& candidate);
    // The record of candidate i; its valid flag (also the result) is 0 when i is not below
    // the count.
    int MakeRecord(EndpointRecord& record, uint32_t i) const;
    // Appends the other's candidates when both name the same position on the same layer.
    int MergeIfSame(const RouteEndpoint& other);

    void SetPosition(double x, double y) { m_x = x; m_y = y; }
    void SetMapPoint(int32_t x, int32_t y) { m_mapX = x; m_mapY = y; }
    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    // The requested position as two adjacent doubles, x then y.
    const double* GetPositionData() const { return &m_x; }
    int32_t GetMapX() const { return m_mapX; }
    int32_t GetMapY() const { return m_mapY; }
    uint32_t GetLayerId() const { return m_layer; }
    uint32_t IsSecondaryLayer() const { return m_secondary; }

private:
    std::vector<cvnRCEndpointCandidate> m_candidates;
    double m_x = 0.0;
    double m_y = 0.0;
    int32_t m_mapX = 0;
    int32_t m_mapY = 0;
    uint32_t m_secondary = 0;
    uint16_t m_layer = 0;
};

class RouteStop {
public:
    static constexpr uint32_t kInitialKind = 2;

    RouteEndpoint& GetFirstEndpoint() { return m_first; }
    RouteEndpoint& GetSecondEndpoint() { return m_second; }
    const RouteEndpoint& GetFirstEndpoint() const { return m_first; }
    const RouteEndpoint& GetSecondEndpoint() const { return m_second; }
    void GetPosition(double& x, double& y) const { x = m_first.GetX(); y = m_first.GetY(); }
    // The first candidate's projected point; false (out untouched) without a candidate.
    bool GetFirstPoint(double& x, double& y) const;

    const char* GetName() const { return m_named ? m_name.c_str() : nullptr; }
    void SetName(const char* text);

    int MergeIfSame(const RouteStop& other);
    // Smallest x, largest x, smallest y, largest y.
    void GetBoundingBox(double (&box)[4]) const;

    uint32_t value = 0;
    uint32_t set = 0;
    uint32_t kind = kInitialKind;

private:
    std::string m_name;
    bool m_named = false;
    RouteEndpoint m_first;
    RouteEndpoint m_second;
};

class RouteStopList {
public:
    static constexpr uint32_t kGrowthStep = 10;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_stops.size()); }
    RouteStop& GetAt(uint32_t i) { return m_stops[i]; }
    const RouteStop& GetAt(uint32_t i) const { return m_stops[i]; }
    // Only a stop that was filled in (set word nonzero); 0 otherwise.
    int Append(const RouteStop& stop);
    // Ignored for -1, for an index with bit 27 set and for one not below the count.
    void RemoveAt(int32_t i);

private:
    std::vector<RouteStop> m_stops;
};
