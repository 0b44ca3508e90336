// The map flow's picking, pop-ups and object commands.
#include "MapFlowMngr.h"
#include "MapFlowParts.h"

#include "CorvanaControls.h"
#include "CvnMapControl.h"
#include "CvnMapViewProvider.h"
#include "ExecMessageBoxFlow.h"
#include "FileUtils.h"
#include "MapObjectLinks.h"
#include "MapObjectPopUps.h"
#include "MapOverlays.h"
#include "MapPointScreens.h"
#include "MapPreviewScreens.h"
#include "MapQuickInfoBars.h"
#include "MediaKinds.h"
#include "NearestObjectsListScreen.h"
#include "ObjectCreationWarnings.h"
#include "ProductConfig.h"
#include "TescaMessageBox.h"
#include "TideStationLink.h"
#include "UiHelpers.h"
#include "WidgetsTransition.h"
#include "cvnMapQuickInfo.h"

namespace {

IMapUserDataLink* g_userData = nullptr;
IGeocacheScreensLink* g_geocacheScreens = nullptr;
IObjectRouteLink* g_objectRoute = nullptr;
IMapAwardsLink* g_awards = nullptr;

constexpr int kModalTimeoutMs = 600000;
constexpr int kAwardTimeoutMs = 15000;
constexpr int kQuestionYesNo = 8204;
constexpr int kWarningCancel = 4098;
constexpr int kWarningKeyboardOk = 4112;
constexpr int kKeyboardOk = 16;

const char* const kBackEvent = "2BackEvent(UIFlowMngr*)";

bool IsModelKind3() { return ProductConfig::GetModelKind() == 3; }

using MapFlowParts::Reconnect;

// The pop-up of a kind and style; null for kinds without one.
BaseMapPopUp* MakePopUp(int kind, bool bubble, QWidget* parent)
{
    switch (kind) {
    case cvnMapQuickInfo::kMapPoint:
        return bubble ? static_cast<BaseMapPopUp*>(new ObjectQuickInfoPopUp(parent)) : new QuickInfoBarObject(parent);
    case cvnMapQuickInfo::kWaypoint:
    case cvnMapQuickInfo::kChildWaypoint:
        return bubble ? static_cast<BaseMapPopUp*>(new WaypointPopUp(parent)) : new QuickInfoBarWaypoint(parent);
    case cvnMapQuickInfo::kGeocache:
        return bubble ? static_cast<BaseMapPopUp*>(new GeocachePopUp(parent)) : new QuickInfoBarGeocache(parent);
    case cvnMapQuickInfo::kMediaPoint:
        if (!bubble)
            return new QuickInfoBarMedia(parent);
        return ProductConfig::HasMedia() ? new MediaPopUp(parent) : nullptr;
    case cvnMapQuickInfo::kTrack:
        return bubble ? static_cast<BaseMapPopUp*>(new TrackPopUp(parent)) : new QuickInfoBarTrack(parent);
    case cvnMapQuickInfo::kMapObject:
    case cvnMapQuickInfo::kMapEngineObject:
        return bubble ? static_cast<BaseMapPopUp*>(new POIPopUp(parent)) : new QuickInfoBarPOI(parent);
    default:
        return nullptr;
    }
}

// The pop-up of a screen that is still up (one closed before waits for its deletion).
BaseMapPopUp* ShownPopUp(const QWidget* screen)
{
    if (screen == nullptr)
        return nullptr;
    for (BaseMapPopUp* popUp : screen->findChildren<BaseMapPopUp*>()) {
        if (!popUp->isHidden())
            return popUp;
    }
    return nullptr;
}

using MapFlowParts::VisibleChild;

}  // namespace

void SetMapUserDataLink(IMapUserDataLink* link) { g_userData = link; }
IMapUserDataLink* GetMapUserDataLink() { return g_userData; }
void SetGeocacheScreensLink(IGeocacheScreensLink* link) { g_geocacheScreens = link; }
IGeocacheScreensLink* GetGeocacheScreensLink() { return g_geocacheScreens; }
void SetObjectRouteLink(IObjectRouteLink* link) { g_objectRoute = link; }
IObjectRouteLink* GetObjectRouteLink() { return g_objectRoute; }
void SetMapAwardsLink(IMapAwardsLink* link) { g_awards = link; }
IMapAwardsLink* GetMapAwardsLink() { return g_awards; }

