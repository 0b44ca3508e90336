// What the route point list and the route state keeper use of libraries above this one: the
// routes and address-book data managers of the user-data objects, and the route manager's
// route objects of each kind. Each owner installs its maker at start-up; until then every maker
// answers null, so no provider is made, no route is restored and no destination is kept.
// Only the operations these callers need are declared.
#pragma once

#include "IRoute.h"

#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>

// The go-to point list's own view of stored routes, named apart from the user-data objects'
// route interfaces so that both can live in one program.
namespace GotoRouteLinks {

// One point of a stored route, as the go-to point list shows it.
class IRoutePoint {
public:
    virtual ~IRoutePoint() = default;
    virtual QString GetName() const = 0;
    // The point's symbol at that size; null when it has none.
    virtual QPixmap GetIcon(int width, int height) const = 0;
    // From the current position to the point, read afresh on each call.
    virtual QString GetDistanceText() const = 0;
};
using IRoutePointPtr = std::shared_ptr<IRoutePoint>;

class IRoutePointList {
public:
    virtual ~IRoutePointList() = default;
    virtual int Count() const = 0;
    // Null for an index outside 0 to Count() - 1.
    virtual IRoutePointPtr At(int index) const = 0;
};
using IRoutePointListPtr = std::shared_ptr<IRoutePointList>;

// A stored route.
class IRouteData {
public:
    virtual ~IRouteData() = default;
    // Null when the points cannot be read.
    virtual IRoutePointListPtr GetPoints() = 0;
};
using IRouteDataPtr = std::shared_ptr<IRouteData>;

class IRoutesDataManager {
public:
    virtual ~IRoutesDataManager() = default;
    // The stored route of the id; null when the store has none.
    virtual IRouteDataPtr GetRouteData(UgdsManager::UgdsID_t id) = 0;
};
using IRoutesDataManagerPtr = std::shared_ptr<IRoutesDataManager>;

}  // namespace GotoRouteLinks

// The recent destinations' own view of the address book, named apart from its full interfaces.
namespace RecentDestinationLinks {

class IAbItem {
public:
    virtual ~IAbItem() = default;
    virtual void SetType(int type) = 0;
    virtual void SetName(const QString& name) = 0;
    virtual void SetIconText(const QString& icon) = 0;
    virtual void SetDescription(const QString& description) = 0;
    virtual void SetPosition(double latitude, double longitude) = 0;
};
using IAbItemPtr = std::shared_ptr<IAbItem>;

class IAddressBookDataManager {
public:
    virtual ~IAddressBookDataManager() = default;
    // 0 addresses, 1 previous destinations, 2 daily trips, 3 logbook.
    virtual void SetMode(int mode) = 0;
    // The entry of the current list with exactly these; null when there is none.
    virtual IAbItemPtr Find(const QString& name, const QString& icon, double latitude, double longitude) = 0;
    // A new entry of the current list, not yet stored; its texts are empty.
    virtual IAbItemPtr NewItem() = 0;
    // Refreshes an entry found in the list (its place among the recent ones).
    virtual bool Update(const IAbItemPtr& item) = 0;
    virtual bool Save(const IAbItemPtr& item) = 0;
};
using IAddressBookDataManagerPtr = std::shared_ptr<IAddressBookDataManager>;

// The recent destinations list of the manager.
constexpr int kPreviousDestinations = 1;

}  // namespace RecentDestinationLinks

// Empty functions remove the makers.
using RoutesDataManagerMaker = std::function<GotoRouteLinks::IRoutesDataManagerPtr()>;
void SetRoutesDataManagerMaker(RoutesDataManagerMaker maker);
GotoRouteLinks::IRoutesDataManagerPtr MakeRoutesDataManager();

using AddressBookDataManagerMaker = std::function<RecentDestinationLinks::IAddressBookDataManagerPtr()>;
void SetAddressBookDataManagerMaker(AddressBookDataManagerMaker maker);
RecentDestinationLinks::IAddressBookDataManagerPtr MakeAddressBookDataManager();

// A new, empty route object of a type code (0, 1 or 2), to be restored from the settings; null
// for another code.
using RouteOfTypeMaker = std::function<RouteManager::IRoutePtr(int type)>;
void SetRouteOfTypeMaker(RouteOfTypeMaker maker);
RouteManager::IRoutePtr MakeRouteOfType(int type);
