// The segment cost hook the map set installs into its road network when "routing.cfg" asks
// for gate penalties (TRACT_RDS_AS_GATE) or speed promotion (PROMOTE_SPEED_CAT). Works on the
// current routing configuration.
#pragma once

#include <cstdint>

struct CSegmentCostRecord;

constexpr uint32_t kGateFactor = 10;
constexpr double kMinGateLength = 120.0;   // metres, before conversion to stored length units
// Costs are held below 0xFFFFFFFF, which marks a direction that may not be travelled.
constexpr uint32_t kMaxSegmentCost = 0xFFFFFFFEu;

// 1 to keep the segment, 0 when an adjustment failed.
int RoutingSegmentCostHook(CSegmentCostRecord& segment);
// A gate segment (attribute 35 set) costs ten times as much, at least the minimum gate length.
int ApplyGatePenalty(CSegmentCostRecord& segment);
// A slow segment below the first PROMOTE_SPEED_CAT number is costed and marked as category y.
int ApplySpeedPromotion(CSegmentCostRecord& segment);
