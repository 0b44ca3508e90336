#include "CTimeRules.h"

#include "CLocationTables.h"
#include "CMapSet.h"
#include "CRoutingConfig.h"
#include "CTimeRule.h"
#include "CTrafficAccess.h"
#include "EngMemory.h"

#include <new>

CTimeRules** CTimeRules::Create(CTimeRules** holder, CAttributeTables* tables, const CRoutingConfig* config,
                                CTrafficAccess* access)
{
    *holder = nullptr;
    if (tables == nullptr || !tables->IsValid())
        return holder;
    void* block = EngAlloc(sizeof(CTimeRules));
    if (block != nullptr)
        *holder = new (block) CTimeRules(*tables, config, access);
    return holder;
}

void CTimeRules::Delete(CTimeRules** holder)
{
    CTimeRules* rules = *holder;
    if (rules == nullptr)
        return;
    rules->~CTimeRules();
    EngFree(rules);
}

int CTimeRules::IsLoaded(const CTimeRules* rules)
{
    return rules != nullptr && rules->m_tables.IsValid() ? 1 : 0;
}

bool CTimeRules::IsTableOpen(uint32_t table) const
{
    return IsLoaded(this) != 0 && m_config != nullptr && table < m_config->records.size() && m_tables.HasRow(table);
}

int CTimeRules::GetRuleValues(uint32_t key, int32_t (&out)[4])
{
    if (m_tables.LockShared() == 0)
        return 0;
    const CRoadEvent* event = m_tables.FindEvent(key);
    if (event != nullptr) {
        out[0] = event->box.minX;
        out[1] = event->box.minY;
        out[2] = event->box.maxX;
        out[3] = event->box.maxY;
    }
    m_tables.UnlockShared();
    return event != nullptr ? 1 : 0;
}

const CRoadEvent* CTimeRules::GetRuleData(uint32_t key) const { return m_tables.FindEvent(key); }

int CTimeRules::GetSegmentEntries(const CRoadSegment& segment, CEngArray<CEventOnSegment>& list)
{
    return m_tables.GetEventsOnSegment(segment, list);
}

uint32_t CTimeRules::Count() { return m_tables.CountEvents(); }

int CTimeRules::GetSegments(CTimeRules* rules, uint32_t key, ISegmentList** list)
{
    if (rules == nullptr || list == nullptr || *list == nullptr || rules->m_tables.LockShared() == 0)
        return 0;
    const CRoadEvent* event = rules->m_tables.FindEvent(key);
    int result = event != nullptr ? 1 : 0;
    if (event != nullptr) {
        // The spans name each segment with its end-node span, in the event's order.
        for (const CSpanItem* span = event->spans.Items(); span != event->spans.Items() + event->spans.Count();
             ++span) {
            CRoadSegment segment;
            segment.featureId.recordNumber = span->record;
            segment.featureId.elementIndex = span->segmentKey;
            segment.featureId.layerWord = static_cast<uint16_t>((span->layerRow & 0x7F) | (span->levelColumn & 7) << 7);
            segment.endWordA = span->start;
            segment.endWordB = span->end;
            if ((*list)->Add(segment) != 1) {
                result = 0;
                break;
            }
        }
    }
    rules->m_tables.UnlockShared();
    return result;
}

int CTimeRules::GetTexts(CTimeRules* rules, uint32_t key, std::string (&texts)[2])
{
    if (rules == nullptr || rules->m_access == nullptr)
        return 0;
    return rules->m_access->GetEventLocationTexts(key, texts);
}

int CTimeRules::GetTexts(CTimeRules* rules, uint32_t key, std::string (&texts)[2], CDbRecordReader** collation)
{
    if (collation != nullptr)
        *collation = nullptr;
    if (!GetTexts(rules, key, texts))
        return 0;
    if (collation == nullptr)
        return 1;
    if (rules->m_tables.LockShared() == 0)
        return 0;
    const CRoadEvent* event = rules->m_tables.FindEvent(key);
    CDbRecordReader* reader = event != nullptr ? rules->LocationCollation(event->locations) : nullptr;
    rules->m_tables.UnlockShared();
    *collation = reader;
    return reader != nullptr ? 1 : 0;
}

