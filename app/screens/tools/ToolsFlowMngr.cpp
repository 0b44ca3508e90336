#include "ToolsFlowMngr.h"

#include "AlarmClockListScreen.h"
#include "AreaCalculationScreens.h"
#include "ImagesScreen.h"
#include "ObjectCreationWarnings.h"
#include "ScreenCapture.h"
#include "WaypointInterfaces.h"
#include "WptCreateFromProjectionScreen.h"
#include "ProfileEditTracksScreen.h"
#include "ProfileEditUnitsScreen.h"
#include "ToolsProfilesScreen.h"
#include "WptFlowCreator.h"
#include "FishHuntFlowCreator.h"
#include "SunMoonFlowCreator.h"

#include "AwardsFlowMngr.h"
#include "CAwardsPageBuilder.h"

#include "GcSummaryScreen.h"
#include "TripSummaryScreen.h"

#include "GeocacheInterfaces.h"
#include "TrackInterfaces.h"

#include "AppEnvironment.h"
#include "IAlarmClockSettings.h"
#include "IDateTimeSettings.h"
#include "CorvanaControls.h"
#include "ExecMessageBoxFlow.h"
#include "FileUtils.h"
#include "ICommonSettings.h"
#include "IGeofencingSettings.h"
#include "IProfileSettings.h"
#include "ISystemSettings.h"
#include "ImageFlickingScreen.h"
#include "ImageView.h"
#include "MainMenuFlowMngr.h"
#include "POIVisibilityProvider.h"
#include "ProductConfig.h"
#include "RecordingSwitches.h"
#include "ResourceManager.h"
#include "ScreenLinks.h"
#include "Screenshots.h"
#include "SettingsAccessors.h"
#include "TescaBaseScreen.h"
#include "ToolsDemo.h"
#include "ToolsHelpScreen.h"
#include "ToolsOwnerInfoScreen.h"
#include "ToolsScreen.h"
#include "ToolsUIServer.h"
#include "UiClock.h"
#include "UiHelpers.h"
#include "cvnCSettingValue.h"
#include "cvnSavedSettingsComponent.h"

#include <QCoreApplication>
#include <QMetaType>

namespace {

// ACTIVE_PROFILE: the tools menu's Profiles row shows its name.
constexpr int kActiveProfileSetting = 0x1B00113C;
// DEMO_MODE: 1 while the product demonstration runs.
constexpr uint32_t kDemoModeSetting = 0x1B00119D;

// Three clicks on the menu title within this many milliseconds of the first open the service menu.
constexpr uint32_t kLabelClickWindowMs = 500;
constexpr int kLabelClicksToOpen = 3;

constexpr unsigned short kInformationNoButtons = 0x4000;
constexpr unsigned kWarningStyledOk = 0x1010;
constexpr unsigned kDemoMessageMs = 2000;
constexpr int kGeofencingWarningMs = 600000;

std::array<ToolsScreenMaker, static_cast<std::size_t>(ToolsScreenKind::Count)>& Makers()
{
    static std::array<ToolsScreenMaker, static_cast<std::size_t>(ToolsScreenKind::Count)> makers;
    return makers;
}

void RegisterArgumentTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<ICommonSettings*>("ICommonSettings*");
        qRegisterMetaType<ICommonSettings**>("ICommonSettings**");
        qRegisterMetaType<IProfileSettings*>("IProfileSettings*");
        qRegisterMetaType<IProfileSettings**>("IProfileSettings**");
        qRegisterMetaType<ISystemSettings*>("ISystemSettings*");
        qRegisterMetaType<IPOIVisibility**>("IPOIVisibility**");
        qRegisterMetaType<IAlarmClockSettings*>("IAlarmClockSettings*");
        qRegisterMetaType<AlarmClockItem*>("AlarmClockItem*");
        qRegisterMetaType<UIFlowMngr*>("UIFlowMngr*");
        return true;
    }();
    (void)registered;
}

cvnSavedSettingsComponent* SavedSettings() { return cvnSavedSettingsComponent::Instance(); }

