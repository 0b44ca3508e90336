// The dashboard flow: its pages, page menu, resets and hand-offs.
#pragma once

#include "UIFlowMngr.h"

class DashboardFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    DashboardFlowMngr();
    void Start() override;
};

// The factory registered under "DashboardFlow".
UIFlowMngr* CreateDashboardFlow();
