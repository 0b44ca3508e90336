// The end of an on-road trip and the short-distance case, turned into questions for the user:
// arrival stops the route; at the transition point (the destination off the road) and when the
// destination is close, the user may switch to off-road routing, whose point-to-point guidance
// then takes over. Lives in the interface thread for the application's lifetime.
#pragma once

#include <QObject>

class CRouteManager;

namespace RouteManager {

class IRouteEventListener {
public:
    virtual void SetRouteManager(CRouteManager* manager) = 0;
    virtual ~IRouteEventListener() = default;
};

}  // namespace RouteManager

class CRouteEventController : public QObject, public RouteManager::IRouteEventListener {
    Q_OBJECT

public:
    static constexpr int kYesAnswer = 4;

    CRouteEventController() = default;

    // Null is ignored; connects to the manager once.
    void SetRouteManager(CRouteManager* manager) override;
    CRouteManager* RouteManagerObject() const { return m_manager; }

public slots:
    void OnVehicalTripCompleted(int routingMethod, bool destinationOnRoad);
    void OnQueryTransitionPointResult(int answer);
    void OnShortDistance(int metres);
    void OnHandleShortDistance(int answer);

private:
    CRouteManager* m_manager = nullptr;
};
