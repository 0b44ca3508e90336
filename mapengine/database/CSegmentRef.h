// A road feature cut into segments: per segment the shape point index at which it ends and the
// attribute bits it carries. The segments of a feature run along its shape, each from the end
// of the one before (point 0 for the first).
#pragma once

#include "CRoadSegment.h"

#include <cstdint>
#include <vector>

struct CSegmentRef {
    // Bits a reference keeps: all but the level (0-2) and the filled bit, which the segment
    // built from it gets from its caller.
    static constexpr uint32_t kStoredBits = ~(0x7u | CRoadSegment::kFilled);

    uint16_t endIndex = 0;
    uint32_t attributes = 0;

    uint16_t GetLayer() const { return endIndex; }
    static CSegmentRef FromSegment(const CRoadSegment& segment)
    {
        const uint16_t a = segment.endWordA & 0x1FFF;
        const uint16_t b = segment.endWordB & 0x1FFF;
        return CSegmentRef{a > b ? a : b, segment.attributes & kStoredBits};
    }
    void ToSegment(CRoadSegment& segment) const
    {
        segment.attributes = (segment.attributes & ~kStoredBits) | (attributes & kStoredBits);
    }
};

class CSegmentRefList {
public:
    // A feature has at most one segment per shape point.
    static constexpr uint32_t kMaxRefs = 0x1FFF;

    void Clear() { m_refs.clear(); }
    // 0 when the list is full.
    int Add(const CSegmentRef& ref)
    {
        if (m_refs.size() >= kMaxRefs) {
            return 0;
        }
        m_refs.push_back(ref);
        return 1;
    }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_refs.size()); }
    const CSegmentRef* GetAt(uint32_t index) const { return index < m_refs.size() ? &m_refs[index] : nullptr; }

private:
    std::vector<CSegmentRef> m_refs;
};
