// The engine-wide index of loaded raster images. Images are grouped into region entries of
// equal resolution, tile size and scale range, kept sorted so that the raster code can pick
// the entry that suits a scale (entries without a scale range first, then by y and x
// resolution, tile width and tile height). Tiles lie on a global grid: tile (i, j) covers
// longitudes [i w - 180, (i + 1) w - 180] and latitudes [j h - 90, (j + 1) h - 90].
//
// One instance, made on first use and kept until DestroyInstance; used from the engine's
// thread only. The index owns the tile-record cache of the images' tile indexes.
#pragma once

#include "CEngPlainArray.h"
#include "CRasterFile.h"
#include "CRasterTileIndex.h"
#include "CRasterTileTable.h"
#include "CRefStrStd.h"
#include "CTileRecordCache.h"
#include "IntRect.h"
#include "MapBox.h"

#include <cstdint>

class CMapSelection;
class RmpTileList;
struct RmpImageInfo;
struct RmpTile;

class CRegionIndex {
public:
    static constexpr double kNoScale = -1.0;
    static constexpr double kWestEdge = -180.0;
    static constexpr double kSouthEdge = -90.0;

    struct RegionEntry;

    struct Image {
        MapBox box;   // degrees
        double tileWidth;
        double tileHeight;
        int32_t pixelsX;
        int32_t pixelsY;
        int32_t headerValue;
        CRasterFile file;
        CRasterTileTable table;
        CRasterTileIndex index;
        CRefStrStd name;
        int32_t number;
        RegionEntry* region;
    };

    struct RegionEntry {
        double xResolution;   // degrees per pixel
        double yResolution;
        double tileWidth;
        double tileHeight;
        CEngPlainArray<Image*> images;
        double minScale;   // kNoScale when not set
        double maxScale;
    };

    // The index, made on first call; null when memory runs out.
    static CRegionIndex* GetInstance();
    // Destroys every image (closing its file and tables), the cache and both arrays.
    static void DestroyInstance();

    // Opens name + ".tlm" and files the image under the entry of its resolution, tile size
    // and scale range (a new entry when there is none): the image number, or -1 when the image
    // cannot be opened or read (error 3 for a damaged file), or memory runs out; the index is
    // then unchanged.
    int AddImage(const char* name, double minScale, double maxScale);
    // Points every image at the entry holding it. AddImage keeps the links right itself.
    void RelinkImages();

    uint32_t GetCount() const { return m_entries.count; }
    // Null outside the index.
    RegionEntry* GetAt(uint32_t index) const { return index < m_entries.count ? &m_entries.items[index] : nullptr; }
    uint32_t GetImageCount() const { return m_images.count; }
    Image* GetImage(uint32_t index) const { return index < m_images.count ? m_images.items[index] : nullptr; }
    void CopyImageEntry(const Image& image, RmpImageInfo* out) const;
    CTileRecordCache& GetTileCache() { return m_cache; }

    // Columns in left/right, rows in top/bottom, the ends exclusive.
    static IntRect TileRange(const RegionEntry& entry, const MapBox& box);
    static MapBox TileBox(const RegionEntry& entry, int32_t i, int32_t j);
    static int TileTouchesImage(const Image& image, int32_t i, int32_t j);
    // A new tile of the image at (i, j), or null when the image has no such tile or memory or
    // the tile's data handle fails.
    RmpTile* MakeTile(Image& image, int32_t i, int32_t j) const;
    // 1 when the boxes overlap with an area (strict comparisons).
    static int BoxesOverlap(const MapBox& a, const MapBox& b);
    static int EntryOverlapsBox(const RegionEntry& entry, const MapBox& box);
    // Appends a - b as up to four boxes: south, north, west, east of b.
    static void SubtractBox(const MapBox& a, const MapBox& b, CMapSelection* out);
    // Every tile of the entry's images that the box touches goes to tiles; the parts of
    // touched grid tiles that no image covers go to remainder. 1 when any tile came.
    int QueryEntry(const RegionEntry& entry, const MapBox& box, RmpTileList* tiles, CMapSelection* remainder) const;

    // Entry order and the position where key belongs.
    static bool EntryBefore(const RegionEntry& a, const RegionEntry& b);
    static bool EntryEquals(const RegionEntry& a, const RegionEntry& b);
    uint32_t LowerBound(const RegionEntry& key) const;

private:
    CRegionIndex() = default;
    ~CRegionIndex();
    CRegionIndex(const CRegionIndex&) = delete;
    CRegionIndex& operator=(const CRegionIndex&) = delete;

    Image* LoadImage(const char* name, int32_t number);
    static void DestroyImage(Image* image);
    int32_t EntryIndexOf(const RegionEntry* entry) const;

    CEngPlainArray<Image*> m_images;
    CEngPlainArray<RegionEntry> m_entries;
    CTileRecordCache m_cache;
};
