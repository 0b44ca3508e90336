// What the map screen and the turn list ask of the map flow while the user moves along roads:
// the navigation mode, the current street, the next maneuver with its index, and the turn list
// of the active route. Slots are given in Qt's SLOT() form.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

class QObject;

class IVehicleInfo {
public:
    // 0 off road (routing method "Hike"); 1 on road without a calculated active route; 2 on
    // road along a calculated active route.
    enum VNmode_e { kOffRoad = 0, kOnRoad = 1, kOnRoadRoute = 2 };

    struct Maneuver {
        QString text;      // street or instruction
        QString distance;  // distance to it, in the current units
        QString time;      // time to it
        int icon = 1;      // 1..21; the screens map it to their pictures
    };

    virtual ~IVehicleInfo() = default;

    // CurrentStreet(QString). A receiver joining others gets the current text at once.
    virtual bool ConnectCurrentStreet(QObject* receiver, const char* slot) = 0;
    virtual bool DisconnectCurrentStreet(QObject* receiver, const char* slot) = 0;
    // CurrentManeuver(IVehicleInfo::Maneuver), as the current street.
    virtual bool ConnectCurrentManeuver(QObject* receiver, const char* slot) = 0;
    virtual bool DisconnectCurrentManeuver(QObject* receiver, const char* slot) = 0;
    // VNmode(IVehicleInfo::VNmode_e): the mode follows at once.
    virtual bool ConnectVNmode(QObject* receiver, const char* slot) = 0;
    virtual bool DisconnectVNmode(QObject* receiver, const char* slot) = 0;
    // The active route's maneuvers once they are available; built up on demand, so each call
    // adds what the route result gained since the last one.
    virtual const QList<Maneuver>& GetManeuverList() = 0;
    // CurrentManeuverIDX(int): the current maneuver's index follows at once.
    virtual bool ConnectCurrentManeuverIDX(QObject* receiver, const char* slot) = 0;
    virtual bool DisconnectCurrentManeuverIDX(QObject* receiver, const char* slot) = 0;
};

Q_DECLARE_METATYPE(IVehicleInfo::VNmode_e)
Q_DECLARE_METATYPE(IVehicleInfo::Maneuver)
