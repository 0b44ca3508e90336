#include "CRoutingConfig.h"

#include "CIntList.h"
#include "CRoutingConnection.h"
#include "EngMemory.h"
#include "RoutingDatabaseServices.h"
#include "RoutingMapServices.h"
#include "TimeRuleCallbacks.h"

namespace {

CRoutingConfig* g_current = nullptr;

// Handlers stay registered for the life of the program, across configurations.
CIntList& Connections()
{
    static CIntList list(10);
    return list;
}

}  // namespace

CRoutingConfig::CRoutingConfig() = default;

CRoutingConfig::~CRoutingConfig()
{
    Clear();
    if (g_current == this)
        g_current = nullptr;
}

CRoutingConfig* CRoutingConfig::GetCurrent() { return g_current; }

void CRoutingConfig::SetCurrent(CRoutingConfig* config) { g_current = config; }

int CRoutingConfig::AddConnection(CRoutingConnection* handler)
{
    return Connections().Add(reinterpret_cast<uintptr_t>(handler));
}

uint32_t CRoutingConfig::GetConnectionCount() { return Connections().Count(); }

CRoutingConnection* CRoutingConfig::GetConnection(uint32_t index)
{
    if (index >= Connections().Count())
        return nullptr;
    return reinterpret_cast<CRoutingConnection*>(Connections()[index]);
}

void CRoutingConfig::ClearConnections() { Connections().Free(); }

int CRoutingConfig::AllocMapRecords(uint32_t count)
{
    m_costTables.reset();
    m_timeRules.reset();
    records.clear();
    records.shrink_to_fit();
    records.resize(count);
    approximated.Init();
    return 1;
}

int CRoutingConfig::CheckRoutingSets() const
{
    bool routingData = false;
    for (const CMapRoutingRecord& record : records) {
        if (record.mapType == CMapRoutingRecord::kDetail && record.routingSetCount != settings.routingSetCount)
            return 0;
        if (record.mapType != CMapRoutingRecord::kNoRouting)
            routingData = true;
    }
    return routingData ? 1 : 0;
}

void CRoutingConfig::Clear()
{
    m_costTables.reset();
    m_timeRules.reset();
    records.clear();
    records.shrink_to_fit();
    valid = 0;
}

uint8_t CRoutingConfig::FindThresholdIndex(const CMapRoutingRecord& record, uint16_t value)
{
    const uint32_t n = record.routingSetCount < kRoutingMaxSets ? record.routingSetCount : kRoutingMaxSets;
    for (uint32_t i = 0; i < n; ++i) {
        if (record.routingSets[i] > value)
            return static_cast<uint8_t>(i);
    }
    return 255;
}

namespace {

uint32_t Bounded(uint16_t count) { return count < kRoutingMaxGroups ? count : kRoutingMaxGroups; }

int FindIn(const uint16_t* layers, uint16_t count, uint16_t layer, uint32_t& index)
{
    for (uint32_t i = 0; i < Bounded(count); ++i) {
        if (layers[i] == layer) {
            index = i;
            return 1;
        }
    }
    return 0;
}

}  // namespace

uint16_t CRoutingConfig::FindCategory(const CMapRoutingRecord& record, uint16_t layer)
{
    uint32_t index = 0;
    return FindIn(record.groupLayers, record.groupCount, layer, index) ? static_cast<uint16_t>(index)
                                                                        : kRoutingNoValue;
}

uint16_t CRoutingConfig::GetGroupLayer(const CMapRoutingRecord& record, uint32_t index)
{
    return index < Bounded(record.groupCount) ? record.groupLayers[index] : kRoutingNoValue;
}

int CRoutingConfig::FindGroupLayer(const CMapRoutingRecord& record, uint16_t layer, uint32_t& index)
{
    return FindIn(record.groupLayers, record.groupCount, layer, index);
}

int CRoutingConfig::FindAltLayer(const CMapRoutingRecord& record, uint16_t layer, uint32_t& index)
{
    return FindIn(record.altLayers, record.altCount, layer, index);
}