void FillDefaults(ToolsFlowServices& services)
{
    if (!services.commonSettings)
        services.commonSettings = [] { return GetCommonSettings(); };
    if (!services.profileSettings)
        services.profileSettings = [] { return GetProfileSettings(); };
    if (!services.systemSettings)
        services.systemSettings = [] { return GetSystemSettings(); };
    if (!services.geofencingSettings)
        services.geofencingSettings = [] { return GetGeofencingSettings(); };
    if (!services.setSetting)
        services.setSetting = [](uint32_t id, int value) {
            cvnSavedSettingsComponent* settings = SavedSettings();
            return settings != nullptr ? settings->SetValue(id, cvnCSettingValue(int32_t {value})) : -1;
        };
    if (!services.resetSetting)
        services.resetSetting = [](uint32_t id) {
            cvnSavedSettingsComponent* settings = SavedSettings();
            return settings != nullptr ? settings->ResetToDefault(id) : -1;
        };
    if (!services.saveSettings)
        services.saveSettings = [] {
            cvnSavedSettingsComponent* settings = SavedSettings();
            return settings != nullptr ? settings->Save() : -1;
        };
    if (!services.startTripRecording)
        services.startTripRecording = [](bool clear) { return StartTripRecording(clear); };
    if (!services.showMessageBox)
        services.showMessageBox = [](QWidget* parent, const QString& text, const QString& title, unsigned flags,
                                     int timeoutMs) { return ShowMessageBox(parent, text, title, flags, timeoutMs); };
    if (!services.waypoints)
        services.waypoints = [] {
            Waypoints::IWaypointsDataManagerPtr manager;
            Waypoints::CreateWaypointsDataManager(manager);
            return manager;
        };
}

int g_serverCounter = 0;

}  // namespace

void SetToolsScreenMaker(ToolsScreenKind kind, ToolsScreenMaker maker)
{
    const auto index = static_cast<std::size_t>(kind);
    if (index < Makers().size())
        Makers()[index] = std::move(maker);
}

ToolsFlowMngr::ToolsFlowMngr(QWidget* parent, ToolsFlowServices services)
    : UIFlowMngr(parent), m_services(std::move(services))
{
    RegisterArgumentTypes();
    // The settings objects live as long as the flow.
    GetSettingsRef();
    FillDefaults(m_services);
    if (!m_services.alarmClockSettings)
        m_services.alarmClockSettings = [] { return GetAlarmClockSettings(); };
    if (!m_services.use24HourClock)
        m_services.use24HourClock = [] {
            IDateTimeSettings* dateTime = GetDateTimeSettings();
            return dateTime != nullptr && dateTime->GetTimeFormat() != 0;
        };
}

ToolsFlowMngr::~ToolsFlowMngr()
{
    ReleaseSettingsRef();
}

TescaBaseScreen* ToolsFlowMngr::Ensure(ToolsScreenKind kind)
{
    QPointer<TescaBaseScreen>& screen = m_screens[Index(kind)];
    if (screen == nullptr) {
        const ToolsScreenMaker& maker = Makers()[Index(kind)];
        if (maker)
            screen = maker(this);
    }
    return screen;
}

void ToolsFlowMngr::ShowMenu()
{
    if (m_menu != nullptr)
        m_menu->show();
}

void ToolsFlowMngr::HideMenu()
{
    if (m_menu != nullptr)
        m_menu->hide();
}

void ToolsFlowMngr::Start()
{
    if (m_menu == nullptr)
        m_menu = new ToolsScreen(this, this);
    ICommonSettings* common = m_services.commonSettings();
    m_menu->SetCommonSettings(common);
    if (common != nullptr)
        common->ConnectCommonSettingsChanged(this, SLOT(OnCommonSettingsChanged(int)));
    m_menu->show();
}

void ToolsFlowMngr::OnCommonSettingsChanged(int nSettingId)
{
    if (nSettingId == kActiveProfileSetting && m_menu != nullptr)
        m_menu->UpdateProfileRow();
}

// Providers.

void ToolsFlowMngr::QueryInterface(IProfileSettings** ppDataProvider)
{
    if (ppDataProvider != nullptr)
        *ppDataProvider = m_services.profileSettings();
}

