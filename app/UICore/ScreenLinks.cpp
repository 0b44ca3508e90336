#include "ScreenLinks.h"

#include <utility>

namespace {
// Set at start-up and read on the interface thread.
IMapFlowEntries* g_mapFlow = nullptr;
PlayFileInMediaPlayerFunction g_playFile = nullptr;
IWaypointAreaEntries* g_waypointArea = nullptr;
IImportExportEntries* g_importExport = nullptr;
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

void SetWaypointAreaEntries(IWaypointAreaEntries* entries) { g_waypointArea = entries; }
IWaypointAreaEntries* GetWaypointAreaEntries() { return g_waypointArea; }

UIFlowMngr* StartWaypointSelection(QObject* receiver, const char* slot)
{
    return g_waypointArea != nullptr ? g_waypointArea->StartWaypointSelection(receiver, slot) : nullptr;
}

UIFlowMngr* StartGeocacheSelection(QObject* receiver, const char* slot)
{
    return g_waypointArea != nullptr ? g_waypointArea->StartGeocacheSelection(receiver, slot) : nullptr;
}

UIFlowMngr* WptFlowAttachMedia(const QString& path)
{
    return g_waypointArea != nullptr ? g_waypointArea->WptFlowAttachMedia(path) : nullptr;
}

UIFlowMngr* GcFlowAttachMedia(const QString& path)
{
    return g_waypointArea != nullptr ? g_waypointArea->GcFlowAttachMedia(path) : nullptr;
}

UIFlowMngr* ShowGeocacheDetailsFlow(UserDataObjects::UdoID_t id, QObject* receiver, const char* slot)
{
    return g_waypointArea != nullptr ? g_waypointArea->ShowGeocacheDetailsFlow(id, receiver, slot) : nullptr;
}

UIFlowMngr* ShowGeocacheDescriptionFlow(UserDataObjects::UdoID_t id, QObject* receiver, const char* slot)
{
    return g_waypointArea != nullptr ? g_waypointArea->ShowGeocacheDescriptionFlow(id, receiver, slot) : nullptr;
}

UIFlowMngr* ShowGeocacheLogsFlow(UserDataObjects::UdoID_t id, QObject* receiver, const char* slot)
{
    return g_waypointArea != nullptr ? g_waypointArea->ShowGeocacheLogsFlow(id, receiver, slot) : nullptr;
}

UIFlowMngr* ShowGeocacheHintsFlow(UserDataObjects::UdoID_t id, QObject* receiver, const char* slot)
{
    return g_waypointArea != nullptr ? g_waypointArea->ShowGeocacheHintsFlow(id, receiver, slot) : nullptr;
}

void SetImportExportEntries(IImportExportEntries* entries) { g_importExport = entries; }
IImportExportEntries* GetImportExportEntries() { return g_importExport; }

UIFlowMngr* StartImportFlow(UIFlowMngr* previous, const char* completionSlot, UGDS_Object_e kind)
{
    return g_importExport != nullptr ? g_importExport->StartImportFlow(previous, completionSlot, kind) : nullptr;
}

UIFlowMngr* StartExportFlow(UIFlowMngr* previous, UGDS_Object_e kind, const QVector<uint>& ids)
{
    return g_importExport != nullptr ? g_importExport->StartExportFlow(previous, kind, ids) : nullptr;
}