void RegisterMapObjectTypes()
{
    qRegisterMetaType<UserDataObjects::UdoID_t>("UserDataObjects::UdoID_t");
    qRegisterMetaType<MapWaypoints::IWaypointPtr*>("MapWaypoints::IWaypointPtr*");
    qRegisterMetaType<Tracks::ITrack_Ptr>("Tracks::ITrack_Ptr");
    qRegisterMetaType<MapTracks::ITracksDataProvider_Ptr>("MapTracks::ITracksDataProvider_Ptr");
    qRegisterMetaType<Tracks::ITracksFuncProvider_Ptr>("Tracks::ITracksFuncProvider_Ptr");
    qRegisterMetaType<ns_PlaceSearch::ISearchableMapObject_Ptr>("ns_PlaceSearch::ISearchableMapObject_Ptr");
}

UIFlowMngr* StartTrackDetailsFlow(CTrackDetailsCreator* creator, Tracks::ITrack_Ptr track,
                                  const MapTracks::ITracksDataProvider_Ptr& data,
                                  const Tracks::ITracksFuncProvider_Ptr& functions, bool refresh, bool start,
                                  const QString& instance)
{
    if (data == nullptr || creator == nullptr)
        return nullptr;
    if (refresh || data->IsActiveTrack(track))
        data->UpdateActiveTrack(1);
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("TrackDetailsFlow"),
                                       instance.isNull() ? QStringLiteral("TrackDetails") : instance, false);
    if (flow == nullptr)
        return nullptr;
    RegisterMapObjectTypes();
    const char* signal = SIGNAL(sigInitializeData(MapTracks::ITracksDataProvider_Ptr, Tracks::ITrack_Ptr,
                                                  Tracks::ITracksFuncProvider_Ptr, bool));
    const char* slot = SLOT(OnInitializeData(MapTracks::ITracksDataProvider_Ptr, Tracks::ITrack_Ptr,
                                             Tracks::ITracksFuncProvider_Ptr, bool));
    Reconnect(creator, signal, flow, slot);
    emit creator->sigInitializeData(data, std::move(track), functions, refresh);
    QObject::disconnect(creator, signal, flow, slot);
    if (start)
        flow->Start();
    return flow;
}

UIFlowMngr* StartStoredTrackDetailsFlow(UserDataObjects::UdoID_t id)
{
    IMapUserDataLink* link = GetMapUserDataLink();
    const MapTracks::ITracksDataProvider_Ptr data = link != nullptr ? link->CreateTracksDataProvider() : nullptr;
    Tracks::ITrack_Ptr track = data != nullptr ? data->GetTrack(id) : nullptr;
    if (track == nullptr)
        return nullptr;
    CTrackDetailsCreator creator;
    return StartTrackDetailsFlow(&creator, std::move(track), data, link->CreateTracksFuncProvider(), false, true);
}

UIFlowMngr* TideStationFlowFor(const ns_PlaceSearch::ISearchableMapObject_Ptr& station)
{
    UIFlowMngr* flow =
        GetOrCreateFlow(QStringLiteral("TideCurrentFlow"), QStringLiteral("TidesFlowInstance_POIList"), false);
    if (flow == nullptr)
        return nullptr;
    RegisterMapObjectTypes();
    InvokeBySignature(flow, "1SetMapObject(ns_PlaceSearch::ISearchableMapObject_Ptr)",
                      Q_ARG(ns_PlaceSearch::ISearchableMapObject_Ptr, station));
    return flow;
}

