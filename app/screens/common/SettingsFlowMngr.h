// The device settings flow ("SettingsFlow"): the settings list and every page reached from it,
// the way back to the flow that opened it, and the entries other flows use (the first-start
// language choice, the dashboard's calibrations and compass dial, one page opened directly by a
// three-part instance name "MainSettingsFlow <return flow> <page>"). Beside the navigation it
// answers the pages' provider requests and carries out their actions: profile resets, the SBAS
// switch, brightness steps, background and compass pictures, hidden rewards, the language, the
// receiver's start position and the point-of-interest categories.
//
// Pages are made with the flow as parent and owner; most are only hidden on back and kept, the
// rest are closed and made anew next time. The slots are called by name from the pages and other
// flows, so their names are an interface.
#pragma once

#include "CoordEntryScreen.h"
#include "ImageFlickingScreen.h"
#include "ImageView.h"
#include "SettingsLanguageScreen.h"
#include "SettingsScreen.h"
#include "UIFlowMngr.h"

#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class AudioTestScreen;
class BarometerCalibScreen;
class CompassBkgndScreen;
class CompassCalibrateScreen;
class IAwardsProvider;
class ICommonSettings;
class IMapQuickInfo;
class IPOIVisibility;
class IProfileSettings;
class ISystemSettings;
class KeypadTestScreen;
class POISelection;
class POIVisibilityProvider;
class ProfileEditAlarmsScreen;
class ProfileEditMapOptionsNavionicsScreen;
class ProfileEditMapOptionsScreen;
class ProfileEditSensorsScreen;
class ProfileEditTracksScreen;
class ProfileEditUnitsScreen;
class SettingsBackgroundScreen;
class SettingsBrightnessVolumeScreen;
class SettingsConnectivityScreen;
class SettingsDateTimeScreen;
class SettingsDiagnosticScreen;
class SettingsGpsScreen;
class SettingsJoystickScreen;
class SettingsMemoryScreen;
class SettingsNightModeScreen;
class SettingsPowerScreen;
class SettingsRouteOptionsScreen;
class SettingsTimeZoneScreen;
class VideoTestScreen;

namespace Tracks {
class ITracksDataProvider;
using ITracksDataProvider_Ptr = QSharedPointer<ITracksDataProvider>;
}  // namespace Tracks

// The receiver's approximate start position (degrees): the positioning component's command
// 0x02002001; true when it was delivered.
bool SendLdpStartPosition(double latitude, double longitude);

// What the flow works over; each empty member takes the program's.
struct SettingsFlowServices {
    std::function<ICommonSettings*()> commonSettings;
    // The common settings only when they are already made (the language is not stored before).
    std::function<ICommonSettings*()> existingCommonSettings;
    // The active profile's settings.
    std::function<IProfileSettings*()> profileSettings;
    std::function<ISystemSettings*()> systemSettings;
    // The write of the settings file.
    std::function<int()> saveSettings;
    // The keys of a profile back to their defaults (-1: the edited profile).
    std::function<void(const QVector<int>& keys, int profile)> resetProfileKeys;
    std::function<bool(double latitude, double longitude)> sendStartPosition;
    // The backlight asked for with limiting on; the level the shell applied.
    std::function<int(int level)> setBacklight;
    // No map skin loading and no store re-index running.
    std::function<bool()> resourcesIdle;
    std::function<bool()> keypadNavigation;
    std::function<IAwardsProvider*()> awards;
    // A box that needs no answer: text, title, buttons, extra text (icon), time-out.
    std::function<void(const QString&, const QString&, unsigned short, const QString&, unsigned)> timedBox;
    // JOYSTICK_MODE as the data bus holds it.
    std::function<int()> joystickMode;
    // A new position object at the place, altitude 0.
    std::function<CoordEntryScreen::PositionRef(double latitude, double longitude)> makePosition;
};

class SettingsFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    static constexpr const char* kMainInstance = "MainSettingsFlow";
    static constexpr const char* kDefaultReturnFlow = "MainToolsFlow";
    static constexpr uint32_t kJoystickModeId = 0x1B00119C;
    static constexpr unsigned kRewardBoxMs = 10000;

    explicit SettingsFlowMngr(QWidget* parent = nullptr, SettingsFlowServices services = {});
    ~SettingsFlowMngr() override;

    // Splits the instance name; a three-part name opens its page alone, else the list shows.
    void Start() override;
    bool StartResult() const { return m_startResult; }
    const QString& ReturnFlowName() const { return m_returnFlow; }

    // The pages, for the tests; null while not made.
    SettingsScreen* List() const { return m_list; }
    QWidget* Page(const char* className) const;
    ImageFlickingScreen* BackgroundPicker() const { return m_backgroundPicker; }
    ImageFlickingScreen* CompassPicker() const { return m_compassPicker; }
    CoordEntryScreen* CoordEntry() const { return m_coordEntry; }
    const CoordEntryScreen::PositionRef& Position() const { return m_position; }
    POIVisibilityProvider* PoiVisibility() const { return m_poiVisibility; }

    Q_INVOKABLE void ShowRouteOptions();
    Q_INVOKABLE void ShowLanguageSelection(SettingsLanguageScreen::TLanguageSelectionMode mode);
    Q_INVOKABLE void ShowLanguageSelectionStartup();
    Q_INVOKABLE void ShowCompassCalibrationScreen();
    Q_INVOKABLE void ShowBarometerAltimeterCalibrationScreen();
    Q_INVOKABLE void ShowCompassBackgroundScreen();
    Q_INVOKABLE void SetNextBrightnessValue();

signals:
    void RouteOptionsClosed();
    void languageSelectionEnd();

public slots:
    void OnBackFromShowRouteOptions();
    void OnLanguageSelectionEnd();
    void QueryInterface(IProfileSettings** ppDataProvider);
    void QueryInterface(ICommonSettings** ppDataProvider);
    void QueryInterface(IPOIVisibility** ppDataProvider);
    void QueryInterface(Tracks::ITracksDataProvider_Ptr* ppDataProvider);
    void OnSettingsListBackClicked();
    void OnBrightnessVolumeClicked();
    void OnBrightnessVolumeBackClicked();
    void OnBrightnessChanged(int level);
    void OnPowerClicked();
    void OnPowerBackClicked();
    void OnDateTimeClicked();
    void OnTimeZoneClicked();
    void OnTimeZoneBackClicked();
    void OnDateTimeBackClicked();
    void OnRouteOptionsClicked();
    void OnRouteOptionsBackClicked();
    void OnAssignButtonFunctionClicked();
    void OnBackgroundClicked();
    void OnBackgroundBackClicked();
    void OnJoystickClicked();
    void OnJoystickBackClicked();
    void OnCompassClicked();
    void OnCompassBackClicked();
    void OnSelectCompassBkgnd(int index, QString path);
    void OnSatelliteClicked();
    void OnGpsClicked();
    void OnGpsBackClicked();
    void OnPointOnMapData(IMapQuickInfo* pData);
    virtual void OnMapCanceled();
    void OnGetPointFromMap();
    void OnGetPointFromKbd();
    void saveLocation(double dLat, double dLon, double dAlt, bool bIntermediate);
    void OnCoordEntryBack();
    void OnNavigationClicked();
    void OnNavigationBackClicked();
    void OnMemoryClicked();
    void OnMemoryBackClicked();
    void OnConnectivityClicked();
    void OnConnectivityBackClicked();
    void OnDiagnosticsClicked();
    void OnDiagnosticBackClicked();
    void OnVideoTestClicked();
    void OnAudioTestClicked();
    void OnKeypadTestClicked();
    void OnLanguageClicked();
    void OnLanguageItemSelected(int nItem);
    void OnLanguageBackClicked();
    void OnCalibrateCompassClicked();
    void OnCalibrateCompassBackClicked();
    void OnProductInfoClicked();
    void OnProfileEditAlarmsClicked();
    void OnProfileEditAlarmsBackClicked();
    void OnSettingsNightModeClicked();
    void OnSettingsNightModeBackClicked();
    void OnProfileEditUnitsClicked();
    void OnProfileEditUnitsBackClicked();
    void OnProfileEditMapOptionsClicked();
    void OnProfileEditMapOptionsBackClicked();
    void OnSelectSetBackground(int index, QString path);
    void OnProfileEditMapOptionsNavionicsClicked();
    void OnProfileEditMapOptionsNavionicsBackClicked();
    void OnProfileEditTracksClicked();
    void OnProfileEditTracksBackClicked();
    void OnProfileEditSensorsClicked();
    void OnProfileEditSensorsBackClicked();
    void OnBaromCalibClicked();
    void OnBaromCalibBackClicked();
    void OnMapsClicked();
    void OnSatelliteScreenMenu();
    void OnCtxMenuEnableSBAS();
    void OnCtxMenuDisableSBAS();
    void OnSelectedPOI(int nIndex);
    void OnPOISelectionBack();
    void OnResetDefaults(QVector<int> vSettings, int nProfileID);
    void OnVideoTestBackClicked();
    void OnAudioTestBackClicked();
    void OnKeypadTestBackClicked();
    void OnCompassAntiqueKeySequenceDetected();
    void OnCompassFuturisticKeySequenceDetected();
    void OnMapAntiqueKeySequenceDetected();
    void OnMapTreasureKeySequenceDetected();

