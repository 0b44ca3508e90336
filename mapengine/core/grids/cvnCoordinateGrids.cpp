#include "cvnCoordinateGrids.h"

#include "cvnGridProjections.h"
#include "cvnMgrs.h"

#include <cmath>

namespace {

constexpr double kSouthernFalseNorthing = 10000000.0;
constexpr double kSquare = 100000.0;
constexpr double kBigSquare = 500000.0;
constexpr double kUtmSouthernMinNorthing = 1116915.0;  // 80 S
constexpr double kUtmSouthernMaxNorthing = 10000000.0;
constexpr double kPowersOfTen[kGridMaxPrecision + 1] = {1.0, 10.0, 100.0, 1000.0, 10000.0};

// The Indonesian grid spans the equator: a northing from here up is southern (it holds
// the 10 000 000 added south of the equator), and positions whose northing would reach
// here from either side are out of the grid's reach.
constexpr double kIndonesiaHemisphereSplit = 5000000.0;

// Lettered squares: Irish 0..499999 each way; British 0..999999 east, 0..1499999 north.
constexpr double kIrishLimit = 500000.0;
constexpr double kOsgbEastLimit = 1000000.0;
constexpr double kOsgbNorthLimit = 1500000.0;

// What the 10 000 000 added to southern northings needs of a Transverse Mercator grid
// for GridToWgs84 to take it off again.
enum class Hemisphere {
    kByBand,    // UTM: the zone text's band letter tells the hemisphere
    kNorthern,  // nothing added; a southern position fails the bounds
    kSouthern,  // always added, always removed
    kBoth,      // added south of the equator, told apart by the northing
    kNone,      // the user grid and the other projections: nothing added
};

Hemisphere HemisphereOf(const GridDefinitionRecord& definition, const GridZoneRecord& zone)
{
    switch (definition.number) {
    case kGridUtm:
        return Hemisphere::kByBand;
    case kGridMgrs:
    case kGridUsgn:
    case kGridUser:
        return Hemisphere::kNone;
    case kGridNewZealand:
    case kGridSouthAfrica:
        return Hemisphere::kSouthern;
    case kGridIndonesia:
        return Hemisphere::kBoth;
    default:
        return zone.kind == kGridTransverseMercator ? Hemisphere::kNorthern : Hemisphere::kNone;
    }
}

// Writes `text` and the terminating 0; the texts here are far below the buffer's size.
void PutText(GridZoneText& out, std::u16string_view text)
{
    size_t i = 0;
    for (; i < text.size() && i + 1 < kGridZoneTextSize; ++i) {
        out[i] = text[i];
    }
    out[i] = 0;
}

size_t PutZoneNumber(GridZoneText& out, int32_t zoneIndex)
{
    const int32_t number = zoneIndex + 1;
    size_t i = 0;
    if (number >= 10) {
        out[i++] = static_cast<char16_t>(u'0' + number / 10);
    }
    out[i++] = static_cast<char16_t>(u'0' + number % 10);
    out[i] = 0;
    return i;
}

// The letter of square (column, row); false outside the 5 x 5 table.
bool SquareLetter(int32_t column, int32_t row, char16_t& letter)
{
    if (column < 0 || column > 4 || row < 0 || row > 4) {
        return false;
    }
    letter = kGridSquareLetters[static_cast<size_t>(5 * row + column)];
    return true;
}

// The 100 km square of the Irish grid and of the second British letter.
bool HundredKmSquare(double& easting, double& northing, char16_t& letter)
{
    const int32_t e = GridRoundToInt(easting);
    const int32_t n = GridRoundToInt(northing);
    if (e < 0 || n < 0) {
        return false;
    }
    const int32_t column = e / 100000;
    const int32_t row = n / 100000;
    if (!SquareLetter(column, row, letter)) {
        return false;
    }
    easting -= column * kSquare;
    northing -= row * kSquare;
    return true;
}

bool ZoneTextIsSouthern(std::u16string_view zoneText)
{
    return !zoneText.empty() && zoneText.back() <= u'M';
}

bool InTextBounds(std::u16string_view zoneText)
{
    return zoneText.size() < static_cast<size_t>(kGridZoneTextSize);
}

bool PrecisionScale(const GridDefinitionRecord& definition, double& scale)
{
    if (definition.precision < 0 || definition.precision > kGridMaxPrecision) {
        return false;
    }
    scale = kPowersOfTen[definition.precision];
    return true;
}

// Tries the zones in order; the first whose projection lands within the bounds wins.
int SelectByProjection(int32_t& zoneIndex, double longitude, double latitude, double height,
                       const GridDefinitionRecord& definition)
{
    for (int32_t i = 0; i < definition.zoneCount; ++i) {
        const GridZoneRecord* zone = GridGetZone(definition, i);
        if (zone == nullptr) {
            break;
        }
        GridProjected p{};
        if (GridProject(kGridForward, longitude, latitude, height, i, definition, *zone, p) == 0) {
            continue;
        }
        const std::u16string_view name = zone->name != nullptr ? zone->name : u"";
        if (GridCheckRange(p.first + zone->falseEasting, p.second + zone->falseNorthing, definition,
                           i, name) != 0) {
            zoneIndex = i;
            return 1;
        }
    }
    return 0;
}

// Degrees in the grid's datum, edges included.
struct AreaOfUse {
    double south, north, west, east;
};

// Single-zone national grids whose country is wider than the 6 degrees the meridian
// rule gives: a position is in the zone when it lies in the grid's EPSG area of use
// (its bounding box).
constexpr AreaOfUse kEstoniaArea{57.52, 60.0, 20.37, 28.2};    // EPSG:3301 L-EST97
constexpr AreaOfUse kHungaryArea{45.74, 48.58, 16.11, 22.9};   // EPSG:23700 HD72 / EOV
constexpr AreaOfUse kIcelandArea{59.96, 69.59, -30.87, -5.55};  // EPSG:3057 ISN93 Lambert

const AreaOfUse* AreaOfUseOf(int32_t grid)
{
    switch (grid) {
    case kGridEstonia:
        return &kEstoniaArea;
    case kGridHungary:
        return &kHungaryArea;
    case kGridIceland:
        return &kIcelandArea;
    default:
        return nullptr;
    }
}

bool InArea(const AreaOfUse& area, double longitude, double latitude)
{
    return latitude >= area.south && latitude <= area.north && longitude >= area.west &&
           longitude <= area.east;
}

int32_t IndianZone(double latitude, double longitude)
{
    int32_t zone = 0;
    double eastFrom = 0.0;
    if (latitude > 35.58) {
        return 0;
    }
    if (latitude > 28.0) {
        zone = 1;
        eastFrom = 79.0;
    } else if (latitude > 21.0) {
        zone = 3;
        eastFrom = 82.0;
    } else if (latitude > 15.0) {
        zone = 5;
        eastFrom = 90.0;
    } else {
        zone = 7;
        eastFrom = 92.0;
    }
    return longitude >= eastFrom ? zone + 1 : zone;
}

}  // namespace

