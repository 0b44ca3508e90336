// Cities from the address searcher's city table: BOSTON with its alternative name BEANTOWN,
// CHICAGO METRO AREA, ABERDEEN, and DORCHESTER (a settlement of Boston).
#include "AddressSearcherFixture.h"
#include "DestinationSelectionTestAccess.h"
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

constexpr uint32_t kSettlementName = 0x80000000u;

using CityMaps = cvnFetchTesting::AddressSearchMaps;

class CityFetchTest : public SearcherTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SearcherTest::SetUp());
        withPlaces_ = true;
        const uint32_t boston = places_.names.Add("BOSTON\x04" "BEANTOWN");
        const uint32_t chicago = places_.names.Add("CHICAGO METRO AREA");
        const uint32_t aberdeen = places_.names.Add("ABERDEEN");
        const uint32_t dorchester = places_.names.Add("DORCHESTER");
        const uint32_t loop = places_.names.Add("LOOP");
        const uint32_t ward = places_.names.Add("WARD");
        const uint32_t state = places_.names.Add("ST");
        const uint32_t street = places_.names.Add("MAIN");
        places_.zips = {{2108, boston, dorchester, state}, {60601, chicago, loop, state}, {57401, aberdeen, ward, state}};
        places_.placeCoordinates = true;
        places_.places = {{3, 1, 1, 10, -20},
                          {1u << 24 | 1, 2, 1, 30, 40},
                          {1, 2, 1, 31, 41},
                          {2, 3, 1, 50, 60},
                          {kSettlementName | 1, 1, 2, 70, 80},
                          PlaceRow::Terminator(4)};
        places_.index = {{0x80000000u | 1, street}, {0x80000000u | 1, street}, {0x80000000u | 1, street},
                         {0x80000000u | 1, street}};
        places_.zipIndex = {{1, 3}, {3, 1}, {2, 4}};
        ASSERT_NO_FATAL_FAILURE(Open({{"MAIN", Zip(100, "AVON")}}));
        ASSERT_NE(searcher_->GetCityNameIndex(), nullptr);
        maps_ = std::make_unique<CityMaps>(map_);
        selection_.SetMapData(maps_.get());
        selection_.Init(cvnFetchTesting::Handle(), nullptr, &entry_, 0, 0, cvnCDestinationSelection::kNoThreshold);
    }
    void TearDown() override
    {
        output_.DeleteAll();
        SearcherTest::TearDown();
    }

    int32_t FetchCities(const char16_t* text, cvnCityRequestParams params, int32_t maximum = -1,
                        int32_t* count = nullptr)
    {
        cvnCCityRequest request(kRequestSourceIndex, kFetchNew, kRequestCity, maximum, text, nullptr, params);
        return selection_.PlaceDBFetcher().Fetch(&request, &output_, count);
    }

    // Name (block 1 or, for an alias, block 3), alias flag.
    std::vector<std::string> Cities()
    {
        std::vector<std::string> out;
        for (int i = 0; i < output_.GetCount(); ++i) {
            const auto* city = dynamic_cast<cvnCCity*>(output_.GetAt(i));
            const std::u16string name(city->GetSettlementFlag() != 0 ? city->GetSettlementName() : city->GetCityName());
            out.push_back(std::string(name.begin(), name.end()) + (city->GetSettlementFlag() != 0 ? "*" : ""));
        }
        return out;
    }

    std::unique_ptr<CityMaps> maps_;
    cvnFetchTesting::FakeMap entry_;
    cvnCDestinationSelection selection_;
    PlaceOutput output_;
};

TEST_F(CityFetchTest, AlternativeNamesAreMarkedOrSkippedAndCountAsStepped)
{
    struct Case {
        const char16_t* text;
        int32_t nameMode;
        uint8_t includeAliases;
        int32_t maximum;
        std::vector<std::string> cities;
        int32_t stepped;
    };
    const Case cases[] = {
        {u"B", 0, 0, -1, {"BOSTON"}, 2},
        {u"B", 0, 1, -1, {"BEANTOWN*", "BOSTON"}, 2},
        // Name mode 1 searches the postal codes, which name the city.
        {u"021", 1, 0, -1, {"02108"}, 1},
        {u"B", 1, 0, -1, {}, 0},
        {u"", 0, 0, 2, {"ABERDEEN"}, 2},   // the skipped alias counts toward the maximum
        {u"ZZ", 0, 0, -1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nameMode << " " << int(c.includeAliases) << " " << c.maximum);
        cvnCityRequestParams params;
        params.nameMode = c.nameMode;
        params.includeAliases = c.includeAliases;
        int32_t count = -5;
        EXPECT_EQ(FetchCities(c.text, params, c.maximum, &count), 0);
        EXPECT_EQ(Cities(), c.cities);
        if (!c.cities.empty()) {
            EXPECT_EQ(count, c.stepped);
        }
        output_.DeleteAll();
    }
}

TEST_F(CityFetchTest, MetroAreasAreDroppedUnderTheNameCheck)
{
    ASSERT_EQ(FetchCities(u"C", {}), 0);
    EXPECT_EQ(Cities(), (std::vector<std::string>{"CHICAGO METRO AREA"}));
    output_.DeleteAll();
    cvnDestinationSelectionTestAccess::SetNameCheck(selection_, 1);
    int32_t count = 0;
    ASSERT_EQ(FetchCities(u"C", {}, -1, &count), 0);
    EXPECT_TRUE(Cities().empty());
    EXPECT_EQ(count, 1);
}

TEST_F(CityFetchTest, NearestOnlyKeepsTheFirstNearestCity)
{
    cvnCityRequestParams params;
    params.withPosition = 1;
    ASSERT_EQ(FetchCities(u"", params), 0);
    ASSERT_EQ(output_.GetCount(), 4) << "ABERDEEN, BOSTON, CHICAGO METRO AREA, DORCHESTER";
    const cvnPlacePoint boston = dynamic_cast<cvnCCity*>(output_.GetAt(1))->GetPosition();
    EXPECT_NE(boston, (cvnPlacePoint{})) << "positions are given";
    output_.DeleteAll();

    params.nearestOnly = 1;
    params.refLongitude = boston.x;
    params.refLatitude = boston.y;
    ASSERT_EQ(FetchCities(u"", params), 0);
    EXPECT_EQ(Cities(), (std::vector<std::string>{"BOSTON"}));
}

}  // namespace
