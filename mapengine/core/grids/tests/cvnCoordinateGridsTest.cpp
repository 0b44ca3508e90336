#include "ReferenceTable.h"
#include "cvnCoordinateGrids.h"
#include "cvnMgrs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct Tolerance {
    double forward;  // metres of easting or northing against the tools
    double reverse;  // metres between the decoded position and the point
};

// Why each family gets what it gets:
// - MGRS and USGN truncate the easting relative to the meridian toward zero, one metre
//   above GeographicLib's truncated easting west of the meridian; decoding a truncated
//   reference lands up to 1.4 m from the point.
// - The Swiss grid keeps its fixed polynomial: 0.25 m from PROJ's rigorous projection
//   forward, and its three-term reverse latitude series leaves up to 5 m.
// - The Transverse Mercator series lose millimetres (centimetres in reverse) far from
//   the meridian, where GeographicLib and PROJ use exact series.
// - Everything else is exact up to the single-precision heights of the datum step.
Tolerance ToleranceOf(const GridDefinitionRecord& def)
{
    if (def.number == kGridMgrs || def.number == kGridUsgn) {
        return {1.0 + 1e-6, 1.5};
    }
    if (def.number == kGridSwiss) {
        return {0.3, 6.0};
    }
    if (def.zones != nullptr && def.zones[0].kind == kGridTransverseMercator) {
        return {0.01, 0.03};
    }
    return {0.002, 0.01};
}

GridDefinitionRecord DefinitionOf(int32_t grid, int32_t datum)
{
    GridDefinitionRecord d = *GridGetDefinition(grid);
    GridCopyDefinition(d, *DatumGetRecord(datum));
    return d;
}

std::string Where(const ReferenceRow& r)
{
    return "grid " + std::to_string(r.id) + " datum " + std::to_string(r.sub) + " at " +
           std::to_string(r.lon) + " " + std::to_string(r.lat);
}

struct Encoded {
    int result = 0;
    GridPosition position{};
    int32_t zone = -1;
    std::u16string text;
};

Encoded Encode(const GridDefinitionRecord& def, double lon, double lat)
{
    Encoded e;
    GridZoneText text{};
    e.result = GridFromWgs84(lon, lat, 0.0, def, e.position, e.zone, text);
    e.text = text;
    return e;
}

// WGS-84 to the grid and back; the distance in metres, or infinity when a step fails.
double RoundTrip(const GridDefinitionRecord& def, double lon, double lat)
{
    const Encoded e = Encode(def, lon, lat);
    GridGeoPosition back{};
    if (e.result == 0 || GridToWgs84(e.position.easting, e.position.northing, e.position.height,
                                     def, e.zone, e.text, back) == 0) {
        return std::numeric_limits<double>::infinity();
    }
    return MetresApart(back.longitude, back.latitude, lon, lat);
}

}  // namespace

TEST(GridReference, FromWgs84MatchesTheTools)
{
    for (const ReferenceRow& r : ReferenceRows("grid")) {
        SCOPED_TRACE(Where(r));
        const GridDefinitionRecord def = DefinitionOf(r.id, r.sub);
        const Encoded e = Encode(def, r.lon, r.lat);
        ASSERT_EQ(e.result, 1);
        EXPECT_EQ(e.zone, r.zone);
        EXPECT_EQ(Narrow(e.text), Narrow(r.zoneText));
        const Tolerance t = ToleranceOf(def);
        EXPECT_NEAR(e.position.easting, r.x, t.forward);
        EXPECT_NEAR(e.position.northing, r.y, t.forward);
    }
}

TEST(GridReference, ToWgs84FromTheToolsValues)
{
    for (const ReferenceRow& r : ReferenceRows("grid")) {
        SCOPED_TRACE(Where(r));
        const GridDefinitionRecord def = DefinitionOf(r.id, r.sub);
        GridGeoPosition back{};
        ASSERT_EQ(GridToWgs84(r.x, r.y, 0.0, def, r.zone, r.zoneText, back), 1);
        EXPECT_LT(MetresApart(back.longitude, back.latitude, r.lon, r.lat), ToleranceOf(def).reverse);
    }
}

