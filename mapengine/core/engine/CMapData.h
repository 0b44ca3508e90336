// The engine's map data, which the name services know as its attribute table: the layer table,
// the per-layer and per-map records, the layers' files, draw order, queue sizes and visibility,
// the bounds of the map set, the per-layer attribute type sets, and what the address and place
// database adds to it (its content: layer descriptors, name groups, decoders, the state list).
// One per engine; while the engine is open the process-wide pointer refers to it, and the layer
// and feature code reads it there.
#pragma once

#include "CEngLayerRecord.h"
#include "IAttributeTableContent.h"
#include "MapBox.h"

#include <cstdint>

class CLayerScaleRanges;
class CUShortArray;
class CLayerScaleRefs;
class CMapRecord;
class CSemanticTypeTable;
class CUShortMap;
class CStringPool;
class CTypeSetHolder;
struct CEngineStream;

// One entry of the layer table.
struct CLayerTableEntry {
    uint32_t cellValues[2];   // two of the layer's cell values, copied at start-up
    uint32_t field;           // written by the map configuration
    uint16_t mapIndex;
    uint16_t kind;
};

class CAttributeTable {
public:
    CAttributeTable();
    virtual ~CAttributeTable();
    CAttributeTable(const CAttributeTable&) = delete;
    CAttributeTable& operator=(const CAttributeTable&) = delete;

    static constexpr uint32_t kFilesPerLayer = 3;
    // Slots of a layer's files in layerFiles.
    static constexpr uint32_t kLayerFile = 0;      // ".lay"
    static constexpr uint32_t kCellFile = 1;       // ".clt"
    static constexpr uint32_t kTreeFile = 2;       // ".rt": the cell R-tree of a tree-indexed layer

    // Allocates the per-layer and per-map tables (zeroed; the files closed, the draw order the
    // layers in their numbering order, no 3D packages); false when memory runs out (what was
    // allocated stays and Clear frees it). The copyright list stays: the configuration list
    // fills it before the tables can be sized.
    bool Allocate(uint16_t layers, uint16_t maps);
    // Closes the layers' files, frees the tables, the type sets and the content; the boxes and
    // scale values go back to their presets. The name pool and semantic types are left as they
    // are.
    void Clear();

    // The file of a layer in slot kLayerFile, kCellFile or kTreeFile; null outside the tables.
    CEngineStream* LayerFile(uint32_t layer, uint32_t slot) const;

    static CAttributeTable* Current();
    static void SetCurrent(CAttributeTable* data);

    // ---- The name services' view ----
    // The database's content; null until the configuration gives one.
    IAttributeTableContent* Content() const { return m_content; }
    // Takes content (the previous one is freed).
    void SetContent(IAttributeTableContent* content);
    // Identifiers -1 and kind 24 for a layer without a descriptor.
    void GetLayerInfo(uint32_t layer, CAttributeLayerInfo& out) const;
    INameGroupTable* GetGroup(uint32_t index) const;
    // The layer's name and its length; null when it has none or is beyond the count.
    const char* GetLayerName(uint32_t layer, uint32_t* outLength) const;
    // The layer of the map of layer whose record holds cell number cell, found in the layer
    // cache's cell index; 0xFFFF when there is none (or no cache).
    uint16_t FindCell(uint32_t layer, uint32_t cell) const;
    // Appends the layers whose name equals name; their number.
    uint32_t FindLayersByName(const char* name, CUShortArray& out) const;
    // outType and outUnit (when given) -1 and failure without content or for an unknown layer.
    CAttributeValue DecodeValue(int32_t* outType, int16_t* outUnit, uint16_t layer, uint32_t code, uint32_t code2,
                                bool raw) const;
    // The abbreviation of a state code; "" outside the state list or without one.
    const char* StateText(int32_t code) const;

    uint16_t layerCount = 0;
    CLayerTableEntry* layerTable = nullptr;   // engine pool
    CEngLayerRecord* layerRecords = nullptr;  // one per layer, engine pool
    uint32_t layerRecordCount = 0;
    CEngineStream* layerFiles = nullptr;      // kFilesPerLayer per layer
    uint16_t* drawOrder = nullptr;            // engine layers in drawing order, each map's part at its first layer
    uint16_t* queueSizes = nullptr;           // one per layer
    uint8_t* visibility = nullptr;            // one per layer: 0 hidden at start
    // Set by the start-up when every map not of image type 3 gives global weights.
    bool globalWeights = false;
    // Where the configuration's readers intern layer names and look semantic type names up;
    // set by the engine, not owned.
    CStringPool* namePool = nullptr;
    const CSemanticTypeTable* semanticTypes = nullptr;
    CMapRecord* mapRecords = nullptr;
    uint16_t mapCount = 0;
    // The copyright texts the engine shows: those of the first two maps, at most nine.
    struct CopyrightList {
        static constexpr uint16_t kSlots = 9;
        static constexpr uint32_t kTextSize = 24;   // at most 23 characters
        uint16_t count = 0;
        char texts[kSlots][kTextSize] = {};
    };
    CopyrightList copyrights;
    int32_t cityGroup = 0;   // the base map's city search group
    MapBox bounds;
    MapBox secondBounds;
    double minScale = 30.0;
    double maxScale = 10000000.0;
    bool mapRecordsComplete = true;
    bool singleMap = false;
    bool hasNamedLayers = false;
    int routingResult = 0;
    void** layerObjects[2] = {nullptr, nullptr};   // one entry per layer each
    uint32_t* layerValues = nullptr;               // one per layer
    CTypeSetHolder** typeSets = nullptr;           // one per layer; equal sets share a holder

    // What the map configuration's start-up leaves for drawing. The lists belong to the
    // configuration's side, which sets releaseLists to free them; Clear runs it.
    struct ConfigLists {
        static constexpr uint8_t kNoPackage = 0xFF;
        double* scales = nullptr;                  // the overview scales, EngAlloc
        uint32_t scaleCount = 0;
        CLayerScaleRanges* scaleRanges = nullptr;  // visibility and label lists of the layers
        bool scaleRangesLoaded = false;
        CLayerScaleRefs* buildingScales = nullptr; // model and resolution lists of 3D layers
        bool buildingScalesLoaded = false;
        CUShortMap* mapControl = nullptr;          // the map sets' sub-map records
        void (*releaseLists)(ConfigLists& lists) = nullptr;
    };
    ConfigLists configLists;
    // Model and texture package of each layer, two bytes per layer (kNoPackage: none).
    uint8_t* packages = nullptr;

private:
    void PresetBounds();

    IAttributeTableContent* m_content = nullptr;
};

// The core's older name of the same object.
using CMapData = CAttributeTable;

// Equal names of two layer records; a missing record or name counts as empty.
bool SameName(const CEngLayerRecord* a, const CEngLayerRecord* b);
