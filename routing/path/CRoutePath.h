// A calculated route as the routing engine keeps it: the segments from the start to the
// destination, the endpoint records that say where on the first and last segment it begins and
// ends, the via markers, an optional departure time and the two caches. One calculation fills
// a path; readers come afterwards, so segments and markers are read without a lock and only
// the caches (and their invalidation) are guarded.
#pragma once

#include "CDateTime.h"
#include "CImageList.h"
#include "CRoadSegment.h"
#include "CSegmentCosts.h"
#include "GeoTypes.h"
#include "RouteEndpoint.h"
#include "RoutePathCaches.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CRoadNetwork;
class IEngLock;
class ISegmentGeometry;
class ISegmentList;

// The stop of a via point, byte-copied between paths.
struct ViaMarker {
    double requestedX = 0.0;   // the stop's position from the request, degrees
    double requestedY = 0.0;
    uint32_t segmentIndex = 0;
    uint32_t unused = 0;
    // Bytes 32-63 of the stop's candidate: projected point, fraction, node index, one word.
    double x = 0.0;
    double y = 0.0;
    double fraction = -1.0;
    uint16_t nodeIndex = 0;
    uint8_t carried[6] = {};
};
static_assert(sizeof(ViaMarker) == 56);
static_assert(offsetof(ViaMarker, x) == 24);
static_assert(offsetof(ViaMarker, nodeIndex) == 48);

struct TimeRuleRef {
    uint32_t ruleId = 0;
    uint16_t value = 0;
};

// The path segments that reference one time rule.
struct TimeRuleGroup {
    uint32_t ruleId = 0;
    std::vector<uint32_t> segments;
    uint16_t value = 0;
};
using TimeRuleGroupList = std::vector<TimeRuleGroup>;

struct JunctionImageInfo {
    uint16_t values[2] = {0, 0};
    uint32_t length = 0;   // segments the image covers
};

// What a path reads of the map set of a session. Any part may be missing (null): the
// operations that need it then answer as for a failed read. Scales, distances and speeds come
// from the current routing configuration, as for the rest of the map engine.
class IRoutePathMap {
public:
    virtual ~IRoutePathMap() = default;
    virtual CRoadNetwork* GetRoadNetwork() = 0;
    virtual ISegmentGeometry* GetSegmentGeometry() = 0;
    virtual IRoadNameSource* GetNameSource() = 0;
    // Appends the segment's counterparts on the level, in its running sense (the connection
    // finder's mapping); 0 when they cannot be listed.
    virtual int MapToLevel(const CRoadSegment& segment, uint32_t level, ISegmentList& list) = 0;
    // The routable segments linked to a secondary-layer one, and the secondary-layer segments
    // linked to a routable one; 0 on failure.
    virtual int GetLinkedSegments(const CRoadSegment& secondary, ISegmentList& list) = 0;
    virtual int VisitLinks(const CRoadSegment& routable, ISegmentList& list) = 0;
    // Where a point (degrees) lies along the segment's stored geometry, 0.0 to 1.0; -1.0 when
    // it cannot be told.
    virtual double GetPointFraction(const CRoadSegment& segment, double x, double y) = 0;

    // Time rules: whether the engine's switch is on, and the rules whose node range overlaps
    // the segment's (appended); 0 when they cannot be read.
    virtual bool TimeRulesEnabled() { return false; }
    virtual int GetTimeRuleRefs(const CRoadSegment&, std::vector<TimeRuleRef>&) { return 0; }
    // Junction images: the link-table entry matching a run of segments (two values, its length
    // in segments and an image number), the image row id of the segment's layer (-1 none) and
    // a new handle, owned by the caller, on the entry stored under a key in the layer's image
    // list; 0 or null when there is none.
    virtual int GetLinks(const CRoadSegment*, uint32_t, uint16_t (&)[2], uint32_t&, uint32_t&) { return 0; }
    virtual int32_t GetImageRowId(const CRoadSegment&) { return -1; }
    virtual std::unique_ptr<CMediaEntryHandle> FindImage(const CRoadSegment&, const char*) { return nullptr; }
    // The segments connected at the junction a segment leads into, as the connection query
    // lists them at a level (direction 2 or 0); 0 when the query fails.
    virtual int ListConnections(const CRoadSegment&, uint32_t, uint32_t, ISegmentList&) { return 0; }
    // The code page of the segment's layer; null when unknown.
    virtual const void* GetCodePage(const CRoadSegment&) { return nullptr; }
    // A time rule's routing value, read under the time-rule table's lock; the cost value the
    // road network keeps for a segment; the scale that routing values are applied with.
    virtual int GetTimeRuleValue(uint32_t, CRoutingValue&) { return 0; }
    virtual int GetSegmentCost(const CRoadSegment&, uint32_t&) { return 0; }
    virtual const IEventCostScale* GetCostScale() { return nullptr; }
};

