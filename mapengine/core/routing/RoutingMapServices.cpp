#include "RoutingMapServices.h"

#include <atomic>

namespace {
std::atomic<CMapServiceServices*> g_services{nullptr};
}

void EngSetMapServiceServices(CMapServiceServices* services)
{
    g_services.store(services);
}

CMapServiceServices* EngGetMapServiceServices()
{
    return g_services.load();
}
