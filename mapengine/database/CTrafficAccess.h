// A map set's handle on road events: turns a traffic event's locations into road segments and
// stores it in the attribute tables, finds, lists, replaces and removes events, and reads the
// texts of an event's locations. Every use of the traffic databases holds the traffic database
// set's lock; every read of an event holds the attribute tables' shared lock.
#pragma once

#include "CAttributeTables.h"
#include "CTrafficDbSet.h"
#include "CTrafficRanges.h"
#include "GeoTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CMapSet;
class ISegmentList;
struct CDbRecordReader;

// An event as the map service received it; the location decoder reads the rest.
struct CTrafficEvent {
    CEventDescriptor descriptor;
    const void* locations = nullptr;
};

// What the access uses of the location decoder, the range-to-segment mapper and the road
// network of its map set.
class ITrafficEventSources {
public:
    virtual ~ITrafficEventSources() = default;
    // The event's two range lists and its location pair, and its point (degrees) when one is
    // asked for; 1 on success. Runs under the set's lock.
    virtual int DecodeLocations(EngDbTask task, const CTrafficEvent& event, std::vector<CLocationRange>& main,
                                std::vector<CLocationRange>& secondary, CLocationRef (&locations)[2],
                                GeoPoint* point) = 0;
    // Merged ranges as road segments, event items and their box; 1 on success.
    virtual int MapRanges(const std::vector<CLocationRange>& merged, std::vector<CRoadSegment>& segments,
                          std::vector<CEventItem>& items, CEventBox& box) = 0;
    // 1 detailed, 2 approximated (the routing configuration's map type of the segment's map).
    virtual int MapTypeOf(const CRoadSegment& segment) = 0;
    // Reads the segment's attribute record through the road network; 1 on success.
    virtual int ReadSegmentRecord(const CRoadSegment& segment) = 0;
    // The routing configuration's row of the approximated map.
    virtual uint8_t ApproximatedRow() const = 0;
    // The location's text from the map's location databases; 1 when written. Runs under the set's lock.
    virtual int ReadLocationText(EngDbTask task, int32_t database, uint32_t code, int changed, std::string& text) = 0;
};

class CTrafficAccess {
public:
    CTrafficAccess(CAttributeTables& tables, CTrafficDbSet& set, uint16_t map, ITrafficEventSources& sources)
        : m_tables(tables), m_set(set), m_map(map), m_sources(sources)
    {
    }

    int GetEventBox(uint32_t key, CEventBox* out);
    int RemoveEvent(uint32_t key) { return m_tables.RemoveEvent(key); }
    int GetEventsOnSegment(const CRoadSegment& segment, CEngArray<CEventOnSegment>& list)
    {
        return m_tables.GetEventsOnSegment(segment, list);
    }
    void ClearEvents() { m_tables.Clear(); }
    // The event's span copies; the caller holds the tables' shared lock.
    const CEngArray<CSpanItem>* FindEventSpans(uint32_t key) const;

    // The map set whose segment records the event point is moved onto, whose decoders give an
    // event's segments and whose layers give the location texts' collation; without one (the
    // default) those calls answer 0. It outlives the access.
    void SetMapSet(CMapSet* set) { m_mapSet = set; }

    // 1 when the event was stored. point (degrees: the event's point when the decoder gives
    // one, moved onto its nearest range), outBox and outSegments are optional.
    int AddEvent(const CTrafficEvent& event, const CRoutingValue& value, GeoPoint* point, CEventBox* outBox,
                 std::vector<CRoadSegment>* outSegments);
    // The old event goes first; the new one is added only when that removal succeeded.
    int ReplaceEvent(const CTrafficEvent& event, const CRoutingValue& value, GeoPoint* point, CEventBox* outBox,
                     std::vector<CRoadSegment>* outSegments);

    // The point (degrees) moved to its nearest foot point on the ranges' point spans, through
    // the map set's segment records and the current routing configuration. 0 as soon as a
    // record or its points are missing, the point then holding the best found before; 0 also
    // without a map set, configuration or record reader.
    int SnapToRanges(const std::vector<CLocationRange>& ranges, GeoPoint& point);

    // Hands the visitor (its Add) the road segments of the event's items, through the map
    // set's decoders: on the approximated map every entry of the node record at the item's
    // position, on a detailed map the arc at its position for items of the top level only.
    // 0 when no event has the key, a record of a position cannot be read or the visitor
    // refuses a segment (the walk then stops).
    int VisitEventSegments(uint32_t key, ISegmentList& visitor);

    // The texts of the event's two locations; 0 when no event has the key.
    int GetEventLocationTexts(uint32_t key, std::string (&texts)[2]);
    // The same with the record reader whose key collation the texts follow: level 0 of the
    // layer set the first location's database index names (the second's when the first has
    // none). With collation asked for, 1 only when the event and that reader were found.
    int GetEventLocationTexts(uint32_t key, std::string (&texts)[2], CDbRecordReader** collation);
    // Empty for code -1, without an open traffic database or before version 3.
    void GetLocationText(const CLocationRef& location, std::string& text);

    // Whole-segment items of the approximated map for the segments before the first one of a
    // detailed map, each segment once; 0 when a record cannot be read.
    int CollectEventItems(const std::vector<CRoadSegment>& segments, std::vector<CEventItem>& items);

private:
    int ResolveEvent(const CTrafficEvent& event, std::vector<CLocationRange>& ranges,
                     std::vector<CRoadSegment>& segments, std::vector<CEventItem>& items, CEventBox& box,
                     GeoPoint* point, CLocationRef (&locations)[2]);

    CAttributeTables& m_tables;
    CTrafficDbSet& m_set;
    uint16_t m_map;
    ITrafficEventSources& m_sources;
    CMapSet* m_mapSet = nullptr;
};
