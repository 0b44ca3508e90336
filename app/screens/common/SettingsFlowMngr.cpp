#include "SettingsFlowMngr.h"

#include "AudioTestScreen.h"
#include "BarometerCalibScreen.h"
#include "CompassBkgndScreen.h"
#include "CompassCalibrateScreen.h"
#include "CorvanaControls.h"
#include "ExecMessageBoxFlow.h"
#include "ICommonSettings.h"
#include "ISystemSettings.h"
#include "IUnitFormatter.h"
#include "ImageFlickingScreen.h"
#include "ImageView.h"
#include "KeypadTestScreen.h"
#include "OneTouchLaunchers.h"
#include "POISelection.h"
#include "POIVisibilityProvider.h"
#include "ProfileDefaultsReset.h"
#include "ProfileEditAlarmsScreen.h"
#include "ProfileEditMapOptionsNavionicsScreen.h"
#include "ProfileEditMapOptionsScreen.h"
#include "ProfileEditSensorsScreen.h"
#include "ProfileEditTracksScreen.h"
#include "ProfileEditUnitsScreen.h"
#include "ResourceManager.h"
#include "SettingsAccessors.h"
#include "SettingsBackgroundScreen.h"
#include "SettingsBrightnessVolumeScreen.h"
#include "SettingsConnectivityScreen.h"
#include "SettingsDateTimeScreen.h"
#include "SettingsDiagnosticScreen.h"
#include "SettingsGpsScreen.h"
#include "SettingsJoystickScreen.h"
#include "SettingsMemoryScreen.h"
#include "SettingsNightModeScreen.h"
#include "SettingsPowerScreen.h"
#include "SettingsRouteOptionsScreen.h"
#include "SettingsScreen.h"
#include "SettingsTimeZoneScreen.h"
#include "SystemManager.h"
#include "TescaMainFrame.h"
#include "UiHelpers.h"
#include "VideoTestScreen.h"
#include "cvnSavedSettingsComponent.h"

#include <QCoreApplication>

namespace {

// The pages a three-part instance name opens alone.
struct DirectPage {
    const char* name;
    void (SettingsFlowMngr::*open)();
};

}  // namespace

UIFlowMngr* CreateSettingsFlow()
{
    return new SettingsFlowMngr();
}

void RegisterSettingsFlow()
{
    RegisterFlowFactory(QStringLiteral("SettingsFlow"), CreateSettingsFlow);
}

SettingsFlowMngr::SettingsFlowMngr(QWidget* parent, SettingsFlowServices services)
    : UIFlowMngr(parent), m_services(std::move(services))
{
    GetSettingsRef();
    SettingsFlowServices& s = m_services;
    if (!s.commonSettings)
        s.commonSettings = [] { return GetCommonSettings(); };
    if (!s.existingCommonSettings)
        s.existingCommonSettings = [] { return ExistingCommonSettings(); };
    if (!s.profileSettings)
        s.profileSettings = [] { return GetProfileSettings(); };
    if (!s.systemSettings)
        s.systemSettings = [] { return GetSystemSettings(); };
    if (!s.saveSettings)
        s.saveSettings = [] {
            cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
            return store != nullptr ? store->Save() : -1;
        };
    if (!s.resetProfileKeys)
        s.resetProfileKeys = [](const QVector<int>& keys, int profile) { ResetProfileKeys(keys, profile); };
    if (!s.sendStartPosition)
        s.sendStartPosition = [](double latitude, double longitude) { return SendLdpStartPosition(latitude, longitude); };
    if (!s.resourcesIdle)
        s.resourcesIdle = [] {
            const ResourceManager* resources =
                SystemManager::Exists() ? SystemManager::Instance()->GetResourceManager() : nullptr;
            return resources == nullptr || resources->IsIdle();
        };
    if (!s.keypadNavigation)
        s.keypadNavigation = [] { return CorvanaControls::IsKeypadNavigation(); };
    if (!s.timedBox)
        s.timedBox = [](const QString& text, const QString& title, unsigned short buttons, const QString& extra,
                        unsigned timeoutMs) { ExecMessageBoxFlow(text, title, buttons, extra, timeoutMs); };
    // setBacklight, awards, joystickMode and makePosition: SettingsFlowActions.cpp.
}

