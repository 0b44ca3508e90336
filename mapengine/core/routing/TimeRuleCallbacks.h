// The callbacks AttachTimeRules gives a feature consumer; they work on the current routing
// configuration's time-rule tables.
#pragma once

#include <cstdint>

struct CRuleFeature;

// The rule of value's road category (or of value's level layer) in layer record record; null
// when the value is not configured there.
const void* TimeRuleCategoryLookup(uint32_t record, uint32_t value, uint32_t key);
const void* TimeRuleLayerLookup(uint32_t record, uint32_t value, uint32_t key);

int TimeRuleRoadEvaluator(CRuleFeature* feature, const void* rule, void* context);
int TimeRuleFeatureEvaluator(CRuleFeature* feature, const void* rule, void* context);
// Keeps the rule record found for the feature in the feature; 1.
int TimeRuleBindRecord(CRuleFeature* feature, const void* rule, void* context);
