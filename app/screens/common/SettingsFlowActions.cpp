// What the settings flow does beyond opening and closing pages: providers, resets, the SBAS
// menu, brightness, pictures, rewards, the language, the receiver's start position and the
// point-of-interest categories.
#include "SettingsFlowMngr.h"

#include "AwardsFlowMngr.h"
#include "CPositionInfo.h"
#include "CompassBkgndScreen.h"
#include "IAwardsProvider.h"
#include "ICommonSettings.h"
#include "IMapQuickInfo.h"
#include "IProfileSettings.h"
#include "ISystemSettings.h"
#include "ImageFlickingScreen.h"
#include "ImageView.h"
#include "LdpCommandsManager.h"
#include "POISelection.h"
#include "POIVisibilityProvider.h"
#include "ProfileEditMapOptionsScreen.h"
#include "ScreenLinks.h"
#include "SettingsBackgroundScreen.h"
#include "SettingsBrightnessVolumeScreen.h"
#include "SettingsGpsScreen.h"
#include "SettingsJoystickScreen.h"
#include "SettingsMemoryScreen.h"
#include "SettingsScreen.h"
#include "ShellManager.h"
#include "TescaContextMenu.h"
#include "TrackInterfaces.h"
#include "UIResourceManager.h"
#include "UnitFormatter.h"
#include "cvnCManager.h"
#include "cvnSavedSettingsComponent.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>

bool SendLdpStartPosition(double latitude, double longitude)
{
    return LdpCommandsManager().SetInitialPosition(latitude, longitude, 0.0);
}

namespace {

constexpr int kShowPoiCustom = 2;
constexpr int kBrightnessStep = 20;
constexpr int kBrightnessTop = 100;

SettingsFlowServices& WithActionDefaults(SettingsFlowServices& s)
{
    if (!s.setBacklight)
        s.setBacklight = [](int level) { return ShellManager::singleton_t::Instance()->SetBacklight(level, true); };
    if (!s.awards)
        s.awards = [] { return GetAwardsProvider(); };
    if (!s.joystickMode)
        s.joystickMode = [] {
            cvnCSettingItem item(SettingsFlowMngr::kJoystickModeId);
            int mode = 0;
            if (cvnCManager::GetData(&item) == 0 && item.Lock() == 0) {
                cvnCSettingValue value;
                value.Assign(item.Record());
                item.Unlock();
                mode = value.GetInt();
            }
            return mode;
        };
    if (!s.makePosition)
        s.makePosition = [](double latitude, double longitude) {
            auto position = std::make_shared<UserDataObjects::CPositionInfo>(
                nullptr, nullptr, dynamic_cast<UnitFormatter*>(GetUnitFormatter()));
            position->SetObjectPosition({latitude, longitude, 0.0});
            return position;
        };
    return s;
}

// The text after the last directory separator, trailing separators removed first.
QString LastComponent(const QString& path)
{
    QString native = QDir::toNativeSeparators(path);
    while (native.endsWith(QLatin1Char('/')) || native.endsWith(QLatin1Char('\\')))
        native.chop(1);
    const int cut = std::max(native.lastIndexOf(QLatin1Char('/')), native.lastIndexOf(QLatin1Char('\\')));
    return native.mid(cut + 1);
}

}  // namespace

// Providers.

void SettingsFlowMngr::QueryInterface(IProfileSettings** ppDataProvider)
{
    if (ppDataProvider != nullptr)
        *ppDataProvider = Profile();
}

void SettingsFlowMngr::QueryInterface(ICommonSettings** ppDataProvider)
{
    if (ppDataProvider != nullptr)
        *ppDataProvider = Common();
}

void SettingsFlowMngr::QueryInterface(IPOIVisibility** ppDataProvider)
{
    if (ppDataProvider != nullptr)
        *ppDataProvider = m_poiVisibility;
}

