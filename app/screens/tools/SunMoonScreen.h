// The sun-and-moon screen: the month calendar and, for the selected day at the flow's place,
// the rise and set times of the sun and the moon, from the owner flow's provider.
#pragma once

#include "SunMoonCalendarScreen.h"

class SunMoonScreen : public SunMoonCalendarScreen {
    Q_OBJECT
public:
    SunMoonScreen(QObject* owner, QWidget* parent);
    ~SunMoonScreen() override;

public slots:
    void OnDateChanged() override;
};
