// The map drawing engine: one map view drawn into an RGB565 bitmap. It owns the view, the bitmap
// and its canvas, the drawer and the symbol set; it divides the caller's drawing memory, draws
// full, scrolling and redrawing frames (in two passes across the 180th meridian), and keeps the
// view state: the zoom table and the free scale, the three centre records, following a moving
// position with a heading, the perspective display mode, panning by pointer and by keys, and the
// conversion between positions and bitmap pixels. It runs on the drawing thread alone; operations
// answer small integers and never throw.
#pragma once

#include "MapViewPort.h"

#include <array>
#include <cstdint>
#include <memory>

// A position handed over as a whole; the carried value is the provider's, passed on unchanged.
struct PositionRecord {
    double latitude = 0.0;
    double longitude = 0.0;
    int16_t heading = 0;
    uint32_t carried = 0;
};

struct EngineRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const EngineRect&) const = default;
};

struct EnginePoint {
    int32_t x = 0, y = 0;
};

// The header of the engine's frame bitmap; the pixels follow it in the same memory or lie in
// their own allocation.
struct Bitmap16 {
    uint8_t kind = 0;
    uint8_t bitsPerPixel = 16;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t reserved[4] = {0, 0, 0, 0};
    uint16_t* pixels = nullptr;
};

struct MemoryBlock {
    void* memory = nullptr;
    int32_t size = 0;
};

// The provider's creation arguments.
struct MapDrawEngineSetup {
    int32_t canvasKind = 0;
    EngineRect screenRect;
    EngineRect drawRect;
    void* mapSession = nullptr;   // the map-database handle, handed on to the view opener's side
    IMapItemList* mapList = nullptr;
    PositionRecord position;
    int32_t zoomLevel = 0;
    uint8_t rotationMode = 0;
    uint32_t drawOptions = 0;     // three option bytes for the map service's drawing parameters
    double viewParams[3] = {0.0, 0.0, 0.0};
};

class DualCanvas;

class MapDrawEngine {
public:
    static constexpr int32_t kZoomLevels = 28;
    static constexpr int32_t kMaxZoomLevel = 27;
    static const std::array<double, kZoomLevels> kZoomScales;
    static const std::array<float, kZoomLevels> kDefaultTiltFactors;
    static const std::array<int16_t, 10> kPanSteps;
    // Levels below it are never selected (process-wide, 4 at start).
    static int32_t minZoomLevel;

    static constexpr int32_t kViewOptions = 7;
    static constexpr double kNoElevation = -999999.9;

    // Opens the engine's first map view ("Map<n>" with the process-wide counter), creates the
    // drawer, the symbol set and an empty bitmap, and centres the view.
    MapDrawEngine(const MapDrawEngineSetup& setup, const MapDrawParts& parts);
    ~MapDrawEngine();
    MapDrawEngine(const MapDrawEngine&) = delete;
    MapDrawEngine& operator=(const MapDrawEngine&) = delete;

    void SetViewRect(int32_t mode, const EngineRect* screen, const EngineRect* draw);
    // With needed given it receives the recommended size; an empty block is then a size query.
    bool SetDrawMemory(MemoryBlock block, int32_t* needed);
    bool ResizeBitmap(int32_t width, int32_t height);
    // The bitmap, with the screen window's offset in it; none without window.
    Bitmap16* Draw(EnginePoint* window, int32_t incremental);
    void Invalidate(int32_t value);
    // The text (see IMapViewPort::DescribeAt) into text when given; empty when nothing is there.
    int32_t PickObjectAt(int32_t x, int32_t y, double tolerance, std::u16string* text = nullptr);
    double GetElevationAt(int32_t x, int32_t y);
    void ShowLayerItems(const int32_t* ids, int32_t count, uint8_t exclusive);
    void ShowObjectItems(const int32_t* ids, int32_t count, void* layerObject, uint8_t exclusive);
    // Indexes outside the seven switches are refused.
    void SetViewOption(int32_t index, uint8_t value);
    // North, west, south, east of the whole bitmap.
    void GetViewBounds(double out[4]);
    void SetRotationMode(int32_t on);
    void StopTracking() { m_tracking = 0; }
    void SetDrawFlags(int32_t value) { m_drawFlags = value; }
    int32_t DrawFlags() const { return m_drawFlags; }
    uint8_t IsDrawComplete() const { return m_drawComplete; }
    Bitmap16* GetBitmap() const { return m_bitmap; }
    EnginePoint GetAnchor() const { return {m_anchorX, m_anchorY}; }
    IMapViewDrawer& Drawer() { return *m_drawer; }
    IMapSymbolSet* SymbolSet() { return m_symbolSet.get(); }
    DualCanvas* Canvas() { return m_canvas.get(); }
    IMapDrawServices& Services() { return *m_services; }
    const MemoryBlock& WorkMemory() const { return m_workMemory; }
    const MemoryBlock& BitmapMemory() const { return m_bitmapMemory; }
    uint8_t ViewOption(int32_t index) const { return m_viewOptions[static_cast<size_t>(index)]; }

