#include "EngineStartupServices.h"

#include <atomic>

namespace {
std::atomic<IEngineStartupServices*> g_services{nullptr};
}

void EngSetStartupServices(IEngineStartupServices* services)
{
    g_services.store(services);
}

IEngineStartupServices* EngGetStartupServices()
{
    return g_services.load();
}
