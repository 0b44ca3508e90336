// The area points flow (type "AreaPointsFlow", from the tools menu): a new area route, its corner
// points from the current location, the map, stored waypoints and geocaches or points of
// interest, and at the end the area kept under Routes or deleted. The route is stored from its
// second point on; three points make an area. Slot names are an interface (called by signature).
#pragma once

#include "IRoute.h"
#include "RouteInterfaces.h"
#include "UIFlowMngr.h"

#include <QPointer>
#include <QVariant>
#include <QVector>

#include <functional>

class AreaPointsScreen;
class IMapQuickInfo;

// What the flow works over; each empty member takes the program's.
struct AreaPointsFlowServices {
    std::function<Routes::IRoutesDataManagerPtr()> routesData;
    // The route manager's route for a stored route; null without a route manager.
    std::function<RouteManager::IRoutePtr(UserDataObjects::UdoID_t)> routeFromStore;
};

class AreaPointsFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit AreaPointsFlowMngr(QWidget* parent = nullptr, AreaPointsFlowServices services = {});
    ~AreaPointsFlowMngr() override;

    // Creates the area route and shows the points; false (and the flow closed) without a route.
    void Start() override;
    bool StartArea();

    const Routes::IRouteDataPtr& Route() const { return m_route; }
    const QVector<int>& MapPicks() const { return m_mapPicks; }
    AreaPointsScreen* Screen() const { return m_screen; }
    RouteManager::IRoutePtr GetRouteForMap();

    static constexpr const char* kAreaRoute = "AREA_ROUTE";

signals:
    void RoutePointAdded();
    void AddAreaPoints();

public slots:
    void OnAddPoint();
    void OnAddPointFromCurLoc();
    void OnAddPointFromMap();
    void OnPointOnMapSelected(IMapQuickInfo* info);
    void OnPointOnMapConfirmed();
    void OnPointOnMapSkipped();
    void OnMapCancel();
    void OnAddPointFromWaypoint();
    void OnWaypointSelected(UserDataObjects::UdoID_t id);
    void OnAddPointFromGeocache();
    void OnGeocacheSelected(UserDataObjects::UdoID_t id);
    void OnAddPointFromPOI();
    void OnPOISelected(const ns_PlaceSearch::IPOIAddressData_Ptr& poi);
    void OnBackClick();
    void UpdateAreaPoints();
    void OnSetPointNameMboxConfirm(int result, QVariant index);
    void OnDeletePoint(int index);
    void OnDeletePointMboxConfirm(int result, QVariant index);
    void OnSaveRouteMBoxConfirm(int result);
    void OnSaveRouteConfirm(int result);
    void OnBackFromPoints();
    void OnMap();
    void OnSaveRoute();
    void OnMapFromAreaScreen();
    void OnMapCanceledAfterAreaShow();
    void OnDiscardRouteMboxConfirm(int result);
    void OnBackFromAreaOverViewClick();
    void OnMapCanceled();

public:
    Q_INVOKABLE void QueryInterface(Routes::IRouteDataPtr* route);
    Q_INVOKABLE void QueryInterface(RouteManager::IRoutePtr* route);

private:
    // Appends the point (asking for its name when wanted); false when the area is full.
    bool AddPointToArea(const Routes::IRoutePointPtr& point, bool askName);
    int PointCount() const;
    // Stores the route while it holds more than one point.
    void SaveWhenComplete();
    void AskSave();

    AreaPointsFlowServices m_services;
    Routes::IRoutesDataManagerPtr m_routes;
    Routes::IRouteDataPtr m_route;
    QVector<int> m_mapPicks;
    QPointer<AreaPointsScreen> m_screen;
    QPointer<UIFlowMngr> m_overview;
};

// The factory of the flow type's row ("AreaPointsFlow").
UIFlowMngr* CreateAreaPointsFlow();
