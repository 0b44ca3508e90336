// The day picker of the station flow: a month calendar on the station's profile date; Back
// hands the picked day to the flow.
#pragma once

#include "TescaBaseScreen.h"

#include <QDate>

class TideCurrCalendarScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    TideCurrCalendarScreen(QObject* owner, QWidget* parent);
    ~TideCurrCalendarScreen() override;

    // Back to the own slot, the answer to the owner, the calendar on the profile's date.
    void OnLayoutLoaded() override;

signals:
    void sigSetDate(QDate date);

public slots:
    // The calendar's selected day; nothing without the calendar.
    void OnBackClicked();
};
