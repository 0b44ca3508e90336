// What the two track flows share: their calls into the map, import and export flows (kept apart
// from the track interfaces, whose names the map's headers declare differently), the modal text
// input, and the choice of a new track's symbol.
#pragma once

#include "IRoute.h"
#include "TrackInterfaces.h"

#include <QVector>

#include <cstdint>

class IPlayTrackManager;
class QWidget;
class UIFlowMngr;

namespace TrackFlowLinks {

UIFlowMngr* PreviewOnMap(QWidget* caller, const RouteManager::IRoutePtr& route, const char* cancelSlot);
void ShowMap();
void EndShowAreaOnMap();
void DisconnectMap(QObject* receiver);
UIFlowMngr* StartPlayTrack(QWidget* caller, const char* cancelSlot, double minLat, double minLon, double maxLat,
                           double maxLon, uint32_t track, IPlayTrackManager* manager);
void StopPlayTrack();
UIFlowMngr* StartTrackImport(UIFlowMngr* previous, const char* completionSlot);
UIFlowMngr* StartTrackExport(UIFlowMngr* previous, const QVector<uint>& ids);

// A modal text input over the hidden screen, titled; true with the entered text when accepted.
// False as well when the flow went away meanwhile.
bool EditText(UIFlowMngr* flow, QWidget* hidden, const QString& title, QString* text);

// A copy of the active track, created now, for the details flow to save; null when there is no
// provider or no copy, and after the notice when the store has no room or is at its limit.
Tracks::ITrack_Ptr CopyActiveTrackToSave(const Tracks::ITracksDataProvider_Ptr& data);

// The first symbol of the list that no listed track uses; 10 when all are used or there is no list.
uint16_t FirstUnusedSymbol(const UserDataObjects::ISymbolListPtr& symbols, const Tracks::ITrackInfoList_Ptr& tracks);

}  // namespace TrackFlowLinks