void SettingsFlowMngr::QueryInterface(Tracks::ITracksDataProvider_Ptr* ppDataProvider)
{
    if (m_tracks == nullptr)
        m_tracks = Tracks::ITracksDataProvider_Ptr(Tracks::CreateTracksDataProvider());
    if (ppDataProvider != nullptr)
        *ppDataProvider = m_tracks;
}

// Resets.

void SettingsFlowMngr::OnResetDefaults(QVector<int> vSettings, int /*nProfileID*/)
{
    // The pages set the edited profile to the active one before they open.
    m_services.resetProfileKeys(vSettings, -1);
}

// SBAS on the satellite page.

void SettingsFlowMngr::OnSatelliteScreenMenu()
{
    ISystemSettings* system = System();
    if (system == nullptr)
        return;
    auto* menu = new TescaContextMenu(m_satellite != nullptr ? m_satellite.data() : static_cast<QWidget*>(this));
    // The icon paths start ":Icons/"; the resources are under ":/Icons/".
    if (system->GetSbasOnOff())
        menu->AddItem(QPixmap(QStringLiteral(":/Icons/i_MenuIcon_DisableSBAS.mif")),
                      QCoreApplication::translate("SettingsFlowMngr", "Disable SBAS"), this, "1OnCtxMenuDisableSBAS()", 0);
    else
        menu->AddItem(QPixmap(QStringLiteral(":/Icons/i_MenuIcon_EnableSBAS.mif")),
                      QCoreApplication::translate("SettingsFlowMngr", "Enable SBAS"), this, "1OnCtxMenuEnableSBAS()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void SettingsFlowMngr::OnCtxMenuEnableSBAS()
{
    if (ISystemSettings* system = System())
        system->SetSbasOnOff(true);
}

void SettingsFlowMngr::OnCtxMenuDisableSBAS()
{
    if (ISystemSettings* system = System())
        system->SetSbasOnOff(false);
}

// Brightness.

void SettingsFlowMngr::OnBrightnessChanged(int level)
{
    WithActionDefaults(m_services);
    const int applied = m_services.setBacklight(level);
    if (ISystemSettings* system = System())
        system->SetBrightness(applied);
}

void SettingsFlowMngr::SetNextBrightnessValue()
{
    ISystemSettings* system = System();
    if (system == nullptr)
        return;
    int next = (system->GetBrightness() / kBrightnessStep + 1) * kBrightnessStep;
    if (next > kBrightnessTop)
        next = kBrightnessStep;
    OnBrightnessChanged(next);
    // The slider shows the step, not the level the power state allowed.
    if (m_brightness != nullptr && m_brightness->isVisible())
        m_brightness->SetBrightnessSlider(next);
}

// Background pictures.

void SettingsFlowMngr::OnBackgroundClicked()
{
    ISystemSettings* system = System();
    if (m_services.keypadNavigation()) {
        if (m_background == nullptr)
            m_background = new SettingsBackgroundScreen(this, this);
        m_background->Init(system);
        ShowOver(m_background, m_list);
        return;
    }
    if (m_backgroundPicker == nullptr) {
        QStringList paths;
        if (system == nullptr || system->GetBaseScreenList(paths) < 0)
            return;
        SettingsBackgroundScreen::PutDefaultFirst(paths);
        const QString stored = system->GetBaseScreenPath();
        int active = 0;
        for (int i = 0; i < paths.size(); ++i) {
            if (!stored.isEmpty() && paths[i].endsWith(stored)) {
                active = i;
                break;
            }
        }
        m_backgroundPicker = new ImageFlickingScreen(this, this, true, paths, active, nullptr);
    }
    m_backgroundPicker->show();
    disconnect(m_backgroundPicker, nullptr, this, nullptr);
    connect(m_backgroundPicker, SIGNAL(back()), this, SLOT(OnBackgroundBackClicked()));
    connect(m_backgroundPicker, SIGNAL(onSelected(int,QString)), this, SLOT(OnSelectSetBackground(int,QString)));
    HideList();
}

void SettingsFlowMngr::OnSelectSetBackground(int index, QString path)
{
    if (ISystemSettings* system = System())
        system->SetBaseScreenPath(index > 0 ? LastComponent(path) : QString());
}

QWidget* SettingsFlowMngr::OpenCompassSelector()
{
    ISystemSettings* system = System();
    if (m_services.keypadNavigation()) {
        if (m_compassBackground == nullptr)
            m_compassBackground = new CompassBkgndScreen(this, this);
        m_compassBackground->Init(system);
        m_compassBackground->show();
        return m_compassBackground;
    }
    if (m_compassPicker == nullptr) {
        QStringList paths;
        if (system == nullptr || system->GetCompassBkgndList(paths) < 0)
            return nullptr;
        paths.insert(0, CompassBkgndScreen::DefaultPath());
        const int found = paths.indexOf(system->GetCompassBkgndPath());
        m_compassPicker = new ImageFlickingScreen(this, this, true, paths, found > 0 ? found : 0, nullptr);
    }
    m_compassPicker->show();
    disconnect(m_compassPicker, SIGNAL(onSelected(int,QString)), this, nullptr);
    connect(m_compassPicker, SIGNAL(onSelected(int,QString)), this, SLOT(OnSelectCompassBkgnd(int,QString)));
    return m_compassPicker;
}

void SettingsFlowMngr::OnSelectCompassBkgnd(int index, QString path)
{
    if (ISystemSettings* system = System())
        system->SetCompassBkgndPath(index > 0 ? path : QString());
}

// Rewards.

void SettingsFlowMngr::UnlockReward(const char* name, const char* message)
{
    WithActionDefaults(m_services);
    IAwardsProvider* awards = m_services.awards();
    if (awards == nullptr)
        return;
    awards->SetValueAndSave(QByteArray(name), 1);
    m_services.timedBox(QCoreApplication::translate("SettingsFlowMngr", message),
                        QCoreApplication::translate("SettingsFlowMngr", "Congratulations!"), 1,
                        QStringLiteral(":/Icons/i_LifeTimeFound.mif"), kRewardBoxMs);
}

void SettingsFlowMngr::OnCompassAntiqueKeySequenceDetected()
{
    UnlockReward("Compass Antique", QT_TRANSLATE_NOOP("SettingsFlowMngr", "New Compass unlocked!"));
}

void SettingsFlowMngr::OnCompassFuturisticKeySequenceDetected()
{
    UnlockReward("Compass Futuristic", QT_TRANSLATE_NOOP("SettingsFlowMngr", "New Compass unlocked!"));
}

void SettingsFlowMngr::OnMapAntiqueKeySequenceDetected()
{
    UnlockReward("Map Antique", QT_TRANSLATE_NOOP("SettingsFlowMngr", "New Map unlocked!"));
}

void SettingsFlowMngr::OnMapTreasureKeySequenceDetected()
{
    UnlockReward("Map Treasure", QT_TRANSLATE_NOOP("SettingsFlowMngr", "New Map unlocked!"));
}

// Language.

void SettingsFlowMngr::OnLanguageItemSelected(int /*nItem*/)
{
    Drop(m_memory);
    // The common settings are not made for this: before they exist nothing is stored.
    ICommonSettings* common = m_services.existingCommonSettings();
    if (common != nullptr && UIResourceManager::Instance() != nullptr)
        common->SetLanguage(UIResourceManager::Instance()->CurrentLanguage().fileName);
}

// The receiver's start position.

void SettingsFlowMngr::OnGetPointFromMap()
{
    MainMapFlowGetPointFromMap(this, "1OnPointOnMapData(IMapQuickInfo*)", "1OnMapCanceled()");
}

void SettingsFlowMngr::OnPointOnMapData(IMapQuickInfo* pData)
{
    // One pick, one delivery: later picks of other areas must not reach this flow.
    MainMapFlowDisconnect(this);
    if (pData != nullptr) {
        double latitude = 0.0;
        double longitude = 0.0;
        pData->GetPositionPair(latitude, longitude);
        m_services.sendStartPosition(latitude, longitude);
        if (m_gps != nullptr)
            m_gps->ShowPosition(true, latitude, longitude);
    }
    show();
}

void SettingsFlowMngr::OnMapCanceled()
{
    MainMapFlowDisconnect(this);
    show();
}

void SettingsFlowMngr::OnGetPointFromKbd()
{
    WithActionDefaults(m_services);
    if (m_gps != nullptr)
        m_gps->hide();
    if (m_coordEntry == nullptr)
        m_coordEntry = new CoordEntryScreen(this, this);
    disconnect(m_coordEntry, SIGNAL(CoordEntryResults(double,double,double,bool)), this, nullptr);
    connect(m_coordEntry, SIGNAL(CoordEntryResults(double,double,double,bool)), this,
            SLOT(saveLocation(double,double,double,bool)));
    connect(m_coordEntry, SIGNAL(AcceptChanges()), this, SLOT(OnCoordEntryBack()), Qt::UniqueConnection);
    connect(m_coordEntry, SIGNAL(editCancel()), this, SLOT(OnCoordEntryBack()), Qt::UniqueConnection);
    ISystemSettings* system = System();
    m_position = m_services.makePosition(system != nullptr ? system->GetLastSetLatitude() : 0.0,
                                         system != nullptr ? system->GetLastSetLongitude() : 0.0);
    m_coordEntry->Setup(m_position, Common(), true);
    m_coordEntry->show();
}

void SettingsFlowMngr::saveLocation(double dLat, double dLon, double /*dAlt*/, bool bIntermediate)
{
    WithActionDefaults(m_services);
    if (bIntermediate) {
        // Handed over before the coordinate settings open: kept, neither sent nor stored.
        m_position = m_services.makePosition(dLat, dLon);
        if (m_coordEntry != nullptr)
            m_coordEntry->SetPosition(m_position);
        return;
    }
    m_services.sendStartPosition(dLat, dLon);
    if (m_gps != nullptr)
        m_gps->ShowPosition(true, dLat, dLon);
}

void SettingsFlowMngr::OnCoordEntryBack()
{
    if (ISystemSettings* system = System())
        m_services.sendStartPosition(system->GetLastSetLatitude(), system->GetLastSetLongitude());
    Drop(m_coordEntry);
    if (m_gps != nullptr) {
        m_gps->ShowPosition(false, 0.0, 0.0);
        m_gps->show();
    }
}

// Point-of-interest categories.

void SettingsFlowMngr::OnSelectedPOI(int nIndex)
{
    IProfileSettings* profile = Profile();
    if (profile == nullptr || profile->GetShowPoiValue(nIndex) != kShowPoiCustom)
        return;
    if (m_poiVisibility == nullptr)
        m_poiVisibility = new POIVisibilityProvider(this);
    m_poiVisibility->Load(profile);
    if (m_poiSelection != nullptr)
        m_poiSelection->Reopen();
    else
        m_poiSelection = new POISelection(this, this);
    ShowOver(m_poiSelection, m_mapOptions);
}

void SettingsFlowMngr::OnPOISelectionBack()
{
    if (m_poiSelection != nullptr)
        m_poiSelection->hide();
    if (m_poiVisibility != nullptr)
        m_poiVisibility->Save();
    Save();
    if (m_mapOptions != nullptr)
        m_mapOptions->show();
    else
        OnSettingsListBackClicked();
}

// Joystick.

void SettingsFlowMngr::OnJoystickClicked()
{
    WithActionDefaults(m_services);
    if (m_joystick == nullptr)
        m_joystick = new SettingsJoystickScreen(this, this);
    m_joystick->Init(System(), m_services.joystickMode());
    ShowOver(m_joystick, m_list);
}
