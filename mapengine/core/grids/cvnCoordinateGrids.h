// Positions in the coordinate grids: zone selection, WGS-84 to grid and back, the zone
// texts and the range checks. Every position enters and leaves in WGS-84 (GridEncode
// excepted); the grid's datum is applied inside.
#pragma once

#include "cvnDatums.h"
#include "cvnGridTable.h"

#include <cstdint>
#include <string_view>

// Easting, northing (metres, or units of 10^precision metres where stated), height.
struct GridPosition {
    double easting;
    double northing;
    double height;
};

inline constexpr int32_t kGridZoneTextSize = 39;
using GridZoneText = char16_t[kGridZoneTextSize];

// 1 and the 0-based zone index, or 0 with -1 in `zoneIndex`.
int GridSelectZone(int32_t& zoneIndex, double longitude, double latitude, double height,
                   const GridDefinitionRecord& definition);

// 1 on success; 0 when the position lies in no zone, outside the bounds or outside the
// projection's range, with -1 in `zoneIndex`. Easting and northing come out in units of
// 10^precision metres.
int GridFromWgs84(double longitude, double latitude, double height,
                  const GridDefinitionRecord& definition, GridPosition& out, int32_t& zoneIndex,
                  GridZoneText& zoneText);

// As GridFromWgs84 for a position already in the grid's datum and a given zone.
int GridEncode(double longitude, double latitude, double height,
               const GridDefinitionRecord& definition, int32_t zoneIndex, GridPosition& out,
               GridZoneText& zoneText);

// Easting and northing as entered (units of 10^precision metres) with the zone index and
// zone text that GridEncode gives; 1 and the WGS-84 position, or 0 for bad input.
int GridToWgs84(double easting, double northing, double height,
                const GridDefinitionRecord& definition, int32_t zoneIndex,
                std::u16string_view zoneText, GridGeoPosition& out);

// 1 when easting and northing (metres, truncated toward zero) lie within the grid's bounds.
int GridCheckRange(double easting, double northing, const GridDefinitionRecord& definition,
                   int32_t zoneIndex, std::u16string_view zoneText);

// Rounded half away from zero, clamped to the int32 range (NaN gives 0).
int32_t GridRoundToInt(double value);
