// The map flow's context menu, built anew from the situation each time it opens, and the
// commands that exist only as its entries.
#include "MapFlowMngr.h"
#include "MapFlowParts.h"

#include "BaseMapPopUp.h"
#include "ContextMenuItem.h"
#include "CorvanaControls.h"
#include "CvnDashboardDataFieldsBar.h"
#include "CvnMapViewProvider.h"
#include "DashboardFlowMngr.h"
#include "DashboardNavFieldsPages.h"
#include "ExecMessageBoxFlow.h"
#include "MapExtraProvider.h"
#include "MapMenuLinks.h"
#include "MapObjectLinks.h"
#include "MapPointScreens.h"
#include "MapPreviewScreens.h"
#include "MapRouteLinks.h"
#include "MapTrackLinks.h"
#include "ProductConfig.h"
#include "RecordingSwitches.h"
#include "RegularMapScreen.h"
#include "SettingsServices.h"
#include "TescaContextMenu.h"
#include "ToolsUIServer.h"
#include "UiHelpers.h"
#include "cvnMapQuickInfo.h"

#include <QPixmap>

namespace {

IMapMenuLink* g_menuLink = nullptr;

constexpr int kModalTimeoutMs = 600000;
constexpr unsigned kQuestionYesNo = 8204;
constexpr unsigned kWarningCancel = 4098;
constexpr int kWaypointPoint = 0;
constexpr int kGeocachePoint = 1;
constexpr int kGuidedRouteState = 2;

bool IsModelKind3() { return ProductConfig::GetModelKind() == 3; }

template <class Screen>
bool HasVisibleChild(const QObject* flow)
{
    return MapFlowParts::VisibleChild<Screen>(flow) != nullptr;
}

// One entry of the menu; the icon paths are the resource names as the pictures carry them.
struct Entry {
    const char* text;
    const char* icon;
    const char* slot;
};

// The commands of the stored object a route heads for; the same as an object's own menu.
const Entry kGeocacheEntries[] = {
    {QT_TRANSLATE_NOOP("MapFlowMngr", "View Details"), ":/Icons/i_MenuIcon_Geocache.mif", "1Geocache_ViewDetails(int)"},
    {QT_TRANSLATE_NOOP("MapFlowMngr", "Description"), ":/Icons/i_MenuIcon_Desciption.mif", "1Geocache_Description(int)"},
    {QT_TRANSLATE_NOOP("MapFlowMngr", "Recent logs"), ":/Icons/i_MenuIcon_RecentLogs.mif", "1Geocache_RecentLogs(int)"},
    {QT_TRANSLATE_NOOP("MapFlowMngr", "Hints"), ":/Icons/i_MenuIcon_Hints.mif", "1Geocache_Hints(int)"},
    {QT_TRANSLATE_NOOP("MapFlowMngr", "Found"), ":/Icons/i_MenuIcon_Found.mif", "1Geocache_Found(int)"},
    {QT_TRANSLATE_NOOP("MapFlowMngr", "Not Found"), ":/Icons/i_MenuIcon_NotFound.mif", "1Geocache_NotFound(int)"},
    {QT_TRANSLATE_NOOP("MapFlowMngr", "Needs Maint."), ":/Icons/i_MenuIcon_NeedsMaintenance.mif",
     "1Geocache_NeedsMaintenance(int)"},
    {QT_TRANSLATE_NOOP("MapFlowMngr", "Add a Field Note"), ":/Icons/i_MenuIcon_PostaFieldNote.mif",
     "1Geocache_AddFieldNote(int)"},
};
const Entry kWaypointEntries[] = {
    {QT_TRANSLATE_NOOP("MapFlowMngr", "View Details"), ":/Icons/i_MenuIcon_ViewWaypoints.mif",
     "1Waypoint_ViewDetails(int)"},
    {QT_TRANSLATE_NOOP("MapFlowMngr", "Description"), ":/Icons/i_MenuIcon_Desciption.mif", "1Waypoint_Description(int)"},
};

// The menu's rows, all calling the map flow.
class MenuBuilder {
public:
    MenuBuilder(TescaContextMenu& menu, QObject* flow) : m_menu(menu), m_flow(flow) {}
    void Add(const char* text, const char* icon, const char* slot, int id = 0, bool keepOpen = false)
    {
        m_menu.AddItem(QPixmap(QString::fromLatin1(icon)), MapFlowMngr::tr(text), m_flow, slot, id, keepOpen);
    }
    void Add(const Entry& entry, int id = 0) { Add(entry.text, entry.icon, entry.slot, id); }

private:
    TescaContextMenu& m_menu;
    QObject* m_flow;
};

// The stored object the active route heads for, as the route's current point names it.
struct RouteTarget {
    int kind = -1;  // kWaypointPoint, kGeocachePoint, else none
    uint32_t id = 0;
    bool hasPrev = false;
    bool hasNext = false;
};

RouteTarget ReadRouteTarget()
{
    RouteTarget target;
    IMapMenuLink* link = GetMapMenuLink();
    const RouteManager::IRoutePtr route = link != nullptr ? link->ActiveRoute() : nullptr;
    if (route == nullptr)
        return target;
    const int current = route->GetCurrentPointIndex();
    if (current < 0)
        return target;
    target.hasPrev = link->HasPrevPoint();
    target.hasNext = link->HasNextPoint();
    PointInfo point;
    if (route->GetPoint(current, point) && (point.objectType == kWaypointPoint || point.objectType == kGeocachePoint) &&
        link->ObjectExists(point.objectId)) {
        target.kind = point.objectType;
        target.id = point.objectId;
    }
    return target;
}

using MapFlowParts::Reconnect;

}  // namespace

