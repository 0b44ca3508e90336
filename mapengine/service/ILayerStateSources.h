// What a session's layer state reads: the map data's slot, type, map and item-type records,
// and the session's view, label cache, name keys, elevation and cell lookup behind small
// interfaces. The records belong to the map data and outlive every state over them; the
// interfaces are the session's.
#pragma once

#include "IntRect.h"
#include "MapBox.h"
#include "MapPoint.h"

#include <cstdint>

class CScaleList;

// One layer slot: what the switches and the scale tests need of it.
struct LayerSlotRecord {
    static constexpr uint8_t kFlagNoLimit = 0x01;   // left out of the maps' scale limits
    static constexpr uint16_t kNoType = 0xFFFF;
    const char* name;
    uint16_t classNumber;
    uint8_t kind;                // 11, 12, 13, 15, 16, ...
    uint8_t flags;
    uint16_t typeIndex;          // its layer-type record
    uint16_t itemType;           // its item type, kNoType: none
    uint8_t inAttributeStore;    // 1: the slot's features are in the attribute store
};

// One layer type: a name over a list of slots.
struct LayerTypeRecord {
    const char* name;
    uint16_t classNumber;
    uint8_t mergeFlag;
    uint16_t attributeTable;     // the row of the attribute filter
    const uint16_t* slots;
    uint16_t slotCount;
};

struct LayerMapRecord {
    static constexpr uint32_t kObjectMap = 7;
    uint32_t mapType;
    uint16_t firstSlot;
    uint16_t slotCount;
    uint32_t imageFlag;
    double limits[5];            // one scale limit per scale-list row
};

struct LayerItemType {
    static constexpr uint8_t kKindLimited = 2;   // its slots end at the row's limit
    uint8_t kind;
    double limits[5];
};

// A run of the item-type table's slot map.
struct LayerSlotRun {
    uint16_t first;
    uint16_t count;
};

struct LayerItemTypeTable {
    const LayerItemType* types;
    uint16_t count;
    const uint16_t* slotMap;     // 16-bit slot numbers
    uint16_t slotMapCount;
    LayerSlotRun runs[2];        // the two runs the item-type switches hide
};

// One 56-byte keyed item.
struct LayerKeyedItem {
    int32_t words[8];
    uint16_t values[2];
    double trailing[2];
};
static_assert(sizeof(LayerKeyedItem) == 56);

struct LayerKeyedEntry {
    uint16_t key;
    uint16_t count;
    const LayerKeyedItem* items;
};

struct LayerKeyedTable {
    static constexpr uint16_t kNoIndex = 0xFFFF;
    const LayerKeyedEntry* entries;
    uint16_t entryCount;
    const int16_t* values;
    uint16_t valueCount;
    uint16_t currentIndex;
    int16_t currentValue;
};

// What the text filter needs of a feature.
struct LayerTextFeature {
    uint8_t kind;
    uint32_t layer;
    uint32_t cell;
    uint8_t labelLayer;
    uint8_t labelPriority;
};

// A POI category: the slots it switches together.
struct LayerPoiCategory {
    const uint16_t* slots;
    uint16_t slotCount;
};

// The attribute tables of the map data: per table the field count of each record type; a
// table without a database table is null.
struct AttrRecordTable {
    const uint16_t* fieldCounts;
    uint16_t typeCount;
};

struct AttrLayerTable {
    const AttrRecordTable* const* tables;
    uint32_t count;
};

struct LayerStateMapData {
    const void* dataSession;     // handed on to the label cache only
    const LayerSlotRecord* slots;
    uint16_t slotCount;
    const LayerTypeRecord* types;
    uint16_t typeCount;
    LayerMapRecord* maps;        // the scale limits are written here
    uint16_t mapCount;
    const LayerItemTypeTable* itemTypes;
    const CScaleList* const* visibility;   // per slot, may be null: shown at every scale
    const CScaleList* const* levels;       // per slot, may be null
    const uint8_t* defaults;               // per slot: switched on at start
    const LayerKeyedTable* keyedItems;     // may be null
    const LayerPoiCategory* poiCategories;
    uint16_t poiCount;
    bool hasAttributeStore;
};

// The session's view as its layer state sees it: points and boxes in the session's plane, whose
// y is minus the latitude.
class ILayerStateView {
public:
    virtual ~ILayerStateView() = default;
    virtual double CurrentScale() const = 0;
    virtual IntRect ViewRect() const = 0;
    virtual MapPoint Centre() const = 0;
    virtual MapBox ViewRectToGeoBox(const IntRect& rect) const = 0;
    // Zooms the view about its centre by factor (above 1 enlarges).
    virtual void ZoomAboutCentre(double factor) = 0;
};

class ILayerLabelCache {
public:
    virtual ~ILayerLabelCache() = default;
    virtual ILayerLabelCache* Clone() const = 0;   // null when memory runs out
    virtual bool HasData() const = 0;
    // True when the view changed; *newScale is non-zero when the cache asks for that scale.
    virtual bool ViewChanged(const MapBox& box, double scale, double* newScale) = 0;
    virtual void TakeEnabled(const uint8_t* enabled, uint16_t count, const void* dataSession) = 0;
};

class ILayerNameKeys {
public:
    virtual ~ILayerNameKeys() = default;
    virtual uint16_t Find(double longitude, double latitude) = 0;
    // At most capacity entries of key into out; their number into *count. The read result.
    virtual int Read(uint16_t key, const uint8_t* visible, const uint8_t* enabled, uint16_t* out, uint16_t capacity,
                     uint16_t* count) = 0;
};

class ILayerElevation {
public:
    virtual ~ILayerElevation() = default;
    virtual bool HasLevelForScale(const IntRect& box, double scale) const = 0;
};

class ILayerCellSlots {
public:
    virtual ~ILayerCellSlots() = default;
    // The slot of a layer cell, -1 when unknown.
    virtual int FindSlot(uint32_t layer, uint32_t cell) const = 0;
};

class ILayerStateListener {
public:
    virtual ~ILayerStateListener() = default;
    virtual void OnViewUpdated(uint32_t value) = 0;
};
