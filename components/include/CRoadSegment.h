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

    // Swaps the 13-bit node numbers (each word keeps its top three bits) and the two end flags
    // (bits 13 and 14) of the layer word.
    void SwapEndNodes()
    {
        const uint16_t a = endWordA;
        endWordA = static_cast<uint16_t>((a & 0xE000) | (endWordB & 0x1FFF));
        endWordB = static_cast<uint16_t>((endWordB & 0xE000) | (a & 0x1FFF));
        const uint16_t w = featureId.layerWord;
        featureId.layerWord = static_cast<uint16_t>((w & ~0x6000) | (w & 0x2000) << 1 | (w & 0x4000) >> 1);
    }

    // The attribute word seen from the other end: end flags (bits 7, 8) and one-way codes 0 and
    // 1 exchanged, the direction groups (bits 12-14, 15-17) unless bit 18 keeps them, bits 22
    // and 23.
    void MirrorAttributes()
    {
        uint32_t a = attributes;
        a = (a & ~0x180u) | (a & 0x80u) << 1 | (a & 0x100u) >> 1;
        const uint32_t oneWay = (a >> 3) & 3;
        if (oneWay < 2) {
            a = (a & ~0x18u) | (oneWay ^ 1) << 3;
        }
        if ((a & 0x40000u) == 0) {
            a = (a & ~0x3F000u) | (a & 0x7000u) << 3 | (a & 0x38000u) >> 3;
        }
        a = (a & ~0xC00000u) | (a & 0x400000u) << 1 | (a & 0x800000u) >> 1;
        attributes = a;
    }

    // Both filled, of one map, level, record and element, and running the same way (first node
    // below second).
    static bool SameGeometry(const CRoadSegment& a, const CRoadSegment& b)
    {
        return a.IsFilled() && b.IsFilled() && SameFeature(a, b) &&
               ((a.endWordA & 0x1FFF) < (a.endWordB & 0x1FFF)) == ((b.endWordA & 0x1FFF) < (b.endWordB & 0x1FFF));
    }
    // Both filled, of one feature (as SameGeometry) and ending at the same node.
    static bool SameDirected(const CRoadSegment& a, const CRoadSegment& b)
    {
        return a.IsFilled() && b.IsFilled() && SameFeature(a, b) && (a.endWordB & 0x1FFF) == (b.endWordB & 0x1FFF);
    }

    CFeatureId featureId;
    uint16_t endWordA = 0;  // point index of end A in bits 0-12
    uint16_t endWordB = 0;
    int32_t endAx = 0;  // coordinates doubled, bit 0 an end flag
    int32_t endAy = 0;
    int32_t endBx = 0;
    int32_t endBy = 0;
    uint32_t attributes = kEmptyAttributes;

private:
    static bool SameFeature(const CRoadSegment& a, const CRoadSegment& b)
    {
        return (a.featureId.layerWord & 0x3FF) == (b.featureId.layerWord & 0x3FF) &&
               a.featureId.recordNumber == b.featureId.recordNumber &&
               a.featureId.elementIndex == b.featureId.elementIndex;
    }
};

static_assert(sizeof(CRoadSegment) == 32, "a road segment is 32 bytes");