void SetMapMenuLink(IMapMenuLink* link) { g_menuLink = link; }
IMapMenuLink* GetMapMenuLink() { return g_menuLink; }

// ---- The menu ----

bool MapFlowMngr::IsKeypadOrControls() const
{
    return CorvanaControls::IsKeypadNavigation() || HasVisibleChild<MapControlsScreen>(this);
}

IMapQuickInfo* MapFlowMngr::ShownPopUpInfo() const
{
    for (MapBaseScreen* screen : findChildren<MapBaseScreen*>(Qt::FindDirectChildrenOnly)) {
        if (!screen->isVisible())
            continue;
        for (BaseMapPopUp* popUp : screen->findChildren<BaseMapPopUp*>()) {
            if (!popUp->isHidden())
                return popUp->GetQuickInfo();
        }
        return nullptr;
    }
    return nullptr;
}

void MapFlowMngr::OnContextMenu()
{
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    const bool keypadOrControls = IsKeypadOrControls();
    const bool popUp = ShownPopUpInfo() != nullptr;
    const bool panned = IsMapPanned();
    const bool kind3 = IsModelKind3();
    IMapRouteLink* routes = GetMapRouteLink();
    IMapMenuLink* link = GetMapMenuLink();
    IMapTrackLink* tracks = GetMapTrackLink();
    const bool routeActive = routes != nullptr && routes->HasActiveRoute();
    const bool trackHasPoints = tracks != nullptr && tracks->ActiveTrackHasPoints();

    auto* menu = new TescaContextMenu(this);
    MenuBuilder add(*menu, this);

    const RouteTarget target = routeActive ? ReadRouteTarget() : RouteTarget{};
    if (!popUp && target.kind == kGeocachePoint) {
        for (const Entry& entry : kGeocacheEntries)
            add.Add(entry, static_cast<int>(target.id));
    } else if (!popUp && target.kind == kWaypointPoint) {
        for (const Entry& entry : kWaypointEntries)
            add.Add(entry, static_cast<int>(target.id));
    }
    if (target.hasPrev)
        add.Add(QT_TR_NOOP("Goto Prev"), ":/Icons/i_MenuIcon_Prev.mif", "1OnPrevRoutePoint()");
    if (target.hasNext)
        add.Add(QT_TR_NOOP("Goto Next"), ":/Icons/i_MenuIcon_Next.mif", "1OnNextRoutePoint()");
    if (target.hasPrev || target.hasNext)
        add.Add(QT_TR_NOOP("Points List"), ":/Icons/i_MenuIcon_ViewWaypoints.mif", "1OnRoutePointsList()");
    if (panned || keypadOrControls)
        add.Add(QT_TR_NOOP("Add Waypoint"), ":/Icons/i_MenuIcon_AddWaypoint.mif", "1AddWaypoint()");
    add.Add(QT_TR_NOOP("Search Nearby"), ":/Icons/i_MenuIcon_Sort&Search.mif", "1SearchNearby()");

    if (IsTripRecordingStarted() || routeActive) {
        const char* save = kind3 ? QT_TR_NOOP("Stop & Save Track") : QT_TR_NOOP("Save Track");
        const bool area = findChild<MapAreaScreen*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
        add.Add(save, ":/Icons/i_MenuIcon_Stop&Save_Trip2.mif", area ? "1OnSaveTrackFromAreaCalc()" : "1OnStopTrip()");
        if (IsTrackRecordingPaused())
            add.Add(QT_TR_NOOP("Resume Track"), ":/Icons/i_MenuIcon_ResumeTrip.mif", "1OnResumeTrip()");
        else
            add.Add(QT_TR_NOOP("Pause Track"), ":/Icons/i_MenuIcon_PauseTrip.mif", "1OnPauseTrip()");
    } else {
        add.Add(kind3 ? QT_TR_NOOP("Start Track") : QT_TR_NOOP("Start New Track"), ":/Icons/i_MenuIcon_Start_Trip2.mif",
                "1OnStartTrip()");
    }

    if (popUp && m_pickResult != nullptr) {
        m_pickResult->SetListMode(ProductConfig::HasPoiSearch() || kind3 ? 7 : 6);
        m_pickResult->SetIncludePointOnMap(false);
        const QList<INearestObject*>* nearest =
            m_pickResult->GetNearestObjects(ProductConfig::GetFlag10() || kind3 ? 15 : 14);
        const qsizetype n = nearest != nullptr ? nearest->size() : 0;
        add.Add(QT_TR_NOOP("GoTo"), ":/Icons/i_MenuIcon_Go.mif", n != 0 ? "1GoToMany()" : "1GoTo()");
        if (n >= 2)
            add.Add(QT_TR_NOOP("Details"), ":/Icons/i_MenuIcon_ViewDetails.mif", "1DetailsOfMany()");
        else if (n == 1)
            add.Add(QT_TR_NOOP("Details"), ":/Icons/i_MenuIcon_ViewDetails.mif", "1OnDetailsClicked()");
        if (m_pickResult->kind == cvnMapQuickInfo::kGeocache && ProductConfig::GetModelKind() != 2)
            add.Add(QT_TR_NOOP("Found"), ":/Icons/i_MenuIcon_Found.mif", "1SetGeocacheFound()");
    }

    // Without the route manager no backtrack can be built.
    if (!kind3 && trackHasPoints && link != nullptr && !link->CurrentRouteRefusesBacktrack())
        add.Add(QT_TR_NOOP("Backtrack"), ":/Icons/i_MenuIcon_Go.mif", "1OnBacktrack()");

    if (routeActive) {
        if (m_vehicleInfo != nullptr && link != nullptr && link->RouteState() == kGuidedRouteState)
            add.Add(QT_TR_NOOP("Turn List"), ":/Icons/i_MenuIcon_TurnList.mif", "1OnTurnList()");
        if (GetSettingsServices().GetMapDisplayState() != 0)
            add.Add(QT_TR_NOOP("Route Options"), ":/Icons/i_MenuIcon_Route_Options.mif", "1OnRouteOptions()");
        add.Add(QT_TR_NOOP("Cancel Route"), ":/Icons/i_MenuIcon_CancelRoute.mif", "1OnCancelRoute()");
        if (keypad)
            add.Add(QT_TR_NOOP("View Dashboard"), ":Icons/i_MenuIcon_View-Dashboard.mif", "1OnDashBoard()");
        add.Add(QT_TR_NOOP("Route Overview"), ":/Icons/i_MenuIcon_PreviewRoute.mif", "1OnRouteOverview()");
    }

    add.Add(kind3 ? QT_TR_NOOP("Trip Summary") : QT_TR_NOOP("Track Summary"), ":/Icons/i_TripSummary.mif",
            "1OnTripSummaryClicked()");
    add.Add(QT_TR_NOOP("Reset Trip Odometer"), ":Icons/i_MenuIcon_Reset-TripOdometer.mif", "1OnResetTripOdometer()");
    add.Add(QT_TR_NOOP("Reset Trip Time"), ":Icons/i_MenuIcon_ResetLifeTimeCount.mif", "1OnResetTripTime()");
    // The provider names the action of the next choice; the menu stays open to show the change.
    // The view mode hides the entry.
    if (keypadOrControls && m_extras != nullptr && !m_extras->IsViewModeOn()) {
        menu->AddItem(m_extras->GetCompassMenuIcon(), m_extras->GetCompassMenuText(), this,
                      "1ToggleCompass(int,ContextMenuItem*)", 0, true);
    }
    if (ProductConfig::HasMapsMenu())
        add.Add(QT_TR_NOOP("Maps"), ":/Icons/i_MenuIcon_Maps.mif", "1OnMapsEdit()");
    add.Add(QT_TR_NOOP("Map Options"), ":/Icons/i_MenuIcon_Maps.mif", "1OnMapOptions()");
    if (keypadOrControls) {
        if (keypad && m_extras != nullptr && m_extras->GetNavFieldsCount() > 0)
            add.Add(QT_TR_NOOP("Edit Nav Fields"), ":Icons/i_MenuIcon_Edit Na Fields.mif", "1OnNavFieldsEdit()");
        add.Add(QT_TR_NOOP("Edit # of Fields..."), ":/Icons/i_MenuIcon_EditOfFields.mif", "1OnNumFieldsEdit()");
    }
    if (!kind3 && trackHasPoints && keypadOrControls)
        add.Add(QT_TR_NOOP("Active Track Area"), ":/Icons/i_MenuIcon_AreaCalculation.mif", "1OnActiveTrackAreaShow()");
    add.Add(QT_TR_NOOP("Lock Screen"), ":/Icons/i_MenuIcon_LockKeypad.mif", "1LockScreen()");

    // A menu closed without a choice leaves the keys nowhere: they go back to the map.
    connect(menu, &QObject::destroyed, this, [this] { KeysToMapScreen(); });
    menu->UpdateGeometry();
    menu->Show();
}

