// JPEG tiles against djpeg's fast-integer RGB output, and truncated or corrupt blocks.
#include "JpegDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

#include "reference/JpegTiles.inc"

struct TileCase {
    const char* name;
    const uint8_t* jpeg;
    size_t jpegSize;
    const uint8_t* rgb;
};

const TileCase kTiles[] = {
    {"baseline", kTileBaselineJpeg, sizeof kTileBaselineJpeg, kTileBaselineRgb},
    {"progressive", kTileProgressiveJpeg, sizeof kTileProgressiveJpeg, kTileProgressiveRgb},
    {"restart", kTileRestartJpeg, sizeof kTileRestartJpeg, kTileRestartRgb},
};

constexpr uint16_t kW = 45;
constexpr uint16_t kH = 35;

TEST(JpegDecoder, PacksTo565WithoutTheKeyColour)
{
    EXPECT_EQ(PackRgb565(255, 255, 255), 0xFFDF);
    EXPECT_EQ(PackRgb565(255, 251, 255), 0xFFDF);
    EXPECT_EQ(PackRgb565(255, 247, 255), 0xFFDF - 0x20);
    EXPECT_EQ(PackRgb565(0, 4, 0), 0x0020);
    EXPECT_EQ(PackRgb565(0xF8, 0, 0), 0xF800);
    EXPECT_EQ(PackRgb565(7, 3, 7), 0x0000);
    EXPECT_EQ(PackRgb565(0, 0, 0xFF), 0x001F);
}

TEST(JpegDecoder, MatchesDjpegOnEveryKindOfTile)
{
    for (const TileCase& tile : kTiles) {
        SCOPED_TRACE(tile.name);
        MapImage image;
        image.flags = MapImage::kFlagColourKey;
        image.keyColour = 0xFFFF;
        image.bitsPerPixel = 0;
        ASSERT_TRUE(DecodeJpegImage(tile.jpeg, static_cast<int32_t>(tile.jpegSize), image));
        ASSERT_NE(image.pixels, nullptr);
        EXPECT_EQ(image.width, kW);
        EXPECT_EQ(image.height, kH);
        EXPECT_EQ(image.bitsPerPixel, 16);
        EXPECT_EQ(image.flags, MapImage::kFlagColourKey);
        EXPECT_EQ(image.keyColour, 0xFFFFu);
        int32_t differing = 0;
        bool white = false;
        for (size_t i = 0; i < size_t{kW} * kH; ++i) {
            const uint8_t* p = tile.rgb + i * 3;
            differing += image.pixels[i] != PackRgb565(p[0], p[1], p[2]);
            white |= image.pixels[i] == 0xFFDF;
            EXPECT_NE(image.pixels[i], 0xFFFF);
        }
        EXPECT_EQ(differing, 0);
        EXPECT_TRUE(white);
        delete[] image.pixels;
    }
}

TEST(JpegDecoder, WritesIntoTheCallersBufferWhenItFits)
{
    uint16_t w = 0, h = 0;
    ASSERT_TRUE(ReadJpegImageSize(kTileBaselineJpeg, sizeof kTileBaselineJpeg, w, h));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);

    // One guard pixel past the image stays untouched.
    std::vector<uint16_t> buffer(size_t{kW} * kH + 1, 0x1234);
    MapImage image;
    image.pixels = buffer.data();
    ASSERT_TRUE(DecodeJpegImage(kTileBaselineJpeg, sizeof kTileBaselineJpeg, image,
                                size_t{kW} * kH));
    EXPECT_EQ(image.pixels, buffer.data());
    EXPECT_EQ(buffer.back(), 0x1234);
    EXPECT_EQ(buffer[0], PackRgb565(kTileBaselineRgb[0], kTileBaselineRgb[1], kTileBaselineRgb[2]));

    // A buffer one pixel short is refused before anything is written.
    std::vector<uint16_t> small(size_t{kW} * kH - 1, 0x1234);
    MapImage refused;
    refused.pixels = small.data();
    EXPECT_FALSE(DecodeJpegImage(kTileBaselineJpeg, sizeof kTileBaselineJpeg, refused,
                                 small.size()));
    EXPECT_EQ(refused.pixels, small.data());
    EXPECT_EQ(small[0], 0x1234);
}

TEST(JpegDecoder, RefusesEmptyAndOverlongBlocks)
{
    MapImage image;
    EXPECT_FALSE(DecodeJpegImage(nullptr, 100, image));
    EXPECT_FALSE(DecodeJpegImage(kTileBaselineJpeg, 0, image));
    EXPECT_FALSE(DecodeJpegImage(kTileBaselineJpeg, -5, image));
    EXPECT_FALSE(DecodeJpegImage(kTileBaselineJpeg, kJpegMaxBlockBytes + 1, image));
    EXPECT_EQ(image.pixels, nullptr);
    const uint8_t notJpeg[] = {'P', '6', ' ', '1', ' ', '1', ' ', '2', '5', '5'};
    EXPECT_FALSE(DecodeJpegImage(notJpeg, sizeof notJpeg, image));
    EXPECT_EQ(image.pixels, nullptr);
}

// Every prefix of every tile: each returns (no hang, no exit) and none claims success, except
// the whole tile.
TEST(JpegDecoder, EveryTruncationFailsAndReturns)
{
    for (const TileCase& tile : kTiles) {
        SCOPED_TRACE(tile.name);
        for (size_t n = 1; n < tile.jpegSize; ++n) {
            // A copy of exactly n bytes, so ASan sees a read past the cut.
            std::vector<uint8_t> cut(tile.jpeg, tile.jpeg + n);
            MapImage image;
            const bool ok = DecodeJpegImage(cut.data(), static_cast<int32_t>(n), image);
            // The end-of-image marker itself may be cut and the image still complete.
            if (n + 2 < tile.jpegSize) {
                EXPECT_FALSE(ok) << n;
            }
            EXPECT_EQ(ok, image.pixels != nullptr) << n;
            delete[] image.pixels;
        }
    }
}

TEST(JpegDecoder, CorruptBytesNeverReadOutsideTheBlock)
{
    // Flipping bytes through the headers and the scan data: any result, but always a return
    // and never an image bigger than the header said.
    const TileCase& tile = kTiles[0];
    int32_t failed = 0;
    for (size_t at = 0; at < tile.jpegSize; at += 7) {
        std::vector<uint8_t> bad(tile.jpeg, tile.jpeg + tile.jpegSize);
        bad[at] ^= 0x5A;
        MapImage image;
        if (DecodeJpegImage(bad.data(), static_cast<int32_t>(bad.size()), image)) {
            EXPECT_LE(size_t{image.width} * image.height, kJpegMaxPixels);
        } else {
            EXPECT_EQ(image.pixels, nullptr);
            ++failed;
        }
        delete[] image.pixels;
    }
    EXPECT_GT(failed, 0);
}

}  // namespace
