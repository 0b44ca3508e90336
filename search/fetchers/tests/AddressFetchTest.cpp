// Address ranges and house numbers of a road, through the street records and through the name
// index's entry groups, over a written street table: ASH without ranges, ELM numbered in two
// zip codes of one city, OAK numbered 1 to 99 in one zip code.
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

namespace {

using namespace cvnSearcherTesting;

std::u16string Text(const char16_t* text)
{
    return text != nullptr ? std::u16string(text) : std::u16string();
}

using AddressMaps = cvnFetchTesting::AddressSearchMaps;

class AddressFetchTest : public SearcherTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SearcherTest::SetUp());
        withPlaces_ = true;
        places_.extended = false;
        const uint32_t avon = places_.names.Add("AVON");
        const uint32_t ash = places_.names.Add("ASH");
        const uint32_t elm = places_.names.Add("ELM");
        const uint32_t oak = places_.names.Add("OAK");
        places_.zips = {{1, avon, 0, 0}};
        places_.places = {{1, 1, 3, 0, 0}, {0xFFFFFFFFu, 4, 3, 0, 0}};
        constexpr uint32_t kOwn = 0x80000000u;
        constexpr uint32_t kTwo = 1u << 24;
        places_.index = {{kOwn | 1, ash}, {kOwn | kTwo | 2, elm}, {kOwn | 4, oak},
                         {kOwn | 1, ash}, {kOwn | kTwo | 2, elm}, {kOwn | 4, oak}};
        const uint32_t a = Zip(100, "AVON");
        const uint32_t b = Zip(200, "AVON");
        ASSERT_NO_FATAL_FAILURE(Open({{"ASH", a, 0},
                                      {"ELM", a, PackedRange(1, 98, kBothOdd)},
                                      {"ELM", b, PackedRange(50, 40, kBothEven)},
                                      {"OAK", a, PackedRange(1, 98, kBothOdd)}}));
        CAddressNameIterator* names = searcher_->GetNameIterator();
        ASSERT_NE(names, nullptr);
        maps_ = std::make_unique<AddressMaps>(map_);
        selection_.SetMapData(maps_.get());
        selection_.Init(cvnFetchTesting::Handle(), nullptr, &entry_, 0, 0, cvnCDestinationSelection::kNoThreshold);
    }
    void TearDown() override
    {
        output_.DeleteAll();
        SearcherTest::TearDown();
    }

    cvnCPlaceDBFetcher& Fetcher() { return selection_.PlaceDBFetcher(); }

    // A road of the name index: its entry group.
    static cvnCRoadCFS IndexRoad(int32_t first, int32_t count)
    {
        cvnCRoadCFS road;
        road.SetRecordId(first);
        road.SetRecordIdSecond(count);
        return road;
    }

    int32_t FetchNumber(cvnBCPlace* road, const char16_t* number, int32_t maximum = -1, int32_t* count = nullptr)
    {
        cvnCAddressRequest request(kRequestSourceIndex, kFetchNew, kRequestAddress, maximum, number, road);
        return Fetcher().Fetch(&request, &output_, count);
    }

    cvnPlaceKind8& Address(int i) { return *dynamic_cast<cvnPlaceKind8*>(output_.GetAt(i)); }

    std::unique_ptr<AddressMaps> maps_;
    cvnFetchTesting::FakeMap entry_;
    cvnCDestinationSelection selection_;
    PlaceOutput output_;
};

