// POI details and group entries: the Phone/Address layout, whose address is completed from the
// nearest road of a written address database, every attribute otherwise; the six area texts
// held within their fields whatever the request's text limit; and the nearest entry point of a
// group member.
#include "AddressSearcherFixture.h"
#include "CAddressLocator.h"
#include "CPlaceSearcher.h"
#include "DestinationSelectionTestAccess.h"
#include "PlaceDBFetcherPlaces.h"
#include "PlaceFetchFixture.h"
#include "cvnNameListPlaces.h"
#include "cvnPlaceSection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace cvnFetchTesting;
using cvnPlaceTesting::CPlaceMapWriter;
using Parts = std::vector<std::pair<std::string, std::string>>;
using Items = std::vector<std::pair<std::u16string, std::u16string>>;

std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// The POI is record 1 of the place map, standing beside one road of a detailed map list: the
// road is the street MAIN ST of the written address database.
class DetailsFetchTest : public cvnSearcherTesting::SearcherTest, public IPlaceAddressMaps {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SearcherTest::SetUp());
        places_ = cvnNearTesting::SpreadPlaces(30);
        places_.places[0].point = {50000, 50000};
        setup_ = std::make_unique<FetchSetup>(places_);
    }
    void TearDown() override
    {
        setup_.reset();
        SearcherTest::TearDown();
    }

    // The address database's one street, in a city of the given name and settlement.
    void Street(const std::string& city, const std::string& settlement = "")
    {
        const uint32_t zip = Zip(10001, city, settlement, "IL");
        ASSERT_NO_FATAL_FAILURE(Open({{"MAIN\x09ST", zip, cvnSearcherTesting::PackedRange(10, 4, 0)}}));
        roads_ = CPlaceMapWriter::Generate(0, 1);
        FixturePlace road;
        road.name = "Main";
        road.category = 1;
        road.subcategory = 1;
        road.point = {50000, 50018};   // 20 m north
        road.id = CPlaceMapWriter::kRecordIdTop | static_cast<uint32_t>(RecordOf("MAIN\x09ST"));
        roads_.places.push_back(road);
        roadMap_ = std::make_unique<cvnNearTesting::FixtureSearchMap>(roads_);
    }

    // IPlaceAddressMaps: one detailed list of the road map.
    int ListCount() override { return roadMap_ != nullptr ? 1 : 0; }
    int ListType(int) override { return kDetailedMapList; }
    int MapCount(int) override { return 1; }
    bool MapCovers(int, int, const MapPoint&) override { return true; }
    IPlaceEngineMap* EngineMap(int, int) override { return roadMap_.get(); }
    CAddressSearcher* CreateAddressSearcher(int, int) override
    {
        CAddressSearcher* searcher = nullptr;
        CAddressSearcher::Create(&searcher, map_);
        return searcher;
    }

    // The details of record 1 with these text parts.
    struct Detail {
        int32_t rc = -1;
        Items items;
        cvnPlaceMapRef ref;
    };
    Detail FetchDetail(const Parts& parts, int32_t textLimit = 512)
    {
        setup_->map.textParts[1] = parts;
        cvnCPlaceDBFetcher& fetcher = setup_->Fetcher();
        EXPECT_EQ(fetcher.EnsurePlaceSearcher(), 0);
        fetcher.GetPlaceSearcher()->Engine()->AddressLocator().SetAddressMaps(this);
        PlaceReference at;
        cvnNearTesting::FixtureFeature::PositionOf(1, at.position);
        cvnPlaceKind11 poi;
        poi.SetMapRef(cvnPlaceFetch::MapRefOf(at));
        cvnCPOIDetailRequest request(kRequestSourceSearcher, kFetchNew, kRequestPOIDetail, -1, nullptr, &poi,
                                     {.allMaps = 0, .position = cvnNearTesting::ToDegrees(50000, 50000),
                                      .textLimit = textLimit});
        cvnCDestinationOutput output(false, true);
        Detail detail;
        detail.rc = setup_->selection.Fetch(&request, &output, nullptr);
        const auto* place = output.GetCount() == 1 ? dynamic_cast<const cvnPlaceKind12*>(output.GetAt(0)) : nullptr;
        if (place == nullptr) {
            return detail;
        }
        EXPECT_EQ(place->GetKind(), 12);
        detail.ref = place->GetMapRef();
        for (int i = 0; i < place->GetSections().GetCount(); ++i) {
            const cvnPlaceSection* item = place->GetSection(i);
            detail.items.emplace_back(item->GetTitle(), item->GetText());
        }
        return detail;
    }

    PlaceMap places_;
    PlaceMap roads_;
    std::unique_ptr<cvnNearTesting::FixtureSearchMap> roadMap_;
    std::unique_ptr<FetchSetup> setup_;
};

