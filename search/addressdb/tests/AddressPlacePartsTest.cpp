#include "AddressPlaceParts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AddressPlacePartsTest, TextsAndAlternatesOfTheZipCityRecord)
{
    CZipCityRecord record;
    record.state = "IL";
    record.zip = "62701";
    record.city = "Springfield";
    for (int i = 0; i < 12; ++i) {
        record.city += CZipCityRecord::kAlternateMark + ("Alt" + std::to_string(i));
    }
    record.settlement = std::string(130, 'S') + CZipCityRecord::kAlternateMark + "Lower";
    SplitAlternatives(record, EZipCityText::City);
    SplitAlternatives(record, EZipCityText::Settlement);

    char state[kDbNameBuffer];
    char city[kDbNameBuffer];
    char settlement[kDbNameBuffer];
    char zip[kDbNameBuffer];
    CPlaceNameList cities(3);   // replaced, not appended to
    CPlaceNameList settlements;
    ASSERT_TRUE(GetAddressParts(record, state, city, settlement, zip, &cities, &settlements));
    EXPECT_STREQ(state, "IL");
    EXPECT_STREQ(city, "Springfield");
    EXPECT_EQ(std::string(settlement), std::string(100, 'S'));
    EXPECT_STREQ(zip, "62701");
    ASSERT_EQ(cities.size(), 10u);
    EXPECT_STREQ(cities[0].text, "Alt0");
    EXPECT_STREQ(cities[9].text, "Alt9");
    ASSERT_EQ(settlements.size(), 1u);
    EXPECT_STREQ(settlements[0].text, "Lower");

    // Outputs not asked for are skipped; a count beyond the record's room is not believed.
    record.cityAlternateCount = 40;
    EXPECT_TRUE(GetAddressParts(record, nullptr, city, nullptr, nullptr, &cities, nullptr));
    EXPECT_EQ(cities.size(), 10u);
}

}  // namespace