void ToolsFlowMngr::QueryInterface(ICommonSettings** ppDataProvider)
{
    if (ppDataProvider != nullptr)
        *ppDataProvider = m_services.commonSettings();
}

void ToolsFlowMngr::QueryInterface(IPOIVisibility** ppDataProvider)
{
    if (ppDataProvider != nullptr)
        *ppDataProvider = m_poiVisibility;
}

void ToolsFlowMngr::QueryInterface(Tracks::ITrailStatistics_Ptr* ppDataProvider)
{
    if (ppDataProvider == nullptr)
        return;
    if (m_trailStatistics.isNull())
        m_trailStatistics = Tracks::ITrailStatistics_Ptr(Tracks::CreateTrailStatistics());
    *ppDataProvider = m_trailStatistics;
}

void ToolsFlowMngr::QueryInterface(Geocaches::IGcSummaryProviderPtr* ppDataProvider)
{
    if (ppDataProvider != nullptr)
        Geocaches::CreateGcSummaryProvider(*ppDataProvider);
}

// The hidden service menu.

void ToolsFlowMngr::OnLabelNameClicked()
{
    const uint32_t now = GetUiClock().TickCount();
    if (now - m_labelClickTime >= kLabelClickWindowMs) {
        m_labelClickCount = 0;
        m_labelClickTime = now;
    }
    if (++m_labelClickCount >= kLabelClicksToOpen)
        OpenHiddenMenu();
}

void ToolsFlowMngr::OnHiddenMenuKeySequenceDetected()
{
    OpenHiddenMenu();
}

void ToolsFlowMngr::OpenHiddenMenu()
{
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("HiddenMenuFlow"), QStringLiteral("MainHiddenMenuFlow"), true, this);
    if (flow == nullptr)
        return;
    connect(flow, SIGNAL(destroyed()), this, SLOT(show()), Qt::UniqueConnection);
    hide();
}

// Leaving the tools and the server instances.

void ToolsFlowMngr::OnToolsBackClicked()
{
    showFlow(QStringLiteral("Main_MainMenuFlow"), true);
    SendBackEvent();
    close();
}

void ToolsFlowMngr::ServerHangUp()
{
    emit serverHangUp();
    SendBackEvent();
    close();
}

void ToolsFlowMngr::ShowActiveProfileSettings()
{
    TescaBaseScreen* screen = Ensure(ToolsScreenKind::ProfileEdit);
    if (screen == nullptr)
        return;
    if (ICommonSettings* common = m_services.commonSettings())
        common->SetSelectedProfile(common->GetActiveProfile());
    connect(screen, SIGNAL(Back()), this, SLOT(ServerHangUp()), Qt::UniqueConnection);
    screen->show();
}

void ToolsFlowMngr::ShowSelectProfileScreen()
{
    OnProfilesClicked();
    if (TescaBaseScreen* screen = Screen(ToolsScreenKind::Profiles)) {
        TescaBaseScreen::ConnectClicked(screen, QStringLiteral("btnBack"), this, SLOT(SendBackEvent()));
        TescaBaseScreen::ConnectClicked(screen, QStringLiteral("btnBack"), this, SLOT(close()));
    }
}

void ToolsFlowMngr::ShowAlarmClock()
{
    OnAlarmClockClicked();
    if (TescaBaseScreen* screen = Screen(ToolsScreenKind::AlarmList)) {
        TescaBaseScreen::ConnectClicked(screen, QStringLiteral("btnBack"), this, SLOT(SendBackEvent()));
        TescaBaseScreen::ConnectClicked(screen, QStringLiteral("btnBack"), this, SLOT(close()));
    }
}

void ToolsFlowMngr::ShowProjectWaypointScreen()
{
    OnWaypointProjectionClicked();
    if (TescaBaseScreen* screen = Screen(ToolsScreenKind::WaypointProjection)) {
        TescaBaseScreen::ConnectClicked(screen, QStringLiteral("btnBack"), this, SLOT(SendBackEvent()));
        TescaBaseScreen::ConnectClicked(screen, QStringLiteral("btnBack"), this, SLOT(close()));
    }
}

