#include "RouteObjects.h"

#include "PointListRoutes.h"

#include "BusSettings.h"
#include "CCurrentPositionProvider.h"
#include "ObjectIconRef.h"
#include "RouteObjectLinks.h"
#include "SettingsSchema.h"
#include "UgdsManager.h"
#include "UgdsPointRecord.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnGeoFlat.h"
#include "cvnP2PData.h"
#include "cvnPVTData.h"
#include "RecordingSwitches.h"
#include "cvnSavedSettingsComponent.h"

#include <QMutex>

#include <cmath>
#include <optional>

namespace RouteObjects {

namespace {

constexpr const char* kTimeFormat = "yyyyMMddhhmmss";

QMutex g_positionLock;
PositionSource g_position;

int32_t DegreesToMicro(double degrees) { return static_cast<int32_t>(std::lround(degrees * 1000000.0)); }

}  // namespace

std::optional<cvnCSettingValue> Read(int section, StateKey key, int32_t kind)
{
    std::optional<cvnCSettingValue> value = ReadBusSetting(StateKeyId(section, key));
    if (!value || value->GetKind() != kind)
        return std::nullopt;
    return value;
}

bool Write(int section, StateKey key, const cvnCSettingValue& value)
{
    cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance();
    return settings != nullptr && settings->SetValue(StateKeyId(section, key), value) == 0;
}

bool WriteText(int section, StateKey key, const QString& text)
{
    const std::u16string wide = text.toStdU16String();
    return Write(section, key, cvnCSettingValue(wide.c_str()));
}

uint32_t StateKeyId(int section, StateKey key) { return SettingsSchema::SettingId(section, key); }

void SetCurrentPositionSource(PositionSource source)
{
    QMutexLocker hold(&g_positionLock);
    g_position = std::move(source);
}

namespace {

// A missing altitude is a huge negative value (-9999 and below).
bool IsUsableAltitude(double altitude)
{
    return std::isfinite(altitude) && altitude >= -9998.9999 && altitude < 100000.0;
}

// The main position item; unset when it cannot be read.
RouteManager::RoutePosition MainPosition()
{
    cvnCDataItem<cvnPVTData_t> item(RecordingIds::kPosition, true);
    if (cvnCManager::GetData(&item) != 0 || item.Lock() != 0)
        return {};
    cvnPVTData_t record;
    item.GetRecord(record);
    item.Unlock();
    RouteManager::RoutePosition position;
    position.longitude = record.position.longitude;
    position.latitude = record.position.latitude;
    const double altitude = record.position.altitude;
    position.elevation = IsUsableAltitude(altitude) ? altitude : 0.0;
    return position;
}

}  // namespace

RouteManager::RoutePosition PositionByAltimeterSource()
{
    RouteManager::RoutePosition position = MainPosition();
    if (!position.IsSet())
        return position;
    // Made for this one answer: subscribing hands it the latest fix, the altimeter record and
    // the setting at once on the asking thread, which may be the start-up's (a restored route).
    CCurrentPositionProvider provider;
    const double elevation =
        provider.GetElevation(true, GeoPosition{position.longitude, position.latitude, position.elevation});
    if (IsUsableAltitude(elevation))
        position.elevation = elevation;
    return position;
}

RouteManager::RoutePosition CurrentPosition()
{
    PositionSource source;
    {
        QMutexLocker hold(&g_positionLock);
        source = g_position;
    }
    return source ? source() : MainPosition();
}

RouteManager::IGotoRoute* CreateGotoRoute() { return new CGotoRoute; }

RouteManager::IPointListRoute* CreateP2PRoute(uint32_t trackId, bool reverse)
{
    auto* route = new CTrackRoute(trackId, reverse);
    if (!route->IsValid()) {
        delete route;
        return nullptr;
    }
    return route;
}

RouteManager::IPointListRoute* CreateTrackPreviewRoute(uint32_t trackId, const QVector<RoutePoint>* points)
{
    return new CTrackPreviewRoute(trackId, points);
}

RouteManager::IPointListRoute* CreateSavedRoute(uint32_t routeId)
{
    auto* route = new CP2PRouteImpl(routeId);
    if (route->GetRouteId() != routeId) {
        delete route;
        return nullptr;
    }
    return route;
}

void InstallRouteOfTypeMaker()
{
    SetRouteOfTypeMaker([](int type) -> RouteManager::IRoutePtr {
        switch (type) {
        case RouteManager::kGotoRoute:
            return RouteManager::IRoutePtr(new CGotoRoute);
        case RouteManager::kSavedRoute:
            return RouteManager::IRoutePtr(new CP2PRouteImpl);
        case RouteManager::kTrackRoute:
            return RouteManager::IRoutePtr(new CTrackRoute);
        default:
            return {};
        }
    });
}

}  // namespace RouteObjects

using namespace RouteObjects;

// --- CRouteBase ---

