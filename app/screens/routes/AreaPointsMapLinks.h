// The map flow's area preview as the area points flow calls it, in a file of its own: the map's
// entry header names the route being built by a type of its own, which the route interfaces'
// cannot meet in one file. The map gets no route data here; it draws the area from the route.
#pragma once

#include "IRoute.h"

class QWidget;
class UIFlowMngr;

namespace AreaPointsMap {

UIFlowMngr* PreviewArea(QWidget* caller, const RouteManager::IRoutePtr& route, const char* cancelSlot);

}  // namespace AreaPointsMap
