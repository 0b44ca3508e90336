// The map view's elevation access: neutral answers without elevation data, the public cache
// and level records converted both ways, heights at screen points of the prepared view, and
// the caller's level chooser behind the elevation data's.
#include "CElevationAccess.h"
#include "CProjection.h"
#include "CScale.h"
#include "ElevationDataFixture.h"
#include "IntRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using cvnElevationTesting::Blx;
using cvnElevationTesting::ElevationDataTest;
using cvnElevationTesting::Level;

class CoarsestChooser final : public ILevelChooser {
public:
    int Choose(int type, const CElevationCandidate* candidates, int32_t count, int16_t* level, int16_t* step) override
    {
        ++calls;
        lastType = type;
        *level = static_cast<int16_t>(candidates[count - 1].level);
        *step = 1;
        return 1;
    }
    int calls = 0;
    int lastType = -1;
};

class ElevationAccessTest : public ElevationDataTest {
protected:
    // An owning access on two levels (0: kind 1, 1/16-degree cells at longitude 1; 1: shaded
    // relief); the fixture no longer closes the data.
    std::unique_ptr<CElevationAccess> OwnTwoLevels()
    {
        CElevationData* data = LoadTwoLevels();
        data_ = nullptr;
        raw_ = data;
        return data != nullptr ? std::make_unique<CElevationAccess>(nullptr, data) : nullptr;
    }
    // The view 200 x 100 pixels at 1600 pixels a degree around (1.5, 45.5), on level 0, north
    // up (the session's plane has the latitude negated).
    void PrepareView()
    {
        projection_.SetupFromScale({100, 50}, {1.5, -45.5}, 1600.0, CProjection::kPixelsPerUnit);
        raw_->SetProjection(&projection_);
        ASSERT_EQ(raw_->PrepareForView({0, 0, 200, 100}, 1000.0, false), 0);
    }

    CElevationData* raw_ = nullptr;
    CProjection projection_;
};

TEST_F(ElevationAccessTest, WithoutElevationDataEveryQueryIsNeutral)
{
    CElevationAccess access(nullptr);
    EXPECT_FALSE(access.IsValid());
    ElevationCacheSettings cache;
    cache.gridSlots = 9;
    cache.shaded = 1;
    EXPECT_EQ(access.GetCacheParams(&cache), 0);
    EXPECT_EQ(cache.gridSlots, 0);   // zeroed
    EXPECT_EQ(cache.shaded, 0);
    cache.memoryKB = 5;
    const int32_t box[4] = {0, 0, 100, 100};
    EXPECT_EQ(access.ProposeCacheParams(box, 0, 0, &cache, -1), 0);
    EXPECT_EQ(cache.memoryKB, 0);
    EXPECT_EQ(access.ApplyCacheParams(cache, nullptr, 0), 0);
    double height = 7.0;
    EXPECT_EQ(access.HeightAt(10, 10, &height), 0);
    int32_t size[2] = {0, 0};
    const int32_t* grid = nullptr;
    EXPECT_EQ(access.ReadGrid({0, 0, 10, 10}, size, &grid, nullptr), 0);
    CoarsestChooser chooser;
    EXPECT_EQ(access.ChooseLevel({0, 2, 44, 46}, 3, &chooser), 0);
    CElevationGridRequest request;
    EXPECT_EQ(access.RequestGrid({0, 0, 10, 10}, 3, &request, &chooser), 0);
    EXPECT_EQ(chooser.calls, 0);
    EXPECT_EQ(access.GetLevelStep(), 0);
    EXPECT_EQ(access.GetLevelResolution(), 0);
    EXPECT_EQ(access.GetEntryValue(), 0);
    EXPECT_EQ(access.SetStepForAllLevels(5), 0);
    EXPECT_EQ(access.HasLevelForScale(1000.0), 0);
    EXPECT_FALSE(access.IsReady());
    EXPECT_EQ(access.ContourValue(3), 0);
    EXPECT_EQ(access.GetLevelCount(), 0);
    EXPECT_EQ(access.GetCurrentLevelIndex(), CElevationAccess::kNoIndex);
    EXPECT_EQ(access.GetContourEntryIndex(), CElevationAccess::kNoIndex);
    EXPECT_FALSE(access.IsCurrentKind1());
    access.SetMetric(true);
    EXPECT_FALSE(access.IsMetric());
    access.SetContourSettingA(1);
    EXPECT_FALSE(access.GetContourSettingA());
    EXPECT_FALSE(access.GetContourSettingB());
    access.SetShading(1);
    EXPECT_FALSE(access.IsShading());
    ElevationLevelSettings settings;
    EXPECT_EQ(access.SetLevelInfo(0, &settings), 0);
    access.PrepareForBox({0, 0, 10, 10});   // nothing to prepare
    access.SetViewRect({0, 0, 10, 10});
    access.SetWorkArea(nullptr, 0);
    access.SetDetail(1);                    // no session
}

