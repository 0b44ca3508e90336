// The dashboard's page menu: one round button per page, each reaching the owner flow's slot
// that shows that page, plus the way back and the menu. With the focus it goes to the button
// in the middle of the page.
#pragma once

#include "TescaBaseScreen.h"

class DashboardMenuScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The flow is parent and owner.
    DashboardMenuScreen(QObject* owner, QWidget* parent);

    void OnLayoutLoaded() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
};
