// Whether a map that covers only part of the world shows in a view: fully, partly or not at
// all, by its coverage polygon (or only its box), its scale limit and the view mode; and, when
// it shows, its outline in screen pixels for the drawing of the uncovered rest.
//
// The map service keeps one state per map of a view and owns the map's coverage record.
#pragma once

#include <cstdint>

#include "GeoTypes.h"
#include "IMapViewContext.h"
#include "ScreenPoint.h"

// What the coverage reads and writes of a map's record.
struct MapCoverageRecord {
    static constexpr int32_t kPolygonCoverage = 2;
    static constexpr int kDetailSettings = 5;

    struct StyleEntry {
        uint16_t first;
        uint16_t second;
    };

    bool loaded = false;
    bool enabled = false;
    int32_t coverageKind = 0;
    CGeoBox box{0.0, 0.0, 0.0, 0.0};
    bool boxOnly = false;   // the polygon is not tested
    const GeoPoint* polygon = nullptr;
    uint16_t pointCount = 0;
    ScreenPoint* screenPoints = nullptr;   // room for pointCount points; null when there is none
    bool redraw = true;
    // The largest scale that shows the map, per detail setting (engine setting 0).
    double maxScales[kDetailSettings] = {0.0, 0.0, 0.0, 0.0, 0.0};
    const StyleEntry* styles = nullptr;
    uint32_t styleCount = 0;
};

class CMapCoverageState {
public:
    static constexpr int32_t kModeCentre = 0;    // shown when the view's centre is covered
    static constexpr int32_t kModeOverlap = 1;   // shown when the view meets the coverage
    // Any other mode: shown when the view lies inside the coverage.

    // Engine setting 5 at this value switches the coverage display off.
    static constexpr int32_t kCoverageDisplayOff = 2;

    void Clear() { *this = CMapCoverageState{}; }

    // Sets visible, partly visible and shown; when the map is visible or partly visible, its
    // outline goes through the transform's affine step into the record's screen points and the
    // record's redraw flag is cleared.
    void Evaluate(const MapViewTransform& transform, const CGeoBox& viewBox);

    // Copies the style entry (out may be null) when the record is loaded and any result is set;
    // 1 when then the entry's second half is non-zero and the coverage is visible. 0, copying
    // nothing, otherwise and for an index beyond the record's entries.
    int GetStyleEntry(uint32_t index, MapCoverageRecord::StyleEntry* out) const;

    MapCoverageRecord* record = nullptr;
    int32_t visible = 0;
    int32_t partlyVisible = 0;
    int32_t shown = 0;
    int32_t mode = kModeCentre;
};
