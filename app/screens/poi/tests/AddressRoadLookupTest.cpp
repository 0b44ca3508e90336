// The country under the position over the running maps: the platform's database manager lends
// a map whose road network holds one road, and lists two map sets with an address database
// each; only the second set's database holds the road's layer. The engine runs on the real map
// access, reading the map-matching result from the data bus.
#include "AddressSearchEngine.h"
#include "CCountingEnginePool.h"
#include "CFixtureRoutingMap.h"
#include "CMapList.h"
#include "CMapSetDescriptorWriter.h"
#include "EngMemory.h"
#include "FakeAddressData.h"
#include "IMapDbSet.h"
#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnFileList_t.h"
#include "cvnMMResult.h"
#include "cvnZephraManager.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureRoutingMap;
using cvnMapTesting::CFixtureSegmentGeometry;

constexpr uint32_t kMatchResultId = 0x02000007;
// The engine layers the road network's levels are drawn in: level 0 in the second set's
// database, level 1 in none.
constexpr uint16_t kRoadLayer = 12;
constexpr uint16_t kStrayLayer = 30;
// The road runs east from 40 E at 30 degrees of the map's y (latitude -30e6 on the bus).
constexpr int32_t kRoadX = 4000000;
constexpr int32_t kRoadY = 3000000;
constexpr int32_t kRoadLength = 2000;

using AddressTesting::FakeDatabase;

class SetList final : public CMapList {
public:
    CMapEntry* GetBaseMap() const override { return nullptr; }
    uint32_t GetTotalLayerCount() const override { return 40; }
    CMapEntry* FindByName(const char*) const override { return nullptr; }
    int32_t GetReserved() const override { return 0; }
    uint16_t GetCount() const override { return static_cast<uint16_t>(sets.size()); }
    CMapEntry* GetAt(uint16_t index) const override { return index < sets.size() ? sets[index] : nullptr; }
    CMapInfoEntry* FindMapByIndex(uint32_t) const override { return nullptr; }
    CMapInfoEntry* FindMap(const uint16_t*) const override { return nullptr; }
    int32_t GetLanguage() const override { return 0; }
    uint16_t GetMapCount() const override { return 0; }
    void GetLayerInfo(CMapLayerInfo& out, uint16_t) const override { out = CMapLayerInfo{}; }
    void GetMapInfo(CMapSummary& out, uint16_t) const override { out = CMapSummary{}; }
    void Install() override {}

    std::vector<CMapEntry*> sets;
};

// The set of open maps the database manager makes: the list above, every loan the fixture map.
class FixtureDbSet final : public IMapDbSet {
public:
    FixtureDbSet(CMapList* list, CMapListNode* map) : m_list(list), m_map(map) {}
    int OpenMaps(const char* const*, uint16_t, const CDrawResourceParams*, int) override { return 0; }
    CMapList* GetMapList() override { return m_list; }
    int IsOpen() override { return 1; }
    CMapHandle* AcquireMap(int) override { return reinterpret_cast<CMapHandle*>(m_map); }
    bool ReleaseMap(CMapHandle* handle) override { return handle == reinterpret_cast<CMapHandle*>(m_map); }
    int Close() override { return 0; }

private:
    CMapList* m_list;
    CMapListNode* m_map;
};

CMapList* g_list = nullptr;
CMapListNode* g_map = nullptr;

IMapDbSet* MakeFixtureSet(const EngMemoryArea*, int, const EngMemoryArea*, const EngMemoryArea*)
{
    return new FixtureDbSet(g_list, g_map);
}

class Platform final : public cvnZephraManager {
public:
    int GetListOfFilesToLoad(cvnFileList_t& files, uint32_t& count) override
    {
        if (files.Resize(1) != 0 || files.SetName(0, "\\Maps\\roads.img") != 0) {
            return -1;
        }
        count = 1;
        return 0;
    }
    int GetLanguageCode() override { return 0; }
    int GetWorldRegion() override { return 0; }
};

// Positioning's side of the bus: the map-matching result, when there is one.
class MatchSource final : public cvnBCComponent {
public:
    MatchSource() { SetItemsOnDemand(); }
    cvnData* GetDataObject(uint32_t dataId) override
    {
        return dataId == kMatchResultId && present ? &item : nullptr;
    }

    bool present = false;
    cvnCDataItem<cvnMMResult_t> item{kMatchResultId, true};
};

void Keep(cvnBCComponent*) {}

class AddressRoadLookupTest : public cvnHostTesting::DeviceRootTest {
protected:
    using Pool = cvnMapTesting::CCountingEnginePool;

    void SetUp() override
    {
        DeviceRootTest::SetUp();
        Pool::live = 0;
        Pool::allowance = -1;
        EngPoolSetCallbacks(&Pool::Alloc, &Pool::Realloc, &Pool::Free, &Pool::Size);

        CFixtureRoadNetwork::Feature road;
        road.record = 5;
        road.points = {{kRoadX, kRoadY}, {kRoadX + kRoadLength, kRoadY}};
        map_.fixture.AddFeature(road);
        ASSERT_TRUE(map_.Open());
        CMapRoutingRecord& levels = map_.config.records[0];
        levels.groupCount = 2;
        levels.groupLayers[0] = kRoadLayer;
        levels.groupLayers[1] = kStrayLayer;

        // Name order is engine order: "Alpha" first, the road's "Beta" second.
        for (const char* file : {"Maps/alpha.img", "Maps/beta.img"}) {
            ASSERT_TRUE(cvnMapTesting::CMapSetDescriptorWriter::WriteContainer(
                cvnMapTesting::MapSetDescriptorText{{"FEATURE_SET=C"}}, Host(file)));
        }
        alpha_.databases = {&alphaDb_};
        beta_.databases = {&betaDb_};
        list_.sets = {&alpha_, &beta_};
        g_list = &list_;
        g_map = map_.node;
        CMapDbSetMaker maker;
        maker.create = &MakeFixtureSet;
        EngInstallMapDbSetMaker(&maker);
        ASSERT_EQ(platform_.InitPlatform(nullptr), 0);
        ASSERT_EQ(cvnCManager::RegisterComponent(0x02000000, &positioning_, &Keep), 0);
    }
    void TearDown() override
    {
        // The lent map's sessions go with the map, after the manager gave it back.
        platform_.Shutdown();
        EngInstallMapDbSetMaker(nullptr);
        g_list = nullptr;
        g_map = nullptr;
        map_.Close();
        EXPECT_EQ(Pool::live, 0) << "engine pool blocks left over";
        Pool::allowance = -1;
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        DeviceRootTest::TearDown();
    }

