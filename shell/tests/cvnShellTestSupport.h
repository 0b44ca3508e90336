// What the shell's screen and entry tests share with their main.
#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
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

// Whether each channel of the colour lies between the two's, give or take the slack (a 16-bit
// picture rounds its channels by up to 8).
inline bool Between(const QColor& colour, const QColor& a, const QColor& b, int slack = 8)
{
    const auto inside = [slack](int c, int x, int y) {
        return c >= std::min(x, y) - slack && c <= std::max(x, y) + slack;
    };
    return inside(colour.red(), a.red(), b.red()) && inside(colour.green(), a.green(), b.green()) &&
           inside(colour.blue(), a.blue(), b.blue());
}

}  // namespace cvnShellTestSupport
