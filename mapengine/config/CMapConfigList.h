// The configurations of all maps of the open map sets, one CMapConfig per entry of the map-set
// configuration in entry order, and the operations the engine start-up calls one after the
// other: most run one reader over the maps ("each-stop": map 0, 1, ... while every call so far
// succeeded; "each": every map whatever the results; "first": map 0 only), some combine the
// maps' values into engine-wide ones, a few read keys of the base map (the first map).
//
// Built and used in the start-up's thread; the configurations keep their files open for the
// list's life so that the accessors can still read keys.
#pragma once

#include "CAddressTableRef.h"
#include "CRefStrStd.h"
#include "IFastCacheSource.h"

#include <cstdint>

class CBitTable;
class CIniFile;
class CLayerScaleRanges;
class CLayerScaleRefs;
class CMapConfig;
class CAttributeTable;
using CMapData = CAttributeTable;
class CMapRecord;
class CMapSetConfig;
class CMarineTypeMap;
class INameGroupTable;
class CNamedList;
class CPhonemeSet;
class CProjection;
class CScaleOrderTable;
class CUShortMap;
class IExternalDBase;
class IFeatureTypeTable;
class ILegendFeatureTypes;
class IForbiddenLabelTypes;
class ILabelSettings;
class IMapMultimedia;
class IMapSearchGroups;
class CUShortArray;
class IMovedFieldsDatabase;

// A map's place in the layer table.
struct CConfigLayerRange {
    uint32_t reserved = 0;
    int16_t count = 0;
    uint16_t first = 0;
    uint16_t last = 0;
};

// What the address-tables reader gives for one map.
struct CAddressDbMap {
    int16_t poiIndex = -1;
    int32_t helpIndex = -1;
    CAddressTableRef tables[3];
    CSimpleAddressInfo simpleInfo;
    CRefStrStd path;
    bool hasDatabase = false;
};

// The address database's side of CreateAddressDatabase and LoadCityGroup.
class IAddressDatabaseFactory {
public:
    virtual ~IAddressDatabaseFactory() = default;
    // The database over the ";"-joined names and the maps' tables (maps[0 .. mapCount)); null
    // when it cannot be made or does not open.
    virtual IExternalDBase* Create(const char* names, CMapData& data, IMapSearchGroups& groups, uint32_t totalLayers,
                                  uint32_t groupTotal, CAddressDbMap* maps, uint32_t mapCount) = 0;
    // The abbreviation table of the map data from the text and its code range.
    virtual void CreateAbbreviations(CMapData& data, const char* text, int32_t firstCode, int32_t lastCode) = 0;
    // Prepares the semantic-type table for count maps; finished with the sharing value.
    virtual void PrepareSemanticTypes(uint16_t count) = 0;
    virtual void FinishSemanticTypes(int sharing) = 0;
    // The map data's attribute table from the layer records and the groups[0 .. groupTotal)
    // the maps made.
    virtual void FillAttributeTable(CMapData& /*data*/, IMapSearchGroups& /*groups*/, uint32_t /*groupTotal*/) {}
    // Appends the decoded type of each of the layer's value items; 0 when one does not decode.
    virtual int CollectLayerTypes(CMapData& /*data*/, uint32_t /*layer*/, CUShortArray& /*types*/) { return 1; }
    // The field table of the database's tables (a row per table, a cell per field), which its
    // records read when they show their fields; null when none is made.
    virtual CBitTable* CreateFieldTable(IExternalDBase& /*database*/, CMapData& /*data*/) { return nullptr; }
};

class CMapConfigList final : public IFastCacheSource {
public:
    CMapConfigList() = default;
    ~CMapConfigList() override;
    CMapConfigList(const CMapConfigList&) = delete;
    CMapConfigList& operator=(const CMapConfigList&) = delete;

    // One configuration per entry (entries whose configuration cannot be made are skipped),
    // map numbers by place, first layers by the layers before; the copyrights of the first two
    // maps into the data's list (emptied first). Empty when the first map has no configuration
    // or no main file. The number of maps.
    uint16_t Load(CMapSetConfig& config, CMapData& data);
    void Clear();

    uint16_t GetCount() const { return m_count; }
    uint16_t GetTotalLayers() const { return m_totalLayers; }
    CMapConfig* GetConfig(uint32_t index) const { return index < m_count ? m_configs[index] : nullptr; }

    // ---- Frame keys ----
    // Union of the boxes (west, east, south, north) read, each-stop.
    int GetBoundRect(double (&box)[4]) const;
    void GetInitialCenter(double (&box)[4]) const;
    // The largest first value and the smallest second value of all maps.
    void GetNativeZoom(double& first, double& second) const;
    void GetMetricInfo(double& out) const;
    CProjection* CreateTransform() const;
    void GetCosLatCorrection(double& first, double& second, double defaultFirst) const;
    // Clears the list; map i gets record i.
    int LoadMapControl(CUShortMap& list, const CMapRecord* records) const;
    // [MAP_INFO] BND_BOX of the base map: 1, or 0 when empty.
    int GetMapInfoBox(double (&box)[4]) const;
    // Both 0 without maps.
    double* LoadScales(uint32_t& count) const;

