// The road-network configuration of all open map layers that routing, positioning and
// guidance use. One exists at a time; GetCurrent gives it (null while none exists).
#pragma once

#include "CUShortList.h"
#include "MapBox.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCostTables;
class CTimeRules;
class CMapDatabaseServices;
class CMapServiceServices;
class CRoutingConnection;
class CRuleConsumer;

constexpr uint32_t kRoutingMaxCategories = 10;
constexpr uint32_t kRoutingMaxSets = 10;
constexpr uint32_t kRoutingMaxLevels = 31;
constexpr uint16_t kRoutingNoValue = 0xFFFF;

// The values of "routing.cfg".
struct CRoutingCfgValues {
    uint16_t speeds[kRoutingMaxCategories] = {130, 115, 95, 80, 60, 40, 20, 10, 0, 0};
    uint32_t categoryCount = 8;        // CATEGORIES_QTY
    uint32_t routingSets = 0;          // ROUTING_SETS
    int32_t nonRoutable[10] = {};      // NON_ROUTABLE
    uint32_t nonRoutableCount = 0;
    int useStateBndArcField = 0;       // USE_STATE_BND_ARC_FIELD
    int tractRdsAsGate = 0;            // TRACT_RDS_AS_GATE
    uint16_t promoteSpeedCat[2] = {kRoutingNoValue, kRoutingNoValue};   // PROMOTE_SPEED_CAT x, y
    int strLenCalcType = 0;            // STR_LEN_CALC_TYPE: 2 ADV_ABS_SUM, 1 SQRT, else 0
    float version = 1.0f;              // VERSION
    void* array = nullptr;             // owned, from EngAlloc
    uint32_t arrayCount = 0;
};

// The layer-set record of the map configuration.
struct CLayerSetRecord {
    uint32_t value = 0;
    uint16_t layers[3] = {kRoutingNoValue, kRoutingNoValue, kRoutingNoValue};   // [1]: kind-2 rule layer
};

// Coordinate scale record derived from the frame.
struct CCoordScale {
    double scale[2] = {0.0, 0.0};
    double origin[2] = {0.0, 0.0};
    uint32_t flags = 0;
    double unitFactor = 1.0;
};

// Routing layer record; the map configuration reads it.
struct CRoutingLayerRecord {
    static constexpr uint32_t kUnused = 0;
    static constexpr uint32_t kRoad = 1;
    static constexpr uint32_t kOther = 2;

    uint32_t kind = kUnused;
    uint16_t levelCount = 0;
    uint16_t levels[kRoutingMaxLevels] = {};              // engine layer indices
    uint8_t categoryCount = 0;
    uint16_t categories[kRoutingMaxCategories] = {};      // engine layer indices
    MapBox box = {0.0, 0.0, 0.0, 0.0};
    int categoryFlag = 0;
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

    // Releases the cost and time-rule tables and the old records, clears the valid flag and
    // makes count empty records. 0 when memory runs out.
    int AllocateLayerRecords(uint32_t count);
    // 1 when a record has a kind other than 0 and every road record has ROUTING_SETS categories.
    int IsConsistent() const;
    // Frees the cost and time-rule tables and the records; clears the valid flag.
    void ReleaseLayerData();

    // Created on first use through the map database; null when they cannot be made.
    CCostTables* GetCostTables();
    CTimeRules* GetAttributeTables();

    // Rule kinds of AttachTimeRules.
    static constexpr int kRuleKindOther = 0;
    static constexpr int kRuleKindRoad = 1;

    // Attaching takes the time-rule lock, which stays taken until the matching detach, so the
    // tables do not change while the consumer evaluates. Attach gives the registration result,
    // detach the unlock result; 0 without time-rule tables.
    int AttachTimeRules(CRuleConsumer& consumer, int kind, bool attach, void* data);
    // Registers the engine layers that carry rules of the kind with the consumer; 1 when every
    // registration succeeded.
    int RegisterRuleLayers(CRuleConsumer& consumer, int kind);

    // For a road record the position of value among its category entries, for a kind-2 record
    // 0; kRoutingNoValue otherwise or when not found.
    uint16_t FindCategoryIndex(uint32_t record, uint16_t value) const;

    int valid = 0;
    CRoutingCfgValues values;
    double frame[4] = {0.0, 0.0, 0.0, 0.0};
    CLayerSetRecord layerSet;
    CCoordScale coordScale;
    std::vector<CRoutingLayerRecord> records;
    CUShortList mismatches{10};

    // Neighbours the loader hands in; the hooks reach them through the configuration.
    CMapDatabaseServices* database = nullptr;
    CMapServiceServices* mapService = nullptr;

private:
    std::unique_ptr<CCostTables> m_costTables;
    std::unique_ptr<CTimeRules> m_timeRules;
};
