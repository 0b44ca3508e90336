#include "EngDbCalls.h"

#include <atomic>

namespace {

class CNoDbCalls final : public IEngDbCalls {
public:
    int32_t OpenTask(EngDbTask* task, void*) override
    {
        if (task != nullptr) {
            *task = nullptr;
        }
        return kEngDbNoEngine;
    }
    int32_t CloseTask(EngDbTask) override { return kEngDbNoEngine; }
    int32_t Open(const char*, const char*, EngDbTask) override { return kEngDbNoEngine; }
    int32_t Close(EngDbTask) override { return kEngDbNoEngine; }
    int32_t Clone(EngDbTask* task, EngDbTask) override
    {
        if (task != nullptr) {
            *task = nullptr;
        }
        return kEngDbNoEngine;
    }
    int32_t DbNum(const char*, EngDbTask) override { return kEngDbUnknownName; }
    int32_t SetDb(int32_t, EngDbTask) override { return kEngDbNoEngine; }
    int32_t Internals(EngDbTask, int32_t, int32_t, int32_t, void*, size_t) override { return kEngDbNoEngine; }
    int32_t RecFirst(int32_t, EngDbTask, int32_t) override { return kEngDbNoEngine; }
    int32_t RecLast(int32_t, EngDbTask, int32_t) override { return kEngDbNoEngine; }
    int32_t RecNext(EngDbTask, int32_t) override { return kEngDbNoEngine; }
    int32_t RecRead(void*, size_t, EngDbTask, int32_t) override { return kEngDbNoEngine; }
    int32_t CrGet(uint32_t*, EngDbTask, int32_t) override { return kEngDbNoEngine; }
    int32_t BeginRecordAt(int32_t, uint32_t, uint32_t, EngDbTask) override { return kEngDbNoEngine; }
    int32_t ReadRecord(void*, size_t, EngDbTask) override { return kEngDbNoEngine; }
    int32_t End(EngDbTask) override { return kEngDbNoEngine; }
};

CNoDbCalls g_noCalls;
std::atomic<IEngDbCalls*> g_calls{nullptr};

}   // namespace

void EngSetDbCalls(IEngDbCalls* calls)
{
    g_calls.store(calls, std::memory_order_release);
}

bool EngHasDbCalls()
{
    return g_calls.load(std::memory_order_acquire) != nullptr;
}

IEngDbCalls& EngDbCalls()
{
    IEngDbCalls* calls = g_calls.load(std::memory_order_acquire);
    return calls != nullptr ? *calls : g_noCalls;
}

int32_t EngDbDecodeAddress(uint32_t address, int16_t* file, uint32_t* slot)
{
    if (file != nullptr) {
        *file = static_cast<int16_t>(address >> 24);
    }
    if (slot != nullptr) {
        *slot = address & 0x00FFFFFFu;
    }
    return 0;
}
