#include "CProfileSettingsImp.h"

#include "BusSettings.h"
#include "ProductConfig.h"
#include "SettingsAccess.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "SettingsServices.h"
#include "CorvanaControls.h"
#include "cvnSavedSettingsComponent.h"

#include <QCoreApplication>

#include <cmath>
#include <initializer_list>

namespace {

using namespace SettingsSchema;

constexpr uint32_t kActiveProfileId = CurrentSettingId(Key::ACTIVE_PROFILE);
// Keys 0x00 to 0x3B of a profile section and ACTIVE_PROFILE.
constexpr int kProfileKeys = kProfileKeyCount;
// The unit formatter's units before any setting arrives.
constexpr int32_t kUnstoredAreaUnit = 3;
constexpr int32_t kUnstoredBarometerUnit = 2;

QStringList Names(std::initializer_list<const char*> texts)
{
    QStringList names;
    for (const char* text : texts)
        names.append(QCoreApplication::translate("QObject", text));
    return names;
}

QString Tr(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

QList<uint32_t> ConsumedIds(int shown)
{
    QList<uint32_t> ids;
    for (int key = 0; key < kProfileKeys; ++key)
        ids.append(ProfileSettingId(shown, key));
    ids.append(kActiveProfileId);
    return ids;
}

const QVector<int> kGroups[] = {
    {0x00, 0x01, 0x02, 0x04, 0x03, 0x05},
    {0x07, 0x08, 0x0B, 0x09, 0x0A, 0x11, 0x12, 0x16, 0x18, 0x13, 0x14, 0x1B, 0x1A, 0x19, 0x1C, 0x20, 0x15, 0x10, 0x1F},
    {0x21, 0x22, 0x23, 0x24, 0x25, 0x26},
    {0x27, 0x28},
    {0x29, 0x2A, 0x2B, 0x2C},
    {0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A},
};
constexpr int kGroupCount = 6;
constexpr int kGroupAlarms = 5;
constexpr int kGroupLogging = 3;

struct SpeedUnit {
    double thresholds[4];
    double factor;  // from metres per second
    const char* text;
};
const SpeedUnit kSpeedUnits[] = {
    {{3.0, 4.0, 5.0, 6.0}, 3.6, QT_TRANSLATE_NOOP("QObject", "Kph")},
    {{1.5, 2.0, 3.0, 4.0}, 2.236936292054402, QT_TRANSLATE_NOOP("QObject", "Mph")},
    {{1.5, 2.0, 3.0, 3.5}, 1.9438444924406046, QT_TRANSLATE_NOOP("QObject", "Kts")},
};

const SpeedUnit& SpeedUnitOf(int32_t units)
{
    return units == 1 || units == 2 ? kSpeedUnits[units] : kSpeedUnits[0];
}

const char* const kProfileNames[] = {
    QT_TRANSLATE_NOOP("QObject", "Hiking"),     QT_TRANSLATE_NOOP("QObject", "Geocaching"),
    QT_TRANSLATE_NOOP("QObject", "Marine"),     QT_TRANSLATE_NOOP("QObject", "Vehicle"),
    QT_TRANSLATE_NOOP("QObject", "Pedestrian"), QT_TRANSLATE_NOOP("QObject", "Bike"),
    QT_TRANSLATE_NOOP("QObject", "User 1"),     QT_TRANSLATE_NOOP("QObject", "User 2"),
};
const char* const kProfileIcons[] = {
    ":/Icons/i_Hike.mif",       ":/Icons/i_Geocaching.mif", ":/Icons/i_wp_boat ramp.mif",
    ":/Icons/i_Vehicle.mif",    ":/Icons/i_Pedestrian.mif", ":/Icons/i_Bike.mif",
    ":/Icons/i_Custom Profile.mif", ":/Icons/i_Custom Profile.mif",
};

constexpr int32_t kTrackUp = 2;
constexpr int32_t kView3D = 1;
constexpr int kModelWithoutTrackUp = 3;
constexpr int kModelSmall = 2;

void SaveStore()
{
    if (cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance())
        store->Save();
}

}  // namespace

QString ProfileBuiltInName(int profile)
{
    return profile >= 0 && profile < kProfileCount ? Tr(kProfileNames[profile]) : QString();
}

QString ProfileIconPath(int profile)
{
    return profile >= 0 && profile < kProfileCount ? QString::fromLatin1(kProfileIcons[profile]) : QString();
}

CProfileSettingsImp::CProfileSettingsImp(int active, int shown, QObject* parent)
    : CvnDataConsumer(MakeSettingItems(ConsumedIds(shown))), m_active(active), m_shown(shown)
{
    setParent(parent);
    for (int32_t& value : m_values)
        value = -1;
    SubscribeAll();
    // A unit never stored is the one the unit formatter shows for it (square kilometres and its
    // third barometer unit), so that the units page names what the other pages show.
    if (m_values[Key::AREA_UNITS] == -1)
        m_values[Key::AREA_UNITS] = kUnstoredAreaUnit;
    if (m_values[Key::BAROMETER_UNITS] == -1)
        m_values[Key::BAROMETER_UNITS] = kUnstoredBarometerUnit;
    for (int32_t& value : m_values) {
        if (value == -1)
            value = 0;
    }
}

CProfileSettingsImp::~CProfileSettingsImp()
{
    UnsubscribeAll();
}

void CProfileSettingsImp::OnDataArrived(int dataId, int index)
{
    const uint32_t id = static_cast<uint32_t>(dataId);
    cvnCSettingValue value;
    if (!ReadSettingItem(FindData(id, index), value))
        return;
    if (id == kActiveProfileId) {
        m_active = ActiveProfileIndexOf(value.GetInt());
        return;
    }
    if ((id & 0xFFFFFF00u) != ProfileSettingId(m_shown, 0))
        return;
    const int key = static_cast<int>(id & 0xFF);
    if (key == Key::CURRENCY_VALUE) {
        m_currencyValue = SettingText(value);
        return;
    }
    if (key == Key::POI_VISIBILITY)
        m_poiVisibility = SettingText(value);
    if (key < Key::PROFILE_NAME)
        TakeValue(key, value.GetInt());
    else if (key == Key::PROFILE_NAME)
        m_name = SettingText(value);
    if (key == Key::TRACK_LOGGING_MODE)
        emit LoggingModeChanged();
    emit ProfileSettingsChanged(key);
}

void CProfileSettingsImp::TakeValue(int key, int32_t value)
{
    m_values[key] = value;
    if (key == Key::MAP_ORIENTATION && ProductConfig::GetModelKind() == kModelWithoutTrackUp && value == kTrackUp)
        m_values[Key::MAP_ORIENTATION] = 0;
}

void CProfileSettingsImp::TakeStoredValues(const QVector<int>& keys)
{
    for (int key : keys) {
        const std::optional<cvnCSettingValue> value = ReadBusSetting(ProfileSettingId(m_shown, key));
        if (value.has_value() && value->GetKind() != cvnCSettingValue::kEmpty)
            TakeValue(key, value->GetInt());
    }
}

QString CProfileSettingsImp::StoredText(int key, const QString& heard) const
{
    const std::optional<cvnCSettingValue> value = ReadBusSetting(ProfileSettingId(m_shown, key));
    return value.has_value() && value->GetKind() == cvnCSettingValue::kString ? SettingText(*value) : heard;
}

void CProfileSettingsImp::WriteProfileInt(int key, int32_t value)
{
    WriteIntSetting(ProfileSettingId(m_shown, key), value, false);
    if (IsShownActive())
        WriteIntSetting(CurrentSettingId(key), value, false);
}

void CProfileSettingsImp::WriteProfileText(int key, const QString& text)
{
    WriteTextSetting(ProfileSettingId(m_shown, key), text, false);
    if (IsShownActive())
        WriteTextSetting(CurrentSettingId(key), text, false);
}

void CProfileSettingsImp::WriteMapped(int key, const SettingsValueList& list, int position)
{
    // A position outside the list (-1 from a value in no list) stores nothing.
    int32_t value = 0;
    if (ValueListValueAt(list, position, value))
        WriteProfileInt(key, value);
}

void CProfileSettingsImp::WriteAlarm(int key, const SettingsValueList* list, int argument, int current,
                                     void (*push)(const int32_t*))
{
    if (argument == current)
        return;
    int32_t value = argument;
    if (list != nullptr && !ValueListValueAt(*list, argument, value))
        return;
    WriteProfileInt(key, value);
    m_values[key] = value;
    if (IsShownActive())
        push(m_values);
}

void CProfileSettingsImp::ApplyKeyToAllProfiles(int key, bool saveNow)
{
    for (int profile = 0; profile < kProfileCount; ++profile) {
        if (profile != m_shown)
            WriteIntSetting(ProfileSettingId(profile, key), m_values[key], false);
    }
    if (!IsShownActive())
        WriteIntSetting(CurrentSettingId(key), m_values[key], false);
    if (saveNow)
        SaveStore();
}

void CProfileSettingsImp::ApplyTextToAllProfiles(int key, const QString& text)
{
    for (int profile = 0; profile < kProfileCount; ++profile) {
        if (profile != m_shown)
            WriteTextSetting(ProfileSettingId(profile, key), text, false);
    }
    if (!IsShownActive())
        WriteTextSetting(CurrentSettingId(key), text, false);
}

void CProfileSettingsImp::ApplyGroup(int group)
{
    const QVector<int> keys = GetKeyGroup(group);
    // A choice made a moment ago is stored before the store's thread tells this object of it:
    // the other profiles get what the shown one holds now, not what was heard before.
    TakeStoredValues(keys);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i] == Key::DISTANCE_UNITS)
            ProfilePushes::UnitOfMeasurement(m_values);
        ApplyKeyToAllProfiles(keys[i], i + 1 == keys.size());
    }
    // The values are now the active profile's too: the alarm component and the track logic
    // must hear of them, from whichever profile they were applied.
    if (group == kGroupAlarms || group == 6 || group == -1)
        ProfilePushes::AllAlarms(m_values);
    if (group == kGroupLogging || group == 6 || group == -1) {
        ProfilePushes::LoggingMode(m_values);
        ProfilePushes::LoggingInterval(m_values);
    }
}

