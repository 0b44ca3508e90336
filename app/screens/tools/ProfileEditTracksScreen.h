// The track logging page of a profile: the logging mode and, for the timed and distance modes,
// the interval, each written to the edited profile at once. On model kind 3 the page instead
// pauses and resumes the recording, shows or hides the active track on the map and clears it;
// the layout has no controls for that, so the page makes them in place of the logging choosers.
#pragma once

#include "IProfileSettings.h"
#include "ProfilePageSettings.h"
#include "TescaBaseScreen.h"
#include "TrackInterfaces.h"


class ProfileEditTracksScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    ProfileEditTracksScreen(QObject* ownerFlow, QWidget* parent);
    ~ProfileEditTracksScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

    // The tools flow's maker for this page.
    static void InstallMaker();

    // Hidden for the automatic modes (0, 1), shown for "By Time" and "By Distance".
    void ShowLogModeDetail(int mode);
    void UpdateLogModeDetail();

public slots:
    void OnCbDisplayOnMapClicked();
    void OnCbTrackingOnClicked();
    void OnBtnClearTrackClicked();
    void OnSelectedLogMode(int index);
    void OnSelectedLogModeDetails(int index);
    void OnApplyToAllProfilesClicked();
    void LoggingModeChanged();
    void OnClearActiveTrack(int result);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The settings while their object lives; null once it has gone.
    IProfileSettings* Settings() const { return m_settings.Get(); }
    // Asks the owner for the edited profile's settings; true when they are new to the page.
    bool QuerySettings();
    // The logging choosers, once per layout.
    void ConnectChoosers();
    void FillFromSettings();
    void SetUpRecordingControls();

    ProfileSettingsGuard m_settings;
    bool m_choosersConnected = false;
    Tracks::ITracksDataProvider_Ptr tracks;
};

// The makers of the track logging, sensors and alarms pages, for the tools flow to make them.
void InstallProfileTracksAlarmsMakers();
