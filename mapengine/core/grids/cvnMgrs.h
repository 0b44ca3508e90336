// UTM zones and latitude bands, and the 100 km square letters of MGRS, the US National
// Grid and the British and Irish grids. Zones are 0-based everywhere (zone number - 1).
#pragma once

#include "cvnDatums.h"

#include <cstdint>
#include <string_view>

inline constexpr int32_t kGridUtmZoneCount = 60;

inline constexpr std::u16string_view kGridColumnLetters = u"ABCDEFGHJKLMNPQRSTUVWXYZ";
inline constexpr std::u16string_view kGridRowLetters = u"ABCDEFGHJKLMNPQRSTUV";
inline constexpr std::u16string_view kGridBandLetters = u"CDEFGHJKLMNPQRSTUVWX";
// 5 rows of 5 from the south: column c, row r is entry 5r + c.
inline constexpr std::u16string_view kGridSquareLetters = u"VWXYZQRSTULMNOPFGHJKABCDE";

// Band index 0..19; latitudes outside the bands give 19 (X).
int32_t GridLatitudeBand(double latitude);

// 0-based UTM zone 0..59 with the Norway and Svalbard exceptions, or -1 beyond 84 N
// and 80 S (or for a longitude outside -540..540).
int32_t GridUtmZone(double latitude, double longitude);

// Central meridian of a 0-based zone, in radians.
double GridZoneMeridian(int32_t zone);

// Writes the column and row letters and a terminating 0 into `letters` and reduces
// easting (relative to the central meridian) and northing to the 100 km square.
// 0 when the zone is not 0..59 or a value lies outside the lettered range.
int GridUtmToMgrs(double& easting, double& northing, int32_t zone, int32_t scheme,
                  char16_t letters[3]);

// From the in-square easting and northing and a zone text ending in band, column and
// row letter: the easting relative to the central meridian and the full northing
// (10 000 000 included for a southern band). 0 when a letter is not in its table or
// not in the zone's column set, or the zone is not 0..59.
int GridMgrsToUtm(double& easting, double& northing, std::u16string_view zoneText, int32_t scheme,
                  const DatumRecord& datum, int32_t zone);

// Column (west to east) and row (south to north) of a square letter.
int GridFindSquareLetter(char16_t letter, int32_t& column, int32_t& row);
