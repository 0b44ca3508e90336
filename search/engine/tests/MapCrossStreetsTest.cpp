// The cross-street view over a map's real parts: the address searcher over a written street
// table, and the map service's road network and client over written road features whose
// names and text records a small session gives. The crossings found through it must be those
// of the same grid described to the search directly.
#include "AddressSearcherFixture.h"
#include "../../fetchers/tests/PlaceFetchFixture.h"
#include "CSessionRoadViews.h"
#include "cvnAddressPlaces.h"
#include "cvnFurtherRequests.h"
#include "CFixtureRoadNetwork.h"
#include "CFixtureSegmentGeometry.h"
#include "CMapCrossStreets.h"
#include "CRoutingConfig.h"
#include "CRoutingLayers.h"
#include "CrossStreetGridFixture.h"
#include "IMapDbSession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Nothing is attached to any segment: each segment has its own name only.
class NoAttachedNames final : public ISegmentNameReader {
public:
    void SetReadShape(bool) override {}
    int Open(const CRoadSegment&, int) override { return 0; }
    int NextName(CSegmentNameEntry&) override { return 0; }
};

// The map set's default session as the client reads it: the road network over written road
// features, a road's name and the name offset of its text record by record number.
class WrittenSession final : public IMapDbSession {
public:
    WrittenSession()
    {
        ready = cvnMapTesting::CFixtureSegmentGeometry::MakeConfig(config);
        config.records[0].groupCount = 1;
        config.records[0].groupLayers[0] = kStreetLayer;   // the street table's engine layer
        CRoutingConfig::SetCurrent(&config);
        CRoutingSummary::Refresh();
    }
    ~WrittenSession() override
    {
        CRoutingConfig::SetCurrent(nullptr);
        CRoutingSummary::Refresh();
    }
    WrittenSession(const WrittenSession&) = delete;
    WrittenSession& operator=(const WrittenSession&) = delete;

    void AddRoad(uint32_t record, std::vector<GeoMapPoint> points, const std::string& name, int32_t nameOffset)
    {
        cvnMapTesting::CFixtureRoadNetwork::Feature f;
        f.record = record;
        f.points = std::move(points);
        network.AddFeature(f);
        names[record] = name;
        offsets[record] = nameOffset;
    }

    CRoadNetwork* GetRoadNetwork() override { return withRoads ? &roads : nullptr; }
    CConnectionFinderHolder* GetConnectionFinder() override { return nullptr; }
    ISegmentNameReader* GetConnectionState() override { return &attached; }
    int GetSegmentNameRecord(const CRoadSegment& segment, CSegmentNameRecord& out, int) override
    {
        const auto it = names.find(segment.featureId.recordNumber);
        if (it != names.end()) {
            std::snprintf(out.text, sizeof out.text, "%s", it->second.c_str());
            out.nameId = static_cast<int32_t>(segment.featureId.recordNumber);
        }
        return 1;
    }
    int GetLayerCode(uint32_t, uint16_t& code) override
    {
        code = 1;
        return 1;
    }
    int GetSegmentNameOffset(const CRoadSegment& segment, uint32_t, int32_t& offset) override
    {
        const auto it = offsets.find(segment.featureId.recordNumber);
        if (it == offsets.end())
            return 0;
        offset = it->second;
        return 1;
    }
    int ReadAddressRecord(uint32_t, int32_t, CAddressRecord&) override { return 0; }
    IDbCollation* GetLayerCodePage(uint32_t) override { return nullptr; }
    bool IsMetroAreaName(const char*, const bvCDbStringComparator&) override { return false; }

    // The layer of the street table's name group (its member for column 42): the references'
    // column names it.
    static constexpr uint16_t kStreetLayer = 3;
    CRoutingConfig config;
    bool ready = false;
    bool withRoads = true;
    cvnMapTesting::CFixtureRoadNetwork network;
    cvnMapTesting::CFixtureSegmentGeometry geometry{network};
    CRoadNetwork roads{geometry, &geometry};
    NoAttachedNames attached;
    std::map<uint32_t, std::string> names;
    std::map<uint32_t, int32_t> offsets;
};

struct Crossing {
    std::string name;
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Crossing&) const = default;
};

std::vector<Crossing> Crossings(CCrossStreetList& list, std::vector<std::vector<std::string>>* texts = nullptr)
{
    std::vector<Crossing> out;
    const char* result = nullptr;
    for (int how = CCrossStreetList::kStepFirst; list.Step(how, &result) == 0; how = CCrossStreetList::kStepNext) {
        Crossing c;
        c.name = result;
        list.CurrentJunction(&c.x, &c.y);
        out.push_back(c);
        if (texts != nullptr) {
            std::vector<std::string> six;
            for (int t = 0; t < CCrossStreetList::kTexts; ++t)
                six.emplace_back(result + t * CCrossStreetList::kTextBytes);
            texts->push_back(six);
        }
        if (out.size() > 100)
            break;
    }
    return out;
}

