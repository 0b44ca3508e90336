// Scale ranges of a map's layers and labels in each format, 3D-building rows and packages, and
// the base map's detail start and detail label scales, over the map's own zoom table.
#include "CLayerScaleRanges.h"
#include "CLayerScaleRefs.h"
#include "CMapConfig.h"
#include "CMapRecord.h"
#include "CScaleList.h"
#include "CScaleTable.h"
#include "ILabelSettings.h"
#include "MapLayersFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

using cvnConfigTesting::IniFiles;
using cvnConfigTesting::IniForm;
using cvnConfigTesting::StyledLine;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniKey;
using cvnMapTesting::IniSection;

namespace {

constexpr uint16_t kMap = 1;
constexpr uint16_t kFirst = 2;
constexpr double kTop = CScaleTable::kTopScale;
// The map's zoom table: level i at 100 x i for the 50 levels 0 to 49, then the top scale.
constexpr int kZoomLevels = 50;
double Zoom(int level)
{
    return level < kZoomLevels ? 100.0 * level : kTop;
}
std::string ZoomTable()
{
    std::string text = std::to_string(kZoomLevels);
    for (int i = 1; i < kZoomLevels; ++i) {
        text += ' ' + std::to_string(100 * i);
    }
    return text;
}

using Steps = std::vector<std::pair<double, int>>;

Steps RowOf(const CScaleList& list, uint16_t row)
{
    Steps steps;
    for (uint16_t i = 0; i < list.StepCount(row); ++i) {
        steps.emplace_back(list.Steps(row)[i].scale, list.Steps(row)[i].level);
    }
    return steps;
}

// Every row of the list as the rows of a list loaded from the ranges in the same mode.
void ExpectRanges(const CScaleList& got, const std::vector<ScaleRange>& ranges, int snap)
{
    CScaleList want;
    want.snap = snap;
    want.scaleTable = kMap;
    ASSERT_EQ(want.Load(ranges.data(), static_cast<uint16_t>(ranges.size()), 1), 1);
    EXPECT_EQ(got.snap, snap);
    EXPECT_EQ(got.scaleTable, kMap);
    ASSERT_EQ(got.RowCount(), want.RowCount());
    for (uint16_t r = 0; r < want.RowCount(); ++r) {
        EXPECT_EQ(RowOf(got, r), RowOf(want, r)) << "row " << r;
    }
}

void ExpectRangePairs(const CScaleList& got, const std::vector<ScaleRange>& first, const std::vector<ScaleRange>& second)
{
    CScaleList want;
    want.snap = 1;
    want.scaleTable = kMap;
    ASSERT_EQ(want.LoadPair(first.data(), second.data(), static_cast<uint16_t>(first.size())), 1);
    ASSERT_EQ(got.RowCount(), want.RowCount());
    for (uint16_t r = 0; r < want.RowCount(); ++r) {
        EXPECT_EQ(RowOf(got, r), RowOf(want, r)) << "row " << r;
    }
}

// Five rows of the same range.
std::vector<ScaleRange> Five(double from, double to, uint8_t level)
{
    return std::vector<ScaleRange>(5, ScaleRange{from, to, level});
}

class RecordingLabelSettings final : public ILabelSettings {
public:
    void SetDetailLabelScales(const double scales[kDetailLevels]) override
    {
        set.assign(scales, scales + kDetailLevels);
    }
    void SetDefaultDetailLabelScales(uint16_t map) override { defaults.push_back(map); }

    std::vector<double> set;
    std::vector<uint16_t> defaults;
};

class ScaleRanges : public cvnConfigTesting::MapLayersTest {
protected:
    void SetUp() override
    {
        MapLayersTest::SetUp();
        CScaleTable* table = CScaleTable::GetInstance();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->Allocate(2), 1);
        ASSERT_EQ(table->LoadRow(kMap, ZoomTable().c_str()), 1);
    }
    void TearDown() override
    {
        CScaleTable::Destroy();
        MapLayersTest::TearDown();
    }
    // A map with the main file's sections (and a POI file's), its layer files, as map kMap.
    CMapConfig* MakeMap(std::vector<IniSection> main, std::vector<std::string> stems, std::vector<IniSection> poi = {},
                        uint16_t maps = 2)
    {
        std::vector<ContainerFile> files = LayerFiles(stems);
        if (!poi.empty()) {
            main.push_back({"POI", {{"POI_CONFIG", "poi.ini"}}});
            for (ContainerFile& file : IniFiles("poi", {poi}, IniForm::Text)) {
                files.push_back(file);
            }
        }
        for (ContainerFile& file : IniFiles("lay_info", {main}, IniForm::Text)) {
            files.push_back(file);
        }
        return Make(files, kMap, kFirst, 0, maps);
    }
};

