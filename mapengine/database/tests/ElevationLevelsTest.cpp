#include "CElevationFileWriter.h"
#include "CElevationLevels.h"
#include "ConfigTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using cvnMapTesting::CElevationFileWriter;
using cvnMapTesting::ElevationFileDesc;

class ElevationLevelsTest : public cvnConfigTesting::ConfigTest {
protected:
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        return WriteDevice("SDMMC/elev/" + name, bytes);
    }
    // One level per entry of paths.
    bool MakeLevels(CElevationLevels& levels, const std::vector<std::vector<std::string>>& paths, int32_t scales = 1)
    {
        std::vector<int32_t> files;
        std::vector<int32_t> scaleCounts;
        for (const auto& level : paths) {
            files.push_back(static_cast<int32_t>(level.size()));
            scaleCounts.push_back(scales);
        }
        if (levels.Create(static_cast<uint16_t>(paths.size()), files.data(), scaleCounts.data()) != 1) {
            return false;
        }
        for (size_t i = 0; i < paths.size(); ++i) {
            for (size_t f = 0; f < paths[i].size(); ++f) {
                levels.Level(static_cast<int32_t>(i))->files[f].path = paths[i][f].c_str();
            }
        }
        return true;
    }
};

TEST_F(ElevationLevelsTest, OpensAndRebasesFiles)
{
    ElevationFileDesc west;
    west.x0 = -180.0;   // dx x T = 1 degree: global column 0
    west.y0 = -90.0 + 2.0;
    west.sample = [](int32_t c, int32_t r) { return static_cast<int16_t>(c + r); };
    ElevationFileDesc east = west;
    east.x0 = -178.0;   // column 2, one tile column apart
    east.y0 = -90.0 + 3.0;
    east.tileColumns = 2;
    east.unitFactor = 2;
    CElevationLevels levels;
    ASSERT_TRUE(MakeLevels(levels, {{WriteFile("w.blx", CElevationFileWriter::Build(west)),
                                     WriteFile("e.blx", CElevationFileWriter::Build(east))}}));
    ASSERT_TRUE(levels.Open());
    CElevationLevel& level = *levels.Level(0);
    EXPECT_EQ(level.files[0].firstColumn, 1);
    EXPECT_EQ(level.files[0].firstRow, 1);
    EXPECT_EQ(level.files[1].firstColumn, 3);
    EXPECT_EQ(level.files[1].lastColumn, 4);
    EXPECT_EQ(level.files[1].firstRow, 2);
    EXPECT_EQ(level.tileColumns, 4);
    EXPECT_EQ(level.tileRows, 2);
    EXPECT_EQ(level.width, 64);
    EXPECT_EQ(level.height, 32);
    EXPECT_EQ(level.decodedTileSize, 512u);
    EXPECT_DOUBLE_EQ(level.west, -180.0);
    EXPECT_DOUBLE_EQ(level.south, -88.0);
    // Heights: the samples' range times the last file's unit factor.
    EXPECT_EQ(level.lowest, 0);
    EXPECT_EQ(level.highest, 2 * (31 + 15));
    // The grid starts one tile beyond the south-west corner; files' cell boxes follow.
    EXPECT_DOUBLE_EQ(level.projection->OriginX(), -181.0);
    EXPECT_DOUBLE_EQ(level.projection->OriginY(), -89.0);
    EXPECT_EQ(level.files[0].cells.x0, 16);
    EXPECT_EQ(level.files[0].cells.y0, 16);
    EXPECT_EQ(level.files[0].cells.x1, 32);
    EXPECT_EQ(level.files[1].cells.x0, 48);
    EXPECT_EQ(level.files[1].cells.y1, 32 + 16);
    EXPECT_EQ(level.cells.x0, 16);
    EXPECT_EQ(level.cells.x1, 80);
    EXPECT_NEAR(level.cellMetres, 111111.1 / 16, 1e-9);
    EXPECT_EQ(level.heightStep, 409600);

    // Tiles are found in their files; the last file found answers first.
    int32_t index = -1;
    EXPECT_EQ(level.FindTile(1, 1, &index), &level.files[0]);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(level.FindTile(4, 2, &index), &level.files[1]);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(level.lastFound, &level.files[1]);
    EXPECT_EQ(level.FindTile(2, 1), nullptr);
    EXPECT_EQ(level.files[1].TileNumber(4, 2), 1);

    ElevationTileEntry entry;
    ASSERT_EQ(level.files[1].ReadTileEntry(1, &entry), 1);
    EXPECT_EQ(entry.compressedLength, 512);
    std::vector<uint8_t> data(512);
    ASSERT_EQ(level.files[1].ReadTileData(entry, data.data(), 512), 1);
    EXPECT_EQ(data[2], 17);   // cell (17, 0) of the file holds 17
    EXPECT_EQ(level.files[1].ReadTileData(entry, data.data(), 511), 0);   // does not fit
    EXPECT_EQ(level.files[1].ReadTileEntry(2, &entry), 0);                // beyond the index
}

