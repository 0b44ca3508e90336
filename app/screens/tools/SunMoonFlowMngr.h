// The sun-and-moon tool (type "SunMoonFlow", instance "MainSunMoonFlow"): one screen and the
// flow's own sun-and-moon provider, which the screen asks for through QueryInterface. Opened
// through SunMoonFlowCreator with a place and, optionally, a UTC date-time; Back only sends the
// back event, and the caller closes the flow.
#pragma once

#include "CSunMoonProvider.h"
#include "DateTimeServices.h"
#include "TrackInterfaces.h"
#include "UIFlowMngr.h"

#include <QPointer>

class SunMoonScreen;

class SunMoonFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit SunMoonFlowMngr(QWidget* parent = nullptr);
    ~SunMoonFlowMngr() override;

    // Shows the screen, made on the first start and reused afterwards.
    void Start() override;

    SunMoonScreen* Screen() const;

public slots:
    // Never writes null.
    void QueryInterface(ISunMoonProvider** out);
    void OnSunMoonBackClicked();
    // A null dateTime is the system clock's UTC time now; a null position keeps the provider's.
    void OnSetPosDate(cvnDGeodeticPos3D_t* position, SYSTEMTIME* dateTime);

private:
    CSunMoonProvider m_provider;
    QPointer<SunMoonScreen> m_screen;
};

// The provider handed the place, then the date-time as both its initial and its working one.
void SetProviderPosDate(ISunMoonProvider& provider, const cvnDGeodeticPos3D_t* position,
                        const SYSTEMTIME* dateTime);

// A new flow under the root frame, for the factory row "SunMoonFlow".
UIFlowMngr* CreateSunMoonFlow();
