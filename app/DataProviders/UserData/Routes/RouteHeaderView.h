// A stored route as the route header shows it (FillRouteHeader, RouteHeaderItem::OnToggleIcon):
// the header's view read from the route object. The view holds the route while it lives.
#pragma once

#include "IRouteHeaderInfo.h"
#include "RouteInterfaces.h"

namespace Routes {

class RouteHeaderView final : public IRouteHeaderInfo {
public:
    explicit RouteHeaderView(IRouteDataInfoPtr route) : m_route(std::move(route)) {}

    QString GetName() const override { return m_route ? m_route->GetName() : QString(); }
    QString GetDateText() const override { return m_route ? m_route->GetTimeText() : QString(); }
    bool IsFavorite() const override { return m_route && m_route->IsFavorite(); }
    bool HasMedia() const override { return m_route && m_route->HasMedia(); }
    QPixmap GetIcon(int width, int height) const override
    {
        return m_route ? m_route->GetIcon(width, height) : QPixmap();
    }

private:
    IRouteDataInfoPtr m_route;
};

}  // namespace Routes
