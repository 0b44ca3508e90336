// The map flow's side of the requests of other areas: the entry functions by which they reach
// it, and the slots that show a place, an object, a route or an area, replay a track and let the
// user pick one point or a series.
#include "MapFlowMngr.h"
#include "MapFlowParts.h"

#include "ActiveRouteServices.h"
#include "BaseMapPopUp.h"
#include "CPlayTrackProvider.h"
#include "CoordinateConversions.h"
#include "CorvanaControls.h"
#include "CvnMapControl.h"
#include "CvnMapViewProvider.h"
#include "ExecMessageBoxFlow.h"
#include "MapObjectLinks.h"
#include "MapObjectPopUps.h"
#include "MapOverlays.h"
#include "MapPointScreens.h"
#include "MapPreviewScreens.h"
#include "MapQuickInfoBars.h"
#include "MapRouteLinks.h"
#include "MapTrackLinks.h"
#include "RegularMapScreen.h"
#include "RouteObjectLinks.h"
#include "SearchNearbyServices.h"
#include "UiHelpers.h"
#include "WidgetsTransition.h"
#include "cvnMapQuickInfo.h"

#include <algorithm>
#include <cfloat>

namespace {

constexpr int kKeyboardOk = 16;

UIFlowMngr* MapFlow() { return FindFlow(QString(), QStringLiteral("MainMapFlow")); }

using MapFlowParts::Reconnect;

// The map flow shown in place of the caller.
UIFlowMngr* ShowInsteadOf(UIFlowMngr* flow, QWidget* caller)
{
    flow->show();
    if (caller != nullptr && caller != flow)
        caller->hide();
    return flow;
}

// The middle of a rectangle that may cross the 180th meridian (west above east), in -180..180.
double MiddleLongitude(const TMapRect& rect)
{
    double longitude = rect.west > rect.east ? (rect.west + rect.east + 360.0) * 0.5 : (rect.west + rect.east) * 0.5;
    while (longitude > 180.0)
        longitude -= 360.0;
    return longitude;
}

double MiddleLatitude(const TMapRect& rect) { return (rect.lat1 + rect.lat2) * 0.5; }

// The box of the drawing's points in degrees; an empty drawing gives the all-zero box, which
// normalising makes the world.
TMapRect BoundsOf(const std::shared_ptr<IMapViewRoute>& drawing)
{
    TMapRect rect;
    if (drawing == nullptr)
        return rect;
    const std::vector<IMapViewRoute::StorePoint> points = drawing->PointList();
    if (points.empty())
        return rect;
    rect.west = rect.lat2 = DBL_MAX;
    rect.east = rect.lat1 = -DBL_MAX;
    for (const IMapViewRoute::StorePoint& point : points) {
        const UgdsStorePoint_t raw{point.x, point.y};
        const double longitude = RawLongitudeToDegrees(raw);
        const double latitude = RawLatitudeToDegrees(raw);
        rect.west = std::min(rect.west, longitude);
        rect.east = std::max(rect.east, longitude);
        rect.lat2 = std::min(rect.lat2, latitude);
        rect.lat1 = std::max(rect.lat1, latitude);
    }
    return rect;
}

std::shared_ptr<IMapViewRoute> DrawingOf(const RouteManager::IRoutePtr& route)
{
    IMapRouteLink* link = GetMapRouteLink();
    if (link == nullptr || route == nullptr)
        return nullptr;
    return link->DrawingOf(route);
}

// The route's box as the route manager reports it, else the box of what the view draws of it;
// false when there is neither.
bool RouteBoxOf(const RouteManager::IRoutePtr& route, const std::shared_ptr<IMapViewRoute>& drawing, TMapRect& rect)
{
    IMapRouteLink* link = GetMapRouteLink();
    if (link != nullptr && route != nullptr && link->RouteBounds(route, rect))
        return true;
    if (drawing == nullptr)
        return false;
    rect = BoundsOf(drawing);
    return true;
}

// A preview includes the position only for a route built on the active track.
bool FollowsActiveTrack(const std::shared_ptr<IMapViewRoute>& drawing)
{
    uint32_t track = 0;
    return drawing != nullptr && drawing->FollowedTrack(track) && track == IMapUserLayerFactory::kActiveTrackId;
}

BaseMapPopUp* ShownPopUpOf(const QWidget* screen)
{
    for (BaseMapPopUp* popUp : screen->findChildren<BaseMapPopUp*>()) {
        if (!popUp->isHidden())
            return popUp;
    }
    return nullptr;
}

void CloseChildrenOfClass(QObject* flow, const char* className)
{
    for (QWidget* child : flow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->inherits(className))
            child->close();
    }
}

