// The road-network configuration of all open map layers that routing, positioning and
// guidance use. One exists at a time; GetCurrent gives it (null while none exists).
#pragma once

#include "CCoordScale.h"
#include "CCosLatTable.h"
#include "CUShortList.h"
#include "MapBox.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCostTables;
class IAttributeRowReader;
class ITimeRules;
struct CGeoBox;
struct CMapBox;
struct GeoPoint;
class CMapDatabaseServices;
class CMapServiceServices;
class CRoutingConnection;
class CRuleConsumer;
class IRoutingConfigFile;

constexpr uint32_t kRoutingMaxCategories = 10;
constexpr uint32_t kRoutingMaxSets = 10;
constexpr uint32_t kRoutingMaxGroups = 10;
constexpr uint32_t kRouteAttributeCount = 36;
constexpr uint32_t kRouteByteCount = 5;
constexpr uint16_t kRoutingNoValue = 0xFFFF;

// The settings of "routing.cfg". Load is the reader of the map configuration
// (CRoutingSettings.cpp there); the core only reads the fields.
struct CRoutingSettings {
    uint16_t cosLatTableSize = 0;      // TABLE_SIZE
    int costInMillisec = 0;            // COST_IN_MILLISEC
    int16_t multiplier = 0;            // MULTIPLIER, or 2^BITS_QTY
    int16_t originIndex = 0;           // ORIGIN_INDEX
    int16_t step = 0;                  // STEP
    std::vector<int16_t> cosLatTable;  // COS_LAT_TABLE "0" ... TABLE_SIZE - 1
    int tableValid = 0;
    int16_t speeds[kRoutingMaxCategories] = {130, 115, 95, 80, 60, 40, 20, 10, 0, 0};   // V_CAT_%d
    uint16_t categoryCount = 8;        // CATEGORIES_QTY
    uint8_t routingSetCount = 0;       // ROUTING_SETS
    int16_t nonRoutable[10] = {};      // NON_ROUTABLE
    int useStateBndArcField = 0;       // USE_STATE_BND_ARC_FIELD
    int tractRdsAsGate = 0;            // TRACT_RDS_AS_GATE
    int16_t promoteSpeedCat[2] = {-1, -1};   // PROMOTE_SPEED_CAT
    int strLenCalcType = 0;            // STR_LEN_CALC_TYPE: 2 ADV_ABS_SUM, 1 SQRT, else 0
    float version = 1.0f;              // VERSION

    // 1 when the opened file is acceptable.
    int Load(IRoutingConfigFile& file);
    int LoadCosLatTable(IRoutingConfigFile& file);
    void SetDefaults();
};

// The one approximated map of the configuration.
struct ApproximatedMapRecord {
    int set = 0;
    int16_t mapIndex = -1;
    int16_t superArcLayer = -1;        // engine layer
    int16_t connectPoints = -1;        // engine layer

    void Init() { *this = ApproximatedMapRecord{}; }
};

// Where one route attribute sits in a route byte.
struct RouteAttributeEntry {
    static constexpr uint8_t kNotInLayout = 255;

    uint8_t value = 0;                 // the attribute's bits of the byte's default
    uint8_t bitCount = 1;
    uint8_t bitOffset = kNotInLayout;
    uint8_t routeByte = 0;             // 0 for route byte 1

    void Init() { *this = RouteAttributeEntry{}; }
};

// What the routing record reader needs of one map configuration.
struct CRoutingMapSource {
    IRoutingConfigFile* ini = nullptr;         // the map's main configuration file
    uint32_t firstLayer = 0;                   // engine layer of the map's layer 0
    uint32_t layerCount = 0;
    CMapServiceServices* mapService = nullptr; // the engine's image list behind it; null: none
};

// The routing record of one map configuration ("ROUTING" and "RTE*" of its main file).
// Layer numbers are engine layers (the map's first layer added).
struct CMapRoutingRecord {
    static constexpr uint32_t kNoRouting = 0;
    static constexpr uint32_t kDetail = 1;
    static constexpr uint32_t kApproximated = 2;
    // Special layers, in key order.
    enum SpecialLayer { kTodLayer, kSpeedLimLayer, kSignsLayer, kLaneTravLayer, kJunctionViewLayer,
                        kTrafficLightLayer, kSpecialLayerCount };
    // Direction codes of the group layers.
    static constexpr uint32_t kDirForward = 0;    // 'F'
    static constexpr uint32_t kDirBackward = 1;   // 'B'
    static constexpr uint32_t kDirNone = 2;       // 'N'
    static constexpr uint32_t kDirBoth = 3;       // 'P'

