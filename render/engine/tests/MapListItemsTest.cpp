// The engine's map list over a map list built from a written map-set configuration: the
// items are the engine layers, and every layer of every map entry's maps is a layer object
// that a layer reference binds by that layer's type.
#include "CMapData.h"
#include "CMapList.h"
#include "CMapRecord.h"
#include "CMapSetConfig.h"
#include "ConfigTestFixture.h"
#include "EngineDoubles.h"
#include "MapDrawEngine.h"
#include "MapListItems.h"
#include "WrittenMapSets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace engine_doubles;
using cvnMapTesting::ContainerImage;

namespace {

using mapsettest::File;

// A usable table for every type, recording the types asked for.
class RecordingTables final : public ILayerAttrTables, public ILayerAttrTable {
public:
    uint32_t TableCount() override { return 1; }
    ILayerAttrTable* Table(uint32_t) override { return this; }
    int32_t TableOfType(uint32_t type) override
    {
        types.push_back(type);
        return 0;
    }
    bool IsUsable() override { return true; }
    IDbCollation* KeyCollation() override { return nullptr; }
    uint32_t GetFieldCount() override { return 0; }
    uint32_t GetSubFieldCount(uint32_t) override { return 0; }
    void GetFieldName(char* out, size_t, uint32_t, int32_t) override { out[0] = '\0'; }
    uint8_t GetFieldType(uint32_t) override { return 0; }
    uint8_t GetSubFieldType(uint32_t, uint32_t) override { return 0; }
    uint16_t GetFieldValueType(uint32_t, int32_t) override { return 0; }

    std::vector<uint32_t> types;
};

// Binds each object a real layer reference, as the map view's layer items do.
struct BindingLayerItems final : FakeLayerItems {
    explicit BindingLayerItems(ILayerAttrTables* tables) : ref(nullptr, tables) {}
    bool Bind(void* object) override
    {
        ref.Bind(static_cast<ILayerTypeProvider*>(object), nullptr);
        return ref.IsBound();
    }
    CLayerRef ref;
};

// Base: BASE (layers 0, 1); topo: TOPO_A (2 to 4) and TOPO_B (5); a map set without maps.
class MapListItemsTest : public cvnConfigTesting::ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        const std::string base = MountContainer("SDMMC/maps/base.cvi", mapsettest::BaseMapSet());
        const std::string topo = MountContainer("SDMMC/maps/topo.tpo", mapsettest::TopoMapSet());
        const std::string empty = MountContainer("SDMMC/maps/empty.poi", ContainerImage{{File("unlisted.ini")}});
        for (const std::string& path : {base, topo, empty})
            ASSERT_EQ(config_.AddMapSet(path.c_str()), 1) << path;
        ASSERT_TRUE(data_.Allocate(6, 3));
        const char* names[] = {"BASE", "TOPO_A", "TOPO_B"};
        const int16_t firsts[] = {0, 2, 5};
        const uint16_t counts[] = {2, 3, 1};
        for (int i = 0; i < 3; ++i) {
            std::strcpy(data_.mapRecords[i].name, names[i]);
            data_.mapRecords[i].layerTable = {firsts[i], counts[i]};
        }
    }
    void TearDown() override
    {
        list_.reset();
        data_.Clear();
        config_.Close();
        ConfigTest::TearDown();
    }
    CMapList& List()
    {
        if (list_ == nullptr)
            list_.reset(CMapList::Build(config_, data_));
        EXPECT_NE(list_, nullptr);
        return *list_;
    }

    CMapSetConfig config_;
    CMapData data_;
    std::unique_ptr<CMapList> list_;
};

TEST_F(MapListItemsTest, ObjectsBindByTheirEngineLayers)
{
    MapListItems items(&List());
    EXPECT_EQ(items.GetItemCount(), 6);
    ASSERT_EQ(items.GetCount(), 3);
    RecordingTables tables;
    CLayerRef ref(nullptr, &tables);
    const std::vector<std::vector<uint32_t>> layers{{0, 1}, {2, 3, 4, 5}, {}};
    for (int32_t m = 0; m < 3; ++m) {
        ASSERT_EQ(items.GetObjectCount(m), static_cast<int32_t>(layers[m].size())) << m;
        tables.types.clear();
        for (int32_t o = 0; o < items.GetObjectCount(m); ++o) {
            ref.Bind(static_cast<ILayerTypeProvider*>(items.GetObject(m, o)), nullptr);
            EXPECT_TRUE(ref.IsBound()) << m << "." << o;
        }
        EXPECT_EQ(tables.types, layers[m]) << m;
    }
    // Outside the maps or a map's objects there is nothing.
    EXPECT_EQ(items.GetObjectCount(-1), 0);
    EXPECT_EQ(items.GetObjectCount(3), 0);
    EXPECT_EQ(items.GetObject(0, 2), nullptr);
    EXPECT_EQ(items.GetObject(1, -1), nullptr);
    EXPECT_EQ(items.GetObject(3, 0), nullptr);
    EXPECT_EQ(items.GetObject(2, 0), nullptr);

    MapListItems none(nullptr);
    EXPECT_EQ(none.GetItemCount(), 0);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.GetObject(0, 0), nullptr);
}

// A map record without a layer table gives no objects; the others keep theirs.
TEST_F(MapListItemsTest, MapWithoutLayerTableGivesNoObjects)
{
    data_.mapRecords[1].layerTable.first = -1;
    MapListItems items(&List());
    ASSERT_EQ(items.GetObjectCount(1), 1);
    RecordingTables tables;
    CLayerRef ref(nullptr, &tables);
    ref.Bind(static_cast<ILayerTypeProvider*>(items.GetObject(1, 0)), nullptr);
    EXPECT_EQ(tables.types, std::vector<uint32_t>{5});
}

// The engine sizes its class tables by the item count and switches every layer object.
TEST_F(MapListItemsTest, EngineShowsTheItemsOfEveryLayerObject)
{
    MapListItems list(&List());
    RecordingTables tables;
    BindingLayerItems items(&tables);
    items.Reset({1});
    FakeOpener opener;
    FakeServices services;
    MapDrawEngineSetup s;
    s.mapList = &list;
    MapDrawEngine engine(s, MapDrawParts{&opener, &services, &items});
    EXPECT_EQ(services.symbols->classCount, 6);
    engine.ShowLayerItems(nullptr, 0, 0);
    EXPECT_EQ(tables.types, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(items.itemVisible[0]);
    EXPECT_EQ(services.drawer->clusterResets, 1);
}

}  // namespace
