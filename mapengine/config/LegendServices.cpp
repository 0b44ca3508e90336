#include "ILegendServices.h"

#include <atomic>

namespace {

std::atomic<ILegendServices*> g_services{nullptr};

}  // namespace

void LegendSetServices(ILegendServices* services)
{
    g_services.store(services, std::memory_order_release);
}

ILegendServices* LegendGetServices()
{
    return g_services.load(std::memory_order_acquire);
}