TEST_F(DetailsFetchTest, ThePhoneAddressLayoutCompletesTheAddressFromTheNearestRoad)
{
    ASSERT_NO_FATAL_FAILURE(Street("SPRINGFIELD", "EASTSIDE"));
    const std::string fits(246, '7');   // with the blank and MAIN ST: 253 characters
    const std::string over(247, '7');
    struct Case {
        const char* what;
        Parts parts;
        bool kova;
        Items items;
    };
    const Case cases[] = {
        {"12 and MAIN ST",
         {{"Phone", "555 0100"}, {"Address", "12"}},
         false,
         {{u"Phone", u"555 0100"}, {u"Address", u"12 MAIN ST"}, {u"City", u"SPRINGFIELD"},
          {u"Settlement", u"EASTSIDE"}, {u"State", u"IL"}}},
        {"names compared without case, an empty phone left out",
         {{"PHONE", ""}, {"address", "12"}},
         false,
         {{u"address", u"12 MAIN ST"}, {u"City", u"SPRINGFIELD"}, {u"Settlement", u"EASTSIDE"}, {u"State", u"IL"}}},
        {"the four-name layout",
         {{"Regional Type", "Alpine"}, {"Restaurant Type", "Grill"}, {"Phone", "1"}, {"Address", "12"}},
         false,
         {{u"Phone", u"1"}, {u"Address", u"12 MAIN ST"}, {u"City", u"SPRINGFIELD"}, {u"Settlement", u"EASTSIDE"},
          {u"State", u"IL"}}},
        {"an address of 253 characters with its street is accepted",
         {{"Phone", "1"}, {"Address", fits}},
         false,
         {{u"Phone", u"1"}, {u"Address", Wide(fits) + u" MAIN ST"}, {u"City", u"SPRINGFIELD"},
          {u"Settlement", u"EASTSIDE"}, {u"State", u"IL"}}},
        {"one character more leaves the address out",
         {{"Phone", "1"}, {"Address", over}},
         false,
         {{u"Phone", u"1"}, {u"City", u"SPRINGFIELD"}, {u"Settlement", u"EASTSIDE"}, {u"State", u"IL"}}},
        {"a KOVA map lists every attribute",
         {{"Phone", "555 0100"}, {"Address", "12"}},
         true,
         {{u"Phone", u"555 0100"}, {u"Address", u"12"}}},
        {"another layout lists every attribute with a value",
         {{"Phone", "555 0100"}, {"Hours", ""}, {"Address", "12"}},
         false,
         {{u"Phone", u"555 0100"}, {u"Address", u"12"}}},
    };
    for (const Case& c : cases) {
        cvnDestinationSelectionTestAccess::SetKovaMap(setup_->selection, c.kova ? 1 : 0);
        const Detail detail = FetchDetail(c.parts);
        EXPECT_EQ(detail.rc, 0) << c.what;
        EXPECT_EQ(detail.items, c.items) << c.what;
    }
}

// The request's text limit is the size of the place search's buffer (512): each area text
// keeps to its 101-byte field all the same (run under the sanitize preset as well).
TEST_F(DetailsFetchTest, AreaTextsKeepToTheirFieldsWhateverTheTextLimit)
{
    const std::string longCity(400, 'C');
    ASSERT_NO_FATAL_FAILURE(Street(longCity));
    struct Case {
        int32_t limit;
        Items items;
    };
    const Case cases[] = {
        {512, {{u"Address", u"12 MAIN ST"}, {u"City", Wide(std::string(100, 'C'))}, {u"State", u"IL"}}},
        {101, {{u"Address", u"12 MAIN ST"}, {u"City", Wide(std::string(100, 'C'))}, {u"State", u"IL"}}},
        {5, {{u"Address", u"12 MAIN"}, {u"City", u"CCCC"}, {u"State", u"IL"}}},
        {0, {}},
    };
    for (const Case& c : cases) {
        const Detail detail = FetchDetail({{"Phone", ""}, {"Address", "12"}}, c.limit);
        EXPECT_EQ(detail.rc, 0) << c.limit;
        EXPECT_EQ(detail.items, c.items) << c.limit;
    }
}

