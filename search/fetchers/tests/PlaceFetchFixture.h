// A destination selection over the near search's in-memory place map, for the POI, detail,
// group and media fetches: the map answers category names, counts and display codes, a place
// type's category, per-record text parts, boxes, entry points and media images; the
// selection's map data views hand it out as the map's engine and search map.
#pragma once

#include "CDbCollationCodePage.h"
#include "CImageList.h"
#include "CMapList.h"
#include "CPlaceSearcher.h"
#include "FakeMapEntries.h"
#include "IPlaceDBMaps.h"
#include "NearSearchFixture.h"
#include "cvnCDestinationSelection.h"
#include "cvnMapObjectPlaces.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cvnFetchTesting {

using cvnNearTesting::FixtureSearchMap;
using cvnPlaceTesting::FixturePlace;
using cvnPlaceTesting::PlaceMap;

// Map handles are identities here: nothing but the map data views reads them.
inline CMapHandle* Handle()
{
    static int token;
    return reinterpret_cast<CMapHandle*>(&token);
}

using cvnDestinationTesting::FakeMap;
using cvnDestinationTesting::FakeMapSet;

// The map data as the fetcher reads it: one address search map and no other view.
class AddressSearchMaps final : public IPlaceDBMaps {
public:
    explicit AddressSearchMaps(IAddressSearchMap& map) : m_map(map) {}
    IAddressSearchMap* AddressSearchMap(CMapHandle*, CMapInfoEntry*) override { return &m_map; }
    IPlaceEngineMap* PlaceEngineMap(CMapHandle*, CMapInfoEntry*) override { return nullptr; }
    IPlaceSearchMap* PlaceSearchMap(CMapHandle*, CMapInfoEntry*) override { return nullptr; }
    IAddressIndexSession* AddressIndexSession(CMapHandle*, CMapEntry*) override { return nullptr; }
    IPlaceMapList* PlaceMapList(CMapHandle*, CMapEntry*) override { return nullptr; }

private:
    IAddressSearchMap& m_map;
};

// The fixture's categories with names, counts (places per pair), display codes (100 + index,
// the first subcategory 200 + index) and the category of one place type.
class FetchCategories final : public IPlaceCategorySource {
public:
    FetchCategories(const PlaceMap& map, IPlaceCategorySource& inner) : m_map(map), m_inner(inner) {}
    int16_t CategoryCount() override { return m_inner.CategoryCount(); }
    int16_t SubcategoryCount(int16_t c) override { return m_inner.SubcategoryCount(c); }
    int16_t CategoryCode(int16_t c) override { return m_inner.CategoryCode(c); }
    int16_t SubcategoryCode(int16_t c, int16_t s) override { return m_inner.SubcategoryCode(c, s); }
    bool GroupHolds(int16_t g, int16_t c, int16_t s) override { return m_inner.GroupHolds(g, c, s); }
    uint16_t ItemOfCategory(int16_t code) override { return m_inner.ItemOfCategory(code); }
    bool CategoriesOfGroup(int16_t g, std::vector<int16_t>& codes) override { return m_inner.CategoriesOfGroup(g, codes); }
    bool GroupsOfPair(int16_t c, int16_t s, std::vector<int16_t>& groups) override
    {
        return m_inner.GroupsOfPair(c, s, groups);
    }
    void AllItems(std::vector<uint16_t>& items) override { m_inner.AllItems(items); }
    bool AttributeNames(int16_t c, int16_t s, std::vector<std::string>& names) override
    {
        return m_inner.AttributeNames(c, s, names);
    }
    void PairsOfType(uint16_t type, std::vector<std::pair<int16_t, int16_t>>& pairs) override
    {
        pairs.clear();
        if (type == typeOfCode && codeCategory > 0) {
            pairs.emplace_back(codeCategory, int16_t{255});
        }
    }
    int32_t PlaceCount(int16_t c, int16_t s) override
    {
        int32_t n = 0;
        for (const FixturePlace& p : m_map.places) {
            n += p.category == c + 1 && (s == -1 || p.subcategory == s + 1) ? 1 : 0;
        }
        return n;
    }
    uint16_t DisplayCode(int16_t c, int16_t s) override
    {
        if (c < 0 || c >= CategoryCount()) {
            return 0xFFFF;
        }
        return s <= 0 ? static_cast<uint16_t>((s == 0 ? 200 : 100) + c) : uint16_t{0xFFFF};
    }
    bool CategoryName(int16_t c, int16_t s, char* out, size_t size) override
    {
        if (c < 0 || c >= CategoryCount() || s >= SubcategoryCount(c)) {
            return false;
        }
        const auto& category = m_map.categories[static_cast<size_t>(c)];
        std::snprintf(out, size, "%s", s < 0 ? category.name.c_str() : category.subcategories[size_t(s)].name.c_str());
        return true;
    }