SettingsFlowMngr::~SettingsFlowMngr()
{
    m_tracks.reset();
    m_position.reset();
    ReleaseSettingsRef();
}

ICommonSettings* SettingsFlowMngr::Common() const
{
    return m_services.commonSettings();
}

IProfileSettings* SettingsFlowMngr::Profile() const
{
    return m_services.profileSettings();
}

ISystemSettings* SettingsFlowMngr::System() const
{
    return m_services.systemSettings();
}

void SettingsFlowMngr::Save()
{
    m_services.saveSettings();
}

void SettingsFlowMngr::EditActiveProfile()
{
    if (ICommonSettings* common = Common())
        common->SetSelectedProfile(common->GetActiveProfile());
}

QWidget* SettingsFlowMngr::Page(const char* className) const
{
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->inherits(className))
            return child;
    return nullptr;
}

void SettingsFlowMngr::ShowOver(QWidget* page, QWidget* from)
{
    if (page == nullptr)
        return;
    page->show();
    if (from != nullptr && from != page)
        from->hide();
}

void SettingsFlowMngr::ShowList()
{
    if (m_list != nullptr)
        m_list->show();
}

void SettingsFlowMngr::HideList()
{
    if (m_list != nullptr)
        m_list->hide();
}

// Start and the way back.

void SettingsFlowMngr::Start()
{
    static const DirectPage kDirect[] = {
        {"SettingsRouteOptionsScreen", &SettingsFlowMngr::OnRouteOptionsClicked},
        {"ProfileEditMapOptionsScreen", &SettingsFlowMngr::OnProfileEditMapOptionsClicked},
        {"ProfileEditUnitsScreen", &SettingsFlowMngr::OnProfileEditUnitsClicked},
    };
    const QStringList parts = objectName().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() == 3) {
        setObjectName(parts[0]);
        m_returnFlow = parts[1];
        for (const DirectPage& page : kDirect) {
            if (parts[2] == QLatin1String(page.name)) {
                (this->*page.open)();
                m_startResult = Page(page.name) != nullptr;
                return;
            }
        }
    }
    if (m_list == nullptr)
        m_list = new SettingsScreen(this, this);
    m_list->show();
    m_startResult = true;
}

void SettingsFlowMngr::ReturnToCaller()
{
    showFlow(m_returnFlow.isEmpty() ? QString::fromLatin1(kDefaultReturnFlow) : m_returnFlow, true);
    close();
}

void SettingsFlowMngr::OnSettingsListBackClicked()
{
    // A skin load or a store re-index still holds the resources: the press is ignored.
    if (!m_services.resourcesIdle())
        return;
    ReturnToCaller();
}

void SettingsFlowMngr::ListOrReturn()
{
    if (m_list != nullptr)
        m_list->show();
    else
        OnSettingsListBackClicked();
}

// Pages kept between openings.

void SettingsFlowMngr::OnBrightnessVolumeClicked()
{
    if (m_brightness == nullptr)
        m_brightness = new SettingsBrightnessVolumeScreen(this, this);
    m_brightness->Init(System());
    ShowOver(m_brightness, m_list);
}

void SettingsFlowMngr::OnBrightnessVolumeBackClicked()
{
    ShowList();
    if (m_brightness != nullptr)
        m_brightness->hide();
    Save();
}

void SettingsFlowMngr::OnPowerClicked()
{
    if (m_power == nullptr)
        m_power = new SettingsPowerScreen(this, this);
    m_power->Init(System());
    ShowOver(m_power, m_list);
}

void SettingsFlowMngr::OnPowerBackClicked()
{
    ShowList();
    if (m_power != nullptr)
        m_power->hide();
    Save();
}

void SettingsFlowMngr::OnDateTimeClicked()
{
    if (m_dateTime == nullptr) {
        m_dateTime = new SettingsDateTimeScreen(this, this);
        m_dateTime->Init(GetDateTimeSettings());
    }
    ShowOver(m_dateTime, m_list);
}

void SettingsFlowMngr::OnDateTimeBackClicked()
{
    Drop(m_dateTime);
    ShowList();
    Save();
}

