#include "SessionRoutePathMap.h"

#include "CAttributeTables.h"
#include "CMapSessions.h"
#include "CTimeRules.h"
#include "EndpointSearch.h"
#include "EngTimeRestrictionSwitch.h"
#include "IMapDbSession.h"
#include "ISegmentList.h"

#include <algorithm>
#include <cstring>
#include <new>

int SessionRoadNameSource::GetNameId(const RoadNameKey& key, uint32_t& nameId)
{
    CRoadSegment segment = CRoadSegment::Empty();
    segment.featureId.recordNumber = key.recordNumber;
    segment.featureId.elementIndex = key.value;
    segment.featureId.layerWord = static_cast<uint16_t>((key.layer & 0x7Fu) | (key.level & 7u) << 7);
    segment.attributes = CRoadSegment::kFilled;
    CSegmentNameRecord record;
    if (m_session.GetSegmentNameRecord(segment, record, 0) != 1) {
        return 0;
    }
    record.text[sizeof record.text - 1] = '\0';
    m_last = record;
    m_lastId = record.nameId < 0 || record.text[0] == '\0' ? RoadNameCache::kNoName
                                                           : static_cast<uint32_t>(record.nameId);
    nameId = m_lastId;
    return 1;
}

int SessionRoadNameSource::Copy(uint32_t nameId, const char* text, char* buffer, uint32_t length) const
{
    if (nameId == RoadNameCache::kNoName || nameId != m_lastId || buffer == nullptr || length == 0) {
        return 0;
    }
    const size_t n = std::min<size_t>(std::strlen(text), length - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return 1;
}

int SessionRoadNameSource::ReadFieldText(uint32_t nameId, char* buffer, uint32_t length, uint32_t flags)
{
    // Flag 1 asks for the full name, 0 for the third text, which the record does not carry.
    return Copy(nameId, flags == 1 ? m_last.text : "", buffer, length);
}

int SessionRoadNameSource::ReadShortText(uint32_t nameId, char* buffer, uint32_t length)
{
    return Copy(nameId, m_last.text, buffer, length);
}

SessionRoutePathMap::SessionRoutePathMap(IMapDbSession& session)
    : m_session(session), m_links(session), m_names(session)
{
}

SessionRoutePathMap::~SessionRoutePathMap()
{
    if (m_endpoints) {
        EndpointSearcher::ReleaseForMapSet(*m_endpoints);
    }
}

std::unique_ptr<SessionRoutePathMap> SessionRoutePathMap::ForMap(CMapListNode* map)
{
    CDefaultSession* session = CMapSetSessions::GetDefaultSession(map);
    if (session == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<SessionRoutePathMap>(new (std::nothrow) SessionRoutePathMap(*session));
}

IEndpointSearchMap* SessionRoutePathMap::GetEndpointSearchMap()
{
    if (!m_endpoints) {
        CRoadNetwork* network = GetRoadNetwork();
        if (network == nullptr) {
            return nullptr;
        }
        m_endpoints.emplace(*network, network->Geometry());
    }
    return &*m_endpoints;
}

CRoadNetwork* SessionRoutePathMap::GetRoadNetwork() { return m_session.GetRoadNetwork(); }

ISegmentGeometry* SessionRoutePathMap::GetSegmentGeometry()
{
    CRoadNetwork* network = GetRoadNetwork();
    return network == nullptr ? nullptr : &network->Geometry();
}

int SessionRoutePathMap::MapToLevel(const CRoadSegment& segment, uint32_t level, ISegmentList& list)
{
    return m_links.MapToLevel(segment, level, list);
}

int SessionRoutePathMap::GetLinkedSegments(const CRoadSegment& secondary, ISegmentList& list)
{
    return m_links.GetLinkedSegments(secondary, list);
}

int SessionRoutePathMap::VisitLinks(const CRoadSegment& routable, ISegmentList& list)
{
    return m_links.VisitLinks(routable, list);
}

double SessionRoutePathMap::GetPointFraction(const CRoadSegment& segment, double x, double y)
{
    CRoadNetwork* network = GetRoadNetwork();
    return network == nullptr ? -1.0 : RoadNetworkEndpointMap::PointFraction(*network, segment, GeoPoint{x, y});
}

bool SessionRoutePathMap::TimeRulesEnabled() { return EngTimeRestrictionSwitch.load() != 0; }

int SessionRoutePathMap::GetTimeRuleRefs(const CRoadSegment& segment, std::vector<TimeRuleRef>& out)
{
    CRoadNetwork* network = GetRoadNetwork();
    CTimeRules* rules = network == nullptr ? nullptr : network->GetTimeRules();
    if (rules == nullptr) {
        return 0;
    }
    CEngArray<CEventOnSegment> events;
    // No rule on the segment is an answer too; a list that cannot be read leaves it empty.
    rules->GetSegmentEntries(segment, events);
    try {
        for (uint32_t i = 0; i < events.Count(); ++i) {
            out.push_back(TimeRuleRef{events.Items()[i].key, events.Items()[i].code});
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int SessionRoutePathMap::ListConnections(const CRoadSegment& segment, uint32_t, uint32_t, ISegmentList& list)
{
    CRoadNetwork* network = GetRoadNetwork();
    if (network == nullptr || !network->BeginConnectedQuery(segment, 1)) {
        return 0;
    }
    CRoadSegment next;
    while (network->NextConnected(next)) {
        if (list.Add(next) == 0) {
            return 0;
        }
    }
    return 1;
}

const void* SessionRoutePathMap::GetCodePage(const CRoadSegment& segment)
{
    return m_session.GetLayerCodePage(segment.LayerId());
}

int SessionRoutePathMap::GetTimeRuleValue(uint32_t ruleId, CRoutingValue& value)
{
    CRoadNetwork* network = GetRoadNetwork();
    CTimeRules* rules = network == nullptr ? nullptr : network->GetTimeRules();
    if (rules == nullptr || rules->Lock() == 0) {
        return 0;
    }
    const CRoadEvent* event = rules->GetRuleData(ruleId);
    if (event != nullptr) {
        value = event->value;
    }
    rules->Unlock();
    return event != nullptr ? 1 : 0;
}

int SessionRoutePathMap::GetSegmentCost(const CRoadSegment& segment, uint32_t& cost)
{
    CRoadNetwork* network = GetRoadNetwork();
    int32_t length = -1;
    int32_t value = -1;
    if (network == nullptr) {
        return 0;
    }
    network->GetSegmentMeasure(segment, length, value);
    if (value < 0) {
        return 0;
    }
    cost = static_cast<uint32_t>(value);
    return 1;
}

const IEventCostScale* SessionRoutePathMap::GetCostScale()
{
    CRoadNetwork* network = GetRoadNetwork();
    CTimeRules* rules = network == nullptr ? nullptr : network->GetTimeRules();
    return rules == nullptr ? nullptr : &rules->CostScale();
}
