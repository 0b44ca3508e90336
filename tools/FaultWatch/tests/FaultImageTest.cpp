#include "FaultImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FaultImage, HeaderChecks)
{
    struct Case {
        uint8_t kind, check;
        uint16_t width, height;
        bool valid;
    };
    const Case cases[] = {{0x02, 32, 200, 100, true},  {0x82, 32, 2000, 2000, true}, {0x02, 33, 200, 100, false},
                          {0x10, 32, 200, 100, false}, {0x82, 32, 2001, 10, false},  {0x82, 32, 10, 2001, false}};
    for (const Case& c : cases) {
        const uint8_t bytes[16] = {c.kind, c.check, uint8_t(c.width), uint8_t(c.width >> 8), uint8_t(c.height),
                                   uint8_t(c.height >> 8)};
        const FaultImageHeader header = ReadFaultImageHeader(bytes);
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
        EXPECT_EQ(FaultImageHeaderValid(header), c.valid) << int(c.kind) << " " << int(c.check) << " " << c.width;
    }
}

TEST(FaultImage, PackedNumbers)
{
    struct Case {
        std::vector<uint8_t> bytes;
        bool ok;
        uint32_t value;
        std::size_t used;
    };
    const Case cases[] = {{{0x05}, true, 5, 1},           {{0x85, 0x01}, true, 133, 2},
                          {{0x80, 0x80, 0x01}, true, 16384, 3}, {{0xFF, 0xFF, 0xFF}, true, 4194303, 3},
                          {{0x85}, false, 0, 1},          {{0x80, 0x80}, false, 0, 2}, {{}, false, 0, 0}};
    for (const Case& c : cases) {
        std::size_t position = 0;
        uint32_t value = 0;
        EXPECT_EQ(ReadPackedNumber(c.bytes, position, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(position, c.used);
        }
    }
}

// A plain image of one row: the red plane after the two offsets, green and blue where they point.
std::vector<uint8_t> PlainStream(const std::vector<uint8_t>& red, const std::vector<uint8_t>& green,
                                 const std::vector<uint8_t>& blue)
{
    std::vector<uint8_t> stream {12, 0, 0};
    stream.insert(stream.end(), red.begin(), red.end());
    stream[1] = uint8_t(stream.size());
    stream.insert(stream.end(), green.begin(), green.end());
    stream[2] = uint8_t(stream.size());
    stream.insert(stream.end(), blue.begin(), blue.end());
    return stream;
}

TEST(FaultImage, RunsCoverTheirPixelsAcrossRows)
{
    // Red: 0xE5 0x02 covers 10 pixels with 5, then 0x25 two with 5... as the runs say; green:
    // 0xC7 0x00 covers 4 with 7, then 0xC9 0x04 eight with 9; blue: one run of twelve with 3.
    const std::vector<uint8_t> stream = PlainStream({0xE5, 0x02, 0x3F}, {0xC7, 0x00, 0xC9, 0x04}, {0xE3, 0x04});
    std::vector<uint16_t> pixels(12, 0xAAAA);
    ASSERT_TRUE(MixImage(kFaultImagePlain, 4, 3, stream, reinterpret_cast<uint8_t*>(pixels.data()), 8));
    for (int i = 0; i < 12; ++i) {
        const uint16_t red = i < 10 ? 5 : 31;
        const uint16_t green = i < 4 ? 7 : 9;
        EXPECT_EQ(pixels[std::size_t(i)], uint16_t(red * 2048 + green * 32 + 3)) << i;
    }
}

TEST(FaultImage, StreamsThatEndTooSoonOrStartWrongFail)
{
    std::vector<uint16_t> pixels(16, 0);
    auto* bytes = reinterpret_cast<uint8_t*>(pixels.data());
    // Runs that cover fewer pixels than the image has: the decoder stops at the stream's end.
    EXPECT_FALSE(MixImage(kFaultImagePlain, 4, 4, PlainStream({0x25}, {0x41}, {0x25}), bytes, 8));
    // A packed number cut off, a plane offset past the end, the wrong first byte, no stream.
    EXPECT_FALSE(MixImage(kFaultImagePlain, 1, 1, PlainStream({0x01}, {0x01}, {0xE5}), bytes, 8));
    EXPECT_FALSE(MixImage(kFaultImagePlain, 1, 1, std::vector<uint8_t>{12, 0x7F, 0x02, 0x01}, bytes, 8));
    std::vector<uint8_t> thirteen = PlainStream({0x01}, {0x01}, {0x01});
    thirteen[0] = 13;
    EXPECT_FALSE(MixImage(kFaultImagePlain, 1, 1, thirteen, bytes, 8));
    EXPECT_FALSE(MixImage(kFaultImageBlended, 1, 1, std::vector<uint8_t>{}, bytes, 8));
    EXPECT_TRUE(MixImage(kFaultImagePlain, 0, 5, std::vector<uint8_t>{}, bytes, 8));  // nothing to draw
}

// Four planes: red, green and blue at the offsets, alpha after them, blended over the words.
TEST(FaultImage, BlendingOverTheScreen)
{
    struct Case {
        uint8_t alpha;
        uint16_t below;
        uint16_t expected;
    };
    // Image red 31, green 62 (31 in 5 bits), blue 0.
    const auto mix = [](int32_t s, int32_t d, int32_t a, int32_t mask) { return (((s - d) * a + d * 32) >> 5) & mask; };
    const uint16_t white = 0x7FFF;
    const Case cases[] = {
        {0, 0x1234, 0x1234},
        {31, 0, uint16_t(mix(31 * 1024, 0, 31, 0x7C1F) + mix(31 * 32, 0, 31, 0x03E0))},
        {16, white, uint16_t(mix(31 * 1024, white & 0x7C1F, 16, 0x7C1F) + mix(31 * 32, white & 0x03E0, 16, 0x03E0))},
    };
    for (const Case& c : cases) {
        // Stream: 12, offsets of red, green, blue, then alpha; each plane one run of one pixel.
        const std::vector<uint8_t> stream {12, 7, 8, 9, c.alpha, 0, 0, 31, 62, 0};
        std::vector<uint8_t> words {uint8_t(c.below), uint8_t(c.below >> 8), 0, 0};
        ASSERT_TRUE(MixImage(kFaultImageBlended, 1, 1, std::vector<uint8_t>(stream.begin(), stream.end()), words.data(), 4));
        EXPECT_EQ(uint16_t(words[0] | words[1] << 8), c.expected) << int(c.alpha);
    }
}

}  // namespace
