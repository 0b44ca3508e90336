#include "CGotoRoutePtListProvider.h"

#include <utility>

CGotoRoutePtListProvider::CGotoRoutePtListProvider(RouteManager::IRoutePtr route) : m_route(std::move(route)) {}

bool CGotoRoutePtListProvider::Init()
{
    m_dataManager = MakeRoutesDataManager();
    if (m_dataManager == nullptr || m_route.isNull())
        return false;
    // Only a route over stored points has a list to choose from.
    const RouteManager::IPointListRoute* stored = m_route->AsPointListRoute();
    if (stored == nullptr)
        return false;
    const GotoRouteLinks::IRouteDataPtr data = m_dataManager->GetRouteData(stored->GetRouteId());
    if (data == nullptr)
        return false;
    m_points = data->GetPoints();
    return m_points != nullptr;
}

GotoRouteLinks::IRoutePointPtr CGotoRoutePtListProvider::GetPoint(int index)
{
    if (m_points == nullptr || index < 0 || index >= m_points->Count())
        return nullptr;
    return m_points->At(index);
}

int CGotoRoutePtListProvider::GetPointCount()
{
    return m_points != nullptr ? m_points->Count() : 0;
}

int CGotoRoutePtListProvider::GetCurrentPointIndex()
{
    return m_route.isNull() ? -1 : m_route->GetCurrentPointIndex();
}

int CGotoRoutePtListProvider::GoToPoint(int index)
{
    if (m_route.isNull() || index < 0 || index >= m_route->GetPointCount())
        return 0;
    RouteManager::IPointListRoute* stored = m_route->AsPointListRoute();
    return stored != nullptr && stored->SetCurrentPoint(index) ? 1 : 0;
}

std::unique_ptr<IGotoRoutePtListProvider> CreateGotoRoutePtListProvider(const RouteManager::IRoutePtr& route)
{
    auto provider = std::make_unique<CGotoRoutePtListProvider>(route);
    if (!provider->Init())
        return nullptr;
    return provider;
}
