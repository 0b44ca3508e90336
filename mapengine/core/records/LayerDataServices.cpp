#include "LayerDataServices.h"

#include <atomic>

namespace {

std::atomic<ILayerDataServices*> g_services{nullptr};

}   // namespace

void EngSetLayerDataServices(ILayerDataServices* services)
{
    g_services.store(services, std::memory_order_release);
}

ILayerDataServices* EngGetLayerDataServices()
{
    return g_services.load(std::memory_order_acquire);
}

CLayerData* EngLayerDataOpen(CLayerData* layerData, int mode, void* workBuffer)
{
    ILayerDataServices* services = EngGetLayerDataServices();
    return services != nullptr ? services->Open(layerData, mode, workBuffer) : nullptr;
}

int EngLayerDataClose(CLayerData* layerData)
{
    ILayerDataServices* services = EngGetLayerDataServices();
    return services != nullptr ? services->Close(layerData) : 0;
}
