#include "CSystemSettingsImp.h"

#include "AppEnvironment.h"
#include "ComManager.h"
#include "LdpCommandsManager.h"
#include "ProductConfig.h"
#include "ProviderServices.h"
#include "SettingsAccess.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "SettingsValueLists.h"
#include "cvnBCLDP.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnDataIDs.h"
#include "cvnSirfSettingsData.h"

#include <QCoreApplication>

#include <algorithm>
#include <initializer_list>

namespace {

using namespace SettingsSchema;

constexpr uint32_t Id(int key) { return CurrentSettingId(key); }
// The store's built-in NMEA output protocol; its low byte is that of BUTTON_SOUNDS, so every
// identifier is compared whole.
constexpr uint32_t kNmeaProtocol = 0x1B000746;
// The receiver's configuration record (the start-up activates the same item).
constexpr uint32_t kReceiverConfig = CVN_ID_STARTUP_ACTIVATION;

using ReceiverConfigItem = cvnCSirfSettingsData;

QStringList Names(std::initializer_list<const char*> texts)
{
    QStringList names;
    for (const char* text : texts)
        names.append(QCoreApplication::translate("QObject", text));
    return names;
}

QList<cvnData*> Items()
{
    QList<cvnData*> items = MakeSettingItems(
        {Id(Key::BRIGHTNESS), Id(Key::BACKLIGHT_TIMER), Id(Key::VOLUME), Id(Key::MUTE), Id(Key::VIBRATE),
         Id(Key::BUTTON_SOUNDS), Id(Key::SUSPEND_TIMER), Id(Key::POWEROFF_TIMER), Id(Key::BATTERY_TYPE),
         Id(Key::USE_SD_CARD), Id(Key::SCREEN_CAPTURE), Id(Key::GPS_ON_OFF), Id(Key::SBAS_ON_OFF),
         Id(Key::CONNECTION_MODE), Id(Key::BAUD_RATE), Id(Key::LAST_SET_LATITUDE), Id(Key::LAST_SET_LONGITUDE),
         Id(Key::LAST_SET_ZONE), Id(Key::BASE_SCREEN_PATH), Id(Key::COMPASS_BKGND_PATH), Id(Key::NIGHT_MODE),
         Id(Key::JOYSTICK_MODE), kNmeaProtocol});
    items.append(new ReceiverConfigItem(kReceiverConfig, true));
    return items;
}

// Whether the awards allow a picture; without a provider nothing is earned.
bool Earned(const char* award)
{
    IProviderServices& services = GetProviderServices();
    return services.HasAwardsProvider() && services.IsAwardEarned(QString::fromLatin1(award));
}

void RemovePath(QStringList& list, const QString& folder, const char* name)
{
    list.removeOne(folder + QLatin1String(name));
}

}  // namespace

CSystemSettingsImp::CSystemSettingsImp(QObject* parent) : CvnDataConsumer(Items())
{
    setParent(parent);
    SubscribeAll();
}

CSystemSettingsImp::~CSystemSettingsImp()
{
    UnsubscribeAll();
}