void CProfileSettingsImp::CopyProfileToCurrent()
{
    cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
    if (store == nullptr)
        return;
    for (int key = 0; key < Key::PROFILE_NAME; ++key) {
        if (key != Key::CURRENCY_VALUE && key != Key::POI_VISIBILITY)
            store->SetValue(CurrentSettingId(key), cvnCSettingValue(m_values[key]));
    }
    WriteTextSetting(CurrentSettingId(Key::PROFILE_NAME), m_name, false);
    WriteTextSetting(CurrentSettingId(Key::CURRENCY_VALUE), m_currencyValue, false);
    WriteTextSetting(CurrentSettingId(Key::POI_VISIBILITY), m_poiVisibility, false);
}

void CProfileSettingsImp::PushProfileToEngine()
{
    ProfilePushes::AllAlarms(m_values);
    ProfilePushes::LoggingMode(m_values);
    ProfilePushes::LoggingInterval(m_values);
    ProfilePushes::UnitOfMeasurement(m_values);
}

QString CProfileSettingsImp::GetProfileName()
{
    if (!m_name.isEmpty())
        return m_name;
    return m_shown >= 0 && m_shown < kProfileCount ? ProfileBuiltInName(m_shown) : m_name;
}

void CProfileSettingsImp::SetProfileName(const QString& name)
{
    WriteProfileText(Key::PROFILE_NAME, name);
}

QString CProfileSettingsImp::GetProfileIcon()
{
    return ProfileIconPath(m_shown);
}

QStringList CProfileSettingsImp::GetDistanceUnitsNames()
{
    QStringList names = Names({QT_TRANSLATE_NOOP("QObject", "Kilometers/Meters"), QT_TRANSLATE_NOOP("QObject", "Miles/Feet"),
                               QT_TRANSLATE_NOOP("QObject", "Miles/Yards")});
    const int model = ProductConfig::GetModelKind();
    if (model != kModelSmall) {
        names << Tr(QT_TRANSLATE_NOOP("QObject", "NtMi/Meters")) << Tr(QT_TRANSLATE_NOOP("QObject", "NtMi/Feet"));
        if (!CorvanaControls::IsKeypadNavigation())
            names << Tr(QT_TRANSLATE_NOOP("QObject", "NtMi/Fathoms"));
    }
    return names;
}

