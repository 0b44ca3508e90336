// Traffic history: the rules of "hist_tr.ini" in text and ".dat" form, record sizes and
// classes; the kind 1 table over written "htd" parts, plain and compressed, and damaged parts.
#include "CBlockInflate.h"
#include "CIniFile.h"
#include "CTrafficHistory.h"
#include "MapContainerServices.h"

#include "CAuxPairWriter.h"
#include "CBinaryIniWriter.h"
#include "CIniTextWriter.h"
#include "ConfigTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cvnMapTesting::AuxTrafficKey;
using cvnMapTesting::CAuxPairWriter;
using cvnMapTesting::IniKey;

class TrafficTest : public cvnConfigTesting::ConfigTest {
protected:
    void TearDown() override
    {
        EXPECT_EQ(cvnConfigTesting::CountingPool::live, 0);
        ConfigTest::TearDown();
    }
};

std::string Groups(const CTrafficRules& rules)
{
    std::string out;
    for (uint32_t g = 0; g < rules.GroupCount(); ++g) {
        out += "[";
        for (uint32_t hour : rules.Group(g)) {
            if (out.back() != '[') {
                out += ' ';
            }
            out += std::to_string(hour);
        }
        out += "]";
    }
    return out;
}

TEST_F(TrafficTest, RulesGiveTheHourGroups)
{
    std::string all;
    for (int hour = 0; hour < 24; ++hour) {
        all += std::to_string(hour) + "   ";
    }
    ASSERT_EQ(all.substr(95, 5), "21   ");   // hour 22 begins at character 100
    std::vector<IniKey> eight;
    for (int g = 0; g < 8; ++g) {
        eight.push_back({std::to_string(g), std::to_string(3 * g) + "\t" + std::to_string(3 * g + 1) + " " +
                                                std::to_string(3 * g + 2)});
    }
    const struct {
        const char* what;
        std::vector<IniKey> rules;
        const char* groups;   // null: 24 one-hour groups
        bool valid;
        uint32_t recordSize;
    } cases[] = {
        {"no rule section", {}, nullptr, true, 9},
        {"four hours", {{"0", "0 1 2"}, {"1", "3"}}, "[0 1 2][3]", false, 1},
        {"30 ends the list", {{"0", "5 30 6"}}, "[5]", false, 1},
        {"eight groups", eight, "[0 1 2][3 4 5][6 7 8][9 10 11][12 13 14][15 16 17][18 19 20][21 22 23]", true, 3},
        {"a repeated hour", {{"0", "0 1 2 3 4 5 6 7 8 9 10 11"}, {"1", "11 12 13 14 15 16 17 18 19 20 21 22 23"}},
         "[0 1 2 3 4 5 6 7 8 9 10 11][11 12 13 14 15 16 17 18 19 20 21 22 23]", false, 1},
        {"a key without hours ends the reading", {{"0", "0 1"}, {"2", "2"}}, "[0 1]", false, 1},
        {"only 99 characters count", {{"0", all}}, "[0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21]",
         false, 1},
    };
    for (const auto& c : cases) {
        // The ".dat" form's names hold at most 23 characters: it cannot name the rule section.
        for (bool dat : {false, true}) {
            if (dat && !c.rules.empty()) {
                continue;
            }
            SCOPED_TRACE(std::string(c.what) + (dat ? ", .dat" : ", text"));
            const auto content = CAuxPairWriter::TrafficRules(c.rules, {{"MAP1.IMG", {{"0", "AB"}}}});
            const std::string folder = std::string("SDMMC/") + c.what + (dat ? "/dat/" : "/text/");
            if (dat) {
                WriteDevice(folder + "hist_tr.dat", cvnMapTesting::CBinaryIniWriter::Build(content));
            } else {
                cvnMapTesting::CIniTextWriter::Write(content, Host(folder + "hist_tr.ini"));
            }
            CIniFile file;
            ASSERT_EQ(file.Open(Device(folder + "hist_tr.ini").c_str()), 1);
            CTrafficRules rules;
            EXPECT_EQ(rules.Read(file), c.valid);
            EXPECT_EQ(rules.Validate(), c.valid);
            if (c.groups != nullptr) {
                EXPECT_EQ(Groups(rules), c.groups);
            } else {
                ASSERT_EQ(rules.GroupCount(), 24u);
                for (uint32_t g = 0; g < 24; ++g) {
                    EXPECT_EQ(rules.Group(g), std::vector<uint32_t>{g});
                }
            }
            EXPECT_EQ(rules.RecordSize(), c.recordSize);
        }
    }
}

