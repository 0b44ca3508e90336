// Name texts read across records and the zip/city table, over address databases the writer
// makes and the engine reads: cut texts, refused ids, zip formats, alternates, the database's
// sort orders and a clone read on a second thread.
#include "CAddressDbWriter.h"
#include "CValueStore.h"
#include "DbTestFixture.h"
#include "ZipCityTbl.h"
#include "rdmEngDbCalls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

using namespace cvnAddressTesting;

namespace {

class AddressDbTest : public cvnDbTesting::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        RdmInstallEngDbCalls();
    }
    void TearDown() override
    {
        for (EngDbTask task : engTasks_) {
            EngDbCalls().Close(task);
            EngDbCalls().CloseTask(task);
        }
        engTasks_.clear();
        EngSetDbCalls(nullptr);
        DbTest::TearDown();
    }

    // Writes the database and opens it on a new task (database 0).
    EngDbTask OpenDatabase(const AddressDbContents& contents, const std::string& folder = "db")
    {
        const std::string path = WriteDatabase(CAddressDbWriter::Build(contents), folder);
        EngDbTask task = nullptr;
        EXPECT_EQ(EngDbCalls().OpenTask(&task, nullptr), 0);
        engTasks_.push_back(task);
        EXPECT_EQ(EngDbCalls().Open(path.c_str(), "s", task), 0);
        return task;
    }

    std::vector<EngDbTask> engTasks_;
};

// ---- Name texts ----

class NameTextTest : public AddressDbTest {
protected:
    void SetUp() override
    {
        AddressDbTest::SetUp();
        first_ = contents_.names.Add("Springfield");
        contents_.names.PadTo(kNameTextBytes - 10);
        crossing_ = contents_.names.Add("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");   // 30 bytes over two records
        marked_ = contents_.names.Add(std::string("Main\x01St\x03West"));
        contents_.names.PadTo(kNameTextBytes - 4);
        unended_ = contents_.names.Add("tail", false);   // runs off the last record
        task_ = OpenDatabase(contents_);
        names_.cache = &cache_;
        names_.Begin(0, kNameTextFile, kNameTextRecordType, task_, nullptr);
    }

    std::string Read(uint32_t id, size_t size = 300, bool stop1 = false, bool stop3 = false, bool* ok = nullptr)
    {
        std::string buffer(size, '\x7F');
        const bool read = names_.GetText(id, buffer.data(), size, stop1, stop3);
        if (ok != nullptr) {
            *ok = read;
        }
        return std::string(buffer.c_str());
    }

    AddressDbContents contents_;
    uint32_t first_ = 0;
    uint32_t crossing_ = 0;
    uint32_t marked_ = 0;
    uint32_t unended_ = 0;
    EngDbTask task_ = nullptr;
    CDbRecordCache cache_;
    CNameTable names_;
};

