// The dictionary reader over files of the writer, whole and damaged: what it finds, what it
// refuses, and that a damaged file is never read outside its buffer (run under ASan).
#include "CJapaneseDictionary.h"
#include "JapaneseDictionaryWriter.h"
#include "cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>

namespace {

using cvnJapaneseDictionaryTesting::FieldAt;
using cvnJapaneseDictionaryTesting::Record;
using cvnJapaneseDictionaryTesting::SetFieldAt;
using cvnJapaneseDictionaryTesting::WriteDictionary;

constexpr std::size_t kIndex1Count = 12;
constexpr std::size_t kMaxBlockBytes = 16;
constexpr std::size_t kIndex2Count = 20;

// The file offset of an index entry's offset field (index 2 follows index 1).
std::size_t EntryOffsetField(const std::string& file, std::size_t index, bool second)
{
    const std::size_t entry = second ? FieldAt(file, kIndex1Count) + index : index;
    return 32 + 12 * entry + 8;
}

// One block of 40 units: "あい=愛;" and so on.
std::vector<Record> OneBlock()
{
    return {{u"あい", u"愛 藍"}, {u"あいこ", u"愛子"}, {u"あいさつ", u"挨拶"}, {u"あいて", u"相手"},
            {u"あいず", u"合図"}};
}
// The units of a one-block file's block: all behind the header and its one index-1 entry.
uint32_t OneBlockUnits(const std::string& file)
{
    return uint32_t(file.size() - 32 - 12) / 2;
}

// Many keys under one 2-unit prefix, so that a small block size cuts the block into parts.
std::vector<Record> PartedBlock()
{
    return {{u"かん", u"缶"}, {u"かんい", u"簡易"}, {u"かんじ", u"漢字 感じ"}, {u"かんじゃ", u"患者"},
            {u"かんじょう", u"感情 勘定"}, {u"かんせい", u"完成 歓声"}, {u"かんそう", u"感想 乾燥"},
            {u"かんたん", u"簡単"}, {u"きって", u"切手"}, {u"きっぷ", u"切符"}};
}

struct Lookup {
    std::u16string key;
    std::u16string value;
};

struct Fixture {
    const char* name;
    std::function<std::string()> file;
    bool opens;
    std::vector<Lookup> lookups;
};

class JapaneseDictionaryTest : public cvnHostTesting::DeviceRootTest {
protected:
    std::unique_ptr<CJapaneseDictionary> OpenBytes(const std::string& bytes)
    {
        WriteHost("APP/jdic.mkd", bytes);
        return CJapaneseDictionary::Open(u"\\APP\\jdic.mkd");
    }
};

TEST_F(JapaneseDictionaryTest, FixturesFindWhatTheyHoldAndRefuseWhatIsBroken)
{
    const Fixture fixtures[] = {
        {"one-unit key beside longer ones",
         [] { return WriteDictionary({{u"か", u"下 化"}, {u"かい", u"会"}, {u"き", u"木"}}, 4096); }, true,
         {{u"か", u"下 化"}, {u"かい", u"会"}, {u"き", u"木"}, {u"く", u""}, {u"", u""}, {u"かいぎ", u""}}},
        {"empty value and a key met inside values first",
         [] { return WriteDictionary({{u"あ", u""}, {u"かん", u"かんじ"}, {u"かんじ", u"漢字"}, {u"ん", u"かんじ="}}, 4096); },
         true, {{u"あ", u""}, {u"かんじ", u"漢字"}, {u"かん", u"かんじ"}, {u"ん", u"かんじ="}}},
        {"block of one unit less than the buffer is read",
         [] {
             std::string file = WriteDictionary(OneBlock(), 4096);
             SetFieldAt(file, kMaxBlockBytes, 2 * OneBlockUnits(file));
             return file;
         },
         true, {{u"あい", u"愛 藍"}, {u"あいず", u"合図"}}},
        {"block of exactly the buffer's units is too large",
         [] {
             std::string file = WriteDictionary(OneBlock(), 4096);
             SetFieldAt(file, kMaxBlockBytes, 2 * OneBlockUnits(file) - 2);
             return file;
         },
         true, {{u"あい", u""}, {u"あいず", u""}}},
        {"the last block runs to the end of the file",
         [] { return WriteDictionary({{u"あめ", u"雨 飴"}, {u"ゆき", u"雪"}, {u"ゆきだるま", u"雪達磨"}}, 4096); }, true,
         {{u"あめ", u"雨 飴"}, {u"ゆき", u"雪"}, {u"ゆきだるま", u"雪達磨"}, {u"ゆきだ", u""}}},
        {"parts of a large block, the first at the block's start (offset -1)",
         [] {
             std::string file = WriteDictionary(PartedBlock(), 40);
             EXPECT_GT(FieldAt(file, kIndex2Count), 0u);
             EXPECT_EQ(FieldAt(file, EntryOffsetField(file, 0, true)), 0xFFFFFFFFu);
             return file;
         },
         true,
         {{u"かん", u"缶"}, {u"かんい", u"簡易"}, {u"かんじ", u"漢字 感じ"}, {u"かんじょう", u"感情 勘定"},
          {u"かんたん", u"簡単"}, {u"きって", u"切手"}, {u"きっぷ", u"切符"}, {u"かんぱ", u""}}},
        {"an index-1 entry of zero units: an empty key is searched for and not found",
         [] {
             std::string file = WriteDictionary({{u"あ", u"亜"}}, 4096);
             SetFieldAt(file, 32, 0);
             return file;
         },
         true, {{u"", u""}, {u"あ", u""}}},
        {"bad magic", [] { std::string file = WriteDictionary(OneBlock(), 4096); file[3] = 'X'; return file; }, false, {}},
        {"a 3-byte file", [] { return std::string("#MK"); }, false, {}},
        {"an empty file", [] { return std::string(); }, false, {}},
        {"index-1 offsets descending",
         [] {
             std::string file = WriteDictionary({{u"あめ", u"雨"}, {u"ゆき", u"雪"}}, 4096);
             SetFieldAt(file, EntryOffsetField(file, 1, false), FieldAt(file, EntryOffsetField(file, 0, false)) - 2);
             return file;
         },
         false, {}},
        {"an index-1 offset past the end",
         [] {
             std::string file = WriteDictionary({{u"あめ", u"雨"}, {u"ゆき", u"雪"}}, 4096);
             SetFieldAt(file, EntryOffsetField(file, 1, false), uint32_t(file.size() + 2));
             return file;
         },
         false, {}},
        {"index counts past the end",
         [] { std::string file = WriteDictionary(OneBlock(), 4096); SetFieldAt(file, kIndex1Count, 0x20000000); return file; },
         false, {}},
        {"counts that wrap in 32 bits",
         [] {
             std::string file = WriteDictionary(OneBlock(), 4096);
             SetFieldAt(file, kIndex1Count, 0x80000000u);
             SetFieldAt(file, kIndex2Count, 0x80000000u);
             return file;
         },
         false, {}},
        {"negative block size",
         [] { std::string file = WriteDictionary(OneBlock(), 4096); SetFieldAt(file, kMaxBlockBytes, 0xFFFFFFF0u); return file; },
         false, {}},
        {"block size beyond the file",
         [] { std::string file = WriteDictionary(OneBlock(), 4096); SetFieldAt(file, kMaxBlockBytes, 0x7FFFFFFF); return file; },
         false, {}},
        {"an index-2 part running backwards is not read",
         [] {
             std::string file = WriteDictionary(PartedBlock(), 40);
             SetFieldAt(file, EntryOffsetField(file, 2, true), FieldAt(file, EntryOffsetField(file, 1, true)) - 4);
             return file;
         },
         true, {{u"かん", u"缶"}, {u"かんい", u""}}},
        {"an index-2 part past the end is not read",
         [] {
             std::string file = WriteDictionary(PartedBlock(), 40);
             SetFieldAt(file, EntryOffsetField(file, 1, true), uint32_t(file.size() + 100));
             return file;
         },
         true, {{u"かんい", u""}}},
        {"a file cut inside its last block",
         [] {
             std::string file = WriteDictionary({{u"あめ", u"雨"}, {u"ゆき", u"雪"}}, 4096);
             file.resize(file.size() - 4);
             return file;
         },
         true, {{u"あめ", u"雨"}, {u"ゆき", u""}}},
    };
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        auto dictionary = OpenBytes(fixture.file());
        ASSERT_EQ(dictionary != nullptr, fixture.opens);
        for (const Lookup& lookup : fixture.lookups) {
            EXPECT_EQ(dictionary->Lookup(lookup.key), lookup.value);
            // Again, from the cached block.
            EXPECT_EQ(dictionary->Lookup(lookup.key), lookup.value);
        }
    }
}

