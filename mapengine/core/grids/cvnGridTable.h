// The fixed table of the 27 coordinate grids with their zones.
#pragma once

#include "cvnDatums.h"

#include <cstdint>

// Projection kinds of a zone record.
inline constexpr int16_t kGridTransverseMercator = 0;
inline constexpr int16_t kGridLambertConic = 1;
inline constexpr int16_t kGridObliqueMercator = 2;
inline constexpr int16_t kGridPolyconic = 3;
inline constexpr int16_t kGridStereographic = 4;
inline constexpr int16_t kGridSwissOblique = 5;

struct GridZoneRecord {
    const char16_t* name;   // or null
    int16_t kind;
    int16_t variant;        // -1 where the kind has none
    double k0;
    double lat0;            // degrees
    double lon0;            // degrees
    double falseEasting;    // metres
    double falseNorthing;   // metres
    double parallel1;       // first standard parallel, or first point latitude (degrees)
    double lon1;            // first point longitude (degrees)
    double parallel2;       // second standard parallel, or second point latitude (degrees)
    double lon2;            // second point longitude (degrees)
    double azimuth;         // of the central line (degrees)
    double unitToMetre = 1.0;  // of the user grid's units; the built-in grids are in metres
};

struct GridDefinitionRecord {
    int32_t number;         // the grid's identity in the settings
    const char16_t* name;
    DatumRecord datum;
    int32_t eastingMin;
    int32_t eastingMax;
    int32_t northingMin;
    int32_t northingMax;
    int32_t displayCode;
    int32_t mgrsScheme;     // 1 the older row lettering, else the standard one
    int32_t precision;      // low decimal digits dropped from the text form, 0..4
    int32_t zoneCount;
    const GridZoneRecord* zones;
};

enum GridNumber : int32_t {
    kGridLatLon = 0,
    kGridUtm = 1,
    kGridBorneo = 2,
    kGridBeijing1954 = 3,
    kGridEstonia = 4,
    kGridFinnish = 5,
    kGridFrench = 6,
    kGridGerman = 7,
    kGridHungary = 8,
    kGridIndian = 9,
    kGridIndonesia = 10,
    kGridIndonesiaLco = 11,
    kGridIrish = 12,
    kGridIceland = 13,
    kGridMgrs = 14,
    kGridNetherlands = 15,
    kGridNewZealand = 16,
    kGridOsgb = 17,
    kGridQuatar = 18,
    kGridSwedish90 = 19,
    kGridSwedish99 = 20,
    kGridSouthAfrica = 21,
    kGridSwiss = 22,
    kGridTaiwan = 23,
    kGridUsgn = 24,
    kGridUser = 25,
    kGridXian1980 = 26,
};

inline constexpr int32_t kGridCount = 27;
inline constexpr int32_t kGridMaxPrecision = 4;

// The built-in definition, its datum copied in; null for a number outside 0..26.
// Callers copy it before putting their choices in.
const GridDefinitionRecord* GridGetDefinition(int32_t number);

// Puts `datum` into the caller's copy.
void GridCopyDefinition(GridDefinitionRecord& definition, const DatumRecord& datum);

// False for the grids that take the selected map datum (0, 1, 14, 24, 25).
bool GridIsDatumBound(int32_t number);

// Sets the precision; a value outside 0..4 is refused (false) and the old one kept.
bool GridSetUserValue(GridDefinitionRecord& definition, int32_t precision);

// The zone record: the first one when the grid has fewer than two zones or is MGRS;
// null for an index outside 0..count-1 or a grid without zones.
const GridZoneRecord* GridGetZone(const GridDefinitionRecord& definition, int32_t zoneIndex);