void CProfileSettingsImp::SetDistanceUnits(int value)
{
    WriteProfileInt(Key::DISTANCE_UNITS, value);
    if (IsShownActive())
        WriteIntSetting(0x1B000101, value == 0 ? 1 : 0, false);
}

QStringList CProfileSettingsImp::GetSpeedUnitsNames()
{
    QStringList names = Names({QT_TRANSLATE_NOOP("QObject", "Kph"), QT_TRANSLATE_NOOP("QObject", "Mph")});
    if (ProductConfig::GetModelKind() != kModelSmall)
        names << Tr(QT_TRANSLATE_NOOP("QObject", "Kts"));
    return names;
}

QStringList CProfileSettingsImp::GetElevationUnitsNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Meters"), QT_TRANSLATE_NOOP("QObject", "Feet"),
                  QT_TRANSLATE_NOOP("QObject", "Yards")});
}

QStringList CProfileSettingsImp::GetBarometerUnitsNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Pa"), QT_TRANSLATE_NOOP("QObject", "kPa"), QT_TRANSLATE_NOOP("QObject", "mmHg"),
                  QT_TRANSLATE_NOOP("QObject", "inHg"), QT_TRANSLATE_NOOP("QObject", "mBar")});
}

QStringList CProfileSettingsImp::GetAreaUnitsNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "sqFt"), QT_TRANSLATE_NOOP("QObject", "sqMi"), QT_TRANSLATE_NOOP("QObject", "sqM"),
                  QT_TRANSLATE_NOOP("QObject", "sqKm"), QT_TRANSLATE_NOOP("QObject", "Hectares"),
                  QT_TRANSLATE_NOOP("QObject", "Acres"), QT_TRANSLATE_NOOP("QObject", "Mu")});
}

QStringList CProfileSettingsImp::GetCurrencyUnitsNames()
{
    return GetSettingsServices().GetCurrencyNames();
}

QString CProfileSettingsImp::GetCurrencyValue()
{
    return m_currencyValue;
}

void CProfileSettingsImp::SetCurrencyValue(const QString& value)
{
    WriteProfileText(Key::CURRENCY_VALUE, value);
}

void CProfileSettingsImp::ApplyUnitsToAllProfiles()
{
    m_currencyValue = StoredText(Key::CURRENCY_VALUE, m_currencyValue);
    ApplyTextToAllProfiles(Key::CURRENCY_VALUE, m_currencyValue);
    ApplyGroup(0);
}

QStringList CProfileSettingsImp::GetQuickInfoNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Distance / Bearing Direction"),
                  QT_TRANSLATE_NOOP("QObject", "Distance / Bearing Degrees"), QT_TRANSLATE_NOOP("QObject", "Coordinates"),
                  QT_TRANSLATE_NOOP("QObject", "Off")});
}

QStringList CProfileSettingsImp::GetQuickInfoStyleNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Quick Info Bar"), QT_TRANSLATE_NOOP("QObject", "Info Bubble")});
}

QStringList CProfileSettingsImp::GetMapFieldsNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "1 Field"), QT_TRANSLATE_NOOP("QObject", "2 Fields"),
                  QT_TRANSLATE_NOOP("QObject", "3 Fields"), QT_TRANSLATE_NOOP("QObject", "4 Fields"),
                  QT_TRANSLATE_NOOP("QObject", "None")});
}

QStringList CProfileSettingsImp::OnOffNames() const
{
    return Names({QT_TRANSLATE_NOOP("QObject", "On"), QT_TRANSLATE_NOOP("QObject", "Off")});
}

QStringList CProfileSettingsImp::GetPositionDestinationLineNames() { return OnOffNames(); }
QStringList CProfileSettingsImp::GetOriginDestinationLineNames() { return OnOffNames(); }
QStringList CProfileSettingsImp::GetTopoLinesNames() { return OnOffNames(); }
QStringList CProfileSettingsImp::GetShowMediaPointsNames() { return OnOffNames(); }
QStringList CProfileSettingsImp::GetShowTracksNames() { return OnOffNames(); }
QStringList CProfileSettingsImp::GetNavionicsChartBoundariesNames() { return OnOffNames(); }
QStringList CProfileSettingsImp::GetElectronicCompassNames() { return OnOffNames(); }
QStringList CProfileSettingsImp::GetBarometerNames() { return OnOffNames(); }
QStringList CProfileSettingsImp::GetAlarmArrivalNames() { return OnOffNames(); }
QStringList CProfileSettingsImp::GetAlarmGpsFixAcquiredNames() { return OnOffNames(); }
QStringList CProfileSettingsImp::GetAlarmGpsFixLostNames() { return OnOffNames(); }
QStringList CProfileSettingsImp::GetAlarmSunriseNames() { return OnOffNames(); }
QStringList CProfileSettingsImp::GetAlarmSunsetNames() { return OnOffNames(); }
QStringList CProfileSettingsImp::GetAlarmVolumeNames() { return OnOffNames(); }
QStringList CProfileSettingsImp::GetMapAutoZoomNames() { return OnOffNames(); }

QStringList CProfileSettingsImp::GetShadedReliefNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "OFF"), QT_TRANSLATE_NOOP("QObject", "Color Only"),
                  QT_TRANSLATE_NOOP("QObject", "Shade Only"), QT_TRANSLATE_NOOP("QObject", "Color And Shade")});
}

QStringList CProfileSettingsImp::GetMapDetailNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Low"), QT_TRANSLATE_NOOP("QObject", "Medium"), QT_TRANSLATE_NOOP("QObject", "High")});
}

QStringList CProfileSettingsImp::GetMapDrawModeNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Hybrid"), QT_TRANSLATE_NOOP("QObject", "Exclusive")});
}

QStringList CProfileSettingsImp::GetShowWaypointsNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Icons Only"), QT_TRANSLATE_NOOP("QObject", "Icons & Name"),
                  QT_TRANSLATE_NOOP("QObject", "Off")});
}

QStringList CProfileSettingsImp::GetShowGeocachesNames()
{
    return GetShowWaypointsNames();
}