TEST_F(NameTextTest, TextsRunAcrossRecordsAndStopWhereAsked)
{
    ASSERT_TRUE(names_.IsOpen());
    ASSERT_EQ(names_.count, 2u);
    ASSERT_EQ(crossing_ >> 24, kNameTextBytes - 10);

    struct Case {
        uint32_t id;
        bool stop1;
        bool stop3;
        const char* text;
    };
    const Case cases[] = {
        {first_, false, false, "Springfield"},
        {crossing_, false, false, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
        {marked_, false, false, "Main\x01St\x03West"},
        {marked_, true, false, "Main"},
        {marked_, false, true, "Main\x01St"},
        {marked_, true, true, "Main"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(Read(c.id, 300, c.stop1, c.stop3, &ok), c.text) << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
}

TEST_F(NameTextTest, TextsAreCutToTheRoom)
{
    struct Case {
        uint32_t id;
        size_t size;
        const char* text;
    };
    const Case cases[] = {
        {first_, 5, "Spri"},
        {first_, 1, ""},
        {first_, 12, "Springfield"},   // exactly fits
        {crossing_, 12, "ABCDEFGHIJK"},   // cut before the record's end
        {crossing_, 20, "ABCDEFGHIJKLMNOPQRS"},   // cut in the next record
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(Read(c.id, c.size, false, false, &ok), c.text) << c.size;
        EXPECT_TRUE(ok) << c.size;
    }
}

TEST_F(NameTextTest, RefusedIdsAndReadersFail)
{
    char buffer[32] = "untouched";
    EXPECT_FALSE(names_.GetText(0xF8000000u, buffer, sizeof buffer, false, false));
    EXPECT_FALSE(names_.GetText(0xFF000001u, buffer, sizeof buffer, false, false));
    EXPECT_FALSE(names_.GetText(first_, buffer, 0, false, false));
    EXPECT_FALSE(names_.GetText(0x00000003u, buffer, sizeof buffer, false, false)) << "no third record";
    EXPECT_FALSE(names_.GetText(0x00000000u, buffer, sizeof buffer, false, false)) << "record 0";

    bool ok = true;
    EXPECT_EQ(Read(unended_, 300, false, false, &ok), "tail") << "what was copied stays";
    EXPECT_FALSE(ok) << "the text runs off the last record";

    // Zero-based ids name the record after.
    CNameTable zeroBased = names_;
    zeroBased.zeroBased = 1;
    char text[32] = {};
    ASSERT_TRUE(zeroBased.GetText(first_ - 1, text, sizeof text, false, false));
    EXPECT_STREQ(text, "Springfield");

    CNameTable wrongType = names_;
    wrongType.recordType = 9999;
    EXPECT_FALSE(wrongType.IsOpen());
    EXPECT_FALSE(wrongType.GetText(first_, text, sizeof text, false, false));

    CNameTable copy;
    copy.CopyFrom(names_);
    EXPECT_EQ(copy.count, names_.count);
    EXPECT_EQ(copy.cache, nullptr) << "the cache is not copied";
    EXPECT_FALSE(copy.IsOpen());
    EXPECT_FALSE(copy.GetText(first_, text, sizeof text, false, false));
}

// ---- Zip and city table ----

class ZipCityTest : public AddressDbTest {
protected:
    void Open(bool extended)
    {
        contents_.extended = extended;
        task_ = OpenDatabase(contents_, extended ? "ext" : "plain");
        table_.Bind(task_, &cache_);
        table_.Init(0, kZipFile, kZipRecordType, kNameTextFile, kNameTextRecordType, extended ? 1 : 0);
    }

    uint32_t Name(const std::string& text) { return contents_.names.Add(text); }

    AddressDbContents contents_;
    EngDbTask task_ = nullptr;
    CDbRecordCache cache_;
    ZipCityTbl table_;
};

TEST_F(ZipCityTest, RecordsGiveTheirTextsAndAlternates)
{
    const uint32_t city = Name("Portland\x04PDX\x04Stumptown");
    const uint32_t settlement = Name("Lents\x04" "Foster");
    const uint32_t state = Name("Oregon");
    const uint32_t textZip = Name("SW1A 1AA");
    std::string many = "Many";
    for (int i = 0; i < 12; ++i) {
        many += "\x04" "A" + std::to_string(i);
    }
    const uint32_t manyId = Name(many);
    contents_.zips = {{97201, city, settlement, state},
                  {CAddressDbWriter::TextZip(textZip), state, city, state},
                  {501, manyId, manyId, state}};
    Open(true);
    table_.SetPlainNumber(0);
    table_.SetSortOrder(2);
    ASSERT_TRUE(table_.IsValid());
    ASSERT_EQ(table_.RecordCount(), 3u);

    CZipCityRecord record;
    ASSERT_TRUE(table_.ReadRecord(1, record));
    EXPECT_EQ(record.zip, "97201");
    EXPECT_EQ(record.zipNumber, 97201u);
    EXPECT_EQ(record.zipIsText, 0);
    EXPECT_EQ(record.hasSettlementAndState, 1);
    EXPECT_EQ(record.sortOrder, 2);
    EXPECT_EQ(record.plainNumber, 0);
    EXPECT_STREQ(record.GetState(), "Oregon");
    struct Pick {
        uint16_t index;
        const char* city;
        const char* settlement;
    };
    const Pick picks[] = {{0xFFFF, "Portland", "Lents"}, {0, "PDX", "Foster"}, {1, "Stumptown", nullptr},
                          {2, nullptr, nullptr}};
    for (const Pick& p : picks) {
        const char* gotCity = record.GetCity(p.index);
        const char* gotSettlement = record.GetSettlement(p.index);
        EXPECT_EQ(gotCity == nullptr ? std::string("(null)") : gotCity, p.city ? p.city : "(null)") << p.index;
        EXPECT_EQ(gotSettlement == nullptr ? std::string("(null)") : gotSettlement,
                  p.settlement ? p.settlement : "(null)")
            << p.index;
    }

    ASSERT_TRUE(table_.ReadRecord(2, record));
    EXPECT_EQ(record.zip, "SW1A 1AA");
    EXPECT_EQ(record.zipIsText, 1);
    EXPECT_EQ(record.zipNumber, 0u);

    // Ten alternates are kept; the text ends at the eleventh mark.
    ASSERT_TRUE(table_.ReadRecord(3, record));
    EXPECT_EQ(record.zip, "00501");
    EXPECT_EQ(record.cityAlternateCount, 10u);
    EXPECT_STREQ(record.GetCity(9), "A9");
    EXPECT_EQ(record.GetCity(10), nullptr);

    // Slots outside 1..count fail and leave the record cleared.
    for (uint32_t slot : {0u, 4u}) {
        EXPECT_FALSE(table_.ReadRecord(slot, record)) << slot;
        EXPECT_TRUE(record.city.empty());
        EXPECT_EQ(record.plainNumber, 1);
    }
}

TEST_F(ZipCityTest, NameIdZeroIsAnEmptySettlementOrStateAndOtherIdsStayBounded)
{
    const uint32_t city = Name("Springfield");
    const uint32_t state = Name("Ohio");
    contents_.zips = {{45501, city, 0, state}, {45502, city, 0, 0}, {45503, 0, 0, state},
                      {45504, city, 0x00FFFFFFu, state}};
    Open(true);
    ASSERT_EQ(table_.RecordCount(), 4u);
    CZipCityRecord record;
    ASSERT_TRUE(table_.ReadRecord(1, record)) << "a record without settlement";
    EXPECT_EQ(record.city, "Springfield");
    EXPECT_EQ(record.settlement, "");
    EXPECT_STREQ(record.GetSettlement(CZipCityRecord::kPrimary), "");
    EXPECT_STREQ(record.GetState(), "Ohio");
    ASSERT_TRUE(table_.ReadRecord(2, record)) << "nor state";
    EXPECT_STREQ(record.GetState(), "");
    EXPECT_FALSE(table_.ReadRecord(3, record)) << "a city is always named";
    EXPECT_FALSE(table_.ReadRecord(4, record)) << "an id outside the name texts";
}

TEST_F(ZipCityTest, NameTextsPickAlternatesByIndex)
{
    const uint32_t city = Name("One\x04Two\x04Three");
    const uint32_t single = Name("Alone");
    contents_.zips = {{1, city, 0, 0}};
    Open(true);
    struct Case {
        uint32_t id;
        uint16_t index;
        const char* text;
    };
    const Case cases[] = {{city, 0xFFFF, "One"}, {city, 0, "Two"}, {city, 1, "Three"}, {city, 5, "Three"},
                          {single, 0, "Alone"}, {single, 0xFFFF, "Alone"}};
    for (const Case& c : cases) {
        char text[64] = {};
        char* piece = nullptr;
        ASSERT_TRUE(table_.ReadNameText(c.id, text, sizeof text, true, c.index, &piece)) << c.index;
        ASSERT_NE(piece, nullptr);
        EXPECT_STREQ(piece, c.text) << c.index;
    }
    char text[64] = {};
    char* piece = text;
    ASSERT_TRUE(table_.ReadNameText(city, text, sizeof text, false, 0, &piece));
    EXPECT_EQ(piece, nullptr) << "no split asked";
    EXPECT_EQ(std::string(text), "One\x04Two\x04Three");
    EXPECT_FALSE(table_.ReadNameText(0xF8000001u, text, sizeof text, true, 0, &piece));
    EXPECT_EQ(piece, nullptr);
}

TEST_F(ZipCityTest, ZipValuesFormatUnderTheZipRule)
{
    contents_.zips = {{1, Name("X"), 0, 0}};
    Open(false);
    // Expected texts are printf '%05lu' / '%lu' of the value, but 0 and 1 stay plain.
    struct Case {
        int plain;
        int32_t zip;
        const char* text;
    };
    const Case cases[] = {
        {0, 7, "00007"},     {0, 0, "0"},     {0, 1, "1"},        {0, 123456, "123456"}, {0, 501, "00501"},
        {1, 7, "7"},         {1, 0, "0"},     {1, 123456, "123456"},
        {1, -5, "4294967291"},   // no extended layout: a negative value is a number
        {0, -5, "4294967291"},
    };
    for (const Case& c : cases) {
        table_.SetPlainNumber(c.plain);
        char text[16] = {};
        int isText = -1;
        ASSERT_TRUE(table_.FormatZip(c.zip, text, sizeof text, &isText)) << c.zip;
        EXPECT_STREQ(text, c.text) << c.plain << " " << c.zip;
        EXPECT_EQ(isText, 0);
    }
    char small[4] = {};
    ASSERT_TRUE(table_.FormatZip(123456, small, sizeof small, nullptr));
    EXPECT_STREQ(small, "123") << "cut to the room";
}

TEST_F(ZipCityTest, RecordsCompareInTheDatabaseOrder)
{
    const uint32_t textA = Name("AB1");
    const uint32_t textB = Name("AB2");
    contents_.zips = {{1, Name("C"), 0, 0}};
    Open(true);
    const int32_t zipA = CAddressDbWriter::TextZip(textA);
    const int32_t zipB = CAddressDbWriter::TextZip(textB);
    const uint32_t lowId = 0x00000005u;
    const uint32_t highId = 0x01000005u;   // same record, later offset
    struct Case {
        int sortOrder;
        CZipPlaceFields a;
        CZipPlaceFields b;
        int expected;
    };
    const Case cases[] = {
        {1, {10, 3, 4, 5}, {9, 3, 4, 5}, 1},
        {1, {9, 3, 4, 5}, {9, 3, 4, 5}, 0},
        {1, {500, 3, 4, 5}, {zipA, 3, 4, 5}, -1},   // numbers before text zips
        {1, {zipB, 3, 4, 5}, {zipA, 3, 4, 5}, 1},   // text zips by their texts
        {1, {0, highId, 0, 0}, {0, lowId, 0, 0}, 1},
        {1, {0, 0x00000006u, 0, 0}, {0, highId, 0, 0}, 1},   // the record before the offset
        // Settlement differs one way, state the other: the sort order decides which counts.
        {1, {1, 3, 9, 1}, {1, 3, 1, 9}, 1},
        {2, {1, 3, 9, 1}, {1, 3, 1, 9}, -1},
        {0, {1, 3, 9, 1}, {2, 3, 1, 9}, -1},   // neither compared
    };
    for (const Case& c : cases) {
        table_.SetSortOrder(c.sortOrder);
        EXPECT_EQ(table_.CompareRecords(c.a, c.b), c.expected) << c.sortOrder << " " << c.a.zip << " " << c.b.zip;
        EXPECT_EQ(table_.CompareRecords(c.b, c.a), -c.expected) << c.sortOrder << " " << c.a.zip;
    }
    EXPECT_EQ(ZipCityTbl::ZipToNameId(zipA), textA);
    EXPECT_EQ(ZipCityTbl::ZipToNameId(12), ZipCityTbl::kNoNameId);
}

TEST_F(ZipCityTest, WithoutTheExtendedLayoutOnlyCityAndZipCount)
{
    contents_.zips = {{1, Name("C"), 0, 0}};
    Open(false);
    table_.SetSortOrder(2);
    EXPECT_EQ(table_.CompareRecords({1, 3, 9, 1}, {2, 3, 1, 9}), -1);
    CZipPlaceFields raw;
    ASSERT_TRUE(table_.ReadRawRecord(1, raw));
    EXPECT_EQ(raw.zip, 1);
    EXPECT_FALSE(table_.ReadRawRecord(2, raw));
}

TEST_F(ZipCityTest, AClonedTableReadsOnASecondThread)
{
    const uint32_t city = Name("Boston\x04" "Beantown");
    contents_.zips = {{2108, city, Name("Back Bay"), Name("Massachusetts")}};
    Open(true);
    table_.SetPlainNumber(0);
    table_.SetSortOrder(1);
    table_.SetCollationIndex(kCollationNoCase);

    ZipCityTbl clone;
    ASSERT_EQ(clone.CloneFrom(table_), 1);
    CZipCityRecord record;
    EXPECT_FALSE(clone.ReadRecord(1, record)) << "no cache until bound";

    EngDbTask second = nullptr;
    ASSERT_EQ(EngDbCalls().Clone(&second, task_), 0);
    engTasks_.push_back(second);
    CDbRecordCache secondCache;
    clone.Bind(second, &secondCache);
    std::string zip;
    std::string alternate;
    int sortOrder = 0;
    std::thread reader([&] {
        CZipCityRecord own;
        if (clone.ReadRecord(1, own)) {
            zip = own.zip;
            alternate = own.GetCity(0) != nullptr ? own.GetCity(0) : "";
            sortOrder = own.sortOrder;
        }
    });
    reader.join();
    EXPECT_EQ(zip, "02108");
    EXPECT_EQ(alternate, "Beantown");
    EXPECT_EQ(sortOrder, 1);
    EXPECT_EQ(clone.Collation().Mode(), kCollationNoCase);
    ASSERT_TRUE(table_.ReadRecord(1, record));
    EXPECT_EQ(record.settlement, "Back Bay");
}

// ---- Stream numbers ----

TEST_F(AddressDbTest, StreamNumbersAreBigEndianAcrossRecords)
{
    AddressDbContents contents;
    contents.names.PadTo(kNameTextBytes - 2);
    const uint32_t start = contents.names.Add(std::string("\x12\x34\x56\x78\x9A\xBC", 6), false);
    contents.names.PadTo(kNameTextBytes - 1);
    const uint32_t last = contents.names.Add("\x01", false);
    CDbStoreOwner owner;
    owner.task = OpenDatabase(contents);
    CValueStore store;
    store.Open(&owner, 0, kNameTextFile, kNameTextRecordType, nullptr);
    ASSERT_EQ(store.count, 2u);

    uint32_t position = start;
    uint32_t word = 0;
    ASSERT_EQ(store.ReadUInt32(position, &word), 1);
    EXPECT_EQ(word, 0x12345678u) << "two bytes of each record";
    EXPECT_EQ(position, 2u << 24 | 2u);
    uint16_t half = 0;
    ASSERT_EQ(store.ReadUInt16(position, &half), 1);
    EXPECT_EQ(half, 0x9ABCu);
    uint8_t byte = 0;
    ASSERT_EQ(store.ReadByte(position, &byte), 1);
    EXPECT_EQ(byte, 0);

    position = last;
    ASSERT_EQ(store.ReadByte(position, &byte), 1);
    EXPECT_EQ(byte, 1);
    EXPECT_EQ(position, 3u) << "offset 0 of a record past the last";
    EXPECT_EQ(store.ReadByte(position, &byte), 0);
    position = last;
    EXPECT_EQ(store.ReadUInt16(position, &half), 0) << "runs past the last record";
    EXPECT_EQ(position, last) << "a failed read leaves the position";
    position = 0xF8000001u;
    EXPECT_EQ(store.ReadUInt32(position, &word), 0) << "offset beyond the record";
}

// ---- Sorted-list texts ----

TEST(CollatedTextTest, SameCollationComparesPrimaryElseBytes)
{
    const CDbCollation noCase(kCollationNoCase);
    const CDbCollation otherNoCase(kCollationNoCase);
    const CDbCollation bytes(kCollationCase);
    struct Case {
        CCollatedText a;
        CCollatedText b;
        bool equal;
        bool less;
    };
    const Case cases[] = {
        {{"texas", &noCase}, {"TEXAS", &otherNoCase}, true, false},
        {{"alaska", &noCase}, {"TEXAS", &noCase}, false, true},
        {{"texas", &noCase}, {"TEXAS", &bytes}, false, false},   // differing collations: bytes
        {{"TEXAS", nullptr}, {"texas", nullptr}, false, true},
        {{nullptr, &noCase}, {"", &noCase}, true, false},
        {{nullptr, nullptr}, {"a", nullptr}, false, true},
        {{"b", &bytes}, {"a", &bytes}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CollatedEqual(c.a, c.b), c.equal) << (c.a.text ? c.a.text : "null");
        EXPECT_EQ(CollatedLess(c.a, c.b), c.less) << (c.a.text ? c.a.text : "null");
    }
}

TEST(SplitAlternativesTest, SeparatorsBecomeTerminatorsWithOffsets)
{
    CZipCityRecord record;
    record.settlement = std::string("Rome\x04Roma\x04\x04");
    EXPECT_TRUE(SplitAlternatives(record, EZipCityText::Settlement));
    EXPECT_EQ(record.settlementAlternateCount, 3u);
    EXPECT_EQ(record.settlementAlternates[0], 4);
    EXPECT_STREQ(record.GetSettlement(0), "Roma");
    EXPECT_STREQ(record.GetSettlement(1), "");
    EXPECT_STREQ(record.GetSettlement(2), "");
    record.city = "Plain";
    EXPECT_FALSE(SplitAlternatives(record, EZipCityText::City));
    EXPECT_EQ(record.cityAlternateCount, 0u);
    EXPECT_EQ(record.GetCity(0), nullptr);
}

}  // namespace
