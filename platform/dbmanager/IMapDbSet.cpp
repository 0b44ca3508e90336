#include "IMapDbSet.h"

#include <atomic>

namespace {

using CreateFn = decltype(CMapDbSetMaker::create);
using SetCallbackFn = decltype(CMapDbSetMaker::setOpenCallback);

std::atomic<CreateFn> g_create{nullptr};
std::atomic<SetCallbackFn> g_setOpenCallback{nullptr};

}  // namespace

void EngInstallMapDbSetMaker(const CMapDbSetMaker* maker)
{
    g_create.store(maker != nullptr ? maker->create : nullptr);
    g_setOpenCallback.store(maker != nullptr ? maker->setOpenCallback : nullptr);
}

IMapDbSet* EngCreateMapDbSet(const EngMemoryArea* engineMemory, int mode, const EngMemoryArea* trafficArea,
                             const EngMemoryArea* area)
{
    const CreateFn create = g_create.load();
    return create != nullptr ? create(engineMemory, mode, trafficArea, area) : nullptr;
}

void EngSetOpenCallback(EngOpenCallback callback)
{
    if (const SetCallbackFn set = g_setOpenCallback.load()) {
        set(callback);
    }
}
