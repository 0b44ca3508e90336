// The near search over ten thousand places on about 100 x 100 km, against a brute-force
// ranking of the same layer by the place keys; its reports, radius, queue order and stop
// rules; the alphabetical browse and the match count against SQLite.
#include "CPlaceSearchEngine.h"

#include "NearSearchFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

namespace {

using namespace cvnNearTesting;
using cvnPlaceTesting::CPlaceMapWriter;

const PlaceMap& Places()
{
    static const PlaceMap* map = new PlaceMap(SpreadPlaces(10000));
    return *map;
}

struct Hit {
    uint32_t key;
    int32_t record;
    bool operator<(const Hit& o) const { return key != o.key ? key < o.key : record < o.record; }
};

bool StartsNoCase(const std::string& name, const char* text)
{
    const size_t n = std::strlen(text);
    return name.size() >= n && strncasecmp(name.c_str(), text, n) == 0;
}

// Metres from the centre to a place as the readers and the output place measure them.
uint32_t MetresTo(const MapPoint& centre, const FixturePlace& p)
{
    const MapPoint at = ToDegrees(p.point.x, p.point.y);
    return static_cast<uint32_t>(PlaceDistanceKm(MapPoint{at.x, -at.y}, MapPoint{centre.x, -centre.y}) * 1000.0f);
}

// Every place of the category (-1 any) whose name starts with text, within the radius, by
// its place key from the centre; the wanted nearest.
std::vector<Hit> BruteForce(const MapPoint& centre, int16_t category, const char* text, size_t wanted,
                            double radiusKm = 100.0)
{
    CPlaceSearchFrame frame;
    frame.SetCentre(centre, radiusKm);
    // The frame takes the centre with the latitude negated: the origin moves with it.
    const PlaceCellGrid grid{kDegreesPerUnit, kDegreesPerUnit, kWest, kSouth + 2.0 * frame.Centre().y};
    EXPECT_TRUE(frame.SetCellFrame(&grid));
    std::vector<Hit> hits;
    const std::vector<FixturePlace>& places = Places().places;
    for (size_t i = 0; i < places.size(); ++i) {
        const FixturePlace& p = places[i];
        if ((category != -1 && p.category != category + 1) || (text != nullptr && !StartsNoCase(p.name, text)) ||
            MetresTo(centre, p) > radiusKm * 1000.0) {
            continue;
        }
        const int32_t q[2] = {p.point.x, p.point.y};
        const uint32_t key = frame.GridKey(q);
        if (key != kPlaceNoDistance) {
            hits.push_back({key, static_cast<int32_t>(i + 1)});
        }
    }
    std::sort(hits.begin(), hits.end());
    if (hits.size() > wanted) {
        hits.resize(wanted);
    }
    return hits;
}

std::vector<Hit> Listed(CPlaceSearchEngine& engine)
{
    std::vector<Hit> hits;
    const CPlaceResultList* list = engine.Results();
    if (list == nullptr) {
        return hits;
    }
    for (int i = 0; i < list->Count(); ++i) {
        hits.push_back({list->At(i).key, list->At(i).record.position[2]});
    }
    return hits;
}

// The search lists the brute force's places in its order; places sharing the last key may be
// cut at another one of them.
void ExpectSameRanking(const std::vector<Hit>& expected, const std::vector<Hit>& actual)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 1; i < actual.size(); ++i) {
        ASSERT_LE(actual[i - 1].key, actual[i].key) << "sorted at " << i;
    }
    std::vector<Hit> sorted = actual;
    std::sort(sorted.begin(), sorted.end());
    const uint32_t last = expected.empty() ? 0 : expected.back().key;
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(sorted[i].key, expected[i].key) << i;
        if (expected[i].key != last) {
            ASSERT_EQ(sorted[i].record, expected[i].record) << i;
        }
    }
}

class NearSearchTest : public ::testing::Test {
protected:
    NearSearchTest() : map_(Places()), engine_(&map_, &map_) {}

