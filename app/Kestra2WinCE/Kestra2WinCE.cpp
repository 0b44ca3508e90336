#include "Kestra2WinCE.h"

#include "AddressSearchStateManager.h"
#include "AlarmServices.h"
#include "AppEnvironment.h"
#include "AppScreen.h"
#include "CMessageBoxImpl.h"
#include "CMediaAppsManager.h"
#include "CRouteManager.h"
#include "CalculatorRoutingService.h"
#include "CategoryIconFiles.h"
#include "RouteGuidanceComponent.h"
#include "cvnCRouteCalculationManager.h"
#include "DashboardGeocacheServices.h"
#include "DashboardStoreLinks.h"
#include "CDisplayMapManagerProvider.h"
#include "DisplayMapView.h"
#include "DisplayMapViews.h"
#include "GcImportExportLinks.h"
#include "GeocacheInterfaces.h"
#include "ImportBrowserScreens.h"
#include "RouteEventController.h"
#include "RouteManagerServices.h"
#include "RoutePositionInstallation.h"
#include "ApplicationCoreStartup.h"
#include "CTescaKeyAutorepeat.h"
#include "CoordSettingsPages.h"
#include "EULAScreen.h"
#include "ExecMessageBoxFlow.h"
#include "EngineComponentTable.h"
#include "IMapRenderer.h"
#include "LockScreen.h"
#include "LumoUtilities.h"
#include "MainMenuUserDataLink.h"
#include "MapIconResources.h"
#include "MapManager.h"
#include "MapObjectStoreLinks.h"
#include "MapTrackStoreLinks.h"
#include "NearestObjectsListScreen.h"
#include "POIListItem.h"
#include "GeocacheFieldNoteInputScreen.h"
#include "SearchTypeDescriptors.h"
#include "TextInputFlowMngr.h"
#include "LumoUtilities.h"
#include "MapUserLayerItems.h"
#include "MapRendererResources.h"
#include "MapRouteManagerLinks.h"
#include "MapServiceLinks.h"
#include "ProductDemoScreen.h"
#include "ProgramProviderServices.h"
#include "NavFieldsServices.h"
#include "RouteStateListener.h"
#include "ScreenLinks.h"
#include "SessionSearchInstallation.h"
#include "ChartStationInstallation.h"
#include "PoiTableInstallation.h"
#include "ShellManager.h"
#include "SystemManager.h"
#include "TescaManager.h"
#include "LumoUtilities.h"
#include "CvnMapViewProvider.h"
#include "TescaApplication.h"
#include "TescaBaseScreen.h"
#include "TescaMainFrame.h"
#include "TextInputScreen.h"
#include "UgdsManager.h"
#include "UgdsNavFieldsLink.h"
#include "UgdsStoreLinks.h"
#include "UiFlowFactories.h"
#include "UIResourceManager.h"
#include "ResourceManager.h"
#include "RouteManagerHelpers.h"
#include "TrackServices.h"
#include "RouteServices.h"
#include "StoreNearbyManagers.h"
#include "StoreRouteLinks.h"
#include "TripStopSolver.h"
#include "UiHelpers.h"
#include "cvnHost.h"
#include "cvnHostFile.h"
#include "cvnHostProgram.h"
#include "cvnHostShared.h"

#include <QDebug>
#include <QSocketNotifier>
#include <cstdio>
#include <functional>
#include <string>
#include <memory>
#include <vector>

namespace {

// One instance per device: programs over another device root do not meet.
std::u16string InstanceMutexName()
{
    const std::size_t device = std::hash<std::string> {}(cvnHost::DeviceRoot());
    return u"Kestra2WinCE.instance." + QString::number(static_cast<qulonglong>(device), 16).toStdU16String();
}

// The map renderer behind the resource manager and the icon link over the drawing resources
// and the map skin: installed before the system manager makes the resource manager, which
// loads the skins, and taken back before the system manager goes (on every way out).
class MapResourcesInstallation {
public:
    MapResourcesInstallation()
        : m_icons(&MapIconResources::SystemResources, &MapIconResources::SystemDrawResources)
    {
        InstallMapRenderer(&m_renderer);
        SetIconResourcesLink(&m_icons);
    }
    ~MapResourcesInstallation() { Uninstall(); }
    MapResourcesInstallation(const MapResourcesInstallation&) = delete;
    MapResourcesInstallation& operator=(const MapResourcesInstallation&) = delete;

