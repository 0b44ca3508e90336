// The engine's attribute table as the name services read it: layer information, groups, layer
// names and attribute values through the address database's content, and the state list that
// a map set's configuration stores in it.
#include "CAddressDatabaseFactory.h"
#include "CAttributeTableContent.h"
#include "CMapConfigList.h"
#include "CNameGroupSet.h"
#include "CNameGroupTable.h"
#include "CEngLayerRecord.h"
#include "CFeatureReader.h"
#include "CFeatureText.h"
#include "CMapSet.h"
#include "CUShortArray.h"
#include "DbSemanticTypes.h"
#include "EnginePoolTest.h"
#include "MapLayersFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using cvnMapTesting::IniContent;
using cvnMapTesting::IniSection;
using cvnConfigTesting::IniFiles;
using cvnConfigTesting::IniForm;

namespace {

class TaggingDecoder final : public IAttributeValueDecoder {
public:
    uint32_t Decode(uint32_t value, uint8_t, uint32_t parameter, int16_t*, int32_t& outType) override
    {
        outType = 50;
        return value + parameter;
    }
};

class AttributeTable : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        uint8_t used[2] = {};
        CNameGroupLayer groupLayers[2];
        ASSERT_TRUE(group_.ParseDefinition("ROADS 1 0 (40 41)", used, groupLayers, 2, 0, 0, false));
        ASSERT_TRUE(table_.Allocate(4, 1));
        const char* names[4] = {"roads", nullptr, "roads", "rivers"};
        for (uint32_t i = 0; i < 4; ++i) {
            table_.layerRecords[i].name = names[i];
        }
        CAttributeLayer layers[3];
        layers[0] = {1, 0, 0, 0x100, 3, 2};
        layers[0].tableIndex = 2;
        layers[0].column = 7;
        layers[0].index = 1;
        layers[0].flag = true;
        layers[1] = {0, 0, 0xFFFF, 0, 4, CAttributeLayer::kKindTwoByteCode};
        layers[2] = {0, 0, 0, 0, 5, 2};
        CAttributeTableContent& content = CAttributeTableContent::Of(table_);
        content.SetLayers(layers, 3);
        CNameGroupTable* groups[1] = {&group_};
        content.SetGroups(groups, 1);
        IAttributeValueDecoder* decoders[1] = {&decoder_};
        content.SetDecoders(decoders, 1);
    }
    void TearDown() override
    {
        table_.Clear();
        EnginePoolTest::TearDown();
    }

    CNameGroupTable group_;
    TaggingDecoder decoder_;
    CAttributeTable table_;
};

TEST_F(AttributeTable, LayerInformationAndGroupsComeFromTheContent)
{
    CAttributeLayerInfo info;
    table_.GetLayerInfo(0, info);
    EXPECT_EQ(info.dataRecord, 0);
    EXPECT_EQ(info.nameGroup, 0);
    EXPECT_EQ(info.tableIndex, 2);
    EXPECT_EQ(info.column, 7);
    EXPECT_EQ(info.index, 1);
    EXPECT_EQ(info.kind, 2);
    EXPECT_TRUE(info.flag);
    table_.GetLayerInfo(1, info);
    EXPECT_EQ(info.nameGroup, -1) << "a layer outside the groups";
    EXPECT_EQ(info.kind, CAttributeLayer::kKindTwoByteCode);
    EXPECT_FALSE(info.flag);

    for (const uint32_t layer : {3u, 0x10000u}) {
        table_.GetLayerInfo(layer, info);
        EXPECT_EQ(info.dataRecord, -1) << layer;
        EXPECT_EQ(info.nameGroup, -1) << layer;
        EXPECT_EQ(info.tableIndex, -1) << layer;
        EXPECT_EQ(info.index, -1) << layer;
        EXPECT_EQ(info.kind, CAttributeLayerInfo::kNoKind) << layer;
    }

    EXPECT_EQ(table_.GetGroup(0), &group_);
    EXPECT_EQ(table_.GetGroup(1), nullptr);
}

