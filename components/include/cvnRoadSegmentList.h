// The road segments of a destination request: a count and an owned array of segments, filled
// by the destination selection.
#pragma once

#include <cstdint>

#include "CRoadSegment.h"

class cvnRoadSegmentList {
public:
    cvnRoadSegmentList() = default;
    cvnRoadSegmentList(const cvnRoadSegmentList&) = delete;
    cvnRoadSegmentList& operator=(const cvnRoadSegmentList&) = delete;
    ~cvnRoadSegmentList() { Clear(); }

    // Destroys the segments and frees the array (allocated with new[]); count 0.
    void Clear();

    uint32_t count = 0;
    CRoadSegment* segments = nullptr;
};
