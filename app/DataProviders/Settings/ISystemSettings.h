// The device-wide settings the system screens and the shell link use: display, sound, timers,
// battery, memory card, screen capture, receiver power and SBAS, the last position entered by
// hand, background and compass pictures, PC connection, NMEA output, night and joystick modes.
#pragma once

#include <QString>
#include <QStringList>
#include <QtPlugin>

class ISystemSettings {
public:
    virtual int GetBrightness() = 0;
    virtual void SetBrightness(int value) = 0;
    virtual QStringList GetBacklightTimerNames() = 0;
    virtual int GetBacklightTimer() = 0;
    virtual void SetBacklightTimer(int value) = 0;
    virtual int GetVolume() = 0;
    virtual void SetVolume(int value) = 0;
    virtual int GetMute() = 0;
    virtual void SetMute(int value) = 0;
    virtual int GetVibrate() = 0;
    virtual void SetVibrate(int value) = 0;
    virtual int GetButtonSounds() = 0;
    virtual void SetButtonSounds(int value) = 0;
    virtual QStringList GetSuspendTimerNames() = 0;
    virtual int GetSuspendTimer() = 0;
    virtual void SetSuspendTimer(int value) = 0;
    virtual QStringList GetPoweroffTimerNames() = 0;
    virtual int GetPoweroffTimer() = 0;
    virtual void SetPoweroffTimer(int value) = 0;
    virtual QStringList GetBatteryTypeNames() = 0;
    virtual int GetBatteryType() = 0;
    virtual void SetBatteryType(int value) = 0;
    virtual int GetUseSdCard() = 0;
    virtual void SetUseSdCard(int value) = 0;
    virtual int GetScreenCapture() = 0;
    virtual void SetScreenCapture(int value) = 0;
    virtual QStringList GetGpsOnOffNames() = 0;
    // Positions in the on/off list ("On", "Off").
    virtual int GetGpsOnOff() = 0;
    virtual void SetGpsOnOff(int position) = 0;
    virtual bool GetSbasOnOff() = 0;
    virtual void SetSbasOnOff(bool on) = 0;
    virtual double GetLastSetLatitude() = 0;
    virtual double GetLastSetLongitude() = 0;
    virtual QString GetLastSetZone() = 0;
    virtual void SetLastSetLatitude(double value) = 0;
    virtual void SetLastSetLongitude(double value) = 0;
    virtual void SetLastSetZone(const QString& text) = 0;
    virtual int GetBaseScreenList(QStringList& list) = 0;
    virtual void SetBaseScreenPath(const QString& path) = 0;
    virtual QString GetBaseScreenPath() = 0;
    virtual int GetCompassBkgndList(QStringList& list) = 0;
    virtual void SetCompassBkgndPath(const QString& path) = 0;
    virtual QString GetCompassBkgndPath() = 0;
    virtual QStringList GetConnectionModeNames() = 0;
    virtual int GetConnectionMode() = 0;
    virtual void SetConnectionMode(int value) = 0;
    virtual QStringList GetNmeaOptionNames() = 0;
    virtual int GetNmeaOption() = 0;
    virtual void SetNmeaOption(int value) = 0;
    virtual QStringList GetBaudRateNames() = 0;
    virtual int GetBaudRate() = 0;
    virtual void SetBaudRate(int value) = 0;
    virtual int GetNightMode() = 0;
    virtual void SetNightMode(int value) = 0;
    virtual int GetJoystickMode() = 0;
    virtual void SetJoystickMode(int value) = 0;
    virtual ~ISystemSettings() = default;
};

Q_DECLARE_INTERFACE(ISystemSettings, "Kestra2.ISystemSettings")
