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
#include <set>
#include <vector>

class CMapStepTicker;
class MapGeofenceAreas;
class CMapZoomAnimator;
class CvnMapControl;
class QWidget;
class ResourceManager;

// A route as the route manager hands it out, held by shared references: the map view reads
// what it draws of it from here.
class IMapViewRoute {
public:
    struct StorePoint {
        uint32_t x = 0;
        uint32_t y = 0;
    };
    virtual ~IMapViewRoute() = default;
    // 0 a go-to; 1 and 2 a route through route points.
    virtual int Kind() const = 0;
    // The store id of the track the route follows; false when it follows none.
    virtual bool FollowedTrack(uint32_t& trackId) const = 0;
    // The route's points in store units, in list order.
    virtual std::vector<StorePoint> PointList() const = 0;
};
using MapViewRouteRef = std::shared_ptr<IMapViewRoute>;

// Makes the items the map view draws over the map and tells them what the view decides. The
// provider owns every item it is given and deletes it only after the renderer let go of it; an
// item is never handed to the factory after that. A maker that answers null leaves its entry
// empty; the tell operations are only called with an item the same factory made.
class IMapUserLayerFactory {
public:
    using Item = std::unique_ptr<MapDrawItem>;
    // The store id of the active track.
    static constexpr uint32_t kActiveTrackId = 23;

    virtual ~IMapUserLayerFactory() = default;

    // Made with the provider.
    virtual Item MakePositionArrow() { return nullptr; }
    // mode 1: the recorded part of the active track; 2: its newest points.
    virtual Item MakeActiveTrack(int mode) { (void)mode; return nullptr; }
    virtual Item MakeKmlPolylines() { return nullptr; }
    virtual Item MakeKmlPolygons() { return nullptr; }
    virtual Item MakeSavedTracks() { return nullptr; }
    virtual Item MakeSavedRoutes() { return nullptr; }
    // A QObject item with a signal UpdateRequested() gets it connected to the screen update.
    virtual Item MakeWaypoints() { return nullptr; }
    virtual Item MakeOneTouchPoints() { return nullptr; }

    // Made while a route is active.
    virtual Item MakeRouteHighlight(const MapViewRouteRef& route) { (void)route; return nullptr; }
    virtual Item MakeTrackHighlight(uint32_t trackId) { (void)trackId; return nullptr; }
    virtual Item MakePositionToDestination(const MapViewRouteRef& route) { (void)route; return nullptr; }
    virtual Item MakeOriginToDestination(const MapViewRouteRef& route) { (void)route; return nullptr; }
    // endsOnly: only the start and the finish are marked (the route follows a track).
    virtual Item MakeRoutePoints(const MapViewRouteRef& route, bool endsOnly) { (void)route; (void)endsOnly; return nullptr; }
    virtual Item MakeRoadRoute() { return nullptr; }

    // Made while a route is previewed.
    virtual Item MakeRoutePreview(const MapViewRouteRef& route) { (void)route; return nullptr; }
    virtual Item MakeTrackRoutePreview(uint32_t trackId) { (void)trackId; return nullptr; }
    virtual Item MakeRoadRoutePreview() { return nullptr; }

    // Made while a route is edited on the map.
    virtual Item MakeEditedRouteLine(const MapViewRouteRef& route) { (void)route; return nullptr; }
    virtual Item MakeEditedRoutePoints(const MapViewRouteRef& route) { (void)route; return nullptr; }

    // Made while an area is previewed: a route's, or a track's outline (mode 0 a saved track;
    // for the active track 1 its line, 2 its outline).
    virtual Item MakeAreaPreview(const MapViewRouteRef& route) { (void)route; return nullptr; }
    virtual Item MakeTrackArea(uint32_t trackId, int mode) { (void)trackId; (void)mode; return nullptr; }

    // Made while a track is replayed.
    virtual Item MakeReplayMarker() { return nullptr; }

