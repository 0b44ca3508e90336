// Bitmap-font text on the solid canvas, on small hand-made fonts.
#include "BitmapFont.h"
#include "SolidCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint16_t kBack = 0x0841;
constexpr uint16_t kInk = 0xF800;
constexpr uint16_t kOutline = 0x001F;

// A strip from rows of hex digits, one pixel value a character ('.' is 0), packed from the most
// significant bits.
std::vector<uint8_t> Pack(const std::vector<std::string>& rows, int32_t bits, uint16_t rowBytes)
{
    std::vector<uint8_t> strip(rows.size() * rowBytes, 0);
    const size_t perByte = 8 / static_cast<size_t>(bits);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t p = 0; p < rows[r].size(); ++p) {
            const uint32_t v =
                rows[r][p] == '.' ? 0 : std::stoul(rows[r].substr(p, 1), nullptr, 16);
            strip[r * rowBytes + p / perByte] |=
                static_cast<uint8_t>(v << ((perByte - 1 - p % perByte) * bits));
        }
    return strip;
}

// 'A' 3 wide, 'B' 5 wide, 'C' 2 wide in one bit a pixel, height 4; 'x' (4) and 'y' (2) in a
// second range with its own stride.
struct OneBitFont {
    OneBitFont()
        : strip(Pack({"1.11...1.1", "1.1.1.1.11", "111.1.1.1.", "1.11111..1"}, 1, 2)),
          second(Pack({"1111.1", "1....1", "1111.1", "....11"}, 1, 3))
    {
        font.format = BitmapFont::kOneBit;
        font.height = 4;
        font.rowBytes = 2;
        font.firstChar = 'A';
        font.lastChar = 'C';
        font.offsets = offsets;
        font.bitmap = strip.data();
        font.next = &tail;
        tail.format = BitmapFont::kTwoBits;  // only the first range's format counts
        tail.height = 9;
        tail.rowBytes = 3;
        tail.firstChar = 'x';
        tail.lastChar = 'y';
        tail.offsets = tailOffsets;
        tail.bitmap = second.data();
    }
    const uint16_t offsets[4] = {0, 3, 8, 10};
    const uint16_t tailOffsets[3] = {0, 4, 6};
    std::vector<uint8_t> strip, second;
    BitmapFont font, tail;
};

struct Bitmap {
    Bitmap(int32_t w, int32_t h, uint16_t back = kBack)
        : width(w), pixels(static_cast<size_t>(w) * h, back), canvas(pixels.data(), w, h) {}
    uint16_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // '1' ink, '2' outline, '.' background.
    std::vector<std::string> Picture(int32_t x, int32_t y, int32_t w, int32_t h) const
    {
        std::vector<std::string> rows;
        for (int32_t r = y; r < y + h; ++r) {
            std::string row;
            for (int32_t c = x; c < x + w; ++c)
                row += At(c, r) == kInk       ? '1'
                       : At(c, r) == kOutline ? '2'
                       : At(c, r) == kBack    ? '.'
                                              : '?';
            rows.push_back(row);
        }
        return rows;
    }
    int32_t Touched() const
    {
        int32_t n = 0;
        for (uint16_t p : pixels)
            n += p != kBack;
        return n;
    }
    int32_t width;
    std::vector<uint16_t> pixels;
    SolidCanvas canvas;
};

TEST(BitmapText, OneBitGlyphsSideBySideAcrossRanges)
{
    OneBitFont one;
    Bitmap b(32, 16);
    b.canvas.DrawBitmapText(u"ABxCy", &one.font, 2, 3, kInk, kOutline);
    const std::vector<std::string> expected = {"1.11...11111.1.1", "1.1.1.1.1...11.1",
                                               "111.1.1.11111..1", "1.11111......111"};
    EXPECT_EQ(b.Picture(2, 3, 16, 4), expected);
    EXPECT_EQ(b.Touched(), 38);  // nothing outside the text's box

    // A character in no range leaves no gap.
    Bitmap skipped(32, 16), plain(32, 16);
    skipped.canvas.DrawBitmapText(u"A?B\u0416C", &one.font, 2, 3, kInk, kOutline);
    plain.canvas.DrawBitmapText(u"ABC", &one.font, 2, 3, kInk, kOutline);
    EXPECT_EQ(skipped.pixels, plain.pixels);
}

