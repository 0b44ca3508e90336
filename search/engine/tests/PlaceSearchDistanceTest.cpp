#include "PlaceSearchDistance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct KmCase {
    const char* what;
    MapPoint a{};
    MapPoint b{};
    float km;
    float tolerance;
};

TEST(PlaceDistanceKm, PlanarCases)
{
    const KmCase cases[] = {
        {"same point", {10.0, 45.0}, {10.0, 45.0}, 0.0f, 0.0f},
        {"one degree north", {10.0, 0.0}, {10.0, 1.0}, 111.12f, 0.001f},
        {"one degree east at the equator", {10.0, 0.0}, {11.0, 0.0}, 111.12f, 0.001f},
        {"one degree east at 60", {10.0, 60.0}, {11.0, 60.0}, 55.56f, 0.001f},
        {"one degree east at -60", {10.0, -60.0}, {11.0, -60.0}, 55.56f, 0.001f},
        // 59.5 rounds to the cosine of 60, 59.49 to that of 59.
        {"59.5 takes cos 60", {10.0, 59.5}, {11.0, 59.5}, 55.56f, 0.001f},
        {"59.49 takes cos 59", {10.0, 59.49}, {11.0, 59.49}, float(111.12 * std::cos(59.0 * M_PI / 180)), 0.001f},
        {"beyond the pole takes the pole", {10.0, 95.0}, {11.0, 95.0}, 0.0f, 0.0001f},
    };
    for (const KmCase& c : cases)
        EXPECT_NEAR(PlaceDistanceKm(c.a, c.b), c.km, c.tolerance) << c.what;
    // Either latitude sign gives the same distance.
    EXPECT_FLOAT_EQ(PlaceDistanceKm({3, 40}, {3.5, 40.2}), PlaceDistanceKm({3, -40}, {3.5, -40.2}));
}

TEST(PlaceDistanceKm, LatitudeRowIsClamped)
{
    EXPECT_EQ(PlaceLatitudeRow(0.49), 0);
    EXPECT_EQ(PlaceLatitudeRow(-0.5), 1);
    EXPECT_EQ(PlaceLatitudeRow(89.6), 90);
    EXPECT_EQ(PlaceLatitudeRow(1000.0), 90);
    EXPECT_EQ(PlaceLatitudeRow(std::nan("")), 90);
}