    // ---- Layers ----
    // Unpack tables (map 0 without a default, later maps with map 0's) and layer lines,
    // each-stop; then every map's redundant-label layers and then every map's alternative
    // layers.
    int LoadLayers(CMapData& data, CNamedList& tables);
    uint16_t LoadRedundantLabelLayers(CMapData& data);
    uint16_t LoadAlternativeLayers(CMapData& data);
    int PartitionLayers(CMapData& data);
    uint16_t LoadForbiddenLabelTypes(IForbiddenLabelTypes& table);
    int LoadScaleRanges(CLayerScaleRanges& ranges, const CMapData& data, bool& done);
    int Load3dScaleRanges(CLayerScaleRefs& refs, const CMapData& data, bool& done);
    int Load3dPackages(uint8_t* packages, const CMapData& data);
    int LoadDetailLabelScales(ILabelSettings& settings);
    int LoadDetailStartScales(CMapRecord* records, uint16_t count);
    // Map 0 first 0 and its count; middle maps up to the next map's first layer; the last map
    // up to the total. ranges holds GetCount() of them.
    void GetLayerRanges(CConfigLayerRange* ranges) const;
    // The maps' marked layers (points and texts first) and then their inspection layers, the
    // last map first, as one list for all scales; the inspection layers by global weight when
    // the data has global weights. 0 when the maps give more layers than the total.
    int BuildInspectionOrder(CScaleOrderTable& table, const CMapData& data) const;
    // [TRANSFORMCOORD] ZOOM_TBL of each map as its row; 1 when every row was accepted (every
    // row is offered).
    int LoadScaleTables() const;

    // ---- Map information ----
    int LoadImageTypes(CMapData& data);
    // The layer colour flag, the information record and its parts, each-stop; the legends read
    // the maps' feature types from types.
    int LoadMapInfo(CMapData& data, const ILegendFeatureTypes* types = nullptr);
    uint16_t LoadMarineTypes(CMarineTypeMap& map, CMapData& data);
    int LoadCustomIcons(const void* featureTypes, CMapData& data);

    // ---- Fields, feature types, address search ----
    int LoadFieldInterpreters(CBitTable& settings, INameGroupTable* const* groups, uint32_t groupCount);
    int LoadMovedFields(INameGroupTable* const* groups, uint32_t groupCount, IMovedFieldsDatabase* database);
    // 0 without maps. SHARE_BASEMAP_SEM_TYPES of [SEM_TYPES], else of [FEATURE_TYPES], of the
    // base map: when set only the base map's feature types are read.
    int LoadFeatureTypes(IFeatureTypeTable& table, IAddressDatabaseFactory& factory);
    // Each-stop; the groups the maps made into total.
    int LoadGroups(CMapData& data, IMapSearchGroups& groups, uint32_t& total, IMapMultimedia* media);
    // [GROUPS] CITY_GROUP into cityGroup; ABB_NUM "last first" and ABB_LIST to the factory. 1.
    int LoadCityGroup(CMapData& data, int32_t& cityGroup, IAddressDatabaseFactory& factory) const;
    // The address database of the maps with a data base ("A;B" in map order); null when none
    // has one or it does not open.
    IExternalDBase* CreateAddressDatabase(CMapData& data, IMapSearchGroups& groups, IAddressDatabaseFactory& factory,
                                         CRefStrStd* namesOut = nullptr);
    // An empty set over the layer records, each map's entry, then the set opened on context;
    // null when a map's entry or the open fails.
    CPhonemeSet* LoadPhonemes(const CMapData& data, void* context);

    // ---- Accessors ----
    CIniFile* GetMainIni() const;
    // The POI file (flag set) or the main file; null beyond the count.
    CIniFile* GetIniFile(uint32_t index, int flag) const;
    uint16_t GetFirstLayer(uint32_t index) const;
    uint16_t GetLayerCount(uint32_t index) const;
    static uint16_t GetFirstLayerCount(const CMapConfigList* list);
    int32_t GetFormatKind(uint32_t index) const;
    int GetLayersDirectory(uint32_t index, CRefStrStd& out) const;
    const char* GetFirstLayersDirectory() const;
    const char* GetNameText() const { return m_name.IsEmpty() ? "" : m_name.c_str(); }
    const char* GetEntryPathText(uint32_t index) const;
    CMapSetConfig* GetMapSetConfig() const { return m_mapSet; }

    // ---- What the start-up caches read of the map set ----
    // The entry paths are virtual paths in the maps' containers.
    bool GetFirstEntryPath(CRefStrStd* path) override { return GetMapPath(0, path); }
    uint32_t GetMapCount() override { return m_count; }
    CIniFile* GetIniFile(uint32_t map) override { return GetIniFile(map, 0); }
    bool GetMapPath(uint32_t map, CRefStrStd* path) override;

private:
    CMapConfig** m_configs = nullptr;
    uint16_t m_count = 0;
    CRefStrStd m_name;
    CMapSetConfig* m_mapSet = nullptr;
    uint16_t m_totalLayers = 0;
};
