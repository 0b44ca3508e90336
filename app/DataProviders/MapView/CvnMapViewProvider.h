// The one owner of the map renderer and the view behind every map on screen. It keeps the view
// on the current position as fixes arrive (or on the dead-reckoned position ten times a second
// while a road route is followed), turns the map settings into renderer options, turns drags,
// flicks, keys and the zoom buttons into panning and zooming, renders the map whenever a map
// control paints, and tells the screens what the view shows (pan mode, scale text, north arrow,
// heading) through Qt signals.
//
// Made once, on first request, with the whole screen; it lives until the application ends. A
// reload of the maps (MapsReloading, MapsReloaded) takes the renderer down and builds a new
// one; in between, and when no map handle could be had, every operation does nothing.
//
// UI thread only: bus values arrive through the consumer base, the timers are the UI thread's.
#pragma once

#include "CvnDataConsumer.h"
#include "IMapViewProvider.h"
#include "Kinetic.h"
#include "MapScaleLevels.h"
#include "MapViewRenderer.h"
#include "cvnCurrentManeuver.h"
#include "cvnMapDrawCallback.h"
#include "cvnOffRoadGuidanceData.h"
#include "cvnPPData.h"
#include "cvnPVTData.h"

#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CMapStepTicker;
class CMapZoomAnimator;
class CvnMapControl;
class QWidget;
class ResourceManager;

// What the provider asks of its surroundings; each defaults to the program's own.
struct MapViewProviderServices {
    // The resource manager whose map skin the renderer draws with; null for none.
    std::function<ResourceManager*()> resources;
    // The renderer over the open maps; null when no map handle can be had or memory is short.
    std::function<std::unique_ptr<MapViewRenderer>(const MapViewRendererSetup&)> makeRenderer;
    // [MAPDRAW] key of the application's ini file as a number; 0 when missing or not numeric.
    std::function<int(const char* key)> mapDrawKey;
    // The route calculation's active-trip status word (bit 0 started, bit 4 a further flag).
    std::function<int()> tripStatus;
    // Whether a route is active (the route manager's), for the view's rotation and the arrival.
    std::function<bool()> hasActiveRoute;
    // The active route's point that the arrival highlight marks (its point at the index its
    // count query gives); false without one.
    std::function<bool(double& longitude, double& latitude)> activeRoutePoint;
    // The electronic compass's heading (north reference 1, declination added) while it is
    // in use; false when the heading comes from the receiver.
    std::function<bool(double& heading)> compassHeading;
    // MAP_SCALE := the zoom level, saved.
    std::function<void(int zoomLevel)> saveZoomLevel;
    // The positioning component's dead-reckoned position (command 0x02006001); false when
    // it cannot be had.
    std::function<bool(PPData_t& record)> readDeadReckoning;
};

class CvnMapViewProvider : public CvnDataConsumer, public IMapViewProvider, public Kinetic {
    Q_OBJECT

public:
    static constexpr int32_t kDefaultHeapSize = 3145728;
    static constexpr int32_t kDefaultTileCount = 30;
    static constexpr int32_t kTileBytes = 131072;
    static constexpr int32_t kDefaultZoomLevel = 11;
    static constexpr int kScaleLabelKinds = 6;

    // screen: the whole screen. Services left empty take the program's.
    explicit CvnMapViewProvider(const QRect& screen, MapViewProviderServices services = {});
    ~CvnMapViewProvider() override;
    CvnMapViewProvider(const CvnMapViewProvider&) = delete;
    CvnMapViewProvider& operator=(const CvnMapViewProvider&) = delete;

    // The map control's operations.
    QPixmap Render(const QRect& area) override;
    void KeyPress(QKeyEvent* event) override;
    void KeyRelease(QKeyEvent* event) override;
    void MousePress(QMouseEvent* event) override;
    void MouseRelease(QMouseEvent* event) override;
    void MouseDoubleClick(QMouseEvent* event) override;
    void MouseMove(QMouseEvent* event) override;
    void LongPress(QMouseEvent* event) override;
    void SetViewRect(QRect rect) override;
    void Show(CvnMapControl* control) override;
    void Hide(CvnMapControl* control) override;
    bool GetKeypadCursor(QPoint* pos) override;
    QPoint GetCursorPoint() override;
    void SetKeypadCursorBounds(int minX, int maxX, int minY, int maxY) override;
    void AttachControl(CvnMapControl* control) override;
    void DetachControl(CvnMapControl* control) override;

