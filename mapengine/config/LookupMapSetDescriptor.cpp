#include "LookupMapSetDescriptor.h"

#include "CMapSetDescriptorRef.h"
#include "IOpenMapList.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<IOpenMapList*> g_openMaps{nullptr};

}  // namespace

void EngSetOpenMapList(IOpenMapList* list)
{
    g_openMaps.store(list, std::memory_order_release);
}

IOpenMapList* EngGetOpenMapList()
{
    return g_openMaps.load(std::memory_order_acquire);
}

CMapSetDescriptorRef** LookupMapSetDescriptor(CMapSetDescriptorRef** out, const char* path)
{
    if (out == nullptr) {
        return out;
    }
    *out = nullptr;
    if (IOpenMapList* maps = EngGetOpenMapList(); maps != nullptr && path != nullptr) {
        const uint32_t count = maps->GetCount();
        for (uint32_t i = 0; i < count; ++i) {
            const char* name = maps->GetName(i);
            if (name != nullptr && std::strcmp(name, path) == 0) {
                *out = maps->GetDescriptorRef(i);
                if (*out != nullptr) {
                    (*out)->AddRef();
                }
                break;
            }
        }
    }
    if (*out != nullptr && (*out)->Get() != nullptr) {
        return out;
    }
    if (*out != nullptr) {
        (*out)->Release();
    }
    *out = CMapSetDescriptorRef::Create(path);
    return out;
}