void ToolsFlowMngr::ShowScreenCapture()
{
    OnScreenCaptureClicked();
    if (TescaBaseScreen* screen = Screen(ToolsScreenKind::ScreenCapture)) {
        TescaBaseScreen::ConnectClicked(screen, QStringLiteral("btnBack"), this, SLOT(SendBackEvent()));
        TescaBaseScreen::ConnectClicked(screen, QStringLiteral("btnBack"), this, SLOT(close()));
    }
}

void ToolsFlowMngr::ShowTripSummary()
{
    OnTripSummaryClicked();
}

void ToolsFlowMngr::ShowGeocacheSummary()
{
    OnGeocacheSummaryClicked();
}

// Menu entries to other flows.

void ToolsFlowMngr::OnSettingsClicked()
{
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("SettingsFlow"), QStringLiteral("MainSettingsFlow"), true);
    if (flow == nullptr)
        return;
    flow->show();
    hide();
}

void ToolsFlowMngr::OnMapsClicked()
{
    if (UIFlowMngr* flow =
            GetOrCreateFlow(QStringLiteral("MapSelectionFlow"), QStringLiteral("MainMapSelFlow"), true, this))
        ConnectBackEvent(this, flow, 1);
}

// The position item's place in the launchers' order (longitude first); zero when the item
// cannot be read.
static cvnDGeodeticPos3D_t CurrentPositionForLaunch()
{
    cvnDGeodeticPos3D_t place;
    cvnPositionData_t position;
    if (GetDateTimeServices().ReadCurrentPosition(position)) {
        place.longitude = position.longitude;
        place.latitude = position.latitude;
        place.altitude = position.altitude;
    }
    return place;
}

void ToolsFlowMngr::OnFishHuntClicked()
{
    cvnDGeodeticPos3D_t place = CurrentPositionForLaunch();
    FishHuntFlowCreator creator;
    UIFlowMngr* flow = creator.CreateFlow(&place, nullptr);
    if (flow == nullptr)
        return;
    // The flow closes itself on Back.
    connect(flow, SIGNAL(destroyed()), this, SLOT(show()), Qt::UniqueConnection);
    hide();
}

void ToolsFlowMngr::OnSunMoonClicked()
{
    cvnDGeodeticPos3D_t place = CurrentPositionForLaunch();
    SunMoonFlowCreator creator;
    UIFlowMngr* flow = creator.CreateFlow(&place, nullptr);
    if (flow == nullptr)
        return;
    ConnectBackEvent(this, flow, 1);
    hide();
}

void ToolsFlowMngr::OnTidesClicked()
{
    if (UIFlowMngr* flow = ShowPOIListFlow(QStringLiteral("#Nav:Tides"))) {
        ConnectBackEvent(this, flow, 1);
        hide();
    }
}

void ToolsFlowMngr::OnCurrentsClicked()
{
    if (UIFlowMngr* flow = ShowPOIListFlow(QStringLiteral("#Nav:Currents"))) {
        ConnectBackEvent(this, flow, 1);
        hide();
    }
}

void ToolsFlowMngr::OnGeoFencingClicked()
{
    IGeofencingSettings* geofencing = m_services.geofencingSettings();
    if (geofencing == nullptr || (geofencing->GetFreeAreaCount() == 0 && geofencing->GetGeofenceCount() == 0)) {
        m_services.showMessageBox(this, tr("Geofencing is not available with the maps selected"), tr("Warning"),
                                  kWarningStyledOk, kGeofencingWarningMs);
        return;
    }
    // No factory is registered under this type: the click ends here.
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("ToolsGeofencingFlow"), QStringLiteral("WhatIsIt"), true);
    if (flow == nullptr)
        return;
    disconnect(flow, SIGNAL(BackEvent(UIFlowMngr*)), this, SLOT(show()));
    connect(flow, SIGNAL(BackEvent(UIFlowMngr*)), this, SLOT(show()));
    flow->show();
    hide();
}

// The flow's own screens.

void ToolsFlowMngr::OnProfilesClicked()
{
    TescaBaseScreen* screen = Ensure(ToolsScreenKind::Profiles);
    if (screen == nullptr)
        return;
    screen->show();
    HideMenu();
}

