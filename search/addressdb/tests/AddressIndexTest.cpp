// The address index handle over a map set's place-group database whose state list names eight
// maps: every map shows the same street table, whose place index holds the cities of all of
// them. Entries resolve to the map of their state, whose searchers the handle caches.
#include "AddressSearcherFixture.h"
#include "CAddressIndexHandle.h"
#include "CIniTextWriter.h"
#include "CPlaceGroupDatabase.h"
#include "EngFileStream.h"
#include "EngResultCodes.h"

#include <array>
#include <string>
#include <vector>

using namespace cvnSearcherTesting;
using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniKey;

namespace {

// Cities of the maps 0-7 in name order, each in the state "S<map>".
const std::array<const char*, 8> kCities = {"AVON", "BREE", "CORK", "DALE", "ELY", "FIFE", "GOLE", "HOVE"};

class FakeIndexSession final : public IAddressIndexSession {
public:
    CDbZipCursor* GetPlaceGroupCursor() override { return cursor; }
    IAddressSearchMap* GetSearchMap(uint16_t mapNumber) override
    {
        ++asked;
        return mapNumber < maps.size() ? &maps[mapNumber] : nullptr;
    }

    CDbZipCursor* cursor = nullptr;
    std::vector<FakeSearchMap> maps;
    int asked = 0;
};

// Streets Ash (1-2), Birch (3), Elm Ave (4), Elm St (5, 6) and Oak (7); Avon holds the entries
// of Ash, Elm Ave and Elm St, Bree those of Birch and Oak. The place-group database lists the
// eight cities, Bree with the settlement Moor, and Iona in a state of no map.
class AddressIndexTest : public SearcherTest {
protected:
    void SetUp() override
    {
        SearcherTest::SetUp();
        EngSetFileHooks(&table_);
        EngSetFileCallbacks(&table_);
        withPlaces_ = true;
        for (size_t m = 0; m < kCities.size(); ++m) {
            const uint32_t city = places_.names.Add(kCities[m]);
            places_.zips.push_back({static_cast<int32_t>(100 + m), city, 0, places_.names.Add(State(m))});
            places_.places.push_back({static_cast<uint32_t>(m + 1), 0xFFFFFFFFu, 0, 0, 0});
        }
        places_.places[0] = {1, 1, 4, 0, 0};
        places_.places[1] = {2, 5, 2, 0, 0};
        places_.places.push_back({0xFFFFFFFFu, 7, 6, 0, 0});
        const uint32_t ash = places_.names.Add("ASH");
        const uint32_t elmAve = places_.names.Add("ELM\x09" "AVE");
        const uint32_t elmSt = places_.names.Add("ELM\x09ST");
        const uint32_t birch = places_.names.Add("BIRCH");
        const uint32_t oak = places_.names.Add("OAK");
        constexpr uint32_t kOwn = 0x80000000u;
        constexpr uint32_t kTwo = 1u << 24;
        places_.index = {{kOwn | kTwo | 1, ash}, {kOwn | 4, elmAve}, {kOwn | 5, elmSt}, {kOwn | 6, elmSt},
                         {kOwn | 3, birch},      {kOwn | 7, oak},
                         {kOwn | kTwo | 1, ash}, {kOwn | 3, birch},  {kOwn | 4, elmAve}, {kOwn | 5, elmSt},
                         {kOwn | 6, elmSt},      {kOwn | 7, oak}};
        const uint32_t a = Zip(100, "AVON", "", "S0");
        Open({{"ASH", a},
              {"ASH", a},
              {"BIRCH", a},
              {"ELM\x09" "AVE", a},
              {"ELM\x09ST", a, PackedRange(1, 8, kBothOdd)},
              {"ELM\x09ST", a, PackedRange(11, 8, kBothOdd)},
              {"OAK", a}});
        WriteGroups();
        session_.maps.assign(kCities.size(), map_);
    }
    void TearDown() override
    {
        handle_.reset();
        zips_.reset();
        EngSetFileHooks(nullptr);
        SearcherTest::TearDown();
    }

    static std::string State(size_t map) { return "S" + std::to_string(map); }

