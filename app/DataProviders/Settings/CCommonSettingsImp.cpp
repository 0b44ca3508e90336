#include "CCommonSettingsImp.h"

#include "CProfileSettingsImp.h"
#include "FileUtils.h"
#include "SettingsAccess.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "SettingsServices.h"
#include "cvnGridTable.h"
#include "cvnHostReplace.h"

#include <QCoreApplication>

#include <initializer_list>

namespace {

using namespace SettingsSchema;

constexpr uint32_t Id(int key) { return CurrentSettingId(key); }
constexpr uint32_t kUser1Name = ProfileSettingId(kProfileUser1, Key::PROFILE_NAME);
constexpr uint32_t kUser2Name = ProfileSettingId(kProfileUser2, Key::PROFILE_NAME);
// The store's built-in settings.
constexpr uint32_t kAltitudeSource = 0x1B000644;
constexpr uint32_t kRefPressure = 0x1B000645;
// Routing profiles of the routing engine that the pedestrian and bike profiles use.
constexpr int kPedestrianRouting = 8;
constexpr int kBikeRouting = 9;
// Password texts longer than this are not the user's: the file is bounded before use.
constexpr int kMaxPasswordBytes = 4096;

const char* const kLatLonZones[] = {QT_TRANSLATE_NOOP("QObject", "Degree"), QT_TRANSLATE_NOOP("QObject", "Degree/Minute"),
                                    QT_TRANSLATE_NOOP("QObject", "Degree/Minute/Second")};

QString Tr(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

QStringList Names(std::initializer_list<const char*> texts)
{
    QStringList names;
    for (const char* text : texts)
        names.append(Tr(text));
    return names;
}

QString GridName(int grid)
{
    const GridDefinitionRecord* definition = GridGetDefinition(grid);
    return definition != nullptr && definition->name != nullptr ? QString::fromUtf16(definition->name) : QString();
}

QString PasswordFromFile()
{
    QByteArray bytes;
    if (ReadFileAt(QString::fromUtf16(CCommonSettingsImp::kPasswordFile), 0, kMaxPasswordBytes, bytes) <= 0)
        return QString();
    return QString::fromUtf8(bytes);
}

}  // namespace

CCommonSettingsImp::CCommonSettingsImp(QObject* parent)
    : CvnDataConsumer(MakeSettingItems({Id(Key::ACTIVE_PROFILE), Id(Key::PROFILE_NAME), Id(Key::ROUTING_METHOD),
                                        Id(Key::VEHICLE_ROUTING), Id(Key::PRIMARY_COORDINATE_SYSTEM),
                                        Id(Key::PRIMARY_ZONE), Id(Key::PRIMARY_ACCURACY), Id(Key::PRIMARY_MAP_DATUM),
                                        Id(Key::SECONDARY_COORDINATE_SYSTEM), Id(Key::SECONDARY_ZONE),
                                        Id(Key::SECONDARY_ACCURACY), Id(Key::SECONDARY_MAP_DATUM),
                                        Id(Key::NORTH_REFERENCE), Id(Key::ALTIMETER_SOURCE), Id(Key::LANGUAGE),
                                        Id(Key::BAR_CALIBRATION), Id(Key::BAR_REF_PRESSURE), Id(Key::BAR_REF_ELEVATION),
                                        Id(Key::USER_FULL_NAME), Id(Key::USER_ADDRESS), Id(Key::USER_PHONE),
                                        Id(Key::USER_EMAIL), Id(Key::USER_WWW_LOGIN), Id(Key::MEDIA),
                                        Id(Key::DASH_ICON_POS), kUser1Name, kUser2Name}))
{
    setParent(parent);
    // Not a bus setting: the settings document is a file any PC can read.
    m_userWwwPassword = PasswordFromFile();
    SubscribeAll();
}

CCommonSettingsImp::~CCommonSettingsImp()
{
    UnsubscribeAll();
}

void CCommonSettingsImp::OnDataArrived(int dataId, int index)
{
    const uint32_t id = static_cast<uint32_t>(dataId);
    cvnCSettingValue value;
    if (!ReadSettingItem(FindData(id, index), value))
        return;
    const int32_t number = value.GetInt();
    const QString text = SettingText(value);
    if (id == kUser1Name) {
        m_user1Name = text;
        return;
    }
    if (id == kUser2Name) {
        m_user2Name = text;
        return;
    }
    switch (static_cast<int>(id & 0xFF)) {
    case Key::ACTIVE_PROFILE:
        // The file is reachable over USB: a value outside the profiles acts as the first.
        m_activeProfile = ActiveProfileIndexOf(number);
        emit CommonSettingsChanged(dataId);
        break;
    case Key::PROFILE_NAME: m_profileName = text; break;
    case Key::ROUTING_METHOD: m_routingMethod = number; break;
    case Key::VEHICLE_ROUTING: m_vehicleRouting = number; break;
    case Key::PRIMARY_COORDINATE_SYSTEM: m_primaryGrid = number; break;
    case Key::PRIMARY_ZONE: m_primaryZone = text; break;
    case Key::PRIMARY_ACCURACY: m_primaryAccuracy = number; break;
    case Key::PRIMARY_MAP_DATUM: m_primaryDatum = number; break;
    case Key::SECONDARY_COORDINATE_SYSTEM: m_secondaryGrid = number; break;
    case Key::SECONDARY_ZONE: m_secondaryZone = text; break;
    case Key::SECONDARY_ACCURACY: m_secondaryAccuracy = number; break;
    case Key::SECONDARY_MAP_DATUM: m_secondaryDatum = number; break;
    case Key::NORTH_REFERENCE: m_northReference = number; break;
    case Key::ALTIMETER_SOURCE: m_altimeterSource = number; break;
    case Key::LANGUAGE: m_language = text; break;
    case Key::BAR_CALIBRATION: m_barCalibration = number; break;
    case Key::BAR_REF_PRESSURE: m_barRefPressure = value.GetDouble(); break;
    case Key::BAR_REF_ELEVATION: m_barRefElevation = value.GetDouble(); break;
    case Key::USER_FULL_NAME: m_userFullName = text; break;
    case Key::USER_ADDRESS: m_userAddress = text; break;
    case Key::USER_PHONE: m_userPhone = text; break;
    case Key::USER_EMAIL: m_userEmail = text; break;
    case Key::USER_WWW_LOGIN: m_userWwwLogin = text; break;
    case Key::MEDIA: m_media = number; break;
    case Key::DASH_ICON_POS: m_dashIconPos = number; break;
    default: break;
    }
}

QStringList CCommonSettingsImp::GetProfileNames()
{
    QStringList names;
    for (int profile = 0; profile < kProfileCount; ++profile) {
        const QString& stored = profile == kProfileUser1 ? m_user1Name : profile == kProfileUser2 ? m_user2Name : QString();
        names.append(stored.isEmpty() ? ProfileBuiltInName(profile) : stored);
    }
    return names;
}

QStringList CCommonSettingsImp::GetProfileIcons()
{
    QStringList icons;
    for (int profile = 0; profile < kProfileCount; ++profile)
        icons.append(ProfileIconPath(profile));
    return icons;
}

int CCommonSettingsImp::GetActiveProfile()
{
    return m_activeProfile;
}

void CCommonSettingsImp::SetActiveProfile(int value)
{
    ISettingsServices& services = GetSettingsServices();
    if (services.GetMapDisplayState() == 0) {
        WriteIntSetting(Id(Key::ROUTING_METHOD), 0, false);
    } else if (value >= 0 && value <= 2) {
        WriteIntSetting(Id(Key::ROUTING_METHOD), 0, false);
    } else if (value == kProfileVehicle) {
        WriteIntSetting(Id(Key::ROUTING_METHOD), 3, false);
    } else if (value == kProfilePedestrian && services.IsRoutingProfileAvailable(kPedestrianRouting)) {
        WriteIntSetting(Id(Key::ROUTING_METHOD), 1, false);
    } else if (value == kProfileBike && services.IsRoutingProfileAvailable(kBikeRouting)) {
        WriteIntSetting(Id(Key::ROUTING_METHOD), 2, false);
    }
    // Only a profile section can be activated: another index would copy foreign keys in.
    if (value == m_activeProfile || value < 0 || value >= kProfileCount)
        return;
    CProfileSettingsImp profile(m_activeProfile, value);
    if (profile.HasNavionicsCharts())
        profile.SetMapViewMode(0);
    profile.CopyProfileToCurrent();
    WriteIntSetting(Id(Key::ACTIVE_PROFILE), value, false);
    profile.PushProfileToEngine();
}

QString CCommonSettingsImp::GetActiveProfileName()
{
    return m_profileName.isEmpty() ? ProfileBuiltInName(m_activeProfile) : m_profileName;
}

void CCommonSettingsImp::SetSelectedProfile(int value)
{
    m_selectedProfile = value;
}

int CCommonSettingsImp::GetSelectedProfile()
{
    return m_selectedProfile;
}

void CCommonSettingsImp::ConnectCommonSettingsChanged(const QObject* receiver, const char* member)
{
    ConnectOnce(this, SIGNAL(CommonSettingsChanged(int)), receiver, member);
}

QStringList CCommonSettingsImp::GetRoutingMethodNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Hike (Off Road)"), QT_TRANSLATE_NOOP("QObject", "Pedestrian (On Road)"),
                  QT_TRANSLATE_NOOP("QObject", "Bike (On Road)"), QT_TRANSLATE_NOOP("QObject", "Vehicle (On Road)")});
}

