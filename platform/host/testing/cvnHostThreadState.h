// Whether another thread or process has gone to sleep in the kernel (on a lock, an event, a
// poll), so that a test can wait for that state instead of for a fixed time.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace cvnHostTesting {

// The kernel's id of the calling thread; a process's id is that of its first thread.
inline pid_t CurrentThreadId()
{
    return ::gettid();
}

// Sleeping ('S') or in an uninterruptible wait ('D'); false when the thread is gone.
inline bool IsBlocked(pid_t thread)
{
    std::ifstream stat("/proc/" + std::to_string(thread) + "/stat");
    std::stringstream text;
    text << stat.rdbuf();
    const std::string line = text.str();
    // The program's name in parentheses may hold blanks and parentheses itself.
    const std::string::size_type close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size())
        return false;
    const char state = line[close + 2];
    return state == 'S' || state == 'D';
}

// Waits until the thread blocks; the bound only keeps a broken test from hanging.
inline bool EventuallyBlocked(pid_t thread, std::chrono::milliseconds bound = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!IsBlocked(thread)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Waits until every thread of this process but the caller is asleep: what they were handed
// (a queued packet, a posted command) has been dealt with. A woken thread stays runnable
// until it sleeps again, so the wait cannot end between the hand-over and the work.
inline bool EventuallyOthersBlocked(std::chrono::milliseconds bound = std::chrono::seconds(20))
{
    const pid_t self = CurrentThreadId();
    const auto othersBlocked = [self] {
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
            const pid_t thread = static_cast<pid_t>(std::stol(task.path().filename().string()));
            if (thread != self && !IsBlocked(thread) && std::filesystem::exists(task.path(), error))
                return false;
        }
        return !error;
    };
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!othersBlocked()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace cvnHostTesting