int32_t GridRoundToInt(double value)
{
    if (!(value == value)) {
        return 0;
    }
    const double r = std::round(value);
    if (r >= 2147483647.0) {
        return 2147483647;
    }
    if (r <= -2147483648.0) {
        return -2147483647 - 1;
    }
    return static_cast<int32_t>(r);
}

int GridSelectZone(int32_t& zoneIndex, double longitude, double latitude, double height,
                   const GridDefinitionRecord& definition)
{
    zoneIndex = -1;
    int32_t zone = -1;
    switch (definition.number) {
    case kGridUtm:
    case kGridMgrs:
    case kGridUsgn:
        zone = GridUtmZone(latitude, longitude);
        break;
    case kGridLatLon:
    case kGridFinnish:
    case kGridUser:
    case kGridNewZealand:
        zone = 0;
        break;
    case kGridBorneo:
        if (latitude > -5.0 && latitude < 7.0 && longitude > 103.0 && longitude < 120.0) {
            zone = 0;
        }
        break;
    case kGridIrish:
        if (latitude > 51.0 && latitude < 56.0) {
            zone = 0;
        }
        break;
    case kGridOsgb:
        if (latitude > 49.0 && latitude < 62.0) {
            zone = 0;
        }
        break;
    case kGridGerman:
        if (latitude > 0.0 && latitude < 60.0 && longitude > 4.5 && longitude < 20.0 &&
            definition.zoneCount > 0 && definition.zones != nullptr) {
            const double firstMeridian = definition.zones[0].lon0;
            const int32_t i = static_cast<int32_t>((longitude - (firstMeridian - 1.5)) / 3.0);
            if (i >= 0 && i < definition.zoneCount) {
                zone = i;
            }
        }
        break;
    case kGridIndian:
        zone = IndianZone(latitude, longitude);
        if (zone >= definition.zoneCount) {
            zone = -1;
        }
        break;
    case kGridFrench:
    case kGridIndonesiaLco:
    case kGridSwedish90:
    case kGridSwedish99:
    case kGridSwiss: {
        int32_t found = -1;
        if (SelectByProjection(found, longitude, latitude, height, definition) != 0) {
            zone = found;
        }
        break;
    }
    default:
        if (const AreaOfUse* area = AreaOfUseOf(definition.number)) {
            if (definition.zoneCount > 0 && InArea(*area, longitude, latitude)) {
                zone = 0;
            }
            break;
        }
        for (int32_t i = 0; i < definition.zoneCount && definition.zones != nullptr; ++i) {
            const double meridian = definition.zones[i].lon0;
            if (longitude > meridian - 3.0 && longitude < meridian + 3.0) {
                zone = i;
                break;
            }
        }
        break;
    }
    if (zone < 0) {
        return 0;
    }
    zoneIndex = zone;
    return 1;
}

