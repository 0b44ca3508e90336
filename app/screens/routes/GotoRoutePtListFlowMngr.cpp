#include "GotoRoutePtListFlowMngr.h"

#include "CGotoRoutePtListProvider.h"
#include "GotoRoutePtListScreen.h"

GotoRoutePtListFlowMngr::GotoRoutePtListFlowMngr(QWidget* parent, ProviderMaker maker)
    : UIFlowMngr(parent), m_maker(std::move(maker))
{
    if (!m_maker)
        m_maker = [](const RouteManager::IRoutePtr& route) { return CreateGotoRoutePtListProvider(route); };
}

GotoRoutePtListFlowMngr::~GotoRoutePtListFlowMngr() = default;

void GotoRoutePtListFlowMngr::SetRoute(RouteManager::IRoutePtr route)
{
    // The provider of an earlier route lists that route's points: it goes with it.
    m_provider.reset();
    m_route = std::move(route);
    // A list already shown must not read through the provider just deleted.
    if (m_screen != nullptr)
        m_screen->ReInit(this);
}

void GotoRoutePtListFlowMngr::Start()
{
    if (!m_provider && m_route) {
        m_provider = m_maker(m_route);
        if (m_provider && m_screen != nullptr)
            m_screen->ReInit(this);
    }
    // Without a route or a provider there is nothing to list, and a flow showing nothing
    // would hold the map away: back at once.
    if (!m_provider) {
        SendBackEvent();
        return;
    }
    if (m_screen != nullptr)
        return;
    m_screen = CreateScreen();
    m_screen->show();
}

GotoRoutePtListScreen* GotoRoutePtListFlowMngr::CreateScreen()
{
    return new GotoRoutePtListScreen(this, this);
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
