// The map-configuration list's start-up readers (list, frame keys, zoom tables, image types,
// search groups, feature types, map information, address tables) over a base map and ten
// add-ons of 100 to 400 layers in all, against opening the same configuration files with
// CIniFile alone. Reports the time per run and the process's peak resident size after the
// runs; the "ratio" counter of the list run is its time over the files-alone time.
//
// The engine's whole start (CMapEngine::Start over the list's services, the layer data from
// the test double) runs first, on a map set with layer files, against opening its
// configuration files alone inside the same engine; the engine is gone before the list runs.
#include <benchmark/benchmark.h>

#include "CBinaryIniWriter.h"
#include "CContainerImageWriter.h"
#include "CCountingEnginePool.h"
#include "CEngineStartupDouble.h"
#include "CFileProvider.h"
#include "CIniFile.h"
#include "CIniTextWriter.h"
#include "CMapConfig.h"
#include "CMapConfigList.h"
#include "CMapConfigStartup.h"
#include "CMapData.h"
#include "CMapSetConfig.h"
#include "CMapSetListWriter.h"
#include "CMapSetWriter.h"
#include "INameGroupTable.h"
#include "CScaleTable.h"
#include "CStringPool.h"
#include "CVFileSystem.h"
#include "EngAllocators.h"
#include "EngContainers.h"
#include "EngFileStream.h"
#include "EngHooks.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "IAttributeFieldServices.h"
#include "IMapSearchGroups.h"
#include "LayerDataServices.h"
#include "cvnHost.h"

#include <sys/resource.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using cvnMapTesting::CMapSetListWriter;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniSection;

class Group final : public INameGroupTable {
public:
    bool HasIndexMap() const override { return false; }
    int ParseDefinition(char*, uint8_t*, CEngLayerRecord*, uint32_t, uint32_t, uint32_t, bool) override { return 1; }
};

class Groups final : public IMapSearchGroups {
public:
    Groups() : groups(4096) {}
    INameGroupTable* GetGroup(uint32_t g) override { return g < groups.size() ? &groups[g] : nullptr; }
    bool ParseGroupList(const char*, const CMapRecord&, CMapRecord::SearchGroupList&) override { return false; }
    int32_t FindSortTable(const char*) const override { return -1; }
    int32_t SortTableOfFile(const char*) override { return 0; }
    std::deque<Group> groups;
};

class Types final : public IFeatureTypeTable {
public:
    int MakeMapEntry(uint16_t, uint32_t) override { return 1; }
    int AddLine(uint16_t, const char*, uint32_t, uint32_t) override { return 1; }
};

class Factory final : public IAddressDatabaseFactory {
public:
    IExternalDBase* Create(const char*, CMapData&, IMapSearchGroups&, uint32_t, uint32_t, CAddressDbMap*, uint32_t) override
    {
        return nullptr;
    }
    void CreateAbbreviations(CMapData&, const char*, int32_t, int32_t) override {}
    void PrepareSemanticTypes(uint16_t) override {}
    void FinishSemanticTypes(int) override {}
};