// Every other flow under the root frame that is not persistent hidden and closed, then the
// slot on the map flow, which shows.
UIFlowMngr* ReturnToMapWith(const char* slot)
{
    WidgetsTransition::ShowMainFrame();
    UIFlowMngr* map = MapFlow();
    if (map == nullptr)
        return nullptr;
    MapFlowParts::CloseFlowsBeside(map);
    QMetaObject::invokeMethod(map, slot, Qt::DirectConnection);
    if (!map->isVisible())
        map->show();
    return map;
}

class MapFlowEntries final : public IMapFlowEntries {
public:
    UIFlowMngr* StartPlayTrack(QWidget* caller, const char* cancelSlot, TMapRect rect, UserDataObjects::UdoID_t track,
                               IPlayTrackManager* manager) override
    {
        UIFlowMngr* flow = MapFlow();
        if (flow == nullptr)
            return nullptr;
        Reconnect(flow, SIGNAL(MapCanceled()), caller, cancelSlot);
        QMetaObject::invokeMethod(flow, "StartPlayTrack", Qt::DirectConnection, Q_ARG(TMapRect, rect),
                                  Q_ARG(const UserDataObjects::UdoID_t, track), Q_ARG(IPlayTrackManager*, manager));
        return ShowInsteadOf(flow, caller);
    }

    void StopPlayTrack() override
    {
        if (UIFlowMngr* flow = MapFlow())
            QMetaObject::invokeMethod(flow, "StopPlayTrack", Qt::DirectConnection);
    }

    void EndShowAreaOnMap() override
    {
        if (UIFlowMngr* flow = MapFlow())
            QMetaObject::invokeMethod(flow, "EndShowAreaOnMap", Qt::DirectConnection);
    }

    void Disconnect(QObject* receiver) override
    {
        UIFlowMngr* flow = MapFlow();
        if (flow != nullptr && receiver != nullptr)
            QObject::disconnect(flow, nullptr, receiver, nullptr);
    }

    UIFlowMngr* ViewOnMap(QWidget* caller, TMapRect rect, const char* cancelSlot, unsigned id) override
    {
        UIFlowMngr* flow = MapFlow();
        if (flow == nullptr)
            return nullptr;
        // Not broken first: each view request gets its own cancel.
        if (caller != nullptr && cancelSlot != nullptr)
            QObject::connect(flow, SIGNAL(MapCanceled()), caller, cancelSlot);
        QMetaObject::invokeMethod(flow, "OnViewOnMap", Qt::DirectConnection, Q_ARG(TMapRect, rect),
                                  Q_ARG(unsigned int, id));
        return ShowInsteadOf(flow, caller);
    }

    UIFlowMngr* GetPointFromMap(QWidget* caller, const char* pointSlot, const char* cancelSlot) override
    {
        UIFlowMngr* flow = MapFlow();
        if (flow == nullptr)
            return nullptr;
        Reconnect(flow, SIGNAL(MapCanceled()), caller, cancelSlot);
        Reconnect(flow, SIGNAL(PointOnMapData(IMapQuickInfo*)), caller, pointSlot);
        QMetaObject::invokeMethod(flow, "OnGetPointFromMap", Qt::DirectConnection);
        return ShowInsteadOf(flow, caller);
    }

