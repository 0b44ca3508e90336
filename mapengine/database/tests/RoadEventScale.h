// Speeds and lengths of the road-event tests: speed class c runs at 10 × (8 − c), a distance
// is its own length.
#pragma once

#include "CSegmentCosts.h"

class CTestCostScale final : public IEventCostScale {
public:
    uint16_t SpeedOfClass(uint8_t speedClass) const override
    {
        return speedClass < 8 ? static_cast<uint16_t>(10 * (8 - speedClass)) : 0;
    }
    uint32_t DistanceToLength(double distance) const override
    {
        return distance > 0 ? static_cast<uint32_t>(distance) : 0;
    }
};

// Routing set c carries layer code 100 + c.
class CTestPartColumns final : public IEventPartColumns {
public:
    int ColumnOfLayerCode(uint32_t, uint16_t layerCode, uint32_t* column) const override
    {
        if (layerCode < 100 || layerCode >= 104) {
            return 0;
        }
        *column = layerCode - 100u;
        return 1;
    }
};