    std::vector<MapPoint> Centres(size_t n)
    {
        std::vector<MapPoint> centres{ToDegrees(0, 0), ToDegrees(kSpanX - 1, kSpanY - 1), ToDegrees(kSpanX / 2, 10)};
        uint32_t random = 99;
        while (centres.size() < n) {
            random = random * 1103515245u + 12345u;
            const auto x = static_cast<int32_t>((random >> 8) % kSpanX);
            random = random * 1103515245u + 12345u;
            const auto y = static_cast<int32_t>((random >> 8) % kSpanY);
            centres.push_back(ToDegrees(x, y));
        }
        return centres;
    }

    FixtureSearchMap map_;
    CPlaceSearchEngine engine_;
};

bool GoOn(int, double, void*)
{
    return true;
}

// 20 centres (two corners, the south edge, inside), wanted 20, 50 and 200, all categories or
// one, with and without a name (prefiltered by the name range in one category, tested on
// each feature across categories); without a notifier every ring is read, with one the
// search stops once the list is full and no nearer place can come.
TEST_F(NearSearchTest, ListsTheSamePlacesAsABruteForceRanking)
{
    struct Case {
        int16_t category;
        const char* name;
    };
    const Case cases[] = {{-1, nullptr}, {2, nullptr}, {0, "b"}, {-1, "Ca"}};
    CCallbackNearSearchNotifyer goOn(&GoOn, nullptr);
    int readEarly = 0;
    int readAll = 0;
    for (const MapPoint& centre : Centres(20)) {
        for (const Case& c : cases) {
            for (int wanted : {20, 50, 200}) {
                SCOPED_TRACE(testing::Message() << centre.x << "," << centre.y << " category " << c.category
                                                << " name " << (c.name ? c.name : "-") << " wanted " << wanted);
                const std::vector<Hit> expected = BruteForce(centre, c.category, c.name, size_t(wanted));
                ASSERT_FALSE(expected.empty());
                for (bvCDbNearSearchNotifyer* notifier : {static_cast<bvCDbNearSearchNotifyer*>(nullptr),
                                                          static_cast<bvCDbNearSearchNotifyer*>(&goOn)}) {
                    ASSERT_EQ(engine_.SearchNear(centre, c.category, -1, -1, wanted, 0.0, 0, c.name, notifier,
                                                 nullptr, 0, 2.0f),
                              kPlaceOk);
                    ASSERT_NO_FATAL_FAILURE(ExpectSameRanking(expected, Listed(engine_)));
                    EXPECT_EQ(engine_.VisibleCount(), static_cast<int>(expected.size()));
                    (notifier != nullptr ? readEarly : readAll) += engine_.FeaturesRead();
                }
            }
        }
    }
    // Stopping early reads a fraction of what the full reading does.
    EXPECT_LT(readEarly * 3, readAll);

    // Stepping hands the listed places out in order through the output place.
    ASSERT_EQ(engine_.SearchNear(ToDegrees(5000, 5000), -1, -1, -1, 5, 0.0, 0, nullptr, &goOn, nullptr, 0, 2.0f),
              kPlaceOk);
    const std::vector<Hit> listed = Listed(engine_);
    COutputPlace* out = nullptr;
    for (size_t i = 0; i < listed.size(); ++i) {
        ASSERT_EQ(engine_.Step(kPlaceStepNext, &out), kPlaceOk);
        EXPECT_EQ(map_.At(), listed[i].record);
    }
    EXPECT_EQ(engine_.Step(kPlaceStepNext, &out), kPlaceNoFurtherEntry);
}

