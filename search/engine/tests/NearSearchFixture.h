// A place map held in memory for the near search and the browse: the place map fixture's
// places (categories, names, groups, texts) spread over a square of about 100 x 100 km from
// 8 E, 47 N, its place table sorted by category and name (record numbers in name order within
// each category's key), and each place layer's cell reader delivering its places in rings of
// distance, every ring in storage order, as the map's cell readers do.
#pragma once

#include "CPlaceSearchEngine.h"

#include "CImageList.h"
#include "CPlaceMapWriter.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cvnNearTesting {

using cvnPlaceTesting::FixturePlace;
using cvnPlaceTesting::PlaceMap;

constexpr double kWest = 8.0;
constexpr double kSouth = 47.0;
constexpr double kDegreesPerUnit = 1e-5;
// 100 km north and east at 47.5 N (the cosine of 48 degrees).
constexpr int32_t kSpanX = 134400;
constexpr int32_t kSpanY = 90000;

inline MapPoint ToDegrees(int32_t x, int32_t y)
{
    return MapPoint{kWest + x * kDegreesPerUnit, kSouth + y * kDegreesPerUnit};
}

// The fixture's places over the square, with record numbers: places[r - 1] is record r.
inline PlaceMap SpreadPlaces(size_t count, uint32_t seed = 777)
{
    PlaceMap map = cvnPlaceTesting::CPlaceMapWriter::Generate(count, 1);
    uint32_t random = seed;
    const auto next = [&random]() {
        random = random * 1664525u + 1013904223u;
        return random >> 8;
    };
    for (FixturePlace& p : map.places) {
        p.point = {static_cast<int32_t>(next() % kSpanX), static_cast<int32_t>(next() % kSpanY)};
    }
    // The table's order: by category, then by name without case; record numbers follow it.
    std::stable_sort(map.places.begin(), map.places.end(), [](const FixturePlace& a, const FixturePlace& b) {
        if (a.category != b.category) {
            return a.category < b.category;
        }
        return DbNoCaseCollation().Compare(a.name.c_str(), b.name.c_str(), true) < 0;
    });
    for (size_t i = 0; i < map.places.size(); ++i) {
        map.places[i].id = cvnPlaceTesting::CPlaceMapWriter::kRecordIdTop | static_cast<uint32_t>(i + 1);
        map.places[i].uniqueNumber = 0;
    }
    return map;
}

// One place as the near search reads it.
class FixtureFeature final : public IPlaceNearFeature {
public:
    void Set(const FixturePlace* place, int32_t record, uint8_t kind)
    {
        m_place = place;
        m_record = record;
        m_kind = kind;
    }
    const FixturePlace* Place() const { return m_place; }
    int32_t Record() const { return m_record; }

    uint8_t RecordKind() override { return m_kind; }
    int16_t Group() override { return static_cast<int16_t>(m_place->group); }
    bool GridPoint(int32_t out[2]) override
    {
        out[0] = m_place->point.x;
        out[1] = m_place->point.y;
        return true;
    }
    bool BoxCentre(MapPoint* out) override
    {
        *out = ToDegrees(m_place->point.x, m_place->point.y);
        return true;
    }
    bool NearestPoint(const MapPoint&, MapPoint* out) override { return BoxCentre(out); }
    bool ContainsPoint(const MapPoint&) override { return false; }
    const char* AttributeText(int16_t attribute) override
    {
        return attribute >= 0 && static_cast<size_t>(attribute) < m_place->texts.size()
                   ? m_place->texts[static_cast<size_t>(attribute)].c_str()
                   : nullptr;
    }
    bool IsPlace() override { return m_kind == kPlaceKindPlaceRecord; }
    int32_t Identifier() override { return static_cast<int32_t>(m_place->id); }
    uint8_t Category() override { return m_place->category; }
    uint8_t Subcategory() override { return m_place->subcategory; }
    uint32_t UniqueNumber() override { return m_place->uniqueNumber; }
    void Position(int32_t out[3]) override { PositionOf(m_record, out); }
    bool BoxCorner(double* minX, double* minY) override
    {
        const MapPoint p = ToDegrees(m_place->point.x, m_place->point.y);
        *minX = p.x;
        *minY = p.y;
        return true;
    }
    const char* Name() override { return m_place->name.c_str(); }
    uint32_t TextCount() override { return static_cast<uint32_t>(m_place->texts.size()); }
    const char* TextAt(uint32_t index) override { return m_place->texts[index].c_str(); }
    bool AttributeCategory(uint8_t*, uint8_t*) override { return false; }

