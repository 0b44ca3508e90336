#include "IElevationView.h"

#include <atomic>

namespace {

std::atomic<ElevationViewFactory> g_factory{nullptr};

}  // namespace

void EngSetElevationViewFactory(ElevationViewFactory factory)
{
    g_factory.store(factory);
}

IElevationView* EngCreateElevationView()
{
    const ElevationViewFactory factory = g_factory.load();
    return factory != nullptr ? factory() : nullptr;
}

ElevationViewFactory EngGetElevationViewFactory()
{
    return g_factory.load();
}
