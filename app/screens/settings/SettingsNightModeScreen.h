// Night mode: Auto, ON or OFF, three exclusive radio buttons; the choice is written at once.
// The flow closes the screen on back and makes it anew the next time.
#pragma once

#include "TescaBaseScreen.h"

class ISystemSettings;

class SettingsNightModeScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // NIGHT_MODE values.
    static constexpr int kOff = 0;
    static constexpr int kOn = 1;
    static constexpr int kAutomatic = 2;

    SettingsNightModeScreen(QObject* ownerFlow, QWidget* parent);
    ~SettingsNightModeScreen() override;

    // Not owned; checks the button of the value (above 2 counts as automatic).
    void Init(ISystemSettings* systemSettings, int nightMode);

    void OnLayoutLoaded() override;

public slots:
    void OnSettingsNightModeChanged();
    void OnUpdate();

private:
    ISystemSettings* settings = nullptr;
};