    uint16_t typeOfCode = 513;
    int16_t codeCategory = 0;   // code; 0: no category of the type

private:
    const PlaceMap& m_map;
    IPlaceCategorySource& m_inner;
};

// The place map with what the fetches read beyond the near search: text parts of records,
// their boxes (a point each), entry points and media images.
class FetchPlaceMap final : public IPlaceSearchMap, public IPlaceEngineMap, public IOutputPlaceOwner {
public:
    explicit FetchPlaceMap(const PlaceMap& map) : m_inner(map), m_categories(map, m_inner.Categories()) {}

    FetchCategories& Codes() { return m_categories; }
    FixtureSearchMap& Inner() { return m_inner; }

    std::map<int32_t, std::vector<std::pair<std::string, std::string>>> textParts;   // by record
    std::map<int32_t, std::vector<MapPoint>> entryPoints;                            // by record
    const CImageList* images = nullptr;
    uint32_t imageRow = 0;
    IRouteAheadSource* routeAhead = nullptr;

    // IPlaceSearchMap
    IPlaceCategorySource& Categories() override { return m_categories; }
    IRouteAheadSource* RouteAhead() override { return routeAhead; }
    bool ExternalNames() override { return m_inner.ExternalNames(); }
    std::unique_ptr<IPlaceCellReader> OpenItem(uint16_t item, PlaceCellGrid* grid, bool* hasGrid) override
    {
        return m_inner.OpenItem(item, grid, hasGrid);
    }
    uint32_t RecordCount() override { return m_inner.RecordCount(); }
    bool KeyBounds(int16_t key, int32_t* first, int32_t* last) override { return m_inner.KeyBounds(key, first, last); }
    bool KeyText(int16_t key, int32_t record, char* buffer, size_t size) override
    {
        return m_inner.KeyText(key, record, buffer, size);
    }
    int32_t PlaceIdOfRecord(int32_t record) override { return m_inner.PlaceIdOfRecord(record); }
    const CDbCollation& KeyCollation(int16_t key) override { return m_inner.KeyCollation(key); }
    const CDbCollation& DefaultCollation() override { return m_inner.DefaultCollation(); }
    bool ReadPlaceName(int32_t placeId, char* buffer, size_t size) override
    {
        return m_inner.ReadPlaceName(placeId, buffer, size);
    }
    bool LoadBrowseRecord(int16_t key, int32_t record, uint8_t* c, uint8_t* s, int16_t* g) override
    {
        return m_inner.LoadBrowseRecord(key, record, c, s, g);
    }

    // IPlaceEngineMap
    bool HasPlaceTable() override { return true; }
    const PlaceGroupTable* GroupTable() override { return m_inner.GroupTable(); }
    const std::vector<PlaceMapRecord>& MapRecords() override { return m_inner.MapRecords(); }
    int CursorCount() override { return 0; }
    IPlaceTableCursor* Cursor(int) override { return nullptr; }
    IOutputPlaceOwner* FeatureOwner() override { return this; }
    IPlaceFeature* CurrentFeature() override { return m_inner.CurrentFeature(); }

    // IOutputPlaceOwner
    bool MoveToFeature(const int32_t position[3]) override
    {
        m_point = 0;
        return m_inner.MoveToFeature(position);
    }
    int SelectedTable() override { return 0; }
    bool ReadRecord(int32_t recordNumber) override
    {
        m_point = 0;
        return m_inner.ReadRecord(recordNumber);
    }
    bool MoveToRecordPosition(uint16_t index) override
    {
        m_point = index;
        return index < PositionCount() && m_inner.MoveToRecordPosition(index);
    }
    uint8_t GeometryKind() override { return kPlaceKindPlaceRecord; }
    bool Extent(PlaceBox* out) override
    {
        MapPoint p{};
        if (!Centre(&p)) {
            return false;
        }
        *out = PlaceBox{p.x, p.x, p.y, p.y};
        return true;
    }
    bool Centre(MapPoint* out) override
    {
        const auto points = entryPoints.find(m_inner.At());
        if (points != entryPoints.end() && m_point < points->second.size()) {
            *out = points->second[m_point];
            return true;
        }
        return m_inner.At() > 0 && m_inner.Centre(out);
    }
    bool ContainsPoint(const MapPoint&) override { return false; }
    bool NearestPoint(const MapPoint&, MapPoint* out) override { return Centre(out); }
    int32_t NameOffset() override { return m_inner.NameOffset(); }
    int32_t NameIndex() override { return 0; }
    const char* ShapeText() override { return nullptr; }
    uint16_t PositionCount() override
    {
        const auto points = entryPoints.find(m_inner.At());
        return points != entryPoints.end() ? static_cast<uint16_t>(points->second.size()) : uint16_t{1};
    }
    bool PositionAt(uint16_t index, uint32_t words[3]) override { return m_inner.PositionAt(index, words); }
    uint16_t TextPartCount() override { return static_cast<uint16_t>(Parts().size()); }
    const char* TextPartKey(uint16_t i) override { return i < Parts().size() ? Parts()[i].first.c_str() : nullptr; }
    const char* TextPartValue(uint16_t i) override { return i < Parts().size() ? Parts()[i].second.c_str() : nullptr; }
    uint16_t AttributeWord() override { return static_cast<uint16_t>(m_inner.At()); }
    uint8_t AttributeByte() override { return 24; }
    std::unique_ptr<CMediaEntryHandle> FindMediaImage(const char* name) override
    {
        return images != nullptr ? images->FindImage(imageRow, name) : nullptr;
    }
    bvCDbStringComparator* Comparator() override { return nullptr; }
    bool NearSearchCentre(MapPoint*) override { return false; }

private:
    const std::vector<std::pair<std::string, std::string>>& Parts()
    {
        static const std::vector<std::pair<std::string, std::string>> none;
        const auto parts = textParts.find(m_inner.At());
        return parts != textParts.end() ? parts->second : none;
    }

