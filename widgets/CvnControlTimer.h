// Where the map control takes its timers from: the long press is a QBasicTimer and the held-key
// repeat a QTimer of the control. A test installs its own source to step time by hand; the
// widgets take their timers when they are built, so it is installed before them.
#pragma once

#include <functional>
#include <memory>

class QObject;

namespace CorvanaControls {

class IControlTimer {
public:
    virtual ~IControlTimer() = default;
    // (Re)starts the timer: the call runs every interval until Stop.
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

class IControlTimerSource {
public:
    enum class Kind { Basic, Timer };
    virtual ~IControlTimerSource() = default;
    // A timer of the owner (a QBasicTimer, or a QTimer made its child); the call runs in the
    // interface thread and never after the timer is destroyed.
    virtual std::unique_ptr<IControlTimer> Create(Kind kind, QObject* owner, std::function<void()> fire) = 0;
};

// Null brings back Qt's timers. Not owned; it outlives the timers it made.
void SetControlTimerSource(IControlTimerSource* source);
IControlTimerSource& GetControlTimerSource();

}  // namespace CorvanaControls
