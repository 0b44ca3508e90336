// The barometer and satellite pages of the dashboard.
#pragma once

#include "DashboardPublicScreen.h"

class DashboardBarometerScr : public TescaBaseScreen {
    Q_OBJECT
public:
    DashboardBarometerScr(QObject* owner, QWidget* parent);
};

class DashboardSatelliteScreen : public DashboardPublicScreen {
    Q_OBJECT
public:
    DashboardSatelliteScreen(QObject* owner, QWidget* parent);
};
