#include "CEngineStartupDouble.h"
#include "CLayerCache.h"
#include "CLayerPairTable.h"
#include "CMapEngine.h"
#include "CMapListNode.h"
#include "CMapSetWriter.h"
#include "CRoutingConfigLoader.h"
#include "CTypeSetHolder.h"
#include "CRefStrStd.h"
#include "CStringPool.h"
#include "EngShutdownHook.h"
#include "EngineStartupServices.h"
#include "IMapSetConfig.h"
#include "IRasterMapList.h"
#include "RoutingMapServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using cvnMapTesting::CMapSetWriter;
using cvnMapTesting::EngineStartParams;
using cvnMapTesting::MapSet;
using cvnMapTesting::MapSetLayer;
using cvnMapTesting::MapSetMap;
using Step = cvnMapTesting::StartupStep;

namespace {

// A map-set configuration with a given number of entries; counts its builds.
class FakeSetConfig final : public IMapSetConfig {
public:
    void BuildEntries() override { ++built; }
    uint32_t GetEntryCount() override { return entries; }
    IMapSetConfig* CopyTo(IMapSetConfig* copy) const override
    {
        auto* target = copy != nullptr ? static_cast<FakeSetConfig*>(copy) : new FakeSetConfig;
        target->entries = entries;
        return target;
    }
    const char* GetContainer() const override { return ""; }
    bool IsTrafficImageMode() const override { return false; }
    uint32_t GetRangeCount() const override { return 0; }
    const IMapRange* GetRange(uint32_t) const override { return nullptr; }
    void CheckRoutingLayers() override {}

    uint32_t entries = 1;
    int built = 0;
};

class FakeRoutingLoader final : public IRoutingConfigLoader {
public:
    explicit FakeRoutingLoader(int result, CMapServiceServices** seen = nullptr) : m_result(result), m_seen(seen) {}
    int Load(IMapConfigList&, CRoutingLoadContext& context, std::span<uint32_t>) override
    {
        if (m_seen != nullptr)
            *m_seen = context.mapService;
        return m_result;
    }

private:
    int m_result;
    CMapServiceServices** m_seen;
};

struct NoMapServices final : CMapServiceServices {
    double LengthToDistance(uint32_t) const override { return 0.0; }
    uint32_t DistanceToLength(double) const override { return 0; }
    void RefreshRoutingSummary() override {}
};

class FakeRaster final : public IRasterMapList {
public:
    explicit FakeRaster(std::vector<int>* log) : m_log(log) {}
    void Detach(int reason) override { m_log->push_back(reason); }
    void MapsReopening() override { m_log->push_back(-1); }

private:
    std::vector<int>* m_log;
};

class MapEngine : public cvnMapTesting::EngineStartupTest {
protected:
    int Start() { return engine_->Start(config_, 42, nullptr, nullptr, 1); }