// A plain map of n layers with the sections the readers look at.
IniContent MapIni(uint32_t layers, uint32_t map)
{
    IniSection layerSection{"LAYERS", {{"NUMBER", std::to_string(layers)}, {"DB_NAME", "m.db"}}};
    std::string order = std::to_string(layers);
    for (uint32_t i = 0; i < layers; ++i) {
        layerSection.keys.push_back({std::to_string(i), "LAYER_" + std::to_string(i) + " l" + std::to_string(i)});
        order += " " + std::to_string(layers - 1 - i);
    }
    IniSection groups{"GROUPS", {{"NUMBER", "2"}, {"0", "STREETS 1 0 ( 1 2 )"}, {"0_PREFIXES", "rue de la"},
                                 {"1", "CITIES 1 1 ( )"}, {"CITY_GROUP", "1"}}};
    IniSection types{"SEM_TYPES", {{"NUMBER", "20"}}};
    for (int i = 0; i < 20; ++i) {
        types.keys.push_back({std::to_string(i), "type" + std::to_string(i) + " 11 " + std::to_string(i)});
    }
    return IniContent{{layerSection,
                       groups,
                       types,
                       {"ACLV_INFO", {{"TOT_INSP_ORDER", order}}},
                       {"LIMITRECTANGLE", {{"BOUNDRECT", "0 10 0 10"}}},
                       {"TRANSFORMCOORD", {{"MINMAXNATIVEZOOM", "100 5"}, {"ZOOM_TBL", "4 100 1000 10000"}}},
                       {"MAP_INFO", {{"BND_BOX", "0 10 0 10"}, {"MAP_NAME", "MAP" + std::to_string(map)}}},
                       {"TABLES", {{"ZIP_TABLE", "3 2 1 2 3 4"}}},
                       {"COPYRIGHT", {{"1", "(c) map " + std::to_string(map)}}}}};
}

struct MapSetFixture {
    MapSetFixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnMapConfigBench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        char real[PATH_MAX];
        if (::realpath(pattern.c_str(), real) == nullptr) {
            std::abort();
        }
        root = real;
        cvnHost::SetDeviceRoot(root);
        EngPoolSetCallbacks(&cvnMapTesting::CCountingEnginePool::Alloc, &cvnMapTesting::CCountingEnginePool::Realloc,
                            &cvnMapTesting::CCountingEnginePool::Free, &cvnMapTesting::CCountingEnginePool::Size);
        IEngFileProvider* provider = EngGetServices()->FileProvider();
        if (provider == nullptr || provider->GetCallbacks(&table) != 1) {
            std::abort();
        }
        EngSetFileHooks(&table);
        EngSetFileCallbacks(&table);
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        EngCreateAllocators(pool, pool);

        // A base map of 40 layers and ten add-ons of 16 to 34: 290 layers.
        for (uint32_t m = 0; m < 11; ++m) {
            const uint32_t layers = m == 0 ? 40 : 16 + 2 * (m - 1);
            const bool base = m == 0;
            std::vector<ContainerFile> files = {
                {base ? "lay_info.ini" : "add.ini", cvnMapTesting::CIniTextWriter::Build(MapIni(layers, m))}};
            if (!base) {
                files.push_back(CMapSetListWriter::AddMapsText(CMapSetListWriter::ListText({"add.ini"})));
            }
            const std::string relative = "SDMMC/maps/map" + std::to_string(m) + (base ? ".cvi" : ".poi");
            if (!cvnMapTesting::CContainerImageWriter::Write(cvnMapTesting::ContainerImage{files}, root + "/" + relative)) {
                std::abort();
            }
            std::string device = "\\" + relative;
            for (char& c : device) {
                c = c == '/' ? '\\' : c;
            }
            if (EngMountContainer(device.c_str(), nullptr) < 0 || !config.AddMapSet(device.c_str())) {
                std::abort();
            }
            iniPaths.push_back("\\\\.\\" + device + "|" + (base ? "lay_info.ini" : "add.ini"));
        }
        config.BuildEntries();
    }
    ~MapSetFixture()
    {
        config.Close();
        CVFileSystem::DestroyInstance();
        cvnHost::SetDeviceRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::string root;
    EngFileCallbacks table{};
    CMapSetConfig config;
    std::vector<std::string> iniPaths;
};

MapSetFixture& Shared()
{
    static MapSetFixture fixture;
    return fixture;
}

double PeakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// ---- The engine's start ------------------------------------------------------------------------

