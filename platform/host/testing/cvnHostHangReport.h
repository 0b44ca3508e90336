// A long test's guard against a hang that nothing inside it bounds (a join that never returns,
// a loop whose way out never comes). Past its time it prints each thread's stack on the error
// stream and aborts: a run that would otherwise be stopped from outside, with nothing said,
// shows where each thread stood.
#pragma once

#include <dirent.h>
#include <execinfo.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

// Present in sanitizer builds: symbolized frames.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace cvnHostTesting {

class HangReport {
public:
    explicit HangReport(std::chrono::seconds limit) : m_watcher([this, limit] { Watch(limit); }) {}
    ~HangReport()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
        m_watcher.join();
    }
    HangReport(const HangReport&) = delete;
    HangReport& operator=(const HangReport&) = delete;

private:
    static int Signal() { return SIGRTMIN + 5; }
    static std::atomic<bool>& Printed()
    {
        static std::atomic<bool> printed{false};
        return printed;
    }
    static void PrintStack(int)
    {
        char line[64];
        const int length = std::snprintf(line, sizeof line, "--- thread %ld\n", static_cast<long>(::syscall(SYS_gettid)));
        (void)!::write(STDERR_FILENO, line, static_cast<size_t>(length));
        if (__sanitizer_print_stack_trace != nullptr) {
            __sanitizer_print_stack_trace();
        } else {
            void* frames[64];
            ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), STDERR_FILENO);
        }
        Printed().store(true);
    }
    static std::vector<long> Threads()
    {
        std::vector<long> threads;
        if (DIR* folder = ::opendir("/proc/self/task")) {
            while (const dirent* entry = ::readdir(folder)) {
                if (entry->d_name[0] != '.')
                    threads.push_back(std::strtol(entry->d_name, nullptr, 10));
            }
            ::closedir(folder);
        }
        return threads;
    }
    void Watch(std::chrono::seconds limit)
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_changed.wait_for(lock, limit, [this] { return m_done; }))
                return;
        }
        std::fprintf(stderr, "hang: still running after %lld s; the threads' stacks follow\n",
                     static_cast<long long>(limit.count()));
        struct sigaction action {};
        action.sa_handler = &HangReport::PrintStack;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(Signal(), &action, nullptr);
        const long self = static_cast<long>(::syscall(SYS_gettid));
        for (const long thread : Threads()) {
            if (thread == self)
                continue;
            Printed().store(false);
            if (::syscall(SYS_tgkill, ::getpid(), thread, Signal()) != 0)
                continue;
            // One stack at a time; a thread that holds the signal back is passed over.
            for (int i = 0; i < 500 && !Printed().load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::fprintf(stderr, "hang: aborted\n");
        std::abort();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
    std::thread m_watcher;
};

}  // namespace cvnHostTesting
