// The route endpoint search: the candidate places on the road network from which a route may
// start or at which it may end, for a position, a given segment or a stored road object; and
// the search-area settings that each map set's "rte_bm.cfg" gives.
#pragma once

#include "CRoadNetwork.h"
#include "CRoutingConnection.h"
#include "GeoTypes.h"
#include "RouteEndpoint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The growing search's limits, one process-wide set, replaced by each map set's "rte_bm.cfg".
struct SearchAreaValues {
    int32_t initialRadius = 20000;
    int32_t increaseValue = 10000;
    int32_t maxSize = 100000;
    uint16_t maxConnects = 10;

    bool operator==(const SearchAreaValues&) const = default;
};

// The first routing-parameter reader of each map set's round.
class SearchAreaSettings : public CRoutingConnection {
public:
    static SearchAreaSettings& Instance();

    // 1 when "rte_bm.cfg" in the folder gave four non-zero values (or no routable map is loaded,
    // and nothing is read); 0 keeps the previous values and ends the map set's round.
    int Load(const char* folder, const char* secondPath, uint32_t routingSets);
    int Connect(const char* routingMapPath, const char* firstMapPath, uint32_t routingSets) override
    {
        return Load(routingMapPath, firstMapPath, routingSets);
    }

    SearchAreaValues Get() const;
    void Set(const SearchAreaValues& values);

private:
    SearchAreaValues m_values;
};

// One map set's search record: the nearest-segment radius and its two factors, then the
// search-area settings as they were when the record was made.
struct EndpointSearchArea {
    int32_t nearestRadius = 500;
    int32_t factor2 = 2;
    int32_t factor3 = 3;
    SearchAreaValues area;

    static constexpr size_t kWords = 7;
    void ToWords(uint32_t (&words)[kWords]) const;
    void FromWords(const uint32_t (&words)[kWords]);
};

// One tile-index result (56 bytes): the segment of the tile entry or of the node, whether it
// marks a node and whether it runs against the entry's segments.
struct TileIndexResult {
    CRoadSegment segment;
    uint32_t entry = 0;
    uint32_t isNode = 0;
    uint32_t against = 0;
    uint32_t reserved[3] = {};
};
static_assert(sizeof(TileIndexResult) == 56);

// A stored road object: its layer, feature and node (the searcher's form of the caller's record).
struct RoadObjectRequest {
    uint32_t words[10] = {};
    uint32_t Layer() const { return words[0]; }
};

// The caller's heading: a value, the heading in compass degrees and an offset.
struct HeadingRecord {
    int32_t value = 0;
    int32_t heading = 0;
    int32_t offset = 0;
};

// What the endpoint search reads of a map set's road network and tile index.
class IEndpointSearchMap {
public:
    virtual ~IEndpointSearchMap() = default;
    // The segments near a point (degrees) within radius (map units) at the level, nearest first;
    // 0 when none were found or the query failed.
    virtual int FindNearestSegments(GeoPoint point, uint32_t radius, uint32_t level, uint32_t type,
                                    CNearSegmentResult& result) = 0;
    // The nearest point of a segment to a point (degrees) as a nearest-segment entry; 0 on failure.
    virtual int ProjectOnSegment(const CRoadSegment& segment, GeoPoint point, CNearSegmentEntry& entry) = 0;
    // Where the point lies along the segment's stored geometry from end A, 0.0 to 1.0; -1.0 when
    // it cannot be told.
    virtual double GetPointFraction(const CRoadSegment& segment, GeoPoint point) = 0;
    // The segment's feature read through a cursor: its shape from end A to end B (map units);
    // 0 when it cannot be read.
    virtual int ReadFeature(const CRoadSegment& segment, std::vector<GeoMapPoint>& shape) = 0;
    // The segment's length and time values in cost units; 0 when they cannot be read.
    virtual int GetSegmentValues(const CRoadSegment& segment, uint32_t& length, uint32_t& time) = 0;
    // The turn mask of the segment's far junction for the front that starts from it (backward:
    // a destination's) and the segment's key byte there; 0 when they cannot be read. A map
    // without junction data answers none (mask 0, key 255).
    virtual int GetSegmentJunction(const CRoadSegment&, bool, uint32_t& mask, uint8_t& key)
    {
        mask = 0;
        key = 255;
        return 1;
    }
    // The segment's flag bits as the route search's moves carry them (speed category, access,
    // through-traffic area, ...); a map whose segments come with them leaves it as it is.
    virtual void FillRouteBits(CRoadSegment&) {}
    // The segments that meet at end B of the segment; 0 when the node cannot be read.
    virtual int GetNodeSegments(const CRoadSegment& segment, std::vector<CRoadSegment>& out) = 0;
    // The tile index around a point (map units) within a radius of its units, appending at most
    // room results; 0 when the search fails.
    virtual int SearchTileIndex(GeoMapPoint point, int32_t radius, std::vector<TileIndexResult>& results,
                                uint32_t room) = 0;
    // The segments of a result's tile entry; 0 on failure.
    virtual int QueryTileIndex(const TileIndexResult& result, std::vector<CRoadSegment>& out) = 0;
    // Whether a layer is a routable road layer, and the segment of a stored road object on it.
    virtual bool IsRoutableRoadLayer(uint32_t layer) = 0;
    virtual int GetObjectSegment(const RoadObjectRequest& object, CRoadSegment& segment) = 0;
};