// A map of n layers with layer files for the engine: names N<i>, files L<i>.
IniContent EngineMapIni(uint32_t layers, uint32_t map)
{
    IniContent ini = MapIni(layers, map);
    IniSection& lines = ini.sections[0];
    for (uint32_t i = 0; i < layers; ++i) {
        lines.keys[2 + i].value = 'N' + std::to_string(i) + " L" + std::to_string(i);
    }
    for (IniSection& section : ini.sections) {
        if (section.name == "ACLV_INFO") {
            section.keys.push_back({"N0", "1 0 5000 1"});
        }
    }
    ini.sections.push_back({"LAYER_CTRL", {{"NUM_MAPS", "1"}, {"MAP0", "100 1e6 0 10 -10 0 0 1"}}});
    return ini;
}

std::string TempRoot()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "cvnMapStartBench.XXXXXX").string();
    char real[PATH_MAX];
    if (::mkdtemp(pattern.data()) == nullptr || ::realpath(pattern.c_str(), real) == nullptr) {
        std::abort();
    }
    return real;
}

struct EngineFixture {
    EngineFixture() : root(TempRoot()), services(&layers)
    {
        cvnHost::SetDeviceRoot(root);
        cvnMapTesting::MapSet set;
        for (uint32_t m = 0; m < 11; ++m) {
            const uint32_t count = m == 0 ? 40 : 16 + 2 * (m - 1);
            const bool base = m == 0;
            cvnMapTesting::MapSetMap map;
            map.container = "map" + std::to_string(m) + (base ? ".cvi" : ".poi");
            map.configName = base ? "lay_info.ini" : "add.ini";
            map.configuration = cvnMapTesting::CIniTextWriter::Build(EngineMapIni(count, m));
            for (uint32_t i = 0; i < count; ++i) {
                cvnMapTesting::MapSetLayer layer;
                layer.header.cellNumber = static_cast<uint16_t>(i + 1);
                layer.header.bounds = {0.0f, 10.0f, -5.0f, 5.0f};
                layer.header.box = {0, -5, 10, 5};
                layer.header.workSize = 4096;
                map.layers.push_back(layer);
                map.files.push_back({'L' + std::to_string(i) + ".clt", "cells"});
            }
            if (!base) {
                map.files.push_back(CMapSetListWriter::AddMapsText(CMapSetListWriter::ListText({"add.ini"})));
            }
            set.maps.push_back(map);
        }
        if (!cvnMapTesting::CMapSetWriter::Write(set, root, &layers.set)) {
            std::abort();
        }
        std::vector<EngMountRecord> mounts;
        for (const std::string& container : layers.set.containers) {
            mounts.push_back({container.c_str(), 0, nullptr, 0});
        }
        engine = CMapEngine::Create(cvnMapTesting::EngineStartParams(), mounts.data(),
                                    static_cast<uint32_t>(mounts.size()));
        if (engine == nullptr) {
            std::abort();
        }
        EngSetStartupServices(&services);
        EngSetLayerDataServices(&layers);
        for (size_t m = 0; m < layers.set.containers.size(); ++m) {
            iniPaths.push_back(cvnMapTesting::CMapSetWriter::VirtualPath(layers.set.containers[m],
                                                                         m == 0 ? "lay_info.ini" : "add.ini"));
        }
    }
    ~EngineFixture()
    {
        CMapEngine::Delete(engine);
        EngSetLayerDataServices(nullptr);
        EngSetStartupServices(nullptr);
        cvnHost::SetDeviceRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // A fresh configuration of the map set.
    bool Fill(CMapSetConfig& config) const
    {
        for (const std::string& container : layers.set.containers) {
            if (config.AddMapSet(container.c_str()) != 1) {
                return false;
            }
        }
        return true;
    }

    std::string root;
    cvnMapTesting::CEngineStartupDouble layers;
    CMapConfigStartup services;
    CMapEngine* engine = nullptr;
    std::vector<std::string> iniPaths;
};

EngineFixture* g_engineFixture = nullptr;
double g_engineFilesAloneSeconds = 0;

EngineFixture& Engine()
{
    if (g_engineFixture == nullptr) {
        g_engineFixture = new EngineFixture();
    }
    return *g_engineFixture;
}

void BM_EngineIniFilesAlone(benchmark::State& state)
{
    EngineFixture& f = Engine();
    const auto start = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        for (const std::string& path : f.iniPaths) {
            CIniFile file;
            if (!file.Open(path.c_str())) {
                state.SkipWithError("a configuration file did not open");
                return;
            }
            benchmark::DoNotOptimize(file.GetInt("LAYERS", "NUMBER", 0));
        }
        ++runs;
    }
    g_engineFilesAloneSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(runs);
    state.counters["peak_rss_mb"] = PeakResidentMb();
}

