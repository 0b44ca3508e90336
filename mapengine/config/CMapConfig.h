// The configuration of one map: its main configuration file inside the map's container, an
// optional POI file with further layers and, in the common format, the platform's two settings
// files. Create picks the class: the common classes (by the engine's device flag) when the main
// file asks for the common format, else the styled or the plain class by the shape of the first
// layer line. Callers hold and pass the shared base; the readers of the configuration's
// sections reach the files through the Get*Ini operations.
//
// The objects belong to the map-configuration list and keep their files open for their whole
// life; one thread reads them.
#pragma once

#include "CRefStrStd.h"

#include <cstddef>
#include <cstdint>

class CIniFile;
class CLayerScaleRanges;
class CLayerScaleRefs;
class CAddressTableRef;
class CBitTable;
class CAttributeTable;
using CMapData = CAttributeTable;
class INameGroupTable;
class IFeatureTypeTable;
class ILegendFeatureTypes;
class IMovedFieldsDatabase;
class CMapFileEntry;
class CMapRecord;
class CMarineTypeMap;
class CNamedList;
class CProjection;
class CScaleList;
class CSemanticTypeTable;
class CUnpackTable;
class CUShortMap;
class CPhonemeSet;
class CSimpleAddressInfo;
class IForbiddenLabelTypes;
class IIconTable;
class ILabelSettings;
class IMapMultimedia;
class IMapSearchGroups;
struct CEngLayerRecord;
struct CEngineStream;
struct CTokenizer;

class CMapConfig {
public:
    enum : int32_t { kFormatPlain = 0, kFormatStyled = 1, kFormatUndetermined = 2 };
    static constexpr uint16_t kAllLayersInMain = 0xFFFF;
    // Include files are read whole; larger ones are refused.
    static constexpr int32_t kMaxIncludeSize = 4 << 20;

    // A layer group: its first engine-wide draw-order position (-1 when empty) and its size.
    struct LayerGroup {
        int16_t start = -1;
        uint16_t count = 0;
    };

    // The configuration of the entry's map; null when its main file does not open, when neither
    // the main nor the POI file declares layers (outside the common format), or when the
    // common format meets a device flag other than 0 or 1.
    static CMapConfig* Create(const CMapFileEntry& entry);
    virtual ~CMapConfig();
    CMapConfig(const CMapConfig&) = delete;
    CMapConfig& operator=(const CMapConfig&) = delete;

    // The entry's main file (its entry path inside its container), opened; null when it does not open.
    static CIniFile* OpenMainIni(const CMapFileEntry& entry);
    // The POI file named by [POI] POI_CONFIG of the main file: from the container's root when
    // [PATHES] LAYERS_PATH is set, else beside the main file. Null when not named or not opened.
    static CIniFile* OpenPoiIni(const CMapFileEntry& entry, CIniFile& main);
    // (Re)opens the POI file: its layers follow the main file's and the POI index defaults to 0
    // when it adds any, else to -1.
    void LoadPoiIni();
    // Closes and reopens the main file; the main file's layer count, 0 when it does not open.
    uint16_t ReopenMainIni();
    // [PATHES] LAYERS_PATH of the file as a folder, else the folder of the entry path; empty
    // (0) when unusable.
    static int GetLayersDirectory(const CMapFileEntry& entry, CIniFile* file, CRefStrStd& out);
    void RefreshLayersDirectory();
    // A file named in the configuration: joined to the layers directory, or without one to the
    // folder of the base path; an absolute name stands for itself. Empty (0) when unusable.
    int ResolvePath(const char* basePath, const char* name, CRefStrStd& out) const;
    // A value "#name" (blanks after the '#' skipped) names the file directory + name inside the
    // entry's container: 1 and its path. Any other value: 0 and an empty path.
    static int ResolveInclude(const char* directory, const CMapFileEntry& entry, const char* value, CRefStrStd& out);
    // The include file's whole text, NUL-terminated, in an engine pool block the caller frees
    // with EngPoolFree; null when the value is no include or the file cannot be read.
    static char* ReadInclude(const char* directory, const CMapFileEntry& entry, const char* value, CRefStrStd& out);
    // [BRAND_OPT] OPT_FILE of the file, resolved like the POI file and made a path inside the
    // entry's container, cut to size; 0 without a file or a name.
    static int GetBrandOptionsPath(const CMapFileEntry& entry, CIniFile* file, char* out, uint32_t size);