// What a path can be built from: per index the feature and node range of one segment.
struct SegmentSourceRecord {
    uint8_t layer = 0;         // 7 bits
    uint8_t level = 0;         // 3 bits
    uint32_t recordNumber = 0;
    uint16_t value = 0;
    uint16_t nodeA = 0;        // 13 bits each
    uint16_t nodeB = 0;
};
class ISegmentSource {
public:
    virtual ~ISegmentSource() = default;
    // 0 when the index has no record.
    virtual int Get(uint32_t index, SegmentSourceRecord& record) = 0;
};

// Receives the segments met at a junction of the path.
class IJunctionVisitor {
public:
    virtual ~IJunctionVisitor() = default;
    virtual void Begin() = 0;
    // 0 stops the enumeration.
    virtual int Visit(const CRoadSegment& segment) = 0;
};

class CRoutePath {
public:
    static constexpr uint32_t kNoList = 0xFFFFFFFFu;
    static constexpr uint32_t kMarkerGrowth = 10;
    static constexpr uint32_t kSegmentGrowth = 10;

    CRoutePath();
    // The copy takes segments, endpoint records, departure time and time codes; never the
    // via markers.
    CRoutePath(const CRoutePath& other);
    CRoutePath& operator=(const CRoutePath& other);
    ~CRoutePath();

    void Clear();
    // n segments, not initialised; 0 (and no segments) when memory is short.
    int Allocate(uint32_t n);
    void SetDepartureTime(const CDateTime* time);
    const CDateTime* GetDepartureTime() const { return m_departure.get(); }

    // kNoList while the path holds no segment list.
    uint32_t GetSegmentCount() const { return m_hasList ? static_cast<uint32_t>(m_segments.size()) : kNoList; }
    CRoadSegment* GetSegment(uint32_t i) { return &m_segments[i]; }
    const CRoadSegment* GetSegment(uint32_t i) const { return &m_segments[i]; }
    // Null without a list or for an index not below the count.
    const CRoadSegment* GetSegmentChecked(uint32_t i) const;

    EndpointRecord& GetStart() { return m_start; }
    EndpointRecord& GetDestination() { return m_destination; }
    const EndpointRecord& GetStart() const { return m_start; }
    const EndpointRecord& GetDestination() const { return m_destination; }

    uint32_t GetMarkerCount() const { return static_cast<uint32_t>(m_markers.size()); }
    const ViaMarker& GetMarker(uint32_t k) const { return m_markers[k]; }
    // Kept in order of segment index, then fraction; 0 when memory is short.
    int AddMarker(const ViaMarker& marker);
    int32_t FirstMarkerSegment() const;
    int32_t NextMarkerSegment(uint32_t k, int32_t& next) const;

    // The start's requested position in map units; false without a configuration.
    bool GetStartMapPoint(GeoMapPoint& out) const;
    // The shape points of segment i (first to last along the stored geometry) and whether the
    // route runs against them; null without a list, an index past the count or no geometry.
    const GeoMapPoint* GetSegmentShape(IRoutePathMap& map, uint32_t i, uint32_t& count, bool& reversed) const;
    static const GeoMapPoint* GetSegmentShape(IRoutePathMap& map, const CRoadSegment& segment, uint32_t& count,
                                              bool& reversed);

    // Kind 0 the primary name, 1 the third text, 2 the secondary name. 1 with the name, cut to
    // length - 1 bytes; 0 with an empty string (nothing written for a length of 0).
    int GetSegmentName(IRoutePathMap& map, uint32_t i, char* buffer, uint16_t length, int kind);
    int IsSameRoadName(IRoutePathMap& map, uint32_t i, uint32_t j);
    double GetUsedFraction(uint32_t i) const;
    // Kilometres and hours, times the used fraction when scaled; 0 when the network cannot
    // give them.
    int GetSegmentLengthAndTime(IRoutePathMap& map, uint32_t i, float& length, float& time, bool scaled) const;
    // The index of the segment nearest to the point (map units), the foot point in projected;
    // -1 for an empty path or when a projection fails. Equal distances keep the lower index.
    int32_t FindNearestSegment(IRoutePathMap& map, GeoMapPoint point, GeoMapPoint& projected) const;
    // The same in degrees.
    int32_t FindNearestSegment(IRoutePathMap& map, GeoPoint point, GeoPoint& projected) const;
    // The segment's time code at the estimated time of passage; 1 when known.
    int GetSegmentTimeCode(IRoutePathMap& map, uint32_t i, uint8_t& code);
    // Null when i is out of range.
    const void* GetSegmentCodePage(IRoutePathMap& map, uint32_t i) const;
    // The extra cost (as a distance) that a time rule puts on a segment: 0 when the cost does
    // not grow, the largest float when the rule forbids the segment; 0 (result) when the rule,
    // the segment's cost or the scale cannot be had.
    static int GetTimeRuleExtraCost(IRoutePathMap& map, const CRoadSegment& segment, uint32_t ruleId, float& extra);
    // A new handle, owned by the caller, on the image of the junction that begins at segment i;
    // it keeps the image's entry while the caller holds it. Null when there is none (never for
    // the last segment).
    std::unique_ptr<CMediaEntryHandle> GetJunctionImage(IRoutePathMap& map, uint32_t i, JunctionImageInfo& info) const;
    // Whether a segment from start (0 when null) on references the rule. Without a group the
    // search stops at the first and start receives its index; with one, the group collects
    // every such segment and keeps the value of the last reference.
    int FindTimeRule(IRoutePathMap& map, uint32_t ruleId, TimeRuleGroup* group, uint32_t* start) const;
    // One group per rule referenced from start on, in order of first reference.
    int CollectTimeRules(IRoutePathMap& map, TimeRuleGroupList& groups, const uint32_t* start) const;
    // The segments connected at the junction between segments i and i + 1, by the layer kinds
    // of the two; 1 when the enumeration ran to its end.
    int EnumerateJunction(IRoutePathMap& map, uint32_t i, int direction, IJunctionVisitor& visitor) const;
    // Joints meet, the first segment is the start candidate's and the last the destination
    // candidate's reversed.
    int IsConsistent() const;

