// Threads of the operating-system abstraction. Threads are never killed: a thread that has
// not started is stopped at its gate, a running one is waited for or left to end by itself.
#include "cvnOSAbstraction.h"

#include "cvnHostThread.h"

#include <chrono>
#include <string>
#include <thread>

using namespace cvnHost;

namespace {

constexpr int kHighestPriority = 0;
constexpr int kLowestPriority = 7;

}  // namespace

cvnHANDLE cvnOS_CreateThread(uint32_t stackSize, cvnOSThreadProc entry, void* argument, int priority, int startNow)
{
    // A priority the device would refuse fails the creation, as a failed set does there.
    if (priority < kHighestPriority || priority > kLowestPriority) {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    Ref<Thread> thread = Thread::Create(stackSize, entry, argument);
    if (!thread)
        return nullptr;
    if (priority != CVN_THREAD_PRIORITY_NORMAL)
        thread->SetPriority(priority);
    cvnHANDLE handle = OpenHandle(thread);
    if (!handle) {
        thread->StopBeforeStart();
        return nullptr;
    }
    if (startNow)
        thread->Resume();
    return handle;
}

int cvnOS_ResumeThread(cvnHANDLE thread)
{
    Ref<Thread> t = ReferenceHandleOf<Thread>(thread);
    return t && t->Resume() ? 1 : 0;
}

int cvnOS_GetThreadPriority(cvnHANDLE thread)
{
    Ref<Thread> t = ReferenceHandleOf<Thread>(thread);
    return t ? t->Priority() : -1;
}

int cvnOS_KillThread(cvnHANDLE thread)
{
    Ref<Thread> t = ReferenceHandleOf<Thread>(thread);
    if (!t)
        return 0;
    if (t->StopBeforeStart() != Thread::Stop::Running)
        return 1;
    DebugOutput(u"cvnOS_KillThread: the thread is running and is not killed; it is left to end by itself\r\n");
    SetLastError(kErrorAccessDenied);
    return 0;
}

uint32_t cvnOS_JoinThread(cvnHANDLE thread, uint32_t timeoutMs)
{
    Ref<Thread> t = ReferenceHandleOf<Thread>(thread);
    if (!t)
        return CVN_WAIT_TIMEOUT;
    Waitable* objects[] = {t.Get()};
    if (WaitAny(objects, timeoutMs) == 0)
        return 0;
    switch (t->StopBeforeStart()) {
    case Thread::Stop::Ended:
        return 0;
    case Thread::Stop::NeverRan:
        return CVN_WAIT_TIMEOUT;
    case Thread::Stop::Running:
        break;
    }
    DebugOutput(u"cvnOS_JoinThread: the thread did not end within " + ToUtf16(std::to_string(timeoutMs)) +
                u" ms; it is left running, detached\r\n");
    return CVN_WAIT_TIMEOUT;
}

int cvnOS_CloseThread(cvnHANDLE thread)
{
    return CloseHandle(thread) ? 1 : 0;
}

void cvnOS_Sleep(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