    // The map screens' operations.
    void ConnectZoomButtons(QObject* zoomIn, QObject* zoomOut) override;
    void DisconnectZoomButtons(QObject* zoomIn, QObject* zoomOut) override;
    void ConnectNorthUpChanged(QObject* receiver, const char* slot) override;
    void DisconnectNorthUpChanged(QObject* receiver, const char* slot) override;
    void ConnectNorthReferenceChanged(QObject* receiver, const char* slot) override;
    void DisconnectNorthReferenceChanged(QObject* receiver, const char* slot) override;
    void ConnectScaleChanged(QObject* receiver, const char* slot) override;
    void DisconnectScaleChanged(QObject* receiver, const char* slot) override;
    void ConnectEndPanMode(QObject* sender, const char* signal) override;
    void DisconnectEndPanMode(QObject* sender, const char* signal) override;
    void ConnectActiveTrackAreaPerimeterChanged(QObject* receiver, const char* slot) override;
    void DisconnectActiveTrackAreaPerimeterChanged(QObject* receiver, const char* slot) override;
    void ConnectMapClicked(QObject* receiver, const char* slot) override;
    void DisconnectMapClicked(QObject* receiver, const char* slot) override;
    QString GetScaleText() override;
    int GetNorthArrowAngle() override;
    int GetHeading() override;
    int IsHeadingFromGps() override;
    MapDrawItem* GetUserLayer(unsigned index) override;
    void StopFollowingPosition() override;
    void StartFollowingPosition() override;

    // The map flow's and the quick information's operations.
    bool IsPanned();
    bool IsArrivalHighlightShown() const { return m_arrivalHighlight; }
    QPoint GetArrivalHighlightPoint() const { return m_arrivalPoint; }
    void ClearCursorMode() { m_cursorMode = false; }
    // Detaches the view from the position, centres it on the point and sets the zoom level.
    void CenterOn(double longitude, double latitude, double zoom);
    // While a track is replayed the view follows the replay's position on the timer; the
    // source answers false when it has none.
    using ReplayPositionSource = std::function<bool(double& longitude, double& latitude)>;
    void StartTrackReplay(uint32_t trackId, ReplayPositionSource source);
    void StopTrackReplay();

    // Zooming (the step ticker and the zoom animator drive the first two).
    int StepKeyZoom();
    void StepLevelZoom();
    void SetScale(double scale);
    void ZoomToRect(double west, double east, double north, double south, bool includePosition, bool shrink);
    void ZoomToRectIfShown(double west, double east, double north, double south);
    void SetCursorAnchor(int x, int y, double longitude, double latitude);
    void AutoScrollTo(const QPoint& from, const QPoint& to, double longitude, double latitude);
    // Nothing is written without a renderer.
    void GetViewCenter(double& longitude, double& latitude, double& zoom);

    // Cursor mode on with keypad navigation; the view leaves the position.
    virtual void OnCursorMoved();

    // The renderer's tilt of the current level: 90 degrees less the angle.
    void SetTilt(double angle);
    // The tilt the current level takes in the perspective view.
    void ApplyLevelTilt();
    // A level for the distance to the next maneuver or guidance point, animated to.
    void AutoZoomOnRoute();
    int32_t ReturnZoomLevel() const { return m_returnZoomLevel; }

    // For the timers of the zoom and the position.
    bool PositionTick();
    int SkippedFrames() const { return m_skippedFrames; }
    CMapStepTicker& StepTicker() { return *m_stepTicker; }
    CMapZoomAnimator& ZoomAnimator() { return *m_zoomAnimator; }
    cvnMapDrawCallback& DrawCallback() { return m_callback; }

    // The renderer, null while there is none; for the tests and the zoom routines.
    MapDrawInterface* MapDraw() { return m_renderer ? &m_renderer->Facade() : nullptr; }
    const cvnPVTData_t& LastPosition() const { return m_lastPosition; }
    int32_t LowestZoomLevel() const;
    bool IsPanMode() const { return m_panMode; }
    bool IsCursorMode() const { return m_cursorMode; }
    QPoint KeypadCursor() const { return m_keypadCursor; }
    bool IsTourActive() const { return m_tourActive; }
    bool IsFollowingByTimer() const;

signals:
    void PanModeStarted();
    void PanModeEnded();
    void MapClicked(const QPoint& point);
    void MapLongPress(const QPoint& point);
    void BitmapUpdated();
    void NorthUpChanged(int angle, int heading, int fromGps);
    void NorthReferenceChanged(bool magnetic);
    void ScaleChanged(const QString& text);
    void ActiveTrackAreaPerimeterChanged(QString area, QString perimeter);
    void GeofencingSettingsUpdated();

public slots:
    void OnDataArrived(int dataId, int index);
    void StartZoomIn();
    void StopZoomIn();
    void StartZoomOut();
    void StopZoomOut();
    void EndPanMode();
    void update();
    void CleanAttributes();
    void SetAttributes();
    void OnMapsReloading();
    void OnMapsReloaded();
    void UpdateScreen();
    void OnLanguageChanged();
    void OnGeofencingSettingsUpdated();

protected:
    QPoint KineticCurrentPosition() const override;
    void KineticClick(const QPoint& position) override;
    void KineticStart(const QPoint& position) override;
    bool KineticScroll(const QPoint& position) override;
    void KineticStop(const QPoint& position) override;

private:
    friend class CMapStepTicker;
    friend class CMapZoomAnimator;

