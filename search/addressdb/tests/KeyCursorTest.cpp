// The key cursor against a linear scan of random sorted tables, with letter ranges that lie
// inside and outside its range, and the three record-range iterators.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "CDbKeyCursor.h"
#include "CLetterRangeSourceDouble.h"
#include "EnginePoolTest.h"

using cvnAddressTesting::CLetterRangeSourceDouble;

namespace {

// Rows 1..n of a table; row texts are cut to the room the cursor gives.
class RowTexts final : public IDbTextProvider {
public:
    explicit RowTexts(std::vector<std::string> rows) : rows_(std::move(rows)) {}
    int GetText(uint32_t record, char* buffer, uint32_t size, int flag, int mode) override
    {
        ++reads;
        EXPECT_EQ(size, 100u);
        EXPECT_EQ(flag, 0);
        lastMode = mode;
        if (record == 0 || record > rows_.size() || failing == record) {
            return 0;
        }
        const std::string& text = rows_[record - 1];
        const size_t n = std::min<size_t>(text.size(), size - 1);
        std::copy_n(text.data(), n, buffer);
        buffer[n] = '\0';
        return 1;
    }
    const std::string& Row(uint32_t record) const { return rows_[record - 1]; }
    uint32_t Count() const { return static_cast<uint32_t>(rows_.size()); }

    int reads = 0;
    int lastMode = -1;
    uint32_t failing = 0;

private:
    std::vector<std::string> rows_;
};

// Index record n names row 1000 + n, in runs of (n % 3) + 1 rows from row 10 n.
class IndexRecords final : public IDbIndexRecordSource {
public:
    bool ReadIndexRecord(uint32_t n, uint32_t* first, uint32_t* second) override
    {
        if (n == failing) {
            return false;
        }
        *first = (10 * n) | (n % 3) << CDbRunRangeIterator::kRunShift;
        *second = 1000 + n;
        return true;
    }
    uint32_t failing = 0;
};

std::vector<std::string> SortedRows(std::mt19937& rng, size_t n, const CDbCollation& collation)
{
    static const std::string alphabet = "AABBCEEMNSTZaez019 -\xC9\xE9\xDF[";
    std::vector<std::string> rows;
    for (size_t i = 0; i < n; ++i) {
        std::string text;
        const size_t length = 1 + rng() % 6;
        for (size_t k = 0; k < length; ++k) {
            text.push_back(alphabet[rng() % alphabet.size()]);
        }
        rows.push_back(text);
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const std::string& a, const std::string& b) {
        return collation.Compare(a.c_str(), b.c_str(), true) < 0;
    });
    return rows;
}

// The rows of each letter position over the whole table.
std::array<CDbLetterRange, kDbLetterPositions> LetterTable(const RowTexts& rows, const CDbCollation& collation)
{
    std::array<CDbLetterRange, kDbLetterPositions> table{};
    for (uint32_t r = 1; r <= rows.Count(); ++r) {
        CDbLetterRange& pair = table[collation.GetLetterIndex(static_cast<uint8_t>(rows.Row(r)[0]))];
        if (pair.first == 0) {
            pair.first = r;
        }
        pair.last = r;
    }
    return table;
}

struct Expected {
    bool found;
    int status;
    uint32_t position;
};

