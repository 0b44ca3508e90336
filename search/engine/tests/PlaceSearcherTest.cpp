// The searcher objects over the near search's place map: one map's operations, the set's over
// two maps (merged near search, summed counts, stepping by place reference), and the fixed
// answers of searchers and sets that cannot search.
#include "PlaceSearcherFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using cvnNearTesting::FixtureSearchMap;
using cvnPlaceTesting::PlaceMap;
using cvnPlaceSearcherTesting::FixtureMapList;
using cvnPlaceSearcherTesting::SearcherMap;

const MapPoint kCentre = cvnNearTesting::ToDegrees(60000, 45000);

// One map's fixture: the place map, its engine map and its searchers' search map.
struct OneMap {
    explicit OneMap(uint32_t seed, size_t count = 400) : places(cvnNearTesting::SpreadPlaces(count, seed)) {}
    PlaceMap places;
    FixtureSearchMap map{places};
    SearcherMap search{map};
};

int32_t Count(const PlaceMap& map, int category)
{
    int32_t n = 0;
    for (const auto& p : map.places) {
        n += p.category == category + 1 ? 1 : 0;
    }
    return n;
}

TEST(PlaceSearcher, OneMapsOperationsForwardToItsEngine)
{
    // Dense enough that the first settled distance already holds hits.
    OneMap m(11, 2000);
    m.search.corridors = false;
    std::unique_ptr<CPlaceSearcher> s = CPlaceSearcher::Create(&m.map, &m.search);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->IsUsable());

    EXPECT_EQ(s->CategoryCount(-1), 4);
    EXPECT_EQ(s->CategoryCount(0), 3);   // FOOD: CAFE, PIZZA, BAR
    EXPECT_EQ(s->PlaceCount(-1, -1), 2000);
    EXPECT_EQ(s->PlaceCount(1, -1), Count(m.places, 1));
    m.search.noRecordCount = true;
    EXPECT_EQ(s->PlaceCount(-1, -1), 2000) << "the sum over the categories";
    m.search.noRecordCount = false;

    struct Code {
        int16_t category;
        int16_t subcategory;
        uint16_t code;
    };
    for (const Code& c : {Code{2, 0, 202}, Code{2, 1, 102}, Code{2, -1, 102}, Code{9, 0, 0}}) {
        EXPECT_EQ(s->DisplayCode(c.category, c.subcategory), c.code) << c.category << "/" << c.subcategory;
    }

    char name[101] = "x";
    EXPECT_EQ(s->CategoryName(1, -1, name, sizeof name), kPlaceOk);
    EXPECT_STREQ(name, "FUEL");
    EXPECT_EQ(s->CategoryName(1, 1, name, sizeof name), kPlaceOk);
    EXPECT_STREQ(name, "CHARGER");
    char small[4];
    EXPECT_EQ(s->CategoryName(2, -1, small, sizeof small), kPlaceOk);
    EXPECT_STREQ(small, "LOD");
    EXPECT_EQ(s->CategoryName(7, -1, name, sizeof name), kPlaceBadState);
    EXPECT_STREQ(name, "");
    EXPECT_STREQ(s->GroupName(1), "GROUP2");
    EXPECT_EQ(s->GroupName(3), nullptr);

    // The near search with a callback that stops at its first report.
    int reports = 0;
    const auto once = [](int, double, void* user) {
        ++*static_cast<int*>(user);
        return false;
    };
    EXPECT_EQ(s->SearchNearWithCallback(kCentre, 0, -1, -1, 20, 0.0, 0, nullptr, once, &reports), kPlaceOk);
    EXPECT_EQ(reports, 1);
    EXPECT_GT(s->ResultCount(), 0);
    EXPECT_LT(s->ResultCount(), 20);
    EXPECT_EQ(s->SearchNear(kCentre, 0, -1, -1, 20, 0.0, 0, nullptr, nullptr, nullptr, 0, 0.0f), kPlaceOk);
    EXPECT_EQ(s->ResultCount(), 20);
    COutputPlace* out = nullptr;
    ASSERT_EQ(s->Step(kPlaceStepFirst, &out), kPlaceOk);
    EXPECT_EQ(m.places.places[static_cast<size_t>(m.map.At() - 1)].category, 1);

    // A reference by record stands the output place on that record.
    EXPECT_EQ(s->LoadReference(PlaceRecordReference(17), &out), kPlaceOk);
    EXPECT_EQ(m.map.At(), 17);

    // Browse and counts: every FOOD place, and none for a text no name starts with.
    EXPECT_EQ(s->CountMatches(0, "", false), Count(m.places, 0));
    EXPECT_EQ(s->CountMatches(0, "\x7F", false), 0);
    ASSERT_EQ(s->StartBrowse(0, -1, -1, "", 0), kPlaceOk);
    int browsed = 0;
    while (s->Step(kPlaceStepNext, &out) == kPlaceOk) {
        ++browsed;
    }
    EXPECT_EQ(browsed, Count(m.places, 0));

    int16_t category = 9;
    int16_t subcategory = 9;
    EXPECT_EQ(s->CategoriesOfType(3, &category, &subcategory), 1) << "the fixture has no types";
    std::vector<int16_t> groups = {5};
    EXPECT_FALSE(s->GroupsOfCategory(groups, 0, 0)) << "the fixture's table does not answer";
    EXPECT_TRUE(groups.empty());
}

