#include "CEngSyncProvider.h"
#include "CMapConfigStartup.h"
#include "CRoutingDatabaseServices.h"
#include "CTrafficConfig.h"
#include "CTrafficDbSet.h"
#include "ConfigTestFixture.h"
#include "EngHooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TrafficConfig : public cvnConfigTesting::ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        EngSetRWLockProvider(&provider);
        set = std::make_unique<CTrafficDbSet>(3);
    }
    void TearDown() override
    {
        set.reset();
        EngSetRWLockProvider(nullptr);
        ConfigTest::TearDown();
    }
    int Load(const std::string& name, const std::string& text, uint16_t map = 1)
    {
        const std::string path = WriteDevice("SDMMC/maps/" + name, text);
        return CTrafficConfig::Load(nullptr, set.get(), map, "\\SDMMC\\maps", path.c_str());
    }

    CEngSyncProvider provider;
    std::unique_ptr<CTrafficDbSet> set;
};

TEST_F(TrafficConfig, NewFormTokensNameTheirSectionsAndGiveLetterAndNumber)
{
    ASSERT_EQ(Load("new.cfg", "[COMMON]\r\nVERSION=3.5\r\nTRAFFIC_DB_NAME=traffic.db\r\n"
                              "LOCATION_DBASES=2 B-12 a-3\r\n[B-12]\r\nQTY=5\r\nOFFSET=100\r\n"
                              "[a-3]\r\nQTY=1\r\nOFFSET=2\r\n"),
              1);
    const CTrafficDbEntry* entry = set->Registered(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "\\SDMMC\\maps\\traffic.db");
    EXPECT_EQ(entry->newerForm, 1);
    EXPECT_EQ(entry->version3, 1);
    EXPECT_EQ(entry->version4, 0);
    ASSERT_EQ(entry->locations.size(), 2u);
    EXPECT_EQ(entry->locations[0].letter, 11);
    EXPECT_EQ(entry->locations[0].number, 12);
    EXPECT_EQ(entry->locations[0].quantity, 5u);
    EXPECT_EQ(entry->locations[0].offset, 100u);
    EXPECT_EQ(entry->locations[1].letter, 10);
    EXPECT_EQ(entry->locations[1].number, 3);
}

TEST_F(TrafficConfig, OldFormReadsLocSections)
{
    ASSERT_EQ(Load("old.cfg", "[COMMON]\r\nTRAFFIC_DB_NAME=t.db\r\nLOCATION_DBASES=1 7\r\n"
                              "[LOC_7]\r\nQTY=4\r\nOFFSET=9\r\n"),
              1);
    const CTrafficDbEntry* entry = set->Registered(1);
    EXPECT_EQ(entry->newerForm, 0);
    ASSERT_EQ(entry->locations.size(), 1u);
    EXPECT_EQ(entry->locations[0].letter, 255);
    EXPECT_EQ(entry->locations[0].number, 7);
}

TEST_F(TrafficConfig, IncompleteFilesFail)
{
    const std::string head = "[COMMON]\r\nVERSION=4\r\nTRAFFIC_DB_NAME=t.db\r\n";
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"count 2, one token", head + "LOCATION_DBASES=2 B-12\r\n[B-12]\r\nQTY=5\r\nOFFSET=1\r\n"},
        {"quantity 0", head + "LOCATION_DBASES=1 B-12\r\n[B-12]\r\nQTY=0\r\nOFFSET=1\r\n"},
        {"offset missing", head + "LOCATION_DBASES=1 B-12\r\n[B-12]\r\nQTY=3\r\n"},
        {"no number after the letter", head + "LOCATION_DBASES=1 B\r\n[B]\r\nQTY=3\r\nOFFSET=1\r\n"},
        {"letter not hexadecimal", head + "LOCATION_DBASES=1 G-1\r\n[G-1]\r\nQTY=3\r\nOFFSET=1\r\n"},
        {"no location databases", head},
        {"no database name", "[COMMON]\r\nVERSION=4\r\nLOCATION_DBASES=0\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(std::string("bad") + std::to_string(&c - cases) + ".cfg", c.text), 0) << c.name;
    }
    EXPECT_EQ(Load("map3.cfg", head + "LOCATION_DBASES=0\r\n", 3), 0);   // beyond the set's maps
    EXPECT_EQ(Load("none.cfg", head + "LOCATION_DBASES=0\r\n"), 1);
    EXPECT_EQ(set->Registered(1)->version4, 1);
    EXPECT_EQ(CTrafficConfig::Load(nullptr, set.get(), 1, "\\SDMMC\\maps", "\\SDMMC\\maps\\missing.cfg"), 0);
}

// The map configuration's side of the routing loader fills the cost tables the map database
// makes, and only those.
TEST_F(TrafficConfig, TheLoaderReachesTheSetThroughTheCostTables)
{
    const std::string path =
        WriteDevice("SDMMC/maps/loader.cfg", "[COMMON]\r\nTRAFFIC_DB_NAME=t.db\r\nLOCATION_DBASES=1 7\r\n"
                                             "[LOC_7]\r\nQTY=4\r\nOFFSET=9\r\n");
    CRoutingDatabaseServices database;
    std::unique_ptr<CCostTables> tables = database.CreateCostTables();
    ASSERT_NE(tables, nullptr);
    CMapConfigListHandle list;
    EXPECT_EQ(list.LoadTrafficConfig(tables.get(), 100, "\\SDMMC\\maps", path.c_str()), 1);
    const auto* traffic = dynamic_cast<CTrafficDbSet*>(tables.get());
    ASSERT_NE(traffic, nullptr);
    ASSERT_NE(traffic->Registered(100), nullptr);
    EXPECT_EQ(traffic->Registered(100)->locations.size(), 1u);
    EXPECT_EQ(list.LoadTrafficConfig(nullptr, 0, "\\SDMMC\\maps", path.c_str()), 0);
}

// The loop over the maps reads every file through one held object, opened anew for each.
TEST_F(TrafficConfig, OneHeldFileServesEachMapInTurn)
{
    const std::string head = "[COMMON]\r\nTRAFFIC_DB_NAME=";
    const std::string first = WriteDevice("SDMMC/maps/first.cfg", head + "one.db\r\nLOCATION_DBASES=1 7\r\n"
                                                                   "[LOC_7]\r\nQTY=4\r\nOFFSET=9\r\n");
    const std::string second = WriteDevice("SDMMC/maps/second.cfg", head + "two.db\r\nLOCATION_DBASES=0\r\n");
    std::unique_ptr<CIniFileHolder> holder = CIniFileHolder::Create();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(CTrafficConfig::Load(holder.get(), set.get(), 0, "\\SDMMC\\maps", first.c_str()), 1);
    ASSERT_EQ(CTrafficConfig::Load(holder.get(), set.get(), 1, "\\SDMMC\\maps", second.c_str()), 1);
    EXPECT_EQ(set->Registered(0)->locations.size(), 1u);
    EXPECT_NE(set->Registered(1)->name.find("two.db"), std::string::npos);
    EXPECT_TRUE(set->Registered(1)->locations.empty());
    EXPECT_EQ(CTrafficConfig::Load(holder.get(), set.get(), 2, "\\SDMMC\\maps", "\\SDMMC\\maps\\gone.cfg"), 0);
    EXPECT_TRUE(set->Registered(2)->name.empty());
}

}  // namespace