// Find by scanning: the key's letter rows when they lie inside the range, else the next (or
// previous) letter that has rows at all; a letter whose rows begin (end) past the range puts
// the key above (below) every row, and one that begins (ends) outside it on the other side
// names a row the iterator refuses.
Expected ScanFind(const RowTexts& rows, uint32_t first, uint32_t last, const CDbLetterRange* table,
                  const std::string& key, bool backward, const CDbCollation& collation)
{
    const auto cmp = [&](uint32_t r) { return collation.Compare(rows.Row(r).c_str(), key.c_str(), true); };
    const auto inside = [&](const CDbLetterRange& p) {
        return p.first != 0 && p.first <= p.last && p.first >= first && p.last <= last;
    };
    const int bucket = collation.GetLetterIndex(static_cast<uint8_t>(key[0]));
    uint32_t lo = first;
    uint32_t hi = last;
    bool usable = true;
    if (table != nullptr) {
        usable = inside(table[bucket]);
        lo = table[bucket].first;
        hi = table[bucket].last;
    }
    if (usable && !backward) {
        for (uint32_t r = lo; r <= hi; ++r) {
            if (cmp(r) >= 0) {
                return {true, cmp(r) == 0 ? 1 : 2, r};
            }
        }
        return hi + 1 > last ? Expected{true, 3, last} : Expected{true, 2, hi + 1};
    }
    if (usable) {
        for (uint32_t r = hi; r >= lo; --r) {
            if (cmp(r) <= 0) {
                return {true, cmp(r) == 0 ? 1 : 4, r};
            }
        }
        return lo - 1 < first ? Expected{true, 5, first} : Expected{true, 4, lo - 1};
    }
    const auto hasRows = [](const CDbLetterRange& p) { return p.first != 0 && p.first <= p.last; };
    if (!backward) {
        for (int b = bucket + 1; b < int(kDbLetterPositions); ++b) {
            if (hasRows(table[b])) {
                return table[b].first > last ? Expected{true, 3, last}
                                             : Expected{table[b].first >= first, 2, table[b].first};
            }
        }
        return {true, 3, last};
    }
    for (int b = bucket - 1; b >= 0; --b) {
        if (hasRows(table[b])) {
            return table[b].last < first ? Expected{true, 5, first}
                                         : Expected{table[b].last <= last, 4, table[b].last};
        }
    }
    return {true, 5, first};
}

// An index iterator over index records that name their own number shows where a search
// stopped: its group is one record, so the move to the group end keeps the position.
class SelfIndex final : public IDbIndexRecordSource {
public:
    bool ReadIndexRecord(uint32_t n, uint32_t* first, uint32_t* second) override
    {
        *first = n;
        *second = n;
        return true;
    }
};

TEST(KeyCursorTest, FindAgreesWithAScanOfRandomTables)
{
    std::mt19937 rng(121);
    const CDbCollation collation(kCollationCompositeKey);
    SelfIndex index;
    int checked = 0;
    for (int round = 0; round < 60; ++round) {
        RowTexts rows(SortedRows(rng, 20 + rng() % 200, collation));
        const auto table = LetterTable(rows, collation);
        CLetterRangeSourceDouble letters;
        letters.table = table;
        int tableKey = 0;
        letters.tableKey = &tableKey;
        letters.hasTable = round % 5 != 0;   // some tables have no letter ranges
        // Every third table searches a part of its rows, so some letter rows lie outside.
        const uint32_t first = round % 3 == 0 ? 1 + rng() % (rows.Count() / 2) : 1;
        const uint32_t last = round % 3 == 0 ? first + rng() % (rows.Count() - first + 1) : rows.Count();
        CDbKeyCursor cursor;
        cursor.SetProvider(&rows, 3);
        cursor.SetCollation(collation);
        cursor.SetLetterRanges(&letters, &tableKey);
        cursor.SetRange(first, last);
        cursor.SetIterator(new CDbIndexRangeIterator(&index));
        for (int k = 0; k < 40; ++k) {
            const std::string key = k % 4 == 0 ? rows.Row(1 + rng() % rows.Count()) : SortedRows(rng, 1, collation)[0];
            for (int backward : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "round " << round << " key " << testing::PrintToString(key)
                                                << " range " << first << "-" << last << " backward " << backward);
                cursor.SetBackward(backward);
                const Expected expected = ScanFind(rows, first, last, letters.hasTable ? table.data() : nullptr, key,
                                                   backward != 0, collation);
                int status = -1;
                ASSERT_EQ(cursor.Find(key.c_str(), &status) != 0, expected.found);
                EXPECT_EQ(status, expected.status);
                if (expected.found) {
                    EXPECT_EQ(cursor.GetPosition(), (CDbKeyPosition{expected.position, expected.position}));
                }
                ++checked;
            }
        }
        if (rows.reads > 0) {
            EXPECT_EQ(rows.lastMode, 3);
        }
    }
    EXPECT_EQ(checked, 60 * 40 * 2);
}

