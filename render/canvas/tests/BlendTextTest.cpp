// Bitmap-font text along a line on the blend canvas, and the mask it is rendered into.
#include "BitmapFont.h"
#include "BlendCanvas.h"
#include "CanvasBlend.h"
#include "MapImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint16_t kBack = 0x0000;
constexpr uint16_t kText = 0xFFFF;
constexpr uint16_t kHalo = 0x001F;

struct Mask {
    Mask(int32_t w, int32_t h) : bytes(static_cast<size_t>(w) * h, 0)
    {
        image.width = static_cast<uint16_t>(w);
        image.height = static_cast<uint16_t>(h);
        image.bitsPerPixel = 8;
        image.pixels = reinterpret_cast<uint16_t*>(bytes.data());
    }
    uint8_t At(int32_t x, int32_t y) const { return bytes[static_cast<size_t>(y) * image.width + x]; }
    std::vector<uint8_t> bytes;
    MapImage image;
};

// One range of codes from 'A', every glyph solid (all bits set) in one bit a pixel.
struct SolidFont {
    SolidFont(std::vector<uint16_t> offs, uint8_t height, uint8_t format = BitmapFont::kOneBit,
              uint8_t fill = 0xFF)
        : offsets(std::move(offs))
    {
        font.format = format;
        font.height = height;
        font.rowBytes = static_cast<uint16_t>((offsets.back() * 4 + 7) / 8 + 1);
        strip.assign(static_cast<size_t>(font.rowBytes) * height, fill);
        font.firstChar = 'A';
        font.lastChar = static_cast<uint16_t>('A' + offsets.size() - 2);
        font.offsets = offsets.data();
        font.bitmap = strip.data();
    }
    std::vector<uint16_t> offsets;
    std::vector<uint8_t> strip;
    BitmapFont font;
};

struct Bitmap {
    Bitmap(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, kBack),
                                   canvas(pixels.data(), w, h) {}
    uint16_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // The touched pixels' bounding box, x0 y0 x1 y1 inclusive; x0 = -1 when none.
    std::vector<int32_t> Touched() const
    {
        std::vector<int32_t> box{-1, -1, -1, -1};
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (At(x, y) != kBack) {
                    if (box[0] < 0 || x < box[0])
                        box[0] = x;
                    if (box[1] < 0)
                        box[1] = y;
                    box[2] = std::max(box[2], x);
                    box[3] = y;
                }
        return box;
    }
    int32_t width, height;
    std::vector<uint16_t> pixels;
    BlendCanvas canvas;
};

TEST(RotatedText, StraightTextSitsCentredOnItsHalo)
{
    SolidFont f({0, 40}, 12);  // one 40-pixel glyph, 12 high
    Bitmap b(100, 60);
    const char16_t text[] = {'A', 0};
    b.canvas.DrawRotatedText(text, &f.font, 50, 30, 1, 0, kText, kHalo);
    // The 40 x 12 mask's corner is (30, 24); the passes reach one pixel further each way, the
    // 31/32 splits another pixel right and down on the text's own pass.
    const std::vector<int32_t> box = b.Touched();
    EXPECT_EQ(box, (std::vector<int32_t>{30, 24, 71, 37}));
    EXPECT_EQ(b.At(31, 24), CanvasBlend::Blend(kHalo, kBack, 28));  // the top halo pass alone
    // Inside, the splits add up to full coverage again: the text pass covers the halo with
    // weight 31 (255 >> 3), red coming from the text alone.
    EXPECT_EQ((b.At(50, 30) >> 11) & 0x1F, (0x1F * 31) >> 5);
    EXPECT_EQ(b.canvas.GlyphMask().pixels, nullptr);  // no buffer between texts
}

