#include "PointListRoutes.h"

#include "CoordinateConversions.h"
#include "RecordingSwitches.h"
#include "UgdsManager.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnP2PData.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

using namespace RouteObjects;

namespace RouteObjects {

namespace {

UgdsApi* StoreApi()
{
    UserDataObjects::UgdsManager* manager = UserDataObjects::UgdsManager::Instance();
    return manager != nullptr ? manager->Store() : nullptr;
}

bool ReadCorner(const QXmlStreamAttributes& attributes, double& longitude, double& latitude, double* elevation)
{
    bool lonOk = false, latOk = false, eleOk = true;
    longitude = attributes.value(QLatin1String("lon")).toDouble(&lonOk);
    latitude = attributes.value(QLatin1String("lat")).toDouble(&latOk);
    if (elevation != nullptr)
        *elevation = attributes.value(QLatin1String("ele")).toDouble(&eleOk);
    return lonOk && latOk && eleOk;
}

}  // namespace

HeaderFacts ReadHeader(uint32_t id, int requestType)
{
    HeaderFacts facts;
    UserDataObjects::UgdsManager* manager = UserDataObjects::UgdsManager::Instance();
    if (manager == nullptr || id == static_cast<uint32_t>(-1))
        return facts;
    const QByteArray text = manager->ReadObjectText(id, requestType);
    if (text.isEmpty())
        return facts;
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement())
        return facts;
    facts.exists = true;
    bool haveMin = false, haveMax = false, haveFirst = false, haveLast = false;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        bool ok = false;
        if (name == QLatin1String("MinPt")) {
            haveMin = ReadCorner(xml.attributes(), facts.minLongitude, facts.minLatitude, nullptr);
            xml.skipCurrentElement();
        } else if (name == QLatin1String("MaxPt")) {
            haveMax = ReadCorner(xml.attributes(), facts.maxLongitude, facts.maxLatitude, nullptr);
            xml.skipCurrentElement();
        } else if (name == QLatin1String("FirstPt")) {
            double lon = 0.0, lat = 0.0;
            haveFirst = ReadCorner(xml.attributes(), lon, lat, &facts.firstElevation);
            xml.skipCurrentElement();
        } else if (name == QLatin1String("LastPt")) {
            double lon = 0.0, lat = 0.0;
            haveLast = ReadCorner(xml.attributes(), lon, lat, &facts.lastElevation);
            xml.skipCurrentElement();
        } else if (name == QLatin1String("Length")) {
            facts.length = xml.readElementText().toDouble(&ok);
            facts.haveLength = ok;
        } else if (name == QLatin1String("NumOfPoints")) {
            const int points = xml.readElementText().toInt(&ok);
            facts.points = ok && points > 0 ? points : 0;
        } else if (name == QLatin1String("Name")) {
            facts.name = xml.readElementText();
        } else {
            xml.skipCurrentElement();
        }
    }
    facts.haveBox = haveMin && haveMax;
    facts.haveElevations = haveFirst && haveLast;
    return facts;
}

void PointFromStore(const RoutePoint& stored, PointInfo& point, bool withNameAndIcon)
{
    point = PointInfo();
    point.objectType = kFreePoint;
    point.value = kFreePoint;
    point.longitude = stored.lon * 1.6763806344639864e-07 - 180.0;
    point.latitude = RawLatitudeToDegrees(UgdsStorePoint_t{stored.lon, stored.lat});
    point.altitude = static_cast<double>(stored.ele >> 8) / 256.0;
    if (!withNameAndIcon)
        return;
    size_t length = 0;
    while (length < std::size(stored.name) && stored.name[length] != 0)
        ++length;
    point.name = QString::fromUtf16(stored.name, static_cast<qsizetype>(length));
    point.icon = ObjectIconRef(0, static_cast<uint16_t>(stored.ele & 0x0F), static_cast<int16_t>(stored.sym));
}

}  // namespace RouteObjects

namespace {

bool BoundsOf(const HeaderFacts& facts, bool wrap, RouteManager::RouteCorner& northWest,
              RouteManager::RouteCorner& southEast)
{
    if (!facts.haveBox)
        return false;
    northWest = {facts.minLongitude, facts.maxLatitude};
    southEast = {facts.maxLongitude, facts.minLatitude};
    // Across 180 degrees the minimum lies east of the maximum.
    if (wrap && !(facts.minLongitude <= facts.maxLongitude))
        southEast.longitude += 360.0;
    return true;
}

double LengthOf(const HeaderFacts& facts) { return facts.haveLength ? std::trunc(facts.length) : 0.0; }

double ElevationChangeOf(const HeaderFacts& facts)
{
    return facts.haveElevations ? std::trunc(facts.lastElevation) - std::trunc(facts.firstElevation) : 0.0;
}

}  // namespace