    FakeSetConfig config_;
};

TEST_F(MapEngine, StartOpensTheMapSetOverItsLayerFiles)
{
    CreateOver(TwoMaps());
    ASSERT_EQ(Start(), kEngStartOpened);
    EXPECT_TRUE(engine_->IsOpen());
    EXPECT_EQ(config_.built, 1);
    EXPECT_EQ(engine_->StartValue(), 42u);
    CMapData& data = engine_->MapData();
    EXPECT_EQ(CMapData::Current(), &data);
    ASSERT_EQ(data.layerCount, 3);
    EXPECT_EQ(data.mapCount, 2);
    EXPECT_FALSE(data.singleMap);
    // Each layer's header was read: the cell numbers are the headers'.
    for (uint16_t l = 0; l < 3; ++l) {
        EXPECT_EQ(data.layerTable[l].cellValues[0], l + 1u) << l;
    }
    EXPECT_EQ(data.layerTable[2].mapIndex, 1);
    // No map gave bounds: the union of the layers' bounds.
    EXPECT_DOUBLE_EQ(data.bounds.minX, 1.0);
    EXPECT_DOUBLE_EQ(data.bounds.maxX, 13.0);
    EXPECT_DOUBLE_EQ(data.secondBounds.maxX, 13.0);
    EXPECT_DOUBLE_EQ(data.maxScale, 500000.0);
    ASSERT_NE(engine_->LayerPairs(), nullptr);
    EXPECT_EQ(engine_->LayerPairs()->Entry(0)[0], 7);
    EXPECT_EQ(engine_->LayerPairs()->Entry(0)[1], CLayerPairTable::kUnset);
    EXPECT_EQ(engine_->LayerPairs()->Entry(3), nullptr);
}

TEST_F(MapEngine, StartReturnsTheCodeOfTheFailedPhaseAndStaysClosed)
{
    struct Case {
        const char* name;
        Step step;
        uint8_t lastVersion;
        uint16_t badRange;
        int expected;
    };
    const Case cases[] = {
        {"layer tables", Step::LayerTables, 0, 0, kEngStartLayerTables},
        {"layer data", Step::LayerData, 0, 0, kEngStartLayerData},
        {"range past the layer table", Step::None, 0, 1, kEngStartLayerData},
        {"version 2 header", Step::None, 2, 0, kEngStartLayerHeader},
        {"feature types", Step::FeatureTypes, 0, 0, kEngStartFeatureTypes},
        {"map information", Step::MapInfo, 0, 0, kEngStartMapInfo},
        {"databases and checks", Step::Databases, 0, 0, kEngStartMapInfo},
        {"picking parts", Step::Picking, 0, 0, kEngStartNoMaps},
        {"attribute types", Step::LayerTypes, 0, 0, kEngStartNoMaps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateOver(TwoMaps(c.lastVersion));
        fake_.failing = c.step;
        fake_.badRange = c.badRange;
        EXPECT_EQ(Start(), c.expected);
        if (c.step != Step::LayerTypes) {
            EXPECT_FALSE(engine_->IsOpen());
            EXPECT_EQ(engine_->AcquireMap(0), nullptr);
            EXPECT_EQ(CLayerCache::Instance(), nullptr);
        }
        // The engine can be started again once the fault is gone.
        fake_.failing = Step::None;
        fake_.badRange = 0;
        if (c.lastVersion == 0) {
            EXPECT_EQ(Start(), kEngStartOpened);
        }
        CMapEngine::Delete(engine_);
        engine_ = nullptr;
    }
}

TEST_F(MapEngine, LayerHeadersComeFromTheStartUpCacheWhenItHasThem)
{
    // The last layer's file is unusable (version 2); its cache record is a good header.
    CreateOver(TwoMaps(2));
    MapSet cached = TwoMaps(0);
    cached.maps[1].layers[0].cacheRecordCount = 77;
    WriteHost("SDMMC/maps/" + std::string(CMapSetWriter::kLayerCacheName), CMapSetWriter::BuildLayerCache(cached));

    EXPECT_EQ(Start(), kEngStartLayerHeader);
    fake_.useCaches = true;
    ASSERT_EQ(Start(), kEngStartOpened);
    EXPECT_EQ(engine_->MapData().layerTable[2].cellValues[0], 3u);
    EXPECT_EQ(engine_->MapData().layerTable[2].cellValues[1], 77u);
}

TEST_F(MapEngine, StartWithoutMapEntriesOrLayersReturns2)
{
    CreateOver(TwoMaps());
    config_.entries = 0;
    EXPECT_EQ(Start(), kEngStartNoMaps);
    EXPECT_EQ(fake_.listsLoaded, 0);

    config_.entries = 1;
    fake_.set.layerFiles.clear();
    EXPECT_EQ(Start(), kEngStartNoMaps);
    EXPECT_FALSE(engine_->IsOpen());
}

TEST_F(MapEngine, FailedRoutingLoadGives1)
{
    for (int loaded : {0, 1}) {
        SCOPED_TRACE(loaded);
        CreateOver(TwoMaps());
        engine_->SetRoutingConfigLoader(new FakeRoutingLoader(loaded));
        EXPECT_EQ(Start(), loaded ? kEngStartOpened : kEngStartNoRouting);
        EXPECT_EQ(engine_->MapData().routingResult, loaded);
        EXPECT_TRUE(engine_->IsOpen());
        CMapEngine::Delete(engine_);
        engine_ = nullptr;
    }
}

TEST_F(MapEngine, TheRoutingLoaderIsGivenTheInstalledMapServices)
{
    NoMapServices installed;
    NoMapServices untouched;
    for (CMapServiceServices* services : {static_cast<CMapServiceServices*>(&installed),
                                          static_cast<CMapServiceServices*>(nullptr)}) {
        EngSetMapServiceServices(services);
        CreateOver(TwoMaps());
        CMapServiceServices* seen = &untouched;
        engine_->SetRoutingConfigLoader(new FakeRoutingLoader(1, &seen));
        EXPECT_EQ(Start(), kEngStartOpened);
        EXPECT_EQ(seen, services);
        CMapEngine::Delete(engine_);
        engine_ = nullptr;
    }
    EngSetMapServiceServices(nullptr);
}

TEST_F(MapEngine, EqualAttributeTypeSetsAreShared)
{
    CreateOver(TwoMaps());
    // Sorted and free of repeats whatever the item order.
    fake_.layerTypes = {{0, {5, 3, 5}}, {1, {3, 5}}, {2, {3}}};
    ASSERT_EQ(Start(), kEngStartOpened);
    CTypeSetHolder** sets = engine_->MapData().typeSets;
    ASSERT_EQ(sets[0], sets[1]);
    EXPECT_EQ(sets[0]->RefCount(), 2);
    ASSERT_EQ(sets[0]->Set().Length(), 2u);
    EXPECT_EQ(sets[0]->Set()[0], 3);
    EXPECT_EQ(sets[0]->Set()[1], 5);
    EXPECT_NE(sets[2], sets[0]);
    EXPECT_EQ(sets[2]->RefCount(), 1);
}

TEST_F(MapEngine, SecondCreateWhileOneExistsReturnsNull)
{
    CreateOver(TwoMaps());
    EXPECT_EQ(CMapEngine::Instance(), engine_);
    EXPECT_EQ(CMapEngine::Create(EngineStartParams(), nullptr, 0), nullptr);
    EXPECT_EQ(CMapEngine::Instance(), engine_);
}

TEST_F(MapEngine, FirstLentMapIsAPlainCloneAndIsKept)
{
    CreateOver(TwoMaps());
    EXPECT_EQ(engine_->AcquireMap(0), nullptr);   // not open yet
    ASSERT_EQ(Start(), kEngStartOpened);

    CMapListNode* first = engine_->AcquireMap(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPlainClone());
    EXPECT_EQ(first->Context()->layerData, engine_->Context().layerData);
    CMapListNode* second = engine_->AcquireMap(1);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsPlainClone());
    EXPECT_NE(second->Context()->layerData, engine_->Context().layerData);
    EXPECT_EQ(fake_.views, 1);
    CMapListNode* third = engine_->AcquireMap(1);
    EXPECT_EQ(engine_->LentMapCount(), 3u);

    EXPECT_FALSE(engine_->ReleaseMap(first));
    EXPECT_TRUE(engine_->ReleaseMap(second));
    EXPECT_TRUE(engine_->ReleaseMap(nullptr));
    // A released map leaves the list, so a second release finds nothing.
    EXPECT_EQ(engine_->LentMapCount(), 2u);
    EXPECT_EQ(engine_->GetFirstLentMap(), first);
    EXPECT_TRUE(engine_->ReleaseMap(third));
    EXPECT_EQ(engine_->LentMapCount(), 1u);
    EXPECT_EQ(fake_.views, 0);
}

TEST_F(MapEngine, FirstElevationUserBorrowsTheEnginesDataLaterOnesGetTheirOwn)
{
    CreateOver(TwoMaps());
    fake_.hasElevation = true;
    ASSERT_EQ(Start(), kEngStartOpened);
    CElevationData* borrowed = engine_->OpenElevation(0);
    ASSERT_NE(borrowed, nullptr);
    EXPECT_EQ(cvnMapTesting::ElevationSerial(borrowed), 1);   // loaded by the start-up
    CElevationData* own = engine_->OpenElevation(0);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, borrowed);
    EXPECT_EQ(fake_.liveElevations, 2);

