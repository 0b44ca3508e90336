// Builds the current routing configuration from the map configuration when the engine opens
// a map set: the routing layer records, the shared coordinate frame, "routing.cfg", the
// connection handlers and the traffic configurations ("tr_img.ini" or each map's TRAFFIC_CFG).
#pragma once

#include "MapBox.h"

#include <cstdint>
#include <span>

class IMapConfigList;
class CMapDatabaseServices;
class CMapServiceServices;
class CRoutingConfig;
class IRoutingConfigFile;

// What the loader reads of an engine layer (the layer cache's shared layer record).
struct CRoutingEngineLayer {
    MapBox box;
    double frame[4];         // the header's coordinate scale record: scale x, y, origin x, y
    uint8_t routingFlag;
};

// The engine's layer table as the loader sees it.
class CRoutingEngineLayers {
public:
    virtual ~CRoutingEngineLayers() = default;
    // Null for an index outside the table.
    virtual const CRoutingEngineLayer* GetLayer(uint32_t index) const = 0;
};

struct CRoutingLoadContext {
    CMapDatabaseServices* database = nullptr;
    CMapServiceServices* mapService = nullptr;
    const CRoutingEngineLayers* layers = nullptr;
};

class IRoutingConfigLoader {
public:
    virtual ~IRoutingConfigLoader() = default;
    virtual int Load(IMapConfigList& list, CRoutingLoadContext& context, std::span<uint32_t> routingModes) = 0;
};

class CRoutingConfigLoader : public IRoutingConfigLoader {
public:
    // The routing mode Load writes for each layer in use.
    static constexpr uint32_t kRoutingModeInUse = 5;

    // Creates an empty configuration and makes it current.
    CRoutingConfigLoader();
    CRoutingConfigLoader(const CRoutingConfigLoader&) = delete;
    CRoutingConfigLoader& operator=(const CRoutingConfigLoader&) = delete;
    ~CRoutingConfigLoader() override;

    // 1 when the configuration was built, checked and every connection handler accepted it.
    // routingModes: the caller's per-layer table (entries past its end are not written).
    int Load(IMapConfigList& list, CRoutingLoadContext& context, std::span<uint32_t> routingModes) override;
    // Destroys the current configuration and resets the map database's routing state.
    void Reset(IMapConfigList* list, CRoutingLoadContext* context);

    // Traffic from the map set's "tr_img.ini"; counter counts the configurations attempted.
    int LoadTrafficImages(IMapConfigList& list, uint32_t& counter);
    int LoadTrafficImageGroup(IMapConfigList& list, uint32_t& counter, IRoutingConfigFile& file, const char* group);
    // Traffic from each map's [ROUTING] TRAFFIC_CFG.
    int LoadMapTrafficConfigs(IMapConfigList& list, uint32_t& counter);

    CRoutingConfig* GetConfig() const { return m_config; }

private:
    CRoutingConfig* m_config = nullptr;
};
