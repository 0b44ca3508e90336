// The road-network face of one map set: where a segment lies, how long it is, which segments
// lie near a point or in a box and which meet it. It holds nothing of its own; everything is
// read through the map database's segment geometry and interpreted with the current routing
// configuration.
#pragma once

#include "IJunctionData.h"
#include "CCoordSystem.h"
#include "CSignList.h"
#include "ISegmentGeometry.h"

#include <cstdint>

struct CNearSegmentEntry {
    CRoadSegment segment;
    double lon = 0.0;   // nearest point, degrees
    double lat = 0.0;
    uint16_t edge = 0;
};

struct CNearSegmentResult {
    static constexpr uint32_t kEntries = 10;
    double distance = 0.0;   // metres
    CNearSegmentEntry entries[kEntries];
    uint16_t count = 0;

    // An eleventh entry is dropped.
    void Append(const CNearSegmentEntry& entry)
    {
        if (count < kEntries)
            entries[count++] = entry;
    }
};

class CNodeDecoder;
class CSegmentAttributeReader;

class CRoadNetwork {
public:
    // Search types.
    static constexpr uint32_t kApproximatedOnly = 0;
    static constexpr uint32_t kDetailedOnly = 1;
    static constexpr uint32_t kDetailedThenApproximated = 2;
    static constexpr uint32_t kAllLevels = 255;
    // CollectSegmentsInBox results.
    static constexpr int kCollected = 0;
    static constexpr int kCollectFailed = 1;
    static constexpr int kCutShort = 2;

    // Turn results.
    enum TurnResult : int {
        kTurnUnknown = 0,        // a segment not filled, or the junction could not be read
        kTurnNotMeeting = 1,     // EvaluateTurnAtEnd only
        kTurnAllowed = 2,
        kTurnOneWay = 3,
        kTurnMasked = 4,
        kTurnMaskedAndOneWay = 5,
        kTurnRestrictedFirst = 6,
        kTurnRestrictedSecond = 7,
    };

    // The map set's parts it reads through: the segment geometry, the junction data and the
    // node decoder with the segment attribute reader (those without one answer 0).
    explicit CRoadNetwork(ISegmentGeometry& geometry, IJunctionData* junctions = nullptr,
                          CNodeDecoder* nodes = nullptr, CSegmentAttributeReader* attributes = nullptr)
        : m_geometry(geometry), m_junctions(junctions), m_nodes(nodes), m_attributes(attributes)
    {
    }
    virtual ~CRoadNetwork() = default;

    // Larger point index - smaller + 1; 0 for an unfilled segment.
    static int GetPointCount(const CRoadSegment& segment, uint32_t& count);
    // The shape, end A first; 0, nothing written, for an unfilled segment, fewer than two
    // points or too little room.
    int GetShapePoints(const CRoadSegment& segment, GeoMapPoint* points, uint32_t room);
    // Length in kilometres along the shape and time in hours at the speed of the segment's
    // category. Without a speed (no speed table, or a category past it) the time is -1.0 and
    // the result 0, the length still given; 0 also at the first pair without a distance.
    int GetSegmentLengthAndTime(const CRoadSegment& segment, float& length, float& time);
    // The nearest point of the segment's shape to a point (degrees) and the shape index of
    // its edge (counted in the feature, from the segment's smaller point index on).
    int GetNearestPointOnSegment(const CRoadSegment& segment, GeoPoint point, GeoPoint& nearest, uint32_t& index);
    // The same for a point in map units, the foot point in map units.
    int ProjectOnSegment(const CRoadSegment& segment, GeoMapPoint point, GeoMapPoint& foot, uint32_t& index);
    // Where along the segment, counted from end A (0.0 to 1.0), a point on the edge at the
    // feature's shape index lies; -1.0 when nothing can be computed.
    double GetPositionOnSegment(const CRoadSegment& segment, GeoPoint point, uint32_t shapeIndex);
    // 1 when candidates were found and each became an entry.
    int FindNearestSegments(double lon, double lat, double radius, uint32_t level, uint32_t type, uint32_t value,
                            CNearSegmentResult& result);
    int CollectSegmentsInBox(const CMapBox& box, uint32_t level, uint32_t type, uint32_t value,
                             ISegmentList** holder);
    int BeginConnectedQuery(const CRoadSegment& segment, int end) { return m_geometry.BeginConnected(segment, end); }
    int NextConnected(CRoadSegment& segment) { return m_geometry.NextConnected(segment); }