    // A record's feature position: (1 << 16 | 10), 1, record.
    static void PositionOf(int32_t record, int32_t out[3])
    {
        out[0] = static_cast<int32_t>((1u << 16) | 10u);
        out[1] = 1;
        out[2] = record;
    }

private:
    const FixturePlace* m_place = nullptr;
    int32_t m_record = 0;
    uint8_t m_kind = kPlaceKindPlaceRecord;
};

// The rings of distance a fixture reader delivers, as the map's cell readers step them: the
// first as wide as asked (5000 m when 0), the next as set; the last ends at the radius, which it
// includes. A reader delivers what lies from inner to before outer.
struct FixtureRings {
    void Start(uint32_t radiusMetres, uint32_t firstRingMetres)
    {
        radius = radiusMetres;
        width = firstRingMetres != 0 ? firstRingMetres : 5000;
        inner = 0;
        outer = Outer(width);
    }
    bool HasMore() const { return outer < radius; }
    void SetNext(uint32_t metres) { width = metres != 0 ? metres : width; }
    // False when the last ring was the current one.
    bool Advance()
    {
        if (!HasMore()) {
            return false;
        }
        inner = outer;
        outer = Outer(outer + width);
        return true;
    }

    uint32_t radius = 0;
    uint32_t width = 5000;
    uint32_t inner = 0;
    uint32_t outer = 0;

private:
    uint32_t Outer(uint32_t metres) const { return metres >= radius ? radius + 1 : metres; }
};

// A layer item's reader over its places: rings of distance from the centre (the first as
// wide as asked, 5000 m when 0; the next as set), each ring in storage order.
class FixtureReader final : public IPlaceCellReader {
public:
    FixtureReader(const PlaceMap& map, std::vector<int32_t> records, uint16_t item, std::vector<uint16_t>* scans)
        : m_map(map), m_records(std::move(records)), m_item(item), m_scans(scans)
    {
    }
    bool StartNear(const MapPoint& centre, uint32_t radiusMetres, uint32_t firstRingMetres) override
    {
        m_box = false;
        m_centre = MapPoint{centre.x, -centre.y};
        m_rings.Start(radiusMetres, firstRingMetres);
        m_at = 0;
        return true;
    }
    bool StartBox(double west, double east, double south, double north) override
    {
        m_box = true;
        m_hits.clear();
        for (int32_t r : m_records) {
            const MapPoint p = PointOf(r);
            if (p.x >= west && p.x <= east && p.y >= south && p.y <= north) {
                m_hits.push_back(r);
            }
        }
        m_at = 0;
        return !m_hits.empty();
    }
    IPlaceNearFeature* Next() override
    {
        if (m_box) {
            if (m_at >= m_hits.size()) {
                return nullptr;
            }
            const int32_t r = m_hits[m_at++];
            m_feature.Set(&m_map.places[static_cast<size_t>(r - 1)], r, m_kind);
            return &m_feature;
        }
        while (m_at < m_records.size()) {
            const int32_t r = m_records[m_at++];
            const uint32_t d = MetresOf(r);
            if (d >= m_rings.inner && d < m_rings.outer) {
                m_feature.Set(&m_map.places[static_cast<size_t>(r - 1)], r, m_kind);
                ++m_delivered;
                return &m_feature;
            }
        }
        if (m_scans != nullptr) {
            m_scans->push_back(m_item);
        }
        return nullptr;
    }
    bool HasMoreRings() override { return m_rings.HasMore(); }
    uint32_t ReachedMetres() override { return m_rings.outer; }
    void SetNextRing(uint32_t metres) override { m_rings.SetNext(metres); }
    bool AdvanceRing() override
    {
        if (!m_rings.Advance()) {
            return false;
        }
        m_at = 0;
        return true;
    }
    void Close() override { m_closed = true; }

