// A map's draw order and global weights, its three layer groups, the inspection order, the
// layer flags, the label types without dynamic labels and the unpack tables of packed layers.
#include "CEngLayerRecord.h"
#include "CMapConfig.h"
#include "CMapRecord.h"
#include "CNamedList.h"
#include "CUnpackTableWriter.h"
#include "EngUnpackTableList.h"
#include "IForbiddenLabelTypes.h"
#include "MapLayersFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using cvnConfigTesting::IniFiles;
using cvnConfigTesting::IniForm;
using cvnConfigTesting::StyledLine;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniKey;
using cvnMapTesting::IniSection;

namespace {

constexpr uint16_t kFirst = 2;

std::vector<uint16_t> Engine(std::vector<uint16_t> local)
{
    for (uint16_t& layer : local) {
        layer = static_cast<uint16_t>(layer + kFirst);
    }
    return local;
}

class RecordingForbiddenTypes final : public IForbiddenLabelTypes {
public:
    void SetForbidden(uint16_t map, uint8_t recordKind, uint16_t code) override
    {
        calls.emplace_back(map, recordKind, code);
    }
    std::vector<std::tuple<uint16_t, uint8_t, uint16_t>> calls;
};

class LayerOrder : public cvnConfigTesting::MapLayersTest {
protected:
    // A map of plain layers (its lines are not read here) with further [LAYERS] keys and
    // sections in the main file, and a POI file of poiLayers layers when asked.
    CMapConfig* MakeMap(int layers, std::vector<IniKey> keys, std::vector<IniSection> sections = {},
                        int poiLayers = 0, std::vector<IniKey> poiKeys = {}, bool styled = false,
                        std::vector<ContainerFile> files = {}, std::vector<IniSection> poiSections = {})
    {
        const auto lines = [styled](int count, std::vector<IniKey>& out) {
            out.insert(out.begin(), {"NUMBER", std::to_string(count)});
            for (int i = 0; i < count; ++i) {
                const std::string head = "L" + std::to_string(i) + " l" + std::to_string(i);
                out.push_back({std::to_string(i), styled ? StyledLine(head + " 1 1 0", "RED road") : head});
            }
        };
        lines(layers, keys);
        IniContent main{{{"LAYERS", keys}}};
        for (IniSection& section : sections) {
            main.sections.push_back(section);
        }
        if (poiLayers > 0) {
            main.sections.push_back({"POI", {{"POI_CONFIG", "poi.ini"}}});
            lines(poiLayers, poiKeys);
            poiSections.insert(poiSections.begin(), {"LAYERS", poiKeys});
            for (ContainerFile& file : IniFiles("poi", {poiSections}, IniForm::Text)) {
                files.push_back(file);
            }
        }
        for (ContainerFile& file : IniFiles("lay_info", main, IniForm::Text)) {
            files.push_back(file);
        }
        return Make(files, 1, kFirst, 0, 2);
    }
    std::vector<uint16_t> MapOrder() const
    {
        return {data_.drawOrder + kFirst, data_.drawOrder + kFirst + config_->layerCount};
    }
    void SetKinds(const std::vector<uint8_t>& kinds)
    {
        for (size_t i = 0; i < kinds.size(); ++i) {
            data_.layerRecords[kFirst + i].recordKind = kinds[i];
        }
    }
};

TEST_F(LayerOrder, DrawOrderFollowsOrderdrawOfEachFileInItsOwnNumbers)
{
    const struct {
        const char* what;
        const char* mainOrder;   // null: no key
        const char* poiOrder;
        std::vector<uint16_t> order;   // map-local
    } cases[] = {
        {"no key: numbering order", nullptr, nullptr, {0, 1, 2, 3, 4, 5}},
        {"a short list draws layer 0 in the missing places", "3 1", nullptr, {3, 1, 0, 0, 4, 5}},
        {"POI numbers start at the first POI layer", "1 0 2 3", "1", {1, 0, 2, 3, 5, 4}},
        {"numbers outside their file leave the place as it was", "4 -1 2 0", "2 0", {0, 1, 2, 0, 4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<IniKey> main;
        std::vector<IniKey> poi;
        if (c.mainOrder != nullptr) {
            main.push_back({"ORDERDRAW", c.mainOrder});
        }
        if (c.poiOrder != nullptr) {
            poi.push_back({"ORDERDRAW", c.poiOrder});
        }
        CMapConfig* config = MakeMap(4, main, {}, 2, poi);
        ASSERT_NE(config, nullptr);
        ASSERT_EQ(config->mainLayerCount, 4);
        config->LoadDrawOrder(data_);
        EXPECT_EQ(MapOrder(), Engine(c.order));
        // The other map's part is not touched.
        EXPECT_EQ(data_.drawOrder[kFirst - 1], kFirst - 1);
    }
}

TEST_F(LayerOrder, GlobalWeightsSetTheLayersAndTheMapsWeightsFlag)
{
    const struct {
        const char* what;
        const char* weights;   // null: no key
        int mainLayers;
        int poiLayers;
        int32_t flag;
        std::vector<uint16_t> expected;
    } cases[] = {
        {"pairs within the map", "3 1 50 3 7 9 4", 4, 0, 1, {0, 50, 0, 7}},
        {"a count beyond the pairs ends with them", "9 0 5", 4, 0, 1, {5, 0, 0, 0}},
        {"none given", nullptr, 4, 0, 0, {0, 0, 0, 0}},
        {"none given, all layers in the POI file", nullptr, 0, 2, 1, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<IniKey> keys;
        if (c.weights != nullptr) {
            keys.push_back({"GLOBAL_WEIGHTS", c.weights});
        }
        CMapConfig* config = MakeMap(c.mainLayers, keys, {}, c.poiLayers);
        ASSERT_NE(config, nullptr);
        config->LoadGlobalWeights(data_);
        EXPECT_EQ(data_.mapRecords[1].weightsFlag, c.flag);
        std::vector<uint16_t> weights;
        for (uint32_t i = 0; i < config->layerCount; ++i) {
            weights.push_back(data_.layerRecords[kFirst + i].globalWeight);
        }
        EXPECT_EQ(weights, c.expected);
    }
}

TEST_F(LayerOrder, PartitionSplitsTheDrawOrderIntoRegularMarkedAndKind15Groups)
{
    using Group = CMapConfig::LayerGroup;
    const struct {
        const char* what;
        std::vector<uint8_t> kinds;
        const char* marks;   // S_LAYS; null: none
        int32_t imageType;
        bool globalWeights;
        int result;
        std::vector<uint16_t> order;   // map-local, after the call
        Group groups[3];               // map-local starts
        std::vector<uint16_t> marked;  // layers with flag bit 0
    } cases[] = {
        {"regular, marked (named and kind 16) and kind 15, each in draw order", {11, 16, 15, 12, 13}, "1 3", 2, false,
         1, {4, 0, 1, 3, 2}, {{0, 2}, {2, 2}, {4, 1}}, {1, 3}},
        {"no marks: the regular group runs up to the kind-15 group", {11, 15, 12}, nullptr, 2, false, 1, {2, 0, 1},
         {{0, 2}, {-1, 0}, {2, 1}}, {}},
        {"light map: every layer not of kind 15 is marked", {11, 15, 12}, nullptr, 4, false, 1, {2, 0, 1},
         {{-1, 0}, {0, 2}, {2, 1}}, {0, 2}},
        {"light map with global weights: no marks", {11, 15, 12}, "1 0", 4, true, 1, {2, 0, 1},
         {{0, 2}, {-1, 0}, {2, 1}}, {}},
        {"base map with global weights keeps its marks", {11, 12}, "1 0", 1, true, 1, {1, 0}, {{0, 1}, {1, 1}, {-1, 0}},
         {0}},
        {"a kind-15 layer in S_LAYS would be placed twice", {11, 15, 12}, "2 1 9", 2, false, 0, {2, 0, 1},
         {{-1, 0}, {-1, 0}, {-1, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<IniKey> keys;
        if (c.marks != nullptr) {
            keys.push_back({"S_LAYS", c.marks});
        }
        // The draw order puts the last layer first.
        std::string order = std::to_string(c.kinds.size() - 1);
        for (size_t i = 0; i + 1 < c.kinds.size(); ++i) {
            order += ' ' + std::to_string(i);
        }
        keys.push_back({"ORDERDRAW", order});
        CMapConfig* config = MakeMap(static_cast<int>(c.kinds.size()), keys);
        ASSERT_NE(config, nullptr);
        config->LoadDrawOrder(data_);
        SetKinds(c.kinds);
        data_.mapRecords[1].imageType = c.imageType;
        data_.globalWeights = c.globalWeights;
        EXPECT_EQ(config->PartitionLayers(data_), c.result);
        EXPECT_EQ(MapOrder(), Engine(c.order));
        for (int g = 0; g < 3; ++g) {
            SCOPED_TRACE("group " + std::to_string(g));
            const int16_t start = c.groups[g].start < 0 ? -1 : static_cast<int16_t>(c.groups[g].start + kFirst);
            EXPECT_EQ(config->groups[g].start, start);
            EXPECT_EQ(config->groups[g].count, c.groups[g].count);
        }
        std::vector<uint16_t> marked;
        for (uint16_t i = 0; i < config->layerCount; ++i) {
            if ((data_.layerRecords[kFirst + i].flags & CEngLayerRecord::kFlagMarked) != 0) {
                marked.push_back(i);
            }
        }
        EXPECT_EQ(marked, c.marked);
    }
}

TEST_F(LayerOrder, InspectionOrderLeavesMarkedAndOutsideLayersOut)
{
    const struct {
        const char* what;
        bool styled;
        const char* order;   // TOT_INSP_ORDER; null: none
        std::vector<uint16_t> inspection;   // map-local
    } cases[] = {
        {"no key: the regular group, top-most first", false, nullptr, {4, 3, 0}},
        {"listed order without marked layers and numbers outside the map", false, "6 3 1 0 9 -1 4", {3, 0, 4}},
        {"a count beyond the map's layers gives out at most that many", false, "9 0 0 3 3 4 4 0 0 0", {0, 0, 3, 3, 4}},
        {"a present count of 0 gives none", false, "0 3 4", {}},
        {"styled maps keep the key in [LAYERS]", true, "2 4 3", {4, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<IniKey> keys{{"S_LAYS", "1 1"}};
        std::vector<IniSection> sections;
        if (c.order != nullptr) {
            if (c.styled) {
                keys.push_back({"TOT_INSP_ORDER", c.order});
            } else {
                sections.push_back({"ACLV_INFO", {{"TOT_INSP_ORDER", c.order}}});
                // The plain format does not look in [LAYERS].
                keys.push_back({"TOT_INSP_ORDER", "1 2"});
            }
        }
        CMapConfig* config = MakeMap(5, keys, sections, 0, {}, c.styled);
        ASSERT_NE(config, nullptr);
        ASSERT_EQ(config->IsStyled(), c.styled ? 1 : 0);
        config->LoadDrawOrder(data_);
        SetKinds({11, 11, 16, 12, 13});
        ASSERT_EQ(config->PartitionLayers(data_), 1);

        std::vector<uint16_t> marked(config->layerCount, 0xFFFF);
        std::vector<uint16_t> inspection(config->layerCount, 0xFFFF);
        uint16_t markedCount = 0;
        uint16_t inspectionCount = 0;
        config->GetInspectionOrder(data_, marked.data(), markedCount, inspection.data(), inspectionCount);
        marked.resize(markedCount);
        inspection.resize(inspectionCount);
        EXPECT_EQ(marked, Engine({2, 1}));
        EXPECT_EQ(inspection, Engine(c.inspection));
    }
}

TEST_F(LayerOrder, ListedLayersGetTheirFlagsAndForbiddenTypesReachTheTable)
{
    CMapConfig* config = MakeMap(3, {}, {{"DYNA_LBLS_ACLV_INFO", {{"REDUNDANCY_LBLS_LAYS", "3 0 2 7"},
                                                                 {"FORBIDDEN_SEM_TYPES", "4 11 5 268 7 13 200 12"}}},
                                         {"ROUTING", {{"ALT_LAYS", "5 2 -1 3"}}}});
    ASSERT_NE(config, nullptr);
    config->LoadRedundantLabelLayers(data_);
    config->LoadAlternativeLayers(data_);
    const uint8_t expected[] = {CEngLayerRecord::kFlagRedundantLabels, 0,
                                CEngLayerRecord::kFlagRedundantLabels | CEngLayerRecord::kFlagAlternativeRouting};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(data_.layerRecords[kFirst + i].flags, expected[i]) << i;
    }
    EXPECT_EQ(data_.layerRecords[kFirst - 1].flags, 0);

    RecordingForbiddenTypes table;
    config->LoadForbiddenLabelTypes(table);
    // The kind is the first value's low byte; the last pair, cut short, reads its code as 0.
    const std::vector<std::tuple<uint16_t, uint8_t, uint16_t>> calls = {
        {1, 11, 5}, {1, 12, 7}, {1, 13, 200}, {1, 12, 0}};
    EXPECT_EQ(table.calls, calls);
}

TEST_F(LayerOrder, UnpackTablesAreBoundPerMapAndPerListedLayerAndSharedByPath)
{
    const std::string table = cvnMapTesting::CUnpackTableWriter::ForSample("packed layer data", {}).Image().Build();
    const std::vector<ContainerFile> tables = {{"main.tbl", table}, {"roads.tbl", table}, {"poi.tbl", table}};
    CNamedList* list = EngCreateUnpackTableList();
    ASSERT_NE(list, nullptr);

    // Main-file lines number the main layers, POI-file lines the POI layers; the lines end at
    // the first empty key.
    CMapConfig* config = MakeMap(
        3, {}, {{"PACK_LAYS", {{"UNPACK_TBL", "main.tbl"}, {"0", "roads.tbl 3 2 0 7"}, {"1", ""}, {"2", "poi.tbl 1 1"}}}},
        2, {}, false, tables, {{"PACK_LAYS", {{"0", "roads.tbl 2 1 2"}}}});
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->mainLayerCount, 3);
    ASSERT_EQ(config->BindUnpackTables(data_, nullptr, *list), 1);
    const CUnpackTable* mainTable = config->unpackTable;
    ASSERT_NE(mainTable, nullptr);
    const CUnpackTable* roads = data_.layerRecords[kFirst].unpackTable;
    ASSERT_NE(roads, nullptr);
    EXPECT_NE(roads, mainTable);
    const CUnpackTable* expected[] = {roads, mainTable, roads, mainTable, roads};
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(data_.layerRecords[kFirst + i].unpackTable, expected[i]) << i;
    }
    // roads.tbl, named by both files, is loaded once.
    EXPECT_EQ(list->count, 2u);

    // Without UNPACK_TBL a map takes the default table it is given.
    CMapConfig* second = MakeMap(2, {}, {{"PACK_LAYS", {{"0", "roads.tbl 1 1"}}}}, 0, {}, false, tables);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->BindUnpackTables(data_, mainTable, *list), 1);
    EXPECT_EQ(second->unpackTable, mainTable);
    EXPECT_EQ(data_.layerRecords[kFirst].unpackTable, mainTable);
    EXPECT_NE(data_.layerRecords[kFirst + 1].unpackTable, mainTable);

    // A table that cannot be loaded fails the binding, as the map's table or a line's.
    for (const char* key : {"UNPACK_TBL", "0"}) {
        SCOPED_TRACE(key);
        CMapConfig* missing = MakeMap(2, {}, {{"PACK_LAYS", {{key, std::string(key) == "0" ? "absent.tbl 1 0" : "absent.tbl"}}}},
                                      0, {}, false, tables);
        ASSERT_NE(missing, nullptr);
        EXPECT_EQ(missing->BindUnpackTables(data_, nullptr, *list), 0);
    }
    EngDestroyUnpackTableList(list);
}

}  // namespace
