#include "ReferenceTable.h"
#include "cvnCoordinateGrids.h"
#include "cvnMgrs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Decoding a truncated reference lands up to 1.4 m from the point (1 m each way).
constexpr double kMgrsTolerance = 1.5;

double ZoneMeridianDegrees(int32_t zone)
{
    return 6.0 * zone - 177.0;
}

}  // namespace

TEST(GridUtmZone, ExceptionsAndPolarLimits)
{
    const struct {
        double lat, lon;
        int32_t zone;
    } cases[] = {
        {60.0, 5.0, 31},   {60.0, 2.99, 30},  {78.0, 20.0, 32},  {78.0, 8.99, 30},
        {74.0, 41.9, 36},  {74.0, 42.0, 37},  {84.0, 0.0, 30},   {84.5, 0.0, -1},
        {-80.0, 0.0, 30},  {-80.5, 0.0, -1},  {0.0, 180.0, 0},   {0.0, -180.0, 0},
        {0.0, 179.99, 59}, {0.0, 1e300, -1},  {0.0, NAN, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GridUtmZone(c.lat, c.lon), c.zone) << c.lat << " " << c.lon;
    }
}

TEST(GridLatitudeBand, EdgesAndOutside)
{
    const struct {
        double lat;
        int32_t band;
    } cases[] = {{-80.0, 0}, {-79.9, 0}, {-72.0, 1}, {-0.001, 9}, {0.0, 10},
                 {71.99, 18}, {72.0, 19}, {84.0, 19}, {90.0, 19}, {-90.0, 19}};
    for (const auto& c : cases) {
        EXPECT_EQ(GridLatitudeBand(c.lat), c.band) << c.lat;
    }
}

TEST(GridUtmToMgrs, TruncatesTheRelativeEasting)
{
    double e = -208216.9;
    double n = 5709696.98;
    char16_t letters[3] = {};
    ASSERT_EQ(GridUtmToMgrs(e, n, 30, 0, letters), 1);
    EXPECT_EQ(std::u16string(letters), u"BT");
    EXPECT_EQ(e, 91784.0);
    EXPECT_EQ(n, 9696.0);

    e = -208216.9;
    n = 5709696.98;
    ASSERT_EQ(GridUtmToMgrs(e, n, 30, 1, letters), 1);
    EXPECT_EQ(std::u16string(letters), u"BH");  // the older rows start 10 letters on
}

// The zone index is 0-based in encoding and decoding alike: every zone's references
// decode in the zone they were written in, in both hemispheres and both letterings.
TEST(GridMgrs, EveryZoneDecodesWhereItWasEncoded)
{
    for (int32_t scheme : {0, 1}) {
        GridDefinitionRecord mgrs = *GridGetDefinition(kGridMgrs);
        mgrs.mgrsScheme = scheme;
        for (int32_t zone = 0; zone < kGridUtmZoneCount; ++zone) {
            for (double lat : {51.5, -33.9, 3.2}) {
                const double lon = ZoneMeridianDegrees(zone) + 1.234;
                SCOPED_TRACE("zone " + std::to_string(zone) + " lat " + std::to_string(lat));
                GridPosition p{};
                int32_t z = -1;
                GridZoneText text{};
                ASSERT_EQ(GridFromWgs84(lon, lat, 0.0, mgrs, p, z, text), 1);
                EXPECT_EQ(z, zone);
                GridGeoPosition back{};
                ASSERT_EQ(GridToWgs84(p.easting, p.northing, 0.0, mgrs, z, text, back), 1);
                EXPECT_LT(MetresApart(back.longitude, back.latitude, lon, lat), kMgrsTolerance);
            }
        }
    }
}

TEST(GridMgrsToUtm, RejectsLettersOutsideTheirTables)
{
    const DatumRecord& wgs84 = *DatumGetRecord(kDatumWgs84);
    const struct {
        const char16_t* text;
        int32_t zone;
    } cases[] = {
        {u"UB", 30},      // too short
        {u"31IBT", 30},   // I is no band
        {u"31BBT", 30},   // nor is B
        {u"31UIT", 30},   // I is no column
        {u"31UJT", 30},   // J belongs to the next zone's columns
        {u"31UBW", 30},   // W is past the row letters
        {u"31UBT", -1},   // zones are 0..59
        {u"61UBT", 60},
    };
    for (const auto& c : cases) {
        double e = 91784.0;
        double n = 9696.0;
        EXPECT_EQ(GridMgrsToUtm(e, n, c.text, 0, wgs84, c.zone), 0) << Narrow(c.text);
    }
}

TEST(GridFindSquareLetter, ReadsTheTableFromTheSouthWest)
{
    const struct {
        char16_t letter;
        int result;
        int32_t column, row;
    } cases[] = {{u'V', 1, 0, 0}, {u'E', 1, 4, 4}, {u'T', 1, 3, 1}, {u'Q', 1, 0, 1},
                 {u'A', 1, 0, 4}, {u'I', 0, -1, -1}, {u'a', 0, -1, -1}};
    for (const auto& c : cases) {
        int32_t column = -1;
        int32_t row = -1;
        EXPECT_EQ(GridFindSquareLetter(c.letter, column, row), c.result);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
}
