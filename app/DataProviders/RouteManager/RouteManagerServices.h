// The route parts of the services the navigation fields and the alarms ask for, over the
// route manager: whether a route guides, its destination and next point, and its started and
// stopped notices. What is not the route's goes to the services installed before.
#pragma once

#include "ActiveRouteServices.h"
#include "AlarmServices.h"
#include "NavFieldsServices.h"

#include <QByteArray>
#include <QMetaObject>

#include <vector>

class CRouteManager;

class RouteNavFieldsServices final : public INavFieldsServices {
public:
    RouteNavFieldsServices(INavFieldsServices& previous, CRouteManager& manager) : m_previous(previous), m_manager(manager)
    {
    }
    ~RouteNavFieldsServices() override { DisconnectAll(); }
    RouteNavFieldsServices(const RouteNavFieldsServices&) = delete;
    RouteNavFieldsServices& operator=(const RouteNavFieldsServices&) = delete;

    bool HasActiveRoute() override;
    // The last point for the destination, else the route's current point; -1 without a
    // guiding route or such a point.
    int ActiveRoutePointIndex(bool destination) override;
    bool ActiveRoutePoint(int index, NavRoutePoint& point) override;
    // The slot takes a bool (the route is not null) or nothing; other slots are not connected.
    void ConnectRouteStatus(QObject* receiver, const char* slot, bool connect) override;
    // The manager's calculation front: its ActiveTripStatus(int) and its trip flags.
    QObject* RouteCalculationManager() override;
    int ActiveTripStatus() override;

    double MapElevation(double latitude, double longitude) override { return m_previous.MapElevation(latitude, longitude); }
    bool ActiveTrackProperty(int property, double latitude, double longitude, QString& text) override
    {
        return m_previous.ActiveTrackProperty(property, latitude, longitude, text);
    }
    void SunTimes(QString& sunrise, QString& sunset) override { m_previous.SunTimes(sunrise, sunset); }
    void ConnectMapEngineField(QObject* receiver, const char* slot, bool value, bool connect) override
    {
        m_previous.ConnectMapEngineField(receiver, slot, value, connect);
    }
    float MagneticDeclination(float latitude, float longitude, float year) override
    {
        return m_previous.MagneticDeclination(latitude, longitude, year);
    }
    cvnHost::SystemTime CurrentUtcTime() override { return m_previous.CurrentUtcTime(); }

    void DisconnectAll();

private:
    struct Connection {
        QObject* receiver;
        QByteArray signature;
        QMetaObject::Connection started;
        QMetaObject::Connection stopped;
    };

    INavFieldsServices& m_previous;
    CRouteManager& m_manager;
    std::vector<Connection> m_connections;
};

// The sound stays with the services installed before.
class RouteAlarmServices final : public IAlarmServices {
public:
    RouteAlarmServices(IAlarmServices& previous, CRouteManager& manager) : m_previous(previous), m_manager(manager) {}

    bool HasActiveRoute() override;
    bool GetActiveRoutePointName(int index, QString& name) override;
    void PlayClickSound(uint16_t key, bool forced) override { m_previous.PlayClickSound(key, forced); }

private:
    IAlarmServices& m_previous;
    CRouteManager& m_manager;
};

// What the providers read of the active route, over the route manager: its type (which the
// providers take as its kind and state), points, current point, start and the calculation's trip
// status, and the calculated active route's maneuver table.
class RouteActiveRouteServices final : public IActiveRouteServices {
public:
    RouteActiveRouteServices(IActiveRouteServices& previous, CRouteManager& manager) : m_previous(previous), m_manager(manager)
    {
    }

    bool HasActiveRoute() override;
    bool ActiveRoute(ActiveRouteState& state) override;
    int CurrentTargetIndex() override;
    bool RoutePoint(int index, PointInfo& point) override;
    QObject* RouteCalculationManager() override;
    int ActiveTripStatus() override;
    std::shared_ptr<const IRouteManeuverTable> ActiveManeuverTable() override;

private:
    IActiveRouteServices& m_previous;
    CRouteManager& m_manager;
};
