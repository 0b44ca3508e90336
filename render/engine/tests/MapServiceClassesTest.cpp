// Layer classification over the map service: the classes of a map list built from a written
// map-set configuration, and elevation reported by an elevation access on written data.
#include "CElevationAccess.h"
#include "CMapData.h"
#include "CMapList.h"
#include "CMapRecord.h"
#include "CMapSetConfig.h"
#include "ElevationDataFixture.h"
#include "EngineSymbolSet.h"
#include "MapServiceClasses.h"
#include "WrittenMapSets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>


namespace {

constexpr uint8_t kPointRecord = 11;
constexpr uint8_t kAreaRecord = 12;
constexpr uint8_t kLineRecord = 13;

struct Layer {
    const char* name;
    uint8_t recordKind;
    int32_t type;          // the class type described
    int32_t byName;        // override after classification by names
    int32_t withRelief;    // after the relief classification, with elevation data
};

// Map BASE holds layers 0 to 4; the topographic map set's TOPO_A 5 to 7 and TOPO_B 8.
const Layer kLayers[] = {
    {"City_Parks", kAreaRecord, 1, 23, 18},
    {"Lake_Park", kAreaRecord, 1, 23, 18},      // parks are tested first
    {"Hydro_Areas", kAreaRecord, 1, 24, -1},
    {"Rivers", kLineRecord, 2, 16, -1},
    {"Roads", kLineRecord, 2, -1, -1},
    {"Water_Points", kPointRecord, 0, -1, -1},  // neither area nor line
    {"Sea", kAreaRecord, 1, 24, -1},
    {"park_paths", kLineRecord, 2, -1, -1},      // parks count only as areas
    {"Contours", 20, 0, -1, -1},
};
constexpr int32_t kLayerCount = static_cast<int32_t>(sizeof kLayers / sizeof kLayers[0]);

class MapServiceClassesTest : public cvnElevationTesting::ElevationDataTest {
protected:
    void SetUp() override
    {
        ElevationDataTest::SetUp();
        const std::string base = MountContainer("SDMMC/maps/base.cvi", mapsettest::BaseMapSet());
        const std::string topo = MountContainer("SDMMC/maps/topo.tpo", mapsettest::TopoMapSet());
        for (const std::string& path : {base, topo})
            ASSERT_EQ(config_.AddMapSet(path.c_str()), 1) << path;
        ASSERT_TRUE(mapData_.Allocate(kLayerCount, 3));
        const char* names[] = {"BASE", "TOPO_A", "TOPO_B"};
        const int16_t firsts[] = {0, 5, 8};
        const uint16_t counts[] = {5, 3, 1};
        for (int i = 0; i < 3; ++i) {
            std::strcpy(mapData_.mapRecords[i].name, names[i]);
            mapData_.mapRecords[i].layerTable = {firsts[i], counts[i]};
        }
        for (int32_t i = 0; i < kLayerCount; ++i) {
            mapData_.layerRecords[i].name = kLayers[i].name;
            mapData_.layerRecords[i].recordKind = kLayers[i].recordKind;
        }
        list_.reset(CMapList::Build(config_, mapData_));
        ASSERT_NE(list_, nullptr);
    }
    void TearDown() override
    {
        list_.reset();
        for (int32_t i = 0; i < kLayerCount; ++i)
            mapData_.layerRecords[i].name = nullptr;
        mapData_.Clear();
        config_.Close();
        ElevationDataTest::TearDown();
    }

    CMapSetConfig config_;
    CMapData mapData_;
    std::unique_ptr<CMapList> list_;
};

TEST_F(MapServiceClassesTest, EveryEngineLayerIsAClassWithItsTypeAndName)
{
    MapServiceClasses classes(list_.get(), nullptr);
    ASSERT_EQ(classes.ClassCount(), kLayerCount);
    for (int32_t i = 0; i < kLayerCount; ++i) {
        MapClassDescription d;
        ASSERT_TRUE(classes.DescribeClass(i, &d)) << i;
        EXPECT_EQ(d.type, kLayers[i].type) << kLayers[i].name;
        ASSERT_NE(d.firstName, nullptr) << i;
        EXPECT_STREQ(d.firstName, kLayers[i].name);
        EXPECT_EQ(d.secondName, nullptr);
    }
    MapClassDescription d;
    EXPECT_FALSE(classes.DescribeClass(-1, &d));
    EXPECT_FALSE(classes.DescribeClass(kLayerCount, &d));
    EXPECT_FALSE(classes.DescribeClass(0, nullptr));
}

TEST_F(MapServiceClassesTest, TheEnginesSymbolSetClassifiesTheMapsLayers)
{
    // Without elevation data, with an access on none, and on data of two levels.
    std::unique_ptr<CElevationAccess> none = std::make_unique<CElevationAccess>(nullptr);
    CElevationData* levels = LoadTwoLevels();
    ASSERT_NE(levels, nullptr);
    data_ = nullptr;  // the access closes it
    auto relief = std::make_unique<CElevationAccess>(nullptr, levels);
    ASSERT_EQ(relief->GetLevelCount(), 2);

    struct Case {
        const char* what;
        const CElevationAccess* elevation;
        bool hasElevation;
    } cases[] = {{"no access", nullptr, false}, {"no data", none.get(), false}, {"two levels", relief.get(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapServiceClasses classes(list_.get(), c.elevation);
        EXPECT_EQ(classes.HasElevation(), c.hasElevation);

        EngineSymbolSet byName(static_cast<int32_t>(classes.ClassCount()), &classes);
        byName.ClassifyLayers(0, 0);
        EngineSymbolSet byRelief(static_cast<int32_t>(classes.ClassCount()), &classes);
        byRelief.ClassifyLayers(1, 0);
        for (int32_t i = 0; i < kLayerCount; ++i) {
            EXPECT_EQ(byName.Symbols().GetClassOverride(-1, i), kLayers[i].byName) << kLayers[i].name;
            EXPECT_EQ(byRelief.Symbols().GetClassOverride(-1, i), c.hasElevation ? kLayers[i].withRelief : -1)
                << kLayers[i].name;
        }
    }
}

}  // namespace
