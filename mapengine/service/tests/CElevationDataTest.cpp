#include "CProjection.h"
#include "ElevationDataFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using cvnElevationTesting::Blx;
using cvnElevationTesting::ElevationDataTest;
using cvnElevationTesting::Level;
using cvnMapTesting::CElevationViewDouble;

TEST_F(ElevationDataTest, LoadsTheLevelsAndOpensTheirView)
{
    ASSERT_NE(LoadTwoLevels(), nullptr);
    ASSERT_EQ(data_->IsLoaded(), 1);
    EXPECT_EQ(data_->GetLevelCount(), 2);
    ASSERT_NE(CElevationViewDouble::Last(), nullptr);
    EXPECT_EQ(CElevationViewDouble::Last()->opens, 1);
    EXPECT_DOUBLE_EQ(data_->LevelCellMetres(1), 0.125 * 111111.1);
    EXPECT_DOUBLE_EQ(data_->LevelTileKm(0), 16 * (1.0 / 16) * 111.1111);
    EXPECT_EQ(data_->LevelTileKm(2), 0.0);
}

TEST_F(ElevationDataTest, WithoutLevelsOrViewNothingIsServed)
{
    const std::string empty = Container("empty.cvi", {}, {});
    ASSERT_NE(Load(empty), nullptr);
    EXPECT_EQ(data_->IsLoaded(), 0);
    EXPECT_EQ(data_->GetLevelCount(), 0xFFFF);
    EXPECT_EQ(data_->HeightAtPoint({1.5, 45.5}, -1), CElevationData::kNoHeight);
    CElevationCacheParams p;
    EXPECT_EQ(data_->ProposeCacheParams(std::vector<int32_t>{0, 0, 100, 100}.data(), 2, 0, &p, -1), 0);
    EXPECT_EQ(p.gridSlots, 0);
    CElevationData::Close(data_);

    EngSetElevationViewFactory(nullptr);   // no tile code: the view cannot open
    const std::string c = Container("noview.cvi", {Level("a.blx")}, {{"a.blx", Blx(1.0)}});
    ASSERT_NE(Load(c), nullptr);
    EXPECT_EQ(data_->IsLoaded(), 0);
}

TEST_F(ElevationDataTest, HeightsAtPointsOfTheLevelAndNoneOutside)
{
    ASSERT_NE(LoadTwoLevels(), nullptr);
    ASSERT_EQ(data_->IsLoaded(), 1);
    // Cell (3, 5) of level 0 at its sample point.
    EXPECT_DOUBLE_EQ(data_->HeightAtPoint({1.0 + 3.0 / 16, 45.0 + 5.0 / 16}, 0), 35.0);
    EXPECT_EQ(data_->HeightAtPoint({60.0, 10.0}, 0), CElevationData::kNoHeight);
    const ElevationGeoPoint path[] = {{1.0, 45.0}, {1.0 + 2.0 / 16, 45.0 + 1.0 / 16}};
    double heights[2] = {};
    ASSERT_EQ(data_->HeightsAtPoints(path, 2, heights, 0), 1);
    EXPECT_DOUBLE_EQ(heights[0], 0.0);
    EXPECT_DOUBLE_EQ(heights[1], 21.0);
    // A suspended set answers no heights.
    data_->Levels()->state = 2;
    EXPECT_EQ(data_->HeightAtPoint({1.0, 45.0}, 0), CElevationData::kNoHeight);
    EXPECT_EQ(data_->HeightsAtPoints(path, 2, heights, 0), 0);
    int32_t counts[2] = {};
    EXPECT_EQ(data_->CountTilesOnPath(path, 2, 0, counts), -1);
    data_->Levels()->state = 0;
}