QStringList CProfileSettingsImp::GetShowGeocachesFilterNames()
{
    QStringList names = Names({QT_TRANSLATE_NOOP("QObject", "All"), QT_TRANSLATE_NOOP("QObject", "Found"),
                               QT_TRANSLATE_NOOP("QObject", "Not Found"), QT_TRANSLATE_NOOP("QObject", "Not Attempted"),
                               QT_TRANSLATE_NOOP("QObject", "Not Found & Not Attempted")});
    if (ProductConfig::GetModelKind() != kModelSmall)
        names << Tr(QT_TRANSLATE_NOOP("QObject", "Contains Trackables"));
    return names;
}

QStringList CProfileSettingsImp::GetShowPoiNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "On"), QT_TRANSLATE_NOOP("QObject", "Custom"), QT_TRANSLATE_NOOP("QObject", "Off")});
}

int CProfileSettingsImp::GetShowPoiValue(int position)
{
    // -1 for a position outside the list, rather than what lies beside the array.
    int32_t value = -1;
    ValueListValueAt(SettingsValueLists::kShowPoi, position, value);
    return value;
}

QStringList CProfileSettingsImp::GetMapLayersNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "All"), QT_TRANSLATE_NOOP("QObject", "Custom")});
}

QStringList CProfileSettingsImp::GetCurrentLocationIconNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Standard Arrow (S)"), QT_TRANSLATE_NOOP("QObject", "Standard Arrow (M)"),
                  QT_TRANSLATE_NOOP("QObject", "Standard Arrow (L)"), QT_TRANSLATE_NOOP("QObject", "Standard Arrow (XL)"),
                  QT_TRANSLATE_NOOP("QObject", "Smart Arrow (S)"), QT_TRANSLATE_NOOP("QObject", "Smart Arrow (M)"),
                  QT_TRANSLATE_NOOP("QObject", "Smart Arrow (L)"), QT_TRANSLATE_NOOP("QObject", "Smart Arrow (XL)")});
}

void CProfileSettingsImp::ApplyMapOptionsToAllProfiles()
{
    m_poiVisibility = StoredText(Key::POI_VISIBILITY, m_poiVisibility);
    ApplyTextToAllProfiles(Key::POI_VISIBILITY, m_poiVisibility);
    ApplyGroup(1);
}

QStringList CProfileSettingsImp::GetNavionicsContourLineSpacingNames()
{
    QStringList names = Names({QT_TRANSLATE_NOOP("QObject", "All")});
    switch (m_values[Key::NAVIONICS_DEPTH_UNITS]) {
    case 1:
        names << Names({QT_TRANSLATE_NOOP("QObject", "20 m"), QT_TRANSLATE_NOOP("QObject", "10 m"), QT_TRANSLATE_NOOP("QObject", "5 m")});
        break;
    case 2:
        names << Names({QT_TRANSLATE_NOOP("QObject", "60 ft"), QT_TRANSLATE_NOOP("QObject", "30 ft"), QT_TRANSLATE_NOOP("QObject", "18 ft")});
        break;
    case 3:
        names << Names({QT_TRANSLATE_NOOP("QObject", "10 fm"), QT_TRANSLATE_NOOP("QObject", "5 fm"), QT_TRANSLATE_NOOP("QObject", "2 fm")});
        break;
    default:
        break;
    }
    names << Tr(QT_TRANSLATE_NOOP("QObject", "Off"));
    return names;
}

QStringList CProfileSettingsImp::GetNavionicsSafetyDepthNames()
{
    QStringList names;
    switch (m_values[Key::NAVIONICS_DEPTH_UNITS]) {
    case 1:
        names = Names({QT_TRANSLATE_NOOP("QObject", "20 m"), QT_TRANSLATE_NOOP("QObject", "10 m"), QT_TRANSLATE_NOOP("QObject", "5 m"),
                       QT_TRANSLATE_NOOP("QObject", "2 m")});
        break;
    case 2:
        names = Names({QT_TRANSLATE_NOOP("QObject", "60 ft"), QT_TRANSLATE_NOOP("QObject", "30 ft"),
                       QT_TRANSLATE_NOOP("QObject", "18 ft"), QT_TRANSLATE_NOOP("QObject", "6 ft")});
        break;
    case 3:
        names = Names({QT_TRANSLATE_NOOP("QObject", "10 fm"), QT_TRANSLATE_NOOP("QObject", "5 fm"), QT_TRANSLATE_NOOP("QObject", "2 fm"),
                       QT_TRANSLATE_NOOP("QObject", "1 fm")});
        break;
    default:
        break;
    }
    names << Tr(QT_TRANSLATE_NOOP("QObject", "Off"));
    return names;
}

QStringList CProfileSettingsImp::GetNavionicsPresentationNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "International"), QT_TRANSLATE_NOOP("QObject", "US")});
}

QStringList CProfileSettingsImp::GetNavionicsDepthUnitsNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Meters"), QT_TRANSLATE_NOOP("QObject", "Feet"), QT_TRANSLATE_NOOP("QObject", "Fathoms")});
}

QStringList CProfileSettingsImp::GetNavionicsHideChartsNames()
{
    switch (m_values[Key::DISTANCE_UNITS]) {
    case 0:
        return Names({QT_TRANSLATE_NOOP("QObject", "Above 3.2 Km Scale"), QT_TRANSLATE_NOOP("QObject", "Above 4.8 Km Scale"),
                      QT_TRANSLATE_NOOP("QObject", "Above 8 Km Scale"), QT_TRANSLATE_NOOP("QObject", "Above 12 Km Scale"),
                      QT_TRANSLATE_NOOP("QObject", "Above 20 Km Scale"), QT_TRANSLATE_NOOP("QObject", "Above 30 Km Scale")});
    case 1:
    case 2:
        return Names({QT_TRANSLATE_NOOP("QObject", "Above 2 Mi Scale"), QT_TRANSLATE_NOOP("QObject", "Above 3 Mi Scale"),
                      QT_TRANSLATE_NOOP("QObject", "Above 5 Mi Scale"), QT_TRANSLATE_NOOP("QObject", "Above 8 Mi Scale"),
                      QT_TRANSLATE_NOOP("QObject", "Above 12 Mi Scale"), QT_TRANSLATE_NOOP("QObject", "Above 20 Mi Scale")});
    case 3:
    case 4:
        return Names({QT_TRANSLATE_NOOP("QObject", "Above 2 NtMi Scale"), QT_TRANSLATE_NOOP("QObject", "Above 3 NtMi Scale"),
                      QT_TRANSLATE_NOOP("QObject", "Above 4 NtMi Scale"), QT_TRANSLATE_NOOP("QObject", "Above 6 NtMi Scale"),
                      QT_TRANSLATE_NOOP("QObject", "Above 11 NtMi Scale"), QT_TRANSLATE_NOOP("QObject", "Above 16 NtMi Scale")});
    default:
        return {};
    }
}