void ToolsFlowMngr::OnProfilesBackClicked()
{
    ShowMenu();
    Dispose(m_screens[Index(ToolsScreenKind::Profiles)]);
}

void ToolsFlowMngr::OnTripSummaryClicked()
{
    // The recording goes on while the flow lives: each opening sums the trip as it is now.
    m_trailStatistics.reset();
    QPointer<TescaBaseScreen>& screen = m_screens[Index(ToolsScreenKind::TripSummary)];
    if (screen != nullptr)
        InvokeBySignature(screen, "1ReInit(UIFlowMngr*)", Q_ARG(UIFlowMngr*, this));
    else if (Ensure(ToolsScreenKind::TripSummary) == nullptr)
        return;
    screen->show();
    HideMenu();
}

void ToolsFlowMngr::OnTripSummaryBackClicked()
{
    QPointer<TescaBaseScreen>& screen = m_screens[Index(ToolsScreenKind::TripSummary)];
    if (screen == nullptr)
        return;
    if (m_menu != nullptr) {
        ShowMenu();
        Dispose(screen);
        return;
    }
    // A server instance has no menu to return to.
    Dispose(screen);
    SendBackEvent();
    close();
}

void ToolsFlowMngr::OnGeocacheSummaryClicked()
{
    TescaBaseScreen* screen = Ensure(ToolsScreenKind::GeocacheSummary);
    if (screen == nullptr)
        return;
    HideMenu();
    screen->show();
    InvokeBySignature(screen, "1FillList()");
}

void ToolsFlowMngr::OnGeocacheSummaryBackClicked()
{
    Dispose(m_screens[Index(ToolsScreenKind::GeocacheSummary)]);
    if (m_menu != nullptr) {
        ShowMenu();
        return;
    }
    SendBackEvent();
    close();
}

void ToolsFlowMngr::OnGeocacheAwardsClicked()
{
    // Only the products with awards list this entry; without a provider there is no page.
    IAwardsProvider* provider = GetAwardsProvider();
    if (provider == nullptr)
        return;
    QString text;
    QString title;
    CAwardsPageBuilder(provider).BuildPage(text, title);
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("AwardsFlow"), QStringLiteral("AwardsFlow"), true);
    if (flow == nullptr)
        return;
    connect(this, SIGNAL(sigSetHTMLText(QString&,QString&)), flow, SLOT(OnSetHTMLText(QString&,QString&)),
            Qt::UniqueConnection);
    emit sigSetHTMLText(text, title);
    connect(flow, &QObject::destroyed, this, &QWidget::show, Qt::UniqueConnection);
    hide();
}

void ToolsFlowMngr::OnWaypointProjectionClicked()
{
    if (m_waypoints.isNull())
        m_waypoints = m_services.waypoints();
    if (m_waypoints.isNull())
        return;
    if (!m_waypoints->HasFreeSpace()) {
        ShowWaypointCreateError(0, nullptr, nullptr, QVariant(), 0);
        return;
    }
    if (!m_waypoints->IsBelowLimit()) {
        ShowWaypointCreateError(1, nullptr, nullptr, QVariant(), 0);
        return;
    }
    QPointer<TescaBaseScreen>& screen = m_screens[Index(ToolsScreenKind::WaypointProjection)];
    // Every projection starts on a fresh screen.
    if (screen != nullptr) {
        delete screen.data();
        screen = nullptr;
    }
    if (Ensure(ToolsScreenKind::WaypointProjection) == nullptr)
        return;
    m_projected = m_waypoints->CreateObject();
    HideMenu();
    screen->show();
}

void ToolsFlowMngr::OnWptProjectionBackClicked()
{
    ShowMenu();
    Dispose(m_screens[Index(ToolsScreenKind::WaypointProjection)]);
    m_services.saveSettings();
}

