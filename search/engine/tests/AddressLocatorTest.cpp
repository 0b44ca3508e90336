// The address of a place: from its own text parts, and from the nearest roads of a covering
// detailed map list. The roads are places of the place map fixture beside the point of
// interest, each standing for a street record of a written address database.
#include "AddressSearcherFixture.h"
#include "CAddressLocator.h"
#include "CPlaceEngineBase.h"
#include "NearSearchFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using cvnPlaceTesting::CPlaceMapWriter;
using cvnPlaceTesting::FixturePlace;
using cvnPlaceTesting::PlaceMap;

// The point of interest: a feature with text parts standing at one point.
class PoiOwner final : public IOutputPlaceOwner {
public:
    bool MoveToFeature(const int32_t[3]) override { return true; }
    int SelectedTable() override { return 0; }
    bool ReadRecord(int32_t) override { return true; }
    bool MoveToRecordPosition(uint16_t) override { return true; }
    uint8_t GeometryKind() override { return kPlaceKindPlaceRecord; }
    bool Extent(PlaceBox* out) override
    {
        *out = PlaceBox{at.x, at.x, at.y, at.y};
        return true;
    }
    bool Centre(MapPoint* out) override
    {
        *out = at;
        return true;
    }
    bool ContainsPoint(const MapPoint&) override { return false; }
    bool NearestPoint(const MapPoint&, MapPoint* out) override { return Centre(out); }
    int32_t NameOffset() override { return 1; }
    int32_t NameIndex() override { return 0; }
    const char* ShapeText() override { return nullptr; }
    uint16_t PositionCount() override { return 1; }
    bool PositionAt(uint16_t, uint32_t[3]) override { return false; }
    uint16_t TextPartCount() override { return static_cast<uint16_t>(parts.size()); }
    const char* TextPartKey(uint16_t i) override { return i < parts.size() ? parts[i].first.c_str() : nullptr; }
    const char* TextPartValue(uint16_t i) override { return i < parts.size() ? parts[i].second.c_str() : nullptr; }
    uint16_t AttributeWord() override { return 0xFFFF; }
    uint8_t AttributeByte() override { return 24; }
    std::unique_ptr<CMediaEntryHandle> FindMediaImage(const char*) override { return nullptr; }
    bvCDbStringComparator* Comparator() override { return nullptr; }
    bool NearSearchCentre(MapPoint*) override { return false; }

    MapPoint at = cvnNearTesting::ToDegrees(50000, 50000);
    std::vector<std::pair<std::string, std::string>> parts;
};

// A road near the point of interest: its name on the place layer, north of the point by
// metres, and the street record it stands for.
struct Road {
    std::string name;
    double metresNorth;
    int32_t street;
};

