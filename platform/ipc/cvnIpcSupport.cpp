#include "cvnIpcSupport.h"

#include "cvnHost.h"
#include "cvnHostPeerDoor.h"
#include "cvnHostWait.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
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

std::vector<uint8_t> cvnIpcMessageNote(cvn_ipc_addr_t sender, uint32_t code, const void* payload, uint32_t length)
{
    constexpr std::size_t kHead = 8;
    if ((length > 0 && !payload) || length > cvnHost::PeerDoor::kMaxNote - kHead)
        return {};
    std::vector<uint8_t> note(kHead + length);
    for (int i = 0; i < 4; ++i) {
        note[i] = static_cast<uint8_t>(sender >> (8 * i));
        note[4 + i] = static_cast<uint8_t>(code >> (8 * i));
    }
    if (length > 0)
        std::memcpy(note.data() + kHead, payload, length);
    return note;
}