TEST_F(AddressFetchTest, RangesComeFromTheStreetRecordOrTheEntryGroup)
{
    cvnPlaceKind4 byRecord;
    byRecord.SetRecordId(RecordOf("OAK"));
    cvnCAddressRangeRequest bySearcher(kRequestSourceSearcher, kFetchNew, kRequestAddressRange, -1, nullptr,
                                       &byRecord);
    ASSERT_EQ(Fetcher().Fetch(&bySearcher, &output_, nullptr), 0);
    cvnCRoadCFS byGroup = IndexRoad(3, 1);
    cvnCAddressRangeRequest byIndex(kRequestSourceIndex, kFetchNew, kRequestAddressRange, -1, nullptr, &byGroup);
    ASSERT_EQ(Fetcher().Fetch(&byIndex, &output_, nullptr), 0);
    ASSERT_EQ(output_.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto* range = dynamic_cast<cvnPlaceKind7*>(output_.GetAt(i));
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(Text(range->GetLowest()), u"1") << i;
        EXPECT_EQ(Text(range->GetHighest()), u"99") << i;
    }
}

TEST_F(AddressFetchTest, BadParentsAndSourcesAreAnsweredWithoutPlaces)
{
    cvnCRoadCFS unset = IndexRoad(-1, 0);
    cvnCCity city;
    cvnPlaceKind4 noRecord;
    struct Case {
        int32_t source;
        int32_t kind;
        cvnBCPlace* parent;
        int32_t code;
    };
    const Case cases[] = {
        {kRequestSourceIndex, kRequestAddress, &unset, kFetchBadRequest},
        {kRequestSourceIndex, kRequestAddress, &city, kFetchBadRequest},
        {kRequestSourceIndex, kRequestAddress, nullptr, kFetchBadRequest},
        {kRequestSourceIndex, kRequestAddressRange, &unset, kFetchBadRequest},
        {kRequestSourceSearcher, kRequestAddressRange, &noRecord, kFetchBadRequest},
        {kRequestSourceSearcher, kRequestAddress, &noRecord, kFetchBadRequest},
        {0, kRequestAddress, &unset, 0},   // no source bit: nothing to do
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " " << c.kind);
        cvnBCRequest request(c.source, kFetchNew, c.kind, -1, u"12", c.parent);
        EXPECT_EQ(Fetcher().Fetch(&request, &output_, nullptr), c.code);
        EXPECT_EQ(output_.GetCount(), 0);
    }
}

TEST_F(AddressFetchTest, HouseNumbersResolveExactlyInterpolatedOrAsCandidates)
{
    cvnCRoadCFS ash = IndexRoad(1, 1);
    cvnCRoadCFS elm = IndexRoad(2, 1);
    cvnCRoadCFS oak = IndexRoad(3, 1);

    // ASH has no ranges: its centre, no texts.
    int32_t count = 77;
    ASSERT_EQ(FetchNumber(&ash, u"5", -1, &count), kFetchInterpolated);
    ASSERT_EQ(output_.GetCount(), 1);
    EXPECT_EQ(Text(Address(0).GetCityName()), u"");
    EXPECT_EQ(Text(Address(0).GetHouseNumber()), u"");
    EXPECT_EQ(count, 77) << "the count is not written";
    output_.DeleteAll();

    // OAK 12 lies on one record in one zip code: the exact address.
    ASSERT_EQ(FetchNumber(&oak, u"12", -1, &count), kFetchExactAddress);
    ASSERT_EQ(output_.GetCount(), 1);
    EXPECT_EQ(Text(Address(0).GetHouseNumber()), u"12");
    EXPECT_EQ(Text(Address(0).GetCityName()), u"AVON");
    EXPECT_EQ(Text(Address(0).GetZipCode()), u"100");
    EXPECT_EQ(Text(Address(0).GetStreet()), u"OAK");
    EXPECT_EQ(count, 1);
    output_.DeleteAll();

    // ELM 60 lies in zip codes 100 and 200 of AVON: two candidates with the typed number.
    ASSERT_EQ(FetchNumber(&elm, u"60", -1, &count), 0);
    ASSERT_EQ(output_.GetCount(), 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Text(Address(0).GetZipCode()), u"100");
    EXPECT_EQ(Text(Address(1).GetZipCode()), u"200");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Text(Address(i).GetCityName()), u"AVON") << "no alternative name to tell them apart";
        EXPECT_EQ(Text(Address(i).GetHouseNumber()), u"60");
        EXPECT_EQ(Text(Address(i).GetStreet()), u"ELM");
    }
    output_.DeleteAll();

    // Beyond every range: nothing to read.
    EXPECT_EQ(FetchNumber(&elm, u"700"), kFetchNotRead);
    EXPECT_EQ(output_.GetCount(), 0);
}

