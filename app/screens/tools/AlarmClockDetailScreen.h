// The editor of one alarm: its name, chime and on/off state, and its time of day (hours,
// minutes and, on the 12-hour clock, AM/PM) or, for a sunrise or sunset alarm, its lead time
// of 0 to 99 minutes, in spin boxes. Changes go straight into the alarm; the tools flow saves.
#pragma once

#include "TescaBaseScreen.h"

#include <QStringList>

#include <array>

class AlarmClockItem;
class IAlarmClockSettings;

class AlarmClockDetailScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The fields UpdateField refreshes; kAllFields each in turn.
    static constexpr int kNameField = 0;
    static constexpr int kChimeField = 1;
    static constexpr int kStateField = 2;
    static constexpr int kAllFields = 4;

    AlarmClockDetailScreen(QObject* owner, QWidget* parent);
    ~AlarmClockDetailScreen() override;

    // Binds the settings' selected alarm (none while nothing is selected) and fills every field.
    // The tools flow's call, by signature, with the clock of the date and time settings.
    Q_INVOKABLE void SetAlarm(IAlarmClockSettings* settings, bool use24Hour);
    void UpdateField(int field, IAlarmClockSettings* settings);
    void SetupSpinBoxes(bool use24Hour);

    AlarmClockItem* Alarm() const { return m_alarm; }
    int HourMode() const { return m_hourMode; }

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

public slots:
    void OnAlarmClockStateChanged();
    void OnAlarmClockChimeChanged(int index);
    void OnSpinValueChanged_1(int value);
    void OnSpinValueChanged_2(int value);
    void OnSpinValueChanged_3(int value);
    void OnContextMenuClicked();

private:
    void Bind(AlarmClockItem* alarm, bool use24Hour, IAlarmClockSettings* settings);
    // The settings the chime names come from: the ones given, else the alarm list's.
    IAlarmClockSettings* KnownSettings() const;

    AlarmClockItem* m_alarm = nullptr;
    int m_hourMode = 12;
    IAlarmClockSettings* m_settings = nullptr;
};
