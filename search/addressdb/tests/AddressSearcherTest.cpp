// The address searcher over a written street table: closed searchers, name ranges by text and
// by parts, records up to the table's end, both sides of a record with metro areas blanked,
// the places and alternates of a zip/city record, feature references within the room, zip
// ranges, code texts cut to their room, and the record of one address.
#include "AddressSearcherFixture.h"
#include "EngResultCodes.h"

#include <string>
#include <vector>

using namespace cvnSearcherTesting;

namespace {

// Main St in three places (Shelbyville, two zips of Springfield), North Main St, Main Ave,
// Elm, Oak in a metro-area settlement, Pine with 12 alternate city names and 300 references,
// Smith in Detroit, and Yew in a place of over-long names.
class StreetSearchTest : public SearcherTest {
protected:
    void SetUp() override
    {
        SearcherTest::SetUp();
        // In city order, as the zip/city table is sorted.
        std::string cities = "BROCKWAY";
        for (int a = 1; a <= 12; ++a) {
            cities += "\x04" "ALT" + std::to_string(a);
        }
        z5_ = Zip(40001, cities, " METRO AREA");
        z6_ = Zip(50001, "DETROIT", "DETROIT");
        z4_ = Zip(30001, "OGDENVILLE", "chicagoLand");
        z3_ = Zip(20001, "SHELBYVILLE", "RIVER METRO AREA");
        z1_ = Zip(10001, "SPRINGFIELD");
        z2_ = Zip(10002, "SPRINGFIELD");
        z7_ = Zip(60001, std::string(150, 'Z'), std::string(120, 'Y'));
    }

    void OpenStreets()
    {
        // Records of one name in city order.
        Open({{"MAIN\x09ST", z3_, PackedRange(1, 8, kBothOdd)},
              {"MAIN\x09ST", z1_, PackedRange(10, 4, kBothEven)},
              {"MAIN\x09ST", z2_, PackedRange(20, 4, kBothEven)},
              {"MAIN\x09ST\x10N", z1_},
              {"MAIN\x09" "AVE", z2_},
              {"ELM", z1_},
              {"OAK", z4_},
              {"PINE", z5_, 0, 300},
              {"SMITH", z6_},
              {"YEW", z7_}});
    }

