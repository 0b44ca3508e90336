#include "MapDestinationLines.h"

#include "SettingsItems.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnGeodesy.h"
#include "cvnP2PData.h"

#include <cmath>

namespace {

// One vertex per this many metres (a factor, so that a line just short of 200 km keeps two).
constexpr double kVerticesPerMetre = 5e-06;
// The longest great circle is half the sphere's circumference; no line gets more vertices.
constexpr int32_t kMostVertices = 102;

int KnownKind(int kind) { return kind >= 0 && kind <= 2 ? kind : OriginToDestUserData::kNoRoute; }

const SymbolVariants* LineStyle(const RouteLayerContext& context, const char* name)
{
    return FindUserLayerStyle(context.symbols, context.skin, kLineStyleTable, kLineStyleCategory, name);
}

// Degrees between two bearings, 0 to 180: 359 and 1 lie 2 apart.
double BearingGap(double a, double b)
{
    double gap = std::fmod(std::fabs(a - b), 360.0);
    return gap > 180.0 ? 360.0 - gap : gap;
}

// The store id of a route's saved data in the store; 0 for none or data held in memory.
uint32_t StoredRouteId(const IMapRouteLayerSource* source)
{
    uint32_t storeId = 0;
    bool inMemory = false;
    if (source == nullptr || !source->SavedData(storeId, inMemory) || inMemory)
        return 0;
    return storeId;
}

}  // namespace

int32_t DestinationLineVertices::VertexCountFor(double metres)
{
    if (!std::isfinite(metres) || metres <= 0.0)
        return 2;
    const double n = metres * kVerticesPerMetre + 2.0;
    return n >= kMostVertices ? kMostVertices : static_cast<int32_t>(n);
}

void DestinationLineVertices::Build(double fromLon, double fromLat, double toLon, double toLat)
{
    double bearing = 0.0;
    const double distance = cvnGeoInverse(fromLat, fromLon, toLat, toLon, &bearing, nullptr, 0);
    const int32_t n = VertexCountFor(distance);
    m_vertices.assign(2 * static_cast<size_t>(n), 0.0);
    m_vertices[0] = fromLon;
    m_vertices[1] = fromLat;
    m_vertices[2 * static_cast<size_t>(n - 1)] = toLon;
    m_vertices[2 * static_cast<size_t>(n - 1) + 1] = toLat;
    const double step = n > 2 ? distance / (n - 1) : 0.0;
    for (int32_t i = 1; i + 1 < n; ++i) {
        double latitude = 0.0;
        double longitude = 0.0;
        cvnGeoDirect(fromLat, fromLon, i * step, bearing, &latitude, &longitude);
        m_vertices[2 * static_cast<size_t>(i)] = longitude;
        m_vertices[2 * static_cast<size_t>(i) + 1] = latitude;
    }
}

void DestinationLineVertices::MoveFirst(double longitude, double latitude)
{
    if (m_vertices.size() < 2)
        return;
    m_vertices[0] = longitude;
    m_vertices[1] = latitude;
}

void DestinationLineVertices::PlaceAfterFirst()
{
    if (m_vertices.size() < 4 || !std::isfinite(m_vertices[0]))
        return;
    const double first = m_vertices[0];
    for (size_t i = 2; i < m_vertices.size(); i += 2) {
        double& longitude = m_vertices[i];
        if (!std::isfinite(longitude))
            continue;
        // A first vertex that was moved a turn on may lie more than one turn away.
        while (first - longitude > 180.0)
            longitude += 360.0;
        while (first - longitude < -180.0)
            longitude -= 360.0;
    }
}

double ViewCentreLongitude(const double area[4])
{
    const double west = area[0];
    const double east = area[2] < west ? area[2] + 360.0 : area[2];
    return (west + east) / 2.0;
}