TEST_F(ElevationAccessTest, CacheParametersReadAndAppliedUnchangedComeBackTheSame)
{
    std::unique_ptr<CElevationAccess> access = OwnTwoLevels();
    ASSERT_NE(access, nullptr);
    EXPECT_TRUE(access->IsValid());
    EXPECT_TRUE(access->OwnsData());
    ElevationCacheSettings set;
    set.gridSlots = 6;
    set.decodedSlots = 2;
    set.indexSlots = 18;
    set.windowWidth = 300;
    set.windowHeight = 200;
    set.shaded = 1;
    ASSERT_EQ(access->ApplyCacheParams(set, nullptr, 0), 1);
    ElevationCacheSettings first;
    ASSERT_EQ(access->GetCacheParams(&first), 1);
    EXPECT_EQ(first.gridSlots, 6);
    EXPECT_EQ(first.indexSlots, 18);
    EXPECT_EQ(first.shaded, 1);
    EXPECT_EQ(first.meshCentres, 0);
    EXPECT_GT(first.estimate, 0);

    ASSERT_EQ(access->ApplyCacheParams(first, nullptr, 0), 1);
    ElevationCacheSettings again;
    ASSERT_EQ(access->GetCacheParams(&again), 1);
    const int32_t a[] = {first.gridSlots,  first.decodedSlots, first.indexSlots, first.memoryKB,
                         first.windowWidth, first.windowHeight, first.meshColumns, first.meshRows,
                         first.shaded,      first.shadeExtra,   first.meshCentres, first.estimate};
    const int32_t b[] = {again.gridSlots,  again.decodedSlots, again.indexSlots, again.memoryKB,
                         again.windowWidth, again.windowHeight, again.meshColumns, again.meshRows,
                         again.shaded,      again.shadeExtra,   again.meshCentres, again.estimate};
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(a[i], b[i]) << i;
    }

    // Flags other than 1 are not set in the public record.
    CElevationCacheParams internal;
    internal.shaded = 2;
    internal.shadeExtra = 1;
    internal.meshCentres = -1;
    const ElevationCacheSettings pub = CElevationAccess::FromInternal(internal);
    EXPECT_EQ(pub.shaded, 0);
    EXPECT_EQ(pub.shadeExtra, 1);
    EXPECT_EQ(pub.meshCentres, 0);
    EXPECT_EQ(CElevationAccess::ToInternal(pub).shadeExtra, 1);
}

TEST_F(ElevationAccessTest, HeightsAtScreenPointsAndGridsOfThePreparedView)
{
    std::unique_ptr<CElevationAccess> access = OwnTwoLevels();
    ASSERT_NE(access, nullptr);
    double height = 0.0;
    EXPECT_EQ(access->HeightAt(100, 50, &height), 0);   // no level serves a view yet
    PrepareView();
    EXPECT_TRUE(access->IsReady());
    EXPECT_EQ(access->GetCurrentLevelIndex(), 0);
    EXPECT_TRUE(access->IsCurrentKind1());
    EXPECT_EQ(access->GetLevelStep(), 10);
    EXPECT_EQ(access->GetLevelResolution(), 16);
    EXPECT_EQ(access->GetContourEntryIndex(), 0);
    EXPECT_EQ(access->GetLevelCount(), 2);

    // The view's centre is the point (1.5, 45.5) of the level.
    ASSERT_EQ(access->HeightAt(100, 50, &height), 1);
    EXPECT_NEAR(height, raw_->HeightAtPoint({1.5, 45.5}, 0), 0.5);
    ASSERT_EQ(access->HeightAt(0, 50, &height), 1);
    EXPECT_NEAR(height, raw_->HeightAtPoint({1.5 - 100.0 / 1600, 45.5}, 0), 0.5);

    int32_t size[2] = {0, 0};
    const int32_t* grid = nullptr;
    double box[4] = {};
    ASSERT_EQ(access->ReadGrid({0, 0, 100, 100}, size, &grid, box), 1);
    EXPECT_GT(size[0], 0);
    EXPECT_NE(grid, nullptr);
    // 100 pixels are one 1/16-degree cell (4096 units) across; the mesh, a node every 10
    // pixels, may reach a node past each edge.
    EXPECT_GE(box[1] - box[0], 4096.0 - 16.0);
    EXPECT_LE(box[1] - box[0], 4096.0 * 1.2 + 16.0);
    EXPECT_GE(std::abs(box[3] - box[2]), 4096.0 - 16.0);
    EXPECT_LE(std::abs(box[3] - box[2]), 4096.0 * 1.2 + 16.0);

    access->SetContourSettingA(1);
    EXPECT_TRUE(access->GetContourSettingA());
    access->SetContourSettingA(2);
    EXPECT_FALSE(access->GetContourSettingA());   // only 1 counts as set
    access->SetContourSettingB(1);
    EXPECT_TRUE(access->GetContourSettingB());
    access->SetMetric(false);
    EXPECT_FALSE(access->IsMetric());
    access->SetMetric(true);
    EXPECT_TRUE(access->IsMetric());
}

