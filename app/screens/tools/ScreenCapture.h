// Switches the saving of screen pictures by the power button on and off, and opens the viewer of
// the saved pictures through the tools flow.
#pragma once

#include "TescaBaseScreen.h"

class ISystemSettings;

class ScreenCapture : public TescaBaseScreen {
    Q_OBJECT
public:
    ScreenCapture(QObject* ownerFlow, QWidget* parent);
    ~ScreenCapture() override;

    void ShowState(bool on);

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

    static void InstallMaker();

public slots:
    // The flow hands its settings over at every showing.
    void SetSettings(ISystemSettings* settings);
    void OnCaptureOnOffClicked();

private:
    ISystemSettings* m_settings = nullptr;
};