    virtual int IsStyled() const = 0;
    virtual CIniFile* GetMainIni() const { return m_main; }
    virtual CIniFile* GetPoiIni() const { return m_poi; }
    // The files of the platform's colour, symbol, scale and option sections: the main and POI
    // files, or the settings files in the common format.
    virtual CIniFile* GetSettingsIni() const { return m_main; }
    virtual CIniFile* GetPoiSettingsIni() const { return m_poi; }

    // ---- Layer lines and layer files ----
    // Longest layer name and layer file stem a line may give; a longer token fails its line.
    static constexpr uint32_t kMaxLayerName = 559;
    static constexpr uint32_t kMaxLayerStem = 251;

    // Reads the map's layer lines into its part of the map data (records, files, queue sizes,
    // visibility), then the draw order. 1; 0 when the map's layers do not fit the map data, a
    // line is missing, empty or has an over-long name or stem, or a layer file that must open
    // does not. The layers read before a failure keep what was written.
    virtual int LoadLayers(CMapData& data) = 0;

    // ---- Layer order, groups and flags ----
    // The map's part of the draw order: its layers in numbering order, or as [LAYERS] ORDERDRAW
    // of the main and of the POI file give them; then the global weights.
    void LoadDrawOrder(CMapData& data);
    // [LAYERS] GLOBAL_WEIGHTS into the layer records and the map record's weights flag.
    void LoadGlobalWeights(CMapData& data);
    // [LAYERS] S_LAYS as one byte per layer, or none.
    void LoadMarkedLayers();
    // Whether the engine layer belongs to the marked group.
    int IsMarkedLayer(uint32_t engineLayer, const CMapData& data) const;
    // Rewrites the map's draw order as its regular, marked and kind-15 groups. 0, with nothing
    // written, when a layer would land in two groups or the draw order names a layer of
    // another map.
    int PartitionLayers(CMapData& data);
    // The marked group and the layers to inspect, top-most first, as engine layers. Each array
    // must hold the map's layer count; no more is given out.
    void GetInspectionOrder(const CMapData& data, uint16_t* marked, uint16_t& markedCount, uint16_t* inspection,
                            uint16_t& inspectionCount);
    // [LAYERS] or, in the plain format, [ACLV_INFO] TOT_INSP_ORDER; its length.
    virtual int GetInspectionOrderText(char* buffer, uint32_t size);
    // [DYNA_LBLS_ACLV_INFO] REDUNDANCY_LBLS_LAYS and [ROUTING] ALT_LAYS as layer flags.
    void LoadRedundantLabelLayers(CMapData& data);
    void LoadAlternativeLayers(CMapData& data);
    // [DYNA_LBLS_ACLV_INFO] FORBIDDEN_SEM_TYPES into the map service's table.
    void LoadForbiddenLabelTypes(IForbiddenLabelTypes& table);
    // The map's unpack table ([PACK_LAYS] UNPACK_TBL, else the default) for all its layers,
    // then the tables of the numbered [PACK_LAYS] lines of the main and the POI file. 0 when a
    // named table cannot be loaded.
    int BindUnpackTables(CMapData& data, const CUnpackTable* defaultTable, CNamedList& tables);
    // The numbered [PACK_LAYS] lines of one file, whose layers start at the engine layer
    // firstLayer and number fileLayers.
    int LoadPackedLayers(CIniFile& file, uint32_t firstLayer, uint32_t fileLayers, CMapData& data,
                         CNamedList& tables);
    // The table of a file named in the configuration: from the layers directory inside the
    // map's container unless the name has a drive letter. Loaded once per path; null when it
    // cannot be loaded.
    CUnpackTable* GetUnpackTable(const char* name, CNamedList& tables) const;

    // ---- Scale ranges, detail levels and 3D-building levels ----
    static constexpr int kDetailLevels = 5;