    EnginePoint GeoToScreen(double longitude, double latitude) const;
    void ScreenToGeo(int32_t x, int32_t y, double* longitude, double* latitude) const;
    void SetZoomLevel(int32_t index);
    void SetScale(double scale);
    int32_t FitBox(double lon1, double lon2, double lat1, double lat2);
    int32_t SetCenter(double latitude, double longitude, int16_t heading);
    int32_t ShowPosition(double latitude, double longitude);
    void RestoreView();
    int16_t GetRotation() const;
    void SetDisplayMode(int32_t mode);
    // Levels outside 0..27 store nothing.
    bool SetTiltFactor(int32_t level, float factor);
    int32_t PanStep(int32_t direction, int32_t reset, int32_t step);
    void OnPointerEvent(int32_t type, int32_t x, int32_t y);
    void UpdateView();
    bool NeedsRedraw();
    void SetUnits(int32_t unitSystem, int32_t elevationUnits);

    // State read by the frame drawing and the tests.
    int32_t ZoomLevel() const { return m_zoomLevel; }
    double Scale() const { return m_scale; }
    bool Redraw() const { return m_redraw != 0; }
    void ClearRedraw() { m_redraw = 0; }
    bool Tracking() const { return m_tracking != 0; }
    bool PointerDown() const { return m_pointerDown != 0; }
    int32_t KeyPanRepeat() const { return m_keyPanRepeat; }
    int32_t HeadingHold() const { return m_headingHold; }
    EnginePoint Window() const { return {m_windowX, m_windowY}; }
    EnginePoint PendingPan() const { return {m_pendingPanX, m_pendingPanY}; }
    EnginePoint AppliedPan() const { return {m_appliedPanX, m_appliedPanY}; }
    const PositionRecord& ViewCentre() const { return m_viewCentre; }
    const PositionRecord& RequestedCentre() const { return m_requestedCentre; }
    const PositionRecord& HomePosition() const { return m_homePosition; }
    uint8_t DisplayMode() const { return m_displayMode; }
    uint8_t RotationMode() const { return m_rotationMode; }
    float TiltFactor(int32_t level) const { return m_tiltFactors[static_cast<size_t>(level)]; }
    void SetAnchor(int32_t x, int32_t y);
    void SetDrawnMinimal(bool minimal) { m_drawnMinimal = minimal ? 1 : 0; }
    IMapViewPort* View() { return m_mapView.get(); }

private:
    int32_t SetRequested(double latitude, double longitude, int16_t heading);
    int32_t SetHome(double latitude, double longitude, int16_t heading);
    void ApplyDrag(int32_t mode);
    void CentreWindow();
    // Unprojects a screen point when the perspective display is on.
    EnginePoint FlatPoint(int32_t x, int32_t y) const;
    bool WindowInsideBitmap() const;
    void SelectZoomLevel(int32_t index);
    void FreeBitmap();
    // Destroys the canvas once the drawer no longer holds it.
    void ReleaseCanvas();
    void CopySwitches(bool minimal, bool backgroundOff);
    void RecentreAt(double x, double y, double scale, double rotation);
    bool CrossesMeridian();

    IMapViewOpener& m_opener;
    IMapDrawServices* m_services;
    ILayerItems* m_layerItems;

    int32_t m_keyPanRepeat = 0;
    int32_t m_drawWidth = 0, m_drawHeight = 0;
    int32_t m_pressX = 0, m_pressY = 0;
    int32_t m_pointerX = 0, m_pointerY = 0;
    uint8_t m_rotationMode = 0;
    uint8_t m_tracking = 1;
    PositionRecord m_viewCentre, m_requestedCentre, m_homePosition;
    int32_t m_headingHold = 1;
    double m_scale = 0.0;
    int32_t m_zoomLevel = 0;
    uint8_t m_pointerDown = 0;
    uint8_t m_drawnMinimal = 0;
    int32_t m_windowX = 0, m_windowY = 0;
    EngineRect m_screenRect, m_drawRect;
    int32_t m_pendingPanX = 0, m_pendingPanY = 0;
    int32_t m_appliedPanX = 0, m_appliedPanY = 0;
    uint8_t m_redraw = 1;
    uint8_t m_displayMode = 0;
    int32_t m_anchorX = 0, m_anchorY = 0;
    int32_t m_unitSystem = 3;
    int32_t m_elevationUnits = 2;
    std::array<uint8_t, kViewOptions> m_viewOptions{};
    int32_t m_drawFlags = 0;
    int32_t m_canvasKind = 0;
    std::array<float, kZoomLevels> m_tiltFactors{};
    double m_viewParams[3] = {0.0, 0.0, 0.0};
    uint8_t m_drawComplete = 0;
    void* m_mapSession = nullptr;
    IMapItemList* m_mapList = nullptr;
    Bitmap16* m_bitmap = nullptr;
    bool m_ownsPixels = false;   // the heap bitmap's pixel array
    MemoryBlock m_drawMemory, m_workMemory, m_bitmapMemory, m_backgroundMemory;

    // Destroyed in reverse: the drawer first, then the map view, the symbol set and the canvas.
    std::unique_ptr<DualCanvas> m_canvas;
    std::unique_ptr<IMapSymbolSet> m_symbolSet;
    std::unique_ptr<IMapViewPort> m_mapView;
    std::unique_ptr<IMapViewDrawer> m_drawer;
};