void CSystemSettingsImp::OnDataArrived(int dataId, int index)
{
    const uint32_t id = static_cast<uint32_t>(dataId);
    if (id == kReceiverConfig) {
        auto* item = dynamic_cast<ReceiverConfigItem*>(FindData(id, index));
        if (item == nullptr || item->Lock() != 0)
            return;
        const int32_t sbas = item->Record().m_sbas;
        item->Unlock();
        // The stored setting follows what the receiver reports.
        m_sbasOnOff = sbas;
        WriteIntSetting(Id(Key::SBAS_ON_OFF), sbas, false);
        return;
    }
    cvnCSettingValue value;
    if (!ReadSettingItem(FindData(id, index), value))
        return;
    const int32_t number = value.GetInt();
    if (id == kNmeaProtocol) {
        m_nmeaOption = number;
        return;
    }
    switch (static_cast<int>(id - Id(0))) {
    case Key::BRIGHTNESS: m_brightness = number; break;
    case Key::BACKLIGHT_TIMER: m_backlightTimer = number; break;
    case Key::VOLUME: m_volume = number; break;
    case Key::MUTE: m_mute = number; break;
    case Key::VIBRATE: m_vibrate = number; break;
    case Key::BUTTON_SOUNDS: m_buttonSounds = number; break;
    case Key::SUSPEND_TIMER: m_suspendTimer = number; break;
    case Key::POWEROFF_TIMER: m_poweroffTimer = number; break;
    case Key::BATTERY_TYPE: m_batteryType = number; break;
    case Key::USE_SD_CARD: m_useSdCard = number; break;
    case Key::SCREEN_CAPTURE: m_screenCapture = number; break;
    case Key::GPS_ON_OFF: m_gpsOnOff = number; break;
    case Key::SBAS_ON_OFF: m_sbasOnOff = number; break;
    case Key::CONNECTION_MODE: m_connectionMode = number; break;
    case Key::BAUD_RATE: m_baudRate = number; break;
    case Key::LAST_SET_LATITUDE: m_lastSetLatitude = value.GetDouble(); break;
    case Key::LAST_SET_LONGITUDE: m_lastSetLongitude = value.GetDouble(); break;
    case Key::LAST_SET_ZONE: m_lastSetZone = SettingText(value); break;
    case Key::BASE_SCREEN_PATH: m_baseScreenPath = SettingText(value); break;
    case Key::COMPASS_BKGND_PATH: m_compassBkgndPath = SettingText(value); break;
    case Key::NIGHT_MODE: m_nightMode = number; break;
    case Key::JOYSTICK_MODE: m_joystickMode = number; break;
    default: break;
    }
}

void CSystemSettingsImp::SetBrightness(int value) { WriteIntSetting(Id(Key::BRIGHTNESS), value, false); }
void CSystemSettingsImp::SetBacklightTimer(int value) { WriteIntSetting(Id(Key::BACKLIGHT_TIMER), value, false); }
void CSystemSettingsImp::SetVolume(int value) { WriteIntSetting(Id(Key::VOLUME), value, false); }
void CSystemSettingsImp::SetMute(int value) { WriteIntSetting(Id(Key::MUTE), value, false); }
void CSystemSettingsImp::SetVibrate(int value) { WriteIntSetting(Id(Key::VIBRATE), value, false); }
void CSystemSettingsImp::SetButtonSounds(int value) { WriteIntSetting(Id(Key::BUTTON_SOUNDS), value, false); }
void CSystemSettingsImp::SetSuspendTimer(int value) { WriteIntSetting(Id(Key::SUSPEND_TIMER), value, false); }
void CSystemSettingsImp::SetPoweroffTimer(int value) { WriteIntSetting(Id(Key::POWEROFF_TIMER), value, false); }
void CSystemSettingsImp::SetBatteryType(int value) { WriteIntSetting(Id(Key::BATTERY_TYPE), value, false); }
void CSystemSettingsImp::SetUseSdCard(int value) { WriteIntSetting(Id(Key::USE_SD_CARD), value, false); }
void CSystemSettingsImp::SetScreenCapture(int value) { WriteIntSetting(Id(Key::SCREEN_CAPTURE), value, false); }
void CSystemSettingsImp::SetConnectionMode(int value) { WriteIntSetting(Id(Key::CONNECTION_MODE), value, false); }
void CSystemSettingsImp::SetNmeaOption(int value) { WriteIntSetting(kNmeaProtocol, value, false); }
void CSystemSettingsImp::SetBaudRate(int value) { WriteIntSetting(Id(Key::BAUD_RATE), value, false); }
void CSystemSettingsImp::SetBaseScreenPath(const QString& path) { WriteTextSetting(Id(Key::BASE_SCREEN_PATH), path, false); }
void CSystemSettingsImp::SetCompassBkgndPath(const QString& path)
{
    WriteTextSetting(Id(Key::COMPASS_BKGND_PATH), path, false);
}

