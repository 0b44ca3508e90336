// The memory monitor's log "MMLog.bin": a 32-byte header, then for "DETAILED" one sample per
// n-th cycle of the synchro thread with a record per process and each process's module path
// written once.
#pragma once

#include "VigiloConfig.h"

#include <string>

constexpr std::size_t kMemoryHeaderBytes = 32;
constexpr std::size_t kMemorySampleHeaderBytes = 32;
constexpr std::size_t kMemoryRecordBytes = 24;
constexpr std::size_t kMemorySlots = 64;

// 0, or -13 when the log cannot be created.
int StartMemoryMonitor(MemoryMonitorType type, const std::string& path, int32_t divisionFactor);
void MemoryMonitorStep();
void CloseMemoryMonitor();
