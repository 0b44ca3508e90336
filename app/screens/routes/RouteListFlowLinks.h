// The route list flow's calls into the map, import and export flows. They live in a file of
// their own because the screen links name a route-data pointer of their own, which clashes with
// the user-data route interfaces the flow itself works with.
#pragma once

#include "IRoute.h"

#include <QVector>

class QWidget;
class UIFlowMngr;

namespace RouteListLinks {

// The map flow's preview of the route, MapCanceled() to the caller's cancel slot; null without
// a map flow.
UIFlowMngr* PreviewOnMap(QWidget* caller, const RouteManager::IRoutePtr& route, const char* cancelSlot);
// Back to the map, every other flow that is not persistent closed.
void ShowMap(QWidget* caller);
// The import flow for routes; sigImportCompleted() to the previous flow's completion slot.
UIFlowMngr* StartRouteImport(UIFlowMngr* previous, const char* completionSlot);
// The export flow over the routes of the identifiers, in their order.
UIFlowMngr* StartRouteExport(UIFlowMngr* previous, const QVector<uint>& ids);

}  // namespace RouteListLinks