    void WriteGroups()
    {
        AddressDbContents groups;
        for (size_t m = 0; m < kCities.size(); ++m) {
            const uint32_t settlement = m == 1 ? groups.names.Add("MOOR") : 0;
            groups.zips.push_back({static_cast<int32_t>(100 + m), groups.names.Add(kCities[m]), settlement,
                                   groups.names.Add(State(m))});
            groups.places.push_back({static_cast<uint32_t>(m + 1), 0, 0, 0, 0});
        }
        groups.zips.push_back({200, groups.names.Add("IONA"), 0, groups.names.Add("SX")});
        groups.places.push_back({9, 0, 0, 0, 0});
        groups.placeGroupLayout = true;
        groups.zipIndex = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}};
        WriteDatabase(CAddressDbWriter::Build(groups), "groups");
        IniContent config;
        config.sections.push_back({"EMBEDDED_DB", {{"NAME", "addr"}, {"PLACE_TABLE_USE_ZIP_INDEX", "1"}}});
        config.sections.push_back({"STATE_CONFIG_FILE", {{"NAME", "states.ini"}}});
        ASSERT_TRUE(CIniTextWriter::Write(config, Host("SDMMC/groups/gplaces.ini")));
        std::vector<IniKey> states{{"QTY", std::to_string(kCities.size())}};
        for (size_t m = 0; m < kCities.size(); ++m) {
            states.push_back({std::to_string(m), State(m) + " " + std::to_string(m)});
        }
        ASSERT_TRUE(CIniTextWriter::Write(IniContent{{{"STATES", states}}}, Host("SDMMC/groups/states.ini")));
        auto* db = new CPlaceGroupDatabase("\\SDMMC\\groups\\gplaces.ini", 0);
        ASSERT_TRUE(db->Open(nullptr));
        zips_ = std::make_unique<CDbZipCursor>(db);
        session_.cursor = zips_.get();
        handle_ = std::make_unique<CAddressIndexHandle>(session_);
        ASSERT_TRUE(handle_->HasIndex());
    }

    // The entry id of a city of the place-group database.
    uint32_t Entry(const char* city)
    {
        uint32_t id = kEntryNone;
        EXPECT_EQ(handle_->FindByText(city, nullptr), kEngDone) << city;
        EXPECT_EQ(handle_->Step(CAddressListWindow::kMoveNext, nullptr, &id, 1), kEngDone) << city;
        return id;
    }

    bool InCache(const AddressSearcherPtr& searcher) const
    {
        for (size_t i = 0; i < handle_->CachedCount(); ++i) {
            if (*handle_->Cached(i) == searcher) {
                return true;
            }
        }
        return false;
    }

    FakeIndexSession session_;
    std::unique_ptr<CDbZipCursor> zips_;
    std::unique_ptr<CAddressIndexHandle> handle_;
};

TEST_F(AddressIndexTest, EightMapsKeepSevenSearchersAndAHolderOutlivesTheCache)
{
    std::vector<AddressSearcherPtr> held;
    for (size_t m = 0; m < kCities.size(); ++m) {
        AddressSearcherPtr searcher;
        uint32_t mapId = kEntryZipOrder;
        ASSERT_EQ(handle_->ResolveEntry(Entry(kCities[m]), &searcher, &mapId), kEngDone) << kCities[m];
        ASSERT_NE(searcher, nullptr);
        EXPECT_EQ(mapId, m + 1) << "the map's place row, in the name order";
        EXPECT_EQ(*handle_->Cached(0), searcher) << "the newest is in front";
        held.push_back(searcher);
    }
    EXPECT_EQ(handle_->CachedCount(), CAddressIndexHandle::kCachedSearchers);
    EXPECT_FALSE(InCache(held[0])) << "the least recently used was dropped";
    EXPECT_TRUE(InCache(held[1]));
    EXPECT_EQ(*handle_->Cached(6), held[1]);
    // The caller's share keeps the dropped searcher alive and usable.
    const AddressSearcherPtr first = held[0];
    held.clear();
    EXPECT_EQ(first.use_count(), 1);
    EXPECT_EQ(first->FindStreets("ELM", 0), RecordOf("ELM\x09" "AVE"));
    char name[kDbNameBuffer] = {};
    ASSERT_EQ(first->ReadStreetRecord(1, name, nullptr), kEngDone);
    EXPECT_STREQ(name, "ASH");
    // Destroying the handle leaves held searchers alone too.
    AddressSearcherPtr last = *handle_->Cached(0);
    handle_.reset();
    EXPECT_EQ(last.use_count(), 1);
    EXPECT_EQ(last->FindStreets("OAK", 0), RecordOf("OAK"));
}

