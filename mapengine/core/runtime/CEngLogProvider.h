// The log provider: each line goes to the debug output and is appended to the engine log file
// "\SDMMC\ZantroLog.txt" below the device root (opened, written and closed per line; only the
// debug output when the file cannot be opened).
#pragma once

#include "EngServices.h"

class CEngLogProvider final : public IEngLogProvider {
public:
    int GetCallbacks(EngLogCallbacks* callbacks) override;

    static void Print(const char* text);
    static void MemoryReport(uintptr_t a, uintptr_t b);   // no effect
};
