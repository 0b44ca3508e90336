#include "ReferenceTable.h"
#include "cvnDatums.h"
#include "cvnEllipsoids.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Bowring's single step and PROJ's exact inverse (and its order of the three rotations)
// agree to a few millimetres; 1e-7 degree is about a centimetre.
constexpr double kAngleTolerance = 1e-7;
// Heights are kept in single precision: steps of 0.5 m at the earth's radius.
constexpr double kHeightTolerance = 0.51;

}  // namespace

TEST(DatumTransform, MatchesThePublishedShiftOfEveryDatum)
{
    const auto rows = ReferenceRows("datum");
    EXPECT_EQ(rows.size(), static_cast<size_t>(kDatumCount));
    for (const ReferenceRow& r : rows) {
        SCOPED_TRACE("datum " + std::to_string(r.id) + " " + r.extra);
        const DatumRecord* datum = DatumGetRecord(r.id);
        ASSERT_NE(datum, nullptr);
        GridGeoPosition p{r.lon, r.lat, r.height};
        DatumTransform(kDatumFromWgs84, *datum, p);
        EXPECT_NEAR(p.longitude, r.x, kAngleTolerance);
        EXPECT_NEAR(p.latitude, r.y, kAngleTolerance);
        EXPECT_NEAR(p.height, r.z, kHeightTolerance);
    }
}

// The records that are an EPSG datum, against EPSG's transformation taken backwards onto
// that datum's own ellipsoid: a wrong value, a rotation read in the wrong unit (EPSG gives
// some in microradians or centesimal seconds), a position-vector sign or a wrong ellipsoid
// lands tens of metres away. Negated parameters are the exact inverse only to first
// order, a few centimetres for RT90's large rotations.
TEST(DatumTransform, EpsgDatumsMatchTheirTransformationOnTheirOwnEllipsoid)
{
    constexpr double kFirstOrderMetres = 0.05;
    for (const ReferenceRow& r : ReferenceRows("epsg")) {
        SCOPED_TRACE("datum " + std::to_string(r.id) + " " + r.extra);
        GridGeoPosition p{r.lon, r.lat, r.height};
        DatumTransform(kDatumFromWgs84, *DatumGetRecord(r.id), p);
        EXPECT_LT(MetresApart(p.longitude, p.latitude, r.x, r.y), kFirstOrderMetres);
        EXPECT_NEAR(p.height, r.z, kHeightTolerance);
    }
}

TEST(DatumTransform, RoundTripReturnsTheStartOnEveryDatum)
{
    for (const ReferenceRow& r : ReferenceRows("datum")) {
        SCOPED_TRACE("datum " + std::to_string(r.id));
        const DatumRecord& datum = *DatumGetRecord(r.id);
        GridGeoPosition p{r.lon, r.lat, r.height};
        DatumTransform(kDatumFromWgs84, datum, p);
        DatumTransform(kDatumToWgs84, datum, p);
        EXPECT_NEAR(p.longitude, r.lon, 1e-9);
        EXPECT_NEAR(p.latitude, r.lat, 1e-9);
        EXPECT_NEAR(p.height, r.height, 2 * kHeightTolerance);
    }
}

TEST(DatumTransform, Wgs84LeavesThePositionUntouched)
{
    GridGeoPosition p{12.3456789, -45.6789012, 123.456};
    DatumTransform(kDatumFromWgs84, *DatumGetRecord(kDatumWgs84), p);
    EXPECT_EQ(p.longitude, 12.3456789);
    EXPECT_EQ(p.latitude, -45.6789012);
    EXPECT_EQ(p.height, 123.456);
}

TEST(DatumTransform, BritishDatumExample)
{
    const DatumRecord& ogb = *DatumGetRecord(108);
    GridGeoPosition p{0.0, 51.5, 0.0};
    DatumTransform(kDatumFromWgs84, ogb, p);
    EXPECT_NEAR(p.latitude, 51.4995409, 5e-8);
    EXPECT_NEAR(p.longitude, 0.0015986, 5e-8);
    EXPECT_NEAR(p.height, -45.0, kHeightTolerance);
    DatumTransform(kDatumToWgs84, ogb, p);
    EXPECT_NEAR(p.latitude, 51.5, 1e-9);
    EXPECT_NEAR(p.longitude, 0.0, 1e-9);
    EXPECT_NEAR(p.height, 0.0, kHeightTolerance);
}

TEST(DatumTables, LookupsOutsideTheTablesGiveNull)
{
    EXPECT_EQ(DatumGetRecord(-1), nullptr);
    EXPECT_EQ(DatumGetRecord(kDatumCount), nullptr);
    EXPECT_EQ(DatumEllipsoidIndex(kDatumCount), -1);
    EXPECT_EQ(EllipsoidGetRecord(-1), nullptr);
    EXPECT_EQ(EllipsoidGetRecord(kEllipsoidCount), nullptr);
    EXPECT_EQ(std::u16string(DatumGetRecord(kDatumUser)->name), u"USER ");
}
