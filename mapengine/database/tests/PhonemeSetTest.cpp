// Phoneme databases: group relations, the table handles of each database header, identifier
// records and their lookup, clones with their own task, over the database double.
#include "CDbCallsDouble.h"
#include "CEngLayerRecord.h"
#include "CKeyRangeSearch.h"
#include "CPhonemeSet.h"
#include "IDbKeySearch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using cvnMapTesting::CDbCallsDouble;
using cvnMapTesting::DbDescription;
using cvnMapTesting::DbRecordFile;

namespace {

constexpr uint16_t kNone = CKeyRecord::kNoTable;

std::vector<CEngLayerRecord> Layers(std::initializer_list<uint16_t> perMap)
{
    std::vector<CEngLayerRecord> records;
    uint16_t map = 0;
    for (uint16_t n : perMap) {
        for (uint16_t i = 0; i < n; ++i) {
            CEngLayerRecord record{};
            record.mapNumber = map;
            records.push_back(record);
        }
        ++map;
    }
    return records;
}

std::vector<uint16_t> Keys(const CPhonemeTables& tables)
{
    std::vector<uint16_t> keys;
    for (uint32_t i = 0; i < tables.layers.entries.count; ++i) {
        keys.push_back(tables.layers.entries.items[i].table);
    }
    return keys;
}

TEST(PhonemeTables, GroupRelationsGiveEachLayerItsTable)
{
    const std::vector<CEngLayerRecord> layers = Layers({3, 4});
    struct Case {
        const char* name;
        uint16_t map;
        const char* text;
        int result;
        std::vector<uint16_t> keys;
    };
    const Case cases[] = {
        {"two of four layers", 1, "2 0 5 3 7", 1, {5, kNone, kNone, 7}},
        {"empty text: no tables", 1, "", 1, {kNone, kNone, kNone, kNone}},
        {"count beyond the layers", 1, "5 0 1 1 1 2 1 3 1 0 1", 0, {}},
        {"layer beyond the map", 1, "1 4 0", 0, {}},
        {"negative layer", 1, "1 -1 0", 0, {}},
        {"table at the 16-bit none", 1, "1 0 65535", 0, {}},
        {"map without layers", 2, "", 0, {}},
    };
    for (const Case& c : cases) {
        CPhonemeTables tables(layers.data(), static_cast<uint32_t>(layers.size()));
        EXPECT_EQ(tables.ParseGroupRelations(c.map, c.text), c.result) << c.name;
        EXPECT_EQ(Keys(tables), c.keys) << c.name;
    }

    CPhonemeTables tables(layers.data(), static_cast<uint32_t>(layers.size()));
    ASSERT_EQ(tables.ParseGroupRelations(0, "1 2 0"), 1);
    tables.CountTables();
    ASSERT_EQ(tables.ParseGroupRelations(1, "2 0 5 3 7"), 1);
    EXPECT_EQ(Keys(tables), (std::vector<uint16_t>{kNone, kNone, 0, 6, kNone, kNone, 8}))
        << "a later map's tables count from the tables before it";
    EXPECT_EQ(CKeyRecord::GetKey(tables.layers, 6), 8);
    EXPECT_EQ(CKeyRecord::GetKey(tables.layers, 7), kNone);
    EXPECT_EQ(tables.TableSlots(), 9u);

    // As the maps' configurations add them: one map after the other, nothing counted between.
    CPhonemeTables added(layers.data(), static_cast<uint32_t>(layers.size()));
    ASSERT_EQ(added.ParseGroupRelations(0, "2 0 0 2 1"), 1);
    ASSERT_EQ(added.ParseGroupRelations(1, "2 0 0 3 1"), 1);
    EXPECT_EQ(Keys(added), (std::vector<uint16_t>{0, kNone, 1, 2, kNone, kNone, 3}))
        << "the second map's tables follow the first map's two";

    CPhonemeTables noRecords(nullptr, 0);
    EXPECT_EQ(noRecords.ParseGroupRelations(0, ""), 1);
    EXPECT_EQ(noRecords.ParseGroupRelations(0, "1 0 0"), 0);
}

// Finds an identifier text by reading every slot of the handle.
class ScanKeySearch final : public IDbKeySearch {
public:
    explicit ScanKeySearch(CDbTableHandle& handle) : m_handle(handle) {}
    void SetRange(uint32_t first, uint32_t last) override
    {
        m_first = first;
        m_last = last;
    }
    int Find(const char* text, int& status) override
    {
        int matches = 0;
        for (uint32_t slot = m_first; slot <= m_last && slot != 0; ++slot) {
            char id[16];
            if (m_handle.GetIdText(slot, id, sizeof id) && std::strcmp(id, text) == 0) {
                ++matches;
                m_position = slot;
            }
        }
        status = matches;
        return 1;
    }
    uint32_t Position() const override { return m_position; }

private:
    CDbTableHandle& m_handle;
    uint32_t m_first = 0;
    uint32_t m_last = 0;
    uint32_t m_position = 0;
};

IDbKeySearch* MakeScan(CDbTableHandle& handle)
{
    return new ScanKeySearch(handle);
}

class PhonemeSetTest : public ::testing::Test {
protected:
    static std::string Header(uint16_t h, uint16_t g) { return CDbCallsDouble::Le16({h, 0, g}); }