void BM_EngineStart(benchmark::State& state)
{
    EngineFixture& f = Engine();
    CMapSetConfig config;
    if (!f.Fill(config)) {
        state.SkipWithError("the map set did not list");
        return;
    }
    // The ratio counts the starts alone, not the closing between them.
    double started = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int result = f.engine->Start(config, 1, nullptr, nullptr, 1);
        started += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != kEngStartOpened) {
            state.SkipWithError("the engine did not start");
            return;
        }
        state.PauseTiming();
        f.engine->CloseMaps(1);
        state.ResumeTiming();
        ++runs;
    }
    const double seconds = started / static_cast<double>(runs);
    state.counters["layers"] = static_cast<double>(f.layers.set.layerFiles.size());
    state.counters["peak_rss_mb"] = PeakResidentMb();
    if (g_engineFilesAloneSeconds > 0) {
        state.counters["ratio"] = seconds / g_engineFilesAloneSeconds;
    }
    // The list's benchmarks set the engine's memory up their own way: the engine goes first.
    delete g_engineFixture;
    g_engineFixture = nullptr;
}

double g_filesAloneSeconds = 0;

void BM_IniFilesAlone(benchmark::State& state)
{
    MapSetFixture& f = Shared();
    const auto start = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        for (const std::string& path : f.iniPaths) {
            CIniFile file;
            if (!file.Open(path.c_str())) {
                state.SkipWithError("a configuration file did not open");
                return;
            }
            benchmark::DoNotOptimize(file.GetInt("LAYERS", "NUMBER", 0));
        }
        ++runs;
    }
    g_filesAloneSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(runs);
    state.counters["peak_rss_mb"] = PeakResidentMb();
}

void BM_ConfigListReaders(benchmark::State& state)
{
    MapSetFixture& f = Shared();
    const auto start = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        CMapData data;
        CStringPool names;
        Groups groups;
        Types types;
        Factory factory;
        CMapConfigList list;
        if (list.Load(f.config, data) != 11 || !data.Allocate(list.GetTotalLayers(), list.GetCount())) {
            state.SkipWithError("the map set did not load");
            return;
        }
        data.namePool = &names;
        CScaleTable::Destroy();
        list.LoadScaleTables();
        double box[4];
        list.GetBoundRect(box);
        double zoom[2];
        list.GetNativeZoom(zoom[0], zoom[1]);
        uint32_t total = 0;
        if (!list.LoadImageTypes(data) || !list.LoadGroups(data, groups, total, nullptr) ||
            !list.LoadFeatureTypes(types, factory) || !list.LoadMapInfo(data)) {
            state.SkipWithError("a reader failed");
            return;
        }
        list.CreateAddressDatabase(data, groups, factory);
        int32_t cityGroup = 0;
        list.LoadCityGroup(data, cityGroup, factory);
        std::vector<CConfigLayerRange> ranges(list.GetCount());
        list.GetLayerRanges(ranges.data());
        benchmark::DoNotOptimize(ranges.data());
        data.Clear();
        names.Clear();
        ++runs;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(runs);
    state.counters["peak_rss_mb"] = PeakResidentMb();
    if (g_filesAloneSeconds > 0) {
        state.counters["ratio"] = seconds / g_filesAloneSeconds;
    }
}

BENCHMARK(BM_EngineIniFilesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IniFilesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConfigListReaders)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
