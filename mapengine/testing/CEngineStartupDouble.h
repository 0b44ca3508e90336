// Doubles of what the engine's start-up asks of the map configuration list, the map database
// and the map service, over a map set written with CMapSetWriter, and a fixture that creates
// the engine over it. The map-set configuration comes from the test.
#pragma once

#include "CLayerCache.h"
#include "CLayerPairTable.h"
#include "CMapEngine.h"
#include "CMapSetWriter.h"
#include "CRefStrStd.h"
#include "CUShortArray.h"
#include "EngFileStream.h"
#include "EngineStartupServices.h"
#include "IExternalDBase.h"
#include "IFastCacheSource.h"
#include "LayerDataServices.h"
#include "RoutingMapConfigServices.h"

#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cvnMapTesting {

// Stands in for the map service's elevation data: the engine only hands the pointer on.
struct FakeElevationData {
    int serial = 0;
};
inline int ElevationSerial(CElevationData* data)
{
    return reinterpret_cast<FakeElevationData*>(data)->serial;
}

inline void* Alloc(uint32_t size)
{
    return std::malloc(size == 0 ? 1 : size);
}
inline void* Realloc(void* block, uint32_t size)
{
    return std::realloc(block, size == 0 ? 1 : size);
}
inline void Free(void* block)
{
    std::free(block);
}
inline uint32_t Size(void*)
{
    return 0;
}
inline void* HookAlloc(uint32_t size, int zero)
{
    return zero ? std::calloc(1, size == 0 ? 1 : size) : Alloc(size);
}
inline void* DbAlloc(size_t size)
{
    return std::malloc(size == 0 ? 1 : size);
}
inline void DbFree(void* block, uintptr_t)
{
    std::free(block);
}