    UIFlowMngr* GetMultiPointsFromMap(QWidget* caller, Routes::IRouteDataPtr route, const char* pointSlot,
                                      const char* confirmSlot, const char* cancelSlot) override
    {
        UIFlowMngr* flow = MapFlow();
        if (flow == nullptr)
            return nullptr;
        Reconnect(flow, SIGNAL(MapCanceled()), caller, cancelSlot);
        Reconnect(flow, SIGNAL(MapConfirmed()), caller, confirmSlot);
        Reconnect(flow, SIGNAL(PointOnMapData(IMapQuickInfo*)), caller, pointSlot);
        QMetaObject::invokeMethod(flow, "OnGetMultiPointsFromMap", Qt::DirectConnection,
                                  Q_ARG(Routes::IRouteDataPtr, route));
        return ShowInsteadOf(flow, caller);
    }

    bool UpdateMap() override
    {
        UIFlowMngr* flow = MapFlow();
        return flow != nullptr && InvokeBySignature(flow, "1UpdateMap()");
    }

    UIFlowMngr* PreviewOnMap(QWidget* caller, RouteManager::IRoutePtr route, const char* cancelSlot) override
    {
        UIFlowMngr* flow = MapFlow();
        if (flow == nullptr)
            return nullptr;
        Reconnect(flow, SIGNAL(MapCanceled()), caller, cancelSlot);
        QMetaObject::invokeMethod(flow, "OnPreviewOnMap", Qt::DirectConnection, Q_ARG(RouteManager::IRoutePtr, route));
        return ShowInsteadOf(flow, caller);
    }

    UIFlowMngr* PreviewAreaOnMap(QWidget* caller, RouteManager::IRoutePtr route, Routes::IRouteDataPtr data,
                                 const char* cancelSlot) override
    {
        UIFlowMngr* flow = MapFlow();
        if (flow == nullptr)
            return nullptr;
        Reconnect(flow, SIGNAL(MapCanceled()), caller, cancelSlot);
        QMetaObject::invokeMethod(flow, "OnPreviewAreaOnMap", Qt::DirectConnection,
                                  Q_ARG(RouteManager::IRoutePtr, route), Q_ARG(Routes::IRouteDataPtr, data));
        return ShowInsteadOf(flow, caller);
    }

    UIFlowMngr* Show() override { return ReturnToMapWith("OnMap"); }
    UIFlowMngr* ActiveTrackAreaShow() override { return ReturnToMapWith("OnActiveTrackAreaShow"); }
};

}  // namespace

void MapFlowMngr::RegisterRequestTypes()
{
    static MapFlowEntries entries;
    qRegisterMetaType<TMapRect>("TMapRect");
    qRegisterMetaType<UserDataObjects::UdoID_t>("UserDataObjects::UdoID_t");
    qRegisterMetaType<IPlayTrackManager*>("IPlayTrackManager*");
    qRegisterMetaType<Routes::IRouteDataPtr>("Routes::IRouteDataPtr");
    qRegisterMetaType<RouteManager::IRoutePtr>("RouteManager::IRoutePtr");
    qRegisterMetaType<IMapQuickInfo*>("IMapQuickInfo*");
    qRegisterMetaType<Tracks::ITrack_Ptr>("Tracks::ITrack_Ptr");
    qRegisterMetaType<const Tracks::ITrackInfo*>("const Tracks::ITrackInfo*");
    qRegisterMetaType<QWidget*>("QWidget*");
    SetMapFlowEntries(&entries);
}

// ---- Shared steps ----

void MapFlowMngr::CentreOn(double longitude, double latitude)
{
    if (m_view == nullptr)
        return;
    if (MapDrawInterface* draw = m_view->MapDraw())
        draw->ShowPosition(latitude, longitude);
}

