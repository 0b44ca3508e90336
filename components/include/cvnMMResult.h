// The map-matching result: the matched and the current road segment with the match figures
// of one fix. The blocks hold the positioning side's fields in its layout; a new result is
// empty (both segments empty, every other field 0).
#pragma once

#include <cstdint>

#include "CFeatureId.h"
#include "CRoadSegment.h"
#include "cvnSerialObject.h"

class cvnMMResult_t : public cvnSerialObject {
public:
    CRoadSegment matchedSegment;
    CFeatureId featureId;
    int32_t remainingDistance = 0;  // metres
    int32_t progress = 0;           // metres
    CRoadSegment currentSegment;
    uint32_t positionWord = 0;  // low byte: position along the current segment, 255ths
    uint8_t fixBlock[22] = {};
    uint8_t rawBlock[14] = {};
    uint32_t matchState = 0;  // 2 unmatched, 3 matched
    uint8_t unmatchedByte = 0;
    uint8_t motionBlock[7] = {};
    int32_t confidenceClass = 0;
};
