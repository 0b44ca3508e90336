// The map drawing engine's view state and its view geometry: the zoom table and the free scale,
// the three centre records, following a moving position with a heading, the perspective display
// mode, panning by pointer and by keys, and the conversion between positions and bitmap pixels.
// It runs on the drawing thread alone.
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

// Everything the view state is created from.
struct MapDrawEngineSetup {
    EngineRect screenRect;
    EngineRect drawRect;
    PositionRecord position;
    int32_t zoomLevel = 0;
    uint8_t rotationMode = 0;
    double viewParams[3] = {0.0, 0.0, 0.0};
};

class MapDrawEngine {
public:
    static constexpr int32_t kZoomLevels = 28;
    static constexpr int32_t kMaxZoomLevel = 27;
    static const std::array<double, kZoomLevels> kZoomScales;
    static const std::array<float, kZoomLevels> kDefaultTiltFactors;
    static const std::array<int16_t, 10> kPanSteps;
    // Levels below it are never selected (process-wide, 4 at start).
    static int32_t minZoomLevel;

    // Opens the engine's first map view ("Map<n>" with the process-wide counter) and centres it.
    MapDrawEngine(const MapDrawEngineSetup& setup, IMapViewOpener& opener, IViewDrawer& drawer);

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
    float TiltFactor(int32_t level) const { return m_tiltFactors[static_cast<size_t>(level)]; }
    void SetAnchor(int32_t x, int32_t y);
    void SetDrawnMinimal(bool minimal) { m_drawnMinimal = minimal ? 1 : 0; }
    IMapViewPort& View() { return *m_mapView; }

private:
    int32_t SetRequested(double latitude, double longitude, int16_t heading);
    int32_t SetHome(double latitude, double longitude, int16_t heading);
    void ApplyDrag(int32_t mode);
    void CentreWindow();
    // Unprojects a screen point when the perspective display is on.
    EnginePoint FlatPoint(int32_t x, int32_t y) const;
    bool WindowInsideBitmap() const;
    void SelectZoomLevel(int32_t index);

    IMapViewOpener& m_opener;
    IViewDrawer& m_drawer;
    std::unique_ptr<IMapViewPort> m_mapView;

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
    std::array<float, kZoomLevels> m_tiltFactors{};
    double m_viewParams[3] = {0.0, 0.0, 0.0};
};
