// What the dashboard root screen provider asks of the geocaches data manager: the geocache an
// object reference names (the reference a route point's PointInfo carries). The user-data
// objects install their manager's maker at start-up; until then no manager exists and the
// provider finds no geocache.
#pragma once

#include "IGeocacheInfo.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace DashboardServices {

class IGeocacheSource {
public:
    virtual ~IGeocacheSource() = default;
    // Null when the reference names no geocache.
    virtual std::shared_ptr<Geocaches::IGeocacheHeaderInfo> MakeGeocache(uint32_t objectId) = 0;
};

using GeocacheSourceMaker = std::function<std::shared_ptr<IGeocacheSource>()>;
// The installed maker; an empty function removes it.
void SetGeocacheSourceMaker(GeocacheSourceMaker maker);
// A new object of the installed maker; null when none is installed.
std::shared_ptr<IGeocacheSource> MakeGeocacheSource();

}  // namespace DashboardServices
