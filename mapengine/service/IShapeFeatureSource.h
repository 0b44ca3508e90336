// What the shape builder reads of a feature cursor and of the map database's screen grid.
// The feature cursor and the screen grid implement these when they land; tests use doubles.
#pragma once

#include <cstdint>

#include "CFeatureId.h"
#include "GridDefinition.h"
#include "MapBox.h"
#include "ScreenPoint.h"

class CFeatureCursor;

// Geometry types of a feature record.
constexpr uint8_t kShapeGeometryPoint = 1;
constexpr uint8_t kShapeGeometryLine = 2;
constexpr uint8_t kShapeGeometryArea = 3;

// The current record of a cursor: its kind, whether it is loaded, its geometry in the map
// units of its cell, and the objects the shapes pass on to the renderer.
struct ShapeFeatureRecord {
    uint8_t kind = 0;
    bool loaded = false;
    uint8_t geometryType = 0;
    const ScreenPoint* points = nullptr;   // map units
    uint16_t pointCount = 0;
    const uint8_t* edgeFlags = nullptr;    // an area's, one a point: 0 hides the edge it starts; null hides all
    const void* attributes = nullptr;      // the record's attribute record
    const void* decoder = nullptr;         // the record's decoder
};

class IShapeFeatureSource {
public:
    virtual ~IShapeFeatureSource() = default;
    // Stands on the feature of that layer, exactly; false when there is none.
    virtual bool MoveToFeature(const CFeatureId& id, uint16_t layer) = 0;
    virtual void Invalidate() = 0;
    // Null when the cursor stands on nothing.
    virtual const ShapeFeatureRecord* Current() const = 0;
    // The feature cursor behind the source, for the feature's records; null when it has none.
    virtual CFeatureCursor* FeatureCursor() { return nullptr; }
};

// The frame of a layer cell: its box, the integer grid of its features and its screen extent
// (the grid cells it spans on screen, per axis), and its layer.
struct CCellFrame {
    MapBox box{0.0, 0.0, 0.0, 0.0};
    GridDefinition mapUnits{1.0, 1.0, 0.0, 0.0};
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    uint16_t layer = 0;
};

// The map database's screen grid: lines and areas registered per cell of the screen.
class IShapeScreenGrid {
public:
    virtual ~IShapeScreenGrid() = default;
    virtual uint32_t Width() const = 0;    // cells
    virtual uint32_t Height() const = 0;
    virtual void SetCellRatio(int32_t x, int32_t y) = 0;
    virtual void AddLine(const ScreenPoint* points, uint16_t count) = 0;
    virtual void AddArea(const ScreenPoint* points, uint16_t count) = 0;
};
