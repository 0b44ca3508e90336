#include "RasterTileCache.h"

#include <algorithm>
#include <cstring>
#include <limits>

RasterTileCache::~RasterTileCache()
{
    Clear();
}

RasterTileCache& RasterTileCache::Instance()
{
    static RasterTileCache cache;
    return cache;
}

int32_t RasterTileCache::Init(void* block, size_t size)
{
    Clear();
    if (block == nullptr || size < kPageBytes)
        return 0;
    // usedCount is 16 bits wide: a block past 65535 pages keeps its first 65535.
    const size_t pages = std::min<size_t>(size / kPageBytes, std::numeric_limits<uint16_t>::max());
    pages_ = std::make_unique<TilePage[]>(pages);
    auto* base = static_cast<uint8_t*>(block);
    for (size_t i = 0; i < pages; ++i) {
        TilePage& page = pages_[i];
        page.index = static_cast<uint16_t>(i);
        page.image.width = kTileSide;
        page.image.height = kTileSide;
        page.image.bitsPerPixel = 16;
        page.image.pixels = reinterpret_cast<uint16_t*>(base + i * kPageBytes);
    }
    block_ = block;
    blockSize_ = size;
    pageCount_ = static_cast<int32_t>(pages);
    return 1;
}

void RasterTileCache::Clear()
{
    usedCount_ = 0;
    pageCount_ = 0;
    block_ = nullptr;
    blockSize_ = 0;
    recency_.clear();
    pages_.reset();
}

void RasterTileCache::MoveToFront(std::list<TilePage*>::iterator at)
{
    recency_.splice(recency_.begin(), recency_, at);
}

int32_t RasterTileCache::Lookup(const RasterTileKey& key)
{
    for (auto it = recency_.begin(); it != recency_.end(); ++it) {
        if ((*it)->key == key) {
            MoveToFront(it);
            return (*it)->index;
        }
    }
    return -1;
}

int32_t RasterTileCache::Insert(const RasterTileKey& key, const MapImage& image)
{
    if (pageCount_ <= 0 || image.pixels == nullptr || image.width != kTileSide ||
        image.height != kTileSide)
        return -1;
    TilePage* page = nullptr;
    if (usedCount_ == pageCount_) {
        page = recency_.back();
        MoveToFront(std::prev(recency_.end()));
    } else {
        page = &pages_[usedCount_];
        recency_.push_front(page);
        ++usedCount_;
    }
    std::memcpy(page->image.pixels, image.pixels, kPageBytes);
    page->key = key;
    return page->index;
}

const MapImage* RasterTileCache::GetPageImage(int32_t index) const
{
    if (index < 0 || index >= usedCount_)
        return nullptr;
    return &pages_[static_cast<size_t>(index)].image;
}