// Category, subcategory and group restrict the hits as the filters say; a name no place of the
// category starts with fails the set-up, as does a group that holds none of the category.
TEST_F(NearSearchTest, FiltersAndFailures)
{
    const MapPoint centre = ToDegrees(kSpanX / 2, kSpanY / 2);
    ASSERT_EQ(engine_.SearchNear(centre, 1, 1, -2, 30, 0.0, 0, nullptr, nullptr, nullptr, 0, 5.0f), kPlaceOk);
    const std::vector<Hit> hits = Listed(engine_);
    ASSERT_EQ(hits.size(), 30u);
    for (const Hit& h : hits) {
        const FixturePlace& p = Places().places[size_t(h.record - 1)];
        EXPECT_EQ(p.category, 2);
        EXPECT_EQ(p.subcategory, 2);
        EXPECT_NE(p.group, 0);
    }
    // Places whose PHONE text holds "phone 4" (without case), of every category.
    PlaceAttributeText phone;
    std::strcpy(phone.name, "PHONE");
    std::strcpy(phone.text, "phone 4");
    ASSERT_EQ(engine_.SearchNear(centre, -1, -1, -1, 30, 0.0, 0, nullptr, nullptr, &phone, 1, 5.0f), kPlaceOk);
    ASSERT_EQ(Listed(engine_).size(), 30u);
    for (const Hit& h : Listed(engine_)) {
        const FixturePlace& p = Places().places[size_t(h.record - 1)];
        EXPECT_TRUE(std::any_of(p.texts.begin(), p.texts.end(),
                                [](const std::string& t) { return t.find("PHONE 4") != std::string::npos; }))
            << p.name;
    }
    EXPECT_EQ(engine_.SearchNear(centre, 0, -1, -1, 30, 0.0, 0, "zzzzq", nullptr, nullptr, 0, 5.0f), kPlaceBadState);
    EXPECT_EQ(engine_.Results(), nullptr);
    EXPECT_EQ(engine_.SearchNear(centre, 0, -1, 9, 30, 0.0, 0, nullptr, nullptr, nullptr, 0, 5.0f), kPlaceBadState);
    CPlaceSearchEngine unbound(&map_, nullptr);
    EXPECT_EQ(unbound.SearchNear(centre, -1, -1, -1, 30, 0.0, 0, nullptr, nullptr, nullptr, 0, 5.0f),
              kPlaceBadState);
    EXPECT_EQ(unbound.Step(kPlaceStepNext, nullptr), kPlaceBadState);
}

// A notifier whose report answers false ends the search at its first report: the list then
// holds exactly the places the rings read so far, all of them settled.
TEST_F(NearSearchTest, ANotifierStopsAtTheFirstReport)
{
    struct Seen {
        int calls = 0;
        int count = 0;
        double km = 0.0;
    } seen;
    CCallbackNearSearchNotifyer stop(
        [](int count, double radius, void* user) {
            auto* s = static_cast<Seen*>(user);
            ++s->calls;
            s->count = count;
            s->km = radius;
            return false;
        },
        &seen);
    const MapPoint centre = ToDegrees(kSpanX / 2, kSpanY / 2);
    ASSERT_EQ(engine_.SearchNear(centre, -1, -1, -1, 200, 0.0, 0, nullptr, &stop, nullptr, 0, 3.0f), kPlaceOk);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_DOUBLE_EQ(seen.km, 3.0);
    std::set<int32_t> within;
    for (size_t i = 0; i < Places().places.size(); ++i) {
        if (MetresTo(centre, Places().places[i]) < 3000) {
            within.insert(static_cast<int32_t>(i + 1));
        }
    }
    ASSERT_GT(within.size(), 5u);
    EXPECT_EQ(seen.count, static_cast<int>(within.size()));
    std::set<int32_t> listed;
    for (const Hit& h : Listed(engine_)) {
        listed.insert(h.record);
    }
    EXPECT_EQ(listed, within);
    EXPECT_EQ(engine_.VisibleCount(), static_cast<int>(within.size()));
}

// With the forced name test, places whose name is empty or begins with 0x0E or 0xA0 never
// enter the list, even without a typed name; without it they do.
TEST(NearSearchForcedName, DropsUnnamedAndMarkedPlaces)
{
    PlaceMap map = SpreadPlaces(300, 5);
    const MapPoint centre = ToDegrees(kSpanX / 2, kSpanY / 2);
    // The three places nearest the centre lose their names.
    std::vector<size_t> order(map.places.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return MetresTo(centre, map.places[a]) < MetresTo(centre, map.places[b]); });
    map.places[order[0]].name = "";
    map.places[order[1]].name = "\x0E" "Marked";
    map.places[order[2]].name = "\xA0" "Blank";
    FixtureSearchMap search(map);
    CPlaceSearchEngine engine(&search, &search);
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced);
        engine.SetForceNameTest(forced);
        ASSERT_EQ(engine.SearchNear(centre, -1, -1, -1, 10, 0.0, 0, nullptr, nullptr, nullptr, 0, 5.0f), kPlaceOk);
        std::set<int32_t> listed;
        for (const Hit& h : Listed(engine)) {
            listed.insert(h.record);
        }
        ASSERT_EQ(listed.size(), 10u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(listed.count(int32_t(order[size_t(k)] + 1)), forced ? 0u : 1u) << k;
        }
        EXPECT_EQ(engine.NameTestCount() > 0, forced);
    }
}

