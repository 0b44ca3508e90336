// The holders through which the fetchers use the place search engine: a searcher over one map
// and a searcher set over every map of a map list. Each operation first checks that the engine
// is usable (it exists and is bound to a place layer) and otherwise answers a fixed unusable
// value, so callers only ever test result codes.
#pragma once

#include "CPlaceRouteSearch.h"
#include "CPlaceSearchEngine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The caller's map list: its maps by index, each as the engine base and the search see it.
class IPlaceMapList {
public:
    virtual ~IPlaceMapList() = default;
    virtual int Count() = 0;
    virtual IPlaceEngineMap* EngineMap(int index) = 0;
    virtual IPlaceSearchMap* SearchMap(int index) = 0;
};

class CPlaceSearcher {
public:
    // Null when the holder cannot be allocated; its engine is null when the engine cannot be.
    static std::unique_ptr<CPlaceSearcher> Create(IPlaceEngineMap* map, IPlaceSearchMap* search);
    virtual ~CPlaceSearcher();
    CPlaceSearcher(const CPlaceSearcher&) = delete;
    CPlaceSearcher& operator=(const CPlaceSearcher&) = delete;

    bool IsUsable() const { return m_engine != nullptr && m_engine->IsBound(); }
    CPlaceSearchEngine* Engine() const { return m_engine.get(); }

    // Categories (index -1) or subcategories of a category; 0 when unusable.
    int CategoryCount(int16_t categoryIndex);
    // Places of a category or subcategory; index -1: the place table's record count, or when
    // that is 0 the sum over the categories. 0 when unusable.
    int32_t PlaceCount(int16_t categoryIndex, int16_t subcategoryIndex);
    // The subcategory's display code when it has one, else the category's; 0 when none.
    uint16_t DisplayCode(int16_t categoryIndex, int16_t subcategoryIndex);
    // The category's (or, with a subcategory index, the subcategory's) name, at most 100 bytes;
    // 0, or 0x80040003 when unusable or the name cannot be read.
    int CategoryName(int16_t categoryIndex, int16_t subcategoryIndex, char* out, size_t size);
    // Entry index of the name-group table's string table; null when unusable.
    const char* GroupName(int index);

    int SearchNear(const MapPoint& centre, int16_t categoryIndex, int16_t subcategoryIndex, int16_t group,
                   int wanted, double radiusKm, uint32_t flags, const char* name, bvCDbNearSearchNotifyer* notifier,
                   const PlaceAttributeText* attributeTexts, int32_t attributeCount, float ringStepKm);
    // With a notifier over the callback when it is given; no attribute texts, ring step 0.
    int SearchNearWithCallback(const MapPoint& centre, int16_t categoryIndex, int16_t subcategoryIndex,
                               int16_t group, int wanted, double radiusKm, uint32_t flags, const char* name,
                               CCallbackNearSearchNotifyer::Callback callback, void* userData);
    int SearchAlongRoute(const CRouteSearchRequest& request);
    int ResultCount() const;
    int Step(int how, COutputPlace** out);
    int LoadReference(const PlaceReference& reference, COutputPlace** out);
    int StartBrowse(int16_t categoryIndex, int16_t subcategoryIndex, int16_t group, const char* text,
                    uint32_t flags);
    int CountMatches(int16_t keyField, const char* text, bool evenWithExternalNames);
    // 0 one pair, 2 several (the first given), 1 none or unusable.
    int CategoriesOfType(uint16_t type, int16_t* categoryIndex, int16_t* subcategoryIndex);
    // False when unusable or the table does not answer.
    bool GroupsOfCategory(std::vector<int16_t>& groups, int16_t categoryIndex, int16_t subcategoryIndex);

private:
    CPlaceSearcher() = default;
    IPlaceCategorySource* Categories() const { return IsUsable() ? &m_engine->SearchMap()->Categories() : nullptr; }

    std::unique_ptr<CPlaceSearchEngine> m_engine;
};

class CPlaceSearcherSet {
public:
    // One searcher per map of the list (kept, not owned); null when the set cannot be
    // allocated.
    static std::unique_ptr<CPlaceSearcherSet> Create(IPlaceMapList* maps);
    ~CPlaceSearcherSet();
    CPlaceSearcherSet(const CPlaceSearcherSet&) = delete;
    CPlaceSearcherSet& operator=(const CPlaceSearcherSet&) = delete;

    // Usable when its first searcher is.
    bool IsUsable() const { return m_first != nullptr && m_first->IsUsable(); }
    int Count() const { return static_cast<int>(m_searchers.size()); }
    // Null outside 0 to count - 1.
    CPlaceSearcher* At(int index) const;

    // From the first map.
    int CategoryCount(int16_t categoryIndex);
    uint16_t DisplayCode(int16_t categoryIndex, int16_t subcategoryIndex);
    int CategoryName(int16_t categoryIndex, int16_t subcategoryIndex, char* out, size_t size);
    // Summed over the maps.
    int32_t PlaceCount(int16_t categoryIndex, int16_t subcategoryIndex);

    // Every map's near search merged per radius (radius 0: 2, 6, 15 and 60 km): 0, or
    // 0x80040003 when unusable.
    int SearchNear(const MapPoint& centre, int16_t categoryIndex, int16_t subcategoryIndex, int16_t group,
                   int wanted, double radiusKm, uint32_t flags, const char* name, bvCDbNearSearchNotifyer* notifier,
                   float ringStepKm);
    // 0 when unusable.
    int MergedCount() const;
    // A step over the merged hits: the searcher of the entry's map, the place reference (by
    // feature position when the entry has no record number or the map lists groups, else by
    // record) and the map index.
    int Step(int how, CPlaceSearcher** searcher, PlaceReference* reference, int16_t* mapIndex);

private:
    CPlaceSearcherSet() = default;

    IPlaceMapList* m_maps = nullptr;
    std::vector<std::unique_ptr<CPlaceSearcher>> m_searchers;
    CPlaceSearcher* m_first = nullptr;
    CPlaceNearAllMaps m_all;
};
