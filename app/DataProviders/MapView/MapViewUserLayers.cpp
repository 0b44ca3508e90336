// The provider's table of what it draws over the map: 26 entries of {item, draw level,
// enabled}, attached in table order within each level, with the routes, previews, areas and the
// replay that create and delete their items.
#include "CvnMapViewProvider.h"

#include "MapDestinationLines.h"
#include "MapHighlightLayers.h"
#include "MapOneTouchPoints.h"
#include "MapPositionArrow.h"
#include "MapRoadRouteLines.h"
#include "MapRouteLayers.h"
#include "MapTrackLayers.h"
#include "MapWaypointLayer.h"

namespace {

enum Entry : size_t {
    kPositionArrow = 0,
    kReplayMarker = 1,
    kActiveTrackNewest = 2,
    kActiveTrackArea = 3,
    kPositionToDestination = 4,
    kKmlPolylines = 5,
    kKmlPolygons = 6,
    kSavedTracks = 11,
    kAreaPreview = 12,
    kSavedRoutes = 13,
    kEditedRouteLine = 14,
    kOriginToDestination = 15,
    kRouteHighlight = 16,
    kRoadRoute = 17,
    kRoutePreview = 18,
    kRoadRoutePreview = 19,
    kWaypoints = 20,
    kEditedRoutePoints = 21,
    kActiveRoutePoints = 22,
    kPreviewRoutePoints = 23,
    kOneTouchPoints = 24,
    kActiveTrackRecorded = 25,
};

// Modes of the active track's lines and area outlines.
constexpr int kRecordedPart = 1;
constexpr int kNewestPoints = 2;
constexpr int kSavedTrackArea = 0;

struct EntryStart {
    int32_t level;
    bool enabled;
};

// Draw level and enabled flag of each entry before anything changes them; the route layers
// wait for the route-layer switches.
constexpr EntryStart kEntryStart[IMapViewProvider::kUserLayerCount] = {
    {16, true},  {16, true},  {14, true},  {14, true},  {14, false}, {13, true},  {13, true},
    {13, false}, {13, false}, {13, false}, {13, false}, {13, true},  {13, true},  {13, true},
    {13, true},  {13, false}, {13, false}, {13, false}, {13, false}, {13, false}, {13, true},
    {13, true},  {13, false}, {13, false}, {13, true},  {13, true},
};

// The program's items: a kind whose class this program does not have yet makes none, and its
// entry stays empty.
class ProgramUserLayers final : public IMapUserLayerFactory {
public:
    Item MakePositionArrow() override { return std::make_unique<PositionArrowUserData>(); }
    Item MakeOneTouchPoints() override { return std::make_unique<OneTouchUserData>(); }
    Item MakeWaypoints() override { return std::make_unique<cvnMdWayPointUserData>(); }
    Item MakeActiveTrack(int mode) override
    {
        return std::make_unique<ActiveTrackUserData>(mode, InstalledTrackLayerServices());
    }
    Item MakeSavedTracks() override { return std::make_unique<SavedTracksUserData>(InstalledTrackLayerServices()); }
    Item MakeTrackRoutePreview(uint32_t trackId) override
    {
        return std::make_unique<TrackRoutePreviewUserData>(trackId, InstalledTrackLayerServices());
    }
    Item MakeSavedRoutes() override { return std::make_unique<SavedRoutesUserData>(); }
    Item MakePositionToDestination(const MapViewRouteRef& route) override
    {
        return std::make_unique<PositionToDestUserData>(route);
    }
    Item MakeOriginToDestination(const MapViewRouteRef& route) override
    {
        return std::make_unique<OriginToDestUserData>(route);
    }
    Item MakeRoutePoints(const MapViewRouteRef& route, bool endsOnly) override
    {
        return std::make_unique<RoutePointsUserData>(route, endsOnly);
    }
    Item MakeRoutePreview(const MapViewRouteRef& route) override { return std::make_unique<RoutePreviewUserData>(route); }
    Item MakeEditedRouteLine(const MapViewRouteRef& route) override { return std::make_unique<RouteLineUserData>(route); }
    Item MakeEditedRoutePoints(const MapViewRouteRef& route) override
    {
        return std::make_unique<RoutePointListUserData>(route);
    }
    Item MakeKmlPolylines() override { return std::make_unique<KmlPolylinesUserData>(InstalledHighlightLayerServices()); }
    Item MakeKmlPolygons() override { return std::make_unique<KmlPolygonsUserData>(InstalledHighlightLayerServices()); }
    Item MakeRouteHighlight(const MapViewRouteRef& route) override
    {
        return std::make_unique<RouteHighlightUserData>(route, InstalledHighlightLayerServices());
    }
    Item MakeTrackHighlight(uint32_t trackId) override
    {
        return std::make_unique<TrackHighlightUserData>(trackId, InstalledHighlightLayerServices());
    }
    Item MakeAreaPreview(const MapViewRouteRef& route) override
    {
        return std::make_unique<RouteAreaPreviewUserData>(route, InstalledHighlightLayerServices());
    }
    Item MakeTrackArea(uint32_t trackId, int mode) override
    {
        return std::make_unique<TrackAreaPreviewUserData>(trackId, mode, InstalledHighlightLayerServices());
    }
    Item MakeRoadRoute() override { return std::make_unique<ActiveRoadRouteUserData>(); }
    Item MakeRoadRoutePreview() override
    {
        return std::make_unique<RoadRoutePreviewUserData>(RoadRoutePreviewUserData::kMostAlternatives,
                                                          InstalledRoadRouteAlternatives());
    }
    bool HoldsRoadPath(MapDrawItem* roadRoute) override
    {
        if (auto* active = dynamic_cast<ActiveRoadRouteUserData*>(roadRoute))
            return active->HasPath();
        if (auto* preview = dynamic_cast<RoadRoutePreviewUserData*>(roadRoute))
            return preview->HasPath();
        return false;
    }
    void RefreshRouteLine(MapDrawItem* line) override
    {
        if (auto* ours = dynamic_cast<RouteLineUserData*>(line))
            ours->Refresh();
    }
    void ReloadRoutePoints(MapDrawItem* points) override
    {
        if (auto* ours = dynamic_cast<RoutePointListUserData*>(points))
            ours->Reload();
    }
    Item MakeReplayMarker() override { return std::make_unique<PlayTrackMarkerUserData>(); }
    void SetReplayedTrack(MapDrawItem* savedTracks, uint32_t trackId) override
    {
        if (auto* ours = dynamic_cast<SavedTracksUserData*>(savedTracks))
            ours->SetReplayTrackId(trackId);
    }
    void MoveReplayMarker(MapDrawItem* marker, double longitude, double latitude) override
    {
        if (auto* ours = dynamic_cast<PlayTrackMarkerUserData*>(marker))
            ours->MoveTo(longitude, latitude);
    }
    void SetArrowRouteActive(MapDrawItem* arrow, bool active) override
    {
        if (auto* ours = dynamic_cast<PositionArrowUserData*>(arrow))
            ours->SetRouteActive(active);
    }
    void SetArrowHeading(MapDrawItem* arrow, int heading) override
    {
        if (auto* ours = dynamic_cast<PositionArrowUserData*>(arrow))
            ours->SetHeading(heading);
    }
};

}  // namespace

