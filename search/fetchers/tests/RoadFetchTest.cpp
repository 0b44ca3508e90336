// The staged road search inside a city, over the name index of a written street table: ASH,
// BIRCH, ELM AVE, ELM ST (two records) and OAK in the place AVON (place row 1).
#include "AddressSearcherFixture.h"
#include "CAddressNameIterator.h"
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

using RoadMaps = cvnFetchTesting::AddressSearchMaps;

class RoadFetchTest : public SearcherTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SearcherTest::SetUp());
        withPlaces_ = true;
        places_.extended = false;
        const uint32_t avon = places_.names.Add("AVON");
        const uint32_t ash = places_.names.Add("ASH");
        const uint32_t birch = places_.names.Add("BIRCH");
        const uint32_t elmAve = places_.names.Add("ELM\x09" "AVE");
        const uint32_t elmSt = places_.names.Add("ELM\x09ST");
        const uint32_t oak = places_.names.Add("OAK");
        places_.zips = {{1, avon, 0, 0}};
        places_.places = {{1, 1, 6, 0, 0}, {0xFFFFFFFFu, 7, 6, 0, 0}};
        constexpr uint32_t kOwn = 0x80000000u;
        places_.index = {{kOwn | 1, ash},   {kOwn | 2, birch}, {kOwn | 3, elmAve}, {kOwn | 4, elmSt},
                         {kOwn | 5, elmSt}, {kOwn | 6, oak},   {kOwn | 1, ash},    {kOwn | 2, birch},
                         {kOwn | 3, elmAve}, {kOwn | 4, elmSt}, {kOwn | 5, elmSt}, {kOwn | 6, oak}};
        const uint32_t a = Zip(100, "AVON");
        ASSERT_NO_FATAL_FAILURE(Open({{"ASH", a},
                                      {"BIRCH", a},
                                      {"ELM\x09" "AVE", a},
                                      {"ELM\x09ST", a, PackedRange(1, 8, kBothOdd)},
                                      {"ELM\x09ST", a, PackedRange(11, 8, kBothOdd)},
                                      {"OAK", a}}));
        ASSERT_NE(searcher_->GetNameIterator(), nullptr);
        maps_ = std::make_unique<RoadMaps>(map_);
        selection_.SetMapData(maps_.get());
        selection_.Init(cvnFetchTesting::Handle(), nullptr, &entry_, 0, 0, cvnCDestinationSelection::kNoThreshold);
        avon_.SetEntryId(7);
        avon_.SetPlaceRecord(1);
    }
    void TearDown() override
    {
        output_.DeleteAll();
        SearcherTest::TearDown();
    }

    cvnCPlaceDBFetcher& Fetcher() { return selection_.PlaceDBFetcher(); }

    // The names and entry groups of the roads found.
    std::vector<std::string> Roads()
    {
        std::vector<std::string> out;
        for (int i = 0; i < output_.GetCount(); ++i) {
            const auto* road = dynamic_cast<cvnCRoadCFS*>(output_.GetAt(i));
            if (road == nullptr) {
                out.push_back("?");
                continue;
            }
            const std::u16string name(road->GetName());
            out.push_back(std::string(name.begin(), name.end()) + "@" + std::to_string(road->GetRecordId()) + "+" +
                          std::to_string(road->GetRecordIdSecond()) + "/" + std::to_string(road->GetKind()));
        }
        return out;
    }

    std::unique_ptr<RoadMaps> maps_;
    cvnFetchTesting::FakeMap entry_;
    cvnCDestinationSelection selection_;
    PlaceOutput output_;
    cvnCCity avon_;
};

