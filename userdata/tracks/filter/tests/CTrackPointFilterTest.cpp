#include "CTrackPointFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr uint32_t kEquator = 1u << 30;  // latitude word of 0°
constexpr uint32_t kZeroLon = 1u << 30;  // longitude word of 0°
constexpr double kUnitsPerMetre = 53.6827965512759;

CTrackPointFilter::Point At(double eastMetres, double northMetres)
{
    // North is the small end of the latitude word; two latitude units make one longitude unit.
    return {static_cast<uint32_t>(kZeroLon + std::lround(eastMetres * kUnitsPerMetre)),
            static_cast<uint32_t>(kEquator - std::lround(2 * northMetres * kUnitsPerMetre))};
}

// Feeds every point after the first with its index; returns the indexes reported.
std::vector<int> Kept(CTrackPointFilter& filter, const std::vector<CTrackPointFilter::Point>& points)
{
    filter.Start(points[0], 0);
    std::vector<int> kept;
    for (size_t i = 1; i < points.size(); ++i) {
        CTrackPointFilter::Point p = points[i];
        int index = static_cast<int>(i);
        int value = static_cast<int>(i) * 10;
        if (filter.Filter(p, &index, &value)) {
            EXPECT_EQ(value, index * 10) << "value travels with its point";
            kept.push_back(index);
        }
    }
    return kept;
}

TEST(TrackPointFilter, KeepsTheCornersOfAPath)
{
    CTrackPointFilter filter;
    filter.Init(5, 10.0f);
    // East 300 m in 50 m steps, then north 300 m: the corner at index 6 is kept, and so is the
    // first point of the new leg, whose direction differs from the one into the corner.
    std::vector<CTrackPointFilter::Point> path;
    for (int i = 0; i <= 6; ++i)
        path.push_back(At(50.0 * i, 0));
    for (int i = 1; i <= 6; ++i)
        path.push_back(At(300, 50.0 * i));
    EXPECT_EQ(Kept(filter, path), (std::vector<int>{6, 7}));
}

TEST(TrackPointFilter, DropsPointsCloserThanTheMinimumAndAcceptsOneExactlyAtIt)
{
    CTrackPointFilter filter;
    filter.Init(5, 10.0f);
    // Going east, a jitter of 3 m north beside the path is measured from the last accepted
    // point: too close, so it neither turns the path nor moves the reference.
    const std::vector<CTrackPointFilter::Point> path = {At(0, 0), At(50, 0), At(52, 3), At(100, 0), At(150, 0)};
    EXPECT_TRUE(Kept(filter, path).empty());

    // A step one unit shorter than the minimum is dropped even where it turns; the next one,
    // past the minimum, shows the corner.
    CTrackPointFilter exact;
    exact.Init(5, 10.0f);
    const uint32_t minimumUnits = static_cast<uint32_t>(std::sqrt(100.0 * 2872.96));
    exact.Start(At(0, 0), 0);
    CTrackPointFilter::Point east = At(100, 0);
    int index = 1;
    EXPECT_FALSE(exact.Filter(east, &index));
    CTrackPointFilter::Point closeNorth{At(100, 0).x, At(100, 0).y - 2 * (minimumUnits - 1)};
    index = 2;
    EXPECT_FALSE(exact.Filter(closeNorth, &index));
    CTrackPointFilter::Point pastMinimumNorth{At(100, 0).x, At(100, 0).y - 2 * (minimumUnits + 1)};
    index = 3;
    EXPECT_TRUE(exact.Filter(pastMinimumNorth, &index));
    EXPECT_EQ(index, 1) << "the corner is the east point";

    // A step of exactly the minimum is accepted: 10 m is 536 units (536² = 100 × 2872.96).
    CTrackPointFilter atMinimum;
    atMinimum.Init(5, 10.0f);
    atMinimum.Start(At(0, 0), 0);
    CTrackPointFilter::Point shorter{At(0, 0).x, At(0, 0).y - 2 * 535};
    EXPECT_FALSE(atMinimum.Filter(shorter));
    EXPECT_EQ(atMinimum.State(), 1) << "a dropped point changes nothing";
    CTrackPointFilter::Point exactlyAt{At(0, 0).x, At(0, 0).y - 2 * 536};
    EXPECT_FALSE(atMinimum.Filter(exactlyAt));
    EXPECT_EQ(atMinimum.State(), 2) << "accepted: it set the reference";

    // With no minimum a repeated point is accepted (only strictly closer points are dropped):
    // it moves the filter to the running state.
    CTrackPointFilter zero;
    zero.Init(5, 0.0f);
    zero.Start(At(0, 0), 0);
    CTrackPointFilter::Point same = At(0, 0);
    EXPECT_FALSE(zero.Filter(same));
    EXPECT_EQ(zero.State(), 2);
}