TEST_F(ScaleRanges, PlainRangesAreReadUnderTheNameWithThePrefixItLost)
{
    CMapConfig* config = MakeMap({{"LAYERS", {{"NUMBER", "3"}, {"0", "12_ROADS roads"}, {"1", "LAKES lakes"}, {"2", "13_X x"}}},
                                  {"ACLV_INFO",
                                   {{"ROADS", "1 1 9 0"},
                                    {"12_ROADS", "2 0 5000 1 20000 0"},
                                    {"LAKES", "1 1 300 0"},
                                    {"13_X", "1 0 7.5 1"}}},
                                  {"DYNA_LBLS_ACLV_INFO", {{"12_ROADS", "1 0 100 2"}}}},
                                 {"roads", "lakes", "x"});
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->LoadLayers(data_), 1);
    ASSERT_EQ(Name(kFirst), "ROADS");
    CLayerScaleRanges ranges(data_.layerCount);
    ASSERT_EQ(config->LoadScaleRanges(ranges, data_), 1);

    const Steps layers[] = {{{0, 0}, {5000, 1}, {20000, 0}}, {{0, 1}, {300, 0}}, {{0, 0}, {7.5, 1}}};
    for (uint16_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("layer " + std::to_string(i));
        const CScaleList& list = *ranges.LayerList(kFirst + i);
        ASSERT_EQ(list.RowCount(), 1);
        EXPECT_EQ(RowOf(list, 0), layers[i]);
        EXPECT_EQ(list.snap, 0);
        EXPECT_EQ(list.scaleTable, kMap);
    }
    EXPECT_EQ(RowOf(*ranges.LabelList(kFirst), 0), (Steps{{0, 0}, {100, 2}}));
    EXPECT_EQ(ranges.LabelList(kFirst + 1)->RowCount(), 0);
    // Layers of other maps are left alone; the prefix is not needed again.
    EXPECT_EQ(ranges.LayerList(kFirst - 1)->RowCount(), 0);
    auto* plain = dynamic_cast<CMapConfigPlain*>(config);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->layerNamePrefix, nullptr);
    EXPECT_EQ(plain->prefixTaken, nullptr);
}

TEST_F(ScaleRanges, CommonPlainRangesAreReadUnderTheKeyNumberOfTheLinesFile)
{
    EngSetDeviceFlag(0);
    CMapConfig* config = MakeMap({{"COMMON_INI_FORMAT", {{"USE_COMMON_INI_FORMAT", "1"}}},
                                  {"LAYERS", {{"NUMBER", "1"}, {"0", "12_A a 1 1 0"}}},
                                  {"ACLV_INFO", {{"0", "1 0 10 1"}, {"12_A", "1 0 99 1"}}}},
                                 {"a", "b"},
                                 {{"LAYERS", {{"NUMBER", "1"}, {"0", "B b 1 1 0"}}},
                                  {"ACLV_INFO", {{"0", "1 0 20 1"}}},
                                  {"DYNA_LBLS_ACLV_INFO", {{"0", "1 0 30 2"}}}});
    ASSERT_NE(dynamic_cast<CMapConfigCommonPlain*>(config), nullptr);
    ASSERT_EQ(config->layerCount, 2);
    CLayerScaleRanges ranges(data_.layerCount);
    ASSERT_EQ(config->LoadScaleRanges(ranges, data_), 1);
    EXPECT_EQ(RowOf(*ranges.LayerList(kFirst), 0), (Steps{{0, 0}, {10, 1}}));
    EXPECT_EQ(RowOf(*ranges.LayerList(kFirst + 1), 0), (Steps{{0, 0}, {20, 1}}));
    EXPECT_EQ(ranges.LabelList(kFirst)->RowCount(), 0);
    EXPECT_EQ(RowOf(*ranges.LabelList(kFirst + 1), 0), (Steps{{0, 0}, {30, 2}}));
    EXPECT_EQ(ranges.LayerList(kFirst)->snap, 0);
}

