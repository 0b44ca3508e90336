// What the tracks ask of the rest of the application, apart from the interfaces, so that the
// program can install its own without the track interfaces.
#pragma once

#include "UdoFramework.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Tracks {

using UserDataObjects::UdoID_t;

// What the tracks ask of the application beyond the object framework's services. Each empty
// member is the application's own.
struct TrackServices {
    // The receiver's position when it has a fix; none otherwise.
    std::function<std::optional<UserDataObjects::UdoPosition>()> fixedPosition;
    // The track id of the object the active route was made from; none when no route is active
    // or the route has no source object.
    std::function<std::optional<UdoID_t>()> activeRouteSource;
    std::function<bool()> stopActiveRoute;
    std::function<bool()> hasActiveRoute;
    // StartRouteToObject with the mode.
    std::function<bool(const RouteManager::IRoutePtr& route, int mode)> startRouteToObject;
    std::function<RouteManager::IRoutePtr(UdoID_t trackId, bool trackRoute)> createRoute;
    std::function<void(uint32_t id, int value)> writeIntSetting;
};
const TrackServices& Services();
void SetTrackServices(const TrackServices& services);

// "%u(%u)" read as sum / count; 0 when missing, malformed or either number is 0.
unsigned ReadAverageSetting(uint32_t id);

}  // namespace Tracks