class AddressLocatorTest : public cvnSearcherTesting::SearcherTest, public IPlaceAddressMaps {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SearcherTest::SetUp());
        const uint32_t springfield = Zip(10001, "SPRINGFIELD", "", "IL");
        const uint32_t shelbyville = Zip(10002, "SHELBYVILLE", "EASTSIDE", "IL");
        const uint32_t metro = Zip(10003, "CICERO", "CHICAGOLAND", "IL");
        ASSERT_NO_FATAL_FAILURE(Open({{"MAIN\x09ST\x10N", springfield, cvnSearcherTesting::PackedRange(10, 4, 0)},
                                      {"OAK\x09" "AVE", shelbyville, cvnSearcherTesting::PackedRange(41, 8, 1)},
                                      {"ZERO", springfield, 0},
                                      {"LAKE", metro, cvnSearcherTesting::PackedRange(1, 8, 1)}}));
        main = RecordOf("MAIN\x09ST\x10N");
        oak = RecordOf("OAK\x09" "AVE");
        zero = RecordOf("ZERO");
        lake = RecordOf("LAKE");
        closedMap.hasDescriptor = false;
    }

    // One detailed list of one map holding the roads (list 1: a second list).
    void Roads(const std::vector<Road>& roads, int list = 0)
    {
        PlaceMap& places = lists[list];
        places = CPlaceMapWriter::Generate(0, 1);
        for (const Road& r : roads) {
            FixturePlace p;
            p.name = r.name;
            p.category = 1;
            p.subcategory = 1;
            p.layer = 0;
            p.point = {50000, 50000 + static_cast<int32_t>(r.metresNorth / 1.1112)};
            p.id = CPlaceMapWriter::kRecordIdTop | static_cast<uint32_t>(r.street);
            places.places.push_back(p);
        }
        roadMaps[list] = std::make_unique<cvnNearTesting::FixtureSearchMap>(places);
    }

    // IPlaceAddressMaps: lists of one map each.
    int ListCount() override
    {
        ++listQueries;
        return roadMaps[1] != nullptr ? 2 : roadMaps[0] != nullptr ? 1 : 0;
    }
    int ListType(int) override { return listType; }
    int MapCount(int) override { return 1; }
    bool MapCovers(int list, int, const MapPoint&) override { return list == 0 ? covers : coversSecond; }
    IPlaceEngineMap* EngineMap(int list, int) override { return roadMaps[list].get(); }
    CAddressSearcher* CreateAddressSearcher(int list, int) override
    {
        ++searchersMade;
        searchersOf.push_back(list);
        CAddressSearcher* searcher = nullptr;
        CAddressSearcher::Create(&searcher, closed ? closedMap : map_);
        return searcher;
    }

    struct Address {
        int rc;
        std::vector<std::string> fields;
        std::string line;
    };
    Address Ask(CAddressLocator& locator, uint32_t flags = 0)
    {
        char fields[CAddressLocator::kFieldCount][CAddressLocator::kTextBytes];
        Address a;
        a.rc = locator.GetAddressFields(fields, flags);
        for (const auto& f : fields) {
            a.fields.emplace_back(f);
        }
        char line[CAddressLocator::kLineBytes];
        EXPECT_EQ(locator.GetAddressLine(line, flags), a.rc);
        a.line = line;
        return a;
    }
    std::unique_ptr<CAddressLocator> Locator()
    {
        auto locator = std::make_unique<CAddressLocator>(&poi, this);
        PlaceReference ref;
        ref.position[0] = static_cast<int32_t>((1u << 16) | 10u);
        ref.position[1] = 1;
        ref.position[2] = 1;
        locator->SetReference(ref);
        return locator;
    }

    int32_t main = -1;
    int32_t oak = -1;
    int32_t zero = -1;
    int32_t lake = -1;
    PoiOwner poi;
    PlaceMap lists[2];
    std::unique_ptr<cvnNearTesting::FixtureSearchMap> roadMaps[2];
    bool coversSecond = true;
    std::vector<int> searchersOf;
    cvnSearcherTesting::FakeSearchMap closedMap;
    bool closed = false;
    int listType = kDetailedMapList;
    bool covers = true;
    int listQueries = 0;
    int searchersMade = 0;
};

using Fields = std::vector<std::string>;

TEST_F(AddressLocatorTest, TextPartsGiveTheAddressWithoutTheDatabase)
{
    Roads({{"Main", 20, 0}});
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> parts;
        Fields fields;
        std::string line;
    };
    const Case cases[] = {
        {"a house number, a comma and a street",
         {{"Address", "12, Main St"}, {"City", "Springfield"}},
         {"12", "Main St", "Springfield", "", "", ""},
         "12 Main St, Springfield"},
        {"a city alone: no leading comma", {{"City", "Springfield"}}, {"", "", "Springfield", "", "", ""},
         "Springfield"},
        {"a street without a number, with a state",
         {{"Address", "Main St"}, {"City", "Springfield"}, {"State", "IL"}},
         {"", "Main St", "Springfield", "IL", "", ""},
         "Main St, Springfield, IL"},
        {"the street is trimmed, the number is not",
         {{"Address", " 7 ,\tElm Ave \r\n"}},
         {" 7 ", "Elm Ave", "", "", "", ""},
         " 7  Elm Ave, "},
        {"the first comma splits", {{"Address", "3, Elm, Rear"}, {"State", "IL"}}, {"3", "Elm, Rear", "", "IL", "", ""},
         "3 Elm, Rear, , IL"},
    };
    for (const Case& c : cases) {
        poi.parts = c.parts;
        auto locator = Locator();
        const Address a = Ask(*locator);
        EXPECT_EQ(a.rc, kPlaceOk) << c.name;
        EXPECT_EQ(a.fields, c.fields) << c.name;
        EXPECT_EQ(a.line, c.line) << c.name;
    }
    EXPECT_EQ(listQueries, 0);
    EXPECT_EQ(searchersMade, 0);

    // Text parts only, and none: not found, the database untouched.
    poi.parts = {{"HouseNo", "5"}};
    auto locator = Locator();
    const Address a = Ask(*locator, kAddressTextPartsOnly);
    EXPECT_EQ(a.rc, kPlaceAddressNotFound);
    EXPECT_EQ(a.fields, Fields(6, ""));
    EXPECT_EQ(a.line, "");
    EXPECT_EQ(listQueries, 0);
    EXPECT_EQ(searchersMade, 0);
}

