// What the dashboard flow uses of areas built after it: the active track's points and its
// elevation profile (user data and vertical profiles) and the dashboard mode of the tools
// area's profile list. The area that implements them installs the links at start-up; until
// then the active track has no points and the profile list is shown as its flow made it.
#pragma once

#include <cstdint>

class QWidget;
class UIFlowMngr;

class IDashboardLinks {
public:
    virtual ~IDashboardLinks() = default;
    // The number of points of the stored track.
    virtual int GetTrackPointCount(uint32_t trackId) = 0;
    // Reads the track's points, builds their vertical profile and hands it to the profile flow
    // ("1OnSetDataProviderSig(ITrackVerticalProfile_Ptr,uint)", with the identifier); the
    // points and the local profile reference are released afterwards.
    virtual void SetTrackProfile(UIFlowMngr* profileFlow, uint32_t trackId) = 0;
    // The tools flow's profile list (ToolsProfilesScreen) switched into its dashboard mode, or
    // null when the flow has none. Its signals back() and dashboardMenu() lead back to the
    // dashboard.
    virtual QWidget* EnableProfilesDashboardMode(UIFlowMngr* toolsFlow) = 0;
};

namespace DashboardLinks {

// Not owned; null removes the links.
void Set(IDashboardLinks* links);
IDashboardLinks* Get();

}  // namespace DashboardLinks
