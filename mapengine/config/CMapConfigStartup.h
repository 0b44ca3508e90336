// The engine start-up's configuration calls over the map-configuration list: the list behind
// the engine's IMapConfigList, and the start-up services that run the list's readers in the
// maps' calling order and leave their results in the engine's map data and context.
//
// The address database, the elevation data and the place search have no owner here: their
// calls answer "none", the place search unless a factory is handed in. Readers that fill
// another subsystem's tables run only when that table is handed in (CMapConfigStartupSeams);
// the map database's layer data comes from the services given as mapDatabase.
#pragma once

#include "CIniFile.h"
#include "CTrafficConfig.h"
#include "CMapConfigList.h"
#include "EngineStartupServices.h"
#include "RoutingMapConfigServices.h"

#include <memory>

class CBitTable;
class CScaleOrderTable;
class ILegendFeatureTypes;
class IMovedFieldsDatabase;

// A map's open configuration file for the routing readers; the map's configuration keeps it.
class CMapIniConfigFile final : public IRoutingConfigFile {
public:
    explicit CMapIniConfigFile(CIniFile* file = nullptr) : m_file(file) {}
    // The file stays the one the map opened: 1 when there is one.
    int Open(const char* path) override;
    size_t GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                     size_t size) override;
    CIniFile* File() const { return m_file; }

private:
    CIniFile* m_file;
};

// The engine's handle on the map-configuration list.
class CMapConfigListHandle final : public IMapConfigList {
public:
    CMapConfigListHandle() = default;
    ~CMapConfigListHandle() override = default;
    CMapConfigListHandle(const CMapConfigListHandle&) = delete;
    CMapConfigListHandle& operator=(const CMapConfigListHandle&) = delete;

    // Loads the list; false when the map-set configuration is not one the list can read.
    bool Load(IMapSetConfig& config, CMapData& data);

    CMapConfigList& List() { return m_list; }

    uint32_t GetCount() const override { return m_list.GetCount(); }
    // The folder of the map's configuration file in its container, with its closing separator
    // ("" at the container's root).
    int GetName(uint32_t index, CRefStrStd& out) const override;
    const char* GetContainer(uint32_t index) const override;
    IRoutingConfigFile* GetIniFile(uint32_t index, int flag) override;
    IMapSetConfig* GetMapSetConfig() override;
    std::unique_ptr<IRoutingConfigFile> CreateConfigFile() override;

    // The map's routing record from its main file; junction views go to the image list of
    // the configuration's map service.
    int LoadRoutingRecord(CRoutingConfig& config, CMapRoutingRecord& record, uint32_t index,
                          ApproximatedMapRecord& approximated) override;
    int LoadRoutingSettings(CRoutingSettings& settings, IRoutingConfigFile& file) override;
    void SetCoordScale(CRoutingConfig& config, const CCoordScale& scale) override;
    // Nothing is kept per record here.
    void ReleaseLayerData(CRoutingConfig&) override {}
    // Into the traffic database set, the map database's cost tables; 0 for other tables.
    int LoadTrafficConfig(CCostTables* costTables, uint16_t map, const char* directory, const char* path) override;

private:
    CMapConfigList m_list;
    std::unique_ptr<CMapIniConfigFile[]> m_files;   // main and POI file of each map
    std::unique_ptr<CIniFileHolder> m_trafficFile;  // reused by each map's traffic file
};

// Makes the place search of a map-set configuration (the address database's place groups);
// null when it cannot.
class IPlaceSearchFactory {
public:
    virtual ~IPlaceSearchFactory() = default;
    virtual IPlaceSearchConfig* Create(IMapSetConfig& config, void* dbHandle) = 0;
};