TEST_F(AttributeTable, DecodesThroughTheContent)
{
    struct Case {
        uint16_t layer;
        uint32_t code;
        uint32_t code2;
        bool typed;
        bool ok;
        uint32_t value;
        int32_t type;
    };
    const Case cases[] = {
        {0, 1, 0, false, true, 41, -1},          // item 1 of the layer's group
        {0, 1, 0, true, true, 41 + 0x100, 50},   // type 1: the decoder with the layer's parameter
        {1, 0x12, 0x34, false, true, 0x1234, -1},
        {2, 1, 0, true, true, 41, 0},
        {3, 1, 0, true, false, 0, -1},           // no descriptor
    };
    for (const Case& c : cases) {
        int32_t type = 9;
        int16_t unit = 9;
        const CAttributeValue result =
            table_.DecodeValue(c.typed ? &type : nullptr, c.typed ? &unit : nullptr, c.layer, c.code, c.code2, false);
        EXPECT_EQ(result.ok, c.ok) << c.layer << " " << c.code;
        EXPECT_EQ(result.value, c.value) << c.layer << " " << c.code;
        if (c.typed) {
            EXPECT_EQ(type, c.type) << c.layer << " " << c.code;
        }
    }
}

TEST_F(AttributeTable, LayerNamesAndLayersByName)
{
    uint32_t length = 99;
    EXPECT_STREQ(table_.GetLayerName(3, &length), "rivers");
    EXPECT_EQ(length, 6u);
    EXPECT_EQ(table_.GetLayerName(1, &length), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(table_.GetLayerName(4, &length), nullptr);

    CUShortArray found;
    EXPECT_EQ(table_.FindLayersByName("roads", found), 2u) << "a name used twice gives both layers";
    ASSERT_EQ(found.Length(), 2u);
    EXPECT_EQ(found[0], 0);
    EXPECT_EQ(found[1], 2);
    EXPECT_EQ(table_.FindLayersByName("", found), 0u) << "a layer without a name is not an empty name here";
    EXPECT_EQ(table_.FindLayersByName(nullptr, found), 0u);
    EXPECT_EQ(found.Length(), 2u);

    struct Case {
        int a;   // layer, or -1 for no record
        int b;
        bool same;
    };
    const Case cases[] = {{0, 2, true}, {0, 3, false}, {1, -1, true}, {-1, -1, true}, {0, -1, false}};
    for (const Case& c : cases) {
        const CEngLayerRecord* a = c.a >= 0 ? &table_.layerRecords[c.a] : nullptr;
        const CEngLayerRecord* b = c.b >= 0 ? &table_.layerRecords[c.b] : nullptr;
        EXPECT_EQ(SameName(a, b), c.same) << c.a << " " << c.b;
        EXPECT_EQ(SameName(b, a), c.same) << c.a << " " << c.b;
    }
}

// The engine's layer type sets: each layer's value items decoded through the table; a kind-15
// layer adds code 0, a layer beyond the descriptors fails the build.
TEST_F(AttributeTable, LayerTypesAreTheDecodedItemsOfTheLayersMember)
{
    CAttributeLayer layers[4];
    layers[0] = {0, 0, 0, 0, -1, 2};
    layers[1] = {0, 0, 0xFFFF, 0, -1, CAttributeLayer::kKindTwoByteCode};
    layers[2] = {0, 0, 0, 0, -1, 2};
    layers[3] = {0, 0, 0, 0, -1, CAttributeLayer::kKindPlainValue};
    CAttributeTableContent::Of(table_).SetLayers(layers, 4);
    struct Case {
        uint32_t layer;
        int result;
        std::vector<uint16_t> types;
    };
    const Case cases[] = {
        {0, 1, {40, 41}},   // the member's items
        {1, 1, {}},         // no group
        {2, 1, {}},         // in the group's descriptor but not its member
        {3, 1, {40}},       // code 0 through the group's first item
        {4, 0, {}},
    };
    CAddressDatabaseFactory factory;
    for (const Case& c : cases) {
        CUShortArray types(10);
        EXPECT_EQ(factory.CollectLayerTypes(table_, c.layer, types), c.result) << c.layer;
        std::vector<uint16_t> got;
        for (uint32_t i = 0; i < types.Length(); ++i) {
            got.push_back(types[i]);
        }
        EXPECT_EQ(got, c.types) << c.layer;
    }

    // A group with a category distribution holds no value items.
    CNameGroupTable places;
    uint8_t used[1] = {};
    CNameGroupLayer groupLayers[1];
    ASSERT_TRUE(places.ParseDefinition("PLACES 1 0 (5)", used, groupLayers, 1, 0, 0, true));
    ASSERT_TRUE(places.ParseDistribution("1 0 ( 1 )"));
    CNameGroupTable* groups[1] = {&places};
    CAttributeTableContent::Of(table_).SetGroups(groups, 1);
    CUShortArray types(10);
    EXPECT_EQ(factory.CollectLayerTypes(table_, 0, types), 1);
    EXPECT_EQ(types.Length(), 0u);
}

// The table's layers come from the engine's layer records, its groups from the set the maps
// filled (only the groups they made).
TEST_F(AttributeTable, FilledFromTheLayerRecordsAndTheMadeGroups)
{
    for (uint32_t i = 0; i < 4; ++i) {
        CEngLayerRecord& record = table_.layerRecords[i];
        record.recordKind = static_cast<uint8_t>(11 + i);
        record.typeCode = static_cast<uint16_t>(100 + i);
        record.dbReference = static_cast<int16_t>(i == 2 ? -1 : i);
        record.searchGroup = static_cast<uint16_t>(i < 2 ? i : 0xFFFF);
    }
    CNameGroupSet set(8, nullptr);
    ASSERT_NE(set.Group(0), nullptr);
    ASSERT_NE(set.Group(1), nullptr);
    CAddressDatabaseFactory factory;
    factory.FillAttributeTable(table_, set, 2);
    EXPECT_EQ(table_.GetGroup(0), set.Group(0));
    EXPECT_EQ(table_.GetGroup(1), set.Group(1));
    EXPECT_EQ(table_.GetGroup(2), nullptr);
    CAttributeLayerInfo info;
    table_.GetLayerInfo(2, info);
    EXPECT_EQ(info.kind, 13);
    EXPECT_EQ(info.column, 102);
    EXPECT_EQ(info.tableIndex, -1);
    EXPECT_EQ(info.nameGroup, -1);
    table_.GetLayerInfo(1, info);
    EXPECT_EQ(info.nameGroup, 1);
    EXPECT_EQ(info.tableIndex, 1);
    table_.GetLayerInfo(4, info);
    EXPECT_EQ(info.kind, CAttributeLayerInfo::kNoKind);
}

// Filling the table resolves the groups' value items to the semantic types the maps' feature
// types were read into, by the kind of each item's member layer.
TEST_F(AttributeTable, FillingResolvesTheGroupItemsSemanticTypes)
{
    CNameGroupLayer layers[4];
    for (uint32_t i = 0; i < 4; ++i) {
        table_.layerRecords[i].recordKind = static_cast<uint8_t>(11 + i);
        layers[i].kind = table_.layerRecords[i].recordKind;
        layers[i].tableIndex = 0;
    }
    CNameGroupSet set(8, nullptr);
    uint8_t used[4] = {};
    ASSERT_TRUE(set.Group(0)->ParseDefinition("ROADS 2 0 ( 5 7 ) 1 ( 5 )", used, layers, 4, 0, 0, false));
    CAddressDatabaseFactory factory;
    CSemTypeSets& types = factory.FeatureTypes();
    types.Init(1);
    ASSERT_TRUE(types.CreateSet(0, 2));
    ASSERT_TRUE(types.SetType(0, "!Main roads! 1 11 5", 0));
    ASSERT_TRUE(types.SetType(0, "!Tracks! 1 12 5", 1));
    types.Finish(false);

    factory.FillAttributeTable(table_, set, 1);
    const std::vector<CNameGroupItem>& items = set.Group(0)->Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].semType, 0);
    EXPECT_STREQ(items[0].semTypeName, "Main roads");
    EXPECT_EQ(items[1].semType, CNameGroupTable::kNone);   // kind 11, value 7: no type
    EXPECT_EQ(items[2].semType, 1);                        // layer 1 is of kind 12
    EXPECT_STREQ(items[2].semTypeName, "Tracks");
}

