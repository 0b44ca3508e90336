// The alarms page of a profile: off course, arrival and its distance, the proximity of
// waypoints, geocaches and places, GPS fix acquired and lost, anchor, and the tone and volume.
// Each choice goes to the edited profile at once; the settings object skips an unchanged
// alarm and tells the alarm component of the active profile's changes.
#pragma once

#include "IProfileSettings.h"
#include "ProfilePageSettings.h"
#include "TescaBaseScreen.h"


class ProfileEditAlarmsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    ProfileEditAlarmsScreen(QObject* ownerFlow, QWidget* parent);
    ~ProfileEditAlarmsScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

    static void InstallMaker();

    // The owner flows hand over the edited profile's settings before each showing.
    Q_INVOKABLE void SetProfileSettings(IProfileSettings* profileSettings);
    Q_INVOKABLE void Load(IProfileSettings* profileSettings) { SetProfileSettings(profileSettings); }

public slots:
    void OnSelectedOffCourse(int index);
    void OnSelectedArrival(int index);
    void OnSelectedArrivalDistance(int index);
    void OnSelectedWaypointProximity(int index);
    void OnSelectedGeocacheProximity(int index);
    void OnSelectedPlaceProximity(int index);
    void OnSelectedGPSFixAcquired(int index);
    void OnSelectedGPSFixLost(int index);
    void OnSelectedAnchor(int index);
    void OnSelectedAlarmTone(int index);
    void OnSelectedAlarmVolume(int index);
    void OnApplyToAllProfilesClicked();
    void OnContextMenu();

private:
    IProfileSettings* Settings() const { return m_settings.Get(); }
    // The setter with the index, while there are settings.
    void Write(void (IProfileSettings::*setter)(int), int index) { m_settings.Write(setter, index); }

    ProfileSettingsGuard m_settings;
};
