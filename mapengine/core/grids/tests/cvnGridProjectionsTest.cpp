#include "ReferenceTable.h"
#include "cvnGridProjections.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The zone record of a reference row: kind variant a f k0 lat0 lon0 p1 lon1 p2 lon2 az.
GridZoneRecord ZoneOf(const ReferenceRow& r)
{
    const std::vector<double>& p = r.params;
    return GridZoneRecord{nullptr, static_cast<int16_t>(p[0]), static_cast<int16_t>(p[1]),
                          p[4], p[5], p[6], 0.0, 0.0, p[7], p[8], p[9], p[10], p[11]};
}

GridDefinitionRecord UserGridOnWgs84()
{
    GridDefinitionRecord d = *GridGetDefinition(kGridUser);
    GridCopyDefinition(d, *DatumGetRecord(kDatumWgs84));
    return d;
}

bool TwoPointOblique(const ReferenceRow& r)
{
    return r.id == kGridObliqueMercator && r.sub != 0;
}

}  // namespace

// Kinds and variants that no built-in grid reaches (polyconic, the polar and equatorial
// stereographic, both oblique Mercator forms, a meridian next to the antimeridian).
// PROJ centres the two-point oblique Mercator's u on the central line, the series of
// this one starts at the natural origin: those rows compare relative to their centre.
TEST(GridProject, MatchesProjForTheKindsNoGridReaches)
{
    const GridDefinitionRecord def = UserGridOnWgs84();
    GridProjected centre{};
    for (const ReferenceRow& r : ReferenceRows("proj")) {
        SCOPED_TRACE("kind " + std::to_string(r.id) + " variant " + std::to_string(r.sub) +
                     " at " + std::to_string(r.lon) + " " + std::to_string(r.lat));
        const GridZoneRecord zone = ZoneOf(r);
        GridProjected out{};
        ASSERT_EQ(GridProject(kGridForward, r.lon, r.lat, 0.0, 0, def, zone, out), 1);
        double ex = r.x;
        double ey = r.y;
        if (TwoPointOblique(r)) {
            if (std::fabs(r.x) < 1e-3 && std::fabs(r.y) < 1e-3) {  // the centre, first
                centre = out;
            }
            ex += centre.first;
            ey += centre.second;
        }
        // The Transverse Mercator series is a millimetre off the exact one at 84 N.
        EXPECT_NEAR(out.first, ex, 1e-3);
        EXPECT_NEAR(out.second, ey, 1e-3);

        GridProjected back{};
        ASSERT_EQ(GridProject(kGridReverse, ex, ey, 0.0, 0, def, zone, back), 1);
        if (std::fabs(r.lat) < 90.0) {
            EXPECT_LT(MetresApart(back.first, back.second, r.lon, r.lat), 2e-3);
        } else {
            EXPECT_NEAR(back.second, r.lat, 1e-9);  // any longitude at the pole
        }
    }
}

TEST(GridProject, TransverseMercatorStopsShortOfThePoles)
{
    const GridDefinitionRecord def = UserGridOnWgs84();
    const GridZoneRecord& zone = *GridGetZone(def, 0);
    const struct {
        double lat;
        int result;
    } cases[] = {{84.09, 1}, {84.2, 0}, {-80.09, 1}, {-80.2, 0}};
    for (const auto& c : cases) {
        GridProjected out{};
        EXPECT_EQ(GridProject(kGridForward, 1.0, c.lat, 0.0, 0, def, zone, out), c.result) << c.lat;
    }
}

TEST(GridProject, FrenchLambertOriginAndBack)
{
    const GridDefinitionRecord& french = *GridGetDefinition(kGridFrench);
    const GridZoneRecord& zone = *GridGetZone(french, 0);
    GridProjected out{};
    ASSERT_EQ(GridProject(kGridForward, 2.337229169444, 49.5, 0.0, 0, french, zone, out), 1);
    EXPECT_NEAR(out.first, 0.0, 1e-6);
    EXPECT_NEAR(out.second, 0.0, 1e-6);
    GridProjected back{};
    ASSERT_EQ(GridProject(kGridReverse, out.first, out.second, 0.0, 0, french, zone, back), 1);
    EXPECT_NEAR(back.first, 2.337229169444, 1e-9);
    EXPECT_NEAR(back.second, 49.5, 1e-9);
}

TEST(GridProject, SwissReverseOfTheOriginIsBern)
{
    const GridDefinitionRecord& swiss = *GridGetDefinition(kGridSwiss);
    GridProjected back{};
    ASSERT_EQ(GridProject(kGridReverse, 0.0, 0.0, 0.0, 0, swiss, *GridGetZone(swiss, 0), back), 1);
    EXPECT_NEAR(back.second, 46.952405555, 1e-8);
    EXPECT_NEAR(back.first, 7.4395833, 1e-7);
}

TEST(GridProject, RefusesUnknownKindsAndDegenerateCones)
{
    const GridDefinitionRecord def = UserGridOnWgs84();
    const struct {
        const char* what;
        GridZoneRecord zone;
    } cases[] = {
        {"kind 6", {nullptr, 6, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"kind -1", {nullptr, -1, -1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"equal parallels", {nullptr, kGridLambertConic, 0, 1, 45, 0, 0, 0, 45, 0, 45, 0, 0}},
        {"cone on the equator", {nullptr, kGridLambertConic, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        GridProjected out{};
        EXPECT_EQ(GridProject(kGridForward, 1.0, 45.0, 0.0, 0, def, c.zone, out), 0) << c.what;
        EXPECT_EQ(GridProject(kGridReverse, 1.0, 45.0, 0.0, 0, def, c.zone, out), 0) << c.what;
    }
}
