// The MIF coder and decoder: the stream's exact bytes for known input, round trips through both
// coders, and malformed streams refused without a byte read or written outside the buffers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CMifTestWriter.h"
#include "cvnMifCodec.h"

using cvnMifTesting::CMifTestWriter;
using cvnMifTesting::MifItem;

namespace {

// The coder's stream of plain; ok is false when it refuses.
struct Compressed {
    bool ok = false;
    std::string stream;
};

Compressed Compress(const std::string& plain)
{
    std::vector<uint8_t> out(plain.size() + kMifCompressSlack);
    size_t written = 0;
    Compressed result;
    result.ok = cvnMifCompress(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), out.data(), out.size(),
                               &written);
    if (result.ok) {
        result.stream.assign(reinterpret_cast<const char*>(out.data()), written);
    }
    return result;
}

// Decompresses from a buffer of exactly the stream's size into one of exactly room bytes, so
// that ASan sees any access beyond either; the bytes produced go to plain.
ptrdiff_t Decompress(const std::string& stream, size_t room, std::string* plain = nullptr)
{
    const std::vector<uint8_t> in(stream.begin(), stream.end());
    std::vector<uint8_t> out(room);
    const ptrdiff_t produced = cvnMifDecompress(in.data(), in.size(), out.data(), out.size());
    if (plain != nullptr && produced >= 0) {
        plain->assign(out.begin(), out.begin() + produced);
    }
    return produced;
}

std::string Distinct(size_t n)
{
    std::string bytes;
    for (size_t i = 0; i < n; ++i) {
        bytes.push_back(static_cast<char>(i * 7 + 1));
    }
    return bytes;
}

