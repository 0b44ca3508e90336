// The raster image index: entries by resolution and scale range, the tile grid, queries with
// their uncovered remainders, tile data streams, and damaged images.
#include "CMapSelection.h"
#include "CRasterImageWriter.h"
#include "CRegionIndex.h"
#include "ConfigTestFixture.h"
#include "RmpImageInfo.h"
#include "RmpImageStream.h"
#include "RmpTileList.h"

#include <functional>
#include <string>
#include <vector>

using cvnMapTesting::CRasterImageWriter;
using cvnMapTesting::RasterImage;
using cvnMapTesting::RasterImageLayout;

namespace {

// An image of 0.5-degree tiles in the south-west corner of the grid, with tile (0, 0).
RasterImage Corner(uint16_t pixels = 256)
{
    RasterImage image;
    image.pixelsX = pixels;
    image.pixelsY = pixels;
    image.minX = -180.0;
    image.maxX = -179.0;
    image.minY = -90.0;
    image.maxY = -89.0;
    image.tiles = {{0, 0, "tile 0 0"}, {1, 1, "tile 1 1"}};
    return image;
}

bool SameBox(const MapBox& a, const MapBox& b)
{
    return a.minX == b.minX && a.maxX == b.maxX && a.minY == b.minY && a.maxY == b.maxY;
}

class RegionIndex : public cvnConfigTesting::ConfigTest {
protected:
    void TearDown() override
    {
        CRegionIndex::DestroyInstance();
        ConfigTest::TearDown();
    }
    // Writes the image below SDMMC/raster; returns its name without ".tlm".
    std::string WriteImage(const std::string& name, const std::string& bytes)
    {
        WriteDevice("SDMMC/raster/" + name + ".tlm", bytes);
        return Device("SDMMC/raster/" + name);
    }
    int Add(const std::string& name, const RasterImage& image, double minScale = -1.0, double maxScale = -1.0)
    {
        return Index().AddImage(WriteImage(name, CRasterImageWriter::Build(image)).c_str(), minScale, maxScale);
    }
    static CRegionIndex& Index() { return *CRegionIndex::GetInstance(); }
};

TEST_F(RegionIndex, ImagesGroupIntoSortedEntries)
{
    ASSERT_EQ(Add("a", Corner(256)), 0);
    ASSERT_EQ(Add("scaled", Corner(128), 1000.0, 50000.0), 1);
    ASSERT_EQ(Add("b", Corner(256)), 2);
    ASSERT_EQ(Add("fine", Corner(512)), 3);
    // One scale missing counts as no range, but the pair differs from a's: a new entry where
    // the search lands, before a's.
    ASSERT_EQ(Add("half", Corner(256), 1000.0, -1.0), 4);
    CRegionIndex& index = Index();
    // Entries without a scale range first, smaller resolutions first; the ranged one last.
    const struct {
        double xResolution;
        double minScale;
        std::vector<int> images;
    } expected[] = {
        {0.5 / 512, -1.0, {3}}, {0.5 / 256, 1000.0, {4}}, {0.5 / 256, -1.0, {0, 2}}, {0.5 / 128, 1000.0, {1}}};
    ASSERT_EQ(index.GetCount(), 4u);
    for (uint32_t e = 0; e < 4; ++e) {
        SCOPED_TRACE(e);
        const CRegionIndex::RegionEntry* entry = index.GetAt(e);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->xResolution, expected[e].xResolution);
        EXPECT_EQ(entry->minScale, expected[e].minScale);
        std::vector<int> images;
        for (uint32_t i = 0; i < entry->images.count; ++i) {
            images.push_back(entry->images.items[i]->number);
            EXPECT_EQ(entry->images.items[i]->region, entry);   // links follow the moves
        }
        EXPECT_EQ(images, expected[e].images);
    }
    EXPECT_EQ(index.GetAt(4), nullptr);

    ASSERT_EQ(index.GetImageCount(), 5u);
    RmpImageInfo info;
    index.CopyImageEntry(*index.GetImage(0), &info);
    EXPECT_EQ(info.imageNumber, 0);
    EXPECT_EQ(info.regionIndex, 2);
    EXPECT_EQ(info.pixelsX, 256);
    EXPECT_EQ(info.tileWidth, 0.5);
    EXPECT_TRUE(SameBox(info.box, MapBox{-180.0, -179.0, -90.0, -89.0}));
    EXPECT_STREQ(info.name.c_str(), Device("SDMMC/raster/a").c_str());
}

