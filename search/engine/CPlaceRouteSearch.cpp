#include "CPlaceRouteSearch.h"

#include "CPlaceSearchEngine.h"
#include "RoutePathHandles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Degrees to metres of the along-route key (1 / 0.000009).
constexpr double kRouteMetresPerDegree = 111111.111111;
constexpr uint32_t kRouteKeyPartMax = 0xFFFF;
constexpr uint8_t kAnyCode = 255;

// A width in km as the 16-bit metres of the corridor query.
uint16_t CorridorWidthMetres(float widthKm)
{
    const float metres = widthKm * 1000.0f;
    if (!(metres > 0.0f)) {
        return 0;
    }
    return metres >= 65535.0f ? uint16_t{0xFFFF} : static_cast<uint16_t>(static_cast<unsigned>(metres));
}

uint32_t VertexPart(int32_t vertex)
{
    return vertex < 0 || static_cast<uint32_t>(vertex) > kRouteKeyPartMax ? kRouteKeyPartMax
                                                                          : static_cast<uint32_t>(vertex);
}

}  // namespace

bool CPathWalkerRouteAhead::RouteAheadPolyline(const RouteAheadQuery& query, std::vector<MapPoint>& out)
{
    out.clear();
    const auto it = m_routes.find(query.path);
    if (m_mapSet == nullptr || query.path == nullptr || it == m_routes.end() || it->second == nullptr) {
        return false;
    }
    PathWalkRequest walk;
    walk.path = it->second;
    walk.startSegment = query.segment;
    walk.startX = query.x;
    walk.startY = -query.yNegated;
    walk.distanceLimit = query.lengthMetres;
    PointArray points;
    const bool walked = PathWalker(m_mapSet).Walk(walk, points);
    if (walked) {
        out.reserve(points.count);
        for (uint32_t i = 0; i < points.count; ++i) {
            out.push_back(MapPoint{points.items[i].x, points.items[i].y});
        }
    }
    FreePointArray(points);
    return walked && !out.empty();
}

int32_t CPathWalkerRouteAhead::RoutePositionIndex(const cvnRCPath* path, double x, double yNegated)
{
    const auto it = m_routes.find(path);
    if (m_mapSet == nullptr || path == nullptr || it == m_routes.end() || it->second == nullptr) {
        return -1;
    }
    GeoPoint foot{0.0, 0.0};
    return it->second->FindNearestSegment(m_mapSet, GeoPoint{x, -yNegated}, &foot);
}

int32_t CPlaceSearchEngine::RoutePositionIndex(const cvnRCPath* path, double x, double y)
{
    IRouteAheadSource* route = IsBound() ? m_search->RouteAhead() : nullptr;
    return route != nullptr ? route->RoutePositionIndex(path, x, -y) : -1;
}

