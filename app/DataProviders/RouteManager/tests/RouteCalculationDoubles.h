// Doubles of the route calculation tests: a scripted routing service, a recorder in the
// message-box flow's place and a point-list route of any type.
#pragma once

#include "IRoute.h"
#include "RoutingService.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <map>
#include <vector>

namespace routetest {

class ScriptedService : public RouteCalculation::IRoutingService {
public:
    struct Sent {
        RouteCalculation::Request request;
        QPointer<QObject> context;
        RouteCalculation::Deliver deliver;
    };

    uint32_t NewHandle() override { return ++lastHandle; }
    bool HasRoutingData() override { return routing; }
    int Send(const RouteCalculation::Request& request, QObject* context, RouteCalculation::Deliver deliver) override
    {
        sent.push_back({request, context, std::move(deliver)});
        return answer;
    }
    void Cancel(uint32_t handle) override { cancelled.push_back(handle); }
    void SetActiveTrip(uint32_t handle) override { trips.push_back(handle); }

    // Delivers a result of the last request (or the given handle) as the service would.
    void Answer(RouteCalculation::Outcome::Kind kind, int32_t status, int32_t reason = 0, double length = 1000.0,
                bool onRoad = true, uint32_t handle = 0)
    {
        const Sent& last = sent.back();
        RouteCalculation::Outcome outcome;
        outcome.kind = kind;
        outcome.handle = handle != 0 ? handle : last.request.handle;
        outcome.routeType = last.request.routeType;
        outcome.status = status;
        outcome.reason = reason;
        if (status == 2) {
            const double lat = last.request.destinationLatitude;
            const double lon = last.request.destinationLongitude;
            // Off road: the road ends 100 m south of the destination.
            auto* lists = new RouteCalculation::PathLists({}, outcome.handle, outcome.routeType, length,
                                                          onRoad ? lat : lat - 0.0009, lon, lat, lon);
            outcome.paths.Assign(lists);
            outcome.route.Assign(
                new RouteCalculation::RouteData(outcome.handle, outcome.routeType, lists, 754.0, length));
        }
        if (maneuvers && status != 0 && status != 3)
            outcome.maneuvers.Assign(new RouteCalculation::ManeuverList(
                {RouteCalculation::PathManeuver{}}, outcome.handle, outcome.routeType));
        last.deliver(outcome);
    }

    bool routing = true;
    // Results carry a maneuver list (of one maneuver).
    bool maneuvers = false;
    int answer = 0;
    uint32_t lastHandle = 0;
    std::vector<Sent> sent;
    std::vector<uint32_t> cancelled;
    std::vector<uint32_t> trips;
};

// Installs the service while it lives.
class ServiceInstallation {
public:
    explicit ServiceInstallation(RouteCalculation::IRoutingService* service)
    {
        RouteCalculation::InstallRoutingService(service);
    }
    ~ServiceInstallation() { RouteCalculation::InstallRoutingService(nullptr); }
};

// Keeps every message-box request; Answer hands an answer to the last one's slot.
class MessageBoxRecorder {
public:
    MessageBoxRecorder()
    {
        RouteManager::SetMessageBoxFlow([this](const RouteManager::MessageBoxRequest& r) { requests.push_back(r); });
    }
    ~MessageBoxRecorder() { RouteManager::SetMessageBoxFlow(nullptr); }
    void Answer(int answer)
    {
        const RouteManager::MessageBoxRequest& r = requests.back();
        if (r.receiver.isNull() || r.slot.isEmpty())
            return;
        // SLOT text: a code character, then the signature.
        QByteArray name = r.slot.mid(1);
        name = name.left(name.indexOf('('));
        QMetaObject::invokeMethod(r.receiver.data(), name.constData(), Qt::DirectConnection, Q_ARG(int, answer));
    }
    std::vector<RouteManager::MessageBoxRequest> requests;
};

// A point-list route of any type over its own points.
class ListRoute : public RouteManager::IPointListRoute {
public:
    ListRoute(int type, std::vector<PointInfo> points, int index = 0)
        : m_type(type), m_points(std::move(points)), m_index(index)
    {
    }
    int GetPointCount() const override { return static_cast<int>(m_points.size()); }
    int GetRouteType() const override { return m_type; }
    bool SaveState(int) const override { return true; }
    bool RestoreState(int) override { return true; }
    bool GetPoint(int index, PointInfo& point) const override
    {
        if (index < 0 || index >= GetPointCount())
            return false;
        point = m_points[static_cast<size_t>(index)];
        return true;
    }
    const RouteManager::IPointListRoute* AsPointListRoute() const override { return this; }
    RouteManager::IPointListRoute* AsPointListRoute() override { return this; }
    int GetCurrentPointIndex() const override { return m_index; }
    double GetLength() const override { return length; }
    double GetElevationChange() const override { return elevationChange; }
    UgdsManager::UgdsID_t GetRouteId() const override { return 7; }
    bool PreviousPoint() override { return SetCurrentPoint(m_index - 1); }
    bool NextPoint() override { return SetCurrentPoint(m_index + 1); }
    bool SetCurrentPoint(int index) override
    {
        if (index < 0 || index >= GetPointCount())
            return false;
        m_index = index;
        return true;
    }
    bool NeedsConversion() const override { return false; }
    RouteManager::IRoutePtr Convert() override { return {}; }

    double length = 0.0;
    double elevationChange = 0.0;

private:
    int m_type;
    std::vector<PointInfo> m_points;
    int m_index;
};

inline PointInfo Point(double latitude, double longitude, const char* name = "", const char* second = "")
{
    PointInfo p;
    p.latitude = latitude;
    p.longitude = longitude;
    p.name = QString::fromUtf8(name);
    p.secondText = QString::fromUtf8(second);
    return p;
}

}  // namespace routetest