TEST_F(AddressLocatorTest, TheNearestRoadsGiveTheFirstCompleteAddress)
{
    struct Case {
        const char* name;
        std::vector<Road> roads;
        std::vector<std::pair<std::string, std::string>> parts;
        uint32_t flags;
        Fields fields;
        std::string line;
    };
    const Case cases[] = {
        {"the nearest road, complete", {{"Main", 30, main}, {"Oak", 80, oak}}, {}, 0,
         {"", "N MAIN ST", "SPRINGFIELD", "IL", "", ""}, "N MAIN ST, SPRINGFIELD, IL"},
        {"a road beyond 300 m: no house number or street", {{"Main", 400, main}}, {{"HouseNo", "12"}}, 0,
         {"", "", "SPRINGFIELD", "IL", "", ""}, "SPRINGFIELD, IL"},
        {"a partial first road gives way to a complete later one", {{"Zero", 20, zero}, {"Oak", 60, oak}}, {}, 0,
         {"", "OAK AVE", "SHELBYVILLE", "IL", "EASTSIDE", ""}, "OAK AVE, SHELBYVILLE, IL"},
        {"a partial road alone is reported as found", {{"Zero", 20, zero}}, {}, 0,
         {"", "ZERO", "SPRINGFIELD", "IL", "", ""}, "ZERO, SPRINGFIELD, IL"},
        {"a house number on the nearest street", {{"Main", 20, main}, {"Oak", 60, oak}}, {{"HouseNo", "14"}}, 0,
         {"14", "N MAIN ST", "SPRINGFIELD", "IL", "", ""}, "14 N MAIN ST, SPRINGFIELD, IL"},
        {"a house number only a later street holds", {{"Main", 20, main}, {"Oak", 60, oak}}, {{"HouseNo", "45"}}, 0,
         {"45", "OAK AVE", "SHELBYVILLE", "IL", "EASTSIDE", ""}, "45 OAK AVE, SHELBYVILLE, IL"},
        {"skipping the text parts, the address part is the house number",
         {{"Main", 20, main}},
         {{"Address", "12, Elm"}, {"City", "Nowhere"}},
         kAddressSkipTextParts,
         {"12", "N MAIN ST", "SPRINGFIELD", "IL", "", ""},
         "12 N MAIN ST, SPRINGFIELD, IL"},
        {"a metro-area settlement is left out", {{"Lake", 20, lake}}, {}, 0, {"", "LAKE", "CICERO", "IL", "", ""},
         "LAKE, CICERO, IL"},
        // Unnamed roads count only from 300 m on: within 100 m the named one is taken.
        {"an unnamed road nearer than 100 m is passed over", {{"", 5, oak}, {"Main", 50, main}}, {}, 0,
         {"", "N MAIN ST", "SPRINGFIELD", "IL", "", ""}, "N MAIN ST, SPRINGFIELD, IL"},
    };
    for (const Case& c : cases) {
        Roads(c.roads);
        poi.parts = c.parts;
        auto locator = Locator();
        const Address a = Ask(*locator, c.flags);
        EXPECT_EQ(a.rc, kPlaceOk) << c.name;
        EXPECT_EQ(a.fields, c.fields) << c.name;
        EXPECT_EQ(a.line, c.line) << c.name;
    }
}