int CCommonSettingsImp::GetRoutingMethod() { return m_routingMethod; }
void CCommonSettingsImp::SetRoutingMethod(int value) { WriteIntSetting(Id(Key::ROUTING_METHOD), value, false); }

QStringList CCommonSettingsImp::GetVehicleRoutingNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Fastest (default)"), QT_TRANSLATE_NOOP("QObject", "Shortest"),
                  QT_TRANSLATE_NOOP("QObject", "Mostly Freeways"), QT_TRANSLATE_NOOP("QObject", "Least Use of Freeways")});
}

int CCommonSettingsImp::GetVehicleRouting() { return m_vehicleRouting; }
void CCommonSettingsImp::SetVehicleRouting(int value) { WriteIntSetting(Id(Key::VEHICLE_ROUTING), value, false); }

QStringList CCommonSettingsImp::GetPrimaryCoordinateSystemLabels()
{
    QStringList labels;
    for (int grid = 0; grid < kGridCount; ++grid)
        labels.append(GridName(grid));
    return labels;
}

QVector<int> CCommonSettingsImp::GetPrimaryCoordinateSystemNames()
{
    QVector<int> numbers;
    for (int grid = 0; grid < kGridCount; ++grid)
        numbers.append(grid);
    return numbers;
}

int CCommonSettingsImp::GetPrimaryCoordinateSystem() { return m_primaryGrid; }

