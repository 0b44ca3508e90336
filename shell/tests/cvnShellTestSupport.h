// What the shell's screen and entry tests share with their main.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <string>

class cvnCTestShellClock;

namespace cvnShellTestSupport {

// The clock the application object reads; the tests pass their own times to the filter.
cvnCTestShellClock& Clock();
// The device root of the test program.
std::string& Root();

// Polls (with the event loop running) until the condition holds or a generous limit passes.
inline bool Until(const std::function<bool()>& condition, int limitMs = 20000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

}  // namespace cvnShellTestSupport
