// What code outside the routing engine holds of a route path: the path's handle with the
// handles of its two endpoint records and its via markers, the walker that reports the points
// ahead on a path, and the speller's next-letter set. A map set argument is the map set's
// default session as the path reads it (null: the operation fails).
#pragma once

#include "CRoutePath.h"
#include "RouteWalk.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class EndpointRecordHandle {
public:
    explicit EndpointRecordHandle(EndpointRecord* record = nullptr) : m_record(record) {}

    // The candidate's projected point and the requested position: two doubles, degrees.
    const double* GetProjectedPoint() const { return &m_record->candidate.x; }
    const double* GetRequestedPosition() const { return &m_record->requestedX; }
    bool IsValid() const { return m_record->valid == 1; }
    bool IsSecondaryLayer() const { return m_record->secondaryLayer == 1; }

    EndpointRecord* GetRecord() const { return m_record; }
    uint32_t GetFirstWord() const;
    double GetFraction() const { return m_record->candidate.fraction; }
    uint16_t GetNodeIndex() const { return m_record->candidate.nodeIndex; }

private:
    EndpointRecord* m_record;
};

class ViaMarkerListHandle {
public:
    explicit ViaMarkerListHandle(const CRoutePath* path = nullptr) : m_path(path) {}
    uint32_t GetCount() const { return m_path->GetMarkerCount() & 0xFFFFu; }
    const ViaMarker* GetAt(uint32_t i) const { return &m_path->GetMarker(i); }

private:
    const CRoutePath* m_path;
};

class CRoutePathHandle {
public:
    // Without memory the handle holds no path, and only destruction may follow.
    CRoutePathHandle();
    CRoutePathHandle(const CRoutePathHandle&) = delete;
    ~CRoutePathHandle();

    bool HoldsPath() const { return m_path != nullptr; }
    void RefreshEndpoints();

    // 0xFFFFFFFF without a segment list: no path, never a count.
    uint32_t GetSegmentCount() const { return m_path->GetSegmentCount(); }
    // The index is not checked.
    const CRoadSegment* GetSegment(uint32_t i) const { return m_path->GetSegment(i); }
    bool HasSegmentList() const { return m_path->GetSegmentCount() != CRoutePath::kNoList; }

    // The index of the nearest segment, the foot point (degrees) written only with an index; -1.
    int32_t FindNearestSegment(IRoutePathMap* mapSet, GeoPoint point, GeoPoint* out) const;
    bool GetSegmentName(IRoutePathMap* mapSet, uint32_t i, char* buffer, uint16_t length);
    bool GetSegmentTimeCode(IRoutePathMap* mapSet, uint32_t i, uint16_t& code);
    // Always scaled by the segment's used fraction.
    bool GetSegmentLengthAndTime(IRoutePathMap* mapSet, uint32_t i, float& length, float& time) const;
    bool IsSameRoadName(IRoutePathMap* mapSet, uint32_t i, uint32_t j);
    // Shape points or null; reversed written only with a shape.
    const GeoMapPoint* GetSegmentShape(IRoutePathMap* mapSet, uint32_t i, uint32_t& count, bool* reversed) const;
    static const GeoMapPoint* GetShapeOfSegment(IRoutePathMap* mapSet, const CRoadSegment& segment, uint32_t& count,
                                                bool* reversed);
    // A new handle on the junction image that begins at segment i, owned by the caller; null
    // when there is none.
    std::unique_ptr<CMediaEntryHandle> GetJunctionImage(IRoutePathMap* mapSet, uint32_t i, JunctionImageInfo& info) const;
    // With a group: its rule id and value from the path's group, the indexes found appended to
    // the ones it holds.
    bool FindTimeRule(IRoutePathMap* mapSet, uint32_t ruleId, TimeRuleGroup* group, uint32_t* start) const;
    // On success the list is replaced by the path's groups; on failure it stays as it was.
    bool CollectTimeRules(IRoutePathMap* mapSet, TimeRuleGroupList& groups, const uint32_t* start) const;
    const CDateTime* SetDepartureTime(const CDateTime* time);
    void Clear() { m_path->Clear(); }
    CRoutePathHandle& Assign(const CRoutePathHandle& other);
    bool Append(const CRoutePathHandle& other, uint32_t k);
    bool JoinBeginning(IRoutePathMap* mapSet, uint32_t last, const CRoutePathHandle& beginning);
    bool ExtractLeg(CRoutePathHandle& out, uint32_t a, uint32_t b) const;

    const EndpointRecordHandle& GetStart() const { return m_start; }
    const EndpointRecordHandle& GetDestination() const { return m_destination; }
    const ViaMarkerListHandle& GetViaMarkers() const { return *m_markers; }

    // 328 + 32n + 56m for a path with both records valid and at least one segment, else 0.
    size_t GetSerializedSize() const;
    // False, buffer untouched, without an image or with too short a buffer.
    bool Serialize(uint8_t* buffer, size_t length) const;
    // Every count bounded by the buffer and every layer id by the routing layer table; the path
    // stays as it was whenever the image is refused.
    bool Deserialize(const uint8_t* buffer, size_t length);

    CRoutePath* GetPath() const { return m_path; }

private:
    CRoutePath* m_path = nullptr;
    ViaMarkerListHandle* m_markers = nullptr;
    EndpointRecordHandle m_start;
    EndpointRecordHandle m_destination;
};

// A growable array of points in degrees on the runtime heap (x then y, 16 bytes each).
struct PointArray {
    GeoPoint* items = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
    uint32_t growthStep = 10;
};
static_assert(sizeof(GeoPoint) == 16);
void FreePointArray(PointArray& array);

// Appends to a caller's array; a point that does not fit and cannot be made room for is dropped.
class PointArraySink final : public IPointSink {
public:
    explicit PointArraySink(PointArray& array) : m_array(array) {}
    void AddPoint(double x, double y) override;

private:
    PointArray& m_array;
};

struct PathWalkRequest {
    const CRoutePathHandle* path = nullptr;
    uint32_t startSegment = 0;
    double startX = 0.0;   // degrees
    double startY = 0.0;
    float distanceLimit = 0.0f;   // metres
};

class PathWalker {
public:
    explicit PathWalker(IRoutePathMap* mapSet) : m_mapSet(mapSet) {}
    // The points ahead, appended in walking order; false, the array unchanged, when the walk
    // cannot start.
    bool Walk(const PathWalkRequest& request, PointArray& out) const;

private:
    IRoutePathMap* m_mapSet;
};

// The name-list speller's record: two values, a bit set over an owned byte array and a flag.
class NextLetterSet {
public:
    NextLetterSet() = default;
    NextLetterSet(const NextLetterSet&) = delete;
    NextLetterSet& operator=(const NextLetterSet&) = delete;
    ~NextLetterSet();

    // Zeroes the values, the flag and every byte of the bit set; the array and its length stay.
    void Reset();
    // Replaces the bit set by length zero bytes; false (nothing changed) without memory.
    bool AllocateBits(uint8_t length);

    uint32_t value = 0;
    uint8_t value8 = 0;
    uint8_t* bits = nullptr;
    uint8_t bitsLength = 0;
    uint8_t extra[2] = {0, 0};
    uint8_t flag = 0;
};
