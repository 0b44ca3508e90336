#include "SettingsValueLists.h"

#include <iterator>

namespace SettingsValueLists {
namespace {
constexpr int32_t kOnOffValues[] = {1, 0};
constexpr int32_t kShowPointsValues[] = {1, 2, 0};
constexpr int32_t kGeocacheFilterValues[] = {124, 8, 16, 32, 48, 2, 4};
constexpr int32_t kMapFieldsValues[] = {1, 2, 3, 4, 0};
constexpr int32_t kQuickInfoValues[] = {1, 2, 3, 0};
constexpr int32_t kQuickInfoStyleValues[] = {0, 1};
constexpr int32_t kShowTracksValues[] = {2, 0};
constexpr int32_t kShowPoiValues[] = {1, 2, 0};
constexpr int32_t kLocationIconValues[] = {4, 5, 6, 7, 0, 1, 2, 3};
constexpr int32_t kContourSpacingValues[] = {255, 20, 10, 5, 0};
constexpr int32_t kSafetyDepthValues[] = {20, 10, 5, 2, 0};
constexpr int32_t kPresentationValues[] = {2, 1};
constexpr int32_t kDepthUnitsValues[] = {1, 2, 3};
constexpr int32_t kHideChartsValues[] = {14, 15, 16, 17, 18, 19};

template <size_t N>
constexpr SettingsValueList List(const int32_t (&values)[N])
{
    return {values, static_cast<int32_t>(N)};
}
}  // namespace

const SettingsValueList kOnOff = List(kOnOffValues);
const SettingsValueList kShowPoints = List(kShowPointsValues);
const SettingsValueList kGeocacheFilter = List(kGeocacheFilterValues);
const SettingsValueList kMapFields = List(kMapFieldsValues);
const SettingsValueList kQuickInfo = List(kQuickInfoValues);
const SettingsValueList kQuickInfoStyle = List(kQuickInfoStyleValues);
const SettingsValueList kShowTracks = List(kShowTracksValues);
const SettingsValueList kShowPoi = List(kShowPoiValues);
const SettingsValueList kLocationIcon = List(kLocationIconValues);
const SettingsValueList kContourSpacing = List(kContourSpacingValues);
const SettingsValueList kSafetyDepth = List(kSafetyDepthValues);
const SettingsValueList kPresentation = List(kPresentationValues);
const SettingsValueList kDepthUnits = List(kDepthUnitsValues);
const SettingsValueList kHideCharts = List(kHideChartsValues);
}  // namespace SettingsValueLists

int32_t ValueListIndexOf(const SettingsValueList& list, int32_t value)
{
    if (list.values == nullptr || list.count <= 0)
        return -1;
    if (list.count == 2)
        return value == list.values[0] ? 0 : 1;
    for (int32_t i = 0; i < list.count; ++i) {
        if (list.values[i] == value)
            return i;
    }
    return -1;
}

bool ValueListValueAt(const SettingsValueList& list, int32_t position, int32_t& value)
{
    if (list.values == nullptr || position < 0 || position >= list.count)
        return false;
    value = list.values[position];
    return true;
}
