// The map engine's 32-byte road-segment record: the stretch of one road feature between two
// of its shape points. Plain data with nothing to free; copied by value.
#pragma once

#include <cstdint>

#include "CFeatureId.h"

class CRoadSegment {
public:
    // Every attribute bit but "filled" (bit 9): the empty segment.
    static constexpr uint32_t kEmptyAttributes = 0xFFFFFDFFu;
    static constexpr uint32_t kFilled = 0x200u;

    bool IsFilled() const { return (attributes & kFilled) != 0; }

    // Bit 0 of end A's doubled x and y: kind 0 clears both, 1 sets y's, 2 sets x's, 3 both.
    void SetEndFlags(int kind)
    {
        endAx = (kind & 2) != 0 ? (endAx | 1) : (endAx & ~1);
        endAy = (kind & 1) != 0 ? (endAy | 1) : (endAy & ~1);
    }

    CFeatureId featureId;
    uint16_t endWordA = 0;  // point index of end A in bits 0-12
    uint16_t endWordB = 0;
    int32_t endAx = 0;  // coordinates doubled, bit 0 an end flag
    int32_t endAy = 0;
    int32_t endBx = 0;
    int32_t endBy = 0;
    uint32_t attributes = kEmptyAttributes;
};

static_assert(sizeof(CRoadSegment) == 32, "a road segment is 32 bytes");