// A tick every period features; a false answer to the tick stops the scan at once, with the
// places read so far.
TEST_F(NearSearchTest, TicksComeEveryPeriodFeatures)
{
    RecordingNotifier notifier;
    notifier.tickPeriod = 7;
    const MapPoint centre = ToDegrees(kSpanX / 2, kSpanY / 2);
    ASSERT_EQ(engine_.SearchNear(centre, -1, -1, -1, 20, 0.0, 0, nullptr, &notifier, nullptr, 0, 2.0f), kPlaceOk);
    EXPECT_EQ(notifier.ticks, engine_.FeaturesRead() / 7);
    EXPECT_GT(notifier.ticks, 0);

    struct StopAtThirdTick final : bvCDbNearSearchNotifyer {
        bool Continue() override { return true; }
        bool Progress(int, double) override { return true; }
        bool Tick(int) override { return ++ticks < 3; }
        int ticks = 0;
    } stop;
    stop.tickPeriod = 50;
    ASSERT_EQ(engine_.SearchNear(centre, -1, -1, -1, 500, 0.0, 0, nullptr, &stop, nullptr, 0, 2.0f), kPlaceOk);
    EXPECT_EQ(stop.ticks, 3);
    EXPECT_EQ(engine_.FeaturesRead(), 150);
    EXPECT_EQ(engine_.VisibleCount(), engine_.List().Count());
    EXPECT_LE(engine_.List().Count(), 150);
}

// Radius 0 searches to 100 km: the last report is at 100 km and the list holds every place
// within it from a corner of the square (whose far corner lies about 140 km away).
TEST_F(NearSearchTest, RadiusZeroReaches100Km)
{
    const MapPoint corner = ToDegrees(0, 0);
    for (double radius : {0.0, 50.0}) {
        SCOPED_TRACE(radius);
        RecordingNotifier notifier;
        ASSERT_EQ(engine_.SearchNear(corner, -1, -1, -1, 10000, radius, 0, nullptr, &notifier, nullptr, 0, 10.0f),
                  kPlaceOk);
        ASSERT_FALSE(notifier.reports.empty());
        const double km = radius == 0.0 ? 100.0 : radius;
        EXPECT_NEAR(notifier.reports.back().radius, km, 1e-9);
        size_t within = 0;
        size_t beyondHalf = 0;
        for (const FixturePlace& p : Places().places) {
            const uint32_t m = MetresTo(corner, p);
            within += m <= km * 1000.0 ? 1 : 0;
            beyondHalf += m > km * 500.0 && m <= km * 1000.0 ? 1 : 0;
        }
        EXPECT_GT(beyondHalf, 100u);
        EXPECT_EQ(engine_.VisibleCount(), static_cast<int>(within));
        EXPECT_LT(within, Places().places.size());
    }
}