bool CProfileSettingsImp::HasNavionicsCharts()
{
    ISettingsServices& services = GetSettingsServices();
    return services.HasMapEngineService() && services.HasMarineCharts();
}

void CProfileSettingsImp::ApplyNavionicsToAllProfiles()
{
    ApplyGroup(2);
}

QStringList CProfileSettingsImp::GetTrackLoggingModeNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Auto (Coarse)"), QT_TRANSLATE_NOOP("QObject", "Auto (Continuous)"),
                  QT_TRANSLATE_NOOP("QObject", "By Time"), QT_TRANSLATE_NOOP("QObject", "By Distance")});
}

void CProfileSettingsImp::SetTrackLoggingMode(int value)
{
    WriteProfileInt(Key::TRACK_LOGGING_MODE, value);
    if (IsShownActive()) {
        m_values[Key::TRACK_LOGGING_MODE] = value;
        ProfilePushes::LoggingMode(m_values);
        ProfilePushes::LoggingInterval(m_values);
    }
}

QStringList CProfileSettingsImp::GetTrackLoggingModeDetailedNames()
{
    switch (m_values[Key::TRACK_LOGGING_MODE]) {
    case 2:
        return Names({QT_TRANSLATE_NOOP("QObject", "1 second"), QT_TRANSLATE_NOOP("QObject", "5 seconds"),
                      QT_TRANSLATE_NOOP("QObject", "10 seconds"), QT_TRANSLATE_NOOP("QObject", "20 seconds"),
                      QT_TRANSLATE_NOOP("QObject", "60 seconds")});
    case 3:
        return DistanceNames(false, false, true, true);
    default:
        return {};
    }
}

void CProfileSettingsImp::SetTrackLoggingModeDetailed(int value)
{
    WriteProfileInt(Key::TRACK_LOGGING_MODE_DETAILED, value);
    if (IsShownActive()) {
        m_values[Key::TRACK_LOGGING_MODE_DETAILED] = value;
        ProfilePushes::LoggingInterval(m_values);
    }
}

void CProfileSettingsImp::ConnectLoggingModeChanged(const QObject* receiver, const char* member)
{
    ConnectOnce(this, SIGNAL(LoggingModeChanged()), receiver, member);
}

void CProfileSettingsImp::ApplyTrackLoggingToAllProfiles()
{
    // ApplyGroup pushes the logging mode and interval after group 3.
    ApplyGroup(kGroupLogging);
}

void CProfileSettingsImp::ApplySensorsToAllProfiles()
{
    ApplyGroup(4);
}

QStringList CProfileSettingsImp::GetCompassSpeedThresholdNames()
{
    const SpeedUnit& unit = SpeedUnitOf(m_values[Key::SPEED_UNITS]);
    QStringList names;
    for (double threshold : unit.thresholds)
        names << QStringLiteral("%1 %2").arg(threshold, 0, 'f', 1).arg(Tr(unit.text));
    return names;
}

void CProfileSettingsImp::SetCompassSpeedThreshold(int position)
{
    if (position < 0 || position > 3)
        return;
    const SpeedUnit& unit = SpeedUnitOf(m_values[Key::SPEED_UNITS]);
    // Millimetres per second: 3.0 km/h gives 833.
    const int32_t millimetres = static_cast<int32_t>(unit.thresholds[position] / unit.factor * 1000.0 + 0.1);
    WriteProfileInt(Key::COMPASS_SPEED_THRESH, millimetres);
    WriteProfileInt(Key::COMPASS_SPEED_THRESH_INDEX, position);
}

QStringList CProfileSettingsImp::DistanceNames(bool off, bool shortDistance, bool medium, bool longDistance) const
{
    const int32_t units = m_values[Key::DISTANCE_UNITS];
    QStringList names;
    if (off)
        names << Tr(QT_TRANSLATE_NOOP("QObject", "Off"));
    if (shortDistance) {
        if (units == 0 || units == 3)
            names << Tr(QT_TRANSLATE_NOOP("QObject", "6 m"));
        else if (units == 1 || units == 4)
            names << Tr(QT_TRANSLATE_NOOP("QObject", "20 ft"));
        else if (units == 2)
            names << Tr(QT_TRANSLATE_NOOP("QObject", "7 yd"));
    }
    if (units == 0 || units == 3)
        names << Names({QT_TRANSLATE_NOOP("QObject", "15 m"), QT_TRANSLATE_NOOP("QObject", "30 m"), QT_TRANSLATE_NOOP("QObject", "75 m"),
                        QT_TRANSLATE_NOOP("QObject", "150 m"), QT_TRANSLATE_NOOP("QObject", "300 m")});
    else if (units == 1 || units == 4)
        names << Names({QT_TRANSLATE_NOOP("QObject", "50 ft"), QT_TRANSLATE_NOOP("QObject", "100 ft"),
                        QT_TRANSLATE_NOOP("QObject", "250 ft"), QT_TRANSLATE_NOOP("QObject", "500 ft"),
                        QT_TRANSLATE_NOOP("QObject", "1000 ft")});
    else if (units == 2)
        names << Names({QT_TRANSLATE_NOOP("QObject", "15 yd"), QT_TRANSLATE_NOOP("QObject", "30 yd"),
                        QT_TRANSLATE_NOOP("QObject", "85 yd"), QT_TRANSLATE_NOOP("QObject", "170 yd"),
                        QT_TRANSLATE_NOOP("QObject", "330 yd")});
    if (medium) {
        if (units == 0)
            names << Names({QT_TRANSLATE_NOOP("QObject", "0.8 km"), QT_TRANSLATE_NOOP("QObject", "1.6 km")});
        else if (units == 1 || units == 2)
            names << Names({QT_TRANSLATE_NOOP("QObject", "0.5 mi"), QT_TRANSLATE_NOOP("QObject", "1 mi")});
        else if (units == 3 || units == 4)
            names << Names({QT_TRANSLATE_NOOP("QObject", "0.4 nm"), QT_TRANSLATE_NOOP("QObject", "0.9 nm")});
    }
    if (longDistance) {
        if (units == 0)
            names << Tr(QT_TRANSLATE_NOOP("QObject", "3.2 km"));
        else if (units == 1 || units == 2)
            names << Tr(QT_TRANSLATE_NOOP("QObject", "2 mi"));
        else if (units == 3 || units == 4)
            names << Tr(QT_TRANSLATE_NOOP("QObject", "1.7 nm"));
    }
    return names;
}

