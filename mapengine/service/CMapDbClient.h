// The handle through which positioning, routing, destination search and the point-of-interest
// screens read the road network of one map: each operation finds the road network of the
// session it was made on, forwards to it, to the connection finder or to the routing
// configuration, and answers kEngDone or kEngFailed (or 1/0). It owns nothing and may be
// copied freely while its session lives.
#pragma once

#include "CRoadNetwork.h"
#include "EngResultCodes.h"
#include "IMapDbSession.h"
#include "CSignList.h"

#include <cstdint>


// A caller-owned buffer of shape points; the client replaces a buffer that is too small.
struct CShapeBuffer {
    GeoMapPoint* points = nullptr;   // new[]
    uint16_t count = 0;
    uint16_t capacity = 0;

    CShapeBuffer() = default;
    CShapeBuffer(const CShapeBuffer&) = delete;
    CShapeBuffer& operator=(const CShapeBuffer&) = delete;
    ~CShapeBuffer() { Free(); }
    void Free()
    {
        delete[] points;
        points = nullptr;
        count = 0;
        capacity = 0;
    }
};

// A segment unpacked for routing.
struct CSegmentAttributes {
    uint8_t bifurcationA = 0;     // layer word bit 13
    uint8_t bifurcationB = 0;     // bit 14
    uint8_t interInter = 0;       // bit 15
    uint8_t contrAcc = 0;         // end A bit 13
    uint8_t roundabout = 0;       // end A bit 14
    uint8_t maneuver = 0;         // end B bits 13-15
    uint8_t tollway = 0;
    uint8_t ramp = 0;
    uint8_t belowLevelZero = 0;   // level below the layer's level-0 value
    uint8_t arTraffic = 0;        // end A bit 15
    uint8_t timeOfDay = 0;        // attribute bits 19-21
    uint8_t ferry = 0;
    uint8_t arPedestrian = 0;
    uint8_t ghost = 0;            // attribute bit 24
    uint16_t speedCategory = 0;
    uint16_t headingA = 0;        // degrees; 0xFFFF both without headings
    uint16_t headingB = 0;
    uint16_t speed = 0;           // km/h of the category
    int32_t endAx = 0, endAy = 0, endBx = 0, endBy = 0;
    uint16_t layerId = 0;
    uint16_t layerCode = 0;
    uint32_t recordNumber = 0;
    uint16_t elementIndex = 0;
    uint16_t pointIndexA = 0, pointIndexB = 0, level = 0, levelSlot = 0;
    uint32_t directionCode = 0;
    uint8_t hasRestrictionRecord = 0;
    uint8_t notRoutable = 0;
};

// The two address sides of a segment's road feature.
struct CSegmentInfo {
    struct Side {
        char texts[6][kEngNameRoom] = {};
        int32_t value = 0;
    };
    uint8_t flag = 0;
    Side sides[2];
};

struct CRoadNameParts {
    char prefix[kEngNameRoom] = {};
    char suffix[kEngNameRoom] = {};
    char type[kEngNameRoom] = {};
    char base[kEngNameRoom] = {};
};

struct CRoadNameList {
    static constexpr uint16_t kCapacity = 10;
    // Empty: every segment id -1 (none), every name empty, count 0.
    CRoadNameList()
    {
        for (int32_t& v : values)
            v = -1;
    }
    int32_t values[kCapacity];
    char names[kCapacity][kEngNameRoom] = {};
    uint16_t firstCodes[kCapacity] = {};
    uint16_t secondCodes[kCapacity] = {};
    uint16_t count = 0;
};

// Flag attributes of a segment: three of its attribute bytes, four of its feature's label byte.
struct CSegmentFlags {
    uint8_t paved = 0;         // "PAVED"
    uint8_t divider = 0;       // "DIVIDER"
    uint8_t privateRoad = 0;   // "PRIVATE"
    uint8_t laneCategory = 0;  // "LANE_CAT"
    uint8_t multiDigit = 0;    // "MULTIDIGIT"
    uint8_t inProcData = 0;    // "INPROCDATA"
    uint8_t junctionName = 0;  // "JUNCTIONNM"
};

class CMapListNode;
struct CCoordScale;

