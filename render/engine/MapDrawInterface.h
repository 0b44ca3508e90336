// The map view provider's handle on one map drawing: every operation forwards to the engine (or,
// for a few, to its drawer, its symbol set or a process-wide table). The facade owns the engine;
// a facade whose engine could not be created holds none and is not used.
#pragma once

#include "MapAreaLists.h"
#include "MapDrawEngine.h"

class MapDrawInterface {
public:
    MapDrawInterface(int32_t canvasKind, const EngineRect& screenRect, const EngineRect& drawRect, void* mapSession,
                     IMapItemList* mapList, const PositionRecord* position, int32_t zoomLevel, int32_t rotationMode,
                     uint32_t drawOptions, double p1, double p2, double p3, const MapDrawParts& parts);
    virtual ~MapDrawInterface();
    MapDrawInterface(const MapDrawInterface&) = delete;
    MapDrawInterface& operator=(const MapDrawInterface&) = delete;

    bool HasEngine() const { return m_engine != nullptr; }
    MapDrawEngine* Engine() { return m_engine; }

    void SetViewRect(int32_t mode, const EngineRect* screen, const EngineRect* draw);
    EnginePoint* GeoToScreen(EnginePoint* out, double longitude, double latitude);
    // out[0] longitude, out[1] latitude.
    double* ScreenToGeo(double* out, int32_t x, int32_t y);
    double* GetViewBounds(double* out);
    double* GetDrawnBounds(double* out);
    int32_t GetZoomLevel();
    void SetZoomLevel(int32_t index);
    void SetScale(double scale);
    void ShowLayerItems(const int32_t* ids, int32_t count, uint8_t exclusive);
    void ShowObjectItems(const int32_t* ids, int32_t count, void* layerObject, uint8_t exclusive);
    void SetRotationMode(int32_t on);
    void OnPointerEvent(int32_t type, int32_t x, int32_t y);
    int32_t PanStep(int32_t direction, int32_t reset, int32_t step);
    double GetElevationAt(int32_t x, int32_t y);
    bool IsPanned();
    void StopTracking();
    void RestoreView();
    int16_t GetRotation();
    int32_t SetCenter(double latitude, double longitude, int16_t heading);
    int32_t ShowPosition(double latitude, double longitude);
    void Invalidate(int32_t value);
    Bitmap16* Draw(EnginePoint* window, int32_t incremental);
    bool SetMapColor(int32_t index, uint16_t colour);
    void SetDisplayMode(int32_t mode);
    bool IsPerspective();
    bool SetTiltFactor(int32_t level, float factor);
    void AllocSymbolTable(int32_t table, int32_t count);
    const MapSymbol* SetSymbol(int32_t table, int32_t entry, const MapSymbol* symbol);
    const ElevationRamp* SetElevationRamp(const ElevationRamp* ramp);
    MapDrawInterface* SetOverlayFlag(int32_t index, uint8_t value);
    void SetViewOption(int32_t index, uint8_t value);
    void AddOverlayItem(MapOverlayItem* item, int32_t list);
    void RemoveOverlayItem(MapOverlayItem* item, int32_t list);
    int32_t HitTestItem(MapOverlayItem* item, int32_t x, int32_t y, int32_t tolerance, std::vector<int32_t>* ids);
    int32_t PickObjectAt(int32_t x, int32_t y, double tolerance, std::u16string* text = nullptr);
    void SetQueryMode(int32_t value);
    int32_t FitBox(double lon1, double lon2, double lat1, double lat2);
    int32_t SetUnits(int32_t unitSystem, int32_t elevationUnits);
    void ClassifyLayers(int32_t kind, int32_t value);
    uint8_t IsDrawComplete();
    int32_t PickFeatures(EnginePoint point, PickResults* results, int32_t pointsOnly);
    MapDrawInterface* SetDrawFlags(int32_t value);
    int32_t SetTileCacheMemory(MemoryBlock block);
    MapDrawInterface* SetDrawCallback(DrawStepHook* hook);
    bool SetDrawMemory(MemoryBlock block, int32_t* needed);
    Bitmap16* GetBitmap();
    void SetElevationMode(int32_t mode);
    void SetAnchor(int32_t x, int32_t y);
    EnginePoint* GetAnchor(EnginePoint* out);
    void ClearHighlights();
    void AddHighlight(int32_t a, int32_t b, int32_t c);
    // The area table's list at (row, column) replaced by list (none empties the place); the
    // list that was there, none outside the table. Lists stay their owners'.
    MapAreaList* SwapAreaList(int32_t row, int32_t column, MapAreaList* list);

private:
    MapDrawEngine* m_engine = nullptr;   // owned
    // Drawn by the engine's frames; it goes after the engine.
    MapAreaTable m_areas;
};