TEST(PlaceSearcher, TheSetMergesEveryMapAndStepsByReference)
{
    OneMap a(21);
    OneMap b(22, 300);
    a.search.corridors = false;
    b.search.corridors = false;
    FixtureMapList list;
    list.engineMaps = {&a.map, &b.map};
    list.searchMaps = {&a.search, &b.search};
    std::unique_ptr<CPlaceSearcherSet> set = CPlaceSearcherSet::Create(&list);
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(set->IsUsable());
    EXPECT_EQ(set->Count(), 2);
    EXPECT_NE(set->At(1), nullptr);
    EXPECT_EQ(set->At(2), nullptr);
    EXPECT_EQ(set->At(-1), nullptr);

    EXPECT_EQ(set->CategoryCount(-1), 4);
    EXPECT_EQ(set->PlaceCount(-1, -1), 700);
    EXPECT_EQ(set->PlaceCount(3, -1), Count(a.places, 3) + Count(b.places, 3));
    EXPECT_EQ(set->DisplayCode(1, 0), 201);
    char name[101] = {};
    EXPECT_EQ(set->CategoryName(3, 2, name, sizeof name), kPlaceOk);
    EXPECT_STREQ(name, "BOOKS");

    // Map 1 lists groups: its hits come by feature position, map 0's by record.
    b.search.categories.hasGroups = true;
    ASSERT_EQ(set->SearchNear(kCentre, 2, -1, -1, 16, 0.0, 0, nullptr, nullptr, 0.0f), kPlaceOk);
    const int merged = set->MergedCount();
    EXPECT_GE(merged, 8);
    EXPECT_LE(merged, 16);
    std::set<std::pair<int, int32_t>> seen;
    bool fromBoth[2] = {false, false};
    CPlaceSearcher* searcher = nullptr;
    PlaceReference ref;
    int16_t mapIndex = -1;
    int steps = 0;
    while (set->Step(kPlaceStepNext, &searcher, &ref, &mapIndex) == kPlaceOk) {
        ++steps;
        ASSERT_TRUE(mapIndex == 0 || mapIndex == 1);
        fromBoth[mapIndex] = true;
        EXPECT_EQ(searcher, set->At(mapIndex));
        int32_t record = 0;
        if (mapIndex == 0) {
            EXPECT_NE(ref.recordNumber, -1);
            EXPECT_EQ(ref.position[0], 0xFFFF);
            record = ref.recordNumber;
        } else {
            EXPECT_EQ(ref.recordNumber, -1);
            EXPECT_TRUE(ref.HasPosition());
            record = ref.position[2];
        }
        const PlaceMap& places = mapIndex == 0 ? a.places : b.places;
        ASSERT_GE(record, 1);
        ASSERT_LE(static_cast<size_t>(record), places.places.size());
        EXPECT_EQ(places.places[static_cast<size_t>(record - 1)].category, 3);
        EXPECT_TRUE(seen.insert({mapIndex, record}).second) << "a hit handed out twice";
        COutputPlace* out = nullptr;
        EXPECT_EQ(searcher->LoadReference(ref, &out), kPlaceOk);
    }
    EXPECT_EQ(steps, merged);
    EXPECT_TRUE(fromBoth[0] && fromBoth[1]);
}