TEST(JapaneseDictionaryPath, LiesInTheProgramsAppFolder)
{
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"\\HDD\\APP\\Main.exe", u"\\HDD\\APP\\jdic.mkd"},
        {u"\\Windows\\main.exe", u"HDD\\APP\\jdic.mkd"},
        {u"\\App\\Main.exe", u"HDD\\APP\\jdic.mkd"},  // the folder's name is matched exactly
        {u"\\SD\\APP\\x\\APP\\y.exe", u"\\SD\\APP\\jdic.mkd"},
        {u"", u"HDD\\APP\\jdic.mkd"},
    };
    for (const auto& [program, dictionary] : cases)
        EXPECT_EQ(CJapaneseDictionary::PathBeside(program), dictionary);
}

TEST_F(JapaneseDictionaryTest, MissingFileOpensNothing)
{
    EXPECT_EQ(CJapaneseDictionary::Open(u"\\APP\\jdic.mkd"), nullptr);
}

TEST_F(JapaneseDictionaryTest, OneBlockIsReadOnceForLookupsInIt)
{
    auto dictionary = OpenBytes(WriteDictionary(PartedBlock(), 40));
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->Lookup(u"きって"), u"切手");
    EXPECT_EQ(dictionary->Lookup(u"きっぷ"), u"切符");
    EXPECT_EQ(dictionary->BlockReads(), 1);
    // A part of a large block is a read of its own, and stays cached too.
    EXPECT_EQ(dictionary->Lookup(u"かん"), u"缶");
    EXPECT_EQ(dictionary->Lookup(u"かん"), u"缶");
    EXPECT_EQ(dictionary->BlockReads(), 2);
    EXPECT_EQ(dictionary->Lookup(u"かんい"), u"簡易");
    EXPECT_EQ(dictionary->BlockReads(), 3);
}