inline CMapEngineStartParams EngineStartParams()
{
    CMapEngineStartParams p{};
    p.memory.poolLimit = 64u << 20;
    p.memory.pool = {kEngModeCallbacks, nullptr, nullptr, &Alloc, &Realloc, &Free, &Size};
    p.memory.allocatorA = {kEngAllocatorCallbacks, nullptr, 0, &Alloc, &Realloc, &Free, nullptr};
    p.memory.hooks = {kEngModeCallbacks, nullptr, nullptr, &HookAlloc, &Realloc, &Free};
    p.memory.allocatorB = {kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
    p.memory.database = {1, nullptr, nullptr, &DbAlloc, 0, &DbFree};
    return p;
}

class FakeConfigList final : public IMapConfigList {
public:
    explicit FakeConfigList(uint32_t maps) : m_maps(maps) {}
    uint32_t GetCount() const override { return m_maps; }
    int GetName(uint32_t, CRefStrStd&) const override { return 0; }
    const char* GetContainer(uint32_t) const override { return nullptr; }
    IRoutingConfigFile* GetIniFile(uint32_t, int) override { return nullptr; }
    IMapSetConfig* GetMapSetConfig() override { return nullptr; }
    std::unique_ptr<IRoutingConfigFile> CreateConfigFile() override { return nullptr; }
    int LoadRoutingRecord(CRoutingConfig&, CMapRoutingRecord&, uint32_t, ApproximatedMapRecord&) override { return 0; }
    int LoadRoutingSettings(CRoutingSettings&, IRoutingConfigFile&) override { return 0; }
    void SetCoordScale(CRoutingConfig&, const CCoordScale&) override {}
    void ReleaseLayerData(CRoutingConfig&) override {}
    int LoadTrafficConfig(CCostTables*, uint16_t, const char*, const char*) override { return 0; }

private:
    uint32_t m_maps;
};

// The maps' address database: finds the keys it holds.
class FakeAddressDb final : public IExternalDBase {
public:
    explicit FakeAddressDb(std::map<uint32_t, int> records) : records(std::move(records)) {}
    IExternalDBase* Clone(void*) override { return new FakeAddressDb(records); }

    std::map<uint32_t, int> records;
};

// The steps of the start-up that can be made to fail.
enum class StartupStep { None, LayerTables, LayerData, FeatureTypes, MapInfo, Databases, Picking, LayerTypes };

// The map configuration list, map database and map service over a written map set.
class CEngineStartupDouble final : public IEngineStartupServices, public ILayerDataServices, public IFastCacheSource {
public:
    IMapConfigList* LoadConfigList(IMapSetConfig& config, CMapData&) override
    {
        loadedFrom = &config;
        ++listsLoaded;
        return new FakeConfigList(static_cast<uint32_t>(set.containers.size()));
    }
    void DestroyConfigList(IMapConfigList* list) override
    {
        ++listsDestroyed;
        delete list;
    }
    IFastCacheSource* GetFastCacheSource(IMapConfigList&) override { return useCaches ? this : nullptr; }
    bool GetFirstEntryPath(CRefStrStd* path) override { return GetMapPath(0, path); }
    uint32_t GetMapCount() override { return static_cast<uint32_t>(set.containers.size()); }
    CIniFile* GetIniFile(uint32_t) override { return nullptr; }
    bool GetMapPath(uint32_t map, CRefStrStd* path) override
    {
        return map < set.containers.size() && path->Assign(set.containers[map].c_str(), set.containers[map].size());
    }
    uint32_t GetTotalLayerCount(IMapConfigList&) override { return static_cast<uint32_t>(set.layerFiles.size()); }
    void LoadScaleTables(IMapConfigList&) override { ++scaleLoads; }
    int LoadLayerTables(IMapConfigList&, CMapData&, CNamedList&) override { return failing != StartupStep::LayerTables; }
    int LoadMapRecords(IMapConfigList&, CMapData&) override { return 1; }
    int GetLayerRanges(IMapConfigList&, CMapLayerRange* ranges) override
    {
        const auto layers = static_cast<uint16_t>(set.layerFiles.size());
        for (size_t m = 0; m < set.firstLayers.size(); ++m) {
            const uint16_t first = set.firstLayers[m];
            const uint16_t end = m + 1 < set.firstLayers.size() ? set.firstLayers[m + 1] : layers;
            ranges[m] = {first, static_cast<uint16_t>(end - first), static_cast<uint16_t>(end - 1 + badRange)};
        }
        return 1;
    }
    int FillLayerValues(IMapConfigList&, CMapData&, uint16_t*) override { return 1; }
    int GetBounds(IMapConfigList&, MapBox*) override { return 0; }
    int LoadFeatureTypes(IMapConfigList&, CMapData&) override { return failing != StartupStep::FeatureTypes; }
    void LoadSemanticTypes(IMapConfigList&) override {}
    int LoadMapInfo(IMapConfigList&, CMapData&) override { return failing != StartupStep::MapInfo; }
    int OpenDatabases(IMapConfigList&, CMapData&, CMapContext& context) override
    {
        if (!addressRecords.empty()) {
            context.addressDb = new FakeAddressDb(addressRecords);
        }
        return failing != StartupStep::Databases;
    }
    int FinishContext(IMapConfigList&, CMapData&, CMapContext&) override { return failing != StartupStep::Picking; }
    int GetMapInfoBounds(IMapConfigList&, MapBox*) override { return 0; }
    void GetScaleRange(IMapConfigList&, double* smallest, double* largest) override
    {
        *smallest = 100.0;
        *largest = 500000.0;
    }
    int GetScaleInfo(IMapConfigList&, double* first, double* second) override
    {
        *first = 25.0;
        *second = 750.0;
        return 1;
    }
    void DestroyNameTableHelper() override { ++nameHelperDestroyed; }
    int FindRecord(IExternalDBase& db, uint32_t key, void* out) override
    {
        const auto& records = static_cast<FakeAddressDb&>(db).records;
        const auto found = records.find(key);
        if (found == records.end()) {
            return 0;
        }
        *static_cast<int*>(out) = found->second;
        return 1;
    }
    bool HasAddressData(IExternalDBase& db) override { return !static_cast<FakeAddressDb&>(db).records.empty(); }
    int FillLayerPairs(IMapConfigList&, CLayerPairTable& table) override
    {
        table.Entry(0)[0] = 7;
        return 1;
    }
    int CollectLayerTypes(CMapData&, uint32_t layer, CUShortArray& types) override
    {
        if (failing == StartupStep::LayerTypes) {
            return 0;
        }
        for (uint16_t t : layerTypes[layer]) {
            types.Append(t);
        }
        return 1;
    }
    CLayerData* CreateLayerData(uint32_t layerCount, void*, void*) override
    {
        if (failing == StartupStep::LayerData || layerCount != set.layerFiles.size()) {
            return nullptr;
        }
        streams.assign(layerCount * kLayerFilesPerLayer, CEngineStream{});
        for (uint32_t i = 0; i < layerCount; ++i) {
            EngFileOpen(set.layerFiles[i].c_str(), &streams[i * kLayerFilesPerLayer + kLayerFileCells]);
            EngFileOpen(set.indexFiles[i].c_str(), &streams[i * kLayerFilesPerLayer + kLayerFileIndex]);
        }
        data = CLayerData{};
        data.streams = streams.data();
        data.layerCount = layerCount;
        return CLayerCache::Create(layerCount) != nullptr ? &data : nullptr;
    }
    CElevationData* LoadElevation(IMapConfigList&) override
    {
        if (!hasElevation) {
            return nullptr;
        }
        ++liveElevations;
        auto* data = new FakeElevationData;
        data->serial = ++elevationSerial;
        return reinterpret_cast<CElevationData*>(data);
    }
    void CloseElevation(CElevationData* data) override
    {
        --liveElevations;
        delete reinterpret_cast<FakeElevationData*>(data);
    }
    IPlaceSearchConfig* CreatePlaceSearch(IMapSetConfig&, void*) override { return nullptr; }

    // The layer data's views.
    CLayerData* Open(CLayerData* source, int, void*) override
    {
        ++views;
        return new CLayerData(*source);
    }
    int Close(CLayerData* layerData) override
    {
        if (layerData == &data) {
            for (CEngineStream& stream : streams) {
                EngFileClose(&stream);
            }
            CLayerCache::Delete(CLayerCache::Instance());
        } else {
            --views;
            delete layerData;
        }
        return 1;
    }

    WrittenMapSet set;
    IMapSetConfig* loadedFrom = nullptr;   // the configuration the last list was loaded from
    std::vector<CEngineStream> streams;
    CLayerData data;
    std::map<uint32_t, std::vector<uint16_t>> layerTypes;
    StartupStep failing = StartupStep::None;
    uint16_t badRange = 0;
    int listsLoaded = 0;
    int listsDestroyed = 0;
    int scaleLoads = 0;
    int nameHelperDestroyed = 0;
    std::map<uint32_t, int> addressRecords;
    std::atomic<int> views{0};
    bool useCaches = false;
    bool hasElevation = false;
    int liveElevations = 0;
    int elevationSerial = 0;
};

class EngineStartupTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        EngSetStartupServices(&fake_);
        EngSetLayerDataServices(&fake_);
    }
    void TearDown() override
    {
        CMapEngine::Delete(engine_);
        EXPECT_EQ(CMapEngine::Instance(), nullptr);
        EXPECT_EQ(CLayerCache::Instance(), nullptr);
        EXPECT_EQ(fake_.views, 0);
        EXPECT_EQ(fake_.liveElevations, 0);
        EngSetStartupFlag(0);
        EngSetLayerDataServices(nullptr);
        EngSetStartupServices(nullptr);
        DeviceRootTest::TearDown();
    }

    static MapSetLayer Layer(uint16_t cellNumber, uint8_t version = 0)
    {
        MapSetLayer layer;
        layer.header.cellNumber = cellNumber;
        layer.header.version = version;
        layer.header.bounds = {static_cast<float>(cellNumber), static_cast<float>(cellNumber + 10), -5.0f, 5.0f};
        layer.header.box = {cellNumber, -5, cellNumber + 10, 5};
        layer.header.workSize = 4096;
        return layer;
    }
    // Two maps: the first with two layers, the second with one.
    static MapSet TwoMaps(uint8_t lastVersion = 0)
    {
        MapSet set;
        MapSetMap first;
        first.container = "base.img";
        first.configuration = "[MAP_INFO]\r\n";
        first.layers = {Layer(1), Layer(2)};
        MapSetMap second;
        second.container = "extra.img";
        second.layers = {Layer(3, lastVersion)};
        set.maps = {first, second};
        return set;
    }

    // Writes the map set and creates the engine over its containers and the further ones.
    void CreateOver(const MapSet& set, const std::vector<std::string>& moreContainers = {})
    {
        ASSERT_TRUE(CMapSetWriter::Write(set, Host(""), &fake_.set));
        std::vector<EngMountRecord> mounts;
        for (const std::string& container : fake_.set.containers) {
            mounts.push_back({container.c_str(), 0, nullptr, 0});
        }
        for (const std::string& container : moreContainers) {
            mounts.push_back({container.c_str(), 0, nullptr, 0});
        }
        engine_ = CMapEngine::Create(EngineStartParams(), mounts.data(), static_cast<uint32_t>(mounts.size()));
        ASSERT_NE(engine_, nullptr);
    }

    std::vector<int> rasterLog_;   // outlives the engine, which tells its lists at destruction
    CEngineStartupDouble fake_;
    CMapEngine* engine_ = nullptr;
};

}  // namespace cvnMapTesting
