#include "RoutePointSources.h"

#include "IMapQuickInfo.h"
#include "RouteDetailsMapLinks.h"
#include "ToolsUIServer.h"
#include "UIFlowMngr.h"

namespace RoutePointSources {

namespace {

int PointCount(const Routes::IRouteDataPtr& route)
{
    const Routes::IRoutePointsPtr points = route ? route->GetPoints() : Routes::IRoutePointsPtr();
    return points ? points->Count() : 0;
}

void HideUntilBack(UIFlowMngr* flow, UIFlowMngr* picker)
{
    if (picker == nullptr)
        return;
    flow->hide();
    UIFlowMngr::ConnectBackEvent(flow, picker, 1);
}

}  // namespace

void StartMapPicks(UIFlowMngr* flow, QVector<int>& picks)
{
    picks.clear();
    UIFlowMngr* map = RouteDetailsMap::PickPoints(flow, "1OnPointOnMapSelected(IMapQuickInfo*)",
                                                  "1OnPointOnMapConfirmed()", "1OnPointOnMapSkipped()");
    if (map != nullptr)
        QObject::connect(flow, SIGNAL(RoutePointAdded()), map, SLOT(OnRoutePointAdded()), Qt::UniqueConnection);
}

bool AddMapPick(IMapQuickInfo* info, const Routes::IRouteDataPtr& route, QVector<int>& picks,
                const std::function<bool(const Routes::IRoutePointPtr&)>& add)
{
    if (info == nullptr || !route)
        return false;
    double latitude = 0.0, longitude = 0.0;
    info->GetPositionPair(latitude, longitude);
    if (add(route->CreatePoint(latitude, longitude, info->GetElevation(), info->GetName())))
        picks.append(PointCount(route) - 1);
    return true;
}

void TakeBackMapPicks(QVector<int>& picks, const Routes::IRouteDataPtr& route)
{
    while (!picks.isEmpty()) {
        const int index = picks.takeLast();
        if (route)
            route->DeletePoint(index);
    }
}

void StartWaypointPick(UIFlowMngr* flow)
{
    HideUntilBack(flow, RouteDetailsMap::PickWaypoint(flow, "1OnWaypointSelected(UserDataObjects::UdoID_t)"));
}

void StartGeocachePick(UIFlowMngr* flow)
{
    HideUntilBack(flow, RouteDetailsMap::PickGeocache(flow, "1OnGeocacheSelected(UserDataObjects::UdoID_t)"));
}

void StartPoiPick(UIFlowMngr* flow, const char* refreshSlot)
{
    UIFlowMngr* poi =
        StartPOISelectionFlow(flow, "1OnPOISelected(const ns_PlaceSearch::IPOIAddressData_Ptr&)", nullptr, nullptr);
    if (poi == nullptr)
        return;
    QObject::connect(poi, SIGNAL(BackEvent(UIFlowMngr*)), poi, SLOT(hide()), Qt::UniqueConnection);
    QObject::connect(poi, SIGNAL(BackEvent(UIFlowMngr*)), flow, refreshSlot, Qt::UniqueConnection);
    QObject::connect(poi, SIGNAL(BackEvent(UIFlowMngr*)), flow, SLOT(show()), Qt::UniqueConnection);
    poi->show();
    flow->hide();
}

}  // namespace RoutePointSources