    void Uninstall()
    {
        if (GetIconResourcesLink() == &m_icons)
            SetIconResourcesLink(nullptr);
        if (&MapRenderer() == &m_renderer)
            InstallMapRenderer(nullptr);
    }

private:
    MapRendererResources m_renderer;
    MapIconResources m_icons;
};

// The dashboard's geocache header reads the stored cache a guidance reference names.
class StoreGeocacheSource final : public DashboardServices::IGeocacheSource {
public:
    std::shared_ptr<Geocaches::IGeocacheHeaderInfo> MakeGeocache(uint32_t objectId) override
    {
        Geocaches::IGeocachesDataManagerPtr manager;
        Geocaches::CreateGeocachesDataManager(manager);
        if (manager.isNull())
            return nullptr;
        Geocaches::IGeocachePtr cache = manager->GetObject(objectId);
        if (cache.isNull())
            return nullptr;
        Geocaches::IGeocacheHeaderInfo* header = cache.data();
        return std::shared_ptr<Geocaches::IGeocacheHeaderInfo>(header, [keep = cache](Geocaches::IGeocacheHeaderInfo*) mutable {
            keep.reset();
        });
    }
};

// The user-data manager of the run, made in the interface thread: the application manager's
// store step starts it, and the links of the map, the icons and the language switch reach it.
// Taken back before the system manager goes, so that nothing reaches a closed store.
class UserDataInstallation {
public:
    explicit UserDataInstallation(SystemManager& system)
        : m_manager(std::make_unique<UserDataObjects::UgdsManager>()),
          m_storeLink(*m_manager),
          m_icons(GetIconResourcesLink(), *m_manager),
          m_previousNavFields(GetNavFieldsServices()),
          m_navFields(m_previousNavFields, *m_manager)
    {
        UserDataObjects::UgdsManager* manager = m_manager.get();
        UserDataObjects::UgdsManager::SetInstance(manager);
        // The map manager's overlays are the store's file selection, now and at each reload.
        ns_MapManager::MapManager* maps = system.GetTescaManager()->GetMapManager();
        if (maps != nullptr) {
            ns_MapManager::MapManagerServices services = maps->Services();
            services.setSelectedFiles = [manager](const QStringList& files) { manager->SetSelectedFiles(files); };
            maps->SetServices(std::move(services));
        }
        system.GetTescaManager()->SetStoreSteps(
            [manager, maps] {
                if (!manager->Init(nullptr))
                    return false;
                SetUserLayerStore(manager->Store());
                if (maps != nullptr)
                    manager->SetSelectedFiles(maps->GetOverlays());
                return true;
            },
            [manager] { return manager->GetLastError(); });
        if (ResourceManager* resources = system.GetResourceManager())
            resources->SetRequestReindex([manager] { manager->RequestRecreate(); });
        // The low-memory check at the main screens' start and after a resume ends with the
        // store's own warning: it did not open (no storage path), or it could not index.
        system.SetStoreMemoryWarnings({[manager] { return !manager->HddRoot().isEmpty(); },
                                       [manager] { manager->ShowLowMemoryWarning(); },
                                       [manager] { manager->ShowIndexLowMemoryWarning(); }});
        SetUserDataStoreLink(&m_storeLink);
        SetIconResourcesLink(&m_icons);
        SetNavFieldsServices(&m_navFields);
        DashboardServices::SetGeocacheSourceMaker([] { return std::make_shared<StoreGeocacheSource>(); });
        UserDataObjects::InstallStoreRouteLinks();
        // Search Nearby's stored objects and the trip planner's stop order.
        InstallStoreNearbyManagers();
        InstallTripStopSolver();
        // The place search's category icons: the custom POI pictures.
        InstallCategoryIconFiles(*manager);
        // The map's objects: room, geocaches and their logs, the geocache pages, the awards, the
        // waypoint layer's point symbols, the quick information's records, symbols and objects.
        m_mapLinks.Install();
        // The map's stored tracks, the active track's save and the quick waypoint.
        m_trackLinks.Install();
    }
    ~UserDataInstallation() { Uninstall(); }
    UserDataInstallation(const UserDataInstallation&) = delete;
    UserDataInstallation& operator=(const UserDataInstallation&) = delete;

    void SetMessageBox(IMessageBox* box) { m_manager->SetMessageBox(box); }

