// POI categories and POIs near a position over the in-memory place map: the categories' counts
// and display codes, the three-letter pass that puts the hits of the code category first, and
// the near-search notifier rebuilding the caller's list for each progress report.
#include "CPlaceSearcher.h"
#include "PlaceDBFetcherPlaces.h"
#include "PlaceFetchFixture.h"
#include "cvnNameListPlaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace cvnFetchTesting;

const MapPoint kCentre = cvnNearTesting::ToDegrees(60000, 45000);
constexpr int32_t kRadiusKm = 40;

struct ProgressLog {
    struct Report {
        int found;
        int resultsUpdated;
        int passFlag;
        std::vector<cvnPlaceMapRef> refs;
    };
    std::vector<Report> reports;
    int stopAtReport = -1;   // the answer 0 at this rebuilt report

    static int Callback(int found, double, cvnCDestinationOutput* output, void* userData, int resultsUpdated,
                        int passFlag)
    {
        auto* log = static_cast<ProgressLog*>(userData);
        log->reports.push_back({found, resultsUpdated, passFlag, output != nullptr ? RefsOf(*output)
                                                                                   : std::vector<cvnPlaceMapRef>{}});
        if (resultsUpdated == 1 && log->stopAtReport >= 0 && log->Rebuilt() == log->stopAtReport + 1) {
            return 0;
        }
        return 1;
    }
    int Rebuilt() const
    {
        return static_cast<int>(std::count_if(reports.begin(), reports.end(),
                                              [](const Report& r) { return r.resultsUpdated == 1; }));
    }
};

class PoiFetchTest : public testing::Test {
protected:
    PoiFetchTest() : places_(cvnNearTesting::SpreadPlaces(400)), setup_(places_) {}

    cvnCPOIRequest NearRequest(int32_t maximum, const char16_t* text, cvnBCPlace* parent,
                               const MapPoint& centre = kCentre) const
    {
        cvnPOIRequestParams params;
        params.searchStyle = cvnPOIRequestParams::kAroundCentre;
        params.centre = centre;
        params.radius = kRadiusKm;
        return cvnCPOIRequest(kRequestSourceSearcher, kFetchNew, kRequestPOI, maximum, text, parent, params);
    }

    // The hits of one near search of the map's own searcher, in order.
    std::vector<cvnPlaceMapRef> DirectSearch(int16_t category, const char* text, int wanted)
    {
        std::unique_ptr<CPlaceSearcher> searcher = CPlaceSearcher::Create(&setup_.map, &setup_.map);
        EXPECT_EQ(searcher->SearchNear(kCentre, category, -1, -1, wanted, kRadiusKm, 0, text, nullptr, nullptr, 0,
                                       0.0f),
                  kPlaceOk);
        std::vector<cvnPlaceMapRef> refs;
        if (::testing::Test::HasFailure()) {
            return refs;
        }
        COutputPlace* out = nullptr;
        while (searcher->Step(kPlaceStepNext, &out) == kPlaceOk) {
            cvnPlaceKind11 place;
            cvnPlaceFetch::FillPOIPlace(place, *searcher, *out, -1, false, &kCentre);
            refs.push_back(place.GetMapRef());
        }
        return refs;
    }
    const PlaceMap places_;
    FetchSetup setup_;
};

