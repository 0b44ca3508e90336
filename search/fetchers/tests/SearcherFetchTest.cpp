// Cities and roads through the address searcher's street records, over a written street table:
// ELM AVE in BREE, ELM ST in AVON and BREE, N ELM ST in CORK, OAK twice in AVON and once in
// CORK.
#include "AddressSearcherFixture.h"
#include "PlaceFetchFixture.h"
#include "cvnAddressPlaces.h"
#include "cvnCDestinationSelection.h"
#include "cvnCGenericOutput.h"
#include "cvnCPlaceDBFetcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace cvnSearcherTesting;

std::string Narrow(const char16_t* text)
{
    const std::u16string wide(text);
    return std::string(wide.begin(), wide.end());
}

class SearcherFetchTest : public SearcherTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SearcherTest::SetUp());
        avon_ = Zip(100, "AVON");
        bree_ = Zip(200, "BREE");
        cork_ = Zip(300, "CORK");
        ASSERT_NO_FATAL_FAILURE(Open({{"ELM\x09" "AVE", bree_},
                                      {"ELM\x09ST", avon_},
                                      {"ELM\x09ST", bree_},
                                      {"ELM\x09ST\x10N", cork_},
                                      {"OAK", avon_, PackedRange(1, 98, kBothOdd)},
                                      {"OAK", avon_, PackedRange(101, 98, kBothOdd)},
                                      {"OAK", cork_}}));
        maps_ = std::make_unique<cvnFetchTesting::AddressSearchMaps>(map_);
        selection_.SetMapData(maps_.get());
        selection_.Init(cvnFetchTesting::Handle(), nullptr, &entry_, 0, 0, cvnCDestinationSelection::kNoThreshold);
    }
    void TearDown() override
    {
        output_.DeleteAll();
        SearcherTest::TearDown();
    }

    cvnCPlaceDBFetcher& Fetcher() { return selection_.PlaceDBFetcher(); }

    // City name "/" zip code, and the city's key.
    std::vector<std::string> Cities()
    {
        std::vector<std::string> out;
        for (int i = 0; i < output_.GetCount(); ++i) {
            const auto* city = dynamic_cast<cvnCCity*>(output_.GetAt(i));
            if (city == nullptr) {
                out.push_back("?");
                continue;
            }
            out.push_back(Narrow(city->GetCityName()) + "/" + Narrow(city->GetZipCode()) + "@" +
                          std::to_string(city->GetPlaceRecord()));
        }
        return out;
    }

    // Road name "@" its first record "/" its kind.
    std::vector<std::string> Roads()
    {
        std::vector<std::string> out;
        for (int i = 0; i < output_.GetCount(); ++i) {
            const auto* road = dynamic_cast<cvnPlaceKind4*>(output_.GetAt(i));
            if (road == nullptr) {
                out.push_back("?");
                continue;
            }
            out.push_back(Narrow(road->GetName()) + "@" + std::to_string(road->GetRecordId()) + "/" +
                          std::to_string(road->GetKind()));
        }
        return out;
    }

    std::string At(const char* name, size_t n = 0) { return std::to_string(RecordOf(name, n)); }

    uint32_t avon_ = 0, bree_ = 0, cork_ = 0;
    std::unique_ptr<cvnFetchTesting::AddressSearchMaps> maps_;
    cvnFetchTesting::FakeMap entry_;
    cvnCDestinationSelection selection_;
    PlaceOutput output_;
};