std::shared_ptr<IMapUserLayerFactory> MakeProgramUserLayerFactory() { return std::make_shared<ProgramUserLayers>(); }

void CvnMapViewProvider::InitUserLayers()
{
    for (size_t i = 0; i < kUserLayerCount; ++i) {
        m_userLayers[i].level = kEntryStart[i].level;
        m_userLayers[i].enabled = kEntryStart[i].enabled;
    }
    IMapUserLayerFactory& make = *m_services.userLayers;
    SetUserLayer(kPositionArrow, make.MakePositionArrow());
    SetUserLayer(kActiveTrackNewest, make.MakeActiveTrack(kNewestPoints));
    SetUserLayer(kKmlPolylines, make.MakeKmlPolylines());
    SetUserLayer(kKmlPolygons, make.MakeKmlPolygons());
    SetUserLayer(kSavedTracks, make.MakeSavedTracks());
    SetUserLayer(kSavedRoutes, make.MakeSavedRoutes());
    SetUserLayer(kWaypoints, make.MakeWaypoints());
    ConnectUpdateRequests(kWaypoints);
    SetUserLayer(kOneTouchPoints, make.MakeOneTouchPoints());
    SetUserLayer(kActiveTrackRecorded, make.MakeActiveTrack(kRecordedPart));
    m_savedActiveTrackShown = m_userLayers[kActiveTrackNewest].enabled;
}

void CvnMapViewProvider::RemoveUserLayers(bool redraw)
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return;
    // Enabled or not: a switch may have changed since the entry was attached.
    for (UserLayer& layer : m_userLayers) {
        if (layer.item)
            draw->RemoveOverlayItem(layer.item.get(), layer.level);
    }
    if (redraw) {
        draw->Invalidate(1);
        update();
    }
}

