// The go-to route point list over one route: its saved points, read once through the routes
// data manager, and the route itself for the current point and the choice of the next one.
#pragma once

#include "IGotoRoutePtListProvider.h"

#include <memory>

class CGotoRoutePtListProvider : public IGotoRoutePtListProvider {
public:
    explicit CGotoRoutePtListProvider(RouteManager::IRoutePtr route);

    // False when the route's points are not in the store; the provider is then of no use.
    bool Init();

    GotoRouteLinks::IRoutePointPtr GetPoint(int index) override;
    int GetPointCount() override;
    int GetCurrentPointIndex() override;
    int GoToPoint(int index) override;

private:
    GotoRouteLinks::IRoutesDataManagerPtr m_dataManager;
    GotoRouteLinks::IRoutePointListPtr m_points;
    RouteManager::IRoutePtr m_route;
};

// The initialised provider of the route; null when it cannot be made (the flow then closes).
std::unique_ptr<IGotoRoutePtListProvider> CreateGotoRoutePtListProvider(const RouteManager::IRoutePtr& route);