std::string Random(std::mt19937& random, size_t n)
{
    std::string bytes(n, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

TEST(MifCodec, ThirtyTwoEqualBytesGiveTheStreamOfTheFormat)
{
    const std::string plain(32, 'A');
    const std::string expected = std::string("\x02\x00" "A" "\x0F\x01", 5) + std::string(14, 'A') +
                                 std::string("\x00\x00" "A", 3);
    const Compressed packed = Compress(plain);
    ASSERT_TRUE(packed.ok);
    EXPECT_EQ(packed.stream, expected);
    std::string back;
    EXPECT_EQ(Decompress(packed.stream, plain.size(), &back), 32);
    EXPECT_EQ(back, plain);
}

TEST(MifCodec, ShortInputIsLiteralsBehindOneControlWordPerGroup)
{
    const struct {
        size_t n;
        size_t streamLength;
    } cases[] = {{0, 0}, {1, 3}, {15, 17}, {16, 18}, {17, 21}, {32, 36}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const std::string plain = Distinct(c.n);
        const Compressed packed = Compress(plain);
        ASSERT_TRUE(packed.ok);
        EXPECT_EQ(packed.stream.size(), c.streamLength);
        if (c.n > 0) {
            EXPECT_EQ(packed.stream.substr(0, 2), std::string(2, '\0'));
            EXPECT_EQ(packed.stream.substr(2, std::min<size_t>(c.n, 16)), plain.substr(0, 16));
        }
        std::string back;
        EXPECT_EQ(Decompress(packed.stream, c.n, &back), static_cast<ptrdiff_t>(c.n));
        EXPECT_EQ(back, plain);
    }
}

TEST(MifCodec, AGroupEndingWithTheInputLeavesNoControlWord)
{
    // 'A' then 15 copies of 16 bytes: exactly 16 items, 241 bytes. The table holds the last
    // position tried, so copies after the first reach 16 back.
    const std::string plain(241, 'A');
    const Compressed packed = Compress(plain);
    ASSERT_TRUE(packed.ok);
    std::string expected = std::string("\xFE\xFF" "A" "\x0F\x01", 5);
    for (int i = 0; i < 14; ++i) {
        expected += std::string("\x0F\x10", 2);
    }
    EXPECT_EQ(packed.stream, expected);
    std::string back;
    EXPECT_EQ(Decompress(packed.stream, plain.size(), &back), 241);
    EXPECT_EQ(back, plain);
}

TEST(MifCodec, RandomDataIsRefusedAndPicturesGoBothWays)
{
    std::mt19937 random(61);
    EXPECT_FALSE(Compress(Random(random, 4096)).ok);
    EXPECT_FALSE(Compress(Random(random, 40)).ok);

    for (const uint8_t code : {cvnMifTesting::kRgb16, cvnMifTesting::kArgb8565}) {
        for (const uint32_t width : {5u, 37u, 240u}) {
            SCOPED_TRACE(testing::Message() << int{code} << " " << width);
            const std::string rows = CMifTestWriter::PixelRows(code, width, 40, width);
            const Compressed packed = Compress(rows);
            ASSERT_TRUE(packed.ok);
            EXPECT_LT(packed.stream.size(), rows.size());
            std::string back;
            EXPECT_EQ(Decompress(packed.stream, rows.size(), &back), static_cast<ptrdiff_t>(rows.size()));
            EXPECT_EQ(back, rows);
            // A stream of the test writer's own coder, with other matches and offsets up to 4095.
            const std::string other = CMifTestWriter::Compress(rows);
            EXPECT_EQ(Decompress(other, rows.size(), &back), static_cast<ptrdiff_t>(rows.size()));
            EXPECT_EQ(back, rows);
        }
    }
}

TEST(MifCodec, TheCoderNeedsItsSlack)
{
    const std::string plain(64, 'A');
    std::vector<uint8_t> out(plain.size() + kMifCompressSlack - 1);
    size_t written = 0;
    EXPECT_FALSE(cvnMifCompress(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), out.data(), out.size(),
                                &written));
}

TEST(MifCodec, MalformedStreamsFailInsideTheirBuffers)
{
    const std::string abc = CMifTestWriter::PackItems(
        {MifItem::Literal('a'), MifItem::Literal('b'), MifItem::Literal('c'), MifItem::Copy(3, 6)});   // "abcabcabc"
    ASSERT_EQ(Decompress(abc, 9), 9);
    const std::string sixteen = CMifTestWriter::PackItems(std::vector<MifItem>(16, MifItem::Literal('s')));
    std::string longLiterals;
    for (int i = 0; i < 40; ++i) {
        longLiterals += CMifTestWriter::PackItems(std::vector<MifItem>(16, MifItem::Literal('x')));
    }
    const struct {
        const char* what;
        std::string stream;
        size_t room;
    } cases[] = {
        {"copy item cut", abc.substr(0, abc.size() - 1), 16},
        {"control word cut", sixteen + std::string(1, '\x01'), 32},
        {"offset before the start", CMifTestWriter::PackItems({MifItem::Literal('a'), MifItem::Copy(2, 3)}), 16},
        {"offset 0", CMifTestWriter::PackItems({MifItem::Literal('a'), MifItem::Copy(0, 3)}), 16},
        {"offset 0 first", CMifTestWriter::PackItems({MifItem::Copy(0, 16)}), 16},
        {"literal beyond the output", abc, 2},
        {"copy beyond the output", abc, 8},
        {"overflow in the last group", longLiterals, 640 - 1},
        {"offset 0 on the fast path", longLiterals + CMifTestWriter::PackItems(std::vector<MifItem>(16, MifItem::Copy(0, 16))), 4096},
        {"offset beyond on the fast path",
         CMifTestWriter::PackItems(std::vector<MifItem>(17, MifItem::Copy(4095, 16))), 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Decompress(c.stream, c.room), -1);
    }
    // An empty group at the end is harmless.
    std::string back;
    EXPECT_EQ(Decompress(sixteen + std::string(2, '\0'), 16, &back), 16);
    EXPECT_EQ(back, std::string(16, 's'));
}

TEST(MifCodec, CopiesRepeatTheBytesTheyProduce)
{
    std::mt19937 random(7);
    std::vector<MifItem> items;
    for (int i = 0; i < 20; ++i) {
        items.push_back(MifItem::Literal(static_cast<uint8_t>(random())));
    }
    // Every offset that overlaps a copy of 16 and some that don't, on both decoder paths.
    for (uint16_t offset = 1; offset <= 20; ++offset) {
        items.push_back(MifItem::Copy(offset, 16));
        items.push_back(MifItem::Copy(offset, static_cast<uint8_t>(1 + offset % 16)));
    }
    const std::string expected = CMifTestWriter::Expand(items);
    std::string back;
    EXPECT_EQ(Decompress(CMifTestWriter::PackItems(items), expected.size(), &back),
              static_cast<ptrdiff_t>(expected.size()));
    EXPECT_EQ(back, expected);
}

}  // namespace