    uint32_t mapType = kNoRouting;
    uint16_t groupCount = 0;                              // ROUTING_GRP
    uint16_t groupLayers[kRoutingMaxGroups] = {};
    uint16_t altCount = 0;                                // ALT_LAYS
    uint16_t altLayers[kRoutingMaxGroups] = {};
    int16_t specialLayers[kSpecialLayerCount] = {-1, -1, -1, -1, -1, -1};
    int todDataPresent = 0;
    int sameCellBitsPresent = 0;
    uint8_t routingSetCount = 0;
    uint8_t minSsForRouting = 0;
    uint16_t routingSets[kRoutingMaxSets] = {};
    uint32_t layerDirections[kRoutingMaxGroups] = {};
    uint16_t rdbLayers[kRoutingMaxSets] = {};             // one per routing set
    int16_t primLsQty = 0;
    int rightSideMoving = 1;
    MapBox routingBox = {0.0, 0.0, 0.0, 0.0};
    RouteAttributeEntry routeByteTable[kRouteAttributeCount];
    RouteAttributeEntry mainByteTable[kRouteAttributeCount];
    uint8_t routeByteDefaults[kRouteByteCount] = {};
    uint8_t mainByteDefault = 0;
    int32_t countryCode = -1;                             // up to 4 characters in memory order
    uint8_t coopProcId = 0;
    int trafficData = 0;
    int32_t junctionViewImageSet = -1;

    void ResetDirections()
    {
        for (uint32_t& d : layerDirections)
            d = kDirNone;
    }

    // Reads the record of map index from its main configuration file; 1 when it was read (a
    // map without routing data too, once its route attribute layout was read). The reader is
    // the map configuration's (CMapRoutingRecord.cpp there).
    static int LoadForMap(const CRoutingMapSource& map, CMapRoutingRecord& record, uint32_t mapIndex,
                          ApproximatedMapRecord& approximated);
};

class CRoutingConfig {
public:
    CRoutingConfig();
    CRoutingConfig(const CRoutingConfig&) = delete;
    CRoutingConfig& operator=(const CRoutingConfig&) = delete;
    ~CRoutingConfig();

    static CRoutingConfig* GetCurrent();
    static void SetCurrent(CRoutingConfig* config);

    // Appends a handler to the program-wide connection list; the list's growth result.
    static int AddConnection(CRoutingConnection* handler);
    static uint32_t GetConnectionCount();
    static CRoutingConnection* GetConnection(uint32_t index);
    // Empties the connection list (program end and tests).
    static void ClearConnections();

    // Frees the cost and time-rule tables and the old records, then makes count initialised
    // records and resets the approximated-map record. 0 when memory runs out.
    int AllocMapRecords(uint32_t count);
    // 1 when every DETAIL record has the settings' routing-set count and some record has
    // routing data.
    int CheckRoutingSets() const;
    // Frees the cost and time-rule tables and the records; clears the loaded flag.
    void Clear();
    // Copies the scale record and builds the cosine-of-latitude table from it (the table's
    // code is the map database's).
    int SetCoordScale(const CCoordScale& scale);
    // Metres and bearing (clockwise from south, due north 180) between two points in map
    // units, through the table; 0 when the table is not ready.
    static int CosLatDistance(const CCosLatTable& table, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                              uint32_t* metres, uint32_t* bearing);

    // Map units <-> degrees through the coordinate scale record, and stored segment lengths <->
    // kilometres through the length unit (metricLength, lengthDivisor). The bodies are the map
    // service's (MapUnitConversions.cpp there). Lengths out of the unsigned range saturate.
    void MapToGeoPoint(const GeoMapPoint& point, GeoPoint& out) const;
    void GeoToMapPoint(const GeoPoint& point, GeoMapPoint& out) const;
    void MapToGeoBox(const CMapBox& box, CGeoBox& out) const;
    void GeoToMapBox(const CGeoBox& box, CMapBox& out) const;
    double LengthToDistance(uint32_t length) const;
    uint32_t DistanceToLength(double distance) const;
    // Metres between two map points through the cosine-of-latitude table, the heading in
    // degrees into heading; 0xFFFFFFFF, heading untouched, while the table is not built.
    uint32_t MapDistance(const GeoMapPoint& a, const GeoMapPoint& b, uint16_t* heading) const;
    // The table's measure from the point to the nearest edge of the polyline; 0xFFFFFFFF while
    // the table is not built or without points.
    uint32_t PolylineDistance(const GeoMapPoint* points, uint32_t count, const GeoMapPoint& point) const;