int CPlaceSearchEngine::SearchAlongRoute(const CRouteSearchRequest& request)
{
    m_mode = kModeNone;
    m_visible = 0;
    m_cursor.Reset();
    m_lastOutput = nullptr;
    List().Clear();
    if (!IsBound() || request.criteria == nullptr || request.criterionCount < 1 ||
        request.sortMode < kRouteSortByVertex || request.sortMode > kRouteSortByDistance) {
        return kPlaceBadState;
    }
    IPlaceCategorySource& categories = m_search->Categories();
    m_filter.Clear();
    m_filter.SetAttributeTexts(categories, m_search->DefaultCollation(), nullptr, 0);
    m_frame.SetCentre(MapPoint{request.x, request.y}, 0.0);
    m_nameField = -1;
    m_nameSubField = -1;
    m_hasName = false;
    m_baseRange = false;
    m_nearestFirst = false;
    m_notifier = nullptr;
    m_flags = 0;
    m_wanted = request.wanted;
    List().Reset(request.wanted);
    List().SetSorted(request.sortMode != kRouteSortByVertex);
    List().Clear();
    m_mode = kModeResults;
    Current().Reset();
    m_featuresRead = 0;
    m_featuresEvaluated = 0;
    m_cellsVisited = 0;
    m_nameTestCount = 0;

    const auto fail = [this]() {
        List().Clear();
        m_visible = 0;
        m_mode = kModeNone;
        return kPlaceBadState;
    };
    IRouteAheadSource* route = m_search->RouteAhead();
    std::vector<MapPoint> polyline;
    RouteAheadQuery ahead;
    ahead.path = request.path;
    ahead.segment = request.segment;
    ahead.x = request.x;
    ahead.yNegated = -request.y;
    ahead.lengthMetres = static_cast<float>(static_cast<double>(request.lengthKm) * 1000.0);
    if (route == nullptr || !route->RouteAheadPolyline(ahead, polyline) || polyline.empty()) {
        return fail();
    }
    // The query counts points in 16 bits: a longer polyline is cut.
    if (polyline.size() > 0xFFFF) {
        polyline.resize(0xFFFF);
    }

    const std::vector<PlaceRouteCriterion> criteria(request.criteria, request.criteria + request.criterionCount);
    bool anyCategory = false;
    std::vector<uint8_t> pairs;
    std::vector<uint16_t> wantedItems;
    for (const PlaceRouteCriterion& c : criteria) {
        if (c.categoryIndex == -1) {
            anyCategory = true;
            continue;
        }
        const int16_t code = categories.CategoryCode(c.categoryIndex);
        const int16_t sub = c.subcategoryIndex == -1 ? int16_t{kAnyCode}
                                                     : categories.SubcategoryCode(c.categoryIndex, c.subcategoryIndex);
        pairs.push_back(static_cast<uint8_t>(code));
        pairs.push_back(static_cast<uint8_t>(sub));
        wantedItems.push_back(categories.ItemOfCategory(code));
    }
    if (anyCategory || pairs.size() / 2 > 0xFFFF) {
        pairs.clear();
    }
    PlaceCorridorQuery corridor;
    corridor.points = polyline.data();
    corridor.pointCount = static_cast<uint16_t>(polyline.size());
    corridor.width = CorridorWidthMetres(request.widthKm);
    corridor.pairs = pairs.empty() ? nullptr : pairs.data();
    corridor.pairCount = static_cast<uint16_t>(pairs.size() / 2);

    // Each criterion's name test, under the collation of its category's key.
    struct Prepared {
        const PlaceRouteCriterion* criterion;
        int16_t code;
        int16_t subcode;
        char name[CPlaceRecord::kNameBytes + 1];
        const CDbCollation* collation;
    };
    std::vector<Prepared> prepared(criteria.size());
    for (size_t i = 0; i < criteria.size(); ++i) {
        const PlaceRouteCriterion& c = criteria[i];
        Prepared& p = prepared[i];
        p.criterion = &c;
        p.code = c.categoryIndex == -1 ? int16_t{-1} : categories.CategoryCode(c.categoryIndex);
        p.subcode = c.subcategoryIndex == -1 ? int16_t{-1}
                                             : categories.SubcategoryCode(c.categoryIndex, c.subcategoryIndex);
        // The caller's text is bounded by its field, terminated or not.
        const void* end = std::memchr(c.name, '\0', sizeof c.name);
        const size_t length = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - c.name)
                                             : sizeof c.name;
        const size_t kept = std::min<size_t>(length, CPlaceRecord::kNameBytes);
        std::memcpy(p.name, c.name, kept);
        p.name[kept] = '\0';
        p.collation = c.categoryIndex >= 0 ? &m_search->KeyCollation(c.categoryIndex) : &m_search->DefaultCollation();
    }
    const auto accepts = [&](Prepared& p, IPlaceNearFeature& feature, int32_t identifier) {
        const PlaceRouteCriterion& c = *p.criterion;
        if (p.code != -1 && feature.Category() != p.code) {
            return false;
        }
        if (p.subcode != -1 && feature.Subcategory() != p.subcode) {
            return false;
        }
        if (c.group == CPlaceCategoryFilter::kAnyGroup ? feature.Group() == 0
                                                       : (c.group != -1 && feature.Group() != c.group)) {
            return false;
        }
        if (p.name[0] == '\0') {
            return true;
        }
        m_nameTest.Set(*p.collation, p.name, static_cast<uint32_t>(c.flags));
        ++m_nameTestCount;
        return TestFeatureName(feature, identifier);
    };

    std::vector<uint16_t> items;
    categories.AllItems(items);
    std::vector<uint16_t> visited;
    for (uint16_t item : items) {
        if (!anyCategory && std::find(wantedItems.begin(), wantedItems.end(), item) == wantedItems.end()) {
            continue;
        }
        // A value listed twice is read once: its places would be offered twice.
        if (std::find(visited.begin(), visited.end(), item) != visited.end()) {
            continue;
        }
        visited.push_back(item);
        PlaceCellGrid grid;
        bool hasGrid = false;
        std::unique_ptr<IPlaceCellReader> reader = m_search->OpenItem(item, &grid, &hasGrid);
        if (reader == nullptr) {
            continue;
        }
        if (!reader->StartCorridor(corridor)) {
            reader->Close();
            continue;
        }
        ++m_cellsVisited;
        while (IPlaceNearFeature* feature = reader->Next()) {
            ++m_featuresRead;
            const int32_t identifier = feature->Identifier();
            const Prepared* accepting = nullptr;
            for (Prepared& p : prepared) {
                if (accepts(p, *feature, identifier)) {
                    accepting = &p;
                    break;
                }
            }
            if (accepting == nullptr) {
                continue;
            }
            ++m_featuresEvaluated;
            m_flags = static_cast<uint32_t>(accepting->criterion->flags);
            FillCurrent(*feature);
            uint32_t key = 0;
            const int32_t vertex = reader->CorridorVertex();
            switch (request.sortMode) {
            case kRouteSortAlong: {
                uint32_t along = kRouteKeyPartMax;
                MapPoint w{};
                if (vertex >= 0 && static_cast<size_t>(vertex) < polyline.size() && reader->CorridorNearestPoint(&w)) {
                    const MapPoint& v = polyline[static_cast<size_t>(vertex)];
                    const double e = (std::fabs(v.x - w.x) + std::fabs(v.y - w.y)) * kRouteMetresPerDegree;
                    along = e > 65535.0 || !(e >= 0.0) ? kRouteKeyPartMax : static_cast<uint32_t>(e);
                }
                key = (VertexPart(vertex) << 16) | along;
                break;
            }
            case kRouteSortByDistance:
                key = reader->CorridorDistance();
                break;
            default:
                key = VertexPart(vertex);
                break;
            }
            IPlaceIdentity* identity = (m_flags & kPlaceReplaceNearer) != 0 ? m_search->Identity() : nullptr;
            List().Offer(key, Current(), HasUniqueNumbers(), identity);
        }
        reader->Close();
    }
    m_feature = nullptr;
    m_visible = List().Count();
    List().Sort();
    m_mode = kModeResults;
    return kPlaceOk;
}
