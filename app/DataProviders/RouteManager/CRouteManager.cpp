#include "CRouteManager.h"

#include "MapServiceLinks.h"
#include "RouteObjects.h"
#include "RouteViewProviders.h"
#include "SettingsSchema.h"
#include "cvnCRouteCalculationManager.h"
#include "cvnCSettingValue.h"
#include "cvnSavedSettingsComponent.h"

#include <QMetaType>
#include <QThread>

// The application's route-manager link over one manager.
class RouteManagerLink final : public IRouteManagerLink {
public:
    explicit RouteManagerLink(CRouteManager& manager) : m_manager(manager) {}

    int StopActiveRoute() override { return m_manager.StopActiveRoute() ? 1 : 0; }
    bool HasActiveRoute() override { return m_manager.HasActiveRoute(); }
    QObject* ManagerObject() override { return &m_manager; }
    RouteManager::IGotoRoute* CreateGotoRoute() override { return RouteObjects::CreateGotoRoute(); }
    RouteManager::IPointListRoute* CreateP2PRoute(uint32_t trackId, bool reverse) override
    {
        return RouteObjects::CreateP2PRoute(trackId, reverse);
    }
    RouteManager::IPointListRoute* CreateTrackPreviewRoute(uint32_t trackId, const QVector<RoutePoint>* points) override
    {
        return RouteObjects::CreateTrackPreviewRoute(trackId, points);
    }
    RouteManager::IPointListRoute* CreateSavedRoute(uint32_t routeId) override
    {
        return RouteObjects::CreateSavedRoute(routeId);
    }
    bool StartRoute(const RouteManager::IRoutePtr& route, bool addToRecent) override
    {
        return m_manager.StartRoute(route, addToRecent);
    }
    RouteManager::IRoutePtrConst GetActiveRoute() override { return m_manager.GetActiveRoute(); }
    std::unique_ptr<IRoutePreviewInfo> MakeRoutePreview() override
    {
        return std::make_unique<CRoutePreviewProvider>(&m_manager);
    }
    void SetPreviewRoute(IRoutePreviewInfo& preview, const RouteManager::IRoutePtrConst& route) override
    {
        if (auto* ours = dynamic_cast<CRoutePreviewProvider*>(&preview))
            ours->SetRoute(route);
    }
    RouteManager::IRoutePtrConst PreviewedRoute(IRoutePreviewInfo& preview) override
    {
        auto* ours = dynamic_cast<CRoutePreviewProvider*>(&preview);
        return ours != nullptr ? ours->Route() : RouteManager::IRoutePtrConst();
    }
    bool StartPreviewedRoute(IRoutePreviewInfo& preview) override
    {
        auto* ours = dynamic_cast<CRoutePreviewProvider*>(&preview);
        return ours != nullptr && ours->Go();
    }

private:
    CRouteManager& m_manager;
};

CRouteManager::CRouteManager()
    : m_calculation(std::make_unique<cvnCRouteCalculationManager>()), m_link(std::make_unique<RouteManagerLink>(*this))
{
    qRegisterMetaType<RouteManager::IRoutePtrConst>("RouteManager::IRoutePtrConst");
    SetRouteManagerLink(m_link.get());
    RouteObjects::InstallRouteOfTypeMaker();
}

CRouteManager::~CRouteManager()
{
    if (GetRouteManagerLink() == m_link.get())
        SetRouteManagerLink(nullptr);
    m_activeRoute.reset();
}

bool CRouteManager::Init()
{
    cvnCRouteCalculationManager* calculation = m_calculation.get();
    connect(calculation, &cvnCRouteCalculationManager::sigShortDistance, this, &CRouteManager::sigShortDistance);
    calculation->Init();
    connect(this, &CRouteManager::sigRouteStarted, calculation, &cvnCRouteCalculationManager::OnRunActiveTrip);
    connect(this, &CRouteManager::sigRouteStopped, calculation, &cvnCRouteCalculationManager::OnStopActiveTrip);
    connect(calculation, qOverload<int, bool>(&cvnCRouteCalculationManager::sigActiveTripCompleted), this,
            &CRouteManager::OnActiveTripCompleted);
    OnMapsReloaded();
    return true;
}

