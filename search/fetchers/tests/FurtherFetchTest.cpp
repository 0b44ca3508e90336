// The fetch kinds of freeway exits, exit categories and POIs, category groups and the paging of
// the along-route fetch and the segment it starts at, through the dispatcher over a written
// freeway and a place layer.
#include "PlaceFetchFixture.h"

#include "../../engine/tests/CrossStreetGridFixture.h"
#include "../../engine/tests/FreewayExitFixture.h"
#include "cvnAddressPlaces.h"
#include "CCrossStreetSearch.h"
#include "CPlaceRouteSearch.h"
#include "cvnRCPath.h"
#include "cvnFurtherRequests.h"
#include "PlaceSearchDistance.h"
#include "cvnNameListPlaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace cvnFetchTesting;
using namespace freeway_fixture;

std::string Narrow(const char16_t* text)
{
    std::string out;
    for (; text != nullptr && *text != 0; ++text)
        out += static_cast<char>(*text);
    return out;
}

struct ExitSetup {
    ExitSetup() : setup(placeMap)
    {
        WriteFreeway(roads, 6, {1, 3});
        places.categories = {{"Food", 6852}, {"Fuel", 6850}, {"Car repair", 6856}, {"Lodging", 6867}};
        setup.Fetcher().SetRoadViews(&roads, &places, nullptr);
    }
    cvnCPlaceDBFetcher& Fetcher() { return setup.Fetcher(); }

    cvnPlaceTesting::PlaceMap placeMap;
    FetchSetup setup;
    WrittenRoads roads;
    WrittenPlaces places;
};

TEST(FurtherFetch, ExitFetchesNeedAnOwnerARoadViewAndAnEarlierExitFetch)
{
    ExitSetup s;
    cvnCDestinationOutput output(false, true);
    int32_t count = -7;
    cvnCExitCategoryRequest categories(0);
    EXPECT_EQ(s.Fetcher().Fetch(&categories, &output, &count), kFetchFailed) << "no exit fetch yet";
    cvnCExitPOIRequest pois(0, 1, MapPoint{0.0, 0.0});
    EXPECT_EQ(s.Fetcher().Fetch(&pois, &output, &count), kFetchFailed);
    EXPECT_EQ(output.GetCount(), 0);

    cvnCFreewayExitRequest onRamp(-1, nullptr, s.roads.Segment(101), MapPoint{0.0, 0.0});
    EXPECT_EQ(s.Fetcher().Fetch(&onRamp, &output, &count), kFetchFailed) << "a ramp is no freeway";
    EXPECT_EQ(s.Fetcher().Fetch(&categories, &output, &count), kFetchFailed) << "the failed start left no list";

    cvnCPlaceDBFetcher lone;
    lone.SetRoadViews(&s.roads, &s.places, nullptr);
    cvnCFreewayExitRequest exits(-1, nullptr, s.roads.Segment(1), MapPoint{0.0, 0.0});
    EXPECT_EQ(lone.Fetch(&exits, &output, &count), kFetchFailed) << "no owner";

    s.Fetcher().SetRoadViews(nullptr, nullptr, nullptr);
    EXPECT_EQ(s.Fetcher().Fetch(&exits, &output, &count), kFetchFailed) << "no road view";
}

