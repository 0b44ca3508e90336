// What the route flows' tests read back from the route store, as plain strings.
#pragma once

#include "RouteInterfaces.h"

#include <QString>

#include <string>
#include <vector>

namespace routeflowdoubles {

// The stored routes' names with their point counts, by name.
inline std::vector<std::string> StoredRoutes(const Routes::IRoutesDataManagerPtr& routes)
{
    std::vector<std::string> rows;
    Routes::IRouteDataInfoListPtr list = routes->CreateList(QStringLiteral("SEARCH(ROUTES),SORT_BY(NAME)"));
    for (int i = 0; list && i < list->Count(); ++i) {
        Routes::IRouteDataInfoPtr route = list->GetItem(i);
        rows.push_back(route->GetName().toStdString() + " " + std::to_string(route->GetPoints()->Count()));
    }
    return rows;
}

// The route's point names in their order.
inline std::vector<std::string> PointNames(const Routes::IRouteDataInfoPtr& route)
{
    std::vector<std::string> names;
    Routes::IRoutePointsPtr points = route->GetPoints();
    for (int i = 0; points && i < points->Count(); ++i)
        names.push_back(points->GetPoint(i)->GetName().toStdString());
    return names;
}

}  // namespace routeflowdoubles