TEST_F(ScaleRanges, StyledLinesGiveSnappedRowsPerDetailLevelFromTheZoomTable)
{
    // Detail levels 0 and 1 given; a level of 300 is read as 44, one of 255 stops at the
    // table's last level.
    const std::vector<int> levels = {1, 3, 2, 4, 3, 5, 2, 300, 0, 0, 1, 255};
    CMapConfig* config = MakeMap({{"LAYERS",
                                   {{"NUMBER", "3"},
                                    {"0", StyledLine("A a 1 1 0", "RED road", levels)},
                                    {"2", StyledLine("C c 1 1 0", "RED road", {})}}}},
                                 {"a", "c"});
    ASSERT_NE(dynamic_cast<CMapConfigStyled*>(config), nullptr);
    CLayerScaleRanges ranges(data_.layerCount);
    // A list of the layer whose line is missing is emptied.
    ASSERT_EQ(ranges.LabelList(kFirst + 1)->Parse(std::string("1 0 5 1").data()), 1);
    ASSERT_EQ(config->LoadScaleRanges(ranges, data_), 1);

    std::vector<ScaleRange> shown = Five(0, 0, 1);
    std::vector<ScaleRange> first = Five(0, 0, 1);
    std::vector<ScaleRange> second = Five(0, 0, 2);
    shown[0] = {Zoom(1), Zoom(3), 1};
    first[0] = {Zoom(2), Zoom(4), 1};
    second[0] = {Zoom(3), Zoom(5), 2};
    shown[1] = {Zoom(2), Zoom(44), 1};
    second[1] = {Zoom(1), kTop, 2};
    {
        SCOPED_TRACE("layer 0");
        ExpectRanges(*ranges.LayerList(kFirst), shown, 1);
        ExpectRangePairs(*ranges.LabelList(kFirst), first, second);
        EXPECT_EQ(ranges.LabelList(kFirst)->snap, 1);
    }
    EXPECT_EQ(ranges.LayerList(kFirst + 1)->RowCount(), 0);
    EXPECT_EQ(ranges.LabelList(kFirst + 1)->RowCount(), 0);
    {
        SCOPED_TRACE("layer 2: missing numbers are zoom level 0");
        ExpectRanges(*ranges.LayerList(kFirst + 2), Five(0, 0, 1), 1);
        ExpectRangePairs(*ranges.LabelList(kFirst + 2), Five(0, 0, 1), Five(0, 0, 2));
    }
}

TEST_F(ScaleRanges, CommonStyledRangesAreLevelPairsUnderTheKeyNumber)
{
    CMapConfig* config = MakeMap({{"COMMON_INI_FORMAT", {{"USE_COMMON_INI_FORMAT", "1"}}},
                                  {"LAYERS", {{"NUMBER", "3"}, {"0", "A a 1 1 0"}, {"1", "B b 1 1 0"}, {"2", "C c 1 1 0"}}},
                                  {"ACLV_INFO", {{"0", "1 2 1 2 1 2 1 2 3 5"}, {"1", "0 6"}}},
                                  {"DYNA_LBLS_ACLV_INFO", {{"0", "1 2 2 3 1 2 2 3 1 2 2 3 1 2 2 3 1 2 2 3"}}}},
                                 {"a", "b", "c"});
    ASSERT_NE(dynamic_cast<CMapConfigCommonStyled*>(config), nullptr);
    CLayerScaleRanges ranges(data_.layerCount);
    // Lists the keys do not name are left as they are.
    ASSERT_EQ(ranges.LabelList(kFirst + 1)->Parse(std::string("1 0 5 1").data()), 1);
    ASSERT_EQ(ranges.LayerList(kFirst + 2)->Parse(std::string("1 0 6 1").data()), 1);
    ASSERT_EQ(config->LoadScaleRanges(ranges, data_), 1);

    std::vector<ScaleRange> shown = Five(Zoom(1), Zoom(2), 1);
    shown[4] = {Zoom(3), Zoom(5), 1};
    ExpectRanges(*ranges.LayerList(kFirst), shown, 1);
    ExpectRangePairs(*ranges.LabelList(kFirst), Five(Zoom(1), Zoom(2), 1), Five(Zoom(2), Zoom(3), 2));
    std::vector<ScaleRange> second = Five(0, 0, 1);
    second[0] = {Zoom(0), Zoom(6), 1};
    ExpectRanges(*ranges.LayerList(kFirst + 1), second, 1);
    EXPECT_EQ(RowOf(*ranges.LabelList(kFirst + 1), 0), (Steps{{0, 0}, {5, 1}}));
    EXPECT_EQ(RowOf(*ranges.LayerList(kFirst + 2), 0), (Steps{{0, 0}, {6, 1}}));
}

