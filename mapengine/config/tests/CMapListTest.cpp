// The map list over a written map-set configuration and hand-filled information records:
// lookups by name and number, map-set entries with and without maps, summaries and layer
// descriptions, and the descriptor lookup through the installed list.
#include "CEngLayerRecord.h"
#include "CMapData.h"
#include "CMapList.h"
#include "CMapRecord.h"
#include "CMapSetConfig.h"
#include "CMapSetDescriptorRef.h"
#include "CMapSetListWriter.h"
#include "ConfigTestFixture.h"
#include "IOpenMapList.h"
#include "LookupMapSetDescriptor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using cvnMapTesting::CMapSetListWriter;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::ContainerImage;

namespace {

ContainerFile File(const std::string& name)
{
    return {name, "[MAP_INFO]\r\n"};
}

// Layer 2's description from the address database: its group 4 has the value 77.
class FakeDescriptions final : public IMapLayerDescriptions {
public:
    bool Describe(uint16_t layer, CMapLayerInfo& out) const override
    {
        out.layer = static_cast<int16_t>(layer);
        out.values[0] = 1000u + layer;
        out.group = layer == 2 ? 4 : -1;
        return true;
    }
    bool GroupValue(int16_t group, uint32_t& out) const override
    {
        out = group == 4 ? 77u : 0u;
        return group == 4;
    }
};

class MapList : public cvnConfigTesting::ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        base_ = MountContainer("SDMMC/maps/base.cvi",
                               ContainerImage{{File("lay_info.ini"),
                                               CMapSetListWriter::LanguageList(CMapSetListWriter::kBaseMapList,
                                                                               {{"40", "lay_info.ini"}})}});
        addOn_ = MountContainer(
            "SDMMC/maps/topo.tpo",
            ContainerImage{{File("a1.ini"), File("a2.ini"),
                            CMapSetListWriter::AddMapsText(CMapSetListWriter::ListText({"a1.ini", "a2.ini"}))}});
        empty_ = MountContainer("SDMMC/maps/empty.poi", ContainerImage{{File("unlisted.ini")}});
        for (const std::string& path : {base_, addOn_, empty_}) {
            ASSERT_EQ(config_.AddMapSet(path.c_str()), 1) << path;
        }
        ASSERT_EQ(config_.GetEntryCount(), 3u);
        ASSERT_TRUE(data_.Allocate(6, 3));
        const char* names[] = {"BASE", "TOPO_A", "TOPO_B"};
        const uint16_t firsts[] = {0, 2, 5};
        const uint16_t counts[] = {2, 3, 1};
        for (int i = 0; i < 3; ++i) {
            CMapRecord& record = data_.mapRecords[i];
            std::strcpy(record.name, names[i]);
            record.layerTable = {static_cast<int16_t>(firsts[i]), counts[i]};
            record.versionId = 100u + static_cast<uint32_t>(i);
            record.imageType = i == 0 ? 1 : 9;
            record.mapKind = i == 1 ? 6 : 0;
        }
        std::strcpy(data_.mapRecords[1].parts->versionText, "2.10");
        data_.mapRecords[2].zLevelInfo = 1;
        data_.mapRecords[0].west = -10;
        data_.mapRecords[0].north = 60;
        data_.layerRecords[3].name = "contours";
        data_.layerRecords[2].recordKind = 13;
        data_.layerRecords[3].recordKind = 16;
        list_.reset(CMapList::Build(config_, data_));
        ASSERT_NE(list_, nullptr);
    }
    void TearDown() override
    {
        EngSetMapLayerDescriptions(nullptr);
        list_.reset();
        data_.Clear();
        config_.Close();
        ConfigTest::TearDown();
    }

    CMapSetConfig config_;
    CMapData data_;
    std::unique_ptr<CMapList> list_;
    std::string base_, addOn_, empty_;
};