TEST(TrackPointFilter, TurnAngleThresholdAndMaximumDistance)
{
    // A right angle with a 90 degree threshold counts as straight; a sharper turn keeps.
    struct Case {
        int angle;
        float maximum;
        std::vector<CTrackPointFilter::Point> path;
        std::vector<int> kept;
    };
    const std::vector<Case> cases = {
        {90, 0, {At(0, 0), At(100, 0), At(200, 0), At(200, 100)}, {}},
        {90, 0, {At(0, 0), At(100, 0), At(200, 0), At(190, 100)}, {2}},
        {45, 0, {At(0, 0), At(100, 0), At(200, 0), At(200, 100)}, {2}},
        // Angle 180 or more: no turn is large enough; only the maximum distance keeps.
        {180, 0, {At(0, 0), At(100, 0), At(200, 0), At(100, 0), At(0, 0)}, {}},
        {180, 150, {At(0, 0), At(100, 0), At(200, 0), At(400, 0), At(500, 0)}, {2}},
        {250, 0, {At(0, 0), At(100, 0), At(200, 0), At(100, 0), At(100, 100)}, {}},
        // A straight line with no maximum keeps nothing however long it runs.
        {5, 0, {At(0, 0), At(1000, 0), At(2000, 0), At(50000, 0), At(90000, 0)}, {}},
        {5, 1500, {At(0, 0), At(1000, 0), At(2000, 0), At(5000, 0), At(6000, 0)}, {2}},
    };
    for (const Case& c : cases) {
        CTrackPointFilter filter;
        filter.Init(c.angle, 10.0f);
        if (c.maximum > 0)
            filter.SetThresholds(static_cast<float>(c.angle), 10.0f, c.maximum);
        EXPECT_EQ(Kept(filter, c.path), c.kept) << "angle " << c.angle << " maximum " << c.maximum;
    }
}

TEST(TrackPointFilter, FirstAcceptedPointOnlySetsTheReference)
{
    CTrackPointFilter filter;
    filter.Init(5, 1.0f);
    // A sharp turn at once after Start: the start point itself is never reported.
    EXPECT_EQ(Kept(filter, {At(0, 0), At(100, 0), At(0, 0), At(100, 0)}), (std::vector<int>{1, 2}));
    CTrackPointFilter stopped;
    CTrackPointFilter::Point p = At(0, 0);
    EXPECT_FALSE(stopped.Filter(p)) << "never started";
}

TEST(TrackPointFilter, WithoutAnIndexTheKeptCoordinatesReplaceThePoint)
{
    CTrackPointFilter filter;
    filter.Init(5, 1.0f);
    filter.StartAt({At(0, 0).x, At(0, 0).y, 7});
    CTrackPointFilter::Record r1{At(100, 0).x, At(100, 0).y, 8};
    EXPECT_FALSE(filter.FilterRecord(r1));
    CTrackPointFilter::Record r2{At(100, 100).x, At(100, 100).y, 9};
    ASSERT_TRUE(filter.FilterRecord(r2));
    EXPECT_EQ(r2.x, At(100, 0).x);
    EXPECT_EQ(r2.y, At(100, 0).y);
    EXPECT_EQ(r2.value, 8);
    // The filter went on from the point as it was given, not from the reported one: the next
    // report (the first point of the new leg) is r2 as given.
    CTrackPointFilter::Record r3{At(100, 200).x, At(100, 200).y, 10};
    ASSERT_TRUE(filter.FilterRecord(r3));
    EXPECT_EQ(r3.x, At(100, 100).x);
    EXPECT_EQ(r3.y, At(100, 100).y);
    EXPECT_EQ(r3.value, 9);
}