TEST(KeyCursorTest, FindExactAgreesWithAScan)
{
    std::mt19937 rng(140);
    const CDbCollation collation(kCollationCompositeKey);
    SelfIndex index;
    for (int round = 0; round < 40; ++round) {
        RowTexts rows(SortedRows(rng, 30 + rng() % 100, collation));
        const auto table = LetterTable(rows, collation);
        CLetterRangeSourceDouble letters;
        letters.table = table;
        letters.tableKey = &rows;
        const uint32_t first = round % 2 == 0 ? 1 + rng() % 10 : 1;
        const uint32_t last = rows.Count() - (round % 2 == 0 ? rng() % 10 : 0);
        CDbKeyCursor cursor;
        cursor.SetProvider(&rows);
        cursor.SetCollation(collation);
        cursor.SetLetterRanges(&letters, &rows);
        cursor.SetRange(first, last);
        cursor.SetIterator(new CDbIndexRangeIterator(&index));
        for (int k = 0; k < 30; ++k) {
            const std::string key = rows.Row(1 + rng() % rows.Count());
            const uint32_t lowest = rng() % (rows.Count() + 5);
            SCOPED_TRACE(testing::Message() << round << " " << testing::PrintToString(key) << " from " << lowest);
            const CDbLetterRange& pair = table[collation.GetLetterIndex(static_cast<uint8_t>(key[0]))];
            uint32_t hit = 0;
            if (pair.first >= first && pair.last <= last && last >= lowest) {
                for (uint32_t r = std::max(pair.first, lowest); r <= pair.last && hit == 0; ++r) {
                    const int c = collation.Compare(rows.Row(r).c_str(), key.c_str(), true);
                    hit = c == 0 ? r : c > 0 ? UINT32_MAX : 0;
                }
            }
            hit = hit == UINT32_MAX ? 0 : hit;
            const CDbKeyPosition before = cursor.GetPosition();
            EXPECT_EQ(cursor.FindExact(key.c_str(), lowest) != 0, hit != 0);
            EXPECT_EQ(cursor.GetPosition(), (hit != 0 ? CDbKeyPosition{hit, hit} : before));
        }
    }
}

TEST(KeyCursorTest, StatusesAtTheEdgesOfTheRange)
{
    const CDbCollation collation(kCollationCompositeKey);
    RowTexts rows({"BAKER", "BAKER", "CEDAR", "ELM", "ELM", "OAK"});
    CDbKeyCursor cursor;
    cursor.SetProvider(&rows);
    cursor.SetCollation(collation);
    cursor.SetRange(1, 6);
    cursor.SetIterator(new CDbRecordRangeIterator);
    const struct {
        const char* key;
        int backward;
        int status;
        uint32_t record;   // after the move to the group end of the plain iterator
    } cases[] = {
        {"ELM", 0, 1, 4},   {"D", 0, 2, 4},    {"ZED", 0, 3, 6},  {"BAKER", 0, 1, 1},
        {"A", 1, 5, 1},     // below every row: stays on the first, no group move
        {"D", 1, 4, 6},     // backward ends at the range's end through the group move
        {"ELM", 1, 1, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.backward);
        cursor.SetBackward(c.backward);
        int status = 0;
        EXPECT_NE(cursor.Find(c.key, &status), 0);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(cursor.GetPosition().record, c.record);
    }
    EXPECT_EQ(cursor.SetBackward(0), 1);

    // A failed read fails the search; without an iterator a search moves nothing.
    rows.failing = 3;
    int status = 9;
    EXPECT_EQ(cursor.Find("CEDAR", &status), 0);
    EXPECT_EQ(status, 0);
    rows.failing = 0;
    cursor.SetIterator(nullptr);
    EXPECT_NE(cursor.Find("CEDAR", &status), 0);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(cursor.GetPosition(), CDbKeyPosition{});
    EXPECT_NE(cursor.FindExact("CEDAR", 0), 0);
    EXPECT_EQ(cursor.FindExact("CEDARS", 0), 0);
    // Without a range nothing is searched.
    cursor.SetRange(0, 0);
    EXPECT_EQ(cursor.Find("CEDAR", &status), 0);
    EXPECT_EQ(cursor.FindExact("CEDAR", 0), 0);
}

