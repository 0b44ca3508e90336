// The page cache: block sizes, least-recently-used replacement and refused sizes.
#include "RasterTileCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr size_t kPage = RasterTileCache::kPageBytes;

// A 256 x 256 tile of one value.
struct Tile {
    explicit Tile(uint16_t value, uint16_t width = 256, uint16_t height = 256)
        : pixels(size_t{width} * height, value)
    {
        image.width = width;
        image.height = height;
        image.pixels = pixels.data();
    }
    std::vector<uint16_t> pixels;
    MapImage image;
};

RasterTileKey Key(uint32_t n)
{
    return RasterTileKey{n, n + 1, n % 3};
}

TEST(RasterTileCache, PagesComeFromTheBlockAlone)
{
    std::vector<uint8_t> block(2 * kPage + 100, 0xAB);
    RasterTileCache cache;
    EXPECT_EQ(cache.Init(block.data(), kPage - 1), 0);
    EXPECT_EQ(cache.PageCount(), 0);
    EXPECT_EQ(cache.Init(nullptr, 4 * kPage), 0);
    EXPECT_EQ(cache.Insert(Key(1), Tile(7).image), -1);

    ASSERT_EQ(cache.Init(block.data(), block.size()), 1);
    EXPECT_EQ(cache.PageCount(), 2);
    EXPECT_EQ(cache.GetPageImage(0), nullptr);
    EXPECT_EQ(cache.Insert(Key(1), Tile(0x1111).image), 0);
    EXPECT_EQ(cache.Insert(Key(2), Tile(0x2222).image), 1);
    EXPECT_EQ(cache.Insert(Key(3), Tile(0x3333).image), 0);  // the first page, least recent
    // The 100 bytes behind the last page stay as they were.
    for (size_t i = 2 * kPage; i < block.size(); ++i)
        ASSERT_EQ(block[i], 0xAB) << i;
    const MapImage* page = cache.GetPageImage(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->pixels, reinterpret_cast<uint16_t*>(block.data() + kPage));
    EXPECT_EQ(page->pixels[256 * 256 - 1], 0x2222);
    EXPECT_EQ(cache.GetPageImage(2), nullptr);
    EXPECT_EQ(cache.GetPageImage(-1), nullptr);

    cache.Clear();
    EXPECT_EQ(cache.Lookup(Key(2)), -1);
    EXPECT_EQ(cache.GetPageImage(0), nullptr);
}

TEST(RasterTileCache, LookupKeepsATileAndTheNextInsertReplacesTheOldest)
{
    std::vector<uint8_t> block(3 * kPage);
    RasterTileCache cache;
    ASSERT_EQ(cache.Init(block.data(), block.size()), 1);
    EXPECT_EQ(cache.Lookup(Key(1)), -1);
    EXPECT_EQ(cache.Insert(Key(1), Tile(1).image), 0);
    EXPECT_EQ(cache.Insert(Key(2), Tile(2).image), 1);
    EXPECT_EQ(cache.Insert(Key(3), Tile(3).image), 2);
    EXPECT_EQ(cache.Lookup(Key(1)), 0);
    EXPECT_EQ(cache.Insert(Key(4), Tile(4).image), 1);  // T2 goes
    EXPECT_EQ(cache.Lookup(Key(2)), -1);
    EXPECT_EQ(cache.GetPageImage(1)->pixels[0], 4);
    EXPECT_EQ(cache.Lookup(Key(3)), 2);
    EXPECT_EQ(cache.Lookup(Key(1)), 0);
    EXPECT_EQ(cache.Lookup(Key(4)), 1);
    // Keys differing in one word only are different tiles.
    EXPECT_EQ(cache.Lookup(RasterTileKey{1, 2, 2}), -1);
}

TEST(RasterTileCache, OtherSizesAreRefusedWithoutChange)
{
    std::vector<uint8_t> block(2 * kPage);
    RasterTileCache cache;
    ASSERT_EQ(cache.Init(block.data(), block.size()), 1);
    EXPECT_EQ(cache.Insert(Key(1), Tile(1).image), 0);
    EXPECT_EQ(cache.Insert(Key(2), Tile(2, 200, 256).image), -1);
    EXPECT_EQ(cache.Insert(Key(2), Tile(2, 256, 255).image), -1);
    EXPECT_EQ(cache.UsedCount(), 1);
    EXPECT_EQ(cache.Insert(Key(3), Tile(3).image), 1);
    // Full: a refused insert must not touch the oldest page either.
    EXPECT_EQ(cache.Insert(Key(4), Tile(4, 200, 256).image), -1);
    EXPECT_EQ(cache.Lookup(Key(1)), 0);
    EXPECT_EQ(cache.GetPageImage(0)->pixels[0], 1);
    EXPECT_EQ(cache.Lookup(Key(3)), 1);
}

TEST(RasterTileCache, OneCacheForTheProcess)
{
    EXPECT_EQ(&RasterTileCache::Instance(), &RasterTileCache::Instance());
}

}  // namespace
