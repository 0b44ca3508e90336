// Where the kinetic scrolling takes its time from: a monotonic clock for the speed samples and
// one tick source per scroller for the 20 ms steps of a fling or glide. The default is a
// QElapsedTimer and a Qt timer; a test installs its own to step time and ticks by hand.
#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

namespace CorvanaControls {

class IKineticTicker {
public:
    virtual ~IKineticTicker() = default;
    // Starts calling the tick every interval; nothing when already running.
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

class IKineticTimebase {
public:
    virtual ~IKineticTimebase() = default;
    // Milliseconds of a monotonic clock.
    virtual qint64 NowMs() const = 0;
    // The tick source of one scroller; the tick runs in the interface thread.
    virtual std::unique_ptr<IKineticTicker> CreateTicker(std::function<void()> tick) = 0;
};

// Null brings back the default. Not owned. A scroller keeps the ticker it was built with, so
// the timebase is installed before the scrollers that use it are built, and outlives them.
void SetKineticTimebase(IKineticTimebase* timebase);
IKineticTimebase& GetKineticTimebase();

}  // namespace CorvanaControls
