// Road-network queries shared by the map matcher, the route simulator and guidance: point
// conversions, distances and bearings, segment shapes and projection, segments around a point
// and at a segment's end (ordered by turn), road names and house numbers, the nearest road and
// the byte form of segment references. Every function that reads the map takes the client of
// the caller's session; results are 0 for success and -1 for failure unless stated.
//
// Point forms: the geo pair (GeoPoint: longitude, negated latitude, degrees), the micro-degree
// point (cvnMicroDegPoint: longitude and latitude x 10^6) and the map point (GeoMapPoint).
#pragma once

#include "CMapDbClient.h"
#include "CRoadSegment.h"
#include "CSignList.h"
#include "GeoTypes.h"
#include "ISegmentList.h"
#include "cvnMMResult.h"
#include "cvnMicroDegPoint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class bvCDbStringComparator;
class cvnCSerialBuffer;

// Conversions and measures.
cvnMicroDegPoint cvnGeoToMapPoint(const GeoPoint& geo);
GeoPoint cvnMicroDegToGeo(const cvnMicroDegPoint& point);
int cvnMicroDegToMapPoint(const CMapDbClient& client, const cvnMicroDegPoint& point, GeoMapPoint& out);
int cvnMapPointToMicroDeg(const CMapDbClient& client, const GeoMapPoint& point, cvnMicroDegPoint& out);
// Metres; -1 when the client cannot measure.
int32_t cvnMapDistance(const CMapDbClient& client, const GeoMapPoint& a, const GeoMapPoint& b);
// Whole degrees 0..359 (0 when a point cannot be converted).
int16_t cvnMapBearing(const CMapDbClient& client, const GeoMapPoint& a, const GeoMapPoint& b);
int32_t cvnMicroDegDistanceFast(const cvnMicroDegPoint& a, const cvnMicroDegPoint& b);
float cvnMetresToLatDegrees(double metres);
float cvnMetresToLonDegrees(double metres, double second);
CGeoBox cvnGeoBoxAround(const GeoPoint& geo, double halfWidth);
int cvnMapBoxAround(const CMapDbClient& client, const GeoMapPoint& point, double halfWidth, CMapBox& out);
bool cvnIsSamePoint(const GeoMapPoint& a, const GeoMapPoint& b);
bool cvnIsSamePoint(const cvnMicroDegPoint& a, const cvnMicroDegPoint& b);
// 0 when the point lies in the leg's box widened by margin on every side (bounds included).
int cvnIsPointInLegBox(const GeoMapPoint& start, const GeoMapPoint& end, const GeoMapPoint& point, int32_t margin);

// A segment with its shape points; index is the leg last worked on (-1 for none).
struct cvnSegmentShape_t {
    CRoadSegment segment;
    int32_t index = -1;
    CShapeBuffer shape;
};

bool cvnIsSameSegment(const CRoadSegment& a, const CRoadSegment& b);
// A segment whose attributes cannot be read counts as routable.
bool cvnIsNonRoutable(const CRoadSegment& segment, const CMapDbClient& client);
// Metres; 0 when the query fails.
uint32_t cvnGetSegmentLength(const CRoadSegment& segment, const CMapDbClient& client);
int cvnGetSegmentShape(const CRoadSegment& segment, cvnSegmentShape_t& out, const CMapDbClient& client);
// 4 for road level 0 down to 1 for level 3; 0 for other levels.
int cvnGetSegmentLevelRank(const CRoadSegment& segment);
int cvnGetSegmentsInGeoBoxList(const CMapDbClient& client, ISegmentList** holder, const CGeoBox& box,
                               uint32_t layerFlags);
int cvnGetSegmentsAround(const CMapDbClient& client, ISegmentList** holder, const GeoMapPoint& point,
                         double halfWidth, uint32_t roadFilter);
// The segments met at the segment's end, oriented away from it.
int cvnGetConnectedSegments(const CRoadSegment& segment, ISegmentList** holder, const CMapDbClient& client,
                            uint32_t roadFilter, uint16_t* out);