TEST(PlaceSearcher, SearchersThatCannotSearchGiveTheirUnusableAnswers)
{
    OneMap m(31, 50);
    OneMap second(32, 50);
    FixtureMapList none;
    FixtureMapList unboundFirst;
    unboundFirst.engineMaps = {&m.map, &second.map};
    unboundFirst.searchMaps = {nullptr, &second.search};

    std::unique_ptr<CPlaceSearcher> unbound = CPlaceSearcher::Create(&m.map, nullptr);
    ASSERT_NE(unbound, nullptr);
    ASSERT_NE(unbound->Engine(), nullptr);
    EXPECT_FALSE(unbound->IsUsable());
    char name[101] = "x";
    std::vector<int16_t> groups;
    int16_t category = 0;
    int16_t subcategory = 0;
    COutputPlace* out = nullptr;
    CRouteSearchRequest route;
    PlaceRouteCriterion any;
    route.criteria = &any;
    route.criterionCount = 1;
    EXPECT_EQ(unbound->CategoryCount(-1), 0);
    EXPECT_EQ(unbound->PlaceCount(-1, -1), 0);
    EXPECT_EQ(unbound->DisplayCode(0, 0), 0);
    EXPECT_EQ(unbound->CategoryName(0, -1, name, sizeof name), kPlaceBadState);
    EXPECT_EQ(unbound->GroupName(0), nullptr);
    EXPECT_EQ(unbound->SearchNear(kCentre, 0, -1, -1, 5, 0.0, 0, nullptr, nullptr, nullptr, 0, 0.0f), kPlaceBadState);
    EXPECT_EQ(unbound->SearchNearWithCallback(kCentre, 0, -1, -1, 5, 0.0, 0, nullptr, nullptr, nullptr),
              kPlaceBadState);
    EXPECT_EQ(unbound->SearchAlongRoute(route), kPlaceBadState);
    EXPECT_EQ(unbound->ResultCount(), 0);
    EXPECT_EQ(unbound->Step(kPlaceStepNext, &out), kPlaceBadState);
    EXPECT_EQ(unbound->LoadReference(PlaceRecordReference(1), &out), kPlaceBadState);
    EXPECT_EQ(unbound->StartBrowse(0, -1, -1, "", 0), kPlaceBadState);
    EXPECT_EQ(unbound->CountMatches(0, "", true), 0);
    EXPECT_EQ(unbound->CategoriesOfType(1, &category, &subcategory), 1);
    EXPECT_FALSE(unbound->GroupsOfCategory(groups, 0, -1));

    // A set of no maps, and a set whose first map cannot search although its second can.
    struct SetCase {
        const char* name;
        FixtureMapList* list;
        int count;
    };
    for (const SetCase& c : {SetCase{"no maps", &none, 0}, SetCase{"an unbound first map", &unboundFirst, 2}}) {
        std::unique_ptr<CPlaceSearcherSet> set = CPlaceSearcherSet::Create(c.list);
        ASSERT_NE(set, nullptr) << c.name;
        EXPECT_FALSE(set->IsUsable()) << c.name;
        EXPECT_EQ(set->Count(), c.count) << c.name;
        EXPECT_EQ(set->At(c.count), nullptr) << c.name;
        EXPECT_EQ(set->CategoryCount(-1), 0) << c.name;
        EXPECT_EQ(set->PlaceCount(-1, -1), 0) << c.name;
        EXPECT_EQ(set->DisplayCode(0, -1), 0) << c.name;
        EXPECT_EQ(set->CategoryName(0, -1, name, sizeof name), kPlaceBadState) << c.name;
        EXPECT_EQ(set->SearchNear(kCentre, 0, -1, -1, 5, 0.0, 0, nullptr, nullptr, 0.0f), kPlaceBadState) << c.name;
        EXPECT_EQ(set->MergedCount(), 0) << c.name;
        CPlaceSearcher* searcher = nullptr;
        PlaceReference ref;
        int16_t mapIndex = 0;
        EXPECT_EQ(set->Step(kPlaceStepNext, &searcher, &ref, &mapIndex), kPlaceBadState) << c.name;
    }
    std::unique_ptr<CPlaceSearcherSet> noList = CPlaceSearcherSet::Create(nullptr);
    ASSERT_NE(noList, nullptr);
    EXPECT_EQ(noList->Count(), 0);
    EXPECT_FALSE(noList->IsUsable());
}

}  // namespace
