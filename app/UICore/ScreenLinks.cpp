#include "ScreenLinks.h"

#include <utility>

namespace {
// Set at start-up and read on the interface thread.
IMapFlowEntries* g_mapFlow = nullptr;
PlayFileInMediaPlayerFunction g_playFile = nullptr;
}  // namespace

void SetMapFlowEntries(IMapFlowEntries* entries) { g_mapFlow = entries; }
IMapFlowEntries* GetMapFlowEntries() { return g_mapFlow; }

UIFlowMngr* MainMapFlowStartPlayTrack(QWidget* caller, const char* cancelSlot, TMapRect rect,
                                      UserDataObjects::UdoID_t track, IPlayTrackManager* manager)
{
    return g_mapFlow != nullptr ? g_mapFlow->StartPlayTrack(caller, cancelSlot, rect, track, manager) : nullptr;
}

void MainMapFlowStopPlayTrack()
{
    if (g_mapFlow != nullptr)
        g_mapFlow->StopPlayTrack();
}

void MainMapFlowEndShowAreaOnMap()
{
    if (g_mapFlow != nullptr)
        g_mapFlow->EndShowAreaOnMap();
}

void MainMapFlowDisconnect(QObject* receiver)
{
    if (g_mapFlow != nullptr)
        g_mapFlow->Disconnect(receiver);
}

UIFlowMngr* MainMapFlowViewOnMap(QWidget* caller, TMapRect rect, const char* cancelSlot, unsigned id)
{
    return g_mapFlow != nullptr ? g_mapFlow->ViewOnMap(caller, rect, cancelSlot, id) : nullptr;
}

UIFlowMngr* MainMapFlowGetPointFromMap(QWidget* caller, const char* pointSlot, const char* cancelSlot)
{
    return g_mapFlow != nullptr ? g_mapFlow->GetPointFromMap(caller, pointSlot, cancelSlot) : nullptr;
}

UIFlowMngr* MainMapFlowGetMultiPointsFromMap(QWidget* caller, Routes::IRouteDataPtr route, const char* pointSlot,
                                             const char* confirmSlot, const char* cancelSlot)
{
    if (g_mapFlow == nullptr)
        return nullptr;
    return g_mapFlow->GetMultiPointsFromMap(caller, std::move(route), pointSlot, confirmSlot, cancelSlot);
}

bool MainMapFlowUpdateMap() { return g_mapFlow != nullptr && g_mapFlow->UpdateMap(); }

UIFlowMngr* MainMapFlowPreviewOnMap(QWidget* caller, RouteManager::IRoutePtr route, const char* cancelSlot)
{
    return g_mapFlow != nullptr ? g_mapFlow->PreviewOnMap(caller, std::move(route), cancelSlot) : nullptr;
}

UIFlowMngr* MainMapFlowPreviewAreaOnMap(QWidget* caller, RouteManager::IRoutePtr route, Routes::IRouteDataPtr data,
                                        const char* cancelSlot)
{
    if (g_mapFlow == nullptr)
        return nullptr;
    return g_mapFlow->PreviewAreaOnMap(caller, std::move(route), std::move(data), cancelSlot);
}

UIFlowMngr* MainMapFlowShow(QWidget*) { return g_mapFlow != nullptr ? g_mapFlow->Show() : nullptr; }

UIFlowMngr* MainMapFlowActiveTrackAreaShow(QWidget*)
{
    return g_mapFlow != nullptr ? g_mapFlow->ActiveTrackAreaShow() : nullptr;
}

void SetPlayFileInMediaPlayer(PlayFileInMediaPlayerFunction function) { g_playFile = function; }

bool PlayFileInMediaPlayer(const QString& path) { return g_playFile != nullptr && g_playFile(path); }