void CSystemSettingsImp::SetNightMode(int value)
{
    m_nightMode = value;
    WriteIntSetting(Id(Key::NIGHT_MODE), value, false);
}

void CSystemSettingsImp::SetJoystickMode(int value)
{
    m_joystickMode = value;
    WriteIntSetting(Id(Key::JOYSTICK_MODE), value, false);
}

std::pair<double, double> CSystemSettingsImp::AssumedPosition() const
{
    if (m_lastSetLatitude != 0.0 || m_lastSetLongitude != 0.0)
        return {m_lastSetLatitude, m_lastSetLongitude};
    // As the positioning side saves it with each fix and restores it at its start.
    const auto saved = [](uint32_t id) {
        cvnCDataItem<cvnCSettingValue> item(id, true);
        return cvnCManager::GetData(&item) == 0 ? item.Record().GetDouble() : 0.0;
    };
    return {saved(cvnBCLDP::kLatitudeSetting), saved(cvnBCLDP::kLongitudeSetting)};
}

void CSystemSettingsImp::SetLastSetLatitude(double value)
{
    m_lastSetLatitude = value;
    WriteDoubleSetting(Id(Key::LAST_SET_LATITUDE), value, false);
}

void CSystemSettingsImp::SetLastSetLongitude(double value)
{
    m_lastSetLongitude = value;
    WriteDoubleSetting(Id(Key::LAST_SET_LONGITUDE), value, false);
}

void CSystemSettingsImp::SetLastSetZone(const QString& text)
{
    m_lastSetZone = text;
    WriteTextSetting(Id(Key::LAST_SET_ZONE), text, false);
}

QStringList CSystemSettingsImp::GetBacklightTimerNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "OFF"), QT_TRANSLATE_NOOP("QObject", "15 sec"),
                  QT_TRANSLATE_NOOP("QObject", "30 sec"), QT_TRANSLATE_NOOP("QObject", "45 sec"),
                  QT_TRANSLATE_NOOP("QObject", "1 min"), QT_TRANSLATE_NOOP("QObject", "2 min"),
                  QT_TRANSLATE_NOOP("QObject", "5 min"), QT_TRANSLATE_NOOP("QObject", "15 min")});
}

QStringList CSystemSettingsImp::GetSuspendTimerNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "30 sec"), QT_TRANSLATE_NOOP("QObject", "1 min"),
                  QT_TRANSLATE_NOOP("QObject", "2 min"), QT_TRANSLATE_NOOP("QObject", "5 min"),
                  QT_TRANSLATE_NOOP("QObject", "15 min"), QT_TRANSLATE_NOOP("QObject", "Never")});
}

QStringList CSystemSettingsImp::GetPoweroffTimerNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "1 hr"), QT_TRANSLATE_NOOP("QObject", "2 hrs"),
                  QT_TRANSLATE_NOOP("QObject", "3 hrs"), QT_TRANSLATE_NOOP("QObject", "5 hrs"),
                  QT_TRANSLATE_NOOP("QObject", "8 hrs"), QT_TRANSLATE_NOOP("QObject", "10 hrs"),
                  QT_TRANSLATE_NOOP("QObject", "Never")});
}

QStringList CSystemSettingsImp::GetBatteryTypeNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Lithium"), QT_TRANSLATE_NOOP("QObject", "Alkaline"),
                  QT_TRANSLATE_NOOP("QObject", "Rechargables")});
}

QStringList CSystemSettingsImp::GetConnectionModeNames()
{
    QStringList names = Names({QT_TRANSLATE_NOOP("QObject", "Connect to PC"), QT_TRANSLATE_NOOP("QObject", "Power only")});
    const int kind = ProductConfig::GetModelKind();
    if (kind >= 1 && kind <= 3)
        names += Names({QT_TRANSLATE_NOOP("QObject", "NMEA mode")});
    else
        names += Names({QT_TRANSLATE_NOOP("QObject", "NMEA - Serial"), QT_TRANSLATE_NOOP("QObject", "NMEA - USB")});
    return names;
}

