// The near search's in-memory place map seen through a search map of the searchers' own: its
// categories also answer place counts, display codes, names and group strings; its layer
// items' readers also answer the corridor query (each place's nearest point on the polyline,
// measured flat with the cosine of its latitude); and its routing side is a walker given by
// the test.
#pragma once

#include "CPlaceRouteSearch.h"
#include "CPlaceSearcher.h"
#include "NearSearchFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace cvnPlaceSearcherTesting {

// A corridor query as a reader was given it.
struct GivenCorridor {
    std::vector<MapPoint> points;
    uint16_t width = 0;
    std::vector<uint8_t> pairs;
};

using cvnNearTesting::FixtureSearchMap;
using cvnPlaceTesting::FixturePlace;
using cvnPlaceTesting::PlaceMap;

// The categories of the fixture with the counts, codes and names the searchers read.
class CountingCategories final : public IPlaceCategorySource {
public:
    CountingCategories(const PlaceMap& map, IPlaceCategorySource& inner) : m_map(map), m_inner(inner) {}
    int16_t CategoryCount() override { return m_inner.CategoryCount(); }
    int16_t SubcategoryCount(int16_t c) override { return m_inner.SubcategoryCount(c); }
    int16_t CategoryCode(int16_t c) override { return m_inner.CategoryCode(c); }
    int16_t SubcategoryCode(int16_t c, int16_t s) override { return m_inner.SubcategoryCode(c, s); }
    bool GroupHolds(int16_t g, int16_t c, int16_t s) override { return m_inner.GroupHolds(g, c, s); }
    uint16_t ItemOfCategory(int16_t code) override { return m_inner.ItemOfCategory(code); }
    bool CategoriesOfGroup(int16_t g, std::vector<int16_t>& codes) override { return m_inner.CategoriesOfGroup(g, codes); }
    void AllItems(std::vector<uint16_t>& items) override { m_inner.AllItems(items); }
    bool AttributeNames(int16_t c, int16_t s, std::vector<std::string>& names) override
    {
        return m_inner.AttributeNames(c, s, names);
    }
    int32_t PlaceCount(int16_t c, int16_t s) override
    {
        int32_t n = 0;
        for (const FixturePlace& p : m_map.places) {
            if (p.category == c + 1 && (s == -1 || p.subcategory == s + 1)) {
                ++n;
            }
        }
        return n;
    }
    // Categories show 100 + index; of the subcategories only the first has a code of its own.
    uint16_t DisplayCode(int16_t c, int16_t s) override
    {
        if (c < 0 || c >= CategoryCount()) {
            return 0xFFFF;
        }
        if (s == -1) {
            return static_cast<uint16_t>(100 + c);
        }
        return s == 0 ? static_cast<uint16_t>(200 + c) : uint16_t{0xFFFF};
    }
    bool CategoryName(int16_t c, int16_t s, char* out, size_t size) override
    {
        if (c < 0 || c >= CategoryCount() || s >= SubcategoryCount(c)) {
            return false;
        }
        const auto& category = m_map.categories[static_cast<size_t>(c)];
        const std::string& name = s < 0 ? category.name : category.subcategories[static_cast<size_t>(s)].name;
        std::snprintf(out, size, "%s", name.c_str());
        return true;
    }
    const char* GroupString(int index) override
    {
        return index >= 0 && static_cast<size_t>(index) < m_map.groups.size()
                   ? m_map.groups[static_cast<size_t>(index)].name.c_str()
                   : nullptr;
    }
    bool HasGroups() override { return hasGroups; }
    bool hasGroups = false;

private:
    const PlaceMap& m_map;
    IPlaceCategorySource& m_inner;
};

// A layer item's reader that also answers corridor queries over its places.
class CorridorReader final : public IPlaceCellReader {
public:
    struct Hit {
        int32_t record;
        int32_t vertex;
        MapPoint nearest;
        uint16_t metres;
    };

