// The sensors page of a profile: the electronic compass and the barometer on or off, and the
// speed at which the compass gives way to the GPS heading (shown only with the compass on).
// Each choice is written to the edited profile at once.
#pragma once

#include "IProfileSettings.h"
#include "ProfilePageSettings.h"
#include "TescaBaseScreen.h"


class ProfileEditSensorsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    ProfileEditSensorsScreen(QObject* ownerFlow, QWidget* parent);
    ~ProfileEditSensorsScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

    static void InstallMaker();

    // The owner flows hand over the edited profile's settings before each showing.
    Q_INVOKABLE void SetProfileSettings(IProfileSettings* profileSettings);
    Q_INVOKABLE void Load(IProfileSettings* profileSettings) { SetProfileSettings(profileSettings); }

    // The threshold and its caption only for the compass's first entry ("On").
    void ShowSpeedThreshold(int compassIndex);

public slots:
    void OnApplyToAllProfilesClicked();
    void OnBarometerOnOff(int index);
    void OnSpeedThresh(int index);
    void OnElectronicCompassOnOff(int index);

private:
    IProfileSettings* Settings() const { return m_settings.Get(); }

    ProfileSettingsGuard m_settings;
};
