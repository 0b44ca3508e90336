#include "CRoutePoints.h"

#include "CoordinateConversions.h"
#include "MapServiceLinks.h"
#include "ObjectIconRef.h"
#include "UnitFormatter.h"
#include "cvnGeodesy.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Routes {

using namespace UserDataObjects;

namespace RoutePointFields {

namespace {
// The elevation field holds 24 signed bits of 1/256 metre.
constexpr float kMaxElevationUnits = 8388607.0f;
constexpr float kMinElevationUnits = -8388608.0f;
}  // namespace

double Elevation(const RoutePoint& record)
{
    return static_cast<double>(static_cast<float>(record.ele >> 8) / 256.0f);
}

void SetElevation(RoutePoint& record, double metres)
{
    float units = std::trunc(static_cast<float>(metres) * 256.0f);
    // Out of range or not a number would spill into the flags byte or be undefined.
    if (!(units >= kMinElevationUnits))
        units = std::isnan(units) ? 0.0f : kMinElevationUnits;
    if (units > kMaxElevationUnits)
        units = kMaxElevationUnits;
    const uint32_t word = (static_cast<uint32_t>(static_cast<int32_t>(units)) << 8) |
                          (static_cast<uint32_t>(record.ele) & 0xFFu);
    record.ele = static_cast<int32_t>(word);
}

int Origin(const RoutePoint& record)
{
    return record.type & 0xF;
}

void SetOrigin(RoutePoint& record, int code)
{
    record.type = static_cast<uint16_t>((record.type & ~0xFu) | (static_cast<unsigned>(code) & 0xFu));
}

QString Name(const RoutePoint& record)
{
    const char16_t* begin = record.name;
    const char16_t* end = std::find(begin, begin + kNameUnits, u'\0');
    return QString::fromUtf16(begin, end - begin);
}

void SetName(RoutePoint& record, const QString& name)
{
    const qsizetype count = std::min<qsizetype>(name.size(), kNameUnits - 1);
    std::fill(record.name, record.name + kNameUnits, u'\0');
    std::copy_n(reinterpret_cast<const char16_t*>(name.utf16()), count, record.name);
}

double Longitude(const RoutePoint& record)
{
    return RawLongitudeToDegrees(UgdsStorePoint_t{record.lon, record.lat});
}

double Latitude(const RoutePoint& record)
{
    return RawLatitudeToDegrees(UgdsStorePoint_t{record.lon, record.lat});
}

void SetPosition(RoutePoint& record, double latitude, double longitude)
{
    UgdsStorePoint_t point;
    record.lat = UgdsApi::LatToStoreUnits(point, latitude);
    record.lon = UgdsApi::LonToStoreUnits(point, longitude);
}

int OriginOfPlaceType(int type)
{
    switch (type) {
    case 0: return 4;
    case 1: return 3;
    case 4: return 1;
    case 5: return 2;
    default: return 0;
    }
}

uint16_t DefaultSymbol()
{
    return UgdsManager::GetDefaultSymbolId(static_cast<uint32_t>(UGDS_Object_e::Route), 1);
}

void Fix(RoutePoint& record)
{
    if (record.sym == 0)
        record.sym = DefaultSymbol();
    if (std::find(record.name, record.name + kNameUnits, u'\0') == record.name + kNameUnits)
        record.name[kNameUnits - 1] = 0;
}

}  // namespace RoutePointFields

namespace F = RoutePointFields;

// ---- point objects -----------------------------------------------------------------------------

CRoutePoint::CRoutePoint(UdoManagerBase* manager, UdoID_t routeId, RecordPtr record,
                         std::shared_ptr<const RoutePoint> previous)
    : UdoImplBase(manager, routeId), m_record(std::move(record)), m_previous(std::move(previous))
{
    if (!m_record)
        m_record = std::make_shared<RoutePoint>();
    F::Fix(*m_record);
}

CRoutePoint::~CRoutePoint() = default;

UgdsManager* CRoutePoint::Ugds() const
{
    return m_manager != nullptr ? m_manager->Ugds() : Services().ugds();
}

QString CRoutePoint::GetName()
{
    return F::Name(*m_record);
}

bool CRoutePoint::HasMedia()
{
    return (m_record->ele & 0x1) != 0;
}

QString CRoutePoint::GetFilePath()
{
    UgdsManager* ugds = Ugds();
    return m_id != 0 && ugds != nullptr ? ugds->GetObjectFilePath(UGDS_Object_e::Route, m_id) : QString();
}

uint16_t CRoutePoint::GetSymbolId()
{
    return m_record->sym;
}

QPixmap CRoutePoint::GetIcon(int width, int height)
{
    if (!m_icon.isNull())
        return m_icon;
    UgdsManager* ugds = Ugds();
    const int origin = F::Origin(*m_record);
    if (origin & 0x8) {
        const uint32_t kind = origin == 9 ? 0x2u : origin == 10 ? 0x4u : 0x1u;
        if (ugds != nullptr)
            m_icon = ugds->GetSymbolPixmap(kind, m_record->sym, width, height);
        return m_icon;
    }
    const int set = origin == 2 ? 5 : origin == 3 ? 1 : origin == 4 ? 0 : 4;
    if (IIconResourcesLink* icons = GetIconResourcesLink())
        m_icon = icons->SymbolIcon(set, m_record->sym, width, height);
    if (m_icon.isNull() && ugds != nullptr)
        m_icon = ugds->GetSymbolPixmap(0x1u, F::DefaultSymbol(), width, height);
    return m_icon;
}