bool CRouteManager::HasActiveRoute() const { return !m_activeRoute.isNull() && m_activeRoute->IsStarted(); }

bool CRouteManager::StartRoute(const RouteManager::IRoutePtr& given, bool addToRecent, bool restoring, bool save)
{
    if (given.isNull() || HasActiveRoute())
        return false;
    RouteManager::IRoutePtr route = given;
    if (m_listener != nullptr) {
        route = m_listener->OnRouteStarting(this, given, restoring);
        if (route.isNull())
            return false;
    }
    RouteManager::IRouteGuidance* guidance = route->GetGuidance();
    if (guidance == nullptr)
        return false;
    // Held also when the guidance command is refused.
    m_activeRoute = route;
    const bool started = restoring ? guidance->Resume() : guidance->Start();
    m_calculation->SetRestoring(restoring);
    emit sigRouteStarted(m_activeRoute);
    const int type = route->GetRouteType();
    if ((type == RouteManager::kGotoRoute || type == 3) && addToRecent && m_listener != nullptr)
        m_listener->AddRecentDestination(given);
    if (m_listener != nullptr)
        m_listener->OnRouteStarted(this, given, restoring);
    if (save)
        SaveRouteState();
    return started;
}

bool CRouteManager::StopActiveRoute()
{
    if (!HasActiveRoute())
        return true;
    const RouteManager::IRoutePtrConst route = m_activeRoute;
    RouteManager::IRouteGuidance* guidance = route->GetGuidance();
    const bool stopped = guidance != nullptr && guidance->Stop();
    emit sigRouteStopped(route);
    if (m_listener != nullptr)
        m_listener->OnRouteStopped(this, route, false);
    m_activeRoute.reset();
    SaveRouteState();
    return stopped;
}

bool CRouteManager::PreviewRoute(const RouteManager::IRoutePtrConst& route)
{
    m_calculation->OnPreviewRoute(route);
    return true;
}

void CRouteManager::SaveRouteState()
{
    if (m_listener != nullptr)
        m_listener->SaveRouteState(this, m_activeRoute);
}

void CRouteManager::OnTransitionPointAnswer(bool accepted)
{
    if (accepted)
        WriteRoutingMethod(kOffRoadMethod);
    else
        StopActiveRoute();
}

void CRouteManager::OnContinueAsked(int answer)
{
    if (answer != 0)
        StopActiveRoute();
    else
        WriteRoutingMethod(kOffRoadMethod);
}

void CRouteManager::OnActiveTripCompleted(int reason, bool arrived) { emit sigVehicalTripCompleted(reason, arrived); }

void CRouteManager::OnMapsReloading()
{
    // The maps close when this returns: the route must be stopped by then.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &CRouteManager::MapsReloadingHere, Qt::BlockingQueuedConnection);
        return;
    }
    MapsReloadingHere();
}

void CRouteManager::MapsReloadingHere()
{
    m_calculation->CleanPreview();
    if (!HasActiveRoute())
        return;
    SaveRouteState();
    const RouteManager::IRoutePtrConst route = m_activeRoute;
    if (RouteManager::IRouteGuidance* guidance = route->GetGuidance())
        guidance->Stop();
    // Held, not released: the restore replaces it.
    emit sigRouteStopped(route);
}

void CRouteManager::OnMapsReloaded()
{
    // The restored route object takes the thread it is made in; it must be this one.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &CRouteManager::Restore, Qt::QueuedConnection);
        return;
    }
    Restore();
}

void CRouteManager::Restore()
{
    if (m_listener == nullptr)
        return;
    int routingMethod = -1;
    const RouteManager::IRoutePtr route = m_listener->RestoreRoute(this, routingMethod);
    if (!route.isNull()) {
        StartRoute(route, false, true, false);
        return;
    }
    if (routingMethod != -1) {
        WriteRoutingMethod(routingMethod);
        m_calculation->OnRoutingMethodChanged(routingMethod);
    }
}

void CRouteManager::WriteRoutingMethod(int method)
{
    if (cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance())
        settings->SetValue(SettingsSchema::CurrentSettingId(SettingsSchema::Key::ROUTING_METHOD),
                           cvnCSettingValue(static_cast<int32_t>(method)));
}
