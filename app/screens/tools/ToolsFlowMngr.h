// The flow of the tools area (type "ToolsFlow"). As "MainToolsFlow", opened by the main menu, it
// shows the tools menu, and each row calls one slot here that shows one of the flow's screens
// or opens another flow. Other areas reach one tool at a time through the entries of
// ToolsUIServer.h. The flow owns its screens: made on first use, and when the user leaves one,
// hidden and kept on model kind 0, closed (and made anew next time) on the other kinds. It
// answers the screens' QueryInterface calls, edits profiles, owner information and alarms,
// runs the product demo and the help pages, and opens the hidden service menu.
//
// The slots are called by signature from the screens and other flows, so their names (and
// their order) are an interface.
#pragma once

#include "ProductConfig.h"
#include "TescaBaseScreen.h"
#include "ToolsHelpScreen.h"
#include "ToolsOwnerInfoScreen.h"
#include "ToolsScreen.h"
#include "UIFlowMngr.h"

#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>

// The shared pointers the summary screens ask for (the user-data objects' own types).
namespace Geocaches {
class IGcSummaryProvider;
using IGcSummaryProviderPtr = QSharedPointer<IGcSummaryProvider>;
}  // namespace Geocaches
namespace Waypoints {
class IWaypoint;
class IWaypointsDataManager;
using IWaypointPtr = QSharedPointer<IWaypoint>;
using IWaypointsDataManagerPtr = QSharedPointer<IWaypointsDataManager>;
}  // namespace Waypoints
namespace Tracks {
class ITrailStatistics;
using ITrailStatistics_Ptr = QSharedPointer<ITrailStatistics>;
}  // namespace Tracks

class AlarmClockItem;
class IAlarmClockSettings;
class ICommonSettings;
class IGeofencingSettings;
class IPOIVisibility;
class IProfileSettings;
class ISystemSettings;
class POIVisibilityProvider;

// The screens of the tools area that come with later parts of the area. Each is made by the
// maker installed for its kind (owner and parent the flow); without one the entry shows nothing.
// What the flow calls on them, by signature:
//   Profiles: Fill(ICommonSettings*), SetRowName(int,QString); its "btnBack".
//   ProfileEdit: signal Back(); SetTitleIcon(QString), SetProfileName(QString).
//   Units, Sensors, ProfileAlarms: Load(IProfileSettings*). MapOptions, MapOptionsNavionics
//   shown again: Reload() (the page asks the flow for its settings).
//   ScreenCapture: SetSettings(ISystemSettings*). TripSummary shown again: ReInit(UIFlowMngr*).
//   GeocacheSummary: FillList(). AlarmList: Fill(IAlarmClockSettings*). AlarmDetail:
//   SetAlarm(IAlarmClockSettings*,bool) (its selected alarm, the 24-hour clock). WalkAround: signal
//   sigStartTracking(bool). AlarmList, WaypointProjection: their "btnBack".
enum class ToolsScreenKind {
    Profiles,
    ProfileEdit,
    Units,
    MapOptions,
    MapOptionsNavionics,
    Tracks,
    Sensors,
    ProfileAlarms,
    WaypointProjection,
    AlarmList,
    AlarmDetail,
    ScreenCapture,
    GeocacheSummary,
    TripSummary,
    AreaCalculation,
    WalkAround,
    PoiSelection,
    Count
};
using ToolsScreenMaker = std::function<TescaBaseScreen*(QWidget* flow)>;
// An empty maker removes the one there is.
void SetToolsScreenMaker(ToolsScreenKind kind, ToolsScreenMaker maker);

// What the flow works over; each empty member takes the program's.
struct ToolsFlowServices {
    std::function<ICommonSettings*()> commonSettings;
    // The edited profile's settings.
    std::function<IProfileSettings*()> profileSettings;
    std::function<ISystemSettings*()> systemSettings;
    std::function<IGeofencingSettings*()> geofencingSettings;
    // The program's alarm-clock list (the flow keeps one of its own by default).
    std::function<IAlarmClockSettings*()> alarmClockSettings;
    // Whether times show on the 24-hour clock.
    std::function<bool()> use24HourClock;
    // The saved settings: a value, the default back, the write of the file.
    std::function<int(uint32_t id, int value)> setSetting;
    std::function<int(uint32_t id)> resetSetting;
    std::function<int()> saveSettings;
    // Track recording on (clearing first when asked).
    std::function<int(bool clear)> startTripRecording;
    // A modal box over the parent; true when accepted.
    std::function<bool(QWidget*, const QString&, const QString&, unsigned, int)> showMessageBox;
    // The waypoints provider the projection makes its new waypoint with.
    std::function<Waypoints::IWaypointsDataManagerPtr()> waypoints;
};

class ToolsFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit ToolsFlowMngr(QWidget* parent = nullptr, ToolsFlowServices services = {});
    ~ToolsFlowMngr() override;

    // Builds and shows the tools menu.
    void Start() override;

    ToolsScreen* Menu() const { return m_menu; }
    ToolsHelpScreen* HelpScreen() const { return m_help; }
    ToolsOwnerInfoScreen* OwnerInfoScreen() const { return m_ownerInfo; }
    // A screen of a later part, or null.
    TescaBaseScreen* Screen(ToolsScreenKind kind) const { return m_screens[Index(kind)]; }
    // The text input screen while a text is edited.
    TescaBaseScreen* TextInput() const { return m_textInput; }

signals:
    void serverHangUp();
    void sigSetHTMLFile(QString& FName, QString& VName);
    void sigSetHTMLText(QString& sText, QString& VName);

public slots:
    // A new geocache summary provider for each call.
    void QueryInterface(Geocaches::IGcSummaryProviderPtr* ppDataProvider);
    void OnCommonSettingsChanged(int nSettingId);
    void OnLabelNameClicked();
    void OnToolsBackClicked();
    void OnSettingsClicked();
    void OnMapsClicked();
    void OnProfilesClicked();
    void OnWaypointProjectionClicked();
    void OnFishHuntClicked();
    void OnSunMoonClicked();
    void OnAreaCalculationClicked();
    void OnAreaCalculationBack();
    void OnWalkAroundClicked();
    void OnSelectPointsClicked();
    void OnSelectValueUnitClicked();
    void OnStartTracking(bool);
    void OnGeoFencingClicked();
    void OnTripSummaryClicked();
    void OnTripSummaryBackClicked();
    void OnGeocachingGettingStartedClicked();
    void OnGeocachingGlossaryClicked();
    void OnGeocachingTypesClicked();
    void OnGeocachingFAQs();
    void OnAlarmClockClicked();
    void OnAlarmClockItemSelected(int nIndex);
    void OnAlarmClockBackClicked();
    void OnAlarmClockContextMenu();
    void OnNewTimeAlarm();
    void OnNewSunriseAlarm();
    void OnNewSunsetAlarm();
    void OnAlarmClockNameClicked();
    void OnAlarmClockDetailBackClicked();
    void OnAlarmClockSaveClicked();
    void OnAlarmClockDeleteItem();
    void DoSaveAlarmClockData(int iModalResult);
    void OnGeocacheSummaryClicked();
    void OnGeocacheSummaryBackClicked();
    void OnGeocacheAwardsClicked();
    void OnHelpClicked();
    void OnHelpBackClicked();
    void OnFAQsClicked();
    void OnGettingStartedClicked();
    void OnPlayDemoClicked();
    void OnPlayDemoBackClicked();
    void OnStopDemoClicked();
    void OnDemoModeActivated();
    void OnGlossaryClicked();
    void OnScreenCaptureClicked();
    void OnScreenCaptureBackClicked();
    void OnScreenViewClicked();
    void OnScreenViewBackClicked();
    void OnOwnerInfoClicked();
    void OnWptProjectionBackClicked();
    void OnProfilesBackClicked();
    void OnProfileSelected(int nProfile);
    void OnProfileEditClicked(int nProfile);
    void OnProfileEditBackClicked();
    void OnProfileEditUnitsClicked();
    void OnProfileEditUnitsBackClicked();
    void OnProfileEditMapOptionsClicked();
    void OnProfileEditMapOptionsBackClicked();
    void OnProfileEditMapOptionsNavionicsClicked();
    void OnProfileEditMapOptionsNavionicsBackClicked();
    void OnProfileEditTracksClicked();
    void OnProfileEditTracksBackClicked();
    void OnProfileEditAlarmsClicked();
    void OnProfileEditAlarmsBackClicked();
    void OnProfileEditSensorsClicked();
    void OnProfileEditSensorsBackClicked();
    void OnTidesClicked();
    void OnCurrentsClicked();
    void OnOwnerInfoBackClicked();
    void OnOwnerFullNameClicked();
    void OnOwnerAddressClicked();
    void OnOwnerPhoneClicked();
    void OnOwnerEmailClicked();
    void OnProfileNameEdit();
    void OnResetDefaults(const QVector<int>& vSettings, int nProfileID);
    void OnSelectedPOI(int nIndex);
    void OnPOISelectionBack();
    void OnNewWaypointAdded();
    void ServerHangUp();
    void OnWptProjectionNextClicked();
    void exitFromCreateProjection();
    void OnHiddenMenuKeySequenceDetected();

