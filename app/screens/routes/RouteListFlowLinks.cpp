#include "RouteListFlowLinks.h"

#include "ScreenLinks.h"

namespace RouteListLinks {

UIFlowMngr* PreviewOnMap(QWidget* caller, const RouteManager::IRoutePtr& route, const char* cancelSlot)
{
    return MainMapFlowPreviewOnMap(caller, route, cancelSlot);
}

void ShowMap(QWidget* caller) { MainMapFlowShow(caller); }

UIFlowMngr* StartRouteImport(UIFlowMngr* previous, const char* completionSlot)
{
    return StartImportFlow(previous, completionSlot, UGDS_Object_e::Route);
}

UIFlowMngr* StartRouteExport(UIFlowMngr* previous, const QVector<uint>& ids)
{
    return StartExportFlow(previous, UGDS_Object_e::Route, ids);
}

}  // namespace RouteListLinks