TEST_F(ElevationLevelsTest, TileSizesOfOneLevelMustAgree)
{
    ElevationFileDesc a;
    a.tileSize = 128;
    a.missingTiles = {0};
    ElevationFileDesc b = a;
    b.tileSize = 256;
    b.x0 = 20.0;
    CElevationLevels levels;
    ASSERT_TRUE(MakeLevels(levels, {{WriteFile("a.blx", CElevationFileWriter::Build(a)),
                                     WriteFile("b.blx", CElevationFileWriter::Build(b))},
                                    {WriteFile("a.blx", CElevationFileWriter::Build(a))}}));
    EXPECT_FALSE(levels.Open());
    EXPECT_EQ(levels.Level(0)->Open(), 0);
    EXPECT_EQ(levels.Level(1)->Open(), 1);   // the other level still opens
}

TEST_F(ElevationLevelsTest, ALevelWithoutScaleEntriesDoesNotOpen)
{
    // A configuration may declare files and no scales; such a level has nothing to select
    // by and must fail, so that the whole load fails.
    const std::string path = WriteFile("s.blx", CElevationFileWriter::Build(ElevationFileDesc{}));
    CElevationLevels without;
    ASSERT_TRUE(MakeLevels(without, {{path}}, 0));
    EXPECT_FALSE(without.Open());
    EXPECT_EQ(without.Level(0)->Open(), 0);

    CElevationLevels with;
    ASSERT_TRUE(MakeLevels(with, {{path}}, 1));
    EXPECT_TRUE(with.Open());
}

TEST_F(ElevationLevelsTest, DamagedHeadersAreRefused)
{
    ElevationFileDesc desc;
    desc.tileColumns = 2;
    const std::string good = CElevationFileWriter::Build(desc);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"version 3", [](std::string& b) { CElevationFileWriter::PutU16(b, 0, 3); }},
        {"tile width 0", [](std::string& b) { CElevationFileWriter::PutU16(b, CElevationFileWriter::kTileWidthAt, 0); }},
        {"tile height other than the width",
         [](std::string& b) { CElevationFileWriter::PutU16(b, CElevationFileWriter::kTileHeightAt, 8); }},
        {"dx 0", [](std::string& b) { CElevationFileWriter::PutF64(b, CElevationFileWriter::kDxAt, 0.0); }},
        {"dx negative", [](std::string& b) { CElevationFileWriter::PutF64(b, CElevationFileWriter::kDxAt, -0.1); }},
        {"dx NaN", [nan](std::string& b) { CElevationFileWriter::PutF64(b, CElevationFileWriter::kDxAt, nan); }},
        {"dy infinite", [inf](std::string& b) { CElevationFileWriter::PutF64(b, CElevationFileWriter::kDyAt, inf); }},
        {"x0 NaN", [nan](std::string& b) { CElevationFileWriter::PutF64(b, CElevationFileWriter::kX0At, nan); }},
        {"dx so small the tiles leave the grid",
         [](std::string& b) { CElevationFileWriter::PutF64(b, CElevationFileWriter::kDxAt, 1e-300); }},
        {"tile index beyond the end", [](std::string& b) { b.resize(CElevationFileWriter::EntryAt(1) + 4); }},
        {"header cut short", [](std::string& b) { b.resize(60); }},
        {"no tile columns", [](std::string& b) { CElevationFileWriter::PutU16(b, 0x10, 0); }},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        CElevationFile file;
        const std::string path = WriteFile("bad.blx", bytes);
        file.path = path.c_str();
        EXPECT_EQ(file.Open(), 0) << c.what;
        file.Close();
    }
    CElevationFile file;
    const std::string path = WriteFile("good.blx", good);
    file.path = path.c_str();
    ASSERT_EQ(file.Open(), 1);
    // Tile data outside the file is not read.
    ElevationTileEntry entry;
    ASSERT_EQ(file.ReadTileEntry(1, &entry), 1);
    std::vector<uint8_t> buffer(1024);
    entry.offset = static_cast<uint32_t>(good.size()) - 10;
    EXPECT_EQ(file.ReadTileData(entry, buffer.data(), 1024), 0);
    entry.offset = 0xFFFFFF00u;
    EXPECT_EQ(file.ReadTileData(entry, buffer.data(), 1024), 0);
    file.Close();

    CElevationFile missing;
    missing.path = "\\SDMMC\\elev\\none.blx";
    EXPECT_EQ(missing.Open(), 0);
}

