// What a route asks of the route manager, apart from the route interfaces, so that the program
// can install its own without them.
#pragma once

#include "UdoFramework.h"

#include <functional>

namespace Routes {

// Each empty member is the application's own; tests put their own in place.
struct RouteServices {
    std::function<bool()> hasActiveRoute;
    std::function<bool()> stopActiveRoute;
    // The stored route the active route was made from; 0 for none or not known.
    std::function<UserDataObjects::UdoID_t()> activeRouteSource;
};
const RouteServices& GetRouteServices();
void SetRouteServices(const RouteServices& services);

}  // namespace Routes
