// The launcher of the sun-and-moon tool: finds the flow "MainSunMoonFlow" (or makes one of the
// type "SunMoonFlow"), hands it the place and, optionally, a UTC date-time, and starts it. The
// caller makes a temporary creator, calls CreateFlow, connects the flow's BackEvent and
// destroys the creator. The fish-and-hunt launcher goes the same way (LaunchPosDateFlow).
#pragma once

#include "DateTimeServices.h"
#include "TrackInterfaces.h"

#include <QObject>
#include <QPointer>

class UIFlowMngr;

// The flow of the type under the instance name, handed the two pointers through its slot
// "OnSetPosDate(cvnDGeodeticPos3D_t*,SYSTEMTIME*)" (valid only during the call), then started.
// Null without a position or when no flow comes back.
UIFlowMngr* LaunchPosDateFlow(const QString& type, const QString& instance, cvnDGeodeticPos3D_t* position,
                              SYSTEMTIME* dateTime);

// Registers "cvnDGeodeticPos3D_t*" and "SYSTEMTIME*" for calls by signature. Idempotent.
void RegisterPosDateArgumentTypes();

class SunMoonFlowCreator : public QObject {
    Q_OBJECT
public:
    explicit SunMoonFlowCreator(QObject* parent = nullptr);
    ~SunMoonFlowCreator() override;

    // position: required; dateTime: UTC, or null for the system clock's present time.
    UIFlowMngr* CreateFlow(cvnDGeodeticPos3D_t* position, SYSTEMTIME* dateTime = nullptr);
    // The flow the last CreateFlow found or made (null once it is gone).
    UIFlowMngr* Flow() const { return m_flow; }

private:
    QPointer<UIFlowMngr> m_flow;
};