void SettingsFlowMngr::OnTimeZoneClicked()
{
    if (m_timeZone == nullptr) {
        m_timeZone = new SettingsTimeZoneScreen(this, this);
        m_timeZone->Init(GetDateTimeSettings());
    }
    ShowOver(m_timeZone, m_dateTime);
}

void SettingsFlowMngr::OnTimeZoneBackClicked()
{
    if (m_dateTime != nullptr) {
        m_dateTime->UpdateDateTimeZone();
        m_dateTime->show();
    }
    if (m_timeZone != nullptr)
        m_timeZone->hide();
    Save();
}

void SettingsFlowMngr::OnRouteOptionsClicked()
{
    if (m_routeOptions == nullptr)
        m_routeOptions = new SettingsRouteOptionsScreen(this, this);
    m_routeOptions->Init(Common());
    disconnect(m_routeOptions, SIGNAL(Back()), this, nullptr);
    connect(m_routeOptions, SIGNAL(Back()), this, SLOT(OnRouteOptionsBackClicked()));
    ShowOver(m_routeOptions, m_list);
}

void SettingsFlowMngr::OnRouteOptionsBackClicked()
{
    Drop(m_routeOptions);
    Save();
    ListOrReturn();
}

void SettingsFlowMngr::OnGpsClicked()
{
    if (m_gps == nullptr)
        m_gps = new SettingsGpsScreen(this, this, System(), Common(), GetUnitFormatter());
    m_gps->Refresh();
    ShowOver(m_gps, m_list);
}

void SettingsFlowMngr::OnGpsBackClicked()
{
    ShowList();
    if (m_gps != nullptr)
        m_gps->hide();
    Save();
}

void SettingsFlowMngr::OnMemoryClicked()
{
    if (m_memory == nullptr)
        m_memory = new SettingsMemoryScreen(this, this);
    m_memory->Init(System());
    ShowOver(m_memory, m_list);
}

void SettingsFlowMngr::OnMemoryBackClicked()
{
    ShowList();
    if (m_memory != nullptr)
        m_memory->hide();
    Save();
}

void SettingsFlowMngr::OnConnectivityClicked()
{
    if (m_connectivity == nullptr)
        m_connectivity = new SettingsConnectivityScreen(this, this);
    m_connectivity->Init(System());
    ShowOver(m_connectivity, m_list);
}

void SettingsFlowMngr::OnConnectivityBackClicked()
{
    ShowList();
    if (m_connectivity != nullptr)
        m_connectivity->hide();
    Save();
}

void SettingsFlowMngr::OnDiagnosticsClicked()
{
    if (m_diagnostics == nullptr)
        m_diagnostics = new SettingsDiagnosticScreen(this, this);
    ShowOver(m_diagnostics, m_list);
}

void SettingsFlowMngr::OnDiagnosticBackClicked()
{
    ShowList();
    if (m_diagnostics != nullptr)
        m_diagnostics->hide();
}

void SettingsFlowMngr::OnVideoTestClicked()
{
    if (m_videoTest == nullptr)
        m_videoTest = new VideoTestScreen(this, this);
    m_videoTest->StartTest();
    ShowOver(m_videoTest, m_diagnostics);
}

void SettingsFlowMngr::OnVideoTestBackClicked()
{
    if (m_diagnostics != nullptr)
        m_diagnostics->show();
    if (m_videoTest != nullptr)
        m_videoTest->hide();
}

void SettingsFlowMngr::OnAudioTestClicked()
{
    if (m_audioTest == nullptr)
        m_audioTest = new AudioTestScreen(this, this);
    m_audioTest->Start(System());
    ShowOver(m_audioTest, m_diagnostics);
}

void SettingsFlowMngr::OnAudioTestBackClicked()
{
    if (m_diagnostics != nullptr)
        m_diagnostics->show();
    if (m_audioTest != nullptr)
        m_audioTest->hide();
}

void SettingsFlowMngr::OnKeypadTestClicked()
{
    if (m_keypadTest == nullptr)
        m_keypadTest = new KeypadTestScreen(this, this);
    m_keypadTest->Reset();
    ShowOver(m_keypadTest, m_diagnostics);
}

void SettingsFlowMngr::OnKeypadTestBackClicked()
{
    if (m_diagnostics != nullptr)
        m_diagnostics->show();
    if (m_keypadTest != nullptr)
        m_keypadTest->hide();
}

