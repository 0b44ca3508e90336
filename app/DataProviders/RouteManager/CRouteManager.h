// The route manager: owner of the one active route. It starts and stops guidance, has the
// route's state remembered by its listener, stops the route before a map reload and resumes the
// remembered one after it, and tells the application when a route starts and stops.
//
// States: idle (no route), guiding (a started route), held (a route whose start failed, or the
// route stopped for a map reload). It lives in the interface thread; calls that come from
// another thread (Init from the start-up thread, the map manager's reload signals) are carried
// to it, so that the restored route and its notices live in the interface thread too.
#pragma once

#include "IRoute.h"
#include "IRouteManagerListener.h"

#include <QObject>

#include <memory>

class cvnCRouteCalculationManager;
class RouteManagerLink;

class CRouteManager : public QObject {
    Q_OBJECT

public:
    // ROUTING_METHOD of the current settings; 0 is "Hike (Off Road)".
    static constexpr int kOffRoadMethod = 0;

    // Installs itself as the application's route-manager link while it lives.
    CRouteManager();
    ~CRouteManager() override;
    CRouteManager(const CRouteManager&) = delete;
    CRouteManager& operator=(const CRouteManager&) = delete;

    // Not owned; installed before Init.
    void SetListener(RouteManager::IRouteManagerListener* listener) { m_listener = listener; }
    RouteManager::IRouteManagerListener* Listener() const { return m_listener; }

    // Wiring and the first restore (carried to the manager's thread when called elsewhere).
    bool Init();
    bool HasActiveRoute() const;
    // The held route (started or not); empty when idle.
    RouteManager::IRoutePtrConst GetActiveRoute() const { return m_activeRoute; }
    bool StartRoute(const RouteManager::IRoutePtr& route, bool addToRecent, bool restoring, bool save);
    bool StartRoute(const RouteManager::IRoutePtr& route, bool addToRecent)
    {
        return StartRoute(route, addToRecent, false, true);
    }
    // True when nothing was guiding, else the stop command's answer.
    bool StopActiveRoute();
    bool PreviewRoute(const RouteManager::IRoutePtrConst& route);
    void SaveRouteState();
    void OnTransitionPointAnswer(bool accepted);
    cvnCRouteCalculationManager* GetCalculationManager() const { return m_calculation.get(); }

signals:
    void sigRouteStarted(RouteManager::IRoutePtrConst route);
    void sigRouteStopped(RouteManager::IRoutePtrConst route);
    void sigVehicalTripCompleted(int reason, bool arrived);
    void sigShortDistance(int distance);

public slots:
    // Connected directly to the map manager: the first blocks until the route is stopped (the
    // maps close after it), the second restores in the manager's thread.
    void OnMapsReloading();
    void OnMapsReloaded();
    void OnActiveTripCompleted(int reason, bool arrived);
    void OnContinueAsked(int answer);

private:
    void MapsReloadingHere();
    void Restore();
    void WriteRoutingMethod(int method);

    RouteManager::IRouteManagerListener* m_listener = nullptr;
    RouteManager::IRoutePtrConst m_activeRoute;
    std::unique_ptr<cvnCRouteCalculationManager> m_calculation;
    std::unique_ptr<RouteManagerLink> m_link;
};