class CMapDbClient {
public:
    // GetSegmentTurnInfo kinds.
    static constexpr uint32_t kOwnName = 0;
    static constexpr uint32_t kAttachedNames = 1;
    static constexpr uint32_t kAllNames = 2;

    explicit CMapDbClient(IMapDbSession* session) : m_session(session) {}
    // A client on the lent map's default session (unbound when it has none).
    static CMapDbClient OnMap(CMapListNode* map);
    bool IsBound() const { return m_session != nullptr; }

    // Conversions through the current routing configuration.
    uint32_t MapPointToGeo(const GeoMapPoint& point, GeoPoint& out) const;
    uint32_t MapToGeoPoint(const GeoMapPoint& point, GeoPoint& out) const { return MapPointToGeo(point, out); }
    uint32_t GeoToMapPoint(const GeoPoint& point, GeoMapPoint& out) const;
    uint32_t GeoBoxToMap(const CGeoBox& box, CMapBox& out) const;
    uint32_t MapBoxToGeo(const CMapBox& box, CGeoBox& out) const;
    // Metres; heading (degrees) when given.
    uint32_t MapDistance(const GeoMapPoint& a, const GeoMapPoint& b, uint32_t& distance,
                         uint16_t* heading = nullptr) const;

    // The shape, end A first; a buffer smaller than the shape is replaced by one of exactly
    // its size.
    uint32_t GetSegmentDetails(const CRoadSegment& segment, CShapeBuffer& buffer) const;
    // Succeeds only when the search found at least one segment.
    uint32_t FindSegmentsNear(const GeoPoint& point, double radius, uint32_t type, uint32_t value,
                              CNearSegmentResult& result, uint32_t level) const;
    uint32_t FindSegmentsNearMapPoint(const GeoMapPoint& point, double radius, uint32_t type, uint32_t value,
                                      CNearSegmentResult& result, uint32_t level) const;
    // Empties the list, then collects the detailed and the approximated segments of the box.
    uint32_t GetSegmentsInBox(const CMapBox& box, uint32_t value, ISegmentList** holder, uint32_t level) const;
    uint32_t GetSegmentsInGeoBox(const CGeoBox& box, uint32_t value, ISegmentList** holder, uint32_t level) const;
    // Whole metres along the shape.
    uint32_t GetSegmentLength(const CRoadSegment& segment, uint32_t& metres) const;
    // The segment's names into the list: its own (kOwnName), those of its attribute records
    // (kAttachedNames) or both. With trim set each name is trimmed; a name already listed
    // counts as added, an eleventh one fails the call.
    uint32_t GetSegmentTurnInfo(const CRoadSegment& segment, CRoadNameList& list, uint32_t kind, int trim) const;
    // Fails for no output, a segment whose level has no layer, a layer without a code and a
    // speed category past the speed table (the record then stays partly filled).
    uint32_t GetSegmentAttributes(const CRoadSegment& segment, CSegmentAttributes* out) const;
    // The address sides of the segment's feature, each text at most 100 characters; the area
    // name of a side is blanked when it is a metro area's. The comparator (a local one when
    // null) takes the code page of the segment's level layer.
    uint32_t GetSegmentInfo(const CRoadSegment& segment, CSegmentInfo& out,
                            bvCDbStringComparator* comparator = nullptr) const;
    // The segments meeting the segment's end B (endFlag 0) or end A (endFlag set), appended to
    // the list; out gets the query's start result.
    uint32_t EnumConnectedSegments(const CRoadSegment& segment, int endFlag, ISegmentList** holder,
                                   uint16_t& out) const;
    // The same under a connection query of the mode (CConnectedQuery), read at the level;
    // option 1 and mode 3 are the query's defaults, the level the segment's level slot.
    uint32_t EnumConnectedSegments(const CRoadSegment& segment, int endFlag, uint32_t mode, uint32_t level,
                                   uint32_t option, ISegmentList** holder, uint16_t& out) const;

