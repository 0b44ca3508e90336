// The free functions of the screen subsystems that libraries below them call: each screen
// subsystem installs its own at start-up; until it does, each function does nothing and
// answers null (false for a bool).
//
// The map flow's entry functions: the way every other area shows something on the map, picks
// points from it or goes back to it. Each finds the map flow by its instance name "MainMapFlow"
// under the root frame; without one it does nothing else and answers null. Slots are Qt
// signature texts with the slot code ("1OnMapCanceled()"). The answers come back through the
// map flow's signals PointOnMapData(IMapQuickInfo*), MapConfirmed(), MapCanceled() and
// ClosePreviewSignal(). A request connects its signals once however often it is made, except
// MainMapFlowViewOnMap, whose cancel connection adds up. The connections stay until
// MainMapFlowDisconnect or the caller's end. UI thread only.
#pragma once

#include "IRoute.h"
#include "UgdsObjects.h"

#include <QMetaType>
#include <QVector>

#include <cstdint>
#include <memory>

class IPlayTrackManager;
class QObject;
class QString;
class QWidget;
class UIFlowMngr;

namespace Routes {
class IRouteData;
using IRouteDataPtr = std::shared_ptr<IRouteData>;
}  // namespace Routes

namespace UserDataObjects {
using UdoID_t = uint32_t;
}  // namespace UserDataObjects

// A rectangle on the globe in degrees, passed by value. West greater than east: it crosses the
// 180th meridian. The latitudes come in either order.
struct TMapRect {
    double west = 0.0;
    double lat1 = 0.0;
    double east = 0.0;
    double lat2 = 0.0;
};

Q_DECLARE_METATYPE(TMapRect)

// The map flow's side; installed by the map flow.
class IMapFlowEntries {
public:
    virtual ~IMapFlowEntries() = default;
    virtual UIFlowMngr* StartPlayTrack(QWidget* caller, const char* cancelSlot, TMapRect rect,
                                       UserDataObjects::UdoID_t track, IPlayTrackManager* manager) = 0;
    virtual void StopPlayTrack() = 0;
    virtual void EndShowAreaOnMap() = 0;
    virtual void Disconnect(QObject* receiver) = 0;
    virtual UIFlowMngr* ViewOnMap(QWidget* caller, TMapRect rect, const char* cancelSlot, unsigned id) = 0;
    virtual UIFlowMngr* GetPointFromMap(QWidget* caller, const char* pointSlot, const char* cancelSlot) = 0;
    virtual UIFlowMngr* GetMultiPointsFromMap(QWidget* caller, Routes::IRouteDataPtr route, const char* pointSlot,
                                              const char* confirmSlot, const char* cancelSlot) = 0;
    virtual bool UpdateMap() = 0;
    virtual UIFlowMngr* PreviewOnMap(QWidget* caller, RouteManager::IRoutePtr route, const char* cancelSlot) = 0;
    virtual UIFlowMngr* PreviewAreaOnMap(QWidget* caller, RouteManager::IRoutePtr route, Routes::IRouteDataPtr data,
                                         const char* cancelSlot) = 0;
    virtual UIFlowMngr* Show() = 0;
    virtual UIFlowMngr* ActiveTrackAreaShow() = 0;
};

// Not owned; null removes them.
void SetMapFlowEntries(IMapFlowEntries* entries);
IMapFlowEntries* GetMapFlowEntries();

// The replay of a stored track: MapCanceled() to the cancel slot, the map flow shown over the
// rectangle, the caller hidden.
UIFlowMngr* MainMapFlowStartPlayTrack(QWidget* caller, const char* cancelSlot, TMapRect rect,
                                      UserDataObjects::UdoID_t track, IPlayTrackManager* manager);
void MainMapFlowStopPlayTrack();
void MainMapFlowEndShowAreaOnMap();
// Every signal of the map flow disconnected from the receiver.
void MainMapFlowDisconnect(QObject* receiver);
// A place (id 0) or a stored object with its pop-up.
UIFlowMngr* MainMapFlowViewOnMap(QWidget* caller, TMapRect rect, const char* cancelSlot, unsigned id);
// One point: PointOnMapData(IMapQuickInfo*) on saving, MapCanceled() on leaving.
UIFlowMngr* MainMapFlowGetPointFromMap(QWidget* caller, const char* pointSlot, const char* cancelSlot);
// A series: PointOnMapData(IMapQuickInfo*) per point, then MapConfirmed() or MapCanceled().
UIFlowMngr* MainMapFlowGetMultiPointsFromMap(QWidget* caller, Routes::IRouteDataPtr route, const char* pointSlot,
                                             const char* confirmSlot, const char* cancelSlot);
// Whether the redraw could be asked for.
bool MainMapFlowUpdateMap();
// The route (and its data) taken over; ClosePreviewSignal() when the preview closes.
UIFlowMngr* MainMapFlowPreviewOnMap(QWidget* caller, RouteManager::IRoutePtr route, const char* cancelSlot);
UIFlowMngr* MainMapFlowPreviewAreaOnMap(QWidget* caller, RouteManager::IRoutePtr route, Routes::IRouteDataPtr data,
                                        const char* cancelSlot);
