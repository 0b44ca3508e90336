#include "CMapCoverageState.h"

#include "EngSettings.h"
#include "GeoBoxRelation.h"

namespace {

// The detail setting picks a column of the scale limits; a value beyond them takes the last.
double MaxScale(const MapCoverageRecord& record)
{
    uint8_t detail = 0;
    EngGetSetting(kEngSettingDetailIndex, &detail);
    const int column = detail < MapCoverageRecord::kDetailSettings ? detail : MapCoverageRecord::kDetailSettings - 1;
    return record.maxScales[column];
}

}   // namespace

void CMapCoverageState::Evaluate(const MapViewTransform& transform, const CGeoBox& viewBox)
{
    visible = partlyVisible = shown = 0;
    if (record == nullptr || !record->enabled || !record->loaded) {
        return;
    }
    MapCoverageRecord& map = *record;
    if (map.coverageKind != MapCoverageRecord::kPolygonCoverage) {
        visible = 1;
        return;
    }
    int32_t display = 0;
    EngGetSetting(kEngSettingCoverage, &display);
    if (display == kCoverageDisplayOff) {
        return;
    }

    const bool scaleFits = transform.currentScale <= MaxScale(map);
    BoxRelation relation = GeoBoxRelation(viewBox, map.box);
    if (!map.boxOnly) {
        relation = GeoPolygonBoxRelation(relation.overlap, viewBox, map.polygon, map.pointCount);
    }
    int rule = relation.inside;
    if (mode == kModeOverlap) {
        rule = relation.overlap;
    } else if (mode == kModeCentre) {
        rule = relation.centre;
    }
    shown = (scaleFits && rule != 0) ? 1 : 0;
    partlyVisible = (relation.overlap != 0 && relation.inside == 0) ? 1 : 0;
    visible = shown;

    if ((visible != 0 || partlyVisible != 0) && transform.projection != nullptr && map.screenPoints != nullptr &&
        map.polygon != nullptr) {
        for (uint16_t i = 0; i < map.pointCount; ++i) {
            map.screenPoints[i] = transform.projection->ApplyAffine({map.polygon[i].x, map.polygon[i].y});
        }
        map.redraw = false;
    }
}

int CMapCoverageState::GetStyleEntry(uint32_t index, MapCoverageRecord::StyleEntry* out) const
{
    if (record == nullptr || !record->loaded || (visible == 0 && partlyVisible == 0 && shown == 0) ||
        record->styles == nullptr || index >= record->styleCount) {
        return 0;
    }
    const MapCoverageRecord::StyleEntry& entry = record->styles[index];
    if (out != nullptr) {
        *out = entry;
    }
    return (entry.second != 0 && visible != 0) ? 1 : 0;
}