// --- CP2PRouteImpl ---

CP2PRouteImpl::CP2PRouteImpl()
{
    m_notifier.ResetItems(1, new cvnCDataItem<cvnP2PLegData_t>(kCurrentLeg, true));
    m_notifier.SetHandler(this);
    Reset();
}

CP2PRouteImpl::CP2PRouteImpl(uint32_t routeId) : CP2PRouteImpl() { ReadRouteHeader(static_cast<int32_t>(routeId)); }

CP2PRouteImpl::~CP2PRouteImpl()
{
    m_notifier.SetHandler(nullptr);
    m_notifier.UnsubscribeAll();
}

void CP2PRouteImpl::Reset()
{
    m_started = false;
    m_currentIndex = -1;
    m_routeId = -1;
    m_startPosition = RouteObjects::CurrentPosition();
}

bool CP2PRouteImpl::ReadRouteHeader(int32_t routeId)
{
    const HeaderFacts facts = ReadHeader(static_cast<uint32_t>(routeId), 8);
    if (!facts.exists)
        return false;
    m_routeId = routeId;
    m_pointCount = facts.points;
    return true;
}

bool CP2PRouteImpl::ReadStoredPoint(int index, RoutePoint& stored) const
{
    UgdsApi* store = StoreApi();
    if (store == nullptr || index < 0 || index >= m_pointCount || m_routeId == -1)
        return false;
    return store->RTE_ReadRoutePoints(static_cast<uint32_t>(m_routeId), index, 0, 1, &stored, 1) == 1;
}

bool CP2PRouteImpl::GetPoint(int index, PointInfo& point) const
{
    RoutePoint stored;
    if (!ReadStoredPoint(index, stored))
        return false;
    PointFromStore(stored, point, true);
    return true;
}

bool CP2PRouteImpl::GetBounds(RouteManager::RouteCorner& northWest, RouteManager::RouteCorner& southEast) const
{
    return BoundsOf(Facts(), true, northWest, southEast);
}

double CP2PRouteImpl::GetLength() const { return LengthOf(Facts()); }

double CP2PRouteImpl::GetElevationChange() const { return ElevationChangeOf(Facts()); }

bool CP2PRouteImpl::ConnectCurrentPointModified(QObject* receiver, const char* slot) const
{
    if (receiver == nullptr || slot == nullptr)
        return false;
    disconnect(this, SIGNAL(sigCurPointModified()), receiver, slot);
    return static_cast<bool>(connect(this, SIGNAL(sigCurPointModified()), receiver, slot));
}

bool CP2PRouteImpl::ReadPoints(QVector<RoutePoint>& points, int first) const
{
    UserDataObjects::UgdsManager* manager = UserDataObjects::UgdsManager::Instance();
    if (first < 0 || first >= m_pointCount || manager == nullptr)
        return false;
    return manager->ReadRoutePoints(static_cast<uint32_t>(m_routeId), points);
}

bool CP2PRouteImpl::SendLegCommand(uint32_t command, int32_t leg)
{
    cvnCDataItem<cvnP2PLegData_t> item(command, true);
    item.Record().legIndex = leg;
    return cvnCManager::SendDataTo(command, &item) == 0;
}

bool CP2PRouteImpl::PreviousPoint()
{
    // Before the first leg item (-1) the component knows the leg.
    if (m_currentIndex == 0)
        return false;
    cvnCDataItem<cvnP2PRouteParams_t> item(kPreviousLeg, true);
    const bool sent = cvnCManager::SendDataTo(kPreviousLeg, &item) == 0;
    SaveState(kRouteSection);
    return sent;
}

bool CP2PRouteImpl::NextPoint()
{
    if (m_currentIndex >= m_pointCount)
        return false;
    cvnCDataItem<cvnP2PRouteParams_t> item(kNextLeg, true);
    const bool sent = cvnCManager::SendDataTo(kNextLeg, &item) == 0;
    SaveState(kRouteSection);
    return sent;
}

bool CP2PRouteImpl::SetCurrentPoint(int index)
{
    if (index < 0 || index >= m_pointCount)
        return false;
    if (!SendLegCommand(kSetLeg, index))
        return false;
    SaveState(kRouteSection);
    return true;
}

bool CP2PRouteImpl::SendRouteStart(int index, const RouteManager::RoutePosition& origin)
{
    m_notifier.Unsubscribe(kCurrentLeg);
    m_notifier.Subscribe(kCurrentLeg);
    cvnCDataItem<cvnP2PRouteParams_t> item(kStartRoute, true);
    item.Record().latitude = origin.latitude;
    item.Record().longitude = origin.longitude;
    item.Record().routeId = static_cast<uint16_t>(m_routeId);
    item.Record().firstLeg = index;
    if (cvnCManager::SendDataTo(kStartRoute, &item) != 0)
        return false;
    m_started = true;
    return true;
}

