// A layer's auxiliary file pairs: pair paths and opening, the start-up cache replay; the key
// and range tables over written parts, plain and compressed, and damaged parts; sorted keys.
#include "CAuxLayerTables.h"
#include "CBlockInflate.h"
#include "CEngineState.h"
#include "CFastCacheCursor.h"
#include "IFastCacheSource.h"
#include "MapContainerServices.h"

#include "CAuxPairWriter.h"
#include "CFastCacheWriter.h"
#include "CFirstEntrySource.h"
#include "CItemBlockWriter.h"
#include "ConfigTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cvnMapTesting::AuxKeyRecord;
using cvnMapTesting::AuxRangeKey;
using cvnMapTesting::CAuxPairWriter;
using cvnMapTesting::CItemBlockWriter;

class AuxTables : public cvnConfigTesting::ConfigTest {
protected:
    static constexpr uint32_t kOffset = 21;   // parts lie behind other cells' parts

    void TearDown() override
    {
        EXPECT_EQ(cvnConfigTesting::CountingPool::live, 0);
        ConfigTest::TearDown();
    }
    // The part in a data file of its own, at kOffset; plain or in the compressed stored form.
    CLayerBlock WritePart(const std::string& part, bool compressed)
    {
        const std::string stored = compressed ? CItemBlockWriter::Zlib(part) : part;
        WriteDevice("SDMMC/maps/part" + std::to_string(++parts_) + ".car", std::string(kOffset, 'x') + stored);
        EXPECT_EQ(EngFileOpen(Device("SDMMC/maps/part" + std::to_string(parts_) + ".car").c_str(), &file_), 1);
        CLayerBlock location;
        location.offset = kOffset;
        location.length = static_cast<uint32_t>(stored.size());
        location.lengthWord = location.length | (compressed ? CBlockInflate::kCompressedFlag : 0);
        return location;
    }
    template <typename T>
    bool Load(T& table, const std::string& part, bool compressed = false)
    {
        return table.Load(WritePart(part, compressed), &file_, nullptr) == 1;
    }

    CEngineStream file_{};
    int parts_ = 0;
};

std::vector<uint16_t> Values(const CKeyValueTable& table, int32_t key1, int32_t key2)
{
    CNameTableCursor cursor(&table);
    std::vector<uint16_t> out;
    if (cursor.Find(key1, key2)) {
        for (bool more = cursor.IsValid(); more; more = cursor.Next()) {
            out.push_back(cursor.GetValue());
        }
    }
    EXPECT_FALSE(cursor.IsValid());
    EXPECT_EQ(cursor.GetValue(), 0xFFFF);
    return out;
}

TEST_F(AuxTables, KeyTablesAnswerValueRunsBySignedKeys)
{
    const std::string part = CAuxPairWriter::KeyTablePart(
        {{-5, 7, 0, 2}, {-5, 9, 2, 0}, {3, -1, 2, 3}, {3, 4, 4, 1}}, {10, 11, 20, 21, 22});
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        CKeyValueTable table;
        ASSERT_TRUE(Load(table, part, compressed));
        EXPECT_EQ(table.RecordCount(), 4u);
        EXPECT_GE(table.GetMemory(), part.size());
        EXPECT_EQ(Values(table, -5, 7), (std::vector<uint16_t>{10, 11}));
        EXPECT_EQ(Values(table, 3, -1), (std::vector<uint16_t>{20, 21, 22}));
        EXPECT_EQ(Values(table, 3, 4), (std::vector<uint16_t>{22}));   // runs may share values
        EXPECT_EQ(Values(table, -5, 9), (std::vector<uint16_t>{}));     // an empty run
        EXPECT_EQ(Values(table, 3, 5), (std::vector<uint16_t>{}));      // no such record
        EXPECT_FALSE(table.Load(WritePart(part, false), &file_, nullptr)) << "a table loads once";
    }
}

TEST_F(AuxTables, KeyTablePartsAreCheckedAgainstTheirLength)
{
    const std::string exact = CAuxPairWriter::KeyTablePart({{1, 1, 0, 2}, {2, 1, 2, 1}}, {5, 6, 7});
    ASSERT_EQ(exact.size(), 8u + 12 * 2 + 2 * 3);
    std::string tooManyRecords = exact;
    tooManyRecords[0] = '\0';
    tooManyRecords[2] = '\1';   // R = 65536
    const struct {
        const char* what;
        std::string part;
        bool loads;
    } cases[] = {
        {"exactly 8 + 12 R + 2 V bytes", exact, true},
        {"one byte more", exact + 'x', true},
        {"one byte less", exact.substr(0, exact.size() - 1), false},
        {"no value count", exact.substr(0, 4 + 12 * 2 + 3), false},
        {"R above 65535", tooManyRecords, false},
        {"V above 65535", CAuxPairWriter::KeyTablePart({}, {}).substr(0, 4) + std::string("\0\0\1\0", 4), false},
        {"a run ending at V", CAuxPairWriter::KeyTablePart({{1, 1, 1, 2}}, {5, 6, 7}), true},
        // First index plus count past V would read behind the values.
        {"a run past V", CAuxPairWriter::KeyTablePart({{1, 1, 2, 2}}, {5, 6, 7}), false},
        {"a first index past V", CAuxPairWriter::KeyTablePart({{1, 1, 4, 0}}, {5, 6, 7}), false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        for (bool compressed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (compressed ? ", compressed" : ""));
            if (c.part.empty() && compressed) {
                continue;
            }
            CKeyValueTable table;
            EXPECT_EQ(Load(table, c.part, compressed), c.loads);
            if (!c.loads) {
                EXPECT_EQ(table.GetMemory(), sizeof table) << "nothing kept";
                EXPECT_FALSE(CNameTableCursor(&table).Find(1, 1));
            }
        }
    }
}