TEST_F(ElevationDataTest, ContourValuesInMetresAndFeet)
{
    ASSERT_NE(LoadTwoLevels(), nullptr);
    ASSERT_EQ(data_->SelectLevel(0), 1);
    EXPECT_EQ(data_->SelectLevel(0), 0);   // already current
    ASSERT_EQ(data_->SetMetric(false), 409600);   // the level's 100 m interval
    EXPECT_EQ(CElevationData::IsMetric(), 0);
    struct Case {
        bool metric;
        int32_t index;
        int32_t value;
    };
    // 100 m is 328.08 ft.
    const Case cases[] = {{false, 0, 0}, {false, 1, 328}, {false, 3, 984}, {true, 0, 0}, {true, 1, 100}, {true, 7, 700}};
    for (const Case& c : cases) {
        data_->SetMetric(c.metric);
        EXPECT_EQ(data_->ContourValue(c.index), c.value) << c.metric << " " << c.index;
    }
}

TEST_F(ElevationDataTest, ChoosesTheFirstCandidateFineEnoughAndItsStep)
{
    ASSERT_NE(LoadTwoLevels(), nullptr);
    const CElevationCandidate candidates[] = {{4, 0.001}, {7, 0.01}, {2, 0.1}};
    struct Case {
        int type;
        double degreesPerPixel;
        int ok;
        int16_t level;
        int16_t step;
    };
    const Case cases[] = {
        // t = 0.0001 * 8; 0.001 * 1.1 > 0.0008: level 4; 0.0008 >= 0.001 * 4/7: step 3.
        {0, 0.0001, 1, 4, 3},
        // t = 0.002 * 4 = 0.008; 0.01 * 1.5 > 0.008: level 7; 0.008 >= 0.0057: step 2.
        {1, 0.002, 1, 7, 2},
        // t = 0.0005; 0.001 * 1.75 > t: level 4; t < 0.000571: doubled once, step 1.
        {3, 0.0005, 1, 4, 1},
        // t = 0.00001 * 2: doubled until step 6 leaves it still below 4/7 of the cell size.
        {2, 0.00001, 1, 4, 6},
        // Nothing coarse enough.
        {2, 0.1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        data_->SetViewExtent(c.degreesPerPixel * 1000, 1000);
        int16_t level = -1;
        int16_t step = -1;
        ASSERT_EQ(data_->ChooseLevelForView(c.type, candidates, 3, &level, &step), c.ok) << c.type;
        if (c.ok) {
            EXPECT_EQ(level, c.level) << c.type;
            EXPECT_EQ(step, c.step) << c.type;
        } else {
            EXPECT_EQ(level, -1);
            EXPECT_EQ(step, -1);
        }
    }
}

TEST_F(ElevationDataTest, ListsReliefLevelsByCellSizeKeepingTheOrderOfEqualOnes)
{
    const std::string c =
        Container("list.cvi",
                  {Level("coarse.blx", "BOTH"), Level("fine.blx", "SHADED_RELIEF"), Level("plain.blx"),
                   Level("fine2.blx", "BOTH"), Level("far.blx", "BOTH")},
                  {{"coarse.blx", Blx(0.0, 1.0 / 8)},
                   {"fine.blx", Blx(1.0)},
                   {"plain.blx", Blx(1.0, 1.0 / 32)},
                   {"fine2.blx", Blx(1.0)},
                   {"far.blx", Blx(100.0, 1.0 / 64)}});
    ASSERT_NE(Load(c), nullptr);
    ASSERT_EQ(data_->GetLevelCount(), 5);
    std::vector<CElevationCandidate> list{{9, 9.0}};
    ASSERT_EQ(data_->ListLevelsForBox({1.1, 1.2, 45.1, 45.2}, list), 1);
    ASSERT_EQ(list.size(), 3u);   // not the plain contour level, not the far one
    EXPECT_EQ(list[0].level, 1);
    EXPECT_EQ(list[1].level, 3);
    EXPECT_EQ(list[2].level, 0);
    EXPECT_DOUBLE_EQ(list[2].cellSize, 0.125);
    EXPECT_EQ(data_->ListLevelsForBox({50.0, 51.0, 0.0, 1.0}, list), 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(ElevationDataTest, BoxesPastTheLimitsMeetLevelsAcrossTheDateLine)
{
    // Level 0 ends at 180 degrees east, level 1 starts at 180 degrees west, level 2 lies at 1 east.
    const std::string c =
        Container("wide.cvi", {Level("east.blx", "BOTH"), Level("west.blx", "BOTH"), Level("mid.blx", "BOTH")},
                  {{"east.blx", Blx(179.0)}, {"west.blx", Blx(-180.0)}, {"mid.blx", Blx(1.0)}});
    ASSERT_NE(Load(c), nullptr);
    ASSERT_EQ(data_->GetLevelCount(), 3);
    struct Case {
        ElevationGeoBox box;
        std::vector<int32_t> levels;
    };
    const Case cases[] = {
        {{179.5, 180.5, 45.1, 45.2}, {0, 1}},     // across 180 east
        {{-180.5, -179.5, 45.1, 45.2}, {0, 1}},   // across 180 west
        {{539.5, 540.5, 45.1, 45.2}, {0, 1}},     // a turn further east
        {{180.2, 180.4, 45.1, 45.2}, {1}},        // wholly past 180: the western level's longitudes
        {{179.5, 180.5, 50.0, 51.0}, {}},         // north of both
        {{-200.0, 200.0, 45.1, 45.2}, {0, 1, 2}}, // more than a turn: every longitude
        {{1.1, 1.2, 45.1, 90.5}, {2}},            // past the pole
        {{179.2, 179.4, 45.1, 45.2}, {0}},        // inside the limits: the plain test
    };
    for (const Case& k : cases) {
        std::vector<CElevationCandidate> list;
        EXPECT_EQ(data_->ListLevelsForBox(k.box, list), k.levels.empty() ? 0 : 1) << k.box.west;
        std::vector<int32_t> got;
        for (const CElevationCandidate& e : list) {
            got.push_back(e.level);
        }
        EXPECT_EQ(got, k.levels) << k.box.west << " " << k.box.north;
    }
}

TEST_F(ElevationDataTest, EstimatesAndProposesCacheSizes)
{
    ASSERT_NE(LoadTwoLevels(), nullptr);
    const int32_t grid = static_cast<int32_t>(data_->Levels()->maxDecodedTile);
    const int32_t decoded = (static_cast<int32_t>(data_->Levels()->maxIntermediate) + 1) & ~1;
    CElevationCacheParams p;
    p.gridSlots = 4;
    p.decodedSlots = 1;
    p.indexSlots = 12;
    p.windowWidth = 100;
    p.windowHeight = 50;
    p.meshColumns = 10;
    p.meshRows = 5;
    const int32_t window = 100 * 50 * 2;
    const int32_t base = decoded + 12 * 8 + 4 * grid + (4 * 10 + 84 * 5) + window;
    EXPECT_EQ(data_->EstimateMemory(p), base + 50000);
    p.memoryKB = 3;   // the window's memory given outright
    EXPECT_EQ(data_->EstimateMemory(p), base - window + 3072 + 50000);
    p.memoryKB = 0;
    p.meshCentres = 1;
    p.shaded = 1;
    const int32_t centred = decoded + 12 * 8 + 4 * grid + 4 * (10 + 5 * 11) + window;
    EXPECT_EQ(data_->EstimateMemory(p), centred + 2 * grid + 260 / 4 + window / 2 + 50000);
    p.shadeExtra = 1;
    EXPECT_EQ(data_->EstimateMemory(p), centred + 2 * grid + 260 / 4 + window / 2 + 90000);

    struct Case {
        int type;
        int mode;
        int32_t step;
        int32_t tiles;
        int32_t window[2];
        int32_t mesh[2];
        int32_t flags[3];   // shaded, shade extra, mesh centres
    };
    // A box of 64 x 32 cells over tiles of 16.
    const int32_t box[4] = {10, 20, 74, 52};
    const Case cases[] = {
        {0, 0, -1, (2 + 2) * (1 + 2), {32, 16}, {32 / 8 + 6, 16 / 8 + 6}, {0, 0, 0}},
        {1, 2, -1, (int32_t)(64.0 / 16 * 2 / 3 + 2) * (int32_t)(32.0 / 16 * 2 / 3 + 2), {42, 21}, {42 / 4 + 6, 21 / 4 + 6},
         {1, 1, 1}},
        {2, 3, -1, 6 * 4, {64, 32}, {64 / 2 + 6, 32 / 2 + 6}, {1, 1, 0}},
        {3, 0, 0, 6 * 4, {64, 32}, {64 + 6, 32 + 6}, {0, 0, 0}},
        {9, 0, 4, 1, {32, 16}, {32 / 4 + 6, 16 / 4 + 6}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        CElevationCacheParams q;
        const int32_t estimate = data_->ProposeCacheParams(box, c.type, c.mode, &q, c.step);
        EXPECT_EQ(q.gridSlots, c.tiles) << c.type;
        EXPECT_EQ(q.indexSlots, 3 * c.tiles) << c.type;
        EXPECT_EQ(q.decodedSlots, 1);
        EXPECT_EQ(q.windowWidth, c.window[0]) << c.type;
        EXPECT_EQ(q.windowHeight, c.window[1]) << c.type;
        EXPECT_EQ(q.meshColumns, c.mesh[0]) << c.type;
        EXPECT_EQ(q.meshRows, c.mesh[1]) << c.type;
        EXPECT_EQ(q.shaded, c.flags[0]) << c.type;
        EXPECT_EQ(q.shadeExtra, c.flags[1]) << c.type;
        EXPECT_EQ(q.meshCentres, c.flags[2]) << c.type;
        EXPECT_EQ(estimate, data_->EstimateMemory(q));
        EXPECT_EQ(q.estimate, estimate);
    }
}

TEST_F(ElevationDataTest, AppliedCacheSizesSuspendAndResumeTheView)
{
    ASSERT_NE(LoadTwoLevels(), nullptr);
    CElevationViewDouble* view = CElevationViewDouble::Last();
    ASSERT_NE(view, nullptr);
    CElevationCacheParams p;
    p.gridSlots = 6;
    p.decodedSlots = 2;
    p.indexSlots = 18;
    p.windowWidth = 300;
    p.windowHeight = 200;
    p.shaded = 1;
    ASSERT_EQ(data_->ApplyCacheParams(p, nullptr, 0), 1);
    EXPECT_EQ(view->opens, 2);   // the reader reopened on resume
    EXPECT_EQ(data_->IsSuspended(), 0);
    CElevationCacheParams back;
    data_->GetCacheParams(&back);
    EXPECT_EQ(back.gridSlots, 6);
    EXPECT_EQ(back.decodedSlots, 2);
    EXPECT_EQ(back.indexSlots, 18);
    EXPECT_EQ(back.memoryKB, 300 * 200 * 2 / 1024 + 1);
    EXPECT_EQ(back.windowWidth, 300);
    EXPECT_EQ(back.shaded, 1);
    EXPECT_EQ(back.estimate, data_->EstimateMemory(back));

    ASSERT_EQ(data_->SetShading(0), 1);
    EXPECT_EQ(view->opens, 3);
    EXPECT_EQ(data_->Levels()->shadedRelief, 0);
    EXPECT_DOUBLE_EQ(data_->HeightAtPoint({1.0 + 1.0 / 16, 45.0}, 0), 10.0);   // heights again after resume
}

TEST_F(ElevationDataTest, LevelInfoIsCheckedBeforeItChangesTheLevel)
{
    ASSERT_NE(LoadTwoLevels(), nullptr);
    CElevationLevelDesc info;
    ASSERT_EQ(data_->GetLevelInfo(0, &info), 1);
    EXPECT_EQ(data_->GetLevelInfo(2, &info), 0);
    ASSERT_EQ(info.entries.size(), 1u);
    EXPECT_EQ(info.contourMetres, 100);
    EXPECT_EQ(info.usageKind, 1);

    CElevationLevelDesc good;
    good.maxScale = 3000.0;
    good.minScale = 100.0;
    good.entries = {{3000.0, 20, 50, 1}, {100.0, 10, 30, 2}};   // the range's ends are inside it
    good.step = 12;
    good.contourMetres = 50;
    struct Case {
        const char* what;
        CElevationLevelDesc desc;
    };
    std::vector<Case> refused(5, {"", good});
    refused[0].what = "scale above the range";
    refused[0].desc.entries[0].scale = 3000.5;
    refused[1].what = "scale below the range";
    refused[1].desc.entries[1].scale = 99.0;
    refused[2].what = "feet step 0";
    refused[2].desc.entries[1].stepFeet = 0;
    refused[3].what = "mark negative";
    refused[3].desc.entries[0].mark = -1;
    refused[4].what = "step 0";
    refused[4].desc.step = 0;
    for (const Case& c : refused) {
        EXPECT_EQ(data_->SetLevelInfo(0, c.desc), 0) << c.what;
        CElevationLevelDesc now;
        data_->GetLevelInfo(0, &now);
        EXPECT_EQ(now.entries.size(), 1u) << c.what;
        EXPECT_EQ(now.contourMetres, 100) << c.what;
    }
    ASSERT_EQ(data_->SetLevelInfo(0, good), 1);
    CElevationLevelDesc now;
    ASSERT_EQ(data_->GetLevelInfo(0, &now), 1);
    ASSERT_EQ(now.entries.size(), 2u);
    EXPECT_EQ(now.entries[1].stepFeet, 30);
    EXPECT_EQ(now.entries[1].mark, 2);
    EXPECT_EQ(now.step, 12);
    EXPECT_EQ(now.contourMetres, 50);
    EXPECT_DOUBLE_EQ(now.maxScale, 3000.0);
    good.contourMetres = 0;
    good.contourFlag = 0;
    EXPECT_EQ(data_->SetLevelInfo(0, good), 0);   // stored, but keeps no interval
}

TEST_F(ElevationDataTest, PreparesTheLevelThatServesTheViewAtItsScale)
{
    ASSERT_NE(LoadTwoLevels(), nullptr);
    // 1600 pixels a degree: a 200 x 100 box around (1.5, 45.5), inside level 0, north up (the
    // session's plane has the latitude negated).
    CProjection projection;
    projection.SetupFromScale({100, 50}, {1.5, -45.5}, 1600.0, CProjection::kPixelsPerUnit);
    const IntRect box{0, 0, 200, 100};
    EXPECT_EQ(data_->PrepareForView(box, 1000.0, false), 1);   // no projection yet
    EXPECT_EQ(data_->CurrentStep(), -1);                       // nothing serves the view yet
    EXPECT_EQ(data_->CurrentResolution(), -1);
    data_->SetProjection(&projection);
    EXPECT_EQ(data_->HasLevelForScale(box, 1000.0), 1);
    EXPECT_EQ(data_->HasLevelForScale(box, 5000.0), 0);

    ASSERT_EQ(data_->PrepareForView(box, 1000.0, false), 0);
    EXPECT_EQ(data_->GetCurrentLevelIndex(), 0);
    EXPECT_EQ(data_->IsReady(), 1);
    EXPECT_EQ(data_->CurrentStep(), 10);
    EXPECT_EQ(data_->CurrentResolution(), 16);
    EXPECT_EQ(data_->GetContourEntryIndex(), 0);
    // The box is 200 / 100 = 2 cells of 1/16 degree wide and one high.
    const CellParallelogram& cells = data_->ViewCells();
    EXPECT_NEAR(cells.ux, 2 * 4096, 8);
    EXPECT_NEAR(std::abs(cells.vy), 4096, 8);
    // File cell (3, 5) in the level's cells.
    const CellPoint cell = data_->Levels()->Level(0)->projection->GeoToCell(1.0 + 3.0 / 16, 45.0 + 5.0 / 16);
    double height = 0.0;
    ASSERT_EQ(data_->HeightAtCell(cell, &height), 1);
    EXPECT_DOUBLE_EQ(height, 35.0);
    EXPECT_EQ(data_->HeightAtCell({cell.x - 40 * 4096, cell.y}, &height), 0);   // outside the data

    // The view's grid over its left half: nodes every 10 pixels, heights of the level's cells.
    int32_t size[2] = {};
    const int32_t* heights = nullptr;
    CellParallelogram area;
    ASSERT_EQ(data_->ReadGridForBox({0, 0, 100, 100}, size, &heights, &area), 1);
    EXPECT_GE(size[0], 100 / 10);
    EXPECT_GE(size[1], 100 / 10);
    ASSERT_NE(heights, nullptr);
    // The first node lies at the grid's origin: 10 x column + row of its cell position.
    const double originColumn = (area.x - data_->Levels()->Level(0)->projection->GeoToCell(1.0, 45.0).x) / 4096.0;
    const double originRow = (area.y - data_->Levels()->Level(0)->projection->GeoToCell(1.0, 45.0).y) / 4096.0;
    EXPECT_NEAR(heights[0] / 4096.0, 10 * originColumn + originRow, 0.05);
    EXPECT_EQ(data_->ReadGridForBox({0, 0, 100, 100}, size, nullptr, &area), 0);

    // Past the level's scales no level serves; the shaded-relief level only with anyKind.
    EXPECT_EQ(data_->PrepareForView(box, 5000.0, false), 1);
    EXPECT_EQ(data_->IsReady(), 0);
    EXPECT_EQ(data_->CurrentStep(), -1);
    EXPECT_EQ(data_->ReadGridForBox({0, 0, 100, 100}, size, &heights, &area), 0);
    projection.SetupFromScale({100, 50}, {0.5, -45.5}, 1600.0, CProjection::kPixelsPerUnit);
    EXPECT_EQ(data_->PrepareForView(box, 1000.0, false), 1);
    ASSERT_EQ(data_->PrepareForView(box, 1000.0, true), 0);
    EXPECT_EQ(data_->GetCurrentLevelIndex(), 1);

    data_->Levels()->state = 2;   // suspended
    EXPECT_EQ(data_->PrepareForView(box, 1000.0, true), 1);
    EXPECT_EQ(data_->IsReady(), 0);
    EXPECT_EQ(data_->HeightAtCell(cell, &height), 0);
    data_->Levels()->state = 0;
}

TEST_F(ElevationDataTest, ResumingFromASuspensionPreparesTheScreenAgain)
{
    ASSERT_NE(LoadTwoLevels(), nullptr);
    // 1600 pixels a degree measured as the scale 1000, which the first level serves.
    CProjection projection;
    projection.SetUnitFactors(1.0, 1.0, 1600.0 * 1000.0);
    projection.SetupFromScale({100, 50}, {1.5, -45.5}, 1600.0, CProjection::kPixelsPerUnit);
    ASSERT_DOUBLE_EQ(projection.MeanScale(), 1000.0);
    data_->SetProjection(&projection);
    const IntRect box{0, 0, 200, 100};
    ASSERT_EQ(data_->PrepareForView(box, projection.MeanScale(), false), 0);
    ASSERT_EQ(data_->IsReady(), 1);

    // A view prepared while the caches are released is served by no level; the resume that
    // reopens them sets the screen up again.
    data_->Levels()->state = 2;
    EXPECT_EQ(data_->PrepareForView(box, projection.MeanScale(), false), 1);
    EXPECT_EQ(data_->IsReady(), 0);
    ASSERT_EQ(data_->Resume(1, 1), 1);
    EXPECT_EQ(data_->IsSuspended(), 0);
    EXPECT_EQ(data_->IsReady(), 1);
    EXPECT_EQ(data_->GetCurrentLevelIndex(), 0);

    // The same through a change of the cache sizes.
    data_->Levels()->state = 2;
    EXPECT_EQ(data_->PrepareForView(box, projection.MeanScale(), false), 1);
    data_->Levels()->state = 0;
    EXPECT_EQ(data_->IsReady(), 0);
    CElevationCacheParams p;
    data_->GetCacheParams(&p);
    ASSERT_EQ(data_->ApplyCacheParams(p, nullptr, 0), 1);
    EXPECT_EQ(data_->IsReady(), 1);
}

TEST_F(ElevationDataTest, ContourSettingsKindAndShadingOfTheView)
{
    const std::string empty = Container("none.cvi", {}, {});
    ASSERT_NE(Load(empty), nullptr);
    ASSERT_EQ(data_->IsLoaded(), 0);
    data_->SetContourOutline(1);
    data_->SetContourDiagonalCentre(1);
    data_->SetViewRect(0, 0, 10, 10);
    EXPECT_EQ(data_->ContourOutline(), 0);
    EXPECT_EQ(data_->ContourDiagonalCentre(), 0);
    EXPECT_EQ(data_->ContourKind(), 0);
    CElevationData::Close(data_);
    data_ = nullptr;

    ASSERT_NE(LoadTwoLevels(), nullptr);
    struct Case {
        int outline;
        int diagonal;
        int outlineSeen;
        int diagonalSeen;
    };
    // Each setting is its own; only the value 1 reads as set.
    const Case cases[] = {{1, 0, 1, 0}, {0, 1, 0, 1}, {2, 1, 0, 1}, {1, 3, 1, 0}, {0, 0, 0, 0}};
    for (const Case& k : cases) {
        data_->SetContourOutline(k.outline);
        data_->SetContourDiagonalCentre(k.diagonal);
        EXPECT_EQ(data_->ContourOutline(), k.outlineSeen) << k.outline << " " << k.diagonal;
        EXPECT_EQ(data_->ContourDiagonalCentre(), k.diagonalSeen) << k.outline << " " << k.diagonal;
    }

    // The kind follows the level that serves the view: level 0 heights, level 1 shaded relief.
    CProjection projection;
    projection.SetupFromScale({100, 50}, {1.5, -45.5}, 1600.0, CProjection::kPixelsPerUnit);
    data_->SetProjection(&projection);
    const IntRect box{0, 0, 200, 100};
    EXPECT_EQ(data_->ContourKind(), 0);   // no view prepared yet
    ASSERT_EQ(data_->SelectLevel(0), 1);
    EXPECT_EQ(data_->ContourKind(), 0);   // current, but serving no view
    ASSERT_EQ(data_->PrepareForView(box, 1000.0, false), 0);
    EXPECT_EQ(data_->ContourKind(), 1);
    projection.SetupFromScale({100, 50}, {0.5, -45.5}, 1600.0, CProjection::kPixelsPerUnit);
    ASSERT_EQ(data_->PrepareForView(box, 1000.0, true), 0);
    EXPECT_EQ(data_->ContourKind(), 2);
    EXPECT_EQ(data_->PrepareForView(box, 5000.0, true), 1);
    EXPECT_EQ(data_->ContourKind(), 0);

    EXPECT_EQ(data_->IsShading(), 0);
    data_->SetShading(1);
    EXPECT_EQ(data_->IsShading(), 1);
    data_->SetShading(0);
    EXPECT_EQ(data_->IsShading(), 0);
}

TEST_F(ElevationDataTest, GridsUseTheCallersWorkAreaWhileTheyFitIt)
{
    ASSERT_NE(LoadTwoLevels(), nullptr);
    CProjection projection;
    projection.SetupFromScale({100, 50}, {1.5, -45.5}, 1600.0, CProjection::kPixelsPerUnit);
    data_->SetProjection(&projection);
    ASSERT_EQ(data_->PrepareForView({0, 0, 200, 100}, 1000.0, false), 0);
    const IntRect box{0, 0, 100, 100};
    int32_t size[2] = {};
    const int32_t* heights = nullptr;
    ASSERT_EQ(data_->ReadGridForBox(box, size, &heights, nullptr), 1);
    const std::vector<int32_t> expected(heights, heights + size[0] * size[1]);

    std::vector<int32_t> large(4096, 7);
    std::vector<int32_t> small(4, 7);
    struct Case {
        std::vector<int32_t>* area;
        bool used;
    };
    // Too small an area is left alone and the grid comes from the allocator; null clears.
    const Case cases[] = {{&large, true}, {&small, false}, {&large, true}, {nullptr, false}};
    for (const Case& k : cases) {
        data_->SetWorkArea(k.area != nullptr ? k.area->data() : nullptr,
                           k.area != nullptr ? static_cast<uint32_t>(k.area->size()) : 0);
        ASSERT_EQ(data_->ReadGridForBox(box, size, &heights, nullptr), 1);
        EXPECT_EQ(heights == large.data(), k.used);
        EXPECT_NE(heights, small.data());
        EXPECT_EQ(std::vector<int32_t>(heights, heights + size[0] * size[1]), expected);
    }
    EXPECT_EQ(small, std::vector<int32_t>(4, 7));
    // Suspending and closing never free the caller's area.
    data_->SetWorkArea(large.data(), static_cast<uint32_t>(large.size()));
    ASSERT_EQ(data_->ReadGridForBox(box, size, &heights, nullptr), 1);
    ASSERT_EQ(heights, large.data());
    ASSERT_EQ(data_->SetShading(0), 1);
    CElevationData::Close(data_);
    data_ = nullptr;
}

// Takes the last candidate, the coarsest, at a fixed step.
class CoarsestChooser final : public IElevationLevelChooser {
public:
    int Choose(int, const CElevationCandidate* candidates, int32_t count, int16_t* level, int16_t* step) override
    {
        *level = static_cast<int16_t>(candidates[count - 1].level);
        *step = 1;
        return 1;
    }
};

TEST_F(ElevationDataTest, GridOfABoxOnTheChosenReliefLevelPutsTheViewBack)
{
    const std::string c = Container("grid.cvi", {Level("a.blx", "BOTH"), Level("b.blx", "SHADED_RELIEF")},
                                    {{"a.blx", Blx(1.0)}, {"b.blx", Blx(0.0, 1.0 / 8, 2)}});
    ASSERT_NE(Load(c), nullptr);
    CProjection projection;
    projection.SetupFromScale({100, 50}, {1.5, -45.5}, 1600.0, CProjection::kPixelsPerUnit);
    projection.SetBounds({0, 0, 200, 100});
    data_->SetProjection(&projection);
    const IntRect view{0, 0, 200, 100};
    ASSERT_EQ(data_->PrepareForView(view, 1000.0, false), 0);
    ASSERT_EQ(data_->GetCurrentLevelIndex(), 0);
    const CellParallelogram before = data_->ViewCells();

    struct Case {
        IElevationLevelChooser* chooser;
        int16_t level;
        int16_t step;
    };
    CoarsestChooser coarsest;
    // ChooseLevelForView, type 3: t = 1/1600 degree a pixel; the finest candidate (1/16
    // degree) serves, and t doubles six times before it reaches 4/7 of its cell (step 6).
    const Case cases[] = {{nullptr, 0, 6}, {&coarsest, 1, 1}};
    for (const Case& k : cases) {
        CElevationGridRequest grid;
        ASSERT_EQ(data_->RequestGrid({0, 0, 100, 100}, 3, &grid, k.chooser), 1) << k.level;
        EXPECT_EQ(grid.levelIndex, k.level);
        EXPECT_EQ(grid.step, k.step);
        EXPECT_EQ(grid.resolution, 16);
        ASSERT_NE(grid.heights, nullptr);
        EXPECT_GT(grid.columns, 0);
        EXPECT_GT(grid.rows, 0);
        // The grid covers the box's longitudes 1.4375 to 1.5, with at most one mesh step more.
        const double meshStep = (1 << k.step) / 1600.0;
        EXPECT_LE(grid.originX, 1.4375 + 1e-6) << k.level;
        EXPECT_GE(grid.originX, 1.4375 - meshStep - 1e-3) << k.level;
        EXPECT_GE(grid.farX, 1.5 - 1e-6) << k.level;
        // And its rows in the session's plane, the origin at the northern edge: -45.53125 to -45.46875.
        EXPECT_LE(grid.originY, -45.53125 + 1e-6) << k.level;
        EXPECT_GE(grid.originY, -45.53125 - meshStep - 1e-3) << k.level;
        EXPECT_GE(grid.farY, -45.46875 - 1e-6) << k.level;
        // The level and its mesh spacing are the view's again.
        EXPECT_EQ(data_->GetCurrentLevelIndex(), 0);
        EXPECT_EQ(data_->Levels()->Level(k.level)->meshSpacing, 10);
        EXPECT_EQ(data_->ViewCells().ux, before.ux);
        EXPECT_EQ(data_->ViewCells().x, before.x);
    }
    CElevationGridRequest grid;
    EXPECT_EQ(data_->RequestGrid({0, 0, 100, 100}, 3, nullptr, nullptr), 0);
    data_->Levels()->state = 2;
    EXPECT_EQ(data_->RequestGrid({0, 0, 100, 100}, 3, &grid, nullptr), 0);
    data_->Levels()->state = 0;
}

}  // namespace