CRouteBase::CRouteBase() : m_startTime(QDateTime::currentDateTime()) {}

void CRouteBase::OnObjectChange(uint32_t, uint32_t, uint32_t) {}

void CRouteBase::ConnectObjectChanges()
{
    DisconnectObjectChanges();
    if (UserDataObjects::UgdsManager* store = UserDataObjects::UgdsManager::Instance())
        m_objectChanges = connect(store, &UserDataObjects::UgdsManager::ObjectChangeNotify, this,
                                  &CRouteBase::OnObjectChangeNotify);
}

void CRouteBase::DisconnectObjectChanges()
{
    if (m_objectChanges)
        disconnect(m_objectChanges);
    m_objectChanges = {};
}

void CRouteBase::OnObjectChangeNotify(UGDS_Object_e kind, UgdsManager::UgdsID_t id, UgdsManager::UgdsID_t newId)
{
    OnObjectChange(static_cast<uint32_t>(kind), id, newId);
}

bool CRouteBase::WriteStartState(int section) const
{
    bool ok = Write(section, CRI_GOTO_ORG_LAT, cvnCSettingValue(m_startPosition.latitude));
    ok = Write(section, CRI_GOTO_ORG_LON, cvnCSettingValue(m_startPosition.longitude)) && ok;
    ok = Write(section, CRI_GOTO_ORG_ALT, cvnCSettingValue(m_startPosition.elevation)) && ok;
    ok = WriteText(section, CRI_TIME_ON_ROUTE, m_startTime.toString(QString::fromLatin1(kTimeFormat))) && ok;
    return ok;
}

void CRouteBase::ReadStartTime(int section)
{
    const std::optional<cvnCSettingValue> text = Read(section, CRI_TIME_ON_ROUTE, cvnCSettingValue::kString);
    if (!text || text->GetText() == nullptr)
        return;
    const QDateTime time =
        QDateTime::fromString(QString::fromUtf16(text->GetText()), QString::fromLatin1(kTimeFormat));
    if (time.isValid())
        m_startTime = time;
}

// --- CGotoRoute ---

CGotoRoute::CGotoRoute()
{
    m_destination.objectType = kWaypointPoint;
    m_destination.value = kWaypointPoint;
    m_startPosition = RouteObjects::CurrentPosition();
}

bool CGotoRoute::SetDestination(const PointInfo& destination)
{
    if (m_started)
        return false;
    m_destination = destination;
    // Callers name the stored object by either id field; both say the same from here on.
    if (m_destination.storeId == 0)
        m_destination.storeId = static_cast<int32_t>(m_destination.objectId);
    m_destination.objectId = static_cast<uint32_t>(m_destination.storeId);
    const int32_t type = m_destination.objectType;
    m_destination.objectType = type >= 0 && type <= 4 ? type : kFreePoint;
    m_destination.value = m_destination.objectType;
    return true;
}

bool CGotoRoute::GetPoint(int index, PointInfo& point) const
{
    if (index != 0)
        return false;
    point = m_destination;
    return true;
}

RouteManager::RoutePosition CGotoRoute::Origin() const
{
    return m_startPosition.IsSet() ? m_startPosition : RouteObjects::CurrentPosition();
}

bool CGotoRoute::GetBounds(RouteManager::RouteCorner& northWest, RouteManager::RouteCorner& southEast) const
{
    const RouteManager::RoutePosition origin = Origin();
    northWest.longitude = std::min(origin.longitude, m_destination.longitude);
    northWest.latitude = std::max(origin.latitude, m_destination.latitude);
    southEast.longitude = std::max(origin.longitude, m_destination.longitude);
    southEast.latitude = std::min(origin.latitude, m_destination.latitude);
    return true;
}

double CGotoRoute::GetLength() const
{
    const cvnMicroDegPoint from{DegreesToMicro(m_startPosition.longitude), DegreesToMicro(m_startPosition.latitude)};
    const cvnMicroDegPoint to{DegreesToMicro(m_destination.longitude), DegreesToMicro(m_destination.latitude)};
    return cvnGeoDistanceFlat(from, to);
}

double CGotoRoute::GetElevationChange() const { return m_destination.altitude - m_startPosition.elevation; }

bool CGotoRoute::SendStart()
{
    cvnCDataItem<cvnP2PGoToParams_t> command(kStartGoTo, true);
    command.Record().originLatitude = m_startPosition.latitude;
    command.Record().originLongitude = m_startPosition.longitude;
    command.Record().destinationLatitude = m_destination.latitude;
    command.Record().destinationLongitude = m_destination.longitude;
    command.Record().targetKind = m_destination.objectType;
    return cvnCManager::SendDataTo(kStartGoTo, &command) == 0;
}

bool CGotoRoute::Start()
{
    ConnectObjectChanges();
    m_startPosition = RouteObjects::CurrentPosition();
    if (!SendStart()) {
        DisconnectObjectChanges();
        return false;
    }
    m_started = true;
    m_startTime = QDateTime::currentDateTime();
    return true;
}

