#include "CLocationTable.h"
#include "CLocationTableWriter.h"
#include "ConfigTestFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cvnMapTesting::CLocationTableWriter;
using cvnMapTesting::LocationIndexPage;
using cvnMapTesting::LocationTableImage;

// A root with one entry over two leaves: (1,1) (2,2) (3,3) | (5,5) | (6,6) (7,7). Values: the
// data file (key 1 mod 2) and an offset of 100 × key 2.
LocationTableImage TwoLevels(uint32_t kind, uint16_t size)
{
    auto entry = [](int32_t k) {
        return cvnMapTesting::LocationIndexEntry{k, k, static_cast<uint32_t>(k % 2), static_cast<uint32_t>(100 * k)};
    };
    LocationTableImage image;
    image.kind = kind;
    image.size = size;
    image.dataFiles = 2;
    image.root = 2;
    image.pages = {
        {true, {entry(1), entry(2), entry(3)}, {}, {}, {}},
        {true, {entry(6), entry(7)}, {}, {}, {}},
        {false, {entry(5)}, {0, 1}, {}, {}},
    };
    return image;
}

class LocationTables : public cvnConfigTesting::ConfigTest {
protected:
    std::string Write(const std::string& name, const LocationTableImage& image, const std::string& tail = "")
    {
        const std::string base = WriteDevice("SDMMC/traffic/" + name + ".tlm", CLocationTableWriter::Build(image) + tail);
        for (uint32_t i = 0; i < image.dataFiles; ++i) {
            char ext[8];
            std::snprintf(ext, sizeof ext, ".%c%02u", 'a' + i / 100, i % 100);
            WriteDevice("SDMMC/traffic/" + name + ext, std::string(1000, static_cast<char>('A' + i)));
        }
        return base.substr(0, base.size() - 4);
    }
};

TEST_F(LocationTables, CellsOfBothIndexKindsLeadToTheirDataFiles)
{
    for (uint32_t kind : {0u, 1u}) {
        const std::string base = Write("kind" + std::to_string(kind), TwoLevels(kind, kind == 0 ? 2 : 3));
        CLocationTable table;
        ASSERT_EQ(table.Open(base.c_str(), 4), 1) << kind;
        EXPECT_EQ(table.FileCount(), 2u);
        for (int32_t k : {1, 2, 3, 5, 6, 7}) {
            CLocationEntry entry;
            ASSERT_EQ(table.Find(k, k, &entry), 1) << kind << " key " << k;
            EXPECT_EQ(entry.table, 4);
            EXPECT_EQ(entry.file, k % 2);
            EXPECT_EQ(entry.offset, 100 * k);
        }
        // 0 is below the root's first entry and follows child 0; the others fall between.
        for (auto [k1, k2] : {std::pair{0, 0}, {4, 4}, {5, 4}, {5, 6}, {9, 9}, {2, 3}}) {
            CLocationEntry entry;
            EXPECT_EQ(table.Find(k1, k2, &entry), 0) << k1 << "," << k2;
            EXPECT_EQ(entry.file, -1);
        }
        EXPECT_GT(table.CacheHits(), 0u);

        CLocationEntry entry;
        ASSERT_EQ(table.Find(7, 7, &entry), 1);
        CEngineStream stream;
        ASSERT_EQ(table.OpenCellStream(&stream, entry), 1);
        char byte = 0;
        EXPECT_EQ(EngFileRead(&stream, 1, &byte), 1);
        EXPECT_EQ(byte, 'B');
        EngFileClose(&stream);
        entry.file = 2;
        EXPECT_EQ(table.OpenCellStream(&stream, entry), 0);
    }
}

TEST_F(LocationTables, DamagedPagesFailTheLookupCleanly)
{
    struct Case {
        const char* name;
        uint32_t kind;
        int32_t key;   // a key whose search meets the damage
        void (*damage)(LocationTableImage&);
    } cases[] = {
        {"count 0", 0, 1, [](LocationTableImage& i) { i.pages[2].count = 0; }},
        {"count 0, kind 1", 1, 2, [](LocationTableImage& i) { i.pages[0].count = 0; }},
        {"negative count", 0, 5, [](LocationTableImage& i) { i.pages[2].count = -3; }},
        {"count above capacity", 0, 5, [](LocationTableImage& i) { i.pages[2].count = 4; }},
        {"count above capacity, kind 1", 1, 7, [](LocationTableImage& i) { i.pages[1].count = 40; }},
        {"child loops to the root", 0, 4,   // between 3 and 5: root, child 0, back to the root ...
         [](LocationTableImage& i) {
             i.pages[0].leaf = false;
             i.pages[0].children = {2, 2, 2, 2};
         }},
        {"offset beyond the file", 0, 1, [](LocationTableImage& i) { i.pages[2].rawChild0 = 0x7FFFFF00u; }},
        {"offset wrapping round", 1, 2, [](LocationTableImage& i) { i.pages[2].rawChild0 = 0xFFFFFFF0u; }},
    };
    for (const Case& c : cases) {
        LocationTableImage image = TwoLevels(c.kind, c.kind == 0 ? 2 : 3);
        c.damage(image);
        const std::string base = Write(std::string("bad") + std::to_string(&c - cases), image);
        CLocationTable table;
        ASSERT_EQ(table.Open(base.c_str(), 0), 1) << c.name;
        CLocationEntry entry;
        EXPECT_EQ(table.Find(c.key, c.key, &entry), 0) << c.name;
        EXPECT_EQ(entry.offset, -1);
    }
}

TEST_F(LocationTables, BadHeadersAndMissingDataFilesDoNotOpen)
{
    LocationTableImage image = TwoLevels(0, 2);
    image.version = 2;
    CLocationTable table;
    EXPECT_EQ(table.Open(Write("v2", image).c_str(), 0), 0);
    image = TwoLevels(2, 2);   // unknown index kind
    EXPECT_EQ(table.Open(Write("kind2", image).c_str(), 0), 0);
    image = TwoLevels(1, 0);   // no capacity
    EXPECT_EQ(table.Open(Write("cap0", image).c_str(), 0), 0);
    image = TwoLevels(0, 2);
    const std::string base = Write("nofile", image);
    image.dataFiles = 3;   // the header names a third file that is not there
    WriteDevice("SDMMC/traffic/nofile.tlm", CLocationTableWriter::Build(image));
    EXPECT_EQ(table.Open(base.c_str(), 0), 0);
    EXPECT_FALSE(table.IsOpen());
    CLocationEntry entry;
    EXPECT_EQ(table.Find(1, 1, &entry), 0);
}

TEST(LocationTableNames, DataFilesRunFromA00)
{
    char name[32];
    struct Case {
        uint32_t index;
        const char* name;
    } cases[] = {{0, "loc.a00"}, {7, "loc.a07"}, {99, "loc.a99"}, {150, "loc.b50"}, {2599, "loc.z99"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(CLocationTable::DataFileName("loc", c.index, name, sizeof name));
        EXPECT_STREQ(name, c.name);
    }
    EXPECT_FALSE(CLocationTable::DataFileName("loc", 2600, name, sizeof name));
    EXPECT_FALSE(CLocationTable::DataFileName("a-long-base-name", 1, name, 8));
}

}  // namespace
