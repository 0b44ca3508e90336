// The elevation layer's level chooser as the map service calls it: among the service's levels
// (finest first) it takes the first fine enough for the layer's kind at the view's resolution,
// and the mesh exponent at which to read it (ChooseElevationLevel).
#pragma once

#include "CElevationAccess.h"

#include <cstdint>

class CViewTransform;

class TileLevelChooser final : public ILevelChooser {
public:
    // More candidates than this are not looked at; a map set has a handful of levels.
    static constexpr int32_t kMaxCandidates = 64;

    TileLevelChooser(const CViewTransform& transform, bool perspective)
        : m_transform(transform), m_perspective(perspective)
    {
    }

    // type is the layer's kind. Answers the level index and the mesh exponent, 1; -1, -1 and 0
    // when no level is fine enough or the transform gives no resolution.
    int Choose(int type, const CElevationCandidate* candidates, int32_t count, int16_t* level,
               int16_t* step) override;

    // Degrees (map units) per view pixel across the transform's box; 0 when not set up.
    static double DegreesPerPixel(const CViewTransform& transform);

private:
    const CViewTransform& m_transform;
    bool m_perspective;
};
