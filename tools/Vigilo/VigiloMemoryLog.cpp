#include "VigiloMemoryLog.h"

#include "VigiloLog.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostFile.h"
#include "cvnHostHardware.h"
#include "cvnHostProcesses.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct Slot {
    uint32_t processId = 0;
    uint32_t pathOffset = 0;
    uint32_t heaps = 0, usedBytes = 0, usedBlocks = 0, freeBytes = 0, freeBlocks = 0;
    std::u16string path;
    bool seen = false;
    bool pathPending = false;
};

std::mutex g_mutex;
FILE* g_log = nullptr;
MemoryMonitorType g_type = MemoryMonitorType::No;
Slot g_slots[kMemorySlots];
uint32_t g_offset = 0;
int32_t g_countdown = 1;
int32_t g_factor = 1;

void Put16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    Put16(b, uint16_t(v));
    Put16(b, uint16_t(v >> 16));
}

void StepLocked()
{
    if (g_type == MemoryMonitorType::No || !g_log)
        return;
    if (--g_countdown != 0)
        return;
    g_countdown = g_factor;
    if (g_type != MemoryMonitorType::Detailed)
        return;
    const uint32_t freeMemory = uint32_t(cvnHost::AvailablePhysicalMemory());
    const uint32_t tick = cvnHost::TickCount();
    const cvnHost::SystemTime now = cvnHost::GetSystemTime();
    uint32_t count = 0;
    for (Slot& slot : g_slots)
        slot.seen = false;
    for (const cvnHost::ProcessEntry& process : cvnHost::ListProcesses(32)) {
        ++count;
        Slot* slot = nullptr;
        for (Slot& candidate : g_slots)
            if (!candidate.seen && candidate.processId == process.processId) {
                slot = &candidate;
                break;
            }
        if (!slot) {
            for (Slot& candidate : g_slots)
                if (candidate.processId == 0) {
                    slot = &candidate;
                    break;
                }
            if (!slot)
                continue;
            *slot = Slot {};
            slot->processId = process.processId;
            slot->path = process.modulePath.substr(0, 259);
        }
        slot->seen = true;
        // The host shows a process's data as one heap of one used block.
        slot->heaps += 1;
        slot->usedBytes += uint32_t(process.dataBytes);
        slot->usedBlocks += 1;
    }
    uint32_t size = uint32_t(kMemorySampleHeaderBytes);
    g_offset += uint32_t(kMemorySampleHeaderBytes + kMemoryRecordBytes * count);
    for (Slot& slot : g_slots) {
        if (!slot.seen) {
            slot.processId = 0;
            continue;
        }
        if (slot.pathOffset == 0) {
            slot.pathOffset = g_offset;
            const uint32_t bytes = uint32_t(slot.path.size() * 2 + 2);
            g_offset += bytes;
            size += bytes;
            slot.pathPending = true;
        }
        size += uint32_t(kMemoryRecordBytes);
    }
    std::vector<uint8_t> out;
    Put32(out, size);
    Put32(out, count);
    Put32(out, freeMemory);
    Put32(out, tick);
    for (const uint16_t field : {now.year, now.month, now.dayOfWeek, now.day, now.hour, now.minute, now.second,
                                 now.milliseconds})
        Put16(out, field);
    for (Slot& slot : g_slots) {
        if (!slot.seen)
            continue;
        for (const uint32_t word : {slot.pathOffset, slot.heaps, slot.usedBytes, slot.usedBlocks, slot.freeBytes,
                                    slot.freeBlocks})
            Put32(out, word);
        slot.heaps = slot.usedBytes = slot.usedBlocks = slot.freeBytes = slot.freeBlocks = 0;
    }
    for (Slot& slot : g_slots) {
        if (!slot.seen || !slot.pathPending)
            continue;
        for (const char16_t c : slot.path)
            Put16(out, c);
        Put16(out, 0);
        slot.pathPending = false;
    }
    std::fwrite(out.data(), 1, out.size(), g_log);
}

}  // namespace

int StartMemoryMonitor(MemoryMonitorType type, const std::string& path, int32_t divisionFactor)
{
    LogPrintf("Start memory monitor (type %i)...", int(type));
    std::vector<uint8_t> header;
    for (const char c : std::string("CVN_MMON"))
        header.push_back(uint8_t(c));
    Put16(header, 1);
    Put16(header, 3);
    Put32(header, uint32_t(cvnHost::TotalPhysicalMemory()));
    Put32(header, 1);
    header.resize(kMemoryHeaderBytes, 0);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_log)
            std::fclose(g_log);
        g_log = cvnHost::OpenStream(Widen(path), u"w+b");
        if (!g_log)
            return -13;
        std::fwrite(header.data(), 1, header.size(), g_log);
        g_type = type;
        g_offset = uint32_t(kMemoryHeaderBytes);
        g_countdown = 1;
        g_factor = divisionFactor;
        for (Slot& slot : g_slots)
            slot = Slot {};
        StepLocked();
    }
    LogPrintf("Memory monitor start done.\r\n");
    return 0;
}

void MemoryMonitorStep()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    StepLocked();
}

void CloseMemoryMonitor()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_log)
        std::fclose(g_log);
    g_log = nullptr;
    g_type = MemoryMonitorType::No;
}
