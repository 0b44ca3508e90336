#include "RoutePathImage.h"

#include "CRoutePath.h"
#include "CSegmentList.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

void PutU32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t GetU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

bool IsEmpty(const CRoadSegment& s)
{
    const CRoadSegment empty = CRoadSegment::Empty();
    return std::memcmp(&s, &empty, sizeof s) == 0;
}

// A record's segments later index the map's layer records; an empty associated one is unused.
bool LayersKnown(const EndpointRecord& r, uint32_t layerCount)
{
    return r.candidate.segment.LayerId() < layerCount &&
           (IsEmpty(r.candidate.associated) || r.candidate.associated.LayerId() < layerCount);
}

}  // namespace

size_t CRoutePathImage::GetSize(const CRoutePath& path)
{
    const uint32_t n = path.GetSegmentCount();
    if (path.GetStart().valid != 1 || path.GetDestination().valid != 1 || n == CRoutePath::kNoList || n == 0) {
        return 0;
    }
    const size_t m = path.GetMarkerCount() & kMaxMarkers;
    return kFixedSize + kSegmentSize * static_cast<size_t>(n) + kMarkerSize * m;
}

bool CRoutePathImage::Write(const CRoutePath& path, uint8_t* buffer, size_t length)
{
    const size_t size = GetSize(path);
    if (size == 0 || buffer == nullptr || length < size) {
        return false;
    }
    const uint32_t n = path.GetSegmentCount();
    const uint32_t m = path.GetMarkerCount() & kMaxMarkers;
    std::memcpy(buffer, &path.GetStart(), kRecordSize);
    std::memcpy(buffer + kRecordSize, &path.GetDestination(), kRecordSize);
    PutU32(buffer + kSegmentCountOffset, n);
    uint8_t* p = buffer + kSegmentsOffset;
    for (uint32_t i = 0; i < n; ++i, p += kSegmentSize) {
        std::memcpy(p, path.GetSegment(i), kSegmentSize);
    }
    // A 16-bit count and two zero bytes.
    PutU32(p, m);
    p += 4;
    for (uint32_t k = 0; k < m; ++k, p += kMarkerSize) {
        std::memcpy(p, &path.GetMarker(k), kMarkerSize);
    }
    return true;
}

bool CRoutePathImage::Read(CRoutePath& path, const uint8_t* buffer, size_t length, uint32_t layerCount)
{
    if (buffer == nullptr || length < kSegmentsOffset) {
        return false;
    }
    EndpointRecord start;
    EndpointRecord destination;
    std::memcpy(&start, buffer, kRecordSize);
    std::memcpy(&destination, buffer + kRecordSize, kRecordSize);
    // Counts from the buffer are bounded by what it holds before any sum is formed, so no
    // product or sum can wrap.
    const uint64_t n = GetU32(buffer + kSegmentCountOffset);
    if (n == 0 || n > (length - kSegmentsOffset) / kSegmentSize) {
        return false;
    }
    const size_t markersAt = kSegmentsOffset + kSegmentSize * static_cast<size_t>(n);
    if (length - markersAt < 4) {
        return false;
    }
    const uint64_t m = GetU32(buffer + markersAt);
    if (m > kMaxMarkers || m > (length - markersAt - 4) / kMarkerSize) {
        return false;
    }
    if (start.valid == 0 || destination.valid == 0 || !LayersKnown(start, layerCount) ||
        !LayersKnown(destination, layerCount)) {
        return false;
    }
    CSegmentList segments(CRoutePath::kSegmentGrowth);
    if (segments.Reserve(static_cast<uint32_t>(n)) != 1) {
        return false;
    }
    const uint8_t* p = buffer + kSegmentsOffset;
    for (uint64_t i = 0; i < n; ++i, p += kSegmentSize) {
        CRoadSegment s;
        std::memcpy(static_cast<void*>(&s), p, kSegmentSize);
        if (s.LayerId() >= layerCount || segments.Add(s) != 1) {
            return false;
        }
    }
    p += 4;
    std::vector<ViaMarker> markers;
    try {
        markers.resize(static_cast<size_t>(m));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (ViaMarker& marker : markers) {
        std::memcpy(static_cast<void*>(&marker), p, kMarkerSize);
        p += kMarkerSize;
    }
    return path.SetFromList(start, destination, segments, &markers) == 1;
}