// Pages made anew on each opening.

void SettingsFlowMngr::OnSettingsNightModeClicked()
{
    if (m_nightMode == nullptr)
        m_nightMode = new SettingsNightModeScreen(this, this);
    ISystemSettings* system = System();
    m_nightMode->Init(system, system != nullptr ? system->GetNightMode() : SettingsNightModeScreen::kAutomatic);
    ShowOver(m_nightMode, m_list);
}

void SettingsFlowMngr::OnSettingsNightModeBackClicked()
{
    Drop(m_nightMode);
    ShowList();
    Save();
}

void SettingsFlowMngr::OnJoystickBackClicked()
{
    Drop(m_joystick);
    ShowList();
    Save();
}

void SettingsFlowMngr::OnProfileEditAlarmsClicked()
{
    EditActiveProfile();
    if (m_profileAlarms == nullptr)
        m_profileAlarms = new ProfileEditAlarmsScreen(this, this);
    ShowOver(m_profileAlarms, m_list);
}

void SettingsFlowMngr::OnProfileEditAlarmsBackClicked()
{
    Drop(m_profileAlarms);
    ShowList();
    Save();
}

void SettingsFlowMngr::OnProfileEditUnitsClicked()
{
    EditActiveProfile();
    if (m_profileUnits == nullptr)
        m_profileUnits = new ProfileEditUnitsScreen(this, this);
    ShowOver(m_profileUnits, m_list);
}

void SettingsFlowMngr::OnProfileEditUnitsBackClicked()
{
    Drop(m_profileUnits);
    Save();
    ListOrReturn();
}

void SettingsFlowMngr::OnProfileEditMapOptionsClicked()
{
    EditActiveProfile();
    if (m_mapOptions != nullptr)
        m_mapOptions->Refresh(this);
    else
        m_mapOptions = new ProfileEditMapOptionsScreen(this, this);
    ShowOver(m_mapOptions, m_list);
}

void SettingsFlowMngr::OnProfileEditMapOptionsBackClicked()
{
    Drop(m_mapOptions);
    Save();
    ListOrReturn();
}

void SettingsFlowMngr::OnProfileEditMapOptionsNavionicsClicked()
{
    if (m_marineOptions != nullptr)
        m_marineOptions->Refresh(this);
    else
        m_marineOptions = new ProfileEditMapOptionsNavionicsScreen(this, this);
    ShowOver(m_marineOptions, m_mapOptions);
}

void SettingsFlowMngr::OnProfileEditMapOptionsNavionicsBackClicked()
{
    if (m_marineOptions != nullptr)
        m_marineOptions->hide();
    Save();
    if (m_mapOptions != nullptr)
        m_mapOptions->show();
    else
        OnSettingsListBackClicked();
}

void SettingsFlowMngr::OnProfileEditTracksClicked()
{
    EditActiveProfile();
    if (m_profileTracks == nullptr)
        m_profileTracks = new ProfileEditTracksScreen(this, this);
    ShowOver(m_profileTracks, m_list);
}

void SettingsFlowMngr::OnProfileEditTracksBackClicked()
{
    Drop(m_profileTracks);
    ShowList();
    Save();
}

void SettingsFlowMngr::OnProfileEditSensorsClicked()
{
    EditActiveProfile();
    if (m_profileSensors == nullptr)
        m_profileSensors = new ProfileEditSensorsScreen(this, this);
    m_profileSensors->SetProfileSettings(Profile());
    m_profileSensors->show();
    // The list's entries depend on the sensors: it is built again on the way back.
    Drop(m_list);
}

void SettingsFlowMngr::OnProfileEditSensorsBackClicked()
{
    Drop(m_profileSensors);
    if (m_list == nullptr)
        m_list = new SettingsScreen(this, this);
    m_list->show();
    Save();
}

void SettingsFlowMngr::OnLanguageClicked()
{
    OpenLanguagePage(SettingsLanguageScreen::kFromSettings);
    if (m_language != nullptr)
        HideList();
}