QStringList CProfileSettingsImp::GetAlarmOffCourseNames() { return DistanceNames(true, false, true, false); }
QStringList CProfileSettingsImp::GetAlarmWaypointProximityNames() { return DistanceNames(true, false, true, false); }
QStringList CProfileSettingsImp::GetAlarmGeocacheProximityNames() { return DistanceNames(true, false, true, false); }
QStringList CProfileSettingsImp::GetAlarmPlaceProximityNames() { return DistanceNames(true, false, true, false); }
QStringList CProfileSettingsImp::GetAlarmAnchorNames() { return DistanceNames(true, false, true, false); }
QStringList CProfileSettingsImp::GetAlarmArrivalDistanceNames() { return DistanceNames(false, true, true, false); }

QStringList CProfileSettingsImp::GetAlarmToneNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Beep"), QT_TRANSLATE_NOOP("QObject", "Ring")});
}

void CProfileSettingsImp::ApplyAlarmsToAllProfiles()
{
    ApplyGroup(kGroupAlarms);
}

QStringList CProfileSettingsImp::GetMapViewModeNames()
{
    QStringList names = Names({QT_TRANSLATE_NOOP("QObject", "2D")});
    if (!(IsShownActive() && HasNavionicsCharts()))
        names << Tr(QT_TRANSLATE_NOOP("QObject", "3D"));
    return names;
}

void CProfileSettingsImp::SetMapViewMode(int value)
{
    if (value == kView3D && GetMapOrientation() != kTrackUp) {
        WriteProfileInt(Key::MAP_ORIENTATION, kTrackUp);
        m_values[Key::MAP_ORIENTATION] = kTrackUp;
    }
    WriteProfileInt(Key::MAP_VIEW_MODE, value);
    m_values[Key::MAP_VIEW_MODE] = value;
}

QStringList CProfileSettingsImp::GetMapOrientationNames()
{
    QStringList names;
    if (m_values[Key::MAP_VIEW_MODE] != kView3D)
        names = Names({QT_TRANSLATE_NOOP("QObject", "Course Up"), QT_TRANSLATE_NOOP("QObject", "North Up")});
    if (ProductConfig::GetModelKind() != kModelWithoutTrackUp)
        names << Tr(QT_TRANSLATE_NOOP("QObject", "Track Up"));
    return names;
}

void CProfileSettingsImp::SetMapOrientation(int value)
{
    if (GetMapViewMode() == kView3D)
        value = kTrackUp;
    WriteProfileInt(Key::MAP_ORIENTATION, value);
    m_values[Key::MAP_ORIENTATION] = value;
}

void CProfileSettingsImp::SetMapAutoZoom(int value)
{
    int32_t stored = 0;
    if (!ValueListValueAt(SettingsValueLists::kOnOff, value, stored))
        return;
    WriteProfileInt(Key::MAP_AUTO_ZOOM, stored);
    m_values[Key::MAP_AUTO_ZOOM] = stored;
}

void CProfileSettingsImp::ConnectProfileSettingsChanged(const QObject* receiver, const char* member)
{
    ConnectOnce(this, SIGNAL(ProfileSettingsChanged(int)), receiver, member);
}

QVector<int> CProfileSettingsImp::GetKeyGroup(int group)
{
    if (group >= 0 && group < kGroupCount)
        return kGroups[group];
    if (group == 6 || group == -1) {
        QVector<int> all;
        for (const QVector<int>& keys : kGroups)
            all += keys;
        return all;
    }
    return {};
}

QString CProfileSettingsImp::GetPoiVisibility()
{
    return m_poiVisibility;
}

void CProfileSettingsImp::SetPoiVisibility(const QString& visibility)
{
    WriteProfileText(Key::POI_VISIBILITY, visibility);
}

// ---- Getters and setters that follow one key ------------------------------------------

int CProfileSettingsImp::GetDistanceUnits()
{
    return m_values[0x00];
}

int CProfileSettingsImp::GetSpeedUnits()
{
    return m_values[0x01];
}

void CProfileSettingsImp::SetSpeedUnits(int value)
{
    WriteProfileInt(0x01, value);
}

int CProfileSettingsImp::GetElevationUnits()
{
    return m_values[0x02];
}

void CProfileSettingsImp::SetElevationUnits(int value)
{
    WriteProfileInt(0x02, value);
}

int CProfileSettingsImp::GetBarometerUnits()
{
    return m_values[0x03];
}

void CProfileSettingsImp::SetBarometerUnits(int value)
{
    WriteProfileInt(0x03, value);
}

int CProfileSettingsImp::GetAreaUnits()
{
    return m_values[0x04];
}

void CProfileSettingsImp::SetAreaUnits(int value)
{
    WriteProfileInt(0x04, value);
}

int CProfileSettingsImp::GetCurrencyUnits()
{
    return m_values[0x05];
}

void CProfileSettingsImp::SetCurrencyUnits(int value)
{
    WriteProfileInt(0x05, value);
}

int CProfileSettingsImp::GetQuickInfo()
{
    return ValueListIndexOf(SettingsValueLists::kQuickInfo, m_values[0x09]);
}

void CProfileSettingsImp::SetQuickInfo(int value)
{
    WriteMapped(0x09, SettingsValueLists::kQuickInfo, value);
}