TEST(FurtherFetch, ExitsListWithTheirDistanceInMetresThenCategoriesAndPOIs)
{
    ExitSetup s;
    // The first ramp starts at (150, -60) units; the reference lies south of it, where the
    // search distance measures 2.5 km.
    const MapPoint ramp{150 * 1e-5, -60 * 1e-5};
    double low = 0.0, high = 1.0;
    for (int i = 0; i < 100; ++i) {
        const double mid = (low + high) / 2;
        (PlaceDistanceKm(MapPoint{ramp.x, ramp.y - mid}, ramp) < 2.5f ? low : high) = mid;
    }
    const MapPoint reference{ramp.x, ramp.y - high};
    ASSERT_GE(PlaceDistanceKm(reference, ramp), 2.5f);
    ASSERT_LT(PlaceDistanceKm(reference, ramp), 2.5001f);
    cvnCDestinationOutput exits(false, true);
    int32_t count = 0;
    cvnCFreewayExitRequest request(-1, nullptr, s.roads.Segment(1), reference);
    ASSERT_EQ(s.Fetcher().Fetch(&request, &exits, &count), 0);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(exits.GetCount(), 2);
    const auto* first = dynamic_cast<const cvnFreewayExitPlace*>(exits.GetAt(0));
    const auto* second = dynamic_cast<const cvnFreewayExitPlace*>(exits.GetAt(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetKind(), 0);
    EXPECT_EQ(Narrow(first->GetName()), "EXIT 1");
    EXPECT_EQ(first->GetDistanceMetres(), 2500);
    EXPECT_EQ(Narrow(second->GetName()), "EXIT 3");
    EXPECT_EQ(second->GetExitValue(), 1);

    cvnCDestinationOutput categories(false, true);
    cvnCExitCategoryRequest byExit(1);
    ASSERT_EQ(s.Fetcher().Fetch(&byExit, &categories, &count), 0);
    EXPECT_EQ(count, 4) << "the offered categories";
    ASSERT_EQ(categories.GetCount(), 4);
    const auto* fuel = dynamic_cast<const cvnPlaceKind10*>(categories.GetAt(1));
    ASSERT_NE(fuel, nullptr);
    EXPECT_EQ(Narrow(fuel->GetText().c_str()), "FUEL");
    EXPECT_EQ(fuel->GetIdPart1(), 1);
    EXPECT_EQ(fuel->GetCount(), 2) << "the POIs of the category at the exit";
    EXPECT_EQ(s.places.centres.size(), 4u) << "one search per category";
    cvnCExitCategoryRequest beyond(2);
    EXPECT_EQ(s.Fetcher().Fetch(&beyond, &categories, &count), kFetchFailed);

    cvnCDestinationOutput pois(false, true);
    cvnCExitPOIRequest fuelPois(1, 1, reference);
    ASSERT_EQ(s.Fetcher().Fetch(&fuelPois, &pois, &count), 0);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(pois.GetCount(), 2);
    const auto* poi = dynamic_cast<const cvnPlaceKind11*>(pois.GetAt(0));
    ASSERT_NE(poi, nullptr);
    EXPECT_EQ(Narrow(poi->GetName()), "Fuel 2.0");
    EXPECT_EQ(poi->GetCategoryIndex(), 1);
    const MapPoint at{poi->GetPosition().x, poi->GetPosition().y};
    EXPECT_NEAR(at.x, (3 * 150 + 50) * 1e-5 + 0.001, 1e-9) << "near the far end of the exit's ramp";
    EXPECT_FLOAT_EQ(poi->GetDistance(), PlaceDistanceKm(reference, at)) << "kilometres from the reference";
    EXPECT_EQ(s.places.centres.size(), 4u) << "the category's list of the exit is reused";
    cvnCExitPOIRequest notOffered(1, 7, reference);
    EXPECT_EQ(s.Fetcher().Fetch(&notOffered, &pois, &count), kFetchFailed);
}

// The along-route fetch pages its hits through this: at most the maximum, every hit for -1 (it
// used to make one place more than the maximum, and none at all for -1).
TEST(FurtherFetch, PagingDeliversAtMostTheMaximumAndEverythingForMinusOne)
{
    struct Case {
        int32_t maximum;
        int hits;
        int32_t expected;
    };
    const Case cases[] = {{3, 5, 3}, {5, 5, 5}, {-1, 5, 5}, {0, 5, 0}, {4, 2, 2}};
    for (const Case& c : cases) {
        cvnCRoutePOIRequest request(kFetchNew, c.maximum);
        cvnCDestinationOutput output(false, true);
        int made = 0;
        std::vector<int> modes;
        const int32_t delivered = cvnAppendUpToMaximum(request, &output, [&](int how) -> cvnBCPlace* {
            modes.push_back(how);
            return made < c.hits ? (++made, new cvnPlaceKind11) : nullptr;
        });
        EXPECT_EQ(delivered, c.expected) << c.maximum;
        EXPECT_EQ(output.GetCount(), c.expected) << c.maximum;
        if (!modes.empty()) {
            EXPECT_EQ(modes.front(), 3) << "the first hit again";
            EXPECT_EQ(modes.back(), modes.size() > 1 ? 1 : 3);
        }
    }
}

// Index 0 in the request asks for the route segment nearest to the reference position; another
// index is taken as given, and an index that cannot be found leaves the first segment.
TEST(FurtherFetch, AlongRouteStartsAtTheSegmentNearestTheReferenceForIndexZero)
{
    struct RecordingRoute final : IRouteAheadSource {
        bool RouteAheadPolyline(const RouteAheadQuery& query, std::vector<MapPoint>& out) override
        {
            segments.push_back(query.segment);
            out = {MapPoint{8.0, 47.0}, MapPoint{8.1, 47.0}};
            return true;
        }
        int32_t RoutePositionIndex(const cvnRCPath* path, double x, double yNegated) override
        {
            asked.push_back({x, yNegated});
            return path == route ? nearest : -1;
        }
        const cvnRCPath* route = nullptr;
        int32_t nearest = -1;
        std::vector<uint32_t> segments;
        std::vector<std::pair<double, double>> asked;
    };
    struct Case {
        uint32_t index;
        int32_t nearest;
        uint32_t expected;
        size_t asked;
    };
    const Case cases[] = {{0, 4, 4, 1}, {2, 4, 2, 0}, {0, -1, 0, 1}};
    for (const Case& c : cases) {
        cvnPlaceTesting::PlaceMap placeMap;
        FetchSetup setup(placeMap);
        const cvnRCPath path(nullptr);
        RecordingRoute route;
        route.route = &path;
        route.nearest = c.nearest;
        setup.map.routeAhead = &route;
        cvnCRoutePOIRequest request(kFetchNew, -1);
        request.route = &path;
        request.routePositionIndex = c.index;
        request.reference = MapPoint{8.25, 47.5};
        request.maximumHits = 10;
        request.values[0] = 5.0f;
        request.values[1] = 1.0f;
        cvnCDestinationOutput output(false, true);
        int32_t count = -1;
        EXPECT_EQ(setup.Fetcher().Fetch(&request, &output, &count), 0) << c.index;
        ASSERT_EQ(route.segments.size(), 1u) << c.index;
        EXPECT_EQ(route.segments[0], c.expected) << c.index;
        ASSERT_EQ(route.asked.size(), c.asked) << c.index;
        if (c.asked != 0) {
            EXPECT_DOUBLE_EQ(route.asked[0].first, 8.25);
            EXPECT_DOUBLE_EQ(route.asked[0].second, -47.5) << "the search's negated latitude";
        }
    }
}

TEST(FurtherFetch, CategoryGroupsCountOneMoreThanTheGroups)
{
    cvnPlaceTesting::PlaceMap placeMap;
    placeMap.categories = {{"Food", {{"Pizza", {}}}}, {"Fuel", {{"Diesel", {}}}}};
    for (uint16_t g = 1; g <= 4; ++g)
        placeMap.groups.push_back({g, "Chain " + std::to_string(g), {{1, 1}}});
    placeMap.groups.push_back({5, "Other", {{2, 1}}});
    FetchSetup setup(placeMap);
    cvnPlaceKind23 parent;
    parent.SetCategoryIndex(0);
    parent.SetSubIndex(0);
    cvnCDestinationOutput output(false, true);
    int32_t count = -1;
    cvnBCRequest request(0, kFetchNew, kRequestCategoryGroups, -1, nullptr, &parent);
    ASSERT_EQ(setup.Fetcher().Fetch(&request, &output, &count), 0);
    ASSERT_EQ(output.GetCount(), 4);
    EXPECT_EQ(count, 5);
    std::vector<uint16_t> groups;
    for (int i = 0; i < output.GetCount(); ++i) {
        const auto* group = dynamic_cast<const cvnPlaceKind23*>(output.GetAt(i));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetCategoryIndex(), 0);
        groups.push_back(group->GetValue());
    }
    EXPECT_EQ(groups, (std::vector<uint16_t>{1, 2, 3, 4}));
}