TEST_F(AttributeTable, ClearingFreesTheContent)
{
    table_.Clear();
    EXPECT_EQ(table_.Content(), nullptr);
    CAttributeLayerInfo info;
    table_.GetLayerInfo(0, info);
    EXPECT_EQ(info.kind, CAttributeLayerInfo::kNoKind);
    int32_t type = 0;
    int16_t unit = 0;
    EXPECT_FALSE(table_.DecodeValue(&type, &unit, 0, 1, 0, false).ok);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(unit, -1);
    EXPECT_EQ(table_.GetGroup(0), nullptr);
    EXPECT_STREQ(table_.StateText(1), "");
    // The next configuration makes a new content.
    CAddressDatabaseFactory factory;
    factory.CreateAbbreviations(table_, "", 0, 0);
    ASSERT_NE(table_.Content(), nullptr);
    EXPECT_STREQ(table_.StateText(1), "AL");
}

// The state list as a map set's configuration gives it, read through the configuration list.
class StateListConfig : public cvnConfigTesting::MapLayersTest {
protected:
    void TearDown() override
    {
        list_.Clear();
        MapLayersTest::TearDown();
    }
    void Load(const std::vector<IniSection>& sections)
    {
        list_.Clear();
        data_.Clear();
        IniContent main{{{"LAYERS", {{"NUMBER", "1"}, {"0", "L0 l0"}}}}};
        for (const IniSection& section : sections) {
            main.sections.push_back(section);
        }
        mapSet_ = std::make_unique<CMapSetConfig>();
        const std::string container =
            MountContainer("SDMMC/maps/states" + std::to_string(++serial_) + ".cvi",
                           cvnMapTesting::ContainerImage{IniFiles("lay_info", main, IniForm::Text)});
        ASSERT_EQ(mapSet_->AddMapSet(container.c_str()), 1);
        ASSERT_EQ(list_.Load(*mapSet_, data_), 1);
        ASSERT_TRUE(data_.Allocate(list_.GetTotalLayers(), 1));
        CAddressDatabaseFactory factory;
        ASSERT_EQ(list_.LoadCityGroup(data_, data_.cityGroup, factory), 1);
    }
    CMapConfigList list_;
};

