// What the dashboard's root screen asks: the distance to the current target of the active
// route (or of the go-to guidance), the geocache that target is, and the active route type.
#pragma once

#include "IGeocacheInfo.h"

#include <QString>
#include <QtPlugin>

#include <memory>

class QObject;

class IDashboardRootScreenProvider {
public:
    // The destination's geocache; null when the destination is not one.
    virtual std::shared_ptr<Geocaches::IGeocacheHeaderInfo> GetDestinationGeocache() = 0;
    // The stored CRI_ACTIVE_ROUTE_TYPE as decimal text.
    virtual QString GetActiveRouteType() = 0;
    // Connects distance(QString,QString) (value text, unit text) to the receiver's member (a
    // SLOT text) and starts the distance. Only the first caller is connected.
    virtual void ConnectDistance(const QObject* receiver, const char* member) = 0;
    virtual ~IDashboardRootScreenProvider() = default;
};

Q_DECLARE_INTERFACE(IDashboardRootScreenProvider, "Kestra2.IDashboardRootScreenProvider")