int CProfileSettingsImp::GetQuickInfoStyle()
{
    return ValueListIndexOf(SettingsValueLists::kQuickInfoStyle, m_values[0x0A]);
}

void CProfileSettingsImp::SetQuickInfoStyle(int value)
{
    WriteMapped(0x0A, SettingsValueLists::kQuickInfoStyle, value);
}

int CProfileSettingsImp::GetMapFields()
{
    return ValueListIndexOf(SettingsValueLists::kMapFields, m_values[0x0B]);
}

void CProfileSettingsImp::SetMapFields(int value)
{
    WriteMapped(0x0B, SettingsValueLists::kMapFields, value);
}

int CProfileSettingsImp::GetPositionDestinationLine()
{
    return ValueListIndexOf(SettingsValueLists::kOnOff, m_values[0x11]);
}

void CProfileSettingsImp::SetPositionDestinationLine(int value)
{
    WriteMapped(0x11, SettingsValueLists::kOnOff, value);
}

int CProfileSettingsImp::GetOriginDestinationLine()
{
    return ValueListIndexOf(SettingsValueLists::kOnOff, m_values[0x12]);
}

void CProfileSettingsImp::SetOriginDestinationLine(int value)
{
    WriteMapped(0x12, SettingsValueLists::kOnOff, value);
}

int CProfileSettingsImp::GetTopoLines()
{
    return ValueListIndexOf(SettingsValueLists::kOnOff, m_values[0x13]);
}

void CProfileSettingsImp::SetTopoLines(int value)
{
    WriteMapped(0x13, SettingsValueLists::kOnOff, value);
}

int CProfileSettingsImp::GetShadedRelief()
{
    return m_values[0x14];
}

void CProfileSettingsImp::SetShadedRelief(int value)
{
    WriteProfileInt(0x14, value);
}

int CProfileSettingsImp::GetShowMediaPoints()
{
    return ValueListIndexOf(SettingsValueLists::kOnOff, m_values[0x15]);
}

void CProfileSettingsImp::SetShowMediaPoints(int value)
{
    WriteMapped(0x15, SettingsValueLists::kOnOff, value);
}

int CProfileSettingsImp::GetShowTracks()
{
    return ValueListIndexOf(SettingsValueLists::kShowTracks, m_values[0x16]);
}

void CProfileSettingsImp::SetShowTracks(int value)
{
    WriteMapped(0x16, SettingsValueLists::kShowTracks, value);
}

int CProfileSettingsImp::GetMapDetail()
{
    return m_values[0x18];
}

void CProfileSettingsImp::SetMapDetail(int value)
{
    WriteProfileInt(0x18, value);
}

int CProfileSettingsImp::GetMapDrawMode()
{
    return m_values[0x1F];
}

void CProfileSettingsImp::SetMapDrawMode(int value)
{
    WriteProfileInt(0x1F, value);
}

int CProfileSettingsImp::GetShowWaypoints()
{
    return ValueListIndexOf(SettingsValueLists::kShowPoints, m_values[0x19]);
}

void CProfileSettingsImp::SetShowWaypoints(int value)
{
    WriteMapped(0x19, SettingsValueLists::kShowPoints, value);
}

int CProfileSettingsImp::GetShowGeocaches()
{
    return ValueListIndexOf(SettingsValueLists::kShowPoints, m_values[0x1A]);
}

void CProfileSettingsImp::SetShowGeocaches(int value)
{
    WriteMapped(0x1A, SettingsValueLists::kShowPoints, value);
}

int CProfileSettingsImp::GetShowGeocachesFilter()
{
    return ValueListIndexOf(SettingsValueLists::kGeocacheFilter, m_values[0x1B]);
}

void CProfileSettingsImp::SetShowGeocachesFilter(int value)
{
    WriteMapped(0x1B, SettingsValueLists::kGeocacheFilter, value);
}

int CProfileSettingsImp::GetShowPoi()
{
    return ValueListIndexOf(SettingsValueLists::kShowPoi, m_values[0x1C]);
}

void CProfileSettingsImp::SetShowPoi(int value)
{
    WriteMapped(0x1C, SettingsValueLists::kShowPoi, value);
}

int CProfileSettingsImp::GetMapLayers()
{
    return m_values[0x1E];
}

void CProfileSettingsImp::SetMapLayers(int value)
{
    WriteProfileInt(0x1E, value);
}

int CProfileSettingsImp::GetCurrentLocationIcon()
{
    return ValueListIndexOf(SettingsValueLists::kLocationIcon, m_values[0x20]);
}

void CProfileSettingsImp::SetCurrentLocationIcon(int value)
{
    WriteMapped(0x20, SettingsValueLists::kLocationIcon, value);
}

int CProfileSettingsImp::GetNavionicsChartBoundaries()
{
    return ValueListIndexOf(SettingsValueLists::kOnOff, m_values[0x21]);
}

void CProfileSettingsImp::SetNavionicsChartBoundaries(int value)
{
    WriteMapped(0x21, SettingsValueLists::kOnOff, value);
}

int CProfileSettingsImp::GetNavionicsContourLineSpacing()
{
    return ValueListIndexOf(SettingsValueLists::kContourSpacing, m_values[0x22]);
}

void CProfileSettingsImp::SetNavionicsContourLineSpacing(int value)
{
    WriteMapped(0x22, SettingsValueLists::kContourSpacing, value);
}

int CProfileSettingsImp::GetNavionicsSafetyDepth()
{
    return ValueListIndexOf(SettingsValueLists::kSafetyDepth, m_values[0x23]);
}

void CProfileSettingsImp::SetNavionicsSafetyDepth(int value)
{
    WriteMapped(0x23, SettingsValueLists::kSafetyDepth, value);
}

int CProfileSettingsImp::GetNavionicsPresentation()
{
    return ValueListIndexOf(SettingsValueLists::kPresentation, m_values[0x24]);
}

void CProfileSettingsImp::SetNavionicsPresentation(int value)
{
    WriteMapped(0x24, SettingsValueLists::kPresentation, value);
}

int CProfileSettingsImp::GetNavionicsDepthUnits()
{
    return ValueListIndexOf(SettingsValueLists::kDepthUnits, m_values[0x25]);
}

