// Value types of the profile graphs: the view modes, one resampled column and the point
// information a track or route series gives of one source point.
#pragma once

#include <cstdint>

namespace VerticalProfiles {
// Normal: cursor centred, the graph waits for a click; panning: cursor and dragging; zoom: the
// two markers choose a range.
enum EViewMode { evmNormal = 0, evmPanning = 1, evmZoom = 2 };
}  // namespace VerticalProfiles

// One pixel column of a profile. from/to name the source samples that gave y (the brackets
// for an interpolated column).
struct ProfileSample {
    enum Kind : int32_t { kOrdinary = 0, kSegmentEnd = 1, kFillerBefore = 2, kFillerAfter = 3 };

    double y = 0.0;
    double x = 0.0;
    int32_t kind = kOrdinary;
    int32_t from = 0;
    int32_t to = 0;

    bool IsFiller() const { return kind == kFillerBefore || kind == kFillerAfter; }
};

struct ProfilePointInfo {
    double longitude = 0.0;
    double latitude = 0.0;
    float elevation = 0.0f;
    int32_t segmentEnd = 0;
};