TEST_F(PoiFetchTest, CategoriesCarryNamesSubcategoriesCountsAndDisplayCodes)
{
    cvnCPOICatRequest top(kRequestSourceSearcher, kFetchNew, kRequestPOICategory, -1, nullptr, nullptr,
                          {.allMaps = 0, .withCounts = 1});
    cvnCDestinationOutput output(false, true);
    int32_t count = -1;
    ASSERT_EQ(setup_.selection.Fetch(&top, &output, &count), 0);
    ASSERT_EQ(count, static_cast<int32_t>(places_.categories.size()));
    ASSERT_EQ(output.GetCount(), count);
    for (int i = 0; i < count; ++i) {
        const auto* c = dynamic_cast<const cvnPlaceKind10*>(output.GetAt(i));
        ASSERT_NE(c, nullptr);
        const auto& category = places_.categories[static_cast<size_t>(i)];
        EXPECT_EQ(c->GetText(), std::u16string(category.name.begin(), category.name.end()));
        EXPECT_EQ(c->GetIdPart1(), i);
        EXPECT_EQ(c->GetIdPart2(), -1);
        EXPECT_EQ(c->GetSubcategoryCount(), static_cast<int32_t>(category.subcategories.size()));
        EXPECT_EQ(c->GetCount(), setup_.map.Codes().PlaceCount(static_cast<int16_t>(i), -1));
        EXPECT_EQ(c->GetValueType(), 100 + i);
    }

    // The subcategories of the second category, without counts: none is asked for.
    cvnPlaceKind10 parent;
    parent.SetCategoryIndex(1);
    parent.SetSubIndex(-1);
    cvnCPOICatRequest subs(kRequestSourceSearcher, kFetchNew, kRequestPOICategory, -1, nullptr, &parent, {});
    cvnCDestinationOutput subOutput(false, true);
    ASSERT_EQ(setup_.selection.Fetch(&subs, &subOutput, &count), 0);
    const auto& second = places_.categories[1];
    ASSERT_EQ(count, static_cast<int32_t>(second.subcategories.size()));
    for (int j = 0; j < count; ++j) {
        const auto* s = dynamic_cast<const cvnPlaceKind10*>(subOutput.GetAt(j));
        ASSERT_NE(s, nullptr);
        const std::string& name = second.subcategories[static_cast<size_t>(j)].name;
        EXPECT_EQ(s->GetText(), std::u16string(name.begin(), name.end()));
        EXPECT_EQ(s->GetIdPart1(), 1);
        EXPECT_EQ(s->GetIdPart2(), j);
        EXPECT_EQ(s->GetCount(), 0);
        EXPECT_EQ(s->GetValueType(), j == 0 ? 201 : 101) << "a subcategory without a code shows its category's";
    }

    // A request of another kind is refused.
    cvnCPOICatRequest wrong(kRequestSourceSearcher, kFetchNew, kRequestPOI, -1, nullptr, nullptr, {});
    EXPECT_EQ(setup_.Fetcher().FetchPOICategories(&wrong, &output, &count), kFetchBadRequest);
}

