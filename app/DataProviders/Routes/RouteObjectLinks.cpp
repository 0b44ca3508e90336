#include "RouteObjectLinks.h"

#include <mutex>

namespace {

// Installed on the start-up thread, used from the interface thread.
struct Makers {
    std::mutex lock;
    RoutesDataManagerMaker routesData;
    AddressBookDataManagerMaker addressBook;
    RouteOfTypeMaker routeOfType;
};

Makers& TheMakers()
{
    static Makers makers;
    return makers;
}

template <class Maker>
void Install(Maker Makers::*slot, Maker maker)
{
    std::lock_guard<std::mutex> hold(TheMakers().lock);
    TheMakers().*slot = std::move(maker);
}

// Copied out first: a maker may install another.
template <class Maker>
Maker Installed(Maker Makers::*slot)
{
    std::lock_guard<std::mutex> hold(TheMakers().lock);
    return TheMakers().*slot;
}

}  // namespace

void SetRoutesDataManagerMaker(RoutesDataManagerMaker maker) { Install(&Makers::routesData, std::move(maker)); }

GotoRouteLinks::IRoutesDataManagerPtr MakeRoutesDataManager()
{
    const RoutesDataManagerMaker maker = Installed(&Makers::routesData);
    return maker ? maker() : nullptr;
}

void SetAddressBookDataManagerMaker(AddressBookDataManagerMaker maker)
{
    Install(&Makers::addressBook, std::move(maker));
}

RecentDestinationLinks::IAddressBookDataManagerPtr MakeAddressBookDataManager()
{
    const AddressBookDataManagerMaker maker = Installed(&Makers::addressBook);
    return maker ? maker() : nullptr;
}

void SetRouteOfTypeMaker(RouteOfTypeMaker maker) { Install(&Makers::routeOfType, std::move(maker)); }

RouteManager::IRoutePtr MakeRouteOfType(int type)
{
    const RouteOfTypeMaker maker = Installed(&Makers::routeOfType);
    return maker ? maker(type) : RouteManager::IRoutePtr();
}