void CCommonSettingsImp::SetPrimaryCoordinateSystem(int value)
{
    WriteIntSetting(Id(Key::PRIMARY_COORDINATE_SYSTEM), value, false);
    m_primaryGrid = value;
}

QStringList CCommonSettingsImp::ZoneNames(const QString& gridName) const
{
    if (gridName == GridName(kGridLatLon))
        return Names({kLatLonZones[0], kLatLonZones[1], kLatLonZones[2]});
    for (int grid = 3; grid < kGridCount; ++grid) {
        const GridDefinitionRecord* definition = GridGetDefinition(grid);
        if (definition == nullptr || GridName(grid) != gridName)
            continue;
        QStringList zones;
        for (int32_t i = 0; definition->zones != nullptr && i < definition->zoneCount; ++i) {
            const char16_t* name = definition->zones[i].name;
            if (name != nullptr && name[0] != 0)
                zones.append(QString::fromUtf16(name));
        }
        return zones;
    }
    return {};
}

QString CCommonSettingsImp::ZoneToStore(const QString& text) const
{
    // The zones of Lat/Lon are stored in English, whatever the language shown.
    for (const char* zone : kLatLonZones) {
        if (text == Tr(zone))
            return QString::fromLatin1(zone);
    }
    return text;
}

QStringList CCommonSettingsImp::GetPrimaryZoneNames(const QString& gridName) { return ZoneNames(gridName); }

QString CCommonSettingsImp::GetPrimaryZone()
{
    return QCoreApplication::translate("QObject", m_primaryZone.toUtf8().constData());
}

void CCommonSettingsImp::SetPrimaryZone(const QString& text)
{
    WriteTextSetting(Id(Key::PRIMARY_ZONE), ZoneToStore(text), false);
}

QStringList CCommonSettingsImp::GetPrimaryAccuracyLabels()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "1 Meter"), QT_TRANSLATE_NOOP("QObject", "10 Meters"),
                  QT_TRANSLATE_NOOP("QObject", "100 Meters"), QT_TRANSLATE_NOOP("QObject", "1 KM"),
                  QT_TRANSLATE_NOOP("QObject", "10 KMs")});
}

