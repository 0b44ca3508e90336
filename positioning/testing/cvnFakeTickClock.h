// A hand-stepped millisecond clock for the host layer's tick count: installed for a test's
// life, so time-outs and elapsed times are set, never slept.
#pragma once

#include <atomic>
#include <cstdint>

#include "cvnHost.h"

namespace cvnPositioningTesting {

class cvnFakeTickClock {
public:
    explicit cvnFakeTickClock(uint32_t start = 10000)
    {
        Now().store(start);
        cvnHost::SetTickSource(&Read);
    }
    ~cvnFakeTickClock() { cvnHost::SetTickSource(nullptr); }
    cvnFakeTickClock(const cvnFakeTickClock&) = delete;
    cvnFakeTickClock& operator=(const cvnFakeTickClock&) = delete;

    void Set(uint32_t ms) { Now().store(ms); }
    void Advance(uint32_t ms) { Now().fetch_add(ms); }
    uint32_t Get() const { return Now().load(); }

private:
    static std::atomic<uint32_t>& Now()
    {
        static std::atomic<uint32_t> now{0};
        return now;
    }
    static uint32_t Read() { return Now().load(); }
};

}  // namespace cvnPositioningTesting
