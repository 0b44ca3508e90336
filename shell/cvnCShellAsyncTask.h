// One long step of the shell controller on a thread of its own: the step's integer result is
// reported back as Completed() (0 or more) or Failed(code) (negative). The controller connects
// both with the automatic connection type, so its slots run queued in the main thread.
#pragma once

#include <QThread>

#include <functional>

class cvnCShell;

class cvnCShellAsyncTask : public QThread {
    Q_OBJECT

public:
    using Step = int (cvnCShell::*)();

    // Created without a parent; started with QThread::start(QThread::InheritPriority).
    cvnCShellAsyncTask(cvnCShell* target, Step step);
    // A step given as a function (tests, and steps that are not controller members).
    explicit cvnCShellAsyncTask(std::function<int()> step);
    // Waits for the thread to end first: the slot that releases a task runs while its thread
    // may still be finishing the emission.
    ~cvnCShellAsyncTask() override;

    // True once the thread has ended; what it did is then seen by the caller.
    bool HasEnded();

signals:
    void Completed();
    void Failed(int code);

protected:
    // Without a target and step (or a function) it ends without a signal.
    void run() override;

private:
    void RunStep();

    cvnCShell* m_target = nullptr;
    Step m_step = nullptr;
    std::function<int()> m_function;
};