QVector<int> CCommonSettingsImp::GetPrimaryAccuracyNames() { return {0, 1, 2, 3, 4}; }
int CCommonSettingsImp::GetPrimaryAccuracy() { return m_primaryAccuracy; }
void CCommonSettingsImp::SetPrimaryAccuracy(int value) { WriteIntSetting(Id(Key::PRIMARY_ACCURACY), value, false); }

QStringList CCommonSettingsImp::GetSecondaryCoordinateSystemLabels() { return GetPrimaryCoordinateSystemLabels(); }
QVector<int> CCommonSettingsImp::GetSecondaryCoordinateSystemNames() { return GetPrimaryCoordinateSystemNames(); }
int CCommonSettingsImp::GetSecondaryCoordinateSystem() { return m_secondaryGrid; }

void CCommonSettingsImp::SetSecondaryCoordinateSystem(int value)
{
    WriteIntSetting(Id(Key::SECONDARY_COORDINATE_SYSTEM), value, false);
    m_secondaryGrid = value;
}

QStringList CCommonSettingsImp::GetSecondaryZoneNames(const QString& gridName) { return ZoneNames(gridName); }

QString CCommonSettingsImp::GetSecondaryZone()
{
    return QCoreApplication::translate("QObject", m_secondaryZone.toUtf8().constData());
}

void CCommonSettingsImp::SetSecondaryZone(const QString& text)
{
    WriteTextSetting(Id(Key::SECONDARY_ZONE), ZoneToStore(text), false);
}

QStringList CCommonSettingsImp::GetSecondaryAccuracyLabels() { return GetPrimaryAccuracyLabels(); }
QVector<int> CCommonSettingsImp::GetSecondaryAccuracyNames() { return GetPrimaryAccuracyNames(); }
int CCommonSettingsImp::GetSecondaryAccuracy() { return m_secondaryAccuracy; }
void CCommonSettingsImp::SetSecondaryAccuracy(int value) { WriteIntSetting(Id(Key::SECONDARY_ACCURACY), value, false); }

QStringList CCommonSettingsImp::DatumLabels(int grid) const
{
    const GridDefinitionRecord* definition = GridGetDefinition(grid);
    if (definition != nullptr && GridIsDatumBound(grid))
        return {definition->datum.name != nullptr ? QString::fromUtf16(definition->datum.name) : QString()};
    QStringList labels;
    for (int32_t datum = 0; datum < kDatumCount; ++datum) {
        const DatumRecord* record = DatumGetRecord(datum);
        labels.append(record != nullptr && record->name != nullptr ? QString::fromUtf16(record->name) : QString());
    }
    return labels;
}

QVector<int> CCommonSettingsImp::DatumNumbers(int grid) const
{
    const GridDefinitionRecord* definition = GridGetDefinition(grid);
    if (definition != nullptr && GridIsDatumBound(grid))
        return {definition->datum.index};
    QVector<int> numbers;
    for (int32_t datum = 0; datum < kDatumCount; ++datum)
        numbers.append(datum);
    return numbers;
}

QStringList CCommonSettingsImp::GetPrimaryMapDatumLabels() { return DatumLabels(m_primaryGrid); }
QVector<int> CCommonSettingsImp::GetPrimaryMapDatumNames() { return DatumNumbers(m_primaryGrid); }
int CCommonSettingsImp::GetPrimaryMapDatum() { return m_primaryDatum; }
void CCommonSettingsImp::SetPrimaryMapDatum(int value) { WriteIntSetting(Id(Key::PRIMARY_MAP_DATUM), value, false); }
QStringList CCommonSettingsImp::GetSecondaryMapDatumLabels() { return DatumLabels(m_secondaryGrid); }
QVector<int> CCommonSettingsImp::GetSecondaryMapDatumNames() { return DatumNumbers(m_secondaryGrid); }
int CCommonSettingsImp::GetSecondaryMapDatum() { return m_secondaryDatum; }
void CCommonSettingsImp::SetSecondaryMapDatum(int value) { WriteIntSetting(Id(Key::SECONDARY_MAP_DATUM), value, false); }

QStringList CCommonSettingsImp::GetNorthReferenceNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "Magnetic"), QT_TRANSLATE_NOOP("QObject", "True")});
}

int CCommonSettingsImp::GetNorthReference() { return m_northReference; }
void CCommonSettingsImp::SetNorthReference(int value) { WriteIntSetting(Id(Key::NORTH_REFERENCE), value, false); }

QStringList CCommonSettingsImp::GetAltimeterSourceNames()
{
    return Names({QT_TRANSLATE_NOOP("QObject", "GPS"), QT_TRANSLATE_NOOP("QObject", "Map")});
}