    uint8_t m_kind = kPlaceKindPlaceRecord;
    bool m_closed = false;
    int m_delivered = 0;

private:
    MapPoint PointOf(int32_t r) const
    {
        const FixturePlace& p = m_map.places[static_cast<size_t>(r - 1)];
        return ToDegrees(p.point.x, p.point.y);
    }
    // As the output place measures it: from the place (its latitude's cosine) to the centre.
    uint32_t MetresOf(int32_t r) const
    {
        const MapPoint p = PointOf(r);
        return static_cast<uint32_t>(PlaceDistanceKm(MapPoint{p.x, -p.y}, m_centre) * 1000.0f);
    }

    const PlaceMap& m_map;
    std::vector<int32_t> m_records;
    std::vector<int32_t> m_hits;
    uint16_t m_item;
    std::vector<uint16_t>* m_scans;
    FixtureFeature m_feature;
    bool m_box = false;
    MapPoint m_centre{};
    FixtureRings m_rings;
    size_t m_at = 0;
};

// The map's categories and name-group table: FOOD and FUEL on item 0, LODGING and SHOPS on 1.
class FixtureCategories final : public IPlaceCategorySource {
public:
    explicit FixtureCategories(const PlaceMap& map) : m_map(map) {}
    int16_t CategoryCount() override { return static_cast<int16_t>(m_map.categories.size()); }
    int16_t SubcategoryCount(int16_t c) override
    {
        return c >= 0 && c < CategoryCount() ? static_cast<int16_t>(m_map.categories[size_t(c)].subcategories.size())
                                             : int16_t{0};
    }
    int16_t CategoryCode(int16_t c) override { return c >= 0 && c < CategoryCount() ? int16_t(c + 1) : int16_t{255}; }
    int16_t SubcategoryCode(int16_t c, int16_t s) override
    {
        return s >= 0 && s < SubcategoryCount(c) ? int16_t(s + 1) : int16_t{255};
    }
    bool GroupHolds(int16_t group, int16_t code, int16_t subcode) override
    {
        for (const cvnPlaceTesting::PlaceGroup& g : m_map.groups) {
            if (g.group != group) {
                continue;
            }
            for (const auto& [c, s] : g.pairs) {
                if ((code == -1 || c == code) && (subcode == -1 || s == subcode)) {
                    return true;
                }
            }
        }
        return false;
    }
    uint16_t ItemOfCategory(int16_t code) override
    {
        for (size_t l = 0; l < m_map.layerCategories.size(); ++l) {
            for (uint8_t c : m_map.layerCategories[l]) {
                if (c == code) {
                    return static_cast<uint16_t>(l);
                }
            }
        }
        return 0xFFFF;
    }
    // The groups with places of (code, subcode); 255 takes any.
    bool GroupsOfPair(int16_t code, int16_t subcode, std::vector<int16_t>& groups) override
    {
        groups.clear();
        for (const cvnPlaceTesting::PlaceGroup& g : m_map.groups) {
            if (GroupHolds(static_cast<int16_t>(g.group), code == 255 ? -1 : code, subcode == 255 ? -1 : subcode)) {
                groups.push_back(static_cast<int16_t>(g.group));
            }
        }
        return true;
    }
    bool CategoriesOfGroup(int16_t group, std::vector<int16_t>& codes) override
    {
        codes.clear();
        for (int16_t code = 1; code <= CategoryCount(); ++code) {
            if (GroupHolds(group, code, -1)) {
                codes.push_back(code);
            }
        }
        return true;
    }
    void AllItems(std::vector<uint16_t>& items) override
    {
        items.clear();
        for (size_t l = 0; l < m_map.layerCategories.size(); ++l) {
            items.push_back(static_cast<uint16_t>(l));
        }
    }
    bool AttributeNames(int16_t c, int16_t s, std::vector<std::string>& names) override
    {
        names.clear();
        if (s < 0 || s >= SubcategoryCount(c)) {
            return false;
        }
        names = m_map.categories[size_t(c)].subcategories[size_t(s)].attributes;
        std::sort(names.begin(), names.end());
        return !names.empty();
    }

private:
    const PlaceMap& m_map;
};

