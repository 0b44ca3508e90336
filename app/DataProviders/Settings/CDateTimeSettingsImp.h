// The date and time settings of CURRENT_SETTINGS, and the time-zone lookup by position that the
// start-up utilities and the route manager use too.
#pragma once

#include <QObject>

#include "CvnDataConsumer.h"
#include "DateTimeServices.h"
#include "IDateTimeSettings.h"

// Degrees in; offsetMinutes includes daylight saving, dstMinutes is the shift alone. date goes
// to the reader unchanged (null: now). 1 when a zone was found, else 0.
int LookupTimeZoneAt(double latitude, double longitude, int& offsetMinutes, int& dstMinutes, const SYSTEMTIME* date);

// The predefined zones' offsets from UTC in minutes, read from the texts; false outside 0..79.
bool PredefinedZoneOffset(int index, int& offsetMinutes);

class CDateTimeSettingsImp : public CvnDataConsumer, public IDateTimeSettings {
    Q_OBJECT
    Q_INTERFACES(IDateTimeSettings)

public:
    static constexpr int kZoneCount = 80;

    explicit CDateTimeSettingsImp(QObject* parent = nullptr);
    ~CDateTimeSettingsImp() override;

    QStringList GetDateFormatNames() override;
    int GetDateFormat() override { return m_dateFormat; }
    void SetDateFormat(int value) override;
    QStringList GetTimeFormatNames() override;
    int GetTimeFormat() override { return m_timeFormat; }
    void SetTimeFormat(int value) override;
    QStringList GetTimeZoneAndDstNames() override;
    int GetTimeZoneAndDst() override { return m_timeZoneAndDst; }
    void SetTimeZoneAndDst(int value) override;
    QStringList GetTimeZoneNames() override;
    QStringList GetCalendarStartDayNames() override;
    int GetTimeZone() override { return m_timeZone; }
    int GetCalendarStartDay() override { return m_calendarStartDay; }
    void SetTimeZone(int index) override;
    void SetCalendarStartDay(int value) override;
    int GetTimeZoneShiftA() override { return m_timeZoneShiftA; }
    int UpdateAutoTimeZone() override;
    int GetTimeZoneShiftM() override { return m_timeZoneShiftM; }
    void SetTimeZoneShiftM(int value) override;
    int GetDaylightSaving() override { return m_daylightSaving; }
    void SetDaylightSaving(int value) override;
    void ConnectSettingsChanged(const QObject* receiver, const char* member) override;

    int GetDaylightSavingA() const { return m_daylightSavingA; }

signals:
    void SettingsChanged();

public slots:
    void OnDataArrived(int dataId, int index);

private:
    int32_t m_dateFormat = 0;
    int32_t m_timeFormat = 0;
    int32_t m_timeZoneAndDst = 0;
    int32_t m_timeZone = 0;
    int32_t m_calendarStartDay = 0;
    int32_t m_timeZoneShiftA = 0;
    int32_t m_timeZoneShiftM = 0;
    int32_t m_daylightSaving = 0;
    int32_t m_daylightSavingA = 0;
};