    // A segment of the road on its level.
    CRoadSegment RoadSegment(uint32_t level) const
    {
        CRoadSegment segment = CFixtureSegmentGeometry::Segment(map_.fixture.Features()[0], 0);
        segment.featureId.layerWord = static_cast<uint16_t>((segment.featureId.layerWord & ~0x380u) | level << 7);
        return segment;
    }

    // What the engine makes current for a result at (longitude, latitude) micro-degrees,
    // matched to segment when it is filled.
    std::string CurrentCountryFor(const CRoadSegment& segment, int32_t longitude, int32_t latitude)
    {
        cvnMMResult_t result;
        result.segment = segment;
        result.matchedLongitude = longitude;
        result.matchedLatitude = latitude;
        EXPECT_EQ(positioning_.item.Lock(), 0);
        positioning_.item.SetRecord(result);
        positioning_.item.Unlock();
        CAddressSearchEngine engine(5);
        EXPECT_TRUE(engine.OpenCountry(-1));
        const int current = engine.GetCurrentCountry();
        if (engine.GetCountries().size() != 2u || engine.GetCountries()[0].CountryName() != "Alpha" || current < 0) {
            ADD_FAILURE() << "not the two countries, Alpha first, with one current";
            return "";
        }
        return engine.GetCountries()[static_cast<size_t>(current)].CountryName();
    }

    CFixtureRoutingMap map_;
    FakeDatabase alphaDb_{"Alpha", kAddressDatabaseKind, 0, 4};
    FakeDatabase betaDb_{"Beta", kAddressDatabaseKind, 10, 4};
    AddressTesting::FakeMapSet alpha_{"\\Maps\\alpha.img"};
    AddressTesting::FakeMapSet beta_{"\\Maps\\beta.img"};
    SetList list_;
    Platform platform_;
    MatchSource positioning_;
};

// The matched road, or else the road near the result's position, picks the country whose
// database holds the road's layer; off the roads, without a result or on a road of no listed
// database the first country by name stays current.
TEST_F(AddressRoadLookupTest, TheRoadUnderThePositionPicksItsCountry)
{
    struct Case {
        const char* what;
        bool published;
        std::optional<uint32_t> matchedLevel;   // the result's segment: none, or the road's on that level
        int32_t longitude;                      // micro-degrees
        int32_t latitude;
        const char* current;
    };
    // The bus carries latitude north; the map's y runs the other way.
    const int32_t onRoadX = (kRoadX + kRoadLength / 2) * 10;
    const int32_t onRoadY = -kRoadY * 10;
    const Case cases[] = {
        {"on the road, not matched: the road near the position", true, std::nullopt, onRoadX, onRoadY, "Beta"},
        {"400 m off the road: still within the radius", true, std::nullopt, onRoadX, onRoadY - 3600, "Beta"},
        {"2000 km from any road: the first", true, std::nullopt, onRoadX + 20000000, onRoadY, "Alpha"},
        {"matched to the road far from its position", true, 0u, onRoadX + 20000000, onRoadY, "Beta"},
        {"matched to the road's level of no listed database", true, 1u, onRoadX, onRoadY, "Alpha"},
        {"no result on the bus: the position 0/0 is far away", false, std::nullopt, 0, 0, "Alpha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        positioning_.present = c.published;
        const CRoadSegment segment = c.matchedLevel ? RoadSegment(*c.matchedLevel) : CRoadSegment();
        EXPECT_EQ(CurrentCountryFor(segment, c.longitude, c.latitude), c.current);
    }
}

// A map set whose roads lie in a map of their own beside its address database: the road
// names that database's country.
TEST_F(AddressRoadLookupTest, ARoadMapBesideTheAddressDatabaseNamesItsSet)
{
    FakeDatabase roads("Beta roads", 1, 10, 4);
    FakeDatabase addresses("Beta", kAddressDatabaseKind);
    beta_.databases = {&roads, &addresses};
    positioning_.present = true;
    EXPECT_EQ(CurrentCountryFor(CRoadSegment(), (kRoadX + kRoadLength / 2) * 10, -kRoadY * 10), "Beta");
    EXPECT_EQ(CurrentCountryFor(RoadSegment(0), 0, 0), "Beta");
}

// A lent map whose sessions cannot be made has no road network to search: the first country
// stays current, and nothing reads through the unbound client.
TEST_F(AddressRoadLookupTest, AMapWithoutRoadNetworkLeavesTheFirstCountry)
{
    CMapSetSessions::SetPartsFactory(nullptr);
    positioning_.present = true;
    EXPECT_EQ(CurrentCountryFor(CRoadSegment(), (kRoadX + kRoadLength / 2) * 10, -kRoadY * 10), "Alpha");
}

}  // namespace