// The map as both the engine base and the near search see it; the output place's owner
// stands on one record at a time.
class FixtureSearchMap final : public IPlaceSearchMap, public IPlaceEngineMap, public IOutputPlaceOwner {
public:
    explicit FixtureSearchMap(const PlaceMap& map) : m_map(map), m_categories(map)
    {
        m_groups.recordIndex = {0};
        m_groups.mainEntry = 0;
        m_records.push_back(PlaceMapRecord{0, "All places", false, {0, 1}});
        for (size_t r = 1; r <= map.places.size(); ++r) {
            const FixturePlace& p = map.places[r - 1];
            m_layerRecords[p.layer].push_back(static_cast<int32_t>(r));
            const auto key = static_cast<int16_t>(p.category - 1);
            if (m_keys.count(key) == 0) {
                m_keys[key] = {static_cast<int32_t>(r), static_cast<int32_t>(r)};
            }
            m_keys[key].second = static_cast<int32_t>(r);
        }
    }

    const PlaceMap& Map() const { return m_map; }
    std::vector<uint16_t> scans;
    std::vector<FixtureReader*> readers;   // of the last search, while it runs
    bool externalNames = false;
    uint8_t kind = kPlaceKindPlaceRecord;
    // Items that have no data.
    std::vector<uint16_t> missing;
    int keyReads = 0;
    // Readers of another kind (the benchmark's, over cells), when set.
    std::function<std::unique_ptr<IPlaceCellReader>(uint16_t item, const std::vector<int32_t>& records)> makeReader;

    // IPlaceSearchMap
    IPlaceCategorySource& Categories() override { return m_categories; }
    bool ExternalNames() override { return externalNames; }
    std::unique_ptr<IPlaceCellReader> OpenItem(uint16_t item, PlaceCellGrid* grid, bool* hasGrid) override
    {
        if (item >= 2 || std::find(missing.begin(), missing.end(), item) != missing.end()) {
            return nullptr;
        }
        *grid = PlaceCellGrid{kDegreesPerUnit, kDegreesPerUnit, kWest, kSouth};
        *hasGrid = true;
        if (makeReader) {
            return makeReader(item, m_layerRecords[item]);
        }
        auto reader = std::make_unique<FixtureReader>(m_map, m_layerRecords[item], item, &scans);
        reader->m_kind = kind;
        return reader;
    }
    uint32_t RecordCount() override { return static_cast<uint32_t>(m_map.places.size()); }
    bool KeyBounds(int16_t key, int32_t* first, int32_t* last) override
    {
        const auto it = m_keys.find(key);
        if (it == m_keys.end()) {
            return false;
        }
        *first = it->second.first;
        *last = it->second.second;
        return true;
    }
    bool KeyText(int16_t, int32_t record, char* buffer, size_t size) override
    {
        ++keyReads;
        return ReadPlaceName(static_cast<int32_t>(cvnPlaceTesting::CPlaceMapWriter::kRecordIdTop | uint32_t(record)),
                             buffer, size);
    }
    int32_t PlaceIdOfRecord(int32_t record) override
    {
        return static_cast<int32_t>(cvnPlaceTesting::CPlaceMapWriter::kRecordIdTop | uint32_t(record));
    }
    const CDbCollation& KeyCollation(int16_t) override { return DbNoCaseCollation(); }
    const CDbCollation& DefaultCollation() override { return DbNoCaseCollation(); }
    bool ReadPlaceName(int32_t placeId, char* buffer, size_t size) override
    {
        const uint32_t r = static_cast<uint32_t>(placeId) & 0xFFFFFF;
        if (r == 0 || r > m_map.places.size() || size == 0) {
            return false;
        }
        std::strncpy(buffer, m_map.places[r - 1].name.c_str(), size - 1);
        buffer[size - 1] = '\0';
        return true;
    }
    bool LoadBrowseRecord(int16_t, int32_t record, uint8_t* category, uint8_t* subcategory, int16_t* group) override
    {
        if (record < 1 || static_cast<size_t>(record) > m_map.places.size()) {
            return false;
        }
        m_at = record;
        const FixturePlace& p = m_map.places[static_cast<size_t>(record - 1)];
        *category = p.category;
        *subcategory = p.subcategory;
        *group = static_cast<int16_t>(p.group);
        return true;
    }