TEST_F(AddressFetchTest, LettersAfterTheNumberAreDroppedOnADigitsOnlyStreet)
{
    cvnCRoadCFS oak = IndexRoad(3, 1);
    int32_t count = 0;
    ASSERT_EQ(FetchNumber(&oak, u"12B", -1, &count), 0);
    ASSERT_EQ(output_.GetCount(), 1) << "the candidates of 12";
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Text(Address(0).GetHouseNumber()), u"12B") << "as typed";
    EXPECT_EQ(Text(Address(0).GetZipCode()), u"100");
}

// A maximum of -1 (no limit) once reached the 100-entry list lookup as -1; every maximum
// outside 1 to 100 now asks for 100.
TEST_F(AddressFetchTest, TheCandidateListAsksForAtMostOneHundred)
{
    struct Case {
        int32_t maximum;
        uint32_t room;
    };
    const Case cases[] = {{-1, 100}, {0, 100}, {1, 1}, {2, 2}, {100, 100}, {101, 100}, {250, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(cvnCPlaceDBFetcher::HouseNumberRoom(c.maximum), c.room) << c.maximum;
    }

    cvnCRoadCFS elm = IndexRoad(2, 1);
    const struct {
        int32_t maximum;
        int delivered;
    } fetches[] = {{-1, 2}, {250, 2}, {1, 1}};
    for (const auto& f : fetches) {
        int32_t count = 0;
        ASSERT_EQ(FetchNumber(&elm, u"60", f.maximum, &count), 0) << f.maximum;
        EXPECT_EQ(output_.GetCount(), f.delivered) << f.maximum;
        EXPECT_EQ(count, f.delivered) << f.maximum;
        output_.DeleteAll();
    }
}

TEST_F(AddressFetchTest, TheSearcherPathPlacesTheNumberWithTheTextsOfItsSide)
{
    cvnPlaceKind4 oak;
    oak.SetRecordId(RecordOf("OAK"));
    cvnCAddressRequest request(kRequestSourceSearcher | kRequestSourceIndex, kFetchNew, kRequestAddress, -1, u"12",
                               &oak);
    ASSERT_EQ(Fetcher().Fetch(&request, &output_, nullptr), 0) << "bit 0 wins";
    ASSERT_EQ(output_.GetCount(), 1);
    EXPECT_EQ(Text(Address(0).GetCityName()), u"AVON");
    EXPECT_EQ(Text(Address(0).GetStateName()), u"IL");
    EXPECT_EQ(Text(Address(0).GetHouseNumber()), u"12");
    EXPECT_EQ(Text(Address(0).GetStreet()), u"OAK");
}

TEST(PlaceOutputTest, OwnsItsPlacesUntilHandedOver)
{
    auto* kept = new cvnPlaceKind8();
    {
        PlaceOutput output;
        EXPECT_FALSE(output.ItemsAreArrays());
        EXPECT_TRUE(output.OwnsItems());
        ASSERT_TRUE(output.Add(new cvnPlaceKind7()));
        output.DeleteAll();
        EXPECT_EQ(output.GetCount(), 0);
        ASSERT_TRUE(output.Add(kept));
        output.Clear();   // handed over: not deleted
        ASSERT_TRUE(output.Add(new cvnPlaceKind8()));
    }   // the destructor deletes the one still held
    kept->SetHouseNumber(u"7");
    EXPECT_EQ(Text(kept->GetHouseNumber()), u"7");
    delete kept;
}

}  // namespace