    PhonemeSetTest()
        : layers(Layers({4, 2})),
          db({DbDescription{"a.db", Header(4, 4),
                            {DbRecordFile{0, 10000, {"n0", "n1", "n2"}},
                             DbRecordFile{1, 10001, {CDbCallsDouble::Le32({255, 77}), CDbCallsDouble::Le32({0x1234, 88}),
                                                     CDbCallsDouble::Le32({255, 99})}},
                             DbRecordFile{2, 10002, {"m0"}},
                             DbRecordFile{3, 10003, {CDbCallsDouble::Le32({1, 2})}}}},
              DbDescription{"b.db", Header(4, 2),
                            {DbRecordFile{0, 10000, {"w0", "w1"}},
                             DbRecordFile{2, 10001, {CDbCallsDouble::Le32({0xABCDEF01, 5})}}}},
              DbDescription{"bad.db", Header(5, 3), {}}})
    {
        db.Install();
        EngSetKeySearchMaker(&MakeScan);
    }
    ~PhonemeSetTest() override { EngSetKeySearchMaker(nullptr); }

    CPhonemeSet* NewSet() { return CPhonemeSet::Create(layers.data(), static_cast<uint32_t>(layers.size())); }

    std::vector<CEngLayerRecord> layers;
    CDbCallsDouble db;
};

TEST_F(PhonemeSetTest, OpensOneHandlePerAnnouncedTableWithItsFilesAndLanguage)
{
    CPhonemeSet* set = NewSet();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->AddMap("a.db", 0, "2 0 0 3 1", 7, 1), 1);
    set->Tables()->CountTables();
    ASSERT_EQ(set->AddMap("b.db", 1, "1 1 0", 9, 0), 1);
    ASSERT_EQ(set->Open(nullptr), 1);
    EXPECT_EQ(db.LastOpenNames(), "a.db;b.db");
    EXPECT_EQ(set->tableCount, 3);
    ASSERT_EQ(set->handleCount, 3u);

    struct Expected {
        int16_t nameFile;
        int32_t nameType;
        int16_t dataFile;
        int32_t dataType;
        uint32_t names;
        uint32_t records;
        int32_t language;
        int32_t type;
    };
    const Expected expected[] = {
        {0, 10000, 1, 10001, 3, 3, 7, 1},   // g = h: two files per table
        {2, 10002, 3, 10003, 1, 1, 7, 1},
        {0, 10000, 2, 10001, 2, 1, 9, 0},   // h = 2 g: four files per table
    };
    for (uint32_t i = 0; i < 3; ++i) {
        const CDbTableHandle& h = set->handles[i];
        EXPECT_EQ(h.names.file, expected[i].nameFile) << i;
        EXPECT_EQ(h.names.recordType, expected[i].nameType) << i;
        EXPECT_EQ(h.dataFile, expected[i].dataFile) << i;
        EXPECT_EQ(h.dataRecordType, expected[i].dataType) << i;
        EXPECT_EQ(h.names.count, expected[i].names) << i;
        EXPECT_EQ(h.recordCount, expected[i].records) << i;
        EXPECT_EQ(h.language, expected[i].language) << i;
        EXPECT_EQ(h.phonemeType, expected[i].type) << i;
        EXPECT_EQ(h.sharedKey, set->sharedKey) << i;
    }
    EXPECT_EQ(set->GetTable(0), &set->handles[0]);
    EXPECT_EQ(set->GetTable(3), &set->handles[1]);
    EXPECT_EQ(set->GetTable(5), &set->handles[2]);
    EXPECT_EQ(set->GetTable(1), nullptr);
    EXPECT_EQ(set->GetTable(40), nullptr);