TEST(GridRoundTrip, EveryGridReturnsTheStart)
{
    for (const ReferenceRow& r : ReferenceRows("grid")) {
        SCOPED_TRACE(Where(r));
        const GridDefinitionRecord def = DefinitionOf(r.id, r.sub);
        EXPECT_LT(RoundTrip(def, r.lon, r.lat), ToleranceOf(def).reverse);
    }
    // Lat/Lon in a datum of its own: only the datum shift and back.
    GridDefinitionRecord latLon = DefinitionOf(kGridLatLon, 33);
    EXPECT_LT(RoundTrip(latLon, 2.35, 48.85), 1e-4);
    const Encoded e = Encode(latLon, 2.35, 48.85);
    EXPECT_GT(MetresApart(e.position.easting, e.position.northing, 2.35, 48.85), 50.0);
}

TEST(GridExamples, UtmAndMgrsAt51_5North0East)
{
    const Encoded utm = Encode(DefinitionOf(kGridUtm, kDatumWgs84), 0.0, 51.5);
    ASSERT_EQ(utm.result, 1);
    EXPECT_EQ(Narrow(utm.text), "31U");
    EXPECT_EQ(utm.zone, 30);
    EXPECT_NEAR(utm.position.easting, 291783.1, 0.05);
    EXPECT_NEAR(utm.position.northing, 5709697.0, 0.05);

    const Encoded mgrs = Encode(DefinitionOf(kGridMgrs, kDatumWgs84), 0.0, 51.5);
    ASSERT_EQ(mgrs.result, 1);
    EXPECT_EQ(Narrow(mgrs.text), "31UBT");
    EXPECT_EQ(mgrs.position.easting, 91784.0);
    EXPECT_EQ(mgrs.position.northing, 9696.0);
}

TEST(GridExamples, UtmZoneTexts)
{
    const GridDefinitionRecord utm = DefinitionOf(kGridUtm, kDatumWgs84);
    const struct {
        double lon, lat;
        const char* text;  // null: the conversion fails
    } cases[] = {
        {5.0, 60.0, "32V"}, {20.0, 78.0, "33X"}, {0.0, -79.9, "31C"},
        {0.0, 84.5, nullptr}, {0.0, -80.5, nullptr},
    };
    for (const auto& c : cases) {
        const Encoded e = Encode(utm, c.lon, c.lat);
        if (c.text == nullptr) {
            EXPECT_EQ(e.result, 0) << c.lat;
            EXPECT_EQ(e.zone, -1);
            EXPECT_TRUE(e.text.empty());
        } else {
            EXPECT_EQ(e.result, 1) << c.lat;
            EXPECT_EQ(Narrow(e.text), c.text);
        }
    }
}

TEST(GridExamples, SouthernBandLosesTheFalseNorthing)
{
    const GridDefinitionRecord utm = DefinitionOf(kGridUtm, kDatumWgs84);
    GridGeoPosition south{};
    GridGeoPosition north{};
    ASSERT_EQ(GridToWgs84(500000.0, 9000000.0, 0.0, utm, 30, u"31M", south), 1);
    ASSERT_EQ(GridToWgs84(500000.0, 9000000.0, 0.0, utm, 30, u"31N", north), 1);
    EXPECT_NEAR(south.latitude, -9.04, 0.01);
    EXPECT_NEAR(north.latitude, 81.06, 0.01);
}