void CProfileSettingsImp::SetNavionicsDepthUnits(int value)
{
    WriteMapped(0x25, SettingsValueLists::kDepthUnits, value);
}

int CProfileSettingsImp::GetNavionicsHideCharts()
{
    return ValueListIndexOf(SettingsValueLists::kHideCharts, m_values[0x26]);
}

void CProfileSettingsImp::SetNavionicsHideCharts(int value)
{
    WriteMapped(0x26, SettingsValueLists::kHideCharts, value);
}

int CProfileSettingsImp::GetTrackLoggingMode()
{
    return m_values[0x27];
}

int CProfileSettingsImp::GetTrackLoggingModeDetailed()
{
    return m_values[0x28];
}

int CProfileSettingsImp::GetElectronicCompass()
{
    return ValueListIndexOf(SettingsValueLists::kOnOff, m_values[0x29]);
}

void CProfileSettingsImp::SetElectronicCompass(int value)
{
    WriteMapped(0x29, SettingsValueLists::kOnOff, value);
}

int CProfileSettingsImp::GetBarometer()
{
    return ValueListIndexOf(SettingsValueLists::kOnOff, m_values[0x2A]);
}

void CProfileSettingsImp::SetBarometer(int value)
{
    WriteMapped(0x2A, SettingsValueLists::kOnOff, value);
}

int CProfileSettingsImp::GetCompassSpeedThresholdIndex()
{
    return m_values[0x2C];
}

int CProfileSettingsImp::GetAlarmOffCourse()
{
    return m_values[0x2D];
}

void CProfileSettingsImp::SetAlarmOffCourse(int value)
{
    WriteAlarm(0x2D, nullptr, value, GetAlarmOffCourse(), &ProfilePushes::CrossTrack);
}

int CProfileSettingsImp::GetAlarmArrival()
{
    return ValueListIndexOf(SettingsValueLists::kOnOff, m_values[0x2E]);
}

void CProfileSettingsImp::SetAlarmArrival(int value)
{
    WriteAlarm(0x2E, &SettingsValueLists::kOnOff, value, GetAlarmArrival(), &ProfilePushes::Arrival);
}

int CProfileSettingsImp::GetAlarmArrivalDistance()
{
    return m_values[0x2F];
}

void CProfileSettingsImp::SetAlarmArrivalDistance(int value)
{
    WriteAlarm(0x2F, nullptr, value, GetAlarmArrivalDistance(), &ProfilePushes::Arrival);
}

int CProfileSettingsImp::GetAlarmWaypointProximity()
{
    return m_values[0x30];
}

void CProfileSettingsImp::SetAlarmWaypointProximity(int value)
{
    WriteAlarm(0x30, nullptr, value, GetAlarmWaypointProximity(), &ProfilePushes::Waypoint);
}

int CProfileSettingsImp::GetAlarmGeocacheProximity()
{
    return m_values[0x31];
}

void CProfileSettingsImp::SetAlarmGeocacheProximity(int value)
{
    WriteAlarm(0x31, nullptr, value, GetAlarmGeocacheProximity(), &ProfilePushes::Geocache);
}

int CProfileSettingsImp::GetAlarmPlaceProximity()
{
    return m_values[0x32];
}

void CProfileSettingsImp::SetAlarmPlaceProximity(int value)
{
    WriteAlarm(0x32, nullptr, value, GetAlarmPlaceProximity(), &ProfilePushes::Place);
}

int CProfileSettingsImp::GetAlarmGpsFixAcquired()
{
    return ValueListIndexOf(SettingsValueLists::kOnOff, m_values[0x33]);
}

void CProfileSettingsImp::SetAlarmGpsFixAcquired(int value)
{
    WriteAlarm(0x33, &SettingsValueLists::kOnOff, value, GetAlarmGpsFixAcquired(), &ProfilePushes::FixAcquired);
}

int CProfileSettingsImp::GetAlarmGpsFixLost()
{
    return ValueListIndexOf(SettingsValueLists::kOnOff, m_values[0x34]);
}

void CProfileSettingsImp::SetAlarmGpsFixLost(int value)
{
    WriteAlarm(0x34, &SettingsValueLists::kOnOff, value, GetAlarmGpsFixLost(), &ProfilePushes::FixLost);
}

int CProfileSettingsImp::GetAlarmSunrise()
{
    return ValueListIndexOf(SettingsValueLists::kOnOff, m_values[0x35]);
}

void CProfileSettingsImp::SetAlarmSunrise(int value)
{
    WriteAlarm(0x35, &SettingsValueLists::kOnOff, value, GetAlarmSunrise(), &ProfilePushes::Sunrise);
}

int CProfileSettingsImp::GetAlarmSunset()
{
    return ValueListIndexOf(SettingsValueLists::kOnOff, m_values[0x36]);
}

void CProfileSettingsImp::SetAlarmSunset(int value)
{
    WriteAlarm(0x36, &SettingsValueLists::kOnOff, value, GetAlarmSunset(), &ProfilePushes::Sunset);
}

int CProfileSettingsImp::GetAlarmAnchor()
{
    return m_values[0x37];
}

void CProfileSettingsImp::SetAlarmAnchor(int value)
{
    WriteAlarm(0x37, nullptr, value, GetAlarmAnchor(), &ProfilePushes::Anchor);
}

int CProfileSettingsImp::GetAlarmTone()
{
    return m_values[0x38];
}

void CProfileSettingsImp::SetAlarmTone(int value)
{
    WriteProfileInt(0x38, value);
}

int CProfileSettingsImp::GetAlarmVolume()
{
    return ValueListIndexOf(SettingsValueLists::kOnOff, m_values[0x39]);
}

void CProfileSettingsImp::SetAlarmVolume(int value)
{
    WriteMapped(0x39, SettingsValueLists::kOnOff, value);
}

int CProfileSettingsImp::GetMapViewMode()
{
    return m_values[0x07];
}

int CProfileSettingsImp::GetMapOrientation()
{
    return m_values[0x08];
}

int CProfileSettingsImp::GetMapAutoZoom()
{
    return ValueListIndexOf(SettingsValueLists::kOnOff, m_values[0x10]);
}