TEST_F(AddressIndexTest, ACachedMapMovesToTheFrontWithoutANewSearcher)
{
    AddressSearcherPtr avon;
    AddressSearcherPtr bree;
    AddressSearcherPtr again;
    uint32_t mapId = 0;
    ASSERT_EQ(handle_->ResolveEntry(Entry("AVON"), &avon, &mapId), kEngDone);
    ASSERT_EQ(handle_->ResolveEntry(Entry("BREE"), &bree, &mapId), kEngDone);
    EXPECT_EQ(*handle_->Cached(0), bree);
    ASSERT_EQ(handle_->ResolveEntry(Entry("AVON"), &again, &mapId), kEngDone);
    EXPECT_EQ(again, avon) << "the cached searcher, not a new one";
    EXPECT_EQ(handle_->CachedCount(), 2u);
    EXPECT_EQ(*handle_->Cached(0), avon);
    EXPECT_EQ(*handle_->Cached(1), bree);
    EXPECT_EQ(mapId, 1u);
}

TEST_F(AddressIndexTest, EntriesThatCannotBeResolvedAreRefused)
{
    AddressSearcherPtr searcher;
    uint32_t mapId = kEntryZipOrder;
    EXPECT_EQ(handle_->ResolveEntry(Entry("IONA"), &searcher, &mapId), kEngInvalidArgument)
        << "its state names no map";
    EXPECT_EQ(searcher, nullptr);
    EXPECT_EQ(mapId, kEntryZipOrder | kEntryNone) << "none, the top bits kept";
    EXPECT_EQ(handle_->CachedCount(), 0u);
    EXPECT_EQ(handle_->ResolveEntry(42, &searcher, &mapId), kEngNoMatch) << "no such entry";
    // A map whose searcher has no city index.
    session_.maps[2].record.hasAddressData = false;
    EXPECT_EQ(handle_->ResolveEntry(Entry("CORK"), &searcher, &mapId), kEngInvalidArgument);
}

TEST_F(AddressIndexTest, PlaceTextsOfARecordWithoutSettlementAreEmpty)
{
    char state[kDbNameBuffer] = "x";
    char city[kDbNameBuffer] = "x";
    char settlement[kDbNameBuffer] = "x";
    ASSERT_EQ(handle_->GetPlaceTexts(1, state, city, settlement), 0);
    EXPECT_STREQ(state, "S0");
    EXPECT_STREQ(city, "AVON");
    EXPECT_STREQ(settlement, "");
    ASSERT_EQ(handle_->GetPlaceTexts(2, nullptr, nullptr, settlement), 0);
    EXPECT_STREQ(settlement, "MOOR");
    EXPECT_EQ(handle_->GetPlaceTexts(99, state, city, settlement), -1);

    FakeIndexSession none;
    CAddressIndexHandle without(none);
    EXPECT_FALSE(without.HasIndex());
    EXPECT_EQ(without.GetPlaceTexts(1, state, city, settlement), -1);
    EXPECT_EQ(without.FindByText("A", nullptr), kEngInvalidArgument);
    uint32_t mapId = 0;
    EXPECT_EQ(without.ResolveEntry(1, nullptr, &mapId), kEngNoMatch);
}

TEST_F(AddressIndexTest, FindAddressFindsAStreetOfACityAndState)
{
    struct Case {
        const char* street;
        const char* city;
        const char* state;
        uint32_t code;
        uint32_t first;
        uint32_t count;
    };
    const Case cases[] = {
        {"ASH", "AVON", "S0", kEngDone, 1, 1},
        {"ELM ST", "AVON", "S0", kEngDone, 3, 2},   // typed parts are joined as stored
        {"OAK", "AVON", "S0", 2, 0, 0},             // a street of another city
        {"ASH", "AVON", "S1", 2, 0, 0},             // no Avon in that state
        {"ASH", "ZED", "S0", 2, 0, 0},
        {"", "AVON", "S0", kEngNoMatch, 0, 0},
        {"ASH", "", "S0", kEngNoMatch, 0, 0},
        {"ASH", "AVON", "", kEngNoMatch, 0, 0},
        {"ASH", "IONA", "SX", kEngNoMatch, 0, 0},   // found, but no map to resolve to
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.street << "/" << c.city << "/" << c.state);
        AddressSearcherPtr searcher;
        uint32_t street[2] = {0, 0};
        EXPECT_EQ(handle_->FindAddress(c.street, c.city, c.state, "", &searcher, street), c.code);
        if (c.code == kEngDone) {
            EXPECT_NE(searcher, nullptr);
            EXPECT_EQ(street[0], c.first);
            EXPECT_EQ(street[1], c.count);
        }
    }
    handle_->SetZipOrder(1);
    uint32_t street[2] = {};
    EXPECT_EQ(handle_->FindAddress("ASH", "AVON", "S0", "", nullptr, street), kEngNotAllowed);
}

}  // namespace
