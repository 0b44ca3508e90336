// A map's configuration object over written map containers: which class Create picks, the POI
// file's layers, the settings files of the common format, the include rule and the path rules.
#include "CIniFile.h"
#include "CIniTextWriter.h"
#include "CMapConfig.h"
#include "CMapEngine.h"
#include "CMapSetConfig.h"
#include "ConfigTestFixture.h"
#include "EngMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::ContainerImage;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniKey;
using cvnMapTesting::IniSection;

namespace {

// [LAYERS] with NUMBER and the first layer line; no section for a count of 0.
IniSection Layers(int number, const std::string& firstLine = "roads 1")
{
    IniSection layers{"LAYERS", {{"NUMBER", std::to_string(number)}}};
    if (number > 0) {
        layers.keys.push_back({"0", firstLine});
    }
    return layers;
}

ContainerFile Ini(const std::string& name, const IniContent& content)
{
    return {name, CIniTextWriter::Build(content)};
}

class MapConfig : public cvnConfigTesting::ConfigTest {
protected:
    void TearDown() override
    {
        config_.reset();
        mapSet_.reset();
        EngSetDeviceFlag(1);
        ConfigTest::TearDown();
    }
    // Mounts a map container with the files and makes the configuration of its one map.
    CMapConfig* Make(const std::vector<ContainerFile>& files)
    {
        config_.reset();
        mapSet_ = std::make_unique<CMapSetConfig>();
        container_ = MountContainer("SDMMC/maps/map" + std::to_string(++serial_) + ".cvi", ContainerImage{files});
        EXPECT_EQ(mapSet_->AddMapSet(container_.c_str()), 1);
        const CMapFileEntry* entry = mapSet_->GetEntry(0);
        config_.reset(entry != nullptr ? CMapConfig::Create(*entry) : nullptr);
        return config_.get();
    }
    static std::string Value(CIniFile* file, const char* section, const char* key)
    {
        char value[64] = "";
        if (file != nullptr) {
            file->GetString(section, key, "", value, sizeof value);
        }
        return value;
    }

