// The dashboard's full-screen profile of the active track. The dashboard hands the flow the
// profile it built; the flow adds the track (the active track, or, while the active track has
// no points, an unsaved placeholder named "Vertical Profile" that alone can be renamed), shows
// the profile screen and passes the tool-bar, menu and back presses back by signals.
#pragma once

#include "ITrackVerticalProfile.h"
#include "TrackInterfaces.h"
#include "UIFlowMngr.h"
#include "VerticalProfileTrackScreen.h"

#include <QPointer>

class VerticalProfileFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit VerticalProfileFlowMngr(QWidget* parent = nullptr);
    ~VerticalProfileFlowMngr() override;

    // Each start replaces the screen.
    void Start() override;

    VerticalProfileTrackScreen* Screen() const { return m_screen; }
    const Tracks::ITrack_Ptr& Track() const { return m_track; }
    const ITrackVerticalProfile_Ptr& Profile() const { return m_profile; }

signals:
    void BackClicked();
    void DashboardMenu();
    void CtxMenuClicked();

public slots:
    // The second argument is not used.
    void OnSetDataProviderSig(ITrackVerticalProfile_Ptr profile, uint track);
    void OnBackClicked();
    void OnToolBarClicked();
    void OnCtxMenuClicked();
    void OnNameClicked();

private:
    void CreateScreen();

    QPointer<VerticalProfileTrackScreen> m_screen;
    ITrackVerticalProfile_Ptr m_profile;
    Tracks::ITrack_Ptr m_track;
    Tracks::ITracksDataProvider_Ptr m_provider;
};

// The factory of the flow type "VerticalProfileFlow".
UIFlowMngr* CreateVerticalProfileFlow();