int GridFromWgs84(double longitude, double latitude, double height,
                  const GridDefinitionRecord& definition, GridPosition& out, int32_t& zoneIndex,
                  GridZoneText& zoneText)
{
    zoneIndex = -1;
    zoneText[0] = 0;
    GridGeoPosition p{longitude, latitude, height};
    DatumTransform(kDatumFromWgs84, definition.datum, p);
    if (definition.number == kGridLatLon) {
        out = GridPosition{p.longitude, p.latitude, p.height};
        return 1;
    }
    int32_t zone = -1;
    if (GridSelectZone(zone, p.longitude, p.latitude, p.height, definition) == 0) {
        return 0;
    }
    if (GridEncode(p.longitude, p.latitude, p.height, definition, zone, out, zoneText) == 0) {
        return 0;
    }
    zoneIndex = zone;
    return 1;
}

int GridEncode(double longitude, double latitude, double height,
               const GridDefinitionRecord& definition, int32_t zoneIndex, GridPosition& out,
               GridZoneText& zoneText)
{
    zoneText[0] = 0;
    double scale = 1.0;
    if (!PrecisionScale(definition, scale)) {
        return 0;
    }
    const GridZoneRecord* zone = GridGetZone(definition, zoneIndex);
    if (zone == nullptr) {
        return 0;
    }
    GridProjected p{};
    if (GridProject(kGridForward, longitude, latitude, height, zoneIndex, definition, *zone, p) ==
        0) {
        return 0;
    }
    double easting = p.first + zone->falseEasting;
    double northing = p.second + zone->falseNorthing;

    switch (HemisphereOf(definition, *zone)) {
    case Hemisphere::kByBand:
        if (latitude < 0.0) {
            northing += kSouthernFalseNorthing;
        }
        break;
    case Hemisphere::kSouthern:
        northing += kSouthernFalseNorthing;
        break;
    case Hemisphere::kBoth:
        if (!(std::fabs(northing - zone->falseNorthing) < kIndonesiaHemisphereSplit)) {
            return 0;
        }
        if (latitude < 0.0) {
            northing += kSouthernFalseNorthing;
        }
        break;
    case Hemisphere::kNorthern:
    case Hemisphere::kNone:
        break;
    }

    switch (definition.number) {
    case kGridUtm: {
        const size_t at = PutZoneNumber(zoneText, zoneIndex);
        zoneText[at] = kGridBandLetters[static_cast<size_t>(GridLatitudeBand(latitude))];
        zoneText[at + 1] = 0;
        break;
    }
    case kGridMgrs:
    case kGridUsgn: {
        char16_t letters[3] = {};
        if (GridUtmToMgrs(easting, northing, zoneIndex, definition.mgrsScheme, letters) == 0) {
            return 0;
        }
        const size_t at = PutZoneNumber(zoneText, zoneIndex);
        zoneText[at] = kGridBandLetters[static_cast<size_t>(GridLatitudeBand(latitude))];
        zoneText[at + 1] = letters[0];
        zoneText[at + 2] = letters[1];
        zoneText[at + 3] = 0;
        break;
    }
    case kGridIrish: {
        if (!(easting >= 0.0 && easting < kIrishLimit && northing >= 0.0 &&
              northing < kIrishLimit)) {
            return 0;
        }
        char16_t letter = 0;
        if (!HundredKmSquare(easting, northing, letter)) {
            return 0;
        }
        const char16_t text[] = {u'I', letter, 0};
        PutText(zoneText, text);
        break;
    }
    case kGridOsgb: {
        if (!(easting >= 0.0 && easting < kOsgbEastLimit && northing >= 0.0 &&
              northing < kOsgbNorthLimit)) {
            return 0;
        }
        const int32_t c1 = static_cast<int32_t>(easting * 2e-06);
        const int32_t r1 = static_cast<int32_t>(northing * 2e-06);
        const size_t first = static_cast<size_t>(7 + c1 + 5 * r1);
        easting -= c1 * kBigSquare;
        northing -= r1 * kBigSquare;
        char16_t second = 0;
        if (!HundredKmSquare(easting, northing, second)) {
            return 0;
        }
        const char16_t text[] = {kGridSquareLetters[first], second, 0};
        PutText(zoneText, text);
        break;
    }
    case kGridUser:
        PutText(zoneText, u" ");
        break;
    default:
        if (zone->name != nullptr && definition.zoneCount > 0) {
            PutText(zoneText, zone->name);
        }
        break;
    }

    if (GridCheckRange(easting, northing, definition, zoneIndex, zoneText) == 0) {
        return 0;
    }
    out = GridPosition{easting / scale, northing / scale, p.height};
    return 1;
}

