// Attribute field interpreters: the kinds of the interpreter code over raw bytes, the texts of
// the text store, the measure formatter they hand numbers to, and the field table loaded from
// the start-up cache block, a source or the database double.
#include "CDbCallsDouble.h"
#include "CFieldTable.h"
#include "CValueStore.h"
#include "EngMeasureFormat.h"
#include "FieldInterpreters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using cvnMapTesting::CDbCallsDouble;
using cvnMapTesting::DbDescription;

namespace {

// Bytes at plain offsets; remembers the longest read asked for.
class BytesSource final : public IFieldByteSource {
public:
    explicit BytesSource(std::string data) : bytes(std::move(data)) {}

    int ReadBytes(uint32_t position, uint8_t* out, uint32_t count, uint8_t stop) override
    {
        longestRead = std::max(longestRead, count);
        ++reads;
        for (uint32_t i = 0; i < count; ++i) {
            if (position + i >= bytes.size()) {
                return 0;
            }
            out[i] = static_cast<uint8_t>(bytes[position + i]);
            if (stop != kNoStopByte && out[i] == stop) {
                return 1;
            }
        }
        return 1;
    }
    uint32_t Advance(uint32_t position, uint32_t n) const override { return position + n; }

    std::string bytes;
    uint32_t longestRead = 0;
    int reads = 0;
};

// Writes "value|quantity|unit" and keeps what it was given.
class RecordingFormatter final : public IMeasureFormatter {
public:
    void FormatMeasure(double value, const EngUnitDescriptor& unit, char* out, uint32_t capacity, int) override
    {
        lastValue = value;
        lastUnit = unit;
        ++calls;
        const std::string text = std::to_string(value) + "|" + std::to_string(unit.quantity) + "|" +
                                 std::to_string(unit.unit);
        std::snprintf(out, capacity, "%s", text.c_str());
    }

