// The map flow: the persistent home of the interface. Made once ("MapFlow", "MainMapFlow") and
// never closed: showing another flow exclusively only hides it. It owns the map screens (its Qt
// children, found by class each time, at most one shown), the providers those screens ask for
// through QueryInterface, and the pick result (the object under the map cursor). Other areas
// connect and invoke its slots by their signature texts, so the names and argument types below
// are an interface: keep them letter for letter.
//
// UI thread only; the map manager's reload signals arrive by direct connection.
#pragma once

#include "CvnDataFieldUtility.h"
#include "IRoute.h"
#include "MapObjectLinks.h"
#include "ScreenLinks.h"
#include "UIFlowMngr.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class AnimatedHighlight;
class CSunMoonProvider;
class CompassDataProvider;
class ContextMenuItem;
class CvnMapViewProvider;
class DashboardFieldsListScr;
class ICommonSettings;
class ICompassDataProvider;
class IMapExtraProvider;
class IMapViewRoute;
class IMapQuickInfo;
class IMapViewProvider;
class INearestObjectsProvider;
class IPlayTrackManager;
class IRoutePreviewInfo;
class ISunMoonProvider;
class ISystemSettings;
class IVehicleInfo;
class MapExtraProvider;
class NearestObjectsListScreen;
class TescaInfoPopup;
class VehicleInfoProvider;
class cvnMapQuickInfo;

namespace MapTracks {
class ITracksDataProvider;
}  // namespace MapTracks

// What the flow is built over; each empty member takes the program's.
struct MapFlowServices {
    // The application's single map view provider (not owned); by default the application
    // manager's. Null: every map operation is skipped.
    std::function<CvnMapViewProvider*()> mapView;
    // Makers of the owned providers; a maker that answers null leaves that provider missing
    // (its query answers null, or leaves the caller's variable alone for IVehicleInfo).
    std::function<std::unique_ptr<CompassDataProvider>()> compass;
    std::function<std::unique_ptr<CSunMoonProvider>()> sunMoon;
    std::function<std::unique_ptr<MapExtraProvider>()> extras;
    std::function<std::unique_ptr<VehicleInfoProvider>()> vehicleInfo;
    // The pick result over the map view, made on the first pick; by default the program's
    // quick information over the provider and the user store. The shared pointer may alias a
    // larger holder.
    std::function<std::shared_ptr<cvnMapQuickInfo>(CvnMapViewProvider&)> pickResult;
};

class MapFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    MapFlowMngr();
    explicit MapFlowMngr(MapFlowServices services);
    ~MapFlowMngr() override;

    void Start() override;
    bool IsPersistent() override { return true; }

    // The argument types of the slots that other areas connect and invoke by signature, known
    // to the meta-object system by those names. Idempotent; every flow does it when made.
    static void RegisterArgumentTypes();

    // For the tests and the benchmarks: the pick result (null before the first pick or after a
    // reload) and the two lists (null when closed).
    cvnMapQuickInfo* PickResult() const { return m_pickResult.get(); }
    NearestObjectsListScreen* NearestList() const;
    DashboardFieldsListScr* FieldsList() const;
    AnimatedHighlight* DestinationHighlight() const { return m_destHighlight; }
    bool HasSavedView() const { return m_savedScale > 0.0; }

signals:
    void PointOnMapData(IMapQuickInfo* info);
    void MapCanceled();
    void MapConfirmed();
    // Never emitted by the flow.
    void PointSelected();
    void MapClicked(QPoint point);
    void MapLongPress(QPoint point);
    void PanModeStarted();
    void PanModeEnded();
    void ClosePreviewSignal();
    void EditNavFields();