void CvnMapViewProvider::AddUserLayers(bool redraw)
{
    MapDrawInterface* draw = MapDraw();
    if (draw == nullptr)
        return;
    // The renderer draws a level's items in the order they came.
    for (UserLayer& layer : m_userLayers) {
        if (layer.item && layer.enabled)
            draw->AddOverlayItem(layer.item.get(), layer.level);
    }
    if (redraw) {
        draw->Invalidate(1);
        update();
    }
}

void CvnMapViewProvider::ApplyRouteLayerSwitches()
{
    IMapUserLayerFactory& make = *m_services.userLayers;
    auto roadPath = [&](size_t entry) {
        MapDrawItem* item = m_userLayers[entry].item.get();
        return item != nullptr && m_routingMethod != 0 && make.HoldsRoadPath(item);
    };
    // In vehicle routing a go-to with a road path is drawn by the road drawing alone; routes
    // through route points, and every route outside vehicle routing, keep their straight lines.
    m_userLayers[kRoadRoute].enabled = roadPath(kRoadRoute);
    const bool straight = (m_activeRoute && m_activeRoute->Kind() != 0) || !m_userLayers[kRoadRoute].enabled;
    m_userLayers[kRouteHighlight].enabled = straight;
    m_userLayers[kPositionToDestination].enabled = straight;
    m_userLayers[kOriginToDestination].enabled = straight;

    m_userLayers[kRoadRoutePreview].enabled = roadPath(kRoadRoutePreview);
    m_userLayers[kRoutePreview].enabled =
        (m_routePreview && m_routePreview->Kind() != 0) || !m_userLayers[kRoadRoutePreview].enabled;

    m_userLayers[kActiveRoutePoints].enabled = true;
    m_userLayers[kPreviewRoutePoints].enabled = true;
}

// An item that asks for redraws of its own (a QObject with UpdateRequested()) gets them.
void CvnMapViewProvider::ConnectUpdateRequests(size_t entry)
{
    if (auto* item = dynamic_cast<QObject*>(m_userLayers[entry].item.get())) {
        if (item->metaObject()->indexOfSignal("UpdateRequested()") >= 0)
            connect(item, SIGNAL(UpdateRequested()), this, SLOT(UpdateScreen()));
    }
}

void CvnMapViewProvider::SetUserLayer(size_t entry, IMapUserLayerFactory::Item item)
{
    DropUserLayer(entry);
    m_userLayers[entry].item = std::move(item);
}

void CvnMapViewProvider::DropUserLayer(size_t entry)
{
    UserLayer& layer = m_userLayers[entry];
    if (!layer.item)
        return;
    // Normally detached already; the renderer must never hold a deleted item.
    if (MapDrawInterface* draw = MapDraw())
        draw->RemoveOverlayItem(layer.item.get(), layer.level);
    layer.item.reset();
}

void CvnMapViewProvider::DropAllUserLayers()
{
    for (size_t i = 0; i < kUserLayerCount; ++i)
        DropUserLayer(i);
}

void CvnMapViewProvider::TellArrowHeading(int heading)
{
    if (MapDrawItem* arrow = m_userLayers[kPositionArrow].item.get())
        m_services.userLayers->SetArrowHeading(arrow, heading);
}

bool CvnMapViewProvider::MoveReplayMarker(double longitude, double latitude)
{
    MapDrawItem* marker = m_userLayers[kReplayMarker].item.get();
    if (marker == nullptr)
        return false;
    m_services.userLayers->MoveReplayMarker(marker, longitude, latitude);
    return true;
}

void CvnMapViewProvider::NoteAreaViewMove()
{
    if (m_userLayers[kActiveTrackArea].item)
        m_areaViewMoved = true;
}

void CvnMapViewProvider::RecentreForRoute()
{
    const float course = m_lastPosition.course;
    if (MapDrawInterface* draw = MapDraw()) {
        const int heading = m_orientation == 0 && m_activeRoute ? m_guidance.bearingToTarget : static_cast<int>(course);
        draw->SetCenter(m_lastPosition.position.latitude, m_lastPosition.position.longitude,
                        static_cast<int16_t>(heading));
    }
    TellArrowHeading(static_cast<int>(course));
    if (MapDraw() != nullptr) {
        update();
        emit NorthUpChanged(GetNorthArrowAngle(), GetHeading(), IsHeadingFromGps());
    }
}

