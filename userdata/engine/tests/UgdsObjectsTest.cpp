// Store units and identifiers.
#include "UgdsTestStore.h"

#include <gtest/gtest.h>

using namespace UgdsTesting;

namespace {

TEST(StoreUnits, Vectors)
{
    struct Case {
        double degrees;
        bool latitude;
        uint32_t units;
    };
    UgdsStorePoint_t minus170;
    const uint32_t unitsMinus170 = UgdsApi::LonToStoreUnits(minus170, -170);
    EXPECT_EQ(unitsMinus170, 59652323u);
    const Case cases[] = {
        {91, true, 0},           {90, true, 0},           {-90, true, 2147483647u}, {0, true, 1073741823u},
        {180, false, 2147483647u}, {-180, false, 0},     {190, false, unitsMinus170}, {-190, false, 2087831324u},
        {0, false, 1073741823u},
    };
    for (const Case& c : cases) {
        UgdsStorePoint_t point{7, 7};
        if (c.latitude) {
            EXPECT_EQ(UgdsApi::LatToStoreUnits(point, c.degrees), c.units) << c.degrees;
            EXPECT_EQ(point.lat, c.units);
            EXPECT_EQ(point.lon, 7u);
        } else {
            EXPECT_EQ(UgdsApi::LonToStoreUnits(point, c.degrees), c.units) << c.degrees;
            EXPECT_EQ(point.lon, c.units);
            EXPECT_EQ(point.lat, 7u);
        }
    }
}

TEST(Identifiers, KindsAndMasks)
{
    EXPECT_EQ(UgdsIds::BitIndex(UGDS_Object_e::Waypoint), 0);
    EXPECT_EQ(UgdsIds::BitIndex(UGDS_Object_e::Polygon), 13);
    EXPECT_EQ(UgdsIds::BitIndex(UGDS_Object_e::Waypoint | UGDS_Object_e::Track), -1);
    EXPECT_EQ(UgdsIds::KindOf(UgdsIds::kActiveTrack), UGDS_Object_e::Track);
    EXPECT_EQ(UgdsIds::KindOf(15), UGDS_Object_e::None);
    EXPECT_EQ(UgdsIds::Make(UGDS_Object_e::Route, 1), UgdsIds::kReservedRoute);
    UGDS_Object_e mask = UGDS_Object_e::All & ~UGDS_Object_e::Track;
    EXPECT_EQ(mask & UGDS_Object_e::Track, UGDS_Object_e::None);
    EXPECT_EQ(mask & UGDS_Object_e::Polyline, UGDS_Object_e::Polyline);
}

class IdentifierTest : public StoreTest {};

TEST_F(IdentifierTest, FirstIdentifiersAndTheGrowthAt257)
{
    ASSERT_TRUE(Open());
    UgdsLock lock(Engine().Lock());
    Engine().StartSession();
    EXPECT_EQ(Engine().IDTEntryCreate(UGDS_Object_e::Waypoint), 0x10u);
    EXPECT_EQ(Engine().IDTEntryCreate(UGDS_Object_e::Geocache), 0x11u);
    EXPECT_EQ(Engine().IDTEntryCreate(UGDS_Object_e::Polygon), 0x1Du);
    EXPECT_EQ(Engine().IDTEntryCreate(UGDS_Object_e::Track), 0u) << "tracks have slots";
    for (int i = 2; i <= 256; ++i)
        Engine().IDTEntryCreate(UGDS_Object_e::Waypoint);
    const uint32_t table = Engine().AddU32(284);
    EXPECT_EQ(Blocks().BatEntry(table), 0u) << "one block holds 256 entries";
    EXPECT_EQ(Engine().IDTEntryCreate(UGDS_Object_e::Waypoint), 0x1010u);
    EXPECT_EQ(Engine().AddU32(284), table);
    const uint32_t second = Blocks().BatEntry(table);
    EXPECT_NE(second, 0u);
    EXPECT_EQ(Blocks().BatEntry(second), 0u);
    Engine().EndSession();
}

}  // namespace
