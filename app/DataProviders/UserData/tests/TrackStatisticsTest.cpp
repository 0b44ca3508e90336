// The track statistics accumulator on generated point arrays, and the statistics texts of a
// saved track and of the active track's trip run.
#include "CTrackStatistics.h"
#include "MapServiceLinks.h"
#include "TrackStatsAccumulator.h"
#include "UdoStoreFixture.h"
#include "UgdsApi.h"
#include "UnitFormatter.h"
#include "cvnGeodesy.h"
#include "IElevationSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace Tracks;

constexpr double kMetresPerDegree = 111120.0;

TrackPoint At(double latitude, double longitude, uint32_t time, int flags = 0, double elevation = 100.0)
{
    TrackPoint p;
    UgdsStorePoint_t units;
    p.lat = UgdsApi::LatToStoreUnits(units, latitude);
    p.lon = UgdsApi::LonToStoreUnits(units, longitude);
    p.time = time;
    p.flags = (static_cast<int32_t>(elevation * 256.0) << 8) | flags;
    return p;
}

// Points northwards from 46.5 N 7.25 E, one every second, each step the given metres.
std::vector<TrackPoint> Steps(const std::vector<double>& metres, uint32_t start = 1000)
{
    std::vector<TrackPoint> points{At(46.5, 7.25, start)};
    double latitude = 46.5;
    uint32_t time = start;
    for (double m : metres) {
        latitude += m / kMetresPerDegree;
        points.push_back(At(latitude, 7.25, ++time));
    }
    return points;
}

std::unique_ptr<TrackStatsAccumulator> Accumulated(const std::vector<TrackPoint>& points, bool map = false)
{
    auto a = std::make_unique<TrackStatsAccumulator>(map);
    for (const TrackPoint& p : points)
        a->AddPoint(p);
    a->Finish();
    return a;
}

// The map's elevations, by position, with a count of the lookups.
class FakeElevations final : public IElevationSource {
public:
    explicit FakeElevations(std::function<int16_t(double longitude, double latitude)> height, int* calls)
        : m_height(std::move(height)), m_calls(calls)
    {
    }
    uint16_t GetLevelCount() override { return 1; }
    int GetLevelInfo(int32_t, CElevationLevelInfo*) override { return 0; }
    uint32_t GetElevations(const double* points, int32_t count, int16_t* elevations) override
    {
        ++*m_calls;
        for (int32_t i = 0; i < count; ++i)
            elevations[i] = m_height(points[2 * i], -points[2 * i + 1]);
        return kElevationsFilled;
    }
    double GetElevationValue(const double*) override { return 0.0; }
    IElevationProfile* CreateProfile() override { return nullptr; }

private:
    std::function<int16_t(double, double)> m_height;
    int* m_calls;
};

class MapElevationTest : public ::testing::Test {
protected:
    void Use(std::function<int16_t(double, double)> height)
    {
        SetElevationSourceMaker([this, height] { return std::make_unique<FakeElevations>(height, &calls_); });
    }
    void TearDown() override { SetElevationSourceMaker({}); }
    int calls_ = 0;
};

TEST(TrackStatsAccumulatorTest, HorizontalFiguresOfGeneratedTracks)
{
    const struct {
        const char* what;
        std::vector<TrackPoint> points;
        double distance;
        int moving;
        int stopped;
        int segments;
        double maxSpeed;
    } cases[] = {
        {"300 m/s step ignored", {At(46.5, 7.25, 1000), At(46.5 + 3000 / kMetresPerDegree, 7.25, 1010)}, 0, 0, 0, 1, 0},
        {"equal time ignored but the reference",
         {At(46.5, 7.25, 1000), At(46.5 + 100 / kMetresPerDegree, 7.25, 1000),
          At(46.5 + 110 / kMetresPerDegree, 7.25, 1010)},
         10, 10, 0, 1, 1.0},
        {"segment end: the step to the next segment is not counted",
         {At(46.5, 7.25, 1000), At(46.5 + 10 / kMetresPerDegree, 7.25, 1010, 0x8),
          At(46.5 + 1000 / kMetresPerDegree, 7.25, 1020), At(46.5 + 1010 / kMetresPerDegree, 7.25, 1030)},
         20, 20, 0, 2, 1.0},
        {"0.4 m/s stopped, 0.6 m/s moving",
         {At(46.5, 7.25, 1000), At(46.5 + 4 / kMetresPerDegree, 7.25, 1010),
          At(46.5 + 10 / kMetresPerDegree, 7.25, 1020)},
         10, 10, 10, 1, 0.6},
    };
    for (const auto& c : cases) {
        const auto a = Accumulated(c.points);
        EXPECT_NEAR(a->distance, c.distance, 0.05) << c.what;
        EXPECT_EQ(a->movingTime, c.moving) << c.what;
        EXPECT_EQ(a->stoppedTime, c.stopped) << c.what;
        EXPECT_EQ(a->segmentCount, c.segments) << c.what;
        EXPECT_NEAR(a->maxSpeed, c.maxSpeed, 0.01) << c.what;
        EXPECT_EQ(a->pointCount, static_cast<int>(c.points.size())) << c.what;
    }
}

