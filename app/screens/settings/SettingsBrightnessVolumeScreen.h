// The "Brightness & Volume" area of the device settings: backlight time-out, brightness,
// volume, mute, vibrate and button sounds. Every change is written to the system settings at
// once and, where the hardware is involved, handed to the shell link in the same step, so the
// user sees and hears it while moving a slider. There is no OK or Cancel.
//
// The settings flow makes the screen once and keeps it; the power pop-up refreshes the living
// screen when it closes (Instance), the flow's brightness step moves its slider.
#pragma once

#include "TescaBaseScreen.h"

class ISystemSettings;

class SettingsBrightnessVolumeScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    SettingsBrightnessVolumeScreen(QObject* ownerFlow, QWidget* parent);
    ~SettingsBrightnessVolumeScreen() override;

    // The living screen, or null.
    static SettingsBrightnessVolumeScreen* Instance();

    // Not owned: the owner flow holds a settings reference for its whole life.
    void Init(ISystemSettings* settings);
    // Sliders and mute from the stored settings.
    void RefreshControls();
    void SetBrightnessSlider(int level);

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

public slots:
    void OnSelectedBacklightTimer(int index);
    void OnVolumeChanged(int volume);
    void OnBrightnessChanged(int level);
    void OnMuteClicked();
    void OnVibrateClicked();
    void OnButtonSoundsClicked();

private:
    void ShowVolumeIcon(bool muted);

    ISystemSettings* settings = nullptr;
};