    // The visibility and label lists of the map's layers from their scale-range keys (styled
    // lists snap to the map's zoom levels). 1; 0 when the map has no layers, they lie outside
    // the lists, or a list cannot be built. A layer without keys keeps empty lists.
    virtual int LoadScaleRanges(CLayerScaleRanges& ranges, const CMapData& data) = 0;
    // For a map of image type 7: a model list and four resolution lists per layer from the
    // [3DBUILD_INFO] rows of the main file's layers. 1 (nothing to do for other maps); 0 when
    // the map has no layers or a list cannot be built.
    int Load3dScaleRanges(CLayerScaleRefs& refs, const CMapData& data);
    // The model and texture packages of the main file's layers, two bytes per engine layer. 1.
    int Load3dPackages(uint8_t* packages, const CMapData& data);
    // The base map's detail start scales into records 1 to count - 1 and its detail label
    // scales into the label settings, from [START_MAPDETAIL] of the settings file; the
    // defaults when a value is not five zoom levels. Styled formats only: 1, or 0 without a
    // settings file (nothing changes); the plain formats answer 0.
    virtual int LoadDetailStartScales(CMapRecord* /*records*/, uint16_t /*count*/) { return 0; }
    virtual int LoadDetailLabelScales(ILabelSettings& /*settings*/) { return 0; }

    // ---- Map information record ----
    // Flags of ReadNumberList: the value begins with a count; items are pairs; the second of a
    // pair is a semantic type name (table 3 of types; 0 when unknown).
    static constexpr uint32_t kListCounted = 1;
    static constexpr uint32_t kListPairs = 2;
    static constexpr uint32_t kListSemanticNames = 4;

    // The record's name, kind, role, identifiers, versions, shields, search groups, box and
    // (for role-2 maps) start scale and region, version texts, copyrights and switches. 1;
    // 0 without [MAP_INFO] BND_BOX, the rest then unread and the record not marked loaded.
    int LoadMapInfo(CMapRecord& record, const CMapData& data);
    // The entry's container, file name and folder, and the image type. 1.
    int LoadImageType(CMapRecord& record) const;
    // [COPYRIGHT] "1", "2", ... into the free places of the engine's list (nine in all).
    void LoadCopyrights(CMapData& data) const;
    // [MAP_INFO] START_SCALE of the settings file in the shared text buffer; its length.
    int GetStartScaleText(char*& text) const;
    // Items of 16-bit numbers (pairs with kListPairs) from a key. Into array, whose capacity
    // items are filled with fill first, or with out set into an EngAlloc block of the items
    // counted (*out null when there are none). At most capacity items, or the leading count
    // (a negative one counts as capacity); the number read.
    static uint32_t ReadNumberList(CIniFile* file, const char* section, const char* key, uint16_t* array,
                                   uint32_t capacity, uint16_t fill, uint32_t flags, uint16_t** out,
                                   const CSemanticTypeTable* types);

    // ---- Colours, symbols, icons and marine types ----
    // The record's information parts for the format kind, user colours unset and contour
    // colours "GREEN"; the styled classes also read the superlayer and navaids values (role-2
    // maps), the layers' type codes and the colours of the settings file, whose legend entries
    // style the members of the map's feature types in types (none without). 1.
    virtual int InitMapInfoParts(CMapRecord& record, CMapData& data, const ILegendFeatureTypes* types = nullptr);
    // The plain classes' [GA_INFO] lines of the settings file; the styled classes give the
    // feature types of the fixed marine semantic types their marine type.
    virtual void LoadMarineTypes(CMarineTypeMap& map, CMapRecord& record, const CMapData& data);
    // The POI icon map text of the POI settings file in the shared text buffer: its length, 0
    // when none (and always in the plain classes).
    virtual int GetPoiIconMapText(char*& text)
    {
        text = nullptr;
        return 0;
    }
    // Applies the POI icon map and loads the map's custom icons into the record. 1; 0 when a
    // step fails or there is nothing to load (always in the plain classes).
    virtual int LoadCustomIcons(const void* /*featureTypes*/, CMapRecord& /*record*/) { return 0; }

