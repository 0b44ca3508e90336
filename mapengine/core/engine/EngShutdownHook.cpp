#include "EngShutdownHook.h"

#include <atomic>

namespace {

std::atomic<EngShutdownHook> g_hook{nullptr};

} // namespace

void EngSetShutdownHook(EngShutdownHook hook)
{
    g_hook.store(hook);
}

void EngRunShutdownHook()
{
    if (EngShutdownHook hook = g_hook.load()) {
        hook();
    }
}
