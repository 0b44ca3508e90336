// What the routing configuration uses of the map database (what the layer cache uses is in
// MapDatabaseServices.h). The map database implements these; until it is built the tests
// supply doubles.
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>

class CRoutingConfig;
struct CRuleFeature;

// The cost tables (COST_MODIFICATION_RULES and the traffic data).
class CCostTables {
public:
    virtual ~CCostTables() = default;
    // Non-zero on success.
    virtual int Load() = 0;
};

// The time-rule (attribute) tables: the road events' keyed tables of the map database. The
// road-network reader and the rule consumers hold Lock (shared, re-entrant per thread) for the
// whole of a read, so the tables do not change under them.
class ITimeRules {
public:
    virtual ~ITimeRules() = default;
    virtual int Lock() = 0;
    virtual int Unlock() = 0;
    // Whether layer record's row exists / whether entry j of that row has rules.
    virtual bool HasRow(uint32_t record) const = 0;
    virtual bool HasRules(uint32_t record, uint32_t entry) const = 0;
    virtual const void* FindRoadRule(uint32_t record, uint32_t index, uint32_t key) = 0;
    virtual const void* FindLayerRule(uint32_t record, uint32_t index, uint32_t key) = 0;
    virtual int EvaluateRoad(CRuleFeature* feature, const void* rule, void* context) = 0;
    virtual int EvaluateFeature(CRuleFeature* feature, const void* rule, void* context) = 0;
};

// A segment's attribute record: the map database's CLayerRecordField bound to its route bytes.
class ISegmentAttributes {
public:
    virtual ~ISegmentAttributes() = default;
    // Attribute n: 1 the speed category, 35 the gate mark.
    virtual uint32_t GetValue(uint32_t attribute) const = 0;
    // Rewrites the speed category attribute; non-zero on success.
    virtual int SetSpeedCategory(uint32_t category) = 0;
};

class CMapDatabaseServices {
public:
    virtual ~CMapDatabaseServices() = default;
    // CRoutingState::Reset: frees the map database's routing state.
    virtual void ResetRoutingState() = 0;
    // Null when they cannot be made.
    virtual std::unique_ptr<CCostTables> CreateCostTables() = 0;
    // Sized for the configuration, whose speed table and map records they read.
    virtual std::unique_ptr<ITimeRules> CreateTimeRules(const CRoutingConfig& config) = 0;
};

// The map database's services the engine's start hands to the routing configuration; the map
// service installs them, and without them the configuration has no traffic data or road events.
void EngSetRoutingDatabaseServices(CMapDatabaseServices* services);
CMapDatabaseServices* EngGetRoutingDatabaseServices();

// The road-network reader's slots for one row of the keyed attribute tables.
class IAttributeRowReader {
public:
    virtual ~IAttributeRowReader() = default;
    // Tables non-null: install their lookups and evaluators for the row; null: remove them.
    // The reader's result.
    virtual int LoadRow(uint32_t row, ITimeRules* tables, void* userData) = 0;
};

// The header of a map's road network, as its record decoder leaves it.
struct CRoadNetworkHeader {
    static constexpr size_t kLayerEntryBytes = 12;

    uint16_t layerCount = 0;
    const uint8_t* layerEntries = nullptr;   // layerCount entries of kLayerEntryBytes, little-endian
    size_t layerEntryBytes = 0;              // bytes available at layerEntries
    bool hasExtraTable = false;
    uint32_t extraCount = 0;                 // entries of the extra table
};

// One entry of the copied extra table.
struct CNetworkTableEntry {
    uint32_t values[3];
};
