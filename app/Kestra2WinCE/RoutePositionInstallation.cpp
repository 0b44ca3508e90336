#include "RoutePositionInstallation.h"

#include "RouteObjects.h"

RoutePositionInstallation::RoutePositionInstallation()
{
    RouteObjects::SetCurrentPositionSource(&RouteObjects::PositionByAltimeterSource);
}

void RoutePositionInstallation::Uninstall()
{
    if (!m_installed)
        return;
    m_installed = false;
    RouteObjects::SetCurrentPositionSource(nullptr);
}