UIFlowMngr* StartPOIDetailsFlow(CPOIDetailsCreator* creator, const ns_PlaceSearch::ISearchableMapObject_Ptr& object)
{
    if (creator == nullptr)
        return nullptr;
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("POIDetailsFlow"), QStringLiteral("POIDetailsFlow"), false);
    if (flow == nullptr)
        return nullptr;
    RegisterMapObjectTypes();
    const char* signal = SIGNAL(sigDoInitialize(ns_PlaceSearch::ISearchableMapObject_Ptr));
    const char* slot = SLOT(OnInitialize(ns_PlaceSearch::ISearchableMapObject_Ptr));
    Reconnect(creator, signal, flow, slot);
    emit creator->sigDoInitialize(object);
    QObject::disconnect(creator, signal, flow, slot);
    return flow;
}

// ---- Picking ----

cvnMapQuickInfo* MapFlowMngr::PickAt(QPoint point)
{
    if (m_pickResult == nullptr) {
        if (m_view == nullptr || !m_services.pickResult)
            return nullptr;
        m_pickResult = m_services.pickResult(*m_view);
        if (m_pickResult == nullptr)
            return nullptr;
    }
    m_keypadDetailsArmed = true;
    m_pickResult->PickAt(point);
    return m_pickResult.get();
}

cvnMapQuickInfo* MapFlowMngr::PickAtKeypadCursor()
{
    QPoint cursor;
    if (!CorvanaControls::IsKeypadNavigation() || m_view == nullptr || !m_view->GetKeypadCursor(&cursor))
        return nullptr;
    return PickAt(cursor);
}

void MapFlowMngr::OnPanScreenClick(QPoint point)
{
    QWidget* screen = CurrentMapScreen();
    const BaseMapPopUp* old = ShownPopUp(screen);
    const bool hadPopUp = old != nullptr;
    const bool onScreen = hadPopUp && old->geometry().intersects(screen->geometry());
    RemovePopups(screen);
    if (hadPopUp && m_pickResult != nullptr && point != m_pickResult->GetScreenPoint() && onScreen)
        return;
    if (PickAt(point) != nullptr)
        ShowPopupFor(screen);
}

void MapFlowMngr::ShowPopupFor(QWidget* screen)
{
    if (screen == nullptr || m_pickResult == nullptr)
        return;
    auto* control = screen->findChild<CvnMapControl*>(QStringLiteral("cvnMapControl"));
    if (control == nullptr)
        return;
    cvnMapQuickInfo& pick = *m_pickResult;
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    const int kind = pick.kind;
    const int mode = pick.GetQuickInfoMode();
    const int style = pick.GetQuickInfoStyle();

    Pin* pin = nullptr;
    if (!keypad && (kind == cvnMapQuickInfo::kMapPoint || mode == 0 || style == 0)) {
        pin = new Pin(control);
        pin->SetQuickInfo(&pick);
        pin->lower();
        pin->show();
    }
    if (mode == 0)
        return;

    const bool bubble = style == 1;
    auto* map = qobject_cast<MapBaseScreen*>(screen);
    BaseMapPopUp* popUp = MakePopUp(kind, bubble, control);
    if (popUp != nullptr) {
        if (kind == cvnMapQuickInfo::kMapPoint)
            connect(popUp, SIGNAL(NewWptClicked()), this, SLOT(OnNewWptClicked()));
        else
            connect(popUp, SIGNAL(DetailsClicked()), this, SLOT(OnDetailsClicked()));
        if (bubble) {
            if (pin != nullptr && kind == cvnMapQuickInfo::kMapPoint)
                popUp->stackUnder(pin);
            connect(popUp, SIGNAL(GoClicked()), this, SLOT(OnPopUpGoClicked()));
            if (map != nullptr)
                map->SetLatLongAndGoVisible(true, VisibleChild<MapPreviewScreen>(this) != nullptr);
            popUp->lower();
        } else if (map != nullptr) {
            map->SetLatLongAndGoVisible(false, true);
        }
        popUp->SetQuickInfo(&pick);
        if (m_destHighlight != nullptr)
            m_destHighlight->lower();
        popUp->show();
    }

    const int y = keypad ? (screen->height() / 5) * 3 : (screen->height() / 4) * 3;
    ScrollPickTo(QPoint(screen->width() / 2, y));
}