    uint32_t z1_ = 0, z2_ = 0, z3_ = 0, z4_ = 0, z5_ = 0, z6_ = 0, z7_ = 0;
};

TEST_F(StreetSearchTest, AMapWithoutAnAddressLayerGivesAClosedSearcher)
{
    OpenStreets();
    struct Case {
        const char* what;
        bool descriptor;
        uint16_t first;
        uint16_t offset;
        bool addressData;
        uint16_t table;
    };
    const Case cases[] = {
        {"no descriptor", false, 2, 1, true, 0},
        {"no first layer", true, 0xFFFF, 0, true, 0},
        {"a sum of 0xFFFF", true, 0xFFFE, 1, true, 0},
        {"another layer", true, 2, 2, true, 0},
        {"no address data", true, 2, 1, false, 0},
        {"no table of that index", true, 2, 1, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSearchMap map = map_;
        map.hasDescriptor = c.descriptor;
        map.first = c.first;
        map.offset = c.offset;
        map.record.hasAddressData = c.addressData;
        map.record.tableIndex = c.table;
        CAddressSearcher* closed = nullptr;
        CAddressSearcher::Create(&closed, map);
        ASSERT_NE(closed, nullptr);
        CStreetRecordValues values;
        char text[400] = "x";
        EXPECT_FALSE(closed->IsOpen());
        EXPECT_EQ(closed->GetComparator(), nullptr);
        EXPECT_NE(closed->Comparator(), nullptr);
        EXPECT_FALSE(closed->HasPlaceTerminator());
        EXPECT_FALSE(closed->HasCityIndex());
        EXPECT_EQ(closed->GetNameIterator(), nullptr);
        EXPECT_EQ(closed->GetCityNameIndex(), nullptr);
        EXPECT_FALSE(closed->UsesCityStateOrder());
        EXPECT_EQ(closed->SetupIteration(0, 1, 0, 0, nullptr, -1), kEngInvalidArgument);
        EXPECT_EQ(closed->StepResult(CAddressSearcher::kStepNext, &values), kEngInvalidArgument);
        EXPECT_EQ(closed->CountResults(10), 0u);
        EXPECT_EQ(closed->GetRangeText(1, text, text), kEngInvalidArgument);
        EXPECT_EQ(closed->LocateOnAnyRange(1, "5"), 0);
        EXPECT_EQ(closed->FindStreets("MAIN", 0), -1);
        EXPECT_EQ(closed->FindStreets("", 0), -1);
        EXPECT_EQ(closed->CountNameRange("", false), 0);
        CSegmentAddress address;
        uint32_t count = 7;
        EXPECT_EQ(closed->ReadStreetRecord(1, text, &values), kEngInvalidArgument);
        EXPECT_EQ(closed->GetSegmentAddress(1, &address), kEngInvalidArgument);
        EXPECT_EQ(closed->GetAddressParts(1, text, nullptr, nullptr, nullptr, nullptr, nullptr), kEngInvalidArgument);
        EXPECT_EQ(closed->GetFeatureRefs(1, nullptr, 0, &count), kEngInvalidArgument);
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(closed->GetNameText(1), nullptr);
        EXPECT_EQ(closed->StartZipRange("SPRING"), kEngFailed);
        EXPECT_EQ(closed->GetCodeText(1, text), kEngInvalidArgument);
        EXPECT_EQ(closed->GetCodeTableWidth(), 40u);
        EXPECT_EQ(closed->GetCodeTableLevel(), 2u);
        EXPECT_EQ(closed->FindStreetRecord("MAIN ST", "SPRINGFIELD", "IL", "", &values), kEngInvalidArgument);
        CAddressSearcher::Destroy(&closed);
        EXPECT_EQ(closed, nullptr);
        CAddressSearcher::Destroy(&closed);   // a null handle is ignored
    }
    CAddressSearcher::Destroy(nullptr);
}

TEST_F(StreetSearchTest, TextsSetTheNameRange)
{
    OpenStreets();
    const int32_t end = static_cast<int32_t>(rows_.size());
    EXPECT_EQ(searcher_->GetNameIterator(), nullptr) << "no place index table";
    EXPECT_FALSE(searcher_->HasCityIndex());
    EXPECT_EQ(searcher_->FindStreets("", 0), 1) << "an empty text covers the table";
    EXPECT_EQ(searcher_->CountNameRange("", false), end);
    EXPECT_EQ(searcher_->FindStreets(nullptr, 0), 1);

    struct Case {
        const char* text;
        uint32_t flags;
        int32_t first;
        int32_t count;
    };
    const Case cases[] = {
        {"MA", 0, RecordOf("MAIN\x09" "AVE"), 5},
        {"EL", 0, RecordOf("ELM"), 1},
        {"ZZ", 0, -1, 0},
        // Parts: the full name's records only.
        {"MAIN ST", CAddressSearcher::kFindByParts, RecordOf("MAIN\x09ST"), 3},
        {"N MAIN ST", CAddressSearcher::kFindByParts, RecordOf("MAIN\x09ST\x10N"), 1},
        {"MAIN RD", CAddressSearcher::kFindByParts, -1, 0},
        // Parts and base name: every street of the base name.
        {"MAIN", CAddressSearcher::kFindByParts | CAddressSearcher::kFindBaseName, RecordOf("MAIN\x09" "AVE"), 5},
        {"MAIN ST", CAddressSearcher::kFindByParts | CAddressSearcher::kFindBaseName, RecordOf("MAIN\x09ST"), 4},
        {"ELM ST", CAddressSearcher::kFindByParts | CAddressSearcher::kFindBaseName, RecordOf("ELM"), 1},
        {"OAK AVE", CAddressSearcher::kFindByParts, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(searcher_->FindStreets(c.text, c.flags), c.first);
    }
    // Counting leaves the searcher's range as it was.
    ASSERT_EQ(searcher_->FindStreets("EL", 0), RecordOf("ELM"));
    EXPECT_EQ(searcher_->CountNameRange("MA", false), 5);
    EXPECT_EQ(searcher_->CountNameRange("EL", false), 1);
    EXPECT_EQ(searcher_->CountNameRange("Q", false), 0);
}

TEST_F(StreetSearchTest, PartsGivenSearchUnderTheirExactnessFlags)
{
    OpenStreets();
    const auto parts = [](const char* base, const char* type, const char* prefix) {
        CStreetNameParts p;
        std::strcpy(p.base, base);
        std::strcpy(p.type, type);
        std::strcpy(p.prefix, prefix);
        return p;
    };
    struct Case {
        CStreetNameParts parts;
        uint32_t flags;
        int32_t first;
    };
    const Case cases[] = {
        {parts("MA", "", ""), 0, RecordOf("MAIN\x09" "AVE")},
        {parts("MAIN", "ST", ""), kStreetExactBase, RecordOf("MAIN\x09ST")},
        {parts("MAI", "", ""), kStreetExactBase, -1},   // the first record's base differs
        {parts("MAIN", "ST", "N"), kStreetExactBase | kStreetExactType, RecordOf("MAIN\x09ST\x10N")},
        {parts("MAIN", "ST", "N"), 0xF00, RecordOf("MAIN\x09ST\x10N")},
        {parts("MAIN", "ST", "S"), 0xF00, -1},
        {parts("Q", "", ""), 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parts.base << " " << c.parts.type << " " << std::hex << c.flags);
        EXPECT_EQ(searcher_->FindStreetsByParts(c.parts, c.flags), c.first);
    }
}

TEST_F(StreetSearchTest, RecordsReadUpToTheTablesEnd)
{
    OpenStreets();
    const auto end = static_cast<int32_t>(rows_.size());
    struct Case {
        int32_t record;
        uint32_t code;
    };
    const Case cases[] = {{1, kEngDone}, {end, kEngDone}, {end + 1, kEngNoMatch}, {0, kEngNoMatch}, {-1, kEngNoMatch}};
    for (const Case& c : cases) {
        char name[kDbNameBuffer] = "x";
        CStreetRecordValues values;
        EXPECT_EQ(searcher_->ReadStreetRecord(c.record, name, &values), c.code) << c.record;
        if (c.code == kEngDone) {
            EXPECT_EQ(name, rows_[static_cast<size_t>(c.record - 1)].name);
            EXPECT_EQ(values.record, c.record);
            EXPECT_EQ(values.fourth, -1);
            EXPECT_STREQ(searcher_->GetNameText(values.nameId), name);
        }
    }
    CStreetNameParts parts;
    char display[kDbNameBuffer] = {};
    ASSERT_TRUE(searcher_->ReadStreetNameParts(RecordOf("MAIN\x09ST\x10N"), &parts, display));
    EXPECT_STREQ(parts.base, "MAIN");
    EXPECT_STREQ(parts.type, "ST");
    EXPECT_STREQ(parts.prefix, "N");
    EXPECT_STREQ(display, "MAIN");
    EXPECT_FALSE(searcher_->ReadStreetNameParts(end + 1, &parts, display));
}

TEST_F(StreetSearchTest, SegmentAddressesBlankMetroAreaSettlements)
{
    OpenStreets();
    struct Case {
        int32_t record;
        const char* settlement;
        const char* city;
    };
    const Case cases[] = {
        {RecordOf("MAIN\x09ST"), "", "SHELBYVILLE"},   // RIVER METRO AREA
        {RecordOf("OAK"), "", "OGDENVILLE"},              // Chicagoland in another case
        {RecordOf("PINE"), " METRO AREA", "BROCKWAY"},    // nothing in front of the ending
        {RecordOf("SMITH"), "DETROIT", "DETROIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        CSegmentAddress address;
        ASSERT_EQ(searcher_->GetSegmentAddress(c.record, &address), kEngDone);
        EXPECT_STREQ(address.sides[0].settlement, c.settlement);
        EXPECT_STREQ(address.sides[0].city, c.city);
    }

    CSegmentAddress address;
    ASSERT_EQ(searcher_->GetSegmentAddress(RecordOf("MAIN\x09ST", 1), &address), kEngDone);
    EXPECT_EQ(address.hasNumbers, 1u);
    EXPECT_STREQ(address.sides[0].from, "10");
    EXPECT_STREQ(address.sides[0].to, "14");
    EXPECT_EQ(address.sides[0].parity, 0);
    EXPECT_STREQ(address.sides[1].from, "11");
    EXPECT_EQ(address.sides[1].parity, 1);
    EXPECT_STREQ(address.sides[0].zip, "10001");
    // Texts longer than their room are cut at 100 characters.
    ASSERT_EQ(searcher_->GetSegmentAddress(RecordOf("YEW"), &address), kEngDone);
    EXPECT_EQ(std::string(address.sides[0].city), std::string(100, 'Z'));
    EXPECT_EQ(std::string(address.sides[0].settlement), std::string(100, 'Y'));
    char city[kDbNameBuffer] = {};
    ASSERT_EQ(searcher_->GetAddressParts(static_cast<int32_t>(z7_), nullptr, city, nullptr, nullptr, nullptr, nullptr),
              kEngDone);
    EXPECT_EQ(std::string(city), std::string(100, 'Z'));
    EXPECT_EQ(searcher_->GetSegmentAddress(static_cast<int32_t>(rows_.size()) + 1, &address), kEngNoMatch);
    EXPECT_EQ(searcher_->GetSegmentAddress(1, nullptr), kEngNoMatch);
}

TEST_F(StreetSearchTest, AddressPartsKeepTenOfTwelveAlternates)
{
    OpenStreets();
    char state[kDbNameBuffer] = {};
    char city[kDbNameBuffer] = {};
    char zip[kDbNameBuffer] = {};
    CPlaceNameList cities{CPlaceNameText{}};
    CPlaceNameList settlements{CPlaceNameText{}};
    ASSERT_EQ(searcher_->GetAddressParts(static_cast<int32_t>(z5_), state, city, nullptr, zip, &cities, &settlements),
              kEngDone);
    EXPECT_STREQ(state, "IL");
    EXPECT_STREQ(city, "BROCKWAY");
    EXPECT_STREQ(zip, "40001");
    ASSERT_EQ(cities.size(), 10u);
    EXPECT_STREQ(cities[0].text, "ALT1");
    EXPECT_STREQ(cities[9].text, "ALT10");
    EXPECT_TRUE(settlements.empty());
    // Springfield's record has no settlement (name id 0): an empty text, not a failure.
    char settlement[kDbNameBuffer] = "x";
    ASSERT_EQ(searcher_->GetAddressParts(static_cast<int32_t>(z1_), state, city, settlement, zip, nullptr, nullptr),
              kEngDone);
    EXPECT_STREQ(city, "SPRINGFIELD");
    EXPECT_STREQ(settlement, "");
    EXPECT_EQ(searcher_->GetAddressParts(99, state, city, nullptr, zip, nullptr, nullptr), kEngNoMatch);
    EXPECT_EQ(searcher_->GetAddressParts(0, state, city, nullptr, zip, nullptr, nullptr), kEngNoMatch);
}

TEST_F(StreetSearchTest, FeatureReferencesAreDeliveredWithinTheRoom)
{
    OpenStreets();
    std::vector<CDbRowItem> out(301);
    struct Case {
        int32_t record;
        uint32_t room;
        uint32_t code;
        uint32_t count;
    };
    const Case cases[] = {
        {RecordOf("PINE"), 255, kEngOutputCut, 255},
        {RecordOf("PINE"), 300, kEngDone, 300},
        {RecordOf("PINE"), 0, kEngOutputCut, 0},
        {RecordOf("ELM"), 1, kEngDone, 1},
        {static_cast<int32_t>(rows_.size()) + 1, 10, kEngFailed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.record << " room " << c.room);
        out.assign(301, CDbRowItem{0, 0, -5, 0});
        uint32_t count = 99;
        EXPECT_EQ(searcher_->GetFeatureRefs(c.record, out.data(), c.room, &count), c.code);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(out[c.room].value, -5) << "nothing past the room";
    }
}

TEST_F(StreetSearchTest, ZipRangesListTheirPlacesOnceWhenAsked)
{
    OpenStreets();
    const auto places = [&](bool ignoreZip) {
        std::vector<int32_t> records;
        CSearcherZipPlace place;
        uint32_t code = kEngDone;
        while ((code = searcher_->NextZipPlace(&place, ignoreZip, false)) == kEngDone && records.size() < 10) {
            records.push_back(place.record);
        }
        EXPECT_EQ(code, kEngEndOfSequence);
        return records;
    };
    const std::vector<int32_t> springfield = {static_cast<int32_t>(z1_), static_cast<int32_t>(z2_)};
    ASSERT_EQ(searcher_->StartZipRange("SPRING"), kEngDone);
    EXPECT_EQ(places(false), springfield);
    ASSERT_EQ(searcher_->StartZipRange("SPRING"), kEngDone);
    EXPECT_EQ(places(true), std::vector<int32_t>{static_cast<int32_t>(z1_)}) << "two zips, one place";
    EXPECT_EQ(searcher_->StartZipRange("QQ"), kEngFailed);
    EXPECT_EQ(searcher_->SetZipPlace(static_cast<int32_t>(z6_)), kEngDone);
    EXPECT_EQ(searcher_->SetZipPlace(99), kEngFailed);
}

TEST_F(StreetSearchTest, CodeTextsAreCutToLeaveTheirTerminator)
{
    FakeCodeTable table;
    CDbTextTableHandle handle;
    handle.table = &table;
    map_.codeTable = &handle;
    OpenStreets();
    struct Case {
        uint32_t code;
        size_t length;     // of the stored text; 0: no text
        uint32_t result;
        size_t delivered;
    };
    const Case cases[] = {
        {0x1A, 398, kEngDone, 398}, {0x1B, 399, kEngDone, 399}, {0x1C, 400, kEngDone, 399},
        {0x1D, 1000, kEngDone, 399}, {0x1E, 0, kEngEndOfSequence, 0},
    };
    int32_t position = 1;
    for (const Case& c : cases) {
        char key[9];
        std::snprintf(key, sizeof key, "%08X", c.code);
        table.keys[key] = static_cast<uint32_t>(position);
        if (c.length != 0) {
            table.texts[position] = std::string(c.length, 'a');
        }
        ++position;
    }
    table.keys["0000002A"] = 0;   // a name reference of 0
    table.texts[0] = "never";
    table.keys["0000002B"] = 9;
    table.duplicate = "0000002B";
    for (const Case& c : cases) {
        char out[kCodeTextRoom + 8];
        std::memset(out, 'z', sizeof out);
        EXPECT_EQ(searcher_->GetCodeText(c.code, out), c.result) << c.code;
        EXPECT_EQ(std::strlen(out), c.delivered) << c.code;
        EXPECT_EQ(out[kCodeTextRoom], 'z') << "nothing past the 400 bytes";
    }
    char out[kCodeTextRoom];
    EXPECT_EQ(searcher_->GetCodeText(0x2A, out), kEngEndOfSequence);
    EXPECT_EQ(searcher_->GetCodeText(0x2B, out), kEngEndOfSequence) << "a key found twice";
    EXPECT_EQ(searcher_->GetCodeText(0x99, out), kEngEndOfSequence);
    EXPECT_EQ(searcher_->GetCodeTableWidth(), 64u);
    EXPECT_EQ(searcher_->GetCodeTableLevel(), 3u);
}

TEST_F(StreetSearchTest, WithoutACodeTableTheDefaultsHold)
{
    OpenStreets();
    char out[kCodeTextRoom];
    EXPECT_EQ(searcher_->GetCodeText(1, out), kEngInvalidArgument);
    EXPECT_EQ(searcher_->GetCodeTableWidth(), 40u);
    EXPECT_EQ(searcher_->GetCodeTableLevel(), 2u);
}

TEST_F(StreetSearchTest, AnAddressFindsItsRecordOrTheNearest)
{
    OpenStreets();
    struct Case {
        const char* street;
        const char* city;
        uint32_t code;
        int32_t record;
    };
    const Case cases[] = {
        {"MAIN ST", "SPRINGFIELD", kEngDone, RecordOf("MAIN\x09ST", 1)},
        {"MAIN ST", "SHELBYVILLE", kEngDone, RecordOf("MAIN\x09ST")},
        {"N MAIN ST", "SPRINGFIELD", kEngDone, RecordOf("MAIN\x09ST\x10N")},
        {"MAIN ST", "ALBANY", 2, RecordOf("MAIN\x09ST")},   // the nearest: orders before every city
        {"ZZZ", "SPRINGFIELD", kEngFailed, -1},           // past the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.street << " / " << c.city);
        CStreetRecordValues values;
        EXPECT_EQ(searcher_->FindStreetRecord(c.street, c.city, "IL", "", &values), c.code);
        if (c.record != -1) {
            EXPECT_EQ(values.record, c.record);
        }
    }
    CStreetRecordValues values;
    EXPECT_EQ(searcher_->FindStreetRecord("MAIN ST", nullptr, "IL", "", &values), kEngFailed) << "no city";
}

}  // namespace