bool CP2PRouteImpl::Start()
{
    if (m_routeId == -1)
        return false;
    m_startPosition = RouteObjects::CurrentPosition();
    ConnectObjectChanges();
    m_currentIndex = 0;
    m_startTime = QDateTime::currentDateTime();
    return SendRouteStart(0, m_startPosition);
}

bool CP2PRouteImpl::Resume()
{
    if (m_routeId == -1)
        return false;
    ConnectObjectChanges();
    return SendRouteStart(m_currentIndex, RouteObjects::CurrentPosition());
}

bool CP2PRouteImpl::Stop()
{
    if (!m_started)
        return true;
    DisconnectObjectChanges();
    m_started = false;
    cvnCDataItem<cvnP2PRouteParams_t> item(kStopGuidance, true);
    const bool sent = cvnCManager::SendDataTo(kStopGuidance, &item) == 0;
    m_currentIndex = -1;
    return sent;
}

void CP2PRouteImpl::OnConsumedData(int dataId, int index)
{
    if (!m_started || static_cast<uint32_t>(dataId) != kCurrentLeg)
        return;
    auto* item = dynamic_cast<cvnCDataItem<cvnP2PLegData_t>*>(m_notifier.FindData(kCurrentLeg, index));
    if (item == nullptr || item->Lock() != 0)
        return;
    const int32_t leg = item->Record().legIndex;
    item->Unlock();
    if (leg == m_currentIndex)
        return;
    m_currentIndex = leg;
    emit sigCurPointModified();
}

void CP2PRouteImpl::OnObjectChange(uint32_t kind, uint32_t id, uint32_t newId)
{
    if (kind != static_cast<uint32_t>(UGDS_Object_e::Route) || m_routeId == kTemporaryRoute ||
        id != static_cast<uint32_t>(m_routeId) || newId == 0)
        return;
    ReadRouteHeader(static_cast<int32_t>(newId));
    m_routeId = static_cast<int32_t>(newId);
}

bool CP2PRouteImpl::SaveRouteKeys(int section, int32_t id) const
{
    bool ok = Write(section, CRI_PTP_POINT_IDX, cvnCSettingValue(m_currentIndex));
    ok = Write(section, CRI_PTP_ROUTE_ID, cvnCSettingValue(id)) && ok;
    return WriteStartState(section) && ok;
}

bool CP2PRouteImpl::SaveState(int section) const { return SaveRouteKeys(section, m_routeId); }

bool CP2PRouteImpl::ReadRouteKeys(int section, int32_t& id, int32_t& index)
{
    const auto route = Read(section, CRI_PTP_ROUTE_ID, cvnCSettingValue::kInt);
    const auto point = Read(section, CRI_PTP_POINT_IDX, cvnCSettingValue::kInt);
    const auto latitude = Read(section, CRI_GOTO_ORG_LAT, cvnCSettingValue::kDouble);
    const auto longitude = Read(section, CRI_GOTO_ORG_LON, cvnCSettingValue::kDouble);
    const auto elevation = Read(section, CRI_GOTO_ORG_ALT, cvnCSettingValue::kDouble);
    if (!route || !point || !latitude || !longitude || !elevation)
        return false;
    ReadStartTime(section);
    m_startPosition = {longitude->GetDouble(), latitude->GetDouble(), elevation->GetDouble()};
    id = route->GetInt();
    index = point->GetInt();
    return true;
}

bool CP2PRouteImpl::RestoreState(int section)
{
    if (m_started)
        return false;
    Reset();
    int32_t id = -1, index = 0;
    if (!ReadRouteKeys(section, id, index) || !ReadRouteHeader(id))
        return false;
    m_currentIndex = index >= 0 && index < m_pointCount ? index : 0;
    return true;
}

// --- CTrackRoute ---

CTrackRoute::CTrackRoute() = default;

CTrackRoute::CTrackRoute(uint32_t trackId, bool reverse)
    : m_trackId(static_cast<int32_t>(trackId)), m_backtrack(trackId == kActiveTrack && reverse)
{
    UgdsApi* store = StoreApi();
    if (store == nullptr)
        return;
    m_points.resize(kMaxTrackRoutePoints);
    int32_t count = 0;
    if (store->RTE_CreateRoute(trackId, kMaxTrackRoutePoints, m_points.data(), &count, reverse ? 1 : 0) == 0 ||
        count <= 0) {
        m_points.clear();
        return;
    }
    m_points.resize(std::min(count, kMaxTrackRoutePoints));
    m_pointCount = static_cast<int32_t>(m_points.size());
    m_routeId = kTemporaryRoute;
    SetName();
}