void MapFlowMngr::OnDashboardFieldsListScreenMenu()
{
    auto* menu = new TescaContextMenu(this);
    menu->AddItem(QPixmap(), tr("Sort by Group"), this, "1onNavFieldsListSortedByGroup()", 0);
    menu->AddItem(QPixmap(), tr("Sort Alphabetically"), this, "1onNavFieldsListSortedByName()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void MapFlowMngr::onNavFieldsListSortedByName()
{
    if (m_fieldsList != nullptr)
        m_fieldsList->Rebuild(true);
}

void MapFlowMngr::onNavFieldsListSortedByGroup()
{
    if (m_fieldsList != nullptr)
        m_fieldsList->Rebuild(false);
}

// ---- Route commands ----

void MapFlowMngr::OnPrevRoutePoint()
{
    if (IMapMenuLink* link = GetMapMenuLink())
        link->GotoPrevPoint();
}

void MapFlowMngr::OnNextRoutePoint()
{
    if (IMapMenuLink* link = GetMapMenuLink())
        link->GotoNextPoint();
}

void MapFlowMngr::OnRoutePointsList()
{
    IMapMenuLink* link = GetMapMenuLink();
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("GotoRoutePtListFlow"), QStringLiteral("GotoRoutePtListFlow"), false);
    if (flow == nullptr)
        return;
    qRegisterMetaType<RouteManager::IRoutePtr>("RouteManager::IRoutePtr");
    const RouteManager::IRoutePtr route = link != nullptr ? link->ActiveRoute() : nullptr;
    if (!InvokeBySignature(flow, "1SetRoute(RouteManager::IRoutePtr)", Q_ARG(RouteManager::IRoutePtr, route))) {
        // A new flow shows at once; one without the route must not stay in front.
        flow->close();
        return;
    }
    flow->show();
    hide();
    ConnectBackEvent(this, flow, 1);
    flow->Start();
}

void MapFlowMngr::OnCancelRoute()
{
    if (!ShowMessageBox(nullptr, tr("Cancel Route?"), tr("Cancel"), kQuestionYesNo, kModalTimeoutMs))
        return;
    if (IObjectRouteLink* link = GetObjectRouteLink())
        link->StopRoute();
    if (m_view != nullptr)
        m_view->EndPanMode();
}

void MapFlowMngr::OnReverseRoute()
{
    ShowMessageBox(nullptr, tr("This feature is not implemented yet"), tr("Not Implemented"), kWarningCancel,
                   kModalTimeoutMs);
}

void MapFlowMngr::OnRouteOverview()
{
    ShowPannedScreen();
    IMapMenuLink* link = GetMapMenuLink();
    double box[4] = {0.0, 0.0, 0.0, 0.0};
    if (m_view == nullptr || link == nullptr || !link->ActiveRouteBounds(box))
        return;
    m_view->ZoomToRect(box[0], box[2], box[1], box[3], false, true);
}

void MapFlowMngr::OnBacktrack()
{
    IMapMenuLink* link = GetMapMenuLink();
    IObjectRouteLink* routes = GetObjectRouteLink();
    const std::shared_ptr<IMapViewRoute> route = link != nullptr ? link->CreateBacktrackRoute() : nullptr;
    if (route == nullptr || routes == nullptr || !routes->StartRouteToObject(route))
        return;
    // Backtrack mode: the running track pauses, and stays tied to a running trip.
    PauseActiveTrack();
}

// ---- Other areas ----

void MapFlowMngr::OpenSettingsScreen(const char* screen)
{
    const QString instance = QStringLiteral("MainSettingsFlow ") + objectName() + QLatin1Char(' ') + QLatin1String(screen);
    if (GetOrCreateFlow(QStringLiteral("SettingsFlow"), instance, true) != nullptr)
        hide();
}

void MapFlowMngr::OnRouteOptions() { OpenSettingsScreen("SettingsRouteOptionsScreen"); }

void MapFlowMngr::OnMapOptions() { OpenSettingsScreen("ProfileEditMapOptionsScreen"); }

void MapFlowMngr::OnMapsEdit()
{
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("MapSelectionFlow"), QStringLiteral("MainMapSelFlow"), true);
    if (flow == nullptr)
        return;
    ConnectBackEvent(this, flow, 1);
    hide();
}

