// The dashboard's page menu.
#pragma once

#include "TescaBaseScreen.h"

class DashboardMenuScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    DashboardMenuScreen(QObject* owner, QWidget* parent);
};
