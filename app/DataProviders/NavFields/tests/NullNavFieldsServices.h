// Later owners that answer nothing: no route, no trip, no track, no elevation, no declination.
// A test overrides what it changes.
#pragma once

#include "NavFieldsServices.h"

class NullNavFieldsServices : public INavFieldsServices {
public:
    bool HasActiveRoute() override { return false; }
    int ActiveRoutePointIndex(bool) override { return -1; }
    bool ActiveRoutePoint(int, NavRoutePoint&) override { return false; }
    void ConnectRouteStatus(QObject*, const char*, bool) override {}
    QObject* RouteCalculationManager() override { return nullptr; }
    int ActiveTripStatus() override { return 0; }
    double MapElevation(double, double) override { return -9999.0; }
    bool ActiveTrackProperty(int, double, double, QString&) override { return false; }
    void SunTimes(QString&, QString&) override {}
    void ConnectMapEngineField(QObject*, const char*, bool, bool) override {}
    float MagneticDeclination(float, float, float) override { return 0.0f; }
    cvnHost::SystemTime CurrentUtcTime() override { return {}; }
};
