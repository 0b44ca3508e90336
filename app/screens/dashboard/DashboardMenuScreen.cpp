#include "DashboardMenuScreen.h"

DashboardMenuScreen::DashboardMenuScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, false) {}