    // Whether a road route drawing (active or preview) holds a calculated road path.
    virtual bool HoldsRoadPath(MapDrawItem* roadRoute) { (void)roadRoute; return false; }
    // The saved tracks' replayed track; 0 for none.
    virtual void SetReplayedTrack(MapDrawItem* savedTracks, uint32_t trackId) { (void)savedTracks; (void)trackId; }
    // After a point was added to the edited route.
    virtual void RefreshRouteLine(MapDrawItem* line) { (void)line; }
    virtual void ReloadRoutePoints(MapDrawItem* points) { (void)points; }
    virtual void MoveReplayMarker(MapDrawItem* marker, double longitude, double latitude)
    {
        (void)marker;
        (void)longitude;
        (void)latitude;
    }
    virtual void SetArrowRouteActive(MapDrawItem* arrow, bool active) { (void)arrow; (void)active; }
    // Whole degrees.
    virtual void SetArrowHeading(MapDrawItem* arrow, int heading) { (void)arrow; (void)heading; }
};

// The program's items.
std::shared_ptr<IMapUserLayerFactory> MakeProgramUserLayerFactory();

// What the provider asks of its surroundings; each defaults to the program's own.
struct MapViewProviderServices {
    // The resource manager whose map skin the renderer draws with; null for none.
    std::function<ResourceManager*()> resources;
    // The renderer over the open maps; null when no map handle can be had or memory is short.
    std::function<std::unique_ptr<MapViewRenderer>(const MapViewRendererSetup&)> makeRenderer;
    // [MAPDRAW] key of the application's ini file as a number; 0 when missing or not numeric.
    std::function<int(const char* key)> mapDrawKey;
    // The route calculation's active-trip status word (bit 0 started, bit 4 a further flag);
    // by default as the navigation fields read it.
    std::function<int()> tripStatus;
    // Whether a route is active (the route manager's), for the view's rotation and the arrival;
    // by default whether the view was given an active route.
    std::function<bool()> hasActiveRoute;
    // The active route's point that the arrival highlight marks; false without one. By default
    // the last point of the route the view was given.
    std::function<bool(double& longitude, double& latitude)> activeRoutePoint;
    // The electronic compass's heading (north reference 1, declination added) while it is
    // in use; false when the heading comes from the receiver.
    std::function<bool(double& heading)> compassHeading;
    // MAP_SCALE := the zoom level, saved.
    std::function<void(int zoomLevel)> saveZoomLevel;
    // The positioning component's dead-reckoned position (command 0x02006001); false when
    // it cannot be had.
    std::function<bool(PPData_t& record)> readDeadReckoning;
    // What the view draws over the map.
    std::shared_ptr<IMapUserLayerFactory> userLayers;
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
    void SetCursorBounds(int minX, int maxX, int minY, int maxY) override;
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

    // The user objects the map flow highlights, by store id.
    void AddHighlightedObject(uint32_t id);
    void ClearHighlightedObjects();
    // Appends each highlighted object whose screen position lies less than radius pixels from
    // the point on both axes; an object the store cannot read is left out.
    void FindObjectsNear(int x, int y, int radius, std::vector<uint32_t>& out);
    // The renderer's pick among the records of one user layer entry: the ids of those within
    // radius pixels of the point appended; nonzero when it found one, 0 for an entry outside the
    // table, an empty entry or without a renderer.
    int PickUserLayer(int entry, int x, int y, int radius, std::vector<uint32_t>& out);
    // The active track's box (west, north, east, south in degrees); 0 when the track cannot be
    // read or holds no point, and out is left alone.
    int GetActiveTrackBounds(double out[4]);
    // ActiveTrackAreaPerimeterChanged with the active track's area and perimeter, its last leg
    // closed at the last position; " ----- " for both when the track cannot be read.
    void UpdateActiveTrackArea();
    // While the area is shown every fix updates it.
    void SetAreaDisplay(bool on) { m_areaDisplay = on; }
    bool IsAreaDisplay() const { return m_areaDisplay; }