    std::unique_ptr<CMapSetConfig> mapSet_;
    std::unique_ptr<CMapConfig> config_;
    std::string container_;
    int serial_ = 0;
};

TEST_F(MapConfig, CreatePicksTheClassFromTheMainFileOrElseThePoiFile)
{
    enum Class { None, Plain, Styled, CommonPlain, CommonStyled };
    const IniSection common{"COMMON_INI_FORMAT", {{"USE_COMMON_INI_FORMAT", "1"}}};
    const IniSection poi{"POI", {{"POI_CONFIG", "poi.ini"}}};
    struct Case {
        const char* name;
        std::vector<ContainerFile> files;
        int deviceFlag;
        Class expected;
        uint16_t layers;
        uint16_t mainLayers;
    };
    const Case cases[] = {
        {"two tokens", {Ini("lay_info.ini", {{Layers(2, "roads 1")}})}, 1, Plain, 2, 0xFFFF},
        {"three tokens", {Ini("lay_info.ini", {{Layers(2, "roads 1 thick")}})}, 1, Styled, 2, 0xFFFF},
        {"common on a PC", {Ini("lay_info.ini", {{common, Layers(2, "roads 1 thick")}})}, 0, CommonPlain, 2, 0xFFFF},
        {"common on the unit", {Ini("lay_info.ini", {{common, Layers(1, "roads 1")}})}, 1, CommonStyled, 1, 0xFFFF},
        {"common without layers", {Ini("lay_info.ini", {{common}})}, 0, CommonPlain, 0, 0xFFFF},
        {"common, other device", {Ini("lay_info.ini", {{common, Layers(1)}})}, 2, None, 0, 0},
        {"layers only in the POI file",
         {Ini("lay_info.ini", {{poi}}), Ini("poi.ini", {{Layers(3, "shops 2 icon")}})}, 1, Styled, 3, 0},
        {"POI file after main layers",
         {Ini("lay_info.ini", {{poi, Layers(2)}}), Ini("poi.ini", {{Layers(3, "shops 2 icon")}})}, 1, Plain, 5, 2},
        {"POI file without layers", {Ini("lay_info.ini", {{poi}}), Ini("poi.ini", {{Layers(0)}})}, 1, None, 0, 0},
        {"no layers", {Ini("lay_info.ini", {{{"MAP_INFO", {{"MAP_NAME", "x"}}}}})}, 1, None, 0, 0},
        {"main file missing",
         {Ini("lay_info.ini", {{Layers(2)}}), Ini("base_map.ini", {{{"LANGUAGE2MAPINI", {{"40", "absent.ini"}}}}})},
         1, None, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngSetDeviceFlag(c.deviceFlag);
        CMapConfig* config = Make(c.files);
        Class got = None;
        if (dynamic_cast<CMapConfigCommonPlain*>(config) != nullptr) {
            got = CommonPlain;
        } else if (dynamic_cast<CMapConfigCommonStyled*>(config) != nullptr) {
            got = CommonStyled;
        } else if (dynamic_cast<CMapConfigStyled*>(config) != nullptr) {
            got = Styled;
        } else if (dynamic_cast<CMapConfigPlain*>(config) != nullptr) {
            got = Plain;
        }
        ASSERT_EQ(got, c.expected);
        if (config == nullptr) {
            continue;
        }
        const bool isCommon = c.expected == CommonPlain || c.expected == CommonStyled;
        const bool styled = c.expected == Styled || c.expected == CommonStyled;
        EXPECT_EQ(config->common, isCommon ? 1 : 0);
        EXPECT_EQ(config->formatKind, styled ? 1 : 0);
        EXPECT_EQ(config->IsStyled(), styled ? 1 : 0);
        EXPECT_EQ(config->layerCount, c.layers);
        EXPECT_EQ(config->mainLayerCount, c.mainLayers);
        EXPECT_EQ(config->poiIndex, c.mainLayers == 0xFFFF ? -1 : 0);
        EXPECT_EQ(config->GetPoiIni() != nullptr, c.mainLayers != 0xFFFF);
        EXPECT_NE(config->GetMainIni(), nullptr);
    }
}

TEST_F(MapConfig, CommonFormatOpensThePlatformsSettingsFiles)
{
    const IniSection keys{"COMMON_INI_FORMAT",
                          {{"USE_COMMON_INI_FORMAT", "1"}, {"UNIT_INI_FILE_REF", "unit.ini"}, {"PC_INI_FILE_REF", "pc.ini"}}};
    const std::vector<ContainerFile> files = {
        Ini("lay_info.ini", {{keys, {"POI", {{"POI_CONFIG", "poi.ini"}}}, Layers(1)}}),
        Ini("poi.ini", {{{"COMMON_INI_FORMAT", {{"UNIT_INI_FILE_REF", "missing.ini"}, {"PC_INI_FILE_REF", "poi_pc.ini"}}},
                         Layers(1)}}),
        Ini("unit.ini", {{{"SYMBOLS", {{"FROM", "unit"}}}}}),
        Ini("pc.ini", {{{"SYMBOLS", {{"FROM", "pc"}}}}}),
        Ini("poi_pc.ini", {{{"SYMBOLS", {{"FROM", "poi pc"}}}}}),
    };
    CMapConfig* unit = Make(files);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(Value(unit->GetSettingsIni(), "SYMBOLS", "FROM"), "unit");
    // A named file that does not exist leaves that settings file absent.
    EXPECT_EQ(unit->GetPoiSettingsIni(), nullptr);
    EXPECT_NE(unit->GetPoiIni(), nullptr);

    EngSetDeviceFlag(0);
    CMapConfig* pc = Make(files);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(Value(pc->GetSettingsIni(), "SYMBOLS", "FROM"), "pc");
    EXPECT_EQ(Value(pc->GetPoiSettingsIni(), "SYMBOLS", "FROM"), "poi pc");

    // Outside the common format the settings are the main and POI files themselves.
    CMapConfig* plain = Make({Ini("lay_info.ini", {{{"POI", {{"POI_CONFIG", "poi.ini"}}}, Layers(1)}}),
                              Ini("poi.ini", {{Layers(1)}})});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetSettingsIni(), plain->GetMainIni());
    EXPECT_EQ(plain->GetPoiSettingsIni(), plain->GetPoiIni());
}

TEST_F(MapConfig, IncludeValueNamesAFileInTheGivenDirectoryOfTheContainer)
{
    ASSERT_NE(Make({Ini("lay_info.ini", {{Layers(1)}}), {"incl.txt", "A B\r\nC"}, {"subincl.txt", "sub"}}), nullptr);
    const CMapFileEntry& entry = config_->GetEntry();
    struct Case {
        const char* directory;
        const char* value;
        int include;
        const char* path;   // file part of the virtual path
        const char* text;   // null: nothing read
    };
    const Case cases[] = {
        {"", "#  incl.txt", 1, "incl.txt", "A B\r\nC"},
        {"sub", "#incl.txt", 1, "subincl.txt", "sub"},   // no separator is added
        {"", "#missing.txt", 1, "missing.txt", nullptr},
        {"", "incl.txt", 0, nullptr, nullptr},
        {"", " #incl.txt", 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CRefStrStd path("old");
        EXPECT_EQ(CMapConfig::ResolveInclude(c.directory, entry, c.value, path), c.include);
        EXPECT_EQ(std::string(path.c_str()), c.path != nullptr ? Virtual(container_, c.path) : "");
        CRefStrStd readPath;
        char* text = CMapConfig::ReadInclude(c.directory, entry, c.value, readPath);
        if (c.text == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, c.text);
        }
        EngPoolFree(text);
    }
}

TEST_F(MapConfig, NamedFilesResolveAgainstTheLayersDirectoryOrTheMainFilesFolder)
{
    const std::string mainPath = WriteDevice(
        "SDMMC/maps/m/main.ini",
        CIniTextWriter::Build({{{"POI", {{"POI_CONFIG", "poi.ini"}}}, {"BRAND_OPT", {{"OPT_FILE", "brands.ini"}}}, Layers(1)}}));
    WriteDevice("SDMMC/maps/m/poi.ini", CIniTextWriter::Build({{Layers(2), {"PATHES", {{"LAYERS_PATH", "\\SDMMC\\lay"}}},
                                                                 {"BRAND_OPT", {{"OPT_FILE", "b2.ini"}}}}}));
    CMapSetConfig mapSet;
    ASSERT_EQ(mapSet.AddMapSet(mainPath.c_str()), 1);
    std::unique_ptr<CMapConfig> config(CMapConfig::Create(*mapSet.GetEntry(0)));
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->layerCount, 3);
    EXPECT_STREQ(config->GetLayersDirectory().c_str(), "\\SDMMC\\maps\\m\\");
    CRefStrStd poiFolder;
    ASSERT_TRUE(CMapConfig::GetLayersDirectory(config->GetEntry(), config->GetPoiIni(), poiFolder));
    EXPECT_STREQ(poiFolder.c_str(), "\\SDMMC\\lay\\");

