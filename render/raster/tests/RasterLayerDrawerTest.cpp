// The raster layer over a double of the map service's raster interface: cache use per frame,
// the map-set clip, coverage, damaged tiles, the off-screen fill and the tilted frame's share
// of the cache.
#include "RasterLayerDrawer.h"

#include "DualCanvas.h"
#include "JpegDecoder.h"
#include "GroundProjection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

#include "reference/JpegTiles.inc"

struct FakeImage {
    RasterImageEntry entry;
    std::vector<uint8_t> data;
};

class FakeRasterSource : public IRasterImageSource {
public:
    uint32_t Select(const MapBox&, double, double) override
    {
        ++selects;
        return static_cast<uint32_t>(images.size());
    }
    RasterImageEntry Entry(uint32_t index) const override
    {
        entered.insert(index);
        return images.at(index).entry;
    }
    uint32_t DataLength(uint32_t index) override
    {
        return lengthOverride != 0 ? lengthOverride : static_cast<uint32_t>(images.at(index).data.size());
    }
    uint32_t Read(uint32_t index, uint8_t* buffer, uint32_t size) override
    {
        const std::vector<uint8_t>& data = images.at(index).data;
        const uint32_t n = std::min<uint32_t>(size, static_cast<uint32_t>(data.size()));
        std::copy_n(data.data(), n, buffer);
        return n;
    }
    MapBox MapSetBox(uint32_t setIndex) const override
    {
        auto it = setBoxes.find(setIndex);
        return it != setBoxes.end() ? it->second : MapBox{-1000, 1000, -1000, 1000};
    }
    uint32_t MapCount() const override
    {
        ++mapCounts;
        return 2;
    }
    MapBox MapBounds(uint32_t i) const override { return {double(i), double(i) + 1, 0, 1}; }
    double ViewScale() const override { return 1.0; }
    double ViewRotation() const override { return 0.0; }

    // Image i: key (i, 0, set), box b, 256 x 256 pixels of the committed tile.
    void Add(uint32_t i, const MapBox& b, uint32_t set = 0)
    {
        FakeImage image;
        image.entry.key = RasterTileKey{i, 0, set};
        image.entry.bounds = b;
        image.entry.width = 256;
        image.entry.height = 256;
        image.data.assign(kTile256Jpeg, kTile256Jpeg + sizeof kTile256Jpeg);
        images.push_back(image);
    }

    std::vector<FakeImage> images;
    std::map<uint32_t, MapBox> setBoxes;
    uint32_t lengthOverride = 0;
    int32_t selects = 0;
    mutable int32_t mapCounts = 0;
    mutable std::set<uint32_t> entered;
};

// The view: x 0..10, y 0..10 (north 0, south -10), drawn into 100 x 100 pixels.
const RasterViewArea kArea{0, 0, -10, 10};
const MapBox kBox{0, 10, 0, 10};

class RasterLayer : public ::testing::Test {
protected:
    static constexpr int32_t kW = 100;
    RasterLayer() : block(30 * RasterTileCache::kPageBytes), pixels(kW * kW, 0x0303), canvas(0, pixels.data(), kW, kW)
    {
        cache.Init(block.data(), block.size());
    }
    // An off-screen image of 100 x 100 key pixels.
    MapImage Target()
    {
        target.assign(kW * kW, 0xFFFF);
        MapImage image;
        image.width = image.height = kW;
        image.pixels = target.data();
        return image;
    }
    std::vector<uint8_t> block;
    RasterTileCache cache;
    FakeRasterSource source;
    std::vector<uint16_t> target;
    std::vector<uint16_t> pixels;
    DualCanvas canvas;
};

TEST_F(RasterLayer, AFrameNeverEvictsItsOwnTiles)
{
    for (uint32_t i = 0; i < 34; ++i)
        source.Add(i, kBox);
    RasterLayerDrawer drawer(source, cache);
    // Cache the first 28 tiles, then draw all 34: only 2 of the 6 others fit.
    {
        MapImage tile;
        ASSERT_TRUE(DecodeJpegImage(kTile256Jpeg, sizeof kTile256Jpeg, tile));
        for (uint32_t i = 0; i < 28; ++i)
            ASSERT_GE(cache.Insert(RasterTileKey{i, 0, 0}, tile), 0);
        delete[] tile.pixels;
    }
    MapImage image = Target();
    ASSERT_TRUE(drawer.DrawTiles(kBox, image));
    EXPECT_EQ(drawer.DecodedCount(), 6);
    EXPECT_EQ(drawer.InsertedCount(), 2);
    for (uint32_t i = 0; i < 30; ++i)
        EXPECT_GE(cache.Lookup(RasterTileKey{i, 0, 0}), 0) << i;
    EXPECT_EQ(cache.Lookup(RasterTileKey{30, 0, 0}), -1);
    // Every pixel is covered by the tile (which has no key colour).
    EXPECT_EQ(std::count(target.begin(), target.end(), 0xFFFF), 0);
}