    // ---- Attribute field settings and feature types ----
    // Characters of an interpreter name between its two '!'; a longer name is cut.
    static constexpr uint32_t kMaxInterpreterName = 29;
    // Feature types a map may declare.
    static constexpr uint32_t kMaxFeatureTypes = 0xFFFF;

    // The map's search groups are groups[firstSearchGroup] on, searchGroupCount of them, within
    // the groupCount the engine has; "group g" in the keys below is the map's g-th.

    // A moved-field list from [EMBEDDED_DB] MOVED_FIELDS of the POI file for every search group
    // with an index map whose table the data base holds. 1.
    int LoadMovedFields(INameGroupTable* const* groups, uint32_t groupCount, IMovedFieldsDatabase* database);
    // [FLDS_INTERPRETATORS] lines "!name! count group field ..." and [UNVISIBLE_FIELDS] FIELDS
    // "count group field ..." into the field settings, whose rows are data-base tables. 1 when
    // every line applied; 0 for an unknown interpreter, a group of no table or a field the
    // settings lack (the interpreter lines end there; a hidden field ends the call at once).
    int LoadFieldInterpreters(CBitTable& settings, INameGroupTable* const* groups, uint32_t groupCount);
    // The file of the feature-type lines: the main file (flag 0), or the added file that
    // [SEM_TYPES] or [FEATURE_TYPES] USE_ADD_FILE names (flag 1), which the caller closes. A
    // named file that does not open falls back to the main file.
    void OpenFeatureTypeFile(CIniFile*& file, int& flag) const;
    // The feature-type lines into the table under the map's number; 1 when every line was
    // accepted (a refused line does not stop the reading).
    int LoadFeatureTypes(IFeatureTypeTable& table);

    // ---- Address search: search groups, data base and tables, phonemes ----
    // Longest data-base file name.
    static constexpr uint32_t kMaxDbName = 255;
    // The language of a map that names none.
    static constexpr int32_t kDefaultPhonemeLanguage = 40;
    // Phoneme types by name: "NT_SAMPA" and empty 0, "TA_L&H" 1, others 2.
    static constexpr int32_t kPhonemeTypeOther = 2;

    // The map's search groups from groups[firstGroup] on: the [GROUPS] definitions with their
    // keys, the POI group over the POI file's layers, then one group for each layer no group
    // took. A refused definition ends the list (its other keys are still read) and suppresses
    // the POI and the default groups. The groups made into count, firstSearchGroup and
    // searchGroupCount. 1 when all went well; 0 also when the map's layers do not fit the map
    // data or the set has no room for a group.
    int LoadGroups(CMapData& data, IMapSearchGroups& groups, uint16_t firstGroup, uint16_t& count,
                   IMapMultimedia* media);
    // The group's word list of the kind from the keys "<n><keySuffix>" and "<n><alternativeSuffix>"
    // (each value or the include file it names; an include that cannot be read sets nothing),
    // and for a prefix list that was set the apostrophe key.
    void LoadGroupWordList(INameGroupTable& group, uint32_t n, const char* keySuffix, const char* alternativeSuffix,
                           const char* apostropheSuffix, int kind);
    // The generated POI group definition: "POI_BASE  " for map 0, else "POI_#<map>  ", the
    // count, then "<layer> ( 0 ) " for each of the count layers from firstLayer. 0 when it does
    // not fit (out then empty).
    static int BuildPoiGroupText(uint32_t count, uint32_t firstLayer, uint16_t map, char* out, uint32_t size);
    // A sort order by name (NO_CASE 0, COMPOSITE_KEY 1, CASE 0, a loaded sort table its index
    // + 3, else the fallback name's) or, for an include, the sort-table file's number.
    int32_t ReadSortOrder(CIniFile* file, const char* section, const char* key, const char* fallback,
                          IMapSearchGroups& groups) const;
    // [LAYERS] DB_NAME as a path in the map's container, the POI index, [LAYERS] HELP_INDEX,
    // the three [TABLES] references (zip, marine, extended address information; the zip one
    // with its options) and [SIMPLE_ADDRESS_INFO] INFO; then the data-base number (-1 when no
    // data base is named or a reference does not parse) into the map's layer records and
    // search groups. 1 when a data base is named and the references parsed.
    int LoadAddressTables(CMapData& data, IMapSearchGroups& groups, int16_t dbNumber, CRefStrStd& dbPath,
                          int16_t& poiIndexOut, int32_t& helpIndex, CAddressTableRef (&tables)[3],
                          CSimpleAddressInfo& info) const;
    // The map's entry of the phoneme set from [PHONEMAS]: with PH_DB its path, GRP_REL,
    // LANGUAGE and PH_TYPE (0 without GRP_REL); without it an empty entry. AddMap's result.
    int LoadPhonemes(CPhonemeSet& set) const;
    static int32_t PhonemeTypeFromName(const char* name);