TEST(RadiusToCoordShift, Steps)
{
    const struct {
        double km;
        int shift;
    } cases[] = {{-5, 0}, {0, 0}, {10, 0}, {10.5, 1}, {15, 1}, {60, 2}, {100, 3}, {101, 4},
                 {1000, 6}, {1001, 7}, {1e300, 32}, {std::nan(""), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RadiusToCoordShift(c.km), c.shift) << c.km;
}

TEST(PlaceSearchFrame, FeatureDistanceAtTheRadius)
{
    CPlaceSearchFrame frame;
    frame.SetCentre({10.0, 0.0}, 10.0);
    EXPECT_EQ(frame.RadiusMetres(), 10000);
    EXPECT_FLOAT_EQ(frame.CosineFactor(), 1.0f);
    EXPECT_EQ(frame.CosineFactorInt(), 1024);
    // Due north in the engine's sign: the stored centre has its latitude negated.
    const double atRadius = 10.0 / 111.12;
    const float km = PlaceDistanceKm(frame.Centre(), {10.0, -atRadius});
    CPlaceSearchFrame exact;
    exact.SetCentre({10.0, 0.0}, km);
    EXPECT_EQ(exact.FeatureDistance({10.0, -atRadius}), static_cast<uint32_t>(double(km) * 1000.0));
    const double metreBeyond = atRadius + 0.001 / 111.12;
    EXPECT_EQ(exact.FeatureDistance({10.0, -metreBeyond}), kPlaceNoDistance);
    EXPECT_EQ(frame.FeatureDistance({10.0, 0.0}), 0u);
}

TEST(PlaceSearchFrame, CellFrame)
{
    CPlaceSearchFrame frame;
    frame.SetCentre({10.25, 45.0}, 5.0);
    EXPECT_FALSE(frame.SetCellFrame(nullptr));
    const PlaceCellGrid zero{0.0, 1.0, 0.0, 0.0};
    EXPECT_FALSE(frame.SetCellFrame(&zero));
    const PlaceCellGrid grid{0.001, 0.0005, 10.0, -46.0};
    ASSERT_TRUE(frame.SetCellFrame(&grid));
    EXPECT_EQ(frame.GridCentreX(), 250);    // (10.25 - 10) / 0.001
    EXPECT_EQ(frame.GridCentreY(), 2000);   // (-45 + 46) / 0.0005
    EXPECT_EQ(frame.GridRatio(), 2048);
    const PlaceCellGrid half{1.0, 1.0, 10.75, 0.0};
    ASSERT_TRUE(frame.SetCellFrame(&half));
    EXPECT_EQ(frame.GridCentreX(), -1);     // -0.5 rounds away from zero
}

TEST(PlaceSearchFrame, GridKey)
{
    CPlaceSearchFrame frame;
    frame.SetCentre({0.0, 0.0}, 1.0);
    const PlaceCellGrid grid{1.0, 1.0, 0.0, 0.0};
    ASSERT_TRUE(frame.SetCellFrame(&grid));
    struct Case {
        int shift;
        int32_t x, y;
        uint32_t key;
    };
    const Case cases[] = {
        {0, 3, 4, 25},
        {0, -3, -4, 25},
        {2, 12, 16, 25},                                 // both shifted by 2
        {0, 0xFFFF, 0, 0xFFFE0001u},
        {0, 0x10000, 0, kPlaceNoDistance},               // a key at 0x10000 << s
        {4, 0x10000 << 4, 0, kPlaceNoDistance},
        {4, (0xFFFF << 4), 0, 0xFFFE0001u},
        // The far corner: 2 x 0xFFFF^2 does not fit 32 bits and must not wrap to a small key.
        {0, 0xFFFF, 0xFFFF, kPlaceNoDistance},
        {0, 0xB505, 0xB505, 0xFFFFFFFFu},                // 2 x 46341^2 = 4294997762
        {0, 0xB504, 0xB504, 0xFFFD5020u},                // just fits
        {32, 5, 5, kPlaceNoDistance},                    // nothing accepted
        {0, INT32_MAX, 0, kPlaceNoDistance},
    };
    for (const Case& c : cases) {
        frame.SetShift(c.shift);
        const int32_t q[2] = {c.x, c.y};
        EXPECT_EQ(frame.GridKey(q), c.key) << std::hex << c.x << "," << c.y << " s " << std::dec << c.shift;
    }
    // A centre near the top of the grid: a 32-bit difference to the bottom would wrap to 2648.
    const PlaceCellGrid far{1.0, 1.0, -2147483000.0, 0.0};
    ASSERT_TRUE(frame.SetCellFrame(&far));
    EXPECT_EQ(frame.GridCentreX(), 2147483000);
    frame.SetShift(0);
    const int32_t q[2] = {INT32_MAX, 0};
    EXPECT_EQ(frame.GridKey(q), 647u * 647u);
    const int32_t w[2] = {INT32_MIN + 2000, 0};
    EXPECT_EQ(frame.GridKey(w), kPlaceNoDistance);
}

TEST(PlaceSearchFrame, GridKeyScalesX)
{
    CPlaceSearchFrame frame;
    frame.SetCentre({0.0, 60.0}, 1.0);   // cosine 0.5
    EXPECT_EQ(frame.CosineFactorInt(), 512);
    const PlaceCellGrid grid{2.0, 1.0, 0.0, -60.0};   // ratio 2048
    ASSERT_TRUE(frame.SetCellFrame(&grid));
    const int32_t q[2] = {1000, 0};
    // t = 1000 * 512 / 1024 = 500; u = 500 * 2048 / 1024 = 1000.
    EXPECT_EQ(frame.GridKey(q), 1000u * 1000u);
}

}  // namespace
