// Shared memory and virtual memory of the operating-system abstraction.
#include "cvnOSAbstraction.h"
#include "cvnOSReport.h"

#include "cvnHostMemory.h"

using namespace cvnHost;

namespace {

// Where a refused release is reported from, as the error log records it.
constexpr const char* kVirtualFreeSource = "cvnOSAbstraction\\cvnHeap";
constexpr int kVirtualFreeLine = 295;

}  // namespace

cvnHANDLE cvnOS_CreateSharedMemory(const char16_t* name, uint32_t size)
{
    Ref<SharedMemory> mapping = OpenSharedMemory(name ? std::u16string_view(name) : std::u16string_view(), size);
    if (!mapping)
        return nullptr;
    const uint32_t opened = LastError();  // kErrorAlreadyExists when the name existed
    cvnHANDLE handle = OpenHandle(std::move(mapping));
    if (handle)
        SetLastError(opened);
    return handle;
}

void* cvnOS_MapSharedMemory(cvnHANDLE mapping, uint32_t count)
{
    Ref<SharedMemory> m = ReferenceHandleOf<SharedMemory>(mapping);
    return m ? m->Map(count) : nullptr;
}

int cvnOS_UnmapSharedMemory(void* view)
{
    return UnmapView(view) ? 1 : 0;
}

int cvnOS_VirtualAlloc(uint32_t size, void** address)
{
    if (!address) {
        SetLastError(kErrorInvalidParameter);
        return -1;
    }
    *address = AllocateVirtual(size);
    return *address ? 0 : -1;
}

int cvnOS_VirtualFree(void* address)
{
    if (FreeVirtual(address))
        return 0;
    cvnOSReportError(kVirtualFreeSource, kVirtualFreeLine, "Virtual Free Failure");
    return -1;
}