    const CMapFileEntry& GetEntry() const { return m_entry; }
    const CRefStrStd& GetEntryPath() const { return m_entryPath; }
    const CRefStrStd& GetLayersDirectory() const { return m_layersDirectory; }

    int common = 0;                      // 1 in the common format
    uint16_t layerColourFlag = 0;
    uint16_t layerCount = 0;             // main-file layers plus POI-file layers
    int16_t poiIndex = -1;
    uint16_t mainLayerCount = kAllLayersInMain;   // the main file's layers when a POI file adds some
    uint16_t mapNumber = 0;              // the map's place in the configuration list
    uint16_t firstLayer = 0;             // the engine-wide number of its layer 0
    uint8_t* markedLayers = nullptr;     // owned, one byte per layer, or null
    LayerGroup groups[3];                // regular, marked and kind-15 layers
    uint16_t firstSearchGroup = 0;
    uint16_t searchGroupCount = 0;
    const CUnpackTable* unpackTable = nullptr;
    int32_t formatKind = kFormatUndetermined;

    // ---- Frame keys: where the map lies and how its coordinates relate to geography ----------
    // Read from the main file, the scales and the latitude correction from the settings file.
    // Missing numbers of a value read as 0.

    // [LIMITRECTANGLE] BOUNDRECT, four numbers in their order: 1, or 0 with out unchanged when
    // there is no value or no main file.
    int GetBoundRect(double out[4]) const;
    // [TRANSFORMCOORD] INITIAL_CENTER (west, east, south, north), MINMAXNATIVEZOOM, METRICINFO.
    // The defaults are written first and stay without a main file or a value.
    void GetInitialCenter(double out[4]) const;
    void GetNativeZoom(double& first, double& second) const;
    void GetMetricInfo(double& out) const;
    // [TRANSFORMCOORD] TRANSFORM: a count of 2 or 3, then per control point pixel x and y
    // (integers), longitude and latitude; without a value the built-in three points. The
    // projection from geography to pixels through the points, owned by the caller; null for
    // another count or points that give no projection.
    CProjection* CreateTransform() const;
    // [OM_SCALES] SCALES of the settings file (plain classes; a count, then the numbers, each
    // x 100; a count beyond the numbers given is cut to them), else the class's eight built-in
    // scales. An array for the caller to free with EngFree (null for a count of 0), and its count.
    virtual double* LoadScales(uint32_t& count) const;
    // [COS_LAT_CORRECTION] OPTIONS of the settings file, two numbers (plain classes; the outputs
    // stay without a value). The styled classes write defaultFirst and leave second alone.
    virtual void GetCosLatCorrection(double& first, double& second, double defaultFirst) const;
    // [LAYER_CTRL]: the map's sub-maps (NUM_MAPS lines "MAP0" ..., up to the first missing one,
    // zoom levels of the map's table in the styled classes) as one map-control record over
    // info, added to the list under the map's number. A line whose layers are not a range of
    // the map's layers ends the reading; a record without entries is dropped. Refreshes the
    // map control's no-fallback flag. Always 1.
    int LoadMapControl(CUShortMap& list, const CMapRecord* info) const;

protected:
    explicit CMapConfig(const CMapFileEntry& entry);