public slots:
    void setVisible(bool visible) override;
    void OnMap();
    void OnMapAfterMapAreaScreen();
    void OnViewOnMap(TMapRect rect, uint id);
    void OnPreviewOnMap(RouteManager::IRoutePtr route);
    void OnPreviewAreaOnMap(RouteManager::IRoutePtr route, Routes::IRouteDataPtr data);
    void OnGetPointFromMap();
    void OnGetMultiPointsFromMap(Routes::IRouteDataPtr data);
    void OnRoutePointAdded();
    void OnAddMultiPointsCancel();
    void OnAddMultiPointsConfirm();
    void BeginShowRouteAreaOnMap(RouteManager::IRoutePtr route, QWidget* widget);
    void BeginShowTrackAreaOnMap(Tracks::ITrack_Ptr track, QWidget* widget, bool forActiveOrRetainedTrack);
    void BeginShowTrackAreaOnMap(Tracks::ITrack_Ptr track, QWidget* widget);
    void ReshowActiveTrackAreaOnMap(const Tracks::ITrackInfo* track);
    void EndShowAreaOnMap();
    void OnDashboardFieldsListScreenMenu();
    void onNavFieldsListSortedByName();
    void onNavFieldsListSortedByGroup();
    void StartPlayTrack(TMapRect rect, UserDataObjects::UdoID_t track, IPlayTrackManager* manager);
    void StopPlayTrack();
    void ShowMediaFile(QString path);
    void QueryInterface(ICompassDataProvider** out);
    void QueryInterface(ISunMoonProvider** out);
    void QueryInterface(IMapViewProvider** out);
    void QueryInterface(IMapExtraProvider** out);
    void QueryInterface(INearestObjectsProvider** out);
    void QueryInterface(IRoutePreviewInfo** out);
    void QueryInterface(IPlayTrackManager** out);
    void QueryInterface(ICommonSettings** out);
    void QueryInterface(ISystemSettings** out);
    void QueryInterface(QVector<CvnDataFieldUtility::TDataType>* out);

private slots:
    void OnKeyLongPressed(Qt::Key key);
    void OnActiveTrackAreaShow();
    void QueryInterface(IVehicleInfo** out);
    void OnTurnList();
    void OnTurnListBack();
    void OnMapsReloading();
    void OnMapsReloaded();
    void OnMainMenu();
    void OnDashBoard();
    void OnContextMenu();
    void OnOneTouch();
    void OnOneTouchBackEvent();
    void OnPreviewGoClicked();
    void OnBackFromDashBoard(UIFlowMngr* flow);
    void OnPanMap();
    void OnPanScreenClick(QPoint point);
    void OnPanScreenLongClick(QPoint point);
    void OnHidePopups();
    void OnPointScreenClick(QPoint point);
    void OnShowPin(QPoint point);
    void OnShowQuickInfo();
    void OnRegularScreenClick(QPoint point);
    void OnControlsScreenClick();
    void OnPopUpGoClicked();
    void OnDetailsClicked();
    void OnListItemDetailsClicked();
    void OnNewWptClicked();
    // The map position saved as a waypoint at once (a long key press).
    void OnWptCreateSave();
    void OnWptCreateExit();
    void OnStartRouteEvent(RouteManager::IRoutePtrConst route);
    void CreateDestHighlight();
    void OnStopRouteEvent(RouteManager::IRoutePtrConst route);
    void AddWaypoint();
    void GoTo();
    void GoToMany();
    void DetailsOfMany();
    void SetGeocacheFound();
    void OnCancelRoute();
    void OnReverseRoute();
    void OnRouteOverview();
    void OnBacktrack();
    void OnNextRoutePoint();
    void OnPrevRoutePoint();
    void OnRoutePointsList();
    void FindClosestGeocache();
    void OnMapsEdit();
    void OnBackFromAreaOverViewClicked();
    void ShowAreaOverView();
    void OnSaveTrackFromAreaCalc();
    void ToggleCompass(int id, ContextMenuItem* item);
    void OnNavFieldsEdit();
    void OnNumFieldsEdit();
    void OnRouteOptions();
    void OnMapOptions();
    void LockScreen();
    void OnCancel();
    void OnChangeDataField();
    void onDataTypeSelect(CvnDataFieldUtility::TDataType type);
    void onFieldsListBack();
    void CloseNavFieldsListAndShowMap();
    void OnDestroyOverlappedFlow();
    void OnDestroyOverlappedFlowWithUpdate();
    void OnBackEvent(UIFlowMngr* flow);
    void OnClosePreview();
    void OnClosePointFromMap();
    void OnPointOnMapSave();
    void OnStartTrip();
    void OnStopTrip();
    void OnPauseTrip();
    void OnResumeTrip();
    void OnStartMboxConfirm(int result);
    void OnStopMboxConfirm(int result);
    void SearchNearby();
    void OnMapBitmapChanged();
    void OnTryDestroyDestinationHighlight();
    void OnTripSummaryClicked();
    void OnResetTripOdometer();
    void OnResetTripTime();
    void Geocache_ViewDetails(int id);
    void Geocache_Description(int id);
    void Geocache_RecentLogs(int id);
    void Geocache_Hints(int id);
    void Geocache_Found(int id);
    void Geocache_NotFound(int id);
    void Geocache_NeedsMaintenance(int id);
    void Geocache_AddFieldNote(int id);
    void Geocache_Favorite(int id);
    void Waypoint_ViewDetails(int id);
    void Waypoint_Description(int id);
    void Waypoint_Favorite(int id);
    void OnViewParentGeocache();
    void OnExitParentGCFlow();
    void OnPressBack();
    void OnArrowKey();
    void OnLongPressKey();