TEST(KeyCursorTest, ALetterRangeOutsideTheCursorIsNotUsed)
{
    const CDbCollation collation(kCollationCompositeKey);
    RowTexts rows({"ASH", "BAY", "BEECH", "BIRCH", "CEDAR", "DATE"});
    CLetterRangeSourceDouble letters;
    letters.tableKey = &rows;
    letters.table[12] = {1, 1};   // A
    letters.table[13] = {2, 4};   // B: reaches below the cursor's range 3-6
    letters.table[14] = {5, 5};   // C
    letters.table[15] = {6, 6};   // D
    CDbKeyCursor cursor;
    cursor.SetProvider(&rows);
    cursor.SetCollation(collation);
    cursor.SetLetterRanges(&letters, &rows);
    cursor.SetRange(3, 6);
    cursor.SetIterator(new CDbRecordRangeIterator);
    int status = 0;
    EXPECT_NE(cursor.Find("BIRCH", &status), 0);
    EXPECT_EQ(status, 2);   // as for an empty letter: on to C
    EXPECT_EQ(cursor.GetPosition().record, 5u);
    EXPECT_EQ(cursor.FindExact("BIRCH", 0), 0);
    EXPECT_NE(cursor.FindExact("CEDAR", 0), 0);
    EXPECT_EQ(cursor.FindExact("CEDAR", 6), 0);   // its letter ends below the lowest row
}

// A letter with no rows searches on to the next (previous) letter that has rows, even when
// those rows reach past the cursor's range: only rows that begin (end) past it put the key
// above (below) every row.
TEST(KeyCursorTest, ALetterReachingPastTheRangeStillStopsTheScan)
{
    const CDbCollation collation(kCollationCompositeKey);
    RowTexts rows({"ASH", "BAY", "BEECH", "DATE", "DOVE", "ELM"});
    CLetterRangeSourceDouble letters;
    letters.tableKey = &rows;
    letters.table[12] = {1, 1};   // A
    letters.table[13] = {2, 3};   // B
    letters.table[15] = {4, 5};   // D
    letters.table[16] = {6, 6};   // E
    SelfIndex index;
    const struct {
        uint32_t first, last;
        const char* key;
        int backward;
        int status;
        uint32_t record;
    } cases[] = {
        {1, 4, "CEDAR", 0, 2, 4},   // D begins inside, ends past the range
        {1, 3, "CEDAR", 0, 3, 3},   // D begins past the range
        {1, 4, "EAGLE", 0, 3, 4},   // E lies past the range and nothing follows it
        {3, 6, "CEDAR", 1, 4, 3},   // B ends inside, begins before the range
        {4, 6, "CEDAR", 1, 5, 4},   // B ends before the range
        {3, 6, "ALDER", 1, 5, 3},   // A lies before the range and nothing precedes it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " in " << c.first << "-" << c.last << " backward " << c.backward);
        CDbKeyCursor cursor;
        cursor.SetProvider(&rows);
        cursor.SetCollation(collation);
        cursor.SetLetterRanges(&letters, &rows);
        cursor.SetRange(c.first, c.last);
        cursor.SetIterator(new CDbIndexRangeIterator(&index));
        cursor.SetBackward(c.backward);
        int status = 0;
        EXPECT_NE(cursor.Find(c.key, &status), 0);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(cursor.GetPosition(), (CDbKeyPosition{c.record, c.record}));
    }
}