void MapFlowMngr::FitView(const TMapRect& rect, bool includePosition, bool normalise)
{
    if (m_view == nullptr)
        return;
    m_view->ZoomToRect(rect.west, rect.east, std::max(rect.lat1, rect.lat2), std::min(rect.lat1, rect.lat2),
                       includePosition, normalise);
}

void MapFlowMngr::SetUpAreaControl(QWidget* widget, const TMapRect* bounds, bool includePosition)
{
    if (widget == nullptr)
        return;
    auto* control = widget->findChild<CvnMapControl*>(QStringLiteral("cvnMapControl"));
    if (control == nullptr) {
        control = new CvnMapControl(widget);
        control->setObjectName(QStringLiteral("cvnMapControl"));
    }
    control->setGeometry(widget->rect());
    control->SetMapViewInterface(m_view);
    if (m_view == nullptr)
        return;
    m_view->EndPanMode();
    if (bounds != nullptr)
        FitView(*bounds, includePosition, false);
}

// ---- A place or an object ----

void MapFlowMngr::OnViewOnMap(TMapRect rect, uint id)
{
    ShowMapScreen<MapViewScreen>();
    if (m_view == nullptr)
        return;
    m_view->EndPanMode();
    FitView(rect, false, true);
    if (id == 0) {
        // Across the 180th meridian the plain mean lies on the far side of the world.
        CentreOn(MiddleLongitude(rect), MiddleLatitude(rect));
        return;
    }
    m_view->ClearHighlightedObjects();
    const std::shared_ptr<SearchNearby::IUserDataManagers> store = SearchNearby::MakeUserDataManagers();
    UgdsStorePoint_t raw;
    MapDrawInterface* draw = m_view->MapDraw();
    if (store == nullptr || draw == nullptr || !store->GetObjectShortInfo(id, raw))
        return;
    EnginePoint point;
    draw->GeoToScreen(&point, RawLongitudeToDegrees(raw), RawLatitudeToDegrees(raw));
    m_view->AddHighlightedObject(id);
    m_centreOnPopup = false;
    OnPanScreenClick(QPoint(point.x, point.y));
    m_centreOnPopup = true;
}

// ---- Previews ----

void MapFlowMngr::OnPreviewOnMap(RouteManager::IRoutePtr route)
{
    m_multiPointMode = false;
    IMapRouteLink* link = GetMapRouteLink();
    if (link != nullptr && m_routePreview != nullptr && route != nullptr)
        link->SetPreviewRoute(*m_routePreview, route);
    MapPreviewScreen* old = findChild<MapPreviewScreen*>(QString(), Qt::FindDirectChildrenOnly);
    if (old != nullptr && old->isHidden())
        old->close();
    ShowMapScreen<MapPreviewScreen>();
    m_previewDrawing = DrawingOf(route);
    if (m_view == nullptr)
        return;
    m_view->EndPanMode();
    TMapRect bounds;
    if (link == nullptr || m_routePreview == nullptr || !link->PreviewBounds(*m_routePreview, bounds))
        bounds = BoundsOf(m_previewDrawing);
    FitView(bounds, FollowsActiveTrack(m_previewDrawing), true);
    CentreOn(MiddleLongitude(bounds), MiddleLatitude(bounds));
    m_view->SetRoutePreview(m_previewDrawing);

    // A route that is not on its own first test shows from where its position source stands.
    double longitude = 0.0;
    double latitude = 0.0;
    if (link != nullptr && route != nullptr && !link->RouteFirstTest(route) &&
        link->RouteSourcePosition(route, longitude, latitude))
        CentreOn(longitude, latitude);
}