    // The turn from s into t, t leaving the junction (s's end B, or end A with reversed) at
    // its end A. Junction words of s and the key byte of t are read when not given.
    int EvaluateTurn(const CRoadSegment& s, const CRoadSegment& t, bool reversed, const CJunctionWords* words,
                     const uint8_t* keyOfT, const CDateTime* time);
    // Both segments ending at one point (end B of each): t is taken the other way round.
    // signData's fifth byte, when given, is t's key byte.
    int EvaluateTurnAtEnd(const CRoadSegment& s, const CRoadSegment& t, const CJunctionWords* words,
                          const uint8_t* signData, const CDateTime* time);
    // 2 when the restriction record's third flag is set, 1 for its second, else 0; 0 also
    // without a time-of-day layer.
    int GetTurnRestrictionKind(const CRoadSegment& s, const CRoadSegment& t, const CDateTime* time);

    // The turn pairs restricted at s's end B: one (from, to) pair per key pair of the
    // junction, from ending there and to leaving it; 1 when every pair got both segments.
    // 0 without a time-of-day layer.
    int GetNodeTurnPairs(const CRoadSegment& s, CTurnList& list);

    // The neighbouring piece of s's node chain: with s running with the chain its last piece
    // (direction 1), against it its first piece reversed (direction 0); 0 when s is no piece
    // of the chain its attribute record names.
    int GetAdjacentChainPiece(const CRoadSegment& s, CRoadSegment& piece, int& direction);

    // The sign of one end of a segment: the block's first and fourth words (first 0: no sign)
    // and the segment the sign continues on.
    struct CSegmentSign {
        uint32_t first = 0;
        uint32_t fourth = 0;
        CRoadSegment segment;
    };
    // The signs of end A and end B (either may be null); 0 when a continuing arc cannot be
    // found.
    int GetSegmentSigns(const CRoadSegment& segment, CSegmentSign* signA, CSegmentSign* signB);

    // The signs of the junction from s into t (s's end B is t's end A); 1 when the list holds
    // an entry. The list is emptied first.
    int GetSignposts(const CRoadSegment& s, const CRoadSegment& t, CSignList& list);
    // The signs of s's junction for every following segment.
    int GetSegmentSignLists(const CRoadSegment& s, CSignList& list);
    // The segment's key byte at its layer's top level, of the opposite sense when reversed.
    int GetEndKeyByte(const CRoadSegment& segment, bool reversed, uint8_t& key);
    // The high four bits of the symbol byte when end A has the smaller point index, else the low.
    uint8_t GetSignNibble(const CRoadSegment& segment);

private:
    static constexpr uint8_t kAnyKey = 255;
    // Appends the entries of the loaded tile's records from fromKey (to toKey, or any);
    // found when some record starts with fromKey.
    void CollectSigns(const CRoadSegment& s, uint8_t fromKey, uint8_t toKey, bool& found, CSignList& list);
    // The top level of the segment's layer (its level count - 1).
    static uint32_t TopLevel(const CRoadSegment& segment);
    // Segments without a source and chain pieces without bit 8 have no junction words.
    static bool HasJunctionWords(const CRoadSegment& segment);
    // Appends the entry of one candidate, and the following segment when the nearest point is
    // the segment's end B and the edge is not the feature's last; 0 when a lookup failed.
    int AppendCandidate(const CSegmentCandidate& candidate, uint32_t level, CNearSegmentResult& result);

    // Prepares the flat metric for a point unless it was prepared for that point last; false
    // without a configuration.
    bool PrepareFor(GeoPoint point);

    ISegmentGeometry& m_geometry;
    IJunctionData* m_junctions;
    CNodeDecoder* m_nodes;
    CSegmentAttributeReader* m_attributes;
    CCoordSystem m_coords;
    GeoPoint m_prepared{0.0, -360.0};   // no point yet: the first update always prepares
};
