#include "CRoutingConfigLoader.h"

#include "CRefStrStd.h"
#include "CRoutingConfig.h"
#include "CRoutingConnection.h"
#include "CTokenizer.h"
#include "EngVirtualPath.h"
#include "RoutingMapConfigServices.h"
#include "RoutingDatabaseServices.h"
#include "RoutingMapServices.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kRoutingCfgName = "routing.cfg";
constexpr const char* kTrafficImagesName = "tr_img.ini";
// Longest value read from a traffic configuration key, terminator excluded.
constexpr size_t kTrafficValueMax = 524;
// The record table is counted in 16 bits.
constexpr uint32_t kMaxLayerRecords = 0xFFFF;

// base + name into out; false when the result would pass the engine's path length.
bool JoinPath(const char* base, const char* name, char (&out)[kEngMaxPath + 1])
{
    const size_t baseLength = std::strlen(base);
    const size_t nameLength = std::strlen(name);
    if (baseLength + nameLength > kEngMaxPath)
        return false;
    std::memcpy(out, base, baseLength);
    std::memcpy(out + baseLength, name, nameLength + 1);
    return true;
}

bool SameFrame(const double a[4], const double b[4])
{
    for (int i = 0; i < 4; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

void Unite(MapBox& box, const MapBox& other)
{
    if (other.minX < box.minX) box.minX = other.minX;
    if (other.maxX > box.maxX) box.maxX = other.maxX;
    if (other.minY < box.minY) box.minY = other.minY;
    if (other.maxY > box.maxY) box.maxY = other.maxY;
}

}  // namespace

CRoutingConfigLoader::CRoutingConfigLoader() : m_config(new CRoutingConfig)
{
    CRoutingConfig::SetCurrent(m_config);
}

CRoutingConfigLoader::~CRoutingConfigLoader() { Reset(nullptr, nullptr); }

void CRoutingConfigLoader::Reset(IMapConfigList* list, CRoutingLoadContext* context)
{
    CMapDatabaseServices* database = context != nullptr ? context->database : nullptr;
    if (m_config != nullptr) {
        if (database == nullptr)
            database = m_config->database;
        if (list != nullptr)
            list->ReleaseLayerData(*m_config);
        m_config->ReleaseLayerData();
        m_config->mismatches.Free();
        m_config->coordScale = CCoordScale{};
        delete m_config;   // frees the routing.cfg record's array
        m_config = nullptr;
    }
    CRoutingConfig::SetCurrent(nullptr);
    if (database != nullptr)
        database->ResetRoutingState();
}

int CRoutingConfigLoader::Load(IMapConfigList& list, CRoutingLoadContext& context, std::span<uint32_t> routingModes)
{
    Reset(&list, &context);
    m_config = new CRoutingConfig;
    CRoutingConfig::SetCurrent(m_config);
    CRoutingConfig& config = *m_config;
    config.database = context.database;
    config.mapService = context.mapService;

    const uint32_t count = list.GetCount();
    int result = 0;
    if (count <= kMaxLayerRecords && config.AllocateLayerRecords(count)) {
        bool frameTaken = false;
        double firstFrame[4] = {};
        bool cfgLoaded = false;
        bool stopped = false;
        CRefStrStd routingMapPath;

        for (uint32_t e = 0; e < count && !stopped; ++e) {
            CRoutingLayerRecord& record = config.records[e];
            const int readOk = list.ReadLayerRecord(config, record, e, config.layerSet);
            if (readOk && record.kind != CRoutingLayerRecord::kUnused) {
                if (e < routingModes.size())
                    routingModes[e] = kRoutingModeInUse;
                const uint32_t levels = record.levelCount < kRoutingMaxLevels ? record.levelCount : kRoutingMaxLevels;
                bool disabled = false;
                bool haveBox = false;
                MapBox box = {};
                for (uint32_t j = 0; j < levels; ++j) {
                    const CRoutingEngineLayer* layer =
                        context.layers != nullptr ? context.layers->GetLayer(record.levels[j]) : nullptr;
                    if (layer == nullptr)
                        continue;   // names no engine layer: nothing to take from it
                    if (!frameTaken) {
                        std::memcpy(firstFrame, layer->frame, sizeof firstFrame);
                        std::memcpy(config.frame, layer->frame, sizeof config.frame);
                        list.SetFrame(config, layer->frame);
                        frameTaken = true;
                    } else if (!disabled && !SameFrame(firstFrame, layer->frame)) {
                        record.kind = CRoutingLayerRecord::kUnused;
                        config.mismatches.Add(static_cast<uint16_t>(e));
                        disabled = true;
                    }
                    if (haveBox) {
                        Unite(box, layer->box);
                    } else {
                        box = layer->box;
                        haveBox = true;
                    }
                }
                // A record without usable level layers keeps the box it was read with.
                if (haveBox)
                    record.box = box;
                const uint32_t categories =
                    record.categoryCount < kRoutingMaxCategories ? record.categoryCount : kRoutingMaxCategories;
                record.categoryFlag = 0;
                for (uint32_t j = 0; j < categories; ++j) {
                    const CRoutingEngineLayer* layer =
                        context.layers != nullptr ? context.layers->GetLayer(record.categories[j]) : nullptr;
                    if (layer != nullptr && layer->routingFlag != 0) {
                        record.categoryFlag = 1;
                        break;
                    }
                }
            }

            if (!cfgLoaded) {
                CRefStrStd mapPath;
                if (!list.GetVirtualPath(e, mapPath)) {
                    stopped = true;
                    break;
                }
                char cfgPath[kEngMaxPath + 1];
                std::unique_ptr<IRoutingConfigFile> file = list.CreateConfigFile();
                if (file && JoinPath(mapPath.c_str(), kRoutingCfgName, cfgPath) && file->Open(cfgPath)) {
                    cfgLoaded = list.ParseRoutingCfg(config.values, *file) != 0;
                    if (!cfgLoaded) {
                        stopped = true;
                        break;
                    }
                    routingMapPath = mapPath;
                }
            }
            if (cfgLoaded && !readOk)
                stopped = true;
        }

        result = (!stopped && frameTaken && cfgLoaded && config.IsConsistent()) ? 1 : 0;
        if (result) {
            CRefStrStd firstPath;
            if (!list.GetVirtualPath(0, firstPath)) {
                result = 0;
            } else {
                for (uint32_t i = 0; i < CRoutingConfig::GetConnectionCount(); ++i) {
                    CRoutingConnection* handler = CRoutingConfig::GetConnection(i);
                    if (handler == nullptr ||
                        !handler->Connect(routingMapPath.c_str(), firstPath.c_str(), config.values.routingSets)) {
                        result = 0;
                        break;
                    }
                }
            }
        }
    }

    IMapSetConfig* mapSet = list.GetMapSetConfig();
    if (mapSet != nullptr)
        mapSet->CheckRoutingLayers();

    // Traffic never changes the load result.
    uint32_t attempts = 0;
    const int trafficOk = (mapSet != nullptr && mapSet->IsTrafficImageMode()) ? LoadTrafficImages(list, attempts)
                                                                              : LoadMapTrafficConfigs(list, attempts);
    if (attempts > 0 && trafficOk) {
        if (CCostTables* costs = config.GetCostTables())
            costs->Load();
    }

    config.valid = result;
    if (result && context.mapService != nullptr)
        context.mapService->RefreshRoutingSummary();
    return result;
}

int CRoutingConfigLoader::LoadTrafficImages(IMapConfigList& list, uint32_t& counter)
{
    IMapSetConfig* mapSet = list.GetMapSetConfig();
    std::unique_ptr<IRoutingConfigFile> file = list.CreateConfigFile();
    if (mapSet == nullptr || !file)
        return 0;
    char path[kEngMaxPath + 1];
    if (!EngMakeVirtualPath(mapSet->GetContainer(), kTrafficImagesName, path, sizeof path))
        return 0;
    const int opened = file->Open(path);
    if (!opened)
        return 0;

    char names[kTrafficValueMax + 1];
    file->GetString("MAP2TRAFFIC", "IMAGES", "", names, sizeof names);
    CTokenizer tokenizer(names);
    char name[kTrafficValueMax + 1];
    bool ranGroup = false;
    int result = opened;
    while (tokenizer.ReadToken(name, sizeof name) > 0) {
        if (mapSet->FindRange(name) == nullptr)
            continue;
        ranGroup = true;
        result = LoadTrafficImageGroup(list, counter, *file, name);
        if (!result)
            break;
    }
    return ranGroup ? result : opened;
}

int CRoutingConfigLoader::LoadTrafficImageGroup(IMapConfigList& list, uint32_t& counter, IRoutingConfigFile& file,
                                                const char* group)
{
    IMapSetConfig* mapSet = list.GetMapSetConfig();
    const IMapRange* range = mapSet != nullptr ? mapSet->FindRange(group) : nullptr;
    if (range == nullptr)
        return 0;
    CRoutingConfig* config = m_config;
    const uint32_t entries = range->GetCount();
    for (uint32_t i = 0; i < entries; ++i) {
        char key[12];
        std::snprintf(key, sizeof key, "%u", i);
        char value[kTrafficValueMax + 1];
        if (file.GetString(group, key, "", value, sizeof value) == 0 || value[0] == '\0')
            continue;
        const IMapFileEntry* entry = range->GetEntry(i);
        if (entry == nullptr)
            return 0;
        char root[kEngMaxPath + 1];
        char filePath[kEngMaxPath + 1];
        if (!EngMakeVirtualPath(entry->GetContainer(), "", root, sizeof root) ||
            !EngMakeVirtualPath(entry->GetContainer(), value, filePath, sizeof filePath))
            return 0;
        ++counter;
        CCostTables* costs = config != nullptr ? config->GetCostTables() : nullptr;
        if (!list.LoadTrafficConfig(costs, entry->GetNumber(), root, filePath))
            return 0;
    }
    return 1;
}

int CRoutingConfigLoader::LoadMapTrafficConfigs(IMapConfigList& list, uint32_t& counter)
{
    CRoutingConfig* config = m_config;
    if (config == nullptr)
        return 0;
    const uint32_t count = static_cast<uint32_t>(config->records.size());
    for (uint32_t i = 0; i < count; ++i) {
        if (config->records[i].kind == CRoutingLayerRecord::kUnused)
            continue;
        IRoutingConfigFile* ini = list.GetIniFile(i, 0);
        if (ini == nullptr)
            continue;
        char value[kTrafficValueMax + 1];
        if (ini->GetString("ROUTING", "TRAFFIC_CFG", "", value, sizeof value) == 0 || value[0] == '\0')
            continue;
        ++counter;
        CRefStrStd mapPath;
        char filePath[kEngMaxPath + 1];
        if (!list.GetVirtualPath(i, mapPath) || !JoinPath(mapPath.c_str(), value, filePath))
            return 0;
        if (!list.LoadTrafficConfig(config->GetCostTables(), static_cast<uint16_t>(i), mapPath.c_str(), filePath))
            return 0;
    }
    return 1;
}
