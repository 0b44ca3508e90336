#include "CPlaceResultList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// A place with its own corner and name, so that it is no duplicate of another.
CPlaceRecord Place(int id, const char* name = nullptr, const char* texts = "t")
{
    CPlaceRecord r;
    r.placeId = id;
    r.position[0] = id;
    r.minX = id;
    r.minY = -id;
    r.SetName(name != nullptr ? name : ("p" + std::to_string(id)).c_str(), false);
    r.SetTexts(texts, false);
    return r;
}

std::vector<uint32_t> Keys(const CPlaceResultList& list)
{
    std::vector<uint32_t> keys;
    for (int i = 0; i < list.Count(); ++i)
        keys.push_back(list.At(i).key);
    return keys;
}

std::vector<int> Ids(const CPlaceResultList& list)
{
    std::vector<int> ids;
    for (int i = 0; i < list.Count(); ++i)
        ids.push_back(list.At(i).record.placeId);
    return ids;
}

void Fill(CPlaceResultList& list, const std::vector<uint32_t>& keys, int firstId = 1)
{
    int id = firstId;
    for (uint32_t k : keys)
        list.Offer(k, Place(id++), false, nullptr);
}

TEST(PlaceRecord, IdentifierAndCuts)
{
    CPlaceRecord r;
    r.SetIdentifier(static_cast<int32_t>(0xF8123456u));
    EXPECT_EQ(r.recordNumber, 0x123456);
    EXPECT_EQ(r.placeId, 0);
    r.SetIdentifier(0x07123456);
    EXPECT_EQ(r.placeId, 0x07123456);
    EXPECT_EQ(r.recordNumber, 0);

    // 99 ASCII bytes and a two-byte character: the character does not fit the 100 bytes.
    std::string name(99, 'a');
    name += "\xC3\xA9zz";
    r.SetName(name.c_str(), true);
    EXPECT_EQ(std::strlen(r.name), 99u);
    r.SetName(name.c_str(), false);
    EXPECT_EQ(std::strlen(r.name), 100u);
    const std::string longText(300, 'x');
    r.SetTexts("", false);
    EXPECT_TRUE(r.AppendText("abc", false));
    EXPECT_TRUE(r.AppendText(longText.c_str(), false));
    EXPECT_EQ(std::strlen(r.texts), 256u);
    EXPECT_FALSE(r.AppendText("more", false));
    r.Reset();
    EXPECT_EQ(r.category, 0xFFFF);
    EXPECT_EQ(r.recordNumber, -1);
    EXPECT_EQ(r.name[0], '\0');
}

// Cuts at the room and at character boundaries: runs of single bytes, lead bytes at the edge,
// sequences the terminator cuts short, stray continuation bytes (steps of one).
TEST(PlaceRecord, CopyCutCases)
{
    struct Case {
        const char* what;
        const char* text;
        unsigned room;
        bool utf8;
        const char* expected;
    };
    const Case cases[] = {
        {"ascii shorter than the room", "abc", 5, true, "abc"},
        {"ascii cut at the room", "abcdef", 4, true, "abcd"},
        {"ascii exactly the room", "abcd", 4, true, "abcd"},
        {"empty", "", 4, true, ""},
        {"two-byte character inside", "a\xC3\xA9" "b", 5, true, "a\xC3\xA9" "b"},
        {"two-byte character over the edge", "abc\xC3\xA9", 4, true, "abc"},
        {"three-byte character over the edge", "a\xE2\x82\xAC", 3, true, "a"},
        {"three-byte character just fits", "a\xE2\x82\xAC", 4, true, "a\xE2\x82\xAC"},
        {"sequence cut short by the end", "ab\xE2\x82", 10, true, "ab"},
        {"lead byte at the very end", "ab\xC3", 10, true, "ab"},
        {"continuation bytes step alone", "\x80\x81z", 10, true, "\x80\x81z"},
        {"ascii after a character", "\xC3\xA9" "abcdef", 5, true, "\xC3\xA9" "abc"},
        {"without UTF-8 the room alone", "abc\xC3\xA9", 4, false, "abc\xC3"},
        {"without UTF-8 a lead byte at the end stays", "ab\xC3", 10, false, "ab\xC3"},
        {"room zero", "abc", 0, true, ""},
    };
    for (const Case& c : cases) {
        char out[16];
        std::memset(out, 'x', sizeof out);
        const unsigned n = PlaceCopyCut(out, c.room, c.text, c.utf8);
        EXPECT_STREQ(out, c.expected) << c.what;
        EXPECT_EQ(n, std::strlen(c.expected)) << c.what;
    }
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(PlaceCopyCut(out, 3, nullptr, true), 0u);
    EXPECT_EQ(out[0], '\0');
}

