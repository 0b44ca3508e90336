#include "GotoRoutePtListFlowMngr.h"

#include "CGotoRoutePtListProvider.h"

GotoRoutePtListFlowMngr::GotoRoutePtListFlowMngr(QWidget* parent, ProviderMaker maker)
    : UIFlowMngr(parent), m_maker(std::move(maker))
{
    if (!m_maker)
        m_maker = [](const RouteManager::IRoutePtr& route) { return CreateGotoRoutePtListProvider(route); };
}

GotoRoutePtListFlowMngr::~GotoRoutePtListFlowMngr() = default;

void GotoRoutePtListFlowMngr::SetRoute(RouteManager::IRoutePtr route) { m_route = std::move(route); }

void GotoRoutePtListFlowMngr::Start()
{
    if (!m_provider && m_route)
        m_provider = m_maker(m_route);
    if (!m_provider)
        SendBackEvent();
}

void GotoRoutePtListFlowMngr::OnBack() { SendBackEvent(); }

void GotoRoutePtListFlowMngr::QueryInterface(IGotoRoutePtListProvider** out)
{
    if (out != nullptr)
        *out = m_provider.get();
}

void GotoRoutePtListFlowMngr::OnGotoPoint(int index)
{
    // The provider refuses an index outside the route; the list closes after any choice.
    if (m_provider)
        m_provider->GoToPoint(index);
    SendBackEvent();
}

UIFlowMngr* CreateGotoRoutePtListFlow() { return new GotoRoutePtListFlowMngr(); }