    // Index of the first routing set above value; 255 when none.
    static uint8_t FindThresholdIndex(const CMapRoutingRecord& record, uint16_t value);
    // Index of layer among the group layers; 0xFFFF when absent.
    static uint16_t FindCategory(const CMapRoutingRecord& record, uint16_t layer);
    // The index-th group layer; 0xFFFF when index is not below the group count.
    static uint16_t GetGroupLayer(const CMapRoutingRecord& record, uint32_t index);
    // 1 and the index when layer is a group layer (respectively an alternative layer).
    static int FindGroupLayer(const CMapRoutingRecord& record, uint16_t layer, uint32_t& index);
    static int FindAltLayer(const CMapRoutingRecord& record, uint16_t layer, uint32_t& index);

    // Created on first use through the map database; null when they cannot be made.
    CCostTables* GetCostTables();
    ITimeRules* GetAttributeTables();

    // Rule kinds of AttachTimeRules.
    static constexpr int kRuleKindOther = 0;
    static constexpr int kRuleKindRoad = 1;

    // Attaching takes the time-rule lock, which stays taken until the matching detach, so the
    // tables do not change while the consumer evaluates. Attach gives the registration result,
    // detach the unlock result; 0 without time-rule tables.
    int AttachTimeRules(CRuleConsumer& consumer, int kind, bool attach, void* data);
    // Installs (install) or removes the attribute tables' lookups in the road-network reader for
    // one row. Installing takes the tables' shared lock, removing releases it, so a read that
    // spans many segments sees no event change; the reader's result, 0 without tables.
    int LoadAttributeRow(IAttributeRowReader& reader, uint32_t row, bool install, void* userData);
    // Registers the engine layers that carry rules of the kind with the consumer; 1 when every
    // registration succeeded.
    int RegisterRuleLayers(CRuleConsumer& consumer, int kind);

    // The record's routing kind is not DETAIL; also for a record number past the table.
    int IsNonRoutable(uint32_t record) const
    {
        return record >= records.size() || records[record].mapType != CMapRoutingRecord::kDetail ? 1 : 0;
    }
    // The layer's record carries routing fields (a detailed or approximated map); false for a
    // layer past the table.
    bool IsLayerRoutable(uint32_t layer) const
    {
        return layer < records.size() && records[layer].mapType != CMapRoutingRecord::kNoRouting;
    }
    // The layer record's level count (its routing sets); 0 for a layer past the table.
    uint32_t GetLayerFlags(uint32_t layer) const { return layer < records.size() ? records[layer].routingSetCount : 0; }

    // For a DETAIL record the position of value among its RDB layers, for an APPROXIMATED
    // record 0; kRoutingNoValue otherwise or when not found.
    uint16_t FindCategoryIndex(uint32_t record, uint16_t value) const;

    int valid = 0;
    CRoutingSettings settings;
    CCoordScale coordScale;
    ApproximatedMapRecord approximated;
    CCosLatTable cosLat;
    // Stored length unit: metres when metricLength is set, else 1/lengthDivisor of 36 y units.
    uint8_t metricLength = 1;
    uint16_t lengthDivisor = 1;
    std::vector<CMapRoutingRecord> records;
    CUShortList excluded{10};   // maps set to no routing for a scale record of their own
    // Nonzero: an avoided road of a secondary layer also blocks the routable roads linked to it.
    uint32_t linkSwitch = 0;

    // Neighbours the loader hands in; the hooks reach them through the configuration.
    CMapDatabaseServices* database = nullptr;
    CMapServiceServices* mapService = nullptr;

private:
    std::unique_ptr<CCostTables> m_costTables;
    std::unique_ptr<ITimeRules> m_timeRules;
};