TEST(RangeIteratorTest, PlainIteratorStaysInsideItsRange)
{
    CDbRecordRangeIterator it;
    CDbKeyPosition at;
    EXPECT_EQ(it.First(), 0);   // no range
    it.SetBounds(5, 8);
    EXPECT_EQ(it.Next(), 0);    // no current record
    EXPECT_EQ(it.Last(), 1);
    EXPECT_EQ(it.Next(), 0);
    it.GetPosition(&at);
    EXPECT_EQ(at, (CDbKeyPosition{8, 0}));
    EXPECT_EQ(it.First(), 1);
    EXPECT_EQ(it.Prev(), 0);
    EXPECT_EQ(it.GoTo({9, 0}), 0);
    EXPECT_EQ(it.GoTo({4, 0}), 0);
    it.GetPosition(&at);
    EXPECT_EQ(at.record, 5u);   // kept
    EXPECT_EQ(it.GoToRecord(7), 1);
    EXPECT_EQ(it.MoveToGroupEnd(), 1);
    it.GetPosition(&at);
    EXPECT_EQ(at.record, 8u);
    EXPECT_EQ(it.MoveToGroupStart(), 1);
    it.GetPosition(&at);
    EXPECT_EQ(at.record, 5u);
    EXPECT_EQ(it.Reset(), 1);
    EXPECT_EQ(it.MoveToGroupEnd(), 0);   // no position
}

// The plain iterator's stepping without its own group moves: the base's walk, one record at a
// time.
class SteppingIterator final : public CDbRangeIterator {
public:
    int GoTo(const CDbKeyPosition& position) override
    {
        if (m_first == 0 || position.record < m_first || position.record > m_last) {
            return 0;
        }
        current_ = position.record;
        return 1;
    }
    int Next() override { return current_ != 0 && current_ < m_last ? (++current_, 1) : 0; }
    int Prev() override { return current_ != 0 && current_ > m_first ? (--current_, 1) : 0; }
    int First() override { return m_first != 0 ? (current_ = m_first, 1) : 0; }
    int Last() override { return m_last != 0 ? (current_ = m_last, 1) : 0; }
    int GetPosition(CDbKeyPosition* position) override
    {
        *position = {current_, 0};
        return 1;
    }
    int Reset() override
    {
        current_ = 0;
        return 1;
    }
    int GoToRecord(uint32_t record) override { return GoTo({record, 0}); }

private:
    uint32_t current_ = 0;
};

TEST(RangeIteratorTest, PlainGroupMovesEndWhereTheWalkEnds)
{
    struct Case {
        uint32_t first;
        uint32_t last;
        uint32_t start;   // 0: no position
    };
    const Case cases[] = {{5, 8, 5}, {5, 8, 6}, {5, 8, 8}, {3, 3, 3}, {1, 100000, 1}, {1, 100000, 77777},
                          {1, 100000, 100000}, {5, 8, 0}};
    for (const Case& c : cases) {
        for (const bool toEnd : {true, false}) {
            CDbRecordRangeIterator plain;
            SteppingIterator walk;
            CDbRangeIterator* both[] = {&plain, &walk};
            int results[2] = {};
            CDbKeyPosition at[2];
            for (int i = 0; i < 2; ++i) {
                both[i]->SetBounds(c.first, c.last);
                both[i]->Reset();
                if (c.start != 0) {
                    ASSERT_EQ(both[i]->GoToRecord(c.start), 1);
                }
                results[i] = toEnd ? both[i]->MoveToGroupEnd() : both[i]->MoveToGroupStart();
                both[i]->GetPosition(&at[i]);
            }
            EXPECT_EQ(results[0], results[1]) << c.first << "-" << c.last << " from " << c.start << " end " << toEnd;
            EXPECT_EQ(at[0], at[1]) << c.first << "-" << c.last << " from " << c.start << " end " << toEnd;
        }
    }
}

TEST(RangeIteratorTest, IndexIteratorReadsItsTargets)
{
    IndexRecords records;
    CDbIndexRangeIterator it(&records);
    it.SetBounds(3, 6);
    CDbKeyPosition at;
    EXPECT_EQ(it.GoTo({0, 4}), 0);   // word 0 of 0 is no position
    EXPECT_EQ(it.GoTo({1, 7}), 0);
    EXPECT_EQ(it.GoTo({1, 4}), 1);
    it.GetPosition(&at);
    EXPECT_EQ(at, (CDbKeyPosition{1004, 4}));
    EXPECT_EQ(it.Next(), 1);
    EXPECT_EQ(it.Next(), 1);
    EXPECT_EQ(it.Next(), 0);
    it.GetPosition(&at);
    EXPECT_EQ(at, (CDbKeyPosition{1006, 6}));
    records.failing = 5;
    EXPECT_EQ(it.Prev(), 0);   // a failed read forgets the position
    it.GetPosition(&at);
    EXPECT_EQ(at, CDbKeyPosition{});
    EXPECT_EQ(it.Next(), 0);
    EXPECT_EQ(it.First(), 1);
    EXPECT_EQ(it.Prev(), 0);
    CDbIndexRangeIterator orphan(nullptr);
    orphan.SetBounds(1, 2);
    EXPECT_EQ(orphan.First(), 0);
}

