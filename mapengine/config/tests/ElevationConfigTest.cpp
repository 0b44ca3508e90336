#include "CElevationConfig.h"
#include "CElevationConfigWriter.h"
#include "CElevationFileWriter.h"
#include "CElevationLevels.h"
#include "CIniFile.h"
#include "CScaleTable.h"
#include "ConfigTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cvnMapTesting::CElevationConfigWriter;
using cvnMapTesting::CElevationFileWriter;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::ContainerImage;
using cvnMapTesting::ElevationConfigDesc;
using cvnMapTesting::ElevationFileDesc;
using cvnMapTesting::ElevationLevelDesc;

std::string Blx(double x0)
{
    ElevationFileDesc desc;
    desc.x0 = x0;
    desc.y0 = 45.0;
    return CElevationFileWriter::Build(desc);
}

ElevationLevelDesc Level(std::vector<std::string> files, int scales = 1)
{
    ElevationLevelDesc level;
    level.files = std::move(files);
    level.scaleCount = scales;
    level.keys = {{"scales", "1000"}, {"scale_range", "500 2000"}};
    return level;
}

class ElevationConfigTest : public cvnConfigTesting::ConfigTest {
protected:
    void TearDown() override
    {
        levels_.Close();
        CScaleTable::Destroy();
        ConfigTest::TearDown();
    }
    // A container with its "topo3d.ini" and further files.
    std::string Container(const std::string& name, const ElevationConfigDesc& config,
                          std::vector<ContainerFile> files = {})
    {
        ContainerImage image;
        image.files.push_back({"topo3d.ini", CElevationConfigWriter::Build(config)});
        for (ContainerFile& f : files) {
            image.files.push_back(std::move(f));
        }
        return MountContainer("SDMMC/" + name, image);
    }
    static ElevationMapSet Set(const std::string& container, int type = 3)
    {
        ElevationMapSet set;
        set.mapType = type;
        set.container = container.c_str();
        set.hasElevation = true;
        return set;
    }
    int Load(const std::vector<ElevationMapSet>& sets, CIniFile* fallback = nullptr)
    {
        CElevationConfig config;
        return config.Load(sets.data(), static_cast<uint32_t>(sets.size()), fallback, levels_);
    }
    std::string FileOf(int level, int file = 0) { return levels_.Level(level)->files[file].path.c_str(); }

    CElevationLevels levels_;
};

TEST_F(ElevationConfigTest, RanksDetailExtraAndBaseFiles)
{
    ElevationConfigDesc detail{{{"INIT_MODE", "detail"}, {"GLOBAL_WEIGHT", "7"}},
                               {Level({"d.blx"}), Level({"d.blx"})}};
    ElevationConfigDesc extra{{{"INIT_MODE", "OTHER"}}, {Level({"x.blx"})}};
    ElevationConfigDesc base{{{"INIT_MODE", "BASE"}, {"GLOBAL_WEIGHT", "3"}}, {Level({"b.blx"})}};
    const std::string b = Container("base.cvi", base, {{"b.blx", Blx(3.0)}, {"sh_tbl.dta", "x"}});
    const std::string x = Container("extra.cvi", extra, {{"x.blx", Blx(2.0)}});
    const std::string d = Container("detail.cvi", detail, {{"d.blx", Blx(1.0)}});
    ASSERT_EQ(Load({Set(b), Set(x), Set(d)}), 1);
    ASSERT_EQ(levels_.LevelCount(), 4);
    EXPECT_EQ(FileOf(0), Virtual(d, "d.blx"));
    EXPECT_EQ(FileOf(1), Virtual(d, "d.blx"));
    EXPECT_EQ(FileOf(2), Virtual(x, "x.blx"));
    EXPECT_EQ(FileOf(3), Virtual(b, "b.blx"));
    const int kinds[] = {1, 1, 0, 2};
    const int weights[] = {7, 7, 0, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(levels_.Level(i)->sourceKind, kinds[i]);
        EXPECT_EQ(levels_.Level(i)->weight, weights[i]);
    }
    // The extra file's container has no shading table; the base file's has.
    EXPECT_STREQ(levels_.shadeTablePath.c_str(), Virtual(b, "sh_tbl.dta").c_str());
}

TEST_F(ElevationConfigTest, ALaterBaseFileReplacesOnlyWhenPrimary)
{
    ElevationConfigDesc first{{{"INIT_MODE", "BASE"}}, {Level({"a.blx"})}};
    ElevationConfigDesc secondary{{{"INIT_MODE", "base"}, {"primary_blx", "0"}}, {Level({"a.blx"})}};
    ElevationConfigDesc primary{{{"INIT_MODE", "BASE"}}, {Level({"a.blx"})}};
    const std::string a = Container("a.cvi", first, {{"a.blx", Blx(1.0)}});
    const std::string s = Container("s.cvi", secondary, {{"a.blx", Blx(2.0)}});
    const std::string p = Container("p.cvi", primary, {{"a.blx", Blx(3.0)}});
    ASSERT_EQ(Load({Set(a), Set(s)}), 1);
    ASSERT_EQ(levels_.LevelCount(), 1);
    EXPECT_EQ(FileOf(0), Virtual(a, "a.blx"));
    levels_.Close();
    ASSERT_EQ(Load({Set(a), Set(p)}), 1);
    ASSERT_EQ(levels_.LevelCount(), 1);
    EXPECT_EQ(FileOf(0), Virtual(p, "a.blx"));
}

