// The "Joystick" area of the device settings: what a press of the joystick does, add a waypoint
// or show the dashboard. The flow hands the stored choice over on every open.
#pragma once

#include "TescaBaseScreen.h"

class ISystemSettings;

class SettingsJoystickScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    SettingsJoystickScreen(QObject* ownerFlow, QWidget* parent);

    // Not owned. Mode 0 adds a waypoint, 1 shows the dashboard.
    void Init(ISystemSettings* settings, int mode);

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

public slots:
    void OnSettingsJoystickModeChanged();

private:
    ISystemSettings* settings = nullptr;
    int mode = 0;
};