TEST_F(RegionIndex, TileRangesEndOnTileBorders)
{
    ASSERT_EQ(Add("a", Corner()), 0);
    const CRegionIndex::RegionEntry& entry = *Index().GetAt(0);
    const struct {
        MapBox box;
        IntRect range;
    } cases[] = {
        {{-180.0, -179.5, -90.0, -89.5}, {0, 0, 1, 1}},
        {{-180.0, -179.0, -90.0, -89.0}, {0, 0, 2, 2}},   // ends exactly on a border
        {{-179.9, -179.1, -89.6, -89.4}, {0, 0, 2, 2}},
        {{0.0, 0.25, 0.0, 0.25}, {360, 180, 361, 181}},
        {{-1e300, 1e300, -90.0, -89.5}, {INT32_MIN, 0, INT32_MAX, 1}},   // far outside: clamped
    };
    for (const auto& c : cases) {
        const IntRect r = CRegionIndex::TileRange(entry, c.box);
        EXPECT_EQ(r.left, c.range.left);
        EXPECT_EQ(r.top, c.range.top);
        EXPECT_EQ(r.right, c.range.right);
        EXPECT_EQ(r.bottom, c.range.bottom);
    }
    EXPECT_TRUE(SameBox(CRegionIndex::TileBox(entry, 1, 2), MapBox{-179.5, -179.0, -89.0, -88.5}));
}

TEST_F(RegionIndex, QueriesListTilesAndWhatTheyLeaveUncovered)
{
    RasterImage half = Corner();
    half.maxX = -179.75;   // covers the west half of tile (0, 0)
    half.maxY = -89.5;
    half.tiles = {{0, 0, "west half"}};
    ASSERT_EQ(Add("half", half), 0);
    const CRegionIndex::RegionEntry& entry = *Index().GetAt(0);

    RmpTileList tiles;
    CMapSelection remainder;
    EXPECT_EQ(Index().QueryEntry(entry, MapBox{-180.0, -179.5, -90.0, -89.5}, &tiles, &remainder), 1);
    ASSERT_EQ(tiles.GetCount(), 1u);
    const RmpTile& tile = *tiles.GetAt(0);
    EXPECT_TRUE(SameBox(tile.tileBox, MapBox{-180.0, -179.5, -90.0, -89.5}));
    EXPECT_TRUE(SameBox(tile.clippedBox, MapBox{-180.0, -179.75, -90.0, -89.5}));
    EXPECT_EQ(tile.regionIndex, 0);
    EXPECT_EQ(tile.imageNumber, 0);
    ASSERT_EQ(remainder.GetCount(), 1u);
    EXPECT_TRUE(SameBox(remainder.GetAt(0), MapBox{-179.75, -179.5, -90.0, -89.5}));

    // The tile east of it: the image touches it but has no tile there.
    RmpTileList none;
    CMapSelection whole;
    EXPECT_EQ(Index().QueryEntry(entry, MapBox{-179.4, -179.1, -89.9, -89.6}, &none, &whole), 0);
    EXPECT_EQ(none.GetCount(), 0u);
    ASSERT_EQ(whole.GetCount(), 1u);
    EXPECT_TRUE(SameBox(whole.GetAt(0), MapBox{-179.5, -179.0, -90.0, -89.5}));
}

