// The device-wide settings of CURRENT_SETTINGS that the system screens and the shell link use.
// Switching the receiver or SBAS also sends the command to the positioning component; the
// stored SBAS setting follows what the receiver reports in its configuration record.
#pragma once

#include <QObject>

#include <utility>

#include "CvnDataConsumer.h"
#include "ISystemSettings.h"

class CSystemSettingsImp : public CvnDataConsumer, public ISystemSettings {
    Q_OBJECT
    Q_INTERFACES(ISystemSettings)

public:
    explicit CSystemSettingsImp(QObject* parent = nullptr);
    ~CSystemSettingsImp() override;

    int GetBrightness() override { return m_brightness; }
    void SetBrightness(int value) override;
    QStringList GetBacklightTimerNames() override;
    int GetBacklightTimer() override { return m_backlightTimer; }
    void SetBacklightTimer(int value) override;
    int GetVolume() override { return m_volume; }
    void SetVolume(int value) override;
    int GetMute() override { return m_mute; }
    void SetMute(int value) override;
    int GetVibrate() override { return m_vibrate; }
    void SetVibrate(int value) override;
    int GetButtonSounds() override { return m_buttonSounds; }
    void SetButtonSounds(int value) override;
    QStringList GetSuspendTimerNames() override;
    int GetSuspendTimer() override { return m_suspendTimer; }
    void SetSuspendTimer(int value) override;
    QStringList GetPoweroffTimerNames() override;
    int GetPoweroffTimer() override { return m_poweroffTimer; }
    void SetPoweroffTimer(int value) override;
    QStringList GetBatteryTypeNames() override;
    int GetBatteryType() override { return m_batteryType; }
    void SetBatteryType(int value) override;
    int GetUseSdCard() override { return m_useSdCard; }
    void SetUseSdCard(int value) override;
    int GetScreenCapture() override { return m_screenCapture; }
    void SetScreenCapture(int value) override;
    QStringList GetGpsOnOffNames() override;
    int GetGpsOnOff() override;
    void SetGpsOnOff(int position) override;
    bool GetSbasOnOff() override;
    void SetSbasOnOff(bool on) override;
    // The position set while the receiver is off; never set (both 0), the last known one.
    double GetLastSetLatitude() override { return AssumedPosition().first; }
    double GetLastSetLongitude() override { return AssumedPosition().second; }
    QString GetLastSetZone() override { return m_lastSetZone; }
    void SetLastSetLatitude(double value) override;
    void SetLastSetLongitude(double value) override;
    void SetLastSetZone(const QString& text) override;
    int GetBaseScreenList(QStringList& list) override;
    void SetBaseScreenPath(const QString& path) override;
    QString GetBaseScreenPath() override { return m_baseScreenPath; }
    int GetCompassBkgndList(QStringList& list) override;
    void SetCompassBkgndPath(const QString& path) override;
    QString GetCompassBkgndPath() override { return m_compassBkgndPath; }
    QStringList GetConnectionModeNames() override;
    int GetConnectionMode() override { return m_connectionMode; }
    void SetConnectionMode(int value) override;
    QStringList GetNmeaOptionNames() override;
    int GetNmeaOption() override { return m_nmeaOption; }
    void SetNmeaOption(int value) override;
    QStringList GetBaudRateNames() override;
    int GetBaudRate() override { return m_baudRate; }
    void SetBaudRate(int value) override;
    int GetNightMode() override { return m_nightMode; }
    void SetNightMode(int value) override;
    int GetJoystickMode() override { return m_joystickMode; }
    void SetJoystickMode(int value) override;

public slots:
    void OnDataArrived(int dataId, int index);

private:
    int32_t m_brightness = -1;
    int32_t m_backlightTimer = 1;
    int32_t m_volume = -1;
    int32_t m_mute = -1;
    int32_t m_vibrate = -1;
    int32_t m_buttonSounds = 1;
    int32_t m_suspendTimer = 5;
    int32_t m_poweroffTimer = 3;
    int32_t m_batteryType = -1;
    int32_t m_useSdCard = -1;
    int32_t m_screenCapture = 0;
    int32_t m_gpsOnOff = -1;
    int32_t m_sbasOnOff = -1;
    std::pair<double, double> AssumedPosition() const;

    double m_lastSetLatitude = 0.0;
    double m_lastSetLongitude = 0.0;
    QString m_lastSetZone;
    QString m_baseScreenPath;
    QString m_compassBkgndPath;
    int32_t m_connectionMode = -1;
    int32_t m_nmeaOption = -1;
    int32_t m_baudRate = -1;
    int32_t m_nightMode = 2;
    int32_t m_joystickMode = 0;
};
