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
    ReleaseLayerData();
    EngFree(values.array);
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

int CRoutingConfig::AllocateLayerRecords(uint32_t count)
{
    ReleaseLayerData();
    records.assign(count, CRoutingLayerRecord{});
    return 1;
}

int CRoutingConfig::IsConsistent() const
{
    bool anyInUse = false;
    for (const CRoutingLayerRecord& record : records) {
        if (record.kind != CRoutingLayerRecord::kUnused)
            anyInUse = true;
        if (record.kind == CRoutingLayerRecord::kRoad && record.categoryCount != values.routingSets)
            return 0;
    }
    return anyInUse ? 1 : 0;
}

void CRoutingConfig::ReleaseLayerData()
{
    m_costTables.reset();
    m_timeRules.reset();
    records.clear();
    records.shrink_to_fit();
    valid = 0;
}

CCostTables* CRoutingConfig::GetCostTables()
{
    if (!m_costTables && database != nullptr)
        m_costTables = database->CreateCostTables();
    return m_costTables.get();
}

CTimeRules* CRoutingConfig::GetAttributeTables()
{
    if (!m_timeRules && database != nullptr)
        m_timeRules = database->CreateTimeRules();
    return m_timeRules.get();
}

uint16_t CRoutingConfig::FindCategoryIndex(uint32_t record, uint16_t value) const
{
    if (record >= records.size())
        return kRoutingNoValue;
    const CRoutingLayerRecord& r = records[record];
    if (r.kind == CRoutingLayerRecord::kOther)
        return 0;
    if (r.kind != CRoutingLayerRecord::kRoad)
        return kRoutingNoValue;
    const uint32_t count = r.categoryCount < kRoutingMaxCategories ? r.categoryCount : kRoutingMaxCategories;
    for (uint32_t j = 0; j < count; ++j) {
        if (r.categories[j] == value)
            return static_cast<uint16_t>(j);
    }
    return kRoutingNoValue;
}

int CRoutingConfig::AttachTimeRules(CRuleConsumer& consumer, int kind, bool attach, void* data)
{
    CTimeRules* rules = GetAttributeTables();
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

int CRoutingConfig::RegisterRuleLayers(CRuleConsumer& consumer, int kind)
{
    CTimeRules* rules = GetAttributeTables();
    if (rules == nullptr)
        return 0;
    int result = 1;
    const uint32_t count = static_cast<uint32_t>(records.size());
    for (uint32_t i = 0; i < count; ++i) {
        if (!rules->HasRow(i))
            continue;
        const CRoutingLayerRecord& r = records[i];
        if (kind == kRuleKindRoad) {
            if (r.kind == CRoutingLayerRecord::kRoad) {
                const uint32_t n = r.categoryCount < kRoutingMaxCategories ? r.categoryCount : kRoutingMaxCategories;
                for (uint32_t j = 0; j < n; ++j) {
                    if (rules->HasRules(i, j) && !consumer.RegisterLayer(r.categories[j], 1))
                        result = 0;
                }
            } else if (r.kind == CRoutingLayerRecord::kOther) {
                if (!consumer.RegisterLayer(layerSet.layers[1], 1))
                    result = 0;
            }
        } else {
            const uint32_t n = r.levelCount < kRoutingMaxLevels ? r.levelCount : kRoutingMaxLevels;
            for (uint32_t j = 0; j < n; ++j) {
                if (rules->HasRules(i, j) && !consumer.RegisterLayer(r.levels[j], 0))
                    result = 0;
            }
        }
    }
    return result;
}