    CRefStrStd path;
    ASSERT_TRUE(config->ResolvePath("\\elsewhere\\x.ini", "sym.ini", path));
    EXPECT_STREQ(path.c_str(), "\\SDMMC\\maps\\m\\sym.ini");
    ASSERT_TRUE(config->ResolvePath("\\elsewhere\\x.ini", "C:\\abs.ini", path));
    EXPECT_STREQ(path.c_str(), "C:\\abs.ini");
    EXPECT_FALSE(config->ResolvePath("\\elsewhere\\x.ini", "", path));

    char brands[kEngMaxPath + 1];
    ASSERT_EQ(CMapConfig::GetBrandOptionsPath(config->GetEntry(), config->GetMainIni(), brands, sizeof brands), 1);
    EXPECT_STREQ(brands, "\\\\.\\|\\SDMMC\\maps\\m\\brands.ini");
    // With a layers path the name is taken as it stands.
    ASSERT_EQ(CMapConfig::GetBrandOptionsPath(config->GetEntry(), config->GetPoiIni(), brands, sizeof brands), 1);
    EXPECT_STREQ(brands, "\\\\.\\|b2.ini");
    ASSERT_EQ(CMapConfig::GetBrandOptionsPath(config->GetEntry(), config->GetMainIni(), brands, 8), 1);
    EXPECT_STREQ(brands, "\\\\.\\|\\S");
    EXPECT_EQ(CMapConfig::GetBrandOptionsPath(config->GetEntry(), nullptr, brands, sizeof brands), 0);
}

}  // namespace