void PlaceByDateLine(double centre, double& fromLon, double& toLon)
{
    double to = toLon;
    if (fromLon - to > 180.0)
        to += 360.0;
    else if (fromLon - to < -180.0)
        to -= 360.0;
    const double middle = (fromLon + to) / 2.0;
    if (centre - middle > 180.0)
        fromLon += 360.0;
    else if (centre - middle < -180.0)
        fromLon -= 360.0;
    if (fromLon - toLon > 180.0)
        toLon += 360.0;
    else if (fromLon - toLon < -180.0)
        toLon -= 360.0;
}

// ---------------------------------------------------------------------------------------------
// From the route's start.

OriginToDestUserData::OriginToDestUserData(const MapViewRouteRef& activeRoute)
    : OriginToDestUserData(activeRoute, ProgramRouteLayerContext())
{
}

OriginToDestUserData::OriginToDestUserData(const MapViewRouteRef& activeRoute, const RouteLayerContext& context)
    : CvnDataConsumer(MakeSettingItems({kSettingId}) << new cvnCDataItem<cvnP2PLegData_t>(kTargetIndexId, true)),
      cvnMdLineUserData(MapDrawKindItem::kGeographic), m_store(context.store),
      m_style(LineStyle(context, "ORIGIN TO DESTINATION"))
{
    if (activeRoute) {
        m_kind = KnownKind(activeRoute->Kind());
        const IMapRouteLayerSource* source = RouteLayerSourceOf(activeRoute);
        if (m_kind != kNoRoute && source != nullptr) {
            m_hasOrigin = source->StartPosition(m_originLon, m_originLat);
            m_routeId = StoredRouteId(source);
            if (m_kind == 0)
                m_hasDestination = source->Destination(m_destLon, m_destLat);
            else
                SetTargetIndex(0);
        }
    }
    // Values the producers hold arrive inside this call.
    SubscribeAll();
}

OriginToDestUserData::~OriginToDestUserData()
{
    // The slot writes the members: no delivery may still run once they go.
    UnsubscribeAll();
}

void OriginToDestUserData::OnDataArrived(int dataId, int index)
{
    const auto id = static_cast<uint32_t>(dataId);
    if (id == kSettingId) {
        cvnCSettingValue value;
        if (!ReadSettingItem(FindData(id, index), value))
            return;
        m_visible = value.GetInt() != 0;
        emit UpdateRequested();
    } else if (id == kTargetIndexId) {
        cvnP2PLegData_t leg;
        if (ReadItemRecord(FindData(id, index), leg))
            SetTargetIndex(leg.legIndex);
    }
}

void OriginToDestUserData::SetTargetIndex(int32_t index)
{
    m_targetIndex = index;
    if (m_kind != 1 && m_kind != 2)
        return;
    uint32_t x = 0, y = 0;
    if (!ReadStoredRoutePoint(m_store, m_routeId, index, x, y))
        return;
    DegreesOfStorePoint(x, y, m_destLon, m_destLat);
    m_hasDestination = true;
    m_line.Drop();
}

int32_t OriginToDestUserData::Prepare(const double area[4], int32_t, const int32_t[6])
{
    m_pending = false;
    // Without both ends there is no line: no route, or no target point could be read yet.
    if (!m_visible || !m_hasOrigin || !m_hasDestination || area == nullptr)
        return 0;
    PlaceByDateLine(ViewCentreLongitude(area), m_originLon, m_destLon);
    if (m_line.Empty())
        m_line.Build(m_originLon, m_originLat, m_destLon, m_destLat);
    else
        m_line.MoveFirst(m_originLon, m_originLat);
    m_line.PlaceAfterFirst();
    m_pending = true;
    return 1;
}

