#include "ElevationLayerChooser.h"

#include "CViewTransform.h"
#include "ElevationLayer.h"

#include <climits>
#include <cstdint>
#include <iterator>

double TileLevelChooser::DegreesPerPixel(const CViewTransform& transform)
{
    const MapBox box = transform.GetGeoBox();
    const IntRect pixels = transform.GetPixelRect();
    const double width = static_cast<double>(pixels.right) - pixels.left;
    return width > 0.0 ? (box.maxX - box.minX) / width : 0.0;
}

int TileLevelChooser::Choose(int type, const CElevationCandidate* candidates, int32_t count, int16_t* level,
                             int16_t* step)
{
    ElevationCandidate list[kMaxCandidates];
    size_t n = 0;
    for (int32_t i = 0; candidates != nullptr && i < count && n < std::size(list); ++i) {
        // An index past 16 bits names no level of this set.
        if (candidates[i].level >= 0 && candidates[i].level <= INT16_MAX)
            list[n++] = {static_cast<uint16_t>(candidates[i].level), candidates[i].cellSize};
    }
    ElevationChoice choice;
    const bool found = ChooseElevationLevel(type, DegreesPerPixel(m_transform), m_perspective, list, n, choice);
    if (level != nullptr)
        *level = static_cast<int16_t>(choice.id);
    if (step != nullptr)
        *step = static_cast<int16_t>(choice.level);
    return found ? 1 : 0;
}