// A three-letter text under the top category is first tried in the category of place type 513:
// its hits come first, then the other hits, none repeated.
TEST_F(PoiFetchTest, TheThreeLetterPassListsTheCodeCategoryFirstWithoutRepeats)
{
    constexpr int16_t kSpecial = 2;   // index; code 3
    setup_.map.Codes().codeCategory = kSpecial + 1;
    // A prefix that places of the special category and of others share.
    std::string prefix;
    for (const FixturePlace& p : places_.places) {
        if (p.category != kSpecial + 1 || p.name.size() < 3) {
            continue;
        }
        const std::string candidate = p.name.substr(0, 3);
        if (!std::all_of(candidate.begin(), candidate.end(), [](char c) { return std::isalpha(uint8_t(c)); })) {
            continue;
        }
        const auto others = std::count_if(places_.places.begin(), places_.places.end(), [&](const FixturePlace& q) {
            return q.category != kSpecial + 1 && q.name.compare(0, 3, candidate) == 0;
        });
        if (others > 0) {
            prefix = candidate;
            break;
        }
    }
    ASSERT_FALSE(prefix.empty());
    const std::vector<cvnPlaceMapRef> special = DirectSearch(kSpecial, prefix.c_str(), 50);
    const std::vector<cvnPlaceMapRef> all = DirectSearch(-1, prefix.c_str(), 50);
    ASSERT_FALSE(special.empty());
    ASSERT_TRUE(std::any_of(all.begin(), all.end(),
                            [&](const cvnPlaceMapRef& r) {
                                return std::find(special.begin(), special.end(), r) != special.end();
                            }))
        << "the plain search meets the special hits too";

    cvnPlaceKind10 top;   // category -1
    const std::u16string text(prefix.begin(), prefix.end());
    cvnCPOIRequest request = NearRequest(50, text.c_str(), &top);
    cvnCDestinationOutput output(false, true);
    ASSERT_EQ(setup_.selection.FetchPOIs(&request, &output, nullptr, nullptr, nullptr), 0);

    std::vector<cvnPlaceMapRef> expected = special;
    for (const cvnPlaceMapRef& r : all) {
        if (std::find(special.begin(), special.end(), r) == special.end()) {
            expected.push_back(r);
        }
    }
    EXPECT_EQ(RefsOf(output), expected);
    EXPECT_EQ(top.GetIdPart1(), -1) << "the parent is the top category again";
    for (int i = 0; i < static_cast<int>(special.size()); ++i) {
        const auto* poi = dynamic_cast<const cvnPlaceKind11*>(output.GetAt(i));
        ASSERT_NE(poi, nullptr);
        EXPECT_EQ(poi->GetCategoryIndex(), kSpecial);
        EXPECT_GE(poi->GetDistance(), 0.0f);
        EXPECT_EQ(poi->GetValue(), poi->GetSubIndex() == 0 ? 200 + kSpecial : 100 + kSpecial);
    }

    // Four letters are an ordinary search.
    const auto longer = std::find_if(places_.places.begin(), places_.places.end(), [&](const FixturePlace& p) {
        return p.name.size() > 3 && p.name.compare(0, 3, prefix) == 0 && std::isalpha(uint8_t(p.name[3]));
    });
    ASSERT_NE(longer, places_.places.end());
    const std::string fourLetters = longer->name.substr(0, 4);
    const std::u16string four(fourLetters.begin(), fourLetters.end());
    cvnCPOIRequest plain = NearRequest(50, four.c_str(), &top);
    cvnCDestinationOutput plainOutput(false, true);
    ASSERT_EQ(setup_.selection.FetchPOIs(&plain, &plainOutput, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(RefsOf(plainOutput), DirectSearch(-1, fourLetters.c_str(), 50));
}

// A callback answering 0 at the first rebuilt report stops the search: the output holds that
// report's list, once.
TEST_F(PoiFetchTest, ACallbackThatStopsAtTheFirstReportKeepsThatReportsList)
{
    ProgressLog log;
    log.stopAtReport = 0;
    cvnPlaceKind10 category;
    category.SetCategoryIndex(0);
    // Centred on a place of the category, so that the first report has a hit to show.
    const auto first = std::find_if(places_.places.begin(), places_.places.end(),
                                    [](const FixturePlace& p) { return p.category == 1; });
    ASSERT_NE(first, places_.places.end());
    const MapPoint centre = cvnNearTesting::ToDegrees(first->point.x, first->point.y);
    cvnCPOIRequest request = NearRequest(30, nullptr, &category, centre);
    cvnCDestinationOutput output(false, true);
    ASSERT_EQ(setup_.selection.FetchPOIs(&request, &output, nullptr, &ProgressLog::Callback, &log), 0);
    ASSERT_EQ(log.Rebuilt(), 1);
    const ProgressLog::Report& report = log.reports.back();
    EXPECT_EQ(report.resultsUpdated, 1) << "no question after the stop";
    EXPECT_EQ(report.passFlag, 0);
    EXPECT_EQ(static_cast<size_t>(report.found), report.refs.size());
    ASSERT_FALSE(report.refs.empty());
    EXPECT_EQ(RefsOf(output), report.refs);
    const std::set<std::pair<int32_t, uint32_t>> distinct = [&] {
        std::set<std::pair<int32_t, uint32_t>> s;
        for (const cvnPlaceMapRef& r : RefsOf(output)) {
            s.emplace(r.record, uint32_t{r.word4});
        }
        return s;
    }();
    EXPECT_EQ(distinct.size(), static_cast<size_t>(output.GetCount()));
    const std::vector<cvnPlaceMapRef> whole = DirectSearch(0, nullptr, 1000);
    EXPECT_LT(report.refs.size(), whole.size()) << "the search stopped early";
}

// With a prefix list of 2 and a maximum of 5, every report's list holds the 2 prefix places
// and at most 5 hits, none repeating a prefix place; so does the final list.
TEST_F(PoiFetchTest, EveryReportHoldsThePrefixPlacesAndAtMostTheMaximum)
{
    cvnPlaceKind10 category;
    category.SetCategoryIndex(1);
    // The prefix: the two nearest places of the category, as a first pass gives them.
    cvnCPOIRequest first = NearRequest(2, nullptr, &category);
    cvnCDestinationOutput prefix(false, true);
    ASSERT_EQ(setup_.Fetcher().SearchPOIs(&first, &prefix, nullptr, nullptr, nullptr, nullptr, 1), 0);
    ASSERT_EQ(prefix.GetCount(), 2);
    const std::vector<cvnPlaceMapRef> prefixRefs = RefsOf(prefix);

    ProgressLog log;
    cvnCPOIRequest request = NearRequest(5, nullptr, &category);
    cvnCDestinationOutput output(false, true);
    ASSERT_EQ(setup_.Fetcher().SearchPOIs(&request, &output, nullptr, &ProgressLog::Callback, &log, &prefix, 0), 0);
    ASSERT_GE(log.Rebuilt(), 2);
    const auto check = [&](const std::vector<cvnPlaceMapRef>& refs, const std::string& what) {
        ASSERT_GE(refs.size(), 2u) << what;
        EXPECT_LE(refs.size(), 7u) << what;
        EXPECT_EQ(std::vector<cvnPlaceMapRef>(refs.begin(), refs.begin() + 2), prefixRefs) << what;
        for (size_t i = 2; i < refs.size(); ++i) {
            EXPECT_EQ(std::find(prefixRefs.begin(), prefixRefs.end(), refs[i]), prefixRefs.end()) << what << " " << i;
        }
    };
    for (size_t r = 0; r < log.reports.size(); ++r) {
        if (log.reports[r].resultsUpdated == 1) {
            check(log.reports[r].refs, "report " + std::to_string(r));
        }
    }
    check(RefsOf(output), "the final list");
    EXPECT_EQ(output.GetCount(), 5) << "the search keeps the five nearest, two of them the prefix places";
    EXPECT_EQ(log.reports.back().passFlag, 0);
}

// Over every map of the map set the hits of both maps merge by distance, each with its map
// index, and a hit's details are read through its own map's searcher.
TEST_F(PoiFetchTest, AllMapsMergeTheHitsAndADetailReadsThroughTheHitsMap)
{
    const PlaceMap other = cvnNearTesting::SpreadPlaces(400, 4242);
    setup_.WithSecondMap(other);
    cvnPlaceKind10 category;
    category.SetCategoryIndex(0);
    cvnCPOIRequest request = NearRequest(20, nullptr, &category);
    cvnPOIRequestParams params = request.GetParams();
    params.allMaps = 1;
    cvnCPOIRequest all(kRequestSourceSearcher, kFetchNew, kRequestPOI, 20, nullptr, &category, params);
    cvnCDestinationOutput output(false, true);
    ASSERT_EQ(setup_.selection.FetchPOIs(&all, &output, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(output.GetCount(), 20);
    std::set<int32_t> mapsMet;
    float last = 0.0f;
    const cvnPlaceKind11* ofSecond = nullptr;
    for (int i = 0; i < output.GetCount(); ++i) {
        const auto* poi = dynamic_cast<const cvnPlaceKind11*>(output.GetAt(i));
        ASSERT_NE(poi, nullptr);
        const int32_t mapIndex = poi->GetSecondValue();
        ASSERT_TRUE(mapIndex == 0 || mapIndex == 1) << i;
        mapsMet.insert(mapIndex);
        const PlaceMap& places = mapIndex == 0 ? places_ : other;
        // By record on the merged path, by feature position (its last word) on a map's own.
        const cvnPlaceMapRef& ref = poi->GetMapRef();
        const int32_t record = ref.record != -1 ? ref.record : ref.word4;
        ASSERT_GE(record, 1) << i;
        ASSERT_LE(static_cast<size_t>(record), places.places.size()) << i;
        const FixturePlace& place = places.places[static_cast<size_t>(record - 1)];
        EXPECT_EQ(place.category, 1) << i;
        EXPECT_EQ(std::u16string(poi->GetName()), std::u16string(place.name.begin(), place.name.end()).substr(0, 47));
        EXPECT_GE(poi->GetDistance(), last) << i;
        last = poi->GetDistance();
        if (mapIndex == 1 && ofSecond == nullptr) {
            ofSecond = poi;
        }
    }
    EXPECT_EQ(mapsMet.size(), 2u);
    ASSERT_NE(ofSecond, nullptr);

    cvnPlaceKind11 parent(*ofSecond);
    cvnCPOIDetailRequest detail(kRequestSourceSearcher, kFetchNew, kRequestPOIDetail, -1, nullptr, &parent,
                                {.allMaps = 1, .position = kCentre, .textLimit = 512});
    cvnCDestinationOutput details(false, true);
    ASSERT_EQ(setup_.selection.FetchPOIDetail(&detail, &details), 0);
    ASSERT_EQ(details.GetCount(), 1);
    const auto* place = dynamic_cast<const cvnPlaceKind12*>(details.GetAt(0));
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->GetSecondValue(), 1);
    EXPECT_EQ(std::u16string(place->GetName()), std::u16string(ofSecond->GetName()));
    EXPECT_EQ(place->GetMapRef(), ofSecond->GetMapRef());
}

}  // namespace
