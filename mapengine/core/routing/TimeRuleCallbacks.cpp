#include "TimeRuleCallbacks.h"

#include "CRoutingConfig.h"
#include "RoutingDatabaseServices.h"
#include "RoutingMapServices.h"

namespace {

ITimeRules* CurrentRules()
{
    CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr ? config->GetAttributeTables() : nullptr;
}

}  // namespace

const void* TimeRuleCategoryLookup(uint32_t record, uint32_t value, uint32_t key)
{
    CRoutingConfig* config = CRoutingConfig::GetCurrent();
    ITimeRules* rules = CurrentRules();
    if (rules == nullptr || value > 0xFFFF)
        return nullptr;
    const uint16_t index = config->FindCategoryIndex(record, static_cast<uint16_t>(value));
    if (index == kRoutingNoValue)
        return nullptr;
    return rules->FindRoadRule(record, index, key);
}

const void* TimeRuleLayerLookup(uint32_t record, uint32_t value, uint32_t key)
{
    CRoutingConfig* config = CRoutingConfig::GetCurrent();
    ITimeRules* rules = CurrentRules();
    if (rules == nullptr || record >= config->records.size())
        return nullptr;
    const CMapRoutingRecord& r = config->records[record];
    const uint32_t n = r.groupCount < kRoutingMaxGroups ? r.groupCount : kRoutingMaxGroups;
    for (uint32_t j = 0; j < n; ++j) {
        if (r.groupLayers[j] == value)
            return rules->FindLayerRule(record, j, key);
    }
    return nullptr;
}

int TimeRuleRoadEvaluator(CRuleFeature* feature, const void* rule, void* context)
{
    ITimeRules* rules = CurrentRules();
    return rules != nullptr ? rules->EvaluateRoad(feature, rule, context) : 0;
}

int TimeRuleFeatureEvaluator(CRuleFeature* feature, const void* rule, void* context)
{
    ITimeRules* rules = CurrentRules();
    return rules != nullptr ? rules->EvaluateFeature(feature, rule, context) : 0;
}

int TimeRuleBindRecord(CRuleFeature* feature, const void* rule, void*)
{
    if (feature == nullptr)
        return 0;
    feature->rule = rule;
    return 1;
}