void ToolsFlowMngr::OnWptProjectionNextClicked()
{
    TescaBaseScreen* screen = Screen(ToolsScreenKind::WaypointProjection);
    if (m_projected.isNull() || screen == nullptr)
        return;
    QString bearing;
    QString distance;
    int unit = 0;
    QMetaObject::invokeMethod(screen, "GetBearing", Q_RETURN_ARG(QString, bearing));
    QMetaObject::invokeMethod(screen, "GetDistance", Q_RETURN_ARG(QString, distance));
    QMetaObject::invokeMethod(screen, "GetDistanceUnit", Q_RETURN_ARG(int, unit));
    m_projected->Project(bearing, distance, unit);
    if (CWptFlowCreator::CreateFlow(QStringLiteral("WptCreationFlow"), QStringLiteral("MainWptCreationFlow"), m_projected,
                                    this, SLOT(exitFromCreateProjection()), SLOT(exitFromCreateProjection())))
        hide();
}

void ToolsFlowMngr::exitFromCreateProjection()
{
    QPointer<TescaBaseScreen>& screen = m_screens[Index(ToolsScreenKind::WaypointProjection)];
    if (m_menu != nullptr && screen != nullptr) {
        Dispose(screen);
        ShowMenu();
    }
    show();
}

void ToolsFlowMngr::OnNewWaypointAdded()
{
    TescaBaseScreen* screen = Screen(ToolsScreenKind::WaypointProjection);
    if (screen != nullptr && m_menu != nullptr) {
        screen->hide();
        ShowMenu();
    }
    hide();
    if (UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("WptFlow"), QStringLiteral("MainWptFlow"), true, this))
        connect(flow, SIGNAL(BackEvent(UIFlowMngr*)), this, SLOT(show()), Qt::UniqueConnection);
}

void ToolsFlowMngr::OnAreaCalculationClicked()
{
    TescaBaseScreen* screen = Ensure(ToolsScreenKind::AreaCalculation);
    if (screen == nullptr)
        return;
    HideMenu();
    screen->show();
}

void ToolsFlowMngr::OnAreaCalculationBack()
{
    QPointer<TescaBaseScreen>& screen = m_screens[Index(ToolsScreenKind::AreaCalculation)];
    if (screen != nullptr) {
        screen->close();
        screen = nullptr;
    }
    ShowMenu();
}

void ToolsFlowMngr::OnWalkAroundClicked()
{
    // The question is a pop-up of its own unless a stand-in was installed for it.
    const ToolsScreenMaker& maker = Makers()[Index(ToolsScreenKind::WalkAround)];
    QWidget* screen = maker ? static_cast<QWidget*>(maker(this)) : new AreaCalcScreen(this);
    if (screen == nullptr)
        return;
    connect(screen, SIGNAL(sigStartTracking(bool)), this, SLOT(OnStartTracking(bool)));
    screen->show();
}

void ToolsFlowMngr::OnStartTracking(bool start)
{
    // Yes to "Clear Active Track?" starts a fresh track.
    if (start)
        m_services.startTripRecording(true);
    MainMapFlowActiveTrackAreaShow(this);
}

void ToolsFlowMngr::OnSelectPointsClicked()
{
    QPointer<UIFlowMngr> flow = GetOrCreateFlow(QStringLiteral("AreaPointsFlow"), QStringLiteral("AreaPointsFlow"), false);
    if (flow == nullptr)
        return;
    connect(flow, SIGNAL(destroyed()), this, SLOT(show()), Qt::UniqueConnection);
    flow->Start();
    // The selection is on screen once the flow started and shows itself.
    if (flow != nullptr && flow->isVisible())
        hide();
}

void ToolsFlowMngr::OnSelectValueUnitClicked()
{
    const QString instance = QStringLiteral("MainSettingsFlow ") + objectName() + QStringLiteral(" ProfileEditUnitsScreen");
    if (GetOrCreateFlow(QStringLiteral("SettingsFlow"), instance, true) != nullptr)
        hide();
}

void ToolsFlowMngr::OnHelpClicked()
{
    if (m_help == nullptr)
        m_help = new ToolsHelpScreen(this, this);
    m_help->show();
    HideMenu();
}

void ToolsFlowMngr::OnHelpBackClicked()
{
    ShowMenu();
    Dispose(m_help);
}

