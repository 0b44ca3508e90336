#include "POIDetailFlowMngr.h"

#include "ExecMessageBoxFlow.h"
#include "MapServiceLinks.h"
#include "ObjectCreationWarnings.h"
#include "POIDDEScreen.h"
#include "POIDescriptionScreen.h"
#include "POIDetailScreen.h"
#include "POILocationScreen.h"
#include "POIOptionsScreen.h"
#include "POIPicturesScreen.h"
#include "RouteManagerHelpers.h"
#include "ScreenLinks.h"
#include "SettingsAccessors.h"
#include "TescaContextMenu.h"
#include "ToolsUIServer.h"
#include "UgdsManager.h"
#include "UiHelpers.h"
#include "WptFlowCreator.h"

#include <QMetaType>
#include <QVariant>

#include <utility>

namespace {

const char* const kWaypointFlowType = "WptCreationFlow";
const char* const kWaypointFlowInstance = "MainWptCreationFlow";

POIDetailFlowServices& Installed()
{
    static POIDetailFlowServices services;
    return services;
}

bool HasRoomForWaypoint()
{
    if (Installed().hasRoomForWaypoint)
        return Installed().hasRoomForWaypoint();
    const UserDataObjects::UgdsManager* manager = UserDataObjects::UgdsManager::Instance();
    return manager != nullptr && manager->HasFreeSpace(UGDS_Object_e::Waypoint);
}

bool BelowWaypointLimit()
{
    if (Installed().belowWaypointLimit)
        return Installed().belowWaypointLimit();
    const UserDataObjects::UgdsManager* manager = UserDataObjects::UgdsManager::Instance();
    return manager != nullptr && manager->IsBelowLimit(UGDS_Object_e::Waypoint);
}

Waypoints::IWaypointsDataManagerPtr NewWaypointsDataManager()
{
    if (Installed().createWaypointsDataManager)
        return Installed().createWaypointsDataManager();
    Waypoints::IWaypointsDataManagerPtr manager;
    Waypoints::CreateWaypointsDataManager(manager);
    return manager;
}

QPixmap MenuIcon(const char* path) { return QPixmap(QString::fromLatin1(path)); }

}  // namespace

UIFlowMngr* CreatePOIDetailsFlow() { return new POIDetailFlowMngr; }

void POIDetailFlowMngr::SetServices(POIDetailFlowServices services) { Installed() = std::move(services); }

POIDetailFlowMngr::POIDetailFlowMngr(QWidget* parent) : UIFlowMngr(parent)
{
    qRegisterMetaType<ns_PlaceSearch::ISearchableMapObject_Ptr>("ns_PlaceSearch::ISearchableMapObject_Ptr");
    qRegisterMetaType<const ns_PlaceSearch::ISearchableMapObject**>("const ns_PlaceSearch::ISearchableMapObject**");
    qRegisterMetaType<ICommonSettings**>("ICommonSettings**");
    // Direct: the flow is gone before the maps (and the object's sources) change.
    if (QObject* maps = GetMapManagerObject())
        connect(maps, SIGNAL(MapsReloading()), this, SLOT(OnMapsReloading()), Qt::DirectConnection);
    GetSettingsRef();
    m_settingsRef = true;
}

POIDetailFlowMngr::~POIDetailFlowMngr()
{
    // The pages read the object and the settings: they go before either.
    DeleteScreens();
    if (m_settingsRef)
        ReleaseSettingsRef();
}

void POIDetailFlowMngr::Start()
{
    if (m_object.isNull()) {
        hide();
        SendBackEvent();
        return;
    }
    DeleteScreens();
    m_detailScreen = new POIDetailScreen(this, this);
    m_detailScreen->show();
}

void POIDetailFlowMngr::QueryInterface(ICommonSettings** out)
{
    if (out != nullptr)
        *out = GetCommonSettings();
}

void POIDetailFlowMngr::QueryInterface(const ns_PlaceSearch::ISearchableMapObject** out)
{
    if (out != nullptr)
        *out = m_object.data();
}

void POIDetailFlowMngr::OnInitialize(const ns_PlaceSearch::ISearchableMapObject_Ptr& object)
{
    // The pages hold the object they were made with: a new object takes them with the old one.
    if (object != m_object)
        DeleteScreens();
    m_object = object;
}

void POIDetailFlowMngr::OnBackClicked()
{
    if (m_subScreen != nullptr) {
        CloseSubScreen();
        return;
    }
    SendBackEvent();
}

void POIDetailFlowMngr::OnDescriptionClicked() { ShowSubScreen(new POIDescriptionScreen(this, this)); }

void POIDetailFlowMngr::OnLocationClicked() { ShowSubScreen(new POILocationScreen(GetCommonSettings(), this, this)); }

void POIDetailFlowMngr::OnOptionsClicked() { ShowSubScreen(new POIOptionsScreen(this, this)); }

void POIDetailFlowMngr::OnPicturesClicked()
{
    if (m_object.isNull() || m_object->GetAttachmentCount(ns_PlaceSearch::kPictureAttachments) < 1)
        return;
    ShowSubScreen(new POIPicturesScreen(m_object, this, this));
}

