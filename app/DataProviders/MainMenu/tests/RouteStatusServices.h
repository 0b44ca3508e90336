// The route manager's started and stopped signals for the main-menu and title-bar providers'
// tests: the navigation-field services connect the providers' slots to one signal the test
// sends, and count the connections left. Not installed by itself: the test installs it with
// SetNavFieldsServices. Carries a Q_OBJECT: the program lists this header among its sources.
#pragma once

#include "NavFieldsServices.h"

#include <QObject>

class RouteStatusSignal : public QObject {
    Q_OBJECT
signals:
    void RouteStatus(bool route);
};

class RouteStatusServices : public INavFieldsServices {
public:
    bool HasActiveRoute() override { return false; }
    int ActiveRoutePointIndex(bool) override { return -1; }
    bool ActiveRoutePoint(int, NavRoutePoint&) override { return false; }
    void ConnectRouteStatus(QObject* receiver, const char* slot, bool connect) override
    {
        if (connect) {
            if (QObject::connect(&status, SIGNAL(RouteStatus(bool)), receiver, slot))
                ++connections;
        } else if (QObject::disconnect(&status, SIGNAL(RouteStatus(bool)), receiver, slot)) {
            --connections;
        }
    }
    QObject* RouteCalculationManager() override { return nullptr; }
    int ActiveTripStatus() override { return 0; }
    double MapElevation(double, double) override { return -9999.0; }
    bool ActiveTrackProperty(int, double, double, QString&) override { return false; }
    void SunTimes(QString&, QString&) override {}
    void ConnectMapEngineField(QObject*, const char*, bool, bool) override {}
    float MagneticDeclination(float, float, float) override { return 0.0f; }
    cvnHost::SystemTime CurrentUtcTime() override { return {}; }

    // As the route manager: started (true) or stopped (false).
    void Send(bool route) { emit status.RouteStatus(route); }

    RouteStatusSignal status;
    int connections = 0;
};