QStringList CSystemSettingsImp::GetNmeaOptionNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Text Off"), QT_TRANSLATE_NOOP("QObject", "V15 AP"),
                  QT_TRANSLATE_NOOP("QObject", "V15 XTE"), QT_TRANSLATE_NOOP("QObject", "V21 GSA")});
}

QStringList CSystemSettingsImp::GetBaudRateNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "4800,8,N,1"), QT_TRANSLATE_NOOP("QObject", "9600,8,N,1"),
                  QT_TRANSLATE_NOOP("QObject", "19200,8,N,1"), QT_TRANSLATE_NOOP("QObject", "57600,8,N,1"),
                  QT_TRANSLATE_NOOP("QObject", "115200,8,N,1")});
}

QStringList CSystemSettingsImp::GetGpsOnOffNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "On"), QT_TRANSLATE_NOOP("QObject", "Off")});
}

int CSystemSettingsImp::GetGpsOnOff()
{
    if (m_gpsOnOff < 0)
        m_gpsOnOff = 1;  // never stored: the receiver runs
    return ValueListIndexOf(SettingsValueLists::kOnOff, m_gpsOnOff);
}

void CSystemSettingsImp::SetGpsOnOff(int position)
{
    int32_t value = 0;
    if (!ValueListValueAt(SettingsValueLists::kOnOff, position, value))
        return;
    WriteIntSetting(Id(Key::GPS_ON_OFF), value, false);
    LdpCommandsManager().SetGpsOnOff(value != 0);
}

bool CSystemSettingsImp::GetSbasOnOff()
{
    if (m_sbasOnOff < 0)
        m_sbasOnOff = 1;
    return m_sbasOnOff > 0;
}

void CSystemSettingsImp::SetSbasOnOff(bool on)
{
    m_sbasOnOff = on ? 1 : 0;
    WriteIntSetting(Id(Key::SBAS_ON_OFF), m_sbasOnOff, false);
    LdpCommandsManager().SetSbasOnOff(on);
}

int CSystemSettingsImp::GetBaseScreenList(QStringList& list)
{
    const int result = ComManager().ListBackgrounds(list);
    if (ProductConfig::HasAwards()) {
        const QString folder = GetProviderServices().GetBackgroundsFolder();
        if (!Earned("Map Antique"))
            RemovePath(list, folder, "bkgd_AntiqueMap.png");
        if (!Earned("Map Treasure"))
            RemovePath(list, folder, "bkgd_TreasureMap.png");
    }
    return result;
}

int CSystemSettingsImp::GetCompassBkgndList(QStringList& list)
{
    const int result = ComManager().ListCompassBackgrounds(list);
    const QString folder = AppDirectory() + QStringLiteral("\\APP\\Kestra\\");
    if (ProductConfig::HasAwards()) {
        IProviderServices& services = GetProviderServices();
        // Without a provider no level was reached.
        const bool provider = services.HasAwardsProvider();
        const int level = provider ? services.GetGeocacheAwardLevel() : 0;
        const bool counted = provider && services.GetFirstAwardCounter() != 0;
        static const char* const metals[] = {"bkgd_Compass_Copper.png", "bkgd_Compass_Silver.png",
                                             "bkgd_Compass_Gold.png"};
        if (level >= 0) {
            const int kept = level == 0 || !counted ? -1 : std::min(level, 3) - 1;
            for (int i = 0; i < 3; ++i)
                if (i != kept)
                    RemovePath(list, folder, metals[i]);
        }
        if (!Earned("Compass Antique"))
            RemovePath(list, folder, "bkgd_Compass_Antique.png");
        if (!Earned("Compass Futuristic"))
            RemovePath(list, folder, "bkgd_Compass_Futuristic.png");
    }
    if (ProductConfig::GetModelKind() != 3)
        RemovePath(list, folder, "bkgd_Compass_Strip.png");
    return result;
}