TEST_F(SearcherFetchTest, CitiesOfTheRoadTheTextOrTheParentNames)
{
    cvnPlaceKind4 oak;
    oak.SetRecordId(RecordOf("OAK"));
    cvnCCity notARoad;
    struct Case {
        const char* what;
        const char16_t* text;
        cvnBCPlace* parent;
        int32_t maximum;
        int32_t code;
        std::vector<std::string> cities;
        int32_t nameMode = 0;
    };
    const std::string a = "@" + std::to_string(avon_);
    const std::string b = "@" + std::to_string(bree_);
    const std::string c = "@" + std::to_string(cork_);
    const Case cases[] = {
        {"the cities of OAK, once each", u"OAK", nullptr, -1, 0, {"AVON/100" + a, "CORK/300" + c}},
        {"the first street the text begins", u"EL", nullptr, -1, 0, {"BREE/200" + b}},
        {"at most the maximum", u"OAK", nullptr, 1, 0, {"AVON/100" + a}},
        {"the parent road's cities", u"", &oak, -1, 0, {"AVON/100" + a, "CORK/300" + c}},
        {"the parent road's cities that the text begins", u"CO", &oak, -1, 0, {"CORK/300" + c}},
        {"a parent that is no road: the text names the road", u"OAK", &notARoad, -1, 0,
         {"AVON/100" + a, "CORK/300" + c}},
        {"no street of that name", u"ZZ", nullptr, -1, kFetchNoSearcher, {}},
        {"name mode 2: the cities of every street the text begins", u"EL", nullptr, -1, 0,
         {"BREE/200" + b, "AVON/100" + a, "BREE/200" + b, "CORK/300" + c}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cvnCityRequestParams params;
        params.nameMode = k.nameMode;
        cvnCCityRequest request(kRequestSourceSearcher, kFetchNew, kRequestCity, k.maximum, k.text, k.parent, params);
        EXPECT_EQ(Fetcher().Fetch(&request, &output_, nullptr), k.code);
        EXPECT_EQ(Cities(), k.cities);
        for (int i = 0; i < output_.GetCount(); ++i) {
            const auto* city = static_cast<cvnCCity*>(output_.GetAt(i));
            EXPECT_EQ(city->GetEntryId() & cvnCCity::kNoEntry, cvnCCity::kNoEntry) << "no city-table entry";
        }
        output_.DeleteAll();
    }
    cvnBCRequest wrongKind(kRequestSourceSearcher, kFetchNew, kRequestCity, -1, u"OAK", nullptr);
    EXPECT_EQ(Fetcher().FetchCitiesBySearcher(&wrongKind, &output_, nullptr), kFetchBadRequest) << "no city request";
}

TEST_F(SearcherFetchTest, CountedCitiesAndRoadsMeetTheThreshold)
{
    cvnCDestinationSelection strict;
    strict.SetMapData(maps_.get());
    strict.Init(cvnFetchTesting::Handle(), nullptr, &entry_, 0, 0, 1);
    cvnCityRequestParams cityParams;
    cityParams.countMatches = 1;
    cvnRoadRequestParams roadParams;
    roadParams.stagePlan = 0;
    roadParams.countMatches = 1;
    struct Case {
        cvnCDestinationSelection* selection;
        int32_t code;
        int places;
    };
    for (const Case& k : {Case{&selection_, 0, 2}, Case{&strict, kFetchOverThreshold, 0}}) {
        int32_t count = -1;
        cvnCCityRequest cities(kRequestSourceSearcher, kFetchNew, kRequestCity, -1, u"OAK", nullptr, cityParams);
        EXPECT_EQ(k.selection->Fetch(&cities, &output_, &count), k.code);
        EXPECT_EQ(count, 2) << "AVON and CORK";
        EXPECT_EQ(output_.GetCount(), k.places);
        output_.DeleteAll();

        count = -1;
        cvnCRoadRequest roads(kRequestSourceSearcher, kFetchNew, kRequestRoad, -1, u"EL", nullptr, roadParams);
        EXPECT_EQ(k.selection->Fetch(&roads, &output_, &count), k.code);
        EXPECT_EQ(count, 3) << "ELM AVE, ELM ST, N ELM ST";
        EXPECT_EQ(output_.GetCount(), k.places == 0 ? 0 : 3);
        output_.DeleteAll();
    }
}

TEST_F(SearcherFetchTest, RoadsByStagesWithTheCutWordsAsExactParts)
{
    cvnCCity bree;
    bree.SetPlaceRecord(static_cast<int32_t>(bree_));
    struct Case {
        const char* what;
        const char16_t* text;
        int32_t plan;
        int32_t kind;
        cvnBCPlace* parent;
        int32_t code;
        std::vector<std::string> roads;
    };
    const Case cases[] = {
        {"plain kind 4: the streets the text begins, one per name", u"EL", 0, kRequestRoad, nullptr, 0,
         {"ELM AVE@" + At("ELM\x09" "AVE") + "/4", "ELM ST@" + At("ELM\x09ST") + "/4",
          "N ELM ST@" + At("ELM\x09ST\x10N") + "/4"}},
        {"plain kind 5: one per base name, named by it", u"OA", 0, kRequestRoadLetters, nullptr, 0,
         {"OAK@" + At("OAK") + "/5"}},
        {"staged: the street word cut off must be the type", u"ELM ST", cvnRoadRequestParams::kStaged,
         kRequestRoadLetters, nullptr, 0,
         {"ELM ST@" + At("ELM\x09ST") + "/4", "N ELM ST@" + At("ELM\x09ST\x10N") + "/4"}},
        {"staged inside a city: its zip/city record restricts", u"ELM ST", cvnRoadRequestParams::kStaged,
         kRequestRoad, &bree, 0, {"ELM ST@" + At("ELM\x09ST", 1) + "/4"}},
        {"a trailing blank: every type of the base name in the city", u"ELM ", cvnRoadRequestParams::kStaged,
         kRequestRoad, &bree, 0, {"ELM AVE@" + At("ELM\x09" "AVE") + "/4", "ELM ST@" + At("ELM\x09ST", 1) + "/4"}},
        {"plain kind 4: a text that names no street", u"ZZ", 0, kRequestRoad, nullptr, kFetchNoRoadName, {}},
        {"plain kind 5: a text that names no street", u"ZZ", 0, kRequestRoadLetters, nullptr, kFetchNoRoadName, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cvnRoadRequestParams params;
        params.stagePlan = k.plan;
        cvnCRoadRequest request(kRequestSourceSearcher, kFetchNew, k.kind, -1, k.text, k.parent, params);
        EXPECT_EQ(Fetcher().Fetch(&request, &output_, nullptr), k.code);
        EXPECT_EQ(Roads(), k.roads);
        EXPECT_EQ(Fetcher().GetRoadStage(), 6u);
        EXPECT_EQ(request.GetFetchMode(), kFetchNew);
        output_.DeleteAll();
    }
}

TEST_F(SearcherFetchTest, BothSourceBitsTakeTheSearcherFetchAndItsStagesNeedACityKey)
{
    // Bit 0 wins in the dispatch; bit 1 then sends each stage to the name index, without a key.
    for (const int32_t plan : {0, cvnRoadRequestParams::kStaged}) {
        cvnRoadRequestParams params;
        params.stagePlan = plan;
        cvnCRoadRequest request(kRequestSourceSearcher | kRequestSourceIndex, kFetchNew, kRequestRoad, -1, u"OAK",
                                nullptr, params);
        const int32_t code = Fetcher().Fetch(&request, &output_, nullptr);
        if (plan == 0) {
            EXPECT_EQ(code, kFetchBadRequest);
        } else {
            EXPECT_FALSE(IsFetchFailure(code)) << "the last stage searched nothing";
        }
        EXPECT_EQ(output_.GetCount(), 0);
        EXPECT_EQ(Fetcher().GetRoadStage(), 6u);
    }
}

TEST_F(SearcherFetchTest, AFullPageGoesOnInItsStage)
{
    cvnRoadRequestParams params;
    params.stagePlan = 0;
    cvnCRoadRequest request(kRequestSourceSearcher, kFetchNew, kRequestRoad, 2, u"EL", nullptr, params);
    ASSERT_EQ(Fetcher().Fetch(&request, &output_, nullptr), 0);
    EXPECT_EQ(Roads(), (std::vector<std::string>{"ELM AVE@" + At("ELM\x09" "AVE") + "/4",
                                                 "ELM ST@" + At("ELM\x09ST") + "/4"}));
    EXPECT_EQ(Fetcher().GetRoadStage(), 5u);
    output_.DeleteAll();
    cvnCRoadRequest next(kRequestSourceSearcher, kFetchNext, kRequestRoad, 2, u"EL", nullptr, params);
    ASSERT_EQ(Fetcher().Fetch(&next, &output_, nullptr), 0);
    EXPECT_EQ(Roads(), (std::vector<std::string>{"N ELM ST@" + At("ELM\x09ST\x10N") + "/4"}));
    EXPECT_EQ(Fetcher().GetRoadStage(), 6u);
}

TEST_F(SearcherFetchTest, ASameNameRoadWithoutTextSearchesItsOwnName)
{
    cvnPlaceKind4 oak;
    oak.SetKind(kRequestRoad);
    oak.SetRecordId(RecordOf("OAK"));
    cvnRoadRequestParams params;
    params.stagePlan = 0;
    cvnCRoadRequest request(kRequestSourceSearcher, kFetchNew, kRequestRoad, -1, u"", &oak, params);
    ASSERT_EQ(Fetcher().Fetch(&request, &output_, nullptr), 0);
    EXPECT_EQ(Roads(), std::vector<std::string>{"OAK@" + At("OAK") + "/4"});
}

TEST_F(SearcherFetchTest, RangesAndHouseNumbersTakeTheRoadsFound)
{
    // A road the searcher fetch found is the parent the address fetches of that path take.
    cvnRoadRequestParams params;
    params.stagePlan = 0;
    cvnCRoadRequest request(kRequestSourceSearcher, kFetchNew, kRequestRoad, -1, u"OAK", nullptr, params);
    ASSERT_EQ(Fetcher().Fetch(&request, &output_, nullptr), 0);
    ASSERT_EQ(output_.GetCount(), 1);
    auto* road = dynamic_cast<cvnPlaceKind4*>(output_.GetAt(0));
    ASSERT_NE(road, nullptr);
    PlaceOutput ranges;
    cvnCAddressRangeRequest range(kRequestSourceSearcher, kFetchNew, kRequestAddressRange, -1, nullptr, road);
    EXPECT_EQ(Fetcher().Fetch(&range, &ranges, nullptr), 0);
    ASSERT_EQ(ranges.GetCount(), 1);
    const auto* bounds = dynamic_cast<cvnPlaceKind7*>(ranges.GetAt(0));
    ASSERT_NE(bounds, nullptr);
    EXPECT_EQ(Narrow(bounds->GetLowest()), "1");
    ranges.DeleteAll();
}

}  // namespace