TEST(TrafficClasses, ThreeBitClassesMayStraddleTwoBytes)
{
    EXPECT_EQ(CTrafficRules::RecordSizeFor(8), 3u);
    EXPECT_EQ(CTrafficRules::RecordSizeFor(24), 9u);
    EXPECT_EQ(CTrafficRules::RecordSizeFor(3), 2u);
    const uint8_t onlyBit8[3] = {0x00, 0x01, 0x00};
    const uint8_t bits6To8[3] = {0xC0, 0x01, 0x00};
    const uint8_t bit6[3] = {0x40, 0xFE, 0xFF};
    EXPECT_EQ(CTrafficRules::ClassOf(onlyBit8, 2), 4);
    EXPECT_EQ(CTrafficRules::ClassOf(bits6To8, 2), 7);
    EXPECT_EQ(CTrafficRules::ClassOf(bits6To8, 1), 0);
    EXPECT_EQ(CTrafficRules::ClassOf(bit6, 2), 1);
    EXPECT_EQ(CTrafficRules::ClassOf(bit6, 3), 7);   // bits 9 to 11
    const uint8_t last[3] = {0x00, 0x00, 0xA0};
    EXPECT_EQ(CTrafficRules::ClassOf(last, 7), 5);   // bits 21 to 23
}

class TrafficTable : public TrafficTest {
protected:
    static constexpr uint32_t kRecordSize = 9;
    static constexpr uint32_t kOffset = 13;

    // Records of runs of one letter each, so that the blocks compress.
    static std::string Block(char first, int records)
    {
        std::string out;
        for (int r = 0; r < records; ++r) {
            out += std::string(kRecordSize, static_cast<char>(first + r));
        }
        return out;
    }
    CLayerBlock Write(const std::string& part, bool compressed)
    {
        const std::string path = "SDMMC/maps/t" + std::to_string(++files_) + ".htd";
        WriteDevice(path, std::string(kOffset, 'x') + part);
        EXPECT_EQ(EngFileOpen(Device(path).c_str(), &file_), 1);
        CLayerBlock location;
        location.offset = kOffset;
        location.length = static_cast<uint32_t>(part.size());
        location.lengthWord = location.length | (compressed ? CBlockInflate::kCompressedFlag : 0);
        return location;
    }
    std::string Record(CTrafficHistoryTable& table, uint16_t key, uint32_t b, uint32_t kind)
    {
        std::string out(kRecordSize, '\0');
        if (!table.ReadRecord(key, b, kind, &file_, reinterpret_cast<uint8_t*>(out.data()), nullptr)) {
            return "-";
        }
        return out.substr(0, 1);
    }

    // Key 3: kinds 0 and 2; key 8: kind 1; key 9: all three. Six records per block.
    const std::vector<AuxTrafficKey> keys_{{3, 0b101}, {8, 0b010}, {9, 0b111}};
    CEngineStream file_{};
    int files_ = 0;
};