void MapFlowMngr::OnPreviewAreaOnMap(RouteManager::IRoutePtr route, Routes::IRouteDataPtr data)
{
    m_multiPointMode = false;
    m_areaPreview = true;
    IMapRouteLink* link = GetMapRouteLink();
    if (link != nullptr && m_routePreview != nullptr && route != nullptr)
        link->SetPreviewRoute(*m_routePreview, route);
    ShowMapScreen<MapPreviewScreen>();
    if (auto* preview = qobject_cast<MapPreviewScreen*>(CurrentMapScreen())) {
        QString area;
        QString perimeter;
        if (link != nullptr && data != nullptr && link->AreaTexts(data, area, perimeter))
            preview->ShowArea(area, perimeter);
    }
    data.reset();
    m_previewDrawing = DrawingOf(route);
    if (m_view == nullptr)
        return;
    m_view->EndPanMode();
    TMapRect bounds;
    if (RouteBoxOf(route, m_previewDrawing, bounds))
        FitView(bounds, false, false);
    m_view->ShowAreaPreview(m_previewDrawing);
}

void MapFlowMngr::ClosePreview()
{
    auto* preview = qobject_cast<MapPreviewScreen*>(CurrentMapScreen());
    if (m_areaPreview) {
        if (preview != nullptr)
            preview->ResetPreview();
        if (m_view != nullptr)
            m_view->HideAreaPreviewOnly();
    }
    if (m_view != nullptr) {
        m_view->ClearRoutePreview();
        m_view->EndPanMode();
    }
    m_previewDrawing = nullptr;
    // The route calculation drops the preview's route; nothing without one.
    if (QObject* calculation = GetActiveRouteServices().RouteCalculationManager())
        InvokeBySignature(calculation, "1CleanPreview()");
    emit ClosePreviewSignal();
}

void MapFlowMngr::OnClosePreview() { ClosePreview(); }

void MapFlowMngr::OnPreviewGoClicked()
{
    IObjectRouteLink* routes = GetObjectRouteLink();
    if (routes == nullptr || !routes->ConfirmCancelRoute())
        return;
    // The preview provider starts its own route; without one the drawing is started directly.
    IMapRouteLink* link = GetMapRouteLink();
    if (link != nullptr && m_routePreview != nullptr)
        link->StartPreviewedRoute(*m_routePreview);
    else if (m_previewDrawing != nullptr)
        routes->StartRouteToObject(m_previewDrawing);
    m_previewDrawing = nullptr;
    if (m_view != nullptr) {
        m_view->ClearRoutePreview();
        m_view->EndPanMode();
    }
    MainMapFlowShow();
}

// ---- One point and a series ----

void MapFlowMngr::OnGetPointFromMap()
{
    ShowMapScreen<MapPointScreen>();
    if (m_view == nullptr)
        return;
    const cvnPositionData_t& position = m_view->LastPosition().position;
    CentreOn(position.longitude, position.latitude);
    m_view->EndPanMode();
}

void MapFlowMngr::OnClosePointFromMap()
{
    if (m_view != nullptr)
        m_view->EndPanMode();
}

void MapFlowMngr::OnPointScreenClick(QPoint point)
{
    QWidget* screen = CurrentMapScreen();
    if (screen == nullptr)
        return;
    cvnMapQuickInfo* pick = PickAt(point);
    RemovePopups(screen);
    auto* control = screen->findChild<CvnMapControl*>(QStringLiteral("cvnMapControl"));
    if (pick == nullptr || control == nullptr)
        return;
    auto* pin = new Pin(control);
    pin->SetQuickInfo(pick);
    pin->raise();
    pin->show();

    auto* map = qobject_cast<MapBaseScreen*>(screen);
    BaseMapPopUp* popUp = nullptr;
    if (pick->GetQuickInfoStyle() == 1) {
        popUp = new PointOnMapPopUp(control);
        if (map != nullptr)
            map->SetLatLongAndGoVisible(true, false);
        popUp->stackUnder(pin);
    } else {
        popUp = new QuickInfoBarPoint(control);
        if (map != nullptr)
            map->SetLatLongAndGoVisible(false, true);
    }
    connect(popUp, SIGNAL(SaveClicked()), this, SLOT(OnPointOnMapSave()));
    popUp->SetQuickInfo(pick);
    popUp->show();

    if (m_view != nullptr) {
        double latitude = 0.0;
        double longitude = 0.0;
        pick->GetPositionPair(latitude, longitude);
        m_view->AutoScrollTo(pick->GetScreenPoint(), QPoint(screen->width() / 2, (screen->height() / 4) * 3),
                             longitude, latitude);
    }
}

