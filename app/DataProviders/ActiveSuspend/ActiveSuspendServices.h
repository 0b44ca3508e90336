// What the active suspend manager asks of the interface around it: the waiting pop-up over the
// main frame and the switch of the hardware buttons. The defaults use the main frame, its info
// pop-up and the application object; tests install their own.
#pragma once

#include <QString>

class QObject;

class IActiveSuspendServices {
public:
    virtual ~IActiveSuspendServices() = default;

    // Shows the pop-up with the text and icon; it closes itself after the time-out (ms) and is
    // then deleted. Null when none could be shown.
    virtual QObject* ShowWaitPopup(const QString& text, const QString& iconPath, int timeoutMs) = 0;
    // Closes a pop-up that ShowWaitPopup gave and that still exists.
    virtual void CloseWaitPopup(QObject* popup) = 0;
    virtual void EnableHwButtons(bool enabled) = 0;
};

// Not owned; null brings back the defaults.
void SetActiveSuspendServices(IActiveSuspendServices* services);
IActiveSuspendServices& GetActiveSuspendServices();
