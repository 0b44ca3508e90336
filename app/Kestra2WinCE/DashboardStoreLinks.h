// The dashboard's reach into the user data store and the tools area: a stored track's points and
// their vertical profile for the altimeter page, and the profile list in its dashboard mode. Each
// call opens its own track provider, so that the links never keep a store that shutdown closes.
#pragma once

#include "DashboardLinks.h"

class DashboardStoreLinks final : public IDashboardLinks {
public:
    int GetTrackPointCount(uint32_t trackId) override;
    void SetTrackProfile(UIFlowMngr* profileFlow, uint32_t trackId) override;
    QWidget* EnableProfilesDashboardMode(UIFlowMngr* toolsFlow) override;
};

// The program's one set of links: installed at start-up after the store, removed before it goes.
void InstallDashboardStoreLinks();
void RemoveDashboardStoreLinks();