private:
    ICommonSettings* Common() const;
    IProfileSettings* Profile() const;
    ISystemSettings* System() const;
    void Save();
    void EditActiveProfile();
    // Shows the page and hides the one it was opened from (when both exist).
    static void ShowOver(QWidget* page, QWidget* from);
    void ShowList();
    void HideList();
    // Closes a page that is rebuilt on its next opening.
    template <class T>
    static void Drop(QPointer<T>& page);
    // Back from a page opened without the list goes to the return flow.
    void ListOrReturn();
    void ReturnToCaller();
    void OpenLanguagePage(SettingsLanguageScreen::TLanguageSelectionMode mode);
    void OpenCompassCalibration();
    void OpenBarometerCalibration();
    // The compass picture selector: the keypad page or the touch picker; null when nothing shows.
    QWidget* OpenCompassSelector();
    void UnlockReward(const char* name, const char* message);
    // Another flow opened with this one as caller; null when none could be made.
    UIFlowMngr* OpenFlow(const char* type, const char* instance);

    SettingsFlowServices m_services;
    QString m_returnFlow;
    bool m_startResult = false;
    QPointer<SettingsScreen> m_list;
    QPointer<SettingsBrightnessVolumeScreen> m_brightness;
    QPointer<ImageFlickingScreen> m_backgroundPicker;
    QPointer<ImageFlickingScreen> m_compassPicker;
    QPointer<SettingsBackgroundScreen> m_background;
    QPointer<CompassBkgndScreen> m_compassBackground;
    QPointer<SettingsPowerScreen> m_power;
    QPointer<SettingsDateTimeScreen> m_dateTime;
    QPointer<SettingsTimeZoneScreen> m_timeZone;
    QPointer<SettingsRouteOptionsScreen> m_routeOptions;
    QPointer<SettingsLanguageScreen> m_language;
    QPointer<CompassCalibrateScreen> m_compassCalibration;
    QPointer<SettingsGpsScreen> m_gps;
    QPointer<CoordEntryScreen> m_coordEntry;
    CoordEntryScreen::PositionRef m_position;
    QPointer<ProfileEditAlarmsScreen> m_profileAlarms;
    QPointer<ProfileEditUnitsScreen> m_profileUnits;
    QPointer<ProfileEditMapOptionsScreen> m_mapOptions;
    QPointer<ProfileEditMapOptionsNavionicsScreen> m_marineOptions;
    QPointer<ProfileEditTracksScreen> m_profileTracks;
    QPointer<ProfileEditSensorsScreen> m_profileSensors;
    QPointer<BarometerCalibScreen> m_barometerCalibration;
    QPointer<SettingsConnectivityScreen> m_connectivity;
    QPointer<SettingsDiagnosticScreen> m_diagnostics;
    QPointer<SettingsMemoryScreen> m_memory;
    QPointer<VideoTestScreen> m_videoTest;
    QPointer<AudioTestScreen> m_audioTest;
    QPointer<KeypadTestScreen> m_keypadTest;
    QPointer<QWidget> m_satellite;
    QPointer<SettingsNightModeScreen> m_nightMode;
    QPointer<SettingsJoystickScreen> m_joystick;
    QPointer<POISelection> m_poiSelection;
    POIVisibilityProvider* m_poiVisibility = nullptr;
    Tracks::ITracksDataProvider_Ptr m_tracks;
};

template <class T>
void SettingsFlowMngr::Drop(QPointer<T>& page)
{
    if (page == nullptr)
        return;
    // Pages delete themselves once closed.
    page->close();
    page = nullptr;
}

// A new settings flow under the root frame, and the registration of its factory.
UIFlowMngr* CreateSettingsFlow();
void RegisterSettingsFlow();