TEST_F(RasterLayer, ImagesAreClippedToTheirMapSet)
{
    // The image covers the whole view; its set only the west half and the north 30 %.
    source.Add(0, kBox, 7);
    source.setBoxes[7] = MapBox{0, 5, 0, 3};
    RasterLayerDrawer drawer(source, cache);
    MapImage image = Target();
    ASSERT_TRUE(drawer.DrawTiles(kBox, image));
    for (int32_t y = 0; y < kW; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            const bool inside = x < 50 && y < 30;
            ASSERT_EQ(target[static_cast<size_t>(y * kW + x)] != 0xFFFF, inside) << x << "," << y;
        }
}

TEST_F(RasterLayer, CoverageByMode)
{
    RasterLayerDrawer drawer(source, cache);
    const RasterRect frame{0, 0, 99, 99};
    EXPECT_FALSE(drawer.HasRasterCoverage(0, kArea, frame));
    EXPECT_FALSE(drawer.HasRasterCoverage(2, kArea, frame));
    source.Add(0, kBox);
    EXPECT_FALSE(drawer.HasRasterCoverage(1, kArea, frame));
    EXPECT_TRUE(drawer.HasRasterCoverage(0, kArea, frame));
    EXPECT_TRUE(drawer.HasRasterCoverage(2, kArea, frame));  // (W + 1) x (H + 1) alone
    // A quarter of the view is not about half of it.
    source.images[0].entry.bounds = MapBox{0, 5, 0, 5};
    EXPECT_FALSE(drawer.HasRasterCoverage(2, kArea, frame));
    source.Add(1, MapBox{5, 10, 0, 5});
    EXPECT_TRUE(drawer.HasRasterCoverage(2, kArea, frame));
    EXPECT_EQ(source.selects, 6);
}

TEST_F(RasterLayer, DamagedTilesAreNeitherCachedNorDrawn)
{
    source.Add(0, MapBox{0, 5, 0, 10});
    source.Add(1, MapBox{5, 10, 0, 10});
    source.images[1].data.resize(source.images[1].data.size() / 2);  // cut in the scan
    RasterLayerDrawer drawer(source, cache);
    MapImage image = Target();
    ASSERT_TRUE(drawer.DrawTiles(kBox, image));
    EXPECT_EQ(drawer.InsertedCount(), 1);
    EXPECT_EQ(cache.Lookup(RasterTileKey{1, 0, 0}), -1);
    EXPECT_NE(target[50 * kW + 10], 0xFFFF);
    EXPECT_EQ(target[50 * kW + 90], 0xFFFF);

    // A length of 0 or past the cap is not read at all.
    for (uint32_t length : {1u << 23, 0xFFFFFFFFu}) {
        source.lengthOverride = length;
        cache.Clear();
        MapImage again = Target();
        ASSERT_TRUE(drawer.DrawTiles(kBox, again));
        EXPECT_EQ(std::count(target.begin(), target.end(), 0xFFFF), kW * kW) << length;
    }
}

TEST_F(RasterLayer, EveryOffScreenPixelStartsAsKeyEvenForAnOddCount)
{
    // 99 x 99 pixels: an odd count. Frame 1 covers everything, frame 2 only the west half; the
    // last pixel (east) must show the background again.
    cache.Clear();
    source.Add(0, kBox);
    RasterLayerDrawer drawer(source, cache);
    const RasterRect frame{0, 0, 99, 99};
    drawer.DrawRasterLayer(canvas, kArea, frame, 0, nullptr);
    EXPECT_NE(pixels[98 * kW + 98], 0x0303);
    std::fill(pixels.begin(), pixels.end(), 0x0303);
    source.images[0].entry.bounds = MapBox{0, 5, 0, 10};
    drawer.DrawRasterLayer(canvas, kArea, frame, 0, nullptr);
    EXPECT_NE(pixels[98 * kW + 0], 0x0303);
    EXPECT_EQ(pixels[98 * kW + 98], 0x0303);
}