void SettingsFlowMngr::OnLanguageBackClicked()
{
    // The first-start choice ends only through next().
    if (m_language != nullptr && m_language->Mode() == SettingsLanguageScreen::kFirstStart)
        return;
    Drop(m_language);
    ShowList();
    Save();
}

void SettingsFlowMngr::OnCalibrateCompassClicked()
{
    OpenCompassCalibration();
    if (m_compassCalibration == nullptr)
        return;
    disconnect(m_compassCalibration, SIGNAL(back()), this, nullptr);
    connect(m_compassCalibration, SIGNAL(back()), this, SLOT(OnCalibrateCompassBackClicked()));
    HideList();
}

void SettingsFlowMngr::OnCalibrateCompassBackClicked()
{
    Drop(m_compassCalibration);
    ShowList();
}

void SettingsFlowMngr::OnBaromCalibClicked()
{
    OpenBarometerCalibration();
    if (m_barometerCalibration == nullptr)
        return;
    disconnect(m_barometerCalibration, SIGNAL(back()), this, nullptr);
    connect(m_barometerCalibration, SIGNAL(back()), this, SLOT(OnBaromCalibBackClicked()));
    HideList();
}

void SettingsFlowMngr::OnBaromCalibBackClicked()
{
    Drop(m_barometerCalibration);
    ShowList();
}

void SettingsFlowMngr::OnCompassClicked()
{
    QWidget* selector = OpenCompassSelector();
    if (selector == nullptr)
        return;
    disconnect(selector, SIGNAL(back()), this, nullptr);
    connect(selector, SIGNAL(back()), this, SLOT(OnCompassBackClicked()));
    HideList();
}

void SettingsFlowMngr::OnCompassBackClicked()
{
    ShowList();
    if (m_services.keypadNavigation()) {
        if (m_compassBackground != nullptr)
            m_compassBackground->hide();
    } else {
        Drop(m_compassPicker);
    }
    Save();
}

void SettingsFlowMngr::OnBackgroundBackClicked()
{
    ShowList();
    if (m_services.keypadNavigation()) {
        if (m_background != nullptr)
            m_background->hide();
    } else {
        Drop(m_backgroundPicker);
    }
}

// The shared routines.

void SettingsFlowMngr::OpenLanguagePage(SettingsLanguageScreen::TLanguageSelectionMode mode)
{
    if (m_language == nullptr)
        m_language = new SettingsLanguageScreen(this, this, mode);
    m_language->show();
}

void SettingsFlowMngr::OpenCompassCalibration()
{
    if (m_compassCalibration == nullptr)
        m_compassCalibration = new CompassCalibrateScreen(this, this);
    m_compassCalibration->show();
}

void SettingsFlowMngr::OpenBarometerCalibration()
{
    EditActiveProfile();
    if (m_barometerCalibration != nullptr)
        m_barometerCalibration->LoadSettings();
    else
        m_barometerCalibration = new BarometerCalibScreen(this, this);
    m_barometerCalibration->show();
}

// Entries for other flows.

void SettingsFlowMngr::ShowLanguageSelectionStartup()
{
    ShowLanguageSelection(SettingsLanguageScreen::kFirstStart);
}

void SettingsFlowMngr::ShowLanguageSelection(SettingsLanguageScreen::TLanguageSelectionMode mode)
{
    OpenLanguagePage(mode);
    if (m_language != nullptr)
        connect(m_language, SIGNAL(next()), this, SLOT(OnLanguageSelectionEnd()), Qt::UniqueConnection);
}

void SettingsFlowMngr::OnLanguageSelectionEnd()
{
    emit languageSelectionEnd();
    close();
}

void SettingsFlowMngr::ShowCompassCalibrationScreen()
{
    OpenCompassCalibration();
    disconnect(m_compassCalibration, SIGNAL(back()), this, nullptr);
    connect(m_compassCalibration, SIGNAL(back()), this, SLOT(close()));
}

void SettingsFlowMngr::ShowBarometerAltimeterCalibrationScreen()
{
    OpenBarometerCalibration();
    disconnect(m_barometerCalibration, SIGNAL(back()), this, nullptr);
    connect(m_barometerCalibration, SIGNAL(back()), this, SLOT(close()));
}