    double lastValue = 0;
    EngUnitDescriptor lastUnit{-1, -1};
    int calls = 0;
};

struct Interpreted {
    int result;
    std::string text;
};

Interpreted InterpretCode(uint32_t code, IFieldByteSource* source, IFieldByteSource* texts = nullptr, uint32_t position = 0,
                uint32_t capacity = 64)
{
    std::unique_ptr<CFieldInterpreter> interpreter(CreateFieldInterpreter(code, source, texts));
    EXPECT_NE(interpreter, nullptr);
    if (interpreter == nullptr) {
        return {-1, ""};
    }
    std::vector<char> out(capacity + 1, '#');
    interpreter->SetOutput(out.data(), capacity);
    const int result = interpreter->Interpret(position);
    EXPECT_EQ(out[capacity], '#') << "the output stays within its capacity";
    return {result, std::string(out.data())};
}

class FieldInterpreters : public ::testing::Test {
protected:
    ~FieldInterpreters() override { EngSetMeasureFormatter(nullptr); }
};

TEST_F(FieldInterpreters, NumbersGiveScaledValuesWithTheirUnitOrTheSpecialTexts)
{
    RecordingFormatter formatter;
    EngSetMeasureFormatter(&formatter);
    struct Case {
        uint32_t code;
        std::string raw;
        const char* text;        // null: formatted, check value and unit
        double value;
        int quantity, unit;
    };
    const Case cases[] = {
        // Kind 2, size 4, unit 3 (minutes of angle), scale 2 (divisor 10).
        {0x2432, std::string("\0\0\x01\xF4", 4), nullptr, 50, 4, 16},
        {0x2432, std::string("\0\0\0\xFF", 4), "Data not available", 0, 0, 0},
        {0x2432, std::string("\0\0\0\xFE", 4), "Unknown", 0, 0, 0},
        {0x4200, "\xFF\xFF", "Data not available", 0, 0, 0},
        {0x4200, "\xFF\xFE", "Unknown", 0, 0, 0},
        {0x4200, "\xFF\xFD", nullptr, 65533, 5, 18},             // two bytes: never sign-extended
        {0x2100, "\x80", nullptr, 128, 5, 18},
        {0x6400, "\xFF\xFF\xFF\xF6", nullptr, -10, 5, 18},        // four signed bytes
        {0x6400, "\xFF\xFF\xFF\xFF", "Data not available", 0, 0, 0},
        {0x7400, "\xFF\xFF\xFF\xF6", nullptr, 4294967286.0, 5, 18},
        {0x7400, "\x7F\xFF\xFF\xFE", "Unknown", 0, 0, 0},
        {0x5200, "\x7F\xFF", "Data not available", 0, 0, 0},
        {0x3200, "\x7F\xFF", nullptr, 32767, 5, 18},              // kind 3 has no special values
        {0x8400, "\xFF\xFF\xFF\xFF", nullptr, -1, 5, 18},
        {0x3800, std::string("\0\0\0\x07" "junk", 8), nullptr, 7, 5, 18},   // size 8 reads four
        {0x3300, "\x01\x02\x03", nullptr, 16909056, 5, 18},     // 01 02 03 00
        {0x3214, std::string("\0\x0A", 2), nullptr, 0.01, 3, 12},        // seconds, divisor 1000
        {0x32A7, std::string("\0\x0A", 2), nullptr, 10, 5, 18},          // unit 10 and scale 7 become 0
        {0x3283, std::string("\0\x0A", 2), nullptr, 0.1, 1, 10},         // knots, divisor 100
        {0x3271, std::string("\0\x0A", 2), nullptr, 10, 0, 7},           // nautical miles, divisor 1
        {0x3220, std::string("\0\x0A", 2), nullptr, 10, 0, 2},           // meters
        {0x3250, std::string("\0\x0A", 2), nullptr, 10, 4, 17},          // degrees
        {0x3260, std::string("\0\x0A", 2), nullptr, 10, 5, 18},
        {0x3290, std::string("\0\x0A", 2), nullptr, 10, 2, 11},          // tonnes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "code 0x" << c.code);
        BytesSource source(c.raw);
        formatter.calls = 0;
        const Interpreted out = InterpretCode(c.code, &source);
        EXPECT_EQ(out.result, 1);
        if (c.text != nullptr) {
            EXPECT_EQ(out.text, c.text);
            EXPECT_EQ(formatter.calls, 0);
            continue;
        }
        ASSERT_EQ(formatter.calls, 1);
        EXPECT_DOUBLE_EQ(formatter.lastValue, c.value);
        EXPECT_EQ(formatter.lastUnit.quantity, c.quantity);
        EXPECT_EQ(formatter.lastUnit.unit, c.unit);
        EXPECT_LE(source.longestRead, 4u);
    }
}

TEST_F(FieldInterpreters, TheStandInFormatterWritesThePlainNumberWithinTheCapacity)
{
    struct Case {
        uint32_t code;
        std::string raw;
        uint32_t capacity;
        const char* text;
    };
    const Case cases[] = {
        {0x2432, std::string("\0\0\x01\xF4", 4), 64, "50"},
        {0x2432, std::string("\0\0\x01\xF9", 4), 64, "50.5"},
        {0x6434, std::string("\xFF\xFF\xFF\xF6", 4), 64, "-0.01"},
        {0x6434, std::string("\0\0\0\0", 4), 64, "0"},
        {0x7400, "\x7F\xFF\xFF\xFD", 64, "2147483645"},
        {0x7400, "\x7F\xFF\xFF\xFD", 5, "2147"},
        {0x4200, "\xFF\xFF", 6, "Data "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BytesSource source(c.raw);
        const Interpreted out = InterpretCode(c.code, &source, nullptr, 0, c.capacity);
        EXPECT_EQ(out.result, 1);
        EXPECT_EQ(out.text, c.text);
    }
}

TEST_F(FieldInterpreters, ASizeAboveTheRawBufferNeverReadsPastIt)
{
    RecordingFormatter formatter;
    EngSetMeasureFormatter(&formatter);
    BytesSource source("\x01\x02\x03\x04" "EFGHIJKLMNOPQRS");

    Interpreted out = InterpretCode(0x3F00, &source);   // kind 3, size 15
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(source.longestRead, CFieldInterpreter::kRawBufferSize);
    EXPECT_DOUBLE_EQ(formatter.lastValue, 0x01020304);

    BytesSource letters("ABCDEFGHIJKLMNO");
    out = InterpretCode(0xBF00, &letters);              // kind 11, size 15
    EXPECT_EQ(letters.longestRead, CFieldInterpreter::kRawBufferSize);
    EXPECT_EQ(out.text, "DCBAHGFE");
}

TEST_F(FieldInterpreters, TextListsChooseAmongTheTextsReadAtPrepare)
{
    BytesSource raw(std::string("\x02\x03\xFF\xFE\x01", 5));
    BytesSource texts(std::string("xx") + "red" + '\0' + "green" + '\0' + "blue" + '\0');
    std::unique_ptr<CFieldInterpreter> list(CreateFieldInterpreter(0x0003, &raw, &texts));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Prepare(2), 1);
    char out[32];
    list->SetOutput(out, sizeof out);
    struct Case {
        uint32_t position;
        int result;
        const char* text;
    };
    const Case cases[] = {{0, 1, "blue"}, {1, 0, "No value"}, {2, 1, "Data not available"},
                          {3, 1, "Unknown"},  {4, 1, "green"},  {5, 0, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(list->Interpret(c.position), c.result) << c.position;
        EXPECT_STREQ(out, c.text) << c.position;
    }

    // A store that ends after the first text: the reading stops, the rest stay empty.
    BytesSource shortTexts(std::string("red") + '\0' + "gr");
    std::unique_ptr<CFieldInterpreter> cut(CreateFieldInterpreter(0x0003, &raw, &shortTexts));
    EXPECT_EQ(cut->Prepare(0), 0);
    cut->SetOutput(out, sizeof out);
    EXPECT_EQ(cut->Interpret(4), 1);
    EXPECT_STREQ(out, "");

    std::unique_ptr<CFieldInterpreter> noStore(CreateFieldInterpreter(0x0003, &raw, nullptr));
    EXPECT_EQ(noStore->Prepare(0), 0);

    // An over-long text is cut at 85 characters; the next begins where the cut one stopped.
    BytesSource longTexts(std::string(90, 'a') + '\0' + "next" + '\0');
    std::unique_ptr<CFieldInterpreter> longList(CreateFieldInterpreter(0x0002, &raw, &longTexts));
    EXPECT_EQ(longList->Prepare(0), 1);
    char wide[128];
    longList->SetOutput(wide, sizeof wide);
    EXPECT_EQ(longList->Interpret(4), 1);   // raw byte 1: the second text
    EXPECT_STREQ(wide, "aaaaa");
}

TEST_F(FieldInterpreters, TextListsReadAcrossTheRecordsOfAValueStore)
{
    // The second text begins two bytes before the end of record 1 and runs into record 2.
    std::string first(CValueStore::kRecordDataBytes, '.');
    first.replace(CValueStore::kRecordDataBytes - 6, 6, std::string("one") + '\0' + "tw");
    std::string second = std::string("o") + '\0' + "three" + '\0';
    second.resize(CValueStore::kRecordDataBytes, '.');
    CDbCallsDouble db({DbDescription{"texts.db", "", {{1, 10005, {first, second}}}}});
    db.Install();
    EngDbTask task = nullptr;
    ASSERT_EQ(db.OpenTask(&task, nullptr), 0);
    ASSERT_EQ(db.Open("texts.db", "s", task), 0);
    CDbStoreOwner owner;
    owner.task = task;
    CValueStore store;
    store.Open(&owner, 0, 1, 10005, nullptr);

    BytesSource raw(std::string("\x00\x01\x02", 3));
    std::unique_ptr<CFieldInterpreter> list(CreateFieldInterpreter(0x0003, &raw, &store));
    EXPECT_EQ(list->Prepare((CValueStore::kRecordDataBytes - 6) << 24 | 1), 1);
    char out[16];
    list->SetOutput(out, sizeof out);
    const char* expected[] = {"one", "two", "three"};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list->Interpret(i), 1);
        EXPECT_STREQ(out, expected[i]);
    }
    EXPECT_EQ(store.Advance((CValueStore::kRecordDataBytes - 1) << 24 | 1, 1), 2u);
    EXPECT_EQ(store.Advance(0xF8000001u, 1), 0xFFFFFFFFu);
    EXPECT_EQ(store.Advance(0x00FFFFFFu, CValueStore::kRecordDataBytes), 0xFFFFFFFFu);
    db.CloseTask(task);
    EngSetDbCalls(nullptr);
}

