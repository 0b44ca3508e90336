// The staged road search inside a city, over the name index of a written street table: ASH,
// BIRCH, ELM AVE, ELM ST (two records) and OAK in the place AVON (place row 1); and over a
// written set of two maps, whose cities are found in the set's place groups.
#include "AddressSearcherFixture.h"
#include "CAddressIndexHandle.h"
#include "CAddressNameIterator.h"
#include "CAddressSelection.h"
#include "CIniTextWriter.h"
#include "CPlaceGroupDatabase.h"
#include "EngFileStream.h"
#include "PlaceFetchFixture.h"
#include "CStreetNumberSearch.h"
#include "CStreetSearch.h"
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
        // A city of the map's own city table: its entry is its place row.
        avon_.SetEntryId(1);
        avon_.SetSourceFlag(0);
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
    unset.SetSourceFlag(0);
    unset.SetPlaceRecord(1);
    // An entry of a map set's index, where the map data has no index to resolve it by.
    cvnCCity ofTheIndex;
    ofTheIndex.SetEntryId(1);
    cvnCRoadCFS road;
    struct Case {
        cvnBCPlace* parent;
        int32_t code;
    };
    const Case cases[] = {
        {nullptr, kFetchBadRequest},
        {&unset, kFetchBadRequest},
        {&road, kFetchBadRequest},
        {&ofTheIndex, kFetchFailed},
    };
    for (const Case& c : cases) {
        cvnCRoadRequest request(kRequestSourceIndex, kFetchNew, kRequestRoad, -1, u"OAK", c.parent, {});
        EXPECT_EQ(Fetcher().Fetch(&request, &output_, nullptr), c.code);
    }
    EXPECT_EQ(output_.GetCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Two maps, AVON's (state S0) and BREE's (state S1), both over the street table ASH, BIRCH,
// ELM AVE, ELM ST (1 to 9 and 11 to 19, odd) and OAK, whose place table gives AVON the entries
// of ASH, ELM AVE and ELM ST, and BREE those of BIRCH and OAK. The set's place groups list
// both cities after ABBEY.

class MapSetSession final : public IAddressIndexSession {
public:
    CDbZipCursor* GetPlaceGroupCursor() override { return cursor; }
    IAddressSearchMap* GetSearchMap(uint16_t mapNumber) override
    {
        return mapNumber < maps.size() ? &maps[mapNumber] : nullptr;
    }

    CDbZipCursor* cursor = nullptr;
    std::vector<FakeSearchMap> maps;
};

class MapSetMaps final : public IPlaceDBMaps {
public:
    MapSetMaps(IAddressSearchMap& map, IAddressIndexSession& session) : m_map(map), m_session(session) {}
    IAddressSearchMap* AddressSearchMap(CMapHandle*, CMapInfoEntry*) override { return &m_map; }
    IPlaceEngineMap* PlaceEngineMap(CMapHandle*, CMapInfoEntry*) override { return nullptr; }
    IPlaceSearchMap* PlaceSearchMap(CMapHandle*, CMapInfoEntry*) override { return nullptr; }
    IAddressIndexSession* AddressIndexSession(CMapHandle*, CMapEntry*) override { return &m_session; }
    IPlaceMapList* PlaceMapList(CMapHandle*, CMapEntry*) override { return nullptr; }

private:
    IAddressSearchMap& m_map;
    IAddressIndexSession& m_session;
};

class MapSetRoadFetchTest : public SearcherTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SearcherTest::SetUp());
        EngSetFileHooks(&table_);
        EngSetFileCallbacks(&table_);
        withPlaces_ = true;
        const char* cities[] = {"AVON", "BREE"};
        for (uint32_t m = 0; m < 2; ++m) {
            places_.zips.push_back({static_cast<int32_t>(100 + m), places_.names.Add(cities[m]), 0,
                                    places_.names.Add("S" + std::to_string(m))});
        }
        places_.places = {{1, 1, 4, 0, 0}, {2, 5, 2, 0, 0}, {0xFFFFFFFFu, 7, 6, 0, 0}};
        const uint32_t ash = places_.names.Add("ASH");
        const uint32_t elmAve = places_.names.Add("ELM\x09" "AVE");
        const uint32_t elmSt = places_.names.Add("ELM\x09ST");
        const uint32_t birch = places_.names.Add("BIRCH");
        const uint32_t oak = places_.names.Add("OAK");
        constexpr uint32_t kOwn = 0x80000000u;
        places_.index = {{kOwn | 1, ash},   {kOwn | 3, elmAve}, {kOwn | 4, elmSt},  {kOwn | 5, elmSt},
                         {kOwn | 2, birch}, {kOwn | 6, oak},    {kOwn | 1, ash},    {kOwn | 2, birch},
                         {kOwn | 3, elmAve}, {kOwn | 4, elmSt}, {kOwn | 5, elmSt}, {kOwn | 6, oak}};
        const uint32_t a = Zip(100, "AVON", "", "S0");
        ASSERT_NO_FATAL_FAILURE(Open({{"ASH", a},
                                      {"BIRCH", a},
                                      {"ELM\x09" "AVE", a},
                                      {"ELM\x09ST", a, PackedRange(1, 8, kBothOdd)},
                                      {"ELM\x09ST", a, PackedRange(11, 8, kBothOdd)},
                                      {"OAK", a}}));
        ASSERT_NO_FATAL_FAILURE(WriteGroups(cities));
        session_.maps.assign(2, map_);
        maps_ = std::make_unique<MapSetMaps>(map_, session_);
        selection_.SetMapData(maps_.get());
        selection_.Init(cvnFetchTesting::Handle(), &set_, &entry_, 0, 1, cvnCDestinationSelection::kNoThreshold);
    }
    void TearDown() override
    {
        output_.DeleteAll();
        selection_.SetMapData(nullptr);
        selection_.PlaceDBFetcher().Reset();
        zips_.reset();
        EngSetFileHooks(nullptr);
        SearcherTest::TearDown();
    }

    void WriteGroups(const char* const (&cities)[2])
    {
        AddressDbContents groups;
        for (uint32_t m = 0; m < 2; ++m) {
            groups.zips.push_back({static_cast<int32_t>(100 + m), groups.names.Add(cities[m]), 0,
                                   groups.names.Add("S" + std::to_string(m))});
        }
        // ABBEY, of no map here, comes first: the set's entries are not the maps' place rows.
        groups.zips.push_back({99, groups.names.Add("ABBEY"), 0, groups.names.Add("S0")});
        groups.places = {{3, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}};
        groups.placeGroupLayout = true;
        groups.zipIndex = {{3, 1}, {1, 2}, {2, 3}};
        WriteDatabase(CAddressDbWriter::Build(groups), "groups");
        cvnMapTesting::IniContent config;
        config.sections.push_back({"EMBEDDED_DB", {{"NAME", "addr"}, {"PLACE_TABLE_USE_ZIP_INDEX", "1"}}});
        config.sections.push_back({"STATE_CONFIG_FILE", {{"NAME", "states.ini"}}});
        ASSERT_TRUE(cvnMapTesting::CIniTextWriter::Write(config, Host("SDMMC/groups/gplaces.ini")));
        std::vector<cvnMapTesting::IniKey> states{{"QTY", "2"}, {"0", "S0 0"}, {"1", "S1 1"}};
        ASSERT_TRUE(cvnMapTesting::CIniTextWriter::Write(cvnMapTesting::IniContent{{{"STATES", states}}},
                                                         Host("SDMMC/groups/states.ini")));
        auto* db = new CPlaceGroupDatabase("\\SDMMC\\groups\\gplaces.ini", 0);
        ASSERT_TRUE(db->Open(nullptr));
        zips_ = std::make_unique<CDbZipCursor>(db);
        session_.cursor = zips_.get();
    }

    cvnCPlaceDBFetcher& Fetcher() { return selection_.PlaceDBFetcher(); }

    // The set's city that the text begins.
    cvnCCity CityOf(const char16_t* text)
    {
        PlaceOutput cities;
        cvnCCityRequest request(kRequestSourceIndex, kFetchNew, kRequestCity, -1, text, nullptr, {});
        EXPECT_EQ(Fetcher().Fetch(&request, &cities, nullptr), 0);
        EXPECT_EQ(cities.GetCount(), 1);
        cvnCCity city;
        if (cities.GetCount() > 0) {
            city = *static_cast<cvnCCity*>(cities.GetAt(0));
        }
        cities.DeleteAll();
        return city;
    }

    std::vector<std::string> Roads()
    {
        std::vector<std::string> out;
        for (int i = 0; i < output_.GetCount(); ++i) {
            const auto* road = dynamic_cast<cvnCRoadCFS*>(output_.GetAt(i));
            const std::u16string name(road != nullptr ? road->GetName() : u"?");
            out.push_back(std::string(name.begin(), name.end()));
        }
        return out;
    }

    MapSetSession session_;
    std::unique_ptr<CDbZipCursor> zips_;
    std::unique_ptr<MapSetMaps> maps_;
    cvnFetchTesting::FakeMap entry_;
    cvnFetchTesting::FakeMapSet set_;
    cvnCDestinationSelection selection_;
    PlaceOutput output_;
};