TEST_F(MapList, EntriesAndMapsFollowTheConfiguration)
{
    ASSERT_EQ(list_->GetCount(), 3);
    EXPECT_EQ(list_->GetAt(3), nullptr);
    EXPECT_EQ(list_->GetMapCount(), 3);
    EXPECT_EQ(list_->GetTotalLayerCount(), 6u);
    EXPECT_EQ(list_->GetLanguage(), 40);
    EXPECT_EQ(list_->GetBaseMap(), list_->GetAt(0));

    CMapEntry& topo = *list_->GetAt(1);
    EXPECT_STREQ(topo.GetName(), addOn_.c_str());
    EXPECT_EQ(topo.GetMapType(), 6);
    ASSERT_EQ(topo.GetMapCount(), 2);
    EXPECT_EQ(topo.GetLayerCount(), 4u);
    EXPECT_EQ(topo.GetMapKind(), 6);
    EXPECT_STREQ(topo.GetVersionText(), "2.10");
    EXPECT_EQ(topo.GetVersionId(), 101u);
    EXPECT_STREQ(topo.GetComment(), "");
    EXPECT_EQ(topo.GetExtraText(), nullptr);
    EXPECT_EQ(topo.FindMap("TOPO_B"), topo.GetMapAt(1));
    EXPECT_EQ(topo.FindMap("topo_b"), nullptr);

    const CMapInfoEntry& map = *topo.GetMapAt(0);
    EXPECT_STREQ(map.GetName(), "TOPO_A");
    EXPECT_EQ(map.GetNumber(), 1);
    EXPECT_STREQ(map.GetContainer(), addOn_.c_str());
    EXPECT_STREQ(map.GetFileName(), "a1.ini");
    EXPECT_STREQ(map.GetLayerId(1), "contours");
    EXPECT_EQ(map.GetLayerId(3), nullptr) << "beyond the map's layers";
    EXPECT_FALSE(map.HasZLevels());
    EXPECT_TRUE(topo.GetMapAt(1)->HasZLevels());
    EXPECT_EQ(topo.GetMapAt(1)->GetMapKind(), 1) << "kinds outside 2-7 read as 1";
    EXPECT_EQ(topo.GetMapAt(1)->GetVersionText(), nullptr);
    double box[4];
    list_->GetAt(0)->GetMapAt(0)->GetBounds(box);
    EXPECT_EQ(box[0], -10.0);
    EXPECT_EQ(box[3], 60.0);

    // A map set whose range is empty.
    CMapEntry& empty = *list_->GetAt(2);
    EXPECT_EQ(empty.GetMapCount(), 0);
    EXPECT_EQ(empty.GetMapKind(), 1);
    EXPECT_EQ(empty.GetVersionId(), 0u);
    EXPECT_EQ(empty.GetVersionText(), nullptr);
    EXPECT_EQ(empty.GetMapType(), 3);
    EXPECT_EQ(empty.GetLanguageCount(), 1);
    EXPECT_EQ(empty.GetLanguages()[0], 40);
}

// The renderer's items and layer objects: the engine layers, each entry's in its maps' order.
TEST_F(MapList, LayerObjectsAreTheEntryMapsEngineLayers)
{
    EXPECT_EQ(list_->GetItemCount(), 6);
    const std::vector<std::vector<uint16_t>> layers{{0, 1}, {2, 3, 4, 5}, {}};
    for (uint16_t e = 0; e < 3; ++e) {
        const CMapEntry& entry = *list_->GetAt(e);
        ASSERT_EQ(entry.GetObjectCount(), layers[e].size()) << e;
        for (uint32_t o = 0; o < entry.GetObjectCount(); ++o)
            EXPECT_EQ(entry.GetObjectLayer(o), layers[e][o]) << e << "." << o;
        EXPECT_EQ(entry.GetObjectLayer(entry.GetObjectCount()), 0xFFFF) << "beyond the layers";
    }
    // A map record without a layer table has no engine layers to give.
    data_.mapRecords[2].layerTable.first = -1;
    EXPECT_EQ(list_->GetAt(1)->GetMapAt(1)->GetFirstLayer(), 0xFFFF);
    EXPECT_EQ(list_->GetAt(1)->GetObjectLayer(3), 0xFFFF);
    EXPECT_EQ(list_->GetAt(1)->GetObjectLayer(2), 4);
}

