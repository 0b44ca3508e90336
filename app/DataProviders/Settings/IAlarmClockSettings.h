// The alarm-clock alarms: a list edited one alarm at a time, with cancel.
#pragma once

#include <QString>
#include <QStringList>
#include <QtPlugin>

class QObject;

// One alarm: a time of day (type 0, minutes after midnight) or an offset in minutes from
// sunrise (1) or sunset (2), with one of the chimes.
class AlarmClockItem {
public:
    explicit AlarmClockItem(int type = 0) : m_type(type) {}
    virtual ~AlarmClockItem() = default;
    AlarmClockItem(const AlarmClockItem&) = default;
    AlarmClockItem& operator=(const AlarmClockItem&) = default;

    virtual QString GetName() const { return m_name; }
    virtual int GetChime() const { return m_chime; }
    virtual bool GetEnabled() const { return m_enabled != 0; }
    virtual int GetMinutes() const { return m_minutes; }
    virtual int GetType() const { return m_type; }
    virtual void SetName(const QString& name) { m_name = name; }
    virtual void SetChime(int chime) { m_chime = chime; }
    virtual void SetEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }
    virtual void SetMinutes(int minutes) { m_minutes = minutes; }
    virtual void SetType(int type) { m_type = type; }

private:
    QString m_name;
    int32_t m_chime = 0;
    int32_t m_enabled = 0;
    int32_t m_minutes = 0;
    int32_t m_type = 0;
};

class IAlarmClockSettings {
public:
    virtual void ConnectSettingsChanged(const QObject* receiver, const char* member) = 0;
    virtual int GetAlarmCount() = 0;
    // Null outside 0 .. count - 1.
    virtual AlarmClockItem* GetAlarm(int index) = 0;
    virtual int AddAlarm(int type) = 0;
    virtual bool RemoveAlarm(int index) = 0;
    virtual bool SelectAlarm(int index) = 0;
    virtual int GetAlarmClockSettings() = 0;
    virtual void SetAlarmClockSettings(bool apply) = 0;
    virtual void CancelEdit() = 0;
    virtual bool IsAddedAlarm() = 0;
    virtual QStringList GetChimeNames() = 0;
    virtual QString GetAlarmTimeText(const AlarmClockItem& alarm) = 0;

    virtual ~IAlarmClockSettings() = default;
};

Q_DECLARE_INTERFACE(IAlarmClockSettings, "Kestra2.IAlarmClockSettings")
