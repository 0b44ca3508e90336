#include "CDbCallsDouble.h"
#include "CLocationTables.h"
#include "CRefStr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using cvnMapTesting::CDbCallsDouble;
using cvnMapTesting::DbDescription;
using cvnMapTesting::DbRecordFile;

std::string Location(int32_t firstSegment, uint16_t count, uint16_t code, uint16_t n1, uint16_t n2, float x, float y,
                     int32_t value)
{
    uint32_t xb = 0;
    uint32_t yb = 0;
    std::memcpy(&xb, &x, 4);
    std::memcpy(&yb, &y, 4);
    return CDbCallsDouble::Le32({static_cast<uint32_t>(firstSegment)}) + CDbCallsDouble::Le16({count, code, n1, n2}) +
           CDbCallsDouble::Le32({xb, yb, static_cast<uint32_t>(value)});
}

std::string Segment(int32_t cell, int16_t layerWord, uint32_t condition, uint16_t first, uint16_t countWord)
{
    return CDbCallsDouble::Le32({static_cast<uint32_t>(cell)}) +
           CDbCallsDouble::Le16({static_cast<uint16_t>(layerWord), static_cast<uint16_t>(condition << 13 | first),
                                 countWord});
}

// Locations 10..50 at slots 1-5 in a chain (first neighbour the next, second the previous),
// their segment records at slots 6-10.
std::vector<std::string> ChainRecords()
{
    return {
        Location(6, 2, 10, 20, 0, 8.5f, 47.25f, 100),
        Location(8, 1, 20, 30, 10, 8.6f, 47.3f, 200),
        Location(0, 0, 30, 40, 20, 8.7f, 47.35f, 300),   // no segment records
        Location(9, 1, 40, 50, 30, 8.8f, 47.4f, 400),
        Location(10, 1, 50, 0, 40, 8.9f, 47.45f, 500),
        Segment(1000, 7, 2, 3, 4),      // 10: applies always under mode 2, direction 1
        Segment(1001, 7, 3, 5, 2),      // 10: only with direction flag 1
        Segment(1002, -2, 5, 1, 0x1003),   // 20: applies, direction 0; count word flag bit 12
        Segment(1004, 7, 0, 9, 1),      // 40: only with direction flag 1
        Segment(1005, 7, 4, 11, 1),     // 50: only with direction flag 0
    };
}

class LocationTablesTest : public ::testing::Test {
protected:
    void Open(std::vector<std::string> records, uint32_t file = 1, std::vector<std::string> texts = {})
    {
        std::vector<DbRecordFile> files{DbRecordFile{file, 10001, std::move(records)}};
        if (!texts.empty()) {
            files.push_back(DbRecordFile{file == 2 ? 4u : 2u, CLocationText::kRecordType, std::move(texts)});
        }
        calls_ = std::make_unique<CDbCallsDouble>(std::vector<DbDescription>{{"loc", "", std::move(files)}});
        calls_->Install();
        ASSERT_EQ(EngDbCalls().OpenTask(&task_, nullptr), 0);
        ASSERT_EQ(EngDbCalls().Open("loc", "s", task_), 0);
        list_.task = task_;
        list_.database = 0;
        list_.inFileTwo = file == 2;
        list_.layerKind = 3;
        list_.layer = 4;
        list_.entries = entries_.data();
        list_.entryCount = static_cast<uint32_t>(entries_.size());
    }
    void TearDown() override
    {
        if (calls_) {
            EngDbCalls().Close(task_);
            EngDbCalls().CloseTask(task_);
            EXPECT_EQ(calls_->EnteredTasks(), 0);
        }
    }
    struct Result {
        int found;
        std::vector<CLocSegmentRef> first, following;
        double coordinates[2] = {360.0, 360.0};
        int32_t values[4];
    };
    Result Resolve(uint16_t start, uint16_t extent, uint32_t mode, const std::vector<const CLocationList*>& lists,
                   CLocationLayerRules rules = {}, uint8_t subtable = 255)
    {
        CLocationReference ref{};
        ref.subtable = subtable;
        ref.table = 5;
        ref.startCode = start;
        ref.extent = extent;
        ref.directionMode = mode;
        CEngPlainArray<CLocSegmentRef> first;
        CEngPlainArray<CLocSegmentRef> following;
        Result r{};
        r.coordinates[0] = r.coordinates[1] = 360.0;
        CLocationResolver resolver(lists.data(), static_cast<uint32_t>(lists.size()), rules);
        r.found = resolver.Resolve(ref, first, following, r.coordinates, r.values);
        r.first.assign(first.items, first.items + first.count);
        r.following.assign(following.items, following.items + following.count);
        first.Free();
        following.Free();
        return r;
    }
    static std::vector<int32_t> Cells(const std::vector<CLocSegmentRef>& refs)
    {
        std::vector<int32_t> cells;
        for (const CLocSegmentRef& r : refs) {
            cells.push_back(r.cellId);
        }
        return cells;
    }

