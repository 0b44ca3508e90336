// The "Power" area of the device settings: the active-suspend timer, the power-off timer and
// the battery type. Each choice is stored and sent to the shell at once, whatever the state of
// the shell link (sending is the shell manager's business). The flow makes the screen once.
#pragma once

#include "TescaBaseScreen.h"

class ISystemSettings;

class SettingsPowerScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    SettingsPowerScreen(QObject* ownerFlow, QWidget* parent);
    ~SettingsPowerScreen() override;

    // Not owned; fills the three lists from it.
    void Init(ISystemSettings* systemSettings);

    void OnLayoutLoaded() override;

public slots:
    void OnSelectedSuspendTimer(int index);
    void OnSelectedPowerOffTimer(int index);
    void OnSelectedBatteryType(int index);

private:
    ISystemSettings* settings = nullptr;
};