// The queue takes the item with the smallest distance reached: two items reaching the same
// distance take turns in queue order, ring by ring; an item without data counts as done at once.
TEST_F(NearSearchTest, CellsAtTheSameDistanceGoInQueueOrder)
{
    struct Case {
        std::vector<uint16_t> missing;
        std::vector<uint16_t> scans;
    };
    const Case cases[] = {
        {{}, {0, 1, 0, 1, 0, 1, 0, 1}},
        {{0}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        map_.missing = c.missing;
        map_.scans.clear();
        RecordingNotifier notifier;
        ASSERT_EQ(engine_.SearchNear(ToDegrees(kSpanX / 2, kSpanY / 2), -1, -1, -1, 5000, 20.0, 0, nullptr, &notifier,
                                     nullptr, 0, 5.0f),
                  kPlaceOk);
        EXPECT_EQ(map_.scans, c.scans);
        // One report per distance reached, the last at the radius.
        std::vector<double> radii;
        for (const auto& r : notifier.reports) {
            radii.push_back(r.radius);
        }
        EXPECT_EQ(radii, (std::vector<double>{5.0, 10.0, 15.0, 20.0}));
    }
}

// Only features with a distance of their own are hits: points by their box centre, place
// records by their key; a kind without one (14 here) is none, never the key of the feature
// read before it.
TEST_F(NearSearchTest, AKindWithoutADistanceIsNoHit)
{
    const MapPoint centre = ToDegrees(kSpanX / 2, kSpanY / 2);
    map_.kind = kPlaceKindPoint;
    ASSERT_EQ(engine_.SearchNear(centre, -1, -1, -1, 10, 0.0, 0, nullptr, nullptr, nullptr, 0, 5.0f), kPlaceBadState)
        << "points are no place-database features: the category test drops them";
    map_.kind = 14;
    EXPECT_EQ(engine_.SearchNear(centre, -1, -1, -1, 10, 0.0, 0, nullptr, nullptr, nullptr, 0, 5.0f), kPlaceBadState);
    EXPECT_GT(engine_.FeaturesRead(), 0);
    EXPECT_EQ(engine_.List().Count(), 0);
}

// A point feature's key is its distance in metres: through an engine whose category test
// takes every feature, points rank by metres and kind 14 still gives nothing.
class AnyFeatureEngine final : public CPlaceSearchEngine {
public:
    using CPlaceSearchEngine::CPlaceSearchEngine;
    bool TestCategory() override { return true; }
};

TEST_F(NearSearchTest, PointsRankByMetres)
{
    AnyFeatureEngine engine(&map_, &map_);
    const MapPoint centre = ToDegrees(kSpanX / 2, kSpanY / 2);
    map_.kind = kPlaceKindPoint;
    ASSERT_EQ(engine.SearchNear(centre, -1, -1, -1, 10, 0.0, 0, nullptr, nullptr, nullptr, 0, 5.0f), kPlaceOk);
    std::vector<std::pair<uint32_t, int32_t>> expected;
    for (size_t i = 0; i < Places().places.size(); ++i) {
        expected.push_back({MetresTo(centre, Places().places[i]), static_cast<int32_t>(i + 1)});
    }
    std::sort(expected.begin(), expected.end());
    const std::vector<Hit> listed = Listed(engine);
    ASSERT_EQ(listed.size(), 10u);
    for (size_t i = 0; i < listed.size(); ++i) {
        // The key measures from the centre, the readers from the place: a metre apart at most.
        EXPECT_NEAR(double(listed[i].key), double(expected[i].first), 1.0) << i;
    }
    map_.kind = 14;
    EXPECT_EQ(engine.SearchNear(centre, -1, -1, -1, 10, 0.0, 0, nullptr, nullptr, nullptr, 0, 5.0f), kPlaceBadState);
}

// The stop rules: a single map's box steps stop above half the wanted count, the merged search
// over all maps at half; with flag 0x1 both only on a full list.
TEST(NearSearchStopRules, HalfAgainstMoreThanHalf)
{
    struct Case {
        int hits, wanted;
        uint32_t flags;
        bool box, allMaps;
    };
    const Case cases[] = {
        {10, 20, 0, false, true}, {11, 20, 0, true, true}, {9, 20, 0, false, false}, {10, 21, 0, false, true}, {11, 21, 0, true, true},
        {19, 20, 1, false, false}, {20, 20, 1, true, true}, {0, 1, 0, false, true}, {1, 1, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hits << "/" << c.wanted << " flags " << c.flags);
        EXPECT_EQ(CPlaceSearchEngine::BoxStepEnough(c.hits, c.wanted, c.flags), c.box);
        EXPECT_EQ(CPlaceNearAllMaps::Enough(c.hits, c.wanted, c.flags), c.allMaps);
    }
}

// The name search of the engine base runs in boxes of 2, 6, 15 and 60 km: it reports each
// step that does not stop it, and stops on the first step with more than half (0x1: all) of
// the wanted places.
TEST_F(NearSearchTest, TheBoxStepsStopAsTheirRuleSays)
{
    const MapPoint centre = ToDegrees(kSpanX / 2, kSpanY / 2);
    // Places in each step's box.
    size_t inBox[4] = {};
    const double radii[4] = {2.0, 6.0, 15.0, 60.0};
    const float cosine = PlaceCosine(centre.y);
    for (int s = 0; s < 4; ++s) {
        const double r = radii[s] / kPlaceKmPerDegree;
        const double w = r / cosine;
        for (const FixturePlace& p : Places().places) {
            const MapPoint at = ToDegrees(p.point.x, p.point.y);
            inBox[s] += std::fabs(at.x - centre.x) <= w && std::fabs(at.y - centre.y) <= r ? 1 : 0;
        }
    }
    ASSERT_GT(inBox[0], 6u);
    ASSERT_LT(inBox[0], 30u);
    const int n2 = static_cast<int>(inBox[0]);
    struct Case {
        int wanted;
        uint32_t flags;
        int reports;   // steps reported before the one that stops
    };
    const Case cases[] = {
        {n2 * 2 - 1, 0, 0},        // more than half at 2 km
        {n2 * 2, 0, 1},            // exactly half at 2 km is not enough
        {n2, 1, 0},                // full at 2 km
        {n2 + 1, 1, 1},            // not full at 2 km, full at 6 km
        {20000, 1, 4},             // never full: every step reported
    };
    ASSERT_EQ(engine_.SelectGroup(0), kPlaceOk);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wanted " << c.wanted << " flags " << c.flags);
        RecordingNotifier notifier;
        ASSERT_EQ(static_cast<CPlaceEngineBase&>(engine_).StartNearSearch(centre, c.wanted, 0.0, c.flags, nullptr,
                                                                          &notifier, 0.0f),
                  kPlaceOk);
        ASSERT_EQ(notifier.reports.size(), static_cast<size_t>(c.reports));
        for (int s = 0; s < c.reports; ++s) {
            EXPECT_NEAR(notifier.reports[size_t(s)].radius, radii[s] / kPlaceKmPerDegree, 1e-12);
            EXPECT_EQ(notifier.reports[size_t(s)].count, std::min<int>(int(inBox[s]), c.wanted));
        }
        const int last = std::min(c.reports, 3);
        EXPECT_EQ(engine_.VisibleCount(), std::min<int>(int(inBox[last]), c.wanted));
        // The list is sorted at the end.
        const std::vector<Hit> hits = Listed(engine_);
        for (size_t i = 1; i < hits.size(); ++i) {
            ASSERT_LE(hits[i - 1].key, hits[i].key);
        }
    }
}

