#include "CElevationSource.h"
#include "CScale.h"
#include "ElevationDataFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using cvnElevationTesting::Blx;
using cvnElevationTesting::ElevationDataTest;
using cvnElevationTesting::Level;

class ElevationSourceTest : public ElevationDataTest {
protected:
    // One level of 1/16-degree cells at longitudes 1 to 2, latitudes 45 to 46; heights
    // 10 * column + row.
    void LoadOneLevel()
    {
        const std::string c = Container("source.cvi", {Level("a.blx", "", "20 50 3")}, {{"a.blx", Blx(1.0)}});
        ASSERT_NE(Load(c), nullptr);
        ASSERT_EQ(data_->IsLoaded(), 1);
    }
};

TEST_F(ElevationSourceTest, WithoutDataEveryQueryGivesItsEmptyAnswer)
{
    std::unique_ptr<IElevationSource> source(CreateElevationSource(nullptr));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetLevelCount(), 0);
    CElevationLevelInfo info;
    EXPECT_EQ(source->GetLevelInfo(0, &info), 0);
    EXPECT_EQ(info.entries, nullptr);
    const double points[] = {1.5, -45.5, 1.6, -45.5};
    int16_t heights[2] = {7, 7};
    EXPECT_EQ(source->GetElevations(points, 2, heights), 0x40040000u);
    EXPECT_EQ(heights[0], 7);   // untouched
    EXPECT_EQ(heights[1], 7);
    EXPECT_EQ(source->GetElevationValue(points), 0.0);

    std::unique_ptr<IElevationProfile> profile(source->CreateProfile());
    ASSERT_NE(profile, nullptr);
    const double path[] = {1.0, 45.5, 1.5, 45.5};
    EXPECT_EQ(profile->SetPath(path, 2), 0);
    EXPECT_EQ(profile->Compute(0.0, 1.0), 0);
    EXPECT_EQ(profile->GetSampleElevation(-1), -32767.0);
    CElevationProfileLevel level;
    EXPECT_NE(profile->GetProfileLevel(&level), 0);
    EXPECT_EQ(level.level, -1);

    // Data whose configuration held no level answers as no data too.
    const std::string empty = Container("empty.cvi", {}, {});
    ASSERT_NE(Load(empty), nullptr);
    std::unique_ptr<IElevationSource> unloaded(CreateElevationSource(data_));
    EXPECT_EQ(unloaded->GetLevelCount(), 0);
    EXPECT_EQ(unloaded->GetElevations(points, 2, heights), 0x40040000u);
}

TEST_F(ElevationSourceTest, HeightsOfPointsInTheNegatedLatitudeForm)
{
    LoadOneLevel();
    std::unique_ptr<IElevationSource> source(CreateElevationSource(data_));
    // Cells (3, 5) and (8, 2).
    const double points[] = {1.0 + 3.0 / 16, -(45.0 + 5.0 / 16), 1.5, -(45.0 + 2.0 / 16)};
    int16_t heights[2] = {};
    ASSERT_EQ(source->GetElevations(points, 2, heights), 0u);
    EXPECT_EQ(heights[0], 35);
    EXPECT_EQ(heights[1], 82);
    EXPECT_DOUBLE_EQ(source->GetElevationValue(points), 35.0);

    // The same place with the latitude as it is lies far outside the data.
    const double plain[] = {1.5, 45.0 + 2.0 / 16};
    EXPECT_EQ(source->GetElevations(plain, 1, heights), 0x40040000u);
    EXPECT_EQ(source->GetElevationValue(plain), 0.0);
    // One point inside and one outside: no full answer.
    const double mixed[] = {1.5, -(45.0 + 2.0 / 16), 30.0, -10.0};
    EXPECT_EQ(source->GetElevations(mixed, 2, heights), 0x40040000u);
}

TEST_F(ElevationSourceTest, LevelInformationWithZoomLevels)
{
    LoadOneLevel();
    std::unique_ptr<IElevationSource> source(CreateElevationSource(data_));
    ASSERT_EQ(source->GetLevelCount(), 1);
    CElevationLevelInfo info;
    EXPECT_EQ(source->GetLevelInfo(1, &info), 0);   // the count itself is past the last level
    EXPECT_EQ(source->GetLevelInfo(0, nullptr), 0);
    ASSERT_EQ(source->GetLevelInfo(0, &info), 1);
    std::unique_ptr<CElevationLevelInfo::Entry[]> entries(info.entries);
    ASSERT_EQ(info.entryCount, 1);
    ASSERT_NE(info.entries, nullptr);
    EXPECT_EQ(info.entries[0].zoom, ScaleTableLevelOfScale(1000.0 - 0.00001, 0xFFFF));
    EXPECT_EQ(info.entries[0].values[0], 20);
    EXPECT_EQ(info.entries[0].values[1], 50);
    EXPECT_EQ(info.entries[0].values[2], 3);
    EXPECT_EQ(info.minZoom, ScaleTableLevelOfScale(500.0, 0xFFFF));
    EXPECT_EQ(info.maxZoom, ScaleTableLevelOfScale(2000.0, 0xFFFF));
    EXPECT_EQ(info.contourMetres, 100);
    EXPECT_EQ(info.contourFlag, 0);   // auto_step 0
    EXPECT_EQ(info.step, 10);         // the default mesh spacing
}

TEST_F(ElevationSourceTest, ProfilesForwardToTheirBuilder)
{
    LoadOneLevel();
    std::unique_ptr<IElevationSource> source(CreateElevationSource(data_));
    std::unique_ptr<IElevationProfile> profile(source->CreateProfile());
    ASSERT_NE(profile, nullptr);
    const double path[] = {1.0, 45.5, 1.875, 45.5};
    ASSERT_EQ(profile->SetPath(path, 2), 1);
    EXPECT_GT(profile->GetLength(), 60.0);   // 0.875 degrees of longitude at 45.5 degrees
    EXPECT_LT(profile->GetLength(), 70.0);
    profile->SetSampleCount(8);
    EXPECT_EQ(profile->GetSampleCount(), 8);
    EXPECT_EQ(profile->Compute(1.5, 1.0), 0);
    ASSERT_EQ(profile->Compute(0.0, 1.0), 1);
    EXPECT_DOUBLE_EQ(profile->GetPartLength(), profile->GetLength());
    EXPECT_NEAR(profile->GetSampleElevation(7), 160.0 * 0.875 + 8.0, 1e-3);
    EXPECT_NEAR(profile->GetMinElevation(), 8.0, 1e-3);
    EXPECT_NEAR(profile->GetMaxElevation(), 148.0, 1e-3);
    double point[2] = {};
    profile->GetSamplePoint(point, 4);
    EXPECT_NEAR(point[0], 1.5, 1e-9);
    EXPECT_DOUBLE_EQ(point[1], 45.5);
    profile->GetSamplePoint(point, -1);
    EXPECT_EQ(point[0], -180.0);
    EXPECT_EQ(point[1], -90.0);
    EXPECT_EQ(profile->GetSampleElevation(-1), -32767.0);
    CElevationProfileLevel level;
    ASSERT_EQ(profile->GetProfileLevel(&level), 0);
    EXPECT_EQ(level.level, 0);
    profile->SetLevelLimit(0);
    EXPECT_EQ(profile->Compute(0.0, 1.0), 0);
    profile->Clear();
    EXPECT_EQ(profile->GetMinElevation(), 32767.0);
    EXPECT_EQ(profile->GetMaxElevation(), -32767.0);
    EXPECT_NE(profile->GetProfileLevel(&level), 0);
}

}  // namespace