int cvnProjectOnSegmentShape(const CMapDbClient& client, const GeoMapPoint& point, const cvnSegmentShape_t& shape,
                             GeoMapPoint& projected, int16_t& bearing, int32_t& leg);
// The direction of the segment at its end (atEnd) or its start, from shape points at least 8
// map units apart where the shape allows.
int cvnGetSegmentEndVector(const CRoadSegment& segment, const CMapDbClient& client, bool atEnd, GeoMapPoint& first,
                           GeoMapPoint& second);

// The value of the attribute range (kind 1: a speed limit in m/s) under the matched point of
// the result's current segment. 0 with kind and value; -1 when the ranges or the point cannot
// be had, or the point lies before the range.
int cvnGetSegmentRangeValue(const cvnMMResult_t& current, const CMapDbClient& client, uint8_t& kind,
                            uint32_t& value);

// Names and addresses.
int cvnGetRoadName(const CRoadSegment& segment, char16_t* buffer, size_t capacity, const CMapDbClient& client);
void cvnCleanRoadName(char16_t* text);
int cvnIsRoadNameReportEnabled();

struct cvnHouseNumberRange_t {
    int32_t low = 0;
    int32_t high = 0;
    uint8_t parity = 0;   // 1 both odd, 0 both even, 2 mixed
};
void cvnParseHouseNumberRange(cvnHouseNumberRange_t& out, const char* first, const char* second);
int cvnGetHouseNumberRanges(const CRoadSegment& segment, cvnHouseNumberRange_t& first, cvnHouseNumberRange_t& second,
                            const CMapDbClient& client);
int cvnGetSegmentPlaceNames(const CRoadSegment& segment, char16_t* first, char16_t* second, char16_t* third,
                            size_t capacity, const CMapDbClient& client);

// Junctions: a turn vector runs from first to second (map units).
struct cvnTurnVector_t {
    GeoMapPoint first;
    GeoMapPoint second;
};
bool cvnCompareTurnVectors(const cvnTurnVector_t& p, const cvnTurnVector_t& base, const cvnTurnVector_t& q);
// The connected segments' indices in turn order around the segment's end; given vectors (one
// per connected segment) replace their start vectors.
int cvnOrderConnectedSegments(const CRoadSegment& segment, ISegmentList* const* connected, const CMapDbClient& client,
                              std::vector<uint32_t>& order, const std::vector<cvnTurnVector_t>* vectors = nullptr);

// A junction record as guidance reads it: its segment chain from the segment asked about, its
// count value and count - 1 (0 for 0), and its items decoded into 16-byte records.
struct cvnJunctionItem_t {
    uint8_t bytes[16];
};
struct cvnJunctionEntry_t {
    std::vector<CRoadSegment> chain;
    uint16_t count = 0;
    uint16_t countLess1 = 0;
    std::vector<cvnJunctionItem_t> items;
};
// Routing's services on junction records: decoding an item with the segment's text codec and
// checking an entry's chain from a given segment on.
class cvnIJunctionRecordServices {
public:
    virtual ~cvnIJunctionRecordServices() = default;
    // 0, or -1 when the item cannot be decoded.
    virtual int DecodeItem(const CGrowArray<CSignText>& item, const bvCDbStringComparator& codec,
                           cvnJunctionItem_t& out) = 0;
    // Whether the entry's chain holds from segment from on.
    virtual bool CheckChain(const cvnJunctionEntry_t& entry, uint32_t from) = 0;
};
// The records between the segment and each connected segment, in turn order. An entry whose
// chain fails the check is left out; -1 when the order or an item cannot be had.
int cvnGetJunctionRecords(const CRoadSegment& segment, ISegmentList* const* connected, const CMapDbClient& client,
                          bool chainCheck, cvnIJunctionRecordServices& services,
                          std::vector<cvnJunctionEntry_t>& out);

// Nearest road.
constexpr int kCvnNoRoadFound = 106;

