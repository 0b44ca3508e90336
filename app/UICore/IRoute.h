// The route interfaces by which the application handles a route (active, previewed or about to
// start), and the shared pointers that carry routes between flows and through signals. The route
// manager's route objects implement them; until it lands only the operations its first users
// call are declared here, in the order and with the names of the route manager's interface.
#pragma once

#include "PointInfo.h"
#include "UgdsObjects.h"

#include <QMetaType>
#include <QSharedPointer>

namespace RouteManager {

class IPointListRoute;
class IRoute;

// Copies share the route; it goes with the last pointer.
using IRoutePtr = QSharedPointer<IRoute>;
using IRoutePtrConst = QSharedPointer<const IRoute>;

// The type codes of GetRouteType.
constexpr int kGotoRoute = 0;      // one destination
constexpr int kSavedRoute = 1;     // the points of a stored route
constexpr int kTrackRoute = 2;     // along the active or a stored track

class IRoute {
public:
    virtual ~IRoute() = default;

    // A go-to route has 1.
    virtual int GetPointCount() const = 0;
    virtual int GetRouteType() const = 0;
    // Into and back from a section of the saved settings (always the route section).
    virtual bool SaveState(int section) const = 0;
    virtual bool RestoreState(int section) = 0;
    // False when the index is out of range.
    virtual bool GetPoint(int index, PointInfo& point) const = 0;
    // The route as a list of points; null for a go-to route.
    virtual const IPointListRoute* AsPointListRoute() const { return nullptr; }
    virtual IPointListRoute* AsPointListRoute() { return nullptr; }
    // The point being navigated to; a go-to route answers 0 while started, -1 otherwise.
    virtual int GetCurrentPointIndex() const = 0;
};

// The point-list view of stored routes and track routes.
class IPointListRoute : public virtual IRoute {
public:
    // The stored route whose points are followed (for a track route, the temporary route
    // built from its track).
    virtual UgdsManager::UgdsID_t GetRouteId() const = 0;
    virtual bool SetCurrentPoint(int index) = 0;
    // True for a route that must be converted before it can be started.
    virtual bool NeedsConversion() const = 0;
    // A new startable route built from this one; null when it cannot be built.
    virtual IRoutePtr Convert() = 0;
};

}  // namespace RouteManager

Q_DECLARE_METATYPE(RouteManager::IRoutePtrConst)
