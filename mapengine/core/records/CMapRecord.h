// One map of the open map set as the engine sees it while drawing and searching: its kind,
// its ranges of the map data tables, the detail-start scales, the coverage area with its
// bounding box and clipping work records, and its legend part.
//
// Records are written during start-up on one thread and only read afterwards.
#pragma once

#include "CRefStrStd.h"
#include "MapPoint.h"

#include <cstddef>
#include <cstdint>

class ILegendPart;

// The custom icons of a map (an object of the map data containers), owned by its record.
class IMapCustomIcons {
public:
    virtual ~IMapCustomIcons() = default;
};

// The per-layer records of the map data, as a record reaches its own.
struct MapLayerRecordArray {
    uint8_t* base = nullptr;
    size_t recordSize = 0;
    uint32_t count = 0;       // records in the whole array
    size_t flagOffset = 0;    // offset of a record's flag byte
};

// A path over a polygon's points, as the clipper and the area drawer take it.
struct MapPathRecord {
    uint16_t pointCount;
    const uint16_t* rings;
    const uint8_t* flags;
    int32_t marker;
    const void* points;
};

class CMapRecord {
public:
    static constexpr int kDetailLevels = 5;
    static constexpr int32_t kKindDetail = 2;   // the kind the detail-start scales apply to
    static constexpr int kPartPlain = 0;
    static constexpr int kPartLegendHandler = 1;
    static constexpr uint16_t kNoLayer = 0xFFFF;

    struct IndexPair {
        int16_t first = -1;
        uint16_t count = 0;
    };

    static constexpr uint32_t kNameSize = 100;
    static constexpr uint32_t kShortTextSize = 9;     // version text and map id
    static constexpr uint32_t kCopyrightSize = 25;    // at most 23 characters
    static constexpr uint32_t kCopyrightSlots = 9;
    static constexpr int kUserColours = 6;

    // The map's search groups that the address search offers, as map-local group numbers.
    struct SearchGroupList {
        uint16_t* groups = nullptr;   // owned, engine heap
        uint16_t count = 0;
        int16_t addressGroup = -1;
        void Clear();
    };

    // The legend part, a second part, both owned, and the default-layer selection; the map's
    // version texts, copyrights and search groups; its user and contour colours.
    struct PartHolder {
        ~PartHolder() { searchGroups.Clear(); }
        ILegendPart* legend = nullptr;
        ILegendPart* second = nullptr;
        int16_t selectionKey = 0;
        uint16_t selectedLayer = kNoLayer;
        char versionText[kShortTextSize] = {};
        char mapId[kShortTextSize] = {};
        uint16_t versionNumber = 0;   // "4.25" gives 4250
        char copyrights[kCopyrightSlots][kCopyrightSize] = {};
        uint16_t copyrightCount = 0;
        SearchGroupList searchGroups;
        int32_t userColours[kUserColours] = {-1, -1, -1, -1, -1, -1};
        int32_t thickContourColour = 0;
        int32_t thinContourColour = 0;
    };

    // A highway shield number and the semantic type it stands for.
    struct ShieldPair {
        uint16_t number;
        uint16_t semanticType;
    };


    CMapRecord();
    ~CMapRecord();
    CMapRecord(const CMapRecord&) = delete;
    CMapRecord& operator=(const CMapRecord&) = delete;

    // Kind 1 the legend handler, kind 0 the plain part; another kind leaves no part.
    static void CreatePart(CMapRecord& record, int kind);

    // Stores the rectangle and the detail scale (also as every detail-start scale) and takes the
    // polygon (not owned) or, without one, the rectangle's four corners; then the bounding box
    // and the work records.
    void SetCoverage(double detail, double west, double east, double south, double north, const MapPoint* polygon,
                     uint16_t count);
    void SetDetailScales(const double scales[kDetailLevels]);
    void ResetDetailScales();

    // The detail-start scale of the engine's detail setting (0 to 4; others are taken as the
    // nearest end).
    double GetDetailScale(int detailSetting) const;
    // Kind 2: whether scale is at most the current detail-start scale; any other kind: true.
    bool IsWithinDetail(double scale, int detailSetting) const;

    // The map's index-th per-layer record, or null when index is not below the map's count or
    // the record lies outside the bound array.
    uint8_t* GetLayerRecord(uint32_t index) const;
    // Selects the map's first flagged per-layer record as the default layer (see the source).
    void SelectDefaultLayer();

    // Image types the layer groups tell apart.
    static constexpr int32_t kImageBase = 1;
    static constexpr int32_t kImageAddOn = 2;
    static constexpr int32_t kImageLight = 4;

    // Roles (kind): the base map, an add-on map, any other add-on map.
    static constexpr int32_t kRoleBase = 0;
    static constexpr int32_t kRoleAddOn = 1;

    // Takes the shield pairs (an engine heap block) and sorts them by number; null clears.
    void SetShields(ShieldPair* pairs, uint16_t count);
    // The semantic type of a shield number; 0 when the map has none for it.
    uint16_t FindShield(uint16_t number) const;

    static constexpr int kSearchGroupPair = 0;   // pairs[0]; pairs[1 + g] the layer groups
    static constexpr int kContainerText = 0;     // texts: container path, file name, folder
    static constexpr int kFileNameText = 1;
    static constexpr int kFolderText = 2;

    IndexPair layerTable;     // the map's entries of the layer table
    IndexPair layerRecords;   // the map's per-layer records
    int32_t kind = kKindDetail;   // role
    IndexPair pairs[4];       // search groups, then the regular, marked and kind-15 layer groups
    CRefStrStd texts[3];
    uint32_t* smallObject = nullptr;   // three words, from the engine pool
    PartHolder* parts = nullptr;
    int32_t partKind = 0;
    double detailStarts[kDetailLevels] = {0, 0, 0, 0, 0};
    double detailScale = 0;
    double west = 0, east = 0, south = 0, north = 0;
    const MapPoint* polygon = nullptr;
    bool ownsPolygon = false;
    uint16_t pointCount = 0;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Clipping work records; any of them is null when memory ran out.
    uint16_t* rings = nullptr;     // {0, point count + 1}
    uint8_t* pointFlags = nullptr; // one per point, all 1
    uint8_t* workPoints = nullptr; // 8 bytes per point
    MapPathRecord workPath{};
    MapPathRecord polygonPath{};
    MapLayerRecordArray layerRecordArray;
    int32_t imageType = 0;     // the map's image type (base map 1, add-on map 2, light map 4, ...)
    int32_t weightsFlag = 0;   // 1 when the map gives global layer weights

    // What the map's configuration says of it.
    char name[kNameSize] = {};
    uint16_t layerColourFlag = 0;
    uint32_t vendorId = 0;
    uint32_t regionId = 0;
    uint32_t versionId = 0;
    float compilerVersion = 0;
    uint32_t libraryVersion = 0;
    ShieldPair* shields = nullptr;   // owned, engine heap, sorted by number
    uint16_t shieldCount = 0;
    int32_t replacePresentation = 1;
    int32_t mapKind = 0;             // 1 ordinary, 2 .. 7 marine, isolines, routes, raster, POI
    bool defaultRegion = false;      // the coverage is the rectangle's corners
    bool loaded = false;
    int32_t defaultTexture = 0;
    int32_t zLevelInfo = 0;
    int32_t shieldsInGeometry = 0;
    uint16_t superlayerOff = 0;
    uint16_t navaidsRange[2] = {0, 0};
    IMapCustomIcons* customIcons = nullptr;   // owned

private:
    void FreeWorkRecords();
    void BuildWorkRecords();
};