void MapFlowMngr::OnPointOnMapSave()
{
    if (m_multiPointMode)
        RemovePopups(VisibleScreen());
    else
        hide();
    emit PointOnMapData(m_pickResult != nullptr ? static_cast<IMapQuickInfo*>(m_pickResult.get()) : nullptr);
}

void MapFlowMngr::OnGetMultiPointsFromMap(Routes::IRouteDataPtr data)
{
    m_multiPointMode = true;
    if (CorvanaControls::IsKeypadNavigation())
        ShowMapScreen<MapPointScreen>();
    else
        ShowMapScreen<MapMultiPointsScreen>();
    if (m_view != nullptr) {
        m_view->EndPanMode();
        // The drawing follows the route data as the caller adds the points it is given.
        IMapRouteLink* link = GetMapRouteLink();
        if (link != nullptr && data != nullptr) {
            if (std::shared_ptr<IMapViewRoute> drawing = link->DrawingOfData(data))
                m_view->ShowEditedRoute(drawing);
        }
    }
    data.reset();
}

void MapFlowMngr::OnRoutePointAdded()
{
    if (m_multiPointMode && m_view != nullptr)
        m_view->RefreshEditedRoute();
}

void MapFlowMngr::OnAddMultiPointsConfirm()
{
    if (QWidget* screen = CurrentMapScreen()) {
        bool available = false;
        if (CorvanaControls::IsKeypadNavigation())
            available = PickAtKeypadCursor() != nullptr;
        else
            available = ShownPopUpOf(screen) != nullptr && m_pickResult != nullptr;
        if (available)
            OnPointOnMapSave();
        else if (!m_multiPointMode)
            ExecMessageBoxFlow(tr("Click on map to select point"), QString(), kKeyboardOk, nullptr, nullptr, QVariant(),
                               0);
    }
    if (m_multiPointMode) {
        if (m_view != nullptr)
            m_view->HideEditedRoute();
        m_multiPointMode = false;
        if (m_view != nullptr)
            m_view->EndPanMode();
        hide();
        emit MapConfirmed();
    }
}

void MapFlowMngr::OnAddMultiPointsCancel()
{
    if (m_multiPointMode) {
        if (m_view != nullptr)
            m_view->HideEditedRoute();
        m_multiPointMode = false;
    }
    if (m_view != nullptr)
        m_view->EndPanMode();
    emit MapCanceled();
}

// ---- Areas inside other screens ----

void MapFlowMngr::BeginShowRouteAreaOnMap(RouteManager::IRoutePtr route, QWidget* widget)
{
    const std::shared_ptr<IMapViewRoute> drawing = DrawingOf(route);
    TMapRect bounds;
    const bool bounded = RouteBoxOf(route, drawing, bounds);
    SetUpAreaControl(widget, bounded ? &bounds : nullptr, false);
    if (m_view != nullptr && widget != nullptr)
        m_view->ShowAreaPreview(drawing);
}

void MapFlowMngr::BeginShowTrackAreaOnMap(Tracks::ITrack_Ptr track, QWidget* widget, bool forActiveOrRetainedTrack)
{
    IMapTrackLink* tracks = GetMapTrackLink();
    const RouteManager::IRoutePtr route =
        tracks != nullptr && track != nullptr ? tracks->TrackAsRoute(track, forActiveOrRetainedTrack) : nullptr;
    TMapRect bounds;
    bool bounded = RouteBoxOf(route, DrawingOf(route), bounds);
    // Without the track's conversion the active track's own box stands in for it.
    double box[4] = {0.0, 0.0, 0.0, 0.0};
    if (!bounded && forActiveOrRetainedTrack && m_view != nullptr && m_view->GetActiveTrackBounds(box) != 0) {
        bounds = TMapRect{box[0], box[1], box[2], box[3]};
        bounded = true;
    }
    SetUpAreaControl(widget, bounded ? &bounds : nullptr, forActiveOrRetainedTrack);
    if (m_view == nullptr || widget == nullptr)
        return;
    m_view->ShowTrackArea(forActiveOrRetainedTrack,
                          tracks != nullptr && track != nullptr ? tracks->TrackId(track) : 0);
}