    engine_->ReleaseElevation(own);
    engine_->ReleaseElevation(borrowed);
    engine_->ReleaseElevation(nullptr);
    EXPECT_EQ(fake_.liveElevations, 1);
    // Given back, it is lent again.
    EXPECT_EQ(engine_->OpenElevation(0), borrowed);
    engine_->ReleaseElevation(borrowed);
}

TEST_F(MapEngine, ThreadsLendAndGiveBackMapsAtOnce)
{
    CreateOver(TwoMaps());
    ASSERT_EQ(Start(), kEngStartOpened);
    CMapListNode* first = engine_->AcquireMap(0);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                CMapListNode* map = engine_->AcquireMap(i & 1);
                if (map == nullptr || map->IsPlainClone() || !engine_->ReleaseMap(map)) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(engine_->LentMapCount(), 1u);
    EXPECT_EQ(engine_->GetFirstLentMap(), first);
    EXPECT_EQ(fake_.views, 0);
}

TEST_F(MapEngine, ReattachGivesEachLentMapANewContextOfItsKind)
{
    CreateOver(TwoMaps());
    ASSERT_EQ(Start(), kEngStartOpened);
    CMapListNode* plain = engine_->AcquireMap(0);
    CMapListNode* session = engine_->AcquireMap(0);
    ASSERT_NE(session, nullptr);
    engine_->ReattachLentMaps();
    EXPECT_TRUE(plain->IsPlainClone());
    EXPECT_EQ(plain->Context()->layerData, engine_->Context().layerData);
    // A new view of its own; the old one is closed.
    EXPECT_FALSE(session->IsPlainClone());
    EXPECT_NE(session->Context()->layerData, engine_->Context().layerData);
    EXPECT_EQ(fake_.views, 1);
}