TEST(RotatedText, ClippedAndSkippedPasses)
{
    SolidFont f({0, 20}, 8);
    const char16_t text[] = {'A', 0};
    {
        // Crossing the left edge: the bitmap's column 0 stays untouched.
        Bitmap b(40, 30);
        b.canvas.DrawRotatedText(text, &f.font, 4, 15, 1, 0, kText, kHalo);
        for (int32_t y = 0; y < 30; ++y)
            EXPECT_EQ(b.At(0, y), kBack);
        EXPECT_NE(b.At(2, 15), kBack);
    }
    {
        // The first halo pass lies wholly above the bitmap: nothing is drawn at all.
        Bitmap b(40, 30);
        b.canvas.DrawRotatedText(text, &f.font, 20, -9 + 4 - 1, 1, 0, kText, kHalo);
        EXPECT_EQ(b.Touched()[0], -1);
    }
    {
        // No text, no font, codes in no range, a zero direction: nothing, and no fault.
        Bitmap b(40, 30);
        const char16_t none[] = {'z', 'q', 0};
        const char16_t empty[] = {0};
        b.canvas.DrawRotatedText(none, &f.font, 20, 15, 1, 0, kText, kHalo);
        b.canvas.DrawRotatedText(empty, &f.font, 20, 15, 1, 1, kText, kHalo);
        b.canvas.DrawRotatedText(text, nullptr, 20, 15, 1, 1, kText, kHalo);
        b.canvas.DrawRotatedText(nullptr, &f.font, 20, 15, 1, 1, kText, kHalo);
        EXPECT_EQ(b.Touched()[0], -1);
        b.canvas.DrawRotatedText(text, &f.font, 20, 15, 0, 0, kText, kHalo);
        EXPECT_NE(b.Touched()[0], -1);
    }
}

TEST(RotatedText, SteepTextRunsAlongItsDirection)
{
    SolidFont f({0, 30}, 6);
    const char16_t text[] = {'A', 0};
    Bitmap b(80, 80);
    b.canvas.DrawRotatedText(text, &f.font, 40, 40, 0, 1, kText, kHalo);
    const std::vector<int32_t> box = b.Touched();
    // A quarter turn: 6 wide, 30 high around (40, 40), plus the halo.
    EXPECT_EQ(box[2] - box[0] + 1, 6 + 2);
    EXPECT_EQ(box[3] - box[1] + 1, 30 + 2);
}

TEST(TextMask, PixelFormatsAndPositions)
{
    {
        // Four bits: nibbles 15 and 1 write 255 and 17.
        SolidFont f({0, 2}, 1, BitmapFont::kFourBits, 0xF1);
        Mask m(4, 1);
        const char16_t text[] = {'A', 0};
        RenderTextIntoMask(m.image, text, &f.font, 0, 0, 200, 100);
        EXPECT_EQ(m.bytes, (std::vector<uint8_t>{255, 17, 0, 0}));
    }
    {
        // Two bits: 1 is ink, 2 and 3 the second value.
        SolidFont f({0, 4}, 1, BitmapFont::kTwoBits, 0x1B);  // 00 01 10 11
        Mask m(4, 1);
        const char16_t text[] = {'A', 0};
        RenderTextIntoMask(m.image, text, &f.font, 0, 0, 200, 100);
        EXPECT_EQ(m.bytes, (std::vector<uint8_t>{0, 200, 100, 100}));
    }
    {
        // A glyph 5 wide starting at x = -3 draws its columns 3 and 4 into mask columns 0 and 1;
        // a code in no range adds nothing, the next glyph starts where it would have.
        SolidFont f({0, 5, 7}, 2, BitmapFont::kOneBit, 0);
        f.strip = {0x1C, 0x00, 0x1C, 0x00};  // strip columns 3, 4 (of A) and 5 (of B) set
        f.font.rowBytes = 2;
        f.font.bitmap = f.strip.data();
        Mask m(6, 3);
        const char16_t text[] = {'A', 'z', 'B', 0};
        RenderTextIntoMask(m.image, text, &f.font, -3, 1, 255, 0);
        // A's columns 3 and 4 land in mask columns 0 and 1, B's 5 and 6 in 2 and 3.
        EXPECT_EQ(m.At(0, 1), 255);
        EXPECT_EQ(m.At(1, 1), 255);
        EXPECT_EQ(m.At(2, 1), 255);
        EXPECT_EQ(m.At(3, 1), 0);
        EXPECT_EQ(m.At(0, 0), 0);
        EXPECT_EQ(m.At(1, 2), 255);
    }
}

}  // namespace