class EndpointSearcher {
public:
    // Statuses.
    static constexpr int kFound = 0;
    static constexpr int kFailed = 1;
    static constexpr int kUnfinished = 2;
    static constexpr int kNoSegment = 3;
    static constexpr int kClosed = 4;
    static constexpr int kObjectUnusable = 5;
    static constexpr int kNotRoadLayer = 6;
    static constexpr int kDirectionRefused = 7;
    // Kinds and strategies.
    static constexpr int kDestination = 0;
    static constexpr int kStart = 1;
    static constexpr int kGrowingOnly = 0;
    static constexpr int kNearestOnly = 1;
    static constexpr int kNearestThenGrowing = 2;
    // Mode 1 ignores one-way rules (on foot).
    static constexpr int32_t kModeIgnoreOneWay = 1;
    static constexpr uint32_t kMaxNearest = 20;

    explicit EndpointSearcher(IEndpointSearchMap& map);

    // The searcher of a map, made with its search record on first use; ReleaseForMapSet drops it
    // when the map goes.
    static EndpointSearcher* GetForMapSet(IEndpointSearchMap& map);
    static void ReleaseForMapSet(IEndpointSearchMap& map);

    void SetMode(int32_t mode) { m_mode = mode; }
    int32_t GetMode() const { return m_mode; }
    EndpointSearchArea& GetArea() { return m_area; }
    void SetNoFallback(bool on) { m_noFallback = on; }

    // Each search clears the endpoint first and answers a status. A nearest-segment candidate
    // carries the projected point, the fraction along the stored geometry, the shape index of
    // its piece as node index, the cost and time values of the stretch ahead of it (start
    // distance and its copy, the heading penalty included) and the number of segments at the
    // node it runs into. A segment whose fraction lies outside 0..1 gives none and the search
    // goes on with the next.
    int FindByPosition(GeoPoint position, RouteEndpoint& endpoint, int kind, int strategy,
                       const HeadingRecord* heading);
    // Start into the stop's first endpoint, destination into its second; the first failing
    // run's status.
    int FindBothByPosition(GeoPoint position, uint32_t value, RouteStop& stop);
    int FindBySegment(const CRoadSegment& segment, GeoPoint position, int kind, bool directionFlag,
                      RouteEndpoint& endpoint);
    int FindBothBySegment(const CRoadSegment& segment, GeoPoint position, uint32_t value, RouteStop& stop);
    int FindByObject(GeoPoint position, const RoadObjectRequest& object, int kind, RouteEndpoint& endpoint);
    // Without a position the object's segment is taken at its end A.
    int FindByObject(const RoadObjectRequest& object, int kind, RouteEndpoint& endpoint);
    int FindBothByObject(GeoPoint position, const RoadObjectRequest& object, uint32_t value, RouteStop& stop);
    // The projected point of the object's first candidate near the position; 0 on failure.
    int FindNearestPoint(GeoPoint position, const RoadObjectRequest& object, int kind, GeoPoint& out);

private:
    int Nearest(GeoPoint position, RouteEndpoint& endpoint, int kind, bool directionFlag, const HeadingRecord* heading);
    int Growing(GeoPoint position, RouteEndpoint& endpoint, int kind);
    int Evaluate(const CNearSegmentEntry& entry, RouteEndpoint& endpoint, int kind,
                 const HeadingRecord* heading, bool& skipped);
    int AddCandidate(const CRoadSegment& segment, const CNearSegmentEntry& entry, double fraction, bool backward,
                     uint32_t penalty, int kind, RouteEndpoint& endpoint);
    uint32_t HeadingPenalty(const HeadingRecord& heading) const;
    static void Finish(RouteEndpoint& endpoint, GeoPoint position);
    static void StoreBoth(RouteStop& stop, uint32_t value);

    IEndpointSearchMap& m_map;
    int32_t m_mode = 0;
    EndpointSearchArea m_area;
    bool m_noFallback = false;
};
