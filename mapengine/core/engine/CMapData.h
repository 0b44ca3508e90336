// The engine's map data: the layer table, the per-layer and per-map records, the layers' files,
// draw order, queue sizes and visibility, the bounds of the map set and the per-layer attribute
// type sets. One per engine; while the engine is open the
// process-wide pointer refers to it, and the layer and feature code reads it there.
#pragma once

#include "CEngLayerRecord.h"
#include "MapBox.h"

#include <cstdint>

class CLayerScaleRanges;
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

class CMapData {
public:
    CMapData();
    ~CMapData();
    CMapData(const CMapData&) = delete;
    CMapData& operator=(const CMapData&) = delete;

    static constexpr uint32_t kFilesPerLayer = 3;
    // Slots of a layer's files in layerFiles.
    static constexpr uint32_t kLayerFile = 0;      // ".lay"
    static constexpr uint32_t kCellFile = 1;       // ".clt"
    static constexpr uint32_t kRoutingFile = 2;    // ".rt"

    // Allocates the per-layer and per-map tables (zeroed; the files closed, the draw order the
    // layers in their numbering order, no 3D packages); false when memory runs out (what was
    // allocated stays and Clear frees it). The copyright list stays: the configuration list
    // fills it before the tables can be sized.
    bool Allocate(uint16_t layers, uint16_t maps);
    // Closes the layers' files, frees the tables and the type sets; the boxes and scale values
    // go back to their presets. The name pool and semantic types are left as they are.
    void Clear();

    // The file of a layer in slot kLayerFile, kCellFile or kRoutingFile; null outside the tables.
    CEngineStream* LayerFile(uint32_t layer, uint32_t slot) const;

    static CMapData* Current();
    static void SetCurrent(CMapData* data);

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
};