TEST(RangeIteratorTest, RunIteratorWalksRowsRunByRun)
{
    IndexRecords records;   // record n: rows 10n .. 10n + n % 3
    CDbRunRangeIterator it(&records);
    it.SetBounds(2, 4);
    EXPECT_EQ(it.Reset(), 1);
    ASSERT_EQ(it.First(), 1);
    std::vector<CDbKeyPosition> walk;
    do {
        CDbKeyPosition at;
        it.GetPosition(&at);
        walk.push_back(at);
    } while (it.Next() != 0);
    const std::vector<CDbKeyPosition> forward = {{20, 2}, {21, 2}, {22, 2}, {30, 3}, {40, 4}, {41, 4}};
    EXPECT_EQ(walk, forward);
    walk.clear();
    ASSERT_EQ(it.Last(), 1);
    do {
        CDbKeyPosition at;
        it.GetPosition(&at);
        walk.push_back(at);
    } while (it.Prev() != 0);
    EXPECT_EQ(walk, std::vector<CDbKeyPosition>(forward.rbegin(), forward.rend()));

    // A group is the rows of one index record.
    EXPECT_EQ(it.GoTo({21, 2}), 1);
    EXPECT_EQ(it.MoveToGroupEnd(), 1);
    CDbKeyPosition at;
    it.GetPosition(&at);
    EXPECT_EQ(at, (CDbKeyPosition{22, 2}));
    EXPECT_EQ(it.GoTo({41, 4}), 1);
    EXPECT_EQ(it.MoveToGroupStart(), 1);
    it.GetPosition(&at);
    EXPECT_EQ(at, (CDbKeyPosition{40, 4}));
    EXPECT_EQ(it.GoTo({41, 5}), 0);

    records.failing = 4;
    EXPECT_EQ(it.Reset(), 0);
    EXPECT_EQ(it.Last(), 0);
}

class KeyCursorMemoryTest : public cvnMapTesting::EnginePoolTest {};

TEST_F(KeyCursorMemoryTest, RangeAndIteratorChanges)
{
    CDbKeyCursor* cursor = new CDbKeyCursor;   // from the engine pool
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(Pool::live, 1);
    EXPECT_EQ(cursor->First(), 0);
    EXPECT_EQ(cursor->GetPosition(), CDbKeyPosition{});
    auto* plain = new CDbRecordRangeIterator;
    cursor->SetIterator(plain);
    cursor->SetRange(4, 9);
    EXPECT_EQ(plain->FirstBound(), 4u);
    EXPECT_EQ(cursor->Last(), 1);
    EXPECT_EQ(cursor->GetPosition().record, 9u);
    cursor->SetRange(9, 4);   // empty: the iterator loses its range
    EXPECT_EQ(plain->FirstBound(), 0u);
    EXPECT_EQ(cursor->GoTo({5, 0}), 0);
    cursor->SetRange(2, 3);
    auto* other = new CDbRecordRangeIterator;   // the old one is destroyed
    cursor->SetIterator(other);
    EXPECT_EQ(other->LastBound(), 3u);
    EXPECT_EQ(cursor->First(), 1);
    EXPECT_EQ(cursor->Next(), 1);
    EXPECT_EQ(cursor->Next(), 0);
    EXPECT_EQ(cursor->Prev(), 1);
    delete cursor;   // with its iterator; the fixture sees the pool block come back

    Pool::allowance = 0;
    EXPECT_EQ(new CDbKeyCursor, nullptr);
}

}  // namespace