TEST(GridExamples, PrecisionScalesTheText)
{
    GridDefinitionRecord utm = DefinitionOf(kGridUtm, kDatumWgs84);
    ASSERT_TRUE(GridSetUserValue(utm, 3));
    const Encoded e = Encode(utm, 0.0, 51.5);
    ASSERT_EQ(e.result, 1);
    EXPECT_NEAR(e.position.easting, 291.7831, 1e-4);
    GridGeoPosition kilometres{};
    GridGeoPosition metres{};
    ASSERT_EQ(GridToWgs84(456, 5710, 0.0, utm, 30, u"31U", kilometres), 1);
    ASSERT_TRUE(GridSetUserValue(utm, 0));
    ASSERT_EQ(GridToWgs84(456000, 5710000, 0.0, utm, 30, u"31U", metres), 1);
    EXPECT_EQ(kilometres.longitude, metres.longitude);
    EXPECT_EQ(kilometres.latitude, metres.latitude);
    EXPECT_FALSE(GridSetUserValue(utm, 5));
    EXPECT_FALSE(GridSetUserValue(utm, -1));
    EXPECT_EQ(utm.precision, 0);
}

TEST(GridExamples, BritishSquaresTq)
{
    const GridDefinitionRecord osgb = *GridGetDefinition(kGridOsgb);
    GridGeoPosition london{};
    ASSERT_EQ(GridToWgs84(38000.0, 80000.0, 0.0, osgb, 0, u"TQ", london), 1);
    const Encoded e = Encode(osgb, london.longitude, london.latitude);
    ASSERT_EQ(e.result, 1);
    EXPECT_EQ(Narrow(e.text), "TQ");
    EXPECT_NEAR(e.position.easting, 38000.0, 1e-3);
    EXPECT_NEAR(e.position.northing, 80000.0, 1e-3);
    for (const char16_t* text : {u"AQ", u"VQ", u"UQ", u"SI", u"T", u""}) {
        EXPECT_EQ(GridToWgs84(38000.0, 80000.0, 0.0, osgb, 0, text, london), 0) << Narrow(text);
    }
}

TEST(GridExamples, GermanZoneOfLongitude10_5)
{
    int32_t zone = -1;
    ASSERT_EQ(GridSelectZone(zone, 10.5, 51.0, 0.0, *GridGetDefinition(kGridGerman)), 1);
    EXPECT_EQ(zone, 2);
    EXPECT_EQ(std::u16string(GridGetDefinition(kGridGerman)->zones[zone].name), u"4");
}

// Estonia, Hungary and Iceland are wider than the meridian rule's 6 degrees: their one
// zone takes their whole area of use, edges included (latitude and longitude in the
// grid's datum), the bounds hold every position in it, and nothing beyond it is taken.
TEST(GridAreaOfUse, SingleZoneNationalGridsTakeTheirAreaAndNothingBeyond)
{
    const struct {
        int32_t grid;
        double lon, lat;
        bool inside;
    } cases[] = {
        {kGridIceland, -30.87, 59.96, true},  {kGridIceland, -5.55, 69.59, true},
        {kGridIceland, -5.55, 59.96, true},   {kGridIceland, -19.0, 59.96, true},
        {kGridIceland, -30.88, 65.0, false},  {kGridIceland, -5.54, 65.0, false},
        {kGridIceland, -19.0, 59.95, false},  {kGridIceland, -19.0, 69.6, false},
        {kGridHungary, 16.11, 45.74, true},   {kGridHungary, 22.9, 48.58, true},
        {kGridHungary, 16.1, 47.0, false},    {kGridHungary, 22.91, 47.0, false},
        {kGridHungary, 19.0, 45.73, false},   {kGridHungary, 19.0, 50.0, false},
        {kGridEstonia, 20.37, 57.52, true},   {kGridEstonia, 28.2, 60.0, true},
        {kGridEstonia, 20.36, 59.0, false},   {kGridEstonia, 28.21, 59.0, false},
        {kGridEstonia, 24.0, 57.51, false},   {kGridEstonia, 24.0, 60.01, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.grid) + " at " + std::to_string(c.lon) + " " +
                     std::to_string(c.lat));
        const GridDefinitionRecord& def = *GridGetDefinition(c.grid);
        int32_t zone = 7;
        EXPECT_EQ(GridSelectZone(zone, c.lon, c.lat, 0.0, def), c.inside ? 1 : 0);
        EXPECT_EQ(zone, c.inside ? 0 : -1);
        if (c.inside) {
            GridPosition p{};
            GridZoneText text{};
            EXPECT_EQ(GridEncode(c.lon, c.lat, 0.0, def, 0, p, text), 1);
        }
    }
}