void SettingsFlowMngr::ShowCompassBackgroundScreen()
{
    OpenCompassSelector();
    if (m_compassPicker != nullptr) {
        disconnect(m_compassPicker, SIGNAL(back()), this, nullptr);
        connect(m_compassPicker, SIGNAL(back()), this, SLOT(close()));
    }
}

void SettingsFlowMngr::ShowRouteOptions()
{
    auto* page = new SettingsRouteOptionsScreen(this, this);
    page->Init(Common());
    connect(page, SIGNAL(Back()), this, SLOT(OnBackFromShowRouteOptions()));
    page->show();
}

void SettingsFlowMngr::OnBackFromShowRouteOptions()
{
    if (auto* page = findChild<SettingsRouteOptionsScreen*>())
        page->close();
    emit RouteOptionsClosed();
    hide();
    close();
}

// Other flows.

UIFlowMngr* SettingsFlowMngr::OpenFlow(const char* type, const char* instance)
{
    return GetOrCreateFlow(QString::fromLatin1(type), QString::fromLatin1(instance), true, this);
}

void SettingsFlowMngr::OnMapsClicked()
{
    if (UIFlowMngr* flow = OpenFlow("MapSelectionFlow", "MainMapSelFlow"))
        UIFlowMngr::ConnectBackEvent(this, flow, 1);
}

void SettingsFlowMngr::OnProductInfoClicked()
{
    if (UIFlowMngr* flow = OpenFlow("SettingsProductInfoFlow", "MainSettingsProductInfoFlow")) {
        UIFlowMngr::ConnectBackEvent(this, flow, 1);
        hide();
    }
}

void SettingsFlowMngr::OnAssignButtonFunctionClicked()
{
    UIFlowMngr* flow = OneTouchShowHardwareButtons();
    if (flow == nullptr)
        return;
    disconnect(flow, SIGNAL(BackEvent(UIFlowMngr*)), this, SLOT(OnBackEventHide(UIFlowMngr*)));
    connect(flow, SIGNAL(BackEvent(UIFlowMngr*)), this, SLOT(OnBackEventHide(UIFlowMngr*)));
    hide();
    flow->show();
}

void SettingsFlowMngr::OnNavigationClicked()
{
    QWidget* root = TescaMainFrame::Instance();
    // The flow is named "CoordSettingsFlowId", so this lookup never finds it and each press goes
    // through GetOrCreateFlow.
    UIFlowMngr* found = root != nullptr ? root->findChild<UIFlowMngr*>(QStringLiteral("CoordSettingsFlow")) : nullptr;
    if (found == nullptr) {
        if (UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("CoordSettingsFlow"), QStringLiteral("CoordSettingsFlowId"), true))
            connect(flow, SIGNAL(backFromNavSettings()), this, SLOT(OnNavigationBackClicked()), Qt::UniqueConnection);
    }
    hide();
}

void SettingsFlowMngr::OnNavigationBackClicked()
{
    show();
    Save();
}

void SettingsFlowMngr::OnSatelliteClicked()
{
    if (m_list == nullptr)
        return;
    // The dashboard server: built without starting, told to serve, then to show its page.
    UIFlowMngr* dashboard = GetOrCreateFlow(QStringLiteral("DashboardFlow"), QStringLiteral("MainDashboardFlow"), false);
    if (dashboard == nullptr || !InvokeBySignature(dashboard, "1initDashboardServer()") ||
        !InvokeBySignature(dashboard, "1OnCtxMenuSatelliteInfo()"))
        return;
    dashboard->show();
    InvokeBySignature(dashboard, "1setClient(const UIFlowMngr*)", Q_ARG(const UIFlowMngr*, this));
    hide();
    m_satellite = nullptr;
    for (QWidget* child : dashboard->findChildren<QWidget*>()) {
        if (child->inherits("DashboardSatelliteScreen")) {
            m_satellite = child;
            break;
        }
    }
    if (m_satellite != nullptr) {
        if (QWidget* menu = m_satellite->findChild<QWidget*>(QStringLiteral("btnMenu"))) {
            disconnect(menu, SIGNAL(clicked()), nullptr, nullptr);
            connect(menu, SIGNAL(clicked()), this, SLOT(OnSatelliteScreenMenu()));
        }
    }
    UIFlowMngr::ConnectBackEvent(this, dashboard, 1);
}