void MapFlowMngr::ScrollPickTo(QPoint target)
{
    if (!m_centreOnPopup || m_view == nullptr || m_pickResult == nullptr)
        return;
    double latitude = 0.0;
    double longitude = 0.0;
    m_pickResult->GetPositionPair(latitude, longitude);
    m_view->AutoScrollTo(m_pickResult->GetScreenPoint(), target, longitude, latitude);
}

void MapFlowMngr::OnPanScreenLongClick(QPoint) { RemovePopups(VisibleScreen()); }

void MapFlowMngr::OnHidePopups() { RemovePopups(CurrentMapScreen()); }

void MapFlowMngr::OnShowPin(QPoint point)
{
    QWidget* screen = CurrentMapScreen();
    RemovePopups(screen);
    cvnMapQuickInfo* pick = PickAt(point);
    auto* control = screen != nullptr ? screen->findChild<CvnMapControl*>(QStringLiteral("cvnMapControl")) : nullptr;
    if (pick == nullptr || control == nullptr)
        return;
    auto* pin = new Pin(control);
    pin->SetQuickInfo(pick);
    pin->show();
}

void MapFlowMngr::OnShowQuickInfo()
{
    QWidget* screen = CurrentMapScreen();
    RemovePopups(screen);
    auto* control = screen != nullptr ? screen->findChild<CvnMapControl*>(QStringLiteral("cvnMapControl")) : nullptr;
    if (control == nullptr || m_pickResult == nullptr)
        return;
    cvnMapQuickInfo& pick = *m_pickResult;
    auto* pin = new Pin(control);
    pin->SetQuickInfo(&pick);
    pin->show();
    auto* popUp = new PointOnMapPopUp(control);
    // The saving of a picked point comes with the map requests of other areas.
    if (metaObject()->indexOfSlot("OnPointOnMapSave()") >= 0)
        connect(popUp, SIGNAL(SaveClicked()), this, SLOT(OnPointOnMapSave()));
    popUp->SetQuickInfo(&pick);
    popUp->stackUnder(pin);
    popUp->show();
    ScrollPickTo(QPoint(screen->width() / 2, (screen->height() / 4) * 3));
    if (auto* map = qobject_cast<MapBaseScreen*>(screen)) {
        QString text = pick.GetCoordinateText1() + QStringLiteral(" / ") + pick.GetCoordinateText2();
        const QString zone = pick.GetCoordinateText3();
        if (!zone.isEmpty())
            text += QStringLiteral(" / ") + zone;
        map->SetLatLonText(text);
    }
}

// ---- Details ----

void MapFlowMngr::OnDetailsClicked()
{
    if (m_pickResult != nullptr && IsMapPanned())
        OnListItemDetailsClicked();
}

void MapFlowMngr::OnListItemDetailsClicked()
{
    if (m_pickResult == nullptr || (CorvanaControls::IsKeypadNavigation() && !m_keypadDetailsArmed))
        return;
    const uint32_t id = m_pickResult->GetObjectId();
    switch (m_pickResult->kind) {
    case cvnMapQuickInfo::kWaypoint:
    case cvnMapQuickInfo::kChildWaypoint:
        ShowWaypointDetails(id, false);
        break;
    case cvnMapQuickInfo::kGeocache:
        if (IGeocacheScreensLink* link = GetGeocacheScreensLink()) {
            if (link->ShowGeocacheFlow(GeocachePage::kDetails, id, this, "1OnDestroyOverlappedFlowWithUpdate()"))
                hide();
        }
        break;
    case cvnMapQuickInfo::kMediaPoint:
        ShowMediaFile(m_pickResult->GetMediaText());
        break;
    case cvnMapQuickInfo::kTrack:
        if (ProductConfig::GetFlag10() || IsModelKind3())
            ShowTrackDetails(id);
        break;
    case cvnMapQuickInfo::kMapObject:
    case cvnMapQuickInfo::kMapEngineObject:
        if (ProductConfig::HasPoiSearch() || IsModelKind3())
            ShowPoiDetails();
        break;
    default:
        break;
    }
}

void MapFlowMngr::ShowTrackDetails(uint32_t id)
{
    UIFlowMngr* flow = StartStoredTrackDetailsFlow(id);
    if (flow == nullptr)
        return;
    Reconnect(flow, kBackEvent, this, "1OnBackEvent(UIFlowMngr*)");
    hide();
}

