#include "RoutingMapServices.h"

#include "RoutingDatabaseServices.h"

#include <atomic>

namespace {
std::atomic<CMapServiceServices*> g_services{nullptr};
std::atomic<CMapDatabaseServices*> g_database{nullptr};
}

void EngSetMapServiceServices(CMapServiceServices* services)
{
    g_services.store(services);
}

CMapServiceServices* EngGetMapServiceServices()
{
    return g_services.load();
}

void EngSetRoutingDatabaseServices(CMapDatabaseServices* services)
{
    g_database.store(services);
}

CMapDatabaseServices* EngGetRoutingDatabaseServices()
{
    return g_database.load();
}