TEST(TrackPointFilter, MeasuresAcrossTheDateLineTheShortWay)
{
    CTrackPointFilter filter;
    filter.Init(5, 10.0f);
    // Longitude words just below 2^31 (+180°) and just above 0 (-180°): 200 m apart, not 40000 km.
    const uint32_t east = (1u << 31) - 5000;
    const uint32_t west = 5000;
    filter.Start({east - 10737, kEquator}, 0);
    CTrackPointFilter::Point p{east, kEquator};
    int index = 1;
    EXPECT_FALSE(filter.Filter(p, &index));
    // Straight on across the meridian: no corner.
    p = {west, kEquator};
    index = 2;
    EXPECT_FALSE(filter.Filter(p, &index));
    p = {west + 10737, kEquator};
    index = 3;
    EXPECT_FALSE(filter.Filter(p, &index));
    // Turning back keeps the last point.
    p = {west, kEquator};
    index = 4;
    EXPECT_TRUE(filter.Filter(p, &index));
    EXPECT_EQ(index, 3);
    // The step is short: the minimum distance of 1000 m drops it.
    CTrackPointFilter coarse;
    coarse.Init(5, 1000.0f);
    coarse.Start({east, kEquator}, 0);
    p = {west, kEquator};
    EXPECT_FALSE(coarse.Filter(p));
    p = {west + 1000 * 54, kEquator};
    EXPECT_FALSE(coarse.Filter(p));  // accepted: sets the reference
    EXPECT_EQ(coarse.State(), 2);
}

TEST(TrackPointFilter, CosinesAndSquareRoot)
{
    using TrackPointFilter::AngleCosine;
    using TrackPointFilter::LatitudeCosine;
    EXPECT_EQ(AngleCosine(0), 65535);
    EXPECT_EQ(AngleCosine(90), 0);
    EXPECT_EQ(AngleCosine(60), 32782);  // 2730 steps: 59.985°
    EXPECT_EQ(AngleCosine(120), -32760);
    EXPECT_EQ(AngleCosine(180), -131072);
    EXPECT_EQ(AngleCosine(-1), -131072);
    EXPECT_EQ(LatitudeCosine(kEquator, kEquator), 65535u);
    EXPECT_EQ(LatitudeCosine(0, 0), 0u) << "north pole";
    EXPECT_EQ(LatitudeCosine(1u << 31, 1u << 31), 0u) << "south pole";
    // 60° north and south.
    const uint32_t north60 = static_cast<uint32_t>(30 * 11930464.71);
    const uint32_t south60 = static_cast<uint32_t>(150 * 11930464.71);
    EXPECT_NEAR(LatitudeCosine(north60, north60), 32768u, 30u);
    EXPECT_NEAR(LatitudeCosine(south60, south60), 32768u, 30u);

    const struct {
        uint64_t value;
        uint32_t root;
    } roots[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {6, 2}, {7, 3}, {12, 3}, {13, 4}, {1ull << 40, 1u << 20},
                 {UINT64_MAX, 0xFFFFFFFFu}};
    for (const auto& r : roots)
        EXPECT_EQ(IntegerSqrt(r.value), r.root) << r.value;
}

TEST(TrackPointFilter, SineAndCosineOfWholeDegrees)
{
    const struct {
        double degrees;
        double sine;
        double cosine;
    } cases[] = {{0, 0, 1}, {30.4, 0.5, 0.8660254}, {44.6, 0.7071068, 0.7071068}, {90, 1, 0},
                 {135, 0.7071068, -0.7071068}, {180, 0, -1}, {200, -0.3420201, -0.9396926}, {270, -1, 0},
                 {300, -0.8660254, 0.5}, {-30, -0.5, 0.8660254}, {390, 0.5, 0.8660254},
                 // Halves round away from zero, also where the degrees come out a hair below
                 // (7.5 and 29.5 give 7.499999999999999 and 29.499999999999996).
                 {0.5, 0.0174524, 0.9998477}, {-0.5, -0.0174524, 0.9998477}, {7.5, 0.1391731, 0.9902681},
                 {29.5, 0.5, 0.8660254}, {359.5, 0, 1}};
    for (const auto& c : cases) {
        double s = 9, co = 9;
        SinCosWholeDegree(c.degrees * M_PI / 180.0, &s, &co);
        EXPECT_NEAR(s, c.sine, 1e-7) << c.degrees;
        EXPECT_NEAR(co, c.cosine, 1e-7) << c.degrees;
    }
}

}  // namespace