TEST(PlaceResultList, ResetCapacity)
{
    CPlaceResultList list;
    list.Reset(0);
    EXPECT_EQ(list.Capacity(), 1);
    list.Reset(-7);
    EXPECT_EQ(list.Capacity(), 1);
    // A capacity the list cannot hold refuses every insertion.
    list.Reset(CPlaceResultList::kMaxCapacity + 1);
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_EQ(list.Insert(5, Place(1), false), -1);
    list.SetSorted(false);
    EXPECT_EQ(list.Insert(5, Place(1), false), -1);
    EXPECT_EQ(list.Count(), 0);
}

struct SortedCase {
    const char* what;
    std::vector<uint32_t> keys;       // offered in this order
    int capacity;
    std::vector<uint32_t> expected;
    std::vector<int> ids;              // ids are 1, 2, ... in offer order
};

TEST(PlaceResultList, SortedInsertion)
{
    const SortedCase cases[] = {
        {"ascending keys", {5, 3, 9, 1}, 10, {1, 3, 5, 9}, {4, 2, 1, 3}},
        {"equal keys keep arrival order", {4, 4, 2, 4}, 10, {2, 4, 4, 4}, {3, 1, 2, 4}},
        {"full list drops the worst", {1, 5, 3, 2}, 3, {1, 2, 3}, {1, 4, 3}},
        {"full list refuses the worst key", {1, 2, 3, 3}, 3, {1, 2, 3}, {1, 2, 3}},
        {"full list refuses a larger key", {1, 2, 3, 7}, 3, {1, 2, 3}, {1, 2, 3}},
        {"keys above 2^31 stay behind", {0x90000000u, 7, 0x80000001u}, 3, {7, 0x80000001u, 0x90000000u}, {2, 3, 1}},
    };
    for (const SortedCase& c : cases) {
        CPlaceResultList list;
        list.Reset(c.capacity);
        Fill(list, c.keys);
        EXPECT_EQ(Keys(list), c.expected) << c.what;
        EXPECT_EQ(Ids(list), c.ids) << c.what;
        EXPECT_EQ(list.WorstKey(), c.expected.back()) << c.what;
    }
}