TEST_F(ElevationLevelsTest, ScalesAndNormalising)
{
    ElevationFileDesc desc;
    CElevationLevels levels;
    ASSERT_TRUE(MakeLevels(levels, {{WriteFile("a.blx", CElevationFileWriter::Build(desc))}}, 3));
    CElevationLevel& level = *levels.Level(0);
    const double written[] = {2.0, 4.0, 8.0};
    for (int i = 0; i < 3; ++i) {
        level.scales[i].scale = written[i] - 0.00001;
    }
    level.memory[0] = 0;
    level.memory[1] = 252;
    level.memory[2] = 300;
    level.memory[3] = 0;
    level.labelMode = 4;
    level.heightStep = -5;
    ASSERT_TRUE(levels.Open());
    EXPECT_EQ(level.memory[0], 1);
    EXPECT_EQ(level.memory[1], 252);
    EXPECT_EQ(level.memory[2], 1);
    EXPECT_EQ(level.memory[3], 32);
    EXPECT_EQ(level.meshSpacing, 8);
    EXPECT_EQ(level.labelMode, 1);
    EXPECT_EQ(levels.memory[1], 252);
    EXPECT_EQ(levels.memory[3], 32);
    EXPECT_EQ(levels.maxDecodedTile, 512u);
    EXPECT_EQ(levels.maxIntermediate, 512u);
    EXPECT_EQ(levels.state, -1);

    struct Case {
        double scale;
        int32_t index;
    };
    for (const Case& c : {Case{3.0, 0}, Case{9.0, 2}, Case{1.0, 2}, Case{5.0, 1}, Case{4.0, 1}}) {
        EXPECT_EQ(level.ScaleIndexOf(c.scale), c.index) << c.scale;
    }
}