void POIDetailFlowMngr::OnDDEClicked() { ShowSubScreen(new POIDDEScreen(this, this)); }

void POIDetailFlowMngr::OnContextMenuClicked()
{
    auto* menu = new TescaContextMenu(this);
    menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Go.mif"), tr("GO"), this, "1OnGoClicked()", 0);
    menu->AddItem(MenuIcon(":Icons/i_MenuIcon_PreviewOnMap.mif"), tr("Preview on Map"), this,
                  "1OnPreviewOnMapClicked()", 0);
    menu->AddItem(MenuIcon(":Icons/i_MenuIcon_AddWaypoint.mif"), tr("Save as Waypoint"), this,
                  "1OnSaveAsWaypointClicked()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void POIDetailFlowMngr::OnDestroyWptFlow() { show(); }

void POIDetailFlowMngr::OnMapsReloading()
{
    delete m_subScreen.data();
    m_subScreen = nullptr;
    SendBackEvent();
}

void POIDetailFlowMngr::OnSaveAsWaypointClicked()
{
    if (m_object.isNull())
        return;
    if (!HasRoomForWaypoint()) {
        ShowWaypointCreateError(kStorageLow, nullptr, nullptr, QVariant(), 0);
        return;
    }
    if (!BelowWaypointLimit()) {
        ShowWaypointCreateError(kWaypointLimit, nullptr, nullptr, QVariant(), 0);
        return;
    }
    // The box runs its own loop: the flow may go or get another object meanwhile.
    const ns_PlaceSearch::ISearchableMapObject_Ptr object = m_object;
    const QPointer<POIDetailFlowMngr> self(this);
    const bool accepted = ShowMessageBox(this, tr("Save this POI as a Waypoint?"), tr("Save"), kSaveQuestionFlags,
                                         kSaveQuestionTimeoutMs);
    if (!accepted || self == nullptr || m_object != object)
        return;
    if (m_waypoints.isNull())
        m_waypoints = NewWaypointsDataManager();
    if (m_waypoints.isNull())
        return;
    Waypoints::IWaypointPtr waypoint;
    object->CreateWaypoint(waypoint, m_waypoints.data());
    if (waypoint.isNull())
        return;
    const QString type = QLatin1String(kWaypointFlowType);
    const QString instance = QLatin1String(kWaypointFlowInstance);
    if (!CWptFlowCreator::CreateFlow(type, instance, waypoint, nullptr, nullptr, nullptr, nullptr) || self == nullptr)
        return;
    // Without the flow to bring it back, this one stays in sight.
    UIFlowMngr* flow = FindFlow(type, instance);
    if (flow == nullptr)
        return;
    hide();
    m_savedWaypoint = waypoint;
    connect(flow, &QObject::destroyed, this, &POIDetailFlowMngr::OnDestroyWptFlow, Qt::UniqueConnection);
}

RouteManager::IRoutePtr POIDetailFlowMngr::RouteToObject() const
{
    ns_PlaceSearch::IRoute_Ptr route;
    if (!m_object.isNull())
        m_object->CreateGotoRoute(route);
    return route;
}

void POIDetailFlowMngr::OnPreviewOnMapClicked()
{
    // As GO: a preview of nothing would leave the user on an empty map.
    const RouteManager::IRoutePtr route = RouteToObject();
    if (route.isNull())
        return;
    MainMapFlowPreviewOnMap(this, route, "1OnMapCanceled()");
}

void POIDetailFlowMngr::OnGoClicked()
{
    const RouteManager::IRoutePtr route = RouteToObject();
    if (route.isNull())
        return;
    if (RouteManager::StartRouteToObject(route, 1))
        MainMapFlowShow(this);
}

void POIDetailFlowMngr::OnRouteOptions()
{
    UIFlowMngr* tools = ShowActiveProfileSettings();
    if (tools == nullptr)
        return;
    tools->show();
    hide();
    connect(tools, &QObject::destroyed, this, &QWidget::show, Qt::UniqueConnection);
}

void POIDetailFlowMngr::OnMapCanceled()
{
    MainMapFlowDisconnect(this);
    show();
}

void POIDetailFlowMngr::ShowSubScreen(TescaBaseScreen* screen)
{
    // One page at a time over the detail screen.
    if (m_subScreen != nullptr && m_subScreen != screen)
        delete m_subScreen.data();
    screen->show();
    if (m_detailScreen != nullptr)
        m_detailScreen->hide();
    m_subScreen = screen;
}

void POIDetailFlowMngr::CloseSubScreen()
{
    if (m_detailScreen != nullptr)
        m_detailScreen->show();
    QPointer<TescaBaseScreen> screen = m_subScreen;
    m_subScreen = nullptr;
    if (screen == nullptr)
        return;
    screen->close();
    if (screen != nullptr) {
        screen->deleteLater();
        m_closedScreens.append(screen);
    }
}

void POIDetailFlowMngr::DeleteScreens()
{
    for (const QPointer<TescaBaseScreen>& closed : std::exchange(m_closedScreens, {}))
        delete closed.data();
    delete m_subScreen.data();
    m_subScreen = nullptr;
    delete m_detailScreen.data();
    m_detailScreen = nullptr;
}
