#include "DashboardStoreLinks.h"

#include "CTrackVerticalProfile.h"
#include "ToolsFlowMngr.h"
#include "ToolsProfilesScreen.h"
#include "TrackInterfaces.h"
#include "UIFlowMngr.h"
#include "UgdsManager.h"
#include "UiHelpers.h"

#include <QVector>

#include <memory>
#include <vector>

namespace {

// The track's points, none while the store is closed or holds no such track.
std::vector<TrackPoint> TrackPoints(uint32_t trackId)
{
    std::vector<TrackPoint> points;
    if (UserDataObjects::UgdsManager::Instance() == nullptr)
        return points;
    const std::unique_ptr<Tracks::ITracksDataProvider> provider(Tracks::CreateTracksDataProvider());
    if (!provider)
        return points;
    if (Tracks::ITrackInfo_Ptr track = provider->GetObject(trackId))
        track->GetPoints(points);
    return points;
}

DashboardStoreLinks& ProgramLinks()
{
    static DashboardStoreLinks links;
    return links;
}

}  // namespace

int DashboardStoreLinks::GetTrackPointCount(uint32_t trackId)
{
    return static_cast<int>(TrackPoints(trackId).size());
}

void DashboardStoreLinks::SetTrackProfile(UIFlowMngr* profileFlow, uint32_t trackId)
{
    if (profileFlow == nullptr)
        return;
    const std::vector<TrackPoint> points = TrackPoints(trackId);
    ITrackVerticalProfile_Ptr profile = CreateTrackVerticalProfile(QVector<TrackPoint>(points.begin(), points.end()));
    InvokeBySignature(profileFlow, "1OnSetDataProviderSig(ITrackVerticalProfile_Ptr,uint)",
                      Q_ARG(ITrackVerticalProfile_Ptr, profile), Q_ARG(uint, trackId));
}

QWidget* DashboardStoreLinks::EnableProfilesDashboardMode(UIFlowMngr* toolsFlow)
{
    auto* tools = qobject_cast<ToolsFlowMngr*>(toolsFlow);
    if (tools == nullptr)
        return nullptr;
    auto* screen = qobject_cast<ToolsProfilesScreen*>(tools->Screen(ToolsScreenKind::Profiles));
    if (screen == nullptr)
        return nullptr;
    screen->EnableDashboardMode();
    return screen;
}

void InstallDashboardStoreLinks()
{
    DashboardLinks::Set(&ProgramLinks());
}

void RemoveDashboardStoreLinks()
{
    if (DashboardLinks::Get() == &ProgramLinks())
        DashboardLinks::Set(nullptr);
}