    CorridorReader(const PlaceMap& map, std::vector<int32_t> records, std::vector<int32_t> twice,
                   std::vector<GivenCorridor>* queries)
        : m_map(map), m_records(std::move(records)), m_twice(std::move(twice)), m_queries(queries)
    {
    }
    bool StartNear(const MapPoint&, uint32_t, uint32_t) override { return false; }
    bool StartBox(double, double, double, double) override { return false; }
    bool StartCorridor(const PlaceCorridorQuery& corridor) override
    {
        if (m_queries != nullptr) {
            GivenCorridor given;
            given.points.assign(corridor.points, corridor.points + corridor.pointCount);
            given.width = corridor.width;
            if (corridor.pairs != nullptr) {
                given.pairs.assign(corridor.pairs, corridor.pairs + 2 * corridor.pairCount);
            }
            m_queries->push_back(std::move(given));
        }
        m_hits.clear();
        m_at = 0;
        for (int32_t r : m_records) {
            const FixturePlace& p = m_map.places[static_cast<size_t>(r - 1)];
            if (!PairAccepted(corridor, p)) {
                continue;
            }
            Hit hit{r, -1, {}, 0};
            double best = 1e300;
            const MapPoint at = cvnNearTesting::ToDegrees(p.point.x, p.point.y);
            const double c = std::cos(at.y * M_PI / 180.0);
            for (uint16_t i = 0; i + 1 < corridor.pointCount; ++i) {
                const MapPoint a = corridor.points[i];
                const MapPoint b = corridor.points[i + 1];
                const double ex = (b.x - a.x) * c, ey = b.y - a.y;
                const double px = (at.x - a.x) * c, py = at.y - a.y;
                const double length = ex * ex + ey * ey;
                const double t = length > 0.0 ? std::clamp((px * ex + py * ey) / length, 0.0, 1.0) : 0.0;
                const double dx = px - t * ex, dy = py - t * ey;
                const double d = std::sqrt(dx * dx + dy * dy) * 111120.0;
                if (d < best) {
                    best = d;
                    hit.vertex = i;
                    hit.nearest = MapPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
                }
            }
            if (best <= corridor.width) {
                hit.metres = static_cast<uint16_t>(std::min(best, 65535.0));
                m_hits.push_back(hit);
                // A place lying in two cells is met twice, the second time nearer.
                if (std::find(m_twice.begin(), m_twice.end(), r) != m_twice.end()) {
                    Hit again = hit;
                    again.metres = static_cast<uint16_t>(hit.metres / 3);
                    m_hits.push_back(again);
                }
            }
        }
        return !m_hits.empty();
    }
    IPlaceNearFeature* Next() override
    {
        if (m_at >= m_hits.size()) {
            return nullptr;
        }
        m_current = m_hits[m_at++];
        m_feature.Set(&m_map.places[static_cast<size_t>(m_current.record - 1)], m_current.record,
                      kPlaceKindPlaceRecord);
        return &m_feature;
    }
    bool HasMoreRings() override { return false; }
    uint32_t ReachedMetres() override { return 0; }
    void SetNextRing(uint32_t) override {}
    bool AdvanceRing() override { return false; }
    void Close() override { closed = true; }
    int32_t CorridorVertex() override { return m_current.vertex; }
    bool CorridorNearestPoint(MapPoint* out) override
    {
        *out = m_current.nearest;
        return true;
    }
    uint16_t CorridorDistance() override { return m_current.metres; }

    bool closed = false;

private:
    static bool PairAccepted(const PlaceCorridorQuery& corridor, const FixturePlace& p)
    {
        if (corridor.pairCount == 0) {
            return true;
        }
        for (uint16_t i = 0; i < corridor.pairCount; ++i) {
            const uint8_t code = corridor.pairs[2 * i];
            const uint8_t sub = corridor.pairs[2 * i + 1];
            if (code == p.category && (sub == 255 || sub == p.subcategory)) {
                return true;
            }
        }
        return false;
    }