// Tables of other subsystems the readers fill; a reader whose table is absent is not run.
struct CMapConfigStartupSeams {
    IMapSearchGroups* groups = nullptr;               // none: EngGetMapSearchGroups()
    IFeatureTypeTable* featureTypes = nullptr;
    const ILegendFeatureTypes* legendTypes = nullptr; // the same types as the maps' legends read them
    IAddressDatabaseFactory* addressDatabase = nullptr;
    IMovedFieldsDatabase* movedFields = nullptr;
    CBitTable* fieldSettings = nullptr;               // none: the address database's
    ILabelSettings* labelSettings = nullptr;
    IForbiddenLabelTypes* forbiddenLabelTypes = nullptr;
    CScaleOrderTable* inspectionOrder = nullptr;
    IMapMultimedia* multimedia = nullptr;
    IPlaceSearchFactory* placeSearch = nullptr;       // none: no place search
};

class CMapConfigStartup final : public IEngineStartupServices {
public:
    // mapDatabase answers the layer data calls (it must outlive these services); without one
    // there is no layer data and the start fails there.
    explicit CMapConfigStartup(IEngineStartupServices* mapDatabase = nullptr, CMapConfigStartupSeams seams = {})
        : m_mapDatabase(mapDatabase), m_seams(seams)
    {
    }

    IMapConfigList* LoadConfigList(IMapSetConfig& config, CMapData& data) override;
    void DestroyConfigList(IMapConfigList* list) override;
    IFastCacheSource* GetFastCacheSource(IMapConfigList& list) override;
    uint32_t GetTotalLayerCount(IMapConfigList& list) override;
    void LoadScaleTables(IMapConfigList& list) override;
    int LoadLayerTables(IMapConfigList& list, CMapData& data, CNamedList& unpackTables) override;
    int LoadMapRecords(IMapConfigList& list, CMapData& data) override;
    int GetLayerRanges(IMapConfigList& list, CMapLayerRange* ranges) override;
    int FillLayerValues(IMapConfigList&, CMapData&, uint16_t*) override { return 0; }
    int GetBounds(IMapConfigList& list, MapBox* box) override;
    int LoadFeatureTypes(IMapConfigList& list, CMapData& data) override;
    void LoadSemanticTypes(IMapConfigList&) override {}
    int LoadMapInfo(IMapConfigList& list, CMapData& data) override;
    int OpenDatabases(IMapConfigList& list, CMapData& data, CMapContext& context) override;
    // The address database's field table is made here, once the database is open and the
    // state list read.
    int FinishContext(IMapConfigList& list, CMapData& data, CMapContext& context) override;
    int GetMapInfoBounds(IMapConfigList& list, MapBox* box) override;
    void GetScaleRange(IMapConfigList& list, double* smallest, double* largest) override;
    int GetScaleInfo(IMapConfigList&, double*, double*) override { return 0; }
    void DestroyNameTableHelper() override {}
    int FillLayerPairs(IMapConfigList&, CLayerPairTable&) override { return 0; }
    // The address database decodes the layer's items; without one every layer has the empty
    // type set.
    int CollectLayerTypes(CMapData& data, uint32_t layer, CUShortArray& types) override;

    CLayerData* CreateLayerData(uint32_t layerCount, void* workTable, void* workBuffer) override;

    int FindRecord(IExternalDBase&, uint32_t, void*) override { return 0; }
    bool HasAddressData(IExternalDBase&) override { return false; }
    // The elevation levels of the list's maps; null when none of them has any.
    CElevationData* LoadElevation(IMapConfigList& list) override;
    void CloseElevation(CElevationData* data) override;
    IPlaceSearchConfig* CreatePlaceSearch(IMapSetConfig& config, void* dbHandle) override
    {
        return m_seams.placeSearch != nullptr ? m_seams.placeSearch->Create(config, dbHandle) : nullptr;
    }

    // The search groups the last start made (LoadFeatureTypes).
    uint32_t GroupTotal() const { return m_groupTotal; }

private:
    IMapSearchGroups* Groups() const;
    // The scale lists, map control and overview scales into the map data.
    int LoadDrawingLists(CMapConfigList& list, CMapData& data);

    IEngineStartupServices* m_mapDatabase;
    CMapConfigStartupSeams m_seams;
    uint32_t m_groupTotal = 0;
};
