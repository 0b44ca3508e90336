// The flat byte image of a route path: both endpoint records, the segment count and segments,
// the via-marker count and markers, record images copied byte for byte, counts little-endian.
// Total 328 + 32n + 56m bytes.
#pragma once

#include <cstddef>
#include <cstdint>

class CRoutePath;

class CRoutePathImage {
public:
    static constexpr size_t kRecordSize = 160;
    static constexpr size_t kSegmentCountOffset = 320;
    static constexpr size_t kSegmentsOffset = 324;
    static constexpr size_t kSegmentSize = 32;
    static constexpr size_t kMarkerSize = 56;
    // Fixed part: the two records and both counts.
    static constexpr size_t kFixedSize = 328;
    static constexpr uint32_t kMaxMarkers = 0xFFFF;

    // 0 unless both records are valid and the path holds at least one segment.
    static size_t GetSize(const CRoutePath& path);
    // False, buffer untouched, when the path has no image or the buffer is too short.
    static bool Write(const CRoutePath& path, uint8_t* buffer, size_t length);
    // The path becomes the image's only when every count fits the buffer, every layer id read
    // is below layerCount and the path can be set from it; before that check the path stays
    // as it was. Bytes after the last marker are ignored.
    static bool Read(CRoutePath& path, const uint8_t* buffer, size_t length, uint32_t layerCount);
};