CCostTables* CRoutingConfig::GetCostTables()
{
    if (!m_costTables && database != nullptr)
        m_costTables = database->CreateCostTables();
    return m_costTables.get();
}

ITimeRules* CRoutingConfig::GetAttributeTables()
{
    if (!m_timeRules && database != nullptr)
        m_timeRules = database->CreateTimeRules(*this);
    return m_timeRules.get();
}

uint16_t CRoutingConfig::FindCategoryIndex(uint32_t record, uint16_t value) const
{
    if (record >= records.size())
        return kRoutingNoValue;
    const CMapRoutingRecord& r = records[record];
    if (r.mapType == CMapRoutingRecord::kApproximated)
        return 0;
    if (r.mapType != CMapRoutingRecord::kDetail)
        return kRoutingNoValue;
    const uint32_t count = r.routingSetCount < kRoutingMaxSets ? r.routingSetCount : kRoutingMaxSets;
    for (uint32_t j = 0; j < count; ++j) {
        if (r.rdbLayers[j] == value)
            return static_cast<uint16_t>(j);
    }
    return kRoutingNoValue;
}

int CRoutingConfig::AttachTimeRules(CRuleConsumer& consumer, int kind, bool attach, void* data)
{
    ITimeRules* rules = GetAttributeTables();
    if (rules == nullptr)
        return 0;
    if (attach)
        rules->Lock();
    if (kind == kRuleKindRoad) {
        consumer.SetCategoryLookup(attach ? TimeRuleCategoryLookup : nullptr);
        if (attach)
            consumer.SetEvaluators(TimeRuleRoadEvaluator, TimeRuleFeatureEvaluator, data);
        else
            consumer.SetEvaluators(nullptr, nullptr, nullptr);
    } else {
        consumer.SetLayerLookup(attach ? TimeRuleLayerLookup : nullptr);
        consumer.SetRecordBinder(attach ? TimeRuleBindRecord : nullptr);
    }
    if (attach)
        return RegisterRuleLayers(consumer, kind);
    return rules->Unlock();
}

int CRoutingConfig::LoadAttributeRow(IAttributeRowReader& reader, uint32_t row, bool install, void* userData)
{
    ITimeRules* tables = GetAttributeTables();
    if (tables == nullptr)
        return 0;
    if (install && tables->Lock() == 0)
        return 0;
    const int result = reader.LoadRow(row, install ? tables : nullptr, userData);
    if (!install)
        tables->Unlock();
    return result;
}

int CRoutingConfig::RegisterRuleLayers(CRuleConsumer& consumer, int kind)
{
    ITimeRules* rules = GetAttributeTables();
    if (rules == nullptr)
        return 0;
    int result = 1;
    const uint32_t count = static_cast<uint32_t>(records.size());
    for (uint32_t i = 0; i < count; ++i) {
        if (!rules->HasRow(i))
            continue;
        const CMapRoutingRecord& r = records[i];
        if (kind == kRuleKindRoad) {
            if (r.mapType == CMapRoutingRecord::kDetail) {
                const uint32_t n = r.routingSetCount < kRoutingMaxSets ? r.routingSetCount : kRoutingMaxSets;
                for (uint32_t j = 0; j < n; ++j) {
                    if (rules->HasRules(i, j) && !consumer.RegisterLayer(r.rdbLayers[j], 1))
                        result = 0;
                }
            } else if (r.mapType == CMapRoutingRecord::kApproximated) {
                if (!consumer.RegisterLayer(static_cast<uint16_t>(approximated.superArcLayer), 1))
                    result = 0;
            }
        } else {
            const uint32_t n = r.groupCount < kRoutingMaxGroups ? r.groupCount : kRoutingMaxGroups;
            for (uint32_t j = 0; j < n; ++j) {
                if (rules->HasRules(i, j) && !consumer.RegisterLayer(r.groupLayers[j], 0))
                    result = 0;
            }
        }
    }
    return result;
}
