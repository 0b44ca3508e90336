#include "DashboardPublicScreen.h"

DashboardPublicScreen::DashboardPublicScreen(QObject* owner, QWidget* parent, int)
    : TescaBaseScreen(owner, parent, false)
{
}

DashboardPublicScreen::~DashboardPublicScreen() = default;