void MapFlowMngr::ShowPoiDetails()
{
    const ns_PlaceSearch::ISearchableMapObject_Ptr object = m_pickResult->GetObjectPointer();
    TideCurrentStationInfo station;
    ITideStationLink* tides = GetTideStationLink();
    if (object != nullptr && tides != nullptr && tides->GetStationInfo(object, station)) {
        UIFlowMngr* flow = TideStationFlowFor(object);
        if (flow == nullptr)
            return;
        Reconnect(flow, kBackEvent, this, "1OnBackEvent(UIFlowMngr*)");
        flow->Start();
        hide();
        return;
    }
    if (object == nullptr)
        return;
    CPOIDetailsCreator creator;
    UIFlowMngr* flow = StartPOIDetailsFlow(&creator, object);
    if (flow == nullptr)
        return;
    Reconnect(flow, kBackEvent, this, "1OnBackEvent(UIFlowMngr*)");
    flow->Start();
    hide();
}

void MapFlowMngr::Waypoint_ViewDetails(int id) { ShowWaypointDetails(static_cast<uint32_t>(id), false); }

void MapFlowMngr::Waypoint_Description(int id) { ShowWaypointDetails(static_cast<uint32_t>(id), true); }

// Nothing yet: the favourite flag of a stored waypoint has no link from the map.
void MapFlowMngr::Waypoint_Favorite(int) {}

void MapFlowMngr::ShowWaypointDetails(uint32_t id, bool withDescription)
{
    m_shownWaypoint = id;
    m_parentGeocacheCode.clear();
    UIFlowMngr* flow =
        GetOrCreateFlow(QStringLiteral("WptDetailsFlow"), QStringLiteral("WptDetailsFlowMapInstance"), false);
    if (flow == nullptr)
        return;
    RegisterMapObjectTypes();
    InvokeBySignature(flow, "1viewWaypoint(UserDataObjects::UdoID_t)", Q_ARG(UserDataObjects::UdoID_t, id));
    MapWaypoints::IWaypointPtr waypoint;
    InvokeBySignature(flow, "1QueryInterface(MapWaypoints::IWaypointPtr*)", Q_ARG(MapWaypoints::IWaypointPtr*, &waypoint));
    const char* back = kBackEvent;
    if (waypoint != nullptr) {
        m_parentGeocacheCode = waypoint->GetParentGeocacheCode();
        if (waypoint->HasParentGeocache()) {
            Reconnect(flow, "2sigViewParentGeocache()", this, "1OnViewParentGeocache()");
            back = "2exit(bool)";
        }
    }
    Reconnect(flow, back, this, "1OnDestroyOverlappedFlowWithUpdate()");
    flow->Start();
    if (withDescription)
        InvokeBySignature(flow, "1ShowDescription()");
    hide();
}

void MapFlowMngr::OnViewParentGeocache()
{
    IMapUserDataLink* store = GetMapUserDataLink();
    const uint32_t parent = store != nullptr ? store->FindGeocacheByCode(m_parentGeocacheCode) : 0;
    if (parent == 0) {
        ExecMessageBoxFlow(tr("Parent Geocache not found"), tr("Warning"), kWarningKeyboardOk, nullptr, nullptr,
                           QVariant(), 0);
        OnDestroyOverlappedFlowWithUpdate();
        return;
    }
    IGeocacheScreensLink* screens = GetGeocacheScreensLink();
    if (screens != nullptr && screens->ShowGeocacheFlow(GeocachePage::kDetails, parent, this, "1OnExitParentGCFlow()"))
        hide();
    else
        OnDestroyOverlappedFlowWithUpdate();
}