// Southern northings carry 10 000 000 m only where decoding can tell them: UTM by its
// band letter, New Zealand and South Africa always, Indonesia by the northing itself.
TEST(GridSouthernNorthings, RoundTripInEveryGridThatTakesThem)
{
    const struct {
        int32_t grid;
        double lon, lat;
    } cases[] = {
        {kGridUtm, 151.2, -33.87},        {kGridMgrs, 18.4, -33.9},
        {kGridIndonesia, 106.85, -6.2},   {kGridIndonesia, 110.0, -0.001},
        {kGridIndonesia, 110.0, 0.001},   {kGridNewZealand, 174.78, -41.29},
        {kGridNewZealand, 173.0, 10.0},   {kGridSouthAfrica, 28.05, -26.2},
    };
    for (const auto& c : cases) {
        const GridDefinitionRecord def = *GridGetDefinition(c.grid);
        EXPECT_LT(RoundTrip(def, c.lon, c.lat), ToleranceOf(def).reverse)
            << c.grid << " " << c.lon << " " << c.lat;
    }
}

TEST(GridSouthernNorthings, GridsThatCannotTellTheHemisphereRefuseTheOtherOne)
{
    const struct {
        int32_t grid;
        double lon, lat;
    } cases[] = {
        {kGridTaiwan, 121.0, -10.0},     {kGridFinnish, 27.0, -30.0},
        {kGridBeijing1954, 117.0, -20.0}, {kGridQuatar, 51.2, -5.0},
        {kGridSwedish99, 15.0, -40.0},   {kGridIndonesia, 110.0, 50.0},
        {kGridIndonesia, 110.0, -50.0},  {kGridSouthAfrica, 21.0, 5.0},
    };
    for (const auto& c : cases) {
        const Encoded e = Encode(*GridGetDefinition(c.grid), c.lon, c.lat);
        EXPECT_EQ(e.result, 0) << c.grid << " " << c.lon << " " << c.lat;
        EXPECT_EQ(e.zone, -1);
    }
}

TEST(GridSquareLetters, PositionsOutsideTheIrishAndBritishSquaresFail)
{
    const struct {
        int32_t grid;
        double lon, lat;
    } cases[] = {
        {kGridIrish, 0.0, 53.5},   {kGridIrish, -20.0, 53.5}, {kGridIrish, -8.0, 55.99},
        {kGridOsgb, 15.0, 55.0},   {kGridOsgb, -20.0, 55.0},
    };
    for (const auto& c : cases) {
        const Encoded e = Encode(*GridGetDefinition(c.grid), c.lon, c.lat);
        EXPECT_EQ(e.result, 0) << c.grid << " " << c.lon << " " << c.lat;
    }
    GridGeoPosition out{};
    const GridDefinitionRecord& irish = *GridGetDefinition(kGridIrish);
    for (const char16_t* text : {u"II", u"I", u""}) {
        EXPECT_EQ(GridToWgs84(15000.0, 34000.0, 0.0, irish, 0, text, out), 0) << Narrow(text);
    }
}

