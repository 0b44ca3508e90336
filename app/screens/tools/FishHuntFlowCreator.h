// The launcher of the fishing-and-hunting tool: the flow "MainFishHuntFlow" (type
// "FishHuntFlow") found or made, handed the place and, optionally, a UTC date-time, and
// started, as SunMoonFlowCreator does. The signal is declared for callers that connect it;
// nothing emits it, the launcher calls the flow's slot directly.
#pragma once

#include "DateTimeServices.h"
#include "TrackInterfaces.h"

#include <QObject>
#include <QPointer>

class UIFlowMngr;

class FishHuntFlowCreator : public QObject {
    Q_OBJECT
public:
    explicit FishHuntFlowCreator(QObject* parent = nullptr);
    ~FishHuntFlowCreator() override;

    // position: required; dateTime: UTC, or null for the system clock's present time.
    UIFlowMngr* CreateFlow(cvnDGeodeticPos3D_t* position, SYSTEMTIME* dateTime = nullptr);
    UIFlowMngr* Flow() const { return m_flow; }

signals:
    void sigSetPosDate(cvnDGeodeticPos3D_t* position, SYSTEMTIME* dateTime);

private:
    QPointer<UIFlowMngr> m_flow;
};