    std::unique_ptr<CDbCallsDouble> calls_;
    EngDbTask task_ = nullptr;
    std::vector<CLocationListEntry> entries_ = {{1, 5, 5, 1}};
    CLocationList list_;
};

TEST(EvaluateDirectionTest, ConditionTable)
{
    struct Case {
        uint32_t code, s, t;
        int applies;
        uint32_t direction;
    };
    const Case cases[] = {
        {0, 2, 1, 1, 1}, {0, 2, 0, 0, 1}, {0, 0, 1, 0, 1},
        {1, 2, 0, 1, 1}, {1, 2, 1, 0, 1},
        {2, 2, 0, 1, 1}, {2, 0, 1, 0, 1},
        {3, 2, 1, 1, 0}, {3, 1, 1, 0, 0},
        {4, 2, 0, 1, 0}, {4, 2, 1, 0, 0},
        {5, 2, 1, 1, 0}, {5, 1, 0, 0, 0},   // code 5 under direction flag 1 applies with direction 0
        {6, 2, 1, 1, 1}, {6, 2, 0, 1, 0}, {6, 0, 0, 1, 0}, {6, 1, 1, 1, 1}, {6, 0, 1, 0, 1}, {6, 1, 0, 0, 0},
        {7, 2, 0, 1, 1}, {7, 2, 1, 1, 0}, {7, 0, 1, 1, 0}, {7, 1, 0, 1, 1}, {7, 0, 0, 0, 1}, {7, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        uint32_t direction = 9;
        EXPECT_EQ(EvaluateDirection(c.code, c.s, c.t, direction), c.applies) << c.code << " " << c.s << " " << c.t;
        EXPECT_EQ(direction, c.direction) << c.code << " " << c.s << " " << c.t;
    }
}

TEST_F(LocationTablesTest, ExtentZeroOrOneTakesOnlyTheStart)
{
    Open(ChainRecords());
    for (uint16_t extent : {0, 1}) {
        const Result r = Resolve(10, extent, 0, {&list_});
        EXPECT_EQ(r.found, 1);
        EXPECT_EQ(Cells(r.first), (std::vector<int32_t>{1000, 1001}));
        EXPECT_TRUE(r.following.empty());
        EXPECT_DOUBLE_EQ(r.coordinates[0], 8.5);
        EXPECT_DOUBLE_EQ(r.coordinates[1], 47.25);
        const CLocSegmentRef& s = r.first[0];
        EXPECT_EQ(s.layerWord, 7);
        EXPECT_EQ(s.layer, 4);
        EXPECT_EQ(s.condition, 2);
        EXPECT_EQ(s.firstSegment, 3);
        EXPECT_EQ(s.lastSegment, 4);   // the count word
        EXPECT_EQ(s.direction, 1u);
        EXPECT_EQ(r.first[1].direction, 0u);
    }
}

TEST_F(LocationTablesTest, WalkAlongEitherNeighbour)
{
    Open(ChainRecords());
    list_.reportsValues = true;
    list_.tableIndex = 3;
    // First neighbours: 10, 20, 30 (no segments), 40, 50 (its condition needs flag 0).
    Result r = Resolve(10, 9, 0, {&list_});
    EXPECT_EQ(r.found, 1);
    EXPECT_EQ(Cells(r.first), (std::vector<int32_t>{1000, 1001}));
    EXPECT_EQ(Cells(r.following), (std::vector<int32_t>{1002, 1004}));
    EXPECT_EQ(r.following[0].layerWord, -2);
    EXPECT_EQ(r.following[0].lastSegment, 0x1003);
    EXPECT_EQ(r.values[0], 500);   // the last later location
    EXPECT_EQ(r.values[1], 3);
    EXPECT_EQ(r.values[2], 100);   // the start
    EXPECT_EQ(r.values[3], 3);

    // Second neighbours from 50 with extent 2: 50 and 40 only; direction flag 0.
    r = Resolve(50, 2, 1, {&list_});
    EXPECT_EQ(Cells(r.first), (std::vector<int32_t>{1005}));
    EXPECT_TRUE(r.following.empty());   // 40's condition needs flag 1
    EXPECT_EQ(r.values[0], 400);

    // Second neighbours from 20: 20, 10, then neighbour 0 ends the walk.
    r = Resolve(20, 50, 1, {&list_});
    EXPECT_EQ(Cells(r.first), (std::vector<int32_t>{1002}));
    EXPECT_EQ(Cells(r.following), (std::vector<int32_t>{1000}));

    list_.asksForRanges = true;
    r = Resolve(20, 1, 0, {&list_});
    EXPECT_EQ(r.first[0].lastSegment, 1 + 3 - 1);
}

TEST_F(LocationTablesTest, ALocationWithoutSegmentRecordsIsFoundButGivesNothing)
{
    Open(ChainRecords());
    CLocationCursor cursor;
    cursor.list = &list_;
    cursor.entry = &entries_[0];
    CLocationRecord record{};
    EXPECT_EQ(CLocationIndex::Open(cursor, 30, record), 1);
    EXPECT_EQ(CLocationIndex::Open(cursor, 40, record), 0);
    EXPECT_EQ(CLocationIndex::Open(cursor, 35, record), 2);
    cursor.found.Free();

    const Result r = Resolve(30, 1, 0, {&list_});
    EXPECT_EQ(r.found, 0);
    EXPECT_DOUBLE_EQ(r.coordinates[0], static_cast<double>(8.7f));
    EXPECT_EQ(Resolve(0, 3, 0, {&list_}).found, 0);   // code 0
    EXPECT_EQ(Resolve(11, 3, 0, {&list_}).found, 0);  // unknown
}

// Codes looked up in any order, each from the hint the one before left, against the set.
TEST_F(LocationTablesTest, LookupsWithHintsFindExactlyTheStoredCodes)
{
    std::vector<std::string> records;
    std::set<uint16_t> codes;
    for (uint16_t i = 1; i <= 97; ++i) {
        const uint16_t code = static_cast<uint16_t>(i * 3 + (i % 2));
        records.push_back(Location(0, 0, code, 0, 0, 0, 0, 0));
        codes.insert(code);
    }
    entries_ = {{1, 97, 5, 1}};
    Open(records);
    CLocationCursor cursor;
    cursor.list = &list_;
    cursor.entry = &entries_[0];
    std::mt19937 random(11);
    std::uniform_int_distribution<int> pick(0, 300);
    std::uniform_int_distribution<int> near(-2, 2);
    uint16_t code = 50;
    for (int i = 0; i < 3000; ++i) {
        // Mostly neighbours of the previous code, as walks ask.
        code = static_cast<uint16_t>(i % 3 == 0 ? pick(random) : std::max(0, code + near(random)));
        CLocationRecord record{};
        const int result = CLocationIndex::Open(cursor, code, record);
        ASSERT_EQ(result != 2, codes.count(code) == 1) << code << " after " << cursor.previousCode;
        if (result != 2) {
            EXPECT_EQ(record.code, code);
        }
    }
    cursor.found.Free();
}

TEST_F(LocationTablesTest, ChoosingTheLists)
{
    // Two entries of table 5: subtable 1 over slots 1-2, subtable 2 over slots 3-5.
    entries_ = {{1, 2, 5, 1}, {3, 3, 5, 2}, {1, 5, 6, 1}};
    Open(ChainRecords());
    EXPECT_EQ(Resolve(20, 1, 0, {&list_}, {}, 1).first.size(), 1u);
    EXPECT_EQ(Resolve(40, 1, 0, {&list_}, {}, 1).found, 0);   // not in subtable 1's slots
    EXPECT_EQ(Resolve(40, 1, 0, {&list_}, {}, 2).found, 1);
    EXPECT_EQ(Resolve(40, 1, 0, {&list_}, {}, 255).found, 1);
    list_.distinguishesSubtables = false;
    EXPECT_EQ(Resolve(40, 1, 0, {&list_}, {}, 1).found, 1);

    // The same list on two layers is taken once; layer kinds by the routing configuration.
    EXPECT_EQ(Resolve(20, 1, 0, {&list_, nullptr, &list_}, {}, 1).first.size(), 1u);
    const std::pair<uint32_t, CLocationLayerRules> kinds[] = {
        {0, {true, true}}, {1, {false, true}}, {2, {true, false}},
    };
    for (const auto& [kind, rules] : kinds) {
        list_.layerKind = kind;
        EXPECT_EQ(Resolve(20, 1, 0, {&list_}, rules).found, 0) << kind;
    }
    list_.layerKind = 1;
    EXPECT_EQ(Resolve(20, 1, 0, {&list_}, {true, false}).found, 1);
    list_.layerKind = 2;
    EXPECT_EQ(Resolve(20, 1, 0, {&list_}, {false, true}).found, 1);
    EXPECT_EQ(Resolve(20, 1, 0, {}).found, 0);
}

TEST_F(LocationTablesTest, DamagedTablesAndFailingReadsFindNothing)
{
    std::vector<std::string> records = ChainRecords();
    records[1] = Location(8, 40, 20, 30, 10, 0, 0, 0);     // segment records past the file
    records[3] = Location(-5, 2, 40, 50, 30, 0, 0, 0);     // a negative first slot
    records[4] = Location(0x7FFFFFF0, 0xFFFF, 50, 0, 40, 0, 0, 0);
    entries_ = {{1, 5, 5, 1}, {-3, 9, 5, 1}, {0x7FFFFFF0, 0x7FFFFFF0, 5, 1}, {2, 400, 5, 1}};
    Open(records, 2);
    const Result r = Resolve(10, 9, 0, {&list_});
    EXPECT_EQ(r.found, 1);
    // 20 gives the records the file holds before its end; 40 and 50 give none. The entry
    // reaching past the file finds nothing, those no address can hold are never read.
    EXPECT_EQ(Cells(r.first), (std::vector<int32_t>{1000, 1001}));
    EXPECT_EQ(Cells(r.following), (std::vector<int32_t>{1002, 1004}));

    calls_->FailFrom(CDbCallsDouble::kReadRecord, 1);
    const Result failed = Resolve(10, 9, 0, {&list_});
    EXPECT_EQ(failed.found, 0);
    EXPECT_DOUBLE_EQ(failed.coordinates[0], 360.0);
}

TEST_F(LocationTablesTest, TextsAreCutTo91Characters)
{
    // Name-text records of 248 bytes; a text runs on into the next record.
    std::string first(248, 'a');
    std::memcpy(&first[0], "Bahnhof\0", 8);
    std::string second(248, 'b');
    second[100] = '\0';
    for (uint32_t file : {1u, 2u}) {
        Open(ChainRecords(), file, {first, second});
        CRefStr text("old");
        EXPECT_EQ(CLocationText::Read(list_, 1, text), 1);
        EXPECT_STREQ(text.c_str(), "Bahnhof");
        // From byte 200 of record 1: 48 'a', then 43 of record 2's 'b' (91 in all).
        EXPECT_EQ(CLocationText::Read(list_, 200u << 24 | 1u, text), 1);
        EXPECT_EQ(std::string(text.c_str()), std::string(48, 'a') + std::string(43, 'b'));
        EXPECT_EQ(CLocationText::Read(list_, 3, text), 0);   // no such record
        EXPECT_STREQ(text.c_str(), "");
        TearDown();
        calls_.reset();
    }
}

} // namespace
