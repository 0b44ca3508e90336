#include "DashboardBarometerPages.h"

DashboardBarometerScr::DashboardBarometerScr(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, false) {}

DashboardSatelliteScreen::DashboardSatelliteScreen(QObject* owner, QWidget* parent)
    : DashboardPublicScreen(owner, parent, 4)
{
}
