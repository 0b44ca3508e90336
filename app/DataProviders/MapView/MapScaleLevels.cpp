#include "MapScaleLevels.h"

#include "MapDrawEngine.h"

#include <algorithm>

static_assert(kScaleLevelCount == static_cast<std::size_t>(MapDrawEngine::kZoomLevels));

namespace {

constexpr int kWidest = static_cast<int>(kScaleLevelCount) - 1;

double ScaleOf(int level) { return MapDrawEngine::kZoomScales[static_cast<std::size_t>(level)]; }

// Positions come from LocateScaleLevel; a stray one reads the nearest level.
int Bounded(int level) { return std::clamp(level, 0, kWidest); }

}  // namespace

int LocateScaleLevel(ScaleLevelPos& position, double scale)
{
    const int lowest = Bounded(MapDrawEngine::minZoomLevel);
    if (scale < ScaleOf(lowest)) {
        // Levels 1 and 1 whatever the lowest level is: what the zoom stepping expects.
        position = {ScaleOf(lowest), 1, 1};
        return 1;
    }
    for (int level = 1; level < kWidest; ++level) {
        if (ScaleOf(level) == scale) {
            position = {scale, level, level};
            return 1;
        }
        if (ScaleOf(level) < scale && scale < ScaleOf(level + 1)) {
            position = {scale, level, level + 1};
            return 0;
        }
    }
    position = {ScaleOf(kWidest), kWidest, kWidest};
    return 1;
}

double InterpolateAtScaleLevel(const ScaleLevelPos& position, const std::array<double, kScaleLevelCount>& values)
{
    const int lower = Bounded(position.lower);
    const int upper = Bounded(position.upper);
    const double low = values[static_cast<std::size_t>(lower)];
    if (lower == upper)
        return low;
    const double high = values[static_cast<std::size_t>(upper)];
    return low + (high - low) * (position.scale - ScaleOf(lower)) / (ScaleOf(upper) - ScaleOf(lower));
}
