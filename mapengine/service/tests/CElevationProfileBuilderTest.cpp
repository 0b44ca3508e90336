#include "CElevationProfileBuilder.h"
#include "ElevationDataFixture.h"
#include "EngHooks.h"
#include "EngServices.h"
#include "cvnHost.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using cvnElevationTesting::Blx;
using cvnElevationTesting::ElevationDataTest;
using cvnElevationTesting::Level;

// A clock that moves on a fixed number of milliseconds at every reading, so that every tile
// decode measures the same time.
uint32_t g_now = 0;
uint32_t g_tick = 40;
uint32_t FakeTicks(uint32_t)
{
    g_now += g_tick;
    return g_now;
}
double FakeSeconds(uint32_t ticks)
{
    return ticks * 0.001;
}
double FakeElapsed(uint32_t first, uint32_t second)
{
    return (second - first) * 0.001;
}
const EngTimeCallbacks kFakeClock{&FakeTicks, &FakeSeconds, &FakeElapsed};

class ElevationProfileTest : public ElevationDataTest {
protected:
    void SetUp() override
    {
        ElevationDataTest::SetUp();
        g_now = 0;
        g_tick = 40;
        EngSetTimeCallbacks(&kFakeClock);
        cvnHost::SetDebugSink([this](std::u16string_view text) { lines_.emplace_back(text.begin(), text.end()); });
    }
    void TearDown() override
    {
        cvnHost::SetDebugSink(nullptr);
        EngClearTimeCallbacks();
        ElevationDataTest::TearDown();
    }
    // Level 0: 1/8-degree cells over longitudes 0 to 4; level 1: 1/16-degree cells over 1 to 2
    // only. Heights 10 * column + row of each level's cells.
    CElevationData* LoadFineAndCoarse()
    {
        const std::string c = Container("profile.cvi", {Level("coarse.blx"), Level("fine.blx")},
                                        {{"coarse.blx", Blx(0.0, 1.0 / 8, 2)}, {"fine.blx", Blx(1.0)}});
        return Load(c);
    }
    static double Fine(double lon, double lat) { return 160.0 * (lon - 1.0) + 16.0 * (lat - 45.0); }
    static double Coarse(double lon, double lat) { return 80.0 * lon + 8.0 * (lat - 45.0); }

    std::vector<std::string> lines_;
};

TEST_F(ElevationProfileTest, PathsAndFractionsThatAreRefused)
{
    ASSERT_NE(LoadFineAndCoarse(), nullptr);
    const ElevationGeoPoint two[] = {{1.0, 45.5}, {1.5, 45.5}};
    CElevationProfileBuilder none(nullptr);
    EXPECT_EQ(none.SetPath(two, 2), 0);

    CElevationProfileBuilder builder(data_);
    EXPECT_EQ(builder.SetPath(two, 1), 0);
    const ElevationGeoPoint same[] = {{1.2, 45.5}, {1.2, 45.5}};
    EXPECT_EQ(builder.SetPath(same, 2), 0);
    EXPECT_EQ(builder.GetTotalKm(), 0.0);

    ASSERT_EQ(builder.SetPath(two, 2), 1);
    EXPECT_EQ(builder.Compute(0.0, 1.0), 0);   // no sample count yet
    builder.SetSampleCount(4);
    struct Case {
        double from;
        double to;
    };
    const Case refused[] = {{1.5, 1.0}, {0.0, 1.5}, {-0.1, 0.5}};
    for (const Case& c : refused) {
        EXPECT_EQ(builder.Compute(c.from, c.to), 0) << c.from << " " << c.to;
    }
    EXPECT_EQ(builder.HeightAt(0), CElevationProfileBuilder::kNoHeight);
    ElevationProfileLevel level;
    EXPECT_NE(builder.GetSelectedLevel(&level), 0);
    EXPECT_EQ(level.level, -1);
    EXPECT_EQ(level.tiles, 0);
}

