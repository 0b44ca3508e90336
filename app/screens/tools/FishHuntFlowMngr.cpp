#include "FishHuntFlowMngr.h"

#include "FishHuntScreen.h"
#include "SunMoonFlowCreator.h"
#include "SunMoonFlowMngr.h"

FishHuntFlowMngr::FishHuntFlowMngr(QWidget* parent) : UIFlowMngr(parent)
{
    RegisterPosDateArgumentTypes();
}

FishHuntFlowMngr::~FishHuntFlowMngr()
{
    // Before the provider it points at goes.
    delete m_screen.data();
}

FishHuntScreen* FishHuntFlowMngr::Screen() const
{
    return m_screen;
}

void FishHuntFlowMngr::Start()
{
    if (m_screen == nullptr)
        m_screen = new FishHuntScreen(this, this);
    m_screen->show();
}

void FishHuntFlowMngr::QueryInterface(ISunMoonProvider** out)
{
    if (out != nullptr)
        *out = &m_provider;
}

void FishHuntFlowMngr::OnFishHuntBackClicked()
{
    // A receiver of the back event may delete the flow.
    QPointer<FishHuntFlowMngr> self(this);
    SendBackEvent();
    if (self != nullptr)
        close();
}

void FishHuntFlowMngr::OnSetPosDate(cvnDGeodeticPos3D_t* position, SYSTEMTIME* dateTime)
{
    SetProviderPosDate(m_provider, position, dateTime);
}

void FishHuntFlowMngr::OnSetPosDate(cvnDGeodeticPos3D_t* position)
{
    OnSetPosDate(position, nullptr);
}

UIFlowMngr* CreateFishHuntFlow()
{
    return new FishHuntFlowMngr;
}
