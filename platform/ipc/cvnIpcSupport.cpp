#include "cvnIpcSupport.h"

#include "cvnHost.h"
#include "cvnHostWait.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

std::mutex g_prefixLock;
std::u16string g_prefix;

}  // namespace

void cvnIpcSetNamePrefix(std::u16string_view prefix)
{
    std::lock_guard lock(g_prefixLock);
    g_prefix.assign(prefix);
}

std::u16string cvnIpcNamePrefix()
{
    std::lock_guard lock(g_prefixLock);
    return g_prefix;
}

std::u16string cvnIpcObjectName(std::u16string_view baseName)
{
    std::u16string name = cvnIpcNamePrefix();
    name.append(baseName);
    return name;
}

uint64_t cvnIpcPerformanceCounter()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void cvnIpcDebugLine(const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line - 2, format, args);
    va_end(args);
    std::u16string text = cvnHost::ToUtf16(line);
    text += u"\r\n";
    cvnHost::DebugOutput(text);
}

cvnHANDLE cvnIpcCreateLocalEvent(bool manualReset, bool initiallySet)
{
    cvnHost::Ref<cvnHost::Event> event = cvnHost::CreateEvent(u"", manualReset, initiallySet);
    return event ? cvnHost::OpenHandle(std::move(event)) : nullptr;
}
