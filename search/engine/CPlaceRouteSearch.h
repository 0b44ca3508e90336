// The along-route place search's request and the two things it asks of others: the routing
// side's polyline of the route ahead of a position, and each place layer item's corridor query
// around that polyline. The search itself is CPlaceSearchEngine::SearchAlongRoute.
#pragma once

#include "MapPoint.h"

#include <cstdint>
#include <map>
#include <vector>

class cvnRCPath;
class CRoutePathHandle;
class IRoutePathMap;

// Sort modes of the along-route search.
constexpr int32_t kRouteSortByVertex = 0;
constexpr int32_t kRouteSortAlong = 1;
constexpr int32_t kRouteSortByDistance = 2;

// One criterion a place may meet; the first that accepts a place decides its flags.
struct PlaceRouteCriterion {
    static constexpr unsigned kNameBytes = 102;

    int32_t flags = 0;              // 0x2 word start, 0x4 anywhere, 0x10 replace
    int16_t categoryIndex = -1;     // -1 any
    int16_t subcategoryIndex = -1;  // -1 any
    int16_t group = -1;             // -1 any, -2 any group other than 0, else that group
    char name[kNameBytes] = {};     // at most 100 bytes used; empty: no name test
};

struct CRouteSearchRequest {
    const cvnRCPath* path = nullptr;   // the route's path
    uint32_t segment = 0;              // the route segment the position is on
    double x = 0.0;                    // longitude
    double y = 0.0;                    // latitude (the engine negates it)
    int32_t criterionCount = 0;        // at least 1
    const PlaceRouteCriterion* criteria = nullptr;
    int32_t wanted = 0;                // capacity of the result list
    float lengthKm = 0.0f;             // corridor length ahead
    float widthKm = 0.0f;              // corridor width
    int32_t sortMode = kRouteSortByVertex;
};

// What a layer item's cell reader is given: a polyline in degrees (map's sense), a width and
// the category pairs (category code, subcategory code; 255 any) its features must match; no
// pairs: every category.
struct PlaceCorridorQuery {
    const MapPoint* points = nullptr;
    uint16_t pointCount = 0;
    uint16_t width = 0;   // metres
    const uint8_t* pairs = nullptr;
    uint16_t pairCount = 0;
};

// The route ahead as the search asks for it.
struct RouteAheadQuery {
    const cvnRCPath* path = nullptr;
    uint32_t segment = 0;
    double x = 0.0;
    double yNegated = 0.0;
    float lengthMetres = 0.0f;
};

class IRouteAheadSource {
public:
    virtual ~IRouteAheadSource() = default;
    // The route's points in degrees (map's sense), from the position's projection on the
    // segment until the length walked exceeds the query's; false when the route, the segment
    // or the projection is missing.
    virtual bool RouteAheadPolyline(const RouteAheadQuery& query, std::vector<MapPoint>& out) = 0;
    // The index of the route's segment nearest to the position (degrees, map's sense, latitude
    // negated); -1 when the route is unknown or no segment can be measured.
    virtual int32_t RoutePositionIndex(const cvnRCPath* /*path*/, double /*x*/, double /*yNegated*/) { return -1; }
};

// The route ahead walked over a map set's road network: each known route view stands for the
// route path it was made from.
class CPathWalkerRouteAhead final : public IRouteAheadSource {
public:
    explicit CPathWalkerRouteAhead(IRoutePathMap* mapSet) : m_mapSet(mapSet) {}
    // Neither is owned; both must outlive their use here.
    void AddRoute(const cvnRCPath* view, const CRoutePathHandle* route) { m_routes[view] = route; }
    bool RouteAheadPolyline(const RouteAheadQuery& query, std::vector<MapPoint>& out) override;
    int32_t RoutePositionIndex(const cvnRCPath* path, double x, double yNegated) override;

private:
    IRoutePathMap* m_mapSet;
    std::map<const cvnRCPath*, const CRoutePathHandle*> m_routes;
};