// Many offers into a full list move its ranks again and again: each rank must still hold the
// record offered with its key, in the order a plain stable sort of the offers gives, also after
// the list is cleared and refilled and after it is merged into.
TEST(PlaceResultList, LongRunsKeepKeysWithTheirRecords)
{
    constexpr int kCapacity = 40;
    CPlaceResultList list;
    list.Reset(kCapacity);
    uint32_t random = 7;
    for (int round = 0; round < 3; ++round) {
        list.Clear();
        std::vector<std::pair<uint32_t, int>> offered;
        for (int id = 1; id <= 600; ++id) {
            random = random * 1103515245u + 12345u;
            const uint32_t key = (random >> 8) % 500;
            offered.push_back({key, id});
            list.Offer(key, Place(id), false, nullptr);
        }
        std::stable_sort(offered.begin(), offered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        offered.resize(kCapacity);
        ASSERT_EQ(list.Count(), kCapacity) << "round " << round;
        for (int i = 0; i < kCapacity; ++i) {
            EXPECT_EQ(list.At(i).key, offered[size_t(i)].first) << "round " << round << " rank " << i;
            EXPECT_EQ(list.At(i).record.placeId, offered[size_t(i)].second) << "round " << round << " rank " << i;
            EXPECT_STREQ(list.At(i).record.name, ("p" + std::to_string(offered[size_t(i)].second)).c_str());
        }
        EXPECT_EQ(list.WorstKey(), offered.back().first);
        // The same capacity again keeps the storage; the list starts empty.
        if (round == 1) {
            list.Reset(kCapacity);
            EXPECT_EQ(list.Count(), 0);
        }
    }
    // A merge after the churn: equal keys order by position, here the id, in both lists.
    std::vector<std::pair<uint32_t, int>> expected;
    for (int i = 0; i < list.Count(); ++i) {
        expected.push_back({list.At(i).key, list.At(i).record.placeId});
    }
    CPlaceResultList other;
    other.Reset(3);
    Fill(other, {0, 3, 250}, 1000);
    for (const auto& [key, id] : std::vector<std::pair<uint32_t, int>>{{0, 1000}, {3, 1001}, {250, 1002}}) {
        expected.push_back({key, id});
    }
    std::sort(expected.begin(), expected.end());
    expected.resize(kCapacity);
    list.Merge(other, 2);
    ASSERT_EQ(list.Count(), kCapacity);
    for (int i = 0; i < kCapacity; ++i) {
        EXPECT_EQ(list.At(i).key, expected[size_t(i)].first) << "merged rank " << i;
        EXPECT_EQ(list.At(i).record.placeId, expected[size_t(i)].second) << "merged rank " << i;
        EXPECT_EQ(list.At(i).mapIndex, expected[size_t(i)].second >= 1000 ? 2 : 0) << "merged rank " << i;
    }
}

TEST(PlaceResultList, UnsortedInsertion)
{
    CPlaceResultList list;
    list.SetSorted(false);
    list.Reset(3);
    Fill(list, {5, 9, 2});
    EXPECT_EQ(list.WorstKey(), 9u);
    // Full: a key equal to or above the worst is refused, a smaller one takes the worst's place.
    EXPECT_EQ(list.Offer(9, Place(10), false, nullptr), -1);
    EXPECT_EQ(list.Offer(12, Place(11), false, nullptr), -1);
    EXPECT_EQ(list.Offer(4, Place(12), false, nullptr), 1);
    EXPECT_EQ(Keys(list), (std::vector<uint32_t>{5, 4, 2}));
    EXPECT_EQ(list.WorstKey(), 5u);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 12, 3}));
    // Two entries at the worst key: the first of them goes.
    CPlaceResultList twice;
    twice.SetSorted(false);
    twice.Reset(3);
    Fill(twice, {7, 3, 7});
    EXPECT_EQ(twice.Offer(1, Place(9), false, nullptr), 0);
    EXPECT_EQ(Keys(twice), (std::vector<uint32_t>{1, 3, 7}));
    EXPECT_EQ(twice.WorstKey(), 7u);
}

TEST(PlaceResultList, Duplicates)
{
    for (bool sorted : {true, false}) {
        CPlaceResultList list;
        list.SetSorted(sorted);
        list.Reset(10);
        // Same corner, name and texts: the second is a duplicate.
        EXPECT_GE(list.Offer(5, Place(1, "Inn", "x"), false, nullptr), 0);
        CPlaceRecord again = Place(1, "Inn", "x");
        again.placeId = 77;
        EXPECT_EQ(list.Offer(3, again, false, nullptr), -1) << sorted;
        // Same corner and name without texts: both kept.
        EXPECT_GE(list.Offer(6, Place(2, "Bar", ""), false, nullptr), 0);
        EXPECT_GE(list.Offer(4, Place(2, "Bar", ""), false, nullptr), 0) << sorted;
        // By unique number: equal non-zero numbers are duplicates, zeros never.
        CPlaceRecord u1 = Place(3), u2 = Place(4), z1 = Place(5), z2 = Place(6);
        u1.uniqueNumber = u2.uniqueNumber = 42;
        EXPECT_GE(list.Offer(2, u1, true, nullptr), 0);
        EXPECT_EQ(list.Offer(1, u2, true, nullptr), -1) << sorted;
        EXPECT_GE(list.Offer(2, z1, true, nullptr), 0);
        EXPECT_GE(list.Offer(2, z2, true, nullptr), 0) << sorted;
        EXPECT_EQ(list.Count(), 6) << sorted;
    }
}