void MapFlowMngr::OnTripSummaryClicked()
{
    UIFlowMngr* flow = ::ShowTripSummary();
    if (flow == nullptr)
        return;
    hide();
    Reconnect(flow, "2BackEvent(UIFlowMngr*)", this, "1show()");
}

void MapFlowMngr::OnResetTripOdometer() { ResetTripOdometerFromDashboard(); }

void MapFlowMngr::OnResetTripTime() { ResetTripTimeFromDashboard(); }

void MapFlowMngr::SearchNearby()
{
    cvnMapQuickInfo* shown = nullptr;
    if (CorvanaControls::IsKeypadNavigation())
        shown = PickAtKeypadCursor();
    else if (ShownPopUpInfo() != nullptr)
        shown = m_pickResult.get();
    if (shown == nullptr && m_view != nullptr)
        shown = PickAt(m_view->GetCursorPoint());
    if (shown == nullptr)
        return;
    double latitude = 0.0;
    double longitude = 0.0;
    shown->GetPositionPair(latitude, longitude);

    if (!HasVisibleChild<MapControlsScreen>(this)) {
        MapFlowParts::CloseFlowsBeside(this);
        if (!IsMapPanned()) {
            if (m_view != nullptr)
                m_view->EndPanMode();
            ShowPannedScreen();
        }
    }
    UIFlowMngr* flow =
        GetOrCreateFlow(QStringLiteral("SearchNearbyFlow"), QStringLiteral("MainSearchNearbyFlow"), false);
    if (flow == nullptr) {
        show();
        return;
    }
    // Latitude first, as the search flow and the closest-geocache search take it.
    InvokeBySignature(flow, "1SetPosition(double,double)", Q_ARG(double, latitude), Q_ARG(double, longitude));
    Reconnect(flow, "2BackEvent(UIFlowMngr*)", this, "1OnBackEvent(UIFlowMngr*)");
    flow->Start();
    flow->show();
    hide();
}

// ---- Map extras ----

void MapFlowMngr::ToggleCompass(int, ContextMenuItem* item)
{
    if (m_extras == nullptr)
        return;
    const bool shown = !m_extras->IsCompassShown();
    m_extras->SetCompassShown(shown);
    for (MapBaseScreen* screen : findChildren<MapBaseScreen*>(Qt::FindDirectChildrenOnly))
        screen->ShowCompass(shown);
    if (item != nullptr)
        item->SetIconAndText(m_extras->GetCompassMenuIcon(), m_extras->GetCompassMenuText());
}

void MapFlowMngr::OnNavFieldsEdit()
{
    RemovePopups(CurrentMapScreen());
    emit EditNavFields();
}

void MapFlowMngr::OnNumFieldsEdit()
{
    MapRegularScreen* screen = ShowMapScreen<MapRegularScreen>();
    if (screen != nullptr && screen->FieldsBar() != nullptr)
        screen->FieldsBar()->ShowFieldsNumberSelector();
}