TEST_F(ElevationProfileTest, WholePathOfTwoPointsOnTheFinestLevel)
{
    ASSERT_NE(LoadFineAndCoarse(), nullptr);
    const ElevationGeoPoint two[] = {{1.0, 45.5}, {1.875, 45.5}};
    CElevationProfileBuilder builder(data_);
    ASSERT_EQ(builder.SetPath(two, 2), 1);
    builder.SetSampleCount(8);
    ASSERT_EQ(builder.Compute(0.0, 1.0), 1);
    EXPECT_DOUBLE_EQ(builder.GetPartKm(), builder.GetTotalKm());
    for (int32_t i = 0; i < 8; ++i) {
        const ElevationGeoPoint p = builder.PointAt(i);
        EXPECT_NEAR(p.lon, 1.0 + i * 0.125, 1e-9) << i;
        EXPECT_DOUBLE_EQ(p.lat, 45.5);
        EXPECT_NEAR(builder.HeightAt(i), Fine(p.lon, 45.5), 1e-3) << i;
    }
    EXPECT_NEAR(builder.GetMinHeight(), 8.0, 1e-3);
    EXPECT_NEAR(builder.GetMaxHeight(), 148.0, 1e-3);
    EXPECT_EQ(builder.HeightAt(8), CElevationProfileBuilder::kNoHeight);
    EXPECT_EQ(builder.PointAt(-1).lon, -180.0);
    EXPECT_EQ(builder.PointAt(-1).lat, -90.0);
    ElevationProfileLevel level;
    ASSERT_EQ(builder.GetSelectedLevel(&level), 0);
    EXPECT_EQ(level.level, 1);
    EXPECT_DOUBLE_EQ(level.decodeMs, 40.0);
    EXPECT_GT(level.tiles, 0);

    builder.Reset();
    EXPECT_EQ(builder.HeightAt(0), CElevationProfileBuilder::kNoHeight);
    EXPECT_EQ(builder.GetMinHeight(), 32767.0);
    EXPECT_EQ(builder.GetMaxHeight(), -32767.0);
    EXPECT_NE(builder.GetSelectedLevel(&level), 0);
}

TEST_F(ElevationProfileTest, PartBetweenFractionsOfAPathWithInnerPoints)
{
    ASSERT_NE(LoadFineAndCoarse(), nullptr);
    // Three equal legs along one parallel; the middle half runs from the middle of the first
    // leg to the middle of the last.
    const ElevationGeoPoint path[] = {{1.0, 45.5}, {1.25, 45.5}, {1.5, 45.5}, {1.75, 45.5}};
    CElevationProfileBuilder builder(data_);
    ASSERT_EQ(builder.SetPath(path, 4), 1);
    builder.SetSampleCount(5);
    ASSERT_EQ(builder.Compute(1.0 / 6, 5.0 / 6), 1);
    EXPECT_NEAR(builder.GetPartKm(), builder.GetTotalKm() * 2 / 3, 0.002);   // whole metres per leg
    EXPECT_NEAR(builder.PointAt(0).lon, 1.125, 1e-6);
    EXPECT_NEAR(builder.PointAt(4).lon, 1.625, 1e-6);
    EXPECT_NEAR(builder.HeightAt(2), Fine(1.375, 45.5), 1e-2);

    // Backwards within one leg the part runs from the later point to the earlier one; across
    // legs it would skip the path between them and is refused.
    ASSERT_EQ(builder.Compute(0.3, 0.1), 1);
    EXPECT_NEAR(builder.GetPartKm(), builder.GetTotalKm() * 0.2, 0.002);
    EXPECT_NEAR(builder.PointAt(0).lon, 1.225, 1e-6);
    EXPECT_NEAR(builder.PointAt(4).lon, 1.075, 1e-6);
    EXPECT_NEAR(builder.HeightAt(4), Fine(1.075, 45.5), 1e-2);
    EXPECT_EQ(builder.Compute(5.0 / 6, 1.0 / 6), 0);
}