void ToolsFlowMngr::OnOwnerInfoClicked()
{
    if (m_ownerInfo == nullptr)
        m_ownerInfo = new ToolsOwnerInfoScreen(this, this);
    m_ownerInfo->LoadFromSettings(m_services.commonSettings());
    m_ownerInfo->show();
    HideMenu();
}

void ToolsFlowMngr::OnOwnerInfoBackClicked()
{
    ShowMenu();
    Dispose(m_ownerInfo);
    m_services.saveSettings();
}

void ToolsFlowMngr::OnScreenCaptureClicked()
{
    TescaBaseScreen* screen = Ensure(ToolsScreenKind::ScreenCapture);
    if (screen == nullptr)
        return;
    InvokeBySignature(screen, "1SetSettings(ISystemSettings*)", Q_ARG(ISystemSettings*, m_services.systemSettings()));
    screen->show();
    HideMenu();
}

void ToolsFlowMngr::OnScreenCaptureBackClicked()
{
    ShowMenu();
    Dispose(m_screens[Index(ToolsScreenKind::ScreenCapture)]);
    m_services.saveSettings();
}

void ToolsFlowMngr::OnScreenViewClicked()
{
    if (m_captureViewer == nullptr) {
        // The keypad models step through the captures with their keys; the touch models flick.
        if (CorvanaControls::IsKeypadNavigation()) {
            m_captureViewer = new ImagesScreen(this, this);
        } else {
            QStringList files;
            FindFilesRecursive(GetScreenshotFolder(), {QStringLiteral("*.png")}, files, -1, false, false);
            m_captureViewer = new ImageFlickingScreen(this, this, false, files, 0, nullptr);
        }
    }
    m_captureViewer->show();
    disconnect(m_captureViewer, SIGNAL(back()), this, SLOT(OnScreenViewBackClicked()));
    connect(m_captureViewer, SIGNAL(back()), this, SLOT(OnScreenViewBackClicked()));
    if (TescaBaseScreen* capture = Screen(ToolsScreenKind::ScreenCapture))
        capture->hide();
}

void ToolsFlowMngr::OnScreenViewBackClicked()
{
    if (TescaBaseScreen* capture = Screen(ToolsScreenKind::ScreenCapture))
        capture->show();
    if (m_captureViewer != nullptr)
        m_captureViewer->close();
    m_captureViewer = nullptr;
}

// Help pages: the language's document as the resource manager names it (its translation
// entries carry a comment, so only its own lookups find them), in the HTML viewer flow.

void ToolsFlowMngr::OpenHelpPage(const QString& path, const QString& title)
{
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("HTMLViewerFlow"), QStringLiteral("MainHTMLViewerFlow"), true);
    if (flow == nullptr)
        return;
    QString file = path;
    QString caption = title;
    connect(this, SIGNAL(sigSetHTMLFile(QString&,QString&)), flow, SLOT(OnSetHTMLFile(QString&,QString&)));
    emit sigSetHTMLFile(file, caption);
    disconnect(this, SIGNAL(sigSetHTMLFile(QString&,QString&)), flow, SLOT(OnSetHTMLFile(QString&,QString&)));
    connect(flow, SIGNAL(destroyed()), this, SLOT(show()), Qt::UniqueConnection);
    hide();
}

void ToolsFlowMngr::OnGeocachingGettingStartedClicked()
{
    OpenHelpPage(ResourceManager::GetGcGettingStartedPath(), tr("Geocaching Getting Started"));
}

void ToolsFlowMngr::OnGeocachingGlossaryClicked()
{
    OpenHelpPage(ResourceManager::GetGcGlossaryPath(), tr("Geocaching Glossary of Terms"));
}

void ToolsFlowMngr::OnGeocachingTypesClicked()
{
    OpenHelpPage(ResourceManager::GetGcTypesPath(), tr("Geocaching Types"));
}

void ToolsFlowMngr::OnGeocachingFAQs()
{
    OpenHelpPage(ResourceManager::GetGcFaqPath(), tr("Geocaching FAQs"));
}

void ToolsFlowMngr::OnGettingStartedClicked()
{
    OpenHelpPage(ResourceManager::GetGettingStartedPath(), tr("Getting Started"));
}

void ToolsFlowMngr::OnFAQsClicked()
{
    OpenHelpPage(ResourceManager::GetFaqPath(), tr("FAQs"));
}