void MapFlowMngr::OnExitParentGCFlow()
{
    UIFlowMngr* flow =
        GetOrCreateFlow(QStringLiteral("WptDetailsFlow"), QStringLiteral("WptDetailsFlowMapInstance"), false);
    if (flow == nullptr) {
        OnDestroyOverlappedFlowWithUpdate();
        return;
    }
    RegisterMapObjectTypes();
    InvokeBySignature(flow, "1viewWaypoint(UserDataObjects::UdoID_t)",
                      Q_ARG(UserDataObjects::UdoID_t, m_shownWaypoint));
    Reconnect(flow, "2sigViewParentGeocache()", this, "1OnViewParentGeocache()");
    Reconnect(flow, kBackEvent, this, "1OnDestroyOverlappedFlowWithUpdate()");
    flow->Start();
    hide();
}

// ---- Geocaches ----

void MapFlowMngr::ShowGeocachePage(int page, int id)
{
    IGeocacheScreensLink* link = GetGeocacheScreensLink();
    if (link != nullptr && link->ShowGeocacheFlow(static_cast<GeocachePage>(page), static_cast<uint32_t>(id), this,
                                                  "1OnDestroyOverlappedFlow()"))
        hide();
}

void MapFlowMngr::Geocache_ViewDetails(int id) { ShowGeocachePage(static_cast<int>(GeocachePage::kDetails), id); }

void MapFlowMngr::Geocache_Description(int id)
{
    ShowGeocachePage(static_cast<int>(GeocachePage::kDescription), id);
}

void MapFlowMngr::Geocache_RecentLogs(int id) { ShowGeocachePage(static_cast<int>(GeocachePage::kLogs), id); }

void MapFlowMngr::Geocache_Hints(int id) { ShowGeocachePage(static_cast<int>(GeocachePage::kHints), id); }

void MapFlowMngr::Geocache_Found(int id) { LogVisitAndStopRoute(id, 1, true); }

void MapFlowMngr::Geocache_NotFound(int id) { LogVisitAndStopRoute(id, 2, false); }

void MapFlowMngr::Geocache_NeedsMaintenance(int id) { LogVisitAndStopRoute(id, 8, false); }

void MapFlowMngr::LogVisitAndStopRoute(int id, int logType, bool findNext)
{
    // A visit that was not logged leaves the route to the geocache running.
    if (!LogGeocache(static_cast<uint32_t>(id), true, logType, findNext, QString(), false))
        return;
    if (IObjectRouteLink* route = GetObjectRouteLink())
        route->StopRoute();
    if (m_view != nullptr)
        m_view->EndPanMode();
}

void MapFlowMngr::Geocache_AddFieldNote(int id)
{
    QString text;
    if (TescaMessageBox::ShowTextInput(this, tr("Field Note"), text, 500) && !text.isEmpty())
        LogGeocache(static_cast<uint32_t>(id), false, 63, false, text, false);
}

void MapFlowMngr::Geocache_Favorite(int id) { LogGeocache(static_cast<uint32_t>(id), false, 63, false, QString(), true); }

void MapFlowMngr::SetGeocacheFound()
{
    if (m_pickResult == nullptr)
        return;
    LogGeocache(m_pickResult->GetObjectId(), true, 1, false, QString(), false);
    if (m_view != nullptr)
        m_view->UpdateScreen();
    // The pick result may be gone with a reload during the question.
    if (m_pickResult != nullptr)
        emit MapClicked(m_pickResult->GetScreenPoint());
}

