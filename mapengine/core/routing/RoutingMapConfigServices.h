// What the routing configuration uses of the map configuration and map sets. The map
// configuration implements these; until it is built the tests supply doubles.
#pragma once

#include "IMapSetConfig.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CRefStrStd;
class CRoutingConfig;
struct CRoutingSettings;
struct CMapRoutingRecord;
struct ApproximatedMapRecord;
struct CCoordScale;
class CCostTables;
struct CRoadNetworkHeader;
struct CNetworkTableEntry;

// A configuration file as the routing configuration reads it (the engine's configuration
// store behind it).
class IRoutingConfigFile {
public:
    virtual ~IRoutingConfigFile() = default;
    // 1 when the file (or its ".dat" twin) was opened.
    virtual int Open(const char* path) = 0;
    // Copies the value, or the default when the key is absent, cut to size - 1 characters and
    // always terminated; the characters copied.
    virtual size_t GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                             size_t size) = 0;
};

// The per-map configurations of the open map set; routing layer record i belongs to map
// configuration i.
class IMapConfigList {
public:
    virtual ~IMapConfigList() = default;
    virtual uint32_t GetCount() const = 0;
    // The name of the index-th map configuration (a path prefix inside its container); 0 when
    // the index is not valid.
    virtual int GetName(uint32_t index, CRefStrStd& out) const = 0;
    // The container of the index-th map configuration's map entry; null when none.
    virtual const char* GetContainer(uint32_t index) const = 0;
    // The map's main (flag 0) or secondary (flag 1) configuration file; null when the index
    // is not below GetCount().
    virtual IRoutingConfigFile* GetIniFile(uint32_t index, int flag) = 0;
    virtual IMapSetConfig* GetMapSetConfig() = 0;
    // A new, unopened configuration file.
    virtual std::unique_ptr<IRoutingConfigFile> CreateConfigFile() = 0;

    // CMapRoutingRecord::LoadForMap: reads map index's routing record; non-zero on success.
    virtual int LoadRoutingRecord(CRoutingConfig& config, CMapRoutingRecord& record, uint32_t index,
                                  ApproximatedMapRecord& approximated) = 0;
    // CRoutingSettings::Load: reads an opened "routing.cfg" into settings; 0 on failure.
    virtual int LoadRoutingSettings(CRoutingSettings& settings, IRoutingConfigFile& file) = 0;
    // CRoutingConfig::SetCoordScale: stores the scale record and builds the cosine-of-latitude
    // table from it.
    virtual void SetCoordScale(CRoutingConfig& config, const CCoordScale& scale) = 0;
    // Releases what the map configuration keeps per routing layer record.
    virtual void ReleaseLayerData(CRoutingConfig& config) = 0;
    // CTrafficConfig::Load: loads one traffic configuration file; non-zero on success.
    virtual int LoadTrafficConfig(CCostTables* costTables, uint16_t mapNumber, const char* directory,
                                  const char* filePath) = 0;

    // Virtual path of the index-th map configuration: its container and its name. 0 when
    // either step fails.
    int GetVirtualPath(uint32_t index, CRefStrStd& out) const;
};

// One routable layer of a map, derived from its road network's layer entry.
struct CRoutableLayerEntry {
    uint16_t layerId;
    uint16_t level;
    uint32_t value;
    uint16_t value16;
    uint16_t number2;        // word 2's 13-bit number
    uint16_t number3;        // word 3's 13-bit number
    double speed;            // speed table entry of the speed category
    uint16_t speedCategory;
    int flags[9];            // bits 13, 14, 15 of words 1, 2 and 3
};

// A coded time restriction of a map's restriction lists.
struct CCodedRestriction {
    const char* code;        // code text; the second and third characters are Y/N flags
    int firstFlag;
    int secondFlag;
    char text[128];          // the formatted restriction
};

// What the road-network preparation steps work on for one map.
class CMapStepContext {
public:
    virtual ~CMapStepContext() = default;
    // The map's road network header, its records loaded when needed; null when it has none.
    virtual const CRoadNetworkHeader* GetRoadNetworkHeader() = 0;
    // Receives one entry per network layer entry.
    virtual void SetRoutableLayers(const CRoutableLayerEntry* entries, uint32_t count) = 0;
    // The entry whose stored length is converted.
    virtual uint32_t GetStoredLength() const = 0;
    virtual void SetDistance(double distance) = 0;
    // The map's two restriction lists (list 0 and 1).
    virtual uint32_t GetRestrictionCount(int list) const = 0;
    virtual CCodedRestriction* GetRestriction(int list, uint32_t index) = 0;
    // FormatTimeRestrictionText.
    virtual void FormatTimeRestrictionText(const CCodedRestriction& restriction, char* out, size_t size) = 0;
    // The four reads of the primary layer set for the level-record step.
    virtual void ReadLevelRecords() = 0;
    // CNetworkTable::CopyTo: the extra table in key order into entries (count of them).
    virtual void CopyNetworkTable(CNetworkTableEntry* entries, uint32_t count) = 0;
    // Keeps the copied table (ownership passes; EngFree releases it).
    virtual void SetNetworkTable(CNetworkTableEntry* entries, uint32_t count) = 0;
};