TEST_F(ElevationConfigTest, DetailFileWithoutLevelsStillGivesTheShadingTable)
{
    ElevationConfigDesc detail{{{"INIT_MODE", "DETAIL"}, {"SHADES_TABLE", "shades.dta"}}, {}};
    ElevationConfigDesc extra{{{"INIT_MODE", "EXTRA"}}, {Level({"x.blx"})}};
    const std::string d = Container("detail.cvi", detail, {{"shades.dta", "x"}});
    const std::string x = Container("extra.cvi", extra, {{"x.blx", Blx(2.0)}});
    ASSERT_EQ(Load({Set(d), Set(x)}), 1);
    ASSERT_EQ(levels_.LevelCount(), 1);
    EXPECT_EQ(levels_.Level(0)->sourceKind, 0);
    EXPECT_STREQ(levels_.shadeTablePath.c_str(), Virtual(d, "shades.dta").c_str());
}

TEST_F(ElevationConfigTest, SectionValues)
{
    ElevationLevelDesc full = Level({"a.blx", "a.blx", "a.blx"}, 2);
    full.keys = {{"scales", "1000 4000"},
                 {"scale_range", "500 8000"},
                 {"params", "10 20 0 50 100 1"},
                 {"memory", "4 5 300 64"},
                 {"screen_mesh", "12"},
                 {"label_mode", "3"},
                 {"real_center", "1"},
                 {"auto_step", "0"},
                 {"shade_contrast", "1.5"},
                 {"blx_usage_mode", "shaded_relief"}};
    ElevationLevelDesc zeroScales = Level({"a.blx", "a.blx", "a.blx"}, 0);
    zeroScales.keys = {{"blx_usage_mode", "Both"}};
    ElevationLevelDesc fromZoom = Level({"a.blx"}, 2);
    fromZoom.keys = {{"scales", "1 2"}, {"lower_scale_index", "3"}};   // no "scale_range"
    ElevationConfigDesc config{{}, {full, zeroScales, fromZoom}};
    const std::string c = Container("c.cvi", config, {{"a.blx", Blx(1.0)}});
    // The rows are filled; the level without scale entries cannot open, so the load fails.
    EXPECT_EQ(Load({Set(c)}), 0);
    ASSERT_EQ(levels_.LevelCount(), 3);

    const CElevationLevel& a = *levels_.Level(0);
    EXPECT_EQ(a.fileCount, 3u);
    ASSERT_EQ(a.scaleCount, 2u);
    EXPECT_DOUBLE_EQ(a.scales[0].scale, 1000 - 0.00001);
    EXPECT_DOUBLE_EQ(a.scales[1].scale, 4000 - 0.00001);
    EXPECT_DOUBLE_EQ(a.lowestScale, 500 - 0.00001);
    EXPECT_DOUBLE_EQ(a.highestScale, 8000);
    EXPECT_EQ(a.scales[1].stepMetres, 50);
    EXPECT_EQ(a.scales[1].stepFeet, 100);
    EXPECT_EQ(a.scales[1].third, 1);
    EXPECT_EQ(a.memory[0], 4);
    EXPECT_EQ(a.memory[2], 1);   // 300 normalised
    EXPECT_EQ(a.memory[3], 64);
    EXPECT_EQ(a.meshSpacing, 12);
    EXPECT_EQ(a.labelMode, 3);
    EXPECT_EQ(a.realCentre, 1);
    EXPECT_EQ(a.autoStep, 0);
    EXPECT_DOUBLE_EQ(a.shadeContrast, 1.5);
    EXPECT_EQ(a.usageKind, 2);

    const CElevationLevel& z = *levels_.Level(1);
    EXPECT_EQ(z.fileCount, 3u);
    EXPECT_EQ(z.scaleCount, 0u);
    EXPECT_EQ(z.usageKind, 3);
    EXPECT_EQ(z.meshSpacing, 10);
    EXPECT_EQ(z.labelMode, 2);
    EXPECT_EQ(z.autoStep, 1);
    EXPECT_DOUBLE_EQ(z.shadeContrast, 1.0);

    CScaleTable* table = CScaleTable::GetInstance();
    ASSERT_NE(table, nullptr);
    auto lower = [table](int level) { return table->SnapToLowerLevel(0xFFFF, table->GetScale(0xFFFF, level)); };
    const CElevationLevel& f = *levels_.Level(2);
    EXPECT_DOUBLE_EQ(f.scales[0].scale, lower(3));
    EXPECT_DOUBLE_EQ(f.scales[1].scale, lower(4));
    EXPECT_DOUBLE_EQ(f.lowestScale, lower(3));
    EXPECT_DOUBLE_EQ(f.highestScale, lower(5));
    EXPECT_LT(f.lowestScale, f.highestScale);
    EXPECT_EQ(f.usageKind, 1);
}

