// The diagnostics menu of the settings: its buttons ask the settings flow to open the video,
// audio and keypad tests or to go back. The touch test has no entry on these devices.
#pragma once

#include "TescaBaseScreen.h"

class SettingsDiagnosticScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    SettingsDiagnosticScreen(QObject* ownerFlow, QWidget* parent);
    ~SettingsDiagnosticScreen() override;

    void OnLayoutLoaded() override;

public slots:
    void OnTouchTestClicked();
};
