#include "cvnMgrs.h"

#include "cvnGridProjections.h"

#include <cmath>

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kSquare = 100000.0;
constexpr int32_t kSquareInt = 100000;
constexpr int32_t kRowCycle = 2000000;       // the row letters repeat every 2000 km
constexpr double kSouthernFalseNorthing = 10000000.0;
constexpr double kBandEdgeSlack = 200000.0;  // how far below its band edge a row may start
constexpr double kUtmScale = 0.9996;

int32_t IndexOf(std::u16string_view table, char16_t letter)
{
    const size_t at = table.find(letter);
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

// Truncation toward zero into an int32, refused outside its range.
bool TruncateToInt(double value, int32_t& out)
{
    const double t = std::trunc(value);
    if (!(t >= -2147483648.0 && t <= 2147483647.0)) {
        return false;
    }
    out = static_cast<int32_t>(t);
    return true;
}

int32_t RowOffset(int32_t zone, int32_t scheme)
{
    const bool odd = zone % 2 != 0;
    if (scheme == 1) {
        return odd ? 15 : 10;
    }
    return odd ? 5 : 0;
}

}  // namespace

int32_t GridLatitudeBand(double latitude)
{
    const double band = std::trunc((latitude + 80.0) * 0.125);
    if (!(band >= 0.0 && band <= 19.0)) {
        return 19;
    }
    return static_cast<int32_t>(band);
}

int32_t GridUtmZone(double latitude, double longitude)
{
    if (latitude > 84.0 || latitude < -80.0) {
        return -1;
    }
    if (!(longitude >= -540.0 && longitude <= 540.0)) {
        return -1;
    }
    if (latitude >= 56.0 && latitude < 64.0 && longitude >= 3.0 && longitude < 12.0) {
        return 31;
    }
    if (latitude >= 72.0) {
        if (longitude >= 0.0 && longitude < 9.0) {
            return 30;
        }
        if (longitude >= 9.0 && longitude < 21.0) {
            return 32;
        }
        if (longitude >= 21.0 && longitude < 33.0) {
            return 34;
        }
        if (longitude >= 33.0 && longitude < 42.0) {
            return 36;
        }
    }
    return static_cast<int32_t>(std::trunc((longitude + 540.0) / 6.0)) % kGridUtmZoneCount;
}

double GridZoneMeridian(int32_t zone)
{
    return (6.0 * zone - 177.0) * kDegToRad;
}

int GridUtmToMgrs(double& easting, double& northing, int32_t zone, int32_t scheme,
                  char16_t letters[3])
{
    if (zone < 0 || zone >= kGridUtmZoneCount) {
        return 0;
    }
    int32_t e = 0;
    if (!TruncateToInt(easting, e)) {
        return 0;
    }
    // A zone's eastings stay well within 400 km of its meridian; beyond, the column
    // would fall into a neighbouring set or past the table.
    if (e < -400000 || e >= 400000) {
        return 0;
    }
    const int32_t column = (e + 800000 * (zone % 3) + 400000) / kSquareInt;
    int32_t inSquareE = e % kSquareInt;
    if (inSquareE < 0) {
        inSquareE += kSquareInt;
    }
    double n = northing;
    if (n < 0.0) {
        n += kSouthernFalseNorthing;
    }
    int32_t ni = 0;
    if (!TruncateToInt(n, ni) || ni < 0) {
        return 0;
    }
    const int32_t cycle = ni % kRowCycle;
    const int32_t row = (RowOffset(zone, scheme) + cycle / kSquareInt) % 20;
    letters[0] = kGridColumnLetters[static_cast<size_t>(column)];
    letters[1] = kGridRowLetters[static_cast<size_t>(row)];
    letters[2] = 0;
    easting = inSquareE;
    northing = cycle % kSquareInt;
    return 1;
}

int GridMgrsToUtm(double& easting, double& northing, std::u16string_view zoneText, int32_t scheme,
                  const DatumRecord& datum, int32_t zone)
{
    if (zoneText.size() < 3 || zone < 0 || zone >= kGridUtmZoneCount) {
        return 0;
    }
    const char16_t bandLetter = zoneText[zoneText.size() - 3];
    const char16_t columnLetter = zoneText[zoneText.size() - 2];
    const char16_t rowLetter = zoneText[zoneText.size() - 1];

    // Each zone of a set of three owns 8 of the 24 column letters.
    const int32_t column = IndexOf(kGridColumnLetters, columnLetter) - 8 * (zone % 3);
    if (column < 0 || column >= 8) {
        return 0;
    }
    const int32_t band = IndexOf(kGridBandLetters, bandLetter);
    if (band < 0) {
        return 0;
    }
    const int32_t row = IndexOf(kGridRowLetters, rowLetter);
    if (row < 0) {
        return 0;
    }
    const bool southern = bandLetter < u'N';
    const double bandLat = 8.0 * (band % 10) - (southern ? 80.0 : 0.0);

    // Northing of the band's lower edge at the zone's western border.
    const GridEllipsoid el = GridMakeEllipsoid(datum.a, datum.f);
    const double meridian = GridZoneMeridian(zone);
    GridXY edge{};
    if (GridTransverseMercator(kGridForward, meridian - 3.0 * kDegToRad, bandLat * kDegToRad, el,
                               kUtmScale, 0.0, meridian, edge) == 0) {
        return 0;
    }
    const double edgeNorthing = edge.second + (southern ? kSouthernFalseNorthing : 0.0);

    int32_t start = row - RowOffset(zone, scheme);
    if (start < 0) {
        start += 20;
    }
    double n = start * kSquare;
    while (n < edgeNorthing && edgeNorthing - n > kBandEdgeSlack) {
        n += kRowCycle;
    }
    easting = (column - 4) * kSquare + easting;
    northing = northing + n;
    return 1;
}

int GridFindSquareLetter(char16_t letter, int32_t& column, int32_t& row)
{
    const int32_t at = IndexOf(kGridSquareLetters, letter);
    if (at < 0) {
        return 0;
    }
    column = at % 5;
    row = at / 5;
    return 1;
}
