#include "CMarineDepthServices.h"

#include "DbMapUtilities.h"
#include "EngUnits.h"

#include <algorithm>

void CMarineDepthServices::Install()
{
    static CMarineDepthServices services;
    if (MarineGetDepthServices() == nullptr) {
        MarineSetDepthServices(&services);
    }
}

CDepthSettings CMarineDepthServices::ToDepthSettings(const MarineDepthSettings& settings)
{
    CDepthSettings depth;
    depth.limit1 = settings.depth0;
    depth.limit2 = settings.depth1;
    depth.limit3 = settings.depth2;
    depth.limit4 = settings.depth3;
    depth.previousLimit2 = settings.depth4;
    depth.previousLimit4 = settings.depth5;
    depth.mode = settings.value4;
    return depth;
}

CDepthValueFilter CMarineDepthServices::ToValueFilter(const MarineDepthSettings& settings)
{
    CDepthValueFilter filter;
    filter.limited = settings.value0 != 0;
    filter.always = settings.value1 != 0;
    filter.value = settings.depth0;
    return filter;
}

int CMarineDepthServices::ContourVisible(const MarineDepthSettings& settings, double depth, bool second)
{
    if (!second) {
        return ToValueFilter(settings).MatchesValue(depth) ? 1 : 0;
    }
    return ToDepthSettings(settings).IsContourHidden(depth) ? 0 : 1;
}

int CMarineDepthServices::ClassifyArea(const MarineDepthSettings& settings, double shallow, double deep, bool second,
                                       int16_t& areaClass)
{
    CDepthSettings depth = ToDepthSettings(settings);
    int32_t out = areaClass;
    const bool classed =
        second ? ClassifyDepthAreaAdaptive(depth, shallow, deep, out) : ClassifyDepthArea(depth, shallow, deep, out);
    if (!classed) {
        return 0;
    }
    areaClass = static_cast<int16_t>(std::clamp<int32_t>(out, INT16_MIN, INT16_MAX));
    return 1;
}

double CMarineDepthServices::FormatUnit(double value, const MarineDepthUnit& unit, char* text, size_t size)
{
    EngUnitDescriptor descriptor;
    descriptor.quantity = unit.words[0];
    descriptor.unit = unit.words[1];
    const auto capped = static_cast<uint32_t>(std::min<size_t>(size, UINT32_MAX));
    return EngFormatUnitValue(value, descriptor, text, capped);
}