TEST_F(ScaleRanges, BuildingMapsGetModelAndResolutionListsAndPackages)
{
    const std::vector<IniSection> main = {
        {"LAYERS", {{"NUMBER", "2"}, {"0", "A a"}, {"1", "B b"}}},
        {"3DBUILD_INFO", {{"0_MODEL", "1 2 1 2 1 2 1 2 1 2"}, {"0_MODEL_PACKAGE", "300"}, {"1_TEXTURE_PACKAGE", "3"}}},
    };
    const std::vector<IniSection> poi = {{"LAYERS", {{"NUMBER", "1"}, {"0", "P p"}}}};
    for (const int32_t imageType : {7, 2}) {
        SCOPED_TRACE("image type " + std::to_string(imageType));
        CMapConfig* config = MakeMap(main, {"a", "b", "p"}, poi);
        ASSERT_NE(config, nullptr);
        ASSERT_EQ(config->layerCount, 3);
        data_.mapRecords[kMap].imageType = imageType;
        CLayerScaleRefs refs(data_.layerCount);
        ASSERT_EQ(config->Load3dScaleRanges(refs, data_), 1);
        std::vector<uint8_t> packages(2 * data_.layerCount, 0xAA);
        ASSERT_EQ(config->Load3dPackages(packages.data(), data_), 1);
        const std::vector<uint8_t> expectedPackages =
            imageType == 7 ? std::vector<uint8_t>{44, 1, 0, 3} : std::vector<uint8_t>{44, 255, 255, 3};
        EXPECT_EQ(std::vector<uint8_t>(packages.begin() + 2 * kFirst, packages.begin() + 2 * kFirst + 4),
                  expectedPackages);
        // The POI layer keeps its bytes.
        EXPECT_EQ(packages[2 * (kFirst + 2)], 0xAA);
        if (imageType != 7) {
            EXPECT_EQ(refs.Single(kFirst), nullptr);
            EXPECT_EQ(refs.Block(kFirst), nullptr);
            continue;
        }
        ExpectRanges(*refs.Single(kFirst), Five(Zoom(1), Zoom(2), 1), 1);
        ExpectRanges(*refs.Single(kFirst + 1), Five(Zoom(0), Zoom(4), 1), 1);
        // High, medium, low resolution and material from their defaults.
        const std::vector<ScaleRange> defaults[] = {Five(Zoom(0), Zoom(1), 1), Five(Zoom(2), Zoom(2), 1),
                                                    Five(Zoom(3), Zoom(3), 1), Five(Zoom(4), Zoom(4), 1)};
        for (uint32_t r = 0; r < CLayerScaleRefs::kBlockSize; ++r) {
            SCOPED_TRACE("resolution list " + std::to_string(r));
            ExpectRanges(refs.Block(kFirst)[r], defaults[r], 1);
        }
        // The POI layer's lists are made, with no rows.
        ASSERT_NE(refs.Single(kFirst + 2), nullptr);
        EXPECT_EQ(refs.Single(kFirst + 2)->RowCount(), 0);
        EXPECT_EQ(refs.Single(kFirst + 2)->snap, 1);
        EXPECT_EQ(refs.Block(kFirst + 2)[3].scaleTable, kMap);
    }
}