    // The main file's layers: the map's layers up to the first POI layer.
    uint16_t MainLayers() const { return mainLayerCount < layerCount ? mainLayerCount : layerCount; }
    // The file that describes layer i of the map and its key number there; null without one.
    CIniFile* LayerIni(uint32_t layer, uint32_t& key) const;
    // Whether the map's layers lie inside the map data's tables.
    bool LayersFit(const CMapData& data) const;
    // Layer i's line into buffer; its length, 0 when it is missing. With `previous` set to the
    // file read last, the lookup first continues after the key found there.
    int ReadLayerLine(uint32_t layer, char* buffer, uint32_t size, CIniFile** previous = nullptr) const;
    // The first two tokens of a layer line, the name with an add-on map's numeric prefix taken
    // off. False when either is missing or longer than its limit.
    bool ReadNameAndStem(CTokenizer& tokens, char (&name)[kMaxLayerName + 1], char (&stem)[kMaxLayerStem + 1],
                         bool takePrefix) const;
    // Opens the layers directory + stem + extension inside the map's container into the stream:
    // 1, or 0 with the stream left closed. With kind, the record kind of the file's layer header
    // goes there (CLayerShared::kNoKind when it has none).
    int OpenLayerFile(const char* stem, size_t stemLength, const char* extension, CEngineStream* stream,
                      uint8_t* kind = nullptr) const;
    // The semantic type and colours of a layer line (styled and common styled): the legend
    // colour and the semantic type names, each replaced by the colour table's entry for the
    // map-local layer, the marine colour and type by the marine table's.
    void ApplyLayerStyle(CEngLayerRecord& record, uint32_t localLayer, const char* colourName, const char* typeName,
                         const IIconTable* colours, const IIconTable* marine, const CMapData& data);
    // The colour table ([COLORS4BITS] LAY_COLOR...) and the marine table ([MARINE_MODE]
    // LAY_COLOR4BITS...) of a file; either is null without the legend's services.
    void LoadStyleTables(CIniFile& file, IIconTable*& colours, IIconTable*& marine);
    // The layer's two lists with the format's snap flag and the map's scale table; false when
    // the collection has no such layer.
    bool PrepareScaleLists(CLayerScaleRanges& ranges, uint32_t layer, CScaleList*& layerList,
                           CScaleList*& labelList) const;
    // Scale-list texts of [ACLV_INFO] and [DYNA_LBLS_ACLV_INFO] under each layer's name (with
    // the prefix its name lost) or its key number.
    int LoadRangeTexts(CLayerScaleRanges& ranges, const CMapData& data, bool byName, const char* prefix,
                       const uint32_t* prefixTaken);
    // The record's search-group list: [GROUPS] SEARCH_GROUPS, else the map's groups that have a
    // data-base table.
    void LoadSearchGroups(CMapRecord& record) const;
    // A role-2 map's start scale and [MAP_INFO] REGION into the record's coverage.
    void LoadRegion(CMapRecord& record, const double (&box)[4]) const;

private:
    const CMapFileEntry& m_entry;
    CRefStrStd m_entryPath;
    CIniFile* m_main = nullptr;
    CIniFile* m_poi = nullptr;
    CRefStrStd m_layersDirectory;
};

class CMapConfigPlain : public virtual CMapConfig {
public:
    explicit CMapConfigPlain(const CMapFileEntry& entry);
    ~CMapConfigPlain() override;
    int IsStyled() const override { return 0; }
    // "name stem" lines; then [LAYERS] SIZEQUEUES, DB_REF and LAYERSVISIBILITY.
    int LoadLayers(CMapData& data) override;
    int GetInspectionOrderText(char* buffer, uint32_t size) override;
    // Scale-list texts under the layers' names; the name prefix and its flags are freed after.
    int LoadScaleRanges(CLayerScaleRanges& ranges, const CMapData& data) override;

    char* layerNamePrefix = nullptr;          // owned numeric prefix of the layer names, or null
    uint32_t* prefixTaken = nullptr;          // owned, per layer: the prefix was taken off its name
};