// Back to the map: every other flow that is not persistent hidden and closed. The caller is not
// used.
UIFlowMngr* MainMapFlowShow(QWidget* caller = nullptr);
// The same, onto the active track's area.
UIFlowMngr* MainMapFlowActiveTrackAreaShow(QWidget* caller = nullptr);

// The media area's: plays a file in the device's media player over the whole screen (the
// product demonstration's video); false when nothing could be started. Installed by the media
// library.
using PlayFileInMediaPlayerFunction = bool (*)(const QString& path);
void SetPlayFileInMediaPlayer(PlayFileInMediaPlayerFunction function);
bool PlayFileInMediaPlayer(const QString& path);

// The waypoint area's launch functions: another area lets the user pick a waypoint or a
// geocache, attaches a media file to one (or to a track or route), or shows one geocache's
// pages. Each gets or makes the flow without starting it and answers it, or null when the flow,
// the connection or the call failed. Installed by the waypoint screens.
class IWaypointAreaEntries {
public:
    virtual ~IWaypointAreaEntries() = default;
    // ListMode_WaypointSelected(UserDataObjects::UdoID_t) to the receiver's slot (0: backed out).
    virtual UIFlowMngr* StartWaypointSelection(QObject* receiver, const char* slot) = 0;
    // GeocacheSelected(UserDataObjects::UdoID_t) to the receiver's slot.
    virtual UIFlowMngr* StartGeocacheSelection(QObject* receiver, const char* slot) = 0;
    virtual UIFlowMngr* WptFlowAttachMedia(const QString& path) = 0;
    virtual UIFlowMngr* GcFlowAttachMedia(const QString& path) = 0;
    // The track and route lists', which the waypoint screens' library holds too.
    virtual UIFlowMngr* TrackListFlowAttachMedia(const QString& path) = 0;
    virtual UIFlowMngr* RouteListFlowAttachMedia(const QString& path) = 0;
    // DetailsClosed() to the receiver's slot, queued.
    virtual UIFlowMngr* ShowGeocacheDetailsFlow(UserDataObjects::UdoID_t id, QObject* receiver, const char* slot) = 0;
    virtual UIFlowMngr* ShowGeocacheDescriptionFlow(UserDataObjects::UdoID_t id, QObject* receiver,
                                                    const char* slot) = 0;
    virtual UIFlowMngr* ShowGeocacheLogsFlow(UserDataObjects::UdoID_t id, QObject* receiver, const char* slot) = 0;
    virtual UIFlowMngr* ShowGeocacheHintsFlow(UserDataObjects::UdoID_t id, QObject* receiver, const char* slot) = 0;
};

// Not owned; null removes them.
void SetWaypointAreaEntries(IWaypointAreaEntries* entries);
IWaypointAreaEntries* GetWaypointAreaEntries();

UIFlowMngr* StartWaypointSelection(QObject* receiver, const char* slot);
UIFlowMngr* StartGeocacheSelection(QObject* receiver, const char* slot);
UIFlowMngr* WptFlowAttachMedia(const QString& path);
UIFlowMngr* GcFlowAttachMedia(const QString& path);
UIFlowMngr* ShowGeocacheDetailsFlow(UserDataObjects::UdoID_t id, QObject* receiver, const char* slot);
UIFlowMngr* ShowGeocacheDescriptionFlow(UserDataObjects::UdoID_t id, QObject* receiver, const char* slot);
UIFlowMngr* ShowGeocacheLogsFlow(UserDataObjects::UdoID_t id, QObject* receiver, const char* slot);
UIFlowMngr* ShowGeocacheHintsFlow(UserDataObjects::UdoID_t id, QObject* receiver, const char* slot);

// The geocache area's import and export flows for the store's kinds. Installed by the geocache
// screens.
class IImportExportEntries {
public:
    virtual ~IImportExportEntries() = default;
    // sigImportCompleted() to the previous flow's completion slot (may be null); started, shown.
    virtual UIFlowMngr* StartImportFlow(UIFlowMngr* previous, const char* completionSlot, UGDS_Object_e kind) = 0;
    // The objects of the identifiers, in their order.
    virtual UIFlowMngr* StartExportFlow(UIFlowMngr* previous, UGDS_Object_e kind, const QVector<uint>& ids) = 0;
};

// Not owned; null removes them.
void SetImportExportEntries(IImportExportEntries* entries);
IImportExportEntries* GetImportExportEntries();

UIFlowMngr* StartImportFlow(UIFlowMngr* previous, const char* completionSlot, UGDS_Object_e kind);
UIFlowMngr* StartExportFlow(UIFlowMngr* previous, UGDS_Object_e kind, const QVector<uint>& ids);