void CTrackRoute::SetName()
{
    if (m_trackId == static_cast<int32_t>(kActiveTrack))
        m_name = QCoreApplication::translate("RouteManager", "Active Track");
    else
        m_name = ReadHeader(static_cast<uint32_t>(m_trackId), 6).name;
}

bool CTrackRoute::GetPoint(int index, PointInfo& point) const
{
    if (!m_stored) {
        if (index < 0 || index >= m_points.size())
            return false;
        PointFromStore(m_points[index], point, true);
    } else if (!CP2PRouteImpl::GetPoint(index, point)) {
        return false;
    }
    point.name = m_name;
    return true;
}

bool CTrackRoute::ReadPoints(QVector<RoutePoint>& points, int first) const
{
    if (m_stored)
        return CP2PRouteImpl::ReadPoints(points, first);
    if (first < 0 || first >= m_points.size())
        return false;
    points = m_points;
    return true;
}

bool CTrackRoute::GetBounds(RouteManager::RouteCorner& northWest, RouteManager::RouteCorner& southEast) const
{
    if (m_stored)
        return BoundsOf(ReadHeader(kTemporaryRoute, 8), true, northWest, southEast);
    return BoundsOf(ReadHeader(static_cast<uint32_t>(m_trackId), 6), false, northWest, southEast);
}

double CTrackRoute::GetLength() const { return LengthOf(ReadHeader(static_cast<uint32_t>(m_trackId), 6)); }

double CTrackRoute::GetElevationChange() const
{
    return ElevationChangeOf(ReadHeader(static_cast<uint32_t>(m_trackId), 6));
}

bool CTrackRoute::Start()
{
    if (m_routeId == -1)
        return false;
    // Only now does this route become the store's temporary route.
    if (!m_stored) {
        UgdsApi* store = StoreApi();
        if (store == nullptr ||
            store->RTE_WriteGpx(kTemporaryRoute, m_points.data(), static_cast<uint32_t>(m_points.size())) == 0 ||
            !ReadRouteHeader(kTemporaryRoute))
            return false;
        m_stored = true;
        m_points.clear();
    }
    m_startPosition = RouteObjects::CurrentPosition();
    m_currentIndex = -1;
    return SendRouteStart(-1, m_startPosition);
}

bool CTrackRoute::SaveState(int section) const { return SaveRouteKeys(section, m_trackId); }

bool CTrackRoute::RestoreState(int section)
{
    Reset();
    int32_t track = -1, index = 0;
    if (!ReadRouteKeys(section, track, index))
        return false;
    m_trackId = track;
    m_backtrack = track == static_cast<int32_t>(kActiveTrack) && IsBacktrackMode();
    // Route 24 as it was started: built again from the track it would lose a reversal and, for
    // the growing active track, move the saved index to another point.
    if (!ReadRouteHeader(kTemporaryRoute))
        return false;
    m_stored = true;
    m_currentIndex = index >= 0 && index < m_pointCount ? index : 0;
    SetName();
    return true;
}

// --- CTrackPreviewRoute ---

CTrackPreviewRoute::CTrackPreviewRoute(uint32_t trackId, const QVector<RoutePoint>* points) : m_trackId(trackId)
{
    if (points != nullptr) {
        m_points = *points;
    } else if (UgdsApi* store = StoreApi()) {
        m_points.resize(kMaxTrackRoutePoints);
        int32_t count = 0;
        if (store->RTE_CreateRoute(trackId, kMaxTrackRoutePoints, m_points.data(), &count, 0) == 0)
            count = 0;
        m_points.resize(std::clamp(count, 0, kMaxTrackRoutePoints));
    }
    m_pointCount = static_cast<int32_t>(m_points.size());
}

bool CTrackPreviewRoute::GetPoint(int index, PointInfo& point) const
{
    if (index < 0 || index >= m_points.size())
        return false;
    PointFromStore(m_points[index], point, false);
    return true;
}

bool CTrackPreviewRoute::ReadPoints(QVector<RoutePoint>& points, int first) const
{
    if (first < 0 || first >= m_points.size())
        return false;
    points = m_points;
    return true;
}

bool CTrackPreviewRoute::GetBounds(RouteManager::RouteCorner& northWest, RouteManager::RouteCorner& southEast) const
{
    return BoundsOf(ReadHeader(m_trackId, 6), false, northWest, southEast);
}

double CTrackPreviewRoute::GetLength() const { return LengthOf(ReadHeader(m_trackId, 6)); }

double CTrackPreviewRoute::GetElevationChange() const { return ElevationChangeOf(ReadHeader(m_trackId, 6)); }

RouteManager::IRoutePtr CTrackPreviewRoute::Convert()
{
    auto* route = new CTrackRoute(m_trackId, false);
    if (!route->IsValid()) {
        delete route;
        return {};
    }
    return RouteManager::IRoutePtr(route);
}
