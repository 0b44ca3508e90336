// What the navigation fields provider asks of owners that come later or of the system: the
// route manager's active route and the route calculation manager, the map's elevation, the
// active track's area and perimeter, the sun times, the map-engine service's own data field,
// the magnetic declination and the clock. Until the owners install theirs, no route is active,
// there is no active track and no map-engine field; the map's elevation comes from the
// installed elevation source maker.
#pragma once

#include "cvnHostDevice.h"

#include <QString>

class QObject;

// A point of the active route: position in degrees, name and kind (2 a point on the map).
struct NavRoutePoint {
    double latitude = 0.0;
    double longitude = 0.0;
    QString name;
    int kind = 0;
};

class INavFieldsServices {
public:
    virtual ~INavFieldsServices() = default;

    // Route manager.
    virtual bool HasActiveRoute() = 0;
    // The index of the point to show: the destination (after the route has placed its points)
    // or the next point; negative for none.
    virtual int ActiveRoutePointIndex(bool destination) = 0;
    // False when there is no active route or no such point.
    virtual bool ActiveRoutePoint(int index, NavRoutePoint& point) = 0;
    // Connects (or disconnects) the route manager's started and stopped signals to the slot
    // (a bool: the route is not null); nothing without a route manager.
    virtual void ConnectRouteStatus(QObject* receiver, const char* slot, bool connect) = 0;
    // The route calculation manager: its ActiveTripStatus(int) signal's sender (null: none)
    // and its current status.
    virtual QObject* RouteCalculationManager() = 0;
    virtual int ActiveTripStatus() = 0;

    // Metres at the point from a map elevation source made for this call; below -9998.9999
    // when there is none.
    virtual double MapElevation(double latitude, double longitude) = 0;
    // The active track's property (0x20000 area, 0x40000 perimeter) as text, read with the
    // position; false when the store is closed or there is no active track.
    virtual bool ActiveTrackProperty(int property, double latitude, double longitude, QString& text) = 0;
    // Today's sunrise and sunset texts at the current position.
    virtual void SunTimes(QString& sunrise, QString& sunset) = 0;
    // The map-engine service's own field kind (3): it connects the receiver itself.
    virtual void ConnectMapEngineField(QObject* receiver, const char* slot, bool value, bool connect) = 0;

    virtual float MagneticDeclination(float latitude, float longitude, float year) = 0;
    virtual cvnHost::SystemTime CurrentUtcTime() = 0;
};

// Not owned; null brings back the defaults.
void SetNavFieldsServices(INavFieldsServices* services);
INavFieldsServices& GetNavFieldsServices();
