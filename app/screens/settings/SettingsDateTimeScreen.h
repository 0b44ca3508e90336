// The "Date & Time" area of the device settings: the current local date, time and zone shift,
// and the date format, time format, zone mode and first day of the week. A choice is written
// the moment it is made and the labels follow at once; they also refresh every 5 s, since the
// clock moves on while the screen is open. "Set Time Zone..." shows only for the manual zone
// and asks the flow for the zone screen.
//
// The settings flow makes the screen once and keeps it; on return from the zone screen it
// calls UpdateDateTimeZone.
#pragma once

#include "DateTimeRefresh.h"
#include "TescaBaseScreen.h"

class IDateTimeSettings;

// The current local date and time and the zone shift into "lblDate", "lblTime" and
// "lblTimeZoneShift" of the screen, each only where the layout has it; nothing while the screen
// has no text boxes or the application has no unit formatter.
void ShowCurrentDateTimeZone(QWidget* screen);

// A date and time settings object of the screen's own, made on first use: it reads the same
// settings items as every other such object.
IDateTimeSettings* ScreenDateTimeSettings(QWidget* screen);

class SettingsDateTimeScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = DateTimeRefresh::kRefreshMs;

    SettingsDateTimeScreen(QObject* ownerFlow, QWidget* parent);
    ~SettingsDateTimeScreen() override;

    // Not owned. Fills the lists from it; null leaves the screen as it is.
    void Init(IDateTimeSettings* dateTimeSettings);

    void OnLayoutLoaded() override;

public slots:
    void OnSelectedCalendarStartDay(int index);
    void OnSelectedDateFormat(int index);
    void OnSelectedTimeFormat(int index);
    void OnSelectedTimeZone(int index);
    void OnTimer();
    void UpdateDateTimeZone();

private:
    void ShowTimeZoneButton(int zoneMode);

    IDateTimeSettings* settings = nullptr;
    DateTimeRefresh refresh;
};
