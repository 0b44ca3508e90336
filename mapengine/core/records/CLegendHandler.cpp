#include "CLegendHandler.h"

#include <atomic>

namespace {

std::atomic<CLegendHandler::Factory> g_factory{nullptr};

}   // namespace

void CLegendHandler::SetFactory(Factory factory)
{
    g_factory.store(factory, std::memory_order_release);
}

ILegendPart* CLegendHandler::Create(CMapRecord& record)
{
    Factory factory = g_factory.load(std::memory_order_acquire);
    return factory != nullptr ? factory(record) : nullptr;
}
