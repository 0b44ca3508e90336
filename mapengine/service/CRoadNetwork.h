// The road-network face of one map set: where a segment lies, how long it is, which segments
// lie near a point or in a box and which meet it. It holds nothing of its own; everything is
// read through the map database's segment geometry and interpreted with the current routing
// configuration.
#pragma once

#include "IJunctionData.h"
#include "CCoordSystem.h"
#include "CPairList.h"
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

class CArcDecoder;
class CJunctionRules;
class CKeyedRow;
class CLayerQuery;
class CLayerRecordField;
class CLayerNameField;
class CLevelQuery;
class CNodeDecoder;
class CRoadNetworkView;
class CRouteHelper;
class CRulePairList;
class CSegmentAttributeReader;
class CSegmentGeometry;
class CTimeRules;
class IRoadRecordAccess;
class ISegmentVisitor;
struct CChainEntry;
struct CLayerData;
struct CSegmentCostRecord;
struct CTimeWindow;

// The map set's record readers behind the record reads; each may be null, and the reads that
// need it then answer 0. All outlive the road network.
struct CRoadRecordSources {
    IRoadRecordAccess* access = nullptr;     // the layers' record kinds
    CArcDecoder* arcs = nullptr;             // kind 17
    CSegmentGeometry* segments = nullptr;    // costs and the layer-box walk
    CJunctionRules* rules = nullptr;         // kind 20: restrictions and timed access
    CRoadNetworkView* view = nullptr;        // the routing layer cells' side tables
    CRouteHelper* routeHelper = nullptr;     // kind 21: a segment's single shape entry
    CLevelQuery* levels = nullptr;
    CLayerData* layerData = nullptr;         // layer cursors and the record filter
    CTimeRules* timeRules = nullptr;
    const CKeyedRow* keyedRow = nullptr;     // the map set's row of the road events' tables
};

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
    // The segment geometry the network reads through.
    ISegmentGeometry& Geometry() const { return m_geometry; }
    // The junction data behind the turn reads; null when the network was made without it.
    IJunctionData* Junctions() const { return m_junctions; }
    int BeginConnectedQuery(const CRoadSegment& segment, int end) { return m_geometry.BeginConnected(segment, end); }
    int BeginConnectedQuery(const CRoadSegment& segment, const CConnectedQuery& query)
    {
        return m_geometry.BeginConnectedWith(segment, query);
    }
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

    // ---- record reads (through the record sources)
    void SetRecordSources(const CRoadRecordSources& sources) { m_records = sources; }
    const CRoadRecordSources& RecordSources() const { return m_records; }

    // The segment's 12-byte record: its arc's for an arc (direction: end A has the smaller
    // point index), its node's entry for a chain piece at level slot 0 (node index and
    // direction: whether the segment runs with that entry). A chain piece at another level
    // slot reads nothing and answers 1 with out untouched; a segment without a source 0.
    int GetSegmentAttributeRecord(const CRoadSegment& segment, CChainEntry& out, uint32_t* nodeIndex = nullptr,
                                  int* direction = nullptr);
    // The kind-2 turn rules at the end B of a segment with a restriction record; 0 for any
    // other segment or when none are there. The list is emptied first.
    int GetRestrictionRecord(const CRoadSegment& segment, CRulePairList& list);
    // The timed access of a segment with time-of-day rules at its end B: 1 when a rule of the
    // segment's arm there matched, with its access code (2 none, 1 not this way, 0 open, 3
    // closed); 0 otherwise.
    int GetTimeRestriction(const CRoadSegment& segment, const CTimeWindow& time, uint32_t& code);
    // The hourly value of the segment's routing-layer cell for the date's day class, hour and
    // the segment's running sense; 0 when a read fails. The cell is named by the arc record, or
    // the chain record for a chain piece at level slot 0 (an empty key at other slots).
    int GetSegmentTimeInfo(const CRoadSegment& segment, const CDateTime& date, uint16_t& value);
    // The length along the shape in the configuration's stored length units and the costs
    // the map keeps for the segment (value, then its flag); both -1 when nothing was read.
    int GetSegmentMeasure(const CRoadSegment& segment, int32_t& length, int32_t& value, int32_t* flag = nullptr);
    // The segment's single entry (the speed-limit entry of its start end) with the segment's
    // point range; 1 when it was produced. The array is emptied first.
    int GetSegmentShapeEntries(const CRoadSegment& segment, CShapeEntryArray** holder);

    // Hands the visitor every segment of the box at the level (type: which directions), on
    // every routable map; stop is set when the visitor refused one. 0 on failure.
    int QueryLayerBox(uint32_t level, const CMapBox& box, uint32_t type, ISegmentVisitor& visitor,
                      int* stop = nullptr);
    // The road segments a polyline feature of an engine layer runs along, in its direction.
    int QueryLayerLevel(uint32_t layerIndex, uint32_t cellNumber, uint32_t recordIndex, const uint16_t* layers,
                        uint32_t layerCount, uint8_t byte, ISegmentList& visitor);
    // Opens the cursor on the arc layer of the layer's level: 0 for an approximated layer, a
    // level without an arc layer and a level layer not of kind 17.
    int OpenArcLayerCursor(uint32_t layer, uint32_t level, CLayerQuery& cursor);

    // The segment's route bytes as its attribute record: an arc's own bytes, else the
    // defaults of its map's layout. 0 (field unbound, the record's defaults or 0) for an
    // unfilled segment or one of a map without a routing record.
    int BindSegmentAttributes(const CRoadSegment& segment, CLayerRecordField& field);

    // The label byte of the segment's feature: the feature record's own, else absent (the
    // layout's defaults). 0 as above.
    int BindSegmentLabelByte(const CRoadSegment& segment, CLayerNameField& field);

    // The segment's cost record as the route planner takes it, handed to the layer data's
    // record filter when one is installed: its costs in the direction it may be travelled
    // (reversed set when that is B to A, and the backward cost kNotAllowed for a one-way
    // segment), its level as the value and field bound to its route bytes as its attribute
    // record (field must outlive the record). 1 keeps the segment; 0 when the costs cannot be
    // read, the segment is closed or the filter refused it.
    int GetSegmentCostRecord(const CRoadSegment& segment, CSegmentCostRecord& out, CLayerRecordField& field,
                             bool* reversed = nullptr);

    // The cost of a segment on base under the road events of the map set's held keyed row
    // (those its search keys name left out); 1 with cost written when an event applied, 0 with
    // cost untouched when none did or no row is held.
    int ApplyEventCosts(const CRoadSegment& segment, uint32_t& cost) const;

    CTimeRules* GetTimeRules() const { return m_records.timeRules; }
    int HasTimeRuleData() const;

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
    CRoadRecordSources m_records;
    CCoordSystem m_coords;
    GeoPoint m_prepared{0.0, -360.0};   // no point yet: the first update always prepares
};