TEST_F(ScaleRanges, DetailScalesOfTheBaseMapNeedFiveZoomLevels)
{
    const double start[] = {Zoom(1), Zoom(2), Zoom(3), Zoom(4), Zoom(44)};
    const struct {
        const char* what;
        const char* detail;   // DETMAP_START; null: none
        const char* labels;   // DYN_LABEL; null: none
        bool valid;
        bool labelsValid;
    } cases[] = {
        {"five levels each", "5 1 2 3 4 300", "5 1 2 3 4 300", true, true},
        {"a count other than 5 is ignored as a whole", "4 1 2 3 4", "6 1 2 3 4 5 6", false, false},
        {"missing keys", nullptr, nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<IniKey> keys;
        if (c.detail != nullptr) {
            keys.push_back({"DETMAP_START", c.detail});
        }
        if (c.labels != nullptr) {
            keys.push_back({"DYN_LABEL", c.labels});
        }
        CMapConfig* config = MakeMap({{"LAYERS", {{"NUMBER", "1"}, {"0", StyledLine("A a 1 1 0", "RED road")}}},
                                      {"START_MAPDETAIL", keys}},
                                     {"a"}, {}, 3);
        ASSERT_NE(config, nullptr);
        const double before[] = {7, 7, 7, 7, 7};
        for (uint16_t r = 0; r < 3; ++r) {
            data_.mapRecords[r].SetDetailScales(before);
        }
        ASSERT_EQ(config->LoadDetailStartScales(data_.mapRecords, 3), 1);
        const std::vector<double> own(before, before + 5);
        const std::vector<double> others = c.valid ? std::vector<double>(start, start + 5) : std::vector<double>(5, 0.0);
        EXPECT_EQ(std::vector<double>(data_.mapRecords[0].detailStarts, data_.mapRecords[0].detailStarts + 5), own);
        for (uint16_t r = 1; r < 3; ++r) {
            EXPECT_EQ(std::vector<double>(data_.mapRecords[r].detailStarts, data_.mapRecords[r].detailStarts + 5),
                      others);
        }
        RecordingLabelSettings labels;
        ASSERT_EQ(config->LoadDetailLabelScales(labels), 1);
        EXPECT_EQ(labels.set, c.labelsValid ? std::vector<double>(start, start + 5) : std::vector<double>{});
        EXPECT_EQ(labels.defaults, c.labelsValid ? std::vector<uint16_t>{} : std::vector<uint16_t>{kMap});
    }
}

TEST_F(ScaleRanges, DetailScalesNeedAStyledMapWithASettingsFile)
{
    const IniSection detail{"START_MAPDETAIL", {{"DETMAP_START", "5 1 1 1 1 1"}, {"DYN_LABEL", "5 1 1 1 1 1"}}};
    const struct {
        const char* what;
        std::vector<IniSection> main;
    } cases[] = {
        {"plain", {{"LAYERS", {{"NUMBER", "1"}, {"0", "A a"}}}, detail}},
        {"common styled without its settings file",
         {{"COMMON_INI_FORMAT", {{"USE_COMMON_INI_FORMAT", "1"}, {"UNIT_INI_FILE_REF", "absent.ini"}}},
          {"LAYERS", {{"NUMBER", "1"}, {"0", "A a 1 1 0"}}},
          detail}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMapConfig* config = MakeMap(c.main, {"a"});
        ASSERT_NE(config, nullptr);
        const double before[] = {7, 7, 7, 7, 7};
        data_.mapRecords[1].SetDetailScales(before);
        EXPECT_EQ(config->LoadDetailStartScales(data_.mapRecords, 2), 0);
        EXPECT_EQ(data_.mapRecords[1].detailStarts[0], 7);
        RecordingLabelSettings labels;
        EXPECT_EQ(config->LoadDetailLabelScales(labels), 0);
        EXPECT_TRUE(labels.set.empty());
        EXPECT_TRUE(labels.defaults.empty());
    }
}

}  // namespace