TEST_F(ElevationProfileTest, SamplesOutsideTheFinestLevelComeFromTheNextOne)
{
    ASSERT_NE(LoadFineAndCoarse(), nullptr);
    const ElevationGeoPoint two[] = {{1.0, 45.5}, {2.875, 45.5}};
    CElevationProfileBuilder builder(data_);
    ASSERT_EQ(builder.SetPath(two, 2), 1);
    builder.SetSampleCount(16);
    ASSERT_EQ(builder.Compute(0.0, 1.0), 1);
    ASSERT_EQ(builder.Selected().size(), 2u);
    EXPECT_EQ(builder.Selected()[0].level, 1);   // the finer level first, though listed second
    EXPECT_EQ(builder.Selected()[1].level, 0);
    for (int32_t i = 0; i < 16; ++i) {
        const double lon = 1.0 + i * 0.125;
        const double expected = lon < 1.9 ? Fine(lon, 45.5) : Coarse(lon, 45.5);
        EXPECT_NEAR(builder.HeightAt(i), expected, 1e-2) << lon;
    }
    EXPECT_NEAR(builder.GetMinHeight(), 8.0, 1e-2);
    EXPECT_NEAR(builder.GetMaxHeight(), Coarse(2.875, 45.5), 1e-2);
}

TEST_F(ElevationProfileTest, LevelsChosenByTimeBudgetAndTileLimit)
{
    ASSERT_NE(LoadFineAndCoarse(), nullptr);
    const ElevationGeoPoint two[] = {{1.0, 45.5}, {1.875, 45.5}};
    // Every decode takes 40 ms; the part covers two tiles of the coarse level (the last
    // sample's cell reaches into the next tile) and one of the fine level.
    struct Case {
        double budget;
        int32_t limit;
        std::vector<int16_t> levels;
    };
    const Case cases[] = {
        {1.0, -1, {1, 0}},
        {0.1, -1, {1, 0}},
        {0.08, -1, {1}},   // the coarse level's 2 x 40 ms is not under 80 ms
        {0.04, -1, {}},
        {1.0, 0, {}},
        {1.0, 1, {}},
        {1.0, 2, {1}},
        {1.0, 3, {1, 0}},
    };
    for (const Case& c : cases) {
        CElevationProfileBuilder builder(data_);
        ASSERT_EQ(builder.SetPath(two, 2), 1);
        builder.SetSampleCount(8);
        builder.SetTimeBudget(c.budget);
        builder.SetLevelLimit(c.limit);
        EXPECT_EQ(builder.Compute(0.0, 1.0), c.levels.empty() ? 0 : 1) << c.budget << " " << c.limit;
        std::vector<int16_t> levels;
        for (const ElevationProfileLevel& l : builder.Selected()) {
            levels.push_back(l.level);
            if (levels.size() == 1) {
                EXPECT_EQ(l.tiles, 1) << c.budget << " " << c.limit;
            }
        }
        EXPECT_EQ(levels, c.levels) << c.budget << " " << c.limit;
    }
}

TEST_F(ElevationProfileTest, TimingLinesGoToTheDebugOutputAndRepeat)
{
    const ElevationGeoPoint two[] = {{1.0, 45.5}, {1.875, 45.5}};
    std::vector<std::vector<std::string>> runs;
    for (int run = 0; run < 2; ++run) {
        ASSERT_NE(LoadFineAndCoarse(), nullptr);
        g_now = 0;
        lines_.clear();
        CElevationProfileBuilder builder(data_);
        ASSERT_EQ(builder.SetPath(two, 2), 1);
        builder.SetSampleCount(8);
        ASSERT_EQ(builder.Compute(0.0, 1.0), 1);
        runs.push_back(lines_);
        CElevationData::Close(data_);
        data_ = nullptr;
    }
    ASSERT_EQ(runs[0].size(), 2u);
    EXPECT_TRUE(std::regex_match(runs[0][0], std::regex("SelectBLXLevels time: [0-9]+\\.[0-9]{3} \n")))
        << runs[0][0];
    EXPECT_TRUE(std::regex_match(runs[0][1], std::regex("GetProfile time: [0-9]+\\.[0-9]{3} \n"))) << runs[0][1];
    EXPECT_NE(runs[0][0], "SelectBLXLevels time: 0.000 \n");   // the level selection decoded tiles
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