TEST(GridBadInput, ConversionsRefuseIt)
{
    const GridDefinitionRecord utm = *GridGetDefinition(kGridUtm);
    const GridDefinitionRecord mgrs = *GridGetDefinition(kGridMgrs);
    const GridDefinitionRecord french = *GridGetDefinition(kGridFrench);
    GridDefinitionRecord badPrecision = utm;
    badPrecision.precision = 7;
    const std::u16string longText(kGridZoneTextSize, u'N');
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        const GridDefinitionRecord& def;
        double e, n;
        int32_t zone;
        std::u16string_view text;
    } cases[] = {
        {"UTM zone 60", utm, 500000, 5000000, 60, u"61U"},
        {"UTM zone -1", utm, 500000, 5000000, -1, u"0U"},
        {"easting out of bounds", utm, 1000001, 5000000, 30, u"31U"},
        {"southern northing below 80 S", utm, 500000, 1000000, 30, u"31C"},
        {"NaN easting", utm, nan, 5000000, 30, u"31U"},
        {"huge northing", utm, 500000, 1e300, 30, u"31U"},
        {"zone text too long", utm, 500000, 5000000, 30, longText},
        {"precision 7", badPrecision, 500, 5000, 30, u"31U"},
        {"MGRS without letters", mgrs, 91784, 9696, 30, u"31U"},
        {"MGRS column I", mgrs, 91784, 9696, 30, u"31UIT"},
        {"MGRS zone 60", mgrs, 91784, 9696, 60, u"61UBT"},
        {"French zone 4", french, 600000, 200000, 4, u"5"},
        {"French zone -1", french, 600000, 200000, -1, u"0"},
    };
    for (const auto& c : cases) {
        GridGeoPosition out{};
        EXPECT_EQ(GridToWgs84(c.e, c.n, 0.0, c.def, c.zone, c.text, out), 0) << c.what;
    }
    GridPosition p{};
    GridZoneText text{};
    EXPECT_EQ(GridEncode(10.0, 50.0, 0.0, utm, 60, p, text), 0);
    EXPECT_EQ(GridEncode(10.0, 50.0, 0.0, mgrs, 0, p, text), 0);  // far outside zone 1
}

TEST(GridTable, LookupsAndDatumBinding)
{
    EXPECT_EQ(GridGetDefinition(-1), nullptr);
    EXPECT_EQ(GridGetDefinition(kGridCount), nullptr);
    for (int32_t i = 0; i < kGridCount; ++i) {
        ASSERT_NE(GridGetDefinition(i), nullptr);
        EXPECT_EQ(GridGetDefinition(i)->number, i);
    }
    const GridDefinitionRecord& french = *GridGetDefinition(kGridFrench);
    EXPECT_EQ(GridGetZone(french, 4), nullptr);
    EXPECT_EQ(GridGetZone(french, -1), nullptr);
    EXPECT_EQ(GridGetZone(french, 3), &french.zones[3]);
    const GridDefinitionRecord& mgrs = *GridGetDefinition(kGridMgrs);
    EXPECT_EQ(GridGetZone(mgrs, 2), &mgrs.zones[0]);
    EXPECT_EQ(GridGetZone(*GridGetDefinition(kGridLatLon), 0), nullptr);
    // The built-in datum is copied in.
    EXPECT_EQ(GridGetDefinition(kGridOsgb)->datum.index, 108);
    EXPECT_EQ(GridGetDefinition(kGridOsgb)->datum.a, DatumGetRecord(108)->a);

    const struct {
        int32_t grid;
        bool bound;
    } cases[] = {{0, false}, {1, false}, {14, false}, {24, false}, {25, false},
                 {2, true},  {17, true},  {26, true},  {-1, true},  {27, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(GridIsDatumBound(c.grid), c.bound) << c.grid;
    }
}

TEST(GridRoundToInt, HalvesAwayFromZeroAndClamped)
{
    const struct {
        double value;
        int32_t result;
    } cases[] = {{2.5, 3},   {-2.5, -3},  {0.49999999999999994, 0}, {-0.4, 0},
                 {1e20, 2147483647}, {-1e20, -2147483647 - 1},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GridRoundToInt(c.value), c.result) << c.value;
    }
}