struct cvnNearestRoadSearch_t {
    int32_t maxRadius = 400000;
    uint16_t firstRadius = 20;
    uint16_t radiusStep = 250;
    uint8_t nameFilter = 0;
    uint8_t fastRoadFilter = 0;
    int32_t layerFlags = 0;
    const CMapDbClient* client = nullptr;
};
// What a caller may give in place of the defaults: the whole search setting, filters and flags
// included.
struct cvnNearestRoadSettings_t {
    int32_t maxRadius;
    uint16_t firstRadius;
    uint16_t radiusStep;
    uint8_t nameFilter = 0;
    uint8_t fastRoadFilter = 0;
    int32_t layerFlags = 0;
};
struct cvnNearestRoad_t {
    CRoadSegment segment;
    uint8_t position = 0;   // along the segment, 255ths
    cvnMicroDegPoint point{0, 0};
};
void cvnNearestRoadSearchInit(cvnNearestRoadSearch_t& search, const CMapDbClient* client,
                              const cvnNearestRoadSettings_t* settings);
int cvnFindNearestRoad(cvnNearestRoadSearch_t& search, const cvnMicroDegPoint& point,
                       std::vector<cvnNearestRoad_t>& results, int64_t* distance);

// Byte forms of segment references.
int cvnWriteSegment(cvnCSerialBuffer& buffer, const CRoadSegment& segment);
int cvnReadSegment(cvnCSerialBuffer& buffer, CRoadSegment& segment);
int cvnWriteFeatureId(cvnCSerialBuffer& buffer, const CFeatureId& id);
int cvnReadFeatureId(cvnCSerialBuffer& buffer, CFeatureId& id);

// Map-view polyline functions.
// A route shape: four optional points (the first and fourth with a presence flag) and the
// polyline's points.
struct cvnRouteShape_t {
    bool hasFirst = false;
    GeoMapPoint first{0, 0};
    GeoMapPoint second{0, 0};
    GeoMapPoint third{0, 0};
    bool hasFourth = false;
    GeoMapPoint fourth{0, 0};
    const GeoMapPoint* points = nullptr;
    uint32_t count = 0;
};
// 0 with the point, -1 when it is absent.
int cvnRouteShapeGetFirst(const cvnRouteShape_t& shape, GeoMapPoint& out);
void cvnRouteShapeGetSecond(const cvnRouteShape_t& shape, GeoMapPoint& out);
void cvnRouteShapeGetThird(const cvnRouteShape_t& shape, GeoMapPoint& out);
int cvnRouteShapeGetFourth(const cvnRouteShape_t& shape, GeoMapPoint& out);
uint32_t cvnRouteShapeGetCount(const cvnRouteShape_t& shape);
// Copies at most room points; the number copied, or the count without a buffer.
uint32_t cvnRouteShapeCopyPoints(const cvnRouteShape_t& shape, GeoMapPoint* out, uint32_t room);

// A polyline of the map view with its markers (point indices, ascending).
struct cvnViewPolyline_t {
    const GeoMapPoint* points = nullptr;
    uint32_t count = 0;
    const uint32_t* markers = nullptr;
    uint32_t markerCount = 0;
};
struct cvnPolylineView_t {
    cvnViewPolyline_t polylines[2];
};
struct cvnPolylineBlock {
    static constexpr uint32_t kPoints = 100;
    int32_t maxX, minX, minY, maxY;
};
struct cvnVisibleRun_t {
    uint32_t first = 0;   // point indices, both included
    uint32_t last = 0;
    CMapBox box{};
};
struct cvnRunMarkers_t {
    int32_t marker = -1;       // the marker in force at the run's first point, -1 for none
    uint32_t upToLast = 0;     // markers at or before the run's last point
};
// The runs of consecutive 100-point blocks whose boxes meet the query box. With an input count
// of 0 only counts; otherwise writes at most count runs. The count of runs is written back.
int cvnFindVisibleRuns(const cvnPolylineView_t& view, uint32_t& count, cvnVisibleRun_t* runs,
                       cvnRunMarkers_t* ranges, const CMapBox& query, int which);