    // IPlaceEngineMap
    bool HasPlaceTable() override { return true; }
    const PlaceGroupTable* GroupTable() override { return &m_groups; }
    const std::vector<PlaceMapRecord>& MapRecords() override { return m_records; }
    int CursorCount() override { return 0; }
    IPlaceTableCursor* Cursor(int) override { return nullptr; }
    IOutputPlaceOwner* FeatureOwner() override { return this; }
    // The place record the output place stands on.
    IPlaceFeature* CurrentFeature() override
    {
        if (m_at < 1 || static_cast<size_t>(m_at) > m_map.places.size()) {
            return nullptr;
        }
        m_standing.Set(&m_map.places[static_cast<size_t>(m_at - 1)], m_at, kPlaceKindPlaceRecord);
        return &m_standing;
    }

    // IOutputPlaceOwner: the record the output place stands on.
    int32_t At() const { return m_at; }
    bool MoveToFeature(const int32_t position[3]) override { return Stand(position[2]); }
    int SelectedTable() override { return 0; }
    bool ReadRecord(int32_t recordNumber) override { return Stand(recordNumber); }
    bool MoveToRecordPosition(uint16_t) override { return m_at > 0; }
    uint8_t GeometryKind() override { return kPlaceKindPlaceRecord; }
    bool Extent(PlaceBox*) override { return false; }
    bool Centre(MapPoint* out) override
    {
        const FixturePlace& p = m_map.places[static_cast<size_t>(m_at - 1)];
        *out = ToDegrees(p.point.x, p.point.y);
        return true;
    }
    bool ContainsPoint(const MapPoint&) override { return false; }
    bool NearestPoint(const MapPoint&, MapPoint* out) override { return Centre(out); }
    int32_t NameOffset() override { return m_at; }
    int32_t NameIndex() override { return 0; }
    const char* ShapeText() override { return nullptr; }
    uint16_t PositionCount() override { return 1; }
    bool PositionAt(uint16_t index, uint32_t words[3]) override
    {
        int32_t w[3];
        FixtureFeature::PositionOf(m_at, w);
        for (int i = 0; i < 3; ++i) {
            words[i] = static_cast<uint32_t>(w[i]);
        }
        return index == 0;
    }
    uint16_t TextPartCount() override { return 0; }
    const char* TextPartKey(uint16_t) override { return nullptr; }
    const char* TextPartValue(uint16_t) override { return nullptr; }
    uint16_t AttributeWord() override { return 0xFFFF; }
    uint8_t AttributeByte() override { return 24; }
    std::unique_ptr<CMediaEntryHandle> FindMediaImage(const char*) override { return nullptr; }
    bvCDbStringComparator* Comparator() override { return nullptr; }
    bool NearSearchCentre(MapPoint*) override { return false; }

private:
    bool Stand(int32_t record)
    {
        if (record < 1 || static_cast<size_t>(record) > m_map.places.size()) {
            return false;
        }
        m_at = record;
        return true;
    }

    const PlaceMap& m_map;
    FixtureCategories m_categories;
    PlaceGroupTable m_groups;
    std::vector<PlaceMapRecord> m_records;
    std::vector<int32_t> m_layerRecords[2];
    std::map<int16_t, std::pair<int32_t, int32_t>> m_keys;
    int32_t m_at = 0;
    FixtureFeature m_standing;
};

// A notifier that records its reports and answers through a function.
class RecordingNotifier final : public bvCDbNearSearchNotifyer {
public:
    struct Report {
        int count;
        double radius;
    };
    bool Continue() override { return true; }
    bool Progress(int count, double radius) override
    {
        reports.push_back({count, radius});
        return onProgress ? onProgress(count, radius) : true;
    }
    bool Tick(int) override
    {
        ++ticks;
        return true;
    }
    std::vector<Report> reports;
    std::function<bool(int, double)> onProgress;
    int ticks = 0;
};

}  // namespace cvnNearTesting