class MapCrossStreetsTest : public cvnSearcherTesting::SearcherTest {
protected:
    // Main St is a street record of two features (road records 1001 and 1002, points 0-200 and
    // 200-400 along y = 0); the crossing roads are those of the written grid.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SearcherTest::SetUp());
        ASSERT_TRUE(session.ready);
        const uint32_t springfield = Zip(10001, "SPRINGFIELD", "", "IL");
        ASSERT_NO_FATAL_FAILURE(Open({{"Main\x09St", springfield, 0, 2}, {"ELM", springfield, 0, 1}}));
        main = RecordOf("Main\x09St");
        ASSERT_GT(main, 0);

        cross_grid::WriteGrid(grid);
        session.AddRoad(1001, {{0, 0}, {100, 0}, {200, 0}}, "Main\tSt", 10);
        session.AddRoad(1002, {{200, 0}, {300, 0}, {400, 0}}, "Main\tSt", 10);
        for (const auto& [id, road] : grid.roads) {
            if (id == 1)
                continue;   // Main St: the two features above
            std::vector<GeoMapPoint> points;
            for (const auto& p : road.points)
                points.push_back(GeoMapPoint{p.first, p.second});
            session.AddRoad(id, points, road.names.front(), road.nameIndex);
        }
    }

    cross_grid::WrittenGrid grid;
    WrittenSession session;
    int32_t main = -1;
};

TEST_F(MapCrossStreetsTest, TheCrossingsOfAStreetAreThoseOfTheGrid)
{
    CMapCrossStreets view(searcher_, &session);
    std::unique_ptr<CCrossStreetList> real = CCrossStreetList::Create(&view);
    ASSERT_NE(real, nullptr);
    ASSERT_EQ(real->SearchByStreetIndex(main), 0);

    std::unique_ptr<CCrossStreetList> described = CCrossStreetList::Create(&grid);
    ASSERT_EQ(described->SearchByStreetIndex(10), 0);

    std::vector<std::vector<std::string>> texts;
    const std::vector<Crossing> found = Crossings(*real, &texts);
    EXPECT_EQ(found, Crossings(*described));
    // Elm Rd twice (two junctions), N Oak Ave once though both its arms meet Main St, Pine;
    // neither Main St feature nor its continuation under another name record.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], (Crossing{"Elm Rd", 200, 0}));
    EXPECT_EQ(found[1], (Crossing{"Elm Rd", 300, 0}));
    EXPECT_EQ(found[2], (Crossing{"N Oak Ave", 100, 0}));
    EXPECT_EQ(found[3], (Crossing{"Pine  W", 0, 0}));
    // The street's texts in the order state, settlement, city, zip.
    EXPECT_EQ(texts[0][1], "Elm") << "the base name";
    EXPECT_EQ(texts[0][2], "IL");
    EXPECT_EQ(texts[0][3], "");
    EXPECT_EQ(texts[0][4], "SPRINGFIELD");

    // The road's key words are street records: the same crossings.
    const uint32_t key[2] = {static_cast<uint32_t>(main), 0xFFFFFFFFu};
    ASSERT_EQ(real->SearchByStreetKey(key), 0);
    EXPECT_EQ(Crossings(*real), found);

    MapPoint at{0.0, 0.0};
    ASSERT_TRUE(view.ToDegrees(200, 0, &at));
    EXPECT_NEAR(at.x, 200 * 1e-5, 1e-9);
    ASSERT_TRUE(view.ToDegrees(0, 100, &at));
    EXPECT_NEAR(at.y, -100 * 1e-5, 1e-9) << "the second coordinate negated back, as the freeway view gives it";
    EXPECT_EQ(texts[0][5], "10001") << "the zip";
}

