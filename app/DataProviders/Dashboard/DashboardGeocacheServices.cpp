#include "DashboardGeocacheServices.h"

#include <utility>

namespace DashboardServices {

namespace {

GeocacheSourceMaker& Maker()
{
    static GeocacheSourceMaker maker;
    return maker;
}

}  // namespace

void SetGeocacheSourceMaker(GeocacheSourceMaker maker) { Maker() = std::move(maker); }

std::shared_ptr<IGeocacheSource> MakeGeocacheSource()
{
    return Maker() ? Maker()() : nullptr;
}

}  // namespace DashboardServices
