// The fishing-and-hunting tool (type "FishHuntFlow", instance "MainFishHuntFlow"): built as
// the sun-and-moon tool, with one screen and its own sun-and-moon provider; Back sends the back
// event and the flow closes itself, so the next launch starts afresh.
#pragma once

#include "CSunMoonProvider.h"
#include "DateTimeServices.h"
#include "TrackInterfaces.h"
#include "UIFlowMngr.h"

#include <QPointer>

class FishHuntScreen;

class FishHuntFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit FishHuntFlowMngr(QWidget* parent = nullptr);
    ~FishHuntFlowMngr() override;

    // Shows the screen, made on the first start and reused afterwards.
    void Start() override;

    FishHuntScreen* Screen() const;

public slots:
    // Never writes null.
    void QueryInterface(ISunMoonProvider** out);
    void OnFishHuntBackClicked();
    // A null dateTime is the system clock's UTC time now; a null position keeps the provider's.
    void OnSetPosDate(cvnDGeodeticPos3D_t* position, SYSTEMTIME* dateTime);
    void OnSetPosDate(cvnDGeodeticPos3D_t* position);

private:
    CSunMoonProvider m_provider;
    QPointer<FishHuntScreen> m_screen;
};

// A new flow under the root frame, for the factory row "FishHuntFlow".
UIFlowMngr* CreateFishHuntFlow();
