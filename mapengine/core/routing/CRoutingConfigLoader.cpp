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

// A layer header's frame is its coordinate scale record: scale x, scale y, origin x, origin y.
CCoordScale ScaleOf(const CRoutingEngineLayer& layer)
{
    CCoordScale scale;
    scale.scale[0] = layer.frame[0];
    scale.scale[1] = layer.frame[1];
    scale.origin[0] = layer.frame[2];
    scale.origin[1] = layer.frame[3];
    return scale;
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
        m_config->Clear();
        m_config->excluded.Free();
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
    if (count <= kMaxLayerRecords && config.AllocMapRecords(count)) {
        bool frameTaken = false;
        CCoordScale firstScale;
        bool cfgLoaded = false;
        bool stopped = false;
        CRefStrStd routingMapPath;

        for (uint32_t e = 0; e < count && !stopped; ++e) {
            CMapRoutingRecord& record = config.records[e];
            const int readOk = list.LoadRoutingRecord(config, record, e, config.approximated);
            if (readOk && record.mapType != CMapRoutingRecord::kNoRouting) {
                if (e < routingModes.size())
                    routingModes[e] = kRoutingModeInUse;
                const uint32_t levels = record.groupCount < kRoutingMaxGroups ? record.groupCount : kRoutingMaxGroups;
                bool disabled = false;
                bool haveBox = false;
                MapBox box = {};
                for (uint32_t j = 0; j < levels; ++j) {
                    const CRoutingEngineLayer* layer =
                        context.layers != nullptr ? context.layers->GetLayer(record.groupLayers[j]) : nullptr;
                    if (layer == nullptr)
                        continue;   // names no engine layer: nothing to take from it
                    const CCoordScale scale = ScaleOf(*layer);
                    if (!frameTaken) {
                        firstScale = scale;
                        list.SetCoordScale(config, scale);
                        frameTaken = true;
                    } else if (!disabled && !(firstScale == scale)) {
                        record.mapType = CMapRoutingRecord::kNoRouting;
                        config.excluded.Add(static_cast<uint16_t>(e));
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
                    record.routingBox = box;
                const uint32_t sets = record.routingSetCount < kRoutingMaxSets ? record.routingSetCount : kRoutingMaxSets;
                record.trafficData = 0;
                for (uint32_t j = 0; j < sets; ++j) {
                    const CRoutingEngineLayer* layer =
                        context.layers != nullptr ? context.layers->GetLayer(record.rdbLayers[j]) : nullptr;
                    if (layer != nullptr && layer->routingFlag != 0) {
                        record.trafficData = 1;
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
                    cfgLoaded = list.LoadRoutingSettings(config.settings, *file) != 0;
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

        result = (!stopped && frameTaken && cfgLoaded && config.CheckRoutingSets()) ? 1 : 0;
        if (result) {
            CRefStrStd firstPath;
            if (!list.GetVirtualPath(0, firstPath)) {
                result = 0;
            } else {
                for (uint32_t i = 0; i < CRoutingConfig::GetConnectionCount(); ++i) {
                    CRoutingConnection* handler = CRoutingConfig::GetConnection(i);
                    if (handler == nullptr ||
                        !handler->Connect(routingMapPath.c_str(), firstPath.c_str(), config.settings.routingSetCount)) {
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
    if (config == nullptr || config->GetCostTables() == nullptr)
        return 1;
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
        if (!list.LoadTrafficConfig(config->GetCostTables(), entry->GetNumber(), root, filePath))
            return 0;
    }
    return 1;
}

int CRoutingConfigLoader::LoadMapTrafficConfigs(IMapConfigList& list, uint32_t& counter)
{
    CRoutingConfig* config = m_config;
    if (config == nullptr)
        return 0;
    // Without the traffic database set (the map database has none yet) there is nothing to load into.
    if (config->GetCostTables() == nullptr)
        return 1;
    const uint32_t count = static_cast<uint32_t>(config->records.size());
    for (uint32_t i = 0; i < count; ++i) {
        if (config->records[i].mapType == CMapRoutingRecord::kNoRouting)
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