// The merged search over two maps (the same places twice) stops at the first radius where
// half the wanted count is merged, with 0x1 where the merged list is full.
TEST_F(NearSearchTest, TheAllMapsSearchStopsAtHalf)
{
    FixtureSearchMap second(Places());
    CPlaceSearchEngine other(&second, &second);
    const MapPoint centre = ToDegrees(kSpanX / 2, kSpanY / 2);
    size_t within2 = 0;
    for (const FixturePlace& p : Places().places) {
        within2 += MetresTo(centre, p) <= 2000 ? 1 : 0;
    }
    ASSERT_GT(within2, 3u);
    const int merged2 = 2 * static_cast<int>(within2);
    struct Case {
        int wanted;
        uint32_t flags;
        double stopsAt;
    };
    const Case cases[] = {
        {merged2 * 2, 0, 2.0},       // exactly half is enough
        {merged2 * 2 + 2, 0, 6.0},   // one short of half
        {merged2, 1, 2.0},           // full
        {merged2 + 1, 1, 6.0},
        {100000, 1, 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wanted " << c.wanted << " flags " << c.flags);
        CPlaceNearAllMaps all;
        const int count =
            all.SearchNear({&engine_, nullptr, &other}, centre, -1, -1, -1, c.wanted, 0.0, c.flags, nullptr, nullptr, 2.0f);
        EXPECT_DOUBLE_EQ(all.Merged().LastRadius(), c.stopsAt);
        if (c.stopsAt == 2.0) {
            EXPECT_EQ(count, std::min(merged2, c.wanted));
        }
        // Each hit is tagged with its map: 0 and 2, never the missing map 1.
        const CPlaceResultList& merged = all.Merged().Merged();
        for (int i = 0; i < merged.Count(); ++i) {
            ASSERT_NE(merged.At(i).mapIndex, 1);
            if (i > 0) {
                ASSERT_LE(merged.At(i - 1).key, merged.At(i).key);
            }
        }
    }
}

// ---- Browse ------------------------------------------------------------------------------

class PlaceTable {
public:
    explicit PlaceTable(const PlaceMap& map)
    {
        EXPECT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        Exec("CREATE TABLE place(rec INTEGER PRIMARY KEY, cat INTEGER, sub INTEGER, grp INTEGER, name TEXT)");
        Exec("BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(m_db, "INSERT INTO place VALUES(?, ?, ?, ?, ?)", -1, &insert, nullptr);
        for (size_t i = 0; i < map.places.size(); ++i) {
            const FixturePlace& p = map.places[i];
            sqlite3_bind_int(insert, 1, int(i + 1));
            sqlite3_bind_int(insert, 2, p.category - 1);
            sqlite3_bind_int(insert, 3, p.subcategory - 1);
            sqlite3_bind_int(insert, 4, p.group);
            sqlite3_bind_text(insert, 5, p.name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        Exec("COMMIT");
    }
    ~PlaceTable() { sqlite3_close(m_db); }

    // Records of the key whose names start with text, in record order.
    std::vector<int32_t> Select(int key, const std::string& text, const std::string& more = "")
    {
        std::vector<int32_t> records;
        sqlite3_stmt* s = nullptr;
        const std::string sql = "SELECT rec FROM place WHERE cat = ?2 AND name >= ?1 COLLATE NOCASE AND name < ?1 || "
                                "char(127) COLLATE NOCASE" +
                                more + " ORDER BY rec";
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db);
        sqlite3_bind_text(s, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 2, key);
        while (sqlite3_step(s) == SQLITE_ROW) {
            records.push_back(sqlite3_column_int(s, 0));
        }
        sqlite3_finalize(s);
        return records;
    }
    int Count(int key, const std::string& text)
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(m_db,
                           "SELECT count(*) FROM place WHERE cat = ?2 AND name >= ?1 COLLATE NOCASE AND name < ?1 || "
                           "char(127) COLLATE NOCASE",
                           -1, &s, nullptr);
        sqlite3_bind_text(s, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 2, key);
        const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        return n;
    }

private:
    void Exec(const char* sql) { EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    sqlite3* m_db = nullptr;
};

class PlaceBrowseTest : public NearSearchTest {
protected:
    std::vector<int32_t> BrowseAll()
    {
        std::vector<int32_t> records;
        COutputPlace* out = nullptr;
        while (engine_.Step(kPlaceStepNext, &out) == kPlaceOk) {
            EXPECT_NE(out, nullptr);
            records.push_back(map_.At());
        }
        return records;
    }
    PlaceTable table_{Places()};
};

// Each key's range for a text holds the records SQLite selects, in the same order; the browse
// steps through them, past other subcategories and groups when asked; an empty text is the
// whole key and a text no name starts with gives 0.
TEST_F(PlaceBrowseTest, BrowseAndCountAgainstSqlite)
{
    const char* const texts[] = {"", "a", "AB", "bc", "E", "c#", "Fa", "zzq", "~"};
    for (int16_t key = 0; key < 4; ++key) {
        for (const char* text : texts) {
            SCOPED_TRACE(testing::Message() << "key " << key << " text '" << text << "'");
            const std::vector<int32_t> expected = table_.Select(key, text);
            ASSERT_EQ(engine_.CountMatches(key, text, false), table_.Count(key, text));
            EXPECT_EQ(engine_.CountMatches(key, text, false), static_cast<int>(expected.size()));
            if (expected.empty()) {
                EXPECT_EQ(engine_.StartBrowse(key, -1, -1, text, 0), kPlaceBadState);
                continue;
            }
            ASSERT_EQ(engine_.StartBrowse(key, -1, -1, text, 0), kPlaceOk);
            EXPECT_EQ(BrowseAll(), expected);
            // Past wrong subcategories and groups.
            ASSERT_EQ(engine_.StartBrowse(key, 1, -1, text, 0), kPlaceOk);
            EXPECT_EQ(BrowseAll(), table_.Select(key, text, " AND sub = 1"));
            ASSERT_EQ(engine_.StartBrowse(key, -1, -2, text, 0), kPlaceOk);
            EXPECT_EQ(BrowseAll(), table_.Select(key, text, " AND grp <> 0"));
        }
    }
    // The empty text gives the whole key; key -1 the whole table.
    EXPECT_EQ(engine_.CountMatches(0, "", false), table_.Count(0, ""));
    EXPECT_GT(table_.Count(0, ""), 2000);
    EXPECT_EQ(engine_.CountMatches(-1, "", false), 10000);
}

TEST_F(PlaceBrowseTest, SteppingBothWays)
{
    const std::vector<int32_t> expected = table_.Select(1, "b", " AND sub = 0");
    ASSERT_GT(expected.size(), 3u);
    ASSERT_EQ(engine_.StartBrowse(1, 0, -1, "b", 0), kPlaceOk);
    COutputPlace* out = nullptr;
    EXPECT_EQ(engine_.Step(kPlaceStepCurrent, &out), kPlaceBadState) << "nothing delivered yet";
    ASSERT_EQ(engine_.Step(kPlaceStepLast, &out), kPlaceOk);
    EXPECT_EQ(map_.At(), expected.back());
    ASSERT_EQ(engine_.Step(kPlaceStepPrevious, &out), kPlaceOk);
    EXPECT_EQ(map_.At(), expected[expected.size() - 2]);
    ASSERT_EQ(engine_.Step(kPlaceStepFirst, &out), kPlaceOk);
    EXPECT_EQ(map_.At(), expected.front());
    // A previous step from the first match walks back to the range's start and fails there;
    // the next step finds the first match again.
    EXPECT_EQ(engine_.Step(kPlaceStepPrevious, &out), kPlaceNoFurtherEntry);
    ASSERT_EQ(engine_.Step(kPlaceStepNext, &out), kPlaceOk);
    EXPECT_EQ(map_.At(), expected.front());
    ASSERT_EQ(engine_.Step(kPlaceStepNext, &out), kPlaceOk);
    EXPECT_EQ(map_.At(), expected[1]);
    ASSERT_EQ(engine_.Step(kPlaceStepCurrent, &out), kPlaceOk);
    EXPECT_EQ(engine_.Step(9, &out), kPlaceBadState);
    EXPECT_EQ(engine_.StartBrowse(-1, -1, -1, "b", 0), kPlaceBadState);
    EXPECT_EQ(engine_.StartBrowse(4, -1, -1, "b", 0), kPlaceBadState);
}

// The range is computed once for a key and text; with external names the count is not known
// unless asked anyway.
TEST_F(PlaceBrowseTest, TheRangeIsReusedAndExternalNamesCountMinusOne)
{
    CPlaceNameRange& range = engine_.Range();
    range.Bind(&map_);
    ASSERT_TRUE(range.Compute(2, "ab"));
    const int reads = map_.keyReads;
    EXPECT_GT(reads, 0);
    ASSERT_TRUE(range.Compute(2, "AB")) << "the same text under the collation";
    EXPECT_EQ(map_.keyReads, reads);
    EXPECT_TRUE(range.ContainsRecord(range.First()));
    EXPECT_TRUE(range.ContainsIdentifier(CPlaceMapWriter::kRecordIdTop | uint32_t(range.Last())));
    EXPECT_FALSE(range.ContainsIdentifier(CPlaceMapWriter::kRecordIdTop | uint32_t(range.Last() + 1)));
    ASSERT_TRUE(range.Compute(1, "ab"));
    EXPECT_GT(map_.keyReads, reads) << "another key";
    EXPECT_FALSE(range.Compute(1, "zzq"));
    EXPECT_EQ(range.First(), -1);

    map_.externalNames = true;
    EXPECT_EQ(engine_.CountMatches(0, "a", false), -1);
    EXPECT_EQ(engine_.CountMatches(0, "a", true), table_.Count(0, "a"));
    CPlaceSearchEngine unbound(&map_, nullptr);
    EXPECT_EQ(unbound.CountMatches(0, "a", true), 0);
}

}  // namespace
