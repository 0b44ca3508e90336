// The second process of the host layer's tests. Each command does one small thing with the
// shared objects or the window service, and reports by its exit code (0 = as expected) or
// through the objects themselves.
#include "cvnHost.h"
#include "cvnHostPeerDoor.h"
#include "cvnHostShared.h"
#include "cvnHostWindows.h"
#include "testing/cvnHostPeerProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kUsage = 100;
constexpr int kOrphan = 101;

std::u16string Wide(const char* text)
{
    return cvnHost::ToUtf16(text);
}

[[noreturn]] void SleepForEver()
{
    for (;;)
        ::pause();
}

// mutex-hold <mutex> <event>: takes the lock, sets the event and waits to be killed.
int MutexHold(char** args)
{
    auto mutex = cvnHost::NamedMutex::OpenOrCreate(Wide(args[0]));
    auto held = cvnHost::NamedEvent::OpenOrCreate(Wide(args[1]), true, false);
    if (!mutex || !held || mutex->Lock() != cvnHost::LockResult::Acquired)
        return 1;
    held->Set();
    SleepForEver();
}

// event-wait <event> <counters>: counts itself as waiting, waits, and counts itself released.
// counters is a segment of two 32-bit words: waiting, released.
int EventWait(char** args)
{
    auto event = cvnHost::NamedEvent::OpenOrCreate(Wide(args[0]), false, false);
    auto counters = cvnHost::SharedSegment::Open(Wide(args[1]), 2 * sizeof(uint32_t));
    if (!event || !counters)
        return 1;
    auto* words = static_cast<std::atomic<uint32_t>*>(counters->Data());
    words[0].fetch_add(1);
    if (event->Wait(60000) != 0)
        return 2;
    words[1].fetch_add(1);
    return 0;
}

// segment <name> <size>: opens the segment the test made, checks its greeting and answers.
int Segment(char** args)
{
    bool created = true;
    auto segment = cvnHost::SharedSegment::OpenOrCreate(Wide(args[0]), std::strtoul(args[1], nullptr, 10), &created);
    if (!segment)
        return 1;
    if (created)
        return 2;
    auto* bytes = static_cast<char*>(segment->Data());
    if (std::strcmp(bytes, "from the test") != 0)
        return 3;
    std::strcpy(bytes + 64, "from the peer");
    return 0;
}

// window <device root> <class> <log> <copy-data answer> <registered answer>: a window that
// writes a line for each message it gets and answers: copy-data with the copy-data answer,
// registered messages with the registered answer, others with wParam + lParam. The registered
// message "cvnHostPeerQuit" ends it.
//   <message> <wParam> <lParam>
//   copy <wParam> <kind> <size> <bytes in hex>
int WindowServer(char** args)
{
    cvnHost::SetDeviceRoot(args[0]);
    FILE* log = std::fopen(args[2], "a");
    if (!log)
        return 1;
    const cvnHost::LResult copyAnswer = std::strtoll(args[3], nullptr, 0);
    const cvnHost::LResult registeredAnswer = std::strtoll(args[4], nullptr, 0);
    const uint32_t quit = cvnHost::RegisterWindowMessage(u"cvnHostPeerQuit");
    bool done = false;
    auto proc = [&](cvnHost::WindowHandle, uint32_t message, cvnHost::WParam wParam,
                    cvnHost::LParam lParam) -> cvnHost::LResult {
        if (message == quit) {
            done = true;
            return 1;
        }
        if (message == cvnHost::kCopyDataMessage) {
            const auto* copy = reinterpret_cast<const cvnHost::CopyData*>(lParam);
            std::fprintf(log, "copy %llu %llu %u ", static_cast<unsigned long long>(wParam),
                         static_cast<unsigned long long>(copy->kind), copy->size);
            for (uint32_t i = 0; i < copy->size; ++i)
                std::fprintf(log, "%02x", static_cast<const unsigned char*>(copy->data)[i]);
            std::fprintf(log, "\n");
            std::fflush(log);
            return copyAnswer;
        }
        std::fprintf(log, "%u %llu %lld\n", message, static_cast<unsigned long long>(wParam),
                     static_cast<long long>(lParam));
        std::fflush(log);
        if (message >= cvnHost::kFirstRegisteredMessage)
            return registeredAnswer;
        return static_cast<cvnHost::LResult>(wParam) + lParam;
    };
    auto window = cvnHost::Window::Create(cvnHost::ToUtf16(args[1]), proc);
    if (!window)
        return 3;
    while (!done) {
        pollfd ready {window->Fd(), POLLIN, 0};
        ::poll(&ready, 1, 100);
        window->Dispatch();
    }
    std::fclose(log);
    return 0;
}

// window-hang <device root> <class>: a window whose program never dispatches.
int WindowHang(char** args)
{
    cvnHost::SetDeviceRoot(args[0]);
    auto window = cvnHost::Window::Create(cvnHost::ToUtf16(args[1]),
                                          [](cvnHost::WindowHandle, uint32_t, cvnHost::WParam, cvnHost::LParam) {
                                              return cvnHost::LResult{0};
                                          });
    if (!window)
        return 3;
    SleepForEver();
}

// end <how>: ends by "exit" (code 0) or by the named signal (SEGV, BUS, ILL, FPE, ABRT, TERM,
// KILL) at its default disposition, as a program that faults or is ended from outside.
int End(char** args)
{
    const std::string how = args[0];
    const struct {
        const char* name;
        int signal;
    } signals[] = {{"SEGV", SIGSEGV}, {"BUS", SIGBUS}, {"ILL", SIGILL}, {"FPE", SIGFPE},
                   {"ABRT", SIGABRT}, {"TERM", SIGTERM}, {"KILL", SIGKILL}};
    if (how == "exit")
        return 0;
    for (const auto& entry : signals) {
        if (how != entry.name)
            continue;
        // No core file for a fault made on purpose; and a sanitizer's own fault handler would
        // turn the fault into a normal exit.
        ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        ::sigaction(entry.signal, &standard, nullptr);
        ::raise(entry.signal);
    }
    return kUsage;
}

}  // namespace

// note <door> <text>: leaves the text at the door; 0 when it was left.
int Note(char** args)
{
    return cvnHost::LeaveNote(Wide(args[0]), args[1], std::strlen(args[1])) ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (!cvnHostTesting::BindPeerToParent())
        return kOrphan;
    if (argc < 2)
        return kUsage;
    const std::string command = argv[1];
    char** args = argv + 2;
    const int count = argc - 2;
    if (command == "mutex-hold" && count == 2)
        return MutexHold(args);
    if (command == "event-wait" && count == 2)
        return EventWait(args);
    if (command == "segment" && count == 2)
        return Segment(args);
    if (command == "window" && count == 5)
        return WindowServer(args);
    if (command == "window-hang" && count == 2)
        return WindowHang(args);
    if (command == "note" && count == 2)
        return Note(args);
    if (command == "end" && count == 1)
        return End(args);
    std::fprintf(stderr, "cvnHostPeer: unknown command %s\n", command.c_str());
    return kUsage;
}