TEST_F(MapEngine, ClosingTellsRasterListsAndReleasesLentMaps)
{
    CreateOver(TwoMaps());
    std::vector<int>& log = rasterLog_;
    engine_->RegisterRasterList(new FakeRaster(&log));
    ASSERT_EQ(Start(), kEngStartOpened);
    // Closed for the start-up, then told of the reopening.
    EXPECT_EQ(log, (std::vector<int>{IRasterMapList::kDetachClose, -1}));
    engine_->AcquireMap(0);
    engine_->AcquireMap(0);
    EXPECT_EQ(fake_.views, 1);

    log.clear();
    engine_->CloseMaps(1);
    EXPECT_EQ(log, (std::vector<int>{IRasterMapList::kDetachClose}));
    EXPECT_EQ(engine_->LentMapCount(), 0u);
    EXPECT_EQ(fake_.views, 0);
    EXPECT_FALSE(engine_->IsOpen());
    EXPECT_EQ(CMapData::Current(), nullptr);
    EXPECT_EQ(CLayerCache::Instance(), nullptr);
    // Opened again from the kept configuration copy.
    EXPECT_EQ(Start(), kEngStartOpened);
}

// The guided tour closes with the maps it came with: on every close, not only at shutdown.
int g_toursClosed = 0;
void CountTourClose() { ++g_toursClosed; }

TEST_F(MapEngine, ClosingTheMapsClosesTheGuidedTour)
{
    CreateOver(TwoMaps());
    EngSetShutdownHook(&CountTourClose);
    g_toursClosed = 0;
    ASSERT_EQ(Start(), kEngStartOpened);
    EXPECT_EQ(g_toursClosed, 1);  // the start closes what an earlier start left
    engine_->CloseMaps(0);
    EXPECT_EQ(g_toursClosed, 2);
    fake_.failing = Step::MapInfo;
    EXPECT_EQ(Start(), kEngStartMapInfo);
    EXPECT_GE(g_toursClosed, 4);  // before the start and when it failed
    fake_.failing = Step::None;
    const int beforeShutdown = g_toursClosed;
    engine_->Shutdown(1);
    EXPECT_EQ(g_toursClosed, beforeShutdown + 1);
    EngSetShutdownHook(nullptr);
}

