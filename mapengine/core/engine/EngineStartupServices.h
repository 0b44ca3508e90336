// What the engine object and its start-up use of the map configuration (the per-map
// configuration list; the map-set configuration comes with the start call), the map database
// (the layer data) and the map service (elevation data, place search). Those subsystems install their implementation
// with EngSetStartupServices; tests install doubles. Without services the engine opens nothing.
#pragma once

#include "MapBox.h"

#include <cstdint>

class IMapConfigList;
class CMapContext;
class CAttributeTable;
using CMapData = CAttributeTable;
class IMapSetConfig;
class CLayerPairTable;
class CNamedList;
class CElevationData;
class IPlaceSearchConfig;
class CUShortArray;
class IExternalDBase;
struct CLayerData;
class IFastCacheSource;

// A map's layers in the layer table.
struct CMapLayerRange {
    uint16_t firstLayer;
    uint16_t layerCount;
    uint16_t lastLayer;
};

class IEngineStartupServices {
public:
    virtual ~IEngineStartupServices() = default;

    // ---- Configuration list ----
    // Null when the list cannot be made; an empty list when a map's configuration cannot be read.
    // The maps' copyrights go into data's copyright list.
    virtual IMapConfigList* LoadConfigList(IMapSetConfig& config, CMapData& data) = 0;
    virtual void DestroyConfigList(IMapConfigList* list) = 0;
    // Null when the map set has no start-up caches to offer.
    virtual IFastCacheSource* GetFastCacheSource(IMapConfigList& list) = 0;
    virtual uint32_t GetTotalLayerCount(IMapConfigList& list) = 0;
    virtual void LoadScaleTables(IMapConfigList& list) = 0;
    // Each returns 1 when every map did its part. The maps' unpack tables are found in, or
    // loaded into, the engine's list of them.
    virtual int LoadLayerTables(IMapConfigList& list, CMapData& data, CNamedList& unpackTables) = 0;
    virtual int LoadMapRecords(IMapConfigList& list, CMapData& data) = 0;
    // One range per map, in layer-table order; ranges holds room for the map count.
    virtual int GetLayerRanges(IMapConfigList& list, CMapLayerRange* ranges) = 0;
    virtual int FillLayerValues(IMapConfigList& list, CMapData& data, uint16_t* values) = 0;
    // 0 when a map gives no box.
    virtual int GetBounds(IMapConfigList& list, MapBox* box) = 0;
    virtual int LoadFeatureTypes(IMapConfigList& list, CMapData& data) = 0;
    virtual void LoadSemanticTypes(IMapConfigList& list) = 0;
    virtual int LoadMapInfo(IMapConfigList& list, CMapData& data) = 0;
    // Address database, search table, binding, marine table, city groups, and the two final
    // checks of every map's layers and values.
    virtual int OpenDatabases(IMapConfigList& list, CMapData& data, CMapContext& context) = 0;
    // The success steps: map records, name tables, coordinate system, scale values, unit and
    // picking objects; 0 when the picking object lacks one of its required parts.
    virtual int FinishContext(IMapConfigList& list, CMapData& data, CMapContext& context) = 0;
    virtual int GetMapInfoBounds(IMapConfigList& list, MapBox* box) = 0;
    virtual void GetScaleRange(IMapConfigList& list, double* smallest, double* largest) = 0;
    // The scale information of the maps' configurations; 0 when the list has none.
    virtual int GetScaleInfo(IMapConfigList& list, double* first, double* second) = 0;
    // Frees the name-table helper that FinishContext kept (nothing when none was kept).
    virtual void DestroyNameTableHelper() = 0;
    virtual int FillLayerPairs(IMapConfigList& list, CLayerPairTable& table) = 0;
    // Appends the decoded attribute type of each of the layer's items (in item order, repeats
    // included); 0 when an item cannot be decoded.
    virtual int CollectLayerTypes(CMapData& data, uint32_t layer, CUShortArray& types) = 0;

    // ---- Map database ----
    // The layer data of all layers; it creates the layer cache. Null on failure.
    virtual CLayerData* CreateLayerData(uint32_t layerCount, void* workTable, void* workBuffer) = 0;

    // ---- Address database ----
    // Looks key up in the address database; out receives the database's record. 1 when found.
    virtual int FindRecord(IExternalDBase& db, uint32_t key, void* out) = 0;
    virtual bool HasAddressData(IExternalDBase& db) = 0;

    // ---- Map service ----
    // Null when the maps hold no elevation data.
    virtual CElevationData* LoadElevation(IMapConfigList& list) = 0;
    virtual void CloseElevation(CElevationData* data) = 0;
    virtual IPlaceSearchConfig* CreatePlaceSearch(IMapSetConfig& config, void* dbHandle) = 0;
};

// Null clears; the services must outlive the engine.
void EngSetStartupServices(IEngineStartupServices* services);
IEngineStartupServices* EngGetStartupServices();