// A place database of a few records: record number -> place identifier and position.
class FakeIdentity : public IPlaceIdentity {
public:
    std::map<int32_t, int32_t> placeOfRecord;
    std::map<std::pair<int32_t, int32_t>, int32_t> recordOfPlace;   // (place, position word 0)
    int32_t PlaceIdOfRecord(int32_t recordNumber) override
    {
        auto it = placeOfRecord.find(recordNumber);
        return it == placeOfRecord.end() ? 0 : it->second;
    }
    int32_t RecordOfPlace(int32_t placeId, const int32_t position[3]) override
    {
        auto it = recordOfPlace.find({placeId, position[0]});
        return it == recordOfPlace.end() ? -1 : it->second;
    }
};

TEST(PlaceResultList, SamePlaceAndReplacement)
{
    FakeIdentity db;
    db.placeOfRecord[70] = 7;
    db.recordOfPlace[{7, 100}] = 70;
    db.recordOfPlace[{7, 101}] = 70;   // a second position of the same place
    db.recordOfPlace[{7, 102}] = 71;

    CPlaceRecord byRecord, atFirst, atSecond, other;
    byRecord.recordNumber = 70;
    byRecord.placeId = 0;
    atFirst.placeId = 7;
    atFirst.recordNumber = 0;
    atFirst.position[0] = 101;
    atSecond = atFirst;
    atSecond.position[0] = 102;
    other = atFirst;
    other.placeId = 8;
    {
        CPlaceRecord a = byRecord, b = atFirst;
        EXPECT_TRUE(SamePlace(b, a, db));   // either order
        EXPECT_EQ(b.recordNumber, 70);
    }
    {
        CPlaceRecord a = byRecord, b = atSecond;
        EXPECT_FALSE(SamePlace(a, b, db));
    }
    {
        CPlaceRecord a = byRecord, b = other;
        EXPECT_FALSE(SamePlace(a, b, db));
    }

    CPlaceResultList list;
    list.Reset(3);
    list.Offer(500, atFirst, false, &db);
    list.Offer(800, Place(2), false, &db);
    EXPECT_EQ(list.Count(), 2);
    // The same place nearer takes the entry (key and record); farther it is dropped.
    CPlaceRecord nearer = byRecord;
    EXPECT_EQ(list.Offer(300, nearer, false, &db), -1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(0).key, 300u);
    EXPECT_EQ(list.At(0).record.recordNumber, 70);
    EXPECT_EQ(list.Offer(900, byRecord, false, &db), -1);
    EXPECT_EQ(list.At(0).key, 300u);
    EXPECT_EQ(list.WorstKey(), 800u);
    // A full list drops what cannot enter without looking for the place.
    list.Offer(600, Place(3), false, &db);
    EXPECT_TRUE(list.ReplaceIfNearer(800, Place(9), db));
    EXPECT_FALSE(list.ReplaceIfNearer(100, Place(9), db));
}

TEST(PlaceResultList, SortOrder)
{
    CPlaceResultList list;
    list.SetSorted(false);
    list.Reset(8);
    auto add = [&](int id, uint32_t key, uint16_t line, int32_t p0, int32_t p1, int32_t p2) {
        CPlaceRecord r = Place(id);
        r.lineFlag = line;
        r.position[0] = p0;
        r.position[1] = p1;
        r.position[2] = p2;
        list.Offer(key, r, false, nullptr);
    };
    add(1, 0x80000000u, 0, 0, 0, 0);   // above 2^31: last
    add(2, 5, 1, 0, 0, 0);
    add(3, 5, 0, 0, 0, 0x10002);
    add(4, 5, 0, 0, 0, 0x20001);       // only the low half of word 2 counts
    add(5, 5, 0, 0, -3, 0x10002);      // word 1 is signed
    add(6, 5, 0, 0x00020001, 0, 2);
    add(7, 5, 0, 0x00010005, 0, 2);    // high half of word 0 before the low
    add(8, 1, 9, 0, 0, 0);
    list.Sort();
    EXPECT_EQ(Ids(list), (std::vector<int>{8, 4, 5, 3, 7, 6, 2, 1}));
    EXPECT_EQ(list.WorstKey(), 0x80000000u);
}