TEST_F(FieldInterpreters, TextReferencesBitFieldsAndCharacterCodes)
{
    BytesSource texts(std::string("zzzz") + "harbour" + '\0');
    struct Case {
        uint32_t code;
        std::string raw;
        bool withTexts;
        int result;
        std::string text;
    };
    const Case cases[] = {
        {0x1400, std::string("\0\0\0\x04", 4), true, 1, "harbour"},
        {0x1400, std::string("\0\0\0\x04", 4), false, 0, ""},
        {0x1400, std::string("\0\0\0\x40", 4), true, 0, ""},    // beyond the store
        {0x9500, std::string("\x01\0\0\0\x80", 5), false, 1, '1' + std::string(38, '0') + '1'},
        {0x9500, std::string("\x06\0\0\0\0", 5), false, 1, "0110" + std::string(36, '0')},
        {0xA400, "ABCD", false, 1, "DCBA"},
        {0xA800, "ABCDEFGH", false, 1, "DCBA"},          // kind 10: size 8 reads four
        {0xB200, "ABCD", false, 1, "DCBA"},              // kind 11: sizes below 4 become 4
        {0xB800, "ABCDEFGH", false, 1, "DCBAHGFE"},
        {0xC200, "AB", false, 1, "BA"},
        {0xD400, "ABCD", false, 1, "DCBA"},
        {0xC800, "ABCDEFGH", false, 1, "DCBA"},
        {0xE400, "ABCD", false, 1, "ABCD"},
        {0xE200, "AB", false, 1, ""},
        {0xA400, std::string("A\0CD", 4), false, 1, "DC"},   // a zero byte ends the text
        {0x10000, "ABCD", false, 1, ""},                     // the plain interpreter
        {0xF400, "ABCD", false, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "code 0x" << c.code);
        BytesSource source(c.raw);
        const Interpreted out = InterpretCode(c.code, &source, c.withTexts ? &texts : nullptr);
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.text, c.text);
    }

    BytesSource bits(std::string("\xFF\xFF\xFF\xFF\xFF", 5));
    EXPECT_EQ(InterpretCode(0x9500, &bits, nullptr, 0, 6).text, "11111");
    BytesSource letters("ABCD");
    EXPECT_EQ(InterpretCode(0xA400, &letters, nullptr, 0, 3).text, "DC");
}

