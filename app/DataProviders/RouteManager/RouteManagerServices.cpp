#include "RouteManagerServices.h"

#include "CRouteManager.h"
#include "cvnCRouteCalculationManager.h"
#include "PointInfo.h"

#include <QMetaMethod>

namespace {

// The guiding route's point at the index; false without one.
bool GuidedPoint(const CRouteManager& manager, int index, PointInfo& point)
{
    const RouteManager::IRoutePtrConst route = manager.GetActiveRoute();
    if (!route || !manager.HasActiveRoute() || index < 0 || index >= route->GetPointCount())
        return false;
    return route->GetPoint(index, point);
}

}  // namespace

bool RouteNavFieldsServices::HasActiveRoute() { return m_manager.HasActiveRoute(); }

int RouteNavFieldsServices::ActiveRoutePointIndex(bool destination)
{
    const RouteManager::IRoutePtrConst route = m_manager.GetActiveRoute();
    if (!route || !m_manager.HasActiveRoute())
        return -1;
    const int count = route->GetPointCount();
    if (count <= 0)
        return -1;
    if (destination)
        return count - 1;
    const int next = route->GetCurrentPointIndex();
    return next >= 0 && next < count ? next : -1;
}

bool RouteNavFieldsServices::ActiveRoutePoint(int index, NavRoutePoint& point)
{
    PointInfo info;
    if (!GuidedPoint(m_manager, index, info))
        return false;
    point.latitude = info.latitude;
    point.longitude = info.longitude;
    point.name = info.name;
    point.kind = info.objectType;
    return true;
}

void RouteNavFieldsServices::ConnectRouteStatus(QObject* receiver, const char* slot, bool connect)
{
    if (receiver == nullptr || slot == nullptr || slot[0] == '\0' || slot[1] == '\0')
        return;
    // A SLOT() text: its code character, then the signature.
    const QByteArray signature = QMetaObject::normalizedSignature(slot + 1);
    if (!connect) {
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            if (it->receiver == receiver && it->signature == signature) {
                QObject::disconnect(it->started);
                QObject::disconnect(it->stopped);
                it = m_connections.erase(it);
            } else {
                ++it;
            }
        }
        return;
    }
    const int index = receiver->metaObject()->indexOfMethod(signature.constData());
    if (index < 0)
        return;
    const QMetaMethod method = receiver->metaObject()->method(index);
    const bool withFlag = method.parameterCount() == 1;
    if (method.parameterCount() > 1 || (withFlag && method.parameterType(0) != QMetaType::Bool))
        return;
    // The manager's signals carry the route; the receiver is the context, so a receiver that
    // goes takes its connections with it.
    const auto forward = [receiver, method, withFlag](const RouteManager::IRoutePtrConst& route) {
        if (withFlag)
            method.invoke(receiver, Qt::DirectConnection, Q_ARG(bool, !route.isNull()));
        else
            method.invoke(receiver, Qt::DirectConnection);
    };
    m_connections.push_back({receiver, signature,
                             QObject::connect(&m_manager, &CRouteManager::sigRouteStarted, receiver, forward),
                             QObject::connect(&m_manager, &CRouteManager::sigRouteStopped, receiver, forward)});
}

void RouteNavFieldsServices::DisconnectAll()
{
    for (const Connection& entry : m_connections) {
        QObject::disconnect(entry.started);
        QObject::disconnect(entry.stopped);
    }
    m_connections.clear();
}

bool RouteAlarmServices::HasActiveRoute() { return m_manager.HasActiveRoute(); }

bool RouteAlarmServices::GetActiveRoutePointName(int index, QString& name)
{
    PointInfo info;
    if (!GuidedPoint(m_manager, index, info))
        return false;
    name = info.name;
    return true;
}

bool RouteActiveRouteServices::HasActiveRoute() { return m_manager.HasActiveRoute(); }

bool RouteActiveRouteServices::ActiveRoute(ActiveRouteState& state)
{
    const RouteManager::IRoutePtrConst route = m_manager.GetActiveRoute();
    if (!route || !m_manager.HasActiveRoute())
        return false;
    state.kind = route->GetRouteType();
    state.state = state.kind;
    state.pointCount = route->GetPointCount();
    const int current = route->GetCurrentPointIndex();
    state.currentPointIndex = current >= 0 && current < state.pointCount ? current : -1;
    const RouteManager::RoutePosition start = route->GetStartPosition();
    state.originLongitude = start.IsSet() ? start.longitude : 0.0;
    state.originLatitude = start.IsSet() ? start.latitude : 0.0;
    state.originThird = start.IsSet() ? start.elevation : 0.0;
    return true;
}

int RouteActiveRouteServices::CurrentTargetIndex()
{
    ActiveRouteState state;
    return ActiveRoute(state) ? state.currentPointIndex : -1;
}

bool RouteActiveRouteServices::RoutePoint(int index, PointInfo& point) { return GuidedPoint(m_manager, index, point); }

QObject* RouteNavFieldsServices::RouteCalculationManager() { return m_manager.GetCalculationManager(); }

int RouteNavFieldsServices::ActiveTripStatus() { return m_manager.GetCalculationManager()->TripFlags(); }

QObject* RouteActiveRouteServices::RouteCalculationManager() { return m_manager.GetCalculationManager(); }

int RouteActiveRouteServices::ActiveTripStatus() { return m_manager.GetCalculationManager()->TripFlags(); }

std::shared_ptr<const IRouteManeuverTable> RouteActiveRouteServices::ActiveManeuverTable()
{
    return m_manager.GetCalculationManager()->ActiveManeuverTable();
}
