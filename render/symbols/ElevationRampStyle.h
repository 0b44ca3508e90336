// A colour ramp as the symbol set's elevation ramp holds it, one record per zoom level: the
// points the elevation layers build their palettes from.
#pragma once

#include "ElevationLayer.h"
#include "cvnSkinStyles.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace cvnSkin {

class ElevationRampStyle final : public StyleRecord {
public:
    // After the line, area, symbol and text records.
    static constexpr uint32_t kKind = 4;

    ElevationRampStyle() { kind = kKind; }
    explicit ElevationRampStyle(std::vector<ElevationRampPoint> rampPoints) : points(std::move(rampPoints))
    {
        kind = kKind;
    }

    std::vector<ElevationRampPoint> points;
};

}  // namespace cvnSkin
