// The flow of one route (type "RouteDetailsFlow", instance "MainRouteDetailsFlow"): its pages
// (overview, data fields, description, area, options, media, vertical profile, points), the
// menu, the route's properties, deleting, previewing, going, the coverage route, and the
// building and editing of the route's points. The route is written only while it has two or
// more points. The flow is driven by the entry functions below, never started by itself; its
// slots are called by signature from the pages and other flows: their names are an interface.
#pragma once

#include "ITrackVerticalProfile.h"
#include "IRoute.h"
#include "RouteInterfaces.h"
#include "UIFlowMngr.h"
#include "cvnCoordEntryWidget.h"
#include "cvnInputWidget.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class ContextMenuItem;
class IMapQuickInfo;
class RoutePointsScreen;

// What the flow works over; each empty member takes the program's.
struct RouteDetailsFlowServices {
    // The route manager's route object for a stored route; null when none can be made (or there
    // is no route manager).
    std::function<RouteManager::IRoutePtr(UserDataObjects::UdoID_t)> routeFromStore;
    // Starts navigation along the route (asking first while a route runs); true when it started.
    std::function<bool(const RouteManager::IRoutePtr&)> startRoute;
    // A modal box over the parent (text, title, flags, time-out); true when accepted.
    std::function<bool(QWidget*, const QString&, const QString&, unsigned, int)> showMessage;
    // The routes store that makes the coverage route.
    std::function<Routes::IRoutesDataManagerPtr()> routesData;
};

class RouteDetailsFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit RouteDetailsFlowMngr(QWidget* parent = nullptr, RouteDetailsFlowServices services = {});
    ~RouteDetailsFlowMngr() override;

    // Does nothing: the entry functions drive the flow.
    void Start() override {}

    const Routes::IRouteDataPtr& Route() const { return m_route; }
    bool IsNewRoute() const { return m_newRoute; }
    const QVector<int>& MapPicks() const { return m_mapPicks; }
    // The page on top (the last child screen), or null.
    QWidget* TopPage() const;
    RoutePointsScreen* PointsPage() const;

    // The name's length limit.
    static constexpr int kMaxNameLength = 127;
    static constexpr const char* kSimpleRoute = "SIMPLE_ROUTE";
    static constexpr const char* kAreaRoute = "AREA_ROUTE";

signals:
    void RoutePointAdded();
    void editCoverageRoute_Delta(int kind, CoordData data, QString unit);
    void sigRouteIconChanged(const Routes::IRouteDataInfo* route);

public slots:
    void SetRoute(Routes::IRouteDataPtr* route);
    void ShowRouteDetails();
    void OnBackFromSubscreen();
    void OnDDEClicked();
    void OnDescriptionClicked();
    void OnAreaCalcClicked();
    void OnOptionsClicked();
    void OnVerticalProfile();
    void OnPicturesClicked();
    void OnPointsClicked();
    void ShowRoutePoints();
    void ShowRoutePoints(bool bottom);
    void OnBackButton();
    void OnContextMenu();
    void OnDetailsMenuClicked();
    void OnMenuFromAreaScreen();
    void OnGo();
    void OnGoFromAreaScreen();
    void OnMap();
    void OnMapFromAreaScreen();
    void OnMapCanceled();
    void OnMapCanceledAfterAreaShow();
    void OnBackFromAreaScreen();
    void OnRouteNameChange();
    void OnRouteIconChange();
    void OnEditDescription();
    void OnToggleFavorite(int id, ContextMenuItem* item);
    void OnAddMedia();
    void OnMediaSelected(QStringList& files, int kind);
    void OnMediaCreated(QString path);
    void OnDeleteMedia();
    void OnRouteDelete();
    void OnRouteDeleteMboxConfirm(int result);
    void OnRouteDeleteFromAreaScreen();
    void OnDeleteConfirmFromAreaScreen(int result);
    void OnShowGlobalOptions();
    void OnCoverageRoute();
    void DoCoverageRoute(InputType kind, QString text);

    // Point editing.
    void OnAddPoint();
    void OnPointSelected(int index);
    void OnDeletePoint(int index);
    void OnDeletePointMboxConfirm(int result, QVariant index);
    void OnMovePoint(int from, int to);
    void OnBackFromPoints();
    void OnMapFromPoints();
    void OnMenuFromPoints();
    void OnGoFromPoints();
    void OnAddPointFromCurLoc();
    void OnAddPointFromMap();
    void OnPointOnMapSelected(IMapQuickInfo* info);
    void OnPointOnMapConfirmed();
    void OnPointOnMapSkipped();
    void OnAddPointFromWaypoint();
    void OnWaypointSelected(UserDataObjects::UdoID_t id);
    void OnAddPointFromGeocache();
    void OnGeocacheSelected(UserDataObjects::UdoID_t id);
    void OnAddPointFromPOI();
    void OnPOISelected(const ns_PlaceSearch::IPOIAddressData_Ptr& poi);
    void OnSetPointNameMboxConfirm(int result, QVariant index);
    void OnSaveRoute();
    void OnSaveRouteMBoxConfirm(int result);
    void OnDiscardRouteMboxConfirm(int result);

public:
    Q_INVOKABLE void QueryInterface(Routes::IRouteDataPtr* route);
    Q_INVOKABLE void QueryInterface(RouteManager::IRoutePtr* route);
    Q_INVOKABLE void QueryInterface(IRouteVerticalProfile_Ptr* profile);

private:
    template <class Page>
    Page* ShowPage();
    void HideOtherScreens(QWidget* page);
    void HideAllPages();
    void RefreshTopScreen();
    // Saves only while the route has two or more points; true when it saved.
    bool SaveWhenComplete();
    RouteManager::IRoutePtr MakeGuidanceRoute();
    void ShowContextMenu(bool fromArea);
    void Preview(const RouteManager::IRoutePtr& route, const char* cancelSlot);
    // Appends the point (asking for its name when wanted); false when the route is full or there
    // is no point.
    bool AddPointToRoute(const Routes::IRoutePointPtr& point, bool askName);
    void ShowRouteFull();
    void BackToPointsAndShow();

    RouteDetailsFlowServices m_services;
    Routes::IRouteDataPtr m_route;
    IRouteVerticalProfile_Ptr m_profile;
    QVector<int> m_mapPicks;
    bool m_newRoute = false;
};

// The entry functions; each takes the route by value. The flow, or null when a call failed.
UIFlowMngr* StartRouteDetailsFlow(Routes::IRouteDataPtr route);
UIFlowMngr* StartRouteAreaDetails(Routes::IRouteDataPtr route);
// The details flow on the points page (a new route starts here).
UIFlowMngr* StartRouteEditing(Routes::IRouteDataPtr route);
// Navigation along a route of two or more points; true when it started.
bool StartRouteGuidance(Routes::IRouteDataInfoPtr route);

// The factory of the flow type's row ("RouteDetailsFlow").
UIFlowMngr* CreateRouteDetailsFlow();
