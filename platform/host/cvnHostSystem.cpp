// Clock, process identity and the kernel debugger's output.
#include "cvnHost.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>

namespace cvnHost {
namespace {

struct DebugState {
    std::mutex mutex;
    std::shared_ptr<const DebugSink> sink;
};

DebugState& Debug()
{
    static DebugState* state = new DebugState;  // used until the last thread ends
    return *state;
}

std::atomic<TickSource> g_tickSource{nullptr};

}  // namespace

uint32_t TickCount()
{
    if (const TickSource source = g_tickSource.load(std::memory_order_acquire))
        return source();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SetTickSource(TickSource source)
{
    g_tickSource.store(source, std::memory_order_release);
}

uint32_t CurrentProcessId()
{
    return static_cast<uint32_t>(::getpid());
}

void DebugOutput(std::u16string_view text)
{
    const std::string line = ToUtf8(text);
    std::shared_ptr<const DebugSink> sink;
    {
        std::lock_guard lock(Debug().mutex);
        sink = Debug().sink;
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (sink)
        (*sink)(text);
}

void SetDebugSink(DebugSink sink)
{
    auto shared = sink ? std::make_shared<const DebugSink>(std::move(sink)) : nullptr;
    std::lock_guard lock(Debug().mutex);
    Debug().sink = std::move(shared);
}

}  // namespace cvnHost