int GridToWgs84(double easting, double northing, double height,
                const GridDefinitionRecord& definition, int32_t zoneIndex,
                std::u16string_view zoneText, GridGeoPosition& out)
{
    if (!InTextBounds(zoneText)) {
        return 0;
    }
    if (definition.number == kGridLatLon) {
        GridGeoPosition p{easting, northing, height};
        DatumTransform(kDatumToWgs84, definition.datum, p);
        out = p;
        return 1;
    }
    const GridZoneRecord* zone = GridGetZone(definition, zoneIndex);
    if (zone == nullptr) {
        return 0;
    }
    double scale = 1.0;
    if (!PrecisionScale(definition, scale)) {
        return 0;
    }
    double e = easting * scale;
    double n = northing * scale;
    if (GridCheckRange(e, n, definition, zoneIndex, zoneText) == 0) {
        return 0;
    }

    switch (definition.number) {
    case kGridUtm:
        if (ZoneTextIsSouthern(zoneText)) {
            n -= kSouthernFalseNorthing;
        }
        break;
    case kGridIrish: {
        int32_t column = 0;
        int32_t row = 0;
        if (zoneText.size() < 2 || GridFindSquareLetter(zoneText[1], column, row) == 0) {
            return 0;
        }
        e += column * kSquare;
        n += row * kSquare;
        break;
    }
    case kGridMgrs:
    case kGridUsgn: {
        if (GridMgrsToUtm(e, n, zoneText, definition.mgrsScheme, definition.datum, zoneIndex) ==
            0) {
            return 0;
        }
        // The same band letter as the square decoding read.
        if (zoneText[zoneText.size() - 3] <= u'M') {
            n -= kSouthernFalseNorthing;
        }
        break;
    }
    case kGridOsgb: {
        int32_t c1 = 0;
        int32_t r1 = 0;
        int32_t c2 = 0;
        int32_t r2 = 0;
        if (zoneText.size() < 2 || GridFindSquareLetter(zoneText[0], c1, r1) == 0 ||
            (c1 != 2 && c1 != 3) || r1 < 1 || r1 > 3 ||
            GridFindSquareLetter(zoneText[1], c2, r2) == 0) {
            return 0;
        }
        e += ((5 * c1 + c2) - 10) * kSquare;
        n += (r2 + 5 * r1 - 5) * kSquare;
        break;
    }
    default:
        switch (HemisphereOf(definition, *zone)) {
        case Hemisphere::kSouthern:
            n -= kSouthernFalseNorthing;
            break;
        case Hemisphere::kBoth:
            if (n - zone->falseNorthing >= kIndonesiaHemisphereSplit) {
                n -= kSouthernFalseNorthing;
            }
            break;
        default:
            break;
        }
        break;
    }

    GridProjected p{};
    if (GridProject(kGridReverse, e - zone->falseEasting, n - zone->falseNorthing, height,
                    zoneIndex, definition, *zone, p) == 0) {
        return 0;
    }
    GridGeoPosition g{p.first, p.second, p.height};
    DatumTransform(kDatumToWgs84, definition.datum, g);
    out = g;
    return 1;
}

int GridCheckRange(double easting, double northing, const GridDefinitionRecord& definition,
                   int32_t zoneIndex, std::u16string_view zoneText)
{
    switch (definition.number) {
    case kGridLatLon:
    case kGridIrish:
    case kGridOsgb:
        return 1;
    default:
        break;
    }
    double eMin = definition.eastingMin;
    double eMax = definition.eastingMax;
    double nMin = definition.northingMin;
    double nMax = definition.northingMax;
    if (definition.number == kGridUtm && ZoneTextIsSouthern(zoneText)) {
        nMin = kUtmSouthernMinNorthing;
        nMax = kUtmSouthernMaxNorthing;
    } else if (definition.number == kGridIndonesiaLco) {
        const GridZoneRecord* zone = GridGetZone(definition, zoneIndex);
        if (zone == nullptr) {
            return 0;
        }
        eMax = 2.0 * zone->falseEasting;
        nMax = 2.0 * zone->falseNorthing;
    }
    const double e = std::trunc(easting);
    const double n = std::trunc(northing);
    return e >= eMin && e <= eMax && n >= nMin && n <= nMax ? 1 : 0;
}