class CMapConfigStyled : public virtual CMapConfig {
public:
    explicit CMapConfigStyled(const CMapFileEntry& entry);
    int IsStyled() const override { return 1; }
    // "name stem queue visibility reference", 30 levels, "colour semantic-type" lines.
    int LoadLayers(CMapData& data) override;
    // The 30 level numbers of each layer line: per detail level the layer's, the first and
    // the second label kind's pair.
    int LoadScaleRanges(CLayerScaleRanges& ranges, const CMapData& data) override;
    int LoadDetailStartScales(CMapRecord* records, uint16_t count) override;
    int LoadDetailLabelScales(ILabelSettings& settings) override;
    int InitMapInfoParts(CMapRecord& record, CMapData& data, const ILegendFeatureTypes* types = nullptr) override;
    void LoadMarineTypes(CMarineTypeMap& map, CMapRecord& record, const CMapData& data) override;
    // [LAYERS] POI_CATSCAT2ICON (the icon flag then 1), else POI_CAT2ICON.
    int GetPoiIconMapText(char*& text) override { return ReadPoiIconMapText("LAYERS", text); }
    int LoadCustomIcons(const void* featureTypes, CMapRecord& record) override;

    int poiIconsBySubcategory = 0;

protected:
    int ReadPoiIconMapText(const char* section, char*& text);

private:
    // The scales of the five zoom levels after a leading 5 of a [START_MAPDETAIL] key of the
    // settings file; 0 without them.
    int ReadDetailScales(const char* key, double (&scales)[kDetailLevels]) const;
};

// The common format's settings files.
class CMapConfigCommon : public virtual CMapConfig {
public:
    ~CMapConfigCommon() override;
    CIniFile* GetSettingsIni() const override { return m_settings; }
    CIniFile* GetPoiSettingsIni() const override { return m_poiSettings; }
    // "name stem queue visibility reference" lines, all three files required; then FinishLayers.
    int LoadLayers(CMapData& data) override;
    // What each device's format adds to the records once the lines are read.
    virtual void FinishLayers(CMapData& data) = 0;

protected:
    explicit CMapConfigCommon(const CMapFileEntry& entry);

private:
    // The files named by the platform's key of [COMMON_INI_FORMAT] in the main and the POI
    // file, both resolved against the main file's path.
    void OpenSettingsFiles();

    CIniFile* m_settings = nullptr;
    CIniFile* m_poiSettings = nullptr;
};

class CMapConfigCommonPlain final : public CMapConfigCommon, public CMapConfigPlain {
public:
    explicit CMapConfigCommonPlain(const CMapFileEntry& entry);
    int LoadLayers(CMapData& data) override { return CMapConfigCommon::LoadLayers(data); }
    // No semantic types or type codes.
    void FinishLayers(CMapData& data) override;
    int GetInspectionOrderText(char* buffer, uint32_t size) override
    {
        return CMapConfig::GetInspectionOrderText(buffer, size);
    }
    // Scale-list texts under the layers' key numbers.
    int LoadScaleRanges(CLayerScaleRanges& ranges, const CMapData& data) override;
};

class CMapConfigCommonStyled final : public CMapConfigCommon, public CMapConfigStyled {
public:
    explicit CMapConfigCommonStyled(const CMapFileEntry& entry);
    int LoadLayers(CMapData& data) override { return CMapConfigCommon::LoadLayers(data); }
    // Colours and semantic types of the main file's layers from the settings file's
    // [LAYER_TO_RENDER] and colour tables.
    void FinishLayers(CMapData& data) override;
    // Five pairs of zoom levels per layer key number, label pairs of both kinds when given.
    int LoadScaleRanges(CLayerScaleRanges& ranges, const CMapData& data) override;
    // The same keys in [POI_CATEG_TO_ICON].
    int GetPoiIconMapText(char*& text) override { return ReadPoiIconMapText("POI_CATEG_TO_ICON", text); }
};

// The value of hex digits in the first length characters of text: characters before the
// first digit are skipped, the first other character after a digit ends it.
int32_t ParseHexDigits(const char* text, size_t length);
// "RRGGBB" (six hex digits or more, with or without "0x") as 0x00BBGGRR; -1 when too short.
int32_t ParseHexColor(const char* text);
