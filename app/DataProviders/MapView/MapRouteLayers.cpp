#include "MapRouteLayers.h"

#include "CoordinateConversions.h"
#include "SettingsItems.h"
#include "UgdsApi.h"
#include "cvnCManager.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

namespace {

constexpr uint8_t kStoreUnits = MapDrawKindItem::kMapUnits;
constexpr int kNoKind = 255;
// The all-routes flag of a route search: set, the routes asked for whatever their marks.
constexpr uint8_t kEveryRoute = 1;

const char* const kPointSymbolNames[3] = {"ROUTE_START", "ROUTE_POINT", "ROUTE_FINISH"};


const SymbolVariants* LineStyle(const RouteLayerContext& context, const char* name)
{
    return FindUserLayerStyle(context.symbols, context.skin, kLineStyleTable, kLineStyleCategory, name);
}

const SymbolVariants* RoutePointStyle(const RouteLayerContext& context, const char* name)
{
    return FindUserLayerStyle(context.symbols, context.skin, kRoutePointSymbolTable, kRoutePointCategory, name);
}

int KnownKind(int kind) { return kind >= 0 && kind <= 2 ? kind : kNoKind; }

// A go-to's two ends in store units; empty when the route lacks either.
std::vector<IMapViewRoute::StorePoint> GoToEnds(const IMapRouteLayerSource* source)
{
    double startLon = 0.0, startLat = 0.0, endLon = 0.0, endLat = 0.0;
    if (source == nullptr || !source->StartPosition(startLon, startLat) || !source->Destination(endLon, endLat))
        return {};
    return {StorePointOf(startLon, startLat), StorePointOf(endLon, endLat)};
}

// The saved data of a route through route points: the store id when the data is in the store,
// else (held in memory) its points in list order.
void LoadSavedData(const IMapViewRoute& route, const IMapRouteLayerSource* source, uint32_t& routeId,
                   std::vector<IMapViewRoute::StorePoint>& points)
{
    uint32_t storeId = 0;
    bool inMemory = false;
    if (source == nullptr || !source->SavedData(storeId, inMemory))
        return;
    if (inMemory)
        points = route.PointList();
    else
        routeId = storeId;
}

// What the items that show one route read of it, once: its kind (kNoKind without a route), and
// a go-to's two ends or the saved data of a route through route points.
int ReadRoute(const MapViewRouteRef& route, uint32_t& routeId, std::vector<IMapViewRoute::StorePoint>& vertices)
{
    if (!route)
        return kNoKind;
    const int kind = KnownKind(route->Kind());
    const IMapRouteLayerSource* source = RouteLayerSourceOf(route);
    if (kind == 0)
        vertices = GoToEnds(source);
    else if (kind != kNoKind)
        LoadSavedData(*route, source, routeId, vertices);
    return kind;
}

bool BeginRouteSearch(UgdsApi* store, const double area[4], int32_t zoomLevel, uint8_t everyRoute, uint32_t routeId,
                      bool closed)
{
    if (store == nullptr || area == nullptr)
        return false;
    // Asked for one route it does not have (an id kept from earlier), the store's search gives
    // every route.
    if (routeId != 0 && store->RTE_ReadRoutePoints(routeId, 0, 0, 0, nullptr, 0) <= 0)
        return false;
    return store->RTE_BeginSearch(area[0], area[1], area[2], area[3], 0, 0, 0, 0, 0, 0, 0, 0,
                                  ZoomLevelScale(zoomLevel), everyRoute, routeId, closed ? 1 : 0) == 1;
}

}  // namespace

const IMapRouteLayerSource* RouteLayerSourceOf(const MapViewRouteRef& route)
{
    return dynamic_cast<const IMapRouteLayerSource*>(route.get());
}

RouteLayerContext ProgramRouteLayerContext() { return InstalledUserLayerServices(); }

bool ReadStoredRoutePoint(UgdsApi* store, uint32_t routeId, int32_t index, uint32_t& x, uint32_t& y)
{
    if (store == nullptr || routeId == 0 || index < 0)
        return false;
    // The record's layout is the store's; only its leading x and y words are read.
    alignas(8) unsigned char record[kRoutePointRecordRoom] = {};
    if (store->RTE_ReadRoutePoints(routeId, index, index, 1, reinterpret_cast<RoutePoint*>(record), 0) != 1)
        return false;
    std::memcpy(&x, record, sizeof x);
    std::memcpy(&y, record + sizeof x, sizeof y);
    return true;
}

IMapViewRoute::StorePoint StorePointOf(double longitude, double latitude)
{
    UgdsStorePoint_t point;
    UgdsApi::LonToStoreUnits(point, longitude);
    UgdsApi::LatToStoreUnits(point, latitude);
    return {point.lon, point.lat};
}

void DegreesOfStorePoint(uint32_t x, uint32_t y, double& longitude, double& latitude)
{
    UgdsStorePoint_t point;
    point.lon = x;
    point.lat = y;
    longitude = RawLongitudeToDegrees(point);
    latitude = RawLatitudeToDegrees(point);
}

// ---------------------------------------------------------------------------------------------
// A line over the route search.

