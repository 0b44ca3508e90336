// The manual time zone: one of the predefined zones and daylight saving, with the current date,
// time and zone shift that follow each choice at once and refresh every 5 s. Opened from the
// date and time screen's "Set Time Zone..."; the flow makes it once and reuses it.
#pragma once

#include "DateTimeRefresh.h"
#include "TescaBaseScreen.h"

class IDateTimeSettings;
class QAbstractButton;

class SettingsTimeZoneScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = DateTimeRefresh::kRefreshMs;

    SettingsTimeZoneScreen(QObject* ownerFlow, QWidget* parent);
    ~SettingsTimeZoneScreen() override;

    // Not owned. Fills the zone list and the check box from it; null leaves the screen as it is.
    void Init(IDateTimeSettings* dateTimeSettings);

    void OnLayoutLoaded() override;

public slots:
    void OnSelectedTimeZone(int index);
    void OnCheckedDaylightSavings(bool checked);
    void OnTimer();
    void UpdateDateTimeZone();

private:
    // The layouts have either kind of check box under one name.
    QAbstractButton* DaylightSavingsBox() const;

    IDateTimeSettings* settings = nullptr;
    DateTimeRefresh refresh;
};