std::string Spans(const CRangeTable& table, uint16_t key, bool first, uint16_t from, uint16_t to)
{
    std::vector<CRangeSpan> spans{CRangeSpan{}};   // cleared by the look-up
    const bool found = table.Lookup(key, first, from, to, &spans);
    EXPECT_EQ(found, !spans.empty());
    std::string out;
    for (const auto& s : spans) {
        out += '(' + std::to_string(s.kind) + "," + std::to_string(s.start) + "," + std::to_string(s.end) + "," +
               std::to_string(s.value) + ")";
    }
    return out;
}

TEST_F(AuxTables, RangeRunsGiveTheirSpans)
{
    const std::string part = CAuxPairWriter::RangeTablePart({
        {4, {{10, 7}, {20, 0}, {30, 254}}, {{50, 255}}},
        {9, {}, {{5, 1}, {8, 2}}},
    });
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        CRangeTable table;
        ASSERT_TRUE(Load(table, part, compressed));
        EXPECT_EQ(Spans(table, 4, true, 0, 100), "(1,0,10,7)(2,20,30,0)");   // the 0 code skipped
        EXPECT_EQ(Spans(table, 4, true, 11, 100), "(2,20,30,0)");   // ends before from left out
        EXPECT_EQ(Spans(table, 4, true, 10, 100), "(1,0,10,7)(2,20,30,0)");
        EXPECT_EQ(Spans(table, 4, true, 0, 9), "(1,0,10,7)");   // starts beyond to end the walk
        EXPECT_EQ(Spans(table, 4, true, 0, 10), "(1,0,10,7)");
        EXPECT_EQ(Spans(table, 4, false, 0, 100), "(3,0,50,0)");
        EXPECT_EQ(Spans(table, 9, false, 0, 100), "(1,0,5,1)(1,5,8,2)");
        EXPECT_EQ(Spans(table, 9, true, 0, 100), "") << "an empty run";
        EXPECT_EQ(Spans(table, 5, true, 0, 100), "") << "no such key";

        uint32_t start = 0;
        uint32_t count = 0;
        ASSERT_TRUE(table.GetRun(1, false, &start, &count));
        EXPECT_EQ(start, 3u * 4);
        EXPECT_EQ(count, 2u);
        EXPECT_FALSE(table.GetRun(1, true, &start, &count));
        EXPECT_FALSE(table.GetRun(2, true, &start, &count));
    }
}