// The prefix words are the street layer's prefix list: its main words in sorted order, then
// its alternatives, each word with the main word it stands for; the alternatives start at the
// split. A list parsed again is read again; without a searcher there are none.
TEST_F(MapCrossStreetsTest, PrefixWordsAreTheStreetLayersPrefixList)
{
    CMapCrossStreets view(searcher_, &session);
    const auto words = [&](size_t* split) {
        std::vector<std::pair<std::string, uint16_t>> out;
        for (const CrossStreetPrefixWord& w : view.PrefixWords(split))
            out.emplace_back(w.word, w.value);
        return out;
    };
    size_t split = 99;
    using Words = std::vector<std::pair<std::string, uint16_t>>;
    EXPECT_EQ(words(&split), (Words{{"N", 0}, {"NORTH", 1}}));
    EXPECT_EQ(split, 2u);

    ASSERT_TRUE(SetNameList(group_.nameParts, kCollationNoCase, "2 SOUTH NORTH", "2\tN\t1\tS\t0",
                            CNamePartSet::kPrefixes, nullptr, nullptr));
    EXPECT_EQ(words(&split), (Words{{"NORTH", 0}, {"SOUTH", 1}, {"N", 0}, {"S", 1}}));
    EXPECT_EQ(split, 2u);

    // The crossings are found as before; the prefix words only mark their first parts.
    std::unique_ptr<CCrossStreetList> list = CCrossStreetList::Create(&view);
    ASSERT_EQ(list->SearchByStreetIndex(main), 0);
    EXPECT_EQ(Crossings(*list).size(), 4u);

    CMapCrossStreets bare(nullptr, &session);
    split = 99;
    EXPECT_TRUE(bare.PrefixWords(&split).empty());
    EXPECT_EQ(split, 0u);
}

TEST_F(MapCrossStreetsTest, MapFaultsFindNothingAndSearcherErrorsPassThrough)
{
    CMapCrossStreets view(searcher_, &session);
    std::unique_ptr<CCrossStreetList> list = CCrossStreetList::Create(&view);
    ASSERT_NE(list, nullptr);

    // A street whose feature references name no road of the network.
    EXPECT_EQ(list->SearchByStreetIndex(RecordOf("ELM")), CCrossStreetList::kNone);
    EXPECT_EQ(list->Count(), 0);
    // A record past the table: the searcher's own error.
    EXPECT_EQ(list->SearchByStreetIndex(1000), static_cast<int32_t>(kEngNoMatch));
    const uint32_t nothing[2] = {0, 0xFFFFFFFFu};
    EXPECT_EQ(list->SearchByStreetKey(nothing), CCrossStreetList::kNone);

    // Feature references beyond the room: the first ones written, the cut reported.
    CrossStreetFeature features[CCrossStreetList::kMaxFeatures];
    int count = -1;
    EXPECT_EQ(view.StreetFeatures(main, features, 1, &count), static_cast<int32_t>(kEngOutputCut));
    EXPECT_EQ(count, 1);

    // No road network in the session.
    session.withRoads = false;
    EXPECT_EQ(list->SearchByStreetIndex(main), CCrossStreetList::kNone);

    // Without a searcher the view refuses.
    CMapCrossStreets bare(nullptr, &session);
    std::vector<int32_t> records;
    EXPECT_NE(bare.StreetRecordsOfIndex(main, records), 0);
    EXPECT_TRUE(records.empty());
}

// The install hands the fetcher views over the session and the map's address view: the
// kind-9 fetch lists the crossings of the real view, named; the views go with the object.
TEST_F(MapCrossStreetsTest, InstalledViewsServeTheCrossStreetFetch)
{
    cvnPlaceTesting::PlaceMap placeMap;
    cvnFetchTesting::FetchSetup setup(placeMap);
    cvnPlaceKind9 parent;
    parent.SetFirstReference(main);
    parent.SetSecondReference(-1);
    cvnCDestinationOutput output(false, true);
    int32_t count = -1;
    {
        std::unique_ptr<CSessionRoadViews> views = CSessionRoadViews::Install(setup.Fetcher(), &session, &map_);
        ASSERT_NE(views, nullptr);
        EXPECT_TRUE(views->HasCrossStreets());
        cvnCCrossStreetRequest request(kFetchNew, -1, &parent, true, false);
        ASSERT_EQ(setup.Fetcher().Fetch(&request, &output, &count), 0);
        EXPECT_EQ(count, 4);
        std::vector<std::string> names;
        for (int i = 0; i < output.GetCount(); ++i) {
            const auto* place = dynamic_cast<const cvnPlaceKind9*>(output.GetAt(i));
            ASSERT_NE(place, nullptr);
            std::string name;
            for (const char16_t* c = place->GetText(1); *c != 0; ++c)
                name += static_cast<char>(*c);
            names.push_back(name);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Elm Rd", "Elm Rd", "N Oak Ave", "Pine  W"}));
        EXPECT_NEAR(dynamic_cast<const cvnPlaceKind9*>(output.GetAt(1))->GetPosition().x, 300 * 1e-5, 1e-9);
    }
    cvnCDestinationOutput after(false, true);
    cvnCCrossStreetRequest again(kFetchNew, -1, &parent, true, false);
    EXPECT_EQ(setup.Fetcher().Fetch(&again, &after, &count), kFetchNoSearcher) << "the views went with the object";
    EXPECT_EQ(CSessionRoadViews::Install(setup.Fetcher(), nullptr, &map_), nullptr) << "no session, no views";
}

}  // namespace