TEST(BitmapText, ClippedTextIsTheUnclippedTextInsideTheClip)
{
    // Pen left of clipLeft, rows above clipTop, glyphs cut at clipRight and clipBottom.
    OneBitFont one;
    constexpr int32_t kMargin = 8;
    const int32_t positions[][2] = {{-4, 3}, {-1, -2}, {2, 3}, {20, 13}, {-9, 1}, {5, -3}};
    const int32_t clips[][4] = {{0, 32, 0, 16}, {3, 12, 4, 6}, {1, 2, 0, 16}, {10, 30, 2, 15}};
    for (const auto& at : positions) {
        Bitmap whole(32 + 2 * kMargin, 16 + 2 * kMargin);
        whole.canvas.DrawBitmapText(u"ABxCyAB", &one.font, at[0] + kMargin, at[1] + kMargin, kInk,
                                    kOutline);
        for (const auto& k : clips) {
            Bitmap part(32, 16);
            part.canvas.SetClipRect(k[0], k[1], k[2], k[3]);
            part.canvas.DrawBitmapText(u"ABxCyAB", &one.font, at[0], at[1], kInk, kOutline);
            for (int32_t y = 0; y < 16; ++y)
                for (int32_t x = 0; x < 32; ++x) {
                    const bool inside = x >= k[0] && x < k[1] && y >= k[2] && y < k[3];
                    ASSERT_EQ(part.At(x, y), inside ? whole.At(x + kMargin, y + kMargin) : kBack)
                        << "text at " << at[0] << "," << at[1] << " clip " << k[0] << "," << k[2]
                        << " pixel " << x << "," << y;
                }
        }
    }
    // Starting at clipRight, or wholly above clipTop: nothing.
    Bitmap b(32, 16);
    b.canvas.SetClipRect(0, 20, 0, 16);
    b.canvas.DrawBitmapText(u"ABC", &one.font, 20, 3, kInk, kOutline);
    b.canvas.DrawBitmapText(u"ABC", &one.font, 0, -5, kInk, kOutline);
    EXPECT_EQ(b.Touched(), 0);
}

TEST(BitmapText, TwoAndFourBitGlyphs)
{
    // Two bits: 1 ink, 2 and 3 outline, 0 leaves the pixel.
    const std::vector<uint8_t> two = Pack({"1230.21"}, 2, 2);
    const uint16_t twoOffsets[] = {0, 7};
    BitmapFont twoBit;
    twoBit.format = BitmapFont::kTwoBits;
    twoBit.height = 1;
    twoBit.rowBytes = 2;
    twoBit.firstChar = twoBit.lastChar = 'a';
    twoBit.offsets = twoOffsets;
    twoBit.bitmap = two.data();
    Bitmap b(16, 4);
    b.canvas.DrawBitmapText(u"a", &twoBit, 1, 1, kInk, kOutline);
    EXPECT_EQ(b.Picture(0, 1, 9, 1), std::vector<std::string>{".122..21."});

    // Four bits, in both format values: 15 gives 15/16 of each channel, 8 half, 1 a sixteenth,
    // 0 nothing; white over black.
    const std::vector<uint8_t> four = Pack({"F81.0"}, 4, 3);
    const uint16_t fourOffsets[] = {0, 5};
    for (uint8_t format : {BitmapFont::kFourBits, BitmapFont::kFourBitsToo}) {
        BitmapFont fourBit;
        fourBit.format = format;
        fourBit.height = 1;
        fourBit.rowBytes = 3;
        fourBit.firstChar = fourBit.lastChar = 'a';
        fourBit.offsets = fourOffsets;
        fourBit.bitmap = four.data();
        Bitmap f(8, 2, 0);
        f.canvas.DrawBitmapText(u"a", &fourBit, 0, 0, 0xFFFF, 0);
        EXPECT_EQ(f.At(0, 0), (29 << 11) | (59 << 5) | 29);
        EXPECT_EQ(f.At(1, 0), (15 << 11) | (31 << 5) | 15);
        EXPECT_EQ(f.At(2, 0), (1 << 11) | (3 << 5) | 1);
        EXPECT_EQ(f.At(3, 0), 0);
        EXPECT_EQ(f.At(4, 0), 0);
    }
}

TEST(BitmapText, UnusableFontsDrawNothing)
{
    OneBitFont one;
    Bitmap b(32, 16);
    for (uint8_t format : {0, 3, 6, 7}) {
        one.font.format = format;
        b.canvas.DrawBitmapText(u"ABC", &one.font, 2, 2, kInk, kOutline);
    }
    one.font.format = BitmapFont::kOneBit;
    b.canvas.DrawBitmapText(nullptr, &one.font, 2, 2, kInk, kOutline);
    b.canvas.DrawBitmapText(u"ABC", nullptr, 2, 2, kInk, kOutline);
    EXPECT_EQ(b.Touched(), 0);

    // Offsets beyond the strip's row are not read past it.
    const uint8_t strip[2] = {0xFF, 0xFF};
    const uint16_t wide[] = {0, 200};
    BitmapFont bad;
    bad.format = BitmapFont::kOneBit;
    bad.height = 2;
    bad.rowBytes = 1;
    bad.firstChar = bad.lastChar = 'a';
    bad.offsets = wide;
    bad.bitmap = strip;
    b.canvas.DrawBitmapText(u"aa", &bad, 0, 0, kInk, kOutline);
    EXPECT_EQ(b.Touched(), 16);
}

}  // namespace