TEST_F(AuxTables, RangePartsWhoseSizesDisagreeAreRefused)
{
    const std::string part = CAuxPairWriter::RangeTablePart({{4, {{10, 7}}, {{20, 1}}}});
    const struct {
        const char* what;
        std::string part;
        bool loads;
    } cases[] = {
        {"whole", part, true},
        {"no keys", std::string("\0\0", 2), true},
        {"one byte short", part.substr(0, part.size() - 1), false},
        {"one byte more", part + 'x', false},
        {"keys without their lengths", part.substr(0, 4), false},
        {"one byte", part.substr(0, 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRangeTable table;
        EXPECT_EQ(Load(table, c.part), c.loads);
    }
}

TEST_F(AuxTables, TheFactoryMakesTheKindsItKnows)
{
    for (int kind : {CAuxTable::kKeyValues, CAuxTable::kRanges}) {
        CAuxTable* table = CAuxTable::Create(kind);
        ASSERT_NE(table, nullptr);
        const std::string part = kind == CAuxTable::kKeyValues ? CAuxPairWriter::KeyTablePart({{1, 1, 0, 1}}, {3})
                                                               : CAuxPairWriter::RangeTablePart({{1, {{2, 3}}, {}}});
        EXPECT_EQ(table->Load(WritePart(part, true), &file_, nullptr), 1);
        CAuxTable::Destroy(table);
    }
    EXPECT_EQ(CAuxTable::Create(3), nullptr);
    CAuxTable::Destroy(nullptr);
}

TEST_F(AuxTables, PairPathsReplaceTheLastThreeCharacters)
{
    const struct {
        const char* layer;
        const char* path;   // null: refused
    } cases[] = {
        {"\\SDMMC\\maps\\roads.lay", "\\SDMMC\\maps\\roads.cct"},
        {"\\SDMMC\\maps\\roads.ly", "\\SDMMC\\maps\\roadscct"},   // the dot goes too
        {"a.b", nullptr},
        {"ab.c", "acct"},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        char out[64] = "";
        ASSERT_EQ(MakePairPath(c.layer, "cct", out, sizeof out), c.path != nullptr);
        if (c.path != nullptr) {
            EXPECT_STREQ(out, c.path);
        }
    }
    char small[8];
    EXPECT_FALSE(MakePairPath("\\maps\\x.lay", "cct", small, sizeof small)) << "no room";
}

TEST_F(AuxTables, PairsOpenOnlyWithBothFiles)
{
    WriteDevice("SDMMC/maps/both.cct", "index");
    WriteDevice("SDMMC/maps/both.car", "data");
    WriteDevice("SDMMC/maps/both.htc", "index");
    WriteDevice("SDMMC/maps/both.htd", "data");
    WriteDevice("SDMMC/maps/both.slc", "index");
    WriteDevice("SDMMC/maps/both.sld", "data");
    WriteDevice("SDMMC/maps/half.cct", "index");
    WriteDevice("SDMMC/maps/half.sld", "data");
    WriteDevice("SDMMC/maps/half.htc", "index");
    const std::string both = Device("SDMMC/maps/both.lay");
    const std::string half = Device("SDMMC/maps/half.lay");

    CFilePair pair;
    ASSERT_TRUE(OpenCctCarPair(&pair, both.c_str()));
    char path[64];
    ASSERT_EQ(EngFileGetInfo(&pair.streams[0], path, sizeof path), 1);
    EXPECT_EQ(std::string(path), Device("SDMMC/maps/both.car"));
    ASSERT_EQ(EngFileGetInfo(&pair.streams[1], path, sizeof path), 1);
    EXPECT_EQ(std::string(path), Device("SDMMC/maps/both.cct"));
    EXPECT_EQ(pair.streams[0].handle, -1) << "handles are closed after the probe";
    EXPECT_FALSE(OpenCctCarPair(&pair, half.c_str()));
    EXPECT_EQ(EngFileGetInfo(&pair.streams[1], path, sizeof path), 0) << "a failure leaves the pair closed";

    EXPECT_TRUE(OpenHtcHtdPair(both.c_str(), &pair));
    EXPECT_TRUE(OpenHtcHtdPair(both.c_str(), nullptr)) << "probing only";
    EXPECT_FALSE(OpenHtcHtdPair(half.c_str(), nullptr));
    EXPECT_TRUE(OpenSlcSldPair(both.c_str(), &pair));
    EXPECT_FALSE(OpenSlcSldPair(half.c_str(), &pair));
    EXPECT_FALSE(OpenSlcSldPair("lay", &pair));
    EXPECT_FALSE(ProbeFile(Device("SDMMC/maps/none.car").c_str(), nullptr));
    CloseFilePair(&pair);
}

TEST_F(AuxTables, AStartupCacheReplaySkipsPairsMarkedAbsent)
{
    for (const char* name : {"a", "b", "c"}) {
        WriteDevice(std::string("SDMMC/set/") + name + ".cct", "index");
        WriteDevice(std::string("SDMMC/set/") + name + ".car", "data");
    }
    WriteDevice("SDMMC/set/fast_cache.dta", cvnMapTesting::CFastCacheWriter::FileFlagCache({1, 0, 1}));
    cvnMapTesting::CFirstEntrySource set(Device("SDMMC/set/base.img"));
    CEngineState state;
    state.LoadCacheList(set);
    state.Lock();
    state.SelectCache(0, kFastCacheFileFlags);
    ASSERT_TRUE(EngFastCacheCursor.Holds(CFastCacheCursor::kFileFlagRecordSize));
    CFilePair pair;
    EXPECT_TRUE(OpenCctCarPair(&pair, Device("SDMMC/set/a.lay").c_str()));
    EXPECT_FALSE(OpenCctCarPair(&pair, Device("SDMMC/set/b.lay").c_str())) << "files present, marked absent";
    EXPECT_TRUE(OpenCctCarPair(&pair, Device("SDMMC/set/c.lay").c_str())) << "the cursor moved on";
    EXPECT_EQ(EngFastCacheCursor.Remaining(), 0u);
    state.ReleaseCache();
    state.Unlock();
    CloseFilePair(&pair);
}

TEST(SortedKeys, AssignSortsAndContainsSearches)
{
    const uint32_t keys[] = {40, 7, 0xFFFFFFF0u, 7, 0, 12};
    CSortedKeys set;
    EXPECT_FALSE(set.Contains(7));
    ASSERT_TRUE(set.Assign(keys, 6));
    EXPECT_EQ(set.Count(), 6u) << "duplicates kept";
    for (uint32_t key : keys) {
        EXPECT_TRUE(set.Contains(key)) << key;
    }
    for (uint32_t key : {1u, 13u, 41u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(set.Contains(key)) << key;
    }
    ASSERT_TRUE(set.Assign(keys, 0));
    EXPECT_EQ(set.Count(), 0u);
    EXPECT_FALSE(set.Contains(40));
}

}  // namespace