int32_t OriginToDestUserData::Next(OverlayPart* part)
{
    if (part == nullptr || !m_pending)
        return 0;
    FillRecord(part, m_line.Data(), m_line.Count(), m_style);
    m_pending = false;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// From the current position.

PositionToDestUserData::PositionToDestUserData(const MapViewRouteRef& activeRoute)
    : PositionToDestUserData(activeRoute, ProgramRouteLayerContext())
{
}

PositionToDestUserData::PositionToDestUserData(const MapViewRouteRef& activeRoute, const RouteLayerContext& context)
    : cvnMdLineUserData(MapDrawKindItem::kGeographic), m_store(context.store),
      m_style(LineStyle(context, "POINT DESTINATION LINE"))
{
    for (uint32_t id : {kSettingId, kTargetIndexId}) {
        if (cvnBCComponent* producer = cvnCManager::GetComponent(id))
            Subscribe(producer, id, CVN_DEFAULT_PRIORITY);
    }
    if (!activeRoute)
        return;
    m_kind = KnownKind(activeRoute->Kind());
    const IMapRouteLayerSource* source = RouteLayerSourceOf(activeRoute);
    if (m_kind == kNoRoute || source == nullptr) {
        m_kind = kNoRoute;
        return;
    }
    if (m_kind == 0)
        m_hasDestination = source->Destination(m_destLon, m_destLat);
    m_routeId = StoredRouteId(source);
}

PositionToDestUserData::~PositionToDestUserData()
{
    // Before the members go: a delivery runs under the producer's lock, which this waits for.
    UnsubscribeAll();
}

cvnDataCallback PositionToDestUserData::GetCallback(uint32_t) { return &PositionToDestUserData::OnData; }

int PositionToDestUserData::OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
{
    auto* self = dynamic_cast<PositionToDestUserData*>(consumer);
    if (self == nullptr || item == nullptr)
        return 0;
    if (dataId == kSettingId) {
        cvnCSettingValue value;
        if (ReadSettingItem(item, value))
            self->ApplyVisible(value.GetInt() != 0);
    } else if (dataId == kTargetIndexId) {
        cvnP2PLegData_t leg;
        if (ReadItemRecord(item, leg))
            self->ApplyTargetIndex(leg.legIndex);
    }
    return 0;
}

int32_t PositionToDestUserData::Prepare(const double area[4], int32_t, const int32_t home[6])
{
    m_pending = false;
    if (m_kind == kNoRoute || area == nullptr)
        return 0;
    if (m_kind != 0) {
        uint32_t x = 0, y = 0;
        if (!ReadStoredRoutePoint(m_store, m_routeId, m_targetIndex.load(), x, y))
            return 0;
        // Made again only for another point.
        if (!m_hasDestination || x != m_targetWords[0] || y != m_targetWords[1]) {
            m_targetWords[0] = x;
            m_targetWords[1] = y;
            DegreesOfStorePoint(x, y, m_destLon, m_destLat);
            m_hasDestination = true;
            m_line.Drop();
        }
    }
    if (!m_hasDestination || !m_visible.load())
        return 0;

    const cvnMdDrawPosition position = DrawPositionOf(home);
    m_positionLon = position.longitude;
    m_positionLat = position.latitude;
    PlaceByDateLine(ViewCentreLongitude(area), m_positionLon, m_destLon);

    double bearing = 0.0;
    cvnGeoInverse(m_positionLat, m_positionLon, m_destLat, m_destLon, &bearing, nullptr, 0);
    if (m_line.Count() >= 3) {
        double toSecond = bearing;
        cvnGeoInverse(m_positionLat, m_positionLon, m_line.Latitude(1), m_line.Longitude(1), &toSecond, nullptr, 0);
        if (BearingGap(toSecond, bearing) > kBearingTolerance)
            m_line.Drop();
    }
    if (m_line.Empty()) {
        m_line.Build(m_positionLon, m_positionLat, m_destLon, m_destLat);
        ++m_builds;
    } else {
        m_line.MoveFirst(m_positionLon, m_positionLat);
    }
    m_line.PlaceAfterFirst();
    m_pending = true;
    return 1;
}

int32_t PositionToDestUserData::Next(OverlayPart* part)
{
    if (part == nullptr || !m_pending)
        return 0;
    FillRecord(part, m_line.Data(), m_line.Count(), m_style);
    m_pending = false;
    return 1;
}
