// The marine chart handlers' depth tests over the address database's depth settings and
// classes, and depth texts through the unit system.
#pragma once

#include "CMarineTypeMap.h"

class CDepthSettings;
struct CDepthValueFilter;

class CMarineDepthServices final : public IMarineDepthServices {
public:
    // The process-wide services, installed unless others are.
    static void Install();

    // The handlers' settings as the depth classes read them: the six depth words are limits 1
    // to 4 and the previous limits 2 and 4, the word after them the mode.
    static CDepthSettings ToDepthSettings(const MarineDepthSettings& settings);
    // The leading two flags and depth: the first contour test's filter.
    static CDepthValueFilter ToValueFilter(const MarineDepthSettings& settings);

    // The first variant draws the depths the filter matches, the second those the limits do
    // not hide (none while limit 1 is 0).
    int ContourVisible(const MarineDepthSettings& settings, double depth, bool second) override;
    // The second variant is the adaptive classification; what it adapts lasts for the one area.
    int ClassifyArea(const MarineDepthSettings& settings, double shallow, double deep, bool second,
                     int16_t& areaClass) override;
    // The unit's first two words are the quantity and unit of the value.
    double FormatUnit(double value, const MarineDepthUnit& unit, char* text, size_t size) override;
};