    const PlaceMap& m_map;
    std::vector<int32_t> m_records;
    std::vector<int32_t> m_twice;
    std::vector<GivenCorridor>* m_queries;
    std::vector<Hit> m_hits;
    size_t m_at = 0;
    Hit m_current{};
    cvnNearTesting::FixtureFeature m_feature;
};

// Same place when the record numbers are equal (the places of the fixture are records).
class RecordIdentity final : public IPlaceIdentity {
public:
    int32_t PlaceIdOfRecord(int32_t record) override
    {
        return static_cast<int32_t>(cvnPlaceTesting::CPlaceMapWriter::kRecordIdTop | uint32_t(record));
    }
    int32_t RecordOfPlace(int32_t placeId, const int32_t[3]) override { return placeId & 0xFFFFFF; }
};

// The search map of the searchers: the fixture's, with the counting categories, the corridor
// readers and the test's routing side.
class SearcherMap final : public IPlaceSearchMap {
public:
    explicit SearcherMap(FixtureSearchMap& inner) : inner(inner), categories(inner.Map(), inner.Categories()) {}

    IPlaceCategorySource& Categories() override { return categories; }
    bool ExternalNames() override { return inner.ExternalNames(); }
    std::unique_ptr<IPlaceCellReader> OpenItem(uint16_t item, PlaceCellGrid* grid, bool* hasGrid) override
    {
        opened.push_back(item);
        if (!corridors) {
            return inner.OpenItem(item, grid, hasGrid);
        }
        if (item >= 2) {
            return nullptr;
        }
        std::vector<int32_t> records;
        for (size_t r = 1; r <= inner.Map().places.size(); ++r) {
            if (inner.Map().places[r - 1].layer == item) {
                records.push_back(static_cast<int32_t>(r));
            }
        }
        *hasGrid = false;
        return std::make_unique<CorridorReader>(inner.Map(), std::move(records), twice, &queries);
    }
    uint32_t RecordCount() override { return noRecordCount ? 0 : inner.RecordCount(); }
    bool KeyBounds(int16_t key, int32_t* first, int32_t* last) override { return inner.KeyBounds(key, first, last); }
    bool KeyText(int16_t key, int32_t record, char* buffer, size_t size) override
    {
        return inner.KeyText(key, record, buffer, size);
    }
    int32_t PlaceIdOfRecord(int32_t record) override { return inner.PlaceIdOfRecord(record); }
    const CDbCollation& KeyCollation(int16_t key) override { return inner.KeyCollation(key); }
    const CDbCollation& DefaultCollation() override { return inner.DefaultCollation(); }
    bool ReadPlaceName(int32_t placeId, char* buffer, size_t size) override
    {
        return inner.ReadPlaceName(placeId, buffer, size);
    }
    bool LoadBrowseRecord(int16_t key, int32_t record, uint8_t* category, uint8_t* subcategory,
                          int16_t* group) override
    {
        return inner.LoadBrowseRecord(key, record, category, subcategory, group);
    }
    IPlaceIdentity* Identity() override { return &identity; }
    IRouteAheadSource* RouteAhead() override { return routeAhead; }

    FixtureSearchMap& inner;
    CountingCategories categories;
    RecordIdentity identity;
    IRouteAheadSource* routeAhead = nullptr;
    bool corridors = true;
    bool noRecordCount = false;   // a place table that does not tell its record count
    std::vector<int32_t> twice;   // records each corridor meets twice
    std::vector<uint16_t> opened;
    std::vector<GivenCorridor> queries;
};

// The fixture's map list.
class FixtureMapList final : public IPlaceMapList {
public:
    int Count() override { return static_cast<int>(engineMaps.size()); }
    IPlaceEngineMap* EngineMap(int i) override { return engineMaps[static_cast<size_t>(i)]; }
    IPlaceSearchMap* SearchMap(int i) override { return searchMaps[static_cast<size_t>(i)]; }
    std::vector<IPlaceEngineMap*> engineMaps;
    std::vector<IPlaceSearchMap*> searchMaps;
};

}  // namespace cvnPlaceSearcherTesting