void CvnMapViewProvider::SetActiveRoute(const MapViewRouteRef& route)
{
    m_maneuverArrived = false;
    m_guidanceArrived = false;
    m_activeRoute = route;
    // The layers of a former route stay as they are until the route is cleared.
    if (!route)
        return;
    RemoveUserLayers(false);
    IMapUserLayerFactory& make = *m_services.userLayers;
    for (size_t entry : {kRouteHighlight, kPositionToDestination, kOriginToDestination, kActiveRoutePoints, kRoadRoute})
        DropUserLayer(entry);
    uint32_t trackId = 0;
    const bool followsTrack = route->FollowedTrack(trackId);
    if (m_showHiddenRoute || !followsTrack)
        SetUserLayer(kRouteHighlight, make.MakeRouteHighlight(route));
    else
        SetUserLayer(kRouteHighlight, make.MakeTrackHighlight(trackId));
    SetUserLayer(kActiveRoutePoints, make.MakeRoutePoints(route, followsTrack));
    SetUserLayer(kPositionToDestination, make.MakePositionToDestination(m_activeRoute));
    SetUserLayer(kOriginToDestination, make.MakeOriginToDestination(m_activeRoute));
    ConnectUpdateRequests(kOriginToDestination);
    SetUserLayer(kRoadRoute, make.MakeRoadRoute());
    ApplyRouteLayerSwitches();
    if (MapDrawItem* arrow = m_userLayers[kPositionArrow].item.get())
        make.SetArrowRouteActive(arrow, true);
    AddUserLayers(true);
    UpdateArrivalHighlight();
    RecentreForRoute();
}

void CvnMapViewProvider::ClearActiveRoute()
{
    RemoveUserLayers(false);
    for (size_t entry : {kRouteHighlight, kRoadRoute, kPositionToDestination, kOriginToDestination, kActiveRoutePoints})
        DropUserLayer(entry);
    if (MapDrawItem* arrow = m_userLayers[kPositionArrow].item.get())
        m_services.userLayers->SetArrowRouteActive(arrow, false);
    AddUserLayers(true);
    m_activeRoute.reset();
    m_arrivalHighlight = false;
    m_maneuverArrived = false;
    m_guidanceArrived = false;
    RecentreForRoute();
}

void CvnMapViewProvider::SetRoutePreview(const MapViewRouteRef& route)
{
    if (!route) {
        ClearRoutePreview();
        return;
    }
    m_routePreview = route;
    RemoveUserLayers(false);
    IMapUserLayerFactory& make = *m_services.userLayers;
    for (size_t entry : {kRoutePreview, kPreviewRoutePoints, kRoadRoutePreview})
        DropUserLayer(entry);
    uint32_t trackId = 0;
    const bool followsTrack = route->FollowedTrack(trackId);
    SetUserLayer(kRoutePreview, followsTrack ? make.MakeTrackRoutePreview(trackId) : make.MakeRoutePreview(route));
    SetUserLayer(kPreviewRoutePoints, make.MakeRoutePoints(route, followsTrack));
    SetUserLayer(kRoadRoutePreview, make.MakeRoadRoutePreview());
    ApplyRouteLayerSwitches();
    AddUserLayers(true);
}

void CvnMapViewProvider::ClearRoutePreview()
{
    m_routePreview.reset();
    if (!m_userLayers[kRoutePreview].item && !m_userLayers[kPreviewRoutePoints].item &&
        !m_userLayers[kRoadRoutePreview].item)
        return;
    RemoveUserLayers(false);
    for (size_t entry : {kRoutePreview, kPreviewRoutePoints, kRoadRoutePreview})
        DropUserLayer(entry);
    AddUserLayers(true);
}

void CvnMapViewProvider::ShowEditedRoute(const MapViewRouteRef& route)
{
    RemoveUserLayers(false);
    DropUserLayer(kEditedRouteLine);
    DropUserLayer(kEditedRoutePoints);
    if (route) {
        IMapUserLayerFactory& make = *m_services.userLayers;
        SetUserLayer(kEditedRouteLine, make.MakeEditedRouteLine(route));
        SetUserLayer(kEditedRoutePoints, make.MakeEditedRoutePoints(route));
    }
    AddUserLayers(true);
}

void CvnMapViewProvider::RefreshEditedRoute()
{
    MapDrawItem* line = m_userLayers[kEditedRouteLine].item.get();
    MapDrawItem* points = m_userLayers[kEditedRoutePoints].item.get();
    if (line == nullptr && points == nullptr)
        return;
    RemoveUserLayers(false);
    if (line != nullptr)
        m_services.userLayers->RefreshRouteLine(line);
    if (points != nullptr)
        m_services.userLayers->ReloadRoutePoints(points);
    AddUserLayers(true);
}