TEST_F(RasterLayer, AnOffScreenImageTooLargeSkipsTheLayer)
{
    source.Add(0, kBox);
    RasterLayerDrawer drawer(source, cache);
    // 60000 x 60000 pixels would be 7.2 GB: refused, nothing thrown, nothing drawn.
    drawer.DrawRasterLayer(canvas, kArea, RasterRect{0, 0, 60000, 60000}, 0, nullptr);
    EXPECT_EQ(source.selects, 0);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x0303), kW * kW);
    RasterBuffer buffer;
    EXPECT_EQ(buffer.Ask(RasterBuffer::kMaxBytes + 1), nullptr);
    EXPECT_NE(buffer.Ask(1000), nullptr);
    EXPECT_EQ(buffer.Capacity(), 1000u);
    buffer.Ask(10);
    EXPECT_EQ(buffer.Capacity(), 1000u);  // within the slack: kept
    buffer.Ask(RasterBuffer::kSlack + 2000);
    buffer.Ask(1000);
    EXPECT_EQ(buffer.Capacity(), 1000u);  // more than the slack too large: shrunk
}

TEST_F(RasterLayer, TiltedFrameUsesTheMiddleOfTheListAndCachedTilesOnly)
{
    for (uint32_t i = 0; i < 40; ++i)
        source.Add(i, MapBox{double(i % 8) * 1.25, double(i % 8) * 1.25 + 1.25, double(i / 8) * 2, double(i / 8) * 2 + 2});
    RasterLayerDrawer drawer(source, cache);
    PerspectiveProjection projection;
    projection.Setup(0, 0, kW, kW, 0.0f, 0, 0, 0);
    ASSERT_TRUE(drawer.DrawTiltedRaster(canvas, kBox, RasterRect{0, 0, kW, kW}, kW, kW, projection, 0));
    EXPECT_EQ(*source.entered.begin(), 5u);
    EXPECT_EQ(*source.entered.rbegin(), 34u);
    EXPECT_EQ(source.entered.size(), 30u);
    EXPECT_EQ(drawer.InsertedCount(), 30);
    EXPECT_NE(pixels[50 * kW + 50], 0x0303);  // image 21, in the middle of the list
    EXPECT_EQ(pixels[5 * kW + 5], 0x0303);    // image 0, not used

    // Without cache pages the tilted view draws nothing.
    cache.Clear();
    std::fill(pixels.begin(), pixels.end(), 0x0303);
    EXPECT_FALSE(drawer.DrawTiltedRaster(canvas, kBox, RasterRect{0, 0, kW, kW}, kW, kW, projection, 0));
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x0303), kW * kW);
}

TEST_F(RasterLayer, TiltedPlacementsAreTruncatedNotRoundedOrClipped)
{
    // x 1.26..12: the destination starts at column 12.6 and runs past the 100 columns.
    source.Add(0, MapBox{1.26, 12.0, 0, 10});
    RasterLayerDrawer drawer(source, cache);
    PerspectiveProjection projection;
    projection.Setup(0, 0, kW, kW, 0.0f, 0, 0, 0);
    ASSERT_TRUE(drawer.DrawTiltedRaster(canvas, kBox, RasterRect{0, 0, kW, kW}, kW, kW, projection, 0));
    EXPECT_EQ(pixels[50 * kW + 11], 0x0303);  // left of the tile
    EXPECT_NE(pixels[50 * kW + 12], 0x0303);  // column 12: the truncated left edge
    EXPECT_NE(pixels[50 * kW + 99], 0x0303);  // the right edge lies beyond the view

    // The tile's columns are spread over 107.4 columns from column 12.
    MapImage tile;
    ASSERT_TRUE(DecodeJpegImage(kTile256Jpeg, sizeof kTile256Jpeg, tile));
    for (int32_t x : {12, 40, 99}) {
        const int32_t col = 256 * (x - 12) / (120 - 12);
        EXPECT_EQ(pixels[50 * kW + x], tile.pixels[128 * 256 + col]) << x;
    }
    delete[] tile.pixels;
}

TEST_F(RasterLayer, MapBoundsAreReadOnce)
{
    RasterLayerDrawer drawer(source, cache);
    EXPECT_EQ(drawer.GetRasterMapBounds().size(), 2u);
    EXPECT_EQ(drawer.GetRasterMapBounds()[1].minX, 1.0);
    EXPECT_EQ(source.mapCounts, 1);
    EXPECT_EQ(RasterLayerDrawer::ViewAngle(90.0), 270);
    EXPECT_EQ(RasterLayerDrawer::ViewAngle(0.0), 0);
    EXPECT_EQ(RasterLayerDrawer::ViewAngle(359.7), 0);
}

}  // namespace