    FixtureSearchMap m_inner;
    FetchCategories m_categories;
    uint16_t m_point = 0;
};

// The map data views: the one map as engine map and, unless switched off, as search map
// (without it the group searcher runs on the engine base alone).
class FetchDBMaps final : public IPlaceDBMaps {
public:
    explicit FetchDBMaps(FetchPlaceMap& map) : m_map(map) {}
    IAddressSearchMap* AddressSearchMap(CMapHandle*, CMapInfoEntry*) override { return nullptr; }
    IPlaceEngineMap* PlaceEngineMap(CMapHandle*, CMapInfoEntry*) override { return &m_map; }
    IPlaceSearchMap* PlaceSearchMap(CMapHandle*, CMapInfoEntry*) override { return withSearchMap ? &m_map : nullptr; }
    IAddressIndexSession* AddressIndexSession(CMapHandle*, CMapEntry*) override { return nullptr; }
    IPlaceMapList* PlaceMapList(CMapHandle*, CMapEntry*) override { return list; }

    bool withSearchMap = true;
    IPlaceMapList* list = nullptr;

private:
    FetchPlaceMap& m_map;
};

// The engine's default code page while it lives: the place table has no collation of its own,
// so the searchers' comparators are the default's.
struct DefaultCodePage {
    DefaultCodePage() : saved(EngGetDefaultCollation()) { EngSetDefaultCollation(&codePage); }
    ~DefaultCodePage() { EngSetDefaultCollation(saved); }
    CDbCollationCodePage codePage{kCollationNoCase};
    IDbCollation* saved;
};

// The maps of the map set, each as engine and search map.
class FetchMapList final : public IPlaceMapList {
public:
    int Count() override { return static_cast<int>(maps.size()); }
    IPlaceEngineMap* EngineMap(int i) override { return maps[static_cast<size_t>(i)]; }
    IPlaceSearchMap* SearchMap(int i) override { return maps[static_cast<size_t>(i)]; }
    std::vector<FetchPlaceMap*> maps;
};

// A selection bound to the place map; the fetcher's searchers are made on first use.
struct FetchSetup {
    explicit FetchSetup(const PlaceMap& places) : map(places), maps(map)
    {
        selection.SetMapData(&maps);
        selection.Init(Handle(), nullptr, &entry, 0, 0, cvnCDestinationSelection::kNoThreshold);
    }
    cvnCPlaceDBFetcher& Fetcher() { return selection.PlaceDBFetcher(); }
    // Binds the selection to a map set of the place map and a second map.
    void WithSecondMap(const PlaceMap& places)
    {
        second = std::make_unique<FetchPlaceMap>(places);
        list.maps = {&map, second.get()};
        maps.list = &list;
        selection.SetDatabase(Handle(), &set, &entry);
    }

    DefaultCodePage codePage;
    FetchPlaceMap map;
    std::unique_ptr<FetchPlaceMap> second;
    FetchMapList list;
    FetchDBMaps maps;
    FakeMap entry;
    FakeMapSet set;
    cvnCDestinationSelection selection;
};

// The POI places of an output, as their references.
inline std::vector<cvnPlaceMapRef> RefsOf(const cvnCDestinationOutput& output)
{
    std::vector<cvnPlaceMapRef> refs;
    for (int i = 0; i < output.GetCount(); ++i) {
        const auto* poi = dynamic_cast<const cvnPlaceKind11*>(output.GetAt(i));
        refs.push_back(poi != nullptr ? poi->GetMapRef() : cvnPlaceMapRef{});
    }
    return refs;
}

}  // namespace cvnFetchTesting