TEST_F(RegionIndex, SubtractionCutsSouthNorthWestEast)
{
    CMapSelection out;
    CRegionIndex::SubtractBox({0.0, 10.0, 0.0, 10.0}, {2.0, 8.0, 3.0, 7.0}, &out);
    const MapBox expected[] = {{0, 10, 0, 3}, {0, 10, 7, 10}, {0, 2, 3, 7}, {8, 10, 3, 7}};
    ASSERT_EQ(out.GetCount(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(SameBox(out.GetAt(i), expected[i])) << i;
    }
    EXPECT_EQ(CRegionIndex::BoxesOverlap({0, 1, 0, 1}, {1, 2, 0, 1}), 0);   // touching only
    EXPECT_EQ(CRegionIndex::BoxesOverlap({0, 1, 0, 1}, {0.5, 2, 0.5, 2}), 1);
}

TEST_F(RegionIndex, TileDataStreamsInPieces)
{
    RasterImage image = Corner();
    std::string data(2500, '\0');
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>(i * 7);
    }
    image.tiles = {{0, 0, "other"}, {1, 0, data}};
    ASSERT_EQ(Add("a", image), 0);
    RmpTile* tile = Index().MakeTile(*Index().GetImage(0), 1, 0);
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(RmpImageOpenStream(&tile->data), 1);
    std::string read;
    std::vector<uint32_t> steps;
    char buffer[1000];
    for (int i = 0; i < 4; ++i) {
        const uint32_t got = RmpImageReadStream(&tile->data, buffer, sizeof buffer);
        steps.push_back(got);
        read.append(buffer, got);
    }
    EXPECT_EQ(steps, (std::vector<uint32_t>{1000, 1000, 500, 0}));
    EXPECT_EQ(read, data);
    RmpTileDestroy(tile);
    EXPECT_EQ(Index().MakeTile(*Index().GetImage(0), 0, 1), nullptr);   // no tile there

    // Index records come through the cache.
    CRasterTileIndex& tileIndex = Index().GetImage(0)->index;
    RasterTileRef ref;
    const uint32_t misses = tileIndex.GetMisses();
    EXPECT_EQ(tileIndex.Find(&ref, 0, 0), 1);
    EXPECT_EQ(tileIndex.Find(&ref, 1, 0), 1);
    EXPECT_EQ(ref.entry, 1);
    EXPECT_EQ(tileIndex.GetMisses(), misses);
    EXPECT_GE(tileIndex.GetHits(), 2u);
}

TEST_F(RegionIndex, DamagedImagesAreRefused)
{
    RasterImageLayout layout;
    const std::string good = CRasterImageWriter::Build(Corner(), &layout);
    auto patched = [&](size_t offset, uint32_t value) {
        std::string bytes = good;
        CRasterImageWriter::Put32(bytes, offset, value);
        return bytes;
    };
    RasterImage zeroWidth = Corner();
    zeroWidth.tileWidth = 0.0;
    RasterImage noPixels = Corner();
    noPixels.pixelsY = 0;
    RasterImage hugeTable = Corner();
    hugeTable.tableCount = 0x20000000;
    RasterImage farIndex = Corner();
    farIndex.indexOffset = 0x7FFFFFF0;
    const struct {
        const char* what;
        std::string bytes;
        bool reported;
    } cases[] = {
        {"version 2", patched(0, 2), false},
        {"header cut short", good.substr(0, 200), false},
        {"tile width 0", CRasterImageWriter::Build(zeroWidth), true},
        {"no pixels in y", CRasterImageWriter::Build(noPixels), true},
        {"table past the end", CRasterImageWriter::Build(hugeTable), true},
        {"block past the end", patched(layout.tableOffset + 4, 0x10000), true},
        {"index past the end", CRasterImageWriter::Build(farIndex), true},
        {"row table past the end", patched(layout.indexOffset + 12, 0x10000000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cvnConfigTesting::ReportedErrors().clear();
        EXPECT_EQ(Index().AddImage(WriteImage("bad", c.bytes).c_str(), -1.0, -1.0), -1);
        EXPECT_EQ(FileErrorReported(), c.reported);
        EXPECT_EQ(Index().GetImageCount(), 0u);
        EXPECT_EQ(Index().GetCount(), 0u);
    }
}

TEST_F(RegionIndex, DamagedTilesAreNotListed)
{
    RasterImageLayout layout;
    std::string bytes = CRasterImageWriter::Build(Corner(), &layout);
    CRasterImageWriter::Put32(bytes, layout.rowRecords[0], 0x01000000);   // row 0: too many items
    CRasterImageWriter::Put32(bytes, layout.blocks[1], 5000);             // tile (1, 1): too long
    ASSERT_EQ(Index().AddImage(WriteImage("bad", bytes).c_str(), -1.0, -1.0), 0);
    CRegionIndex::Image& image = *Index().GetImage(0);

    EXPECT_EQ(Index().MakeTile(image, 0, 0), nullptr);
    EXPECT_TRUE(FileErrorReported());
    cvnConfigTesting::ReportedErrors().clear();
    RmpTile* tile = Index().MakeTile(image, 1, 1);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(RmpImageOpenStream(&tile->data), 0);
    EXPECT_TRUE(FileErrorReported());
    char buffer[16];
    EXPECT_EQ(RmpImageReadStream(&tile->data, buffer, sizeof buffer), 0u);
    RmpTileDestroy(tile);
}

}  // namespace
