// The power pop-up of a short power-button press: brightness and volume sliders and the
// buttons for connecting to a PC, suspending, sleeping and powering off. The lite pop-up
// (brightness and power off) stands in for it before the settings exist, during the user
// agreement of the first start. The suspending notice closes itself when the shell announces
// the suspend.
//
// Every device action goes through the shell manager. While a brightness pop-up lives it
// swallows every key press of the application: only key releases reach widgets, and the
// pop-up acts on them. Interface thread only.
#pragma once

#include "CvnPopupHandler.h"
#include "TescaInfoPopup.h"

class IAlarmClockSettings;
class ISystemSettings;

class BrightnessPopupLiteScreen : public CvnPopupHandler {
    Q_OBJECT
public:
    explicit BrightnessPopupLiteScreen(QWidget* parent);
    ~BrightnessPopupLiteScreen() override;

    // The living pop-up, or null (also once it is closing).
    static BrightnessPopupLiteScreen* Instance();

    // The level the shell manager last sent from this pop-up, 20 when none.
    void SetLevel(int level);

    void OnLayoutLoaded() override;

public slots:
    void OnBrightnessChanged(int value);
    void OnPowerOffClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int level = 0;
};

class BrightnessPopupScreen : public CvnPopupHandler {
    Q_OBJECT
public:
    // Suspend is offered from this battery level (percent) up; 255 means no reading.
    static constexpr int kLeastSuspendBattery = 15;
    static constexpr int kNoBatteryReading = 255;

    explicit BrightnessPopupScreen(QWidget* parent);
    ~BrightnessPopupScreen() override;

    static BrightnessPopupScreen* Instance();

    // Neither is owned; both must outlive the pop-up. Fills the controls once the layout
    // exists (the layout hook runs it again otherwise).
    void Init(ISystemSettings* systemSettings, IAlarmClockSettings* alarmSettings);

    void OnLayoutLoaded() override;

public slots:
    void OnBrightnessChanged(int value);
    void OnVolumeChanged(int value);
    void OnConnectToPcClicked();
    void OnSuspendClicked();
    void OnPowerOffClicked();
    void OnSleepClicked();
    void OnInfoPopupClosed(int action);
    void OnPowerChange(int source, unsigned char status, unsigned char percent);
    void OnUSBConnected(bool connected);
    void OnBatteryDoorClosed(bool closed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateButtons();
    bool BatteryAllowsSuspend() const;

    ISystemSettings* systemSettings = nullptr;
    IAlarmClockSettings* alarmSettings = nullptr;
    bool usbConnected = false;
    unsigned char batteryLevel = kNoBatteryReading;
    bool alarmEnabled = false;
    bool initializing = false;
    bool inSuspendMessage = false;
};

// The notice while the device goes to suspend or sleep: over the main frame for 4000 ms, or
// until the shell announces the suspend.
class SuspendingPopup : public TescaInfoPopup {
    Q_OBJECT
public:
    SuspendingPopup(const QString& text, const QString& iconPath);

public slots:
    void OnPrepareForSuspend();
};