TEST_F(MapList, LookupsByNameAndNumber)
{
    EXPECT_EQ(list_->FindByName("topo.tpo"), list_->GetAt(1)) << "a bare name matches the file part";
    EXPECT_EQ(list_->FindByName(addOn_.c_str()), list_->GetAt(1));
    EXPECT_EQ(list_->FindByName("\\SDMMC\\other\\topo.tpo"), nullptr) << "a full path must match whole";
    EXPECT_EQ(list_->FindByName("TOPO.TPO"), nullptr);
    EXPECT_EQ(list_->FindByName(nullptr), nullptr);

    EXPECT_EQ(list_->FindMapByIndex(2), list_->GetAt(1)->GetMapAt(1));
    EXPECT_EQ(list_->FindMapByIndex(0), list_->GetAt(0)->GetMapAt(0));
    EXPECT_EQ(list_->FindMapByIndex(3), nullptr);
    EXPECT_EQ(list_->FindMapByIndex(0x10000), list_->GetAt(0)->GetMapAt(0)) << "a 16-bit copy of the number";
}

TEST_F(MapList, SummariesAndLayerDescriptions)
{
    CMapSummary summary;
    list_->GetMapInfo(summary, 1);
    EXPECT_STREQ(summary.name, "TOPO_A");
    EXPECT_EQ(summary.mapType, 6) << "image type 9";
    EXPECT_EQ(summary.mapNumber, 1);
    EXPECT_EQ(summary.firstLayer, 2);
    EXPECT_EQ(summary.layerCount, 3);
    for (const uint16_t number : {uint16_t{3}, uint16_t{0xFFFF}}) {
        list_->GetMapInfo(summary, number);
        EXPECT_EQ(summary.mapNumber, -1);
        EXPECT_EQ(summary.name, nullptr);
    }

    CMapLayerInfo info;
    list_->GetLayerInfo(info, 3);
    EXPECT_EQ(info.geometryClass, 3) << "record kind 16";
    EXPECT_EQ(info.layer, 3) << "no address database: the number and the class";
    EXPECT_EQ(info.group, -1);
    EXPECT_EQ(info.values[0], 0u);
    list_->GetLayerInfo(info, 6);
    EXPECT_EQ(info.layer, -1) << "beyond the layers";
    EXPECT_EQ(info.geometryClass, 5);
    EngSetMapLayerDescriptions(new FakeDescriptions);
    std::unique_ptr<IMapLayerDescriptions> descriptions(EngGetMapLayerDescriptions());
    list_->GetLayerInfo(info, 2);
    EXPECT_EQ(info.layer, 2);
    EXPECT_EQ(info.values[0], 1002u);
    EXPECT_EQ(info.groupValue, 77u);
    EXPECT_EQ(info.geometryClass, 2);
    list_->GetLayerInfo(info, 0xFFFF);
    EXPECT_EQ(info.layer, -1);
    EXPECT_EQ(info.group, -1);
    EXPECT_EQ(info.layerWord, -1);
    EXPECT_EQ(info.geometryClass, 5);
    EXPECT_EQ(info.values[0], 0u);
}

TEST_F(MapList, InstalledListServesTheDescriptorLookup)
{
    CMapSetDescriptorRef* own = *list_->GetAt(1)->GetDescriptorRef();
    ASSERT_NE(own, nullptr);
    CMapSetDescriptorRef* found = nullptr;
    LookupMapSetDescriptor(&found, addOn_.c_str());
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found, own) << "not installed: read afresh";
    found->Release();

    list_->Install();
    LookupMapSetDescriptor(&found, addOn_.c_str());
    EXPECT_EQ(found, own);
    EXPECT_EQ(own->GetUseCount(), 2);
    list_.reset();
    EXPECT_EQ(EngGetOpenMapList(), nullptr) << "the list takes itself back";
    EXPECT_EQ(found->GetUseCount(), 1) << "the caller's use outlives the list";
    found->Release();
}

TEST_F(MapList, PlainConfigurationFileHasNoName)
{
    const std::string file = WriteDevice("SDMMC/maps/set.ini", "[MAP_INFO]\r\n");
    CMapSetConfig plain;
    ASSERT_EQ(plain.AddMapSet(file.c_str()), 1);
    std::unique_ptr<CMapList> list(CMapList::Build(plain, data_));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_STREQ(list->GetAt(0)->GetName(), "");
    ASSERT_EQ(list->GetAt(0)->GetMapCount(), 1);
    EXPECT_STREQ(list->GetAt(0)->GetMapAt(0)->GetName(), "BASE");
    EXPECT_EQ(list->FindByName("set.ini"), nullptr);
}

}  // namespace
