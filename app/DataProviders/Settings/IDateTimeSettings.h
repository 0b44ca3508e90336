// Date and time formats, the calendar's first day and the time zone: one of the predefined
// zones chosen by hand, or the zone of the current position from the time-zone data file.
#pragma once

#include <QString>
#include <QStringList>
#include <QtPlugin>

class QObject;

class IDateTimeSettings {
public:
    virtual QStringList GetDateFormatNames() = 0;
    virtual int GetDateFormat() = 0;
    virtual void SetDateFormat(int value) = 0;
    virtual QStringList GetTimeFormatNames() = 0;
    virtual int GetTimeFormat() = 0;
    virtual void SetTimeFormat(int value) = 0;
    virtual QStringList GetTimeZoneAndDstNames() = 0;
    virtual int GetTimeZoneAndDst() = 0;
    virtual void SetTimeZoneAndDst(int value) = 0;
    virtual QStringList GetTimeZoneNames() = 0;
    virtual QStringList GetCalendarStartDayNames() = 0;
    virtual int GetTimeZone() = 0;
    virtual int GetCalendarStartDay() = 0;
    virtual void SetTimeZone(int index) = 0;
    virtual void SetCalendarStartDay(int value) = 0;
    virtual int GetTimeZoneShiftA() = 0;
    virtual int UpdateAutoTimeZone() = 0;
    virtual int GetTimeZoneShiftM() = 0;
    virtual void SetTimeZoneShiftM(int value) = 0;
    virtual int GetDaylightSaving() = 0;
    virtual void SetDaylightSaving(int value) = 0;
    virtual void ConnectSettingsChanged(const QObject* receiver, const char* member) = 0;

    virtual ~IDateTimeSettings() = default;
};

Q_DECLARE_INTERFACE(IDateTimeSettings, "Kestra2.IDateTimeSettings")
