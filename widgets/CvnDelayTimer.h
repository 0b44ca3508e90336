// Where the library's delayed actions start (the long press of a list button). The default
// runs a single-shot Qt timer; a test installs its own to see the delay asked for and to run
// it when the test chooses.
#pragma once

class QObject;

namespace CorvanaControls {

class IDelayTimer {
public:
    virtual ~IDelayTimer() = default;
    // Calls the receiver's slot (SLOT() text, no arguments) once after the delay, unless the
    // receiver is destroyed first.
    virtual void Start(int milliseconds, QObject* receiver, const char* slot) = 0;
};

// Null brings back the single-shot Qt timer. The timer installed is not owned.
void SetDelayTimer(IDelayTimer* timer);
IDelayTimer& GetDelayTimer();

}  // namespace CorvanaControls
