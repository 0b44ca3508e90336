// The navigation data fields for screens: a screen connects its slots to the field kinds it
// shows (0 to 40, the data-field types) and receives each kind's text with its validity and,
// for five kinds, a number. Obtained with GetNavFieldsProvider, given back with Release.
// Declared in the application core, whose title bar and dashboard fields use it through the
// source the program installs (NavFieldsLinks); the providers above the core implement it.
#pragma once

class QObject;

class INavFieldsProvider {
public:
    virtual void Release() = 0;
    // slot in Qt's notation ("1onData(QString, bool)"); kinds outside 0..40 are ignored.
    virtual void ConnectField(int kind, QObject* receiver, const char* slot) = 0;
    virtual void DisconnectField(int kind, QObject* receiver, const char* slot) = 0;
    virtual void ConnectFieldValue(int kind, QObject* receiver, const char* slot) = 0;
    virtual void DisconnectFieldValue(int kind, QObject* receiver, const char* slot) = 0;
    // 1 battery; other values external power.
    virtual int GetPowerSource() = 0;
    // Metres.
    virtual double GetOdometer() = 0;
    // Seconds.
    virtual double GetTripTotalTime() = 0;

protected:
    virtual ~INavFieldsProvider() = default;
};

class IHardwareInfo {
public:
    virtual void Release() = 0;
    // Whether the device has a compass sensor: not on this model.
    virtual bool HasCompassSensor() = 0;

protected:
    virtual ~IHardwareInfo() = default;
};

// Each call takes one reference to the shared provider.
INavFieldsProvider* GetNavFieldsProvider();
IHardwareInfo* GetHardwareInfo();