TEST_F(MapEngine, ElevationDataBorrowedWhenTheMapsCloseLivesUntilGivenBack)
{
    CreateOver(TwoMaps());
    fake_.hasElevation = true;
    ASSERT_EQ(Start(), kEngStartOpened);
    CElevationData* borrowed = engine_->OpenElevation(0);
    ASSERT_NE(borrowed, nullptr);

    engine_->CloseMaps(1);
    EXPECT_EQ(fake_.liveElevations, 1);
    EXPECT_EQ(cvnMapTesting::ElevationSerial(borrowed), 1);   // still readable by its borrower

    // The next start-up loads data of its own; the old one is freed once, when given back.
    ASSERT_EQ(Start(), kEngStartOpened);
    EXPECT_EQ(fake_.liveElevations, 2);
    engine_->ReleaseElevation(borrowed);
    EXPECT_EQ(fake_.liveElevations, 1);
    CElevationData* current = engine_->OpenElevation(0);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(cvnMapTesting::ElevationSerial(current), 2);
    // Still borrowed at destruction: the engine frees it (checked by the teardown).
}

TEST_F(MapEngine, ElevationDataNotBorrowedIsFreedWhenTheMapsClose)
{
    CreateOver(TwoMaps());
    fake_.hasElevation = true;
    ASSERT_EQ(Start(), kEngStartOpened);
    engine_->ReleaseElevation(engine_->OpenElevation(0));
    engine_->CloseMaps(1);
    EXPECT_EQ(fake_.liveElevations, 0);
    EXPECT_EQ(engine_->OpenElevation(0), nullptr);
}

TEST_F(MapEngine, ClosingEmptiesTheStringPoolsAndTheNameTableHelper)
{
    CreateOver(TwoMaps());
    ASSERT_EQ(Start(), kEngStartOpened);
    const int destroyedBefore = fake_.nameHelperDestroyed;
    for (uint32_t i = 0; i < CMapEngine::kStringPoolCount; ++i) {
        CStringPool* pool = CMapEngine::StringPool(i);
        ASSERT_NE(pool, nullptr) << i;
        ASSERT_NE(pool->Intern("NAME"), nullptr);
        ASSERT_NE(pool->Intern("ZIP"), nullptr);
    }
    EXPECT_EQ(CMapEngine::StringPool(CMapEngine::kStringPoolCount), nullptr);
    EXPECT_NE(CMapEngine::StringPool(0), CMapEngine::StringPool(1));

    engine_->CloseMaps(1);
    EXPECT_EQ(fake_.nameHelperDestroyed, destroyedBefore + 1);
    for (uint32_t i = 0; i < CMapEngine::kStringPoolCount; ++i) {
        EXPECT_EQ(CMapEngine::StringPool(i)->Count(), 0u) << i;
    }
    // Usable again for the next start-up.
    EXPECT_STREQ(CMapEngine::StringPool(0)->Intern("NAME"), "NAME");
    EXPECT_EQ(CMapEngine::StringPool(0)->Count(), 1u);
}