    CDbTableHandle& first = set->handles[0];
    int32_t pair[2];
    EXPECT_EQ(first.ReadRecord(2, pair), 1);
    EXPECT_EQ(pair[0], 0x1234);
    EXPECT_EQ(pair[1], 88);
    EXPECT_EQ(first.ReadRecord(4, pair), 0);
    EXPECT_EQ(pair[0], -1);
    char text[16];
    EXPECT_EQ(first.GetIdText(1, text, sizeof text), 1);
    EXPECT_STREQ(text, "000000FF");
    EXPECT_EQ(first.GetIdText(1, text, 4), 1);
    EXPECT_STREQ(text, "000");
    EXPECT_EQ(first.GetIdText(9, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(first.LookupId(0x1234), 88);
    EXPECT_EQ(first.LookupId(255), -1) << "two records carry the identifier";
    EXPECT_EQ(first.LookupId(1), -1);
    EXPECT_EQ(set->handles[2].LookupId(0xABCDEF01), 5);
    // Texts of the name file by name offset: slot in the low 24 bits, byte in the top 8.
    EXPECT_EQ(first.ReadText(2, text, sizeof text), 1);
    EXPECT_STREQ(text, "n1");
    EXPECT_EQ(first.ReadText(0x01000003, text, sizeof text), 1);
    EXPECT_STREQ(text, "2");
    EXPECT_EQ(set->handles[2].ReadText(2, text, sizeof text), 1);
    EXPECT_STREQ(text, "w1");
    EXPECT_EQ(first.ReadText(4, text, sizeof text), 0) << "beyond the name records";
    EXPECT_STREQ(text, "");

    delete set;
    EXPECT_EQ(db.OpenTasks(), 0);
}

TEST_F(PhonemeSetTest, TablesNamedBeyondTheAnnouncedOnesGetClosedHandles)
{
    // One database with two tables, but the map's layers name tables 5 and 7.
    CPhonemeSet* set = NewSet();
    ASSERT_EQ(set->AddMap("a.db", 0, "2 0 5 3 7", 41, 3), 1);
    ASSERT_EQ(set->Open(nullptr), 1);
    EXPECT_EQ(set->tableCount, 2);
    ASSERT_EQ(set->handleCount, 8u);
    EXPECT_EQ(set->handles[1].recordCount, 1u);
    CDbTableHandle* named = set->GetTable(3);
    ASSERT_EQ(named, &set->handles[7]);
    int32_t pair[2];
    EXPECT_EQ(named->ReadRecord(1, pair), 0);
    EXPECT_EQ(named->language, 41) << "the map's own pair, though the table lies beyond the layers with tables";
    EXPECT_EQ(named->phonemeType, 3);
    EXPECT_EQ(set->handles[0].language, CPhonemeLanguage::kDefaultLanguage) << "no layer uses table 0";
    delete set;
}

TEST_F(PhonemeSetTest, RefusedHeadersAndUnknownDatabasesFailTheOpen)
{
    struct Case {
        const char* name;
        const char* second;
        uint32_t handles;
    };
    const Case cases[] = {
        {"header with g = 3, h = 5", "bad.db", 2},
        {"database the task does not know", "c.db", 0},
    };
    for (const Case& c : cases) {
        CPhonemeSet* set = NewSet();
        ASSERT_EQ(set->AddMap("a.db", 0, "1 0 0", 11, 2), 1);
        set->Tables()->CountTables();
        ASSERT_EQ(set->AddMap(c.second, 1, "1 0 0", 12, 0), 1);
        EXPECT_EQ(set->Open(nullptr), 0) << c.name;
        EXPECT_EQ(set->handleCount, c.handles) << c.name;
        if (c.handles != 0) {
            EXPECT_EQ(set->handles[0].recordCount, 3u) << "handles opened before the failure keep their values";
            EXPECT_EQ(set->handles[0].language, 11);
        }
        delete set;
    }
    EXPECT_EQ(db.OpenTasks(), 0);

    CPhonemeSet* empty = NewSet();
    EXPECT_EQ(empty->AddMap("", 0, "", 40, 2), 1);
    EXPECT_EQ(empty->Open(nullptr), 0) << "no layer has a table";
    delete empty;
}

TEST_F(PhonemeSetTest, ClonesHaveTheirOwnTaskAndShareTheTables)
{
    CPhonemeSet* set = NewSet();
    ASSERT_EQ(set->AddMap("a.db", 0, "2 0 0 3 1", 7, 1), 1);
    ASSERT_EQ(set->AddMap("", 1, "", 40, 2), 1) << "a map without phonemes keeps the layers aligned";
    ASSERT_EQ(set->Open(nullptr), 1);
    EXPECT_EQ(db.LastOpenNames(), "a.db");
    const int counts = db.Calls(CDbCallsDouble::kRecLast);

    IPhonemeSet* copy = set->CloneForTask(nullptr);
    ASSERT_NE(copy, nullptr);
    auto* clone = static_cast<CPhonemeSet*>(copy);
    EXPECT_NE(clone->task, set->task);
    EXPECT_EQ(clone->Tables(), set->Tables());
    ASSERT_EQ(clone->handleCount, set->handleCount);
    EXPECT_EQ(db.Calls(CDbCallsDouble::kRecLast), counts) << "counts are taken from the source";
    EXPECT_EQ(clone->handles[0].recordCount, 3u);
    EXPECT_EQ(clone->handles[0].task, clone->task);
    EXPECT_EQ(clone->handles[0].language, 7);
    EXPECT_EQ(clone->handles[0].LookupId(0x1234), 88);
    EXPECT_EQ(db.OpenTasks(), 2);

    delete set;
    EXPECT_EQ(clone->GetTable(3), &clone->handles[1]) << "the tables live on with the clone";
    delete copy;
    EXPECT_EQ(db.OpenTasks(), 0);

    CPhonemeSet* again = NewSet();
    ASSERT_EQ(again->AddMap("a.db", 0, "1 0 0", 7, 1), 1);
    ASSERT_EQ(again->Open(nullptr), 1);
    db.FailFrom(CDbCallsDouble::kClone, 1);
    EXPECT_EQ(again->Clone(nullptr), nullptr);
    EXPECT_EQ(db.OpenTasks(), 1) << "the half-made clone closed its task";
    delete again;
}

// The address database's key search, as the start-up installs it: the identifier texts of a
// table in their stored order, one exact match found by halving, without case.
TEST(PhonemeIdKeySearch, FindsTheOneRecordOfAnIdentifier)
{
    CDbCallsDouble db({DbDescription{
        "ids.db", CDbCallsDouble::Le16({2, 0, 2}),
        {DbRecordFile{0, 10000, {"n0"}},
         DbRecordFile{1, 10001,
                      {CDbCallsDouble::Le32({0x10, 1}), CDbCallsDouble::Le32({0xAB, 2}),
                       CDbCallsDouble::Le32({0xAB, 3}), CDbCallsDouble::Le32({0xC0, 4}),
                       CDbCallsDouble::Le32({0x1234, 5}), CDbCallsDouble::Le32({0xFACE0000, 6})}}}}});
    db.Install();
    EngSetKeySearchMaker(nullptr);
    DbInstallIdKeySearch();
    ASSERT_EQ(EngGetKeySearchMaker(), &DbMakeIdKeySearch);

    std::vector<CEngLayerRecord> layers = Layers({1});
    CPhonemeSet* set = CPhonemeSet::Create(layers.data(), static_cast<uint32_t>(layers.size()));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->AddMap("ids.db", 0, "1 0 0", 7, 1), 1);
    ASSERT_EQ(set->Open(nullptr), 1);
    ASSERT_EQ(set->handleCount, 1u);
    CDbTableHandle& table = set->handles[0];
    ASSERT_EQ(table.recordCount, 6u);
    ASSERT_NE(table.keySearch, nullptr);

    struct Case {
        uint32_t id;
        int32_t value;
        const char* what;
    };
    const Case cases[] = {
        {0x10, 1, "the first record"},
        {0xC0, 4, "a record between others"},
        {0x1234, 5, "the record before the last"},
        {0xFACE0000, 6, "the last record"},
        {0xAB, -1, "two records carry it"},
        {0x11, -1, "between two identifiers"},
        {0x0F, -1, "before the first"},
        {0xFFFFFFFF, -1, "past the last"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.LookupId(c.id), c.value) << c.what;
    }
    int status = 0;
    ASSERT_EQ(table.keySearch->Find("facE0000", status), 1);
    EXPECT_EQ(status, 1) << "letters match without case";
    EXPECT_EQ(table.keySearch->Position(), 6u);

    IPhonemeSet* copy = set->CloneForTask(nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<CPhonemeSet*>(copy)->handles[0].LookupId(0xC0), 4) << "a clone's handle searches its own task";
    delete copy;
    delete set;
    EngSetKeySearchMaker(nullptr);
}

}  // namespace
