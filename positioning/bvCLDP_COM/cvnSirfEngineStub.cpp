#include <atomic>

#include "cvnISirfEngine.h"

namespace {

// No engine is available: nothing starts and nothing is sent.
class StubEngine : public cvnISirfEngine {
public:
    int Start(uint32_t, int, uint32_t) override { return -1; }
    int Stop() override { return 0; }
    int Send(uint32_t, const void*, uint32_t) override { return -1; }
};

StubEngine g_stub;
std::atomic<cvnISirfEngine*> g_installed{nullptr};

}  // namespace

cvnISirfEngine& cvnSirfEngine_Get()
{
    cvnISirfEngine* engine = g_installed.load(std::memory_order_acquire);
    return engine != nullptr ? *engine : g_stub;
}

void cvnSirfEngine_Install(cvnISirfEngine* engine) { g_installed.store(engine, std::memory_order_release); }