TEST_F(MapEngine, AddressQueriesAreForwardedOnlyWhileOpenWithADatabase)
{
    struct Case {
        const char* name;
        std::map<uint32_t, int> records;
        bool start;
        uint32_t key;
        int found;
        bool hasData;
    };
    const Case cases[] = {
        {"open, key held", {{7, 70}, {9, 90}}, true, 9, 1, true},
        {"open, key missing", {{7, 70}}, true, 8, 0, true},
        {"open without a database", {}, true, 7, 0, false},
        {"never started", {{7, 70}}, false, 7, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateOver(TwoMaps());
        fake_.addressRecords = c.records;
        if (c.start) {
            ASSERT_EQ(Start(), kEngStartOpened);
        }
        int record = -1;
        EXPECT_EQ(engine_->FindRecord(c.key, &record), c.found);
        EXPECT_EQ(record, c.found ? 90 : -1);
        EXPECT_EQ(engine_->HasAddressData(), c.hasData);
        CMapEngine::Delete(engine_);
        engine_ = nullptr;
    }

    // Closed maps answer nothing, though the database was there.
    CreateOver(TwoMaps());
    fake_.addressRecords = {{7, 70}};
    ASSERT_EQ(Start(), kEngStartOpened);
    engine_->CloseMaps(1);
    int record = -1;
    EXPECT_EQ(engine_->FindRecord(7, &record), 0);
    EXPECT_FALSE(engine_->HasAddressData());
}

TEST_F(MapEngine, ScaleInfoAndReloadLoadTheConfigurationListOnlyForTheCall)
{
    CreateOver(TwoMaps());
    double first = 0;
    double second = 0;
    EXPECT_EQ(engine_->GetScaleInfo(&first, &second), 0);   // no map set yet
    ASSERT_EQ(Start(), kEngStartOpened);
    CMapListNode* plain = engine_->AcquireMap(0);
    ASSERT_NE(plain, nullptr);
    MapScalePair* pair = engine_->Context().scalePair;
    ASSERT_NE(pair, nullptr);
    ASSERT_EQ(plain->Context()->scalePair, pair);
    *pair = MapScalePair{5, 6};

    const int loadsBefore = fake_.listsLoaded;
    const int scaleLoadsBefore = fake_.scaleLoads;
    EXPECT_EQ(engine_->GetScaleInfo(&first, &second), 1);
    EXPECT_DOUBLE_EQ(first, 25.0);
    EXPECT_DOUBLE_EQ(second, 750.0);
    engine_->ReloadScaleTables();
    EXPECT_EQ(fake_.scaleLoads, scaleLoadsBefore + 1);
    // Each call loaded the list and freed it again, as the start-up does.
    EXPECT_EQ(fake_.listsLoaded, loadsBefore + 2);
    EXPECT_EQ(fake_.listsDestroyed, fake_.listsLoaded);
    // The lent map shares the pair, so it sees the zeroed values and never a freed pair.
    EXPECT_EQ(engine_->Context().scalePair, pair);
    EXPECT_EQ(plain->Context()->scalePair, pair);
    EXPECT_EQ(pair->first, 0);
    EXPECT_EQ(pair->second, 0);
}

int g_listsReleased = 0;

// The map data's tables are sized after the configuration list read the copyrights; the lists
// the configuration's start-up leaves are released when the data is cleared.
TEST_F(MapEngine, MapDataTablesKeepTheCopyrightsAndClearingReleasesTheConfigurationsLists)
{
    CreateOver(TwoMaps());
    CMapData data;
    data.copyrights.count = 1;
    std::snprintf(data.copyrights.texts[0], CMapData::CopyrightList::kTextSize, "%s", "(c) base");
    ASSERT_TRUE(data.Allocate(3, 2));
    ASSERT_EQ(data.copyrights.count, 1);
    EXPECT_STREQ(data.copyrights.texts[0], "(c) base");
    ASSERT_NE(data.packages, nullptr);
    EXPECT_EQ(std::vector<int>(data.packages, data.packages + 6), std::vector<int>(6, 0xFF)) << "no packages";

    g_listsReleased = 0;
    data.configLists.releaseLists = [](CMapData::ConfigLists&) { ++g_listsReleased; };
    data.configLists.scales = static_cast<double*>(EngAlloc(2 * sizeof(double)));
    data.configLists.scaleCount = 2;
    data.Clear();
    EXPECT_EQ(g_listsReleased, 1);
    EXPECT_EQ(data.configLists.scales, nullptr);
    EXPECT_EQ(data.configLists.scaleCount, 0u);
    EXPECT_EQ(data.packages, nullptr);
    EXPECT_EQ(data.copyrights.count, 0) << "closing the maps drops them";
    data.Clear();
    EXPECT_EQ(g_listsReleased, 1) << "released once";
}

}  // namespace