TEST_F(DetailsFetchTest, AnUnsetReferenceOrAnotherKindIsABadRequest)
{
    cvnPlaceKind11 unset;
    cvnCPOIDetailRequest request(kRequestSourceSearcher, kFetchNew, kRequestPOIDetail, -1, nullptr, &unset, {});
    cvnCDestinationOutput output(false, true);
    EXPECT_EQ(setup_->Fetcher().FetchPOIDetail(&request, &output), kFetchBadRequest);
    cvnPlaceKind10 category;
    cvnCPOIDetailRequest onCategory(kRequestSourceSearcher, kFetchNew, kRequestPOIDetail, -1, nullptr, &category, {});
    EXPECT_EQ(setup_->Fetcher().FetchPOIDetail(&onCategory, &output), kFetchBadRequest);
    EXPECT_EQ(output.GetCount(), 0);
}

// A cancel test that answers after a number of points.
class CancelAfter final : public cvnIFetchCancel {
public:
    explicit CancelAfter(int points) : m_left(points) {}
    int IsCancelled() override { return --m_left <= 0 ? 1 : 0; }

private:
    int m_left;
};

// The member's entry points: n points, the nearest to the centre the one at index nearest.
TEST_F(DetailsFetchTest, TheNearestEntryPointIsMeasuredUpToTwentyPointsOrWhenForced)
{
    // The group searcher over the engine base, and over the search engine (a map with its search
    // view), whose output place reads a place as one position: both measure every point.
    for (const bool withSearchMap : {false, true}) {
    SCOPED_TRACE(withSearchMap ? "search engine" : "engine base");
    // The old setup goes first: each one puts back, as it goes, the code page it found.
    setup_.reset();
    setup_ = std::make_unique<FetchSetup>(places_);
    setup_->maps.withSearchMap = withSearchMap;
    const MapPoint centre = cvnNearTesting::ToDegrees(50000, 50000);
    const auto pointsOf = [](int n, int nearest) {
        std::vector<MapPoint> points;
        for (int i = 0; i < n; ++i) {
            const int32_t away = i == nearest ? 100 : 1000 + 50 * i;
            points.push_back(cvnNearTesting::ToDegrees(50000 + away, 50000));
        }
        return points;
    };
    struct Case {
        const char* what;
        int points;
        bool force;
        int cancelAfter;   // 0: no cancel test
        bool measured;
    };
    const Case cases[] = {
        {"20 points", 20, false, 0, true},
        {"21 points", 21, false, 0, false},
        {"21 points, forced", 21, true, 0, true},
        {"cancelled at the third point", 20, false, 3, false},
    };
    for (const Case& c : cases) {
        setup_->map.entryPoints[1] = pointsOf(c.points, 7);
        cvnPlaceKind16 member;
        member.SetRecordId(1);
        member.SetDistance(5.0f);
        member.SetPosition(1.0, 2.0);
        cvnPOIRequestParams params;
        params.centre = centre;
        params.forceNearest = c.force ? 1 : 0;
        cvnCGroupRequest request(kRequestSourceSearcher, kFetchNew, kRequestGroup, -1, nullptr, nullptr, params);
        CancelAfter cancel(c.cancelAfter);
        EXPECT_EQ(setup_->selection.FetchGroupEntry(&request, &member, c.cancelAfter > 0 ? &cancel : nullptr), 0)
            << c.what;
        if (c.cancelAfter > 0) {
            EXPECT_EQ(member.GetDistance(), 5.0f) << c.what << ": left as it was";
            EXPECT_EQ(member.GetPosition(), (cvnPlacePoint{1.0, 2.0})) << c.what;
        } else if (c.measured) {
            const MapPoint best = cvnNearTesting::ToDegrees(50100, 50000);
            EXPECT_NEAR(member.GetDistance(), 0.075, 0.003) << c.what << ": 100 units east";
            EXPECT_NEAR(member.GetPosition().x, best.x, 1e-9) << c.what;
            EXPECT_NEAR(member.GetPosition().y, best.y, 1e-9) << c.what;
        } else {
            EXPECT_EQ(member.GetDistance(), -1.0f) << c.what;
            EXPECT_EQ(member.GetPosition(), (cvnPlacePoint{0.0, 0.0})) << c.what;
        }
    }
    }

    // Only a group member is refined, and only over the map's own group searcher.
    cvnPlaceKind11 poi;
    cvnCGroupRequest request(kRequestSourceSearcher, kFetchNew, kRequestGroup, -1, nullptr, nullptr, {});
    EXPECT_EQ(setup_->Fetcher().RefineNearestEntry(&request, &poi, nullptr), kFetchNotGroupMember);
    cvnPlaceKind16 member;
    cvnPOIRequestParams all;
    all.allMaps = 1;
    cvnCGroupRequest allMaps(kRequestSourceSearcher, kFetchNew, kRequestGroup, -1, nullptr, nullptr, all);
    EXPECT_EQ(setup_->Fetcher().RefineNearestEntry(&allMaps, &member, nullptr), kFetchBadRequest);
}

}  // namespace
