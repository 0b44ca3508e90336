// What the route details flow and the area points flow do alike when a point is added from the
// map, a stored waypoint or geocache, or a point of interest. The flows keep their slots (called
// by signature); these carry the bodies both would otherwise repeat.
#pragma once

#include "RouteInterfaces.h"

#include <QVector>

#include <functional>

class IMapQuickInfo;
class UIFlowMngr;

namespace RoutePointSources {

// Opens the map for picking points into the flow's OnPointOnMap* slots; picks starts empty.
void StartMapPicks(UIFlowMngr* flow, QVector<int>& picks);
// Adds the map's point through add and remembers its index in picks; false (nothing tried)
// without a point or a route.
bool AddMapPick(IMapQuickInfo* info, const Routes::IRouteDataPtr& route, QVector<int>& picks,
                const std::function<bool(const Routes::IRoutePointPtr&)>& add);
// Deletes the picked points again, the last first.
void TakeBackMapPicks(QVector<int>& picks, const Routes::IRouteDataPtr& route);
// Opens the waypoint (geocache) picker for the flow's OnWaypointSelected (OnGeocacheSelected),
// the flow hidden until the picker goes back.
void StartWaypointPick(UIFlowMngr* flow);
void StartGeocachePick(UIFlowMngr* flow);
// Opens the points of interest for the flow's OnPOISelected; going back calls refreshSlot.
void StartPoiPick(UIFlowMngr* flow, const char* refreshSlot);

}  // namespace RoutePointSources