    void Uninstall()
    {
        if (!m_manager)
            return;
        m_trackLinks.Uninstall();
        m_mapLinks.Uninstall();
        RemoveCategoryIconFiles();
        RemoveTripStopSolver();
        RemoveStoreNearbyManagers();
        DashboardServices::SetGeocacheSourceMaker({});
        UserDataObjects::RemoveStoreRouteLinks();
        if (GetIconResourcesLink() == &m_icons)
            SetIconResourcesLink(m_icons.MapHalf());
        if (&GetNavFieldsServices() == &m_navFields)
            SetNavFieldsServices(&m_previousNavFields);
        if (GetUserDataStoreLink() == &m_storeLink)
            SetUserDataStoreLink(nullptr);
        if (UserLayerStore() == m_manager->Store())
            SetUserLayerStore(nullptr);
        // The track recorder and the replay outlive the store: they let go of it first.
        SetLumoUtilitiesStore(nullptr);
        if (SystemManager::Exists()) {
            SystemManager::Instance()->SetStoreMemoryWarnings({});
            if (ResourceManager* resources = SystemManager::Instance()->GetResourceManager())
                resources->SetRequestReindex(nullptr);
        }
        UserDataObjects::UgdsManager::SetInstance(nullptr);
        m_manager.reset();
    }

private:
    std::unique_ptr<UserDataObjects::UgdsManager> m_manager;
    UserDataObjects::UgdsUserDataStoreLink m_storeLink;
    UserDataObjects::UgdsIconResourcesLink m_icons;
    INavFieldsServices& m_previousNavFields;
    UserDataObjects::UgdsNavFieldsServices m_navFields;
    MapObjectStoreLinks m_mapLinks;
    MapTrackStoreLinks m_trackLinks;
};

// The route manager of the run, made in the interface thread after the store: it installs
// itself as the route-manager link, the application manager's route start runs its Init, it
// follows the map manager's reloads, and at the end its state is saved before it goes. Taken
// back before the store and the system manager go.
class RouteManagerInstallation {
public:
    explicit RouteManagerInstallation(SystemManager& system)
        : m_manager(std::make_unique<CRouteManager>()),
          m_previousNavFields(GetNavFieldsServices()),
          m_navFields(m_previousNavFields, *m_manager),
          m_previousAlarms(GetAlarmServices()),
          m_alarms(m_previousAlarms, *m_manager),
          m_previousRoutes(GetActiveRouteServices()),
          m_routes(m_previousRoutes, *m_manager)
    {
        CRouteManager* manager = m_manager.get();
        manager->SetListener(&m_listener);
        // On-road routing in process, and the route side's questions through the message-box flow.
        RouteCalculation::InstallRoutingService(m_routing.get());
        // Route requests ask whether the address search can run on the open maps.
        InstallAddressSearchLink();
        // The map view's road route preview draws the manager's calculated alternatives; the
        // preview item takes the source when the map view makes it.
        manager->GetCalculationManager()->InstallPreviewAlternatives();
        RouteManager::SetMessageBoxFlow([](const RouteManager::MessageBoxRequest& r) {
            ExecMessageBoxFlow(r.text, r.title, r.buttons, r.receiver.data(),
                               r.slot.isEmpty() ? nullptr : r.slot.constData(), QVariant(), r.timeoutMs);
        });
        m_events.SetRouteManager(manager);
        // The map's route layers switch between the straight lines and the road drawing when a
        // road path comes or goes. Queued: the calculation hands the path to the map's drawing
        // only after it has told of the result.
        TescaManager* tesca = system.GetTescaManager();
        cvnCRouteCalculationManager* calculation = manager->GetCalculationManager();
        QObject::connect(
            calculation, &cvnCRouteCalculationManager::ActiveRouteCalculated, manager,
            [tesca](bool calculated) { tesca->GetMapViewProvider()->OnUpdateVNActiveRouteData(calculated); },
            Qt::QueuedConnection);
        QObject::connect(
            calculation, &cvnCRouteCalculationManager::PreviewRouteCalculated, manager,
            [tesca](bool calculated) { tesca->GetMapViewProvider()->OnUpdateVNRoutePreviewData(calculated); },
            Qt::QueuedConnection);
        system.GetTescaManager()->SetRouteStartHook([manager](QObject*) {
            manager->Init();
            TimingMark("CRouteManager::Init");
        });
        // Direct: the manager carries each to its own thread (blocking before the maps close).
        if (ns_MapManager::MapManager* maps = system.GetTescaManager()->GetMapManager()) {
            QObject::connect(maps, SIGNAL(MapsReloading()), manager, SLOT(OnMapsReloading()), Qt::DirectConnection);
            QObject::connect(maps, SIGNAL(MapsReloaded()), manager, SLOT(OnMapsReloaded()), Qt::DirectConnection);
            // The routing worker gives its map back before the maps close.
            RouteCalculation::CalculatorRoutingService* routing = m_routing.get();
            QObject::connect(maps, &ns_MapManager::MapManager::MapsReloading, manager,
                             [routing] { routing->MapsReloading(); }, Qt::DirectConnection);
            for (const auto reloaded : {&ns_MapManager::MapManager::MapsReloaded,
                                        &ns_MapManager::MapManager::MapsReloadingError})
                QObject::connect(maps, reloaded, manager, [routing] { routing->MapsReloaded(); },
                                 Qt::DirectConnection);
        }
        SetNavFieldsServices(&m_navFields);
        SetAlarmServices(&m_alarms);
        SetActiveRouteServices(&m_routes);
        // Replacing a running route asks first, in the modal box over the main frame.
        RouteManager::SetModalQuestion([](const QString& text, const QString& title, unsigned int flags, int timeoutMs) {
            return ShowMessageBox(nullptr, text, title, flags, timeoutMs);
        });
        m_mapLinks.Install();
        // The map menu's route entries: the route points, the overview and the backtrack; and the
        // quick information's routes to a picked object.
        m_menuLinks.Install();
        // Deleting a track stops the active route made from it.
        Tracks::TrackServices tracks;
        tracks.activeRouteSource = [manager]() -> std::optional<UserDataObjects::UdoID_t> {
            const RouteManager::IRoutePtrConst route = manager->GetActiveRoute();
            const RouteManager::ITrackRoute* track = route ? route->AsTrackRoute() : nullptr;
            return track != nullptr ? std::optional<UserDataObjects::UdoID_t>(track->GetTrack()) : std::nullopt;
        };
        Tracks::SetTrackServices(tracks);
        // Deleting a stored route stops the active route that follows it.
        Routes::RouteServices routes;
        routes.activeRouteSource = [manager]() -> UserDataObjects::UdoID_t {
            const RouteManager::IRoutePtrConst route = manager->GetActiveRoute();
            if (!route || route->GetRouteType() != RouteManager::kSavedRoute)
                return 0;
            const RouteManager::IPointListRoute* points = route->AsPointListRoute();
            return points != nullptr ? UserDataObjects::UdoID_t(points->GetRouteId()) : 0;
        };
        Routes::SetRouteServices(routes);
    }
    ~RouteManagerInstallation() { Uninstall(); }
    RouteManagerInstallation(const RouteManagerInstallation&) = delete;
    RouteManagerInstallation& operator=(const RouteManagerInstallation&) = delete;