TEST_F(FieldInterpreters, NothingIsInterpretedWithoutOutputSourceOrAReadableField)
{
    BytesSource source("AB");
    std::unique_ptr<CFieldInterpreter> code(CreateFieldInterpreter(0xA400, &source, nullptr));
    char out[8] = "old";
    EXPECT_EQ(code->Interpret(0), 0) << "no output set";
    code->SetOutput(out, 0);
    EXPECT_EQ(code->Interpret(0), 0) << "no capacity";
    EXPECT_STREQ(out, "old");
    code->SetOutput(out, sizeof out);
    EXPECT_EQ(code->Interpret(0), 0) << "two of four bytes";
    EXPECT_STREQ(out, "");

    std::unique_ptr<CFieldInterpreter> noSource(CreateFieldInterpreter(0xA400, nullptr, nullptr));
    noSource->SetOutput(out, sizeof out);
    EXPECT_EQ(noSource->Interpret(0), 0);

    // A text list whose index byte cannot be read does not show "Data not available".
    std::unique_ptr<CFieldInterpreter> list(CreateFieldInterpreter(0x0001, &source, &source));
    list->SetOutput(out, sizeof out);
    EXPECT_EQ(list->Interpret(9), 0);
    EXPECT_STREQ(out, "");
}

// ---- Field table ----