RoutePtr CRoutePoint::CreateGotoRoute()
{
    const PointInfo point = MakePointInfo(GetName(), GetPosition(), 2, ObjectIconRef(), 0);
    return Services().createGotoRoute(point);
}

QSharedPointer<CPositionInfo> CRoutePoint::GetPositionInfo()
{
    if (!m_positionInfo)
        m_positionInfo = QSharedPointer<CPositionInfo>::create(
            GetPosition(), m_manager != nullptr ? m_manager->PositionProvider() : nullptr);
    else if (m_positionStale)
        m_positionInfo->Update();
    m_positionStale = 0;
    return m_positionInfo;
}

QString CRoutePoint::GetText()
{
    if (!m_previous)
        return UnitFormatter::MissingText();
    const double metres = cvnGeoInverse(F::Latitude(*m_previous), F::Longitude(*m_previous),
                                        F::Latitude(*m_record), F::Longitude(*m_record), nullptr, nullptr, 0);
    UnitFormatter* formatter = m_manager != nullptr ? m_manager->Formatter() : Services().formatter();
    return formatter != nullptr ? formatter->FormatDistanceText(metres, false) : UnitFormatter::MissingText();
}

UdoPosition CRoutePoint::GetPosition()
{
    return UdoPosition{F::Longitude(*m_record), F::Latitude(*m_record), F::Elevation(*m_record)};
}

bool CRoutePoint::SetName(const QString& name)
{
    F::SetName(*m_record, name);
    return true;
}

CRoutePointCopy::CRoutePointCopy(UdoManagerBase* manager, UdoID_t routeId, const RoutePoint& record,
                                 std::shared_ptr<const RoutePoint> previous)
    : CRoutePoint(manager, routeId, std::make_shared<RoutePoint>(record), std::move(previous))
{
}

// ---- the list ----------------------------------------------------------------------------------

CRoutePoints::CRoutePoints(UdoManagerBase* manager, int cacheSize) : m_manager(manager)
{
    m_cache.setMaxCost(cacheSize);
}

CRoutePoints::~CRoutePoints() = default;

UgdsManager* CRoutePoints::Ugds() const
{
    return m_manager != nullptr ? m_manager->Ugds() : Services().ugds();
}

std::shared_ptr<const RoutePoint> CRoutePoints::PreviousOf(int index) const
{
    return index > 0 && index <= m_records.size() ? m_records[index - 1] : nullptr;
}

IRoutePointPtr CRoutePoints::GetPoint(int index)
{
    if (index < 0 || index >= Count())
        return {};
    if (IRoutePointPtr* cached = m_cache.object(index))
        return *cached;
    auto* copy = new CRoutePointCopy(m_manager, m_routeId, *m_records[index], PreviousOf(index));
    if (copy->Record().name[0] == 0)
        copy->SetName(QCoreApplication::translate("Routes", "Point %1")
                          .arg(QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'))));
    auto* held = new IRoutePointPtr(copy);
    const IRoutePointPtr result = *held;
    m_cache.insert(index, held, 1);
    return result;
}

QVector<RoutePoint> CRoutePoints::GetRecords()
{
    QVector<RoutePoint> records;
    records.reserve(m_records.size());
    for (const RecordPtr& record : m_records)
        records.append(*record);
    return records;
}

IRoutePointPtr CRoutePoints::GetPointForEdit(int index)
{
    if (index < 0 || index >= Count())
        return {};
    m_cache.remove(index);
    m_modified = 1;
    return IRoutePointPtr(new CRoutePoint(m_manager, m_routeId, m_records[index], PreviousOf(index)));
}

IRoutePointPtr CRoutePoints::InsertPoint(int index, const RoutePoint& record)
{
    if (index < 0 || index > Count())
        return {};
    m_records.insert(index, std::make_shared<RoutePoint>(record));
    m_cache.clear();
    m_modified = 1;
    return IRoutePointPtr(new CRoutePoint(m_manager, m_routeId, m_records[index], PreviousOf(index)));
}

bool CRoutePoints::MovePoint(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count())
        return false;
    m_records.move(from, to);
    m_cache.clear();
    m_modified = 1;
    return true;
}

bool CRoutePoints::DeletePoint(int index)
{
    if (index < 0 || index >= Count())
        return false;
    // Views onto the record keep their own share of it.
    m_records.removeAt(index);
    m_cache.clear();
    m_modified = 1;
    return true;
}

bool CRoutePoints::Load(UdoID_t routeId)
{
    m_cache.clear();
    m_routeId = routeId;
    if (routeId == 0) {
        m_records.clear();
        m_modified = 0;
        return true;
    }
    UgdsManager* ugds = Ugds();
    QVector<RoutePoint> read;
    if (ugds == nullptr || !ugds->ReadRoutePoints(routeId, read))
        return false;
    m_records.clear();
    m_records.reserve(read.size());
    for (const RoutePoint& record : read)
        m_records.append(std::make_shared<RoutePoint>(record));
    m_modified = 0;
    return true;
}

bool CRoutePoints::Save(UdoID_t routeId)
{
    UgdsManager* ugds = Ugds();
    if (routeId == 0 || ugds == nullptr)
        return false;
    QVector<RoutePoint> records = GetRecords();
    if (!ugds->WriteRoutePoints(routeId, records))
        return false;
    m_modified = 0;
    m_routeId = routeId;
    return true;
}

}  // namespace Routes