    void Uninstall()
    {
        if (!m_manager)
            return;
        m_menuLinks.Uninstall();
        m_mapLinks.Uninstall();
        Tracks::SetTrackServices({});
        Routes::SetRouteServices({});
        if (&GetActiveRouteServices() == &m_routes)
            SetActiveRouteServices(&m_previousRoutes);
        if (&GetAlarmServices() == &m_alarms)
            SetAlarmServices(&m_previousAlarms);
        if (&GetNavFieldsServices() == &m_navFields)
            SetNavFieldsServices(&m_previousNavFields);
        m_navFields.DisconnectAll();
        RouteManager::SetModalQuestion(nullptr);
        if (SystemManager::Exists()) {
            TescaManager* tesca = SystemManager::Instance()->GetTescaManager();
            if (tesca != nullptr) {
                tesca->SetRouteStartHook(nullptr);
                if (ns_MapManager::MapManager* maps = tesca->GetMapManager())
                    QObject::disconnect(maps, nullptr, m_manager.get(), nullptr);
            }
        }
        m_manager->SaveRouteState();
        TimingMark("CRouteManager::SaveRouteState");
        m_manager.reset();
        m_position.Uninstall();
        RemoveAddressSearchLink();
        RouteManager::SetMessageBoxFlow(nullptr);
        RouteCalculation::InstallRoutingService(nullptr);
        m_routing.reset();
    }

private:
    // Before the manager: a route it restores at start-up starts from this position.
    RoutePositionInstallation m_position;
    RouteStateListener m_listener;
    std::unique_ptr<RouteCalculation::CalculatorRoutingService> m_routing =
        std::make_unique<RouteCalculation::CalculatorRoutingService>(RouteCalculation::MakeHandleManagerMapSource());
    CRouteEventController m_events;
    std::unique_ptr<CRouteManager> m_manager;
    INavFieldsServices& m_previousNavFields;
    RouteNavFieldsServices m_navFields;
    IAlarmServices& m_previousAlarms;
    RouteAlarmServices m_alarms;
    IActiveRouteServices& m_previousRoutes;
    RouteActiveRouteServices m_routes;
    // The map flow's route links over the helpers, while the manager is here.
    MapRouteManagerLinks m_mapLinks;
    MapMenuRouteLinks m_menuLinks;
};

// The place search's display map view (the addresses, categories and details of the maps'
// places) over the program's maps: made on first use, dropped before a reload closes the maps
// and made again over the reopened ones; dropped at the end.
class DisplayMapViewInstallation {
public:
    explicit DisplayMapViewInstallation(SystemManager& system)
    {
        ProgramDisplayMapViews::AllowOpening(true);
        ns_PlaceSearch::SetDisplayMapViewMaker(
            [](CMapHandle* handle, double width, double height, const char* clientName, int) {
                return ProgramDisplayMapViews::Open(handle, width, height, clientName);
            });
        // Direct: the maps close right after MapsReloading returns.
        if (ns_MapManager::MapManager* maps = system.GetTescaManager()->GetMapManager()) {
            m_connections.push_back(QObject::connect(maps, &ns_MapManager::MapManager::MapsReloading, &m_context,
                                                     &Close, Qt::DirectConnection));
            for (const auto reloaded :
                 {&ns_MapManager::MapManager::MapsReloaded, &ns_MapManager::MapManager::MapsReloadingError})
                m_connections.push_back(QObject::connect(
                    maps, reloaded, &m_context, [] { ProgramDisplayMapViews::AllowOpening(true); },
                    Qt::DirectConnection));
        }
    }
    ~DisplayMapViewInstallation() { Uninstall(); }
    DisplayMapViewInstallation(const DisplayMapViewInstallation&) = delete;
    DisplayMapViewInstallation& operator=(const DisplayMapViewInstallation&) = delete;

