// What the routing configuration uses of the map service. The map service implements
// these; until it is built the tests supply doubles.
#pragma once

#include <cstdint>

class ISegmentAttributes;
class IRoutingConfigFile;

// Segment cost record of the route planner, as the cost hook sees it.
struct CSegmentCostRecord {
    static constexpr uint32_t kNotAllowed = 0xFFFFFFFFu;   // backward cost: no travel

    uint16_t layer;
    uint32_t forwardCost;
    uint32_t backwardCost;
    uint16_t value;                      // compared with the first PROMOTE_SPEED_CAT number
    ISegmentAttributes* attributes;      // the segment's attribute record
};

class CMapServiceServices {
public:
    virtual ~CMapServiceServices() = default;
    // CRoutingConfig::LengthToDistance / DistanceToLength: stored segment length <-> distance.
    virtual double LengthToDistance(uint32_t length) const = 0;
    virtual uint32_t DistanceToLength(double distance) const = 0;
    // CRoutingSummary::Refresh: a routing configuration is available.
    virtual void RefreshRoutingSummary() = 0;

    // The engine's image list (CImageList): whether it exists, and loading the image set a
    // map's configuration file names under key into it. The id has bit 30 set when nothing
    // was loaded and bit 31 when a load failed. Until the map service has one there is none.
    virtual bool HasImageList() const { return false; }
    virtual uint32_t LoadImageSet(uint32_t /*map*/, IRoutingConfigFile& /*file*/, const char* /*key*/)
    {
        return kImageSetEmpty;
    }
    static constexpr uint32_t kImageSetEmpty = 0x40000000u;
};

// The map service's instance, which the engine hands the routing configuration loader; the
// map service installs its own at engine start-up, tests a double. Null: none.
void EngSetMapServiceServices(CMapServiceServices* services);
CMapServiceServices* EngGetMapServiceServices();

// A feature as the time-rule callbacks see it: the binder keeps the rule record found for it.
struct CRuleFeature {
    const void* rule = nullptr;
};

using TimeRuleEvaluatorFn = int (*)(CRuleFeature* feature, const void* rule, void* context);
using TimeRuleLookupFn = const void* (*)(uint32_t record, uint32_t value, uint32_t key);

// A feature consumer of the map service that evaluates features against time rules.
class CRuleConsumer {
public:
    virtual ~CRuleConsumer() = default;
    // Null functions clear the slots.
    virtual void SetEvaluators(TimeRuleEvaluatorFn road, TimeRuleEvaluatorFn feature, void* data) = 0;
    virtual void SetCategoryLookup(TimeRuleLookupFn lookup) = 0;
    virtual void SetRecordBinder(TimeRuleEvaluatorFn binder) = 0;
    virtual void SetLayerLookup(TimeRuleLookupFn lookup) = 0;
    // Hands the consumer's lookup to an engine layer's cell cache, as a road layer or another
    // layer; non-zero on success.
    virtual int RegisterLayer(uint32_t engineLayer, int road) = 0;
};
