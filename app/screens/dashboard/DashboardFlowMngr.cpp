#include "DashboardFlowMngr.h"

DashboardFlowMngr::DashboardFlowMngr() : UIFlowMngr(nullptr) {}

void DashboardFlowMngr::Start() {}

UIFlowMngr* CreateDashboardFlow()
{
    return new DashboardFlowMngr();
}
