// The route calculator's list of segment pairs: entries of two road segments in the order
// they were added. The route calculator allocates and frees the entry array.
#pragma once

#include <cstdint>

#include "CRoadSegment.h"

struct cvnRCSegmentPair {
    CRoadSegment first;
    CRoadSegment second;
};

static_assert(sizeof(cvnRCSegmentPair) == 64, "a segment pair is 64 bytes");

class cvnRCSegmentPairArray {
public:
    // Moves the entries after index down one place, keeping their order, and lowers the
    // count; capacity and array stay. An index at or beyond the count changes nothing.
    void RemoveAt(uint32_t index);

    cvnRCSegmentPair* entries = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
    uint32_t growthStep = 0;
};