TEST_F(TrafficTable, RecordsFollowTheirKeysAndKinds)
{
    const std::array<std::string, 3> blocks{Block('a', 6), Block('A', 6), Block('m', 6)};
    const struct {
        const char* what;
        bool compressed;
        std::array<bool, 3> deflate;
    } cases[] = {
        {"plain", false, {false, false, false}},
        {"compressed", true, {true, true, true}},
        {"compressed, block 1 stored as it is", true, {true, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTrafficHistoryTable table(kRecordSize);
        ASSERT_EQ(table.Load(Write(CAuxPairWriter::TrafficHistoryPart(keys_, blocks, c.compressed, c.deflate),
                                   c.compressed),
                             &file_, nullptr),
                  1);
        EXPECT_EQ(file_.handle, -1) << "the handle is closed after the load";
        EXPECT_EQ(table.KeyCount(), 3u);
        EXPECT_EQ(table.BlockLength(), 6 * kRecordSize);
        EXPECT_EQ(table.GetMemory(), 5u * 3 + 68);
        EXPECT_EQ(Record(table, 3, 0, 0), "a");
        EXPECT_EQ(Record(table, 3, 0, 2), "b") << "flags 0b101: kind 2 right after kind 0";
        EXPECT_EQ(Record(table, 3, 0, 1), "-");
        EXPECT_EQ(Record(table, 8, 0, 1), "c");
        EXPECT_EQ(Record(table, 9, 0, 0), "d");
        EXPECT_EQ(Record(table, 9, 0, 2), "f");
        EXPECT_EQ(Record(table, 9, 1, 1), "E");
        EXPECT_EQ(Record(table, 3, 2, 2), "n");
        EXPECT_EQ(Record(table, 9, 2, 2), "r");
        EXPECT_EQ(Record(table, 4, 0, 0), "-") << "no such key";
        EXPECT_EQ(Record(table, 9, 3, 0), "-") << "no such block";
        EXPECT_EQ(table.GetMemory(), 5u * 3 + 68 + 3 * table.BlockLength()) << "each block read once";
    }
}

TEST_F(TrafficTable, DamagedPartsAndBlocksFail)
{
    const std::array<std::string, 3> blocks{Block('a', 6), Block('A', 6), Block('m', 6)};
    const std::string plain = CAuxPairWriter::TrafficHistoryPart(keys_, blocks, false);
    const std::string packed = CAuxPairWriter::TrafficHistoryPart(keys_, blocks, true);
    {
        SCOPED_TRACE("no keys");
        CTrafficHistoryTable table(kRecordSize);
        ASSERT_EQ(table.Load(Write(std::string("\0\0", 2), false), &file_, nullptr), 1);
        EXPECT_EQ(Record(table, 3, 0, 0), "-");
    }
    const struct {
        const char* what;
        std::string part;
        bool compressed;
    } broken[] = {
        {"one byte", plain.substr(0, 1), false},
        {"keys cut short", plain.substr(0, 5), false},
        {"flags cut short", plain.substr(0, 10), false},
        {"stored sizes cut short", packed.substr(0, 12), true},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.what);
        CTrafficHistoryTable table(kRecordSize);
        EXPECT_EQ(table.Load(Write(c.part, c.compressed), &file_, nullptr), 0);
        EXPECT_EQ(table.GetMemory(), 68u) << "nothing kept";
    }
    {
        SCOPED_TRACE("a record size of 0");
        CTrafficHistoryTable table(0);
        EXPECT_EQ(table.Load(Write(plain, false), &file_, nullptr), 0);
    }
    {
        SCOPED_TRACE("the last block cut short");
        CTrafficHistoryTable table(kRecordSize);
        ASSERT_EQ(table.Load(Write(plain.substr(0, plain.size() - 1), false), &file_, nullptr), 1);
        EXPECT_EQ(Record(table, 3, 1, 0), "A");
        EXPECT_EQ(Record(table, 3, 2, 0), "-");
        EXPECT_EQ(table.GetMemory(), 5u * 3 + 68 + table.BlockLength()) << "the failed block is not kept";
    }
    {
        SCOPED_TRACE("a deflated block announcing another length");
        std::array<std::string, 3> shorter = blocks;
        shorter[1] = Block('A', 5);   // the inflated bytes fall one record short
        std::string part = CAuxPairWriter::TrafficHistoryPart(keys_, shorter, true);
        CTrafficHistoryTable table(kRecordSize);
        ASSERT_EQ(table.Load(Write(part, true), &file_, nullptr), 1);
        EXPECT_EQ(Record(table, 3, 1, 0), "-");
        EXPECT_EQ(Record(table, 3, 0, 0), "a");
    }
}

TEST_F(TrafficTest, TheFactoryTakesTheRuleTablesRecordSize)
{
    CTrafficRules& rules = CTrafficRules::Global();
    rules.Clear();
    CIniFile none;
    ASSERT_TRUE(rules.Read(none));   // no file: 24 groups
    CAuxTable* table = CAuxTable::Create(CAuxTable::kTrafficHistory);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(static_cast<CTrafficHistoryTable*>(table)->RecordSize(), 9u);
    CAuxTable::Destroy(table);
    rules.Clear();
}

TEST_F(TrafficTest, TrafficPathsReplaceTheNamesFirstTwoCharacters)
{
    char out[64] = "";
    ASSERT_TRUE(MakeTrafficLayerPath("\\SDMMC\\hist.img", "RT000123.LAY", "XY", out, sizeof out));
    EXPECT_STREQ(out, "\\\\.\\\\SDMMC\\hist.img|XY000123.LAY");
    ASSERT_TRUE(MakeTrafficLayerPath("c", "abc", "XY", out, sizeof out));
    EXPECT_STREQ(out, "\\\\.\\c|XYc");
    EXPECT_FALSE(MakeTrafficLayerPath("c", "ab", "XY", out, sizeof out)) << "a name shorter than 3 characters";
    EXPECT_FALSE(MakeTrafficLayerPath("c", "", "XY", out, sizeof out));
    EXPECT_FALSE(MakeTrafficLayerPath("c", "RT000123.LAY", "XY", out, 12)) << "no room";
}

class TrafficLookup : public TrafficTest {
protected:
    void TearDown() override
    {
        CTrafficRules::Global().Clear();
        TrafficTest::TearDown();
    }
    std::string Container(const std::string& name, const std::vector<IniKey>& rules,
                          const std::vector<cvnMapTesting::IniSection>& maps, bool dat = false)
    {
        const auto content = CAuxPairWriter::TrafficRules(rules, maps);
        cvnMapTesting::ContainerImage image;
        if (dat) {
            image.files.push_back({"hist_tr.dat", cvnMapTesting::CBinaryIniWriter::Build(content)});
        } else {
            image.files.push_back({"hist_tr.ini", cvnMapTesting::CIniTextWriter::Build(content)});
        }
        image.files.push_back({"XY000123.htc", "index"});
        image.files.push_back({"XY000123.htd", "data"});
        return MountContainer("SDMMC/maps/" + name, image);
    }
    static std::string Code(const CTrafficEntry& entry)
    {
        return entry.container == CTrafficEntry::kNoContainer
                   ? "none"
                   : std::to_string(entry.container) + ":" + std::string(entry.code, 2);
    }
};

TEST_F(TrafficLookup, CodesAreFoundInTheContainersInOrder)
{
    std::vector<IniKey> eight;
    for (int g = 0; g < 8; ++g) {
        eight.push_back({std::to_string(g), std::to_string(3 * g) + " " + std::to_string(3 * g + 1) + " " +
                                                std::to_string(3 * g + 2)});
    }
    const std::string first = Container("a.img", {}, {{"OTHER.IMG", {{"0", "QQ"}}}}, true);
    const std::string second = Container("b.img", eight, {{"ROADS.IMG", {{"0", "XY"}, {"2", "ZW"}, {"3", "XYZ"}}}});
    const char* containers[] = {first.c_str(), second.c_str()};
    CTrafficRules rules;
    CTrafficLookup lookup(containers, 2, rules);

    CTrafficEntry entry;
    EXPECT_FALSE(lookup.FindCode("roads.img", 1, &entry)) << "no container names layer 1";
    EXPECT_EQ(Code(entry), "none");
    EXPECT_EQ(lookup.FoundContainer(), -1);
    ASSERT_TRUE(lookup.FindCode("roads.img", 0, &entry)) << "the name is turned to upper case";
    EXPECT_EQ(Code(entry), "1:XY");
    EXPECT_EQ(lookup.FoundContainer(), 1);
    EXPECT_EQ(rules.GroupCount(), 8u) << "the rules come from the file that gave the first code";
    EXPECT_EQ(rules.RecordSize(), 3u);

    CTrafficEntry other;
    EXPECT_TRUE(lookup.FindCode("ROADS.IMG", 2, &other));
    EXPECT_EQ(Code(other), "1:ZW");
    EXPECT_FALSE(lookup.FindCode("ROADS.IMG", 3, &other)) << "a code has exactly two characters";
    ASSERT_TRUE(lookup.FindCode("OTHER.IMG", 0, &other)) << "the .dat twin of the first container";
    EXPECT_EQ(Code(other), "0:QQ");
    EXPECT_EQ(lookup.FoundContainer(), 0);
    EXPECT_EQ(rules.GroupCount(), 8u) << "read once";

    const std::string longName(64, 'N');
    EXPECT_FALSE(lookup.FindCode(longName.c_str(), 0, &other)) << "a name of 64 characters names no section";

    // The layer's pair in the container that gave the code.
    char path[CTrafficLookup::kPathSize];
    ASSERT_TRUE(MakeTrafficLayerPath(second.c_str(), "RT000123.LAY", entry.code, path, sizeof path));
    CFilePair pair;
    EXPECT_TRUE(OpenHtcHtdPair(path, &pair));
    CloseFilePair(&pair);
}

TEST_F(TrafficLookup, InvalidRulesOrAMissingFileFailTheLookup)
{
    const std::string invalid = Container("bad.img", {{"0", "0 1 2"}, {"1", "3"}}, {{"ROADS.IMG", {{"0", "XY"}}}});
    const char* containers[] = {invalid.c_str()};
    CTrafficRules rules;
    CTrafficLookup lookup(containers, 1, rules);
    CTrafficEntry entry;
    EXPECT_FALSE(lookup.FindCode("ROADS.IMG", 0, &entry)) << "rules naming four hours";
    EXPECT_EQ(Code(entry), "0:XY") << "the entry is written all the same";

    const std::string empty = MountContainer("SDMMC/maps/empty.img", {.files = {{"other.txt", "x"}}});
    const std::string good = Container("good.img", {}, {{"ROADS.IMG", {{"0", "XY"}}}});
    const char* withGap[] = {empty.c_str(), good.c_str()};
    CTrafficLookup stopped(withGap, 2, rules);
    EXPECT_FALSE(stopped.FindCode("ROADS.IMG", 0, &entry)) << "a container without the file ends the search";
    EXPECT_TRUE(CTrafficLookup(withGap + 1, 1, rules).FindCode("ROADS.IMG", 0, &entry));
}

}  // namespace
