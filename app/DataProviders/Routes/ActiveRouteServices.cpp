#include "ActiveRouteServices.h"

namespace {

class NoRouteServices : public IActiveRouteServices {
public:
    bool HasActiveRoute() override { return false; }
    bool ActiveRoute(ActiveRouteState&) override { return false; }
    int CurrentTargetIndex() override { return -1; }
    bool RoutePoint(int, PointInfo&) override { return false; }
    QObject* RouteCalculationManager() override { return nullptr; }
    int ActiveTripStatus() override { return 0; }
    std::shared_ptr<const IRouteManeuverTable> ActiveManeuverTable() override { return nullptr; }
};

IActiveRouteServices* g_services = nullptr;

}  // namespace

void SetActiveRouteServices(IActiveRouteServices* services) { g_services = services; }

IActiveRouteServices& GetActiveRouteServices()
{
    static NoRouteServices none;
    return g_services != nullptr ? *g_services : none;
}