public:
    Q_INVOKABLE void ShowActiveProfileSettings();
    Q_INVOKABLE void ShowSelectProfileScreen();
    Q_INVOKABLE void ShowAlarmClock();
    Q_INVOKABLE void ShowProjectWaypointScreen();
    Q_INVOKABLE void ShowTripSummary();
    Q_INVOKABLE void ShowScreenCapture();
    Q_INVOKABLE void ShowGeocacheSummary();
    Q_INVOKABLE void QueryInterface(IProfileSettings** ppDataProvider);
    Q_INVOKABLE void QueryInterface(ICommonSettings** ppDataProvider);
    Q_INVOKABLE void QueryInterface(IPOIVisibility** ppDataProvider);
    // The flow's one trail statistics object, made on the first call.
    Q_INVOKABLE void QueryInterface(Tracks::ITrailStatistics_Ptr* ppDataProvider);

private:
    // The disposal rule: this model kind keeps its screens hidden for the next time.
    static constexpr int kKeepScreensModelKind = 0;
    static constexpr std::size_t Index(ToolsScreenKind kind) { return static_cast<std::size_t>(kind); }
    // The screen of the kind, made on first use; null when it cannot be made.
    TescaBaseScreen* Ensure(ToolsScreenKind kind);
    // Hidden and kept on model kind 0, else closed and forgotten.
    template <class T>
    void Dispose(QPointer<T>& screen);
    void ShowMenu();
    void HideMenu();
    // The text edit: true with the accepted text.
    bool EditText(QWidget* returnTo, const QString& title, const QString& current, bool numeric, QString* text);
    void OpenHelpPage(const QString& path, const QString& title);
    void OpenHiddenMenu();
    void AddAlarm(int type);
    void ShowOwnerValue(void (ToolsOwnerInfoScreen::*setter)(const QString&), const QString& text);
    // Back from a profile page: the parent page shown, the page disposed of, the settings saved.
    void ProfilePageBack(ToolsScreenKind page, ToolsScreenKind parent);
    // A profile page over its parent: made on first use and shown, the parent hidden.
    TescaBaseScreen* OpenProfilePage(ToolsScreenKind page, ToolsScreenKind parent);
    // The alarm list refilled and shown, the detail screen disposed of, the settings saved.
    void BackToAlarmList();

    ToolsFlowServices m_services;
    uint32_t m_labelClickTime = 0;
    int m_labelClickCount = 0;
    QPointer<ToolsScreen> m_menu;
    QPointer<ToolsOwnerInfoScreen> m_ownerInfo;
    QPointer<TescaBaseScreen> m_textInput;
    QPointer<ToolsHelpScreen> m_help;
    QPointer<TescaBaseScreen> m_captureViewer;
    std::array<QPointer<TescaBaseScreen>, static_cast<std::size_t>(ToolsScreenKind::Count)> m_screens;
    POIVisibilityProvider* m_poiVisibility = nullptr;
    Tracks::ITrailStatistics_Ptr m_trailStatistics;
    Waypoints::IWaypointsDataManagerPtr m_waypoints;
    // The new waypoint of the running projection.
    Waypoints::IWaypointPtr m_projected;
};

template <class T>
void ToolsFlowMngr::Dispose(QPointer<T>& screen)
{
    if (screen == nullptr)
        return;
    if (ProductConfig::GetModelKind() == kKeepScreensModelKind) {
        screen->hide();
        return;
    }
    // The screen deletes itself once closed.
    screen->close();
    screen = nullptr;
}

// A new flow under the root frame; the program registers it under "ToolsFlow".
UIFlowMngr* CreateToolsFlow();