RouteSearchLineUserData::RouteSearchLineUserData(UgdsApi* store, const SymbolVariants* style)
    : cvnMdLineUserData(kStoreUnits), m_store(store), m_style(style)
{
}

bool RouteSearchLineUserData::BeginSearch(const double area[4], int32_t zoomLevel, uint8_t everyRoute,
                                          uint32_t routeId, bool closed)
{
    m_searching = BeginRouteSearch(m_store, area, zoomLevel, everyRoute, routeId, closed);
    return m_searching;
}

int32_t RouteSearchLineUserData::Next(OverlayPart* part)
{
    if (part == nullptr || !m_searching)
        return 0;
    const uint32_t* run = nullptr;
    uint32_t colour = 0;
    const int count = m_store->RTE_GetNextRoute(&run, &colour);
    if (count <= 0 || run == nullptr)
        return 0;
    FillRecord(part, run, count, m_style);
    return 1;
}

void RouteSearchLineUserData::Finish()
{
    if (m_searching)
        m_store->RTE_EndSearch();
    m_searching = false;
}

// ---------------------------------------------------------------------------------------------
// Saved routes.

SavedRoutesUserData::SavedRoutesUserData() : SavedRoutesUserData(ProgramRouteLayerContext()) {}

SavedRoutesUserData::SavedRoutesUserData(const RouteLayerContext& context)
    : RouteSearchLineUserData(context.store, LineStyle(context, "SAVED ROUTE"))
{
    if (cvnBCComponent* producer = cvnCManager::GetComponent(kShowRoutesId))
        Subscribe(producer, kShowRoutesId, CVN_DEFAULT_PRIORITY);
}

SavedRoutesUserData::~SavedRoutesUserData()
{
    // Before the members go: a delivery runs under the producer's lock, which this waits for.
    UnsubscribeAll();
}

cvnDataCallback SavedRoutesUserData::GetCallback(uint32_t) { return &SavedRoutesUserData::OnData; }

int SavedRoutesUserData::OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
{
    auto* self = dynamic_cast<SavedRoutesUserData*>(consumer);
    cvnCSettingValue value;
    if (self != nullptr && dataId == kShowRoutesId && ReadSettingItem(item, value))
        self->ApplyShowRoutes(value.GetInt());
    return 0;
}

