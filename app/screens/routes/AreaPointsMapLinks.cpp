#include "AreaPointsMapLinks.h"

#include "ScreenLinks.h"

namespace AreaPointsMap {

UIFlowMngr* PreviewArea(QWidget* caller, const RouteManager::IRoutePtr& route, const char* cancelSlot)
{
    return MainMapFlowPreviewAreaOnMap(caller, route, nullptr, cancelSlot);
}

}  // namespace AreaPointsMap
