#include "MapContainerServices.h"
#include "MapDatabaseServices.h"

#include <atomic>

namespace {

std::atomic<IMapDatabaseServices*> g_database{nullptr};
std::atomic<IMapContainerServices*> g_containers{nullptr};

}  // namespace

void EngSetMapDatabaseServices(IMapDatabaseServices* services)
{
    g_database.store(services, std::memory_order_release);
}

IMapDatabaseServices* EngGetMapDatabaseServices()
{
    return g_database.load(std::memory_order_acquire);
}

void EngSetMapContainerServices(IMapContainerServices* services)
{
    g_containers.store(services, std::memory_order_release);
}

IMapContainerServices* EngGetMapContainerServices()
{
    return g_containers.load(std::memory_order_acquire);
}
