#include "cvnRCPath.h"

#include <cstring>
#include <new>

#include "CRoutePath.h"
#include "GeoTypes.h"
#include "cvnRoadQueries.h"

namespace {
constexpr uint32_t kMaxShift = 16;
}

cvnRCPath::cvnRCPath(const CRoutePath* path, uint32_t pageShift)
    : m_path(path), m_shift(pageShift > kMaxShift ? kMaxShift : pageShift), m_count(0)
{
    if (m_path == nullptr)
        return;
    const uint32_t count = m_path->GetSegmentCount();
    if (count == CRoutePath::kNoList)
        return;
    const uint32_t pageSize = 1u << m_shift;
    const uint32_t pages = static_cast<uint32_t>((static_cast<uint64_t>(count) + pageSize - 1) >> m_shift);
    try {
        m_pages.reserve(pages);
        for (uint32_t p = 0; p < pages; ++p) {
            std::unique_ptr<Pair[]> page(new (std::nothrow) Pair[pageSize]);
            if (!page)
                break;
            m_pages.push_back(std::move(page));
        }
    } catch (const std::bad_alloc&) {
    }
    // Only the segments whose pairs have room are part of the path.
    const uint64_t room = static_cast<uint64_t>(m_pages.size()) << m_shift;
    m_count = room < count ? static_cast<uint32_t>(room) : count;
}

uint32_t cvnRCPath::GetSegmentCount() const { return m_count; }

const CRoadSegment* cvnRCPath::GetSegment(uint32_t index) const
{
    return index < m_count ? m_path->GetSegment(index) : nullptr;
}

int cvnRCPath::ContainsSegment(const CRoadSegment& segment, int& found) const
{
    found = 0;
    for (uint32_t i = 0; i < m_count; ++i) {
        if (m_path->GetSegment(i)->Compare(segment) != CRoadSegment::kDifferent) {
            found = 1;
            break;
        }
    }
    return 0;
}

const cvnRCPath::Pair* cvnRCPath::PairAt(uint32_t index) const
{
    if (index >= m_count)
        return nullptr;
    return &m_pages[index >> m_shift][index & ((1u << m_shift) - 1)];
}

int cvnRCPath::SetPair(uint32_t index, int32_t first, int32_t remaining)
{
    Pair* pair = const_cast<Pair*>(PairAt(index));
    if (pair == nullptr)
        return -1;
    pair->first = first;
    pair->remaining = remaining;
    return 0;
}

int32_t cvnRCPath::GetSegmentLength(uint32_t index) const
{
    const Pair* pair = PairAt(index);
    if (pair == nullptr)
        return 0;
    const Pair* next = PairAt(index + 1);
    if (next == nullptr)
        return pair->remaining;
    return static_cast<int32_t>(static_cast<int64_t>(pair->remaining) - next->remaining);
}

int cvnRCPath::GetSegmentInfo(int32_t (&out)[kInfoWords], uint32_t index) const
{
    const Pair* pair = PairAt(index);
    if (pair == nullptr)
        return -1;
    out[0] = pair->first;
    out[1] = pair->remaining;
    out[2] = GetSegmentLength(index);
    std::memcpy(&out[3], m_path->GetSegment(index), sizeof(CRoadSegment));
    return 0;
}

int cvnRCPath::GetEndpointPoint(cvnMicroDegPoint& out, int first) const
{
    if (m_path == nullptr)
        return -1;
    const EndpointRecord& record = first != 0 ? m_path->GetStart() : m_path->GetDestination();
    out = cvnGeoToMapPoint(GeoPoint{record.candidate.x, record.candidate.y});
    return 0;
}

int cvnRCPath::GetEndpointSecondPoint(cvnMicroDegPoint& out, int first) const
{
    if (m_path == nullptr)
        return -1;
    const EndpointRecord& record = first != 0 ? m_path->GetStart() : m_path->GetDestination();
    out = cvnGeoToMapPoint(GeoPoint{record.requestedX, record.requestedY});
    return 0;
}
