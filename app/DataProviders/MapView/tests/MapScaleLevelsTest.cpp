// Where a scale lies among the zoom levels, with the lowest level the renderer allows.
#include "MapScaleLevels.h"

#include "MapDrawEngine.h"
#include "MapUserLayerItems.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// The lowest zoom level is the renderer's global: each case sets it and puts it back.
class ScaleLevels : public ::testing::Test {
protected:
    void TearDown() override { MapDrawEngine::minZoomLevel = saved_; }
    int32_t saved_ = MapDrawEngine::minZoomLevel;
};

TEST_F(ScaleLevels, LocateClampsBelowTheLowestAndAboveTheWidestAndFindsLevelsAndGaps)
{
    struct Case {
        int32_t lowest;
        double scale;
        int result;
        double position;
        int lower, upper;
    };
    const Case cases[] = {
        {0, 5.0, 0, 5.0, 1, 2},
        {1, 5.0, 0, 5.0, 1, 2},
        {4, 5.0, 1, 30.48, 1, 1},  // below level 4's scale: its scale, yet levels 1 and 1
        {0, 1.0, 1, 3.0, 1, 1},
        {1, 2.9, 1, 3.0, 1, 1},
        {0, 3.0, 1, 3.0, 1, 1},  // levels 0 and 1 share the scale: the search starts at 1
        {4, 30.48, 1, 30.48, 4, 4},
        {4, 152.4, 1, 152.4, 7, 7},
        {0, 1904878.08, 1, 1904878.08, 26, 26},
        {4, 2000000.0, 0, 2000000.0, 26, 27},
        {4, 3174796.8, 1, 3174796.8, 27, 27},  // the top level only through the final clamp
        {0, 5.0e7, 1, 3174796.8, 27, 27},
    };
    for (const Case& c : cases) {
        MapDrawEngine::minZoomLevel = c.lowest;
        ScaleLevelPos at{-1.0, -1, -1};
        EXPECT_EQ(LocateScaleLevel(at, c.scale), c.result) << c.lowest << " " << c.scale;
        EXPECT_DOUBLE_EQ(at.scale, c.position) << c.lowest << " " << c.scale;
        EXPECT_EQ(at.lower, c.lower) << c.lowest << " " << c.scale;
        EXPECT_EQ(at.upper, c.upper) << c.lowest << " " << c.scale;
    }
}

TEST_F(ScaleLevels, InterpolationIsLinearInTheScaleBetweenTheTwoLevels)
{
    std::array<double, kScaleLevelCount> values{};
    std::iota(values.begin(), values.end(), 10.0);
    values[2] = 40.0;
    MapDrawEngine::minZoomLevel = 1;
    ScaleLevelPos at;
    ASSERT_EQ(LocateScaleLevel(at, 5.0), 0);
    EXPECT_DOUBLE_EQ(InterpolateAtScaleLevel(at, values), 11.0 + (40.0 - 11.0) * 2.0 / 5.0);
    ASSERT_EQ(LocateScaleLevel(at, 152.4), 1);
    EXPECT_DOUBLE_EQ(InterpolateAtScaleLevel(at, values), 17.0);
    ASSERT_EQ(LocateScaleLevel(at, 9.0e6), 1);
    EXPECT_DOUBLE_EQ(InterpolateAtScaleLevel(at, values), 37.0);
}

TEST(ZoomLevelScales, TheItemsTableIsTheRenderersAndOutOfRangeLevelsReadTheNearest)
{
    EXPECT_EQ(&ZoomLevelScaleTable(), &MapDrawEngine::kZoomScales);
    EXPECT_EQ(ZoomLevelScale(0), 3.0);
    EXPECT_EQ(ZoomLevelScale(1), 3.0);
    EXPECT_EQ(ZoomLevelScale(9), 396.8496);
    EXPECT_EQ(ZoomLevelScale(27), 3174796.8);
    EXPECT_EQ(ZoomLevelScale(-3), 3.0);
    EXPECT_EQ(ZoomLevelScale(28), 3174796.8);
}

}  // namespace
