// Images drawn onto the canvas: clipping, the colour key and 32-bit alpha pixels.
#include "DualCanvas.h"
#include "MapImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class ImageDraw : public ::testing::Test {
protected:
    static constexpr int32_t kW = 16;
    static constexpr int32_t kH = 8;
    ImageDraw() : pixels(kW * kH, 0), canvas(0, pixels.data(), kW, kH)
    {
        // 10 x 2, pixel value 1 + column + 100 x row.
        for (uint16_t r = 0; r < 2; ++r)
            for (uint16_t c = 0; c < 10; ++c)
                texels[r * 10 + c] = static_cast<uint16_t>(1 + c + 100 * r);
        image.width = 10;
        image.height = 2;
        image.pixels = texels;
    }
    uint16_t At(int32_t x, int32_t y) const { return pixels[y * kW + x]; }
    int32_t Written() const
    {
        int32_t n = 0;
        for (uint16_t p : pixels)
            n += p != 0;
        return n;
    }

    uint16_t texels[20];
    MapImage image;
    std::vector<uint16_t> pixels;
    DualCanvas canvas;
};

TEST_F(ImageDraw, ClipsAtEachSide)
{
    struct Case {
        int32_t x, y;
        int32_t firstImageColumn, firstBitmapColumn, columns, rows;
    };
    // Clip rectangle columns 0..15 (left) or 2..11, rows 0..7.
    const Case cases[] = {
        {-3, 0, 3, 0, 7, 2},   // image columns 3..9 at 0..6
        {kW, 0, 0, 0, 0, 0},   // at clipRight: nothing
        {kW - 1, 0, 0, kW - 1, 1, 2},  // at clipRight - 1: the first column only
        {-10, 0, 0, 0, 0, 0},  // entirely left
        {0, -1, 0, 0, 10, 1},  // the first row dropped
        {0, kH - 1, 0, 0, 10, 1},
    };
    for (const Case& c : cases) {
        std::fill(pixels.begin(), pixels.end(), 0);
        canvas.DrawImage(c.x, c.y, &image);
        EXPECT_EQ(Written(), c.columns * c.rows) << c.x << "," << c.y;
        if (c.columns == 0)
            continue;
        const int32_t row0 = c.y < 0 ? 0 : c.y;
        const int32_t imageRow0 = c.y < 0 ? -c.y : 0;
        EXPECT_EQ(At(c.firstBitmapColumn, row0), texels[imageRow0 * 10 + c.firstImageColumn])
            << c.x << "," << c.y;
    }
    // A narrower clip rectangle cuts on both sides.
    std::fill(pixels.begin(), pixels.end(), 0);
    canvas.SetClipRect(2, 12, 1, 8);
    canvas.DrawImage(0, 0, &image);
    EXPECT_EQ(Written(), 8);
    EXPECT_EQ(At(2, 1), texels[10 + 2]);
    EXPECT_EQ(At(9, 1), texels[10 + 9]);
}

TEST_F(ImageDraw, KeyAndEmptyImages)
{
    image.flags = MapImage::kFlagColourKey;
    image.keyColour = 0x12340000u | texels[4];
    pixels.assign(pixels.size(), 0x5555);
    canvas.DrawImage(0, 0, &image);
    EXPECT_EQ(At(4, 0), 0x5555);
    EXPECT_EQ(At(3, 0), texels[3]);
    EXPECT_EQ(At(4, 1), texels[14]);

    pixels.assign(pixels.size(), 0);
    MapImage none = image;
    none.pixels = nullptr;
    canvas.DrawImage(0, 0, &none);
    none = image;
    none.width = 0;
    canvas.DrawImage(0, 0, &none);
    canvas.DrawImage(0, 0, nullptr);
    EXPECT_EQ(Written(), 0);
}

TEST_F(ImageDraw, AlphaPixels)
{
    struct Case {
        uint32_t pixel;
        uint16_t over;
        uint16_t want;
    };
    const Case cases[] = {{0xFFFFFFFFu, 0x0000, 0xFFFF}, {0x07FFFFFFu, 0x1234, 0x1234},
                          {0x8000F800u, 0x0000, 0x7800}, {0xF8001234u, 0xFFFF, 0x1234}};
    for (const Case& c : cases) {
        // 32-bit words behind the record's 16-bit pointer, at an odd 16-bit offset on purpose.
        uint16_t store[3];
        std::memcpy(store + 1, &c.pixel, sizeof c.pixel);
        MapImage one;
        one.flags = 0x80;
        one.width = 1;
        one.height = 1;
        one.pixels = store + 1;
        pixels[0] = c.over;
        canvas.DrawImage(0, 0, &one);
        EXPECT_EQ(At(0, 0), c.want) << std::hex << c.pixel;
    }
}

}  // namespace