bool CGotoRoute::Resume()
{
    ConnectObjectChanges();
    if (!SendStart()) {
        DisconnectObjectChanges();
        return false;
    }
    m_started = true;
    return true;
}

bool CGotoRoute::Stop()
{
    if (!m_started)
        return true;
    DisconnectObjectChanges();
    m_started = false;
    cvnCDataItem<cvnP2PGoToParams_t> command(kStopGuidance, true);
    return cvnCManager::SendDataTo(kStopGuidance, &command) == 0;
}

bool CGotoRoute::SaveState(int section) const
{
    bool ok = Write(section, CRI_GOTO_LAT, cvnCSettingValue(m_destination.latitude));
    ok = Write(section, CRI_GOTO_LON, cvnCSettingValue(m_destination.longitude)) && ok;
    ok = WriteText(section, CRI_GOTO_NAME, m_destination.name) && ok;
    ok = Write(section, CRI_GOTO_POINT_TYPE, cvnCSettingValue(m_destination.objectType)) && ok;
    ok = Write(section, CRI_GOTO_POINT_ID, cvnCSettingValue(m_destination.storeId)) && ok;
    ok = WriteText(section, CRI_ICON, m_destination.icon.ToText()) && ok;
    ok = WriteStartState(section) && ok;
    return ok;
}

bool CGotoRoute::RestoreState(int section)
{
    const auto type = Read(section, CRI_GOTO_POINT_TYPE, cvnCSettingValue::kInt);
    const auto latitude = Read(section, CRI_GOTO_LAT, cvnCSettingValue::kDouble);
    const auto longitude = Read(section, CRI_GOTO_LON, cvnCSettingValue::kDouble);
    const auto originLatitude = Read(section, CRI_GOTO_ORG_LAT, cvnCSettingValue::kDouble);
    const auto originLongitude = Read(section, CRI_GOTO_ORG_LON, cvnCSettingValue::kDouble);
    const auto originElevation = Read(section, CRI_GOTO_ORG_ALT, cvnCSettingValue::kDouble);
    const auto name = Read(section, CRI_GOTO_NAME, cvnCSettingValue::kString);
    const auto id = Read(section, CRI_GOTO_POINT_ID, cvnCSettingValue::kInt);
    if (!type || !latitude || !longitude || !originLatitude || !originLongitude || !originElevation || !name || !id)
        return false;
    if (type->GetInt() < 0 || type->GetInt() > 5)
        return false;
    ReadStartTime(section);
    m_destination.name = name->GetText() != nullptr ? QString::fromUtf16(name->GetText()) : QString();
    m_destination.latitude = latitude->GetDouble();
    m_destination.longitude = longitude->GetDouble();
    m_destination.storeId = id->GetInt();
    if (const auto icon = Read(section, CRI_ICON, cvnCSettingValue::kString); icon && icon->GetText() != nullptr)
        m_destination.icon.FromText(QString::fromUtf16(icon->GetText()));
    const int32_t kept = type->GetInt() == 5 ? kFreePoint : type->GetInt();
    m_destination.objectType = kept;
    m_startPosition = {originLongitude->GetDouble(), originLatitude->GetDouble(), originElevation->GetDouble()};
    if (kept == kWaypointPoint || kept == kGeocachePoint) {
        UgdsCellPoint info{};
        UserDataObjects::UgdsManager* store = UserDataObjects::UgdsManager::Instance();
        if (store != nullptr && !store->GetObjectShortInfo(static_cast<uint32_t>(m_destination.storeId), info)) {
            m_destination.objectType = kFreePoint;
            m_destination.storeId = 0;
        }
    }
    m_destination.value = m_destination.objectType;
    m_destination.objectId = static_cast<uint32_t>(m_destination.storeId);
    return true;
}

void CGotoRoute::OnObjectChange(uint32_t kind, uint32_t id, uint32_t newId)
{
    const bool ours = (kind == static_cast<uint32_t>(UGDS_Object_e::Waypoint) && m_destination.objectType == 0) ||
                      (kind == static_cast<uint32_t>(UGDS_Object_e::Geocache) && m_destination.objectType == 1);
    if (!ours)
        return;
    bool deleted = false;
    if (id != 0 && id == static_cast<uint32_t>(m_destination.storeId)) {
        if (newId != 0)
            m_destination.storeId = static_cast<int32_t>(newId);
        else
            deleted = true;
    } else if (id == 0 && newId == 0) {
        deleted = true;
    }
    if (deleted) {
        m_destination.objectType = kFreePoint;
        m_destination.storeId = 0;
        m_destination.icon = ObjectIconRef();
    }
    m_destination.value = m_destination.objectType;
    m_destination.objectId = static_cast<uint32_t>(m_destination.storeId);
}
