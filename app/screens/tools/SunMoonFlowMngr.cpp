#include "SunMoonFlowMngr.h"

#include "SunMoonFlowCreator.h"
#include "SunMoonScreen.h"
#include "SunMoonServices.h"

void SetProviderPosDate(ISunMoonProvider& provider, const cvnDGeodeticPos3D_t* position,
                        const SYSTEMTIME* dateTime)
{
    if (position != nullptr) {
        const double place[3] = {position->longitude, position->latitude, position->altitude};
        provider.SetPosition(place);
    }
    const SYSTEMTIME when = dateTime != nullptr ? *dateTime : GetSunMoonServices().CurrentUtcTime();
    provider.SetDate(when);
    provider.SetTime(when);
}

SunMoonFlowMngr::SunMoonFlowMngr(QWidget* parent) : UIFlowMngr(parent)
{
    RegisterPosDateArgumentTypes();
}

SunMoonFlowMngr::~SunMoonFlowMngr()
{
    // Before the provider it points at goes.
    delete m_screen.data();
}

SunMoonScreen* SunMoonFlowMngr::Screen() const
{
    return m_screen;
}

void SunMoonFlowMngr::Start()
{
    if (m_screen == nullptr)
        m_screen = new SunMoonScreen(this, this);
    m_screen->show();
}

void SunMoonFlowMngr::QueryInterface(ISunMoonProvider** out)
{
    if (out != nullptr)
        *out = &m_provider;
}

void SunMoonFlowMngr::OnSunMoonBackClicked()
{
    SendBackEvent();
}

void SunMoonFlowMngr::OnSetPosDate(cvnDGeodeticPos3D_t* position, SYSTEMTIME* dateTime)
{
    SetProviderPosDate(m_provider, position, dateTime);
}

UIFlowMngr* CreateSunMoonFlow()
{
    return new SunMoonFlowMngr;
}
