// The searcher's city-name index over a written place index table: entries by name and by zip
// text, packed ids with their order bits, settlement and alternate-name flags, positions and
// place values.
#include "AddressSearcherFixture.h"
#include "EngResultCodes.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace cvnSearcherTesting;

namespace {

constexpr uint32_t kSettlementName = 0x80000000u;

// Zip rows: 1 Boston (alternate Beantown, settlement Dorchester) 02108, 2 Chicago 60601,
// 3 Aberdeen 57401. Entries in name order: Aberdeen, Beantown, Boston, Chicago, Dorchester;
// in zip order: Boston, Aberdeen, Chicago.
class CityNameIndexTest : public SearcherTest {
protected:
    void SetUp() override
    {
        SearcherTest::SetUp();
        withPlaces_ = true;
        const uint32_t boston = places_.names.Add("BOSTON\x04" "BEANTOWN");
        const uint32_t chicago = places_.names.Add("CHICAGO");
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
        Open({{"MAIN", Zip(100, "AVON")}});
        cities_ = searcher_->GetCityNameIndex();
        ASSERT_NE(cities_, nullptr);
    }

    std::vector<std::string> Names(const char* text, uint32_t* count = nullptr)
    {
        std::vector<std::string> names;
        uint32_t found = 0;
        if (cities_->FindByText(text, &found) != kEngDone) {
            return {"(none)"};
        }
        if (count != nullptr) {
            *count = found;
        }
        uint32_t row = 0;
        uint32_t id = 0;
        uint32_t code = kEngDone;
        while ((code = cities_->Step(1, &row, &id, 1)) == kEngDone && names.size() < 20) {
            const char* name = cities_->GetEntryName(id);
            names.push_back(name != nullptr ? name : "?");
        }
        EXPECT_EQ(code, kEngEndOfSequence);
        return names;
    }