TEST(TrackStatsAccumulatorTest, SpeedJumpsAreHeldThreeTimesThenAccepted)
{
    // 1 m/s, then four steps at 10 m/s one second each.
    const auto a = Accumulated(Steps({1, 10, 10, 10, 10}));
    EXPECT_NEAR(a->maxSpeed, 10.0, 0.01);
    EXPECT_NEAR(a->distance, 41.0, 0.05);
    SpeedFilter filter;
    EXPECT_DOUBLE_EQ(filter.Step(1.0, 1), 1.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(filter.Step(10.0, 1), 1.0) << i;
    EXPECT_DOUBLE_EQ(filter.Step(10.0, 1), 10.0);
    // A slow change over the held time is accepted at once.
    EXPECT_DOUBLE_EQ(filter.Step(11.0, 1), 11.0);
    EXPECT_DOUBLE_EQ(filter.Step(42.0, 0), 42.0);
}

TEST(TrackStatsAccumulatorTest, DistancesMatchTheSphere)
{
    // Reference: make_track_distance_reference.sh (GeodSolve -e 6366707.02 0).
    const std::vector<TrackPoint> points{At(46.5, 7.25, 1000), At(46.8, 7.25, 2000), At(46.8, 7.6, 3000),
                                         At(46.4, 7.9, 4000)};
    const auto a = Accumulated(points);
    EXPECT_NEAR(a->distance, 109961.807305, 1.0);
    EXPECT_NEAR(a->straightDistance, 50989.539313, 0.5);
    EXPECT_EQ(a->movingTime, 3000);
    EXPECT_NEAR(a->GetAverageSpeed(), 109961.807305 / 3000, 0.01);
    EXPECT_EQ(a->maxTime - a->minTime, 3000u);
}

TEST(TrackStatsAccumulatorTest, VerticalFiguresFromRecordedElevations)
{
    const auto climb = [](std::vector<double> elevations) {
        std::vector<TrackPoint> points;
        for (size_t i = 0; i < elevations.size(); ++i)
            points.push_back(At(46.5 + i * 10 / kMetresPerDegree, 7.25, 1000 + 10 * static_cast<uint32_t>(i), 0,
                                elevations[i]));
        return Accumulated(points);
    };
    const auto up = climb({100, 110, 130});
    EXPECT_DOUBLE_EQ(up->vertical.ascent, 30.0);
    EXPECT_DOUBLE_EQ(up->vertical.ascentRate, 0.0);
    EXPECT_DOUBLE_EQ(up->vertical.descentRate, 0.0);
    const auto both = climb({100, 120, 110, 90});
    EXPECT_DOUBLE_EQ(both->vertical.ascent, 20.0);
    EXPECT_DOUBLE_EQ(both->vertical.descent, 30.0);
    EXPECT_DOUBLE_EQ(both->vertical.ascentRate, 2.0);
    EXPECT_DOUBLE_EQ(both->vertical.descentRate, 1.5);
    EXPECT_DOUBLE_EQ(both->vertical.finalElevation - both->vertical.firstElevation, -10.0);
}

TEST_F(MapElevationTest, LongStepsAreFilledEvery50Metres)
{
    Use([](double, double) { return int16_t{500}; });
    const struct {
        double metres;
        int filled;
    } cases[] = {{160, 1}, {120, 0}, {10000, 98}, {40, 0}};
    for (const auto& c : cases) {
        // Slow enough to be a real step.
        const std::vector<TrackPoint> points{At(46.5, 7.25, 1000), At(46.5 + c.metres / kMetresPerDegree, 7.25, 1100)};
        const auto a = Accumulated(points, true);
        EXPECT_EQ(a->Sampler().FilledSamples(), c.filled) << c.metres;
        EXPECT_TRUE(a->vertical.valid);
    }
    // 100 samples per lookup: 2 points and 98 between make exactly one batch.
    calls_ = 0;
    Accumulated({At(46.5, 7.25, 1000), At(46.5 + 10000 / kMetresPerDegree, 7.25, 1100)}, true);
    EXPECT_EQ(calls_, 1);
}

TEST_F(MapElevationTest, ASwitchBetweenMapAndRecordedElevationsIsNotCounted)
{
    // The map has data south of 46.5005 (500 m there), none north of it; the recorded
    // elevations are 100 m.
    Use([](double, double latitude) { return latitude < 46.5005 ? int16_t{500} : int16_t{-32768}; });
    std::vector<TrackPoint> points;
    for (int i = 0; i < 8; ++i)
        points.push_back(At(46.5 + i * 20 / kMetresPerDegree, 7.25, 1000 + 10 * static_cast<uint32_t>(i)));
    const auto a = Accumulated(points, true);
    EXPECT_TRUE(a->vertical.valid);
    EXPECT_DOUBLE_EQ(a->vertical.ascent, 0.0);
    EXPECT_DOUBLE_EQ(a->vertical.descent, 0.0);
    EXPECT_DOUBLE_EQ(a->vertical.firstElevation, 500.0);
    EXPECT_DOUBLE_EQ(a->vertical.finalElevation, 100.0);
}

TEST_F(MapElevationTest, WithoutAMapTheVerticalFiguresAreInvalid)
{
    SetElevationSourceMaker({});
    const auto a = Accumulated(Steps({10, 10, 10}), true);
    EXPECT_FALSE(a->vertical.valid);
    EXPECT_NEAR(a->distance, 30.0, 0.05);
}

// ---- texts -------------------------------------------------------------------------------------

class TrackStatisticsTextsTest : public UgdsManagerTesting::UdoStoreTest {};

TEST_F(TrackStatisticsTextsTest, TripRunIsTheLastRunOfFlaggedPoints)
{
    const auto run = [](std::vector<int> flags) {
        std::vector<TrackPoint> points;
        for (size_t i = 0; i < flags.size(); ++i)
            points.push_back(At(46.5 + i * 10 / kMetresPerDegree, 7.25, 1000 + 10 * static_cast<uint32_t>(i), flags[i]));
        return points;
    };
    size_t first = 0, last = 0;
    ASSERT_TRUE(CTrailStatisticsImpl::FindLastTripRun(run({0x10, 0x10, 0, 0x10, 0x10, 0x10, 0, 0}), first, last));
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(last, 5u);
    ASSERT_TRUE(CTrailStatisticsImpl::FindLastTripRun(run({0x10, 0x10, 0}), first, last));
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, 1u);
    EXPECT_FALSE(CTrailStatisticsImpl::FindLastTripRun(run({0, 0, 0}), first, last));

    const struct {
        std::vector<int> flags;
        bool figures;
    } cases[] = {{{0, 0x10, 0x10, 0}, false}, {{0, 0x10, 0x10, 0x10, 0}, true}, {{0, 0, 0}, false}, {{0x10}, false}};
    for (const auto& c : cases) {
        CTrailStatisticsImpl statistics(run(c.flags));
        EXPECT_EQ(statistics.GetDistanceTraveled().isEmpty(), !c.figures);
        EXPECT_EQ(statistics.GetMovingTime() == QStringLiteral("---"), !c.figures);
        EXPECT_EQ(statistics.GetReservedText(), QStringLiteral("Not Impl"));
        if (c.figures) {
            EXPECT_EQ(statistics.GetPointCount(), QStringLiteral("3"));
            EXPECT_EQ(statistics.GetDistanceTraveled(), formatter_.FormatDistanceText(20.0, false));
            EXPECT_FALSE(statistics.GetStartPosition().positionText.isEmpty());
        } else {
            EXPECT_EQ(statistics.GetSegmentCount(), QStringLiteral("1"));
            EXPECT_TRUE(statistics.GetStartPosition().positionText.isEmpty());
        }
    }
}

