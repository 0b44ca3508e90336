#include "UgdsNearest.h"

#include "UGDS.h"
#include "UgdsCellGrid.h"
#include "UgdsKmlShapes.h"
#include "UgdsTrace.h"
#include "cvnGeodesy.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace {

using Pair = std::pair<uint32_t, uint32_t>;  // distance, identifier

bool IsPointKind(UGDS_Object_e kind)
{
    switch (kind) {
    case UGDS_Object_e::Waypoint:
    case UGDS_Object_e::Geocache:
    case UGDS_Object_e::MediaPoint:
    case UGDS_Object_e::SpeedTrap:
    case UGDS_Object_e::CustomPoi:
    case UGDS_Object_e::GeocacheChild:
    case UGDS_Object_e::AddressPoint:
        return true;
    default:
        return false;
    }
}

// A custom point of interest counts only while its data file (numbered from 1 in the high
// half of its flags) is among the selected ones.
bool PoiShown(UGDS& engine, const UgdsCellPoint& point)
{
    return (point.id & 0xF) != 4 || UGDS_FileSelected(engine, point.flags >> 16);
}

bool Listed(const uint32_t* candidates, int count, uint32_t id)
{
    return std::binary_search(candidates, candidates + count, id);
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

uint32_t UGDS_StoreDistance(uint32_t lon1, uint32_t lat1, uint32_t lon2, uint32_t lat2)
{
    const double metres = cvnGeoInverse(UgdsApi::StoreUnitsToLat(lat1), UgdsApi::StoreUnitsToLon(lon1),
                                        UgdsApi::StoreUnitsToLat(lat2), UgdsApi::StoreUnitsToLon(lon2), nullptr,
                                        nullptr, 0);
    return metres >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(std::max(metres, 0.0));
}

int64_t CalculateDistanceToObject(UGDS& engine, UgdsManager::UgdsID_t id, uint32_t lon, uint32_t lat)
{
    if (id == 0)
        return -1;
    const UGDS_Object_e kind = UgdsIds::KindOf(id);
    if (IsPointKind(kind) && kind != UGDS_Object_e::AddressPoint) {
        {
            CSmart_IDT_Entry entry(engine, id, true);
            if (!entry.Ok()) {
                UGDS_Trace("CalculateDistanceToObject: Error #1");
                return -1;
            }
            if (entry.CellReference() == 0)
                return -1;  // a media point without a position
        }
        UgdsCellPoint point;
        if (CP_GetShortInfo(engine, id, point) != 1) {
            UGDS_Trace("CalculateDistanceToObject: Error #2");
            return -1;
        }
        if (!PoiShown(engine, point))
            return -1;
        return UGDS_StoreDistance(lon, lat, point.lon, point.lat);
    }
    if (kind == UGDS_Object_e::AddressPoint) {
        UgdsCellPoint point;
        if (CP_GetShortInfo(engine, id, point) != 1)
            return -1;
        return UGDS_StoreDistance(lon, lat, point.lon, point.lat);
    }
    if (kind == UGDS_Object_e::Polyline || kind == UGDS_Object_e::Polygon) {
        CSmart_IDT_Entry entry(engine, id, true);
        if (!entry.Ok()) {
            UGDS_Trace("CalculateDistanceToObject: Error #3");
            return -1;
        }
        if (!UGDS_FileSelected(engine, entry.Word(5)))
            return -1;
        const uint32_t x = entry.Word(0) / 2 + entry.Word(2) / 2;
        const uint32_t y = entry.Word(1) / 2 + entry.Word(3) / 2;
        return UGDS_StoreDistance(lon, lat, x, y);
    }
    return -1;
}

uint32_t UGDS_CellDistanceBound(uint32_t lon, uint32_t lat, uint32_t xmin, uint32_t ymin, uint32_t xmax,
                                uint32_t ymax)
{
    // Clamping the point into the rectangle in store units is not enough on the sphere: across
    // the date line the near edge is the far one in units, and off the equator the nearest
    // point of a meridian edge lies poleward of the point's latitude.
    const double lat0 = UgdsApi::StoreUnitsToLat(lat);
    const double lon0 = UgdsApi::StoreUnitsToLon(lon);
    const double north = UgdsApi::StoreUnitsToLat(ymin);
    const double south = UgdsApi::StoreUnitsToLat(ymax);
    double metres = 0;
    if (xmin <= lon && lon <= xmax) {
        metres = cvnGeoInverse(lat0, lon0, std::clamp(lat0, south, north), lon0, nullptr, nullptr, 0);
    } else {
        // Along every parallel the nearer meridian edge is nearest; along that edge the
        // distance has one turning point, so the nearest point is an end or that point.
        auto apart = [&](double edge) {
            const double d = std::fabs(edge - lon0);
            return d > 180.0 ? 360.0 - d : d;
        };
        const double west = UgdsApi::StoreUnitsToLon(xmin);
        const double east = UgdsApi::StoreUnitsToLon(xmax);
        const double dWest = apart(west), dEast = apart(east);
        const double edge = dWest <= dEast ? west : east;
        const double dLon = std::min(dWest, dEast);
        auto to = [&](double latitude) { return cvnGeoInverse(lat0, lon0, latitude, edge, nullptr, nullptr, 0); };
        metres = std::min(to(south), to(north));
        if (dLon < 90.0) {
            const double turn = std::atan(std::tan(lat0 * kPi / 180.0) / std::cos(dLon * kPi / 180.0)) * 180.0 / kPi;
            metres = std::min(metres, to(std::clamp(turn, south, north)));
        }
    }
    // A margin for the flat form of short distances and the rounding of store units.
    const double bound = metres * 0.999 - 1.0;
    return bound <= 0 ? 0 : static_cast<uint32_t>(std::min(bound, 4294967294.0));
}

int CP_PrepareCPListByNearest(UGDS& engine, uint32_t lon, uint32_t lat, std::vector<uint32_t>& out,
                              const uint32_t* candidates, int count, const UgdsNearest::Inclusion& flags)
{
    const size_t before = out.size();
    // The pairs grow with the points taken: an address-book entry has several address points,
    // so the number of candidates is no bound.
    std::vector<Pair> pairs;
    const bool shapes = flags[4] || flags[12] || flags[13];
    try {
        if (candidates != nullptr && (count <= UgdsNearest::kDirectLimit || shapes)) {
            for (int i = 0; i < count; ++i) {
                const int64_t d = CalculateDistanceToObject(engine, candidates[i], lon, lat);
                if (d >= 0)
                    pairs.emplace_back(static_cast<uint32_t>(d), candidates[i]);
            }
            std::sort(pairs.begin(), pairs.end());
            for (const Pair& p : pairs)
                out.push_back(p.second);
            return static_cast<int>(out.size() - before);
        }
        const uint32_t cells = UgdsGrid::CellCount(engine);
        std::vector<Pair> order;
        order.reserve(cells + 1);
        for (uint32_t i = 0; i < cells; ++i) {
            const UgdsGrid::Cell c = UgdsGrid::CellAt(engine, i);
            if (c.count == 0)
                continue;
            order.emplace_back(UGDS_CellDistanceBound(lon, lat, c.xmin(), c.ymin(), c.xmax(), c.ymax()), i);
        }
        std::sort(order.begin(), order.end());
        order.emplace_back(0xFFFFFFFFu, 0xFFFFFFFFu);
        const UgdsInitParams_t& params = engine.Params();
        std::vector<UgdsCellPoint> points;
        for (size_t k = 0; k + 1 < order.size(); ++k) {
            points.clear();
            if (!UgdsGrid::CellPoints(engine, order[k].second, points)) {
                UGDS_Trace("CP_PrepareCPListByNearest: Error #2");
                return -1;
            }
            const size_t pending = pairs.size();
            for (const UgdsCellPoint& p : points) {
                if (!flags[p.id & 0xF] || (candidates != nullptr && !Listed(candidates, count, p.id)) ||
                    !PoiShown(engine, p))
                    continue;
                pairs.emplace_back(UGDS_StoreDistance(lon, lat, p.lon, p.lat), p.id);
            }
            // Whatever is nearer than the next cell can get is final; the pending rest is
            // sorted already.
            std::sort(pairs.begin() + static_cast<std::ptrdiff_t>(pending), pairs.end());
            std::inplace_merge(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(pending), pairs.end());
            const uint32_t next = order[k + 1].first;
            size_t moved = 0;
            while (moved < pairs.size() && (pairs[moved].first < next || next == 0xFFFFFFFFu))
                out.push_back(pairs[moved++].second);
            pairs.erase(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(moved));
            if (params.placement != nullptr) {
                engine.SetFlag(UGDS::kFlagNearestCallback, true);
                const int more = params.placement(params.user, static_cast<int>(out.size()));
                engine.SetFlag(UGDS::kFlagNearestCallback, false);
                if (more == 0)
                    break;
            }
        }
    } catch (const std::bad_alloc&) {
        engine.SetError(UGDS_ERR_MEMORY, 0);
        return -1;
    }
    return static_cast<int>(out.size() - before);
}