public:
    Q_INVOKABLE bool IsPreviewOnMapMode();
    Q_INVOKABLE void ClosePreview();
    Q_INVOKABLE bool ZoomIn();
    Q_INVOKABLE bool ZoomOut();
    Q_INVOKABLE void UpdateMap();

private:
    // Shared by the map flow's parts.

    // The first child derived from TescaBaseScreen that is visible, or null.
    QWidget* VisibleScreen() const;
    // The first child derived from MapBaseScreen that is not hidden, or null.
    QWidget* CurrentMapScreen() const;
    // The child of the class, re-made (flow as parent and owner) when missing or closed, shown
    // after every other map screen was hidden.
    template <class Screen>
    Screen* ShowMapScreen();
    // Pop-ups of every map screen but the spared one removed and the screens hidden; both lists
    // closed and forgotten.
    void HideMapScreens(QWidget* spare = nullptr);
    // The screen's pins, bubbles and bars closed and cut from the map view; a map screen's
    // pop-up layout set to none (big Go only on the preview screen). Null is ignored.
    void RemovePopups(QWidget* screen);
    // The home screen: regular with keypad navigation, pan without.
    void ShowPannedScreen();
    // A screen of the flow left shown, else the saved view or the regular screen.
    void ReturnToMap();
    // With keypad navigation the provider's view, without it a visible pan screen.
    bool IsMapPanned() const;
    void SaveViewState();
    void RestoreSavedView();
    void CloseNearestList();
    void CloseFieldsList();
    // Start and OnBackFromDashBoard: the active route drawn, then the start screen.
    void StartSteps(bool fromStart);

    MapFlowServices m_services;
    std::unique_ptr<CompassDataProvider> m_compass;
    std::unique_ptr<CSunMoonProvider> m_sunMoon;
    CvnMapViewProvider* m_view = nullptr;
    std::unique_ptr<MapExtraProvider> m_extras;
    // Until the route manager installs its provider there is none.
    std::unique_ptr<IRoutePreviewInfo> m_routePreview;
    IPlayTrackManager* m_playTrack = nullptr;
    QPointer<DashboardFieldsListScr> m_fieldsList;
    QPointer<NearestObjectsListScreen> m_nearestList;
    std::shared_ptr<cvnMapQuickInfo> m_pickResult;
    std::unique_ptr<VehicleInfoProvider> m_vehicleInfo;
    AnimatedHighlight* m_destHighlight = nullptr;
    QString m_parentGeocacheCode;
    uint32_t m_shownWaypoint = 0;
    bool m_multiPointMode = false;
    double m_savedLongitude = 0.0;
    double m_savedLatitude = 0.0;
    double m_savedScale = -1.0;
    bool m_keypadDetailsArmed = false;
    bool m_settingsRef = false;
    bool m_centreOnPopup = true;
    bool m_areaPreview = false;

    // Picking and object commands (MapFlowObjects.cpp)

    // The pick result (made on first use) picked at the screen point, details armed; null
    // without a map view.
    cvnMapQuickInfo* PickAt(QPoint point);
    // With keypad navigation, a pick at the keypad cursor; null without one.
    cvnMapQuickInfo* PickAtKeypadCursor();
    // The pin, bubble or bar of the pick result's kind and style on the screen's map control.
    void ShowPopupFor(QWidget* screen);
    // The map moved so that the picked object lands on the target point of the screen.
    void ScrollPickTo(QPoint target);
    bool HasPopupOnFirstMapScreen() const;
    bool IsPanOrControlsScreenVisible() const;
    void ShowWaypointDetails(uint32_t id, bool withDescription);
    void ShowTrackDetails(uint32_t id);
    void ShowPoiDetails();
    void ShowGeocachePage(int page, int id);
    // The waypoint creation flow at the position, after the store checks.
    void CreateWaypointAt(double latitude, double longitude, double elevation);
    // True when something was saved.
    bool LogGeocache(uint32_t id, bool statusChange, int logType, bool findNext, QString text, bool toggleFavourite);
    // A visit's log (found, not found, needs maintenance); once logged, the route ends.
    void LogVisitAndStopRoute(int id, int logType, bool findNext);
    // The stored route started to the pick result, the map shown again.
    void GoToPick();
    void ShowNearestList(bool includePicked);

    // The context menu and its commands (MapFlowMenu.cpp)

    // Keypad navigation, or the controls screen shown.
    bool IsKeypadOrControls() const;
    // The object of the pop-up on the first visible map screen; null when none shows.
    IMapQuickInfo* ShownPopUpInfo() const;
    // The settings flow opened at the screen, named after this flow.
    void OpenSettingsScreen(const char* screen);

    // Map requests from other areas (MapFlowRequests.cpp)

    // The argument types of the requests registered and the entry functions installed.
    static void RegisterRequestTypes();
    // The view holds on the position at its centre, which the flow covers.
    void CentreOn(double longitude, double latitude);
    // West, east and the two latitudes in degrees; normalise: nothing becomes the world and a
    // point gets a margin.
    void FitView(const TMapRect& rect, bool includePosition, bool normalise);
    // The widget's map control (made when missing) over the whole widget and the map view,
    // fitted to the bounds (none: left as it is).
    void SetUpAreaControl(QWidget* widget, const TMapRect* bounds, bool includePosition);

    // What the preview shows, for its Go.
    std::shared_ptr<IMapViewRoute> m_previewDrawing;

    // Track recording and quick waypoints (MapFlowTracks.cpp)

    // The "Saving <name>..." pop-up over the flow, gone by itself.
    TescaInfoPopup* ShowSavingPopup(const QString& trackName);
    void ShowTrackNotSaved();
    // The shown map screen takes the keys when they went nowhere (a menu or question gone).
    void KeysToMapScreen();

    // The area-calculation pair: the tracks data provider of the last save from the area screen
    // and the active track taken from it, for the overview of what that save stored.
    std::shared_ptr<MapTracks::ITracksDataProvider> m_areaTracks;
    Tracks::ITrack_Ptr m_areaTrack;
};

// The factory registered under "MapFlow".
UIFlowMngr* CreateMapFlow();