TEST_F(TrackStatisticsTextsTest, AverageTimeToFindOfTheTrip)
{
    std::vector<TrackPoint> points;
    for (uint32_t i = 0; i < 3; ++i)
        points.push_back(At(46.5 + i * 10 / kMetresPerDegree, 7.25, 1000 + 10 * i, 0x10));
    const struct {
        const char* setting;
        bool shown;
        unsigned seconds;
    } cases[] = {{"600(4)", true, 150}, {"600(0)", false, 0}, {"x(4)", false, 0}, {"0(3)", false, 0}};
    for (const auto& c : cases) {
        textSettings_[kTripAvgTimeToFind] = QString::fromLatin1(c.setting);
        CTrailStatisticsImpl statistics(points);
        EXPECT_EQ(statistics.GetAvgTimeToFind(), c.shown ? formatter_.FormatDuration(c.seconds) : QString())
            << c.setting;
    }
}

TEST_F(TrackStatisticsTextsTest, InvalidVerticalFiguresShowDashesBesideTheOtherFigures)
{
    settings_[kAltimeterSource] = 1;
    SetElevationSourceMaker({});
    std::vector<TrackPoint> points;
    for (uint32_t i = 0; i < 3; ++i)
        points.push_back(At(46.5 + i * 10 / kMetresPerDegree, 7.25, 1000 + 10 * i, 0x10));
    CTrailStatisticsImpl statistics(points);
    for (const QString& text : {statistics.GetTotalAscent(), statistics.GetTotalDescent(),
                                statistics.GetTotalDescentAndAscent(), statistics.GetAvgAscentSpeed(),
                                statistics.GetAvgDescentSpeed(), statistics.GetElevationChange()})
        EXPECT_EQ(text, QStringLiteral("---"));
    EXPECT_EQ(statistics.GetDistanceTraveled(), formatter_.FormatDistanceText(20.0, false));
    EXPECT_EQ(statistics.GetMovingTime(), formatter_.FormatDuration(20));
}

}  // namespace