void CvnMapViewProvider::HideEditedRoute()
{
    // Either may be missing when its kind makes no item.
    if (!m_userLayers[kEditedRouteLine].item && !m_userLayers[kEditedRoutePoints].item)
        return;
    RemoveUserLayers(false);
    DropUserLayer(kEditedRouteLine);
    DropUserLayer(kEditedRoutePoints);
    AddUserLayers(true);
}

void CvnMapViewProvider::ShowAreaPreview(const MapViewRouteRef& route)
{
    RemoveUserLayers(false);
    // While the active track's area is shown its lines are off; the state to return to was
    // saved when that area came.
    if (!m_userLayers[kActiveTrackArea].item)
        m_savedActiveTrackShown = m_userLayers[kActiveTrackNewest].enabled;
    SetUserLayer(kAreaPreview, route ? m_services.userLayers->MakeAreaPreview(route) : nullptr);
    AddUserLayers(true);
}

void CvnMapViewProvider::ShowTrackArea(bool activeTrack, uint32_t trackId)
{
    RemoveUserLayers(false);
    if (!m_userLayers[kActiveTrackArea].item)
        m_savedActiveTrackShown = m_userLayers[kActiveTrackNewest].enabled;
    IMapUserLayerFactory& make = *m_services.userLayers;
    if (activeTrack) {
        const uint32_t active = IMapUserLayerFactory::kActiveTrackId;
        SetUserLayer(kActiveTrackArea, make.MakeTrackArea(active, kNewestPoints));
        SetUserLayer(kAreaPreview, make.MakeTrackArea(active, kRecordedPart));
        m_userLayers[kActiveTrackNewest].enabled = false;
        m_userLayers[kActiveTrackRecorded].enabled = false;
        m_areaViewMoved = false;
    } else {
        SetUserLayer(kAreaPreview, make.MakeTrackArea(trackId, kSavedTrackArea));
    }
    AddUserLayers(true);
}

void CvnMapViewProvider::HideAreaPreview()
{
    if (!m_userLayers[kAreaPreview].item && !m_userLayers[kActiveTrackArea].item)
        return;
    RemoveUserLayers(false);
    DropUserLayer(kAreaPreview);
    DropUserLayer(kActiveTrackArea);
    m_userLayers[kActiveTrackNewest].enabled = m_savedActiveTrackShown;
    m_userLayers[kActiveTrackRecorded].enabled = m_savedActiveTrackShown;
    AddUserLayers(true);
    m_areaViewMoved = false;
}

void CvnMapViewProvider::HideAreaPreviewOnly()
{
    if (!m_userLayers[kAreaPreview].item)
        return;
    RemoveUserLayers(false);
    DropUserLayer(kAreaPreview);
    AddUserLayers(true);
    m_areaViewMoved = false;
}

void CvnMapViewProvider::StartTrackReplay(uint32_t trackId, ReplayPositionSource source)
{
    // A replay without a position would leave a marker that nothing ends.
    if (!source)
        return;
    m_replaySource = std::move(source);
    RemoveUserLayers(false);
    SetUserLayer(kReplayMarker, m_services.userLayers->MakeReplayMarker());
    AddUserLayers(true);
    if (MapDrawItem* tracks = m_userLayers[kSavedTracks].item.get())
        m_services.userLayers->SetReplayedTrack(tracks, trackId);
    // Only the position timer moves the marker. Following on route runs it already, unless a
    // caller left the view to the fixes since (StartFollowingPosition).
    if (m_routingMethod == 0 || !IsFollowingByTimer())
        StopFollowingPosition();
}

void CvnMapViewProvider::StopTrackReplay()
{
    if (!m_replaySource)
        return;
    m_replaySource = nullptr;
    ApplyFollowingRule();
    RemoveUserLayers(false);
    ApplyRouteLayerSwitches();
    DropUserLayer(kReplayMarker);
    AddUserLayers(true);
    if (MapDrawItem* tracks = m_userLayers[kSavedTracks].item.get())
        m_services.userLayers->SetReplayedTrack(tracks, 0);
}

void CvnMapViewProvider::OnUpdateVNRoutePreviewData(bool)
{
    RemoveUserLayers(false);
    ApplyRouteLayerSwitches();
    AddUserLayers(true);
}

void CvnMapViewProvider::OnUpdateVNActiveRouteData(bool)
{
    RemoveUserLayers(false);
    ApplyRouteLayerSwitches();
    AddUserLayers(true);
}
