// The list of installed maps that the map service hands to its clients: one CMapEntry per map
// set of the engine's configuration, in configuration order, each with one CMapInfoEntry per
// configuration entry of its range, presenting the information record the start-up built for
// it. Clients use only the virtual operations. The map service builds the list after the
// engine started (Build) and destroys it when it closes the maps; it is then only read.
#pragma once

#include <cstdint>

class CAttributeTable;
using CMapData = CAttributeTable;
class CMapEngine;
class CMapFileEntry;
class CMapRange;
class CMapSetConfig;
class CMapSetDescriptorRef;
class IMapCustomIcons;

// The description of one engine layer (GetLayerInfo).
struct CMapLayerInfo {
    static constexpr int32_t kNoClass = 5;
    uint32_t values[16] = {};      // of the layer's information record: a block, a point, six more
    int16_t layer = -1;
    int16_t group = -1;
    uint32_t layerValue = 0;       // the first value of the layer record
    uint32_t groupValue = 0;       // the first value of the group record, 0 without a group
    int32_t geometryClass = kNoClass;   // record kind 11 0, 12 1, 13 2, 16 3, 15 4, other 5
    int16_t layerWord = -1;
    uint16_t infoWord = 0;
    uint32_t infoValue = 0;
};

// The summary of one map (GetMapInfo).
struct CMapSummary {
    const char* name = nullptr;
    double west = 0, east = 0, south = 0, north = 0;
    int32_t mapType = 0;           // image type 1-4 as they are, 9 as 6, others 0
    int32_t mapNumber = -1;
    uint16_t firstLayer = 0;
    uint16_t layerCount = 0;
};

class CMapInfoEntry {
public:
    virtual ~CMapInfoEntry() = default;
    // The record's bounding box: west, east, south, north.
    virtual void GetBounds(double out[4]) const = 0;
    virtual const char* GetName() const = 0;
    virtual uint16_t GetLayerCount() const = 0;
    // The name of the engine layer at the map's first layer + index; null outside the map.
    virtual const char* GetLayerId(uint16_t index) const = 0;
    virtual const char* GetContainer() const = 0;
    // The record's map kind when it is 2 to 7, else 1.
    virtual int32_t GetMapKind() const = 0;
    virtual const char* GetFileName() const = 0;
    virtual uint32_t GetVersionId() const = 0;
    virtual int32_t GetReserved() const = 0;
    // The map's version text; null when it is empty.
    virtual const char* GetVersionText() const = 0;
    // The entry's copy of the record's custom icons (owned by the record).
    virtual IMapCustomIcons** GetCustomIconsRef() = 0;
    virtual bool HasZLevels() const = 0;
    virtual uint16_t GetNumber() const = 0;
    // The engine layer of the map's first layer; 0xFFFF when the record has no layer table.
    virtual uint16_t GetFirstLayer() const = 0;
};

class CMapEntry {
public:
    virtual ~CMapEntry() = default;
    // The map-set path; "" for a plain configuration file's map set. Cached.
    virtual const char* GetName() = 0;
    virtual uint32_t GetLayerCount() const = 0;
    virtual uint16_t GetMapCount() const = 0;
    // Null beyond the count.
    virtual CMapInfoEntry* GetMapAt(uint16_t index) const = 0;
    // 1 without maps, else the first map's kind.
    virtual int32_t GetMapKind() const = 0;
    virtual CMapInfoEntry* FindMap(const char* name) const = 0;
    // The first map's version text; null without maps or text.
    virtual const char* GetVersionText() const = 0;
    virtual int32_t GetReserved8() const = 0;
    virtual uint32_t GetVersionId() const = 0;
    virtual int32_t GetReserved10() const = 0;
    virtual int32_t GetReserved11() const = 0;
    virtual const char* GetComment() const = 0;
    virtual const char* GetExtraText() const = 0;
    virtual int32_t GetReserved14() const = 0;
    virtual int32_t GetReserved15() const = 0;
    // The descriptor's map type: 1 base, 2 detailed, 3 points of interest, 4 light, 6
    // topographic; 0 for other kinds. Cached once not 0.
    virtual int32_t GetMapType() = 0;
    virtual uint16_t GetLanguageCount() const = 0;
    virtual const int32_t* GetLanguages() const = 0;
    // The entry's own holder field; the holder carries the entry's use.
    virtual CMapSetDescriptorRef** GetDescriptorRef() = 0;

    // The renderer's layer objects: one per layer of the entry's maps, in map order.
    uint32_t GetObjectCount() const { return GetLayerCount(); }
    // The engine layer of layer object index; 0xFFFF beyond the maps' layers or for a map
    // without a layer table.
    uint16_t GetObjectLayer(uint32_t index) const;
};

class CMapList {
public:
    // One entry per map set of the configuration (the engine's copy, which must outlive the
    // list) over the map data's records; null when memory runs out. The list also answers the
    // descriptor lookup while it is installed (Install), until it is destroyed.
    static CMapList* Build(CMapSetConfig& config, const CMapData& data);

    virtual ~CMapList() = default;
    // The first entry whose map type is 1; null when none.
    virtual CMapEntry* GetBaseMap() const = 0;
    virtual uint32_t GetTotalLayerCount() const = 0;
    // The map items (feature classes) of the map context: the engine layers, as a 16-bit
    // count that stops short of the 0xFFFF no-layer mark.
    uint16_t GetItemCount() const;
    // With a folder in name, the entry of that full name; else the entry whose name's file part
    // is name. Null when none.
    virtual CMapEntry* FindByName(const char* name) const = 0;
    virtual int32_t GetReserved() const = 0;
    virtual uint16_t GetCount() const = 0;
    // Null beyond the count.
    virtual CMapEntry* GetAt(uint16_t index) const = 0;
    virtual CMapInfoEntry* FindMapByIndex(uint32_t number) const = 0;
    // The map whose record is record number *number; null when none.
    virtual CMapInfoEntry* FindMap(const uint16_t* number) const = 0;
    virtual int32_t GetLanguage() const = 0;
    virtual uint16_t GetMapCount() const = 0;
    // The cleared description for 0xFFFF or without map data.
    virtual void GetLayerInfo(CMapLayerInfo& out, uint16_t layer) const = 0;
    // The cleared summary (map number -1) for 0xFFFF, without map data or beyond the maps.
    virtual void GetMapInfo(CMapSummary& out, uint16_t number) const = 0;
    // Makes the descriptor lookup walk this list; the destructor takes it back.
    virtual void Install() = 0;

    CMapEngine* engine = nullptr;   // set by the map service; not owned
};

// What the layer descriptions take of the address database's layer and group records. The
// address database installs its implementation; without one the descriptions carry only the
// layer's number and geometry class.
class IMapLayerDescriptions {
public:
    virtual ~IMapLayerDescriptions() = default;
    // Fills the layer's values, number, group, layer value and words; false when the layer is
    // not below the layer count.
    virtual bool Describe(uint16_t layer, CMapLayerInfo& out) const = 0;
    // The first value of the group's record; false when there is no such group.
    virtual bool GroupValue(int16_t group, uint32_t& out) const = 0;
};

// Null uninstalls; the descriptions must outlive their installation.
void EngSetMapLayerDescriptions(IMapLayerDescriptions* descriptions);
IMapLayerDescriptions* EngGetMapLayerDescriptions();
