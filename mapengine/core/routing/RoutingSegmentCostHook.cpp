#include "RoutingSegmentCostHook.h"

#include "CRoutingConfig.h"
#include "RoutingDatabaseServices.h"
#include "RoutingMapServices.h"

namespace {

constexpr uint32_t kAttrSpeedCategory = 1;
constexpr uint32_t kAttrGateMark = 35;

// Products are taken in 64 bits: a long segment must not wrap round to a cheap one.
uint32_t SaturateCost(uint64_t cost) { return cost > kMaxSegmentCost ? kMaxSegmentCost : static_cast<uint32_t>(cost); }

uint32_t GateCost(uint32_t cost, uint32_t minimum)
{
    const uint32_t scaled = SaturateCost(static_cast<uint64_t>(cost) * kGateFactor);
    return scaled > minimum ? scaled : minimum;
}

uint32_t PromotedCost(uint32_t cost, uint16_t fromSpeed, uint16_t toSpeed)
{
    return SaturateCost(static_cast<uint64_t>(cost) * fromSpeed / toSpeed);
}

}  // namespace

int ApplyGatePenalty(CSegmentCostRecord& segment)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || segment.attributes == nullptr || config->mapService == nullptr)
        return 0;
    if (segment.attributes->GetValue(kAttrGateMark) == 0)
        return 1;
    const uint32_t minimum = SaturateCost(config->mapService->DistanceToLength(kMinGateLength));
    segment.forwardCost = GateCost(segment.forwardCost, minimum);
    if (segment.backwardCost != CSegmentCostRecord::kNotAllowed)
        segment.backwardCost = GateCost(segment.backwardCost, minimum);
    return 1;
}

int ApplySpeedPromotion(CSegmentCostRecord& segment)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || segment.attributes == nullptr)
        return 0;
    const CRoutingSettings& values = config->settings;
    const int32_t x = values.promoteSpeedCat[0];
    const uint32_t y = static_cast<uint16_t>(values.promoteSpeedCat[1]);
    const uint32_t c = segment.attributes->GetValue(kAttrSpeedCategory);
    if (!(static_cast<int64_t>(segment.value) < x && c > (y & 0xFFu)))
        return 1;
    // Both categories must name configured, non-zero speeds; otherwise there is nothing to scale by.
    const uint32_t categories = values.categoryCount < kRoutingMaxCategories ? values.categoryCount : kRoutingMaxCategories;
    if (c >= categories || y >= categories || values.speeds[c] <= 0 || values.speeds[y] <= 0)
        return 1;
    const auto from = static_cast<uint16_t>(values.speeds[c]);
    const auto to = static_cast<uint16_t>(values.speeds[y]);
    segment.forwardCost = PromotedCost(segment.forwardCost, from, to);
    if (segment.backwardCost != CSegmentCostRecord::kNotAllowed)
        segment.backwardCost = PromotedCost(segment.backwardCost, from, to);
    return segment.attributes->SetSpeedCategory(y) != 0 ? 1 : 0;
}

int RoutingSegmentCostHook(CSegmentCostRecord& segment)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr)
        return 0;
    int r = 1;
    if (config->settings.tractRdsAsGate)
        r = ApplyGatePenalty(segment);
    if (config->settings.promoteSpeedCat[0] == -1)
        return r;
    return (r == 1 && ApplySpeedPromotion(segment) != 0) ? 1 : 0;
}