TEST(RoadStageTest, StagesFollowThePlan)
{
    struct Case {
        int32_t kind;
        int32_t plan;
        std::vector<uint32_t> stages;
    };
    const Case cases[] = {
        {kRequestRoad, 0, {0, 5, 6}},
        {kRequestRoadLetters, 0, {0, 1, 6}},
        {kRequestRoad, cvnRoadRequestParams::kStaged, {0, 1, 2, 3, 4, 6}},
        {kRequestRoadLetters, cvnRoadRequestParams::kStaged, {0, 1, 2, 3, 4, 6}},
    };
    for (const Case& c : cases) {
        cvnRoadRequestParams params;
        params.stagePlan = c.plan;
        const cvnCRoadRequest request(kRequestSourceIndex, kFetchNew, c.kind, -1, u"ELM", nullptr, params);
        std::vector<uint32_t> walked{0};
        while (walked.back() != 6 && walked.size() < 10) {
            walked.push_back(cvnCPlaceDBFetcher::NextRoadStage(request, walked.back()));
        }
        EXPECT_EQ(walked, c.stages) << c.kind << " plan " << c.plan;
    }
    const cvnCRoadRequest any(kRequestSourceIndex, kFetchNew, kRequestRoad, -1, u"", nullptr, {});
    EXPECT_EQ(cvnCPlaceDBFetcher::NextRoadStage(any, 9), 9u) << "beyond the stages: left as it is";
}

TEST_F(RoadFetchTest, TheStagedSearchCutsTheStreetWordOff)
{
    struct Case {
        const char16_t* text;
        int32_t plan;
        int32_t kind;
        std::vector<std::string> roads;
    };
    const Case cases[] = {
        // Whole, the text names no entry; cut, ELM with the street word ST.
        {u"ELM ST", cvnRoadRequestParams::kStaged, kRequestRoadLetters, {"ELM ST@4+2/4"}},
        // A trailing blank: the text without it is the base name, of any type.
        {u"ELM ", cvnRoadRequestParams::kStaged, kRequestRoad, {"ELM AVE@3+1/4", "ELM ST@4+2/4"}},
        // Plain kind 4: only the direct stage, the whole text.
        {u"OAK", 0, kRequestRoad, {"OAK@6+1/4"}},
        {u"ELM ST", 0, kRequestRoad, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        cvnRoadRequestParams params;
        params.stagePlan = c.plan;
        cvnCRoadRequest request(kRequestSourceIndex, kFetchNew, c.kind, -1, c.text, &avon_, params);
        EXPECT_EQ(Fetcher().Fetch(&request, &output_, nullptr), 0);
        EXPECT_EQ(Roads(), c.roads);
        EXPECT_EQ(Fetcher().GetRoadStage(), 6u);
        if (c.plan == cvnRoadRequestParams::kStaged) {
            EXPECT_EQ(request.GetKind(), kRequestRoad) << "staged requests come back as kind 4";
        }
        EXPECT_EQ(request.GetFetchMode(), kFetchNew);
        output_.DeleteAll();
    }
}

TEST_F(RoadFetchTest, AFullPageStaysInItsStage)
{
    cvnRoadRequestParams params;
    cvnCRoadRequest request(kRequestSourceIndex, kFetchNew, kRequestRoad, 1, u"ELM ", &avon_, params);
    ASSERT_EQ(Fetcher().Fetch(&request, &output_, nullptr), 0);
    EXPECT_EQ(Roads(), (std::vector<std::string>{"ELM AVE@3+1/4"}));
    EXPECT_EQ(Fetcher().GetRoadStage(), 2u) << "the next page goes on in stage 2";
}

TEST_F(RoadFetchTest, TheParentMustBeASetCity)
{
    cvnCCity unset;
    cvnCCity noRecord;
    noRecord.SetEntryId(7);
    cvnCRoadCFS road;
    for (cvnBCPlace* parent : std::vector<cvnBCPlace*>{nullptr, &unset, &noRecord, &road}) {
        cvnCRoadRequest request(kRequestSourceIndex, kFetchNew, kRequestRoad, -1, u"OAK", parent, {});
        EXPECT_EQ(Fetcher().Fetch(&request, &output_, nullptr), kFetchBadRequest);
    }
    EXPECT_EQ(output_.GetCount(), 0);
}

}  // namespace
