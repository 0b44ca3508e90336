// The base of the dashboard pages that carry a bar of navigation data fields.
#pragma once

#include "TescaBaseScreen.h"

class DashboardPublicScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    DashboardPublicScreen(QObject* owner, QWidget* parent, int fieldRow);
    ~DashboardPublicScreen() override;
};