std::string FieldRecord(uint32_t position, uint16_t code)
{
    return CDbCallsDouble::Le32({position}) + char(code >> 8) + char(code & 0xFF);
}

class FieldTable : public ::testing::Test {
protected:
    static constexpr int32_t kFieldType = 10010;

    explicit FieldTable(std::vector<std::string> records = {FieldRecord(0x01000002, 0x2432),
                                                            FieldRecord(0x05000002, 0x0003),
                                                            FieldRecord(0x00000007, 0xA400)})
        : db({DbDescription{"fields.db", "", {{4, kFieldType, std::move(records)}}}})
    {
        db.Install();
        EXPECT_EQ(db.OpenTask(&owner.task, nullptr), 0);
        EXPECT_EQ(db.Open("fields.db", "s", owner.task), 0);
    }
    ~FieldTable() override
    {
        db.CloseTask(owner.task);
        EngSetDbCalls(nullptr);
    }

    // A start-up cache block announcing count fields, with the marker and entries given.
    static std::string Block(uint32_t count, bool marker, const std::vector<std::string>& entries)
    {
        std::string block(CDbStoreOwner::kCacheBlockSize, '\0');
        block.replace(0, 4, CDbCallsDouble::Le32({count}));
        block[CDbStoreOwner::kFieldListMarkerOffset] = marker ? '\xFF' : '\0';
        size_t at = CDbStoreOwner::kFieldListOffset;
        for (const std::string& e : entries) {
            block.replace(at, e.size(), e);
            at += e.size();
        }
        return block;
    }
    void UseBlock(const std::string& block)
    {
        blockBytes = block;
        owner.cacheBlock = reinterpret_cast<const uint8_t*>(blockBytes.data());
        owner.cacheBlockSize = blockBytes.size();
    }

    CDbCallsDouble db;
    CDbStoreOwner owner;
    std::string blockBytes;
    CValueStore raw;
    CValueStore texts;
};

TEST_F(FieldTable, LoadsFromTheDatabaseAndBoundsItsCodes)
{
    CFieldTable table(&owner);
    ASSERT_EQ(table.Load(0, 4, kFieldType, &raw, &texts, nullptr), 1);
    ASSERT_EQ(table.count, 3u);
    EXPECT_EQ(table.ready, 1);
    EXPECT_EQ(table.entries[0].position, 0x01000002u);
    EXPECT_EQ(table.GetCode(0), 0x2432);
    EXPECT_EQ(table.GetCode(1), 0x0003);
    EXPECT_EQ(table.GetCode(2), 0xA400);
    EXPECT_EQ(table.GetCode(3), -1);
    EXPECT_EQ(table.GetEntry(3), nullptr);
    EXPECT_EQ(table.rawValues, &raw);
    EXPECT_EQ(table.texts, &texts);

    // Interpreters made for the entries go with the next load.
    table.entries[0].interpreter = CreateFieldInterpreter(table.GetCode(0), &raw, &texts);
    table.entries[1].interpreter = CreateFieldInterpreter(table.GetCode(1), &raw, &texts);

    CFieldTable copy(&owner);
    ASSERT_EQ(copy.Load(0, 4, kFieldType, &raw, &texts, &table), 1);
    EXPECT_EQ(copy.count, 3u);
    EXPECT_EQ(copy.ready, 1);
    EXPECT_EQ(copy.GetCode(2), 0xA400);
    EXPECT_EQ(copy.entries[0].interpreter, nullptr) << "a copy makes its own interpreters";

    db.FailFrom(CDbCallsDouble::kRecRead, db.Calls(CDbCallsDouble::kRecRead) + 2);
    ASSERT_EQ(table.Load(0, 4, kFieldType, &raw, &texts, nullptr), 1);
    EXPECT_EQ(table.ready, 0) << "a table read in part is not ready";
    EXPECT_EQ(table.GetCode(0), 0x2432);
    EXPECT_EQ(table.entries[1].position, 0xFFFFFFFFu);
    EXPECT_EQ(table.GetCode(1), 0xFFFF);
    EXPECT_EQ(table.GetCode(2), 0xFFFF);

    CFieldTable invalid(&owner);
    invalid.Load(0, 4, 9999, &raw, &texts, nullptr);
    EXPECT_EQ(invalid.count, 0u);
    EXPECT_EQ(invalid.ready, 0);
}

