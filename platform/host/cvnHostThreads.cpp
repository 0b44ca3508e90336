// Threads over pthreads, always detached: the end is observed through the thread object,
// so no join is ever needed and a handle may be closed while the thread runs.
#include "cvnHostThread.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>

namespace cvnHost {

Thread::Thread(Entry entry, void* argument)
    : Waitable(kKind, /*autoReset=*/false, /*signalled=*/false), entry_(entry), argument_(argument)
{
}

Ref<Thread> Thread::Create(uint32_t stackSize, Entry entry, void* argument)
{
    if (!entry) {
        SetLastError(kErrorInvalidParameter);
        return {};
    }
    Ref<Thread> thread = MakeRef<Thread>(entry, argument);
    pthread_attr_t attributes;
    if (int rc = ::pthread_attr_init(&attributes); rc != 0) {
        SetLastError(ErrorFromErrno(rc));
        return {};
    }
    ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    int rc = 0;
    if (stackSize != 0) {
        const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        size_t size = std::max<size_t>(stackSize, kMinStack);
        size = (size + page - 1) / page * page;
        rc = ::pthread_attr_setstacksize(&attributes, size);
    }
    if (rc == 0) {
        thread->AddRef();  // the running thread's own reference
        pthread_t id;
        rc = ::pthread_create(&id, &attributes, Run, thread.Get());
        if (rc != 0)
            thread->Release();
    }
    ::pthread_attr_destroy(&attributes);
    if (rc != 0) {
        SetLastError(rc == EAGAIN ? kErrorNotEnoughMemory : ErrorFromErrno(rc));
        return {};
    }
    return thread;
}

void* Thread::Run(void* self)
{
    Ref<Thread> thread = Ref<Thread>::Adopt(static_cast<Thread*>(self));
    bool run;
    {
        std::unique_lock lock(thread->gateMutex_);
        thread->gateOpened_.wait(lock, [&] { return thread->gate_ != Gate::Closed; });
        run = thread->gate_ == Gate::Open;
    }
    if (run)
        thread->exitCode_.store(thread->entry_(thread->argument_), std::memory_order_release);
    thread->ended_.store(true, std::memory_order_release);
    thread->Signal();
    return nullptr;
}

bool Thread::Resume()
{
    std::lock_guard lock(gateMutex_);
    if (gate_ == Gate::Stopped) {
        SetLastError(kErrorInvalidParameter);
        return false;
    }
    gate_ = Gate::Open;
    gateOpened_.notify_one();
    return true;
}

Thread::Stop Thread::StopBeforeStart()
{
    std::lock_guard lock(gateMutex_);
    if (gate_ != Gate::Open) {
        gate_ = Gate::Stopped;
        gateOpened_.notify_one();
        return Stop::NeverRan;
    }
    return Ended() ? Stop::Ended : Stop::Running;
}

void Thread::OnHandleClosed()
{
    StopBeforeStart();
}

}  // namespace cvnHost