    void Uninstall()
    {
        if (!m_installed)
            return;
        m_installed = false;
        for (const QMetaObject::Connection& connection : m_connections)
            QObject::disconnect(connection);
        m_connections.clear();
        ns_PlaceSearch::SetDisplayMapViewMaker({});
        Close();
    }

private:
    // The view goes before the session set it was made on.
    static void Close()
    {
        ProgramDisplayMapViews::AllowOpening(false);
        ns_PlaceSearch::CDisplayMapManagerProvider::Instance()->DestroyInstance();
        ProgramDisplayMapViews::DropSessions();
    }

    QObject m_context;
    std::vector<QMetaObject::Connection> m_connections;
    bool m_installed = true;
};

}  // namespace

int RunKestra2WinCE(int argc, char** argv)
{
    // Ctrl-C and stop requests are caught from the first moment: until then their default
    // action would end the program in the middle of its start, the user's store left open.
    // The event loop reads the request once it runs and the shutdown below goes as usual.
    const int stopRequests = cvnHost::StopRequestFd();
    const DebugLinesToErrorLog debugLines;
    StartApplicationCore();
    MapResourcesInstallation mapResources;
    // The engine components before the application object; this makes the system manager.
    FillEngineComponentTable();
    // The route calculation's row: the active route to positioning, the current maneuver.
    cvnRouteGuidanceComponent::RegisterInManager();
    RegisterSignatureArgumentTypes();
    const std::u16string instanceName = InstanceMutexName();
    std::unique_ptr<cvnHost::NamedMutex> instance = cvnHost::NamedMutex::OpenOrCreate(instanceName);
    if (instance != nullptr && instance->Lock(0) == cvnHost::LockResult::Timeout) {
        qDebug() << "Kestra2WinCE runs already";
        return 0;
    }

    SetTimingLogEnabled(AppFileExists(QStringLiteral("Timing.req")));
    if (TimingLogEnabled())
        AppendLogLine(QStringLiteral("Timing.log"), nullptr);
    SetFreezeLogEnabled(AppFileExists(QStringLiteral("FreezeLog.req")));
    TimingMark("Start");

    auto application = std::make_unique<TescaApplication>(argc, argv);
    InstallKeyHandler(new CTescaKeyAutorepeat);
    TimingMark("TescaApplication");

    const QString app = AppDirectory();
    UIResourceManager::Create(app + QStringLiteral("\\App\\ImagesCommon.bin"), app + QStringLiteral("\\App\\Layouts\\"),
                              app + QStringLiteral("\\App\\BT_Bold.ini"), app + QStringLiteral("\\App\\Backgrounds\\"),
                              app + QStringLiteral("\\App\\Lang\\"), false, nullptr);
    // Every screen paints the resource manager's background behind its widgets.
    TescaBaseScreen::SetBackgroundSource([]() -> const QPixmap* { return &UIResourceManager::Instance()->Background(); });

    AppLayout* host = AppLayout::Instance();
    application->SetApplicationWindow(host);
    TescaMainFrame* frame = TescaMainFrame::Instance();
    SetRootFrame(frame);
    frame->resize(host->size());
    frame->show();
    LockScreen::InstallMaker();
    // Flows ask for texts through ShowTextInput and the text input flow.
    TextInputScreen::InstallMaker();
    // A geocache's field note is typed on the geocache area's own entry screen.
    SetFieldNoteInputScreenMaker([](QWidget* flow) -> TescaBaseScreen* { return new GeocacheFieldNoteInputScreen(flow, flow); });
    // The nearest-objects list draws its rows with the place lists' row.
    NearestObjectsListScreen::SetRowMaker([]() -> IPOIListItemRow* { return new POIListItem; });
    // No map-engine service exists in this system: its link stays unset, and the marine
    // searches answer nothing.
    ns_PlaceSearch::SetMapEngineServiceLink(nullptr);
    // A first start shows the licence agreement.
    EULAScreen::InstallMaker();
    // The import and export flows browse folders on the waypoint area's screens.
    InstallImportBrowserScreens();
    InstallImportExportLinks();
    // The main menu reaches the store through its link.
    InstallMainMenuUserDataLink();
    // The dashboard's altimeter reads the active track, its profiles page the tools' list.
    InstallDashboardStoreLinks();
    // The product demonstration plays its video in the device's media player.
    InstallMediaScreenLinks();
    InstallProductDemo();
    // Settings → Navigation and the coordinate entry's settings button open these pages.
    InstallCoordSettingsPages();
    TimingMark("TescaMainFrame");
    host->setVisible(true);
    TimingMark("TescaMainFrame::show");

    RegisterUiFlowFactories();
    TimingMark("RegisterUiFlowFactories");
    SystemManager* system = SystemManager::Instance();
    system->GetTescaManager()->SetGuidanceLocale(frame->locale());
    // The settings' answers for the program's life, and the awards provider made after start-up.
    ProgramServicesInstallation programServices(*system->GetTescaManager());
    system->CreateEngineServices();
    // The message-box service lives as long as main's frame.
    CMessageBoxImpl messageBoxes;
    system->SetMessageBox(&messageBoxes);
    UserDataInstallation userData(*system);
    userData.SetMessageBox(&messageBoxes);
    RouteManagerInstallation routes(*system);
    // The destination search's map views, once the start-up has opened the maps.
    SessionSearchInstallation sessionSearch(*system);
    // The maps' POI tables by name, read through those views: connected after them.
    PoiTableInstallation poiTables(*system);
    DisplayMapViewInstallation displayMapView(*system);
    // The marine charts' tide and current stations, over the same maps.
    ChartStationInstallation chartStations(*system);
    system->ConnectLanguageData();
    // The start-up flow then drives everything else.
    GetOrCreateFlow(QStringLiteral("StartupFlow"), QStringLiteral("StartupFlow"), true);
    TimingMark("StartupFlow");

    QSocketNotifier stop(stopRequests, QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, application.get(), &QCoreApplication::quit);
    const int result = application->exec();
    TimingMark("executed");

    // A stop during the start: the start-up thread still works on the store and the services
    // below, so it ends before any of them goes.
    system->StopInitialization();
    programServices.Uninstall();
    displayMapView.Uninstall();
    chartStations.Uninstall();
    poiTables.Uninstall();
    sessionSearch.Uninstall();
    routes.Uninstall();
    RemoveMainMenuUserDataLink();
    RemoveCoordSettingsPages();
    RemoveDashboardStoreLinks();
    userData.Uninstall();
    NearestObjectsListScreen::SetRowMaker(nullptr);
    SetFieldNoteInputScreenMaker(nullptr);
    SetPlayFileInMediaPlayer(nullptr);
    mapResources.Uninstall();
    SystemManager::Destroy();
    TimingMark("SystemManager::Destroy()");
    ShellManager::singleton_t::Destroy();
    TimingMark("ShellManager::singleton_t::Destroy()");
    application.reset();
    if (instance != nullptr) {
        instance->Unlock();
        cvnHost::NamedMutex::Unlink(instanceName);
    }
    return result;
}