bool MapFlowMngr::LogGeocache(uint32_t id, bool statusChange, int logType, bool findNext, QString text,
                              bool toggleFavourite)
{
    IMapUserDataLink* store = GetMapUserDataLink();
    if (id == 0 || store == nullptr)
        return false;
    MapGeocaches::IGeocachePtr geocache = store->FindGeocache(id);
    if (geocache == nullptr)
        return false;

    bool changed = false;
    if (statusChange) {
        if (text.isEmpty()) {
            text = store->GetStatusText(logType);
            const int answer = TescaMessageBox::ExecModal(nullptr, tr("Enter Comments?"), tr("Comments"), QString(),
                                                          kQuestionYesNo, kModalTimeoutMs);
            if (answer == MessageBoxFlags::kResultCancel)
                return false;
            if (answer == MessageBoxFlags::kResultYes)
                TescaMessageBox::ShowTextInput(this, tr("Log your visit"), text, 500);
        }
        geocache->SetStatus(logType, text);
        changed = true;
    } else if (!text.isEmpty()) {
        const int noteKind = logType == 8 ? 32 : logType == 2 ? 4 : logType == 1 ? 2 : 512;
        changed = geocache->AddFieldNote(noteKind, text);
    }
    if (toggleFavourite) {
        geocache->SetFavorite(!geocache->IsFavorite());
        changed = true;
    }
    const bool saved = changed && geocache->Save() == 0;

    // The awards count a find: a note, a favourite or another status reached none.
    IMapAwardsLink* awards = saved && statusChange && logType == 1 ? GetMapAwardsLink() : nullptr;
    if (awards != nullptr) {
        for (const MapAward& award : awards->UpdateAwards(id)) {
            // The box has no line of its own for the extra text.
            const QString text =
                award.extraText.isEmpty() ? award.text : award.text + QStringLiteral("<br>") + award.extraText;
            ExecMessageBoxFlow(text, award.title, kKeyboardOk, nullptr, nullptr, QVariant(), kAwardTimeoutMs);
        }
    }

    if (saved && statusChange && findNext) {
        if (GetMessageBoxCount(false) > 0)
            ConnectMessageBoxClosed(this, SLOT(FindClosestGeocache()));
        else
            FindClosestGeocache();
    }
    return saved;
}

void MapFlowMngr::FindClosestGeocache()
{
    if (GetMessageBoxCount(false) > 0)
        return;
    DisconnectMessageBoxClosed(this, SLOT(FindClosestGeocache()));
    const QString question =
        IsModelKind3() ? tr("Would you like to find the next nearest Cache?") : tr("Find next closest Geocache?");
    if (TescaMessageBox::ExecModal(nullptr, question, tr("Geocache"), QString(), kQuestionYesNo, kModalTimeoutMs) !=
        MessageBoxFlags::kResultYes)
        return;

    double longitude = 0.0;
    double latitude = 0.0;
    if (m_view != nullptr) {
        longitude = m_view->LastPosition().position.longitude;
        latitude = m_view->LastPosition().position.latitude;
    }
    if (VisibleChild<MapControlsScreen>(this) == nullptr) {
        MapFlowParts::CloseFlowsBeside(this);
    }
    UIFlowMngr* search = GetOrCreateFlow(QStringLiteral("SearchNearbyFlow"), QStringLiteral("MainSearchNearbyFlow"), false);
    if (search == nullptr) {
        show();
        return;
    }
    InvokeBySignature(search, "1SetPosition(double,double)", Q_ARG(double, latitude), Q_ARG(double, longitude));
    InvokeBySignature(search, "1SetViewNearesGCMode(bool)", Q_ARG(bool, true));
    Reconnect(search, kBackEvent, this, "1OnBackEvent(UIFlowMngr*)");
    search->Start();
    search->show();
    hide();
}

// ---- Go to ----

void MapFlowMngr::OnPopUpGoClicked() { GoToPick(); }

void MapFlowMngr::GoTo() { GoToPick(); }

void MapFlowMngr::GoToPick()
{
    if (m_pickResult == nullptr)
        return;
    IObjectRouteLink* link = GetObjectRouteLink();
    const std::shared_ptr<IMapViewRoute> route = m_pickResult->CreateRoute();
    if (link == nullptr || route == nullptr || !link->ConfirmCancelRoute())
        return;
    if (!link->StartRouteToObject(route))
        return;
    if (m_view != nullptr) {
        m_view->ClearRoutePreview();
        m_view->HideAreaPreview();
        m_view->EndPanMode();
    }
    // Back to the map as the other areas return to it: a transition over the main frame ended,
    // their flows closed, the map reset.
    WidgetsTransition::ShowMainFrame();
    MapFlowParts::CloseFlowsBeside(this);
    OnMap();
    if (!isVisible())
        show();
    if (MapAreaScreen* area = findChild<MapAreaScreen*>(QString(), Qt::FindDirectChildrenOnly))
        area->close();
    if (m_view != nullptr)
        m_view->SetAreaDisplay(false);
}

