// A route path as the route side would hand one over: road segments with their lengths, the
// remaining distances summed from the end, and the path kind (1 pedestrian).
#pragma once

#include <cstdint>
#include <vector>

#include "CMapDbClient.h"
#include "cvnLDPRoutePath.h"
#include "cvnRoadQueries.h"

namespace cvnPositioningTesting {

class cvnFakeRoutePath final : public cvnIRoutePath {
public:
    // Each segment's length on the route is its length on the map.
    cvnFakeRoutePath(const CMapDbClient& client, std::vector<CRoadSegment> segments, int32_t kind = 0)
        : m_segments(std::move(segments)), m_kind(kind)
    {
        m_remaining.resize(m_segments.size());
        int32_t sum = 0;
        for (size_t i = m_segments.size(); i-- > 0;) {
            sum += static_cast<int32_t>(cvnGetSegmentLength(m_segments[i], client));
            m_remaining[i] = sum;
        }
    }

    bool ContainsSegment(const CRoadSegment& segment) const override
    {
        for (const CRoadSegment& s : m_segments) {
            if (s.Compare(segment) != 0)
                return true;
        }
        return false;
    }
    uint32_t GetSegmentCount() const override { return static_cast<uint32_t>(m_segments.size()); }
    CRoadSegment GetSegment(uint32_t index) const override
    {
        return index < m_segments.size() ? m_segments[index] : CRoadSegment::Empty();
    }
    int32_t GetRemainingDistance(uint32_t index) const override
    {
        return index < m_remaining.size() ? m_remaining[index] : 0;
    }
    uint32_t GetTotalLength() const override
    {
        return m_remaining.empty() ? 0u : static_cast<uint32_t>(m_remaining.front());
    }
    int32_t GetKind() const override { return m_kind; }

private:
    std::vector<CRoadSegment> m_segments;
    std::vector<int32_t> m_remaining;
    int32_t m_kind;
};

}  // namespace cvnPositioningTesting