void ToolsFlowMngr::OnGlossaryClicked()
{
    OpenHelpPage(ResourceManager::GetGlossaryPath(), tr("Glossary of Terms"));
}

// The product demonstration.

void ToolsFlowMngr::OnPlayDemoClicked()
{
    if (!ProductConfig::HasDemoMode())
        return;
    ExecMessageBoxFlow(tr("Demo Mode Activated."), QString(), kInformationNoButtons, QString(), this,
                       "1OnDemoModeActivated()", QVariant(), kDemoMessageMs);
}

void ToolsFlowMngr::OnDemoModeActivated()
{
    if (!ProductConfig::HasDemoMode())
        return;
    m_services.setSetting(kDemoModeSetting, 1);
    m_services.saveSettings();
    StartProductDemo();
}

void ToolsFlowMngr::OnStopDemoClicked()
{
    if (!ProductConfig::HasDemoMode())
        return;
    StopProductDemo();
    ExecMessageBoxFlow(tr("Demo Mode Deactivated."), QString(), kInformationNoButtons, QString(), nullptr, nullptr,
                       QVariant(), kDemoMessageMs);
    m_services.setSetting(kDemoModeSetting, 0);
    m_services.saveSettings();
}

void ToolsFlowMngr::OnPlayDemoBackClicked()
{
    OnToolsBackClicked();
}

// Registration and the entries for other areas.

UIFlowMngr* CreateToolsFlow()
{
    GcSummaryScreen::InstallMaker();
    TripSummaryScreen::InstallMaker();
    ScreenCapture::InstallMaker();
    AreaCaclulateScreen::InstallMaker();
    WptCreateFromProjectionScreen::InstallMaker();
    InstallProfileScreenMakers();
    InstallProfileUnitsMapMakers();
    InstallProfileTracksAlarmsMakers();
    AlarmClockListScreen::InstallMakers();
    return new ToolsFlowMngr;
}

UIFlowMngr* InvokeToolsUIServer(const char* slot)
{
    // Never reused, even after the earlier instances closed.
    const QString instance = QStringLiteral("ToolsUIServer%1").arg(++g_serverCounter);
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("ToolsFlow"), instance, false);
    if (flow == nullptr)
        return nullptr;
    if (!InvokeBySignature(flow, slot)) {
        // A flow shows when it is made; one that took nothing stays out of sight.
        flow->hide();
        return nullptr;
    }
    flow->show();
    return flow;
}

UIFlowMngr* ShowSelectProfileScreen() { return InvokeToolsUIServer("1ShowSelectProfileScreen()"); }
UIFlowMngr* ShowActiveProfileSettings() { return InvokeToolsUIServer("1ShowActiveProfileSettings()"); }
UIFlowMngr* ShowTripSummary() { return InvokeToolsUIServer("1ShowTripSummary()"); }
UIFlowMngr* ShowGeocacheSummary() { return InvokeToolsUIServer("1ShowGeocacheSummary()"); }

UIFlowMngr* StartPOISelectionFlow(QObject* receiver, const char* selectedSlot, QObject* acceptSender,
                                  const char* acceptSignal)
{
    UIFlowMngr* flow =
        GetOrCreateFlow(QStringLiteral("POIListFlow_Select"), QStringLiteral("POIListFlow_SelectFlow"), true);
    if (flow == nullptr)
        return nullptr;
    if (receiver != nullptr && selectedSlot != nullptr) {
        const char* selected = SIGNAL(sigSelected(const ns_PlaceSearch::IPOIAddressData_Ptr&));
        QObject::disconnect(flow, selected, receiver, selectedSlot);
        QObject::connect(flow, selected, receiver, selectedSlot);
        QObject* sender = acceptSender != nullptr ? acceptSender : flow;
        const char* signal = acceptSender != nullptr && acceptSignal != nullptr ? acceptSignal : selected;
        QObject::disconnect(sender, signal, flow, SLOT(AcceptSelection()));
        QObject::connect(sender, signal, flow, SLOT(AcceptSelection()));
    }
    flow->show();
    return flow;
}