TEST_F(StateListConfig, TheConfigurationStoresItsStateList)
{
    struct Case {
        const char* numbers;   // ABB_NUM, null for none
        const char* words;
        std::vector<std::pair<int32_t, std::string>> codes;
    };
    const Case cases[] = {
        {"74 1", "AL AK \"\" AZ AR CA \"\" CO CT DE DC FL GA HI",
         {{3, ""}, {8, "CO"}, {60, "AS"}, {74, "DNK"}, {75, ""}}},
        {"12 10", "XA \"none XC", {{9, ""}, {10, "XA"}, {11, ""}, {12, "XC"}, {13, ""}}},
        {"13 10", "XA XB", {{11, "XB"}, {12, ""}, {13, ""}}},   // missing words are empty
        {"5 9", "XA XB", {{1, "AL"}, {4, "AZ"}}},               // an empty range: the built-in list
        {nullptr, "XA XB", {{1, ""}, {60, ""}}},                // no ABB_NUM: no state list
    };
    for (const Case& c : cases) {
        IniSection groups{"GROUPS", {{"CITY_GROUP", "3"}, {"ABB_LIST", c.words}}};
        if (c.numbers != nullptr) {
            groups.keys.push_back({"ABB_NUM", c.numbers});
        }
        Load({groups});
        EXPECT_EQ(data_.cityGroup, 3);
        for (const auto& [code, text] : c.codes) {
            EXPECT_EQ(data_.StateText(code), text) << (c.numbers != nullptr ? c.numbers : "none") << " " << code;
        }
    }
}

}  // namespace

// A map session's feature-text object: its own reader, not positioned, beside the table and data
// record it was built with, and no kind until one is read.
TEST_F(AttributeTable, FeatureTextOwnsAReaderOverTheSessionAndTheTable)
{
    CMapSet session(nullptr, nullptr);
    for (const CAttributeTable* table : {static_cast<const CAttributeTable*>(&table_),
                                         static_cast<const CAttributeTable*>(nullptr)}) {
        CFeatureText text(session, table, &decoder_);
        ASSERT_TRUE(text.IsValid());
        EXPECT_EQ(&text.Session(), &session);
        EXPECT_EQ(text.Table(), table);
        EXPECT_EQ(text.DataRecord(), &decoder_);
        EXPECT_EQ(text.Kind(), CFeatureText::kNoKind);
        EXPECT_EQ(text.Reader()->State(), CFeatureReader::kStateEmpty);
        EXPECT_EQ(text.Reader()->LayerSlot(), -1);
    }
    CFeatureText first(session, &table_, nullptr);
    CFeatureText second(session, &table_, nullptr);
    EXPECT_NE(first.Reader(), second.Reader()) << "each object owns its reader";
}