    // Route attributes read from the segment's attribute bytes (an arc's own, else its map's
    // defaults): attributes 20-29 ("CURVED" to "EN_E_BIF") in order, and "HGHW_TYPE" with
    // "EXPL_TYPE".
    static constexpr uint32_t kAttributeGroupFirst = 20;
    static constexpr uint32_t kAttributeGroupCount = 10;
    uint32_t GetSegmentAttributeGroup(const CRoadSegment& segment, uint8_t (&values)[kAttributeGroupCount]) const;
    uint32_t GetSegmentAttributePair(const CRoadSegment& segment, uint8_t& highwayType, uint8_t& explType) const;
    uint32_t GetSegmentFlags(const CRoadSegment& segment, CSegmentFlags& out) const;
    // Seconds to travel the segment at its category's speed (metres over metres per second);
    // fails without a speed.
    uint32_t GetSegmentTravelTime(const CRoadSegment& segment, float& seconds) const;
    // The tiles of the session's map set; 0 without a session.
    uint32_t GetTileCount() const;

    // 1 on success, 0 otherwise.
    int ProjectOnSegment(const CRoadSegment& segment, const GeoMapPoint& point, GeoMapPoint& foot,
                         uint16_t& index) const;
    int GetNearestPointOnSegment(const CRoadSegment& segment, const GeoPoint& point, GeoPoint& nearest,
                                 uint16_t* index = nullptr) const;
    int GetLinkedSegments(const CRoadSegment& segment, uint32_t mode, ISegmentList** holder) const;
    int VisitSegmentLinks(const CRoadSegment& segment, ISegmentList* visitor) const;
    int MapSegmentToLevel(const CRoadSegment& segment, uint32_t level, ISegmentList** holder) const;
    int GetSignposts(const CRoadSegment& segment, const CRoadSegment& next, CSignList& list) const;
    int GetSegmentTurnRecords(const CRoadSegment& segment, CSignList& list) const;
    // The segment's attribute ranges (a speed limit over its point range) into the holder's
    // array, emptied first; 1 when an entry was found.
    int GetSegmentShapeList(const CRoadSegment& segment, CShapeEntryArray** holder) const;
    // From end A, 0.0 to 1.0; -1.0 when nothing can be computed.
    double GetPositionOnSegment(const CRoadSegment& segment, const GeoPoint& point, uint32_t shapeIndex) const;
    // Gives the comparator the code page of the segment's level layer; 0 without a session,
    // a road network or a layer for the segment.
    int GetSegmentCodec(const CRoadSegment& segment, bvCDbStringComparator& comparator) const;

    // Splits a stored road name: the text ends at the first character 1, 2 or 3; from the end
    // the suffix follows the last character 17, the prefix the last character 16, the type the
    // last tab; the rest, trimmed, is the base name. Each part at most 100 characters.
    uint32_t GetSegmentName(uint32_t layer, const char* stored, CRoadNameParts& out) const;
    // prefix, base name, type and suffix joined by single spaces, empty parts left out, at
    // most 100 characters, trimmed.
    uint32_t GetPlaceName(uint32_t layer, const CRoadNameParts& parts, char (&out)[kEngNameRoom]) const;

    // Whether a segment of the level ends exactly at the point (found), searched in the box
    // one unit around it.
    uint32_t IsNodeAt(const GeoMapPoint& point, uint32_t level, bool& found) const;
    // Both segments carry attribute bit 21, the first's end B is the second's end A and the
    // turn between them is not of restriction kind 2.
    bool HasConnection(const CRoadSegment& first, const CRoadSegment& second) const;

    // Routing configuration shortcuts; 0 without a session.
    uint32_t GetRoadLevelCount() const;
    bool HasSignsData() const;
    uint8_t GetLevelOfValue(uint32_t layer, uint16_t value) const;
    bool HasRoutableLayers() const;
    // Some routable layer declares time-of-day data.
    bool HasTimeOfDayData() const;
    // The road network holds time rules.
    bool HasTimeRules() const;
    // The configuration's coordinate scale; null without a session or configuration.
    const CCoordScale* GetCoordScale() const;

private:
    // Null without a session or road network.
    CRoadNetwork* Network() const;
    // Adds a name (unique: unless an equal non-empty one is listed); false when the list is full.
    static bool AddName(CRoadNameList& list, const char* name, int32_t value, uint16_t first, uint16_t second,
                        bool unique);
    bool AddOwnName(const CRoadSegment& segment, CRoadNameList& list, int trim) const;
    bool AddAttachedNames(const CRoadSegment& segment, CRoadNameList& list, int trim) const;

    IMapDbSession* m_session;   // not owned
};
