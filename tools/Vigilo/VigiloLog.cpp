#include "VigiloLog.h"

#include "cvnHost.h"
#include "cvnHostFile.h"

#include <cstdarg>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

FILE* g_log = nullptr;
bool g_enabled = true;
// Only the main thread logs on the device; here the synchro thread's few lines share it.
std::mutex g_mutex;

constexpr std::size_t kFirstBuffer = 128;

}  // namespace

std::u16string Widen(const std::string& text)
{
    std::u16string wide;
    wide.reserve(text.size());
    for (const char c : text)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

std::string Narrow(std::u16string_view text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (const char16_t c : text)
        narrow.push_back(static_cast<char>(c & 0xFF));
    return narrow;
}

bool OpenVigiloLog(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_log)
        std::fclose(g_log);
    g_log = cvnHost::OpenStream(Widen(path), u"w+b");
    g_enabled = true;
    return g_log != nullptr;
}

void CloseVigiloLog()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_log)
        std::fclose(g_log);
    g_log = nullptr;
}

void SetVigiloLogEnabled(bool enabled)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_enabled = enabled;
}

int LogPrintf(const char* format, ...)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_enabled || !g_log)
        return 0;
    std::vector<char> buffer(kFirstBuffer);
    const int prefix = std::snprintf(buffer.data(), buffer.size(), "(%010i): ", static_cast<int32_t>(cvnHost::TickCount()));
    if (prefix < 0)
        return 0;
    int written = -1;
    while (true) {
        const std::size_t room = buffer.size() - static_cast<std::size_t>(prefix);
        va_list args;
        va_start(args, format);
        const int needed = std::vsnprintf(buffer.data() + prefix, room, format, args);
        va_end(args);
        if (needed < 0)
            return 0;
        if (static_cast<std::size_t>(needed) < room) {
            written = needed;
            break;
        }
        if (buffer.size() > (1u << 24))
            return 0;
        buffer.resize(buffer.size() * 2);
    }
    std::fwrite(buffer.data(), 1, static_cast<std::size_t>(prefix + written), g_log);
    std::fflush(g_log);
    return written;
}
