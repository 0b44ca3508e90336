// Doubles of the map configuration, map set, database, map service and connection handlers
// that the routing configuration loader works against, shared by the loader's tests.
#pragma once

#include "CRefStrStd.h"
#include "CRoutingConfig.h"
#include "CRoutingConfigLoader.h"
#include "CRoutingConnection.h"
#include "RoutingDatabaseServices.h"
#include "RoutingMapConfigServices.h"
#include "RoutingMapServices.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace cvnRoutingTesting {

// Configuration files by path: section -> key -> value.
using Sections = std::map<std::string, std::map<std::string, std::string>>;
using FileSystem = std::map<std::string, Sections>;

class FakeConfigFile : public IRoutingConfigFile {
public:
    explicit FakeConfigFile(const FileSystem* files, std::vector<std::string>* opened) : m_files(files), m_opened(opened) {}
    FakeConfigFile(const Sections& contents) : m_contents(contents), m_open(true) {}

    int Open(const char* path) override
    {
        if (m_opened != nullptr)
            m_opened->push_back(path);
        auto it = m_files->find(path);
        if (it == m_files->end())
            return 0;
        m_contents = it->second;
        m_open = true;
        return 1;
    }

    size_t GetString(const char* section, const char* key, const char* defaultValue, char* buffer, size_t size) override
    {
        std::string value = defaultValue;
        if (m_open) {
            auto s = m_contents.find(section);
            if (s != m_contents.end()) {
                auto k = s->second.find(key);
                if (k != s->second.end())
                    value = k->second;
            }
        }
        const size_t n = value.size() < size - 1 ? value.size() : size - 1;
        std::memcpy(buffer, value.data(), n);
        buffer[n] = '\0';
        return n;
    }

private:
    const FileSystem* m_files = nullptr;
    std::vector<std::string>* m_opened = nullptr;
    Sections m_contents;
    bool m_open = false;
};

struct FakeEntry : IMapFileEntry {
    FakeEntry(const char* containerName, uint16_t number) : container(containerName), mapNumber(number) {}
    std::string container;
    uint16_t mapNumber;
    const char* GetContainer() const override { return container.c_str(); }
    uint16_t GetNumber() const override { return mapNumber; }
};

struct FakeRange : IMapRange {
    std::string name;
    std::vector<FakeEntry> entries;
    const char* GetName() const override { return name.c_str(); }
    uint32_t GetCount() const override { return static_cast<uint32_t>(entries.size()); }
    const IMapFileEntry* GetEntry(uint32_t i) const override { return i < entries.size() ? &entries[i] : nullptr; }
};

struct FakeMapSet : IMapSetConfig {
    bool imageMode = false;
    std::vector<FakeRange> ranges;
    int checks = 0;
    void BuildEntries() override {}
    uint32_t GetEntryCount() override { return 0; }
    IMapSetConfig* CopyTo(IMapSetConfig*) const override { return nullptr; }
    const char* GetContainer() const override { return "SET"; }
    bool IsTrafficImageMode() const override { return imageMode; }
    uint32_t GetRangeCount() const override { return static_cast<uint32_t>(ranges.size()); }
    const IMapRange* GetRange(uint32_t i) const override { return i < ranges.size() ? &ranges[i] : nullptr; }
    void CheckRoutingLayers() override { ++checks; }
};

struct FakeMap {
    std::string name;
    CMapRoutingRecord record;
    bool readOk = true;
    Sections ini;
};

struct FakeMapConfigList : IMapConfigList {
    std::vector<FakeMap> maps;
    std::vector<std::unique_ptr<FakeConfigFile>> inis;
    FileSystem files;
    std::vector<std::string> opened;
    FakeMapSet mapSet;
    std::vector<std::tuple<uint16_t, std::string, std::string>> trafficLoads;
    std::string failingTraffic;
    int frames = 0;