TEST_F(ElevationAccessTest, TheCallersChooserPicksTheLevelAndWithoutOneNothingIsChosen)
{
    std::unique_ptr<CElevationAccess> access = OwnTwoLevels();
    ASSERT_NE(access, nullptr);
    CoarsestChooser chooser;
    // Levels 0 and 1 both lie under a box at (1.5, 45.5); the coarsest is the relief level.
    EXPECT_EQ(access->ChooseLevel({1.4, 1.6, 45.4, 45.6}, 3, nullptr), 0);
    ASSERT_EQ(access->ChooseLevel({1.4, 1.6, 45.4, 45.6}, 3, &chooser), 1);
    EXPECT_EQ(chooser.calls, 1);
    EXPECT_EQ(chooser.lastType, 3);
    EXPECT_EQ(access->GetCurrentLevelIndex(), 1);

    PrepareView();
    CElevationGridRequest grid;
    EXPECT_EQ(access->RequestGrid({0, 0, 100, 100}, 3, &grid, nullptr), 0);
    ASSERT_EQ(access->RequestGrid({0, 0, 100, 100}, 3, &grid, &chooser), 1);
    EXPECT_EQ(grid.levelIndex, 1);
    EXPECT_EQ(grid.step, 1);
    EXPECT_EQ(access->GetCurrentLevelIndex(), 0);   // the view's level again
}

TEST_F(ElevationAccessTest, LevelSettingsTakeTheirScalesFromTheDefaultZoomTable)
{
    std::unique_ptr<CElevationAccess> access = OwnTwoLevels();
    ASSERT_NE(access, nullptr);
    CScale last;
    CScale::RowMaximum(&last, CElevationAccess::kDefaultZoomTable);
    ASSERT_GT(last.value, 0.0);
    CScale level3;
    ScaleTableGetLevelScale(&level3, CElevationAccess::kDefaultZoomTable, 3);
    ASSERT_LT(level3.value, last.value);

    // minZoom and an entry beyond the table's last level take its last scale.
    const ElevationLevelSettingsEntry entries[2] = {{250, {20, 60, 1}}, {3, {10, 30, 2}}};
    ElevationLevelSettings settings;
    settings.minZoom = 3;
    settings.maxZoom = 250;
    settings.entryCount = 2;
    settings.entries = entries;
    settings.firstValue = 4;
    settings.step = 12;
    settings.contourMetres = 50;
    settings.contourFlag = 0;
    ASSERT_EQ(access->SetLevelInfo(0, &settings), 1);
    CElevationLevelDesc now;
    ASSERT_EQ(raw_->GetLevelInfo(0, &now), 1);
    EXPECT_DOUBLE_EQ(now.maxScale, last.value);
    EXPECT_DOUBLE_EQ(now.minScale, level3.value);
    ASSERT_EQ(now.entries.size(), 2u);
    EXPECT_DOUBLE_EQ(now.entries[0].scale, last.value);
    EXPECT_EQ(now.entries[0].stepMetres, 20);
    EXPECT_EQ(now.entries[1].stepFeet, 30);
    EXPECT_EQ(now.entries[1].mark, 2);
    EXPECT_EQ(now.labelMode, 4);
    EXPECT_EQ(now.step, 12);
    EXPECT_EQ(now.contourMetres, 50);

    EXPECT_EQ(access->SetLevelInfo(2, &settings), 0);   // past the levels
    EXPECT_EQ(access->SetLevelInfo(-1, &settings), 0);
    EXPECT_EQ(access->SetLevelInfo(0, nullptr), 0);
    settings.entries = nullptr;
    EXPECT_EQ(access->SetLevelInfo(0, &settings), 0);
}

}  // namespace