CDbRecordReader* CTimeRules::LocationCollation(const CLocationRef (&locations)[2]) const
{
    constexpr uint16_t kNoDatabase = 0xFFFF;
    const uint16_t database = locations[0].database != kNoDatabase ? locations[0].database : locations[1].database;
    if (m_mapSet == nullptr || database == kNoDatabase)
        return nullptr;
    return m_mapSet->GetLayerRecordReader(database, 0);
}

int CTimeRules::CheckRecord(const uint8_t* record, const CDateTime& start, const CDateTime& end)
{
    if (record == nullptr)
        return 0;
    const CTimeRule rule = CTimeRule::FromBytes(record);
    return !rule.IsEmpty() && rule.Matches(start, end) ? 1 : 0;
}

int CTimeRules::Resolve(CTimeRules* rules, const CLocationReference& reference, CEngPlainArray<CLocSegmentRef>& first,
                        GeoPoint& point, CEngPlainArray<CLocSegmentRef>& following, int32_t (&values)[4])
{
    if (rules == nullptr || rules->m_resolver == nullptr)
        return 0;
    double coordinates[2] = {point.x, point.y};
    const int found = rules->m_resolver->Resolve(reference, first, following, coordinates, values);
    point = GeoPoint{coordinates[0], coordinates[1]};
    return found;
}

int CTimeRules::ResolveChecked(CTimeRules* rules, const CLocationReference& reference,
                               CEngPlainArray<CLocSegmentRef>& first, GeoPoint& point,
                               CEngPlainArray<CLocSegmentRef>& following, int32_t (&values)[4])
{
    if (!Resolve(rules, reference, first, point, following, values))
        return 0;
    // A reference into a map without an open table could never be applied.
    for (CEngPlainArray<CLocSegmentRef>* refs : {&first, &following}) {
        for (uint32_t i = refs->count; i-- > 0;) {
            if (!rules->IsTableOpen(refs->items[i].layer))
                refs->RemoveAt(i);
        }
    }
    return first.count + following.count != 0 ? 1 : 0;
}

void CFeatureRuleConsumer::SetEvaluators(TimeRuleEvaluatorFn road, TimeRuleEvaluatorFn feature, void* data)
{
    m_roadEvaluator = road;
    m_featureEvaluator = feature;
    m_data = data;
}

int CFeatureRuleConsumer::RegisterLayer(uint32_t engineLayer, int road)
{
    for (CLayer& layer : m_layers) {
        if (layer.engineLayer == engineLayer) {
            layer.road = road != 0 ? 1 : 0;
            return 1;
        }
    }
    m_layers.push_back({engineLayer, road != 0 ? 1 : 0});
    return 1;
}

int CFeatureRuleConsumer::LayerKind(uint32_t engineLayer) const
{
    for (const CLayer& layer : m_layers) {
        if (layer.engineLayer == engineLayer)
            return layer.road;
    }
    return -1;
}

int CFeatureRuleConsumer::EvaluateRoad(CRuleFeature& feature, uint32_t record, uint32_t value, uint32_t key,
                                       void* context) const
{
    if (m_categoryLookup == nullptr || m_roadEvaluator == nullptr)
        return 0;
    const void* rule = m_categoryLookup(record, value, key);
    if (rule == nullptr)
        return 0;
    return m_roadEvaluator(&feature, rule, context != nullptr ? context : m_data);
}

int CFeatureRuleConsumer::EvaluateRoadParts(CRuleFeature& feature, uint32_t record, uint32_t value, uint32_t key,
                                            void* context) const
{
    if (m_categoryLookup == nullptr || m_featureEvaluator == nullptr)
        return 0;
    const void* rule = m_categoryLookup(record, value, key);
    if (rule == nullptr)
        return 0;
    return m_featureEvaluator(&feature, rule, context != nullptr ? context : m_data);
}

int CFeatureRuleConsumer::Bind(CRuleFeature& feature, uint32_t record, uint32_t value, uint32_t key) const
{
    if (m_layerLookup == nullptr || m_binder == nullptr)
        return 0;
    return m_binder(&feature, m_layerLookup(record, value, key), m_data);
}
