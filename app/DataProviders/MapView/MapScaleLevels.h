// Where a map scale lies among the renderer's zoom levels, and values kept per level read at
// such a scale. The levels and their scales are the renderer's (MapDrawEngine::kZoomScales);
// the lowest level a user may reach is its MapDrawEngine::minZoomLevel of the moment.
#pragma once

#include <array>
#include <cstddef>

constexpr std::size_t kScaleLevelCount = 28;

// lower == upper when the scale sits on a level (or was clamped to one).
struct ScaleLevelPos {
    double scale = 0.0;
    int lower = 0;
    int upper = 0;
};

// 1 when the scale lies on a level or was clamped, 0 when it lies between two levels. A scale
// below the lowest level's is clamped to that level's scale with levels 1 and 1, one above
// the widest to the widest with levels 27 and 27.
int LocateScaleLevel(ScaleLevelPos& position, double scale);

// The per-level value at the position, linear in the scale between its two levels.
double InterpolateAtScaleLevel(const ScaleLevelPos& position, const std::array<double, kScaleLevelCount>& values);