    bool BuildRenderer();
    void ConfigureRenderer(bool reload);
    void ApplyViewRect(const QRect& rect);
    void Anchor();
    void ApplyUnits();
    void ApplyPoiDisplay(int mode, const QString& text);
    void ApplyPerspective();
    void SaveZoomLevel();
    void ApplySetting(uint32_t dataId, int value, const QString& text);
    void ApplyFollowingRule();
    void TourTick();
    void FillScaleLabels();
    void StartTour();
    void EndTour();
    // ScaleChanged with the label of the level now shown.
    void LabelFromLevel();
    void KeepCursorPoint();
    // The frame routines.
    void CenterOnPosition();
    void UpdateArrivalHighlight();
    void PlaceArrivalMarker();
    // The keypad's cursor and the geographic point under it.
    void CursorToAnchor();
    void CursorPointFromScreen();

    MapViewProviderServices m_services;
    cvnMapDrawCallback m_callback;
    std::unique_ptr<CMapStepTicker> m_stepTicker;
    std::unique_ptr<CMapZoomAnimator> m_zoomAnimator;

    // Renderer memory, made once and lent to every renderer.
    std::vector<uint8_t> m_drawHeap;
    std::vector<uint8_t> m_tileCache;
    std::unique_ptr<MapViewRenderer> m_renderer;

    QRect m_viewRect;     // right and bottom inclusive, as the renderer takes them
    QRect m_surfaceRect;
    double m_startLatitude = 0.0;
    double m_startLongitude = 0.0;
    int16_t m_startHeading = 0;

    int32_t m_savedZoomLevel = kDefaultZoomLevel;
    int32_t m_detailLevel = 2;
    bool m_perspective = false;
    int32_t m_shadedRelief = 0;
    int32_t m_topoLines = 0;
    int32_t m_orientation = 0;
    int32_t m_distanceUnits = 0;
    int32_t m_elevationUnits = 0;
    int32_t m_drawMode = 0;
    int32_t m_chartHiding = 0;

    QSet<QWidget*> m_shownControls;
    QSet<QWidget*> m_attachedControls;

    QPoint m_pointer;
    QPoint m_pendingCursor;
    bool m_hasPendingCursor = false;
    QPoint m_keypadCursor;
    int m_cursorMinX = 0, m_cursorMinY = 0, m_cursorMaxX = 0, m_cursorMaxY = 0;
    double m_cursorLongitude = 0.0;
    double m_cursorLatitude = 0.0;
    int m_keyRepeat = 0;
    QPoint m_anchor;

    cvnPVTData_t m_lastPosition;
    int16_t m_renderOffset[2] = {0, 0};
    bool m_hasBitmap = false;
    std::array<MapDrawItem*, kUserLayerCount> m_userLayers{};
    std::array<std::array<QString, kScaleLevelCount>, kScaleLabelKinds> m_scaleLabels;
    cvnOffRoadGuidanceData_t m_guidance;
    cvnCurrentManeuver_t m_maneuver;

    int32_t m_tourZoom = 0;
    int32_t m_tourPosition = 0;
    int32_t m_tourFrames = 0;
    int m_skippedFrames = 0;

    int32_t m_routingMethod = 0;
    int32_t m_poiMode = 0;
    int32_t m_arrivalRadius = 0;
    bool m_maneuverArrived = false;
    bool m_guidanceArrived = false;
    bool m_rotating = true;
    bool m_panMode = false;
    bool m_longPress = false;
    bool m_magneticNorth = false;
    bool m_autoZoom = false;
    bool m_tourActive = false;
    bool m_arrivalHighlight = false;
    bool m_cursorMode = false;
    bool m_showHiddenRoute = false;
    ReplayPositionSource m_replaySource;
    int32_t m_returnZoomLevel = 0;
    QPoint m_arrivalPoint;
    QString m_poiVisibility;
};
