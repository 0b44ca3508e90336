#include "CRouteData.h"

#include "CElevationRetriever.h"
#include "RouteManagerHelpers.h"
#include "UgdsPointRecord.h"
#include "UnitFormatter.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Routes {

using namespace UserDataObjects;
namespace F = RoutePointFields;

namespace {

constexpr uint32_t kAllFields = 0xFFFFFFFFu;
constexpr int kRequestHeader = 8;
constexpr int kRequestGpx = 9;
constexpr int kGpx11 = 2;
constexpr uint32_t kObjectEle = 0x8;

// A number of a text, or nothing when the text is none.
bool ToNumber(const QString& text, double& value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

bool IsSetFlag(const QString& text)
{
    return !text.isEmpty() && text != QLatin1String("0");
}

RouteServices& RouteServicesInUse()
{
    static RouteServices services;
    return services;
}

void FillDefaults(RouteServices& s)
{
    if (!s.hasActiveRoute)
        s.hasActiveRoute = [] { return RouteManager::HasActiveRoute(); };
    if (!s.stopActiveRoute)
        s.stopActiveRoute = [] { return RouteManager::StopActiveRoute(); };
    // The route manager tells no source of its active route through its links yet.
    if (!s.activeRouteSource)
        s.activeRouteSource = [] { return UdoID_t(0); };
}

}  // namespace

const RouteServices& GetRouteServices()
{
    RouteServices& s = RouteServicesInUse();
    FillDefaults(s);
    return s;
}

void SetRouteServices(const RouteServices& services)
{
    RouteServicesInUse() = services;
    FillDefaults(RouteServicesInUse());
}

CRouteData::CRouteData(UdoManagerBase* manager, UdoID_t id) : UdoImplBase(manager, id)
{
    if (id != 0) {
        ReloadHeader();
        return;
    }
    m_header = CreateRouteHeaderRecord();
    UgdsManager* ugds = Ugds();
    const QString prefix = Services().readTextSetting(kRouteNamePrefix).value_or(QString());
    m_header->SetValue(kHName, ugds != nullptr ? ugds->MakeUniqueName(UGDS_Object_e::Route, prefix) : QString());
    m_header->SetValue(kHCreationTime, UnitFormatter::FormatIsoNow());
    m_header->SetValue(kHNumOfPoints, QStringLiteral("0"));
    m_header->SetValue(kHLength, QStringLiteral("0"));
}

CRouteData::~CRouteData() = default;

UgdsManager* CRouteData::Ugds() const
{
    return m_manager != nullptr ? m_manager->Ugds() : Services().ugds();
}

UnitFormatter* CRouteData::Formatter() const
{
    return m_manager != nullptr ? m_manager->Formatter() : Services().formatter();
}

bool CRouteData::ReloadHeader()
{
    m_header.reset();
    UgdsManager* ugds = Ugds();
    uint32_t mask = kAllFields;
    if (ugds != nullptr && m_id != 0)
        m_header = ugds->ReadObject(m_id, kRequestHeader, mask);
    if (m_header)
        return true;
    m_header = CreateRouteHeaderRecord();
    m_header->SetValue(kHName, QStringLiteral("Error! (ID:%1)").arg(m_id));
    return false;
}

RouteRecord* CRouteData::Gpx()
{
    if (m_gpx)
        return m_gpx.get();
    UgdsManager* ugds = Ugds();
    if (m_id != 0 && ugds != nullptr) {
        QByteArray text;
        if (ugds->ReadObjectData(m_id, kRequestGpx, text) && !text.isEmpty()) {
            std::unique_ptr<UgdsXmlRecord> read = CreateRecordFromText(kRequestGpx, text, kAllFields, this);
            if (auto* route = dynamic_cast<RouteRecord*>(read.get())) {
                read.release();
                m_gpx.reset(route);
                return m_gpx.get();
            }
        }
    }
    m_gpx = CreateRouteRecord(kGpx11, this);
    if (!m_gpx)
        return nullptr;
    m_gpx->SetValue(kGVersion, QStringLiteral("1.1"));
    m_gpx->SetValue(kGNamespace, CvnExtNamespace());
    m_gpx->SetValue(kGName, m_header->GetValue(kHName));
    m_gpx->SetValue(kGTime, m_header->GetValue(kHCreationTime));
    return m_gpx.get();
}

CRoutePoints* CRouteData::Points()
{
    if (!m_points) {
        m_points = QSharedPointer<CRoutePoints>::create(m_manager, kPointCacheSize);
        if (m_id != 0)
            m_points->Load(m_id);
    }
    return m_points.get();
}

QString CRouteData::GetName()
{
    return m_gpx ? m_gpx->GetValue(kGName) : m_header->GetValue(kHName);
}

QString CRouteData::GetTimeText()
{
    UnitFormatter* formatter = Formatter();
    const QString time = m_header->GetValue(kHCreationTime);
    return formatter != nullptr ? formatter->FormatIsoTime(time) : time;
}

QString CRouteData::GetComment()
{
    RouteRecord* gpx = Gpx();
    return gpx != nullptr ? gpx->GetValue(kGDesc) : QString();
}

bool CRouteData::IsFavorite()
{
    return IsSetFlag(m_gpx ? m_gpx->GetValue(kGFavorite) : m_header->GetValue(kHFavorite));
}

bool CRouteData::HasMedia()
{
    if (m_gpx) {
        MediaList* list = m_gpx->GetMediaList();
        return list != nullptr && !list->empty();
    }
    return IsSetFlag(m_header->GetValue(kHHasAttach));
}

QString CRouteData::GetFilePath()
{
    UgdsManager* ugds = Ugds();
    return m_id != 0 && ugds != nullptr ? ugds->GetObjectFilePath(UGDS_Object_e::Route, m_id) : QString();
}

QString CRouteData::GetPointCountText()
{
    return m_points ? QString::number(m_points->Count()) : m_header->GetValue(kHNumOfPoints);
}

QString CRouteData::GetLengthText()
{
    double metres = 0.0;
    UnitFormatter* formatter = Formatter();
    if (formatter == nullptr || !HasMoreThanOnePoint())
        return UnitFormatter::MissingText();
    // Points changed and not saved yet (a move waits for the save): their own length, as the
    // save will store it, not the stored header's.
    if (m_points && m_points->IsModified())
        metres = UgdsManager::RoutePathLength(m_points->GetRecords());
    else if (!ToNumber(m_header->GetValue(kHLength), metres) || metres < 0.0)
        return UnitFormatter::MissingText();
    return formatter->FormatDistanceText(metres, false);
}

double CRouteData::MapElevation(double latitude, double longitude)
{
    if (!m_elevation)
        m_elevation = std::make_unique<CElevationRetriever>();
    return m_elevation->GetElevation(latitude, longitude);
}

double CRouteData::HeaderElevation(uint32_t eleField, uint32_t latField, uint32_t lonField)
{
    double elevation = 0.0;
    if (ToNumber(m_header->GetValue(eleField), elevation) && UnitFormatter::IsValidAltitude(elevation))
        return elevation;
    double latitude = 0.0, longitude = 0.0;
    if (ToNumber(m_header->GetValue(latField), latitude) && ToNumber(m_header->GetValue(lonField), longitude))
        return MapElevation(latitude, longitude);
    return kNoAltitude;
}

QString CRouteData::GetElevationDifferenceText()
{
    const double first = HeaderElevation(kHFirstEle, kHFirstLat, kHFirstLon);
    const double last = HeaderElevation(kHLastEle, kHLastLat, kHLastLon);
    UnitFormatter* formatter = Formatter();
    if (formatter == nullptr || !UnitFormatter::IsValidAltitude(first) || !UnitFormatter::IsValidAltitude(last))
        return UnitFormatter::MissingText();
    return formatter->FormatDistanceText(last - first, true);
}

QString CRouteData::GetPerimeterText()
{
    double metres = 0.0;
    UnitFormatter* formatter = Formatter();
    if (formatter == nullptr || !ToNumber(m_header->GetValue(kHPerimeter), metres))
        return UnitFormatter::MissingText();
    return formatter->FormatDistanceText(metres, false);
}

QString CRouteData::GetAreaText()
{
    double area = 0.0;
    UnitFormatter* formatter = Formatter();
    if (formatter == nullptr || !ToNumber(m_header->GetValue(kHArea), area))
        return UnitFormatter::MissingText();
    return formatter->FormatArea(area);
}

void CRouteData::GetAreaCostTexts(QString& cost, QString& rate)
{
    double area = 0.0;
    if (!ToNumber(m_header->GetValue(kHArea), area))
        area = 0.0;
    if (UnitFormatter* formatter = Formatter())
        formatter->FormatAreaCost(area, cost, rate);
}

IRoutePointsPtr CRouteData::GetPoints()
{
    Points();
    return m_points;
}

bool CRouteData::HasMoreThanOnePoint()
{
    bool ok = false;
    const uint count = GetPointCountText().toUInt(&ok);
    return ok && count > 1;
}

int CRouteData::GetMaxPointCount()
{
    UgdsManager* ugds = Ugds();
    return ugds != nullptr ? ugds->GetMaxPointCount(UGDS_Object_e::Route) : UgdsManager::kDefaultMaxRoutePoints;
}

QPixmap CRouteData::GetIcon(int width, int height)
{
    UgdsManager* ugds = Ugds();
    if (ugds == nullptr)
        return QPixmap();
    const QString name = GetSymbolName();
    uint16_t symbol = 0;
    if (!name.isEmpty())
        symbol = ugds->FindSymbolByName(1, name.toLatin1().constData(), nullptr);
    else
        symbol = UgdsManager::GetDefaultSymbolId(static_cast<uint32_t>(UGDS_Object_e::Route), 0);
    return symbol != 0 ? ugds->GetSymbolPixmap(static_cast<uint32_t>(UGDS_Object_e::Route), symbol, width, height)
                       : QPixmap();
}

void CRouteData::SetName(const QString& name)
{
    if (RouteRecord* gpx = Gpx())
        gpx->SetValue(kGName, name);
}

void CRouteData::SetComment(const QString& comment)
{
    if (RouteRecord* gpx = Gpx())
        gpx->SetValue(kGDesc, comment);
}

void CRouteData::SetFavorite(bool on)
{
    if (RouteRecord* gpx = Gpx())
        gpx->SetValue(kGFavorite, on ? QStringLiteral("1") : QStringLiteral("0"));
}

QString CRouteData::GetSymbolName()
{
    RouteRecord* gpx = Gpx();
    return gpx != nullptr ? gpx->GetValue(kGSymbol) : QString();
}

void CRouteData::SetSymbolName(const QString& name)
{
    if (RouteRecord* gpx = Gpx())
        gpx->SetValue(kGSymbol, name);
}

IRoutePointPtr CRouteData::NewPoint(const RoutePoint& record, const QString& name)
{
    IRoutePointPtr point(new CRoutePointCopy(m_manager, 0, record, nullptr));
    point->SetName(name);
    return point;
}

IRoutePointPtr CRouteData::CreatePointHere(const QString& name)
{
    UdoPosition current;
    Services().currentPosition(current);
    RoutePoint record{};
    F::SetPosition(record, current.latitude, current.longitude);
    F::SetElevation(record, current.altitude);
    record.sym = F::DefaultSymbol();
    return NewPoint(record, name);
}

IRoutePointPtr CRouteData::CreatePoint(double latitude, double longitude, double elevation, const QString& name)
{
    RoutePoint record{};
    F::SetPosition(record, latitude, longitude);
    if (!UnitFormatter::IsValidAltitude(elevation))
        elevation = MapElevation(latitude, longitude);
    F::SetElevation(record, elevation);
    return NewPoint(record, name);
}

IRoutePointPtr CRouteData::CreatePointFromObject(UdoID_t id)
{
    UgdsManager* ugds = Ugds();
    UgdsCellPoint info;
    if (ugds == nullptr || !ugds->GetObjectShortInfo(id, info))
        return {};
    RoutePoint record{};
    record.lon = info.lon;
    record.lat = info.lat;
    record.sym = info.symbol;
    const UGDS_Object_e kind = StoreKindOfId(id);
    F::SetOrigin(record, kind == UGDS_Object_e::Waypoint      ? 8
                         : kind == UGDS_Object_e::Geocache    ? 9
                         : kind == UGDS_Object_e::MediaPoint  ? 10
                                                              : 0);
    double elevation = kNoAltitude;
    uint32_t mask = kObjectEle;
    const std::unique_ptr<UgdsXmlRecord> object =
        ugds->ReadObject(id, kind == UGDS_Object_e::Waypoint ? 1 : 2, mask);
    bool ok = false;
    if (object && (mask & kObjectEle) != 0)
        elevation = static_cast<double>(object->GetValue(kObjectEle).trimmed().toFloat(&ok));
    if (!ok || !std::isfinite(elevation))
        elevation = MapElevation(F::Latitude(record), F::Longitude(record));
    F::SetElevation(record, elevation);
    const char16_t* end = std::find(info.name, info.name + kUgdsCpNameUnits, u'\0');
    return NewPoint(record, QString::fromUtf16(info.name, end - info.name));
}

IRoutePointPtr CRouteData::CreatePointFromPlace(ns_PlaceSearch::IPOIAddressData_Ptr place)
{
    if (!place)
        return {};
    const ns_PlaceSearch::GeoPosition3D position = place->GetPosition();
    RoutePoint record{};
    F::SetPosition(record, position.latitude, position.longitude);
    // A place without a known altitude takes the map's, as a point made from coordinates does.
    const double elevation = UnitFormatter::IsValidAltitude(position.altitude)
                                 ? position.altitude
                                 : MapElevation(position.latitude, position.longitude);
    F::SetElevation(record, elevation);
    // The symbol kind names the image set, the type code the symbol within it.
    F::SetOrigin(record, F::OriginOfPlaceType(place->GetSymbolKind()));
    const int symbol = place->GetTypeCode();
    record.sym = symbol >= 0 && symbol <= 0xFFFF ? static_cast<uint16_t>(symbol) : 0;
    const QString name = place->GetName();
    place.reset();
    return NewPoint(record, name);
}

IRoutePointPtr CRouteData::InsertPoint(IRoutePointPtr point, int index)
{
    auto* source = dynamic_cast<CRoutePoint*>(point.get());
    if (source == nullptr)
        return {};
    if (source->GetId() != 0 && source->GetId() == m_id)
        return {};
    CRoutePoints* points = Points();
    const int count = points->Count();
    if (count >= GetMaxPointCount())
        return {};
    return points->InsertPoint(index >= 0 && index <= count ? index : count, source->Record());
}

IRoutePointPtr CRouteData::GetPointForEdit(int index)
{
    return Points()->GetPointForEdit(index);
}

bool CRouteData::MovePoint(int from, int to)
{
    return Points()->MovePoint(from, to);
}

bool CRouteData::DeletePoint(int index)
{
    return Points()->DeletePoint(index);
}

bool CRouteData::Save()
{
    UgdsManager* ugds = Ugds();
    if (ugds == nullptr)
        return false;
    bool done = false;
    if (m_id != 0) {
        bool textSaved = true;
        if (m_gpx && m_gpx->IsModified()) {
            uint32_t mask = m_gpx->GetSetMask();
            const UdoID_t stored = ugds->SaveRecord(m_id, m_gpx.get(), mask);
            // A failed update keeps the id: id 0 would make the next save store a second route.
            textSaved = stored != 0;
            if (textSaved) {
                m_id = stored;
                m_gpx->SetModified(false);
            }
        }
        if (textSaved && m_points && m_points->IsModified())
            done = m_points->Save(m_id) && ReloadHeader();
        else
            done = textSaved;
    } else {
        RouteRecord* gpx = Gpx();
        if (gpx == nullptr)
            return false;
        QVector<RoutePoint> records = m_points ? m_points->GetRecords() : QVector<RoutePoint>();
        const UdoID_t stored = ugds->CreateRouteFile(gpx, &records);
        if (stored == 0)
            return false;
        m_id = stored;
        gpx->SetModified(false);
        done = ReloadHeader();
        if (m_points)
            m_points->Load(m_id);
    }
    if (done) {
        QString prefix = GetName();
        prefix.remove(QRegularExpression(QStringLiteral("[\\d\\s]*$")));
        Services().writeTextSetting(kRouteNamePrefix, prefix, false);
    }
    return done;
}

bool CRouteData::Delete()
{
    if (m_id == 0)
        return true;
    UgdsManager* ugds = Ugds();
    if (ugds == nullptr)
        return false;
    const RouteServices& routes = GetRouteServices();
    if (routes.hasActiveRoute() && routes.activeRouteSource() == m_id)
        routes.stopActiveRoute();
    if (!ugds->DeleteObjects(UGDS_Object_e::Route, &m_id, 1))
        return false;
    m_id = 0;
    m_points.reset();
    return true;
}

bool CRouteData::ConnectPointInfoChanged(const QObject* receiver, const char* member)
{
    return m_manager != nullptr && receiver != nullptr && member != nullptr &&
           static_cast<bool>(
               QObject::connect(m_manager->PositionProvider(), SIGNAL(PointInfoChanged()), receiver, member));
}

bool CRouteData::DisconnectPointInfoChanged(const QObject* receiver, const char* member)
{
    return m_manager != nullptr && receiver != nullptr &&
           QObject::disconnect(m_manager->PositionProvider(), SIGNAL(PointInfoChanged()), receiver, member);
}

IRoutePointRecords* CRouteData::GetPointRecords()
{
    return m_points.get();
}

QByteArray CRouteData::GetStoredText(int)
{
    UgdsManager* ugds = Ugds();
    QByteArray text;
    if (m_id == 0 || ugds == nullptr || !ugds->ReadObjectData(m_id, kRequestGpx, text))
        return QByteArray();
    return text;
}

}  // namespace Routes
