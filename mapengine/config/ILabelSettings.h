// The map service's label settings as the map configuration sets them: the scales from which
// dynamic labels are drawn at each of the five map detail levels.
#pragma once

#include <cstdint>

class ILabelSettings {
public:
    static constexpr int kDetailLevels = 5;

    virtual ~ILabelSettings() = default;
    virtual void SetDetailLabelScales(const double scales[kDetailLevels]) = 0;
    // The service's own scales for a map.
    virtual void SetDefaultDetailLabelScales(uint16_t map) = 0;
};
