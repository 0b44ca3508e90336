// The progress reports of long operations to the user-data manager: nested levels, each
// spanning one step of the level above; a step reports at most every 200 ms.
#pragma once

#include "UgdsApi.h"

#include <cstdint>

class UgdsProgress {
public:
    static constexpr int kLevels = 10;
    static constexpr uint32_t kReportMs = 200;

    void SetCallback(void* user, UgdsProgressCallback callback)
    {
        user_ = user;
        callback_ = callback;
    }
    // One level deeper (the tenth is reused); a total below 1 counts as 10 steps.
    void Begin(uint32_t value, double total);
    void Step(double step);
    void Report(double step);
    void End();
    int Depth() const { return depth_; }

    // The clock of the 200 ms; null restores the host's tick count.
    static void SetTickSource(uint32_t (*ticks)());

private:
    struct Level {
        double start = 0;
        double end = 0;
        double perStep = 0;
        double total = 0;
        double current = 0;
        uint32_t value = 0;
    };
    Level levels_[kLevels + 1];
    int depth_ = 0;
    uint32_t lastReport_ = 0;
    void* user_ = nullptr;
    UgdsProgressCallback callback_ = nullptr;
};