struct MergeCase {
    const char* what;
    int capacity;
    std::vector<uint32_t> merged;
    std::vector<uint32_t> other;
    std::vector<uint32_t> expected;
    std::vector<int16_t> maps;
};

TEST(PlaceResultList, Merge)
{
    const MergeCase cases[] = {
        {"into an empty list", 5, {}, {2, 4, 6}, {2, 4, 6}, {1, 1, 1}},
        {"into an empty list, cut to its capacity", 2, {}, {2, 4, 6}, {2, 4}, {1, 1}},
        {"interleaved", 6, {1, 5}, {2, 4, 6}, {1, 2, 4, 5, 6}, {0, 1, 1, 0, 1}},
        {"equal keys: the merged entry first", 4, {3}, {3}, {3, 3}, {0, 1}},
        {"into a full list", 3, {1, 3, 5}, {2, 6}, {1, 2, 3}, {0, 1, 0}},
        {"after all of a full list", 3, {1, 3, 5}, {7, 8}, {1, 3, 5}, {0, 0, 0}},
        // Keys above 2^31 sort after small keys in both lists.
        {"keys above 2^31", 5, {5, 0x80000010u}, {7, 0x90000000u}, {5, 7, 0x80000010u, 0x90000000u}, {0, 1, 0, 1}},
    };
    for (const MergeCase& c : cases) {
        CPlaceResultList merged, other;
        merged.Reset(c.capacity);
        other.Reset(10);
        Fill(merged, c.merged, 1);
        Fill(other, c.other, 100);
        merged.Merge(other, 1);
        EXPECT_EQ(Keys(merged), c.expected) << c.what;
        std::vector<int16_t> maps;
        for (int i = 0; i < merged.Count(); ++i)
            maps.push_back(merged.At(i).mapIndex);
        EXPECT_EQ(maps, c.maps) << c.what;
        EXPECT_EQ(merged.WorstKey(), c.expected.back()) << c.what;
    }
}

TEST(PlaceResultCursor, Stepping)
{
    struct Step {
        int how;
        int code;
        int entry;   // -1: none delivered
    };
    const int visible = 3;
    const Step steps[] = {
        {kPlaceStepNext, kPlaceOk, 0},   // the first next after a reset delivers entry 0
        {kPlaceStepNext, kPlaceOk, 1},
        {kPlaceStepCurrent, kPlaceOk, 1},
        {kPlaceStepNext, kPlaceOk, 2},
        {kPlaceStepNext, kPlaceNoFurtherEntry, -1},
        {kPlaceStepNext, kPlaceNoFurtherEntry, -1},
        {kPlaceStepPrevious, kPlaceOk, 2},   // back from past the end: the last entry
        {kPlaceStepFirst, kPlaceOk, 0},
        {kPlaceStepPrevious, kPlaceNoFurtherEntry, -1},
        {kPlaceStepCurrent, kPlaceOk, 0},    // the index stays at 0
        {kPlaceStepLast, kPlaceOk, 2},
        {7, kPlaceBadState, -1},
    };
    CPlaceResultCursor cursor;
    cursor.Reset();
    int i = 0;
    for (const Step& s : steps) {
        int entry = -1;
        EXPECT_EQ(cursor.Step(s.how, visible, &entry), s.code) << "step " << i;
        EXPECT_EQ(entry, s.entry) << "step " << i;
        ++i;
    }
    CPlaceResultCursor empty;
    int entry = -1;
    EXPECT_EQ(empty.Step(kPlaceStepLast, 0, &entry), kPlaceIndexOutOfRange);
    EXPECT_EQ(empty.Step(kPlaceStepFirst, 0, &entry), kPlaceIndexOutOfRange);
    EXPECT_EQ(empty.Step(kPlaceStepNext, 0, &entry), kPlaceNoFurtherEntry);
    EXPECT_EQ(empty.StepTo(-1, 3), kPlaceIndexOutOfRange);
    EXPECT_EQ(empty.StepTo(3, 3), kPlaceIndexOutOfRange);
    EXPECT_EQ(empty.StepTo(2, 3), kPlaceOk);
    EXPECT_EQ(empty.Index(), 2);
}

}  // namespace