int CCommonSettingsImp::GetAltimeterSource() { return m_altimeterSource; }

void CCommonSettingsImp::SetAltimeterSource(int value)
{
    WriteIntSetting(Id(Key::ALTIMETER_SOURCE), value, false);
    WriteIntSetting(kAltitudeSource, value == 0 || value == 1 ? 0 : 1, false);
}

QStringList CCommonSettingsImp::GetLanguageNames()
{
    QStringList languages{QStringLiteral("en_US")};
    QStringList files;
    FindFilesRecursive(GetSettingsServices().GetLanguageFolder(), {QStringLiteral("Tesca_*.qm")}, files, 0, false, true);
    for (const QString& file : files) {
        QString code = file.mid(file.indexOf(u'_') + 1);
        code = code.left(code.indexOf(u'.'));
        if (code.contains(u'_'))
            languages.append(code);
    }
    return languages;
}

QString CCommonSettingsImp::GetLanguage() { return m_language; }

void CCommonSettingsImp::SetLanguage(const QString& text)
{
    WriteTextSetting(Id(Key::LANGUAGE), text, false);
    m_language = text;
}

int CCommonSettingsImp::GetBarCalibration() { return m_barCalibration; }

void CCommonSettingsImp::SetBarCalibration(int value)
{
    WriteIntSetting(Id(Key::BAR_CALIBRATION), value, false);
    m_barCalibration = value;
}

double CCommonSettingsImp::GetBarRefPressure() { return m_barRefPressure; }

void CCommonSettingsImp::SetBarRefPressure(double value)
{
    WriteDoubleSetting(Id(Key::BAR_REF_PRESSURE), value, false);
    m_barRefPressure = value;
    WriteDoubleSetting(kRefPressure, value, false);
}

int CCommonSettingsImp::GetBarRefElevation() { return static_cast<int32_t>(m_barRefElevation); }

void CCommonSettingsImp::SetBarRefElevation(double value)
{
    WriteDoubleSetting(Id(Key::BAR_REF_ELEVATION), value, false);
    m_barRefElevation = value;
}

QString CCommonSettingsImp::GetUserFullName() { return m_userFullName; }
void CCommonSettingsImp::SetUserFullName(const QString& text) { WriteTextSetting(Id(Key::USER_FULL_NAME), text, false); }
QString CCommonSettingsImp::GetUserAddress() { return m_userAddress; }
void CCommonSettingsImp::SetUserAddress(const QString& text) { WriteTextSetting(Id(Key::USER_ADDRESS), text, false); }
QString CCommonSettingsImp::GetUserPhone() { return m_userPhone; }
void CCommonSettingsImp::SetUserPhone(const QString& text) { WriteTextSetting(Id(Key::USER_PHONE), text, false); }
QString CCommonSettingsImp::GetUserEmail() { return m_userEmail; }
void CCommonSettingsImp::SetUserEmail(const QString& text) { WriteTextSetting(Id(Key::USER_EMAIL), text, false); }
QString CCommonSettingsImp::GetUserWwwLogin() { return m_userWwwLogin; }
void CCommonSettingsImp::SetUserWwwLogin(const QString& text) { WriteTextSetting(Id(Key::USER_WWW_LOGIN), text, false); }
QString CCommonSettingsImp::GetUserWwwPassword() { return m_userWwwPassword; }

void CCommonSettingsImp::SetUserWwwPassword(const QString& text)
{
    const QByteArray bytes = text.toUtf8().left(kMaxPasswordBytes);
    const std::u16string_view path(kPasswordFile);
    if (cvnHost::WriteOwnerOnlyFile(path, bytes.constData(), static_cast<size_t>(bytes.size())))
        m_userWwwPassword = QString::fromUtf8(bytes);
    // A password an earlier version kept in the settings document is wiped there.
    WriteTextSetting(Id(Key::USER_WWW_PASSWORD), QString(), false);
}

int CCommonSettingsImp::GetMedia() { return m_media; }

void CCommonSettingsImp::SetMedia(int value)
{
    WriteIntSetting(Id(Key::MEDIA), value, false);
    m_media = value;
}

int CCommonSettingsImp::GetDashIconPos() { return m_dashIconPos; }

void CCommonSettingsImp::SetDashIconPos(int value)
{
    WriteIntSetting(Id(Key::DASH_ICON_POS), value, false);
    m_dashIconPos = value;
}