TEST_F(FieldTable, TheCacheBlockServesOnlyAFieldListThatFits)
{
    // Two cached entries that differ from the database's.
    UseBlock(Block(2, true, {FieldRecord(0x00000001, 0x9500), FieldRecord(0x00000009, 0x1400)}));
    CFieldTable cached(&owner);
    ASSERT_EQ(cached.Load(0, 4, kFieldType, &raw, &texts, nullptr), 1);
    EXPECT_EQ(cached.count, 2u);
    EXPECT_EQ(cached.ready, 1);
    EXPECT_EQ(cached.entries[1].position, 9u);
    EXPECT_EQ(cached.GetCode(0), 0x9500);
    EXPECT_EQ(cached.GetCode(1), 0x1400);
    EXPECT_EQ(db.Calls(CDbCallsDouble::kRecFirst), 0);

    // Without the marker the count still comes from the block, the entries from the database.
    UseBlock(Block(2, false, {}));
    CFieldTable unmarked(&owner);
    unmarked.Load(0, 4, kFieldType, &raw, &texts, nullptr);
    EXPECT_EQ(unmarked.count, 2u);
    EXPECT_EQ(unmarked.ready, 1);
    EXPECT_EQ(unmarked.GetCode(1), 0x0003);

    UseBlock(Block(0, true, {}));
    CFieldTable empty(&owner);
    empty.Load(0, 4, kFieldType, &raw, &texts, nullptr);
    EXPECT_EQ(empty.count, 0u);
    EXPECT_EQ(empty.ready, 1) << "no fields is a complete list";

    UseBlock(Block(256, true, {}));
    CFieldTable tooMany(&owner);
    tooMany.Load(0, 4, kFieldType, &raw, &texts, nullptr);
    EXPECT_EQ(tooMany.count, 0u);
    EXPECT_EQ(tooMany.ready, 0);
}

class FieldTableOf26 : public FieldTable {
protected:
    static std::vector<std::string> Records()
    {
        std::vector<std::string> records;
        for (uint32_t i = 0; i < 26; ++i) {
            records.push_back(FieldRecord(i, static_cast<uint16_t>(0x3200 + i)));
        }
        return records;
    }
    FieldTableOf26() : FieldTable(Records()) {}
};

TEST_F(FieldTableOf26, ACacheBlockAnnouncing26FieldsIsReadFromTheDatabase)
{
    UseBlock(Block(26, true, {FieldRecord(0x77, 0x9500)}));
    EXPECT_FALSE(CFieldTable(&owner).HasCachedFields(26));
    EXPECT_TRUE(CFieldTable(&owner).HasCachedFields(25));
    CFieldTable table(&owner);
    table.Load(0, 4, kFieldType, &raw, &texts, nullptr);
    ASSERT_EQ(table.count, 26u);
    EXPECT_EQ(table.ready, 1);
    EXPECT_EQ(table.GetCode(0), 0x3200);
    EXPECT_EQ(table.GetCode(25), 0x3200 + 25);
    EXPECT_EQ(table.entries[25].position, 25u);
}

class FieldTableOf256 : public FieldTable {
protected:
    FieldTableOf256() : FieldTable(std::vector<std::string>(256, FieldRecord(1, 0x3200))) {}
};

TEST_F(FieldTableOf256, MoreThan255FieldRecordsGiveNoFields)
{
    CFieldTable table(&owner);
    table.Load(0, 4, kFieldType, &raw, &texts, nullptr);
    EXPECT_EQ(table.count, 0u);
    EXPECT_EQ(table.ready, 0);
}

}  // namespace