void MapFlowMngr::GoToMany() { ShowNearestList(true); }

void MapFlowMngr::DetailsOfMany() { ShowNearestList(false); }

void MapFlowMngr::ShowNearestList(bool includePicked)
{
    if (m_pickResult != nullptr)
        m_pickResult->SetIncludePointOnMap(includePicked);
    QWidget* shown = VisibleScreen();
    if (shown == nullptr)
        return;
    shown->hide();
    if (m_nearestList == nullptr || m_nearestList->IsClosed())
        m_nearestList = new NearestObjectsListScreen(this, this);
    m_nearestList->show();
}

// ---- New waypoints ----

bool MapFlowMngr::IsPanOrControlsScreenVisible() const
{
    return VisibleChild<MapPanScreen>(this) != nullptr || VisibleChild<MapControlsScreen>(this) != nullptr;
}

bool MapFlowMngr::HasPopupOnFirstMapScreen() const
{
    for (MapBaseScreen* screen : findChildren<MapBaseScreen*>(Qt::FindDirectChildrenOnly)) {
        if (screen->isVisible())
            return ShownPopUp(screen) != nullptr;
    }
    return false;
}

void MapFlowMngr::OnNewWptClicked()
{
    if (m_pickResult == nullptr || (!CorvanaControls::IsKeypadNavigation() && !IsPanOrControlsScreenVisible()))
        return;
    double latitude = 0.0;
    double longitude = 0.0;
    m_pickResult->GetPositionPair(latitude, longitude);
    CreateWaypointAt(latitude, longitude, m_pickResult->GetElevation());
}

void MapFlowMngr::AddWaypoint()
{
    if (!CorvanaControls::IsKeypadNavigation() && !IsPanOrControlsScreenVisible())
        return;
    if (HasPopupOnFirstMapScreen() || PickAtKeypadCursor() != nullptr) {
        OnNewWptClicked();
        return;
    }
    if (m_view == nullptr)
        return;
    const cvnPositionData_t& position = m_view->LastPosition().position;
    CreateWaypointAt(position.latitude, position.longitude, position.altitude);
}

void MapFlowMngr::CreateWaypointAt(double latitude, double longitude, double elevation)
{
    if (MapFlowParts::NoRoomForWaypoint())
        return;
    UIFlowMngr* flow =
        GetOrCreateFlow(QStringLiteral("WptCreationFlow"), QStringLiteral("WptCreationFlowInstance"), false);
    if (flow == nullptr)
        return;
    hide();
    InvokeBySignature(flow, "1createNewWaypoint(double,double,double)", Q_ARG(double, latitude),
                      Q_ARG(double, longitude), Q_ARG(double, elevation));
    Reconnect(flow, kBackEvent, this, "1OnDestroyOverlappedFlow()");
    flow->Start();
}

// ---- Media ----

void MapFlowMngr::ShowMediaFile(QString path)
{
    if (!FileExists(path)) {
        TescaMessageBox::ExecModal(nullptr, tr("File not found!"), tr("Failed"), QString(), kWarningCancel,
                                   kModalTimeoutMs);
        return;
    }
    UIFlowMngr* media = GetOrCreateFlow(QStringLiteral("MediaFlow"), QStringLiteral("MainMediaFlow"), true);
    if (media == nullptr)
        return;
    const char* slot = nullptr;
    switch (GetMediaTypeOfFile(path)) {
    case kMediaPicture: slot = "1ShowPhotoPad(QString)"; break;
    case kMediaVideo: slot = "1PlayVideoFile(QString)"; break;
    case kMediaSound: slot = "1PlayAudioFile(QString)"; break;
    default: break;
    }
    if (slot == nullptr) {
        TescaMessageBox::ExecModal(nullptr, tr("Unknown media file type!"), tr("Warning"), QString(), kWarningCancel,
                                   kModalTimeoutMs);
        return;
    }
    InvokeBySignature(media, slot, Q_ARG(QString, path));
    hide();
    Reconnect(media, kBackEvent, this, "1OnDestroyOverlappedFlow()");
    InvokeBySignature(media, "1CloseMediaMainMenu()");
}
