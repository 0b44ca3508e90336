#include "CEngTimeProvider.h"

#include "cvnHost.h"

int CEngTimeProvider::GetCallbacks(EngTimeCallbacks* callbacks)
{
    if (callbacks) {
        callbacks->tickCount = &CEngTimeProvider::TickCount;
        callbacks->toSeconds = &CEngTimeProvider::ToSeconds;
        callbacks->elapsed = &CEngTimeProvider::Elapsed;
    }
    return 1;
}

uint32_t CEngTimeProvider::TickCount(uint32_t)
{
    return cvnHost::TickCount();
}

double CEngTimeProvider::ToSeconds(uint32_t ticks)
{
    return ticks * 0.001;
}

double CEngTimeProvider::Elapsed(uint32_t first, uint32_t second)
{
    return static_cast<uint32_t>(second - first) * 0.001;
}
