#include "VerticalProfileFlowMngr.h"

#include "TrackFlowLinks.h"
#include "TrackPageBase.h"
#include "VerticalProfileTrackScreen.h"

#include <QMetaType>

VerticalProfileFlowMngr::VerticalProfileFlowMngr(QWidget* parent) : UIFlowMngr(parent)
{
    qRegisterMetaType<ITrackVerticalProfile_Ptr>("ITrackVerticalProfile_Ptr");
}

VerticalProfileFlowMngr::~VerticalProfileFlowMngr()
{
    delete m_screen.data();
    m_provider.reset();
    m_track.reset();
    m_profile.reset();
}

void VerticalProfileFlowMngr::Start()
{
    CreateScreen();
}

void VerticalProfileFlowMngr::OnSetDataProviderSig(ITrackVerticalProfile_Ptr profile, uint)
{
    m_profile = std::move(profile);
    if (!m_provider)
        m_provider = Tracks::ITracksDataProvider_Ptr(Tracks::CreateTracksDataProvider());
    m_track.reset();
    if (m_provider->ActiveTrackHasPoints())
        m_track = m_provider->EditObject(m_provider->GetObject(Tracks::kActiveTrackId));
    // Without a readable active track the profile is shown under a placeholder that is never saved.
    if (!m_track) {
        m_track = m_provider->CreateNewTrack();
        if (m_track)
            m_track->SetName(tr("Vertical Profile"));
    }
    if (m_screen != nullptr)
        CreateScreen();
}

void VerticalProfileFlowMngr::CreateScreen()
{
    if (m_screen != nullptr)
        m_screen->close();
    m_screen = new VerticalProfileTrackScreen(this, this, m_profile, m_track);
    m_screen->show();
}

void VerticalProfileFlowMngr::OnBackClicked()
{
    close();
    emit BackClicked();
}

void VerticalProfileFlowMngr::OnToolBarClicked()
{
    emit DashboardMenu();
}

void VerticalProfileFlowMngr::OnCtxMenuClicked()
{
    emit CtxMenuClicked();
}

void VerticalProfileFlowMngr::OnNameClicked()
{
    Tracks::ITrackInfo* info = TrackPages::InfoOf(m_track);
    if (info == nullptr || info->IsActiveTrack())
        return;
    QString name = TrackPages::NameOf(info);
    if (!TrackFlowLinks::EditText(this, m_screen.data(), tr("Track Name"), &name))
        return;
    // The placeholder is renamed for this showing only: it is never saved.
    if (m_track)
        m_track->SetName(name);
}

UIFlowMngr* CreateVerticalProfileFlow()
{
    return new VerticalProfileFlowMngr();
}