    CCityNameIndex* cities_ = nullptr;
};

TEST_F(CityNameIndexTest, EntriesByNameCarryTheirFlags)
{
    EXPECT_TRUE(searcher_->HasCityIndex());
    EXPECT_TRUE(searcher_->HasPlaceTerminator());
    EXPECT_EQ(cities_->IsSettlement(kEntryNone), 0) << "nothing loaded yet";
    uint32_t count = 0;
    EXPECT_EQ(Names("", &count), (std::vector<std::string>{"ABERDEEN", "BEANTOWN", "BOSTON", "CHICAGO", "DORCHESTER"}))
        << "an empty text matches every entry";
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(Names("B"), (std::vector<std::string>{"BEANTOWN", "BOSTON"}));
    EXPECT_EQ(Names("ZZ"), std::vector<std::string>{"(none)"});

    struct Case {
        const char* text;
        int settlement;
        int alternate;
        uint32_t zipRow;
    };
    const Case cases[] = {{"BEAN", 0, 1, 1}, {"BOS", 0, 0, 1}, {"DOR", 1, 0, 1}, {"CHI", 0, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(cities_->FindByText(c.text, &count), kEngDone);
        uint32_t row = 0;
        uint32_t id = 0;
        ASSERT_EQ(cities_->Step(1, &row, &id, 1), kEngDone);
        EXPECT_EQ(row, c.zipRow);
        EXPECT_EQ(id & ~kEntryIndexMask, 0u) << "name order";
        EXPECT_EQ(cities_->IsSettlement(id), c.settlement);
        EXPECT_EQ(cities_->IsAlternateName(id), c.alternate);
        EXPECT_EQ(cities_->IsSettlement(kEntryNone), c.settlement) << "none: the loaded entry";
        EXPECT_EQ(cities_->ToNameOrderId(id), id);
        uint32_t normal = 0;
        cities_->NormalizeId(&normal, kEntryNone);
        EXPECT_EQ(normal, id);
    }
    // Another entry's flags are read without moving the window.
    ASSERT_EQ(cities_->FindByText("ABER", &count), kEngDone);
    uint32_t id = 0;
    ASSERT_EQ(cities_->Step(1, nullptr, &id, 1), kEngDone);
    EXPECT_EQ(cities_->IsSettlement(id + 4), 1) << "Dorchester";
    EXPECT_EQ(cities_->IsAlternateName(id + 1), 1) << "Beantown";
    EXPECT_EQ(cities_->Step(0, nullptr, nullptr, 1), kEngDone);
    EXPECT_STREQ(cities_->GetEntryName(kEntryNone), "ABERDEEN");
    EXPECT_EQ(cities_->Step(1, nullptr, nullptr, 1), kEngEndOfSequence);
    EXPECT_EQ(cities_->Step(0, nullptr, nullptr, 1), kEngNoMatch);
}

TEST_F(CityNameIndexTest, TheZipOrderGivesZipTextsAndNameOrderIds)
{
    EXPECT_TRUE(cities_->HasZipOrder());
    EXPECT_EQ(cities_->SetZipOrder(1), 0);
    EXPECT_EQ(cities_->IsZipOrder(), 1);
    uint32_t count = 0;
    ASSERT_EQ(cities_->FindByText("", &count), kEngDone);
    EXPECT_EQ(count, 3u);
    uint32_t row = 0;
    uint32_t id = 0;
    ASSERT_EQ(cities_->Step(1, &row, &id, 1), kEngDone);
    EXPECT_EQ(id & kEntryZipOrder, kEntryZipOrder);
    EXPECT_EQ(id & kEntryPureZip, 0u);
    const char* name = cities_->GetEntryName(id);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "02108") << "the zip text, not the place name";
    const uint32_t nameOrder = cities_->ToNameOrderId(id);
    EXPECT_EQ(nameOrder & ~kEntryIndexMask, 0u);
    EXPECT_EQ(cities_->SetZipOrder(0), 1);
    EXPECT_STREQ(cities_->GetEntryName(nameOrder), "BOSTON");
    EXPECT_EQ(cities_->ToNameOrderId(kEntryPureZip | kEntryZipOrder | 2), kEntryPureZip | kEntryZipOrder | 2)
        << "a pure zip id is unchanged";
    EXPECT_EQ(cities_->ToNameOrderId(kEntryNone), kEntryNone) << "none in the name order";
    EXPECT_EQ(cities_->IsSettlement(id), 0) << "read through the name order";
}

TEST_F(CityNameIndexTest, PositionsAndValuesOfEntries)
{
    EXPECT_TRUE(cities_->HasPositions());
    uint32_t count = 0;
    ASSERT_EQ(cities_->FindByText("BOS", &count), kEngDone);
    uint32_t id = 0;
    ASSERT_EQ(cities_->Step(1, nullptr, &id, 1), kEngDone);
    double x = 0;
    double y = 0;
    ASSERT_EQ(cities_->GetEntryPosition(id, &x, &y), kEngDone);
    EXPECT_NE(x, 0.0);
    uint32_t zipId = 0;
    ASSERT_EQ(cities_->FindByTextInOrder("021", 1, &count), kEngDone);
    ASSERT_EQ(cities_->Step(1, nullptr, &zipId, 1), kEngDone);
    double zx = 0;
    double zy = 0;
    ASSERT_EQ(cities_->GetEntryPosition(zipId, &zx, &zy), kEngDone) << "through the zip index record";
    EXPECT_DOUBLE_EQ(zx, x) << "Boston's zip";
    EXPECT_DOUBLE_EQ(zy, y);
    EXPECT_EQ(cities_->GetEntryValue(zipId, nullptr), 2) << "the name order's place";
    EXPECT_EQ(cities_->SetZipOrder(0), 1);
    ASSERT_EQ(cities_->FindByText("BOS", &count), kEngDone);
    ASSERT_EQ(cities_->Step(1, nullptr, &id, 1), kEngDone);
    EXPECT_EQ(cities_->GetEntryPosition(kEntryNone, &x, &y), kEngNoMatch);
    EXPECT_EQ(cities_->GetEntryPosition(40, &x, &y), kEngNoMatch);
    uint16_t value = 7;
    EXPECT_EQ(cities_->GetEntryValue(id, &value), 2);
    EXPECT_EQ(value, 0xFFFF) << "the map gives none";
    EXPECT_EQ(cities_->GetEntryValue(kEntryNone, nullptr), 2) << "none: the current entry";
    EXPECT_EQ(cities_->GetEntryValue(40, nullptr), -1);
}

// Cities in the accent-aware order, named in mixed case with accents: a typed prefix finds
// exactly the cities whose names begin so on base letters, whatever its case and accents (the
// end of the range is found on base letters, as its start).
class AccentedCityNameIndexTest : public SearcherTest {
protected:
    void SetUp() override
    {
        SearcherTest::SetUp();
        withPlaces_ = true;
        placeCollation_ = kCollationCompositeKey;
        // Windows-1252, in the table's order.
        std::vector<std::string> cities = {"Altm\xFCnster", "ALTMANNSDORF", "altona", "Bellerive", "\xD8sterby",
                                           "\xC9" "cole", "Ecully"};
        const CDbCollation order(kCollationCompositeKey);
        std::stable_sort(cities.begin(), cities.end(), [&](const std::string& a, const std::string& b) {
            return order.Compare(a.c_str(), b.c_str(), false) < 0;
        });
        const uint32_t street = places_.names.Add("MAIN");
        for (size_t i = 0; i < cities.size(); ++i) {
            places_.zips.push_back({static_cast<int32_t>(10000 + i), places_.names.Add(cities[i]), 0, 0});
            places_.places.push_back({static_cast<uint32_t>(i + 1), 1, 1});
        }
        places_.places.push_back(PlaceRow::Terminator(2));
        places_.index = {{0x80000000u | 1, street}};
        Open({{"MAIN", Zip(100, "AVON")}});
        cities_ = searcher_->GetCityNameIndex();
        ASSERT_NE(cities_, nullptr);
    }

    std::vector<std::string> Names(const char* text)
    {
        std::vector<std::string> names;
        uint32_t found = 0;
        if (cities_->FindByText(text, &found) != kEngDone)
            return names;
        uint32_t id = 0;
        while (cities_->Step(1, nullptr, &id, 1) == kEngDone && names.size() < 20) {
            const char* name = cities_->GetEntryName(id);
            names.push_back(name != nullptr ? name : "?");
        }
        EXPECT_EQ(names.size(), found);
        return names;
    }

    CCityNameIndex* cities_ = nullptr;
};

TEST_F(AccentedCityNameIndexTest, APrefixFindsItsCitiesWhateverItsCaseAndAccents)
{
    using Names_ = std::vector<std::string>;
    const struct {
        const char* typed;
        Names_ found;
    } cases[] = {
        {"ALTM", {"ALTMANNSDORF", "Altm\xFCnster"}},
        {"altm\xDC", {"Altm\xFCnster"}},
        {"ALTMU", {"Altm\xFCnster"}},
        {"Alt", {"ALTMANNSDORF", "Altm\xFCnster", "altona"}},
        {"ALTO", {"altona"}},
        {"\xF8", {"\xD8sterby"}},
        {"ECOLE", {"\xC9" "cole"}},
        {"\xE9" "c", {"\xC9" "cole", "Ecully"}},
        {"bELLE", {"Bellerive"}},
        {"Z", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Names(c.typed), c.found);
    }
}

}  // namespace