void MapFlowMngr::BeginShowTrackAreaOnMap(Tracks::ITrack_Ptr track, QWidget* widget)
{
    BeginShowTrackAreaOnMap(std::move(track), widget, false);
}

void MapFlowMngr::ReshowActiveTrackAreaOnMap(const Tracks::ITrackInfo* track)
{
    if (m_view == nullptr || m_view->MapDraw() == nullptr)
        return;
    IMapTrackLink* tracks = GetMapTrackLink();
    const RouteManager::IRoutePtr route =
        tracks != nullptr && track != nullptr ? tracks->TrackInfoAsRoute(track) : nullptr;
    TMapRect bounds;
    if (RouteBoxOf(route, DrawingOf(route), bounds)) {
        FitView(bounds, true, false);
        return;
    }
    // Without the conversion, the active track's own box while its area shows.
    double box[4] = {0.0, 0.0, 0.0, 0.0};
    if (m_view->GetActiveTrackBounds(box) != 0)
        m_view->ZoomToRectIfShown(box[0], box[2], box[1], box[3]);
}

void MapFlowMngr::EndShowAreaOnMap()
{
    if (m_view == nullptr)
        return;
    m_view->EndPanMode();
    m_view->HideAreaPreview();
}

// ---- The active track's area ----

void MapFlowMngr::OnActiveTrackAreaShow()
{
    ShowMapScreen<MapAreaScreen>();
    if (m_view == nullptr)
        return;
    m_view->EndPanMode();
    double box[4] = {0.0, 0.0, 0.0, 0.0};
    if (m_view->GetActiveTrackBounds(box) != 0)
        m_view->ZoomToRect(box[0], box[2], box[1], box[3], true, true);
    m_view->ShowTrackArea(true, 0);
    m_view->SetAreaDisplay(true);
    m_view->UpdateActiveTrackArea();
}

void MapFlowMngr::OnMapAfterMapAreaScreen()
{
    if (m_view != nullptr) {
        m_view->EndPanMode();
        m_view->HideAreaPreview();
    }
    ShowMapScreen<MapRegularScreen>();
    if (MapAreaScreen* area = findChild<MapAreaScreen*>(QString(), Qt::FindDirectChildrenOnly))
        area->close();
    if (m_view != nullptr)
        m_view->SetAreaDisplay(false);
}

// ---- Track replay ----

void MapFlowMngr::StartPlayTrack(TMapRect rect, UserDataObjects::UdoID_t track, IPlayTrackManager* manager)
{
    m_playTrack = manager;
    // The replay screen belongs to the track screens, which make it under this flow.
    HideMapScreens();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->inherits("PlayTrackScreen")) {
            child->show();
            break;
        }
    }
    if (m_view == nullptr)
        return;
    if (manager != nullptr)
        m_view->StartTrackReplay(track, ReplayPositionSourceOf(manager));
    m_view->EndPanMode();
    FitView(rect, false, true);
    CentreOn(MiddleLongitude(rect), MiddleLatitude(rect));
}

void MapFlowMngr::StopPlayTrack()
{
    if (m_playTrack == nullptr)
        return;
    if (m_view != nullptr) {
        m_view->StopTrackReplay();
        m_view->EndPanMode();
    }
    CloseChildrenOfClass(this, "PlayTrackScreen");
    m_playTrack = nullptr;
}