TEST_F(JapaneseDictionaryTest, FiftyThousandRecordsWithSmallBlocks)
{
    // Readings of two to seven random kana: many prefixes, and blocks cut into parts.
    std::mt19937 random(50000);
    std::vector<Record> records;
    std::set<std::u16string> keys;
    while (records.size() < 50000) {
        std::u16string key;
        const int length = 2 + int(random() % 6);
        for (int i = 0; i < length; ++i)
            key += char16_t(0x3042 + random() % 12);
        if (keys.insert(key).second)
            records.push_back({key, key.substr(0, 1) + u"字 " + std::u16string(1, char16_t(0x4E00 + records.size() % 20000))});
    }
    const std::string file = WriteDictionary(records, 2048);
    ASSERT_GT(FieldAt(file, kIndex2Count), 0u);
    auto dictionary = OpenBytes(file);
    ASSERT_TRUE(dictionary);
    for (const Record& record : records)
        ASSERT_EQ(dictionary->Lookup(record.key), record.value);
    for (int i = 0; i < 2000; ++i) {
        std::u16string key;
        const int length = 1 + int(random() % 8);
        for (int u = 0; u < length; ++u)
            key += char16_t(0x3042 + random() % 12);
        if (!keys.count(key)) {
            ASSERT_EQ(dictionary->Lookup(key), u"");
        }
    }
}

TEST_F(JapaneseDictionaryTest, EveryRecordOfTheSkkDerivedFileIsFound)
{
    std::ifstream in(CVN_SKK_DICTIONARY, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string text;
    ASSERT_TRUE(cvnJapaneseDictionaryTesting::EucJpToUtf16(bytes, text));
    const std::vector<Record> records = cvnJapaneseDictionaryTesting::RecordsFromSkk(text);
    ASSERT_GT(records.size(), 100000u);
    const std::filesystem::path built(CVN_JAPANESE_DICTIONARY);
    cvnHost::SetDeviceRoot(built.parent_path().string());
    auto dictionary = CJapaneseDictionary::Open(u"\\" + built.filename().u16string());
    ASSERT_TRUE(dictionary);
    std::set<std::u16string> seen;
    for (const Record& record : records) {
        // A reading given twice keeps its first candidates.
        if (seen.insert(record.key).second) {
            ASSERT_EQ(dictionary->Lookup(record.key), record.value);
        }
    }
    EXPECT_EQ(dictionary->Lookup(u"かんじ").substr(0, 6), u"漢字 幹事 ");
    EXPECT_EQ(dictionary->Lookup(u"かk").substr(0, 1), u"書");
}

}  // namespace