TEST_F(ElevationConfigTest, FileKeysLabelsAndFailures)
{
    const std::string text = CElevationConfigWriter::Build(
        {{},
         {Level({"a.blx  ,   Summit area", "sub\\b.blx,x"}), Level({"\\abs\\c.blx"}), [] {
              ElevationLevelDesc l = Level({"a.blx"});
              l.total = "2 1";   // a second file key is missing
              return l;
          }()}});
    const std::string path = WriteDevice("SDMMC/topo/topo3d.ini", text);
    CIniFile file;
    ASSERT_EQ(file.Open(path.c_str()), 1);
    CElevationConfig loader;
    EXPECT_EQ(loader.CountSections(&file), 3);
    ASSERT_EQ(loader.FileCounts().size(), 3u);
    EXPECT_EQ(loader.FileCounts()[2], 2);

    const int32_t files[] = {2, 1, 2};
    const int32_t scales[] = {1, 1, 1};
    ASSERT_EQ(levels_.Create(3, files, scales), 1);
    // Without a container names are joined to the section's directory (here the empty one).
    ASSERT_EQ(loader.ReadSection(&file, 0, *levels_.Level(0), 1, 5, ""), 1);
    EXPECT_EQ(FileOf(0, 0), "\\a.blx  ");   // blanks before the comma stay
    EXPECT_STREQ(levels_.Level(0)->files[0].label.c_str(), "Summit area");
    EXPECT_EQ(FileOf(0, 1), "\\sub\\b.blx");
    EXPECT_STREQ(levels_.Level(0)->files[1].label.c_str(), "x");
    EXPECT_EQ(levels_.Level(0)->weight, 5);
    ASSERT_EQ(loader.ReadSection(&file, 1, *levels_.Level(1), 1, 0, nullptr), 1);
    EXPECT_EQ(FileOf(1), "\\abs\\c.blx");
    EXPECT_EQ(loader.ReadSection(&file, 2, *levels_.Level(2), 2, 0, nullptr), 0);
    EXPECT_EQ(loader.ReadSection(nullptr, 0, *levels_.Level(0), 2, 0, nullptr), 0);
    EXPECT_EQ(CElevationConfig::GetInitMode(&file), CElevationConfig::kDetail);   // "DEFAULT"
}

TEST_F(ElevationConfigTest, LoadFailsOnAMissingFileButFillsTheRows)
{
    ElevationLevelDesc broken = Level({"a.blx"});
    broken.total = "2 1";
    ElevationConfigDesc config{{{"INIT_MODE", "DETAIL"}}, {broken, Level({"a.blx"})}};
    const std::string c = Container("c.cvi", config, {{"a.blx", Blx(1.0)}});
    EXPECT_EQ(Load({Set(c)}), 0);
    ASSERT_EQ(levels_.LevelCount(), 2);
    EXPECT_EQ(FileOf(1), Virtual(c, "a.blx"));

    // A named file that the container lacks leaves an empty path, and the level cannot open.
    levels_.Close();
    ElevationConfigDesc absent{{}, {Level({"none.blx"})}};
    const std::string n = Container("n.cvi", absent);
    EXPECT_EQ(Load({Set(n)}), 0);
    EXPECT_EQ(FileOf(0), "");
}

TEST_F(ElevationConfigTest, BaseMapAndFallback)
{
    // Nothing configured: success without levels.
    EXPECT_EQ(Load({}), 1);
    EXPECT_EQ(levels_.LevelCount(), 0);
    ElevationMapSet unmarked;
    unmarked.container = "x";
    EXPECT_EQ(Load({unmarked}), 1);

    // The base map without its own file takes the caller's fallback, which stays open.
    ElevationConfigDesc config{{}, {Level({"f.blx"})}};
    const std::string bare = MountContainer("SDMMC/bare.cvi", ContainerImage{{{"f.blx", Blx(4.0)}}});
    const std::string fallbackPath = WriteDevice("SDMMC/main.ini", CElevationConfigWriter::Build(config));
    CIniFile fallback;
    ASSERT_EQ(fallback.Open(fallbackPath.c_str()), 1);
    ASSERT_EQ(Load({Set(bare, 1)}, &fallback), 1);
    ASSERT_EQ(levels_.LevelCount(), 1);
    EXPECT_EQ(FileOf(0), Virtual(bare, "f.blx"));
    EXPECT_EQ(levels_.Level(0)->sourceKind, 2);
    EXPECT_TRUE(fallback.IsOpen());
    levels_.Close();

    // Without a container the base map's file is looked for in the base directory.
    const std::string dir = WriteDevice("SDMMC/plain/f.blx", Blx(5.0));
    WriteDevice("SDMMC/plain/topo3d.ini", CElevationConfigWriter::Build(config));
    levels_.baseDirectory = "\\SDMMC\\plain\\";
    ElevationMapSet plain;
    plain.mapType = 1;
    plain.container = nullptr;
    plain.hasElevation = true;
    ASSERT_EQ(Load({plain}), 1);
    EXPECT_EQ(FileOf(0), dir);
}

}  // namespace
