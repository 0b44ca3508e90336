// The engine's map data: the layer table, the per-layer and per-map records, the bounds of the
// map set and the per-layer attribute type sets. One per engine; while the engine is open the
// process-wide pointer refers to it, and the layer and feature code reads it there.
#pragma once

#include "MapBox.h"

#include <cstdint>

class CMapRecord;
class CTypeSetHolder;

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

    // Allocates the per-layer and per-map tables (zeroed); false when memory runs out (what
    // was allocated stays and Clear frees it).
    bool Allocate(uint16_t layers, uint16_t maps);
    // Frees the tables and the type sets; the boxes and scale values go back to their presets.
    void Clear();

    static CMapData* Current();
    static void SetCurrent(CMapData* data);

    uint16_t layerCount = 0;
    CLayerTableEntry* layerTable = nullptr;   // engine pool
    void** layerRecords = nullptr;            // one per layer, owned by the map configuration
    uint32_t layerRecordCount = 0;
    CMapRecord* mapRecords = nullptr;
    uint16_t mapCount = 0;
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

private:
    void PresetBounds();
};