    // Tests and the path handle: the time-code cache (null when none was made).
    const SegmentTimeCodeCache* GetTimeCodeCache() const { return m_timeCodes.get(); }
    bool TryLockForTest();
    void UnlockForTest() { Leave(); }

    // ---- assembly
    // The path becomes the list's segments with both records and the markers, kept only when
    // consistent; otherwise the path is cleared and the result 0.
    int SetFromList(const EndpointRecord& start, const EndpointRecord& destination, const ISegmentList& list,
                    const std::vector<ViaMarker>* markers);
    // Appends other from its segment k; the joint must be one segment (dropped when it runs
    // the same way, kept twice when the route turns there).
    int Append(const CRoutePath& other, uint32_t k);
    // Puts all of other's segments in front; no joint test.
    int Prepend(const CRoutePath& other);
    // The out path becomes the route between route points a and b (0 the start, 1..m the
    // markers, m + 1 the destination).
    int ExtractLeg(CRoutePath& out, uint32_t a, uint32_t b) const;
    // The endpoint record of a via marker (candidate 0 of an endpoint made from it).
    int MakeEndpointFromMarker(const ViaMarker& marker, EndpointRecord& record) const;
    // Every segment not yet on the base level (all roads) replaced by its counterparts there;
    // the path is unchanged unless all of it could be expanded.
    int ExpandAllSegments(IRoutePathMap& map);
    // Segment i replaced by its base-level counterparts; 0 also when a marker lay on it (the
    // segment is expanded all the same).
    int ExpandSegment(IRoutePathMap& map, uint32_t i);
    // n segments from the source, their ends from their shapes; the first must match a
    // candidate of the start and the last one of the destination, whose records the path takes.
    int SetFromSource(IRoutePathMap& map, const RouteEndpoint& start, const RouteEndpoint& destination,
                      ISegmentSource& source, uint32_t n);
    // The record of the endpoint's first candidate that an end segment of the path lies on
    // (the destination's end segment is taken reversed); 0 when none does.
    static int MatchEndpoint(IRoutePathMap& map, const CRoadSegment& end, bool isStart, const RouteEndpoint& endpoint,
                             EndpointRecord& record);
    // Joins a newly calculated beginning onto this route at the first of its segments 0 to
    // last that the beginning's last segment overlaps.
    int JoinBeginning(IRoutePathMap& map, uint32_t last, const CRoutePath& beginning);

private:
    class Guard {
    public:
        explicit Guard(CRoutePath& path) : m_path(path) { m_path.Enter(); }
        ~Guard() { m_path.Leave(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        CRoutePath& m_path;
    };
    void Enter();
    void Leave();
    static bool IsReversed(const CRoadSegment& s) { return s.PointIndexA() > s.PointIndexB(); }
    void DropTimeCodes();
    int InsertSegments(uint32_t at, const CRoadSegment* first, uint32_t count);
    // The routing configuration's number of levels; 0 without one.
    static uint32_t LevelCount();
    static bool OnSecondaryLayer(const CRoadSegment& segment);
    static bool Overlap(const CRoadSegment& a, const CRoadSegment& b);
    // The one segment a mapping gives; false unless it gives exactly one.
    static bool Single(int result, const ISegmentList& list, CRoadSegment& out);
    // The other layer kind's counterpart used to find the join position.
    static bool Counterpart(IRoutePathMap& map, const CRoadSegment& segment, CRoadSegment& out);
    static bool RoutableOf(IRoutePathMap& map, const CRoadSegment& segment, CRoadSegment& out);
    static bool BaseRun(IRoutePathMap& map, const CRoadSegment& segment, std::vector<CRoadSegment>& run);
    static bool JunctionList(IRoutePathMap& map, const CRoadSegment& e, const CRoadSegment& f,
                             std::vector<CRoadSegment>& junction);

    std::vector<CRoadSegment> m_segments;
    bool m_hasList = false;
    EndpointRecord m_start;
    EndpointRecord m_destination;
    std::unique_ptr<RoadNameCache> m_names;
    std::vector<ViaMarker> m_markers;
    std::unique_ptr<CDateTime> m_departure;
    std::unique_ptr<SegmentTimeCodeCache> m_timeCodes;
    std::unique_ptr<IEngLock> m_lock;
    std::recursive_mutex m_fallbackLock;   // only while the engine gives no lock
};
