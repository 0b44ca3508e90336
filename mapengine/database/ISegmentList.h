// A list of road segments as the walks and queries hand them on: cleared, counted, appended to
// and read by index. CRoadSegmentList keeps them in memory.
#pragma once

#include "CRoadSegment.h"

#include <cstdint>
#include <new>
#include <vector>

class ISegmentList {
public:
    virtual ~ISegmentList() = default;
    virtual void Clear() = 0;
    virtual uint32_t Count() const = 0;
    // 0 when the segment could not be kept.
    virtual int Add(const CRoadSegment& segment) = 0;
    // index below Count().
    virtual const CRoadSegment& Get(uint32_t index) const = 0;
};

class CRoadSegmentList final : public ISegmentList {
public:
    // With a limit the list refuses segments beyond it, as a list that cannot grow does.
    explicit CRoadSegmentList(uint32_t limit = UINT32_MAX) : m_limit(limit) {}
    void Clear() override { m_segments.clear(); }
    uint32_t Count() const override { return static_cast<uint32_t>(m_segments.size()); }
    int Add(const CRoadSegment& segment) override
    {
        if (m_segments.size() >= m_limit) {
            return 0;
        }
        try {
            m_segments.push_back(segment);
        } catch (const std::bad_alloc&) {
            return 0;
        }
        return 1;
    }
    const CRoadSegment& Get(uint32_t index) const override { return m_segments[index]; }

private:
    std::vector<CRoadSegment> m_segments;
    uint32_t m_limit;
};

// Hands each segment of a list to a visitor's Add, in order; 1 when all were taken (an empty
// list too), 0 at the first refusal.
inline int VisitAllSegments(ISegmentList& visitor, const ISegmentList& list)
{
    for (uint32_t i = 0; i < list.Count(); ++i) {
        if (visitor.Add(list.Get(i)) == 0) {
            return 0;
        }
    }
    return 1;
}
