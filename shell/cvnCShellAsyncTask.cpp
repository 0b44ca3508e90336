#include "cvnCShellAsyncTask.h"

#include "cvnCShell.h"
#include "cvnThreadHandOver.h"

#include <utility>

cvnCShellAsyncTask::cvnCShellAsyncTask(cvnCShell* target, Step step)
    : QThread(nullptr), m_target(target), m_step(step)
{
}

cvnCShellAsyncTask::cvnCShellAsyncTask(std::function<int()> step) : QThread(nullptr), m_function(std::move(step)) {}

cvnCShellAsyncTask::~cvnCShellAsyncTask()
{
    // The outcome signal is queued to the controller just before run() returns: the slot
    // that drops the task may come before the thread has ended. A task is never deleted from
    // its own thread, which would wait for itself.
    if (QThread::currentThread() != this) {
        wait();
        cvnHandOverAcquire(this);
    }
    m_target = nullptr;
    m_step = nullptr;
}

bool cvnCShellAsyncTask::HasEnded()
{
    if (!isFinished())
        return false;
    cvnHandOverAcquire(this);
    return true;
}

void cvnCShellAsyncTask::run()
{
    RunStep();
    // Last: what the emission made is the waiter's once the thread has ended.
    cvnHandOverRelease(this);
}

void cvnCShellAsyncTask::RunStep()
{
    int result = 0;
    if (m_target != nullptr && m_step != nullptr)
        result = (m_target->*m_step)();
    else if (m_function)
        result = m_function();
    else
        return;
    if (result >= 0)
        emit Completed();
    else
        emit Failed(result);
}