TEST_F(AddressLocatorTest, NoCoveringDetailedListWithRoadsIsNotFound)
{
    struct Case {
        const char* name;
        std::vector<Road> roads;
        int type;
        bool covers;
    };
    const Case cases[] = {
        {"no road within 500 m", {{"Main", 600, main}}, kDetailedMapList, true},
        {"a list that is not of detailed maps", {{"Main", 20, main}}, 1, true},
        {"a list whose maps do not hold the place", {{"Main", 20, main}}, kDetailedMapList, false},
    };
    for (const Case& c : cases) {
        Roads(c.roads);
        listType = c.type;
        covers = c.covers;
        searchersMade = 0;
        auto locator = Locator();
        const Address a = Ask(*locator);
        EXPECT_EQ(a.rc, kPlaceAddressNotFound) << c.name;
        EXPECT_EQ(a.fields, Fields(6, "")) << c.name;
        EXPECT_EQ(searchersMade, 0) << c.name;
        EXPECT_EQ(locator->CurrentList(), -1) << c.name;
    }
}

TEST_F(AddressLocatorTest, SearchersPersistAndAClosedOneDisablesTheDatabaseForGood)
{
    Roads({{"Main", 20, main}, {"Oak", 60, oak}});
    auto locator = Locator();
    ASSERT_EQ(Ask(*locator).rc, kPlaceOk);
    const CGroupSearcherSet* set = locator->SharedSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(locator->CurrentList(), 0);
    const int made = searchersMade;
    const int queries = listQueries;
    EXPECT_EQ(made, 1);
    // Again at the same place: the same set, no new searcher, no look at the lists.
    ASSERT_EQ(Ask(*locator).rc, kPlaceOk);
    EXPECT_EQ(locator->SharedSet(), set);
    EXPECT_EQ(searchersMade, made);
    EXPECT_EQ(listQueries, queries);

    closed = true;
    searchersMade = 0;
    auto disabled = Locator();
    EXPECT_EQ(Ask(*disabled).rc, kPlaceAddressNotFound);
    EXPECT_FALSE(disabled->Enabled());
    const int tried = searchersMade;
    EXPECT_GE(tried, 1);
    closed = false;
    EXPECT_EQ(Ask(*disabled).rc, kPlaceAddressNotFound);
    EXPECT_EQ(searchersMade, tried) << "no searcher is opened once one could not be";
    // The text parts still answer.
    poi.parts = {{"City", "Springfield"}};
    EXPECT_EQ(Ask(*disabled).rc, kPlaceOk);
}

TEST_F(AddressLocatorTest, AnotherListsMapGetsASearcherOfItsOwn)
{
    // Both lists' roads are map 0 of their list: once the place has moved from list 0's
    // roads to list 1's, the searcher opened for list 0's map 0 must not serve list 1's.
    Roads({{"Main", 20, main}}, 0);
    Roads({{"Oak", 3000, oak}}, 1);
    auto locator = Locator();
    ASSERT_EQ(Ask(*locator).rc, kPlaceOk);
    EXPECT_EQ(locator->CurrentList(), 0);
    EXPECT_EQ(searchersOf, (std::vector<int>{0}));

    poi.at = cvnNearTesting::ToDegrees(50000, 50000 + static_cast<int32_t>(2980 / 1.1112));
    char fields[CAddressLocator::kFieldCount][CAddressLocator::kTextBytes];
    ASSERT_EQ(locator->GetAddressFields(fields, 0), kPlaceOk);
    EXPECT_EQ(locator->CurrentList(), 1);
    EXPECT_EQ(searchersOf, (std::vector<int>{0, 1}));
    EXPECT_STREQ(fields[CAddressLocator::kStreet], "OAK AVE");
}

}  // namespace