TEST_F(MapSetRoadFetchTest, ACityOfTheSetIsSearchedInTheMapThatHoldsIt)
{
    struct Case {
        const char16_t* city;
        const char16_t* text;
        std::vector<std::string> roads;
    };
    const Case cases[] = {
        {u"BR", u"", {"BIRCH", "OAK"}},
        {u"AV", u"ELM ", {"ELM AVE", "ELM ST"}},
        {u"BR", u"ELM ", {}},
    };
    std::vector<const CAddressSearcher*> searchers;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.city, c.city + 2));
        cvnCCity city = CityOf(c.city);
        ASSERT_EQ(city.GetSourceFlag(), 1) << "a city of the set's place groups";
        cvnRoadRequestParams params;
        params.stagePlan = c.text[0] == 0 ? 0 : cvnRoadRequestParams::kStaged;
        cvnCRoadRequest request(kRequestSourceIndex, kFetchNew, kRequestRoad, -1, c.text, &city, params);
        EXPECT_FALSE(IsFetchFailure(Fetcher().Fetch(&request, &output_, nullptr)));
        EXPECT_EQ(Roads(), c.roads);
        EXPECT_EQ(Fetcher().GetRegionSearcher(), Fetcher().GetAddressSearcher()) << "the region's searcher in use";
        searchers.push_back(Fetcher().GetAddressSearcher());
        output_.DeleteAll();
    }
    EXPECT_NE(searchers[0], searchers[1]) << "each map its own searcher";
    EXPECT_EQ(searchers[0], searchers[2]);

    // The region's searcher then reads the address range of the road it found.
    cvnCCity avon = CityOf(u"AV");
    cvnRoadRequestParams params;
    cvnCRoadRequest request(kRequestSourceIndex, kFetchNew, kRequestRoad, -1, u"ELM ST", &avon, params);
    ASSERT_FALSE(IsFetchFailure(Fetcher().Fetch(&request, &output_, nullptr)));
    ASSERT_EQ(Roads(), std::vector<std::string>{"ELM ST"});
    PlaceOutput ranges;
    cvnCAddressRangeRequest range(kRequestSourceIndex, kFetchNew, kRequestAddressRange, -1, nullptr, output_.GetAt(0));
    ASSERT_EQ(Fetcher().Fetch(&range, &ranges, nullptr), 0);
    ASSERT_EQ(ranges.GetCount(), 1);
    const std::u16string low(static_cast<cvnPlaceKind7*>(ranges.GetAt(0))->GetLowest());
    const std::u16string high(static_cast<cvnPlaceKind7*>(ranges.GetAt(0))->GetHighest());
    EXPECT_EQ(low, u"1");
    EXPECT_EQ(high, u"19");
    ranges.DeleteAll();
}