TEST_F(ElevationLevelsTest, ChoosesLevelsForScaleAndArea)
{
    ElevationFileDesc coarse;
    coarse.x0 = 10.0;
    coarse.y0 = 40.0;
    coarse.tileColumns = 2;
    coarse.tileRows = 2;
    coarse.dx = coarse.dy = 1.0 / 8;   // 4 x 4 degrees
    coarse.unitFactor = 3;
    ElevationFileDesc fine = coarse;
    fine.dx = fine.dy = 1.0 / 32;   // 1 x 1 degree
    fine.unitFactor = 1;
    CElevationLevels levels;
    ASSERT_TRUE(MakeLevels(levels, {{WriteFile("c.blx", CElevationFileWriter::Build(coarse))},
                                    {WriteFile("f.blx", CElevationFileWriter::Build(fine))},
                                    {WriteFile("c2.blx", CElevationFileWriter::Build(fine))}},
                           2));
    for (int i = 0; i < 3; ++i) {
        CElevationLevel& level = *levels.Level(i);
        level.lowestScale = (i == 0 ? 100.0 : 10.0) - 0.00001;
        level.highestScale = i == 0 ? 1000.0 : 100.0;
        level.scales[0].scale = level.lowestScale;
        level.scales[1].scale = level.highestScale - 0.00001;
        level.scales[0].stepMetres = 20;
        level.scales[0].stepFeet = 50;
        level.scales[1].stepMetres = 50;
        level.scales[1].stepFeet = 100;
        level.autoStep = 1;
    }
    levels.Level(1)->usageKind = 2;   // shaded relief only
    ASSERT_TRUE(levels.Open());

    const ElevationGeoBox inFine{10.2, 10.4, 40.2, 40.4};
    const ElevationGeoBox onlyCoarse{12.0, 13.0, 42.0, 43.0};
    const ElevationGeoBox outside{30.0, 31.0, 42.0, 43.0};
    EXPECT_EQ(levels.FindForScale(100.0, inFine, false), 0);   // highest qualifies
    EXPECT_EQ(levels.FindForScale(10.0, inFine, false), 2);    // lowest as written qualifies; 1 is shading only
    EXPECT_EQ(levels.FindForScale(10.0, inFine, true), 1);
    EXPECT_EQ(levels.FindForScale(9.9, inFine, true), -1);
    EXPECT_EQ(levels.FindForScale(50.0, onlyCoarse, true), -1);
    EXPECT_EQ(levels.FindForScale(500.0, outside, true), -1);
    EXPECT_EQ(levels.FindBest(inFine), 1);   // finest; the earlier of two equal ones
    EXPECT_EQ(levels.FindBest(onlyCoarse), 0);
    EXPECT_EQ(levels.FindBest(outside), -1);
    EXPECT_TRUE(levels.Level(0)->ContainsBox(onlyCoarse));
    EXPECT_FALSE(levels.Level(1)->ContainsBox(onlyCoarse));

    EXPECT_EQ(levels.GetHeightStep(true), 100);   // no level yet
    EXPECT_EQ(levels.SelectForScale(500.0, onlyCoarse, false), CElevationLevels::kLevelChanged);
    EXPECT_EQ(levels.current, 0);
    EXPECT_EQ(levels.unitFactor, 3);
    EXPECT_EQ(levels.currentProjection, levels.Level(0)->projection);
    EXPECT_EQ(levels.scaleIndex, 0);   // the entry below the first one at or above the scale
    EXPECT_EQ(levels.SelectForScale(600.0, onlyCoarse, false), CElevationLevels::kSameLevel);
    EXPECT_EQ(levels.GetHeightStep(true), 20 * 4096);
    EXPECT_EQ(levels.GetHeightStep(false), EngFeetToMetresFixed(50));
    EXPECT_EQ(levels.Level(0)->heightStep, EngFeetToMetresFixed(50));
    EXPECT_EQ(levels.SelectForScale(1000.0, onlyCoarse, false), CElevationLevels::kLevelChanged);
    EXPECT_EQ(levels.scaleIndex, 1);
    EXPECT_EQ(levels.GetHeightStep(true), 50 * 4096);
    EXPECT_EQ(levels.SelectForScale(20.0, inFine, false), CElevationLevels::kLevelChanged);
    EXPECT_EQ(levels.previous, 0);
    EXPECT_EQ(levels.current, 2);
    EXPECT_EQ(levels.SelectForScale(20.0, outside, false), CElevationLevels::kNoLevel);
    EXPECT_EQ(levels.GetCurrent(), nullptr);
    EXPECT_EQ(levels.currentProjection, nullptr);

    EXPECT_EQ(levels.SetCurrent(1), -1);
    EXPECT_EQ(levels.SetCurrent(3), 1);
    EXPECT_EQ(levels.current, -1);
}

TEST_F(ElevationLevelsTest, CreateRefusesNoLevels)
{
    CElevationLevels levels;
    const int32_t counts[] = {1};
    EXPECT_EQ(levels.Create(0, counts, counts), 0);
    const int32_t files[] = {2, 1};
    const int32_t scales[] = {0, 4};
    ASSERT_EQ(levels.Create(2, files, scales), 1);
    EXPECT_EQ(levels.totalFiles, 3u);
    EXPECT_EQ(levels.scaleIndex, 3);
    EXPECT_EQ(levels.Level(1)->files, levels.Level(0)->files + 2);
    EXPECT_NE(levels.Allocator(), nullptr);
    EXPECT_FALSE(levels.Open());   // files without paths
    levels.Close();
}

}  // namespace