int32_t SavedRoutesUserData::Prepare(const double area[4], int32_t zoomLevel, const int32_t[6])
{
    ResetSearch();
    const int32_t show = m_showRoutes.load();
    if (show == 0 || area == nullptr)
        return 0;
    std::copy(area, area + 4, m_area);
    m_zoomLevel = zoomLevel;
    // Without the flag the store gives only the routes marked to be shown.
    return BeginSearch(m_area, m_zoomLevel, show == 1 ? kEveryRoute : 0, 0) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Route preview.

RoutePreviewUserData::RoutePreviewUserData(const MapViewRouteRef& route)
    : RoutePreviewUserData(route, ProgramRouteLayerContext())
{
}

RoutePreviewUserData::RoutePreviewUserData(const MapViewRouteRef& route, const RouteLayerContext& context)
    : RouteSearchLineUserData(context.store, LineStyle(context, "ROUTE PREVIEW")), m_route(route)
{
    m_kind = ReadRoute(m_route, m_routeId, m_vertices);
}

int32_t RoutePreviewUserData::Prepare(const double area[4], int32_t zoomLevel, const int32_t home[6])
{
    m_pending = false;
    ResetSearch();
    if (m_kind == kNoKind)
        return 0;
    if (m_kind == 0) {
        if (m_vertices.size() != 2)
            return 0;
        // From where the user is now.
        const cvnMdDrawPosition position = DrawPositionOf(home);
        m_vertices[0] = StorePointOf(position.longitude, position.latitude);
    } else if (m_routeId != 0) {
        // A search the store refuses shows at the first record.
        BeginSearch(area, zoomLevel, kEveryRoute, m_routeId);
    } else if (m_vertices.empty()) {
        return 0;
    }
    m_pending = true;
    return 1;
}

int32_t RoutePreviewUserData::Next(OverlayPart* part)
{
    if (part == nullptr || !m_pending)
        return 0;
    if (m_routeId != 0)
        return RouteSearchLineUserData::Next(part);
    // The vertices held, whatever the route's count is now.
    FillRecord(part, m_vertices.data(), static_cast<int32_t>(m_vertices.size()), Style());
    m_pending = false;
    return 1;
}

void RoutePreviewUserData::Finish()
{
    RouteSearchLineUserData::Finish();
    m_pending = false;
}

// ---------------------------------------------------------------------------------------------
// Route points.

RoutePointsUserData::RoutePointsUserData(const MapViewRouteRef& route, bool endsOnly)
    : RoutePointsUserData(route, endsOnly, ProgramRouteLayerContext())
{
}

RoutePointsUserData::RoutePointsUserData(const MapViewRouteRef& route, bool endsOnly,
                                         const RouteLayerContext& context)
    : cvnMdPointUserData(kStoreUnits, 0), m_route(route), m_store(context.store), m_endsOnly(endsOnly)
{
    for (int symbol = kStart; symbol <= kFinish; ++symbol)
        m_symbols[symbol] = RoutePointStyle(context, kPointSymbolNames[symbol]);
    m_kind = ReadRoute(m_route, m_routeId, m_vertices);
}

int32_t RoutePointsUserData::Prepare(const double area[4], int32_t zoomLevel, const int32_t[6])
{
    m_searching = false;
    m_remaining = 0;
    if (m_kind == kNoKind)
        return 0;
    if (m_routeId != 0) {
        // The finish is the stored route's last point: the store's count, not the route's.
        m_remaining = m_store != nullptr ? m_store->RTE_ReadRoutePoints(m_routeId, 0, 0, 0, nullptr, 0) : 0;
        m_searching = BeginRouteSearch(m_store, area, zoomLevel, kEveryRoute, m_routeId, false);
        return m_searching ? 1 : 0;
    }
    // The walk is bounded by the points held here.
    m_remaining = static_cast<int32_t>(m_vertices.size());
    m_state = kFinish;
    return m_remaining > 0 ? 1 : 0;
}

int32_t RoutePointsUserData::Next(OverlayPart* part)
{
    if (part == nullptr)
        return 0;
    return m_routeId != 0 ? NextStored(part) : NextHeld(part);
}

int32_t RoutePointsUserData::NextStored(OverlayPart* part)
{
    if (!m_searching)
        return 0;
    const uint32_t* pair = nullptr;
    int32_t index = 0;
    while (m_store->RTE_GetNextPointBlock(&pair, &index) == 1 && pair != nullptr) {
        int state = kPoint;
        if (index == 0)
            state = kStart;
        else if (index + 1 == m_remaining)
            state = kFinish;
        else if (m_endsOnly)
            continue;
        FillRecord(part, 0, nullptr, pair[0], pair[1], m_symbols[state]);
        return 1;
    }
    return 0;
}

int32_t RoutePointsUserData::NextHeld(OverlayPart* part)
{
    if (m_remaining < 1 || m_remaining > static_cast<int32_t>(m_vertices.size()))
        return 0;
    --m_remaining;
    const IMapViewRoute::StorePoint& point = m_vertices[static_cast<size_t>(m_remaining)];
    FillRecord(part, 0, nullptr, point.x, point.y, m_symbols[m_state]);
    // From the last to the first: the finish, the route points, the start; with endsOnly the
    // walk jumps from the finish to the start.
    if (m_endsOnly && m_remaining > 0)
        m_remaining = 1;
    m_state = m_remaining != 1 ? kPoint : kStart;
    return 1;
}

void RoutePointsUserData::Finish()
{
    if (m_searching)
        m_store->RTE_EndSearch();
    m_searching = false;
    m_remaining = 0;
}

// ---------------------------------------------------------------------------------------------
// A route being built.

RouteLineUserData::RouteLineUserData(const MapViewRouteRef& route)
    : RouteLineUserData(route, ProgramRouteLayerContext())
{
}

RouteLineUserData::RouteLineUserData(const MapViewRouteRef& route, const RouteLayerContext& context)
    : RouteSearchLineUserData(context.store, LineStyle(context, "ROUTE PREVIEW")), m_route(route)
{
    Refresh();
}

void RouteLineUserData::Refresh()
{
    if (m_routeId != 0)
        return;
    const IMapRouteLayerSource* source = RouteLayerSourceOf(m_route);
    uint32_t storeId = 0;
    bool inMemory = false;
    if (source != nullptr && source->SavedData(storeId, inMemory) && !inMemory)
        m_routeId = storeId;
}

int32_t RouteLineUserData::Prepare(const double area[4], int32_t zoomLevel, const int32_t[6])
{
    // Nothing until the data is stored: a search without an id gives every route.
    if (m_routeId == 0) {
        ResetSearch();
        return 0;
    }
    return BeginSearch(area, zoomLevel, kEveryRoute, m_routeId) ? 1 : 0;
}

RoutePointListUserData::RoutePointListUserData(const MapViewRouteRef& route)
    : RoutePointListUserData(route, ProgramRouteLayerContext())
{
}

RoutePointListUserData::RoutePointListUserData(const MapViewRouteRef& route, const RouteLayerContext& context)
    : cvnMdPointUserData(kStoreUnits, 0), m_route(route), m_style(RoutePointStyle(context, "ROUTE_POINT"))
{
    Reload();
}

void RoutePointListUserData::Reload()
{
    m_points.clear();
    m_cursor = 0;
    if (m_route)
        m_points = m_route->PointList();
}

int32_t RoutePointListUserData::Prepare(const double[4], int32_t, const int32_t[6])
{
    m_cursor = static_cast<int32_t>(m_points.size());
    return 1;
}

int32_t RoutePointListUserData::Next(OverlayPart* part)
{
    if (part == nullptr || m_cursor < 1 || m_cursor > static_cast<int32_t>(m_points.size()))
        return 0;
    --m_cursor;
    const IMapViewRoute::StorePoint& point = m_points[static_cast<size_t>(m_cursor)];
    FillRecord(part, 0, nullptr, point.x, point.y, m_style);
    return 1;
}