    // The routes and areas shown over the map. A null active route only drops the reference
    // and the arrival flags; a null preview ends the preview.
    void SetActiveRoute(const MapViewRouteRef& route);
    void ClearActiveRoute();
    void SetRoutePreview(const MapViewRouteRef& route);
    void ClearRoutePreview();
    void ShowEditedRoute(const MapViewRouteRef& route);
    // A point was added to the edited route.
    void RefreshEditedRoute();
    void HideEditedRoute();
    void ShowAreaPreview(const MapViewRouteRef& route);
    void ShowTrackArea(bool activeTrack, uint32_t trackId);
    void HideAreaPreview();
    void HideAreaPreviewOnly();
    // Set by a drag while the active track's area is shown; the map flow then keeps the view.
    bool IsAreaViewMoved() const { return m_areaViewMoved; }
    const MapViewRouteRef& ActiveRoute() const { return m_activeRoute; }
    const MapViewRouteRef& RoutePreview() const { return m_routePreview; }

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
    // Where the scale last set or stepped to lies among the levels, and the scale (metres) its
    // label stands for there.
    const ScaleLevelPos& ScaleLabelEntry() const { return m_labelEntry; }
    double ScaleLabelValue() const;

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

    MapDrawInterface* MapDraw() override { return m_renderer ? &m_renderer->Facade() : nullptr; }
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
    // A road path was calculated or dropped.
    void OnUpdateVNRoutePreviewData(bool);
    void OnUpdateVNActiveRouteData(bool);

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
    // The label of a level a zoom step ended on, then as UpdateLabel.
    void LabelFromLevel(int32_t level);
    // ScaleChanged with the text of the level now shown.
    void UpdateLabel();
    void KeepCursorPoint();
    // The frame routines.
    void CenterOnPosition();
    void UpdateArrivalHighlight();
    void PlaceArrivalMarker();
    // The keypad's cursor and the geographic point under it.
    void CursorToAnchor();
    void CursorPointFromScreen();
    // The user layer table. Every change detaches the table, changes it and attaches it again,
    // so an item always leaves the renderer before it is deleted.
    void InitUserLayers();
    void AddUserLayers(bool redraw);
    void RemoveUserLayers(bool redraw);
    void ApplyRouteLayerSwitches();
    void SetUserLayer(size_t entry, IMapUserLayerFactory::Item item);
    void DropUserLayer(size_t entry);
    void DropAllUserLayers();
    // For the frame and the input routines: the arrow's heading; the replay marker's position
    // (false without a marker); a drag while the active track's area is shown.
    void ConnectUpdateRequests(size_t entry);
    void TellArrowHeading(int heading);
    bool MoveReplayMarker(double longitude, double latitude);
    void NoteAreaViewMove();
    // The view on the last position after the active route changed.
    void RecentreForRoute();

    MapViewProviderServices m_services;
    cvnMapDrawCallback m_callback;
    std::unique_ptr<CMapStepTicker> m_stepTicker;
    std::unique_ptr<CMapZoomAnimator> m_zoomAnimator;

    // Renderer memory, made once and lent to every renderer.
    std::vector<uint8_t> m_drawHeap;
    std::vector<uint8_t> m_tileCache;
    std::unique_ptr<MapViewRenderer> m_renderer;
    // Before the renderer goes, it gives the renderer's area lists back.
    std::unique_ptr<MapGeofenceAreas> m_geofences;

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
    // The key that started a zoom: a shifted "+" can come back as "=" once Shift is up first.
    quint32 m_zoomKeyScanCode = 0;
    QPoint m_anchor;

    cvnPVTData_t m_lastPosition;
    int16_t m_renderOffset[2] = {0, 0};
    bool m_hasBitmap = false;
    struct UserLayer {
        std::unique_ptr<MapDrawItem> item;
        int32_t level = 13;
        bool enabled = false;
    };
    std::array<UserLayer, kUserLayerCount> m_userLayers;
    MapViewRouteRef m_activeRoute;
    MapViewRouteRef m_routePreview;
    bool m_savedActiveTrackShown = true;
    bool m_areaViewMoved = false;
    std::array<std::array<QString, kScaleLevelCount>, kScaleLabelKinds> m_scaleLabels;
    // Level 4's until a scale is set.
    ScaleLevelPos m_labelEntry{30.48, 4, 4};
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
    std::set<uint32_t> m_highlighted;
    bool m_areaDisplay = false;
    QString m_poiVisibility;
};
