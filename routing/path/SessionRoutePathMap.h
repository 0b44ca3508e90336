// What route path handles and the endpoint search read of a real map set: its default session's
// road network with the network's segment geometry, the connection finder, the time rules the
// network reads, the layers' code pages and the session's own name records. Made over a session
// and used on its thread; it must not outlive the session (a default session goes with its
// map's context).
#pragma once

#include "CRoutePath.h"
#include "IMapDbSession.h"
#include "RoadNetworkEndpointMap.h"
#include "RoutePathCaches.h"
#include "cvnRCBlockedSet.h"

#include <cstdint>
#include <memory>
#include <optional>

class CMapListNode;

// Road names from the session's name record of a segment. The record carries one text: it is
// the primary and the short name, and the third text stays empty.
class SessionRoadNameSource final : public IRoadNameSource, public IRoadNameReader {
public:
    explicit SessionRoadNameSource(IMapDbSession& session) : m_session(session) {}

    // Without a name (id -1 or an empty text) the id is RoadNameCache::kNoName.
    int GetNameId(const RoadNameKey& key, uint32_t& nameId) override;
    bool HasNameReaders() override { return true; }
    IRoadNameReader* GetNameReader(uint8_t, uint8_t) override { return this; }
    // Only the text of the record read last can be given.
    int ReadFieldText(uint32_t nameId, char* buffer, uint32_t length, uint32_t flags) override;
    int ReadShortText(uint32_t nameId, char* buffer, uint32_t length) override;

private:
    int Copy(uint32_t nameId, const char* text, char* buffer, uint32_t length) const;

    IMapDbSession& m_session;
    uint32_t m_lastId = RoadNameCache::kNoName;
    CSegmentNameRecord m_last;
};

class SessionRoutePathMap final : public IRoutePathMap {
public:
    explicit SessionRoutePathMap(IMapDbSession& session);
    // Drops the endpoint searcher made over this map set.
    ~SessionRoutePathMap() override;
    SessionRoutePathMap(const SessionRoutePathMap&) = delete;
    SessionRoutePathMap& operator=(const SessionRoutePathMap&) = delete;

    // Over the map's default session; null when the map has none or memory is short.
    static std::unique_ptr<SessionRoutePathMap> ForMap(CMapListNode* map);

    // The endpoint search's view of the same road network; null without one. Its searcher, and
    // any service over it, go with this map.
    IEndpointSearchMap* GetEndpointSearchMap();

    CRoadNetwork* GetRoadNetwork() override;
    ISegmentGeometry* GetSegmentGeometry() override;
    IRoadNameSource* GetNameSource() override { return &m_names; }
    int MapToLevel(const CRoadSegment& segment, uint32_t level, ISegmentList& list) override;
    int GetLinkedSegments(const CRoadSegment& secondary, ISegmentList& list) override;
    int VisitLinks(const CRoadSegment& routable, ISegmentList& list) override;
    double GetPointFraction(const CRoadSegment& segment, double x, double y) override;

    bool TimeRulesEnabled() override;
    int GetTimeRuleRefs(const CRoadSegment& segment, std::vector<TimeRuleRef>& out) override;
    // The network's connection query at the segment's end B. It has no level or direction
    // selector: every segment meeting there is listed, whatever the level and direction asked.
    int ListConnections(const CRoadSegment& segment, uint32_t level, uint32_t direction, ISegmentList& list) override;
    const void* GetCodePage(const CRoadSegment& segment) override;
    int GetTimeRuleValue(uint32_t ruleId, CRoutingValue& value) override;
    // The cost value the map keeps for the segment.
    int GetSegmentCost(const CRoadSegment& segment, uint32_t& cost) override;
    // The time-rule tables' own scale; null without time rules.
    const IEventCostScale* GetCostScale() override;
    // Junction images stay none: no map set part holds a link table, and the layer records
    // carry no image row.

private:
    IMapDbSession& m_session;
    cvnRCSessionBlockedMap m_links;
    SessionRoadNameSource m_names;
    std::optional<RoadNetworkEndpointMap> m_endpoints;
};
