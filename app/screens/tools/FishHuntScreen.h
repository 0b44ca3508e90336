// The fishing-and-hunting screen: the month calendar and, for the selected day at the flow's
// place, the two excellent and the two good periods (two lines each), from the owner flow's
// provider.
#pragma once

#include "SunMoonCalendarScreen.h"

class FishHuntScreen : public SunMoonCalendarScreen {
    Q_OBJECT
public:
    FishHuntScreen(QObject* owner, QWidget* parent);
    ~FishHuntScreen() override;

public slots:
    void OnDateChanged() override;
};