    uint32_t GetCount() const override { return static_cast<uint32_t>(maps.size()); }
    int GetName(uint32_t i, CRefStrStd& out) const override
    {
        if (i >= maps.size())
            return 0;
        out = maps[i].name.c_str();
        return 1;
    }
    const char* GetContainer(uint32_t) const override { return "C"; }
    IRoutingConfigFile* GetIniFile(uint32_t i, int) override
    {
        inis.resize(maps.size());
        if (i >= maps.size())
            return nullptr;
        inis[i] = std::make_unique<FakeConfigFile>(maps[i].ini);
        return inis[i].get();
    }
    IMapSetConfig* GetMapSetConfig() override { return &mapSet; }
    std::unique_ptr<IRoutingConfigFile> CreateConfigFile() override
    {
        return std::make_unique<FakeConfigFile>(&files, &opened);
    }
    int LoadRoutingRecord(CRoutingConfig&, CMapRoutingRecord& record, uint32_t i, ApproximatedMapRecord&) override
    {
        record = maps[i].record;
        return maps[i].readOk ? 1 : 0;
    }
    // Reads ROUTING_SETS only; more than 10 sets fails the parse.
    int LoadRoutingSettings(CRoutingSettings& values, IRoutingConfigFile& file) override
    {
        char text[16];
        file.GetString("ROUTING", "ROUTING_SETS", "0", text, sizeof text);
        const int sets = std::atoi(text);
        values.routingSetCount = static_cast<uint8_t>(sets);
        return sets <= 10 ? 1 : 0;
    }
    void SetCoordScale(CRoutingConfig& config, const CCoordScale& scale) override
    {
        config.coordScale = scale;
        ++frames;
    }
    void ReleaseLayerData(CRoutingConfig&) override {}
    int LoadTrafficConfig(CCostTables*, uint16_t map, const char* directory, const char* file) override
    {
        trafficLoads.emplace_back(map, directory, file);
        return failingTraffic != file;
    }
};

struct FakeCostTables : CCostTables {
    int* loads;
    explicit FakeCostTables(int* counter) : loads(counter) {}
    int Load() override { return ++*loads; }
};

struct FakeDatabase : CMapDatabaseServices {
    int resets = 0;
    int costLoads = 0;
    void ResetRoutingState() override { ++resets; }
    bool noCostTables = false;   // the map database without its traffic database set
    std::unique_ptr<CCostTables> CreateCostTables() override
    {
        return noCostTables ? nullptr : std::make_unique<FakeCostTables>(&costLoads);
    }
    std::unique_ptr<ITimeRules> CreateTimeRules(const CRoutingConfig&) override { return nullptr; }
};

struct FakeMapService : CMapServiceServices {
    int refreshes = 0;
    double LengthToDistance(uint32_t length) const override { return length * 0.001; }
    uint32_t DistanceToLength(double distance) const override { return static_cast<uint32_t>(distance * 1000); }
    void RefreshRoutingSummary() override { ++refreshes; }
};

struct FakeConnection : CRoutingConnection {
    int result = 1;
    std::vector<std::tuple<std::string, std::string, uint32_t>> calls;
    int Connect(const char* routingMap, const char* firstMap, uint32_t sets) override
    {
        calls.emplace_back(routingMap, firstMap, sets);
        return result;
    }
};

inline CMapRoutingRecord Record(uint32_t kind, std::vector<uint16_t> levels, std::vector<uint16_t> categories)
{
    CMapRoutingRecord r;
    r.mapType = kind;
    r.groupCount = static_cast<uint16_t>(levels.size());
    for (size_t i = 0; i < levels.size(); ++i)
        r.groupLayers[i] = levels[i];
    r.routingSetCount = static_cast<uint8_t>(categories.size());
    for (size_t i = 0; i < categories.size(); ++i)
        r.rdbLayers[i] = categories[i];
    return r;
}

}  // namespace cvnRoutingTesting
