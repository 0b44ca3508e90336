// Named events and waits of the operating-system abstraction.
#include "cvnOSAbstraction.h"

#include "cvnHostWait.h"

#include <cstdio>

using namespace cvnHost;

namespace {

constexpr int kGroups = 1000;

}  // namespace

cvnHANDLE cvnOS_CreateEvent(int group, int index, int initiallySet, int manualReset)
{
    if (group < 0 || group >= kGroups) {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    // "E_<process>_<group>_<index>": the same group and index give the same event in a process.
    char name[CVN_MAX_PATH];
    std::snprintf(name, sizeof name, "E_%i_%i_%i", static_cast<int>(CurrentProcessId()), group, index);
    Ref<Event> event = CreateEvent(ToUtf16(name), manualReset != 0, initiallySet != 0);
    if (!event)
        return nullptr;
    const uint32_t created = LastError();  // kErrorAlreadyExists for an event that existed
    cvnHANDLE handle = OpenHandle(std::move(event));
    if (handle)
        SetLastError(created);
    return handle;
}

int cvnOS_SetEvent(cvnHANDLE event)
{
    Ref<Event> e = ReferenceHandleOf<Event>(event);
    if (!e)
        return 0;
    e->Set();
    return 1;
}

int cvnOS_ResetEvent(cvnHANDLE event)
{
    Ref<Event> e = ReferenceHandleOf<Event>(event);
    if (!e)
        return 0;
    e->Reset();
    return 1;
}

int cvnOS_CloseEvent(cvnHANDLE event)
{
    return CloseHandle(event) ? 1 : 0;
}

uint32_t cvnOS_WaitForObject(cvnHANDLE handle, uint32_t timeoutMs)
{
    Ref<Waitable> object = ReferenceWaitable(handle);
    if (!object)
        return CVN_WAIT_FAILED;
    Waitable* objects[] = {object.Get()};
    return WaitAny(objects, timeoutMs);
}

uint32_t cvnOS_WaitForObjects(uint32_t count, const cvnHANDLE* handles, uint32_t timeoutMs, uint32_t* index)
{
    if (count > CVN_MAX_WAIT_OBJECTS) {
        SetLastError(kErrorInvalidParameter);
        return static_cast<uint32_t>(-1);
    }
    if (count == 0 || !handles) {
        SetLastError(kErrorInvalidParameter);
        return CVN_WAIT_FAILED;
    }
    Ref<Waitable> held[CVN_MAX_WAIT_OBJECTS];
    Waitable* objects[CVN_MAX_WAIT_OBJECTS];
    for (uint32_t i = 0; i < count; ++i) {
        held[i] = ReferenceWaitable(handles[i]);
        if (!held[i])
            return CVN_WAIT_FAILED;
        objects[i] = held[i].Get();
    }
    const uint32_t result = WaitAny(std::span<Waitable* const>(objects, count), timeoutMs);
    if (result >= count)
        return result;
    if (index)
        *index = result;
    return CVN_WAIT_OBJECT_0;
}
