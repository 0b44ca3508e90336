// Decoded raster tiles (256 x 256 RGB565) kept in pages of one block handed over by the map view
// provider; least recently used pages are reused. One cache in the process, shared by every
// drawer, used on the drawing thread only.
#pragma once

#include "MapImage.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>

struct RasterTileKey {
    uint32_t keyX = 0;    // the raster image's column key
    uint32_t keyY = 0;    // its row key
    uint32_t keySet = 0;  // index of its raster map set
    bool operator==(const RasterTileKey&) const = default;
};

class RasterTileCache {
public:
    static constexpr uint16_t kTileSide = 256;
    static constexpr uint32_t kPageBytes = uint32_t{kTileSide} * kTileSide * 2;  // 131072

    struct TilePage {
        RasterTileKey key;
        MapImage image;
        uint16_t index = 0;
    };

    RasterTileCache() = default;
    virtual ~RasterTileCache();
    RasterTileCache(const RasterTileCache&) = delete;
    RasterTileCache& operator=(const RasterTileCache&) = delete;

    // The process-wide cache, empty and without pages until Init.
    static RasterTileCache& Instance();

    // Takes size >> 17 pages from block (not owned; the caller keeps it alive while in use).
    // 0 and no pages for a null block or one smaller than a page.
    int32_t Init(void* block, size_t size);
    void Clear();

    // Index of the page holding key, which becomes the most recently used; -1 when none does.
    virtual int32_t Lookup(const RasterTileKey& key);
    // Copies a 256 x 256 image into a free page, or over the least recently used one when all
    // are in use; -1 and nothing changed for any other size or without pages.
    virtual int32_t Insert(const RasterTileKey& key, const MapImage& image);
    // The page's image, or null for an index not in use.
    virtual const MapImage* GetPageImage(int32_t index) const;

    int32_t PageCount() const { return pageCount_; }
    uint16_t UsedCount() const { return usedCount_; }

private:
    void MoveToFront(std::list<TilePage*>::iterator at);

    std::unique_ptr<TilePage[]> pages_;
    std::list<TilePage*> recency_;  // pages in use, most recently used first
    void* block_ = nullptr;
    size_t blockSize_ = 0;
    int32_t pageCount_ = 0;
    uint16_t usedCount_ = 0;
};