TEST_F(MapSetRoadFetchTest, TheStreetAndNumberIteratorsFollowTheRegionsFetches)
{
    CAddressSelection selection(&selection_);
    struct Case {
        const char16_t* city;
        const char16_t* typed;
        const char16_t* road;
    };
    for (const Case& c : {Case{u"BR", u"OA", u"OAK"}, Case{u"AV", u"ELM ST", u"ELM ST"}}) {
        SCOPED_TRACE(std::string(c.city, c.city + 2));
        CStreetSearch streets(&selection, CityOf(c.city), false, 10);
        for (const char16_t* t = c.typed; *t != 0; ++t) {
            streets.AppendChar(*t);
        }
        cvnCRoadCFS road;
        cvnStreetTextParts parts;
        ASSERT_TRUE(streets.ResolveStreet(&road, &parts));
        EXPECT_EQ(std::u16string(road.GetName()), c.road);
        if (std::u16string(c.road) != u"ELM ST") {
            continue;
        }
        CStreetNumberSearch numbers(&selection, road);
        // One number on each record of the street.
        for (const char16_t* number : {u"3", u"13"}) {
            numbers.Clear();
            for (const char16_t* t = number; *t != 0; ++t) {
                numbers.AppendChar(*t);
            }
            cvnCDestinationOutput found(false, true);
            uint8_t notExact = 9;
            ASSERT_TRUE(numbers.CheckHouseNumber(&found, &notExact));
            EXPECT_EQ(notExact, 0) << "an exact address";
            ASSERT_EQ(found.GetCount(), 1);
            const auto* address = static_cast<cvnPlaceKind8*>(found.GetAt(0));
            EXPECT_EQ(std::u16string(address->GetHouseNumber()), number);
            EXPECT_EQ(std::u16string(address->GetCityName()), u"AVON");
        }
    }
}

}  // namespace
