#include "CWaypoint.h"

#include "DegreesToMicrodegrees.h"
#include "ObjectIconRef.h"
#include "UgdsPointRecord.h"
#include "UnitFormatter.h"
#include "cvnGeodesy.h"

#include <QRegularExpression>

#include <cmath>

namespace Waypoints {

using namespace UserDataObjects;

namespace {

constexpr uint32_t kAllFields = 0xFFFFFFFFu;
constexpr int kRequestWaypoint = 1;
constexpr int kGpx11 = 2;

// The distance unit codes of the projection's unit indices.
constexpr int kUnitCodes[] = {0, 3, 4, 1, 2, 5};

uint16_t DefaultSymbol()
{
    return UgdsManager::GetDefaultSymbolId(static_cast<uint32_t>(UGDS_Object_e::Waypoint), 0);
}

}  // namespace

CWaypoint::CWaypoint(UdoManagerBase* manager, UdoID_t id) : UdoImplBase(manager, id)
{
    UgdsManager* ugds = Ugds();
    if (id != 0) {
        QByteArray text;
        if (ugds != nullptr && ugds->ReadObjectData(id, kRequestWaypoint, text) && !text.isEmpty()) {
            std::unique_ptr<UgdsXmlRecord> read = CreateRecordFromText(kRequestWaypoint, text, kAllFields, this);
            if (auto* waypoint = dynamic_cast<WaypointRecord*>(read.get())) {
                read.release();
                m_record.reset(waypoint);
            }
        }
        if (m_record) {
            UgdsCellPoint info;
            if (ugds->GetObjectShortInfo(id, info)) {
                m_flags = info.flags;
                m_symbolId = info.symbol != 0 ? info.symbol : DefaultSymbol();
                m_isChild = (info.id & 0xFu) == 5 ? 1 : 0;
            }
        } else {
            MakeBlankRecord();
            if (m_record)
                m_record->SetValue(kName, QStringLiteral("Error! (ID:%1)").arg(id));
        }
        return;
    }
    MakeBlankRecord();
    if (!m_record)
        return;
    UdoPosition current;
    Services().currentPosition(current);
    m_record->SetValue(kName, DefaultName());
    WritePosition(current.latitude, current.longitude);
    // Only a real altitude is written: -9999 would be exported as an elevation.
    const double altitude =
        Services().currentAltitude(manager != nullptr ? manager->PositionProvider() : nullptr, current);
    if (IsValidAltitude(altitude))
        m_record->SetValue(kEle, FixedText(altitude, 2));
    m_record->SetValue(kTime, UnitFormatter::FormatIsoNow());
    m_record->SetValue(kType, QStringLiteral("Waypoint"));
    SetSymbol(DefaultSymbol());
}

CWaypoint::CWaypoint(UdoManagerBase* manager, double latitude, double longitude, double altitude,
                     const QString& name)
    : UdoImplBase(manager, 0)
{
    m_positionInfoStale = 0;
    m_symbolId = DefaultSymbol();
    MakeBlankRecord();
    if (m_record) {
        m_record->SetValue(kName, name.isEmpty() ? DefaultName() : name);
        WritePosition(latitude, longitude);
        if (IsValidAltitude(altitude))
            m_record->SetValue(kEle, FixedText(altitude, 2));
        m_record->SetValue(kTime, UnitFormatter::FormatIsoNow());
        m_record->SetValue(kType, QStringLiteral("Waypoint"));
        SetSymbol(DefaultSymbol());
    }
    m_positionInfo = QSharedPointer<CPositionInfo>::create(
        UdoPosition{longitude, latitude, altitude}, manager != nullptr ? manager->PositionProvider() : nullptr);
}

CWaypoint::~CWaypoint() = default;

UgdsManager* CWaypoint::Ugds() const
{
    return m_manager != nullptr ? static_cast<UdoManagerBase*>(m_manager)->Ugds() : Services().ugds();
}

void CWaypoint::MakeBlankRecord()
{
    m_record = CreateWaypointRecord(kGpx11, this);
    if (m_record && !m_record->IsValid())
        m_record.reset();
    if (!m_record)
        return;
    m_record->SetValue(kVersion, QStringLiteral("1.1"));
    m_record->SetValue(kNamespace, CvnExtNamespace());
}

QString CWaypoint::DefaultName() const
{
    UgdsManager* ugds = Ugds();
    if (ugds == nullptr)
        return QString();
    const std::optional<QString> prefix = Services().readTextSetting(kWaypointNamePrefix);
    return ugds->MakeUniqueName(UGDS_Object_e::Waypoint, prefix.value_or(QString()));
}

QString CWaypoint::GetName()
{
    return m_record ? m_record->GetValue(m_isChild ? kDesc : kName) : QString();
}

QString CWaypoint::GetTimeText()
{
    UnitFormatter* formatter = m_manager != nullptr ? m_manager->Formatter() : Services().formatter();
    return RecordTimeText(formatter, m_record ? m_record->GetValue(kTime) : QString());
}

QString CWaypoint::GetComment()
{
    return m_record ? m_record->GetValue(kCmt) : QString();
}

QString CWaypoint::GetFilePath()
{
    UgdsManager* ugds = Ugds();
    return m_id != 0 && ugds != nullptr ? ugds->GetObjectFilePath(UGDS_Object_e::Waypoint, m_id) : QString();
}

QPixmap CWaypoint::GetIcon(int width, int height)
{
    UgdsManager* ugds = Ugds();
    if (m_icon.isNull() && ugds != nullptr)
        m_icon = ugds->GetSymbolPixmap(static_cast<uint32_t>(UGDS_Object_e::Waypoint), m_symbolId, width, height);
    return m_icon;
}

RoutePtr CWaypoint::CreateGotoRoute()
{
    const ObjectIconRef icon(8, m_symbolId, static_cast<int16_t>(0xFFFF));
    const PointInfo point =
        MakePointInfo(m_record ? m_record->GetValue(kName) : QString(), GetPosition(), 0, icon, m_id);
    return Services().createGotoRoute(point);
}

QSharedPointer<CPositionInfo> CWaypoint::GetPositionInfo()
{
    if (!m_positionInfo)
        m_positionInfo = QSharedPointer<CPositionInfo>::create(
            GetPosition(), m_manager != nullptr ? m_manager->PositionProvider() : nullptr);
    else if (m_positionInfoStale)
        m_positionInfo->Update();
    m_positionInfoStale = 0;
    return m_positionInfo;
}

UdoPosition CWaypoint::GetPosition()
{
    if (!m_record)
        return UdoPosition{0.0, 0.0, kNoAltitude};
    const QString ele = m_record->GetValue(kEle);
    return UdoPosition{FieldNumber(m_record->GetValue(kLon)), FieldNumber(m_record->GetValue(kLat)),
                       ele.isEmpty() ? kNoAltitude : FieldNumber(ele)};
}

QString CWaypoint::GetChildCode()
{
    return m_isChild && m_record ? m_record->GetValue(kName) : QString();
}

bool CWaypoint::SetName(const QString& name)
{
    return m_record && m_record->SetValue(m_isChild ? kDesc : kName, name) != 0;
}

bool CWaypoint::SetSymbol(int symbolId)
{
    UgdsManager* ugds = Ugds();
    if (ugds == nullptr || !m_record || symbolId < 0 || symbolId > 0xFFFF)
        return false;
    SymbolEntry entry;
    entry.id = static_cast<uint16_t>(symbolId);
    if (!ugds->GetSymbolById(UgdsManager::GetSymbolTableIndex(static_cast<uint32_t>(UGDS_Object_e::Waypoint)),
                             entry) ||
        entry.name == nullptr)
        return false;
    if (m_record->SetValue(kSym, QString::fromUtf8(entry.name)) == 0)
        return false;
    m_symbolId = entry.id;
    m_icon = QPixmap();
    return true;
}

bool CWaypoint::SetComment(const QString& comment)
{
    return m_record && m_record->SetValue(kCmt, comment) != 0;
}

void CWaypoint::SetAltitude(const double* metres)
{
    if (!m_record)
        return;
    if (metres != nullptr && IsValidAltitude(*metres))
        m_record->SetValue(kEle, FixedText(*metres, 2));
    else
        m_record->ClearValues(kEle);
    PositionChanged();
}

void CWaypoint::SetAltitudeText(const QString& text)
{
    if (text == UnitFormatter::MissingText())
        return;
    QString value = text;
    const qsizetype blank = value.indexOf(QLatin1Char(' '));
    if (blank > 0)
        value.truncate(blank);
    UnitFormatter* formatter = m_manager != nullptr ? m_manager->Formatter() : Services().formatter();
    const double metres = formatter != nullptr ? formatter->ParseElevation(value, 7) : FieldNumber(value);
    SetAltitude(&metres);
}

void CWaypoint::SetPositionFromTexts(const QString& first, const QString& second, const QString& third,
                                     int zoneIndex, uint8_t primary)
{
    UnitFormatter* formatter = m_manager != nullptr ? m_manager->Formatter() : Services().formatter();
    double latitude = 0.0, longitude = 0.0;
    if (formatter == nullptr ||
        !formatter->ParseCoordinates(latitude, longitude, first, second, third, zoneIndex, primary != 0))
        return;
    SetPosition(latitude, longitude);
}

void CWaypoint::WritePosition(double latitude, double longitude)
{
    m_record->SetValue(kLat, FixedText(latitude, 12));
    m_record->SetValue(kLon, FixedText(longitude, 12));
}

void CWaypoint::SetPosition(double latitude, double longitude)
{
    if (!m_record)
        return;
    WritePosition(latitude, longitude);
    PositionChanged();
}

void CWaypoint::SetFavorite(bool on)
{
    m_flags = on ? (m_flags | 0x2u) : (m_flags & ~0x2u);
    if (m_record)
        m_record->SetValue(kFavorite, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void CWaypoint::PositionChanged()
{
    if (!m_positionInfo) {
        GetPositionInfo();
        return;
    }
    const UdoPosition p = GetPosition();
    m_positionInfo->SetObjectPosition(PositionRecord{p.latitude, p.longitude, p.altitude});
    m_positionInfo->Update();
}

void CWaypoint::Project(const QString& bearingText, const QString& distanceText, int unitIndex)
{
    if (!m_record)
        return;
    UdoPosition current;
    Services().currentPosition(current);
    const cvnMicroDegPoint start{DegreesToMicrodegrees(current.longitude), DegreesToMicrodegrees(current.latitude)};
    // An index without a unit code reads metres.
    const int unitCode = unitIndex >= 0 && unitIndex < 6 ? kUnitCodes[unitIndex] : 0;
    UnitFormatter* formatter = m_manager != nullptr ? m_manager->Formatter() : Services().formatter();
    const double metres =
        formatter != nullptr ? formatter->ParseDistance(distanceText, unitCode) : FieldNumber(distanceText);
    double bearing = FieldNumber(bearingText);
    if (bearing > 0)
        bearing -= 360.0 * std::floor(bearing / 360.0);
    else
        bearing += 360.0 * std::floor(std::fabs(bearing) / 360.0);
    if (INavigationFieldsAccess* access = Services().navigation()) {
        if (INavigationFields* fields = access->Acquire()) {
            bearing = fields->ApplyNorthReference(bearing, 1);
            access->Release(fields);
        }
    }
    cvnMicroDegPoint end{};
    cvnGeoDirectMicroDeg(end, start, metres, bearing);
    WritePosition(end.y * 1e-6, end.x * 1e-6);
    m_record->ClearValues(kEle);
    PositionChanged();
}

int CWaypoint::Save()
{
    UgdsManager* ugds = Ugds();
    if (ugds == nullptr || !m_record)
        return -1;
    uint32_t mask = m_record->GetSetMask();
    const UdoID_t stored = ugds->SaveRecord(m_id, m_record.get(), mask);
    if (stored == 0)
        return ugds->GetLastError();
    QString prefix = GetName();
    prefix.remove(QRegularExpression(QStringLiteral("[\\d\\s]*$")));
    Services().writeTextSetting(kWaypointNamePrefix, prefix, false);
    m_id = stored;
    return 0;
}

int CWaypoint::Delete()
{
    if (m_id == 0)
        return 0;
    UgdsManager* ugds = Ugds();
    if (ugds == nullptr)
        return -1;
    if (!ugds->DeleteObjects(UGDS_Object_e::Waypoint, &m_id, 1))
        return ugds->GetLastError();
    m_id = 0;
    m_symbolId = 0;
    return 0;
}

QByteArray CWaypoint::GetStoredText(int)
{
    UgdsManager* ugds = Ugds();
    QByteArray text;
    if (m_id == 0 || ugds == nullptr || !ugds->ReadObjectData(m_id, kRequestWaypoint, text))
        return QByteArray();
    return text;
}

}  // namespace Waypoints
