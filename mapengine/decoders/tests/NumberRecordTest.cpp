#include "CNumberRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

// A stream over bytes; words are written high byte first, as the address database stores them.
class ByteStream : public INumberRecordStream {
public:
    ByteStream& B(uint8_t value)
    {
        bytes.push_back(value);
        return *this;
    }
    ByteStream& W(uint16_t value)
    {
        bytes.push_back(static_cast<uint8_t>(value >> 8));
        bytes.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    ByteStream& Ws(std::initializer_list<uint16_t> values)
    {
        for (uint16_t v : values) {
            W(v);
        }
        return *this;
    }
    bool ReadByte(uint32_t position, uint8_t& value) override
    {
        ++reads;
        if (position >= bytes.size()) {
            return false;
        }
        value = bytes[position];
        return true;
    }
    uint32_t Remaining(uint32_t position) const override
    {
        return position < bytes.size() ? static_cast<uint32_t>(bytes.size() - position) : 0;
    }

    std::vector<uint8_t> bytes;
    int reads = 0;
};

TEST(NumberRecordTest, NumbersAndTheirPartners)
{
    struct Case {
        uint8_t flags;
        std::vector<uint16_t> stored;   // in the order A, B, C, D of the flags
        uint16_t a, b, c, d;
    };
    const Case cases[] = {
        {0x88, {7}, 7, 0xFFFF, 7, 0xFFFF},            // A copied to C
        {0x28, {9}, 9, 0xFFFF, 9, 0xFFFF},            // C copied to A
        {0xA8, {1, 2}, 1, 0xFFFF, 2, 0xFFFF},         // both stored: no copy
        {0x80, {7}, 7, 0xFFFF, 0, 0xFFFF},            // no pair flag
        {0x44, {3}, 0, 3, 0, 3},                      // B copied to D
        {0x14, {4}, 0, 4, 0, 4},                      // D copied to B
        {0xF0, {1, 2, 3, 4}, 1, 2, 3, 4},
        {0x0C, {}, 0, 0xFFFF, 0, 0xFFFF},             // nothing stored: the defaults stay
    };
    for (const Case& c : cases) {
        ByteStream s;
        s.B(c.flags);
        for (uint16_t v : c.stored) {
            s.W(v);
        }
        s.Ws({0x0000, 0x8000});   // two empty lists
        CNumberRecord r;
        uint32_t position = 0;
        ASSERT_EQ(r.Decode(s, position), 1) << int(c.flags);
        EXPECT_EQ(position, s.bytes.size());
        EXPECT_EQ(r.numberA, c.a) << int(c.flags);
        EXPECT_EQ(r.numberB, c.b) << int(c.flags);
        EXPECT_EQ(r.numberC, c.c) << int(c.flags);
        EXPECT_EQ(r.numberD, c.d) << int(c.flags);
        EXPECT_EQ(r.list[0], nullptr);
        EXPECT_EQ(r.list[1], nullptr);
        EXPECT_EQ(r.count[0], 0);
        EXPECT_EQ(r.count[1], 0);
    }
}

TEST(NumberRecordTest, ValueWords)
{
    struct Case {
        std::vector<uint16_t> words;
        int32_t value;
        uint8_t flags;
    };
    const Case cases[] = {
        {{0x3FFF, 5}, -65531, 0},        // s = -1 extended
        {{0x1000}, -4096, 0},            // the smallest 13-bit number
        {{0x0FFF}, 4095, 0},
        {{0xC001}, 1, 3},                // both flag bits
        {{0x8000}, 0, 1},
        {{0x4000}, 0, 2},
        {{0x2000, 0xFFFF}, 65535, 0},
        {{0x2FFF, 0xFFFF}, 0x0FFFFFFF, 0},     // the largest 29-bit number
        {{0x3000, 0x0000}, -0x10000000, 0},    // the smallest
    };
    for (const Case& c : cases) {
        ByteStream s;
        s.B(0x00).Ws({0x0001, 0xAAAA, 0x8000});   // list 0 of one entry, list 1 empty
        for (uint16_t w : c.words) {
            s.W(w);
        }
        CNumberRecord r;
        uint32_t position = 0;
        ASSERT_EQ(r.Decode(s, position), 1) << c.words[0];
        EXPECT_EQ(position, s.bytes.size());
        ASSERT_EQ(r.count[0], 1);
        EXPECT_EQ(r.list[0][0].word, 0xAAAA);
        EXPECT_EQ(r.list[0][0].value, c.value) << c.words[0];
        EXPECT_EQ(r.list[0][0].flags, c.flags) << c.words[0];
    }
}

TEST(NumberRecordTest, SharedSecondListTakesTheFirstListsValues)
{
    // H1 names list 1 with two words; list 0 gets the same count, its words read next; only
    // list 0's values are stored.
    ByteStream s;
    s.B(0x02).Ws({0x8002, 11, 12, 21, 22, 0xC005, 0x3FFF, 5});
    CNumberRecord r;
    uint32_t position = 0;
    ASSERT_EQ(r.Decode(s, position), 1);
    EXPECT_EQ(position, s.bytes.size());
    ASSERT_EQ(r.count[0], 2);
    ASSERT_EQ(r.count[1], 2);
    EXPECT_EQ(r.list[1][0].word, 11);
    EXPECT_EQ(r.list[1][1].word, 12);
    EXPECT_EQ(r.list[0][0].word, 21);
    EXPECT_EQ(r.list[0][1].word, 22);
    for (int list = 0; list < 2; ++list) {
        EXPECT_EQ(r.list[list][0].value, 5);
        EXPECT_EQ(r.list[list][0].flags, 3);
        EXPECT_EQ(r.list[list][1].value, -65531);
        EXPECT_EQ(r.list[list][1].flags, 0);
    }
}

TEST(NumberRecordTest, CopiedSecondListHasItsOwnValues)
{
    ByteStream s;
    s.B(0x01).Ws({0x0002, 7, 8, /* list 0 values */ 1, 2, /* list 1 values */ 0x1000, 0x8003});
    CNumberRecord r;
    uint32_t position = 0;
    ASSERT_EQ(r.Decode(s, position), 1);
    ASSERT_EQ(r.count[1], 2);
    ASSERT_NE(r.list[0], r.list[1]);   // each list owns its array
    EXPECT_EQ(r.list[1][0].word, 7);
    EXPECT_EQ(r.list[1][1].word, 8);
    EXPECT_EQ(r.list[0][0].value, 1);
    EXPECT_EQ(r.list[0][1].value, 2);
    EXPECT_EQ(r.list[1][0].value, -4096);
    EXPECT_EQ(r.list[1][1].value, 3);
    EXPECT_EQ(r.list[1][1].flags, 1);
}

TEST(NumberRecordTest, TwoHeadersInEitherOrder)
{
    for (bool listOneFirst : {false, true}) {
        ByteStream s;
        if (listOneFirst) {
            s.B(0x00).Ws({0x8001, 50, 0x0002, 60, 61});
        } else {
            s.B(0x00).Ws({0x0002, 60, 61, 0x8001, 50});
        }
        s.Ws({0x0001, 0x0002, 0x0003});   // values of list 0, then list 1
        CNumberRecord r;
        uint32_t position = 0;
        ASSERT_EQ(r.Decode(s, position), 1);
        ASSERT_EQ(r.count[0], 2);
        ASSERT_EQ(r.count[1], 1);
        EXPECT_EQ(r.list[0][1].word, 61);
        EXPECT_EQ(r.list[1][0].word, 50);
        EXPECT_EQ(r.list[0][0].value, 1);
        EXPECT_EQ(r.list[0][1].value, 2);
        EXPECT_EQ(r.list[1][0].value, 3);
    }
}

TEST(NumberRecordTest, DamagedRecordsFailAndKeepWhatWasRead)
{
    const std::vector<uint8_t> whole = ByteStream().B(0xA0).Ws({1, 2, 0x0002, 60, 61, 0x8001, 50, 0x3000, 9, 2, 3}).bytes;
    // Every cut of a good record fails; the sanitizer build shows nothing leaks.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        ByteStream s;
        s.bytes.assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        CNumberRecord r;
        uint32_t position = 0;
        EXPECT_EQ(r.Decode(s, position), 0) << cut;
        EXPECT_LE(position, cut);
    }
    ByteStream s;
    s.bytes = whole;
    CNumberRecord r;
    uint32_t position = 0;
    ASSERT_EQ(r.Decode(s, position), 1);
    EXPECT_EQ(r.list[0][0].value, -0x10000000 + 9);

