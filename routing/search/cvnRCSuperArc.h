// A super arc of the road network: a chain of segments from a connect point that the upper
// level takes as one move, and that unpacking turns back into its segments.
#pragma once

#include "CRoadSegment.h"
#include "cvnRCSuccessor.h"

#include <cstdint>
#include <vector>

struct cvnRCSuperArc {
    std::vector<CRoadSegment> segments;   // first to last
    uint32_t length = 0;
    uint32_t cost = 0;
    uint32_t trafficReference = 0;
    uint16_t trafficKey = 0;
    uint32_t restrictionMask = 0;         // at the chain's far end
    uint8_t exitKey = cvnRCSuccessor::kNoKey;
    bool topFlag = false;                 // a traffic stretch
};
