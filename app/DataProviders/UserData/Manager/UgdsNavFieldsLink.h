// The navigation fields' services with the active track's area and perimeter from the store;
// every other question goes to the services installed before (the system's defaults when none).
#pragma once

#include "NavFieldsServices.h"

namespace UserDataObjects {

class UgdsManager;

class UgdsNavFieldsServices final : public INavFieldsServices {
public:
    UgdsNavFieldsServices(INavFieldsServices& previous, UgdsManager& manager) : m_previous(previous), m_manager(manager) {}

    // 0x20000 area, 0x40000 perimeter of the active track's header, the position added as one
    // more point; false when the store is closed, the active track has no header or the
    // property is another.
    bool ActiveTrackProperty(int property, double latitude, double longitude, QString& text) override;

    bool HasActiveRoute() override { return m_previous.HasActiveRoute(); }
    int ActiveRoutePointIndex(bool destination) override { return m_previous.ActiveRoutePointIndex(destination); }
    bool ActiveRoutePoint(int index, NavRoutePoint& point) override { return m_previous.ActiveRoutePoint(index, point); }
    void ConnectRouteStatus(QObject* receiver, const char* slot, bool connect) override
    {
        m_previous.ConnectRouteStatus(receiver, slot, connect);
    }
    QObject* RouteCalculationManager() override { return m_previous.RouteCalculationManager(); }
    int ActiveTripStatus() override { return m_previous.ActiveTripStatus(); }
    double MapElevation(double latitude, double longitude) override { return m_previous.MapElevation(latitude, longitude); }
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

private:
    INavFieldsServices& m_previous;
    UgdsManager& m_manager;
};

}  // namespace UserDataObjects