    // A count the stream cannot hold allocates nothing and reads no word.
    ByteStream huge;
    huge.B(0x00).Ws({0x7FFF, 1, 2, 3});
    CNumberRecord big;
    position = 0;
    EXPECT_EQ(big.Decode(huge, position), 0);
    EXPECT_EQ(big.list[0], nullptr);
    EXPECT_EQ(big.count[0], 0);
    EXPECT_EQ(huge.reads, 3);

    // A shared second list longer than what is left.
    ByteStream shared;
    shared.B(0x02).Ws({0x0003, 1, 2, 3, 4});
    CNumberRecord cut;
    position = 0;
    EXPECT_EQ(cut.Decode(shared, position), 0);
    EXPECT_EQ(cut.count[0], 3);
    EXPECT_EQ(cut.list[1], nullptr);

    // A second header naming the list already read would lose its words.
    ByteStream twice;
    twice.B(0x00).Ws({0x0001, 5, 0x0001, 6, 0, 0});
    CNumberRecord same;
    position = 0;
    EXPECT_EQ(same.Decode(twice, position), 0);
    EXPECT_EQ(same.count[0], 1);
    EXPECT_EQ(same.list[0][0].word, 5);
    EXPECT_EQ(same.list[1], nullptr);
}

TEST(NumberRecordTest, DecodingAgainReplacesTheLists)
{
    ByteStream s;
    s.B(0x00).Ws({0x0001, 5, 0x8001, 6, 1, 2}).B(0x01).Ws({0x0000, });
    CNumberRecord r;
    uint32_t position = 0;
    ASSERT_EQ(r.Decode(s, position), 1);
    ASSERT_EQ(r.count[1], 1);
    ASSERT_EQ(r.Decode(s, position), 1);   // the next record: both lists empty
    EXPECT_EQ(position, s.bytes.size());
    EXPECT_EQ(r.list[0], nullptr);
    EXPECT_EQ(r.list[1], nullptr);
    EXPECT_EQ(r.count[1], 0);
}

} // namespace