// Kind 9 from a cross-street parent: its two ids start the search by street index (a road
// parent would need the map's address searcher); the places carry the junction in degrees,
// the parent's ids and the street's area texts.
TEST(FurtherFetch, CrossStreetsOfACrossStreetParent)
{
    cvnPlaceTesting::PlaceMap placeMap;
    FetchSetup setup(placeMap);
    cross_grid::WrittenGrid grid;
    cross_grid::WriteGrid(grid);
    cvnCDestinationOutput output(false, true);
    int32_t count = -1;
    cvnPlaceKind9 parent;
    parent.SetFirstReference(10);
    parent.SetSecondReference(-1);

    cvnCCrossStreetRequest noView(kFetchNew, -1, &parent, true, false);
    EXPECT_EQ(setup.Fetcher().Fetch(&noView, &output, &count), kFetchNoSearcher);

    setup.Fetcher().SetRoadViews(nullptr, nullptr, &grid);
    cvnCCrossStreetRequest orphan(kFetchNew, -1, nullptr, false, false);
    EXPECT_EQ(setup.Fetcher().Fetch(&orphan, &output, &count), kFetchBadRequest) << "no start id";

    cvnCCrossStreetRequest request(kFetchNew, 3, &parent, true, false);
    ASSERT_EQ(setup.Fetcher().Fetch(&request, &output, &count), 0);
    EXPECT_EQ(count, 4) << "the count flag counts every crossing";
    ASSERT_EQ(output.GetCount(), 3) << "at most the maximum";
    const auto* first = dynamic_cast<const cvnPlaceKind9*>(output.GetAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->GetPosition().x, 200 * 1e-5) << "the first Elm Rd junction";
    EXPECT_EQ(first->GetFirstReference(), 10);
    EXPECT_EQ(first->GetSecondReference(), -1);
    EXPECT_EQ(Narrow(first->GetText(2)), "Area2");
    EXPECT_EQ(Narrow(first->GetText(4)), "Area1");
    EXPECT_EQ(Narrow(first->GetShortText()), "Area4");
    std::vector<std::string> names;
    for (int i = 0; i < output.GetCount(); ++i)
        names.push_back(Narrow(dynamic_cast<const cvnPlaceKind9*>(output.GetAt(i))->GetText(1)));
    EXPECT_EQ(names, (std::vector<std::string>{"Elm Rd", "Elm Rd", "N Oak Ave"})) << "each place names its crossing";

    cvnCCrossStreetRequest next(kFetchNext, -1, &parent, false, false);
    ASSERT_EQ(setup.Fetcher().Fetch(&next, &output, &count), 0);
    ASSERT_EQ(output.GetCount(), 4) << "the page after the third";
    EXPECT_EQ(Narrow(dynamic_cast<const cvnPlaceKind9*>(output.GetAt(3))->GetText(1)), "Pine  W") << "the full name's inner double blank stays";

    setup.Fetcher().SetFillNames(false);
    cvnCDestinationOutput bare(false, true);
    cvnCCrossStreetRequest unnamed(kFetchNew, 1, &parent, false, false);
    ASSERT_EQ(setup.Fetcher().Fetch(&unnamed, &bare, &count), 0);
    ASSERT_EQ(bare.GetCount(), 1);
    EXPECT_EQ(Narrow(dynamic_cast<const cvnPlaceKind9*>(bare.GetAt(0))->GetText(1)), "") << "names are not filled";
}

}  // namespace
